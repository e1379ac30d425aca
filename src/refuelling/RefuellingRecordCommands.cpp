#include "refuelling/RefuellingRecordCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "core/AppContext.h"
#include "core/DisplayUnits.h"
#include "core/FieldText.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/LongWork.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/TfmNevybranoVozidlo.h"
#include "refuelling/FidelityPoints.h"
#include "refuelling/RefuellingEntry.h"
#include "refuelling/Refuellings.h"
#include "refuelling/TfmTankovani.h"
#include "store/CodeLists.h"
#include "ui_TfmTankovani.h"

namespace Refuelling
{

namespace
{

// The lists of the window as one read fills them.
struct Lists {
    QStringList payments;
    QStringList fuels;
    QStringList stations;
    QStringList programmes;
};

Lists readLists(bool fuelsByName)
{
    Database& db = Database::main();
    Lists lists;
    lists.payments = ReadCodeListNames(db, CodeList::PaymentTypes);
    lists.fuels = fuelsByName ? FuelNamesByName(db) : ReadCodeListNames(db, CodeList::FuelNames);
    lists.stations = ReadCodeListNames(db, CodeList::PetrolStations);
    lists.programmes = FidelityPoints::ReadNames(db);
    return lists;
}

void fill(QComboBox* combo, const QStringList& items, const QString& noChange = QString())
{
    combo->clear();
    if (!noChange.isEmpty())
        combo->addItem(noChange);
    combo->addItems(items);
}

// The first entry with that text; without one the selection stays.
void select(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

void fillLists(Ui::TfmTankovani* u, const Lists& lists)
{
    fill(u->cboPlatba, lists.payments);
    fill(u->cboTypPHM, lists.fuels);
    fill(u->cboPumpa, lists.stations);
    fill(u->cboBodyNazev, lists.programmes);
}

QStringList kindsOfDriving()
{
    return {Preloz("Other", "CTTown"), Preloz("Other", "CTOutOfTown"), Preloz("Other", "CTHighway"),
            Preloz("Other", "CTCombined")};
}

Record recordOf(const TfmTankovani& window)
{
    const Ui::TfmTankovani* u = window.ui();
    Record r;
    r.vehicleId = CurrentVehicleId();
    r.date = u->dtpDatum->date();
    r.odometer = u->ledTachometr->text().trimmed().toInt();
    r.totalPrice = ReadTypedNumber(u->ledCena->text()).value_or(0);
    // Typed in the shown unit; stored in litres and per litre, from the full figure of a computed one.
    r.volume = StoredValue(EntryColumn::Volume, ReadTypedNumber(u->ledLitru->text()).value_or(0),
                           window.exactVolume());
    r.pricePerVolume =
        StoredValue(EntryColumn::PricePerVolume, ReadTypedNumber(u->ledCenaZaLitr->text()).value_or(0),
                    window.exactPricePerVolume());
    r.full = u->cbPlna->isChecked();
    r.payment = u->cboPlatba->currentText();
    r.fuel = u->cboTypPHM->currentText();
    r.station = u->cboPumpa->currentText();
    r.kindOfDriving = u->cboTypSpotreby->currentIndex() < 0 ? 3 : u->cboTypSpotreby->currentIndex();
    r.driverId = window.driverId().idOrZero();
    r.note = u->moPoznamky->text();
    r.documents = ReadDocumentSlots(window.slotControls(), window.documentChanges());
    return r;
}

// Shows the prepared window. Its Save, after the checks, gathers what the window holds (`gather`,
// on the window thread) and stores it as long work (`store`, on the worker's attachment, in one
// transaction); a stop, up to the commit, stores nothing and keeps the window open.
template <typename Gathered>
bool showWindow(TfmTankovani& window, const char* modeKey, std::function<Gathered()> gather,
                std::function<void(Database&, const Gathered&)> store)
{
    window.setWindowTitle(Preloz("Dialogs", modeKey));
    window.onSave = [&window, gather = std::move(gather), store = std::move(store)] {
        const Gathered values = gather();
        return LongWork::runInTransaction(&window, Preloz("Dialogs", "SavingData"),
                                          [&](Database& db) { store(db, values); });
    };
    const int result = execModal(&window);
    window.onSave = nullptr;
    return result == QDialog::Accepted;
}

} // namespace

void PridatZaznamExecute()
{
    TfmTankovani& window = RefuellingWindow();
    Ui::TfmTankovani* u = window.ui();
    u->cbRezerva->setChecked(Settings::StandardDoRezervy.read());
    u->cbPlna->setChecked(Settings::StandardDoPlne.read());
    Lists lists;
    QString payment, fuel, station;
    try {
        Database& db = Database::main();
        Transaction tx(db);
        lists = readLists(true);
        payment = ReadCodeListName(db, CodeList::PaymentTypes, Settings::StandardniPlatba.read());
        fuel = ReadCodeListName(db, CodeList::FuelNames, Settings::StandardniPHM.read());
        station = ReadCodeListName(db, CodeList::PetrolStations, Settings::StandardniPumpa.read());
        tx.commit();
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    fillLists(u, lists);
    select(u->cboPlatba, payment);
    select(u->cboTypPHM, fuel);
    select(u->cboPumpa, station);
    window.setDriverId(PickedId());
    u->ledBody->setEnabled(true);
    using NewRecord = std::pair<Record, Points>;
    int added = 0;
    const bool saved = showWindow<NewRecord>(
        window, "RefuelingNewRecord",
        [&window, u] {
            return NewRecord{recordOf(window),
                             {u->cboBodyNazev->currentText(), u->ledBody->text().trimmed().toInt()}};
        },
        [&added](Database& db, const NewRecord& values) { added = Insert(db, values.first, values.second); });
    if (saved)
        ShowRefuellingChange(added);
}

void UpravitZaznamExecute(int id)
{
    TfmTankovani& window = RefuellingWindow();
    Ui::TfmTankovani* u = window.ui();
    // Fidelity points come only with a new refuelling.
    u->ledBody->clear();
    u->ledBody->setEnabled(false);
    Lists lists;
    std::optional<Stored> stored;
    try {
        Transaction tx(Database::main());
        lists = readLists(false);
        stored = Read(Database::main(), id);
        tx.commit();
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    if (!stored)
        return;
    fillLists(u, lists);
    u->dtpDatum->setDate(stored->date);
    u->ledTachometr->setText(QString::number(stored->odometer));
    u->ledCena->setText(FormatGeneral(stored->totalPrice));
    // In the shown unit, as the price triangle works on them.
    window.showStoredFigures(stored->volume, stored->pricePerVolume);
    u->moPoznamky->setText(stored->note);
    u->cbPlna->setChecked(stored->full);
    u->cbRezerva->setChecked(false);
    ShowDocumentSlots(window.slotControls(), stored->documents);
    for (const auto& [combo, text] :
         {std::pair{u->cboPlatba, stored->payment}, std::pair{u->cboTypPHM, stored->fuel},
          std::pair{u->cboPumpa, stored->station}}) {
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        select(combo, text);
    }
    fill(u->cboTypSpotreby, kindsOfDriving());
    u->cboTypSpotreby->setCurrentIndex(stored->kindOfDriving);
    // A refuelling without a driver starts at no change, which OK turns into no driver.
    window.setDriverId(stored->driverId > 0 ? PickedId::of(stored->driverId) : PickedId::unchanged());
    u->ledRidic->setText(stored->driverName);
    window.setEditedId(id);
    if (showWindow<Record>(
            window, "RefuelingEditRecord", [&window] { return recordOf(window); },
            [id](Database& db, const Record& record) { Update(db, id, record); }))
        ShowRefuellingChange(id);
}

void HromadneUpravitZaznamExecute(const QList<int>& ids)
{
    TfmTankovani& window = RefuellingWindow();
    Ui::TfmTankovani* u = window.ui();
    u->ledBody->clear();
    Lists lists;
    try {
        Transaction tx(Database::main());
        lists = readLists(false);
        tx.commit();
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return;
    }
    const QString noChange = NoChangeText();
    fill(u->cboPlatba, lists.payments, noChange);
    fill(u->cboTypPHM, lists.fuels, noChange);
    fill(u->cboPumpa, lists.stations, noChange);
    fill(u->cboTypSpotreby, kindsOfDriving(), noChange);
    for (QComboBox* combo : {u->cboPlatba, u->cboTypPHM, u->cboPumpa, u->cboTypSpotreby})
        combo->setCurrentIndex(0);
    const bool saved = showWindow<BulkChange>(
        window, "RefuelingMultipleEditing",
        [&window, u, noChange] {
            // Only what the user changed; the first entry of each list leaves it as each row has it.
            BulkChange change;
            if (u->cboPlatba->currentIndex() > 0)
                change.payment = u->cboPlatba->currentText();
            if (u->cboTypPHM->currentIndex() > 0)
                change.fuel = u->cboTypPHM->currentText();
            if (u->cboPumpa->currentIndex() > 0)
                change.station = u->cboPumpa->currentText();
            if (u->cboTypSpotreby->currentIndex() > 0)
                change.kindOfDriving = u->cboTypSpotreby->currentIndex() - 1;
            if (!window.driverId().isUnchanged())
                change.driverId = window.driverId().idOrZero();
            if (u->moPoznamky->text().trimmed() != noChange)
                change.note = u->moPoznamky->text();
            if (u->cbPlna->checkState() != Qt::PartiallyChecked)
                change.full = u->cbPlna->isChecked();
            return change;
        },
        [ids](Database& db, const BulkChange& change) {
            BulkUpdate(db, ids, change, LongOperation::rowSteps());
        });
    if (saved)
        ReloadMainListInMode();
}

void SmazatZaznamExecute(int id)
{
    if (!ConfirmDeletion())
        return;
    try {
        Delete(Database::main(), id);
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantDelRecord"), e);
        return;
    }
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
