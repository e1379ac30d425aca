#pragma once

#include <functional>

#include <QObject>

class QAction;
class QChartView;
class QMenu;
class QWidget;

// The charts of the statistics window's three chart pages and their pop-up menu.
namespace Statistics
{

class StatChart;

// A named item of one of the statistics window's pop-up menus, its caption set later.
QAction* AddStatMenuItem(QMenu* menu, const char* name, bool checkable = false);
// Connects a choice of `item` to `reaction` (for `context`'s life), `settle` first when given: the
// window's figures follow the dates as they show when the item is chosen.
void OnStatMenuChoice(QAction* item, QObject* context, const std::function<void()>& settle,
                      std::function<void()> reaction);

// The charts of the pages Charts, Vehicle comparison and Driver comparison, and the chart menu
// (PopupMenu2): chart type, 3D, legend, save as, copy to the clipboard and the marks. The menu acts
// on the chart of the chart page last on top (GrafObj); a click on a chart toggles its marks, a
// double click its legend.
class StatChartMenu : public QObject
{
    Q_OBJECT

public:
    // The menu belongs to `window`, which the save dialog is shown over. `settle` brings the charts
    // to the period the window's dates show, before any item of the menu acts on a chart.
    StatChartMenu(QWidget* window, QChartView* charts, QChartView* vehicles, QChartView* drivers,
                  std::function<void()> settle);

    // The chart of a chart page (StatPage); none on a list page.
    StatChart* chartOf(int page) const;
    // A chart page on top makes its chart the one the menu acts on; a list page leaves it.
    void activate(int page);
    // Empties the chart of a chart page.
    void clear(int page);

    // The chart of the active chart page (Graf, GrafPorovnani or GrafPorovnani2).
    StatChart* GrafObj = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction *Zmenittyp1, *Vzhled3D1, *Legenda1, *UlozitJako1, *KopirovatDoSchr1, *BMP1, *WMF1, *EMF1,
        *Popisy1;
    QAction *Zobrazit1, *Pruhledne1, *StylZobrazeni1, *Nazev1, *Procenta1, *Hodnota1, *NazevProcenta1,
        *NazevHodnota1, *Legenda2;

private:
    void buildMenu();
    void PopupMenu2Popup();
    void Zobrazit1Click();
    void Legenda1Click();
    void UlozitJako1Click();

    // Connects an item of the menu: the charts are settled first.
    void onChoice(QAction* item, std::function<void()> reaction);

    QWidget* m_window;
    std::function<void()> m_settle;
    StatChart* m_charts[3] = {};
    // The save dialog's filter entry chosen last in this run.
    int m_chartFileType = 0;
};

} // namespace Statistics
