/*
 * Turns a table name and an optional id into a translated phrase that names a record. kNamings
 * gives each known table a Dialogs key with placeholders, the columns that fill those placeholders
 * and a key for the table's kind. namingOf finds the entry. NameOfRecord reads the columns for the
 * id with one prepared SELECT, formats each value through shownValue and fills the placeholders.
 * If the statement cannot be prepared or run, or the row is absent, the result falls back to the
 * kind text; a table without an entry falls back to "RecordsOther".
 */
#include "store/RecordNames.h"

#include <initializer_list>

#include <QDateTime>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include "core/DateFormat.h"
#include "core/Settings.h"
#include "core/TextAid.h"

namespace
{

// How a column's value reads in a record's name.
enum class Shown {
    Text,     // trimmed, a long one cut short
    Date,     // the short date
    DateTime, // the short date and the time without seconds
    Odometer, // grouped, with the distance unit
};

// The name is an ASCII identifier: it is put straight into the SELECT text and converted with
// fromLatin1.
struct NamedColumn {
    const char* name;
    Shown shown;
};

// A table's record as the windows show it: the key of its name (section "Dialogs") with a
// placeholder for each column in order, and the key of what the table holds. A table without
// records of their own to name (a link table, the version row) has no record key.
struct TableNaming {
    // Matched case-insensitively by namingOf.
    const char* table;
    // nullptr for tables whose records get no name of their own: NameOfRecord then returns the
    // kind text even when an id is given.
    const char* recordKey;
    // The order is the order of the placeholders in recordKey and of the selected columns, so
    // query.value(i) lines up with the i-th column.
    std::initializer_list<NamedColumn> columns;
    const char* kindKey;
};

// Has one entry for each of the 30 tables in Schema::Tables(), with no table listed twice, so
// namingOf's first match is the only match.
const TableNaming kNamings[] = {
    {"tankovani",
     "RecordRefueling",
     {{"datum", Shown::Date}, {"tachometr", Shown::Odometer}},
     "RecordsRefueling"},
    {"jizdy",
     "RecordTrip",
     {{"datum_odjezdu", Shown::DateTime}, {"odkud", Shown::Text}, {"kam", Shown::Text}},
     "RecordsTrip"},
    {"doklady_jizdy",
     "RecordTripDocument",
     {{"datum_vydeje", Shown::DateTime}, {"odkud", Shown::Text}, {"kam", Shown::Text}},
     "RecordsTripDocument"},
    {"vydaje", "RecordExpenditure", {{"datum", Shown::Date}, {"popis", Shown::Text}}, "RecordsExpenditure"},
    {"prijmy", "RecordIncome", {{"datum", Shown::Date}, {"popis", Shown::Text}}, "RecordsIncome"},
    {"udrzba", "RecordMaintenance", {{"popis", Shown::Text}}, "RecordsMaintenance"},
    {"prohlidky", "RecordInspection", {{"popis", Shown::Text}, {"datum", Shown::Date}}, "RecordsInspection"},
    {"opravy", "RecordRepair", {{"datum", Shown::Date}, {"popis", Shown::Text}}, "RecordsRepair"},
    {"lekarnicky",
     "RecordFirstAidKit",
     {{"popis", Shown::Text}, {"datum", Shown::Date}},
     "RecordsFirstAidKit"},
    {"pneu",
     "RecordTyreChange",
     {{"datum", Shown::Date}, {"tachometr", Shown::Odometer}},
     "RecordsTyreChange"},
    {"vymena_tacho", "RecordOdometerChange", {{"datum", Shown::Date}}, "RecordsOdometerChange"},
    {"poznamky", "RecordNote", {{"datum", Shown::Date}}, "RecordsNote"},
    {"auta", "RecordVehicle", {{"nazev", Shown::Text}}, "RecordsVehicle"},
    {"ridici", "RecordDriver", {{"jmeno", Shown::Text}, {"prijmeni", Shown::Text}}, "RecordsDriver"},
    {"kontakty", "RecordContact", {{"jmeno", Shown::Text}, {"prijmeni", Shown::Text}}, "RecordsContact"},
    {"firmy", "RecordCompany", {{"nazev", Shown::Text}}, "RecordsCompany"},
    {"body", "RecordPoints", {{"nazev", Shown::Text}, {"datum", Shown::Date}}, "RecordsPoints"},
    {"pumpy", "RecordStation", {{"nazev", Shown::Text}}, "RecordsStation"},
    {"nazvy_paliv", "RecordFuelName", {{"nazev", Shown::Text}}, "RecordsFuelName"},
    {"typy_plateb", "RecordPaymentType", {{"typ_platby", Shown::Text}}, "RecordsPaymentType"},
    {"typy_vydaju", "RecordExpenditureCategory", {{"popis", Shown::Text}}, "RecordsExpenditureCategory"},
    {"typy_prijmu", "RecordIncomeCategory", {{"popis", Shown::Text}}, "RecordsIncomeCategory"},
    {"ridicaky", "RecordLicenceGroup", {{"skupina", Shown::Text}}, "RecordsLicenceGroup"},
    {"ridici_ridicaky", nullptr, {}, "RecordsDriverLicenceGroups"},
    {"pozice", "RecordPosition", {{"nazev", Shown::Text}}, "RecordsPosition"},
    {"kategorie_firem", "RecordCompanyCategory", {{"nazev", Shown::Text}}, "RecordsCompanyCategory"},
    {"typy_vozidel", "RecordVehicleType", {{"typ_vozidla", Shown::Text}}, "RecordsVehicleType"},
    {"majitele", "RecordOwner", {{"majitel", Shown::Text}}, "RecordsOwner"},
    {"paliva", "RecordFuel", {{"palivo", Shown::Text}}, "RecordsFuel"},
    {"verinfo", nullptr, {}, "RecordsVersion"},
};

// A linear, case-insensitive scan, so an upper-case spelling of a table name finds its entry; an
// unknown or empty name gives nullptr.
const TableNaming* namingOf(const QString& table)
{
    for (const TableNaming& naming : kNamings)
        if (table.compare(QLatin1String(naming.table), Qt::CaseInsensitive) == 0)
            return &naming;
    return nullptr;
}

// Descriptions and notes may be long: a name says which record it is, not all it holds.
constexpr qsizetype kLongestText = 60;

// Every case returns; the trailing empty string is reached only for a value outside the four
// enumerators.
QString shownValue(const QVariant& value, Shown shown)
{
    switch (shown) {
    case Shown::Text: {
        const QString text = value.toString().simplified();
        // simplified() first collapses line breaks and runs of spaces, so the shown text is what
        // gets measured. Example: a 75-character description keeps its first 59 characters plus
        // one added character, 60 in all; a text of 60 characters or fewer stays whole.
        return text.size() > kLongestText ? text.left(kLongestText - 1) + QChar(0x2026) : text;
    }
    case Shown::Date:
        return DateFormat::FormatShortDate(value.toDate());
    case Shown::DateTime: {
        const QDateTime when = value.toDateTime();
        return DateFormat::FormatShortDate(when.date()) + QLatin1Char(' ') +
               QLocale().toString(when.time(), QLocale::ShortFormat);
    }
    case Shown::Odometer:
        // Grouped as the current locale groups numbers, e.g. 45000 becomes "45,000" in English,
        // followed by a blank and the unit text read from Settings::Delka.
        return QLocale().toString(value.toLongLong()) + QLatin1Char(' ') + Settings::Delka.read();
    }
    return QString();
}

} // namespace

QString NameOfRecords(const QString& table)
{
    const TableNaming* naming = namingOf(table);
    return Preloz("Dialogs", naming ? naming->kindKey : "RecordsOther");
}

QString NameOfRecord(const QSqlDatabase& db, const QString& table, std::optional<qint64> id)
{
    const TableNaming* naming = namingOf(table);
    if (!naming)
        return NameOfRecords(table);
    // A name needs both an id and a record key; otherwise the kind text at the end is returned.
    if (id && naming->recordKey) {
        QStringList columns;
        for (const NamedColumn& column : naming->columns)
            columns << QString::fromLatin1(column.name);
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // Only the table and column names from kNamings go into the SQL text; the id is bound. If
        // a listed column is missing from the table, prepare fails and the kind text is used.
        if (query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE id=?")
                              .arg(columns.join(QStringLiteral(", ")), QString::fromLatin1(naming->table)))) {
            query.addBindValue(*id);
            // A failed exec, or an id with no row (e.g. already deleted), falls through to the
            // kind text.
            if (query.exec() && query.next()) {
                QStringList values;
                int i = 0;
                for (const NamedColumn& column : naming->columns)
                    values << shownValue(query.value(i++), column.shown);
                return FillPlaceholders(Preloz("Dialogs", naming->recordKey), values);
            }
        }
    }
    return Preloz("Dialogs", naming->kindKey);
}
