// The statistics exports of the overall statistics of N vehicles (a block of 30 rows each, every
// tenth row highlighted, and the block of other data), each format once after an untimed round:
// (a) its writer alone on the same texts, fed straight without reading the rows' kinds, titles or
// highlights (for the PDF: the laid-out report painted), (b) the export from the rows to the file.
// Both written whole as every export writes its file. So (b)/(a) is what the statistics add to
// their writers. Prints the times and the ratio per format; at full size a ratio above the target
// at 200 vehicles fails the run.
//
//     bench_statistics_exports [--runs N] [--target RATIO] [--smallest]     (defaults: 1 run, 1.5)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <cstdio>
#include <functional>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>

#include "BenchSupport.h"
#include "output/DocxWriter.h"
#include "output/HtmlWriter.h"
#include "output/ReportRenderer.h"
#include "output/TextExport.h"
#include "output/XlsxWriter.h"
#include "statistics/StatOfficeExports.h"
#include "statistics/StatReport.h"

using namespace Statistics;

namespace
{

constexpr int kTargetSize = 200;
constexpr int kRowsPerVehicle = 30;

StatExportContent makeContent(int vehicles)
{
    StatExportContent c;
    c.list = StatList::Overall;
    c.vehicle = QStringLiteral("Škoda Octavia [1A2 3456]");
    c.from = QDate(2015, 1, 1);
    c.to = QDate(2024, 3, 15);
    c.now = QDateTime(QDate(2024, 3, 15), QTime(12, 0));
    for (int v = 0; v <= vehicles; ++v) {
        c.rows.push_back(HeaderRow(v < vehicles ? QStringLiteral("Vozidlo %1 [%2AB]").arg(v).arg(v)
                                                : QStringLiteral("Ostatní údaje")));
        c.rows.push_back(SeparatorRow());
        for (int i = 0; i < kRowsPerVehicle; ++i) {
            const QString unit = i % 10 == 3   ? QStringLiteral("! ! !")
                                 : i % 10 == 7 ? QStringLiteral("!")
                                               : QStringLiteral("km");
            c.rows.push_back({RowKind::Value, QStringLiteral("Ujetá vzdálenost <%1> & spotřeba").arg(i),
                              QString::number(1000 + v * 37 + i), unit});
            if (i % 8 == 7)
                c.rows.push_back(SeparatorRow());
        }
        c.rows.push_back(SeparatorRow());
    }
    return c;
}

// The median time of writing a file whole with `write`, in ms; negative when it fails.
double timeWrite(const QString& path, const std::function<void(QIODevice&)>& write, int runs)
{
    QList<double> times;
    for (int r = 0; r <= runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        if (!Bench::WriteWhole(path, write))
            return -1;
        if (r > 0) // the first round warms the caches
            times << timer.nsecsElapsed() / 1e6;
    }
    return Bench::Median(times);
}

} // namespace

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    Bench::Options defaults;
    defaults.runs = 1;
    defaults.fullSizes = {20, kTargetSize};
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    appContext().ResourceFolder = SysAid::ResourceFolder();
    appContext().LanguageName = QStringLiteral("english");
    appContext().WebLanguage = QStringLiteral("en");

    QTemporaryDir dir;
    const QString writerPath = dir.filePath(QStringLiteral("writer"));
    const QString exportPath = dir.filePath(QStringLiteral("export"));
    bool missed = false;
    std::printf("%10s %6s %12s %12s %8s\n", "vehicles", "format", "writer ms", "export ms", "ratio");
    for (int size : options.sizes()) {
        const StatExportContent content = makeContent(size);
        const ReportDefinition definition = StatReportDefinition();
        // The writers fed the same texts straight, without reading the rows' kinds or adding titles.
        QStringList lines;
        for (const StatRow& row : content.rows)
            lines << row.label + QStringLiteral(":  ") + row.value + QLatin1Char(' ') + row.unit;
        const auto plainHtml = [&](QIODevice& device) {
            HtmlWriter html(device);
            html.writeHead(content.vehicle);
            for (const StatRow& row : content.rows)
                html.line(2, {Markup("<tr><td>"), row.label, Markup("</td><td>"), row.value,
                              Markup("</td><td>"), row.unit, Markup("</td></tr>")});
            html.writeClosing(Markup("</font>"));
            html.flush();
        };
        const auto plainWorkbook = [&](QIODevice& device) {
            XlsxWorkbook book;
            XlsxSheet& sheet = book.addSheet(content.vehicle);
            int r = 1;
            for (const StatRow& row : content.rows) {
                sheet.cell(r, 1).setText(row.label + QLatin1Char(':'));
                sheet.cell(r, 2).setText(row.value);
                sheet.cell(r++, 3).setText(row.unit);
            }
            book.write(device);
        };
        const auto plainDocument = [&](QIODevice& device) {
            DocxDocument document;
            document.setFont(QStringLiteral("Arial"));
            document.setSize(10);
            for (const QString& line : std::as_const(lines)) {
                document.typeText(line);
                document.typeParagraph();
            }
            document.write(device);
        };
        const ReportDocument report = LayoutStatReport(definition, content, false);
        const QString heading = StatListReportTexts(content).heading;

        const struct {
            const char* name;
            std::function<void(QIODevice&)> writer;
            std::function<void(QIODevice&)> exporter;
        } formats[] = {
            {"txt", [&](QIODevice& d) { d.write(TextFileBytes(lines)); },
             [&](QIODevice& d) { d.write(TextFileBytes(StatTextLines(content))); }},
            {"html", plainHtml, [&](QIODevice& d) { WriteStatHtml(content, d); }},
            {"xlsx", plainWorkbook, [&](QIODevice& d) { StatWorkbook(content)->write(d); }},
            {"docx", plainDocument, [&](QIODevice& d) { StatDocument(content).write(d); }},
            {"pdf", [&](QIODevice& d) { ReportRenderer::writePdf(report, d, heading); },
             [&](QIODevice& d) {
                 ReportRenderer::writePdf(LayoutStatReport(definition, content, false), d, heading);
             }},
        };
        for (const auto& format : formats) {
            const double a = timeWrite(writerPath, format.writer, options.runCount());
            const double b = timeWrite(exportPath, format.exporter, options.runCount());
            if (a < 0 || b < 0) {
                std::fprintf(stderr, "cannot write the %s file\n", format.name);
                return 2;
            }
            std::printf("%10d %6s %12.2f %12.2f %8.2f\n", size, format.name, a, b, b / a);
            if (!options.smallest && size == kTargetSize && b / a > options.target) {
                std::printf("target missed: the %s export takes more than %.2f times its writer at %d "
                            "vehicles\n",
                            format.name, options.target, kTargetSize);
                missed = true;
            }
        }
    }
    return missed ? 1 : 0;
}
