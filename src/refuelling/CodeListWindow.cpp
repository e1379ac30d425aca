#include "refuelling/CodeListWindow.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "core/Helpers.h"
#include "core/IconTable.h"
#include "core/ListLook.h"
#include "core/MessageBoxes.h"
#include "core/Settings.h"
#include "core/TextAid.h"

namespace
{

constexpr int kNameColumnWidth = 220;

// A control whose own keys edit text: Del there removes a character, never a record.
bool editsText(const QWidget* widget)
{
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    return (combo && combo->isEditable()) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

} // namespace

void RecordListDialog::btZavritClick()
{
    accept();
}

void RecordListDialog::previewKeys()
{
    PreviewKeys(this, this);
}

bool RecordListDialog::refusesKey(QObject*, const QKeyEvent*)
{
    return false;
}

bool RecordListDialog::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::KeyRelease)
        return QDialog::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) // a drop-down list or calendar keeps its own keys
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!press) {
        // The release reaches the control that has the focus; the window reacts once.
        if (key->key() == Qt::Key_Delete && !key->isAutoRepeat() && widget == focusWidget() &&
            !editsText(widget)) {
            btSmazatClick();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (AnswerEnterEsc(
            key, [this] { btUlozitClick(); }, [this] { btZavritClick(); }))
        return true;
    if (refusesKey(watched, key))
        return true;
    return QDialog::eventFilter(watched, event);
}

void RecordListDialog::translateButtons(QPushButton* edit, QPushButton* save, QPushButton* remove,
                                        QPushButton* close)
{
    edit->setText(Preloz("Buttons", "Edit"));
    save->setText(Preloz("Buttons", "Save"));
    remove->setText(Preloz("Buttons", "Delete"));
    close->setText(Preloz("Buttons", "Close"));
    edit->setIcon(AppIcon(8));
    save->setIcon(AppIcon(11));
    remove->setIcon(AppIcon(12));
}

int RecordListDialog::selectedId(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? 0 : items.first()->data(0, Qt::UserRole).toInt();
}

NameListWindow::NameListWindow(CodeLists::Table table, Texts texts, QWidget* parent)
    : RecordListDialog(parent), m_table(table), m_texts(texts)
{
}

void NameListWindow::setControls(const Controls& controls)
{
    m_c = controls;
    m_c.list->setColumnCount(1);
    m_c.list->setColumnWidth(0, kNameColumnWidth);
    m_c.list->header()->setStretchLastSection(false); // the column keeps the width it is given
    m_c.name->setMaxLength(50);
    connect(m_c.list, &QTreeWidget::itemDoubleClicked, this, [this] { btUpravitClick(); });
    connect(m_c.edit, &QPushButton::clicked, this, &NameListWindow::btUpravitClick);
    connect(m_c.save, &QPushButton::clicked, this, &NameListWindow::btUlozitClick);
    connect(m_c.remove, &QPushButton::clicked, this, &NameListWindow::btSmazatClick);
    connect(m_c.close, &QPushButton::clicked, this, &NameListWindow::btZavritClick);
    previewKeys();
}

void NameListWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    ApplyListLook(m_c.list, false);
    clearFields();
    idupr = 0;
    setWindowTitle(Preloz(m_texts.caption));
    m_c.nameLabel->setText(Preloz(m_texts.nameLabel));
    if (m_c.noteLabel)
        m_c.noteLabel->setText(Preloz(m_texts.noteLabel));
    translateButtons(m_c.edit, m_c.save, m_c.remove, m_c.close);
    AktualizujSeznam(false);
}

void NameListWindow::clearFields()
{
    m_c.name->clear();
    if (m_c.note)
        m_c.note->clear();
}

void NameListWindow::AktualizujSeznam(bool SameColWidth)
{
    m_c.list->setHeaderLabels({Preloz("Other", "colName")});
    m_c.list->clear();
    const QList<CodeLists::Entry> entries = readOrShow([this] { return CodeLists::ReadList(db(), m_table); });
    for (const CodeLists::Entry& entry : entries) {
        auto* item = new QTreeWidgetItem(m_c.list, {entry.name});
        item->setData(0, Qt::UserRole, entry.id);
    }
    if (!SameColWidth)
        m_c.list->setColumnWidth(0, kNameColumnWidth);
}

void NameListWindow::btUpravitClick()
{
    const int id = selectedId(m_c.list);
    if (id < 1)
        return;
    const std::optional<CodeLists::Entry> entry =
        readOrShow([this, id] { return CodeLists::ReadEntry(db(), m_table, id); });
    if (!entry)
        return;
    idupr = id;
    m_c.name->setText(entry->name);
    if (m_c.note)
        m_c.note->setPlainText(entry->note);
    m_c.name->setFocus();
}

void NameListWindow::btUlozitClick()
{
    const QString name = m_c.name->text();
    if (name.trimmed().isEmpty())
        return;
    std::optional<CodeLists::Refusal> refusal;
    try {
        refusal = CodeLists::Save(db(), m_table, idupr, name, m_c.note ? m_c.note->toPlainText() : QString());
    } catch (const std::exception& e) {
        ShowStandardError("CantSaveData", e); // the fields keep what was typed
        return;
    }
    if (refusal) {
        ShowError(refusal->text());
        m_c.name->setFocus();
        return;
    }
    clearFields();
    idupr = 0;
    AktualizujSeznam(true);
}

void NameListWindow::btSmazatClick()
{
    const int id = selectedId(m_c.list);
    if (id < 1 || !ConfirmDeletion())
        return;
    // Whatever happens now, the next Save adds a new row.
    idupr = 0;
    std::optional<CodeLists::Refusal> refusal;
    try {
        refusal = CodeLists::Delete(db(), m_table, id);
    } catch (const std::exception& e) {
        ShowStandardError("CantDelRecord", e);
        return;
    }
    if (refusal) {
        ShowError(refusal->text());
        return;
    }
    AktualizujSeznam(true);
}
