/*
 * Edits one inspection record in a dialog built on MaintenanceEditDialog. prepare must run before
 * the dialog shows: it calls begin with the mode and id, then either fills defaults for a new
 * inspection or reads the stored one from the main database. showEvent sets the translated
 * captions each time the dialog appears. On OK, btOkClick builds an Inspection from the fields and
 * passes it through ApplyInspectionRules against today. It then either shows the rule's error or
 * hands saveAndClose a callback that stores the inspection.
 */
#include "maintenance/TfmProhlidkyEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "core/Clock.h"
#include "gui/Acting.h"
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
    : MaintenanceEditDialog(parent), m_ui(std::make_unique<Ui::TfmProhlidkyEdit>())
{
    m_ui->setupUi(this);
    UseProgramDateFormats(this);
    // The spin box's inner line edit gets its own object name and a three-character limit, so at
    // most three digits can be typed.
    m_ui->udMesice->edit()->setObjectName(QStringLiteral("ledOpakovat"));
    m_ui->udMesice->edit()->setMaxLength(3);
    HoldLength(m_ui->moPopis, 200);
    setUpButtons(m_ui->btOk, m_ui->btCancel);
}

TfmProhlidkyEdit::~TfmProhlidkyEdit() = default;

bool TfmProhlidkyEdit::prepare(EditMode mode, qint64 id)
{
    begin(mode, id);
    if (mode == EditMode::New) {
        // The statistics box keeps its last state.
        m_ui->dtpDatum->setDate(Today());
        // A new inspection repeats every 12 months unless the user changes it.
        m_ui->udMesice->setValue(12);
        m_ui->moPopis->clear();
        return true;
    }
    Inspection inspection;
    // A failed read makes prepare return false, and runEditDialog in the list window then never
    // shows the dialog.
    if (!Acting::Run(QStringLiteral("CantObtainData"),
                     [&] { inspection = ReadInspection(Database::main(), id); }))
        return false;
    // A stored inspection without a valid date opens on today's date.
    m_ui->dtpDatum->setDate(inspection.datum.isValid() ? inspection.datum : Today());
    m_ui->udMesice->setValue(int(inspection.opakovatMesice));
    m_ui->moPopis->setPlainText(inspection.popis);
    m_ui->cbDoStatistik->setChecked(inspection.statistiky);
    return true;
}

void TfmProhlidkyEdit::showEvent(QShowEvent* event)
{
    m_ui->gbProhlidka->setTitle(DialogText("dlgInspEInspDate"));
    m_ui->lblOpakovat->setText(DialogText("dlgInspERepeatInsp"));
    m_ui->lblMesice->setText(DialogText("dlgInspEMonths"));
    m_ui->lblNeopakovat->setText(DialogText("dlgInspEDontRepeat"));
    m_ui->lblPopis->setText(DialogText("dlgInspEDescription"));
    m_ui->cbDoStatistik->setText(DialogText("dlgInspEShowInStat"));
    showButtons();
    QDialog::showEvent(event);
}

void TfmProhlidkyEdit::btOkClick()
{
    // An emptied months box is set to 0 here, so a blank field counts as 0 rather than being left
    // to interpretText.
    if (m_ui->udMesice->cleanText().trimmed().isEmpty())
        m_ui->udMesice->setValue(0);
    // interpretText commits typed text that the spin box has not yet taken, so value() below
    // matches what is shown.
    m_ui->udMesice->interpretText();
    Inspection inspection{m_ui->dtpDatum->date(), m_ui->udMesice->value(), m_ui->moPopis->toPlainText(),
                          m_ui->cbDoStatistik->isChecked()};
    const RuleResult result = ApplyInspectionRules(inspection, Today());
    // The rules may change the date, and it is written back before the outcome is checked, so the
    // adjusted date shows even when an error follows.
    m_ui->dtpDatum->setDate(inspection.datum);
    if (result.outcome == RuleResult::PastDate) {
        ShowError(DialogText("dlgInspEPastDate"));
        return;
    }
    if (result.outcome == RuleResult::TooLarge) {
        ShowError(TooLargeText(result.value));
        return;
    }
    // saveAndClose supplies the vehicle id; the callback saves with the dialog's mode and m_id,
    // capturing the inspection by reference.
    saveAndClose([&inspection, this](int vehicleId) {
        return SaveInspection(Database::main(), mode(), m_id, vehicleId, inspection);
    });
}
