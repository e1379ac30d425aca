/*
 * Builds and runs the SQL of a ledger list's filter. FilterAmountValid gates FilterStatement,
 * which starts from the vehicle's RowsStatement and appends one AND clause for each condition
 * given, each with its own bound values. LoadFiltered runs that statement in date order and sums
 * the amounts.
 */
#include "finance/LedgerFilter.h"

#include "refuelling/MainListFilter.h"
#include "store/TextCondition.h"

namespace Finance
{

const QStringList& AmountComparisons()
{
    // The same operators, in the same order, as the main list's price filter.
    return Refuelling::PriceComparisons();
}

// A blank amount sets no condition, so the filter is valid whatever the comparison holds.
bool FilterAmountValid(const LedgerFilter& filter, const QLocale& locale)
{
    if (filter.amount.trimmed().isEmpty())
        return true;
    // Both are needed: a comparison from the fixed list and an amount the locale reads.
    return AmountComparisons().contains(filter.comparison) &&
           ReadTypedAmount(filter.amount, locale).has_value();
}

std::optional<BoundStatement> FilterStatement(const LedgerKind& kind, int vehicleId, const LedgerFilter& f,
                                              const QLocale& locale)
{
    // Validity is checked first, so an invalid amount yields no statement at all.
    if (!FilterAmountValid(f, locale))
        return std::nullopt;
    BoundStatement s = RowsStatement(kind, vehicleId);
    // The two days are bound separately; BETWEEN includes both ends.
    if (f.useDates) {
        s.add(QStringLiteral(" AND t.datum BETWEEN ?"), f.from);
        s.add(QStringLiteral(" AND ?"), f.to);
    }
    // Only an index above 0 adds the clause, so with "all" chosen, rows without a category stay
    // in.
    if (f.category.chosen())
        s.add(QStringLiteral(" AND t.typ = ?"), f.category.id);
    // Found anywhere in the description, without regard to case, taken literally.
    if (const std::optional<BoundCondition> note =
            FilterTextCondition(QStringLiteral("t.popis"), f.note,
                                {TextMatch::Wildcards::Literal, TextMatch::Extent::Contains,
                                 TextMatch::LetterCase::FoldedByEngine})) {
        // The condition's SQL and its values are appended together, so the values keep the order
        // of its placeholders.
        s.sql += QStringLiteral(" AND ") + note->sql;
        s.values << note->values;
    }
    if (!f.amount.trimmed().isEmpty()) {
        // The operator is one of the fixed texts, never the caller's own.
        const QString op = AmountComparisons().at(AmountComparisons().indexOf(f.comparison));
        // The amount is bound as exact decimal text through AmountParameter's placeholder.
        s.add(QStringLiteral(" AND t.cena %1 %2").arg(op, AmountParameter()),
              DecimalText(*ReadTypedAmount(f.amount, locale)));
    }
    return s;
}

std::optional<FilteredRows> LoadFiltered(Database& db, const LedgerKind& kind, int vehicleId,
                                         const LedgerFilter& filter, const QLocale& locale)
{
    const std::optional<BoundStatement> s = FilterStatement(kind, vehicleId, filter, locale);
    // An invalid amount returns before anything is read from the database.
    if (!s)
        return std::nullopt;
    FilteredRows result;
    result.rows = ReadRows(db, kind, *s, RowOrder::ByDate);
    // The total is the sum of the rows read, in cents.
    for (const LedgerRow& r : result.rows)
        result.total += r.amount;
    return result;
}

} // namespace Finance
