// The ledger's CSV import against the bare engine: a generated CSV file of expenditures (a)
// inserted row by row through one prepared INSERT in one transaction, values bound, as a
// yardstick, and (b) imported as the import window does it: the whole file read into the grid,
// every row checked and stored in one transaction, the category confirmed first: the import's own
// check and storing steps, without the backup it makes between them. Both write the same rows
// into `vydaje` of the same embedded database. Prints the times per size, the ratio b/a and the
// import's time per row. At full size the run fails when the ratio is above the target at any
// size, or when a row at the largest size takes more than 1.5 times as long as at the smallest.
//
//     bench_ledger_import [--runs N] [--target RATIO] [--smallest]      (defaults: 3 runs, 2)
//
// --smallest: a few hundred rows once, no target (a check that the benchmark works).

#include <cstdio>
#include <optional>

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

#include "ImportBench.h"
#include "finance/LedgerImport.h"
#include "finance/LedgerKind.h"

using namespace Finance;

namespace
{

constexpr int kSmallestSize = 300;
constexpr double kPerRowTarget = 1.5;
const QDate kToday(2030, 1, 1);

// One expenditure of the file and the values its row stores.
struct Row {
    QDate date;
    Cents amount;
    QString description;
};

QList<Row> makeRows(int count)
{
    QList<Row> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        Row r;
        r.date = QDate(1990, 1, 1).addDays(i / 10); // up to ten a day keeps 100,000 rows in the past
        r.amount = 100 + (i * 7919) % 9999900;      // up to 99,999.99 with every sort of cents
        r.description = i % 5 == 0 ? QStringLiteral("Oil; \"filter\" no. %1").arg(i)
                                   : QStringLiteral("Expenditure %1").arg(i);
        rows.append(r);
    }
    return rows;
}

// Date, description, amount with grouped thousands (en_US); a header line first.
QByteArray csvText(const QList<Row>& rows)
{
    const QLocale locale;
    QByteArray out = "Date,Description,Amount\r\n";
    for (const Row& r : rows) {
        QString description = r.description;
        description.replace(QLatin1String("\""), QLatin1String("\"\""));
        out += QStringLiteral("%1,\"%2\",\"%3\"\r\n")
                   .arg(r.date.toString(u"M/d/yyyy"), description, FormatAmount(r.amount, locale))
                   .toUtf8();
    }
    return out;
}

// (a): the rows' values straight into the statement the import uses. False after saying why.
bool insertRaw(Database& db, const QList<Row>& rows, int vehicle, int category)
{
    const LedgerCsvRules rules(ExpenditureKind(), vehicle, category, kToday);
    return Bench::InsertRaw(db, rules.insertStatement(), int(rows.size()), [&](int i) {
        const Row& r = rows.at(i);
        return QVariantList{vehicle, r.description, DecimalText(r.amount), r.date, category};
    });
}

// (b): the import's time without its backup, in ms; none after saying why.
std::optional<double> importFile(Database& db, const QString& path, int vehicle, int category)
{
    LedgerCsvRules rules(ExpenditureKind(), vehicle, category, kToday);
    return Bench::TimeImport(db, path, rules);
}

int newVehicle(Database& db)
{
    static int n = 0;
    return Scalar(db,
                  QStringLiteral("INSERT INTO auta (id, nazev, spz) VALUES (gen_id(gid_auta, 1), ?, '-') "
                                 "RETURNING id"),
                  {QStringLiteral("Import %1").arg(++n)})
        .toInt();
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
    const int category = Scalar(db, QStringLiteral("SELECT MIN(id) FROM typy_vydaju")).toInt();

    QList<Row> rows;
    return Bench::CompareImport(
        "ledger_import", options, kPerRowTarget, dir.filePath(QStringLiteral("expenditures.csv")),
        {[&rows](int size) {
             rows = makeRows(size);
             return csvText(rows);
         },
         [&] { return insertRaw(db, rows, newVehicle(db), category); },
         [&](const QString& path) { return importFile(db, path, newVehicle(db), category); }});
}
