// The .docx writer against libarchive alone: a ledger-like document of 10,000 paragraphs (date,
// description, a bold amount, the category; a page header and footer) (a) whose part texts, made
// once beforehand, are zipped straight with libarchive, (b) typed through the writer and saved
// whole or not at all. So (b)/(a) is what typing, the XML and the whole-file save add to the zip's
// own work. Prints the times per size and the ratio; at full size a ratio above the target at
// 10,000 paragraphs fails the run.
//
//     bench_docx_writer [--runs N] [--target RATIO] [--smallest]      (defaults: 3 runs, 2)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <cstdio>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include "BenchSupport.h"
#include "output/DocxWriter.h"

namespace
{

constexpr int kTargetSize = 10000;

// A ledger row's texts, made before the clock runs.
struct Row {
    QString date, description, amount, category;
};

std::vector<Row> makeRows(int count)
{
    std::vector<Row> rows;
    rows.reserve(size_t(count));
    const QDate first(2021, 1, 1);
    for (int i = 0; i < count; ++i)
        rows.push_back(
            {first.addDays(i % 365).toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral("  "),
             QStringLiteral("Výměna oleje & filtrů č. %1  ").arg(i),
             QStringLiteral("%1,%2 Kč").arg(1000 + i * 37 % 9000).arg(i % 100, 2, 10, QLatin1Char('0')),
             QStringLiteral("  (Servis <%1>)").arg(i % 7)});
    return rows;
}

DocxDocument typeLedger(const std::vector<Row>& rows)
{
    DocxDocument d;
    // Arial 8, bold, on the right.
    const auto small = [&d](DocxDocument::Part part) {
        d.setPart(part);
        d.setFont(QStringLiteral("Arial"));
        d.setSize(8);
        d.setBold(true);
        d.setAlignment(DocxDocument::Alignment::Right);
    };
    small(DocxDocument::Part::Header);
    d.typeText(QStringLiteral("13.03.2021 14:05:09"));
    small(DocxDocument::Part::Footer);
    d.typeText(QStringLiteral("Vozlog 1.0"));
    d.typeParagraph();
    d.setBold(false);
    d.typeText(QStringLiteral("https://example.invalid/"));
    d.setPart(DocxDocument::Part::Body);
    d.setFont(QStringLiteral("Arial"));
    d.setSize(10);
    d.setColor(0);
    d.setBold(true);
    d.typeText(QStringLiteral("Výdaje pro Bench [1]"));
    d.typeParagraph();
    d.setBold(false);
    d.typeText(QStringLiteral("Rok: 2021"));
    d.typeParagraph();
    d.setColor(8421504);
    d.typeText(QStringLiteral("Kategorie: všechny"));
    d.typeParagraph();
    d.typeParagraph();
    for (const Row& row : rows) {
        d.setFont(QStringLiteral("Arial"));
        d.setSize(10);
        d.setColor(0);
        d.typeText(row.date);
        d.typeText(row.description);
        d.setBold(true);
        d.typeText(row.amount);
        d.setBold(false);
        d.typeText(row.category);
        d.typeParagraph();
    }
    d.typeParagraph();
    d.setBold(true);
    d.typeText(QStringLiteral("Celkem: 12 345 678,00 Kč"));
    d.setBold(false);
    return d;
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
    defaults.runs = 3;
    defaults.target = 2;
    defaults.fullSizes = {1000, 10000};
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    const int runs = options.runCount();

    QTemporaryDir dir;
    const QString directPath = dir.filePath(QStringLiteral("direct.docx"));
    const QString writerPath = dir.filePath(QStringLiteral("writer.docx"));
    bool missed = false;
    std::printf("%10s %14s %12s %8s\n", "paragraphs", "libarchive ms", "writer ms", "ratio");
    for (int size : options.sizes()) {
        const std::vector<Row> rows = makeRows(size);
        const auto files = typeLedger(rows).files();
        QList<double> direct, written;
        for (int r = 0; r < runs + (options.smallest ? 0 : 1); ++r) {
            QElapsedTimer timer;
            timer.start();
            if (!zipDirect(directPath, files)) {
                std::fprintf(stderr, "libarchive cannot write %s\n", qPrintable(directPath));
                return 2;
            }
            const double a = timer.nsecsElapsed() / 1e6;
            timer.restart();
            try {
                typeLedger(rows).save(writerPath);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(writerPath), e.what());
                return 2;
            }
            const double b = timer.nsecsElapsed() / 1e6;
            if (QFileInfo(writerPath).size() == 0) {
                std::fprintf(stderr, "the writer wrote an empty file\n");
                return 1;
            }
            if (r == 0 && !options.smallest)
                continue; // one untimed round, so both start from the same warm cache
            direct << a;
            written << b;
        }
        const double a = Bench::Median(direct);
        const double b = Bench::Median(written);
        std::printf("%10d %14.2f %12.2f %8.2f\n", size, a, b, b / a);
        if (!options.smallest && size == kTargetSize && b / a > options.target)
            missed = true;
    }
    if (missed) {
        std::printf(
            "target missed: the writer takes more than %.2f times libarchive alone at %d paragraphs\n",
            options.target, kTargetSize);
        return 1;
    }
    return 0;
}
