#include "finance/LedgerFilter.h"

#include "refuelling/MainListFilter.h"

namespace Finance
{

namespace
{

// The text as a LIKE pattern that matches it literally: "%", "_" and the escape character
// itself are escaped.
QString literalPattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

} // namespace

const QStringList& AmountComparisons()
{
    // The same operators, in the same order, as the main list's price filter.
    return Refuelling::PriceComparisons();
}

bool FilterAmountValid(const LedgerFilter& filter, const QLocale& locale)
{
    if (filter.amount.trimmed().isEmpty())
        return true;
    return AmountComparisons().contains(filter.comparison) &&
           ReadTypedAmount(filter.amount, locale).has_value();
}

std::optional<BoundStatement> FilterStatement(const LedgerKind& kind, int vehicleId, const LedgerFilter& f,
                                              const QLocale& locale)
{
    if (!FilterAmountValid(f, locale))
        return std::nullopt;
    BoundStatement s = RowsStatement(kind, vehicleId);
    if (f.useDates) {
        s.add(QStringLiteral(" AND t.datum BETWEEN ?"), f.from);
        s.add(QStringLiteral(" AND ?"), f.to);
    }
    if (f.category.chosen())
        s.add(QStringLiteral(" AND t.typ = ?"), f.category.id);
    // A blank text asks for nothing, so rows without a description stay too.
    if (!f.note.trimmed().isEmpty())
        s.add(QStringLiteral(" AND UPPER(t.popis) LIKE UPPER(?) ESCAPE '\\'"),
              QLatin1Char('%') + literalPattern(f.note) + QLatin1Char('%'));
    if (!f.amount.trimmed().isEmpty()) {
        // The operator is one of the fixed texts, never the caller's own.
        const QString op = AmountComparisons().at(AmountComparisons().indexOf(f.comparison));
        s.add(QStringLiteral(" AND t.cena %1 %2").arg(op, AmountParameter()),
              DecimalText(*ReadTypedAmount(f.amount, locale)));
    }
    s.sql += QStringLiteral(" ORDER BY t.datum, t.id");
    return s;
}

std::optional<FilteredRows> LoadFiltered(Database& db, const LedgerKind& kind, int vehicleId,
                                         const LedgerFilter& filter, const QLocale& locale)
{
    const std::optional<BoundStatement> s = FilterStatement(kind, vehicleId, filter, locale);
    if (!s)
        return std::nullopt;
    FilteredRows result;
    result.rows = ReadRows(db, *s);
    for (const LedgerRow& r : result.rows)
        result.total += r.amount;
    return result;
}

} // namespace Finance
