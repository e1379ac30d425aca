/*
 * Carries out the steps the item and inspection dialogs share: the caption picked by New or Edit,
 * OK wired to the subclass's btOkClick, and a save whose returned id the dialog keeps.
 */
#include "maintenance/MaintenanceEditDialog.h"

#include <QPushButton>

#include "gui/MainWindowApi.h"
#include "maintenance/EditTexts.h"

using namespace Maintenance;

MaintenanceEditDialog::MaintenanceEditDialog(QWidget* parent) : EditDialog(parent) {}

void MaintenanceEditDialog::setUpButtons(QPushButton* ok, QPushButton* cancel)
{
    keepOneSize();
    fitToTexts();
    setUpOkCancel(ok, cancel, [this] { btOkClick(); });
}

void MaintenanceEditDialog::showButtons()
{
    translateOkCancel();
    fitAndCentre();
}

void MaintenanceEditDialog::begin(EditMode mode, qint64 id)
{
    m_mode = mode;
    m_id = id;
    setWindowTitle(DialogText(mode == EditMode::New ? "dlgMntNewRecord" : "dlgMntEditRecord"));
}

void MaintenanceEditDialog::saveAndClose(const std::function<qint64(int vehicleId)>& save)
{
    // m_id takes the returned id, so after a New save the dialog holds the new row's id.
    saveAndAccept([&] { m_id = save(CurrentVehicleId()); });
}
