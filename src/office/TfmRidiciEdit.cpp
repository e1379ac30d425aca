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
constexpr int kHeldGroupWidth = 80;
constexpr int kHeldDescriptionWidth = 170;

} // namespace

TfmRidiciEdit::TfmRidiciEdit(QWidget* parent)
    : OfficeEditDialog(parent), m_ui(std::make_unique<Ui::TfmRidiciEdit>())
{
    m_ui->setupUi(this);
    Ui::TfmRidiciEdit* u = m_ui.get();
    resize(451, 342);
    UseProgramDateFormats(this);
    u->dtpNarozeni->setMinimumDate(kNoDate);
    u->dtpNarozeni->setSpecialValueText(QStringLiteral(" "));
    u->lvSkupinyRO->header()->setStretchLastSection(false);
    u->lvSkupinyRO->setColumnWidth(0, kHeldGroupWidth);
    u->lvSkupinyRO->setColumnWidth(1, kHeldDescriptionWidth);

    connect(u->BitBtn1, &QToolButton::clicked, this, &TfmRidiciEdit::BitBtn1Click);
    connect(u->BitBtn2, &QToolButton::clicked, this, &TfmRidiciEdit::BitBtn2Click);
    connect(u->BitBtn3, &QToolButton::clicked, this, &TfmRidiciEdit::BitBtn3Click);
    connect(u->BitBtn4, &QToolButton::clicked, this, &TfmRidiciEdit::BitBtn4Click);
    setUpControls(u->lblAkce, u->btOK, u->btStorno, u->moPoznamka);
}

TfmRidiciEdit::~TfmRidiciEdit() = default;

void TfmRidiciEdit::translate()
{
    Ui::TfmRidiciEdit* u = m_ui.get();
    ApplyListLook(u->lvSkupinyRO, false);
    u->ledJmenoLabel->setText(Preloz("Dialogs", "dlgDrvEditName"));
    u->ledPrijmeniLabel->setText(Preloz("Dialogs", "dlgDrvEditSurname"));
    u->Label2->setText(Preloz("Dialogs", "dlgDrvEditBirth"));
    u->Label4->setText(Preloz("Dialogs", "dlgDrvEditPosition"));
    u->Label3->setText(Preloz("Dialogs", "dlgDrvEditNote"));
    u->Label1->setText(Preloz("Dialogs", "dlgDrvEditDLGroups"));
    u->lvSkupinyRO->headerItem()->setText(0, Preloz("Other", "ColDLGroups"));
    u->lvSkupinyRO->headerItem()->setText(1, Preloz("Other", "ColDescription"));
    u->BitBtn1->setIcon(AppIcon(7));
    u->BitBtn2->setIcon(AppIcon(9));
    u->BitBtn4->setIcon(AppIcon(12));
    u->BitBtn1->setToolTip(Preloz("Hints", "AddDLGroup"));
    u->BitBtn2->setToolTip(Preloz("Hints", "RemoveDLGroup"));
}

void TfmRidiciEdit::clearOwnFields()
{
    m_ui->lvSkupinyRO->clear();
    m_ui->dtpNarozeni->setDate(kNoDate);
}

void TfmRidiciEdit::newRecordShown()
{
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
    Ui::TfmRidiciEdit* u = m_ui.get();
    u->ledJmeno->setText(stored->firstName);
    u->ledPrijmeni->setText(stored->surname);
    u->dtpNarozeni->setDate(stored->birthDate.isValid() && stored->birthDate > kNoDate ? stored->birthDate
                                                                                       : kNoDate);
    ChooseId(u->cboPozice, stored->position);
    u->moPoznamka->setPlainText(stored->note);
    FillGroupRows(u->lvSkupinyRO, stored->groups);
    return true;
}

Drivers::Driver TfmRidiciEdit::driver() const
{
    const Ui::TfmRidiciEdit* u = m_ui.get();
    const QDate birth = u->dtpNarozeni->date();
    return {0,
            u->ledJmeno->text(),
            u->ledPrijmeni->text(),
            ChosenId(u->cboPozice),
            birth > kNoDate ? birth : QDate(),
            u->moPoznamka->toPlainText(),
            GroupRows(u->lvSkupinyRO, false)};
}

std::optional<LangKey> TfmRidiciEdit::check() const
{
    return Drivers::Check(driver(), Today());
}

QWidget* TfmRidiciEdit::refusedField(const LangKey& refusal) const
{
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
    if (execModal(&picker) != QDialog::Accepted)
        return;
    const QList<Drivers::Group> picked = picker.selectedGroups();
    if (picked.isEmpty())
        return;
    QList<Drivers::Group> held = GroupRows(m_ui->lvSkupinyRO, false);
    Drivers::MergeGroups(held, picked);
    FillGroupRows(m_ui->lvSkupinyRO, held);
}

void TfmRidiciEdit::BitBtn2Click()
{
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
