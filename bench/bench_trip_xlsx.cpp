// The trip book list's Excel export against libxlsxwriter alone, 50,000 trips already read (the
// database read is not timed): (a) the same cells, formats, widths and heights written cell by
// cell with libxlsxwriter, formats made once and each row's times handed on as they are, (b) the
// whole command as a window runs it: the writer's start checked, the page laid out and the file
// written whole into the export folder as long work on a worker thread with its progress, and the
// file handed on to be opened (recorded, not opened); (a) runs on that worker too. So (b)/(a) is
// what the layout, the progress and the writer add to the library's own work. The clock is fixed, so that
// both write the same closing line; after the timed rounds the run fails unless both files hold the same
// sheet, shared strings and formats. Prints the times per size and the ratio; at full size a ratio above the
// target at 50,000 trips fails the run.
//
//     bench_trip_xlsx [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <xlsxwriter.h>

#include "BenchSupport.h"
#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/LongWork.h"
#include "gui/Platform.h"
#include "output/TextExport.h"
#include "output/XlsxWriter.h"
#include "refuelling/RefuellingTrips.h"
#include "trips/BookExcelExport.h"
#include "trips/TripBookModels.h"

namespace
{

constexpr int kTargetSize = 50000;
// The moment of every export, so that its closing line is known beforehand.
const QDateTime kCreatedOn(QDate(2021, 3, 13), QTime(14, 5, 9));

QList<Trips::TJizda> makeTrips(int count)
{
    QList<Trips::TJizda> rows(count);
    for (int i = 0; i < count; ++i) {
        Trips::TJizda& r = rows[i];
        r.Odjezd = QDateTime(QDate(1990, 1, 1).addDays(i / 3), QTime(8 + i % 3 * 4, 15));
        r.Prijezd = r.Odjezd.toDateTime().addSecs(5400);
        r.Odkud = QStringLiteral("Brno %1").arg(i % 50);
        r.Kam = QStringLiteral("Praha %1").arg(i % 70);
        r.Pres = i % 4 == 0 ? QStringLiteral("Jihlava") : QString();
        r.Ridic = QStringLiteral("Jan Novák");
        r.Kontakt = QStringLiteral(" ");
        r.Ucel = QStringLiteral("Schůzka");
        r.Typ = QStringLiteral("BusinessTrip");
        r.Poznamka = QStringLiteral("Jízda %1").arg(i);
        r.TachoStart = 1000 + i * 120;
        r.TachoCil = r.TachoStart + 120;
    }
    return rows;
}

// A row's day and time of day as they are: no time zone looked up for each.
lxw_datetime libraryTime(const Trips::TripTime& t)
{
    const QDate day = t.date();
    const QTime time = t.time();
    return {day.year(), day.month(), day.day(), time.hour(), time.minute(), double(time.second())};
}

// The export's cells straight through the library.
bool writeDirect(const QString& path, const Trips::BookExportPage& page, const QStringList& captions,
                 const QStringList& texts)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Bench (1)");
    // Made in the order the export first meets them, so that both number them alike.
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    format_set_font_color(bold, LXW_COLOR_BLACK); // 0 would be no colour
    lxw_format* header = workbook_add_format(book);
    format_set_align(header, LXW_ALIGN_LEFT);
    format_set_align(header, LXW_ALIGN_VERTICAL_CENTER);
    format_set_bold(header);
    format_set_bg_color(header, 0xFFE4C4);
    format_set_pattern(header, LXW_PATTERN_SOLID);
    format_set_bottom(header, LXW_BORDER_THIN);
    const QByteArray timeCode = XlsxFormat::FromQtDateFormat(DateFormat::ShortDateFormat() +
                                                             QLatin1Char(' ') + DateFormat::ShortTimeFormat())
                                    .toUtf8();
    lxw_format* time = workbook_add_format(book);
    format_set_num_format(time, timeCode.constData());
    lxw_format* integer = workbook_add_format(book);
    format_set_num_format(integer, "#,##0");
    lxw_format* small = workbook_add_format(book);
    format_set_font_size(small, 8);

    worksheet_write_string(sheet, 0, 0, texts.at(0).toUtf8().constData(), bold);
    for (int c = 0; c < Trips::ColumnCount; ++c) {
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), 20, nullptr);
        worksheet_write_string(sheet, 4, lxw_col_t(c), captions.at(c).toUtf8().constData(), header);
    }
    worksheet_set_row(sheet, 4, 30, nullptr);
    lxw_row_t r = 5;
    for (const Trips::TJizda& row : page.rows) {
        lxw_datetime departure = libraryTime(row.Odjezd);
        lxw_datetime arrival = libraryTime(row.Prijezd);
        worksheet_write_datetime(sheet, r, 0, &departure, time);
        worksheet_write_datetime(sheet, r, 1, &arrival, time);
        for (int c = Trips::ColFrom; c <= Trips::ColNote; ++c) {
            const QString text = Trips::CellText(row, c);
            if (!text.isEmpty())
                worksheet_write_string(sheet, r, lxw_col_t(c), text.toUtf8().constData(), nullptr);
        }
        worksheet_write_number(sheet, r, 11, row.TachoStart, integer);
        worksheet_write_number(sheet, r, 12, row.TachoCil, integer);
        worksheet_write_number(sheet, r, 13, row.distance(), integer);
        ++r;
    }
    for (int k = 0; k < 3; ++k)
        worksheet_write_string(sheet, r + 2 + lxw_row_t(k), 0, texts.at(1 + k).toUtf8().constData(), small);
    if (workbook_close(book) != LXW_NO_ERROR)
        return false;
    // Flushed to the disk as the export flushes its file: a flush's time on a busy disk varies
    // by more than the work compared, so both sides pay it alike.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0)
        return false;
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

// The parts of a workbook that hold its cells: the sheet, its shared strings and its formats
// (the package around them carries the moment it was written). Empty after saying why when the
// file cannot be read.
QByteArray sheetContent(const QString& path)
{
    const QString python =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    QProcess unzip;
    unzip.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    unzip.start(python.isEmpty() ? QStringLiteral("python3") : python,
                {QStringLiteral("-c"),
                 QStringLiteral("import sys, zipfile\n"
                                "z = zipfile.ZipFile(sys.argv[1])\n"
                                "for n in sys.argv[2:]:\n"
                                "    sys.stdout.buffer.write(n.encode() + b'\\n' + z.read(n) + b'\\n')\n"),
                 path, QStringLiteral("xl/worksheets/sheet1.xml"), QStringLiteral("xl/sharedStrings.xml"),
                 QStringLiteral("xl/styles.xml")});
    if (!unzip.waitForFinished(120000) || unzip.exitStatus() != QProcess::NormalExit ||
        unzip.exitCode() != 0) {
        std::fprintf(stderr, "cannot read back %s\n", qPrintable(path));
        return {};
    }
    return unzip.readAllStandardOutput();
}

// The command of a window on `page`: true when it wrote and handed on one file.
bool runCommand(const Trips::BookExportPage& page, QWidget* window, QString& opened)
{
    opened.clear();
    const QString written =
        Trips::ExportBookExcel(window, [&page] { return std::optional<Trips::BookExportPage>(page); });
    if (!written.isEmpty() && !opened.isEmpty() && QFileInfo(written).size() > 0)
        return true;
    std::fprintf(stderr, "the command wrote no file, or did not hand it on\n");
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    Bench::Options defaults;
    // The median of five rounds, alternating which side goes first, keeps one slow round from
    // deciding.
    defaults.runs = 5;
    defaults.fullSizes = {1000, kTargetSize};
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    Bench::World world;
    world.openSettings();

    QStringList captions;
    for (int c = 0; c < Trips::ColumnCount; ++c)
        captions << Trips::ColumnCaption(c);
    programClock().now = [] { return kCreatedOn; };

    QTemporaryDir dir;
    const QString directPath = dir.filePath(QStringLiteral("direct.xlsx"));
    if (!Settings::AdresarExport.write(dir.filePath(QStringLiteral("export")) + QLatin1Char('/'))) {
        std::fprintf(stderr, "the settings file cannot be written\n");
        return 1;
    }
    QString opened;
    platform().openUrl = [&opened](const QUrl& url) {
        opened = url.toLocalFile();
        return true;
    };
    QWidget window;
    window.resize(800, 600);
    window.show();
    bool passed = true;
    std::printf("%10s %12s %12s %8s\n", "trips", "library ms", "export ms", "ratio");
    for (int size : options.sizes()) {
        Trips::BookExportPage page;
        page.vehicle = QStringLiteral("Bench [1]");
        page.rows = makeTrips(size);
        // The heading and the closing lines the export writes.
        const QStringList texts{Trips::BookHeading(page), QStringLiteral("---"),
                                Preloz("Other", "CreatedOn") + QLatin1Char(' ') +
                                    Refuelling::TripTimeText(kCreatedOn) + QLatin1Char(' ') +
                                    Preloz("Other", "WithProg") + QLatin1Char(' ') + ProgramNameAndVersion(),
                                WebAddresses::HomePage(WebLanguage())};
        // On the worker of long work, where the export writes: the same thread for both, since on
        // a shared machine the processor a thread stays on has changed the same work by half from
        // one run of the benchmark to the next.
        const auto direct = [&] {
            bool written = false;
            LongWork::run(
                &window, QStringLiteral("library"),
                [&] { written = writeDirect(directPath, page, captions, texts); }, LongWork::Attach::None);
            if (written)
                return true;
            std::fprintf(stderr, "libxlsxwriter cannot write %s\n", qPrintable(directPath));
            return false;
        };
        const auto exported = [&] {
            if (!runCommand(page, &window, opened))
                return false;
            QFile::remove(opened);
            return true;
        };
        Bench::PairTimes times;
        if (!Bench::TimePair(options, direct, exported, times))
            return 2;
        // Both hold the same cells in the same formats: the library's file as its last round left
        // it against one more of the command's.
        if (!runCommand(page, &window, opened))
            return 2;
        const QByteArray library = sheetContent(directPath);
        const QByteArray command = sheetContent(opened);
        QFile::remove(opened);
        if (library.isEmpty() || library != command) {
            std::fprintf(stderr, "the library alone and the export wrote other cells\n");
            return 2;
        }
        const double a = times.reference;
        const double b = times.candidate;
        std::printf("%10d %12.2f %12.2f %8.2f\n", size, a, b, b / a);
        if (options.smallest || size == kTargetSize)
            passed &=
                Bench::ReportAgainstFloor("trip_xlsx", QStringLiteral("export against libxlsxwriter alone"),
                                          size, b / a, options.target, options.smallest);
    }
    return passed ? 0 : 1;
}
