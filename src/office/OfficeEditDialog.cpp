/*
 * Implements the shared base of the office edit dialogs and the helpers for their id-carrying
 * drop-down lists. The mode word in the hidden label decides what showing and OK do. prepareEdit
 * reads a record and keeps its id for "upravit", while showing in "pridat" mode clears everything
 * and refills the lists. OK runs the dialog's check, then its save, and accepts only when the save
 * succeeds.
 */
#include "office/OfficeEditDialog.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "core/Commands.h"
#include "core/DateFormat.h"
#include "gui/Acting.h"
#include "gui/MessageBoxes.h"
#include "office/ChoiceList.h"

namespace
{

const QString kNew = QStringLiteral("pridat");
const QString kChange = QStringLiteral("upravit");

// Cuts what went over the limit just before the cursor (what was typed or pasted last), or at
// the end when the cursor stands too early for that.
void keepWithinLimit(QPlainTextEdit* memo, int limit)
{
    const int excess = static_cast<int>(memo->toPlainText().size()) - limit;
    if (excess <= 0)
        return;
    QTextCursor cursor = memo->textCursor();
    // For example, with limit 100, 105 characters and the cursor at 60, the excess is 5 and
    // characters 55 to 60 are removed. With the cursor at 3, which is before the excess, end
    // becomes 105 and the last five characters go.
    const int end = cursor.position() >= excess ? cursor.position() : limit + excess;
    cursor.setPosition(end - excess);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    memo->setTextCursor(cursor);
}

} // namespace

OfficeEditDialog::OfficeEditDialog(QWidget* parent) : EditDialog(parent) {}

void OfficeEditDialog::setUpControls(QLabel* mode, QPushButton* ok, QPushButton* cancel, QPlainTextEdit* memo,
                                     QLineEdit* stamp)
{
    m_mode = mode;
    m_memo = memo;
    keepDesignedSize();
    mode->hide();
    // kNoteLength here resolves to the class's constant, 100. The removal fires textChanged again,
    // and that second call finds no excess and returns.
    connect(memo, &QPlainTextEdit::textChanged, memo, [memo] { keepWithinLimit(memo, kNoteLength); });
    if (stamp) {
        stamp->setReadOnly(true);
        // The base is painted in the window colour so that the read-only stamp looks grey.
        QPalette grey = stamp->palette();
        grey.setColor(QPalette::Base, grey.color(QPalette::Window));
        stamp->setPalette(grey);
    }
    setUpOkCancel(ok, cancel, [this] { btOKClick(); });
}

void OfficeEditDialog::setAction(const QString& word)
{
    m_mode->setText(word);
}

QString OfficeEditDialog::action() const
{
    return m_mode->text();
}

void OfficeEditDialog::clearFields()
{
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        // Clearing the line edit inside a date or spin box would blank that control's text, so
        // such edits are skipped.
        if (!qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) // a date edit's own line is not a field
            edit->clear();
    }
    m_memo->clear();
    clearOwnFields();
}

bool OfficeEditDialog::prepareEdit(int id)
{
    // The id is reset before the read, so a failed read leaves no record for "upravit" to save.
    m_id = 0;
    clearFields();
    bool found = false;
    if (!Acting::Run(QStringLiteral("CantObtainData"), [&] {
            fillLists();
            found = readRecord(id);
        }))
        return false;
    // A read that succeeds but finds no row is reported here with the same message key.
    if (!found) { // deleted meanwhile, e.g. by another user of a server database
        ShowError(Preloz("Dialogs", "CantObtainData"));
        return false;
    }
    m_id = id;
    return true;
}

void OfficeEditDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows requested by the program go on. A show sent by the window system, such as a
    // restore, keeps the fields untouched.
    if (event->spontaneous())
        return;
    translate();
    translateOkCancel();
    if (action() == kNew) {
        clearFields();
        m_id = 0;
        // The result is ignored: a new record is shown even if the lists could not be filled.
        Acting::Run(QStringLiteral("CantObtainData"), [this] { fillLists(); });
        newRecordShown();
    }
    fitAndCentre();
}

void OfficeEditDialog::btOKClick()
{
    if (const std::optional<LangKey> refusal = check()) {
        ShowError(Preloz(*refusal));
        if (QWidget* field = refusedField(*refusal))
            field->setFocus();
        return;
    }
    const QString word = action();
    // "upravit" without a prepared record has nothing to change.
    const bool change = word == kChange && m_id > 0;
    // On failure the dialog stays open with what the user typed; the save wrote nothing.
    if ((word == kNew || change) && !trySave([&] { save(change ? m_id : 0); }))
        return;
    accept();
}

void OfficeEditDialog::refill(QComboBox* list, const std::function<QList<NamedId>()>& read)
{
    Acting::Run(QStringLiteral("CantObtainData"), [&] { RefillKeepingChoice(list, read()); });
}

void OfficeEditDialog::runCodeList(const QString& command, QComboBox* list,
                                   const std::function<QList<NamedId>()>& read)
{
    // The code list's command runs first, and only then is the list refilled, so rows changed
    // there become choices.
    Commands::run(command);
    refill(list, read);
}

QString OfficeEditDialog::stampText(const QDateTime& savedAt)
{
    return savedAt.isValid() ? DateFormat::FormatDateTime(savedAt) : QString();
}

void FillChoiceList(QComboBox* combo, const QList<NamedId>& entries)
{
    // Each item's data is the row id, which ChosenId and ChooseId read back.
    combo->clear();
    for (const NamedId& entry : entries)
        combo->addItem(entry.name, entry.id);
    combo->setCurrentIndex(-1);
}

int ChosenId(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

void ChooseId(QComboBox* combo, int id)
{
    // findData gives -1 for an id the list lacks, so an unknown id leaves nothing chosen.
    combo->setCurrentIndex(id > 0 ? combo->findData(id) : -1);
}

void RefillKeepingChoice(QComboBox* combo, const QList<NamedId>& entries)
{
    const int id = ChosenId(combo);
    // The id and the name are both captured before FillChoiceList clears the combo.
    const QString name = combo->currentIndex() < 0 ? QString() : combo->currentText();
    FillChoiceList(combo, entries);
    const int index = id > 0 ? combo->findData(id) : -1;
    // For example, if row 4 was chosen as "Driver" and has been renamed "Chauffeur", the name no
    // longer matches and the first entry is chosen instead.
    if (index >= 0 && combo->itemText(index) == name)
        combo->setCurrentIndex(index);
    else
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}
