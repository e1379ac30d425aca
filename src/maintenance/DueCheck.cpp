#include "maintenance/DueCheck.h"

#include "core/Clock.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "store/Database.h"

namespace Maintenance
{

void ZjistiUdrzbuExecute(CheckOrigin origin, const ShowDue& showDue)
{
    MainWindowApi* window = mainWindow();
    if (!window || window->currentVehicleIndex() < 0)
        return;
    const int months = Settings::UdrzbaMesice.read();
    const int km = Settings::UdrzbaKm.read();
    const int vehicleId = window->currentVehicleId();
    std::optional<Category> due;
    try {
        const DueLimits limits =
            dueLimitsFor(Today(), months, ReadVehicleStatus(vehicleId).currentOdometer, km);
        Database& db = Database::main();
        Transaction tx(db);
        due = FirstDueCategory(db, vehicleId, limits);
        tx.commit(); // before any window shows
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    if (due)
        showDue(*due);
    else if (origin == CheckOrigin::Menu)
        ShowInfo(DelphiFormat(Preloz(QStringLiteral("Dialogs"), QStringLiteral("CheckNoUpcomingDeadline")),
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
        window->selectVehicleQuietly(i);
        ZjistiUdrzbuExecute(CheckOrigin::Menu, showDue);
    }
    window->selectVehicleQuietly(original);
    // The status values belong to the vehicle shown again, not to the last one checked.
    if (original >= 0) {
        try {
            ReadVehicleStatus(window->currentVehicleId());
        } catch (const std::exception& e) {
            ShowStandardError(QStringLiteral("CantObtainData"), e);
        }
    }
}

} // namespace Maintenance
