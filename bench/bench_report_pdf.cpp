// A report of 1,000 and 10,000 rows to a PDF file: (a) its texts painted straight onto a
// QPdfWriter, one drawText per text at the place the report puts it, (b) the whole report
// layer: the layout of every band (references, formats, highlights, aggregates, page X of Y)
// and the painting of every fill, line and text. Prints both times per size and (b)/(a). At
// full size a ratio above the target fails the run. Both files go to a folder in memory, where the
// sync of the whole-file save costs nothing, as the painting alone has none. The two take turns
// at going first after an untimed round, with the freed memory kept (Bench::KeepFreedMemory).
//
//     bench_report_pdf [--runs N] [--target RATIO] [--smallest]      (defaults: 3 runs, 2.0)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <algorithm>
#include <cstdio>
#include <memory>

#include <QElapsedTimer>
#include <QGuiApplication>

#include "BenchReport.h"
#include "BenchSupport.h"
#include "core/AppContext.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "output/ReportLayout.h"
#include "output/ReportRenderer.h"

namespace
{

ReportItem textItem(double x, double width, const QString& text, Qt::Alignment align = Qt::AlignLeft)
{
    ReportItem item;
    item.x = x;
    item.y = 0.5;
    item.width = width;
    item.height = 5;
    item.text = text;
    item.align = align;
    return item;
}

// A list report as the program's windows print them: Letter landscape, a title, a column
// header, rows with alternate shading and formatted numbers, a summary and a page footer.
ReportDefinition listReport()
{
    ReportDefinition d;
    d.dataSet = QStringLiteral("dsBench");
    d.pageSize = QPageSize::Letter;
    d.orientation = QPageLayout::Landscape;
    ReportBand title{ReportBand::Kind::Title, 12, {}, false, {textItem(1, 250, QStringLiteral("[nadpis]"))}};
    title.items[0].font.bold = true;
    ReportBand header{ReportBand::Kind::ColumnHeader, 6, {}, false, {}};
    ReportBand data{ReportBand::Kind::Data, 6, {}, false, {}};
    ReportItem background;
    background.width = 259.4;
    background.height = 6;
    ReportStyle odd;
    odd.when = {{ReportCondition::Op::OddLine, {}, {}},
                {ReportCondition::Op::Equals, QStringLiteral("shade"), "1"}};
    odd.fill = ReportColor::buttonFace();
    background.styles = {odd};
    data.items << background;
    const QStringList fields{"datum", "tachometr", "cena", "cerpano", "poznamka"};
    for (int i = 0; i < fields.size(); ++i) {
        header.items << textItem(1 + i * 50, 48, fields.at(i));
        data.items << textItem(1 + i * 50, 48, QStringLiteral("[dsBench.\"%1\"]").arg(fields.at(i)),
                               i == 2 || i == 3 ? Qt::AlignRight : Qt::AlignLeft);
    }
    data.items[3].format = {ReportFormat::Kind::Number, 2, false};
    data.items[4].format = {ReportFormat::Kind::Number, 2, false};
    ReportItem sum = textItem(101, 48, {}, Qt::AlignRight);
    sum.aggregate = ReportAggregate{ReportAggregate::Function::Sum, QStringLiteral("cena"), {}, 1, {}};
    sum.format = {ReportFormat::Kind::Number, 2, false};
    ReportBand summary{ReportBand::Kind::Summary, 6, {}, false, {sum}};
    ReportItem page = textItem(141, 117, QStringLiteral("Page: [Page#] / [TotalPages#]"), Qt::AlignRight);
    page.font.size = 7;
    ReportBand footer{ReportBand::Kind::PageFooter, 6, {}, false, {page}};
    d.bands << title << header << data << summary << footer;
    return d;
}

ReportData rows(int count)
{
    return {count, [](int row, const QString& field) -> QVariant {
                if (field == QLatin1String("datum"))
                    return QDate(2000, 1, 1).addDays(row);
                if (field == QLatin1String("tachometr"))
                    return QString::number(1000 + row * 500);
                if (field == QLatin1String("cena"))
                    return (30 + row % 17) * 31.9;
                if (field == QLatin1String("cerpano"))
                    return 30.0 + row % 17;
                if (field == QLatin1String("poznamka"))
                    return QStringLiteral("refuelling %1").arg(row);
                if (field == QLatin1String("shade"))
                    return 1;
                return {};
            }};
}

// (b): layout and rendering of the whole report.
double wholeReport(const ReportDefinition& definition, int count, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    const ReportDocument document =
        LayoutReport(definition, rows(count), [](const QString& name) -> QVariant {
            return name.compare(QLatin1String("nadpis"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Bench")
                                                                                   : QVariant();
        });
    ReportRenderer::writePdf(document, path, QStringLiteral("Bench"));
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::KeepFreedMemory();
    Bench::DefaultToOffscreen();
    QGuiApplication app(argc, argv);
    Bench::Options defaults;
    defaults.runs = 3;
    defaults.target = 2.0;
    defaults.fullSizes = {1000, 10000};
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    const QList<int> sizes = options.sizes();

    const std::unique_ptr<QTemporaryDir> dir = Bench::ExportFolder();
    Bench::UseShippedResources();
    SetLanguageInForce(QStringLiteral("english"));
    const ReportDefinition definition = listReport();
    const QString path = dir->filePath(QStringLiteral("bench.pdf"));

    bool missed = false;
    std::printf("%10s %8s %14s %14s %8s\n", "rows", "pages", "texts ms", "report ms", "ratio");
    for (int size : sizes) {
        const ReportDocument document = LayoutReport(definition, rows(size), {});
        Bench::PairTimes times;
        const auto texts = [&] {
            Bench::PaintTextsAlone(document, path);
            return true;
        };
        const auto report = [&] {
            wholeReport(definition, size, path);
            return true;
        };
        if (!Bench::TimePair(options, texts, report, times))
            return 1;
        const double a = times.reference;
        const double b = times.candidate;
        std::printf("%10d %8lld %14.1f %14.1f %8.2f\n", size, static_cast<long long>(document.pages.size()),
                    a, b, b / a);
        if (!Bench::ReportAgainstFloor("report_pdf", QStringLiteral("rows"), size, b / a, options.target,
                                       options.smallest))
            missed = true;
    }
    return missed ? 1 : 0;
}
