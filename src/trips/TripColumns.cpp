/*
 * Maps the fourteen view columns to their captions, cell texts and built widths for a TJizda row.
 * For documents, the first two columns take other data than for trips. Captions come from the
 * language file's "Other" section, keyed per column, and the distance caption gets the length unit
 * from the settings. Numbers are written with the current QLocale.
 */
#include "trips/TripColumns.h"

#include <QLocale>

#include "core/Settings.h"
#include "core/TextAid.h"
#include "refuelling/RefuellingTrips.h"

namespace Trips
{

namespace
{

// One key per Column value, in enum order, so a new column needs its key at the same place.
const char* const kCaptionKeys[ColumnCount] = {
    "ColDepDate",  "ColArrDate", "ColFrom",    "ColTo",   "ColOver",     "ColDriver", "ColVehicle",
    "ColCustomer", "ColPurpose", "ColTripCtg", "ColNote", "ColOdoStart", "ColOdoEnd", "ColDistance"};

} // namespace

// Any column not listed, the date and number columns too, falls to Poznamka; callers send only
// text columns here. The reference points into row and lives as long as row does.
const QString& ColumnTextOf(const TJizda& row, int column)
{
    switch (column) {
    case ColFrom:
        return row.Odkud;
    case ColTo:
        return row.Kam;
    case ColOver:
        return row.Pres;
    case ColDriver:
        return row.Ridic;
    case ColVehicle:
        return row.Vozidlo;
    case ColCustomer:
        return row.Kontakt;
    case ColPurpose:
        return row.Ucel;
    case ColTripCtg:
        return row.Typ;
    default:
        return row.Poznamka;
    }
}

QString ColumnCaption(int column, RecordKind kind)
{
    if (column < 0 || column >= ColumnCount)
        return {};
    // For documents, columns 0 and 1 take their own keys in place of the trip captions.
    if (kind == RecordKind::Document && column <= ColArrDate)
        return Preloz(QStringLiteral("Other"),
                      column == 0 ? QStringLiteral("ColIssueDate") : QStringLiteral("ColEvidenceNo"));
    const QString caption = Preloz(QStringLiteral("Other"), QString::fromLatin1(kCaptionKeys[column]));
    if (column == ColDistance)
        return CaptionWithUnit(caption, Settings::Delka.read());
    return caption;
}

QList<int> DesignedWidths()
{
    // One width per column, in Column order.
    return {150, 150, 150, 150, 150, 100, 100, 100, 250, 150, 200, 120, 120, 65};
}

QString CellText(const TJizda& row, int column, RecordKind kind)
{
    // Year and month rows get no cell text; the tree model draws their columns itself.
    if (!row.isTrip())
        return {};
    if (kind == RecordKind::Document && column == ColArrDate)
        return QString::number(row.Doklad); // a document number, as typed: no thousands separator
    switch (column) {
    case ColDepDate:
        return Refuelling::TripTimeText(row.Odjezd);
    case ColArrDate:
        return Refuelling::TripTimeText(row.Prijezd);
    case ColOdoStart:
        return QLocale().toString(row.TachoStart);
    case ColOdoEnd:
        return QLocale().toString(row.TachoCil);
    case ColDistance:
        return QLocale().toString(row.distance());
    default:
        // A column outside the range gives an empty string rather than a note.
        return column >= 0 && column < ColumnCount ? ColumnTextOf(row, column) : QString();
    }
}

QString CountText(int count)
{
    // CountWordKey picks the word's key from the count and the base key, and that key is then
    // translated.
    return QStringLiteral("     <  ") + QLocale().toString(count) + QLatin1Char(' ') +
           Preloz(QStringLiteral("Other"), CountWordKey(count, QStringLiteral("1_Item"))) +
           QStringLiteral("  >");
}

} // namespace Trips
