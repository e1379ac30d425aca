#include "trips/BookFilter.h"

#include "store/TextCondition.h"
#include "trips/TripEdit.h"

namespace Trips
{

namespace
{

// A partial match: anywhere in the value, without regard to case (the text upper-cased by the
// user's language); typed % and _ stay wildcards.
constexpr TextMatch kPartial{TextMatch::Wildcards::Honoured, TextMatch::Extent::Contains,
                             TextMatch::LetterCase::FoldedByLocale};
// Otherwise the whole value as typed.
constexpr TextMatch kWhole{TextMatch::Wildcards::Literal, TextMatch::Extent::Whole,
                           TextMatch::LetterCase::AsTyped};

// Conditions joined by AND, each with its bound values.
struct Conditions {
    QStringList parts;
    QVariantList values;

    void add(const QString& condition, const QVariantList& bound)
    {
        parts << condition;
        values << bound;
    }
    QString where() const
    {
        return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    }
};

// A place, purpose or note of the filter: nothing for a text of blanks only.
void addText(Conditions& c, const QString& column, const QString& text, bool partial)
{
    if (const std::optional<BoundCondition> condition =
            FilterTextCondition(column, text, partial ? kPartial : kWhole))
        c.add(condition->sql, condition->values);
}

// A picked driver's or customer's id; 0 sets no condition.
void addId(Conditions& c, const QString& column, int id)
{
    if (id > 0)
        c.add(column + QStringLiteral("=?"), {id});
}

Conditions filterConditions(const BookKind& kind, int vehicleId, const BookFilter& f)
{
    const bool trips = kind.record == RecordKind::Trip;
    Conditions c;
    if (vehicleId >= 0)
        c.add(QStringLiteral("aid=?"), {vehicleId});
    else
        c.add(QStringLiteral("aid>0"), {});
    if (f.byDate) {
        const QDateTime from(f.from, QTime(0, 0, 0));
        const QDateTime to(f.to, QTime(23, 59, 59));
        if (trips)
            c.add(QStringLiteral("((datum_odjezdu BETWEEN ? AND ?) AND (datum_prijezdu BETWEEN ? AND ?))"),
                  {from, to, from, to});
        else
            c.add(QStringLiteral("datum_vydeje BETWEEN ? AND ?"), {from, to});
    }
    addText(c, QStringLiteral("odkud"), f.odkud, f.partialOdkud);
    addText(c, QStringLiteral("pres"), f.pres, f.partialPres);
    addText(c, QStringLiteral("kam"), f.kam, f.partialKam);
    addText(c, QStringLiteral("ucel_jizdy"), f.ucel, f.partialUcel);
    if (f.category > 0)
        c.add(QStringLiteral("typ_jizdy=?"), {f.category - 1});
    addText(c, kind.table + QStringLiteral(".poznamka"), f.poznamka, f.partialPoznamka);
    addId(c, QStringLiteral("rid"), f.driverId);
    addId(c, QStringLiteral("kid"), f.customerId);
    return c;
}

Conditions searchConditions(const BookKind& kind, int vehicleId, const QString& text)
{
    // The document number is matched as the text of the whole number.
    QStringList columns;
    if (kind.record == RecordKind::Document)
        columns << QStringLiteral("CAST(cislo_dokladu AS VARCHAR(11))");
    columns << QStringLiteral("odkud") << QStringLiteral("kam") << QStringLiteral("pres")
            << QStringLiteral("ucel_jizdy") << QStringLiteral("%1.poznamka").arg(kind.table);
    QStringList matches;
    QVariantList values;
    for (const QString& column : columns) {
        const BoundCondition match = MatchText(column, text, kPartial);
        matches << match.sql;
        values << match.values;
    }
    Conditions c;
    if (vehicleId >= 0)
        c.add(QStringLiteral("aid=?"), {vehicleId});
    c.add(QLatin1Char('(') + matches.join(QStringLiteral(" OR ")) + QLatin1Char(')'), values);
    return c;
}

} // namespace

BoundStatement SelectionStatement(const BookKind& kind, int vehicleId, const BookSelection& selection,
                                  BookPage page)
{
    Conditions c;
    switch (selection.mode) {
    case BookSelection::Mode::All:
        if (vehicleId >= 0)
            c.add(QStringLiteral("aid=?"), {vehicleId});
        break;
    case BookSelection::Mode::Filter:
        c = filterConditions(kind, vehicleId, selection.filter);
        break;
    case BookSelection::Mode::Search:
        c = searchConditions(kind, vehicleId, selection.search);
        break;
    }
    const QString& date = kind.dateColumn;
    if (page == BookPage::Tree)
        c.add(date + QStringLiteral(" IS NOT NULL"), {});
    BoundStatement s{RecordSelect(kind.record) + c.where(), c.values, RowOrder::NewestFirst};
    // The tree as loaded orders its months by the kind; a tree built from a filter or a search
    // has them ascending.
    if (page == BookPage::Tree)
        s.order = selection.mode == BookSelection::Mode::All && kind.monthsDescending
                      ? RowOrder::TreeMonthsDescending
                      : RowOrder::TreeMonthsAscending;
    return s;
}

QList<TJizda> ReadSelection(Database& db, const BookKind& kind, int vehicleId, const BookSelection& selection,
                            BookPage page)
{
    return ReadRecords(db, SelectionStatement(kind, vehicleId, selection, page), kind.record);
}

DateRange ThisMonthRange(const QDate& today)
{
    const QDate first(today.year(), today.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

DateRange PreviousMonthRange(const QDate& today)
{
    return ThisMonthRange(QDate(today.year(), today.month(), 1).addMonths(-1));
}

} // namespace Trips
