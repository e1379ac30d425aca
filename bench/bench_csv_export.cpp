// The CSV writer against the file system: rows of nine fields (numbers, a date, a note with
// letters and now and then a quote, a driver) (a) written as ready bytes, (b) written through the
// CSV writer, both as every export writes its file: whole or not at all, through the one write
// step (QSaveFile, synced to the disk and renamed into place). So (b)/(a) is what the writer adds
// to writing its bytes. Prints the medians per size and the ratio. At full size a ratio above the
// target at 10,000 rows fails the run.
//
//     bench_csv_export [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <cstdio>

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "output/CsvWriter.h"

namespace
{

constexpr int kTargetSize = 10000;

QList<QStringList> makeRows(int count)
{
    QList<QStringList> rows;
    rows.reserve(count + 1);
    rows.append({QStringLiteral("Odometer"), QStringLiteral("Date"), QStringLiteral("Volume (l)"),
                 QStringLiteral("Price/l"), QStringLiteral("Price"), QStringLiteral("Consumption"),
                 QStringLiteral("Distance (km)"), QStringLiteral("Note"), QStringLiteral("Driver")});
    for (int i = 0; i < count; ++i) {
        const double litres = 30 + i % 17 + 0.37;
        rows.append({QString::number(1000 + i * 500), QDate(1990, 1, 1).addDays(i).toString(u"d.M.yyyy"),
                     QString::number(litres, 'g', 15), QStringLiteral("31.90"),
                     QString::number(litres * 31.9, 'g', 15), QStringLiteral("6.42"), QStringLiteral("500"),
                     i % 10 == 0 ? QStringLiteral("Plná nádrž, \"akce\" na pumpě č. %1").arg(i)
                                 : QStringLiteral("Tankování %1").arg(i),
                     QStringLiteral("Jan Novák")});
    }
    return rows;
}

// The rows through the CSV writer.
void writeRows(QIODevice& device, const QList<QStringList>& rows)
{
    CsvWriter csv(device);
    for (const QStringList& row : rows)
        csv.writeRow(row);
    csv.flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Bench::Options options = Bench::ReadOptions(app.arguments()); // 1,000, 10,000 and 100,000 rows

    QTemporaryDir dir;
    bool missed = false;
    std::printf("%10s %12s %12s %8s\n", "rows", "QFile ms", "writer ms", "ratio");
    for (int size : options.sizes()) {
        const QList<QStringList> rows = makeRows(size);
        QByteArray bytes;
        {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            CsvWriter reference(buffer);
            for (const QStringList& row : rows)
                reference.writeRow(row);
        }
        Bench::WriteTimes times;
        if (!Bench::TimeWrites(
                dir.path(), bytes, [&rows](QIODevice& device) { writeRows(device, rows); }, options, times))
            return 2;
        const double a = times.bytes;
        const double b = times.writer;
        std::printf("%10d %12.2f %12.2f %8.2f\n", size, a, b, b / a);
        if (!options.smallest && size == kTargetSize && b / a > options.target)
            missed = true;
    }
    if (missed) {
        std::printf("target missed: the CSV writer takes more than %.2f times writing its bytes at %d rows\n",
                    options.target, kTargetSize);
        return 1;
    }
    return 0;
}
