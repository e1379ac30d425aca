// The ledgers' Word export against libarchive alone: the document of a list page of 10,000 rows
// (date, description, a bold amount, the category; the page header and footer) (a) whose part
// texts, made once beforehand, are zipped straight with libarchive, (b) laid out from the page's
// snapshot, typed through the writer and saved whole or not at all. So (b)/(a) is what typing, the XML and
// the whole-file save add to the zip's own work. Prints the times per size and the ratio; at full size a
// ratio above the target at 10,000 paragraphs fails the run. The two take turns at going first
// after an untimed round. Both files go to a folder in memory,
// where the sync of the whole-file save costs nothing, as the library alone has none.
//
//     bench_docx_writer [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 2)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <cstdio>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include "BenchSupport.h"
#include "core/AppContext.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "finance/LedgerWordExport.h"
#include "output/DocxWriter.h"

namespace
{

constexpr int kTargetSize = 10000;

// A ledger's list page of `count` rows, made before the clock runs.
Finance::LedgerSnapshot makeSnapshot(int count)
{
    Finance::LedgerSnapshot s;
    s.vehicle = QStringLiteral("Bench [1]");
    s.currency = QStringLiteral("Kč");
    s.now = QDateTime(QDate(2021, 3, 13), QTime(14, 5, 9));
    s.yearText = QStringLiteral("2021");
    s.monthText = s.categoryText = QStringLiteral("všechny");
    s.categoryCell = true;
    s.totalText = QStringLiteral("12 345 678,00 Kč");
    s.rows.reserve(count);
    const QDate first(2021, 1, 1);
    for (int i = 0; i < count; ++i) {
        const QDate date = first.addDays(i % 365);
        const Finance::Cents amount = 100000 + i * 3700 % 900000 + i % 100;
        s.rows.append({date, date.toString(QStringLiteral("dd.MM.yyyy")),
                       QStringLiteral("Výměna oleje & filtrů č. %1").arg(i), amount,
                       Finance::FormatAmount(amount), QStringLiteral("Servis <%1>").arg(i % 7)});
    }
    return s;
}

struct ArchiveFree {
    void operator()(archive* a) const { archive_write_free(a); }
};

// The part texts zipped by libarchive alone, in the writer's settings.
bool zipDirect(const QString& path, const std::vector<std::pair<QString, QByteArray>>& files)
{
    std::unique_ptr<archive, ArchiveFree> zip(archive_write_new());
    archive* a = zip.get();
    if (archive_write_set_format_zip(a) != ARCHIVE_OK ||
        archive_write_set_format_option(a, "zip", "compression", "deflate") != ARCHIVE_OK ||
        archive_write_set_bytes_in_last_block(a, 1) != ARCHIVE_OK ||
        archive_write_open_filename(a, QFile::encodeName(path).constData()) != ARCHIVE_OK)
        return false;
    for (const auto& [name, data] : files) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, name.toUtf8().constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, data.size());
        const bool written = archive_write_header(a, entry) == ARCHIVE_OK &&
                             archive_write_data(a, data.constData(), size_t(data.size())) == data.size();
        archive_entry_free(entry);
        if (!written)
            return false;
    }
    return archive_write_close(a) == ARCHIVE_OK;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bench::Options defaults;
    defaults.runs = 5;
    defaults.target = 2;
    defaults.fullSizes = {1000, 10000};
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    Bench::UseShippedResources();
    SetLanguageInForce(QStringLiteral("english"));

    const std::unique_ptr<QTemporaryDir> dir = Bench::ExportFolder();
    const QString directPath = dir->filePath(QStringLiteral("direct.docx"));
    const QString writerPath = dir->filePath(QStringLiteral("writer.docx"));
    bool missed = false;
    std::printf("%10s %14s %12s %8s\n", "paragraphs", "libarchive ms", "writer ms", "ratio");
    for (int size : options.sizes()) {
        const Finance::LedgerSnapshot snapshot = makeSnapshot(size);
        const auto files = Finance::LedgerDocument(snapshot).files();
        Bench::PairTimes times;
        if (!Bench::TimePair(
                options,
                [&] {
                    if (zipDirect(directPath, files))
                        return true;
                    std::fprintf(stderr, "libarchive cannot write %s\n", qPrintable(directPath));
                    return false;
                },
                [&] {
                    try {
                        Finance::LedgerDocument(snapshot).save(writerPath);
                    } catch (const std::exception& e) {
                        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(writerPath), e.what());
                        return false;
                    }
                    return true;
                },
                times))
            return 2;
        if (QFileInfo(writerPath).size() == 0) {
            std::fprintf(stderr, "the writer wrote an empty file\n");
            return 1;
        }
        const double a = times.reference;
        const double b = times.candidate;
        std::printf("%10d %14.2f %12.2f %8.2f\n", size, a, b, b / a);
        if ((options.smallest || size == kTargetSize) &&
            !Bench::ReportAgainstFloor("docx_writer", QStringLiteral("paragraphs"), size, b / a,
                                       options.target, options.smallest))
            missed = true;
    }
    return missed ? 1 : 0;
}
