#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QByteArrayView>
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

// One string per distinct text of a column whose texts repeat from row to row (places, people,
// vehicles): a reader of a long book makes each once and lets the rows share it, rather than a
// string per row and column.
class SharedColumnTexts
{
public:
    QString text(QByteArrayView bytes)
    {
        if (bytes.isEmpty())
            return {};
        const std::string_view key(bytes.data(), size_t(bytes.size()));
        auto it = m_texts.find(key);
        if (it == m_texts.end())
            it = m_texts.emplace(std::string(key), QString::fromUtf8(bytes)).first;
        return it->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
};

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
// ReadFloorRows reads, the texts that repeat (places, people, the vehicle) shared; the number of
// rows.
inline int ReadTripFloor(Database& db, const Trips::BoundStatement& s, Trips::RecordKind kind)
{
    SharedColumnTexts places, people, vehicles;
    const std::deque<FloorRow> rows =
        ReadFloorRows<FloorRow>(db, s.sql, s.values, [&](const DirectRows& q, FloorRow& r) {
            r.id = int(q.units(0));
            q.timestamp(1, r.departureDay, r.departureTime);
            if (kind == Trips::RecordKind::Trip)
                q.timestamp(2, r.arrivalDay, r.arrivalTime);
            else
                r.number = q.units(2);
            r.start = int(q.units(3));
            r.end = int(q.units(4));
            r.from = places.text(q.bytes(5));
            r.to = places.text(q.bytes(6));
            r.over = places.text(q.bytes(7));
            r.purpose = q.text(8);
            r.category = q.isNull(9) ? -1 : int(q.units(9));
            r.note = q.text(10);
            r.customerFirst = people.text(q.bytes(11));
            r.customerLast = people.text(q.bytes(12));
            r.driverFirst = people.text(q.bytes(13));
            r.driverLast = people.text(q.bytes(14));
            r.vehicle = vehicles.text(q.bytes(15));
        });
    return int(rows.size());
}

} // namespace Bench
