// The ledgers' print as a PDF file from a snapshot of 10,000 list rows and of a tree of 20
// categories × 500 rows: (a) the laid-out report's texts painted straight onto a QPdfWriter,
// (b) the ledger report from the snapshot: its layout (fields, highlights, aggregates, page X of
// Y) and the painting of every fill, line and text. Prints both times per page and (b)/(a); at
// full size a ratio above the target fails the run. Both files go to a folder in memory, where the
// sync of the whole-file save costs nothing, as the painting alone has none. The two take turns
// at going first after an untimed round, with the freed memory kept (Bench::KeepFreedMemory).
//
//     bench_ledger_report_pdf [--runs N] [--target RATIO] [--smallest]      (defaults: 3 runs, 2.0)
//
// --smallest: 100 rows and a tree of 2 × 50, once, no target.

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QElapsedTimer>

#include "BenchReport.h"
#include "BenchSupport.h"
#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "finance/LedgerReport.h"
#include "finance/LedgerSnapshot.h"
#include "output/ReportRenderer.h"

using namespace Finance;

namespace
{

SnapshotRow row(int i, const QString& category)
{
    const QDate date = QDate(2000, 1, 1).addDays(i % 7000);
    const Cents amount = 1000 + (i * 7919) % 250000;
    return {date,
            DateFormat::FormatShortDate(date),
            QStringLiteral("expenditure number %1").arg(i),
            amount,
            FormatAmount(amount),
            category};
}

LedgerSnapshot listSnapshot(int rows)
{
    LedgerSnapshot s;
    s.page = LedgerPage::List;
    s.vehicle = QStringLiteral("Bench [AB 123]");
    s.currency = QStringLiteral("EUR");
    s.now = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
    s.shadeRows = true;
    s.yearText = s.monthText = s.categoryText = QStringLiteral("All");
    for (int i = 0; i < rows; ++i)
        s.rows << row(i, QStringLiteral("category %1").arg(i % 20));
    return s;
}

LedgerSnapshot treeSnapshot(int categories, int rowsEach)
{
    LedgerSnapshot s = listSnapshot(0);
    s.page = LedgerPage::Tree;
    for (int c = 0; c < categories; ++c) {
        SnapshotCategory category{QStringLiteral("category %1").arg(c), 0, rowsEach, {}};
        for (int i = 0; i < rowsEach; ++i) {
            category.entries << row(c * rowsEach + i, category.name);
            category.sum += category.entries.last().amount;
        }
        s.tree << category;
    }
    return s;
}

double wholeReport(const ReportDefinition& definition, const LedgerSnapshot& snapshot, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    const ReportDocument document = LayoutLedgerReport(definition, snapshot);
    ReportRenderer::writePdf(document, path, LedgerHeading(snapshot));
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
    defaults.fullSizes = {10000};
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    const bool small = options.smallest;

    const std::unique_ptr<QTemporaryDir> dir = Bench::ExportFolder();
    Bench::UseShippedResources();
    SetLanguageInForce(QStringLiteral("english"));
    const ReportDefinition definition = LedgerReportDefinition(ExpenditureKind());
    const QString path = dir->filePath(QStringLiteral("bench.pdf"));

    const struct {
        const char* name;
        LedgerSnapshot snapshot;
    } cases[] = {{"list", listSnapshot(small ? 100 : 10000)},
                 {"tree", small ? treeSnapshot(2, 50) : treeSnapshot(20, 500)}};

    bool missed = false;
    std::printf("%6s %8s %8s %14s %14s %8s\n", "page", "rows", "pages", "texts ms", "report ms", "ratio");
    for (const auto& c : cases) {
        const ReportDocument document = LayoutLedgerReport(definition, c.snapshot);
        const auto texts = [&] {
            Bench::PaintTextsAlone(document, path);
            return true;
        };
        const auto report = [&] {
            wholeReport(definition, c.snapshot, path);
            return true;
        };
        Bench::PairTimes times;
        if (!Bench::TimePair(options, texts, report, times))
            return 1;
        const double a = times.reference;
        const double b = times.candidate;
        qsizetype rows = c.snapshot.rows.size();
        for (const SnapshotCategory& category : c.snapshot.tree)
            rows += 1 + category.entries.size();
        std::printf("%6s %8lld %8lld %14.1f %14.1f %8.2f\n", c.name, static_cast<long long>(rows),
                    static_cast<long long>(document.pages.size()), a, b, b / a);
        if (!Bench::ReportAgainstFloor("ledger_report_pdf", QString::fromLatin1(c.name), rows, b / a,
                                       options.target, options.smallest))
            missed = true;
    }
    return missed ? 1 : 0;
}
