#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QTreeView>

#include "core/VehicleStatus.h"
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
// the status bar. Loads, sorts and keeps the current vehicle's status.
class MainListView : public QTreeView
{
    Q_OBJECT

public:
    explicit MainListView(QWidget* parent = nullptr);
    ~MainListView() override;

    // Connects the combos, the status panels and the keys of the main window.
    void attach(const MainListFrame& frame);

    MainListModel* listModel() const { return m_model; }
    ColumnLayout& columnLayout() { return m_sorting->layout(); }

    // The nine columns with their captions in the current language and units, designed widths.
    void VytvorSloupceVST();
    // Loads the list of the current vehicle: normal, tank-volume check or suspicious refuellings.
    void AktualizujSeznamVST(bool OveritNadrz, bool PodezreleSpotreby);
    // Loads the suspicious refuellings with this deviation (percent), kept for the reloads.
    void showSuspiciousRefuellings(int deviation);
    // The deviation of the suspicious-refuellings check (30 until one is asked).
    int suspiciousDeviation() const { return m_suspiciousDeviation; }
    // Loads it again in its mode; a filtered list comes back unfiltered.
    void reloadInMode();
    // One refuelling was added, changed or deleted: the list without a check shows it from the
    // rows it holds, reading only that refuelling; any other list reloads in its mode.
    void refuellingChanged(int id);
    // Shows a filtered load: its rows in the stored sort, their prices per litre in that order
    // (filteredPricesPerLitre()), the summary and count, the filtered mode and the filter mark;
    // the list takes the focus.
    void showFilteredList(FilteredList filtered);
    // The price per litre of each row of the last filtered list, in its order; kept through the
    // normal reloads until the next filtered load.
    const QList<double>& filteredPricesPerLitre() const { return m_filteredPrices; }
    // The price per litre of each row the list shows, in its order, whatever its mode.
    QList<double> shownPricesPerLitre() const;
    // The two status routines; they throw DatabaseError.
    void VypoctiRychlouSpotrebu(int vehicleId);
    // While the returned guard lives, VypoctiRychlouSpotrebu reads each vehicle's status only the
    // first time it is asked for it: for the start-up's checks of each vehicle in turn, several of
    // which ask for the same vehicle's status while nothing can change it. They read the
    // odometers alone: the average over the whole log (quickConsumption, 0 meanwhile) is shown
    // by nothing before the list's load that follows, which computes its vehicle's from its own
    // read, and it alone would read every refuelling of each vehicle.
    [[nodiscard]] std::shared_ptr<void> readStatusOncePerVehicle();
    void NactiDataPosledniVymenyTacho(int vehicleId);
    const VehicleStatus& vehicleStatus() const { return m_status; }
    // Every refuelling of that vehicle as the list holds them, current with each load and change;
    // nullptr when the list holds no log of it.
    const VehicleLog* heldLog(int vehicleId) const
    {
        return vehicleId > 0 && m_log.vehicleId == vehicleId ? &m_log : nullptr;
    }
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
    MainListRequest request(ListCheck check) const;
    // Shows a load's figures: the status values, the summary, the count and the points.
    void showFigures(const MainListData& data, ListCheck check);
    OdometerChange lastOdometerChange() const; // as the status holds it
    void readStatus(int vehicleId);            // VypoctiRychlouSpotrebu's reading
    void cboAutoSelect();
    void cboRokDropDown();
    void cboRokSelect(int index);
    void cboMesicSelect(int index);
    void showFilterMark(bool filtered);
    void VSTSContextMenu(const QPoint& position);

    MainListModel* m_model;
    SortableList* m_sorting;
    MainListFrame m_frame;
    QPoint m_popupPoint;
    QRect m_popupRow;
    VehicleStatus m_status;
    VehicleLog m_log; // the current vehicle's, as the last load read it
    // The statuses read while readStatusOncePerVehicle holds, by vehicle; none while it does not.
    std::optional<std::map<int, VehicleStatus>> m_statusOnce;
    int m_suspiciousDeviation = 30;
    QList<double> m_filteredPrices;
};

} // namespace Refuelling
