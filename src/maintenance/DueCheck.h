#pragma once

#include <functional>

#include "maintenance/MaintenanceData.h"

// The due check of the main window: for the current vehicle, or for every vehicle in turn. It
// asks the query (maintenance/DueQuery.h), reaches the main window only through MainWindowApi,
// and shows what is due through a callback (the maintenance window in due mode; a recorder in
// tests and benchmarks) or says that nothing is.
namespace Maintenance
{

enum class CheckOrigin {
    Menu,   // asked for: "nothing is due" is said
    Startup // silent when nothing is due
};

// Shows the due rows of that category of the current vehicle; returns when the user is done.
using ShowDue = std::function<void(Category category)>;

// The check of the current vehicle: nothing without one; otherwise M and K read anew, the
// vehicle's status values computed again, and the first due category shown (after the check's
// transaction has ended). Nothing due: the info box, from the menu only. A database failure is
// reported as "CantObtainData".
void ZjistiUdrzbuExecute(CheckOrigin origin, const ShowDue& showDue);

// The check of every vehicle in turn, each selected quietly (the main list is not reloaded); the
// vehicle selected before is selected again at the end and its status values computed again.
void CheckAllVehicles(const ShowDue& showDue);

} // namespace Maintenance
