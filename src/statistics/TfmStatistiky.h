#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

#include "statistics/StatExports.h"
#include "statistics/StatRows.h"

class QAction;
class QIODevice;
class QLabel;
class QWindow;
struct ExportName;
namespace Statistics
{
class StatChart;
}
class QMenu;
class QTimer;
class QTreeWidget;

namespace Ui
{
class TfmStatistiky;
}

// The statistics window: one vehicle's statistics and brief report, the overall statistics of all
// vehicles, the charts, the comparisons and the drivers' history on six pages over a date range.
// It only shows what the builders return; it is made once for the run and prepared at every
// showing. The figures are read and computed as long work (gui/LongWork) and the exports written
// so, with progress and Cancel; the window shows its frame first and fills its start page once it
// is on the screen. A stopped computation leaves its page empty, a stopped export no file.
class TfmStatistiky : public QDialog
{
    Q_OBJECT

public:
    // The page the window opens on (lblExtra "0", "1", "2").
    enum class StartPage { Statistics = 0, VehicleComparison = 1, DriverComparison = 2 };
    // Page indexes of PageControl1 (they differ from the TabSheet numbers).
    enum Page { PageStatistics, PageOverall, PageCharts, PageVehicles, PageDrivers, PageHistory };

    explicit TfmStatistiky(QWidget* parent = nullptr);
    ~TfmStatistiky() override;
    Ui::TfmStatistiky* ui() const { return m_ui.get(); }

    // Before show().
    void setStartPage(StartPage page);

    void AktualizujStatistiky();
    void AktualizujHromadneStatistiky();
    void AktualizujHistoriiRidicu();
    // The chart pages draw through these; their charts come with the chart builders.
    void cboGrafSelect();
    void cboGrafPorovnaniSelect();
    void cboGrafPorovnani2Select();

    // The brief report's print: the preview on the page Statistics, nothing on any other page.
    void pmTiskStrucnaZpravaClick();

    // The rows and the brief report the statistics list shows, for the exports.
    const std::vector<Statistics::StatRow>& statisticsRows() const { return m_statRows; }
    const QStringList& briefReport() const { return m_brief; }
    // The driver the third chart page compares the vehicles of; none for all drivers.
    std::optional<int> comparedDriver() const { return m_comparedDriver; }
    // The window is showing and its start page waits for its first figures.
    bool awaitingFigures() const { return m_figuresAwaited && isVisible(); }
    // A change of the dates waits to settle before the page is computed for it.
    bool rangeSettling() const;

    // The chart of the active chart page (Graf, GrafPorovnani or GrafPorovnani2).
    Statistics::StatChart* GrafObj = nullptr;
    Statistics::StatChart* chartOf(int page) const;

    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction *pmStatistiky, *Excel1, *Word1, *TXT1, *HTML1, *PDF1, *pmStrucnaZprava, *Word2, *TXT2, *PDF2;
    QAction *pmTiskStatistiky, *pmTiskStrucnaZprava;
    QMenu* PopupMenu2 = nullptr;
    QAction *Zmenittyp1, *Vzhled3D1, *Legenda1, *UlozitJako1, *KopirovatDoSchr1, *BMP1, *WMF1, *EMF1,
        *Popisy1;
    QAction *Zobrazit1, *Pruhledne1, *StylZobrazeni1, *Nazev1, *Procenta1, *Hodnota1, *NazevProcenta1,
        *NazevHodnota1, *Legenda2;

    bool ZobrazujemeForm = false;
    bool NicNenacitat = false;
    bool HlaskaONadrziZobrazena = false;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    void btGrafClick();
    void PopupMenu2Popup();
    void PopupMenu1Popup();
    void PopupMenu3Popup();
    void TXT1Click();
    void HTML1Click();
    void PDF1Click();
    void TXT2Click();
    void PDF2Click();
    void Excel1Click();
    void Word1Click();
    void Word2Click();
    // The statistics list or the brief report in the report preview.
    void previewReport(bool brief);
    // An export's file: `write` fills it on the worker with progress and Cancel, inside
    // WriteExport, which names the file, saves it whole, opens it and shows a failure with the
    // key `failureKey` (section "Dialogs"). A stop leaves no file and nothing to tell.
    void writeExport(const ExportName& name, const char* failureKey,
                     const std::function<void(QIODevice&)>& write);
    // The list or the brief report laid out and written as a PDF in the export folder.
    void exportPdf(Statistics::StatList list, bool brief, const char* failureKey);
    // The list a page's TXT, HTML, Word, print and PDF read (CoExportovat): lvStat on the page
    // Statistics, lvHromStat on every other page.
    Statistics::StatList CoExportovat() const;
    // The rows of a list (or the brief report), the vehicle, the period and the moment.
    Statistics::StatExportContent exportContent(Statistics::StatList list) const;
    void makeChartMenu();
    void Zobrazit1Click();
    void Legenda1Click();
    void UlozitJako1Click();
    void pmTiskStatistikyClick();
    void fillChartCombos();
    void fillFilterCombos();
    void setCaptions();
    void setImages();
    // The least size that shows every text whole, the same on every page.
    void fitSize();
    // The columns' shares of the room each list has, a column of values at least as wide as its
    // widest cell.
    void applyColumnWidths();
    void applyColumnWidths(QTreeWidget* list);
    void computePage(int page);
    // The start page's figures follow once the window is on the screen (its first expose).
    void awaitFigures();
    void fillAwaitedPage();
    // Reads and computes a page's figures on the worker: true when the work has ended. Stopped
    // (Cancel, the end of the program), it shows nothing of them and empties the page; when the
    // work cannot reach the database, the error is shown. The work gets the tank notice's flag of
    // this opening (HlaskaONadrziZobrazena), which it sets when it adds that notice; it counts once
    // the work has ended.
    bool computeFigures(int page, const std::function<void(bool& tankNoticeShown)>& work);
    // Empties a page: its list and the rows the exports read, or its chart.
    void clearPage(int page);
    int vehicleId() const;
    void showNotices(const std::vector<Statistics::Notice>& notices);
    void fillList(QTreeWidget* list, const std::vector<Statistics::StatRow>& rows, int columns);

    std::unique_ptr<Ui::TfmStatistiky> m_ui;
    std::vector<Statistics::StatRow> m_statRows;
    std::vector<Statistics::StatRow> m_overallRows;
    std::vector<Statistics::StatRow> m_historyRows;
    QStringList m_brief;
    // Per list, the width each column's widest cell needs (0 for a column of labels).
    QHash<const QTreeWidget*, QList<int>> m_cellWidths;
    // The chart choices an empty range replaced by "---", restored when the range is valid again.
    int m_savedGraf = -1;
    int m_savedGrafPorovnani = -1;
    Statistics::StatChart* m_charts[3] = {};
    // Whether the page left the Word items enabled; the export menu keeps them so only while a
    // program for Word documents is associated.
    bool m_word1OnPage = true;
    bool m_word2OnPage = true;
    // The save dialog's filter entry chosen last in this run.
    int m_chartFileType = 0;
    std::optional<int> m_comparedDriver; // the driver chosen with BitBtn1
    bool m_figuresAwaited = false;
    // Runs once the dates have stayed unchanged for a moment (dtpDatumOdChange).
    QTimer* m_rangeSettle = nullptr;
    QPointer<QWindow> m_exposeWatched; // the window whose first expose fills the start page
};

// The program's one statistics window, made at its first use.
TfmStatistiky& StatisticsWindow();
// Opens it on a start page for the main window's current vehicle (its commands ask for one first).
void ShowStatistics(TfmStatistiky::StartPage page);
