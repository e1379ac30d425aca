#include "finance/LedgerExcelExport.h"

#include <algorithm>

#include <QColor>

#include "core/DateFormat.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "output/TextExport.h"
#include "output/XlsxWriter.h"

namespace Finance
{

namespace
{

constexpr int kHeaderRow = 6;
constexpr int kFirstDataRow = 7;
enum Column { ColumnDate = 1, ColumnDescription, ColumnAmount, ColumnCategory };

QString labelled(const QString& label)
{
    return label + QLatin1Char(':');
}

void writeTitleBlock(XlsxSheet& sheet, const LedgerSnapshot& snapshot)
{
    sheet.cell(1, 1).setText(LedgerHeading(snapshot)).setBold().setFontColor(QColor(0, 0, 0));
    if (snapshot.isFilteredList()) {
        sheet.cell(2, 1).setText(FilterPeriodText(snapshot.filter));
        sheet.cell(3, 1).setText(FilterCriteriaText(snapshot.filter));
        sheet.cell(4, 1).setText(FilterCategoryText(snapshot));
        return;
    }
    sheet.cell(2, 1).setText(labelled(YearLabel()));
    sheet.cell(2, 2).setText(snapshot.yearText).setHorizontalAlignment(XlsxStyle::Alignment::Left);
    sheet.cell(3, 1).setText(labelled(MonthLabel()));
    sheet.cell(3, 2).setText(snapshot.monthText);
    sheet.cell(4, 1).setText(labelled(CategoryLabel(*snapshot.kind)));
    sheet.cell(4, 2).setText(snapshot.categoryText);
}

void writeHeader(XlsxSheet& sheet, const QStringList& captions)
{
    for (int column = 1; column <= int(captions.size()); ++column) {
        sheet.setColumnWidth(column, 20);
        sheet.cell(kHeaderRow, column)
            .setText(captions.at(column - 1))
            .setHorizontalAlignment(XlsxStyle::Alignment::Left)
            .setVerticalCentre()
            .setBold()
            .setFill(QColor(255, 228, 196))
            .setBottomBorder();
    }
    sheet.setRowHeight(kHeaderRow, 30);
}

// Formats shared by every row of one workbook.
struct RowFormats {
    QString date = XlsxFormat::FromQtDateFormat(DateFormat::ShortDateFormat());
    QString amount;
};

// Date, description and amount of one row; the widths of B and C as every data row sets them.
void writeRow(XlsxSheet& sheet, int r, const SnapshotRow& row, const RowFormats& formats)
{
    XlsxCell& date = sheet.cell(r, ColumnDate).setNumberFormat(formats.date);
    if (row.date.isValid())
        date.setDate(row.date);
    else
        date.setText(row.dateText);
    sheet.cell(r, ColumnDescription).setText(row.description);
    sheet.setColumnWidth(ColumnDescription, 70);
    sheet.cell(r, ColumnAmount).setNumberFormat(formats.amount).setNumber(AmountNumber(row.amount));
    sheet.setColumnWidth(ColumnAmount, 15);
}

// Rows 7 on, one per list row; returns the last row written (6 without any) and adds the amounts.
int writeListRows(XlsxSheet& sheet, const LedgerSnapshot& snapshot, const RowFormats& formats,
                  const ExcelProgress& progress, Cents& total)
{
    const qint64 count = snapshot.rows.size();
    int r = kHeaderRow;
    for (qint64 i = 0; i < count; ++i) {
        TellExportProgress(progress, (i + 1) * 100 / count);
        const SnapshotRow& row = snapshot.rows.at(i);
        r = kFirstDataRow + int(i);
        writeRow(sheet, r, row, formats);
        if (snapshot.categoryCell) {
            sheet.cell(r, ColumnCategory).setText(row.category);
            sheet.setColumnWidth(ColumnCategory, 20);
        }
        total += row.amount;
    }
    return r;
}

// Rows 7 on for the whole tree: a category with rows takes a bold row of its own, then one row
// per dated entry. The percentage counts from row 5 over every node, so it passes 100 and is
// held there.
int writeTreeRows(XlsxSheet& sheet, const LedgerSnapshot& snapshot, const RowFormats& formats,
                  const ExcelProgress& progress, Cents& total)
{
    const qint64 nodes = snapshot.treeNodeCount();
    int last = kHeaderRow;
    int r = kFirstDataRow;
    const auto tell = [&] {
        if (!progress)
            return;
        const qint64 percent = std::min<qint64>(qint64(r - 5) * 100 / nodes, 100);
        progress(ExcelBusyText() + QString::number(percent) + QLatin1Char('%'), percent / 100.0);
    };
    for (const SnapshotCategory& category : snapshot.tree) {
        tell();
        if (category.entries.isEmpty())
            continue; // visited, but no row
        sheet.cell(r, ColumnDescription).setText(TreeCategoryHeading(category, snapshot.currency)).setBold();
        last = r++;
        for (qsizetype k = 0; k < category.entries.size(); ++k) {
            if (k > 0)
                tell(); // the first entry is handled with its category
            const SnapshotRow& entry = category.entries.at(k);
            if (!entry.date.isValid())
                continue;
            writeRow(sheet, r, entry, formats);
            total += entry.amount;
            last = r++;
        }
    }
    return last;
}

// The home page in the form the page's footer shows: http for the list, https for the tree.
QString footerAddress(bool list)
{
    const QString& language = WebLanguage();
    return list ? WebAddresses::PlainHomePage(language) : WebAddresses::HomePage(language);
}

void writeFooter(XlsxSheet& sheet, int last, Cents total, const LedgerSnapshot& snapshot,
                 const RowFormats& formats)
{
    sheet.cell(last + 2, 1).setText(Preloz("Other", "Total")).setBold();
    // The total reads as the amounts above it do, on either page.
    sheet.cell(last + 2, ColumnAmount)
        .setFormula(QStringLiteral("=SUM(C%1:C%2)").arg(kFirstDataRow).arg(last), AmountNumber(total))
        .setNumberFormat(formats.amount)
        .setBold();
    WriteClosingRows(
        sheet, last + 4,
        {QStringLiteral("---"), CreatedWithVersionText(snapshot.now), footerAddress(snapshot.isList())});
}

} // namespace

QString ExcelBusyText()
{
    // The text ends in its own dots already, as in the refuelling list's export.
    return Preloz("Dialogs", "ExportingData");
}

std::unique_ptr<XlsxWorkbook> LedgerWorkbook(const LedgerSnapshot& snapshot, const ExcelProgress& progress)
{
    auto book = std::make_unique<XlsxWorkbook>();
    XlsxSheet& sheet = book->addSheet(snapshot.vehicle);
    writeTitleBlock(sheet, snapshot);
    writeHeader(sheet, snapshot.isList() ? snapshot.columns
                                         : QStringList{Preloz("Other", "ColDate"), Preloz("Other", "ColNote"),
                                                       Preloz("Other", "ColAmount")});
    RowFormats formats;
    formats.amount = XlsxFormat::Money(snapshot.currency);
    Cents total = 0;
    const int last = snapshot.isList() ? writeListRows(sheet, snapshot, formats, progress, total)
                                       : writeTreeRows(sheet, snapshot, formats, progress, total);
    writeFooter(sheet, last, total, snapshot, formats);
    return book;
}

ExportName LedgerExcelName(const LedgerSnapshot& snapshot)
{
    return LedgerExportName(snapshot, QStringLiteral("xlsx"), true);
}

ExportOutcome LedgerExcelOutcome()
{
    return {ExportOpens::File, std::nullopt, LangKey{"Dialogs", "CantCreateXLSFile"}};
}

} // namespace Finance
