#pragma once

#include <optional>
#include <vector>

#include <QDate>
#include <QString>

#include "refuelling/RefuellingCourse.h"
#include "store/Database.h"

// The main refuelling list without widgets: the vehicle status values, the list statement with
// its distances and consumption computed by the engine, the values and marks of each row and the
// status-bar texts. Everything reads in the running transaction, if any, and throws
// DatabaseError.
namespace Refuelling
{

// Mark codes of a row (TTankovani::Ikona). The list paints 18 and 50; the exports and prints
// highlight by them too.
enum Mark : quint8 {
    MarkNone = 0,
    MarkReference =
        16, // first row under the consumption limit; in the suspicious check, equal to the average
    MarkWithinLimit = 17, // consumption not above [obecne] PrumSpotrebaHodnota
    MarkChecked = 18,     // over the tank volume, or a suspicious consumption
    MarkNoDistance = 48,  // no positive distance from the previous refuelling
    MarkOverLimit = 50,   // consumption above [obecne] PrumSpotrebaHodnota
    MarkFiltered = 53,    // every row of a filtered list
};

// One row of the main list.
struct TTankovani {
    QDate Datum;
    double Cena = 0;     // total price
    double CenaZaL = 0;  // price per litre
    double CerpanoL = 0; // litres
    // Consumption in display units; none where the list shows "---" or nothing, so that the
    // exports leave the cell empty and their averages leave the row out.
    std::optional<double> PrumernaSpotrebaNo;
    QString Ridic; // first name, blank, surname
    QString Poznamka;
    QString PrumernaSpotreba; // consumption as shown
    QString Vzdalenost;       // distance as shown
    int Id = 0;
    int Tachometr = 0;
    int VzdalenostNo = 0; // km from the previous row of the list
    quint8 Ikona = MarkNone;
    bool PredVymenouTacho = false; // dated before the vehicle's last odometer replacement
};

enum class ListCheck { None, TankVolume, Suspicious };

// The period of the year and month filters: year 0 is every refuelling; month 0 the whole year.
struct ListPeriod {
    int year = 0;
    int month = 0;

    bool restricted() const { return year > 0; }
    QDate firstDay() const;
    QDate lastDay() const;
};

// --- the vehicle's status ---------------------------------------------------------------------

struct OdometerChange {
    QDate date; // null when the vehicle never had its odometer replaced
    int newReading = 0;
    int offset = 0; // new reading minus old reading
};
// The vehicle's latest odometer replacement.
OdometerChange ReadLastOdometerChange(Database& db, int vehicleId);

// Whether refuellings from firstDate to lastDate span the replacement of changeDate, so their
// distances hold its jump: the first is dated before it, the last on or after it (a refuelling
// on the day of the replacement reads the new odometer). False without a replacement.
bool SpansOdometerChange(const QDate& firstDate, const QDate& lastDate, const QDate& changeDate);

struct OdometerStatus {
    int lastTripOdometer = 0;   // arrival of the latest trip; 0 without trips
    int lastRefuelOdometer = 0; // latest refuelling; 0 without refuellings
    int currentOdometer = 0;    // the greater of the two
    double quickConsumption = 0;
};
// The odometer readings and the average consumption over all the vehicle's refuellings: the
// litres after the first refuelling over the distance between the first and the latest one.
// The replacement's offset is taken off only when the replacement lies between the two.
OdometerStatus ReadOdometerStatus(Database& db, int vehicleId, const OdometerChange& change);
// The arrival reading of the vehicle's latest trip; 0 without trips.
int ReadLastTripOdometer(Database& db, int vehicleId);
// The same status from the vehicle's refuellings as ReadCourse gives them all (no filter), with
// the latest trip's reading: for a caller that holds them anyway.
OdometerStatus CourseStatus(const std::vector<CourseRow>& course, int lastTripOdometer,
                            const OdometerChange& change);

// --- the rows ---------------------------------------------------------------------------------

// What decides a row's texts and marks besides its own values.
struct RowRules {
    ListCheck check = ListCheck::None;
    bool limitMarks = false; // [obecne] PrumSpotreba
    double limit = 8.0;      // [obecne] PrumSpotrebaHodnota, l/100 km
    bool validOnly = true;   // [obecne] PlatnaSpotreba: "---" where the consumption is not measured
    int tankVolume = 0;      // litres
    double quickConsumption = 0;
    int suspiciousDeviation = 30; // percent
    QDate lastOdometerChange;     // null when none
};
// The rules from the settings for a check; the vehicle's values are the caller's.
RowRules ReadRowRules(ListCheck check);

// The values of one row of the list statement.
struct StatementRow {
    int id = 0;
    QDate datum;
    int tachometr = 0;
    std::optional<qint64> distance; // from the previous row; none for the first
    double litru = 0;
    double cenaZaL = 0;
    std::optional<double> spotreba; // l/100 km; none without a positive distance
    double celkovaCena = 0;
    QString plna;
    QString plnaPred;
    QString poznamky;
    QString jmenoRidice;
    QString prijmeniRidice;
};
TTankovani BuildFirstRow(const StatementRow& row, const RowRules& rules);
TTankovani BuildRow(const StatementRow& row, const RowRules& rules);
// The suspicious check's mark of a consumption c against the average q.
quint8 SuspiciousMark(double c, double q, int deviationPercent);

// --- the load ---------------------------------------------------------------------------------

struct MainListRequest {
    int vehicleId = 0;
    ListPeriod period;
    ListCheck check = ListCheck::None;
    RowRules rules; // tankVolume is the load's own
    OdometerChange change;
};

struct MainListData {
    bool tankMissing = false; // the tank check asked for a vehicle without a tank volume: nothing read
    int tankVolume = 0;
    double reserveVolume = 0;
    qint64 fidelityPoints = 0; // of every vehicle
    std::vector<TTankovani> rows;
    double litresTotal = 0;
    double averagePricePerLitre = 0;
    double priceTotal = 0;
    qint64 distanceTotal = 0; // km, less the replacement's offset when the list spans it
};

// The list statement: the refuellings of the vehicle ("?" for its id, then the period's first
// and last day when withPeriod) with the distance from the previous row, the period's totals
// and the consumption, all computed by the engine.
QString MainListStatement(bool withPeriod);

// Reads the list of a vehicle. One statement run; the rows are read once.
MainListData LoadMainList(Database& db, const MainListRequest& request);

// The years the vehicle has refuellings in, newest first.
QList<int> ReadRefuellingYears(Database& db, int vehicleId);

// --- the status bar ---------------------------------------------------------------------------

// "n " and the count's word: singularKey for 1, "2_4_Items" for 2 to 4, "5_More_Items" else.
QString CountText(qsizetype n, const QString& singularKey);

struct StatusTexts {
    QString summary;               // panel 0
    std::optional<QString> points; // panel 1; none: it keeps its text
    QString count;                 // panel 2
};
// The texts of a loaded list; quickConsumption is the vehicle's whole average.
StatusTexts MainListStatus(const MainListData& data, ListCheck check, double quickConsumption,
                           int suspiciousDeviation);

} // namespace Refuelling
