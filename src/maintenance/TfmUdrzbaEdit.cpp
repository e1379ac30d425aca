/*
 * Edits one maintenance item in a dialog: prepare fills the fields for a new item or from a stored
 * one, showEvent sets the texts for each showing, and btOkClick gathers the fields into a
 * MaintenanceItem, runs it through ApplyItemRules and saves it through the base class's
 * saveAndClose. Two preset menus, opened from the kilometre and month fields' context menus, type
 * a chosen value into their field. The Repeat check box enables both interval fields. For a new
 * item, prepare leaves Watch and Repeat as they were, so one dialog object carries them from item
 * to item.
 */
#include "maintenance/TfmUdrzbaEdit.h"

#include <QKeyEvent>
#include <QMenu>

#include "core/Clock.h"
#include "core/FieldText.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/DateFields.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "maintenance/EditFields.h"
#include "maintenance/EditTexts.h"
#include "store/Database.h"
#include "ui_TfmUdrzbaEdit.h"

using namespace Maintenance;

namespace
{

// Kilometre presets in menu order; each 0 marks a separator, so 1000 to 5000, 10000 to 90000 and
// 100000 upward form three groups.
const int kKilometrePresets[] = {1000,   2000,   3000,   4000,   5000,   0,      10000,  15000, 20000,
                                 30000,  40000,  45000,  50000,  60000,  75000,  80000,  90000, 0,
                                 100000, 105000, 120000, 135000, 150000, 160000, 200000, 500000};

// Month presets as pairs of the action's object name and the months it types; a null name marks a
// separator, so 3, 6 and 9 months stand apart from 12 upward.
const std::pair<const char*, int> kMonthPresets[] = {
    {"N3msce1", 3},   {"N6msc1", 6},   {"N9msc1", 9},   {nullptr, 0},    {"N1rok1", 12},
    {"N15roku1", 18}, {"N2roky1", 24}, {"N3roky1", 36}, {"N4roky1", 48}, {"N5let1", 60},
    {"N721", 72},     {"N841", 84},    {"N8let1", 96},  {"N1081", 108},  {"N10let1", 120}};

} // namespace

TfmUdrzbaEdit::TfmUdrzbaEdit(QWidget* parent)
    : MaintenanceEditDialog(parent), m_ui(std::make_unique<Ui::TfmUdrzbaEdit>())
{
    m_ui->setupUi(this);
    UseProgramDateFormats(this);
    HoldNumber(m_ui->ledTachometr, NumberRule::whole());
    HoldNumber(m_ui->ledKM, NumberRule::whole());
    // The month field takes whole numbers up to 32767; the odometer and kilometre fields use
    // whole() with no explicit bound.
    HoldNumber(m_ui->ledMesice, NumberRule::whole(32767));
    HoldLength(m_ui->moPopis, 500);

    m_kmMenu = new QMenu(this);
    m_kmMenu->setObjectName(QStringLiteral("pmKilometry"));
    // Each action's object name is built from its number, e.g. 5000 gives N5000km1; a click copies
    // the action's own text into the kilometre field.
    for (const int km : kKilometrePresets) {
        if (km == 0) {
            m_kmMenu->addSeparator();
            continue;
        }
        QAction* item = m_kmMenu->addAction(QString::number(km));
        item->setObjectName(QStringLiteral("N%1km1").arg(km));
        connect(item, &QAction::triggered, this, [this, item] { m_ui->ledKM->setText(item->text()); });
    }
    m_monthMenu = new QMenu(this);
    m_monthMenu->setObjectName(QStringLiteral("pmMesice"));
    for (const auto& preset : kMonthPresets) {
        const char* name = preset.first;
        const int months = preset.second;
        if (!name) {
            m_monthMenu->addSeparator();
            continue;
        }
        QAction* item = m_monthMenu->addAction(QString::number(months));
        item->setObjectName(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this,
                [this, months] { m_ui->ledMesice->setText(QString::number(months)); });
    }
    for (const auto& pair : {std::pair{m_ui->ledKM, m_kmMenu}, std::pair{m_ui->ledMesice, m_monthMenu}}) {
        QLineEdit* edit = pair.first;
        QMenu* menu = pair.second;
        // Both fields swap the line edit's standard context menu for their preset menu, popped up
        // at the click point mapped to screen coordinates.
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this,
                [edit, menu](const QPoint& at) { menu->popup(edit->mapToGlobal(at)); });
    }
    // Only a change of the check box reaches this handler; showEvent sets the same enabled state
    // on each showing.
    connect(m_ui->cbOpakovat, &QCheckBox::toggled, this, [this](bool on) {
        m_ui->ledKM->setEnabled(on);
        m_ui->ledMesice->setEnabled(on);
    });
    setUpButtons(m_ui->btOk, m_ui->btCancel);
}

TfmUdrzbaEdit::~TfmUdrzbaEdit() = default;

int TfmUdrzbaEdit::watch() const
{
    // Maps the radio buttons to the stored watch code: date 1, both 2, and odometer (or none
    // checked) 0.
    return m_ui->rbHlidatDatum->isChecked() ? 1 : (m_ui->rbHlidatOboji->isChecked() ? 2 : 0);
}

// Any code other than 1 or 2 checks the odometer button, so a stored 7 reads back from watch() as
// 0.
void TfmUdrzbaEdit::setWatch(int watch)
{
    (watch == 1 ? m_ui->rbHlidatDatum : (watch == 2 ? m_ui->rbHlidatOboji : m_ui->rbHlidatTachometr))
        ->setChecked(true);
}

bool TfmUdrzbaEdit::prepare(EditMode mode, qint64 id)
{
    begin(mode, id);
    if (mode == EditMode::New) {
        // Watch and Repeat keep what they showed last.
        m_ui->dtpDatum->setDate(Today());
        m_ui->ledTachometr->clear();
        m_ui->ledKM->clear();
        m_ui->ledMesice->clear();
        m_ui->moPopis->clear();
        return true;
    }
    MaintenanceItem item;
    // On a failed read the fields keep what they held before; only the false return stops the
    // showing.
    if (!Acting::Run(QStringLiteral("CantObtainData"),
                     [&] { item = ReadMaintenanceItem(Database::main(), id); }))
        return false;
    m_ui->ledTachometr->setText(QString::number(item.tachometr));
    // A stored item without a valid date shows today instead.
    m_ui->dtpDatum->setDate(item.datum.isValid() ? item.datum : Today());
    setWatch(item.hlidat);
    m_ui->cbOpakovat->setChecked(item.opakovat);
    m_ui->ledKM->setText(QString::number(item.opakovatKm));
    m_ui->ledMesice->setText(QString::number(item.opakovatMesice));
    m_ui->moPopis->setPlainText(item.popis);
    return true;
}

void TfmUdrzbaEdit::showEvent(QShowEvent* event)
{
    // Set again on each showing, because prepare's setChecked with an unchanged state emits no
    // toggled signal, and the constructor never syncs the fields with the check box.
    m_ui->ledKM->setEnabled(m_ui->cbOpakovat->isChecked());
    m_ui->ledMesice->setEnabled(m_ui->cbOpakovat->isChecked());
    // The kilometre label takes the current Settings::Delka value through PrvniVelke, so a changed
    // setting shows on the next showing.
    m_ui->lblKM->setText(PrvniVelke(Settings::Delka.read()) + QLatin1Char(':'));
    m_ui->gbHodnoty->setTitle(DialogText("dlgMEAlertValues"));
    m_ui->lblTachometr->setText(DialogText("dlgMEOdometer") + QLatin1Char(':'));
    m_ui->lblDatum->setText(DialogText("dlgMEDate") + QLatin1Char(':'));
    m_ui->rgHlidat->setTitle(DialogText("dlgMEWatch") + QLatin1Char(':'));
    m_ui->rbHlidatTachometr->setText(DialogText("dlgMEOdometer"));
    m_ui->rbHlidatDatum->setText(DialogText("dlgMEDate"));
    m_ui->rbHlidatOboji->setText(DialogText("dlgMEBoth"));
    m_ui->gbOpakovani->setTitle(DialogText("dlgMERecurrency"));
    m_ui->cbOpakovat->setText(DialogText("dlgMERepeatEvery"));
    m_ui->lblMesice->setText(DialogText("dlgMEMonths"));
    m_ui->lblPopis->setText(DialogText("dlgMEDescription"));
    showButtons();
    QDialog::showEvent(event);
}

void TfmUdrzbaEdit::refuse(const QString& text)
{
    ShowError(text);
}

void TfmUdrzbaEdit::btOkClick()
{
    MaintenanceItem item;
    item.datum = m_ui->dtpDatum->date();
    // An empty field is written back as 0 in the widget itself, so the user sees the value that is
    // checked and saved.
    for (QLineEdit* edit : {m_ui->ledTachometr, m_ui->ledKM, m_ui->ledMesice})
        if (edit->text().trimmed().isEmpty())
            edit->setText(QStringLiteral("0"));
    const std::optional<int> odometer = ReadTypedWholeNumber(m_ui->ledTachometr->text(), TypedSign::Refused);
    const std::optional<int> km = ReadTypedWholeNumber(m_ui->ledKM->text(), TypedSign::Refused);
    const std::optional<int> months = ReadTypedWholeNumber(m_ui->ledMesice->text(), TypedSign::Refused);
    // A text that is no number within the integer column is refused as too large.
    item.tachometr = odometer ? qint64(*odometer) : kIntegerMax + 1;
    item.opakovatKm = km ? qint64(*km) : kIntegerMax + 1;
    // Months are bounded by the smallint column, the odometer and kilometres by the integer
    // column.
    item.opakovatMesice = months ? qint64(*months) : kSmallintMax + 1;
    item.hlidat = watch();
    item.opakovat = m_ui->cbOpakovat->isChecked();
    item.popis = m_ui->moPopis->toPlainText();

    // The vehicle id is read once. The odometer callable reads that vehicle's status inside the
    // Acting::Run guard, so a failed status read counts as a failed save.
    const int vehicleId = CurrentVehicleId();
    RuleResult result;
    // The rules' read is part of the save: its failure is a failed save.
    if (!Acting::Run(QStringLiteral("CantSaveData"), [&] {
            // ApplyItemRules works on item itself; its odometer and date are read back into the
            // fields below whatever the outcome.
            result = ApplyItemRules(
                item, [&vehicleId] { return qint64(ReadVehicleStatus(vehicleId).currentOdometer); }, Today(),
                IsShiftDown());
        }))
        return;
    // The catch-up shows in the fields, also when a later rule refuses.
    if (item.tachometr <= kIntegerMax)
        m_ui->ledTachometr->setText(QString::number(item.tachometr));
    m_ui->dtpDatum->setDate(item.datum);
    switch (result.outcome) {
    case RuleResult::Ok:
        break;
    case RuleResult::NeedInterval:
        refuse(DialogText("dlgMntEnterRepeatMonthsKM"));
        return;
    // result.value fills the message's placeholder, and the odometer field takes focus so the
    // reading can be corrected.
    case RuleResult::PastOdometer:
        refuse(FillPlaceholders(DialogText("dlgMEPastOdometer"), {QString::number(result.value)}));
        m_ui->ledTachometr->setFocus();
        return;
    case RuleResult::PastDate:
        refuse(DialogText("dlgMEPastDate"));
        return;
    case RuleResult::TooLarge:
        refuse(TooLargeText(result.value));
        return;
    }
    // Only an Ok outcome reaches the save; the base class supplies the vehicle id, and the lambda
    // writes the item in the dialog's mode under its m_id.
    saveAndClose([&item, this](int vehicleId) {
        return SaveMaintenanceItem(Database::main(), mode(), m_id, vehicleId, item);
    });
}
