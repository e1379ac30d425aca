#pragma once

#include <memory>

#include <QHash>
#include <QList>

#include "gui/DocumentSlotControls.h"
#include "gui/EditDialog.h"
#include "refuelling/Vehicles.h"

class QLineEdit;

namespace Ui
{
class TfmVozidla;
}

// The vehicle management window, a record book: the list of vehicles, one vehicle's fields to
// edit, Save (a new vehicle, or the one loaded by Edit) as long work, Delete with the vehicle's
// records, Clear and Close. Enter anywhere saves and Esc closes. Closing it in any way reloads the
// main window's vehicles and its list.
class TfmVozidla : public EditDialog
{
    Q_OBJECT

public:
    enum Column { ColumnName = 0, ColumnPlate = 1, ColumnModelYear = 2 };

    explicit TfmVozidla(QWidget* parent = nullptr);
    ~TfmVozidla() override;

    // Reloads the list; with SameColWidth false the columns get their first widths again.
    void AktualizujSeznam(bool SameColWidth);
    // Every drop-down field without a choice gets its first entry.
    void OverComBo();

    // Which document slots changed since the fields were loaded.
    const DocumentChanges& documentChanges() const { return m_documentChanges; }

    // The vehicle loaded by Edit; 0 while the fields hold a new vehicle.
    int idupr() const { return m_idupr; }
    // The list's order: its column and whether it is reversed.
    int sortColumn() const { return m_sortColumn; }
    bool sortReverse() const { return m_sortReverse; }

public slots:
    void btUpravitClick();
    void btUlozitClick();
    void btSmazatClick();
    void btVycistitClick();
    void btZavritClick();
    void BitBtn1Click();
    // A header click chose the sort (SortableList turns it).
    void lvVozidlaColumnClick(int column, bool reversed);

public:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void translate();
    void fillCodeLists();
    // Below 0 when a comes before b in the current order.
    int lvVozidlaCompare(const Vehicles::ListItem& a, const Vehicles::ListItem& b) const;
    void showItems(int selectId);
    void sortItems();
    int selectedId() const;
    Vehicles::Fields fieldsOfWindow() const;
    void showFields(const Vehicles::Fields& fields);
    DocumentSlotControlSet slotControls() const;
    QLineEdit* editOf(Vehicles::Field field) const;
    // The bold mark of a failed check: the field's caption, or the engine size's own text.
    void setMark(QLineEdit* edit, bool bold);
    void emptyEdits(bool plainEditsToo);
    // Digits, the locale's decimal separator and "/" (a consumption given as two numbers).
    static bool acceptsConsumptionKey(const QString& typed);
    void FormClose();

    std::unique_ptr<Ui::TfmVozidla> m_ui;
    int m_idupr = 0;
    int m_sortColumn = ColumnName;
    bool m_sortReverse = false;
    QHash<QLineEdit*, QWidget*> m_marks;
    QList<Vehicles::ListItem> m_items;
    bool m_sortChosen = false; // a header click chose the order; reloads keep it
    DocumentChanges m_documentChanges;
};

// Shows the program's one vehicle window modally; it is made at the first use and kept for the
// run, so its purchase date stays what it last showed.
void ShowVehicleWindow();
