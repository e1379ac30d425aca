// The trip book's print as a PDF file from a list of 50,000 trips held in memory (the database
// read is not measured): (a) the laid-out report's texts painted straight onto a QPdfWriter,
// (b) the trip report from the rows: its layout (fields, highlights, the footer's count and sum,
// page X of Y) and the painting of every fill, line and text. The two take turns at going first
// after an untimed round, with the freed memory kept (Bench::KeepFreedMemory). Prints both times
// and reports (b)/(a); at full size a ratio above the target fails the run.
//
//     bench_trip_report_pdf [--runs N] [--target RATIO] [--smallest]      (defaults: 3 runs, 2.0)
//
// --smallest: 200 trips, once, no target.

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "BenchReport.h"
#include "BenchSupport.h"
#include "core/AppContext.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "output/ReportRenderer.h"
#include "trips/TripReport.h"

using namespace Trips;

namespace
{

BookExportPage listPage(int trips)
{
    BookExportPage page;
    page.vehicle = QStringLiteral("Bench [AB 123]");
    const QDateTime first(QDate(2000, 1, 1), QTime(7, 30));
    int odometer = 1000;
    page.rows.reserve(trips);
    for (int i = 0; i < trips; ++i) {
        TJizda row;
        row.Index = i + 1;
        row.Odjezd = first.addSecs(qint64(i) * 4 * 3600);
        row.Prijezd = row.Odjezd.toDateTime().addSecs(5400);
        row.TachoStart = odometer;
        odometer += 5 + i % 300;
        row.TachoCil = odometer;
        row.Odkud = QStringLiteral("Place %1").arg(i % 97);
        row.Kam = QStringLiteral("Place %1").arg(i % 89);
        row.Pres = QStringLiteral("Over %1").arg(i % 13);
        row.Ucel = QStringLiteral("purpose %1").arg(i % 31);
        row.Ridic = QStringLiteral("Driver %1").arg(i % 7);
        row.Kontakt = QStringLiteral(" ");
        row.Vozidlo = page.vehicle;
        row.Typ = QStringLiteral("Business trip");
        row.Poznamka = QStringLiteral("note of trip %1").arg(i);
        page.rows << row;
    }
    return page;
}

double wholeReport(const ReportDefinition& definition, const BookExportPage& page, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    const ReportDocument document = LayoutTripReport(definition, page);
    ReportRenderer::writePdf(document, path, TripReportHeading(page).heading);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::KeepFreedMemory();
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    Bench::Options defaults;
    defaults.runs = 3;
    defaults.target = 2.0;
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);

    QTemporaryDir dir;
    Bench::World world;
    world.openSettings();
    // Every other trip shaded: fills painted too.
    if (!Settings::BarevneRadky.write(true)) {
        std::fprintf(stderr, "the settings file cannot be written\n");
        return 1;
    }
    const ReportDefinition definition = TripReportDefinition();
    const QString path = dir.filePath(QStringLiteral("bench.pdf"));
    const BookExportPage page = listPage(options.smallest ? 200 : 50000);

    const ReportDocument document = LayoutTripReport(definition, page);
    const auto texts = [&] {
        Bench::PaintTextsAlone(document, path);
        return true;
    };
    const auto report = [&] {
        wholeReport(definition, page, path);
        return true;
    };
    Bench::PairTimes times;
    if (!Bench::TimePair(options, texts, report, times))
        return 1;
    const double a = times.reference;
    const double b = times.candidate;
    std::printf("%8s %8s %14s %14s %8s\n", "trips", "pages", "texts ms", "report ms", "ratio");
    std::printf("%8lld %8lld %14.1f %14.1f %8.2f\n", static_cast<long long>(page.rows.size()),
                static_cast<long long>(document.pages.size()), a, b, b / a);
    return Bench::ReportAgainstFloor("trip_report_pdf",
                                     QStringLiteral("report against its texts painted alone"),
                                     page.rows.size(), b / a, options.target, options.smallest)
               ? 0
               : 1;
}
