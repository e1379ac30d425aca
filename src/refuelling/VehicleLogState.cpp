/*
 * Keeps the main refuelling list's state apart from any widget. load reads the vehicle's whole log
 * in one transaction, builds the list from it and parks the rows in m_rows until the model takes
 * them. applyChange folds one changed refuelling into the held log instead of reading everything
 * again. Both paths pass their figures through takeFigures, which copies odometer, consumption and
 * tank values into m_status, so vehicleStatus answers without a read. VypoctiRychlouSpotrebu
 * refreshes the status on its own and, while a readStatusOncePerVehicle guard lives, caches it per
 * vehicle in m_statusOnce.
 */
#include "refuelling/VehicleLogState.h"

#include "refuelling/RefuellingCourse.h"
#include "store/Database.h"

namespace Refuelling
{

// A current log of any other type gives nullptr, because dynamic_cast yields null on a mismatched
// pointer type.
VehicleLogState* vehicleLog()
{
    return dynamic_cast<VehicleLogState*>(CurrentVehicleLog());
}

VehicleLogState::VehicleLogState(QObject* parent) : QObject(parent) {}

VehicleLogState::~VehicleLogState()
{
    ReleaseCurrentVehicleLog(this);
}

// --- the status -------------------------------------------------------------------------------

void VehicleLogState::NactiDataPosledniVymenyTacho(int vehicleId)
{
    // Ids of 0 or below mean no vehicle: nothing is read and the status stays as it was.
    if (vehicleId <= 0)
        return;
    Database& db = Database::main();
    Transaction tx(db);
    const OdometerChange change = ReadLastOdometerChange(db, vehicleId);
    tx.commit();
    // Only the three odometer-replacement fields change here; the trip, refuel and consumption
    // figures keep their last values.
    m_status.lastOdometerChangeDate = change.date;
    m_status.newOdometerReading = change.newReading;
    m_status.odometerChangeOffset = change.offset;
}

std::shared_ptr<void> VehicleLogState::readStatusOncePerVehicle()
{
    // A second call while a guard lives replaces the cache with an empty one.
    m_statusOnce.emplace();
    // The shared_ptr owns no object, only its deleter matters: when the last copy of the returned
    // guard is destroyed, the cache is dropped and every later call reads again.
    return std::shared_ptr<void>(nullptr, [this](void*) { m_statusOnce.reset(); });
}

void VehicleLogState::VypoctiRychlouSpotrebu(int vehicleId)
{
    // A cached vehicle takes the whole stored status, tank and reserve volumes included, without
    // any database read.
    if (m_statusOnce) {
        if (const auto read = m_statusOnce->find(vehicleId); read != m_statusOnce->end()) {
            m_status = read->second;
            return;
        }
    }
    // The replacement is read first, in its own transaction, so that the status read below gets
    // its date and offset.
    NactiDataPosledniVymenyTacho(vehicleId);
    Database& db = Database::main();
    Transaction tx(db);
    const OdometerChange change{m_status.lastOdometerChangeDate, m_status.newOdometerReading,
                                m_status.odometerChangeOffset};
    // While the cache exists only the odometer part is asked for; otherwise all parts are.
    const OdometerStatus status = ReadOdometerStatus(
        db, vehicleId, change, m_statusOnce ? StatusParts::OdometersOnly : StatusParts::All);
    tx.commit();
    m_status.lastTripOdometer = status.lastTripOdometer;
    m_status.lastRefuelOdometer = status.lastRefuelOdometer;
    m_status.currentOdometer = status.currentOdometer;
    m_status.quickConsumption = status.quickConsumption;
    // The full m_status is stored, so a later cache hit also restores fields this call did not
    // read, such as the tank volume.
    if (m_statusOnce)
        m_statusOnce->insert_or_assign(vehicleId, m_status);
}

// --- the loads --------------------------------------------------------------------------------

MainListRequest VehicleLogState::request(MainListMode mode) const
{
    MainListRequest request;
    request.vehicleId = m_vehicleId;
    request.period = m_period;
    request.check = mode;
    // The mode's rules come first; the suspicious deviation then overrides theirs with the value
    // kept here (30 until set).
    request.rules = ReadRowRules(mode);
    request.rules.suspiciousDeviation = m_suspiciousDeviation;
    return request;
}

void VehicleLogState::takeFigures(const MainListData& data)
{
    m_status.lastOdometerChangeDate = data.change.date;
    m_status.newOdometerReading = data.change.newReading;
    m_status.odometerChangeOffset = data.change.offset;
    m_status.lastTripOdometer = data.status.lastTripOdometer;
    m_status.lastRefuelOdometer = data.status.lastRefuelOdometer;
    m_status.currentOdometer = data.status.currentOdometer;
    m_status.quickConsumption = data.status.quickConsumption;
    m_status.tankVolume = data.tankVolume;
    // Without a tank volume the reserveVolume already in m_status is kept.
    if (!data.tankMissing)
        m_status.reserveVolume = data.reserveVolume;
    m_figures = data; // the caller has taken its rows
}

VehicleLogState::Loaded VehicleLogState::load(int vehicleId, const ListPeriod& period, MainListMode mode)
{
    // Vehicle and period are stored before any read, so request() uses them even when the load
    // fails.
    m_vehicleId = vehicleId;
    m_period = period;
    // The held log is dropped first, so after a failed read heldLog answers nullptr rather than
    // returning a log of another vehicle.
    m_log = {};
    // Vehicle 0 empties the rows but leaves m_mode and m_status as they were.
    if (vehicleId == 0) {
        m_rows.clear();
        emit changed();
        return Loaded::NoVehicle;
    }
    // Reset to Normal before reading; only a check that yields rows sets the asked mode below.
    m_mode = MainListMode::Normal;
    Database& db = Database::main();
    MainListData data;
    try {
        // Everything the list, its status bar and the vehicle's status show comes from one read
        // of the vehicle's refuellings.
        Transaction tx(db);
        m_log = ReadVehicleLog(db, vehicleId);
        tx.commit();
        data = BuildMainList(m_log, request(mode));
    } catch (...) {
        // On any exception the partly read log is dropped and the exception passes on; rows and
        // status are untouched.
        m_log = {};
        throw;
    }
    // The rows are moved out before takeFigures, so m_figures receives the figures without a copy
    // of the rows.
    std::vector<TTankovani> rows = std::move(data.rows);
    data.rows = {};
    takeFigures(data);
    // TankMissing returns before the rows are replaced and without changed(); the status from
    // takeFigures stays and the mode is Normal.
    if (data.tankMissing)
        return Loaded::TankMissing;
    // The rows of a check without any refuelling are no check at all: the plain empty list.
    if (mode != MainListMode::Normal && !rows.empty())
        m_mode = mode;
    m_rows = std::move(rows);
    emit changed();
    return Loaded::Rows;
}

void VehicleLogState::reload(MainListMode mode)
{
    // A filtered list is not built by a load, so a reload of it asks for the normal list instead.
    emit reloadRequested(mode == MainListMode::Filtered ? MainListMode::Normal : mode);
}

void VehicleLogState::applyChange(int id)
{
    // A check or filtered list, a missing log, or a log of another vehicle cannot be patched, so
    // the whole list is reloaded in its mode.
    if (m_mode != MainListMode::Normal || m_log.vehicleId == 0 || m_log.vehicleId != m_vehicleId) {
        reloadInMode();
        return;
    }
    try {
        Database& db = Database::main();
        Transaction tx(db);
        const std::optional<CourseRow> row = ReadCourseRow(db, id);
        // A new refuelling brings its fidelity points.
        m_log.fidelityPoints = ReadFidelityPointsTotal(db);
        tx.commit();
        // The row is nullopt when the refuelling no longer exists; the change is always built with
        // the Normal request.
        m_change = ChangeMainList(m_log, id, row, request(MainListMode::Normal));
    } catch (...) {
        m_log = {};
        throw;
    }
    // Only the figures are taken; the changed rows stay in m_change for changedRows.
    takeFigures(m_change.list);
    emit rowChanged(id);
}

void VehicleLogState::showFiltered(FilteredList filtered)
{
    // The filtered rows replace m_rows without touching the log or status; a later applyChange
    // then reloads, because the mode is not Normal.
    m_mode = MainListMode::Filtered;
    m_rows = std::move(filtered.rows);
    emit changed();
}

QList<double> VehicleLogState::shownPricesPerLitre() const
{
    QList<double> prices;
    // Until the model has set its rows, the list of prices is empty.
    if (!m_shownRows)
        return prices;
    prices.reserve(qsizetype(m_shownRows->size()));
    for (const TTankovani& row : *m_shownRows)
        prices << row.CenaZaL;
    return prices;
}

} // namespace Refuelling
