#pragma once

#include <vector>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "output/ExportFiles.h"
#include "statistics/StatRows.h"

class QIODevice;

// The statistics lists and the brief report as the window shows them, written to files and reports
// without widgets. Every format reads the rows by their texts alone, through ClassifyRow. Inside
// long work the writers report their progress row by row and stop when the work is cancelled.
namespace Statistics
{

// How the exports read a row of a statistics list, tested in this order: an empty caption is a
// blank row; a value of exactly "----------" a block header; a unit holding "! ! !" a strongly
// highlighted row, one holding "!" a highlighted row; anything else, a row without a unit too, a
// plain row.
enum class ExportRowKind { Blank, BlockHeader, Strong, Highlighted, Plain };
ExportRowKind ClassifyRow(const StatRow& row);
// A row's highlight as the report and the documents colour it: 2 strong, 1 highlighted, else 0.
int RowHighlight(ExportRowKind kind);

// The highlight of a brief-report line: 2 when it holds "! ! !", 1 when it holds "!", else 0.
int BriefLineHighlight(const QString& line);

// A brief-report line that stands for an empty line: the two characters "\n".
bool IsBriefBlankLine(const QString& line);

// The list a page shows.
enum class StatList {
    Vehicle, // lvStat: one vehicle
    Overall, // lvHromStat: all vehicles and the block of other data
    History, // lvHistRidicu: the drivers' history (a caption and the driver, no unit)
};

// What an export writes: the rows of one list (or the brief report's lines), the vehicle's text
// as the main window shows it, the period of the window and the moment of the export.
struct StatExportContent {
    StatList list = StatList::Vehicle;
    std::vector<StatRow> rows;
    QStringList brief;
    QString vehicle;
    QDate from;
    QDate to;
    QDateTime now;
};

// "<Period>: <from> - <to>" in the short date format.
QString PeriodLine(const StatExportContent& content);

// The title a block header of the list gets in the TXT, HTML, Excel and Word files:
// "<dlgStatOverallStatistics> <caption>". The exports look the language text up once, as the
// prefix, rather than at every block.
QString BlockTitlePrefix();
inline QString BlockTitle(const QString& caption)
{
    return BlockTitlePrefix() + caption;
}

// The files' names in the export folder.
ExportName StatTextName(const StatExportContent& content, const QString& extension); // .txt, .htm
ExportName BriefTextName(const StatExportContent& content);
ExportName StatPdfName(const StatExportContent& content);
ExportName BriefPdfName(const StatExportContent& content);
ExportName StatExcelName(const StatExportContent& content);
ExportName StatWordName(const StatExportContent& content);
ExportName BriefWordName(const StatExportContent& content);

// The statistics TXT file's lines: per block header its title, the period and an empty line
// before the header's own line; per row "caption:  value unit"; a blank row an empty line; then
// the closing lines with the home page's unencrypted address.
QStringList StatTextLines(const StatExportContent& content);
// The same lines as the file's bytes: UTF-8, each line ended by CR LF (as TextFileBytes writes them).
QByteArray StatTextBytes(const StatExportContent& content);

// The brief report's TXT file's lines: the period, "---", every line of the report (a "\n" line
// as an empty line), then the closing lines.
QStringList BriefTextLines(const StatExportContent& content);

// The statistics HTML file: a table of three cells per row, a two-line title cell and an empty
// row before each block header, the footer with the home page. Throws FileError when the device
// takes no more.
void WriteStatHtml(const StatExportContent& content, QIODevice& device);

} // namespace Statistics
