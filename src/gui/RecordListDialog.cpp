/*
 * Gives the small list windows shared keyboard handling, and builds a code list window on top of
 * it. previewKeys routes every key through answerKey. There, an Enter or Esc press runs the save
 * or close slot, and a press that a subclass refuses is reported as handled. A Del release deletes
 * the selected row unless the focused control keeps Del for its text. CodeListWindow is wired up
 * by setControls and clears its fields and reloads its list at each showing the program starts. It
 * keeps idupr as the row that Save overwrites, where 0 means Save adds a row; Edit fills idupr,
 * and Save and Delete reset it and reload with the current column widths.
 */
#include "gui/RecordListDialog.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCursor>
#include <QTreeWidget>

#include "gui/Acting.h"
#include "gui/IconTable.h"
#include "gui/KeyRelease.h"
#include "gui/ListLook.h"
#include "gui/WindowKeys.h"
#include "store/Database.h"

namespace
{

// A control whose own keys edit text: Del there removes a character, never a record.
bool editsText(const QWidget* widget)
{
    // An editable combo box takes typed text, but a read-only one does not, so Del there still
    // deletes a record.
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    return (combo && combo->isEditable()) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// A key that types a character (not a control key, not a shortcut).
bool typesCharacter(const QKeyEvent* key)
{
    // text() is empty for keys such as arrows, and isPrint rejects the control characters some
    // keys carry. Ctrl, Alt or Meta combinations count as shortcuts even with printable text,
    // while Shift is allowed.
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

void RecordListDialog::btZavritClick()
{
    // Close accepts rather than rejects, so the caller gets Accepted from the button and from Esc
    // alike.
    accept();
}

void RecordListDialog::previewKeys()
{
    PreviewKeys(this, [this](QObject* watched, QEvent* event) { return answerKey(watched, event); });
}

bool RecordListDialog::refusesKey(QObject*, const QKeyEvent*)
{
    // The base filter lets every press through; CodeListWindow overrides it for the memo's typing
    // limit.
    return false;
}

bool RecordListDialog::keepsDelForText(const QWidget* focus) const
{
    return editsText(focus);
}

bool RecordListDialog::answerKey(QObject* watched, QEvent* event)
{
    // Only key presses and releases are looked at; every other event passes on untouched.
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) // a drop-down list or calendar keeps its own keys
        return false;
    // The type check above guarantees this is a key event.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!press) {
        // The release reaches the control that has the focus; the window reacts once, and only to
        // a key pressed there.
        if (key->key() == Qt::Key_Delete && !key->isAutoRepeat() && widget == focusWidget() &&
            !keepsDelForText(widget) && ReleasedWherePressed(key)) {
            // Acting on the release, with auto-repeat excluded, gives one deletion per keystroke;
            // returning true keeps the release from the control.
            btSmazatClick();
            return true;
        }
        return false;
    }
    // AnswerEnterEsc is given the Save and Close slots; once it takes the key, nothing else looks
    // at it.
    if (AnswerEnterEsc(
            key, [this] { btUlozitClick(); }, [this] { btZavritClick(); }))
        return true;
    // A refused press is reported as handled, so the control does not insert the character.
    if (refusesKey(watched, key))
        return true;
    return false;
}

void RecordListDialog::translateButtons(QPushButton* edit, QPushButton* save, QPushButton* remove,
                                        QPushButton* close)
{
    // All four buttons get captions, but only Edit, Save and Delete get icons.
    edit->setText(Preloz("Buttons", "Edit"));
    save->setText(Preloz("Buttons", "Save"));
    remove->setText(Preloz("Buttons", "Delete"));
    close->setText(Preloz("Buttons", "Close"));
    edit->setIcon(AppIcon(8));
    save->setIcon(AppIcon(11));
    remove->setIcon(AppIcon(9));
}

int RecordListDialog::selectedId(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> items = list->selectedItems();
    // Only the first selected item counts. Its id sits in column 0 under Qt::UserRole, where
    // AktualizujSeznam stores it, and a value that is not an integer reads as 0.
    return items.isEmpty() ? 0 : items.first()->data(0, Qt::UserRole).toInt();
}

// The controls arrive later through setControls; until then m_c holds only null pointers.
CodeListWindow::CodeListWindow(WhichList which, Shape shape, Texts texts, QWidget* parent)
    : RecordListDialog(parent), m_which(std::move(which)), m_shape(std::move(shape)), m_texts(texts)
{
}

void CodeListWindow::setControls(const Controls& controls)
{
    m_c = controls;
    // Column count and first widths follow the shape; AktualizujSeznam(false) applies the same
    // widths again.
    m_c.list->setColumnCount(int(m_shape.columns.size()));
    for (int column = 0; column < m_shape.columns.size(); ++column)
        m_c.list->setColumnWidth(column, m_shape.columns.at(column).width);
    if (m_shape.wrapNote)
        WrapLastColumn(m_c.list);
    else
        m_c.list->header()->setStretchLastSection(false); // the columns keep the widths they are given
    m_c.name->setMaxLength(m_shape.nameLength);
    // A double click on a row loads it for editing, as the Edit button does.
    connect(m_c.list, &QTreeWidget::itemDoubleClicked, this, [this] { btUpravitClick(); });
    connect(m_c.edit, &QPushButton::clicked, this, &CodeListWindow::btUpravitClick);
    connect(m_c.save, &QPushButton::clicked, this, &CodeListWindow::btUlozitClick);
    connect(m_c.remove, &QPushButton::clicked, this, &CodeListWindow::btSmazatClick);
    connect(m_c.close, &QPushButton::clicked, this, &CodeListWindow::btZavritClick);
    previewKeys();
}

bool CodeListWindow::keepsDelForText(const QWidget* focus) const
{
    // With delInMemoDeletes, Del released in the memo deletes the row; otherwise the base rule
    // keeps Del for every text control, the memo included.
    if (m_shape.delInMemoDeletes && m_c.note && focus == m_c.note)
        return false;
    return RecordListDialog::keepsDelForText(focus);
}

bool CodeListWindow::refusesKey(QObject* watched, const QKeyEvent* key)
{
    // The memo's limit stops typing only; a longer stored note is shown and saved whole.
    if (m_shape.noteLength > 0 && m_c.note && watched == m_c.note && typesCharacter(key)) {
        // The characters that stay after the keystroke are the whole text less the selection it
        // replaces. With a limit of 200, a 200-character note with 5 selected gives 195, so the
        // key passes; with nothing selected it gives 200, and the key is refused.
        const int kept = int(m_c.note->toPlainText().size() - m_c.note->textCursor().selectedText().size());
        return kept >= m_shape.noteLength;
    }
    return RecordListDialog::refusesKey(watched, key);
}

void CodeListWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, and
    // leave the fields and list as they are.
    if (event->spontaneous())
        return;
    ApplyListLook(m_c.list, false);
    clearFields();
    // Each showing starts with Save adding a new row.
    idupr = 0;
    // A caption without a key leaves the title the window already has.
    if (m_texts.caption.key)
        setWindowTitle(Preloz(m_texts.caption));
    m_c.nameLabel->setText(Preloz(m_texts.nameLabel));
    if (m_c.noteLabel)
        m_c.noteLabel->setText(Preloz(m_texts.noteLabel));
    translateButtons(m_c.edit, m_c.save, m_c.remove, m_c.close);
    // false gives the columns their first widths again.
    AktualizujSeznam(false);
}

void CodeListWindow::clearFields()
{
    m_c.name->clear();
    if (m_c.note)
        m_c.note->clear();
}

void CodeListWindow::AktualizujSeznam(bool SameColWidth)
{
    QStringList captions;
    for (const Column& column : m_shape.columns)
        captions << Preloz(column.caption);
    m_c.list->setHeaderLabels(captions);
    m_c.list->clear();
    // The list is asked for at each load; when it is null, the list shows no rows.
    const CodeListDescription* const list = m_which();
    const QList<CodeListEntry> rows =
        list ? readOrShow([list] { return ReadCodeList(Database::main(), *list); }) : QList<CodeListEntry>{};
    // With a second column, rows show the note there; with one column, only the name is shown.
    const bool withNote = m_shape.columns.size() > 1;
    for (const CodeListEntry& row : rows) {
        auto* item =
            new QTreeWidgetItem(m_c.list, withNote ? QStringList{row.name, row.note} : QStringList{row.name});
        item->setData(0, Qt::UserRole, row.id);
    }
    // With SameColWidth true, the widths the user dragged to are kept.
    if (!SameColWidth) {
        for (int column = 0; column < m_shape.columns.size(); ++column)
            m_c.list->setColumnWidth(column, m_shape.columns.at(column).width);
    }
    if (m_shape.wrapNote)
        FitColumnToCaption(m_c.list, 0);
    if (m_shape.focusListAfterLoad)
        m_c.list->setFocus();
}

void CodeListWindow::btUpravitClick()
{
    const int id = selectedId(m_c.list);
    const CodeListDescription* const list = m_which();
    // With no selection (id 0) or no list, nothing is loaded and idupr stays as it was.
    if (id < 1 || !list)
        return;
    const std::optional<CodeListEntry> row =
        readOrShow([list, id] { return ReadCodeListEntry(Database::main(), *list, id); });
    // A failed read has already shown its error and gives an empty optional, so the fields stay
    // unchanged.
    if (!row)
        return;
    // idupr is set only after a successful read, so the next Save overwrites this row.
    idupr = id;
    m_c.name->setText(row->name);
    if (m_c.note)
        m_c.note->setPlainText(row->note);
    m_c.name->setFocus();
}

void CodeListWindow::btUlozitClick()
{
    const QString name = m_c.name->text();
    const CodeListDescription* const list = m_which();
    // A name of only spaces is not saved; otherwise the name is saved as typed, without trimming.
    if (name.trimmed().isEmpty() || !list)
        return;
    // A failure keeps what was typed in the fields.
    CodeListOutcome outcome;
    // A false result means the save failed; the fields and idupr stay, so Save can be tried again.
    if (!Acting::Run(QLatin1String(m_shape.saveErrorKey), [&] {
            outcome = SaveCodeListEntry(Database::main(), *list, idupr, name,
                                        m_c.note ? m_c.note->toPlainText() : QString());
        }))
        return;
    // Ignored changes nothing: the fields, idupr and the list all stay.
    if (outcome.kind == CodeListOutcome::Ignored)
        return;
    // A refusal keeps the fields for correction and returns the focus to the name.
    if (outcome.refused()) {
        ShowError(outcome.text());
        m_c.name->setFocus();
        return;
    }
    // Only a completed save clears the form and makes the next Save add a row.
    clearFields();
    idupr = 0;
    AktualizujSeznam(true);
}

void CodeListWindow::btSmazatClick()
{
    const int id = selectedId(m_c.list);
    // With nothing selected, or the confirmation declined, nothing changes, idupr included.
    if (id < 1 || !ConfirmDeletion())
        return;
    // Whatever happens now, the next Save adds a new row.
    idupr = 0;
    CodeListOutcome outcome;
    if (!Acting::Run(QStringLiteral("CantDelRecord"), [&] {
            // The list is fetched inside the run; with no list, no delete is attempted.
            if (const CodeListDescription* const list = m_which())
                outcome = DeleteCodeListEntry(Database::main(), *list, id);
        }))
        return;
    if (outcome.refused()) {
        ShowError(outcome.text());
        return;
    }
    // After a deletion, the list reloads and keeps the column widths.
    AktualizujSeznam(true);
}
