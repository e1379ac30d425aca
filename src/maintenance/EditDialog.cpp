/*
 * Implements the shared base of the maintenance edit dialogs: a fixed size grown from the designed
 * one, the wiring of OK and Cancel, a caption chosen by mode, and a save through a callback that
 * leaves the dialog open when a database error occurs.
 */
#include "maintenance/EditDialog.h"

#include <QKeyEvent>
#include <QPushButton>

#include "gui/IconTable.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/WindowGeometry.h"
#include "gui/WindowKeys.h"
#include "maintenance/EditTexts.h"
#include "store/Database.h"

using namespace Maintenance;

MaintenanceEditDialog::MaintenanceEditDialog(QWidget* parent) : QDialog(parent) {}

void MaintenanceEditDialog::setUpButtons(QPushButton* ok, QPushButton* cancel)
{
    // The size the form has now is taken as the designed size, so this must run before anything
    // resizes the dialog. fitSize grows the dialog from that size.
    m_designedSize = size();
    fitSize();
    connect(ok, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Routes the controls' keys through this dialog, so eventFilter below can answer Enter and Esc
    // wherever the focus is.
    PreviewKeys(this, this);
}

void MaintenanceEditDialog::showButtons(QPushButton* ok, QPushButton* cancel)
{
    ok->setIcon(AppIcon(13));
    cancel->setIcon(AppIcon(12));
    ok->setText(ButtonText("OK"));
    cancel->setText(ButtonText("Cancel"));
    // The size is fitted again after the captions change, because translated texts may need more
    // room.
    fitSize();
    CenterOnScreen(this);
}

void MaintenanceEditDialog::fitSize()
{
    KeepFixedSize(this, m_designedSize);
}

void MaintenanceEditDialog::begin(EditMode mode, qint64 id)
{
    m_mode = mode;
    m_id = id;
    setWindowTitle(DialogText(mode == EditMode::New ? "dlgMntNewRecord" : "dlgMntEditRecord"));
}

void MaintenanceEditDialog::saveAndClose(const std::function<qint64(int vehicleId)>& save)
{
    try {
        // Without a main window the record is saved for vehicle 0. m_id takes the returned id, so
        // after a New save the dialog holds the id of the inserted record.
        m_id = save(mainWindow() ? mainWindow()->currentVehicleId() : 0);
    } catch (const DatabaseError& e) {
        ShowStandardError(QStringLiteral("CantSaveData"), e);
        return;
    }
    accept();
}

bool MaintenanceEditDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter and Esc answered here are consumed, and every other event goes on to QDialog.
    if (AnswerWindowEnterEsc(
            this, watched, event, [this] { btOkClick(); }, [this] { reject(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}
