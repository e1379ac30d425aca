#pragma once

#include <vector>

#include <QDate>
#include <QString>
#include <QStringList>

#include "statistics/StatProgress.h"
#include "statistics/StatRows.h"

class Database;

namespace Statistics
{

struct VehicleStatsRequest {
    int vehicleId = 0;
    QString caption; // the block header: the vehicle's display text
    QDate from;      // the range, both days included
    QDate to;
    QString fuelName; // empty: every fuel
    QDate today;
    // With no refuelling in the range: stop with empty rows (else the rows are built from the
    // empty range, as while the window is prepared), and whether to warn about it then.
    bool stopWhenEmpty = true;
    bool warnWhenEmpty = true;
    // A block of the overall statistics: no brief report and no fidelity point rows.
    bool block = false;
    // The share of the long work the build reports between its statements (and stops at there).
    LongOperation::Part progress = {};
};

struct VehicleStats {
    enum class Outcome {
        Done,
        NoRecords, // no refuelling in the range, and the request stops then
        Failed,    // a step failed; its message is among the notices
    };
    Outcome outcome = Outcome::Done;
    // The rows replace what the list showed: false when a step failed before the rows were begun,
    // so the list keeps its previous rows.
    bool rowsBuilt = false;
    std::vector<StatRow> rows;
    QStringList brief; // "\n" stands for a blank line
    std::vector<Notice> notices;
    double distance = 0; // km in the range, less the replacement's offset when the range spans it
    // A failure outside the guarded steps (the overall statistics report it in their own words).
    bool unexpectedFailure = false;
    QString failureClass;
    QString failureMessage;
};

// The statistics of one vehicle over a range, its brief report and what the window must tell the
// user, from the database alone: the vehicle's own status values (quick consumption, odometer
// replacement, tank and reserve) are computed here and never written to the program-wide ones.
class VehicleStatsBuilder
{
public:
    explicit VehicleStatsBuilder(Database& db) : m_db(db) {}
    // tankNoticeShown: the notice of a vehicle without a tank volume was shown during this opening
    // of the window; the build sets it when it adds that notice.
    VehicleStats build(const VehicleStatsRequest& request, bool& tankNoticeShown);

private:
    Database& m_db;
};

// The fidelity point rows: one per programme, or one "-" row without any points.
std::vector<StatRow> FidelityRows(Database& db);

// The manufacturer's consumption "a/b/c" in display units ("5.5/7.2/" gives "5.50/7.20"); false
// when a part is not a number. The text is read as it was stored, the same under every locale:
// "." or "," as the decimal separator.
bool ManufacturerConsumption(const QString& text, QString& shown);

} // namespace Statistics
