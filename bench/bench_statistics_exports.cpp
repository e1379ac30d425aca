// The statistics exports of the overall statistics of N vehicles (a block of 30 rows each, every
// tenth row highlighted, and the block of other data), each format over the runs after an
// untimed round, the two taking turns at going first:
// (a) its writer alone on the same content, made beforehand: the same lines (HTML), the same
// workbook (sheets, cells, formats, titles and closing lines) written, the same paragraphs and runs
// typed into the document, the laid-out report painted (PDF); for TXT, where the writer is no more
// than joining lines, the lines' UTF-8 put by plain code from the rows straight into a buffer,
// handed over in large pieces; (b) the export from the rows to the file.
// Both written whole as every export writes its file, into a folder in memory, where the sync that
// ends the write costs nothing (on a disk it is most of the time and most of its spread). So
// (b)/(a) is what the statistics add to
// their writers. Prints the times and the ratio per format; at full size a ratio above the target
// at 200 vehicles (TXT and HTML: 5,000, where they take milliseconds) fails the run.
//
//     bench_statistics_exports [--runs N] [--target RATIO] [--smallest]     (defaults: 9 runs, 1.5)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).
//
// The Word document runs last, in a process of its own (--document) whose allocator takes every
// block from 128 kB up from a mapping of its own (MALLOC_MMAP_THRESHOLD_): its writer is the export's
// but for little, so both sides do the same work, and the allocator's history alone (which blocks
// came from the heap as its threshold moved) put the same document at 14 or 24 ms by turns and the
// ratio anywhere between 0.6 and 1.6. Its median takes at least 21 rounds.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include <QApplication>
#include <QBuffer>
#include <QProcess>
#include <QProcessEnvironment>

#include "BenchSupport.h"
#include "core/AppContext.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "output/DocxWriter.h"
#include "output/HtmlWriter.h"
#include "output/ReportRenderer.h"
#include "output/TextExport.h"
#include "output/WordExport.h"
#include "output/XlsxWriter.h"
#include "statistics/StatOfficeExports.h"
#include "statistics/StatReport.h"

using namespace Statistics;

namespace
{

// The files of text (TXT, HTML) take well under a millisecond at 200 vehicles, too little to stand
// above the noise: they are timed up to 5,000 vehicles, the others up to 200.
constexpr int kTargetSize = 200;
constexpr int kTextTargetSize = 5000;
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

} // namespace

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    Bench::Options defaults;
    defaults.runs = 9;
    defaults.fullSizes = {20, kTargetSize, kTextTargetSize};
    const bool documentOnly = app.arguments().contains(QStringLiteral("--document"));
    Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    if (documentOnly)
        options.runs = std::max(options.runs, 21);
    Bench::UseShippedResources();
    SetLanguageInForce(QStringLiteral("english"));
    SetWebLanguage(QStringLiteral("en"));

    const std::unique_ptr<QTemporaryDir> dir = Bench::ExportFolder();
    const QString writerPath = dir->filePath(QStringLiteral("writer"));
    const QString exportPath = dir->filePath(QStringLiteral("export"));
    bool missed = false;
    if (!documentOnly)
        std::printf("%10s %6s %12s %12s %8s\n", "vehicles", "format", "writer ms", "export ms", "ratio");
    for (int size : options.sizes()) {
        const StatExportContent content = makeContent(size);
        const ReportDefinition definition = StatReportDefinition();
        // The writers fed the same content straight: the same lines, sheets, cells and formats,
        // paragraphs and runs, made beforehand, so that only the writing is timed.
        // The text file as plain code writes it from the rows: a line each (a block's title,
        // period and a blank line before its header row), then the closing lines, each line's
        // UTF-8 ended by CR LF.
        const QString period = PeriodLine(content);
        const QString titlePrefix = BlockTitlePrefix();
        const QStringList closing = ClosingLines(content.now, WebAddresses::PlainHomePage(WebLanguage()));
        const auto plainText = [&](QIODevice& device) {
            Bench::Utf8Sink out(device);
            for (const StatRow& row : content.rows) {
                if (row.label.isEmpty()) {
                    out.endLine();
                    continue;
                }
                if (row.value == kBlockMark) {
                    out.text(titlePrefix);
                    out.text(row.label);
                    out.endLine();
                    out.text(period);
                    out.endLine();
                    out.endLine();
                }
                out.text(row.label);
                out.bytes(":  ");
                out.text(row.value);
                out.bytes(" ");
                out.text(row.unit);
                out.endLine();
            }
            for (const QString& line : closing) {
                out.text(line);
                out.endLine();
            }
        };
        {
            QBuffer plain;
            plain.open(QIODevice::WriteOnly);
            plainText(plain);
            if (plain.data() != StatTextBytes(content)) {
                std::fprintf(stderr, "the plain text file differs from the export's\n");
                return 2;
            }
        }
        struct HtmlRow {
            std::optional<Markup> opening; // none: a blank row
            QString title;                 // a block header's title, else empty
            const StatRow* row = nullptr;
        };
        std::vector<HtmlRow> htmlRows;
        for (const StatRow& row : content.rows) {
            const ExportRowKind kind = ClassifyRow(row);
            HtmlRow r{std::nullopt, {}, &row};
            if (kind == ExportRowKind::Strong)
                r.opening = Markup(R"(<tr style="color: red; font-weight: bold"><td>)");
            else if (kind == ExportRowKind::Highlighted)
                r.opening = Markup(R"(<tr style="font-weight: bold"><td>)");
            else if (kind != ExportRowKind::Blank)
                r.opening = Markup("<tr><td>");
            if (kind == ExportRowKind::BlockHeader)
                r.title = BlockTitlePrefix() + row.label;
            htmlRows.push_back(r);
        }
        const QString created = CreatedWithText(content.now);
        const auto plainHtml = [&](QIODevice& device) {
            HtmlWriter html(device);
            html.writeHead(Dlg("dlgStatOverallStatisticsAllVehicles"));
            html.line(1, {Markup(R"(<table border="0" cellspacing="0" cellpadding="0" width="800">)")});
            for (const HtmlRow& r : htmlRows) {
                if (!r.opening) {
                    html.line(2, {Markup(R"(<tr><td colspan="2">&nbsp;</td></tr>)")});
                    continue;
                }
                if (!r.title.isEmpty()) {
                    html.line(
                        2, {Markup(R"(<tr><td colspan="2"><font size="+1" face="Verdana, Tahoma, Arial">)"),
                            r.title, Markup("<br>")});
                    html.line(0, {period, Markup("</font></td></tr>")});
                    html.line(2, {Markup(R"(<tr><td colspan="2">&nbsp;</td></tr>)")});
                }
                html.line(2, {*r.opening, r.row->label, Markup("</td><td>"), r.row->value,
                              Markup("</td><td>"), r.row->unit, Markup("</td></tr>")});
            }
            html.line(1, {Markup("</table><br><br>")});
            html.line(0, {Markup(R"(<hr><font size="-1" face="Verdana, Tahoma, Arial">)"), created,
                          Markup(" <b>"), ProgramNameAndVersion(), Markup("</b><br>")});
            html.writeClosing(Markup("</font>"));
            html.flush();
        };
        // The workbook as the export makes it, written alone.
        const bool textOnly = size > kTargetSize;
        const std::unique_ptr<XlsxWorkbook> workbook = textOnly ? nullptr : StatWorkbook(content);
        // The document typed with the same paragraphs, runs and formats (the writer makes its XML
        // as the text is typed).
        struct DocRow {
            bool blank = true;
            QString title; // a block header's, else empty
            int level = 0; // 2 red and bold, 1 bold
            QString caption, value, unit;
        };
        std::vector<DocRow> docRows;
        for (const StatRow& row : content.rows) {
            const ExportRowKind kind = ClassifyRow(row);
            DocRow r;
            if (kind != ExportRowKind::Blank) {
                r.blank = false;
                if (kind == ExportRowKind::BlockHeader)
                    r.title = BlockTitlePrefix() + row.label;
                r.level = kind == ExportRowKind::Strong ? 2 : kind == ExportRowKind::Highlighted ? 1 : 0;
                r.caption = row.label + QStringLiteral(":  ");
                r.value = row.value == kBlockMark ? QString() : row.value + QLatin1Char(' ');
                r.unit = row.unit == kBlockMark ? QString() : row.unit;
            }
            docRows.push_back(r);
        }
        const QString home = WebAddresses::HomePage(WebLanguage());
        const auto plainDocument = [&](QIODevice& device) {
            DocxDocument d;
            BeginWordExport(d, StatListReportTexts(content).heading, content.now, home);
            bool first = true;
            for (const DocRow& r : docRows) {
                if (r.blank) {
                    d.typeParagraph();
                    continue;
                }
                if (!r.title.isEmpty()) {
                    if (!first)
                        d.insertPageBreak();
                    d.setFont(QStringLiteral("Arial"));
                    d.setSize(10);
                    d.setColor(0);
                    d.setBold(true);
                    d.typeText(r.title);
                    d.typeParagraph();
                    d.setColor(8421504);
                    d.typeText(period);
                    d.typeParagraph();
                    d.typeParagraph();
                }
                first = false;
                d.setColor(r.level == 2 ? 255 : 0);
                d.setBold(r.level > 0);
                d.setFont(QStringLiteral("Arial"));
                d.setSize(10);
                d.setUnderline(!r.title.isEmpty());
                d.typeText(r.caption);
                d.setBold(false);
                d.typeText(r.value);
                d.typeText(r.unit);
                d.typeParagraph();
            }
            d.write(device);
        };
        const ReportDocument report =
            textOnly ? ReportDocument{} : LayoutStatReport(definition, content, false);
        const QString heading = StatListReportTexts(content).heading;

        const struct {
            const char* name;
            bool text; // timed up to kTextTargetSize
            std::function<void(QIODevice&)> writer;
            std::function<void(QIODevice&)> exporter;
        } formats[] = {
            {"txt", true, plainText, [&](QIODevice& d) { d.write(StatTextBytes(content)); }},
            {"html", true, plainHtml, [&](QIODevice& d) { WriteStatHtml(content, d); }},
            {"xlsx", false, [&](QIODevice& d) { workbook->write(d); },
             [&](QIODevice& d) { StatWorkbook(content)->write(d); }},
            {"docx", false, plainDocument, [&](QIODevice& d) { StatDocument(content).write(d); }},
            {"pdf", false, [&](QIODevice& d) { ReportRenderer::writePdf(report, d, heading); },
             [&](QIODevice& d) {
                 ReportRenderer::writePdf(LayoutStatReport(definition, content, false), d, heading);
             }},
        };
        for (const auto& format : formats) {
            if ((textOnly && !format.text) || (qstrcmp(format.name, "docx") == 0) != documentOnly)
                continue;
            Bench::PairTimes times;
            if (!Bench::TimePair(
                    options, [&] { return Bench::WriteWhole(writerPath, format.writer); },
                    [&] { return Bench::WriteWhole(exportPath, format.exporter); }, times)) {
                std::fprintf(stderr, "cannot write the %s file\n", format.name);
                return 2;
            }
            const double a = times.reference;
            const double b = times.candidate;
            std::printf("%10d %6s %12.2f %12.2f %8.2f\n", size, format.name, a, b, b / a);
            if ((options.smallest || size == (format.text ? kTextTargetSize : kTargetSize)) &&
                !Bench::ReportAgainstFloor("statistics_exports", QString::fromLatin1(format.name), size,
                                           b / a, options.target, options.smallest))
                missed = true;
        }
    }
    if (documentOnly)
        return missed ? 1 : 0;
    std::fflush(stdout);
    QProcess document;
    document.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MALLOC_MMAP_THRESHOLD_"), QString::number(128 << 10));
    document.setProcessEnvironment(environment);
    document.start(QCoreApplication::applicationFilePath(), app.arguments().mid(1)
                                                                << QStringLiteral("--document"));
    if (!document.waitForFinished(600000) || document.exitStatus() != QProcess::NormalExit ||
        document.exitCode() > 1) {
        std::fprintf(stderr, "the Word document's run failed\n");
        return 2;
    }
    return missed || document.exitCode() != 0 ? 1 : 0;
}
