#include "maintenance/TfmProhlidkyEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "core/Clock.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "maintenance/EditFields.h"
#include "maintenance/EditTexts.h"
#include "store/Database.h"
#include "ui_TfmProhlidkyEdit.h"

using namespace Maintenance;

TfmProhlidkyEdit::TfmProhlidkyEdit(QWidget* parent)
    : MaintenanceEditDialog(parent), ui(std::make_unique<Ui::TfmProhlidkyEdit>())
{
    ui->setupUi(this);
    UseProgramDateFormats(this);
    ui->udMesice->edit()->setObjectName(QStringLiteral("ledOpakovat"));
    ui->udMesice->edit()->setMaxLength(3);
    HoldLength(ui->moPopis, 200);
    setUpButtons(ui->btOk, ui->btCancel);
}

TfmProhlidkyEdit::~TfmProhlidkyEdit() = default;

bool TfmProhlidkyEdit::prepare(EditMode mode, qint64 id)
{
    begin(mode, id);
    if (mode == EditMode::New) {
        // The statistics box keeps its last state.
        ui->dtpDatum->setDate(Today());
        ui->udMesice->setValue(12);
        ui->moPopis->clear();
        return true;
    }
    Inspection inspection;
    try {
        inspection = ReadInspection(Database::main(), id);
    } catch (const DatabaseError& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return false;
    }
    ui->dtpDatum->setDate(inspection.datum.isValid() ? inspection.datum : Today());
    ui->udMesice->setValue(int(inspection.opakovatMesice));
    ui->moPopis->setPlainText(inspection.popis);
    ui->cbDoStatistik->setChecked(inspection.statistiky);
    return true;
}

void TfmProhlidkyEdit::showEvent(QShowEvent* event)
{
    ui->gbProhlidka->setTitle(DialogText("dlgInspEInspDate"));
    ui->lblOpakovat->setText(DialogText("dlgInspERepeatInsp"));
    ui->lblMesice->setText(DialogText("dlgInspEMonths"));
    ui->lblNeopakovat->setText(DialogText("dlgInspEDontRepeat"));
    ui->lblPopis->setText(DialogText("dlgInspEDescription"));
    ui->cbDoStatistik->setText(DialogText("dlgInspEShowInStat"));
    showButtons();
    QDialog::showEvent(event);
}

void TfmProhlidkyEdit::btOkClick()
{
    if (ui->udMesice->cleanText().trimmed().isEmpty())
        ui->udMesice->setValue(0);
    ui->udMesice->interpretText();
    Inspection inspection{ui->dtpDatum->date(), ui->udMesice->value(), ui->moPopis->toPlainText(),
                          ui->cbDoStatistik->isChecked()};
    const RuleResult result = ApplyInspectionRules(inspection, Today());
    ui->dtpDatum->setDate(inspection.datum);
    if (result.outcome == RuleResult::PastDate) {
        ShowError(DialogText("dlgInspEPastDate"));
        return;
    }
    if (result.outcome == RuleResult::TooLarge) {
        ShowError(TooLargeText(result.value));
        return;
    }
    saveAndClose([&inspection, this](int vehicleId) {
        return SaveInspection(Database::main(), mode(), m_id, vehicleId, inspection);
    });
}
