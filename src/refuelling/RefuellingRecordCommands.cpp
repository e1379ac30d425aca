/*
 * Runs the main window's record commands. Each command reads the code lists, and for an edit the
 * stored record, in one transaction, then prepares the shared refuelling window and hands it the
 * write its Save performs. The window is shown modally; when it closes saved, the command tells
 * the vehicle log about the one changed refuelling, or reloads the main list after a multiple
 * edit. A failed read ends the command without opening the window, and a delete asks for
 * confirmation first.
 */
#include "refuelling/RefuellingRecordCommands.h"

#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/VehicleLogAccess.h"
#include "gui/Acting.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "refuelling/FidelityPoints.h"
#include "refuelling/Refuellings.h"
#include "refuelling/TfmTankovani.h"
#include "store/CodeLists.h"

namespace Refuelling
{

namespace
{

TfmTankovani::Lists readLists(Database& db, bool fuelsByName)
{
    TfmTankovani::Lists lists;
    lists.payments = ReadCodeListNames(db, CodeList::PaymentTypes);
    // Only a new record reads the fuels through FuelNamesByName; an edit and the multiple edit
    // read the fuel code list as it is.
    lists.fuels = fuelsByName ? FuelNamesByName(db) : ReadCodeListNames(db, CodeList::FuelNames);
    lists.stations = ReadCodeListNames(db, CodeList::PetrolStations);
    lists.programmes = FidelityPoints::ReadNames(db);
    return lists;
}

// Shows the prepared window, with the write its Save runs once the checks passed; true when the
// window closed saved.
bool showWindow(TfmTankovani& window)
{
    const int result = execModal(&window);
    // The writes are cleared as soon as the window closes, because the new-record write captures
    // the local `added` by reference and must not run once the command has returned.
    window.setWrites({});
    return result == QDialog::Accepted;
}

// The main list shows the refuelling's change, from the vehicle log it holds.
} // namespace

void ShowRefuellingChange(int id)
{
    if (VehicleLogAccess* log = CurrentVehicleLog())
        Acting::Run(QStringLiteral("CantObtainData"), [log, id] { log->applyChange(id); });
}

void PridatZaznamExecute()
{
    TfmTankovani::Lists lists;
    QString payment, fuel, station;
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) {
            lists = readLists(db, true);
            // The default payment, fuel and station are the settings' items turned into their
            // names, read in the same transaction as the lists.
            payment = ReadCodeListName(db, CodeList::PaymentTypes, Settings::StandardniPlatba.read());
            fuel = ReadCodeListName(db, CodeList::FuelNames, Settings::StandardniPHM.read());
            station = ReadCodeListName(db, CodeList::PetrolStations, Settings::StandardniPumpa.read());
        }))
        return;
    TfmTankovani& window = RefuellingWindow();
    window.prepareNew(lists, payment, fuel, station);
    // This stays 0 unless Save ran the Insert; it is passed on only when the window closed
    // accepted.
    int added = 0;
    window.setWrites([&added](Database& db, const Record& record, const Points& points) {
        added = Insert(db, record, points);
    });
    if (showWindow(window))
        ShowRefuellingChange(added);
}

void UpravitZaznamExecute(int id)
{
    TfmTankovani::Lists lists;
    std::optional<Record> stored;
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) {
            lists = readLists(db, false);
            stored = Read(db, id);
        }))
        return;
    // When no record with this id is read, the command ends silently.
    if (!stored)
        return;
    TfmTankovani& window = RefuellingWindow();
    window.prepareEdit(id, lists, *stored);
    window.setWrites([id](Database& db, const Record& record, const Points&) { Update(db, id, record); });
    if (showWindow(window))
        ShowRefuellingChange(id);
}

void HromadneUpravitZaznamExecute(const QList<int>& ids)
{
    TfmTankovani::Lists lists;
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"),
                               [&](Database& db) { lists = readLists(db, false); }))
        return;
    TfmTankovani& window = RefuellingWindow();
    window.prepareMultiple(lists);
    // Only the bulk write is given, and it changes several rows, so a save reloads the whole list
    // instead of reporting one refuelling.
    window.setWrites({}, [ids](Database& db, const BulkChange& change) {
        BulkUpdate(db, ids, change, LongOperation::rowSteps());
    });
    if (showWindow(window))
        ReloadMainListInMode();
}

void SmazatZaznamExecute(int id)
{
    if (!ConfirmDeletion())
        return;
    // On a server the refuelling may be held by another user's change: the delete runs where its
    // progress and Cancel can show, and a lock that stays is told as such.
    if (!Acting::InTransaction(
            QStringLiteral("CantDelRecord"), [id](Database& db) { Delete(db, id); },
            Acting::AsLongWork{nullptr, Preloz("Dialogs", "SavingData")}))
        return;
    ShowRefuellingChange(id);
}

void mmNovyZaznamClick()
{
    PridatZaznamExecute();
}

void mmUpravitZaznamClick()
{
    const MainWindowApi* main = mainWindow();
    const int focused = main->focusedRefuellingId();
    // Below 1 means no row is focused. When the focus is set but nothing is selected, neither edit
    // runs.
    if (focused < 1)
        return;
    const QList<int> selected = main->selectedRefuellingIds();
    if (selected.size() == 1)
        UpravitZaznamExecute(focused);
    else if (selected.size() > 1)
        HromadneUpravitZaznamExecute(selected);
}

void mmSmazatZaznamClick()
{
    // Only the focused row, whatever else is selected.
    const int focused = mainWindow()->focusedRefuellingId();
    if (focused > 0)
        SmazatZaznamExecute(focused);
}

} // namespace Refuelling
