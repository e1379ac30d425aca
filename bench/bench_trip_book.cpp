// The trip book with 10,000 and 50,000 trips of one vehicle, a few a day over the years, and the
// book of trip documents with as many documents: (a) the list's statement and the whole tree's
// statements (the years with their counts, every record in tree order) alone on the engine,
// every row fetched and every column read, against (b) the list loaded into its model (the
// documents' list also sorted by its column) and (c) the tree loaded and expanded whole (Expand
// all). Prints the medians per size and the ratios; at full size a ratio above the target fails
// the run, and so does a time per record at the larger size above 1.5 times that at the smaller.
//
//     bench_trip_book [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <cstdio>
#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTreeView>

#include "../tests/support/FakeMainWindow.h"
#include "BenchSupport.h"
#include "TripBench.h"
#include "store/Database.h"
#include "trips/TfmDokladyJizdy.h"
#include "trips/TfmJizdy.h"
#include "trips/TripBook.h"
#include "trips/TripBookModels.h"

namespace
{

constexpr double kGrowthTarget = 1.5;
constexpr int kListColumns = 16;

// The vehicle's `count` trips, three a day from 1995 on, with a driver on every other one;
// written by the engine itself.
void fill(Database& db, int vehicle, int count)
{
    Transaction tx(db);
    Exec(
        db,
        QStringLiteral(
            "EXECUTE BLOCK (vehicle INTEGER = ?, n INTEGER = ?) AS DECLARE i INTEGER = 0; "
            "DECLARE driver INTEGER; BEGIN "
            "driver = gen_id(gid_ridici, 1); "
            "INSERT INTO ridici (id, jmeno, prijmeni) VALUES (:driver, 'Jan', 'Novak'); "
            "WHILE (i < n) DO BEGIN "
            "INSERT INTO jizdy (id, aid, rid, datum_odjezdu, datum_prijezdu, tachometr_start, tachometr_cil, "
            "odkud, kam, pres, ucel_jizdy, typ_jizdy, poznamka) "
            "VALUES (gen_id(gid_jizdy, 1), :vehicle, IIF(MOD(:i, 2) = 0, :driver, NULL), "
            "DATEADD(:i * 8 HOUR TO TIMESTAMP '1995-01-01 06:00:00'), "
            "DATEADD(:i * 8 + 2 HOUR TO TIMESTAMP '1995-01-01 06:00:00'), :i * 40, :i * 40 + 35, "
            "'Place ' || MOD(:i, 97), 'Town ' || MOD(:i * 7, 89), '', 'purpose ' || :i, MOD(:i, 2), 'note'); "
            "i = i + 1; END END"),
        {vehicle, count});
    tx.commit();
}

// The vehicle's `count` trip documents, three a day from 1995 on, numbered, with a driver on
// every other one.
void fillDocuments(Database& db, int vehicle, int count)
{
    Transaction tx(db);
    Exec(db,
         QStringLiteral(
             "EXECUTE BLOCK (vehicle INTEGER = ?, n INTEGER = ?) AS DECLARE i INTEGER = 0; "
             "DECLARE driver INTEGER; BEGIN "
             "driver = gen_id(gid_ridici, 1); "
             "INSERT INTO ridici (id, jmeno, prijmeni) VALUES (:driver, 'Jan', 'Novak'); "
             "WHILE (i < n) DO BEGIN "
             "INSERT INTO doklady_jizdy (id, aid, rid, datum_vydeje, cislo_dokladu, tachometr_start, "
             "tachometr_cil, odkud, kam, pres, ucel_jizdy, typ_jizdy, poznamka) "
             "VALUES (gen_id(gid_doklady_jizdy, 1), :vehicle, IIF(MOD(:i, 2) = 0, :driver, NULL), "
             "DATEADD(:i * 8 HOUR TO TIMESTAMP '1995-01-01 06:00:00'), MOD(:i * 7919, 100000), :i * 40, "
             ":i * 40 + 35, 'Place ' || MOD(:i, 97), 'Town ' || MOD(:i * 7, 89), '', 'purpose ' || :i, "
             "MOD(:i, 2), 'note'); "
             "i = i + 1; END END"),
         {vehicle, count});
    tx.commit();
}

int addVehicle(Database& db)
{
    Transaction tx(db);
    const int id = Scalar(db, QStringLiteral("INSERT INTO auta (id, nazev, spz) VALUES (gen_id(gid_auta, 1), "
                                             "'Bench', '-') RETURNING id"))
                       .toInt();
    tx.commit();
    return id;
}

// Runs a statement and reads every column of every row, making nothing of them.
int fetch(Database& db, const Trips::BoundStatement& s, int columns)
{
    QSqlQuery query = Exec(db, s.sql, s.values);
    int rows = 0;
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            query.value(c);
        ++rows;
    }
    return rows;
}

// One kind of book: its statements and its window's two pages.
struct Book {
    const char* noun;
    void (*fill)(Database&, int, int);
    Trips::BoundStatement (*listStatement)(int);
    const Trips::BookKind& kind;
    Trips::BoundStatement (*treeStatement)(int);
};

double listAlone(Database& db, const Book& book, int vehicle, int* rows)
{
    QElapsedTimer timer;
    timer.start();
    Transaction tx(db);
    *rows = fetch(db, book.listStatement(vehicle), kListColumns);
    tx.commit();
    return timer.nsecsElapsed() / 1e6;
}

double treeAlone(Database& db, const Book& book, int vehicle, int* rows)
{
    QElapsedTimer timer;
    timer.start();
    Transaction tx(db);
    fetch(db, YearsStatement(book.kind, vehicle), 2);
    *rows = fetch(db, book.treeStatement(vehicle), kListColumns);
    tx.commit();
    return timer.nsecsElapsed() / 1e6;
}

double timed(const std::function<void()>& action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    Bench::Options defaults;
    defaults.fullSizes = {10000, 50000};
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    const int runs = options.runCount();
    Bench::World world;
    if (!world.open())
        return 2;
    Database& db = Database::main();
    FakeMainWindow main;
    main.connected = true;
    main.vehicleIndex = 0;

    bool missed = false;
    const Book books[] = {{"trips", fill, Trips::ListStatement, Trips::TripKind(), Trips::TreeTripsStatement},
                          {"documents", fillDocuments, Trips::DocumentListStatement, Trips::DocumentKind(),
                           Trips::TreeDocumentsStatement}};
    for (const Book& book : books) {
        QList<double> listPerRecord, treePerRecord;
        std::printf("%10s %10s %10s %8s %10s %10s %8s\n", book.noun, "list a ms", "list ms", "ratio",
                    "tree a ms", "tree ms", "ratio");
        for (int size : options.sizes()) {
            int vehicle = 0;
            try {
                vehicle = addVehicle(db);
                book.fill(db, vehicle, size);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "cannot fill the %s: %s\n", book.noun, e.what());
                return 2;
            }
            main.vehicleId = vehicle;
            main.vehicleText = QStringLiteral("Bench");
            // The window's pages: the showing loads the list once, untimed.
            Trips::TfmJizdy trips;
            Trips::TfmDokladyJizdy documents;
            const bool tripBook = book.kind.record == Trips::RecordKind::Trip;
            QWidget* window = tripBook ? static_cast<QWidget*>(&trips) : &documents;
            if (tripBook)
                trips.showBook();
            else
                documents.FormShow();
            window->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
            const std::function<void()> loadList = [&] {
                tripBook ? trips.AktualizujJizdy() : documents.AktualizujDokladyJizd();
            };
            const std::function<void()> loadTree = [&] {
                if (tripBook) {
                    trips.AktualizujJizdyStrom();
                    trips.expandWholeTree();
                } else {
                    documents.AktualizujDokladyJizdStrom();
                    documents.expandWholeTree();
                }
            };
            const Trips::TripBookListModel* listModel = tripBook ? trips.listModel() : documents.listModel();
            const Trips::TripBookTreeModel* treeModel = tripBook ? trips.treeModel() : documents.treeModel();
            QList<double> aloneList, aloneTree, list, tree;
            int listed = 0;
            int inTree = 0;
            for (int r = 0; r < runs; ++r) {
                aloneList << listAlone(db, book, vehicle, &listed);
                aloneTree << treeAlone(db, book, vehicle, &inTree);
                list << timed(loadList);
                tree << timed(loadTree);
            }
            if (listed != size || inTree != size || listModel->rowCount() != size ||
                Bench::TreeRecordCount(treeModel) != size) {
                std::fprintf(stderr, "read %d and %d, listed %d, in the tree %d of %d\n", listed, inTree,
                             listModel->rowCount(), Bench::TreeRecordCount(treeModel), size);
                return 1;
            }
            const double a1 = Bench::Median(aloneList);
            const double a2 = Bench::Median(aloneTree);
            const double b = Bench::Median(list);
            const double c = Bench::Median(tree);
            listPerRecord << b / size;
            treePerRecord << c / size;
            std::printf("%10d %10.1f %10.1f %8.2f %10.1f %10.1f %8.2f\n", size, a1, b, b / a1, a2, c, c / a2);
            if (!options.smallest && (b / a1 > options.target || c / a2 > options.target))
                missed = true;
        }
        if (listPerRecord.size() > 1) {
            const double listGrowth = listPerRecord.last() / listPerRecord.first();
            const double treeGrowth = treePerRecord.last() / treePerRecord.first();
            std::printf("time per record, largest against smallest: list %.2f, tree %.2f\n", listGrowth,
                        treeGrowth);
            if (listGrowth > kGrowthTarget || treeGrowth > kGrowthTarget)
                missed = true;
        }
    }
    if (missed) {
        std::printf("target missed\n");
        return 1;
    }
    return 0;
}
