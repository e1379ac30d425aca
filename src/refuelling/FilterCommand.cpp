#include "refuelling/FilterCommand.h"

#include <exception>

#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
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
    if (const VehicleLogAccess* log = CurrentVehicleLog(); log && log->mode() != MainListMode::Normal) {
        ReloadMainList(MainListMode::Normal);
        return;
    }
    TfmFiltrHlavni& window = ProgramWindow<TfmFiltrHlavni>();
    Database& db = Database::main();
    try {
        Transaction tx(db);
        window.fillLists(db);
        tx.commit();
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    if (execModal(&window) != QDialog::Accepted)
        return;
    window.keepChosenIndexes();

    FilteredList filtered;
    try {
        Transaction tx(db);
        filtered = LoadFilteredList(db, main->currentVehicleId(), window.conditions());
        tx.commit();
    } catch (const std::exception& e) {
        // The list stays as it was, in its mode.
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    if (auto* list = qobject_cast<MainListView*>(main->mainListWidget()))
        list->showFilteredList(std::move(filtered));
}

} // namespace Refuelling
