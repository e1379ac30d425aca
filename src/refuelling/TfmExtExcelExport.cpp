/*
 * A dialog with two check boxes for the extended export. Each showing sets the translated texts
 * and loads both stored choices. OK writes both choices in one settings batch. If that write fails
 * it reports the failure, and it accepts the dialog either way.
 */
#include "refuelling/TfmExtExcelExport.h"

#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "ui_TfmExtExcelExport.h"

TfmExtExcelExport::TfmExtExcelExport(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TfmExtExcelExport>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("fmExtExcelExport"));
    // The dialog keeps its designed size and cannot be resized.
    setFixedSize(size());
    connect(m_ui->btOK, &QPushButton::clicked, this, &TfmExtExcelExport::btOKClick);
    connect(m_ui->btStorno, &QPushButton::clicked, this, &QDialog::reject);
}

TfmExtExcelExport::~TfmExtExcelExport() = default;

void TfmExtExcelExport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setWindowTitle(Preloz("Dialogs", "dlgEEECaption"));
    m_ui->cbZahrnoutVydaje->setText(Preloz("Dialogs", "dlgEEEInclExpenditures"));
    m_ui->cbZahrnoutJizdy->setText(Preloz("Dialogs", "dlgEEEInclTrips"));
    m_ui->btOK->setText(Preloz("Buttons", "OK"));
    m_ui->btStorno->setText(Preloz("Buttons", "Cancel"));
    m_ui->btOK->setIcon(AppIcon(13));
    m_ui->btStorno->setIcon(AppIcon(12));
    m_ui->cbZahrnoutVydaje->setChecked(Settings::ExtExportVydaje.read());
    m_ui->cbZahrnoutJizdy->setChecked(Settings::ExtExportJizdy.read());
}

void TfmExtExcelExport::btOKClick()
{
    SettingsBatch batch;
    batch.set(Settings::ExtExportVydaje, m_ui->cbZahrnoutVydaje->isChecked())
        .set(Settings::ExtExportJizdy, m_ui->cbZahrnoutJizdy->isChecked());
    // Even when the settings cannot be saved, the user is only told so and the dialog still closes
    // as accepted.
    if (!batch.commit())
        NoteSettingsNotSaved(batch.ini());
    accept();
}
