#include "trips/BookExcelExport.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include <QColor>
#include <QIODevice>

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/LongOperation.h"
#include "core/MonthCaption.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/Acting.h"
#include "gui/ExportWriting.h"
#include "output/TextExport.h"
#include "output/XlsxWriter.h"
#include "refuelling/RefuellingTrips.h"
#include "trips/BookFileExports.h"
#include "trips/TripBookModels.h"

namespace Trips
{

namespace
{

constexpr int kHeaderRow = 5;
constexpr int kFirstDataRow = 6;
const QColor kBlack(0, 0, 0);
const QColor kHeaderFill(255, 228, 196);
const QColor kYearColor(255, 69, 0);
const QColor kMonthColor(255, 165, 0);

QString heading(const BookExportPage& page)
{
    // The trip book's unfiltered tree shows a plate of its one vehicle in parentheses, as the
    // file name does.
    if (!page.pageFiltered && page.kind == RecordKind::Trip && page.page == BookPage::Tree &&
        !page.allVehicles)
        return BookTitle(page)
            .replace(QLatin1Char('['), QLatin1Char('('))
            .replace(QLatin1Char(']'), QLatin1Char(')'));
    return BookHeading(page);
}

void writeTitleBlock(XlsxSheet& sheet, const BookExportPage& page)
{
    sheet.cell(1, 1).setText(heading(page)).setBold().setFontColor(kBlack);
    if (!page.pageFiltered)
        return;
    sheet.cell(2, 1).setText(page.filter.period).setFontColor(kBlack);
    sheet.cell(3, 1).setText(page.filter.criteria).setFontColor(kBlack);
}

void writeHeader(XlsxSheet& sheet, const BookExportPage& page, const QList<int>& columns)
{
    for (int k = 0; k < int(columns.size()); ++k) {
        sheet.setColumnWidth(k + 1, 20);
        sheet.cell(kHeaderRow, k + 1)
            .setText(ColumnCaption(columns.at(k), page.kind))
            .setHorizontalAlignment(XlsxStyle::Alignment::Left)
            .setVerticalCentre()
            .setBold()
            .setFill(kHeaderFill)
            .setBottomBorder();
    }
    sheet.setRowHeight(kHeaderRow, 30);
}

// A record's cells, each typed by its column: the dates real date-times, the evidence number,
// odometers and distance whole numbers, everything else the text the page shows.
class RecordCells
{
public:
    RecordCells(RecordKind kind, QList<int> columns) : m_kind(kind), m_columns(std::move(columns)) {}

    void write(XlsxSheet& sheet, int r, const TJizda& record) const
    {
        for (int k = 0; k < int(m_columns.size()); ++k) {
            XlsxCell& cell = sheet.cell(r, k + 1);
            const int column = m_columns.at(k);
            switch (column) {
            case ColDepDate:
                writeTime(cell, record.Odjezd);
                break;
            case ColArrDate:
                if (m_kind == RecordKind::Document) // a document number is read as it was typed, ungrouped
                    cell.setNumberFormat(XlsxFormat::Decimals(0)).setNumber(double(record.Doklad));
                else
                    writeTime(cell, record.Prijezd);
                break;
            case ColOdoStart:
                cell.setNumberFormat(XlsxFormat::Integer).setNumber(record.TachoStart);
                break;
            case ColOdoEnd:
                cell.setNumberFormat(XlsxFormat::Integer).setNumber(record.TachoCil);
                break;
            case ColDistance:
                cell.setNumberFormat(XlsxFormat::Integer).setNumber(record.distance());
                break;
            default:
                cell.setText(CellText(record, column, m_kind));
            }
        }
    }

private:
    // At exactly midnight the value is the date alone. The sheet takes a day and a time of day
    // as they are, so the row's are handed on without looking up the time zone for each.
    void writeTime(XlsxCell& cell, const TripTime& time) const
    {
        cell.setNumberFormat(m_timeFormat);
        if (!time.isValid())
            cell.setText(QString());
        else if (time.time() == QTime(0, 0))
            cell.setDate(time.date());
        else
            cell.setDateTime(QDateTime(time.date(), time.time(), Qt::UTC));
    }

    RecordKind m_kind;
    QList<int> m_columns;
    QString m_timeFormat = XlsxFormat::FromQtDateFormat(DateFormat::ShortDateFormat() + QLatin1Char(' ') +
                                                        DateFormat::ShortTimeFormat());
};

// The progress as the page is laid out: the share of the rows, and as text "ExportingData" and the
// percentage, held at 100 (the tree's row count runs ahead of its node count by the empty rows);
// the documents show it in parentheses. The text is made only when the percentage changes: at
// most 101 times, however long the page. Each row is a step at which a stop is taken.
class Progress
{
public:
    explicit Progress(const BookExportPage& page)
        : m_count(std::max<qint64>(1, page.rows.size())), m_parentheses(page.kind == RecordKind::Document),
          m_text(Preloz("Dialogs", "ExportingData"))
    {
    }
    void at(qint64 done)
    {
        const qint64 percent = std::min<qint64>(100, done * 100 / m_count);
        if (percent != m_told) {
            m_told = percent;
            const QString number = QString::number(percent) + QLatin1Char('%');
            LongOperation::progress(double(percent) / 100,
                                    m_parentheses ? m_text + QLatin1Char('(') + number + QLatin1Char(')')
                                                  : m_text + number);
        }
        LongOperation::step();
    }

private:
    qint64 m_count;
    bool m_parentheses;
    QString m_text;
    qint64 m_told = -1;
};

// One record a row from row 6; returns the last row written (5 without any).
int writeList(XlsxSheet& sheet, const BookExportPage& page, const RecordCells& cells, Progress& progress)
{
    int r = kHeaderRow;
    for (const TJizda& record : page.rows) {
        ++r;
        progress.at(r - kHeaderRow);
        cells.write(sheet, r, record);
    }
    return r;
}

// The outline of the trip book's tree: each group a range of rows; a row's level is the number
// of groups over it, and every grouped row starts hidden, so that only the year labels show.
class Outline
{
public:
    void group(int first, int last)
    {
        if (first <= last)
            m_groups.emplace_back(first, last);
    }
    void apply(XlsxSheet& sheet) const
    {
        std::map<int, int> levels;
        for (const auto& [first, last] : m_groups)
            for (int r = first; r <= last; ++r)
                ++levels[r];
        int previous = 0;
        for (const auto& [r, level] : levels) {
            // The row after a hidden run carries its collapsed button.
            if (previous != 0 && r != previous + 1)
                sheet.setRowOutline(previous + 1, 0, false, true);
            sheet.setRowOutline(r, std::min(level, 7), true);
            previous = r;
        }
        if (previous != 0)
            sheet.setRowOutline(previous + 1, 0, false, true);
    }

private:
    std::vector<std::pair<int, int>> m_groups;
};

// Row 6 empty; each year label after one empty row, then its months, each label followed by
// its records. One step of the walk, after the progress, takes a year label when one comes, then
// a month label when one comes, then a record, so the progress is told once per step and not again
// after a label. Returns the last row written (5 for an empty tree).
int writeTree(XlsxSheet& sheet, const BookExportPage& page, const RecordCells& cells, Progress& progress)
{
    const bool grouped = page.kind == RecordKind::Trip;
    const QList<TJizda>& rows = page.rows;
    Outline outline;
    int r = kFirstDataRow;
    int yearStart = 0;
    int monthStart = 0;
    bool yearJustWritten = false;
    const auto takes = [&rows](qsizetype at, TJizda::Kind kind) {
        return at < rows.size() && rows.at(at).kind == kind;
    };
    for (qsizetype at = 0; at < rows.size();) {
        progress.at(r - kHeaderRow);
        if (takes(at, TJizda::Kind::Year)) {
            if (yearStart != 0)
                outline.group(yearStart, r - 1);
            yearStart = r + 2;
            yearJustWritten = true;
            ++r;
            sheet.cell(r, 1)
                .setNumber(rows.at(at).Rok)
                .setBold()
                .setFontColor(kYearColor)
                .setHorizontalAlignment(XlsxStyle::Alignment::Left);
            ++r;
            ++at;
        }
        if (takes(at, TJizda::Kind::Month)) {
            // The last month before a new year also takes the empty row before its label.
            if (monthStart != 0)
                outline.group(monthStart, yearJustWritten ? r - 2 : r - 1);
            yearJustWritten = false;
            monthStart = r + 1;
            sheet.cell(r, 1)
                .setText(MonthCaption(rows.at(at).Mesic))
                .setBold()
                .setHorizontalAlignment(XlsxStyle::Alignment::Left)
                .setFontColor(kMonthColor);
            ++r;
            ++at;
        }
        if (takes(at, TJizda::Kind::Trip)) {
            cells.write(sheet, r, rows.at(at));
            ++r;
            ++at;
        }
    }
    const int last = r - 1;
    if (rows.isEmpty())
        return kHeaderRow;
    if (grouped) {
        if (monthStart != 0)
            outline.group(monthStart, last);
        if (yearStart != 0)
            outline.group(yearStart, last);
        outline.apply(sheet);
    }
    return last;
}

void writeFooter(XlsxSheet& sheet, int last, const QDateTime& createdOn)
{
    // The creation moment is written as the trip cells' date-time text: the date alone at midnight.
    WriteClosingRows(sheet, last + 2,
                     {QStringLiteral("---"),
                      Preloz("Other", "CreatedOn") + QLatin1Char(' ') + Refuelling::TripTimeText(createdOn) +
                          QLatin1Char(' ') + Preloz("Other", "WithProg") + QLatin1Char(' ') +
                          ProgramNameAndVersion(),
                      WebAddresses::HomePage(WebLanguage())});
}

} // namespace

void FillBookWorkbook(XlsxWorkbook& book, const BookExportPage& page, const QDateTime& createdOn)
{
    XlsxSheet& sheet = book.addSheet(page.allVehicles ? Preloz("Dialogs", "TripsAllVehicles") : page.vehicle);
    writeTitleBlock(sheet, page);
    const QList<int> columns = ExportColumns(page);
    writeHeader(sheet, page, columns);
    const RecordCells cells(page.kind, columns);
    Progress tell(page);
    const int last = page.page == BookPage::List ? writeList(sheet, page, cells, tell)
                                                 : writeTree(sheet, page, cells, tell);
    writeFooter(sheet, last, createdOn);
}

std::unique_ptr<XlsxWorkbook> BookWorkbook(const BookExportPage& page, const QDateTime& createdOn)
{
    auto book = std::make_unique<XlsxWorkbook>();
    FillBookWorkbook(*book, page, createdOn);
    return book;
}

ExportName BookExcelName(const BookExportPage& page)
{
    return BookExportName(page, QStringLiteral("xlsx"), true);
}

QString ExportBookExcel(QWidget* owner, const std::function<std::optional<BookExportPage>()>& page)
{
    // A writer that cannot start is told before anything is read or laid out.
    if (!Acting::Run(QStringLiteral("CantStartExcel"), [] { XlsxWorkbook::checkStart(); }))
        return {};
    const std::optional<BookExportPage> exported = page();
    if (!exported)
        return {};
    const QDateTime now = Now();
    return WriteExport(owner, BookExcelName(*exported),
                       [&](QIODevice& device) {
                           XlsxWorkbook book;
                           FillBookWorkbook(book, *exported, now);
                           book.write(device);
                       },
                       {ExportOpens::File, std::nullopt, LangKey{"Dialogs", "CantCreateFile"}});
}

} // namespace Trips
