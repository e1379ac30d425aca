/*
 * Switches the main list between its normal rows and a filtered set. When the list already shows a
 * filter or a check, the command only reloads it as normal. Otherwise it fills the filter window's
 * lists in a transaction, shows the window, and after OK loads the matching refuellings in a
 * second transaction. A failed read at either step ends the command with the list unchanged.
 */
#include "refuelling/FilterCommand.h"

#include "gui/Acting.h"
#include "gui/MainWindowApi.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "refuelling/MainListFilter.h"
#include "refuelling/MainListView.h"
#include "refuelling/TfmFiltrHlavni.h"
#include "store/Database.h"

namespace Refuelling
{

void mmFiltrClick()
{
    MainWindowApi* main = mainWindow();
    // Any mode other than Normal counts as filtered, so this press only restores the normal list.
    if (const VehicleLogAccess* log = CurrentVehicleLog(); log && log->mode() != MainListMode::Normal) {
        ReloadMainList(MainListMode::Normal);
        return;
    }
    TfmFiltrHlavni& window = ProgramWindow<TfmFiltrHlavni>();
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) { window.fillLists(db); }))
        return;
    if (execModal(&window) != QDialog::Accepted)
        return;
    // Kept before the load, so the choices stay in the window even if the load fails.
    window.keepChosenIndexes();

    // A failure leaves the list as it was, in its mode.
    FilteredList filtered;
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) {
            filtered = LoadFilteredList(db, main->currentVehicleId(), window.conditions());
        }))
        return;
    // Only a MainListView takes the filtered list; any other widget leaves it unshown.
    if (auto* list = qobject_cast<MainListView*>(main->mainListWidget()))
        list->showFilteredList(std::move(filtered));
}

} // namespace Refuelling
