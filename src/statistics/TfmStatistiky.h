#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QDialog>
#include <QStringList>

#include "statistics/StatExports.h"
#include "statistics/StatListPages.h"
#include "statistics/StatRows.h"

namespace Ui
{
class TfmStatistiky;
}

namespace Statistics
{
class StatChart;
class StatChartMenu;
class StatChartPages;
class StatExportMenus;
class StatPageFigures;
class StatFilterFields;
} // namespace Statistics

// The statistics window: one vehicle's statistics and brief report, the overall statistics of all
// vehicles, the charts, the comparisons and the drivers' history on six pages over a date range.
// It only shows what the builders return; it is made once for the run and prepared at every
// showing. The figures are read and computed as long work (gui/LongWork) and the exports written
// so, with progress and Cancel; the window shows its frame first and fills its start page once it
// is on the screen. A stopped computation leaves its page empty, a stopped export no file.
// The window keeps its form, its reactions and the order of their steps; the filters, the list
// pages, the chart pages, the charts with their menu, the export and print menus and the long work
// of the figures are parts of their own.
class TfmStatistiky : public QDialog
{
    Q_OBJECT

public:
    // The page the window opens on (lblExtra "0", "1", "2").
    enum class StartPage { Statistics = 0, VehicleComparison = 1, DriverComparison = 2 };
    // Page indexes of PageControl1 (they differ from the TabSheet numbers).
    using Page = Statistics::StatPage;
    using enum Statistics::StatPage;

    explicit TfmStatistiky(QWidget* parent = nullptr);
    ~TfmStatistiky() override;

    // Before show().
    void setStartPage(StartPage page);

    void AktualizujStatistiky();
    void AktualizujHromadneStatistiky();
    void AktualizujHistoriiRidicu();
    // The chart pages draw through these; their charts come with the chart builders.
    void cboGrafSelect();
    void cboGrafPorovnaniSelect();
    void cboGrafPorovnani2Select();

    // The rows and the brief report the statistics list shows, for the exports.
    const std::vector<Statistics::StatRow>& statisticsRows() const
    {
        return m_lists->rows(Statistics::StatList::Vehicle);
    }
    const QStringList& briefReport() const { return m_lists->brief(); }
    // The driver the third chart page compares the vehicles of; none for all drivers.
    std::optional<int> comparedDriver() const;
    // The window is showing and its start page waits for its first figures.
    bool awaitingFigures() const;
    // A change of the dates waits to settle before the page is computed for it.
    bool rangeSettling() const;

    // The charts with their menu (PopupMenu2), and the export and print menus (PopupMenu1,
    // PopupMenu3).
    Statistics::StatChartMenu& chartMenu() const { return *m_charts; }
    Statistics::StatExportMenus& exportMenus() const { return *m_exports; }
    // The chart of a chart page; none on a list page.
    Statistics::StatChart* chartOf(int page) const;

    bool ZobrazujemeForm = false;
    bool NicNenacitat = false;
    bool HlaskaONadrziZobrazena = false;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void PageControl1Change(int page, bool compute = true);
    void dtpDatumOdChange();
    // The range as the dates give it now: the pages' controls follow a valid or an empty range,
    // and with `compute` the current page is computed for it.
    void applyRange(bool compute);
    // Applies a change of the dates that has not settled yet, before what reads the figures or
    // computes them anew: with `compute` the current page is computed for the new range (what
    // follows only reads the figures), without it the caller computes.
    void settleRange(bool compute);
    void filterSelect();
    void BitBtn1Click();
    void BitBtn2Click();
    void btNapovedaClick();
    // The chart button's press: whether its menu opens (a chart is chosen on the page).
    bool chartMenuOpens();
    // The rows of a list (or the brief report), the vehicle, the period and the moment.
    Statistics::StatExportContent exportContent(Statistics::StatList list) const;
    void setCaptions();
    void setImages();
    // The least size that shows every text whole, the same on every page.
    void fitSize();
    void computePage(int page);
    // Empties a page: its list and the rows the exports read, or its chart.
    void clearPage(int page);
    int vehicleId() const;

    std::unique_ptr<Ui::TfmStatistiky> m_ui;
    std::unique_ptr<Statistics::StatListPages> m_lists;
    Statistics::StatPageFigures* m_figures = nullptr;
    Statistics::StatFilterFields* m_filters = nullptr;
    Statistics::StatChartMenu* m_charts = nullptr;
    Statistics::StatExportMenus* m_exports = nullptr;
    std::unique_ptr<Statistics::StatChartPages> m_chartPages;
};

// The program's one statistics window, made at its first use.
TfmStatistiky& StatisticsWindow();
// Opens it on a start page for the main window's current vehicle (its commands ask for one first).
void ShowStatistics(TfmStatistiky::StartPage page);
