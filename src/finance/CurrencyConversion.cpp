#include "finance/CurrencyConversion.h"

#include <algorithm>
#include <functional>
#include <limits>

#include <QVariant>

#include "core/FieldText.h"
#include "core/TextAid.h"
#include "finance/LedgerKind.h"
#include "store/Database.h"
#include "store/EngineTransaction.h"

namespace Finance
{

namespace
{

// The rate as an exact decimal of the typed scale. A plain parameter would be described to the
// engine with a scale of its own choosing, and the quotient's scale (so its rounding) would
// differ from that of the number written into the statement.
QString rateExpression(int decimals)
{
    return QStringLiteral("CAST(CAST(? AS VARCHAR(20)) AS NUMERIC(18,%1))").arg(decimals);
}

QString scopeCondition(const MoneyColumn& money, ConversionScope scope)
{
    return scope == ConversionScope::CurrentVehicle ? QStringLiteral(" AND %1 = ?").arg(money.vehicleColumn)
                                                    : QString();
}

// How many whole digits the column's declaration allows; none for a column declared without a
// precision (an integer, which the engine itself keeps within range).
std::optional<int> declaredWholeDigits(EngineTransaction& tx, const MoneyColumn& money)
{
    // The scale is negative.
    const QVariant digits = tx.scalar(
        QStringLiteral(
            "SELECT IIF(f.rdb$field_precision > 0, f.rdb$field_precision + f.rdb$field_scale, NULL) "
            "FROM rdb$relation_fields r JOIN rdb$fields f ON f.rdb$field_name = r.rdb$field_source "
            "WHERE r.rdb$relation_name = ? AND r.rdb$field_name = ?"),
        {money.table.toUpper(), money.column.toUpper()});
    if (!digits.isValid() || digits.isNull())
        return std::nullopt;
    return digits.toInt();
}

// The engine stores a decimal of up to 9 digits in 32 bits whatever its declared precision, so
// it would keep 45.900 / 0.001 in a decimal(5,3) column: such a quotient is refused here.
void checkDeclaredPrecision(EngineTransaction& tx, const MoneyColumn& money, ConversionScope scope,
                            int vehicleId)
{
    const std::optional<int> wholeDigits = declaredWholeDigits(tx, money);
    if (!wholeDigits)
        return;
    qint64 limit = 1;
    for (int i = 0; i < *wholeDigits; ++i)
        limit *= 10;
    QVariantList values{limit};
    if (scope == ConversionScope::CurrentVehicle)
        values << vehicleId;
    const QVariant tooLarge = tx.scalar(
        QStringLiteral("SELECT FIRST 1 CAST(%1 AS VARCHAR(40)) FROM %2 WHERE ABS(%1) >= CAST(? AS BIGINT)%3")
            .arg(money.column, money.table, scopeCondition(money, scope)),
        values);
    if (tooLarge.isValid())
        throw DatabaseError(
            FillPlaceholders(Preloz("Dialogs", "dlgCCAmountOutOfRange"),
                             {tooLarge.toString(), money.table + QLatin1Char('.') + money.column}));
}

// The first id of the rows in scope of the column's table after `after` (of all when none); none
// when there is no such row. The primary key's index finds it without reading the rows.
std::optional<int> nextId(EngineTransaction& tx, const MoneyColumn& money, ConversionScope scope,
                          int vehicleId, std::optional<int> after)
{
    QStringList conditions;
    QVariantList values;
    if (after) {
        conditions << QStringLiteral("id > ?");
        values << *after;
    }
    if (scope == ConversionScope::CurrentVehicle) {
        conditions << QStringLiteral("%1 = ?").arg(money.vehicleColumn);
        values << vehicleId;
    }
    QString sql = QStringLiteral("SELECT MIN(id) FROM %1").arg(money.table);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    const QVariant id = tx.scalar(sql, values);
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toInt();
}

// The money columns of one table, which one statement rewrites together, and the span of ids its
// rows in scope lie in, as far as the progress needs it: from the first to the last id its
// generator gave (finding the last row's id would read every row).
struct TablePass {
    QList<MoneyColumn> columns;
    std::optional<int> firstId;
    qint64 lastGenerated = 0;

    qint64 span() const { return firstId ? std::max<qint64>(lastGenerated - *firstId + 1, 1) : 0; }
};

QList<TablePass> tablePasses(EngineTransaction& tx, ConversionScope scope, int vehicleId)
{
    QList<TablePass> passes;
    for (const MoneyColumn& money : ConvertedColumns()) {
        if (passes.isEmpty() || passes.last().columns.first().table != money.table)
            passes.append(TablePass{});
        passes.last().columns << money;
    }
    for (TablePass& pass : passes) {
        const QString& table = pass.columns.first().table;
        pass.firstId = nextId(tx, pass.columns.first(), scope, vehicleId, std::nullopt);
        pass.lastGenerated =
            tx.scalar(QStringLiteral("SELECT GEN_ID(gid_%1, 0) FROM rdb$database").arg(table)).toLongLong();
    }
    return passes;
}

// Rewrites the table's rows in scope in parts of at most `partRows` consecutive ids, every money
// column of a row in the one statement: a row rewritten a second time in a transaction keeps its
// earlier image for the undo, and the engine takes several times as long to undo it (a stop) or
// to roll it back as it takes for a row rewritten once. `afterPart` is told how many ids of the
// table's span are done.
void rewriteInParts(EngineTransaction& tx, const TablePass& pass, int decimals, const QString& rateText,
                    ConversionScope scope, int vehicleId, int partRows,
                    const std::function<void(qint64 done)>& afterPart)
{
    QStringList assignments;
    QVariantList rates;
    for (const MoneyColumn& money : pass.columns) {
        QString quotient = QStringLiteral("%1 / %2").arg(money.column, rateExpression(decimals));
        if (money.wholeNumber)
            quotient = QStringLiteral("CAST(%1 AS INTEGER)").arg(quotient);
        assignments << QStringLiteral("%1 = %2").arg(money.column, quotient);
        rates << rateText;
    }
    const MoneyColumn& first = pass.columns.first();
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE id BETWEEN ? AND ?%3")
            .arg(first.table, assignments.join(QStringLiteral(", ")), scopeCondition(first, scope));
    for (std::optional<int> from = pass.firstId; from;) {
        const int to =
            int(std::min<qint64>(qint64(*from) + std::max(partRows, 1) - 1, std::numeric_limits<int>::max()));
        QVariantList values = rates;
        values << *from << to;
        if (scope == ConversionScope::CurrentVehicle)
            values << vehicleId;
        tx.exec(sql, values);
        LongOperation::step();
        if (afterPart)
            afterPart(std::min<qint64>(qint64(to) - *pass.firstId + 1, pass.span()));
        if (to == std::numeric_limits<int>::max())
            break;
        from = nextId(tx, first, scope, vehicleId, to);
    }
}

} // namespace

const QList<MoneyColumn>& ConvertedColumns()
{
    static const QList<MoneyColumn> columns = {
        {QStringLiteral("tankovani"), QStringLiteral("celkova_cena"), QStringLiteral("aid"), false},
        {QStringLiteral("tankovani"), QStringLiteral("cena_za_l"), QStringLiteral("aid"), false},
        {ExpenditureKind().table, QStringLiteral("cena"), QStringLiteral("aid"), false},
        {IncomeKind().table, QStringLiteral("cena"), QStringLiteral("aid"), false},
        {QStringLiteral("auta"), QStringLiteral("cena"), QStringLiteral("id"), true},
    };
    return columns;
}

std::optional<ExchangeRate> ReadExchangeRate(const QString& typed, const QLocale& locale)
{
    const std::optional<TypedNumber> number = ParseTypedNumber(typed, TypedSign::Refused, locale);
    if (!number || number->whole.size() > kRateWholeDigits || number->fraction.size() > kRateDecimals)
        return std::nullopt;
    const QString digits = number->whole + number->fraction;
    if (std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == QLatin1Char('0'); }))
        return std::nullopt; // zero
    // The typed scale is the statement's: "3" and "3,0" divide differently.
    return ExchangeRate{number->decimalText(), int(number->fraction.size())};
}

bool ConvertStoredAmounts(Database& db, const QString& typedRate, ConversionScope scope, int vehicleId,
                          const QLocale& locale, const LongOperation::RowProgress& progress, int partRows)
{
    const std::optional<ExchangeRate> rate = ReadExchangeRate(typedRate, locale);
    if (!rate)
        return false;

    // Without automatic undo: a stop or a failure rolls back at once, however much was written.
    EngineTransaction tx(db);
    const QList<TablePass> passes = tablePasses(tx, scope, vehicleId);
    // The progress counts ids of the tables' spans, each table's share as large as its span.
    qint64 total = 0;
    for (const TablePass& pass : passes)
        total += pass.span();
    qint64 before = 0;
    for (const TablePass& pass : passes) {
        rewriteInParts(tx, pass, rate->decimals, rate->decimalText, scope, vehicleId, partRows,
                       [&](qint64 done) {
                           if (progress)
                               progress(before + done, total);
                       });
        for (const MoneyColumn& money : pass.columns)
            checkDeclaredPrecision(tx, money, scope, vehicleId);
        before += pass.span();
        if (progress)
            progress(before, total);
    }
    tx.commit();
    return true;
}

} // namespace Finance
