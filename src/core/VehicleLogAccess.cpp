/*
 * Keeps one process-wide pointer to the registered vehicle log and forwards status reads and list
 * reloads through it; while none is registered, each helper does nothing or returns an empty
 * status.
 */
#include "core/VehicleLogAccess.h"

namespace
{
VehicleLogAccess* g_vehicleLog = nullptr;
}

VehicleLogAccess* CurrentVehicleLog()
{
    return g_vehicleLog;
}

void SetCurrentVehicleLog(VehicleLogAccess* log)
{
    g_vehicleLog = log;
}

// The comparison keeps a newer registration in place when an older log is destroyed after it.
void ReleaseCurrentVehicleLog(VehicleLogAccess* log)
{
    if (g_vehicleLog == log)
        g_vehicleLog = nullptr;
}

VehicleStatus CurrentVehicleStatus()
{
    return g_vehicleLog ? g_vehicleLog->vehicleStatus() : VehicleStatus{};
}

VehicleStatus ReadVehicleStatus(int vehicleId)
{
    if (!g_vehicleLog)
        return {};
    // The status is read again before it is returned, so any DatabaseError from that read reaches
    // the caller.
    g_vehicleLog->VypoctiRychlouSpotrebu(vehicleId);
    return g_vehicleLog->vehicleStatus();
}

void ReloadMainList(MainListMode mode)
{
    if (g_vehicleLog)
        g_vehicleLog->reload(mode);
}

void ReloadMainListInMode()
{
    if (g_vehicleLog)
        g_vehicleLog->reloadInMode();
}
