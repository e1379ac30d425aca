#pragma once

#include <vector>

#include <QDate>
#include <QString>
#include <QTime>

#include "ListRead.h"
#include "store/Database.h"
#include "store/DirectRows.h"
#include "trips/TripBook.h"
#include "trips/TripBookModels.h"

namespace Bench
{

// The records under a book tree's months.
inline int TreeRecordCount(const Trips::TripBookTreeModel* tree)
{
    int records = 0;
    for (int y = 0; y < tree->rowCount(); ++y) {
        const QModelIndex year = tree->index(y, 0);
        for (int m = 0; m < tree->rowCount(year); ++m)
            records += tree->rowCount(tree->index(m, 0, year));
    }
    return records;
}

// A record as any reader of the book's columns would hold it.
struct FloorRow {
    int id = 0;
    QDate departureDay;
    QTime departureTime;
    QDate arrivalDay;
    QTime arrivalTime;
    qint64 number = 0;
    int start = 0;
    int end = 0;
    QString from, to, over, purpose;
    int category = -1;
    QString note, customerFirst, customerLast, driverFirst, driverLast, vehicle;
};

// The yardstick of the trip benchmarks: every row of a statement over a book's select, read as
// ReadFloorRows reads; the number of rows.
inline int ReadTripFloor(Database& db, const Trips::BoundStatement& s, Trips::RecordKind kind)
{
    const std::vector<FloorRow> rows =
        ReadFloorRows<FloorRow>(db, s.sql, s.values, [kind](const DirectRows& q, FloorRow& r) {
            r.id = int(q.units(0));
            q.timestamp(1, r.departureDay, r.departureTime);
            if (kind == Trips::RecordKind::Trip)
                q.timestamp(2, r.arrivalDay, r.arrivalTime);
            else
                r.number = q.units(2);
            r.start = int(q.units(3));
            r.end = int(q.units(4));
            r.from = q.text(5);
            r.to = q.text(6);
            r.over = q.text(7);
            r.purpose = q.text(8);
            r.category = q.isNull(9) ? -1 : int(q.units(9));
            r.note = q.text(10);
            r.customerFirst = q.text(11);
            r.customerLast = q.text(12);
            r.driverFirst = q.text(13);
            r.driverLast = q.text(14);
            r.vehicle = q.text(15);
        });
    return int(rows.size());
}

} // namespace Bench
