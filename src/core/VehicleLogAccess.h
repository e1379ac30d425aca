#pragma once

#include <QList>

#include "core/MainListMode.h"
#include "core/VehicleStatus.h"

// What the program's vehicle log (the main list's state, kept by the refuelling subsystem
// without widgets) offers the subsystems that may not use refuelling: the current vehicle's
// status and its reading, the list's mode and its reloads. Tests put a stand-in in its place.
class VehicleLogAccess
{
public:
    VehicleLogAccess() = default;
    virtual ~VehicleLogAccess() = default;
    VehicleLogAccess(const VehicleLogAccess&) = delete;
    VehicleLogAccess& operator=(const VehicleLogAccess&) = delete;

    // The current vehicle's status as the last load or status read left it.
    virtual VehicleStatus vehicleStatus() const = 0;
    // Reads the status of the vehicle with this id again: the last odometer replacement, the
    // latest trip's and refuelling's odometer, the current odometer and the quick consumption.
    // Throws DatabaseError.
    virtual void VypoctiRychlouSpotrebu(int vehicleId) = 0;
    // What the list shows now.
    virtual MainListMode mode() const = 0;
    // Asks the list to load the current vehicle again in this mode; a Filtered mode comes back
    // Normal. Nothing is loaded while no list shows the log.
    virtual void reload(MainListMode mode) = 0;
    // reload() in the list's own mode: the checks stay, a filtered list comes back unfiltered.
    void reloadInMode() { reload(mode() == MainListMode::Filtered ? MainListMode::Normal : mode()); }
    // Refuelling `id` was added, changed or deleted: the list shows it without reading the whole
    // vehicle again where its mode allows, else reloads in its mode. Throws DatabaseError.
    virtual void applyChange(int id) = 0;
    // The price per litre of each row the list shows now, filtered or not, in its order.
    virtual QList<double> shownPricesPerLitre() const = 0;
};

// The program's vehicle log (the one registered last that still lives), nullptr without one.
VehicleLogAccess* CurrentVehicleLog();
// Registers the program's vehicle log.
void SetCurrentVehicleLog(VehicleLogAccess* log);
// Unregisters `log` if it is the registered one: for its destructor.
void ReleaseCurrentVehicleLog(VehicleLogAccess* log);

// The current vehicle's status; the empty status without a vehicle log.
VehicleStatus CurrentVehicleStatus();
// Reads the status of the vehicle with this id again and returns it; the empty status without a
// vehicle log. Throws DatabaseError.
VehicleStatus ReadVehicleStatus(int vehicleId);
// Reloads the main list in this mode (Filtered comes back Normal); does nothing without a vehicle
// log.
void ReloadMainList(MainListMode mode);
// Reloads the main list in its mode; does nothing without a vehicle log.
void ReloadMainListInMode();
