#pragma once

#include <array>
#include <functional>

#include <QTreeView>

#include "core/MainListMode.h"
#include "gui/ColumnLayout.h"
#include "gui/SortableList.h"
#include "refuelling/MainList.h"
#include "refuelling/MainListFilter.h"

class QComboBox;
class QLabel;
class QMenu;
class DropDownCombo;

namespace Refuelling
{

class MainListModel;
class VehicleLogState;

// The main window's controls that the list works with.
struct MainListFrame {
    QWidget* window = nullptr;    // where F5 and Enter act
    QComboBox* cboAuto = nullptr; // its items carry their vehicle ids as data
    DropDownCombo* cboRok = nullptr;
    QComboBox* cboMesic = nullptr;
    std::array<QLabel*, 3> panels{}; // summary, fidelity points, number of rows
    // The filter tool button's picture: a filter or check shown, or the plain list.
    std::function<void(bool filtered)> showFilterMark;
    QMenu* popup = nullptr; // PopupMenu1, opened on the list
};

// The main refuelling list VSTS: the refuellings of the vehicle chosen in cboAuto, for the
// period of cboRok and cboMesic, in the normal mode or one of the checks, with the summary in
// the status bar. Asks its vehicle log for the loads with what the combos choose, shows its
// rows through the model and its figures in the panels, sorts, and answers the log's reloads.
class MainListView : public QTreeView
{
    Q_OBJECT

public:
    // The log lives longer than the view.
    explicit MainListView(VehicleLogState& log, QWidget* parent = nullptr);
    ~MainListView() override;

    VehicleLogState& log() const { return m_log; }

    // Connects the combos, the status panels and the keys of the main window.
    void attach(const MainListFrame& frame);

    MainListModel* listModel() const { return m_model; }
    ColumnLayout& columnLayout() { return m_sorting->layout(); }

    // The nine columns with their captions in the current language and units, designed widths.
    void VytvorSloupceVST();
    // Loads the list of the current vehicle in a mode: normal, tank-volume check or suspicious
    // refuellings (at the log's deviation); a failure is shown with the standard error text.
    void AktualizujSeznamVST(MainListMode mode = MainListMode::Normal);
    // Loads the suspicious refuellings with this deviation (percent), kept for the reloads.
    void showSuspiciousRefuellings(int deviation);
    // Shows a filtered load: its rows in the stored sort, their prices per litre in that order
    // (the log's filteredPricesPerLitre()), the summary and count, the filtered mode and the
    // filter mark; the list takes the focus.
    void showFilteredList(FilteredList filtered);
    // The focused row's refuelling (0 when no row has the focus) and the selected rows' ones, in
    // the list's order.
    int focusedId() const;
    QList<int> selectedIds() const;
    // Sorts by the stored sort ([SloupceTankovaniRazeni]); an unknown direction keeps the order.
    void applyStoredSort();
    // The screen point where the pop-up menu was last opened.
    QPoint popupPoint() const { return m_popupPoint; }
    // The screen rectangle of the row under that point, the list's whole width.
    QRect popupRow() const { return m_popupRow; }
    // The texts of the year and month choices (cboRok, cboMesic) that the exports name.
    QString yearText() const;
    QString monthText() const;
    // The year and month chosen (0 each for all).
    ListPeriod period() const;

private:
    int currentVehicleId() const; // cboAuto's item data; 0 without a vehicle
    // Shows the log's figures of a load or change: the summary, the count and the points.
    void showFigures(MainListMode check);
    void showChange();
    void cboAutoSelect();
    void cboRokDropDown();
    void cboRokSelect(int index);
    void cboMesicSelect(int index);
    void showFilterMark(bool filtered);
    void VSTSContextMenu(const QPoint& position);

    VehicleLogState& m_log;
    MainListModel* m_model;
    SortableList* m_sorting;
    MainListFrame m_frame;
    QPoint m_popupPoint;
    QRect m_popupRow;
};

} // namespace Refuelling
