/*
 * Builds the data of the statistics charts as ChartData, without drawing: a title, axis titles,
 * decimals, points and notices. vehicleChart validates the index, then VehicleBuild runs one
 * transaction that reads the tank, sets up the refuelling filter and dispatches by GroupOf to the
 * line, pie, month or driver builder. A ClearedChart or DatabaseError inside that build empties
 * the result through Clear while keeping its notices. vehicleComparison and driverComparison build
 * bar charts over all vehicles or drivers, and Guarded turns a database error there into an error
 * notice while keeping the bars already added. The key lists map each chart index to its caption
 * key.
 */
#include "statistics/ChartData.h"

#include <unordered_map>

#include <QSqlQuery>

#include "core/DateFormat.h"
#include "core/DisplayUnits.h"
#include "core/Errors.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "refuelling/MainList.h"
#include "refuelling/RefuellingCourse.h"
#include "refuelling/TankRule.h"
#include "statistics/StatProgress.h"
#include "statistics/StatsRange.h"
#include "store/Database.h"
#include "store/DirectRows.h"

namespace Statistics
{

const std::vector<const char*>& VehicleChartKeys()
{
    // Indexes follow GroupOf: 0 to 3 are line charts, 5, 6 and 10 pies, 15 onward drivers, and the
    // remaining indexes months.
    static const std::vector<const char*> keys{"dlgStatConsumption",
                                               "dlgStatMovedDistance",
                                               "dlgStatFuelPriceProgress",
                                               "dlgStatFilledFuelVolume",
                                               "",
                                               "dlgStatExpenditures",
                                               "dlgStatExpendituresInclFuel",
                                               "dlgStatMonthlyExpenditures",
                                               "dlgStatMonthlyFuelExpenditures",
                                               "dlgStatMonthlyExpendituresInclFuel",
                                               "dlgStatIncomes",
                                               "dlgStatMonthlyIncomes",
                                               "dlgStatMonthlyBalance",
                                               "dlgStatMonthlyBalanceNoFuel",
                                               "",
                                               "dlgStatRefuelingDrivers",
                                               "dlgStatTripsDrivers",
                                               "dlgStatDistanceDrivers",
                                               "dlgStatTimeSpentTripsDrivers"};
    return keys;
}

const std::vector<const char*>& VehicleComparisonKeys()
{
    // Positions match the switch in ComparisonBuild::run, e.g. 2 is fuel volume, 7 repair costs
    // and 9 the balance.
    static const std::vector<const char*> keys{"dlgStatConsumption",
                                               "dlgStatMovedDistance",
                                               "dlgStatFilledFuelVolume",
                                               "",
                                               "dlgStatExpenditures",
                                               "dlgStatFuelExpenditures",
                                               "dlgStatExpendituresInclFuel",
                                               "dlgStatRepairsTotalCost",
                                               "dlgStatIncomes",
                                               "dlgStatBalance"};
    return keys;
}

const std::vector<const char*>& DriverComparisonKeys()
{
    // Index 0 counts refuellings, 1 counts trips, 2 sums distance and 3 sums time, as
    // driverComparison reads them.
    static const std::vector<const char*> keys{"dlgStatRefuelingsNo", "dlgStatTripsNo",
                                               "dlgStatCoveredDistance", "dlgStatTimeSpentTrips"};
    return keys;
}

namespace
{

// Time spent is a number of days: three decimals keep the minutes' share of a day in sight
// (an hour is 0.042).
constexpr int kDayDecimals = 3;

// "Text (unit)", or the text alone without a unit.
QString WithUnit(const char* key, const QString& unit)
{
    return CaptionWithUnit(Dlg(key), unit);
}

QString Title(const std::vector<const char*>& keys, int index)
{
    // The title is one line, whatever the caption holds.
    QString title = Dlg(keys[size_t(index)]);
    // A caption with a line break becomes one line: "Monthly\nfuel" gives "Monthly fuel".
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return title;
}

QString Label(const QVariant& first, const QVariant& second, const QString& open, const QString& close)
{
    return first.toString() + open + second.toString() + close;
}

QString VehicleLabel(const QSqlQuery& query, int name)
{
    // Takes the name at column name and the plate right after it: "Car" and "AB 12" give "Car [AB
    // 12]".
    return Label(query.value(name), query.value(name + 1), QStringLiteral(" ["), QStringLiteral("]"));
}

QString DriverLabel(const QSqlQuery& query, int first)
{
    // First name at column first, surname at the next column, joined by a space with nothing
    // after.
    return Label(query.value(first), query.value(first + 1), QStringLiteral(" "), QString());
}

QString FailureText(const char* operationKey, const DatabaseError& e)
{
    return StandardErrorText(QString::fromLatin1(operationKey), e.className(), e.message());
}

// Raised inside a build to stop it with the chart emptied.
struct ClearedChart {
};

// --- one vehicle's charts -----------------------------------------------------------------------

enum class Group { Line, Category, Month, Driver };

Group GroupOf(int index)
{
    // Every index not caught by the tests below falls to Month.
    if (index <= 3)
        return Group::Line;
    if (index == 5 || index == 6 || index == 10)
        return Group::Category;
    if (index >= 15)
        return Group::Driver;
    return Group::Month;
}

// Per month of one table, within the range: rok, mesic, cena (negated when subtracted).
QString MonthSelect(const QString& amount, const QString& table, bool subtracted)
{
    // For a subtracted table %2 appends "*-1", so its sums lower the month's total in the outer
    // SUM.
    return QStringLiteral("SELECT EXTRACT(year FROM datum) AS rok, EXTRACT(month FROM datum) AS mesic, "
                          "SUM(%1)%2 AS cena FROM %3 WHERE aid=? AND datum >= ? AND datum <= ? "
                          "GROUP BY EXTRACT(year FROM datum), EXTRACT(month FROM datum)")
        .arg(amount, subtracted ? QStringLiteral("*-1") : QString(), table);
}

struct MonthPart {
    const char* amount;
    const char* table;
    bool subtracted;
};

// The month statement of a chart: one table, or several summed again per month. UNION ALL keeps
// equal sums of two tables in one month, so that both count.
QString MonthStatement(int index, int& parts)
{
    // Each part names its amount column and table; the parts built inline below are the subtracted
    // ones.
    static const MonthPart fuel{"celkova_cena", "tankovani", false};
    static const MonthPart expenditures{"cena", "vydaje", false};
    static const MonthPart incomes{"cena", "prijmy", false};
    std::vector<MonthPart> tables;
    switch (index) {
    case 7:
        tables = {expenditures};
        break;
    case 8:
        tables = {fuel};
        break;
    case 9:
        tables = {fuel, expenditures};
        break;
    case 11:
        tables = {incomes};
        break;
    case 12:
        // Balance: incomes minus expenditures minus fuel; 1000 income, 300 expenditure and 200
        // fuel in one month give 500.
        tables = {incomes, {"cena", "vydaje", true}, {"celkova_cena", "tankovani", true}};
        break;
    // Any other index reaching here builds the balance without fuel.
    default: // 13
        tables = {incomes, {"cena", "vydaje", true}};
        break;
    }
    // The caller binds vehicle and range once per part, since each part has its own three
    // placeholders.
    parts = int(tables.size());
    QStringList selects;
    for (const MonthPart& part : tables)
        selects << MonthSelect(QString::fromLatin1(part.amount), QString::fromLatin1(part.table),
                               part.subtracted);
    // A single table is ordered as it is; several are summed per month in an outer select.
    if (tables.size() == 1)
        return selects.first() + QStringLiteral(" ORDER BY 1, 2");
    return QStringLiteral("SELECT rok, mesic, SUM(cena) AS cena FROM (") +
           selects.join(QStringLiteral(" UNION ALL ")) +
           QStringLiteral(") GROUP BY rok, mesic ORDER BY rok, mesic");
}

class VehicleBuild
{
public:
    VehicleBuild(Database& db, const VehicleChartRequest& request, bool& tankNoticeShown, ChartData& out)
        : m_db(db), r(request), m_tankNoticeShown(tankNoticeShown), out(out)
    {
    }

    void run()
    {
        // The transaction is committed only after the chosen builder has finished; every read of
        // the build shares it.
        Transaction transaction(m_db);
        readTank();
        m_progress.at(0.1);
        // The filter starts with vehicle and range and no fuel or station.
        m_filter = {r.vehicleId, r.from, r.to, {}, {}};
        // A name no longer stored matches no refuelling.
        if (!r.fuelName.isEmpty())
            m_filter.fuelId = FuelIdByName(m_db, r.fuelName).value_or(-1);
        if (!r.stationName.isEmpty())
            m_filter.stationId = StationIdByName(m_db, r.stationName).value_or(-1);
        const Group group = GroupOf(r.index);
        // Only the charts drawn from the refuellings need them; the others chart whatever their
        // own tables hold.
        if (group == Group::Line)
            readRange();
        // Set before the builders run; a ClearedChart or error afterwards replaces it through
        // Clear.
        out.outcome = ChartData::Outcome::Drawn;
        out.title = Title(VehicleChartKeys(), r.index);
        switch (group) {
        case Group::Line:
            line();
            break;
        case Group::Category:
            category();
            break;
        case Group::Month:
            month();
            break;
        case Group::Driver:
            driver();
            break;
        }
        transaction.commit();
    }

private:
    QVariantList base() const { return {r.vehicleId, r.from, r.to}; }
    void notice(Notice::Kind kind, const QString& text) { out.notices.push_back({kind, text}); }

    void readTank()
    {
        // The flag belongs to the caller, so the notice for a vehicle without a tank volume
        // appears once while the flag stays set, not on every chart.
        const int nadrz =
            Scalar(m_db, QStringLiteral("SELECT nadrz FROM auta WHERE id=?"), {r.vehicleId}).toInt();
        if (Refuelling::StoredTankVolume(nadrz) == 0 && !m_tankNoticeShown) {
            notice(Notice::Info, Dlg("NoVehicleTank"));
            m_tankNoticeShown = true;
        }
    }

    // The refuellings of the range (of the fuel and the station when chosen), in order: the points
    // of the line charts, and whether the range has any.
    void readRange()
    {
        try {
            // A read error here becomes an error notice and an emptied chart rather than reaching
            // vehicleChart's handler.
            m_rows = Refuelling::ReadCourse(m_db, m_filter);
        } catch (const DatabaseError& e) {
            notice(Notice::Error, FailureText("CantObtainData", e));
            throw ClearedChart{};
        }
        // An empty range clears the chart only when the request asks for the warning; otherwise
        // the chart is drawn with no points.
        if (m_rows.empty() && r.warnWhenEmpty) {
            notice(Notice::Warning, Dlg("dlgStatNoRecordsFound"));
            throw ClearedChart{};
        }
        m_progress.at(0.5);
    }

    void line()
    {
        out.kind = ChartKind::Line;
        out.bottomTitle = Dlg("dlgStatDate");
        // The volume unit is read once for both the price-per-volume title and the volume title.
        const QString volume = Settings::Objem.read();
        switch (r.index) {
        case 0:
            out.leftTitle = WithUnit("dlgStatConsumption", ConsumptionUnitLabel());
            break;
        case 1:
            out.leftTitle = WithUnit("dlgStatDistance", Settings::Delka.read());
            out.decimals = DistanceDecimals();
            break;
        case 2:
            out.leftTitle = WithUnit("dlgStatPrice", Settings::CurrencySymbol() + QLatin1Char('/') + volume);
            out.decimals = Settings::DesMistaCenaL.read();
            break;
        default:
            out.leftTitle = WithUnit("dlgStatFuelVolume", volume);
            out.decimals = kVolumeDecimals;
            break;
        }
        // Each row takes its distance and consumption from the previous row of the range: the
        // range's first row has none.
        PercentRows reading(qint64(m_rows.size()), m_progress.span(0.5, 1));
        const QString format = DateFormat::ShortDateFormat();
        const Refuelling::CourseRow* previous = nullptr;
        qint64 index = 0;
        for (const Refuelling::CourseRow& row : m_rows) {
            reading.row(index++);
            const Refuelling::CourseStep step = Refuelling::StepFrom(previous, row);
            // previous moves on before any skip below, so each step is always measured from the
            // row directly before it.
            previous = &row;
            double shown = 0;
            if (r.index == 0) {
                // A missing, zero or negative consumption gives no point; the !(x > 0) form also
                // drops NaN.
                const double consumption = step.consumptionValue().value_or(0);
                if (!(consumption > 0))
                    continue;
                shown = ConvertConsumption(consumption);
            } else if (r.index == 1) {
                // Likewise for distance: the range's first row has none and is left out.
                if (!(step.distance.value_or(0) > 0))
                    continue;
                shown = ConvertDistance(double(*step.distance));
            } else if (r.index == 2) {
                // Price and volume charts keep every row, the first one too.
                shown = ConvertPricePerVolume(row.pricePerLitre());
            } else {
                shown = ConvertVolume(row.litres());
            }
            // Labels are the short date, so two refuellings on one day give two points with the
            // same label.
            out.points.push_back({row.datum.toString(format), shown});
        }
    }

    void category()
    {
        out.kind = ChartKind::Pie;
        out.hideLegend = true;
        out.marksEnabled = true;
        out.leftTitle = WithUnit("dlgStatSum", Settings::CurrencySymbol());
        out.bottomTitle = Dlg("dlgStatExpenditureCtg");
        // Index 10 charts incomes by income type; 5 and 6 chart expenditures by expenditure type.
        const bool incomes = r.index == 10;
        const QString table = incomes ? QStringLiteral("prijmy") : QStringLiteral("vydaje");
        const QString types = incomes ? QStringLiteral("typy_prijmu") : QStringLiteral("typy_vydaju");
        QSqlQuery rows = Exec(m_db,
                              QStringLiteral("SELECT SUM(%1.cena) AS cena, %2.popis FROM %1 JOIN %2 ON "
                                             "%1.typ=%2.id WHERE aid=? AND datum >= ? AND datum <= ? "
                                             "GROUP BY %2.popis ORDER BY %2.popis")
                                  .arg(table, types),
                              base());
        m_progress.at(0.5);
        while (rows.next()) {
            LongOperation::step();
            out.points.push_back({rows.value(1).toString(), rows.value(0).toDouble()});
        }
        if (r.index == 6) {
            // The range's fuel costs as one more slice, when the range has refuellings.
            QSqlQuery total = Exec(m_db,
                                   QStringLiteral("SELECT SUM(celkova_cena), COUNT(*) FROM tankovani "
                                                  "WHERE aid=? AND datum >= ? AND datum <= ?"),
                                   base());
            // COUNT keeps the fuel slice out of a range with no refuellings, where the SUM alone
            // would be null.
            if (total.next() && total.value(1).toLongLong() > 0)
                out.points.push_back({Dlg("dlgStatFuel"), total.value(0).toDouble()});
        }
    }

    void month()
    {
        out.kind = ChartKind::Bar;
        out.marksEnabled = true;
        // Indexes 12 and 13 are balances and may go negative.
        out.leftTitle = WithUnit(r.index == 12 || r.index == 13 ? "dlgStatBalance" : "dlgStatSum",
                                 Settings::CurrencySymbol());
        out.bottomTitle = Dlg("dlgStatMonth");
        int parts = 0;
        const QString sql = MonthStatement(r.index, parts);
        QVariantList values;
        // The three base values are appended once per union part: three parts give nine values.
        for (int i = 0; i < parts; ++i)
            values << base();
        QSqlQuery rows = Exec(m_db, sql, values);
        m_progress.at(0.5);
        while (rows.next()) {
            LongOperation::step();
            // Labels put the month before the year, unpadded, e.g. month 3 of year 2024 reads
            // "3/2024".
            out.points.push_back(
                {QStringLiteral("%1/%2").arg(rows.value(1).toInt()).arg(rows.value(0).toInt()),
                 rows.value(2).toDouble()});
        }
    }

    void driver()
    {
        out.kind = ChartKind::Bar;
        out.hideLegend = true;
        out.marksEnabled = true;
        out.bottomTitle = Dlg("dlgStatDriver");
        // Grouping by the driver id keeps two drivers of one name apart, and the id orders them
        // within the name.
        const QString grouping =
            QStringLiteral(" GROUP BY ridici.id, jmeno, prijmeni ORDER BY jmeno, prijmeni, ridici.id");
        // A trip counts when its departure date or its arrival date lies in the range.
        const QString trips = QStringLiteral(" FROM jizdy JOIN ridici ON ridici.id=jizdy.rid WHERE aid=? AND "
                                             "(cast(datum_odjezdu as date) BETWEEN ? AND ? OR "
                                             "cast(datum_prijezdu as date) BETWEEN ? AND ?)");
        // Five values for the trip filter: the vehicle, then the range twice, for departure and
        // for arrival.
        const QVariantList tripValues{r.vehicleId, r.from, r.to, r.from, r.to};
        QString sql;
        QVariantList values = tripValues;
        switch (r.index) {
        case 15:
            out.counts = true;
            out.decimals = 0;
            out.leftTitle = Dlg("dlgStatRefuelingNo");
            sql = QStringLiteral("SELECT COUNT(tankovani.id), jmeno, prijmeni FROM tankovani JOIN ridici ON "
                                 "ridici.id=tankovani.rid WHERE aid=? AND datum >= ? AND datum <= ?");
            // Refuellings filter their single date, so they need only the three base values.
            values = base();
            break;
        case 16:
            out.counts = true;
            out.decimals = 0;
            out.leftTitle = Dlg("dlgStatTripsNo");
            sql = QStringLiteral("SELECT COUNT(jizdy.id), jmeno, prijmeni") + trips;
            break;
        case 17:
            out.leftTitle = WithUnit("dlgStatDistance", Settings::Delka.read());
            out.decimals = DistanceDecimals();
            sql = QStringLiteral("SELECT SUM(tachometr_cil-tachometr_start), jmeno, prijmeni") + trips;
            break;
        default:
            out.leftTitle = Dlg("dlgStatTimePeriodSpent");
            out.decimals = kDayDecimals;
            // The difference of two timestamps is in days, hence kDayDecimals.
            sql = QStringLiteral("SELECT SUM(datum_prijezdu-datum_odjezdu), jmeno, prijmeni") + trips;
            break;
        }
        QSqlQuery rows = Exec(m_db, sql + grouping, values);
        m_progress.at(0.5);
        while (rows.next()) {
            LongOperation::step();
            const double value = rows.value(0).toDouble();
            // Only distance is converted to the display unit; counts and days are shown as summed.
            out.points.push_back({DriverLabel(rows, 1), r.index == 17 ? ConvertDistance(value) : value});
        }
    }

    Database& m_db;
    const VehicleChartRequest& r;
    bool& m_tankNoticeShown;
    ChartData& out;
    Refuelling::CourseFilter m_filter;
    Refuelling::Course m_rows; // the range's refuellings, for the line charts
    const LongOperation::Part m_progress;
};

// --- comparisons --------------------------------------------------------------------------------

// A statement whose rows are the bars: the value first, then the label's two columns.
struct BarStatement {
    QString sql;
    QVariantList values;
};

// Sums of one table per vehicle in the range, grouped by the vehicle's id so that two vehicles
// of one name keep their own bars.
QString VehicleSums(const QString& amount, const QString& table, bool subtracted = false)
{
    // %1 is the amount column, %2 the table, %3 a minus for a subtracted table; each statement
    // binds the range once.
    return QStringLiteral("SELECT SUM(%3%2.%1) AS cena, auta.id AS idauta, nazev, spz FROM %2 JOIN auta ON "
                          "auta.id=%2.aid WHERE %2.datum BETWEEN ? AND ? GROUP BY auta.id, nazev, spz")
        .arg(amount, table, subtracted ? QStringLiteral("-") : QString());
}

QString Ordered(const QString& sql)
{
    // idauta breaks ties between vehicles with the same name and plate.
    return sql + QStringLiteral(" ORDER BY nazev, spz, idauta");
}

// Sums of several tables per vehicle, summed again.
QString UnionOfSums(const QStringList& parts)
{
    // Each union part binds its own range, so the caller repeats the range once per part.
    return Ordered(QStringLiteral("SELECT SUM(cena) AS cena, idauta, nazev, spz FROM (") +
                   parts.join(QStringLiteral(" UNION ALL ")) +
                   QStringLiteral(") GROUP BY idauta, nazev, spz"));
}

class ComparisonBuild
{
public:
    ComparisonBuild(Database& db, int index, const QDate& from, const QDate& to, ChartData& out)
        : m_db(db), m_index(index), m_from(from), m_to(to), out(out)
    {
    }

    void run()
    {
        out.outcome = ChartData::Outcome::Drawn;
        out.title = Title(VehicleComparisonKeys(), m_index);
        out.kind = ChartKind::Bar;
        out.marksEnabled = true;
        out.bottomTitle = Dlg("dlgStatVehicle");
        const QString money = WithUnit("dlgStatSum", Settings::CurrencySymbol());
        const QVariantList range{m_from, m_to};
        Transaction transaction(m_db);
        switch (m_index) {
        case 0:
        case 1:
            out.leftTitle = m_index == 0 ? WithUnit("dlgStatConsumption", ConsumptionUnitLabel())
                                         : WithUnit("dlgStatDistance", Settings::Delka.read());
            if (m_index == 1)
                out.decimals = DistanceDecimals();
            distances();
            break;
        case 2:
            out.leftTitle = WithUnit("dlgStatFuelVolume", Settings::Objem.read());
            out.decimals = kVolumeDecimals;
            // Litres are converted to the display volume bar by bar.
            bars(Ordered(VehicleSums(QStringLiteral("litru"), QStringLiteral("tankovani"))), range,
                 [](double v) { return ConvertVolume(v); });
            break;
        case 4:
        case 8:
            // Straight from the amounts, so a vehicle without refuellings keeps its bar.
            out.leftTitle = money;
            bars(Ordered(VehicleSums(QStringLiteral("cena"),
                                     m_index == 4 ? QStringLiteral("vydaje") : QStringLiteral("prijmy"))),
                 range);
            break;
        case 5:
            out.leftTitle = money;
            bars(Ordered(VehicleSums(QStringLiteral("celkova_cena"), QStringLiteral("tankovani"))), range);
            break;
        case 6:
            out.leftTitle = money;
            bars(UnionOfSums({VehicleSums(QStringLiteral("celkova_cena"), QStringLiteral("tankovani")),
                              VehicleSums(QStringLiteral("cena"), QStringLiteral("vydaje"))}),
                 range + range);
            break;
        case 7:
            out.leftTitle = money;
            // Every expenditure a repair links, once per repair that links it, of all dates.
            bars(QStringLiteral(
                     "SELECT suma, aid, nazev, spz FROM (SELECT SUM(vydaje.cena) AS suma, opravy.aid "
                     "FROM opravy, vydaje WHERE (vydaje.id = opravy.vid OR vydaje.id = opravy.vid2 "
                     "OR vydaje.id = opravy.vid3 OR vydaje.id = opravy.vid4 OR vydaje.id = "
                     "opravy.vid5) GROUP BY opravy.aid) JOIN auta ON auta.id=aid "
                     "ORDER BY nazev, spz, aid"),
                 {});
            break;
        default: // 9
            out.leftTitle = WithUnit("dlgStatBalance", Settings::CurrencySymbol());
            bars(
                UnionOfSums({VehicleSums(QStringLiteral("cena"), QStringLiteral("prijmy")),
                             VehicleSums(QStringLiteral("cena"), QStringLiteral("vydaje"), true),
                             VehicleSums(QStringLiteral("celkova_cena"), QStringLiteral("tankovani"), true)}),
                range + range + range);
            break;
        }
        transaction.commit();
    }

private:
    // The default converter returns the value unchanged; Convert is a template parameter, so a
    // lambda can be passed as well as a function pointer.
    template <typename Convert = double (*)(double)>
    void bars(
        const QString& sql, const QVariantList& values, Convert convert = [](double v) { return v; })
    {
        QSqlQuery rows = Exec(m_db, sql, values);
        LongOperation::Part().at(0.5);
        while (rows.next()) {
            LongOperation::step();
            // The labels come from columns 2 and 3 (name and plate); column 1, the vehicle id, is
            // used only for grouping and order.
            out.points.push_back({VehicleLabel(rows, 2), convert(rows.value(0).toDouble())});
        }
    }

    // Consumption (0) and distance (1): the distance of each vehicle from its first to its last
    // refuelling of the range, less an odometer replacement that those refuellings span. One read
    // of every vehicle's refuellings of the range, in order, gives each vehicle's first and last.
    void distances()
    {
        struct Course {
            QDate firstDate, lastDate;
            qint64 firstReading = 0, lastReading = 0;
            qint64 litres = 0;     // hundredths
            double lastLitres = 0; // of the last refuelling
        };
        // One entry per vehicle with a refuelling in the range; a vehicle without one gets no bar.
        std::unordered_map<int, Course> courses;
        {
            DirectRows rows(m_db,
                            QStringLiteral("SELECT aid, datum, tachometr, litru FROM tankovani WHERE "
                                           "datum BETWEEN ? AND ? ORDER BY aid, datum, tachometr, id"),
                            {m_from, m_to});
            // Rows arrive ordered by vehicle, so a new aid starts a course and sets its first date
            // and reading.
            Course* course = nullptr;
            int vehicle = 0;
            while (rows.next()) {
                const int aid = int(rows.units(0));
                const QDate date = rows.date(1);
                const qint64 reading = rows.units(2);
                const qint64 litres = rows.units(3);
                if (!course || aid != vehicle) {
                    vehicle = aid;
                    course = &courses[aid];
                    course->firstDate = date;
                    course->firstReading = reading;
                }
                course->lastDate = date;
                course->lastReading = reading;
                course->litres += litres;
                // The last refuelling's litres are kept so that the consumption below can subtract
                // them from the total.
                course->lastLitres = Refuelling::ScaledValue(litres, Refuelling::kVolumeDecimals);
            }
        }
        // The bars in the order of the vehicles' names.
        QSqlQuery vehicles =
            Exec(m_db, QStringLiteral("SELECT id, nazev, spz FROM auta ORDER BY nazev, spz, id"));
        LongOperation::Part().at(0.5);
        while (vehicles.next()) {
            const int vehicle = vehicles.value(0).toInt();
            const auto found = courses.find(vehicle);
            // Vehicles are visited in name order, so the bars come out in that order.
            if (found == courses.end())
                continue;
            LongOperation::step();
            const Course& course = found->second;
            double distance = double(course.lastReading - course.firstReading);
            const Refuelling::OdometerChange change = Refuelling::ReadLastOdometerChange(m_db, vehicle);
            // Only the vehicle's last replacement is read; its offset is taken off when the
            // range's refuellings span its date.
            if (Refuelling::SpansOdometerChange(course.firstDate, course.lastDate, change.date))
                distance -= change.offset;
            if (m_index == 0) {
                // A zero distance would divide by zero; such a vehicle gets no consumption bar.
                if (distance == 0)
                    continue;
                // First reading 10000, last 10500, 60 litres in all with 20 at the last
                // refuelling: (60 - 20) * 100 / 500 = 8.
                const double consumption =
                    (Refuelling::ScaledValue(course.litres, Refuelling::kVolumeDecimals) -
                     course.lastLitres) *
                    100 / distance;
                if (consumption > 0)
                    out.points.push_back({VehicleLabel(vehicles, 1), ConvertConsumption(consumption)});
                continue;
            }
            // The odometer gained on trips that arrived after the last refuelling.
            const int arrived =
                Scalar(m_db,
                       QStringLiteral("SELECT FIRST 1 tachometr_cil FROM jizdy WHERE aid=? AND "
                                      "cast(datum_prijezdu as date) BETWEEN ? AND ? "
                                      "ORDER BY datum_prijezdu DESC, tachometr_cil DESC"),
                       {vehicle, m_from, m_to})
                    .toInt();
            if (arrived > course.lastReading)
                distance += double(arrived - course.lastReading);
            out.points.push_back({VehicleLabel(vehicles, 1), ConvertDistance(distance)});
        }
    }

    Database& m_db;
    int m_index;
    QDate m_from, m_to;
    ChartData& out;
};

// Empties a chart, keeping the notices of its build.
void Clear(ChartData& out)
{
    // The notices are moved out and back, so that resetting every other field keeps them.
    std::vector<Notice> notices = std::move(out.notices);
    out = ChartData{};
    out.outcome = ChartData::Outcome::Cleared;
    out.notices = std::move(notices);
}

// Runs a comparison build: an error keeps the bars added before it and is reported.
template <typename F> void Guarded(ChartData& out, F build)
{
    // Only DatabaseError is caught; the points and titles set before the throw stay in out.
    try {
        build();
    } catch (const DatabaseError& e) {
        out.notices.push_back({Notice::Error, FailureText("CantObtainData", e)});
    }
}

} // namespace

ChartData ChartDataBuilder::vehicleChart(const VehicleChartRequest& request, bool& tankNoticeShown)
{
    ChartData out;
    // An invalid vehicle, an out-of-range index or a separator gives a default ChartData with no
    // notices.
    if (request.vehicleId <= 0 || request.index < 0 || request.index >= int(VehicleChartKeys().size()) ||
        request.index == kVehicleChartSeparator1 || request.index == kVehicleChartSeparator2)
        return out;
    try {
        // The builder writes straight into out, so on failure its partial points must be cleared.
        VehicleBuild(m_db, request, tankNoticeShown, out).run();
    } catch (const ClearedChart&) {
        // The ClearedChart path has already pushed its own notice.
        Clear(out);
    } catch (const DatabaseError& e) {
        // A category, month or driver statement failed.
        Clear(out);
        out.notices.push_back({Notice::Error, FailureText("CantObtainData", e)});
    }
    return out;
}

ChartData ChartDataBuilder::vehicleComparison(int index, const QDate& from, const QDate& to)
{
    ChartData out;
    if (index < 0 || index >= int(VehicleComparisonKeys().size()) || index == kComparisonSeparator)
        return out;
    Guarded(out, [&] { ComparisonBuild(m_db, index, from, to, out).run(); });
    return out;
}

ChartData ChartDataBuilder::driverComparison(int index, const QDate& from, const QDate& to,
                                             std::optional<int> driverId)
{
    ChartData out;
    if (index < 0 || index >= int(DriverComparisonKeys().size()))
        return out;
    out.outcome = ChartData::Outcome::Drawn;
    out.title = Title(DriverComparisonKeys(), index);
    out.kind = ChartKind::Bar;
    out.marksEnabled = true;
    // With a driver the bars are that driver's vehicles; without one they are the drivers.
    out.bottomTitle = Dlg(driverId ? "dlgStatVehicle" : "dlgStatDriver");
    out.counts = index == 0 || index == 1;
    // Counts show no decimals, distance the display distance decimals, time the day decimals.
    out.decimals = out.counts ? 0 : index == 2 ? DistanceDecimals() : kDayDecimals;
    Guarded(out, [&] {
        // A trip counts when both its departure date and its arrival date lie in the range.
        const QString trips =
            QStringLiteral(" FROM jizdy %1 WHERE cast(datum_odjezdu as date) BETWEEN ? AND ? "
                           "AND cast(datum_prijezdu as date) BETWEEN ? AND ?");
        // The first two values bind the refuelling date or the trip departure.
        QVariantList values{from, to};
        QString sql;
        switch (index) {
        case 0:
            out.leftTitle = Dlg("dlgStatRefuelingNo");
            sql = QStringLiteral(
                "SELECT COUNT(tankovani.id), %2 FROM tankovani %1 WHERE datum BETWEEN ? AND ?");
            break;
        case 1:
            out.leftTitle = Dlg("dlgStatTripsNo");
            sql = QStringLiteral("SELECT COUNT(jizdy.id), %2") + trips;
            break;
        case 2:
            out.leftTitle = WithUnit("dlgStatDistance", Settings::Delka.read());
            sql = QStringLiteral("SELECT SUM(tachometr_cil-tachometr_start), %2") + trips;
            break;
        default:
            out.leftTitle = Dlg("dlgStatTimePeriodSpent");
            sql = QStringLiteral("SELECT SUM(datum_prijezdu-datum_odjezdu), %2") + trips;
            break;
        }
        // Trips filter on arrival too, so they bind the range a second time.
        if (index > 0)
            values << from << to;
        const QString table = index == 0 ? QStringLiteral("tankovani") : QStringLiteral("jizdy");
        // %1 becomes the join and %2 the label columns; the driver id is bound after every range
        // value, matching the appended AND rid=?.
        if (driverId) {
            sql = sql.arg(QStringLiteral("JOIN auta ON %1.aid=auta.id").arg(table),
                          QStringLiteral("nazev, spz")) +
                  QStringLiteral(" AND rid=? GROUP BY auta.id, nazev, spz ORDER BY nazev, spz, auta.id");
            values << *driverId;
        } else {
            sql = sql.arg(QStringLiteral("JOIN ridici ON %1.rid=ridici.id").arg(table),
                          QStringLiteral("jmeno, prijmeni")) +
                  QStringLiteral(" GROUP BY ridici.id, jmeno, prijmeni ORDER BY jmeno, prijmeni, ridici.id");
        }
        Transaction transaction(m_db);
        QSqlQuery rows = Exec(m_db, sql, values);
        LongOperation::Part().at(0.5);
        while (rows.next()) {
            LongOperation::step();
            const double value = rows.value(0).toDouble();
            // Labels are name and plate when a driver is chosen, else first name and surname; only
            // distance is converted.
            out.points.push_back({driverId ? VehicleLabel(rows, 1) : DriverLabel(rows, 1),
                                  index == 2 ? ConvertDistance(value) : value});
        }
        transaction.commit();
    });
    return out;
}

} // namespace Statistics
