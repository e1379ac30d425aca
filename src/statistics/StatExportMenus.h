#pragma once

#include <functional>

#include <QObject>

#include "statistics/StatExports.h"

class QAction;
class QIODevice;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
struct ExportName;

// The export and print menus of the statistics window.
namespace Statistics
{

class StatChartMenu;

// What the menus read from the window: the page on top, the chart button (shown on the chart
// pages), the charts, and what a list's export writes (its rows or the brief report, the vehicle,
// the period and the moment); `settle` brings the figures to the period the dates show, before
// any item of the menus reads them.
struct StatExportSource {
    QTabWidget* pages = nullptr;
    QPushButton* chartButton = nullptr;
    const StatChartMenu* charts = nullptr;
    std::function<StatExportContent(StatList list)> content;
    std::function<void()> settle;
};

// The export menu under btExport (PopupMenu1: Excel, Word, TXT, HTML and PDF of the list on top,
// Word, TXT and PDF of the brief report) and the print menu under btTisk (PopupMenu3: the list or
// chart on top, the brief report). The files are written as long work into the export folder,
// then opened; a stopped export leaves no file.
class StatExportMenus : public QObject
{
    Q_OBJECT

public:
    StatExportMenus(QWidget* window, StatExportSource source);

    void setImages();
    void setCaptions();
    // The items a page offers, and the export menu's header named after its list.
    void followPage(int page);

    // The brief report's print: the preview on the page Statistics, nothing on any other page.
    void pmTiskStrucnaZpravaClick();

    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu3 = nullptr;
    QAction *pmStatistiky, *Excel1, *Word1, *TXT1, *HTML1, *PDF1, *pmStrucnaZprava, *Word2, *TXT2, *PDF2;
    QAction *pmTiskStatistiky, *pmTiskStrucnaZprava;

private:
    int page() const;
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
    void pmTiskStatistikyClick();
    // The statistics list or the brief report in the report preview.
    void previewReport(bool brief);
    // An export's file: `write` fills it on the worker with progress and Cancel, inside
    // WriteExport, which names the file, saves it whole, opens it and shows a failure with the
    // key `failureKey` (section "Dialogs"). A stop leaves no file and nothing to tell.
    void writeExport(const ExportName& name, const char* failureKey,
                     const std::function<void(QIODevice&)>& write);
    // The list or the brief report laid out and written as a PDF in the export folder.
    void exportPdf(StatList list, bool brief, const char* failureKey);
    // The list a page's TXT, HTML, Word, print and PDF read (CoExportovat): lvStat on the page
    // Statistics, lvHromStat on every other page.
    StatList CoExportovat() const;

    QWidget* m_window;
    StatExportSource m_source;
    // Whether the page left the Word items enabled; the export menu keeps them so only while a
    // program for Word documents is associated.
    bool m_word1OnPage = true;
    bool m_word2OnPage = true;
};

} // namespace Statistics
