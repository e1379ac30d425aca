/*
 * Turns the filter window's conditions into one parameterized SQL statement over a vehicle's
 * refuellings, runs it into list rows with totals, and formats those totals for the status bar.
 * MainListFilterStatement appends each chosen condition together with its bound values, so the
 * placeholders and the values stay in step. LoadFilteredList runs that statement and marks every
 * row as filtered. FilteredListStatus only formats a list that has already been loaded. The price
 * comparison is accepted only as one of the fixed PriceComparisons texts, which both the validity
 * check and the statement consult.
 */
#include "refuelling/MainListFilter.h"

#include <QSqlQuery>

#include "core/DisplayUnits.h"
#include "core/FieldText.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "store/RowValues.h"
#include "store/TextCondition.h"

namespace Refuelling
{

const QStringList& PriceComparisons()
{
    // Built once on first use and shared by every caller.
    static const QStringList comparisons{QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("="),
                                         QStringLiteral("<>"), QStringLiteral(">="), QStringLiteral("<=")};
    return comparisons;
}

bool FilterPriceValid(const FilterConditions& conditions, const QLocale& locale)
{
    // A blank or all-space price means no price condition, so the comparison is not checked at
    // all.
    if (conditions.price.trimmed().isEmpty())
        return true;
    // This reads the price the same way the statement does, sign refused, so a price that passes
    // here is one the statement includes.
    return PriceComparisons().contains(conditions.comparison) &&
           ReadTypedNumber(conditions.price, TypedSign::Refused, locale).has_value();
}

FilterStatement MainListFilterStatement(int vehicleId, const FilterConditions& c, const QLocale& locale)
{
    // The distances are taken over all the vehicle's refuellings inside, the conditions outside, so
    // a filtered row keeps its distance from the refuelling before it.
    FilterStatement s;
    // The lag gives the first refuelling a NULL difference. The outer WHERE 1=1 lets every
    // condition below start with AND.
    s.sql = QStringLiteral(
        "SELECT id, tachometr, datum, litru, cena_za_l, celkova_cena, plna, poznamky, jmeno_ridice, "
        "prijmeni_ridice, rozdil FROM (SELECT tankovani.id, tachometr, datum, litru, cena_za_l, "
        "celkova_cena, "
        "plna, poznamky, phm, zpusob_platby, pumpa, misto_jizdy, rid, ridici.jmeno AS jmeno_ridice, "
        "ridici.prijmeni AS prijmeni_ridice, "
        "tachometr-lag(tachometr) over(order by datum, tachometr) AS rozdil "
        "FROM tankovani LEFT JOIN ridici ON ridici.id=tankovani.rid WHERE aid=?) WHERE 1=1");
    // This binds the inner query's aid placeholder, which is the first ? in the text, so it must
    // be the first value.
    s.values << vehicleId;
    // Appends a condition's text and its one value together, keeping the placeholders and the
    // values in the same order.
    const auto add = [&s](const char* condition, const QVariant& value) {
        s.sql += QLatin1String(condition);
        s.values << value;
    };
    if (c.useDates) {
        // BETWEEN needs two values, so the range is added in two calls with the lower day first.
        add(" AND datum BETWEEN ?", c.from);
        add(" AND ?", c.to);
    }
    if (c.fuel.chosen())
        add(" AND phm=(SELECT id FROM nazvy_paliv WHERE nazev=?)", c.fuel.text);
    if (c.payment.chosen())
        add(" AND zpusob_platby=(SELECT id FROM typy_plateb WHERE typ_platby=?)", c.payment.text);
    if (c.station.chosen())
        add(" AND pumpa=(SELECT id FROM pumpy WHERE nazev=?)", c.station.text);
    if (c.kind.chosen())
        add(" AND misto_jizdy=?", c.kind.index - 1);
    // Found anywhere in the note, without regard to case; typed % and _ are wildcards.
    if (const std::optional<BoundCondition> note =
            FilterTextCondition(QStringLiteral("poznamky"), c.note,
                                {TextMatch::Wildcards::Honoured, TextMatch::Extent::Contains,
                                 TextMatch::LetterCase::FoldedByLocale},
                                locale)) {
        // The text condition brings its own SQL and values, appended after the ones already bound.
        s.sql += QStringLiteral(" AND ") + note->sql;
        s.values << note->values;
    }
    if (const std::optional<double> price = ReadTypedNumber(c.price, TypedSign::Refused, locale);
        price && PriceComparisons().contains(c.comparison)) {
        // The operator is one of the fixed texts above, never the caller's own.
        const QString op = PriceComparisons().at(PriceComparisons().indexOf(c.comparison));
        s.sql += QStringLiteral(" AND celkova_cena ") + op + QStringLiteral(" ?");
        s.values << *price;
    }
    // Only a positive id filters; 0 leaves every driver in.
    if (c.driverId > 0)
        add(" AND rid=?", c.driverId);
    // This is the same order as the lag window, so the rows come in the order their distances were
    // computed.
    s.sql += QStringLiteral(" ORDER BY datum, tachometr");
    return s;
}

FilteredList LoadFilteredList(Database& db, int vehicleId, const FilterConditions& conditions,
                              const QLocale& locale)
{
    const FilterStatement statement = MainListFilterStatement(vehicleId, conditions, locale);
    QSqlQuery query = Exec(db, statement.sql, statement.values);
    // Every filtered row shows this text for consumption and distance; the distances count only in
    // distanceTotal.
    const QString none = QStringLiteral("---");
    FilteredList list;
    while (query.next()) {
        TTankovani t;
        t.Ikona = MarkFiltered;
        t.Id = query.value(0).toInt();
        t.Tachometr = query.value(1).toInt();
        t.Datum = query.value(2).toDate();
        t.CerpanoL = query.value(3).toDouble();
        t.CenaZaL = query.value(4).toDouble();
        t.Cena = query.value(5).toDouble();
        t.Poznamka = ColumnText(query.value(7));
        t.Poznamka.replace(QLatin1String("\r\n"), QLatin1String(" "));
        t.Ridic = ColumnText(query.value(8)) + QLatin1Char(' ') + ColumnText(query.value(9));
        t.PrumernaSpotreba = none;
        t.Vzdalenost = none;
        const qint64 distance = query.value(10).toLongLong();
        // A NULL difference of a first refuelling reads as 0 and is skipped, and so is a negative
        // one. Litres and price are summed over every row.
        if (distance > 0)
            list.distanceTotal += distance;
        list.litresTotal += t.CerpanoL;
        list.priceTotal += t.Cena;
        list.rows.push_back(std::move(t));
    }
    return list;
}

StatusTexts FilteredListStatus(const FilteredList& list)
{
    const auto other = [](const char* key) {
        return Preloz(QStringLiteral("Other"), QString::fromLatin1(key));
    };
    StatusTexts texts;
    // Puts volume, distance and total price, each with its unit or currency from the settings,
    // after the filtered mark, separated by " | ".
    texts.summary = other("LogIsFiltered") + QLatin1Char(' ') + other("Refueled") + QStringLiteral(": ") +
                    FormatVolume(list.litresTotal) + QLatin1Char(' ') + Settings::Objem.read() +
                    QStringLiteral(" | ") + other("Distance") + QStringLiteral(": ") +
                    FormatDistance(double(list.distanceTotal)) + QLatin1Char(' ') + Settings::Delka.read() +
                    QStringLiteral(" | ") + other("Total") + QStringLiteral(": ") +
                    FormatNumber(list.priceTotal, 2) + QLatin1Char(' ') + Settings::CurrencySymbol();
    texts.count = CountText(qsizetype(list.rows.size()), QStringLiteral("1_Item"));
    return texts;
}

} // namespace Refuelling
