// The CSV writer against a plain writer of the same bytes: rows of nine fields (numbers, a date,
// a note with letters and now and then a quote, a driver) (a) written by plain code (every
// field's UTF-8 put in quotes straight into a buffer, a quote inside doubled on the way, the
// buffer handed over in large pieces), (b) written through the CSV writer, both as every export
// writes its file: whole or not at all, through the one write step. The files go to a folder in
// memory, where the sync that ends the write step costs nothing: on a disk it is most of the time
// and most of its spread. So (b)/(a) is what the writer costs against plain code. The two take
// turns at going first after an untimed round. Prints the medians per size and the ratio; at full
// size a ratio above the target at 100,000 rows fails the run.
//
//     bench_csv_export [--runs N] [--target RATIO] [--smallest]      (defaults: 9 runs, 1.5)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <cstdio>

#include <QCoreApplication>

#include "BenchSupport.h"
#include "output/CsvWriter.h"

namespace
{

constexpr int kTargetSize = 100000;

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

// The same bytes as plain code writes them: the byte-order mark, every field in quotes with a
// quote inside doubled and a separator after it, CR LF.
void writePlain(QIODevice& device, const QList<QStringList>& rows)
{
    Bench::Utf8Sink out(device);
    out.bytes("\xEF\xBB\xBF");
    for (const QStringList& row : rows) {
        for (const QString& field : row) {
            out.bytes("\"");
            out.csvText(field);
            out.bytes("\";");
        }
        out.endLine();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bench::Options defaults;
    defaults.runs = 9;
    const Bench::Options options =
        Bench::ReadOptions(app.arguments(), defaults); // 1,000, 10,000, 100,000 rows

    const std::unique_ptr<QTemporaryDir> dir = Bench::ExportFolder();
    bool missed = false;
    std::printf("%10s %12s %12s %8s\n", "rows", "plain ms", "writer ms", "ratio");
    for (int size : options.sizes()) {
        const QList<QStringList> rows = makeRows(size);
        Bench::PairTimes times;
        if (!Bench::TimeTwoWriters(
                dir->path(), [&rows](QIODevice& device) { writePlain(device, rows); },
                [&rows](QIODevice& device) { writeRows(device, rows); }, options, times))
            return 2;
        const double a = times.reference;
        const double b = times.candidate;
        std::printf("%10d %12.2f %12.2f %8.2f\n", size, a, b, b / a);
        if ((options.smallest || size == kTargetSize) &&
            !Bench::ReportAgainstFloor("csv_export", QStringLiteral("rows"), size, b / a, options.target,
                                       options.smallest))
            missed = true;
    }
    return missed ? 1 : 0;
}
