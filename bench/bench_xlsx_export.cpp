// The main list's Excel export against libxlsxwriter alone: 10,000 refuellings (every tenth
// marked) (a) written cell by cell with libxlsxwriter and formats made once, the same cells,
// formats, widths and heights as the export's, (b) laid out by the export (no busy notice) and
// saved by the workbook writer, whole or not at all. So (b)/(a) is what the layout and the
// writer add to the library's own work. Prints the times per size and the ratio; at full size a
// ratio above the target at 10,000 rows fails the run. The two take turns at going first after an
// untimed round. Both files go to a folder in memory, where
// the sync of the whole-file save costs nothing, as the library alone has none.
//
//     bench_xlsx_export [--runs N] [--target RATIO] [--smallest]      (defaults: 9 runs, 1.5)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <cstdio>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QFileInfo>

#include <xlsxwriter.h>

#include "BenchSupport.h"
#include "core/Settings.h"
#include "output/XlsxWriter.h"
#include "refuelling/MainList.h"
#include "refuelling/RefuellingExcelExport.h"

namespace
{

// Only at this size is the ratio held against the target; the 1,000-row size is printed and not
// checked.
constexpr int kTargetSize = 10000;

// Builds one refuelling per day from 1 Jan 1990, with the odometer rising 500 per row. The litres
// vary as 30 + i % 17 + 0.37; for example, i = 20 gives 33.37 L and a price of 33.37 × 31.9 =
// 1064.503. Rows with i % 10 == 0 get MarkChecked and a different note, so the export's red
// formats are exercised on 1 row in 10.
std::vector<Refuelling::TTankovani> makeRows(int count)
{
    std::vector<Refuelling::TTankovani> rows(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Refuelling::TTankovani& r = rows[size_t(i)];
        r.Datum = QDate(1990, 1, 1).addDays(i);
        r.Tachometr = 1000 + i * 500;
        r.CerpanoL = 30 + i % 17 + 0.37;
        r.CenaZaL = 31.9;
        r.Cena = r.CerpanoL * r.CenaZaL;
        r.PrumernaSpotrebaNo = 6.42;
        r.VzdalenostNo = 500;
        r.Poznamka =
            i % 10 == 0 ? QStringLiteral("Plná nádrž %1").arg(i) : QStringLiteral("Tankování %1").arg(i);
        r.Ridic = QStringLiteral("Jan Novák");
        r.Ikona = i % 10 == 0 ? Refuelling::MarkChecked : Refuelling::MarkNone;
    }
    return rows;
}

// Adds a new format on each call. A null code leaves the number format untouched, and red sets
// only the font colour.
lxw_format* newFormat(lxw_workbook* book, const char* numberFormat, bool red)
{
    lxw_format* format = workbook_add_format(book);
    if (numberFormat)
        format_set_num_format(format, numberFormat);
    if (red)
        format_set_font_color(format, 0xFF0000);
    return format;
}

// The export's cells straight through the library.
bool writeDirect(const QString& path, const std::vector<Refuelling::TTankovani>& rows,
                 const QStringList& captions, const QStringList& texts)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Bench (1)");
    // The shared formats come first: bold for the heading, black for the labels, left-aligned for
    // the year value, the shaded and bordered header for the captions, and small for the closing
    // lines.
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    format_set_font_color(bold, 0x000000);
    lxw_format* black = workbook_add_format(book);
    format_set_font_color(black, 0x000000);
    lxw_format* left = workbook_add_format(book);
    format_set_align(left, LXW_ALIGN_LEFT);
    lxw_format* header = workbook_add_format(book);
    format_set_align(header, LXW_ALIGN_LEFT);
    format_set_align(header, LXW_ALIGN_VERTICAL_CENTER);
    format_set_bold(header);
    format_set_bg_color(header, 0xFFE4C4);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    format_set_bottom(header, LXW_BORDER_THIN);
    lxw_format* small = workbook_add_format(book);
    format_set_font_size(small, 8);
    // Holds one number code per column, in the export's column order. The note and driver columns
    // (7 and 8) have none, so their formats carry only the red colour. This makes 18 per-column
    // formats in all, one plain and one marked for each column.
    const char* codes[] = {"#,##0", "m/d/yyyy", "0.00",  "0.00", "#,##0.00 \"Kč\"",
                           "0.00",  "#,##0",    nullptr, nullptr};
    lxw_format* plain[9];
    lxw_format* marked[9];
    for (int c = 0; c < 9; ++c) {
        plain[c] = newFormat(book, codes[c], false);
        marked[c] = newFormat(book, codes[c], true);
    }

    // Row 0 holds the heading, and rows 1 and 2 hold the Year and Month label/value pairs from
    // texts 1–4. Row 3 stays empty.
    worksheet_write_string(sheet, 0, 0, texts.at(0).toUtf8().constData(), bold);
    worksheet_write_string(sheet, 1, 0, texts.at(1).toUtf8().constData(), black);
    worksheet_write_string(sheet, 1, 1, texts.at(2).toUtf8().constData(), left);
    worksheet_write_string(sheet, 2, 0, texts.at(3).toUtf8().constData(), black);
    worksheet_write_string(sheet, 2, 1, texts.at(4).toUtf8().constData(), nullptr);
    // Every column gets width 20, and row 4 holds the captions at height 30. The data rows start
    // at row 5.
    for (int c = 0; c < 9; ++c) {
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 20, nullptr);
        worksheet_write_string(sheet, 4, lxw_col_t(c), captions.at(c).toUtf8().constData(), header);
    }
    worksheet_set_row(sheet, 4, 30, nullptr);
    lxw_row_t r = 5;
    for (const Refuelling::TTankovani& row : rows) {
        // One test per row picks the whole row's format set, so a marked row is red in all nine
        // cells.
        lxw_format** f = row.Ikona == Refuelling::MarkChecked ? marked : plain;
        // The date is written with a zero time of day, so only the m/d/yyyy day shows.
        lxw_datetime date{row.Datum.year(), row.Datum.month(), row.Datum.day(), 0, 0, 0};
        worksheet_write_number(sheet, r, 0, row.Tachometr, f[0]);
        worksheet_write_datetime(sheet, r, 1, &date, f[1]);
        worksheet_write_number(sheet, r, 2, row.CerpanoL, f[2]);
        worksheet_write_number(sheet, r, 3, row.CenaZaL, f[3]);
        worksheet_write_number(sheet, r, 4, row.Cena, f[4]);
        // The average consumption is optional; an empty one is written as 0.
        worksheet_write_number(sheet, r, 5, row.PrumernaSpotrebaNo.value_or(0), f[5]);
        worksheet_write_number(sheet, r, 6, row.VzdalenostNo, f[6]);
        worksheet_write_string(sheet, r, 7, row.Poznamka.toUtf8().constData(), f[7]);
        worksheet_write_string(sheet, r, 8, row.Ridic.toUtf8().constData(), f[8]);
        ++r;
    }
    worksheet_write_string(sheet, r + 1, 0, "", nullptr);
    // The three closing lines from texts 5–7 follow one row below the blank row. With 10,000 rows
    // the data ends at row 10004 and r is 10005, so these land in rows 10007–10009.
    for (int k = 0; k < 3; ++k)
        worksheet_write_string(sheet, r + 2 + lxw_row_t(k), 0, texts.at(5 + k).toUtf8().constData(), small);
    // The workbook is assembled and written at close, so this is the only point where a write
    // failure shows.
    return workbook_close(book) == LXW_NO_ERROR;
}

// The fixed creation moment matches the "Created on" text handed to writeDirect. An exception from
// building or saving is printed and turned into false, so TimePair sees a failed round.
bool writeExport(const QString& path, const Refuelling::ListExportContext& context,
                 const std::vector<Refuelling::TTankovani>& rows)
{
    try {
        Refuelling::ListWorkbook(context, rows, QDateTime(QDate(2021, 3, 13), QTime(14, 5, 9)))->save(path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), e.what());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bench::Options defaults;
    // Exit code 2 means the setup or a write failed, and 1 means the export's file was empty or
    // the target was missed.
    defaults.runs = 9;
    defaults.fullSizes = {1000, 10000};
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    Bench::World world;
    if (!world.open())
        return 2;
    // The currency text is set to the same unit that the library side's price code appends.
    if (!Settings::Mena.write(QStringLiteral("Kč")))
        return 2;

    Refuelling::ListExportContext context;
    context.vehicle = QStringLiteral("Bench [1]");
    context.year = QStringLiteral("2021");
    context.month = QStringLiteral("March");
    const QStringList captions = Refuelling::ListExportCaptions();
    // The index layout is used by writeDirect: 0 is the heading, 1–4 are the year and month labels
    // and values, and 5–7 are the closing lines.
    const QStringList texts{Refuelling::ListHeading(context),
                            QStringLiteral("Year:"),
                            context.year,
                            QStringLiteral("Month:"),
                            context.month,
                            QStringLiteral("---"),
                            QStringLiteral("Created on 3/13/2021 2:05:09 PM with the program Vozlog"),
                            QStringLiteral("https://example.invalid/")};

    // The folder is held for the whole of main, so both paths stay valid through every size.
    const std::unique_ptr<QTemporaryDir> dir = Bench::ExportFolder();
    const QString directPath = dir->filePath(QStringLiteral("direct.xlsx"));
    const QString exportPath = dir->filePath(QStringLiteral("export.xlsx"));
    // The miss is collected rather than returned at once, so every size is still printed.
    bool missed = false;
    std::printf("%10s %12s %12s %8s\n", "rows", "library ms", "export ms", "ratio");
    for (int size : options.sizes()) {
        const std::vector<Refuelling::TTankovani> rows = makeRows(size);
        Bench::PairTimes times;
        // The first function is the reference (a) and the second the candidate (b). Either one
        // returning false ends the run with 2.
        if (!Bench::TimePair(
                options,
                [&] {
                    if (writeDirect(directPath, rows, captions, texts))
                        return true;
                    std::fprintf(stderr, "libxlsxwriter cannot write %s\n", qPrintable(directPath));
                    return false;
                },
                [&] { return writeExport(exportPath, context, rows); }, times))
            return 2;
        // This checks the file left by the last timed export round.
        if (QFileInfo(exportPath).size() == 0) {
            std::fprintf(stderr, "the export wrote an empty file\n");
            return 1;
        }
        const double a = times.reference;
        const double b = times.candidate;
        std::printf("%10d %12.2f %12.2f %8.2f\n", size, a, b, b / a);
        // The check runs only at the target size, or once in smallest mode, where
        // ReportAgainstFloor is told not to apply the target.
        if ((options.smallest || size == kTargetSize) &&
            !Bench::ReportAgainstFloor("xlsx_export", QStringLiteral("rows"), size, b / a, options.target,
                                       options.smallest))
            missed = true;
    }
    return missed ? 1 : 0;
}
