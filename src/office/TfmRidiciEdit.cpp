/*
 * Edits a driver: names, birth date, position, note and the licence groups he holds. A date edit
 * cannot be empty, so kNoDate, its lowest date, stands for no birth date: it is shown blank on
 * reading and stored as a null QDate by driver(). The groups are kept as rows of lvSkupinyRO,
 * written by FillGroupRows and read back by GroupRows. driver() is the one place the controls
 * become a record, for check and save alike. Adding groups runs the program's group picker and
 * merges its selection into the rows held.
 */
#include "office/TfmRidiciEdit.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "core/Clock.h"
#include "core/Commands.h"
#include "core/TextAid.h"
#include "gui/DateFields.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "office/ChoiceList.h"
#include "office/OfficeCommands.h"
#include "office/TfmVyberSkupinyRO.h"
#include "store/CodeLists.h"
#include "ui_TfmRidiciEdit.h"

namespace
{

// A date edit cannot be empty: its lowest date stands for "no date of birth" and shows blank.
// Earlier stored dates (the zero date 30.12.1899 of old data) are no real birth dates and show
// blank as well.
const QDate kNoDate(1900, 1, 1);
// Pixel widths of the code and description columns of the held groups.
constexpr int kHeldGroupWidth = 80;
constexpr int kHeldDescriptionWidth = 170;

} // namespace

TfmRidiciEdit::TfmRidiciEdit(QWidget* parent)
    : OfficeEditDialog(parent), m_ui(std::make_unique<Ui::TfmRidiciEdit>())
{
    m_ui->setupUi(this);
    resize(451, 342);
    // Makes the date edits use the program's date formats.
    UseProgramDateFormats(this);
    m_ui->dtpNarozeni->setMinimumDate(kNoDate);
    // At its minimum, kNoDate, the edit shows this blank text instead of the date.
    m_ui->dtpNarozeni->setSpecialValueText(QStringLiteral(" "));
    WrapLastColumn(m_ui->lvSkupinyRO);
    m_ui->lvSkupinyRO->setColumnWidth(0, kHeldGroupWidth);
    m_ui->lvSkupinyRO->setColumnWidth(1, kHeldDescriptionWidth);

    connect(m_ui->BitBtn1, &QToolButton::clicked, this, &TfmRidiciEdit::BitBtn1Click);
    connect(m_ui->BitBtn2, &QToolButton::clicked, this, &TfmRidiciEdit::BitBtn2Click);
    connect(m_ui->BitBtn3, &QToolButton::clicked, this, &TfmRidiciEdit::BitBtn3Click);
    connect(m_ui->BitBtn4, &QToolButton::clicked, this, &TfmRidiciEdit::BitBtn4Click);
    setUpControls(m_ui->lblAkce, m_ui->btOK, m_ui->btStorno, m_ui->moPoznamka);
}

TfmRidiciEdit::~TfmRidiciEdit() = default;

void TfmRidiciEdit::translate()
{
    ApplyListLook(m_ui->lvSkupinyRO, false);
    m_ui->ledJmenoLabel->setText(Preloz("Dialogs", "dlgDrvEditName"));
    m_ui->ledPrijmeniLabel->setText(Preloz("Dialogs", "dlgDrvEditSurname"));
    m_ui->Label2->setText(Preloz("Dialogs", "dlgDrvEditBirth"));
    m_ui->Label4->setText(Preloz("Dialogs", "dlgDrvEditPosition"));
    m_ui->Label3->setText(Preloz("Dialogs", "dlgDrvEditNote"));
    m_ui->Label1->setText(Preloz("Dialogs", "dlgDrvEditDLGroups"));
    m_ui->lvSkupinyRO->headerItem()->setText(0, Preloz("Other", "ColDLGroups"));
    m_ui->lvSkupinyRO->headerItem()->setText(1, Preloz("Other", "ColDescription"));
    // Runs after the header texts are set, so the code column fits the caption of the language
    // shown.
    FitColumnToCaption(m_ui->lvSkupinyRO, 0);
    // Room for two groups whose descriptions wrap onto a second line, under the captions.
    QTreeWidget* groups = m_ui->lvSkupinyRO;
    // Room for header, four text lines, both frames and 8 pixels: with a 24-pixel header, 16-pixel
    // lines and 1-pixel frames that is 24 + 64 + 2 + 8 = 98.
    groups->setMinimumHeight(groups->header()->sizeHint().height() + 4 * groups->fontMetrics().lineSpacing() +
                             2 * groups->frameWidth() + 8);
    m_ui->BitBtn1->setIcon(AppIcon(7));
    m_ui->BitBtn2->setIcon(AppIcon(9));
    m_ui->BitBtn4->setIcon(AppIcon(12));
    m_ui->BitBtn1->setToolTip(Preloz("Hints", "AddDLGroup"));
    m_ui->BitBtn2->setToolTip(Preloz("Hints", "RemoveDLGroup"));
    m_ui->BitBtn4->setToolTip(Preloz("Hints", "ClearPosition"));
}

void TfmRidiciEdit::clearOwnFields()
{
    // A cleared form holds no groups and a blank birth date.
    m_ui->lvSkupinyRO->clear();
    m_ui->dtpNarozeni->setDate(kNoDate);
}

void TfmRidiciEdit::newRecordShown()
{
    // A new driver starts with today's date rather than the blank one.
    m_ui->dtpNarozeni->setDate(Today());
}

void TfmRidiciEdit::fillLists()
{
    FillChoiceList(m_ui->cboPozice, PositionChoices());
}

bool TfmRidiciEdit::readRecord(int id)
{
    const std::optional<Drivers::Driver> stored = Drivers::Read(Database::main(), id);
    if (!stored)
        return false;
    m_ui->ledJmeno->setText(stored->firstName);
    m_ui->ledPrijmeni->setText(stored->surname);
    // Invalid dates and those not after kNoDate show blank; old data's 30.12.1899 becomes kNoDate.
    m_ui->dtpNarozeni->setDate(stored->birthDate.isValid() && stored->birthDate > kNoDate ? stored->birthDate
                                                                                          : kNoDate);
    ChooseId(m_ui->cboPozice, stored->position);
    m_ui->moPoznamka->setPlainText(stored->note);
    FillGroupRows(m_ui->lvSkupinyRO, stored->groups);
    return true;
}

Drivers::Driver TfmRidiciEdit::driver() const
{
    const QDate birth = m_ui->dtpNarozeni->date();
    // Id 0 here; save sets the real one. A date still at kNoDate goes out as a null QDate, and
    // only the held rows' groups are taken.
    return {0,
            m_ui->ledJmeno->text(),
            m_ui->ledPrijmeni->text(),
            ChosenId(m_ui->cboPozice),
            birth > kNoDate ? birth : QDate(),
            m_ui->moPoznamka->toPlainText(),
            GroupRows(m_ui->lvSkupinyRO, false)};
}

std::optional<LangKey> TfmRidiciEdit::check() const
{
    // Today is passed in, so the future-date rule is judged against the program's clock.
    return Drivers::Check(driver(), Today());
}

QWidget* TfmRidiciEdit::refusedField(const LangKey& refusal) const
{
    // Only the future-date refusal has a field to point at; other refusals return null.
    return QLatin1String(refusal.key) == QLatin1String("dlgDrvEditFutureDate") ? m_ui->dtpNarozeni : nullptr;
}

void TfmRidiciEdit::save(int id) const
{
    Drivers::Driver typed = driver();
    typed.id = id;
    Drivers::Save(Database::main(), typed);
}

void TfmRidiciEdit::BitBtn1Click()
{
    TfmVyberSkupinyRO& picker = ProgramWindow<TfmVyberSkupinyRO>();
    // A cancelled picker changes nothing.
    if (execModal(&picker) != QDialog::Accepted)
        return;
    const QList<Drivers::Group> picked = picker.selectedGroups();
    if (picked.isEmpty())
        return;
    // The groups held are read back from the rows, merged with the picked ones by MergeGroups, and
    // the list is rebuilt from the result.
    QList<Drivers::Group> held = GroupRows(m_ui->lvSkupinyRO, false);
    Drivers::MergeGroups(held, picked);
    FillGroupRows(m_ui->lvSkupinyRO, held);
}

void TfmRidiciEdit::BitBtn2Click()
{
    // Deleting the selected items also takes their rows out of the tree.
    qDeleteAll(m_ui->lvSkupinyRO->selectedItems());
}

void TfmRidiciEdit::BitBtn3Click()
{
    runCodeList(Commands::mmPozice, m_ui->cboPozice, PositionChoices);
}

void TfmRidiciEdit::BitBtn4Click()
{
    ChooseId(m_ui->cboPozice, 0);
}
