#pragma once

#include <optional>
#include <vector>

#include <QDate>
#include <QString>

#include "core/MainListMode.h"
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
    // The consumption shown, in hundredths of l/100 km as the list computed it; meaningful only
    // where PrumernaSpotrebaNo holds a value.
    qint32 ConsumptionHundredths = 0;
    quint8 Ikona = MarkNone;
    bool PredVymenouTacho = false; // dated before the vehicle's last odometer replacement
};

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
// The average alone reads every refuelling of the vehicle; OdometersOnly leaves it 0.
enum class StatusParts { All, OdometersOnly };
OdometerStatus ReadOdometerStatus(Database& db, int vehicleId, const OdometerChange& change,
                                  StatusParts parts = StatusParts::All);
// The arrival reading of the vehicle's latest trip; 0 without trips.
int ReadLastTripOdometer(Database& db, int vehicleId);
// The same status from the vehicle's refuellings as ReadCourse gives them all (no filter), with
// the latest trip's reading: for a caller that holds them anyway.
OdometerStatus CourseStatus(const Course& course, int lastTripOdometer, const OdometerChange& change);
// What the status needs of the refuellings, for a reader that streams them instead of holding
// them: their number, their volume in hundredths, the first and the latest (each meaningful only
// when there is one).
struct CourseEnds {
    qint64 count = 0;
    qint64 litres = 0;
    CourseRow first;
    CourseRow latest;
};
OdometerStatus CourseEndsStatus(const CourseEnds& ends, int lastTripOdometer, const OdometerChange& change);

// --- the rows ---------------------------------------------------------------------------------

// What decides a row's texts and marks besides its own values and the row before it.
struct RowRules {
    MainListMode check = MainListMode::Normal;
    bool limitMarks = false; // [obecne] PrumSpotreba
    double limit = 8.0;      // [obecne] PrumSpotrebaHodnota, l/100 km
    bool validOnly = true;   // [obecne] PlatnaSpotreba: "---" where the consumption is not measured
    int tankVolume = 0;      // litres
    double quickConsumption = 0;
    int suspiciousDeviation = 30; // percent
    QDate lastOdometerChange;     // null when none
};
// The rules from the settings for a check; the vehicle's values are the caller's.
RowRules ReadRowRules(MainListMode check);

// The consumption the list shows for a row after the row before it, in hundredths of l/100 km:
// none without a positive distance, and none for a consumption that is not measured (a partial
// refuelling, or the full one after it) while the rules show valid consumptions only.
std::optional<qint64> ShownConsumption(const CourseRow& row, const CourseStep& step, const RowRules& rules);

// The average of the consumptions: one rule for every figure that carries that name (the print's
// figure under the list's consumption column, the statistics' "Average of the consumptions"), so
// that the same rows give the same figure everywhere. It is the mean of the consumptions the list
// shows for the rows (ShownConsumption; a row without one takes no part), taken in l/100 km at
// the list's hundredths, the sum over the count cut toward zero at hundredths as the engine's AVG
// cuts it, and only then converted to the display unit. It is not the vehicle's average
// consumption (OdometerStatus::quickConsumption), which is the fuel over the distance of all its
// refuellings and is named so.
class AverageOfConsumptions
{
public:
    void add(std::optional<qint64> shownHundredths)
    {
        if (shownHundredths)
            m_average.add(*shownHundredths);
    }
    void add(const TTankovani& row)
    {
        if (row.PrumernaSpotrebaNo)
            m_average.add(row.ConsumptionHundredths);
    }
    // l/100 km; none when no row shows a consumption.
    std::optional<double> litresPer100km() const { return m_average.value(kConsumptionDecimals); }

private:
    ScaledAverage m_average;
};

TTankovani BuildFirstRow(const CourseRow& row, const RowRules& rules);
// A further row, with what it takes from the row before it in the list.
TTankovani BuildRow(const CourseRow& row, const CourseStep& step, const RowRules& rules);
// The suspicious check's mark of a consumption c against the average q.
quint8 SuspiciousMark(double c, double q, int deviationPercent);

// --- the load ---------------------------------------------------------------------------------

// What the list is computed from: the vehicle's stored values and every refuelling of it, read
// once. A change of one refuelling is applied to it (the rows stay in CourseOrder), so the list
// is computed again without reading the vehicle again.
struct VehicleLog {
    int vehicleId = 0;
    int nadrz = 0;             // auta.nadrz, 0 when missing
    double rezerva = 0;        // auta.rezerva, 0 when missing
    qint64 fidelityPoints = 0; // of every vehicle
    OdometerChange change;
    int lastTripOdometer = 0;
    Course course;

    // A refuelling stored anew or changed: none removes it (a delete, or a row gone meanwhile).
    // A row of another vehicle leaves this log.
    void apply(int id, const std::optional<CourseRow>& row);
};

// Reads it: the vehicle's values, the points, the last odometer replacement and trip, and one
// plain ordered read of the refuellings.
VehicleLog ReadVehicleLog(Database& db, int vehicleId);
// The fidelity points of every vehicle (body has no vehicle).
qint64 ReadFidelityPointsTotal(Database& db);

struct MainListRequest {
    int vehicleId = 0;
    ListPeriod period;
    MainListMode check = MainListMode::Normal;
    RowRules rules; // tank volume, average consumption and replacement are the log's own
};

struct MainListData {
    bool tankMissing = false; // the tank check asked for a vehicle without a tank volume: no rows
    int tankVolume = 0;
    double reserveVolume = 0;
    qint64 fidelityPoints = 0; // of every vehicle
    OdometerStatus status;     // the vehicle's, whatever the period
    OdometerChange change;
    std::vector<TTankovani> rows;
    qsizetype count = 0; // rows of the list (also where a change carries only some of them)
    double litresTotal = 0;
    double averagePricePerLitre = 0;
    double priceTotal = 0;
    qint64 distanceTotal = 0; // km, less the replacement's offset when the list spans it
};

// The list of a held log: distances and consumption of the period's rows among themselves, the
// period's totals, the vehicle's status over all its refuellings, in one pass.
MainListData BuildMainList(const VehicleLog& log, const MainListRequest& request);
// ReadVehicleLog and BuildMainList.
MainListData LoadMainList(Database& db, const MainListRequest& request);

// What the list of a log shows differently after one refuelling changed.
struct MainListChange {
    std::vector<TTankovani> rows; // shown anew: each replaces the row of its id, or is added
    QList<int> removed;           // refuellings that leave the list
    MainListData list;            // the list's figures, without its rows
};
// Applies refuelling `id` as read again (none: deleted) to the log, and tells what its list
// changes: the refuelling itself and the rows after it, before and after the change, whose
// distance and consumption come from it; the totals and the status. Only for a list without a
// check, whose other rows keep their marks whatever the vehicle's average; a check needs
// BuildMainList.
MainListChange ChangeMainList(VehicleLog& log, int id, const std::optional<CourseRow>& row,
                              const MainListRequest& request);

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
StatusTexts MainListStatus(const MainListData& data, MainListMode check, double quickConsumption,
                           int suspiciousDeviation);

} // namespace Refuelling
