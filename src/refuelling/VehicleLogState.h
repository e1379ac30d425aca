#pragma once

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QList>
#include <QObject>

#include "core/MainListMode.h"
#include "core/VehicleLogAccess.h"
#include "refuelling/MainList.h"
#include "refuelling/MainListFilter.h"

namespace Refuelling
{

// What the main list shows, without a widget: the vehicle it was loaded for, that vehicle's
// refuellings as read once (its log), the vehicle's status, the list's mode and the rows of the
// last load or change until the model takes them. The view and its model observe it; the editor,
// the record commands and the trip costs ask it directly, the subsystems that may not use
// refuelling through VehicleLogAccess. Every read is in a transaction of its own on the main
// database and throws DatabaseError; nothing here shows a box.
class VehicleLogState : public QObject, public VehicleLogAccess
{
    Q_OBJECT

public:
    explicit VehicleLogState(QObject* parent = nullptr);
    ~VehicleLogState() override;

    // The vehicle of the last load (0 before one, or after a load without a vehicle).
    int vehicleId() const { return m_vehicleId; }
    // Every refuelling of that vehicle as the list holds them, current with each load and
    // change; nullptr when no log of it is held.
    const VehicleLog* heldLog(int vehicleId) const
    {
        return vehicleId > 0 && m_log.vehicleId == vehicleId ? &m_log : nullptr;
    }
    // What the list shows: Normal also for a check that found no refuelling at all.
    MainListMode mode() const override { return m_mode; }
    // The current vehicle's status as the last load or status read left it.
    VehicleStatus vehicleStatus() const override { return m_status; }
    // The figures of the last load or change (its rows are handed over by takeRows).
    const MainListData& figures() const { return m_figures; }

    // Loads the list of a vehicle for a period in a mode (not Filtered). Without a vehicle the
    // list empties and keeps its mode. A tank check of a vehicle without a tank volume reads the
    // status and leaves the rows as they were (Loaded::TankMissing). Emits changed() except
    // on TankMissing; on a failure the log is dropped and the error thrown.
    enum class Loaded { NoVehicle, TankMissing, Rows };
    Loaded load(int vehicleId, const ListPeriod& period, MainListMode mode);
    // The deviation (percent) of the suspicious check, 30 until one is asked; kept for its
    // reloads.
    int suspiciousDeviation() const { return m_suspiciousDeviation; }
    void setSuspiciousDeviation(int deviation) { m_suspiciousDeviation = deviation; }
    // Emits reloadRequested for the view, which knows the period and vehicle chosen now.
    void reload(MainListMode mode) override;
    // A normal list applies the change to the held log and emits rowChanged(id) with the rows it
    // changes (changedRows()); any other list, or one without a log, is reloaded in its mode. On
    // a failure the log is dropped and the error thrown.
    void applyChange(int id) override;
    // The filter window's rows: the list becomes Filtered and emits changed().
    void showFiltered(FilteredList filtered);

    // The rows of the last load or filter, for the model that shows them; empty after taking.
    std::vector<TTankovani> takeRows() { return std::exchange(m_rows, {}); }
    // The rows the last change shows anew and the refuellings that left the list.
    const MainListChange& changedRows() const { return m_change; }

    // The rows the list shows now, in its order, as the model holding them tells; none unset.
    void setShownRows(const std::vector<TTankovani>* rows) { m_shownRows = rows; }
    QList<double> shownPricesPerLitre() const override;
    // Keeps the price per litre of each row shown now as the filtered prices: after a filtered
    // load has been sorted. They stay through the normal loads until the next filtered one.
    void keepFilteredPrices() { m_filteredPrices = shownPricesPerLitre(); }
    const QList<double>& filteredPricesPerLitre() const { return m_filteredPrices; }

    void VypoctiRychlouSpotrebu(int vehicleId) override;
    // Only the last odometer replacement's values; nothing without a vehicle.
    void NactiDataPosledniVymenyTacho(int vehicleId);
    // While the returned guard lives, VypoctiRychlouSpotrebu reads each vehicle's status only the
    // first time it is asked for it: for the start-up's checks of each vehicle in turn, several of
    // which ask for the same vehicle's status while nothing can change it. They read the
    // odometers alone: the average over the whole log (quickConsumption, 0 meanwhile) is shown
    // by nothing before the list's load that follows, which computes its vehicle's from its own
    // read, and it alone would read every refuelling of each vehicle.
    [[nodiscard]] std::shared_ptr<void> readStatusOncePerVehicle();

signals:
    // The whole list changed: a load, a filtered list or an emptied one.
    void changed();
    // One refuelling's change was applied to the normal list.
    void rowChanged(int id);
    // reload() asks the list's owner for a load in this mode.
    void reloadRequested(MainListMode mode);

protected:
    VehicleStatus m_status;

private:
    MainListRequest request(MainListMode mode) const;
    void takeFigures(const MainListData& data);

    int m_vehicleId = 0;
    ListPeriod m_period;
    VehicleLog m_log;
    MainListMode m_mode = MainListMode::Normal;
    int m_suspiciousDeviation = 30;
    MainListData m_figures; // without rows
    std::vector<TTankovani> m_rows;
    MainListChange m_change;
    const std::vector<TTankovani>* m_shownRows = nullptr;
    QList<double> m_filteredPrices;
    // The statuses read while readStatusOncePerVehicle holds, by vehicle; none while it does not.
    std::optional<std::map<int, VehicleStatus>> m_statusOnce;
};

// The program's vehicle log (CurrentVehicleLog) where it is one of these; nullptr without one.
VehicleLogState* vehicleLog();

} // namespace Refuelling
