#include "office/TfmRidiciEdit.h"

#include <algorithm>

#include <QHeaderView>
#include <QKeyEvent>
#include <QShowEvent>
#include <QTextCursor>
#include <QTreeWidget>

#include "core/Commands.h"
#include "core/DateFormat.h"
#include "core/Helpers.h"
#include "core/IconTable.h"
#include "core/ListLook.h"
#include "core/MessageBoxes.h"
#include "core/Platform.h"
#include "core/ProgramWindow.h"
#include "core/TextAid.h"
#include "office/ChoiceList.h"
#include "office/OfficeCodeLists.h"
#include "office/TfmVyberSkupinyRO.h"
#include "ui_TfmRidiciEdit.h"

namespace
{

const QString kAdd = QStringLiteral("pridat");
const QString kChange = QStringLiteral("upravit");

// A date edit cannot be empty: its lowest date stands for "no date of birth" and shows blank.
// Earlier stored dates (the zero date 30.12.1899 of old data) are no real birth dates and show
// blank as well.
const QDate kNoDate(1900, 1, 1);
constexpr int kDriverNoteLength = 100;
constexpr int kHeldGroupWidth = 80;
constexpr int kHeldDescriptionWidth = 170;

} // namespace

TfmRidiciEdit::TfmRidiciEdit(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfmRidiciEdit>())
{
    m_ui->setupUi(this);
    Ui::TfmRidiciEdit* u = m_ui.get();
    resize(451, 342);
    u->dtpNarozeni->setDisplayFormat(DateFormat::ShortDateFormat());
    u->dtpNarozeni->setMinimumDate(kNoDate);
    u->dtpNarozeni->setSpecialValueText(QStringLiteral(" "));
    u->lvSkupinyRO->header()->setStretchLastSection(false);
    u->lvSkupinyRO->setColumnWidth(0, kHeldGroupWidth);
    u->lvSkupinyRO->setColumnWidth(1, kHeldDescriptionWidth);

    connect(u->btOK, &QPushButton::clicked, this, &TfmRidiciEdit::btOKClick);
    connect(u->btStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(u->BitBtn1, &QToolButton::clicked, this, &TfmRidiciEdit::BitBtn1Click);
    connect(u->BitBtn2, &QToolButton::clicked, this, &TfmRidiciEdit::BitBtn2Click);
    connect(u->BitBtn3, &QToolButton::clicked, this, &TfmRidiciEdit::BitBtn3Click);
    connect(u->BitBtn4, &QToolButton::clicked, this, &TfmRidiciEdit::BitBtn4Click);
    connect(u->moPoznamka, &QPlainTextEdit::textChanged, this, &TfmRidiciEdit::keepNoteWithinLimit);
    PreviewKeys(this, this);
}

TfmRidiciEdit::~TfmRidiciEdit() = default;

void TfmRidiciEdit::setAction(const QString& word)
{
    m_ui->lblAkce->setText(word);
}

QString TfmRidiciEdit::action() const
{
    return m_ui->lblAkce->text();
}

void TfmRidiciEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ApplyListLook(m_ui->lvSkupinyRO, false);
    translate();
    if (action() == kAdd) {
        clearFields();
        m_ui->dtpNarozeni->setDate(Today());
        fillPositions();
    }
    CenterOnScreen(this);
}

void TfmRidiciEdit::translate()
{
    Ui::TfmRidiciEdit* u = m_ui.get();
    u->ledJmenoLabel->setText(Preloz("Dialogs", "dlgDrvEditName"));
    u->ledPrijmeniLabel->setText(Preloz("Dialogs", "dlgDrvEditSurname"));
    u->Label2->setText(Preloz("Dialogs", "dlgDrvEditBirth"));
    u->Label4->setText(Preloz("Dialogs", "dlgDrvEditPosition"));
    u->Label3->setText(Preloz("Dialogs", "dlgDrvEditNote"));
    u->Label1->setText(Preloz("Dialogs", "dlgDrvEditDLGroups"));
    u->lvSkupinyRO->headerItem()->setText(0, Preloz("Other", "ColDLGroups"));
    u->lvSkupinyRO->headerItem()->setText(1, Preloz("Other", "ColDescription"));
    u->btOK->setText(Preloz("Buttons", "OK"));
    u->btStorno->setText(Preloz("Buttons", "Cancel"));
    u->btOK->setIcon(AppIcon(13));
    u->btStorno->setIcon(AppIcon(12));
    u->BitBtn1->setIcon(AppIcon(7));
    u->BitBtn2->setIcon(AppIcon(9));
    u->BitBtn4->setIcon(AppIcon(12));
    u->BitBtn1->setToolTip(Preloz("Hints", "AddDLGroup"));
    u->BitBtn2->setToolTip(Preloz("Hints", "RemoveDLGroup"));
}

void TfmRidiciEdit::clearFields()
{
    Ui::TfmRidiciEdit* u = m_ui.get();
    m_id = 0;
    u->ledJmeno->clear();
    u->ledPrijmeni->clear();
    u->moPoznamka->clear();
    u->lvSkupinyRO->clear();
    u->dtpNarozeni->setDate(kNoDate);
}

bool TfmRidiciEdit::fillPositions()
{
    QList<NamedId> positions;
    try {
        positions = NamedIds(OfficeCodeLists::ReadList(Database::main(), OfficeCodeLists::List::Positions));
    } catch (const std::exception& e) {
        FillChoiceList(m_ui->cboPozice, {});
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return false;
    }
    FillChoiceList(m_ui->cboPozice, positions);
    return true;
}

bool TfmRidiciEdit::prepareEdit(int id)
{
    clearFields();
    if (!fillPositions())
        return false;
    std::optional<Drivers::Driver> stored;
    try {
        stored = Drivers::Read(Database::main(), id);
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return false;
    }
    if (!stored) {
        ShowError(Preloz("Dialogs", "CantObtainData"));
        return false;
    }
    Ui::TfmRidiciEdit* u = m_ui.get();
    m_id = id;
    u->ledJmeno->setText(stored->firstName);
    u->ledPrijmeni->setText(stored->surname);
    u->dtpNarozeni->setDate(stored->birthDate.isValid() && stored->birthDate > kNoDate ? stored->birthDate
                                                                                       : kNoDate);
    ChooseId(u->cboPozice, stored->position);
    m_noteLength = static_cast<int>(stored->note.size());
    u->moPoznamka->setPlainText(stored->note);
    FillGroupRows(u->lvSkupinyRO, stored->groups);
    return true;
}

Drivers::Driver TfmRidiciEdit::driver() const
{
    const Ui::TfmRidiciEdit* u = m_ui.get();
    const QDate birth = u->dtpNarozeni->date();
    return {action() == kChange ? m_id : 0,
            u->ledJmeno->text(),
            u->ledPrijmeni->text(),
            ChosenId(u->cboPozice),
            birth > kNoDate ? birth : QDate(),
            u->moPoznamka->toPlainText(),
            GroupRows(u->lvSkupinyRO, false)};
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
    Commands::run(Commands::mmPozice);
    try {
        RefillKeepingChoice(m_ui->cboPozice, NamedIds(OfficeCodeLists::ReadList(
                                                 Database::main(), OfficeCodeLists::List::Positions)));
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
    }
}

void TfmRidiciEdit::BitBtn4Click()
{
    m_ui->cboPozice->setCurrentIndex(-1);
}

void TfmRidiciEdit::btOKClick()
{
    const Drivers::Driver typed = driver();
    if (const std::optional<LangKey> refusal = Drivers::Check(typed, Today())) {
        ShowError(Preloz(*refusal));
        if (QLatin1String(refusal->key) == QLatin1String("dlgDrvEditFutureDate"))
            m_ui->dtpNarozeni->setFocus();
        return;
    }
    // Only a known mode writes; "upravit" needs the driver prepareEdit read.
    const bool add = action() == kAdd;
    if (!add && !(action() == kChange && m_id > 0)) {
        reject();
        return;
    }
    try {
        Drivers::Save(Database::main(), typed);
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantSaveData"), e);
        return;
    }
    accept();
}

void TfmRidiciEdit::keepNoteWithinLimit()
{
    // The limit holds for typing and pasting; a longer stored note stays whole until shortened.
    QPlainTextEdit* memo = m_ui->moPoznamka;
    const int length = static_cast<int>(memo->toPlainText().size());
    const int allowed = std::max(kDriverNoteLength, m_noteLength);
    if (length > allowed) {
        QTextCursor cursor = memo->textCursor();
        cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, length - allowed);
        cursor.removeSelectedText();
        memo->setTextCursor(cursor);
        return; // the removal reports the change again
    }
    m_noteLength = length;
}

bool TfmRidiciEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // A drop-down list or the calendar keeps its own keys.
        if (widget && widget->window() == this &&
            AnswerEnterEsc(
                static_cast<QKeyEvent*>(event), [this] { btOKClick(); }, [this] { reject(); }))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
