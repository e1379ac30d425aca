// The trip book and the book of trip documents on the shared realistic database: 10,000,
// 50,000 and 100,000 trips (and as many documents, written into the copy, but for the largest
// size). For each book, as the user opens it: (a) the window made, shown with its list loaded
// and painted; (b) its tree page chosen, Expand all and the tree painted. Each against the
// engine's floor for the same rows: the statements the book runs, fetched through the client API
// (DirectRows) into plain structs (the texts that repeat shared, as a reader of a long book holds
// them), the two taking turns at going first with the freed memory kept (Bench::KeepFreedMemory). At full
// size a ratio at 50,000 trips above the target fails the run, and so does a growth of the time from 10,000
// to 100,000 trips above kGrowthTarget times the engine's own growth. Then, in a process of its own, the trip
// book's share of the peak memory (VmHWM) at 50,000 trips: open, and with the whole tree.
//
//     bench_trip_book [--runs N] [--target RATIO] [--smallest]      (defaults: 7 runs, 1.5)
//     bench_trip_book --memory REFUELLINGS                         (the share alone, in kB)
//
// --smallest: 2,000 refuellings (1,000 trips) once, no target (a check that the benchmark works).

#include <cstdio>
#include <memory>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QTreeView>

#include "../tests/support/windows/FakeMainWindow.h"
#include "BenchSupport.h"
#include "TripBench.h"
#include "store/Database.h"
#include "store/DirectRows.h"
#include "trips/TfmDokladyJizdy.h"
#include "trips/TfmJizdy.h"
#include "trips/TripBook.h"
#include "trips/TripBookModels.h"

namespace
{

const char* const kName = "trip_book";
// Refuellings of the realistic database: twice as many as its trips.
constexpr int kTargetSize = 100000;
// The book's growth from 10,000 to 100,000 trips against the engine's own: a tenth more at most.
constexpr double kGrowthTarget = 1.1;
// The trip book's share of the peak memory at the target size: open (its list shown), and with
// its tree expanded whole as well. Each includes what the engine's page cache grows by.
constexpr double kListMemoryTargetMb = 36;
constexpr double kTreeMemoryTargetMb = 66;

// The vehicle's `count` trip documents, three a day from 1995 on, numbered, with a driver on
// every other one; written by the engine itself.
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

// The years with their counts, into plain structs.
int readYears(Database& db, const Trips::BoundStatement& s)
{
    DirectRows q(db, s.sql, s.values);
    std::vector<std::pair<int, qint64>> years;
    while (q.next())
        years.emplace_back(int(q.units(0)), q.units(1));
    return int(years.size());
}

// One kind of book: its statements and its window.
struct Book {
    const char* noun;
    const Trips::BookKind& kind;
    Trips::BoundStatement (*listStatement)(int);
    Trips::BoundStatement (*treeStatement)(int);
};

const Book kBooks[] = {
    {"trips", Trips::TripKind(), Trips::ListStatement, Trips::TreeTripsStatement},
    {"documents", Trips::DocumentKind(), Trips::DocumentListStatement, Trips::TreeDocumentsStatement}};

// Counts the paints of a widget.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    // Runs the event loop until the widget has been painted once more than `before`; false after
    // ten seconds without.
    bool waitBeyond(int before) const
    {
        QElapsedTimer timer;
        timer.start();
        while (paints <= before) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (timer.elapsed() > 10000)
                return false;
        }
        // The paint the filter saw is done once its event has been delivered.
        QCoreApplication::processEvents();
        return true;
    }
    int paints = 0;

private:
    QWidget* m_widget;
};

// A book's window as the user opens it.
class OpenBook
{
public:
    explicit OpenBook(const Book& book) : m_trips(book.kind.record == Trips::RecordKind::Trip)
    {
        if (m_trips)
            m_window = std::make_unique<Trips::TfmJizdy>();
        else
            m_window = std::make_unique<Trips::TfmDokladyJizdy>();
    }
    // Shown with the list loaded, up to its first paint.
    bool showList()
    {
        PaintWatch watch(listView()->viewport());
        if (m_trips)
            static_cast<Trips::TfmJizdy*>(m_window.get())->showBook();
        else {
            // Shown as the program shows it, modal there.
            static_cast<Trips::TfmDokladyJizdy*>(m_window.get())->FormShow();
            m_window->show();
        }
        return watch.waitBeyond(0);
    }
    // The tree page chosen, expanded whole, up to the tree's first paint after it.
    bool openTree()
    {
        PaintWatch watch(treeView()->viewport());
        m_window->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
        bookWindow().expandWholeTree();
        return watch.waitBeyond(0);
    }
    int listed() const { return bookWindow().listModel()->rowCount(); }
    int inTree() const { return Bench::TreeRecordCount(bookWindow().treeModel()); }

private:
    Trips::BookWindow& bookWindow() const
    {
        if (m_trips)
            return *static_cast<Trips::TfmJizdy*>(m_window.get());
        return *static_cast<Trips::TfmDokladyJizdy*>(m_window.get());
    }
    QTreeView* listView() const { return viewOf(bookWindow().listModel()); }
    QTreeView* treeView() const { return viewOf(bookWindow().treeModel()); }
    QTreeView* viewOf(const QAbstractItemModel* model) const
    {
        for (QTreeView* v : m_window->findChildren<QTreeView*>())
            if (v->model() == model)
                return v;
        return nullptr;
    }

    bool m_trips;
    std::unique_ptr<QWidget> m_window;
};

double msSince(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The realistic database of `refuellings`, with as many trip documents as trips when asked; its
// vehicle, 0 after saying why it failed.
int openWorld(Bench::World& world, FakeMainWindow& main, int refuellings, bool documents)
{
    const int vehicle = world.openRealistic(refuellings);
    if (vehicle == 0)
        return 0;
    try {
        if (documents)
            fillDocuments(Database::main(), vehicle, refuellings / 2);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot fill the documents: %s\n", e.what());
        return 0;
    }
    main.connected = true;
    main.vehicleIndex = 0;
    main.vehicleId = vehicle;
    main.vehicleText = QStringLiteral("Realistic");
    return vehicle;
}

struct Times {
    double floorList = 0;
    double floorTree = 0;
    double list = 0;
    double tree = 0;
};

// The medians of both sides of one book at one size, the two taking turns at going first so that
// neither always reads on the other's traces; false after saying why.
bool timeBook(const Book& book, int vehicle, int trips, int runs, bool warmUp, Times& times)
{
    Database& db = Database::main();
    QList<double> floorList, floorTree, list, tree;
    for (int r = warmUp ? -1 : 0; r < runs; ++r) {
        int rows = 0;
        int treeRows = 0;
        const auto floor = [&] {
            QElapsedTimer timer;
            try {
                timer.start();
                {
                    Transaction tx(db);
                    rows = Bench::ReadTripFloor(db, book.listStatement(vehicle), book.kind.record);
                    tx.commit();
                }
                const double aloneList = msSince(timer);
                timer.start();
                {
                    Transaction tx(db);
                    readYears(db, Trips::YearsStatement(book.kind, vehicle));
                    treeRows = Bench::ReadTripFloor(db, book.treeStatement(vehicle), book.kind.record);
                    tx.commit();
                }
                const double aloneTree = msSince(timer);
                if (r >= 0) {
                    floorList << aloneList;
                    floorTree << aloneTree;
                }
            } catch (const std::exception& e) {
                std::fprintf(stderr, "cannot read the %s: %s\n", book.noun, e.what());
                return false;
            }
            return true;
        };
        int listed = 0;
        int inTree = 0;
        // Closed before the floor reads, whichever goes first.
        const auto opened = [&] {
            OpenBook window(book);
            QElapsedTimer timer;
            timer.start();
            if (!window.showList()) {
                std::fprintf(stderr, "the %s' list was never painted\n", book.noun);
                return false;
            }
            const double shown = msSince(timer);
            timer.start();
            if (!window.openTree()) {
                std::fprintf(stderr, "the %s' tree was never painted\n", book.noun);
                return false;
            }
            const double expanded = msSince(timer);
            listed = window.listed();
            inTree = window.inTree();
            if (r >= 0) {
                list << shown;
                tree << expanded;
            }
            return true;
        };
        if (!(r % 2 == 0 ? floor() && opened() : opened() && floor()))
            return false;
        if (rows != trips || treeRows != trips || listed != trips || inTree != trips) {
            std::fprintf(stderr, "%s: read %d and %d, listed %d, in the tree %d of %d\n", book.noun, rows,
                         treeRows, listed, inTree, trips);
            return false;
        }
    }
    times = {Bench::Median(floorList), Bench::Median(floorTree), Bench::Median(list), Bench::Median(tree)};
    return true;
}

// --memory: the trip book's share of the peak memory, printed as "list <kB>" once it is open
// (its list shown) and "tree <kB>" once its tree is expanded whole too. Before it a list view of
// its own is shown and painted, so that what any first window costs (fonts, styles) is not
// counted as the book's.
int memoryShare(int refuellings)
{
    Bench::World world;
    FakeMainWindow main;
    if (openWorld(world, main, refuellings, false) == 0)
        return 2;
    {
        QTreeView other;
        other.resize(800, 600);
        PaintWatch watch(other.viewport());
        other.show();
        if (!watch.waitBeyond(0))
            return 2;
    }
    const qint64 before = Bench::PeakMemoryKb();
    OpenBook window(kBooks[0]);
    if (!window.showList())
        return 2;
    std::printf("list %lld\n", Bench::PeakMemoryKb() - before);
    if (!window.openTree())
        return 2;
    std::printf("tree %lld\n", Bench::PeakMemoryKb() - before);
    return before > 0 ? 0 : 2;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype memory = args.indexOf(QStringLiteral("--memory"));
    if (memory > 0 && memory + 1 < args.size())
        return memoryShare(args.at(memory + 1).toInt());
    // Not for the memory share: memory kept for the next round would count in its peak.
    Bench::KeepFreedMemory();

    Bench::Options defaults;
    // Seven rounds: the growth compares two medians taken minutes apart on a shared machine.
    defaults.runs = 7;
    defaults.fullSizes = {2000, 20000, kTargetSize, 200000};
    Bench::Options options = Bench::ReadOptions(args, defaults);
    QList<int> sizes = options.sizes();
    if (!options.smallest)
        sizes.removeFirst();
    const int runs = options.runCount();

    bool passed = true;
    // Per book: the times at the smallest and largest full size.
    QList<Times> first(std::size(kBooks)), last(std::size(kBooks));
    for (int size : sizes) {
        Bench::World world;
        FakeMainWindow main;
        // The growth is the trip book's: the largest size has no documents.
        const bool documents = size != sizes.last() || options.smallest;
        const int vehicle = openWorld(world, main, size, documents);
        if (vehicle == 0)
            return 2;
        const int trips = size / 2;
        for (size_t b = 0; b < (documents ? std::size(kBooks) : 1); ++b) {
            const Book& book = kBooks[b];
            Times t;
            if (!timeBook(book, vehicle, trips, runs, !options.smallest, t))
                return 1;
            std::printf("%s, %d: floor list %.1f ms, list %.1f ms; floor tree %.1f ms, tree %.1f ms\n",
                        book.noun, trips, t.floorList, t.list, t.floorTree, t.tree);
            if (size == sizes.first())
                first[b] = t;
            last[b] = t;
            if (options.smallest || size == kTargetSize) {
                const QString noun = QString::fromLatin1(book.noun);
                passed &= Bench::ReportAgainstFloor(kName, noun + QStringLiteral(" list shown"), trips,
                                                    t.list / t.floorList, options.target, options.smallest);
                passed &= Bench::ReportAgainstFloor(kName, noun + QStringLiteral(" tree expanded"), trips,
                                                    t.tree / t.floorTree, options.target, options.smallest);
            }
        }
    }
    if (!options.smallest) {
        // The growth from 10,000 to 100,000 trips: the book's own, and the engine's for the same
        // rows, which on a database outgrowing the engine's page cache grows faster than the
        // rows. The target holds the book to the engine's growth plus a tenth.
        const int trips = sizes.last() / 2;
        const Times& a = first[0];
        const Times& b = last[0];
        std::printf("growth from 10,000 trips: list %.2f (engine %.2f), tree %.2f (engine %.2f)\n",
                    b.list / a.list, b.floorList / a.floorList, b.tree / a.tree, b.floorTree / a.floorTree);
        passed &=
            Bench::Report(kName, QStringLiteral("trips list growth from 10,000 over the engine's"), trips,
                          (b.list / a.list) / (b.floorList / a.floorList), kGrowthTarget, "x", false);
        passed &=
            Bench::Report(kName, QStringLiteral("trips tree growth from 10,000 over the engine's"), trips,
                          (b.tree / a.tree) / (b.floorTree / a.floorTree), kGrowthTarget, "x", false);
    }
    const int memorySize = options.smallest ? sizes.first() : kTargetSize;
    // The shares once open and with the whole tree expanded.
    const std::optional<QList<double>> shares = Bench::MemorySharesOfChild(memorySize, {"list", "tree"});
    if (!shares)
        return 1;
    passed &= Bench::Report(kName, QStringLiteral("peak memory added by the open book"), memorySize / 2,
                            shares->at(0), kListMemoryTargetMb, "MB", options.smallest);
    passed &= Bench::Report(kName, QStringLiteral("peak memory added with the whole tree"), memorySize / 2,
                            shares->at(1), kTreeMemoryTargetMb, "MB", options.smallest);
    return passed ? 0 : 1;
}
