/*
 * Runs the maintenance due check for the current vehicle, or for each vehicle in turn. The query
 * runs inside a database transaction, and the first due category is handed to the caller's
 * callback only after that transaction has ended.
 */
#include "maintenance/DueCheck.h"

#include "core/TextAid.h"
#include "core/VehicleLogAccess.h"
#include "gui/Acting.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "maintenance/DueQuery.h"

namespace Maintenance
{

void ZjistiUdrzbuExecute(CheckOrigin origin, const ShowDue& showDue)
{
    MainWindowApi* window = mainWindow();
    // A negative index means that no vehicle is selected.
    if (!window || window->currentVehicleIndex() < 0)
        return;
    const int vehicleId = window->currentVehicleId();
    std::optional<Category> due;
    // Committed before any window shows.
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"),
                               [&](Database& db) { due = DueCategoryOf(db, vehicleId); }))
        return;
    // InTransaction returns false on failure, and then nothing is shown from here. Otherwise the
    // callback runs with no transaction open.
    if (due)
        showDue(*due);
    else if (origin == CheckOrigin::Menu)
        ShowInfo(
            FillPlaceholders(Preloz(QStringLiteral("Dialogs"), QStringLiteral("CheckNoUpcomingDeadline")),
                             {window->currentVehicleText()}));
}

void CheckAllVehicles(const ShowDue& showDue)
{
    MainWindowApi* window = mainWindow();
    if (!window)
        return;
    const int original = window->currentVehicleIndex();
    const int count = window->vehicleCount();
    for (int i = 0; i < count; ++i) {
        // Each vehicle is made the current one so that the check and the callback see it. Because
        // the origin is Menu, every vehicle with nothing due shows the info box.
        window->selectVehicleQuietly(i);
        ZjistiUdrzbuExecute(CheckOrigin::Menu, showDue);
    }
    // The selection is restored whatever it was, but only a real selection has its status values
    // read again below.
    window->selectVehicleQuietly(original);
    // The status values belong to the vehicle shown again, not to the last one checked.
    if (original >= 0)
        Acting::Run(QStringLiteral("CantObtainData"),
                    [window] { ReadVehicleStatus(window->currentVehicleId()); });
}

} // namespace Maintenance
