// The ledgers' CSV and HTML files against the file system: a list page of N rows and a tree page
// of 20 categories of N/20 entries, each (a) written as ready bytes, (b) written by the export,
// both as every export writes its file: whole or not at all, through the one write step (a
// QSaveFile, synced to the disk and renamed into place). So (b)/(a) is what the export adds to
// writing its bytes. Prints the
// medians per size, page and format with the ratio. At full size a ratio above the target at
// 10,000 rows (a list of 10,000, a tree of 20 x 500) fails the run.
//
//     bench_ledger_file_exports [--runs N] [--target RATIO] [--smallest]     (defaults: 5 runs, 1.5)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <cstdio>
#include <functional>

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "core/DateFormat.h"
#include "finance/LedgerFileExports.h"

using namespace Finance;

namespace
{

constexpr int kTargetSize = 10000;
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bench::Options defaults;
    defaults.fullSizes = {1000, kTargetSize};
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    appContext().ResourceFolder = SysAid::ResourceFolder();
    appContext().LanguageName = QStringLiteral("english");
    appContext().WebLanguage = QStringLiteral("en");

    const struct {
        const char* name;
        Export write;
    } formats[] = {{"csv", [](const LedgerSnapshot& s, QIODevice& d) { WriteLedgerCsv(s, d); }},
                   {"html", [](const LedgerSnapshot& s, QIODevice& d) { WriteLedgerHtml(s, d); }}};

    QTemporaryDir dir;
    bool missed = false;
    std::printf("%10s %6s %6s %12s %12s %8s\n", "rows", "page", "format", "QFile ms", "export ms", "ratio");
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
                Bench::WriteTimes times;
                if (!Bench::TimeWrites(
                        dir.path(), bytes, [&](QIODevice& device) { format.write(snapshot, device); },
                        options, times))
                    return 2;
                const double a = times.bytes;
                const double b = times.writer;
                const char* pageName = page == LedgerPage::List ? "list" : "tree";
                std::printf("%10d %6s %6s %12.2f %12.2f %8.2f\n", size, pageName, format.name, a, b, b / a);
                if (!options.smallest && size == kTargetSize && b / a > options.target) {
                    std::printf("target missed: the %s %s export takes more than %.2f times writing its "
                                "bytes at %d rows\n",
                                pageName, format.name, options.target, kTargetSize);
                    missed = true;
                }
            }
        }
    }
    return missed ? 1 : 0;
}
