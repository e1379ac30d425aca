#pragma once

#include <vector>

#include <QDate>

#include "statistics/StatRows.h"

class Database;

namespace Statistics
{

struct OverallStatsRequest {
    QDate from;
    QDate to;
    QDate today;
    bool preparing = false; // no warning while the window is prepared
};

struct OverallStats {
    std::vector<StatRow> rows;
    std::vector<Notice> notices;
    bool complete = false; // every vehicle and the summary were built
};

// The overall statistics: a block per vehicle with refuellings in the range (in the order the
// vehicles were created), then the summary of all vehicles. A vehicle without refuellings
// in the range is passed over; the warning comes only when no vehicle has any. A failed step ends
// the build; the rows built until then stay.
OverallStats BuildOverallStats(Database& db, const OverallStatsRequest& request, bool& tankNoticeShown);

// The drivers' history of a vehicle: its refuellings in the range, newest first, and its trips that
// depart and arrive within the range, latest arrival first, each with its driver (" " without).
// Rows: a header and a separator, the refuellings, then a separator, a header and a separator and
// the trips. A failure ends it with the rows built until then and the error notice.
struct DriversHistory {
    std::vector<StatRow> rows; // Header: label and "----------"; Value: date text and driver
    std::vector<Notice> notices;
};
DriversHistory BuildDriversHistory(Database& db, int vehicleId, const QDate& from, const QDate& to);

} // namespace Statistics
