// The ledgers' CSV and HTML files against a plain writer of the same bytes: a list page of N rows
// and a tree page of 20 categories of N/20 entries, each (a) written by plain code (every text's
// UTF-8 put straight into a buffer, escaped on the way, the buffer handed over in large pieces; the
// few lines before and after the rows as the export wrote them),
// (b) written by the export, both as every export writes its file: whole or not at all, through
// the one write step. The files go to a folder in memory, where the sync that ends the write step
// costs nothing: on a disk it is most of the time and most of its spread. So (b)/(a) is what the
// export costs against plain code. The two take turns at going first after an untimed round.
// Prints the medians per size, page and format with the ratio; at full size a ratio above the
// target at 100,000 rows (a list of 100,000, a tree of 20 x 5,000) fails the run.
//
//     bench_ledger_file_exports [--runs N] [--target RATIO] [--smallest]     (defaults: 9 runs, 1.5)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <cstdio>
#include <functional>
#include <initializer_list>

#include <QBuffer>
#include <QCoreApplication>
#include <QLocale>

#include "BenchSupport.h"
#include "core/DateFormat.h"
#include "core/TextAid.h"
#include "finance/LedgerFileExports.h"

using namespace Finance;

namespace
{

constexpr int kTargetSize = 100000;
constexpr int kCategories = 20;

using Export = std::function<void(const LedgerSnapshot&, QIODevice&)>;

SnapshotRow makeRow(int i)
{
    SnapshotRow row;
    row.date = QDate(2000, 1, 1).addDays(i / 3);
    row.dateText = DateFormat::FormatShortDate(row.date);
    row.description = i % 10 == 0 ? QStringLiteral("Oprava \"brzd\" & <výměna> destiček č. %1").arg(i)
                                  : QStringLiteral("Výdaj %1").arg(i);
    row.amount = 1000 + (i * 7919) % 9000000;
    row.amountText = FormatAmount(row.amount);
    row.category = QStringLiteral("Kategorie %1").arg(i % kCategories);
    return row;
}

LedgerSnapshot makeSnapshot(LedgerPage page, int count)
{
    LedgerSnapshot s;
    s.page = page;
    s.vehicle = QStringLiteral("Škoda Octavia [1A2 3456]");
    s.currency = QStringLiteral("Kč");
    s.now = QDateTime(QDate(2021, 3, 13), QTime(14, 5, 9));
    s.yearText = QStringLiteral("2021");
    s.monthText = QStringLiteral("All");
    s.categoryText = QStringLiteral("All");
    s.columns = {QStringLiteral("Date"), QStringLiteral("Description"), QStringLiteral("Amount (Kč)"),
                 QStringLiteral("Category")};
    s.shadeRows = true;
    s.categoryCell = true;
    Cents total = 0;
    if (page == LedgerPage::List) {
        for (int i = 0; i < count; ++i)
            s.rows << makeRow(i);
        for (const SnapshotRow& row : s.rows)
            total += row.amount;
    } else {
        for (int c = 0; c < kCategories; ++c) {
            SnapshotCategory category{QStringLiteral("Kategorie %1").arg(c), 0, 0, {}};
            for (int i = 0; i < count / kCategories; ++i) {
                category.entries << makeRow(c + i * kCategories);
                category.sum += category.entries.last().amount;
            }
            category.count = category.entries.size();
            total += category.sum;
            s.tree << category;
        }
    }
    s.totalText = FormatAmount(total) + QStringLiteral(" Kč");
    return s;
}

// The data rows of a page's CSV file as plain code writes them: every field in quotes with a quote
// inside doubled, ";" between the fields, CR LF.
void plainCsvRows(const LedgerSnapshot& s, Bench::Utf8Sink& out)
{
    const auto row = [&out](std::initializer_list<QStringView> fields) {
        bool first = true;
        for (QStringView field : fields) {
            if (!first)
                out.bytes(";");
            first = false;
            out.bytes("\"");
            out.csvText(field);
            out.bytes("\"");
        }
        out.endLine();
    };
    for (const SnapshotRow& r : s.rows)
        row({r.dateText, r.description, r.amountText, r.category});
    for (const SnapshotCategory& category : s.tree)
        for (const SnapshotRow& entry : category.entries)
            if (entry.date.isValid())
                row({entry.dateText, entry.description, entry.amountText, category.name});
}

// The data rows of a page's HTML file as plain code writes them: each line of two tabs, its texts
// escaped, CR LF.
void plainHtmlRows(const LedgerSnapshot& s, Bench::Utf8Sink& out)
{
    const auto row = [&](qsizetype index, const SnapshotRow& r, bool category) {
        if (s.shadeRows && index % 2 == 1)
            out.bytes("\t\t<tr style=\"background-color: #cbcbcb\"><td>");
        else
            out.bytes("\t\t<tr><td>");
        out.htmlText(r.dateText);
        out.bytes("</td><td>");
        out.htmlText(r.description);
        out.bytes("</td><td style=\"color: maroon\">");
        out.htmlText(r.amountText);
        out.bytes(" ");
        out.htmlText(s.currency);
        if (category) {
            out.bytes("</td><td>");
            out.htmlText(r.category);
        }
        out.bytes("</td></tr>");
        out.endLine();
    };
    for (qsizetype i = 0; i < s.rows.size(); ++i)
        row(i, s.rows.at(i), s.categoryCell);
    const QLocale locale;
    for (const SnapshotCategory& category : s.tree) {
        if (category.entries.isEmpty())
            continue;
        out.bytes("\t\t<tr style=\"background-color: black; color: white\"><th>");
        out.htmlText(category.name);
        out.bytes("</th><td></td><td>");
        out.htmlText(FormatAmount(category.sum, locale));
        out.bytes(" ");
        out.htmlText(s.currency);
        out.bytes("</td></tr>");
        out.endLine();
        for (qsizetype i = 0; i < category.entries.size(); ++i)
            if (category.entries.at(i).date.isValid())
                row(i, category.entries.at(i), false);
    }
}

// The export's file cut around its data rows: what comes before the first and after the last.
struct Frame {
    QByteArray before;
    QByteArray after;
};

// The lines before the rows end with the first line that holds `lastBefore`; the lines after
// them begin with the first that begins with `firstAfter` past it (none: the file's end).
Frame frameOf(const QByteArray& file, const char* lastBefore, const char* firstAfter)
{
    const qsizetype start = file.indexOf("\r\n", file.indexOf(lastBefore)) + 2;
    const qsizetype end = firstAfter ? file.indexOf(QByteArray("\r\n") + firstAfter, start) + 2 : file.size();
    return {file.left(start), file.mid(end)};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bench::Options defaults;
    defaults.runs = 9;
    defaults.fullSizes = {1000, kTargetSize};
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    Bench::UseShippedResources();
    SetLanguageInForce(QStringLiteral("english"));
    SetWebLanguage(QStringLiteral("en"));

    const struct {
        const char* name;
        Export write;
        std::function<void(const LedgerSnapshot&, Bench::Utf8Sink&)> plainRows;
        const char* lastBefore; // the frame of the rows (frameOf)
        const char* firstAfter;
    } formats[] = {{"csv", [](const LedgerSnapshot& s, QIODevice& d) { WriteLedgerCsv(s, d); }, plainCsvRows,
                    "\xEF\xBB\xBF", nullptr},
                   {"html", [](const LedgerSnapshot& s, QIODevice& d) { WriteLedgerHtml(s, d); },
                    plainHtmlRows, "<table width=\"900\"", "\t\t<tr><td>&nbsp;"}};

    const std::unique_ptr<QTemporaryDir> dir = Bench::ExportFolder();
    bool missed = false;
    std::printf("%10s %6s %6s %12s %12s %8s\n", "rows", "page", "format", "plain ms", "export ms", "ratio");
    for (int size : options.sizes()) {
        for (LedgerPage page : {LedgerPage::List, LedgerPage::Tree}) {
            const LedgerSnapshot snapshot = makeSnapshot(page, size);
            for (const auto& format : formats) {
                QByteArray bytes;
                {
                    QBuffer buffer(&bytes);
                    buffer.open(QIODevice::WriteOnly);
                    format.write(snapshot, buffer);
                }
                const Frame frame = frameOf(bytes, format.lastBefore, format.firstAfter);
                Bench::PairTimes times;
                if (!Bench::TimeTwoWriters(
                        dir->path(),
                        [&](QIODevice& device) {
                            Bench::Utf8Sink out(device);
                            out.bytes(frame.before);
                            format.plainRows(snapshot, out);
                            out.bytes(frame.after);
                        },
                        [&](QIODevice& device) { format.write(snapshot, device); }, options, times))
                    return 2;
                const double a = times.reference;
                const double b = times.candidate;
                const char* pageName = page == LedgerPage::List ? "list" : "tree";
                std::printf("%10d %6s %6s %12.2f %12.2f %8.2f\n", size, pageName, format.name, a, b, b / a);
                if ((options.smallest || size == kTargetSize) &&
                    !Bench::ReportAgainstFloor("ledger_file_exports",
                                               QStringLiteral("%1 %2").arg(pageName, format.name), size,
                                               b / a, options.target, options.smallest))
                    missed = true;
            }
        }
    }
    return missed ? 1 : 0;
}
