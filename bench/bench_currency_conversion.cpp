// The currency conversion on 100,000 generated money rows of 10 vehicles (refuellings,
// expenditures and incomes, and the vehicles' prices): (a) the five UPDATEs with the rate
// written into them as a number, in one transaction, as a yardstick, against (b) the conversion
// function from the accepted rate to its commit, its checks included (the rate, the declared
// precision of every column), without the backup the command makes first. Both scopes: one
// vehicle's rows, and every row, the two taking turns at going first after an untimed round.
// Prints the medians and the ratio b/a per scope; at full size a ratio above the target fails the
// run.
//
//     bench_currency_conversion [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//
// --smallest: 1,000 rows once, no target (a check that the benchmark works).

#include <cstdio>
#include <exception>

#include <QCoreApplication>

#include "BenchSupport.h"
#include "finance/CurrencyConversion.h"
#include "store/Database.h"

namespace
{

constexpr int kVehicles = 10;
const QString kRate = QStringLiteral("2");

// `rows` money rows spread over the vehicles: of every ten, six refuellings, three expenditures
// and one income; written by the engine itself. Returns the first vehicle's id.
int fill(Database& db, int rows)
{
    Transaction tx(db);
    int first = 0;
    for (int v = 0; v < kVehicles; ++v) {
        const int vehicle =
            Scalar(db,
                   QStringLiteral("INSERT INTO auta (id, nazev, cena) VALUES (gen_id(gid_auta, 1), ?, ?) "
                                  "RETURNING id"),
                   {QStringLiteral("Bench %1").arg(v), 250000 + v * 1000})
                .toInt();
        if (v == 0)
            first = vehicle;
        Exec(db,
             QStringLiteral(
                 "EXECUTE BLOCK (vehicle INTEGER = ?, n INTEGER = ?) AS DECLARE i INTEGER = 0; BEGIN "
                 "WHILE (i < n) DO BEGIN "
                 "IF (MOD(i, 10) < 6) THEN "
                 "INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l, plna) "
                 "VALUES (gen_id(gid_tankovani, 1), :vehicle, DATEADD(:i DAY TO DATE '1990-01-01'), "
                 "1000 + :i * 500, (30 + MOD(:i, 17)) * 31.9, 30 + MOD(:i, 17), 31.9, 'p'); "
                 "ELSE IF (MOD(i, 10) < 9) THEN "
                 "INSERT INTO vydaje (id, aid, datum, cena, popis) "
                 "VALUES (gen_id(gid_vydaje, 1), :vehicle, DATEADD(:i DAY TO DATE '1990-01-01'), "
                 "100 + MOD(:i, 900) + 0.45, 'expenditure ' || :i); "
                 "ELSE "
                 "INSERT INTO prijmy (id, aid, datum, cena, popis) "
                 "VALUES (gen_id(gid_prijmy, 1), :vehicle, DATEADD(:i DAY TO DATE '1990-01-01'), "
                 "500 + MOD(:i, 300) + 0.5, 'income ' || :i); "
                 "i = i + 1; END END"),
             {vehicle, rows / kVehicles});
    }
    tx.commit();
    return first;
}

// (a): the statements with the rate written in, committed together.
void literalStatements(Database& db, bool allVehicles, int vehicle)
{
    const QString where = allVehicles ? QString() : QStringLiteral(" WHERE aid=%1").arg(vehicle);
    const QStringList statements = {
        QStringLiteral("UPDATE tankovani SET celkova_cena = celkova_cena / %1%2").arg(kRate, where),
        QStringLiteral("UPDATE tankovani SET cena_za_l = cena_za_l / %1%2").arg(kRate, where),
        QStringLiteral("UPDATE vydaje SET cena = cena / %1%2").arg(kRate, where),
        QStringLiteral("UPDATE prijmy SET cena = cena / %1%2").arg(kRate, where),
        QStringLiteral("UPDATE auta SET cena = cast(cena / %1 AS integer)%2")
            .arg(kRate, allVehicles ? QString() : QStringLiteral(" WHERE id=%1").arg(vehicle)),
    };
    Transaction tx(db);
    for (const QString& sql : statements)
        Exec(db, sql);
    tx.commit();
}

// (b): the conversion as the command runs it after the backup.
void conversion(Database& db, bool allVehicles, int vehicle)
{
    if (!Finance::ConvertStoredAmounts(db, kRate,
                                       allVehicles ? Finance::ConversionScope::AllVehicles
                                                   : Finance::ConversionScope::CurrentVehicle,
                                       vehicle))
        throw DatabaseError(QStringLiteral("the rate was refused"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Bench::Options defaults;
    defaults.runs = 5;
    defaults.fullSizes = {1000, 100000};
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    const int size = options.smallest ? options.fullSizes.first() : options.fullSizes.last();
    Bench::World world;
    if (!world.open())
        return 2;
    Database& db = Database::main();

    bool missed = false;
    try {
        const int vehicle = fill(db, size);
        std::printf("%10s %8s %12s %12s %8s\n", "rows", "scope", "literal ms", "function ms", "ratio");
        for (const bool all : {false, true}) {
            Bench::PairTimes times;
            if (!Bench::TimePair(
                    options,
                    [&] {
                        literalStatements(db, all, vehicle);
                        return true;
                    },
                    [&] {
                        conversion(db, all, vehicle);
                        return true;
                    },
                    times))
                return 2;
            const double a = times.reference;
            const double b = times.candidate;
            std::printf("%10d %8s %12.1f %12.1f %8.2f\n", all ? size : size / kVehicles,
                        all ? "all" : "vehicle", a, b, b / a);
            if (!Bench::ReportAgainstFloor(
                    "currency_conversion", all ? QStringLiteral("all") : QStringLiteral("vehicle"),
                    all ? size : size / kVehicles, b / a, options.target, options.smallest))
                missed = true;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return missed ? 1 : 0;
}
