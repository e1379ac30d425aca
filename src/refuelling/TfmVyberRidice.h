#pragma once

#include <memory>

#include <QDialog>

class QLabel;
class QLineEdit;
class QTreeWidgetItem;

namespace Ui
{
class TfmVyberRidice;
}

// The driver picker: every driver in a list, OK (Enter, a double click) or Cancel (Esc). The
// caller reads the selected row after OK: the driver's id is its last, hidden column (the fourth
// sub-item), the name its first column, a blank and its second. A header click sorts by that column (again:
// the other way round); the order is kept for the program's life.
class TfmVyberRidice : public QDialog
{
    Q_OBJECT

public:
    enum Column { ColumnFirstName = 0, ColumnSurname = 1, ColumnGroups = 2, ColumnBorn = 3, ColumnId = 4 };

    explicit TfmVyberRidice(QWidget* parent = nullptr);
    ~TfmVyberRidice() override;

    Ui::TfmVyberRidice* ui() const { return m_ui.get(); }

    int SortColumn = 0;
    bool SortReverse = false;

    void lvRidiciColumnClick(int column);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void sortItems();

    std::unique_ptr<Ui::TfmVyberRidice> m_ui;
};

// The program's one driver picker, made at its first use.
TfmVyberRidice& DriverPicker();

// Shows the picker; after OK with a selected row true, the driver's id and name.
bool ChooseDriver(int* id, QString* name);
// The same for an editor's driver fields: after OK the id into its hidden id label, the name into
// its name field; nothing changes otherwise.
void ChooseDriverInto(QLabel* idLabel, QLineEdit* nameField);
