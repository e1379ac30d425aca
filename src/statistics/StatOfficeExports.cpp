/*
 * Builds the workbook and the Word documents for the statistics exports from a StatExportContent
 * alone. Each builder walks the rows once, classifies every row with ClassifyRow and reports
 * progress through PercentRows. A block header starts a new sheet in the workbook or a new page in
 * the statistics document, each opened by a title and the period line. Highlighted rows are
 * coloured the same way throughout: kBlack and kRed are used for workbook cells, and the integer
 * colours for the documents. The period, the block-title prefix and the closing lines are computed
 * once per export, not once per row.
 */
#include "statistics/StatOfficeExports.h"

#include <QColor>

#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "output/DocxWriter.h"
#include "output/TextExport.h"
#include "output/WordExport.h"
#include "output/XlsxWriter.h"
#include "statistics/StatProgress.h"
#include "statistics/StatReport.h"

namespace Statistics
{

namespace
{

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
// The width given to a column that holds an empty value or unit cell.
constexpr double kWideColumn = 40;
constexpr int kOfficeBlack = 0;
constexpr int kOfficeRed = 255;
constexpr int kOfficeGrey = 8421504; // #808080

// The closing lines of every sheet: "---", the creation line and the home page, looked up once
// per workbook.
QStringList closingLines(const QDateTime& now)
{
    return {QStringLiteral("---"), CreatedWithVersionText(now), WebAddresses::HomePage(WebLanguage())};
}

// Under the last row r of a sheet: an empty row and the closing lines.
void writeClosing(XlsxSheet& sheet, int r, const QStringList& lines)
{
    // Rows are written at r + 4 and r is advanced after each one, so r + 4 is the first row below
    // the last written. For an empty list, r = 1 gives row 5.
    WriteClosingRows(sheet, r + 4, lines);
}

// A cell of the row: its text, or an empty cell whose column is widened.
void valueCell(XlsxSheet& sheet, int row, int column, const QString& text)
{
    // Text made only of whitespace counts as empty: the cell is written empty and its column is
    // widened.
    if (text.trimmed().isEmpty()) {
        sheet.cell(row, column).setText(QString());
        sheet.setColumnWidth(column, kWideColumn);
    } else {
        sheet.cell(row, column).setText(text);
    }
}

// Blank, block-header and plain rows keep the cell's default font.
void highlight(XlsxCell& cell, ExportRowKind kind)
{
    if (kind == ExportRowKind::Strong)
        cell.setBold().setFontColor(kRed);
    else if (kind == ExportRowKind::Highlighted)
        cell.setBold().setFontColor(kBlack);
}

// Sets the font, the size and the colour, but leaves bold and underline as they were.
void setLine(DocxDocument& d, int color)
{
    d.setFont(QStringLiteral("Arial"));
    d.setSize(10);
    d.setColor(color);
}

// The bold title and, still bold, the grey period line, then an empty paragraph.
void typeTitle(DocxDocument& d, const QString& title, const QString& period)
{
    setLine(d, kOfficeBlack);
    d.setBold(true);
    d.typeText(title);
    d.typeParagraph();
    setLine(d, kOfficeGrey);
    d.typeText(period);
    d.typeParagraph();
    d.typeParagraph();
}

void typeHighlight(DocxDocument& d, int level)
{
    // Level 2 is bold red, level 1 bold black and level 0 plain black.
    d.setColor(level == 2 ? kOfficeRed : kOfficeBlack);
    d.setBold(level > 0);
}

// A document titled as the report of the same content is.
DocxDocument newDocument(const StatExportContent& content, const StatReportTexts& texts)
{
    DocxDocument d;
    BeginWordExport(d, texts.heading, content.now, WebAddresses::HomePage(WebLanguage()));
    return d;
}

} // namespace

std::unique_ptr<XlsxWorkbook> StatWorkbook(const StatExportContent& content)
{
    auto book = std::make_unique<XlsxWorkbook>();
    const bool history = content.list == StatList::History;
    // The workbook makes the names ones a spreadsheet takes, a plate's brackets as parentheses.
    XlsxSheet* sheet = &book->addSheet(content.vehicle);
    const QString period = PeriodLine(content);
    const QString busy = Dlg("ExportingData");
    const QString title = history ? Dlg("dlgStatDriversHistory") : QString();
    const QString titlePrefix = BlockTitlePrefix();
    const QStringList closing = closingLines(content.now);
    const qsizetype count = qsizetype(content.rows.size());
    PercentRows progress(count);
    // The first block header only renames the sheet the workbook started with; each later header
    // closes the current sheet and opens a new one. For example, headers A and B give a sheet A,
    // then a new sheet B.
    int sheets = 1;
    int r = 1;
    for (qsizetype i = 0; i < count; ++i) {
        if (progress.due(i))
            progress.report(i, busy + QString::number(progress.percentOf(i)) + QLatin1Char('%'));
        const StatRow& row = content.rows.at(size_t(i));
        const ExportRowKind kind = ClassifyRow(row);
        // A blank row takes one sheet row of empty cells, widens the value and unit columns and
        // skips the highlight.
        if (kind == ExportRowKind::Blank) {
            sheet->cell(r + 4, 1).setText(QString()).setBold();
            sheet->cell(r + 4, 2).setText(QString());
            sheet->cell(r + 4, 3).setText(QString());
            sheet->setColumnWidth(2, kWideColumn);
            sheet->setColumnWidth(3, kWideColumn);
            ++r;
            continue;
        }
        if (kind == ExportRowKind::BlockHeader) {
            if (sheets > 1) {
                // The previous sheet gets its closing lines first. r goes back to 1, so the new
                // sheet's rows start at row 5 again.
                writeClosing(*sheet, r, closing);
                sheet = &book->addSheet(row.label);
                r = 1;
            } else {
                sheet->rename(row.label);
            }
            // Rows 1 to 3 hold the title, the period and an empty row. The header itself then
            // falls through and is also written as an ordinary row at r + 4.
            sheet->cell(1, 1)
                .setText(history ? title : titlePrefix + row.label)
                .setBold()
                .setFontColor(kBlack);
            // The label column is 40 wide on the history and 80 otherwise.
            sheet->setColumnWidth(1, history ? 40 : 80);
            sheet->cell(2, 1).setText(period).setFontColor(kBlack);
            sheet->cell(3, 1).setText(QString());
            ++sheets;
        }
        const int at = r + 4;
        highlight(sheet->cell(at, 1), kind);
        highlight(sheet->cell(at, 2), kind);
        sheet->cell(at, 1).setText(history ? row.label : row.label + QLatin1Char(':'));
        valueCell(*sheet, at, 2, row.value);
        if (!history) {
            highlight(sheet->cell(at, 3), kind);
            valueCell(*sheet, at, 3, row.unit);
        }
        ++r;
    }
    // Closes the last sheet, which for an empty list is the only sheet.
    writeClosing(*sheet, r, closing);
    return book;
}

DocxDocument StatDocument(const StatExportContent& content)
{
    DocxDocument d = newDocument(content, StatListReportTexts(content));
    const QString period = PeriodLine(content);
    const QString titlePrefix = BlockTitlePrefix();
    PercentRows progress(qint64(content.rows.size()));
    qint64 done = 0;
    // n counts the non-blank rows already typed. A page break comes only before a header that
    // follows such a row, so blank rows before the first header do not cause one.
    int n = 1;
    for (const StatRow& row : content.rows) {
        progress.row(done++);
        const ExportRowKind kind = ClassifyRow(row);
        if (kind == ExportRowKind::Blank) {
            d.typeParagraph();
            continue;
        }
        const bool header = kind == ExportRowKind::BlockHeader;
        if (header) {
            if (n > 1)
                d.insertPageBreak();
            typeTitle(d, titlePrefix + row.label, period);
        }
        typeHighlight(d, RowHighlight(kind));
        d.setFont(QStringLiteral("Arial"));
        d.setSize(10);
        // Only a block header's caption is underlined; every other row turns underline off again.
        d.setUnderline(header);
        d.typeText(row.label + QStringLiteral(":  "));
        // The colour stays for the value and the unit.
        d.setBold(false);
        // A block header's mark is not typed, so the header shows its caption alone.
        if (row.value != kBlockMark)
            d.typeText(row.value + QLatin1Char(' '));
        if (row.unit != kBlockMark)
            d.typeText(row.unit);
        d.typeParagraph();
        ++n;
    }
    return d;
}

DocxDocument BriefDocument(const StatExportContent& content)
{
    const StatReportTexts texts = BriefReportTexts(content);
    DocxDocument d = newDocument(content, texts);
    // The heading used for the page header is also typed as the bold title, followed by the
    // period.
    typeTitle(d, texts.heading, PeriodLine(content));
    // Every line of the report, the last one too; each "\n" line is one empty paragraph.
    PercentRows progress(content.brief.size());
    for (qsizetype i = 0; i < content.brief.size(); ++i) {
        progress.row(i);
        const QString& line = content.brief.at(i);
        // A blank line types nothing, so its paragraph stays empty.
        if (!IsBriefBlankLine(line)) {
            typeHighlight(d, BriefLineHighlight(line));
            d.setFont(QStringLiteral("Arial"));
            d.setSize(10);
            d.typeText(line);
        }
        d.typeParagraph();
    }
    return d;
}

} // namespace Statistics
