#include "finance/CurrencyConversion.h"

#include <algorithm>
#include <limits>

#include <QVariant>

#include "core/FieldText.h"
#include "core/TextAid.h"
#include "finance/LedgerKind.h"
#include "store/Database.h"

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
std::optional<int> declaredWholeDigits(Database& db, const MoneyColumn& money)
{
    const QList<QVariantMap> rows =
        Rows(db,
             QStringLiteral(
                 "SELECT f.rdb$field_precision AS prec, f.rdb$field_scale AS scale "
                 "FROM rdb$relation_fields r JOIN rdb$fields f ON f.rdb$field_name = r.rdb$field_source "
                 "WHERE r.rdb$relation_name = ? AND r.rdb$field_name = ?"),
             {money.table.toUpper(), money.column.toUpper()});
    if (rows.isEmpty())
        return std::nullopt;
    const int precision = rows.first().value(QStringLiteral("PREC")).toInt();
    if (precision <= 0)
        return std::nullopt;
    return precision + rows.first().value(QStringLiteral("SCALE")).toInt(); // the scale is negative
}

// The engine stores a decimal of up to 9 digits in 32 bits whatever its declared precision, so
// it would keep 45.900 / 0.001 in a decimal(5,3) column: such a quotient is refused here.
void checkDeclaredPrecision(Database& db, const MoneyColumn& money, ConversionScope scope, int vehicleId)
{
    const std::optional<int> wholeDigits = declaredWholeDigits(db, money);
    if (!wholeDigits)
        return;
    qint64 limit = 1;
    for (int i = 0; i < *wholeDigits; ++i)
        limit *= 10;
    QVariantList values{limit};
    if (scope == ConversionScope::CurrentVehicle)
        values << vehicleId;
    const QVariant tooLarge = Scalar(
        db,
        QStringLiteral("SELECT FIRST 1 CAST(%1 AS VARCHAR(40)) FROM %2 WHERE ABS(%1) >= CAST(? AS BIGINT)%3")
            .arg(money.column, money.table, scopeCondition(money, scope)),
        values);
    if (tooLarge.isValid())
        throw DatabaseError(
            FillPlaceholders(Preloz("Dialogs", "dlgCCAmountOutOfRange"),
                             {tooLarge.toString(), money.table + QLatin1Char('.') + money.column}));
}

// The first id of the rows in scope after `after` (from the first one when none); none past the
// last.
std::optional<int> nextId(Database& db, const MoneyColumn& money, ConversionScope scope, int vehicleId,
                          std::optional<int> after)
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
    const QVariant id = Scalar(db, sql, values);
    if (id.isNull())
        return std::nullopt;
    return id.toInt();
}

// Rewrites the column's rows in scope in parts of at most `partRows` consecutive ids.
void rewriteInParts(Database& db, const MoneyColumn& money, const QString& divisor, const QString& rateText,
                    ConversionScope scope, int vehicleId, int partRows)
{
    QString quotient = QStringLiteral("%1 / %2").arg(money.column, divisor);
    if (money.wholeNumber)
        quotient = QStringLiteral("CAST(%1 AS INTEGER)").arg(quotient);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = %3 WHERE id BETWEEN ? AND ?%4")
                            .arg(money.table, money.column, quotient, scopeCondition(money, scope));
    for (std::optional<int> from = nextId(db, money, scope, vehicleId, std::nullopt); from;) {
        const int to =
            int(std::min<qint64>(qint64(*from) + std::max(partRows, 1) - 1, std::numeric_limits<int>::max()));
        QVariantList values{rateText, *from, to};
        if (scope == ConversionScope::CurrentVehicle)
            values << vehicleId;
        Exec(db, sql, values);
        LongOperation::step();
        if (to == std::numeric_limits<int>::max())
            break;
        from = nextId(db, money, scope, vehicleId, to);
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
                          const QLocale& locale, const LongOperation::RowProgress& afterColumn, int partRows)
{
    const std::optional<ExchangeRate> rate = ReadExchangeRate(typedRate, locale);
    if (!rate)
        return false;
    const QString divisor = rateExpression(rate->decimals);

    Transaction tx(db);
    const QList<MoneyColumn>& columns = ConvertedColumns();
    for (qsizetype done = 0; done < columns.size(); ++done) {
        const MoneyColumn& money = columns.at(done);
        rewriteInParts(db, money, divisor, rate->decimalText, scope, vehicleId, partRows);
        checkDeclaredPrecision(db, money, scope, vehicleId);
        if (afterColumn)
            afterColumn(done + 1, columns.size());
    }
    tx.commit();
    return true;
}

} // namespace Finance
