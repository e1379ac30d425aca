/*
 * Writes the active page of a ledger snapshot into a device, as CSV or as HTML. Each public writer
 * builds one RowCounter and uses snapshot.isList() to choose the list or the tree path. The list
 * path walks snapshot.rows. The tree path walks each category's entries, skips the undated ones
 * and still tells the counter after every entry. The HTML writer emits the head, the heading, then
 * either the filter lines or the criteria table, then the rows table with its closing rows, then
 * the footer, and flushes last.
 */
#include "finance/LedgerFileExports.h"

#include <QIODevice>
#include <QLocale>

#include "core/TextAid.h"
#include "output/CsvWriter.h"
#include "output/HtmlWriter.h"
#include "output/TextExport.h"

namespace Finance
{

namespace
{

// The list's category column is the fourth; the list has it only when the setting shows it.
constexpr qsizetype kCategoryColumn = 3;

// Tells the progress of the rows of the list, or of the entries of the tree, one after another.
class RowCounter
{
public:
    // The list counts its rows; the tree subtracts one per category from treeNodeCount(), so 3
    // categories with a node count of 10 give a total of 7, the entries alone.
    RowCounter(const LedgerSnapshot& snapshot, const LongOperation::RowProgress& progress)
        : m_progress(progress),
          m_total(snapshot.isList() ? snapshot.rows.size() : snapshot.treeNodeCount() - snapshot.tree.size())
    {
    }
    void rowDone()
    {
        // An empty callable is skipped; the count is raised before the call, so the first row
        // reports 1 of the total and the last reports total of total.
        if (m_progress)
            m_progress(++m_done, m_total);
    }

private:
    // Held by reference, so the callable must outlive the counter; in both writers it is the
    // caller's own parameter, which does.
    const LongOperation::RowProgress& m_progress;
    qint64 m_total;
    qint64 m_done = 0;
};

void writeListCsv(const LedgerSnapshot& snapshot, CsvWriter& csv, RowCounter& counter)
{
    csv.writeRow(snapshot.columns);
    // The category cell is added only when the captions run past the third column, so each row has
    // as many cells as the header row.
    const bool categoryColumn = snapshot.columns.size() > kCategoryColumn;
    for (const SnapshotRow& row : snapshot.rows) {
        if (categoryColumn)
            csv.writeRow({row.dateText, row.description, row.amountText, row.category});
        else
            csv.writeRow({row.dateText, row.description, row.amountText});
        counter.rowDone();
    }
}

void writeTreeCsv(const LedgerSnapshot& snapshot, CsvWriter& csv, RowCounter& counter)
{
    // The tree's header is built from fixed captions and always has four columns, with the
    // currency in the amount caption.
    csv.writeRow({Preloz("Other", "ColDate"), Preloz("Other", "ColDescription"),
                  AmountCaption(snapshot.currency), Preloz("Other", "ColCategory")});
    for (const SnapshotCategory& category : snapshot.tree) {
        for (const SnapshotRow& entry : category.entries) {
            // An undated entry is left out of the file but still counted, so the progress reaches
            // its total.
            if (entry.date.isValid())
                csv.writeRow({entry.dateText, entry.description, entry.amountText, category.name});
            counter.rowDone();
        }
    }
}

// A data row's start: the alternate rows (the second, fourth, …) shaded when the setting asks.
Markup rowStart(const LedgerSnapshot& snapshot, qsizetype index)
{
    // The index is zero-based, so indices 1, 3 and 5 are shaded; with shading off, every row gets
    // the plain start.
    return snapshot.shadeRows && index % 2 == 1 ? Markup(R"(<tr style="background-color: #cbcbcb"><td>)")
                                                : Markup("<tr><td>");
}

void writeCriteriaTable(const LedgerSnapshot& snapshot, HtmlWriter& html)
{
    const QString labels[] = {YearLabel(), MonthLabel(), CategoryLabel(*snapshot.kind)};
    const QString values[] = {snapshot.yearText, snapshot.monthText, snapshot.categoryText};
    html.line(1, {Markup(R"(<table style="border: none; border-collapse: collapse">)")});
    // Labels and values pair by index: year, month, then the kind's category.
    for (int i = 0; i < 3; ++i)
        html.line(2, {Markup(R"(<tr><td style="border: 1px solid black; font-weight: bold; padding: 3px">)"),
                      labels[i],
                      Markup(R"(:</td><td style="border-bottom: 1px dotted black; padding: 3px; )"
                             R"(margin-left: 3px">)"),
                      values[i], Markup("</td></tr>")});
    html.line(1, {Markup("</table><br /><br />")});
}

void writeFilterLines(const LedgerSnapshot& snapshot, HtmlWriter& html)
{
    const SnapshotFilter& filter = snapshot.filter;
    html.line(0, {FilterPeriodText(filter), Markup("<br />")});
    html.line(0, {FilterCriteriaText(filter), Markup("<br />")});
    html.line(0, {FilterCategoryText(snapshot), Markup("<br /><br />")});
}

// A row's date, description and amount cells, the `index`th of its table or category, up to its
// last cell's end; the line stays open.
void beginRow(const LedgerSnapshot& snapshot, qsizetype index, const SnapshotRow& row, HtmlWriter& html)
{
    html.beginLine(2);
    html.add({rowStart(snapshot, index), row.dateText, Markup("</td><td>"), row.description,
              Markup(R"(</td><td style="color: maroon">)"), row.amountText, Markup(" "), snapshot.currency});
}

void writeListRows(const LedgerSnapshot& snapshot, HtmlWriter& html, RowCounter& counter)
{
    for (qsizetype i = 0; i < snapshot.rows.size(); ++i) {
        const SnapshotRow& row = snapshot.rows.at(i);
        beginRow(snapshot, i, row, html);
        // The HTML list decides its fourth cell by snapshot.categoryCell, while the CSV list goes
        // by the number of captions.
        if (snapshot.categoryCell)
            html.add({Markup("</td><td>"), row.category});
        html.add({Markup("</td></tr>")});
        html.endLine();
        counter.rowDone();
    }
}

void writeTreeRows(const LedgerSnapshot& snapshot, HtmlWriter& html, RowCounter& counter)
{
    const QLocale locale;
    for (const SnapshotCategory& category : snapshot.tree) {
        // A category without entries gets no header row; one whose entries are all undated still
        // gets one.
        if (category.entries.isEmpty())
            continue;
        // The category's sum is formatted with the default QLocale built above, once for all
        // categories.
        html.line(2, {Markup(R"(<tr style="background-color: black; color: white"><th>)"), category.name,
                      Markup("</th><td></td><td>"), FormatAmount(category.sum, locale), Markup(" "),
                      snapshot.currency, Markup("</td></tr>")});
        // The shading counts every entry of the category, also one left out for want of a date.
        for (qsizetype i = 0; i < category.entries.size(); ++i) {
            const SnapshotRow& entry = category.entries.at(i);
            if (entry.date.isValid()) {
                // `i` counts within the category, so the shading starts again at each category's
                // first entry.
                beginRow(snapshot, i, entry, html);
                html.add({Markup("</td></tr>")});
                html.endLine();
            }
            // Counted whether or not the entry was written.
            counter.rowDone();
        }
    }
}

// Three cells, also below list rows of four.
void writeClosingRows(const LedgerSnapshot& snapshot, HtmlWriter& html)
{
    // An empty spacer row separates the data rows from the total row.
    html.line(2, {Markup("<tr><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td></tr>")});
    html.line(2,
              {Markup(R"(<tr><td style="border-top: 1px solid black; border-bottom: 1px solid black; )"
                      R"(font-weight: bold; padding: 3px">)"),
               Preloz("Other", "Total") + QStringLiteral(": "),
               Markup(R"(</td><td style="border-top: 1px solid black; border-bottom: 1px solid black; )"
                      R"(padding: 3px">&nbsp;</td><td style="border-top: 1px solid black; )"
                      R"(border-bottom: 1px solid black; font-weight: bold; color: maroon; padding: 3px">)"),
               snapshot.totalText, Markup("</td></tr>")});
}

} // namespace

void WriteLedgerCsv(const LedgerSnapshot& snapshot, QIODevice& device,
                    const LongOperation::RowProgress& progress)
{
    CsvWriter csv(device, CsvWriter::LastSeparator::Omitted);
    RowCounter counter(snapshot, progress);
    if (snapshot.isList())
        writeListCsv(snapshot, csv, counter);
    else
        writeTreeCsv(snapshot, csv, counter);
    // Flushed before returning, so whatever the writer still holds reaches the device.
    csv.flush();
}

void WriteLedgerHtml(const LedgerSnapshot& snapshot, QIODevice& device,
                     const LongOperation::RowProgress& progress)
{
    HtmlWriter html(device);
    html.writeHead(LedgerTitle(snapshot));
    html.line(0, {Markup("<h1>"), LedgerHeading(snapshot), Markup("</h1><br /><br />")});
    // A filtered list describes its filter in lines; every other page shows the year, month and
    // category table.
    if (snapshot.isFilteredList())
        writeFilterLines(snapshot, html);
    else
        writeCriteriaTable(snapshot, html);
    html.line(1, {Markup(R"(<table width="900" style="border: none; border-collapse: collapse">)")});
    // Built after the head and heading, so the progress covers only the rows.
    RowCounter counter(snapshot, progress);
    if (snapshot.isList())
        writeListRows(snapshot, html, counter);
    else
        writeTreeRows(snapshot, html, counter);
    // Both pages end the table the same way, with the spacer and the total.
    writeClosingRows(snapshot, html);
    html.line(1, {Markup("</table><br /><br />")});
    html.line(0, {Markup(R"(<div style="font-size: 80%; border-top: 1px dotted gray">)"),
                  CreatedWithText(snapshot.now), Markup(" <strong>"), ProgramNameAndVersion(),
                  Markup("</strong><br />")});
    // The footer's div is closed as part of the page's closing.
    html.writeClosing(Markup("</div>"));
    html.flush();
}

} // namespace Finance
