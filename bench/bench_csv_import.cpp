// The refuelling import against the bare engine: a generated CSV file of refuellings (a) inserted
// row by row through one prepared INSERT in one transaction, values bound, as a yardstick, and
// (b) imported as the import window does it: the whole file read into the grid, every row
// checked against the vehicle's readings, and stored in one transaction: the import's own check
// and storing steps, without the backup it makes between them. Both write the same rows for a vehicle of
// their own into the same embedded database. Prints the medians per size, the ratio b/a and the import's time
// per row. At full size the run fails when the ratio is above the target at any size, or when a row at the
// largest size takes more than 1.5 times as long as at the smallest.
//
//     bench_csv_import [--runs N] [--target RATIO] [--smallest]      (defaults: 3 runs, 2)
//
// --smallest: a few hundred rows once, no target (a check that the benchmark works).

#include <cstdio>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include "ImportBench.h"
#include "core/FieldText.h"
#include "core/Settings.h"
#include "refuelling/RefuellingImport.h"

namespace
{

constexpr int kSmallestSize = 300;
constexpr double kPerRowTarget = 1.5;

// One refuelling of the file and the values its row stores.
struct Row {
    QDate date;
    int odometer;
    double total;
    double price;
    double volume;
    bool priceInFile; // every seventh row leaves the price per unit to be computed
    QString note;
};

QList<Row> makeRows(int count)
{
    QList<Row> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        Row r;
        r.date = QDate(1990, 1, 1).addDays(i / 10); // up to ten a day keeps 100,000 rows in the past
        r.odometer = 1000 + i * 50;
        r.volume = 30 + i % 17 + 0.37;
        r.priceInFile = i % 7 != 0;
        r.total = TruncateToDecimals(r.volume * 31.9, 2);
        r.price = r.priceInFile ? 31.9 : TruncateToDecimals(r.total / r.volume, 2);
        r.note = i % 10 == 0 ? QStringLiteral("Full, \"offer\" at station %1").arg(i) : QString();
        rows.append(r);
    }
    return rows;
}

// Date, odometer, total, price per unit, volume, note; a header line first.
QByteArray csvText(const QList<Row>& rows)
{
    QByteArray out = "Date,Odometer,Total,Price,Volume,Note\r\n";
    for (const Row& r : rows) {
        QString note = r.note;
        if (!note.isEmpty())
            note = QLatin1Char('"') + note.replace(QLatin1String("\""), QLatin1String("\"\"")) +
                   QLatin1Char('"');
        out += QStringLiteral("%1,%2,%3,%4,%5,%6\r\n")
                   .arg(r.date.toString(u"M/d/yyyy"))
                   .arg(r.odometer)
                   .arg(r.total, 0, 'f', 2)
                   .arg(r.priceInFile ? QString::number(r.price, 'f', 2) : QString())
                   .arg(r.volume, 0, 'f', 2)
                   .arg(note)
                   .toUtf8();
    }
    return out;
}

int newVehicle(Database& db)
{
    static int n = 0;
    return Scalar(db,
                  QStringLiteral(
                      "INSERT INTO auta (id, nazev, spz, nadrz) VALUES (gen_id(gid_auta, 1), ?, '-', 60) "
                      "RETURNING id"),
                  {QStringLiteral("Import %1").arg(++n)})
        .toInt();
}

int firstId(Database& db, const QString& table)
{
    return Scalar(db, QStringLiteral("SELECT MIN(id) FROM %1").arg(table)).toInt();
}

Refuelling::ImportOptions optionsFor(int vehicle)
{
    Refuelling::ImportOptions options;
    options.vehicleId = vehicle;
    options.today = QDate(2030, 1, 1);
    options.tankVolume = 60;
    options.volumeUnit = QStringLiteral("l");
    return options;
}

// (a): the rows' values straight into the statement the import uses. False after saying why.
bool insertRaw(Database& db, const QList<Row>& rows, int fuel, int payment)
{
    const int vehicle = newVehicle(db);
    Refuelling::RefuellingCsvRules rules(optionsFor(vehicle), fuel, payment);
    return Bench::InsertRaw(db, rules.insertStatement(), int(rows.size()), [&](int i) {
        const Row& r = rows.at(i);
        return QVariantList{vehicle, r.date, r.odometer, r.total, r.volume, r.price, fuel, payment, r.note};
    });
}

// (b): the import's time without its backup, in ms; none after saying why.
std::optional<double> importFile(Database& db, const QString& path, int fuel, int payment)
{
    Refuelling::RefuellingCsvRules rules(optionsFor(newVehicle(db)), fuel, payment);
    return Bench::TimeImport(db, path, rules);
}

} // namespace

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const Bench::Options options = Bench::ImportOptions(app.arguments(), 3, kSmallestSize);

    Bench::World world;
    if (!world.open())
        return 2;
    QTemporaryDir dir;
    Database& db = Database::main();
    const int fuel = firstId(db, QStringLiteral("nazvy_paliv"));
    const int payment = firstId(db, QStringLiteral("typy_plateb"));

    QList<Row> rows;
    return Bench::CompareImport("csv_import", options, kPerRowTarget,
                                dir.filePath(QStringLiteral("refuellings.csv")),
                                {[&rows](int size) {
                                     rows = makeRows(size);
                                     return csvText(rows);
                                 },
                                 [&] { return insertRaw(db, rows, fuel, payment); },
                                 [&](const QString& path) { return importFile(db, path, fuel, payment); }});
}
