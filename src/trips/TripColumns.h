#pragma once

#include <QList>
#include <QString>

#include "trips/TripBook.h"

// The columns of both books' views, their captions and the texts of their cells, as the views,
// the print and the exports show them.
namespace Trips
{

// The fourteen columns of both views.
enum Column {
    ColDepDate,
    ColArrDate,
    ColFrom,
    ColTo,
    ColOver,
    ColDriver,
    ColVehicle,
    ColCustomer,
    ColPurpose,
    ColTripCtg,
    ColNote,
    ColOdoStart,
    ColOdoEnd,
    ColDistance,
    ColumnCount
};
// A trip document shows its issue time in the first column and its evidence number in the
// second, where a trip has its departure and arrival.
QString ColumnCaption(int column, RecordKind kind = RecordKind::Trip);
// The widths the columns are built with.
QList<int> DesignedWidths();
// A trip row's cell text: dates as short date and long time (the date alone at midnight),
// odometers and the distance with the locale's thousands separator.
QString CellText(const TJizda& row, int column, RecordKind kind = RecordKind::Trip);
// A year's or month's count cell: "     <  3 items  >".
QString CountText(int count);

// The text of a text column (from, to, over, driver, vehicle, customer, purpose, category; the
// note for any other column).
const QString& ColumnTextOf(const TJizda& row, int column);

} // namespace Trips
