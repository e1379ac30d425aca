#pragma once

#include <functional>
#include <memory>

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/PickedId.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class SortableList;

namespace Ui
{
class RecordPicker;
}

// Pickers: a modal list from which one record is chosen into a dialog's fields.

// One record of a picker's list: the texts of its columns and its id.
struct PickerRow {
    QStringList cells;
    int id = 0;
};

// What makes a picker the one it is: its names, its texts (section "Other") and its rows.
struct PickerKind {
    QString windowName;                     // the window's object name
    QString listName;                       // the list's object name
    QString titleKey;                       // the caption
    QList<QString> captionKeys;             // one per shown column
    QList<int> columnWidths;                // one per shown column, set at each showing
    int width = 640;                        // the window's first width
    std::function<QList<PickerRow>()> read; // throws on a failed read
};

// A picker: every record in a list, OK (Enter, a double click) or Cancel (Esc); typing in the
// list goes to the first row that begins so. OK takes the row that shows as current (the first
// as the list gets the keyboard), and nothing while none does. The rows are read again at each
// showing, in the sort kept for the program's life: by the first column until a header is
// clicked (a click sorts by that column, again: the other way round; texts with only a–z folded
// with A–Z). A showing shows no sort arrow until the next click.
class RecordPicker : public QDialog
{
    Q_OBJECT

public:
    RecordPicker(PickerKind kind, QWidget* parent);
    ~RecordPicker() override;

    QTreeWidget* list() const;
    SortableList& sorting() const { return *m_sorting; }

    // The row chosen: the picker shown modally, OK pressed and a row selected; nullptr otherwise.
    const QTreeWidgetItem* choose();
    // The same as the record's id and the texts of its columns; false when nothing was chosen.
    bool choose(int* id, QStringList* cells);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();

    std::unique_ptr<Ui::RecordPicker> m_ui;
    PickerKind m_kind;
    SortableList* m_sorting;
};

// A picker's choice into a dialog's id of the person and its name field; both stay as they were
// when nothing is chosen.
void ChooseInto(const std::function<bool(int* id, QString* name)>& choose, PickedId* picked,
                QLineEdit* nameField);
