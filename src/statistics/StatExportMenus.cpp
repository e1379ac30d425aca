/*
 * Builds the statistics window's export menu (PopupMenu1) and print menu (PopupMenu3) and routes
 * each item to its handler through OnStatMenuChoice, together with the source's settle callback.
 * The handlers read the page on top and the StatExportContent of a list through StatExportSource.
 * Each then writes a file through writeExport, or lays out and previews or prints a report with
 * Acting::Run as long work. followPage enables the items a page offers and records which Word
 * items it allows; PopupMenu1Popup combines that with whether Word is associated each time the
 * menu opens. PopupMenu3Popup renames the statistics print item after the chart or list on top.
 */
#include "statistics/StatExportMenus.h"

#include <optional>
#include <utility>

#include <QDialog>
#include <QMenu>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>

#include "core/Errors.h"
#include "core/LongOperation.h"
#include "gui/Acting.h"
#include "gui/DesktopPrograms.h"
#include "gui/ExportWriting.h"
#include "gui/IconTable.h"
#include "gui/LongWork.h"
#include "gui/Platform.h"
#include "gui/ReportPrinting.h"
#include "output/DocxWriter.h"
#include "output/ExportFiles.h"
#include "output/ReportRenderer.h"
#include "output/TextExport.h"
#include "output/XlsxWriter.h"
#include "statistics/StatChart.h"
#include "statistics/StatChartMenu.h"
#include "statistics/StatListPages.h"
#include "statistics/StatOfficeExports.h"
#include "statistics/StatReport.h"

namespace Statistics
{

StatExportMenus::StatExportMenus(QWidget* window, StatExportSource source)
    : QObject(window), m_window(window), m_source(std::move(source))
{
    PopupMenu1 = new QMenu(window);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The menu reads: a header, the five formats of the list, the brief report's header, then its
    // three formats, with separators between the groups.
    pmStatistiky = AddStatMenuItem(PopupMenu1, "pmStatistiky");
    PopupMenu1->addSeparator();
    Excel1 = AddStatMenuItem(PopupMenu1, "Excel1");
    Word1 = AddStatMenuItem(PopupMenu1, "Word1");
    TXT1 = AddStatMenuItem(PopupMenu1, "TXT1");
    HTML1 = AddStatMenuItem(PopupMenu1, "HTML1");
    PDF1 = AddStatMenuItem(PopupMenu1, "PDF1");
    PopupMenu1->addSeparator();
    pmStrucnaZprava = AddStatMenuItem(PopupMenu1, "pmStrucnaZprava");
    PopupMenu1->addSeparator();
    Word2 = AddStatMenuItem(PopupMenu1, "Word2");
    TXT2 = AddStatMenuItem(PopupMenu1, "TXT2");
    PDF2 = AddStatMenuItem(PopupMenu1, "PDF2");
    // The two headers are made bold and get no handler in the table below.
    for (QAction* header : {pmStatistiky, pmStrucnaZprava}) {
        QFont font = header->font();
        font.setBold(true);
        header->setFont(font);
    }
    PopupMenu3 = new QMenu(window);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    pmTiskStatistiky = AddStatMenuItem(PopupMenu3, "pmTiskStatistiky");
    pmTiskStrucnaZprava = AddStatMenuItem(PopupMenu3, "pmTiskStrucnaZprava");

    connect(PopupMenu3, &QMenu::aboutToShow, this, &StatExportMenus::PopupMenu3Popup);
    // FollowDesktopPrograms gets the same two program identifiers that PopupMenu1Popup checks,
    // with that check as its callback.
    FollowDesktopPrograms(PopupMenu1,
                          {QStringLiteral("Excel.Application"), QStringLiteral("Word.Application")},
                          [this] { PopupMenu1Popup(); });
    // Each action is paired with a pointer to its member handler. The init-capture copies the
    // binding, so each connection keeps its own handler after the loop.
    const std::pair<QAction*, void (StatExportMenus::*)()> items[] = {
        {Excel1, &StatExportMenus::Excel1Click},
        {Word1, &StatExportMenus::Word1Click},
        {TXT1, &StatExportMenus::TXT1Click},
        {HTML1, &StatExportMenus::HTML1Click},
        {PDF1, &StatExportMenus::PDF1Click},
        {Word2, &StatExportMenus::Word2Click},
        {TXT2, &StatExportMenus::TXT2Click},
        {PDF2, &StatExportMenus::PDF2Click},
        {pmTiskStatistiky, &StatExportMenus::pmTiskStatistikyClick},
        {pmTiskStrucnaZprava, &StatExportMenus::pmTiskStrucnaZpravaClick}};
    for (const auto& [item, handler] : items)
        OnStatMenuChoice(item, this, m_source.settle, [this, handler = handler] { (this->*handler)(); });
}

int StatExportMenus::page() const
{
    // The tab widget's current index is compared against the Page constants throughout.
    return m_source.pages->currentIndex();
}

void StatExportMenus::setImages()
{
    Excel1->setIcon(AppIcon(25));
    Word1->setIcon(AppIcon(27));
    // The Word, TXT and PDF items of the list and of the brief report share their icons.
    Word2->setIcon(AppIcon(27));
    TXT1->setIcon(AppIcon(28));
    TXT2->setIcon(AppIcon(28));
    HTML1->setIcon(AppIcon(29));
    PDF1->setIcon(AppIcon(56));
    PDF2->setIcon(AppIcon(56));
}

void StatExportMenus::setCaptions()
{
    Excel1->setText(QStringLiteral("Excel"));
    Word1->setText(QStringLiteral("Word"));
    Word2->setText(QStringLiteral("Word"));
    TXT1->setText(QStringLiteral("TXT"));
    TXT2->setText(QStringLiteral("TXT"));
    HTML1->setText(QStringLiteral("HTML"));
    PDF1->setText(QStringLiteral("PDF"));
    PDF2->setText(QStringLiteral("PDF"));
    // The headers end in a colon; the print items use the same texts without one.
    pmStatistiky->setText(Dlg("dlgStatStatistics") + QLatin1Char(':'));
    pmStrucnaZprava->setText(Dlg("dlgStatBriefReport") + QLatin1Char(':'));
    pmTiskStatistiky->setText(Dlg("dlgStatStatistics"));
    pmTiskStrucnaZprava->setText(Dlg("dlgStatBriefReport"));
}

void StatExportMenus::followPage(int page)
{
    // The brief report belongs to the page Statistics; chart pages have none to print.
    pmTiskStrucnaZprava->setEnabled(page == PageStatistics);
    pmTiskStatistiky->setEnabled(true);
    switch (page) {
    case PageStatistics:
    case PageOverall:
        // Statistics enables every file item. Overall enables the list's items but not the brief
        // report's, so on Overall with Word associated, Word1 opens enabled and Word2 disabled.
        // Excel1 is left to PopupMenu1Popup.
        for (QAction* a : {Word1, TXT1, HTML1, PDF1})
            a->setEnabled(true);
        for (QAction* a : {Word2, TXT2, PDF2})
            a->setEnabled(page == PageStatistics);
        m_word1OnPage = true;
        m_word2OnPage = page == PageStatistics;
        pmStatistiky->setText(
            Dlg(page == PageStatistics ? "dlgStatStatistics" : "dlgStatOverallStatisticsAllVehicles") +
            QLatin1Char(':'));
        break;
    case PageHistory:
        // History disables every item here, and its false Word flags keep PopupMenu1Popup from
        // enabling Word again. Other pages leave the items as they were.
        for (QAction* a : {Word1, TXT1, HTML1, PDF1, Word2, TXT2, PDF2})
            a->setEnabled(false);
        m_word1OnPage = m_word2OnPage = false;
        pmStatistiky->setText(Dlg("dlgStatDriversHistory") + QLatin1Char(':'));
        break;
    default:
        break;
    }
}

void StatExportMenus::PopupMenu3Popup()
{
    // The chart button shows only on chart pages, so the print item is then named after the chart.
    if (m_source.chartButton->isVisible())
        pmTiskStatistiky->setText(Dlg("dlgStatChart"));
    else if (page() == PageOverall)
        pmTiskStatistiky->setText(Dlg("dlgStatOverallStatisticsAllVehicles"));
    else
        pmTiskStatistiky->setText(Dlg("dlgStatStatistics"));
}

void StatExportMenus::pmTiskStatistikyClick()
{
    const int page = this->page();
    // Both list pages go to the report preview; any other page prints its chart.
    if (page == PageStatistics || page == PageOverall) {
        previewReport(false);
        return;
    }
    StatChart* chart = m_source.charts->chartOf(page);
    // chartOf is null on a page with no chart, and then nothing is printed.
    if (!chart)
        return;
    QPrinter printer;
    QPrintDialog dialog(&printer, m_window);
    // A cancelled print dialog returns before anything is drawn.
    if (execModal(&dialog) != QDialog::Accepted)
        return;
    // The chart draws itself here, into a recording; the printer gets it on the worker.
    const QPicture drawn = ChartPage(*chart, printer);
    // A failure reason from PrintChartPage is thrown as a FileError inside Acting::Run, with the
    // key "CantPrintRecords".
    Acting::Run(
        QStringLiteral("CantPrintRecords"),
        [&] {
            QString reason;
            if (!PrintChartPage(drawn, printer, &reason))
                throw FileError(reason);
        },
        Acting::AsLongWork{m_window, Dlg("Printing"), LongWork::Attach::None});
}

void StatExportMenus::pmTiskStrucnaZpravaClick()
{
    // Public entry, so it checks the page itself; off the Statistics page it does nothing.
    if (page() == PageStatistics)
        previewReport(true);
}

void StatExportMenus::previewReport(bool brief)
{
    const ReportDefinition definition = StatReportDefinition();
    // The content is read here, before the long work starts; CoExportovat gives the vehicle's list
    // on Statistics and the overall list otherwise.
    const StatExportContent content = m_source.content(CoExportovat());
    std::optional<ReportDocument> document;
    // Laid out on the worker; the preview paints its pages here.
    if (!Acting::Run(
            QStringLiteral("CantPrintRecords"),
            [&] { document = LayoutStatReport(definition, content, brief); },
            Acting::AsLongWork{m_window, Dlg("Printing"), LongWork::Attach::None}))
        return;
    Acting::Run(QStringLiteral("CantPrintRecords"), [&] {
        ReportRenderer::preview(*document, m_window, ReportRenderer::PreviewZoom::ActualSize);
    });
}

StatList StatExportMenus::CoExportovat() const
{
    // Every page other than Statistics maps to the overall list, chart pages and History included.
    return page() == PageStatistics ? StatList::Vehicle : StatList::Overall;
}

void StatExportMenus::PopupMenu1Popup()
{
    // Asked at every opening: a program associated meanwhile enables its items.
    Excel1->setEnabled(ClassesRootKeyExists(QStringLiteral("Excel.Application")));
    // One check for Word serves both Word items, and each item also needs the flag its page set.
    const bool word = ClassesRootKeyExists(QStringLiteral("Word.Application"));
    Word1->setEnabled(m_word1OnPage && word);
    Word2->setEnabled(m_word2OnPage && word);
}

void StatExportMenus::writeExport(const ExportName& name, const char* failureKey,
                                  const std::function<void(QIODevice&)>& write)
{
    // ExportOpens::File opens the written file; failures use `failureKey` in the "Dialogs"
    // section.
    WriteExport(m_window, name, write, {ExportOpens::File, std::nullopt, LangKey{"Dialogs", failureKey}});
}

void StatExportMenus::TXT1Click()
{
    const StatExportContent content = m_source.content(CoExportovat());
    // The TXT file is built as bytes in one piece; the HTML below streams its lines into the
    // device.
    writeExport(StatTextName(content, QStringLiteral("txt")), "CantCreateTXTFile",
                [&content](QIODevice& device) { device.write(StatTextBytes(content)); });
}

void StatExportMenus::HTML1Click()
{
    const StatExportContent content = m_source.content(CoExportovat());
    writeExport(StatTextName(content, QStringLiteral("htm")), "CantCreateHTMFile",
                [&content](QIODevice& device) { WriteStatHtml(content, device); });
}

void StatExportMenus::TXT2Click()
{
    // The brief report's exports always read the vehicle's list, whatever page is on top.
    const StatExportContent content = m_source.content(StatList::Vehicle);
    writeExport(BriefTextName(content), "CantCreateTXTFile",
                [&content](QIODevice& device) { device.write(TextFileBytes(BriefTextLines(content))); });
}

void StatExportMenus::exportPdf(StatList list, bool brief, const char* failureKey)
{
    const StatExportContent content = m_source.content(list);
    const ReportDefinition definition = StatReportDefinition();
    // The heading comes from the same texts the report lays out and is passed on to writePdf.
    const QString heading = brief ? BriefReportTexts(content).heading : StatListReportTexts(content).heading;
    writeExport(brief ? BriefPdfName(content) : StatPdfName(content), failureKey, [&](QIODevice& device) {
        // The layout is most of the work; the painting of its pages follows in one piece.
        constexpr double kLayoutShare = 0.8;
        const ReportDocument document =
            LayoutStatReport(definition, content, brief, LongOperation::Part{0, kLayoutShare});
        LongOperation::Part().at(kLayoutShare);
        ReportRenderer::writePdf(document, device, heading);
    });
}

void StatExportMenus::PDF1Click()
{
    const int page = this->page();
    if (page != PageStatistics && page != PageOverall)
        return;
    // The failure key depends on the page: "CantPrintRecords" on Statistics, "CantExportPDF" on
    // Overall.
    exportPdf(CoExportovat(), false, page == PageStatistics ? "CantPrintRecords" : "CantExportPDF");
}

void StatExportMenus::PDF2Click()
{
    exportPdf(StatList::Vehicle, true, "CantExportPDF");
}

void StatExportMenus::Excel1Click()
{
    // Only Excel takes its list from ListOnPage, so it can export a list CoExportovat never gives,
    // such as History, which StatExcelName names separately. A page without a list exports
    // nothing.
    const std::optional<StatList> list = ListOnPage(page());
    if (!list)
        return;
    const StatExportContent content = m_source.content(*list);
    writeExport(StatExcelName(content), "CantCreateXLSFile",
                [&content](QIODevice& device) { StatWorkbook(content)->write(device); });
}

void StatExportMenus::Word1Click()
{
    const int page = this->page();
    // Word1 exports only from the two list pages.
    if (page != PageStatistics && page != PageOverall)
        return;
    const StatExportContent content = m_source.content(CoExportovat());
    writeExport(StatWordName(content), "CantCreateDOCFile",
                [&content](QIODevice& device) { StatDocument(content).write(device); });
}

void StatExportMenus::Word2Click()
{
    const StatExportContent content = m_source.content(StatList::Vehicle);
    writeExport(BriefWordName(content), "CantCreateDOCFile",
                [&content](QIODevice& device) { BriefDocument(content).write(device); });
}

} // namespace Statistics
