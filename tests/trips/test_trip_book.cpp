// The trip book's statements and models on a real database: the list and the year/month tree
// of the fixture, counts by departure year, a month's trips by arrival odometer, the lazy tree
// read again after a collapse, the whole tree from trips, sorting by value and by the language's
// text order, and the colours and shading as data roles.
#include <memory>

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QFont>
#include <QtTest>

#include "TripBookFixture.h"
#include "core/Ini.h"
#include "core/MonthCaption.h"
#include "core/TextAid.h"
#include "trips/TripBook.h"
#include "trips/TripBookModels.h"

using namespace Trips;

namespace
{

// Checks the trip book's reading functions and its list and tree models against the database
// opened once in initTestCase, with the fixture's vehicles and trips filled again by init before
// every test. Readers such as ReadListRows, ReadYearRows, ReadMonthRows, ReadMonthTrips and
// ReadTreeTrips are judged by the trips' Index values in the order returned, collected by ids and
// childIds; a vehicle id of -1 asks for all vehicles. Tree tests build a model either lazily,
// years first and then children per index through treeWithMarch, or in one go with fillWhole, some
// of them under QAbstractItemModelTester. Settings written through m_env->settings() change what
// the models return for their font, colour and background roles.
QList<int> ids(const QList<TJizda>& rows)
{
    QList<int> out;
    for (const TJizda& r : rows)
        out << r.Index;
    return out;
}

// Returns the Index of each row directly under parent in the model's current order, so sorting and
// lazy reloads can be compared as plain id lists; rowAt is dereferenced without a check, so every
// child must map to a row.
QList<int> childIds(const TripBookTreeModel& model, const QModelIndex& parent)
{
    QList<int> out;
    for (int i = 0; i < model.rowCount(parent); ++i)
        out << model.rowAt(model.index(i, 0, parent))->Index;
    return out;
}

} // namespace

// Each private slot is one Qt Test function, each _data slot feeds rows to the function of the
// same name, and init runs before every function and data row, so each test starts from the
// locale, language and fixture data that init sets.
class TestTripBook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void vehiclesAllFirstThenByName();
    void listNewestFirst_data();
    void listNewestFirst();
    void listPutsTripsWithoutDepartureLast();
    void tripRowFields();
    void rowOrders_data();
    void rowOrders();
    void tripTimeKeepsDayAndTime_data();
    void tripTimeKeepsDayAndTime();
    void yearsCountByDeparture();
    void monthsAndTheirTrips();
    void emptyBook();
    void lazyTreeReadsAgainAfterCollapse();
    void wholeTreeFromTrips();
    void listSortsByValue_data();
    void listSortsByValue();
    void treeSortsTripsWithinTheirMonth();
    void treeRoles_data();
    void treeRoles();
    void shadingRestartsUnderEachParent();
    void deleteRemovesOneTrip();

private:
    // Reads only vehicle A's years, then the months of the first year (2022) and the trips of that
    // year's first month (March), leaving 2021 unread; the March index is handed back through
    // march so callers can look at its children.
    TripBookTreeModel* treeWithMarch(TripBookTreeModel& tree, QModelIndex& march);

    // Created once in initTestCase and released in cleanupTestCase, after the database is closed;
    // m_f holds the fixture's vehicle and trip ids that the tests compare against.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeMainWindow> m_main;
    TripBookFixture m_f;
};

void TestTripBook::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    m_main = std::make_unique<FakeMainWindow>();
    // A failed QVERIFY in initTestCase stops the whole test case, so no test runs without the
    // database.
    QVERIFY(Fixture::OpenEditorWorld(m_env->dataFolder(), *m_main));
}

void TestTripBook::init()
{
    // Set before every test because cell texts such as "1,390" and "3/10/2022" depend on the
    // default locale and on the program's language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_env->setLanguage(QStringLiteral("english"));
    m_f.fill();
}

void TestTripBook::cleanupTestCase()
{
    // Closes the database before dropping the window and environment it was opened with, then puts
    // back the C locale for anything that runs later in the process.
    Database::main().close();
    m_main.reset();
    m_env.reset();
    QLocale::setDefault(QLocale::c());
}

void TestTripBook::vehiclesAllFirstThenByName()
{
    // Renaming vehicle A to Zeta puts it after B by name: the list reads the "All" entry with id
    // -1, then B, then Zeta, three entries in all.
    Exec(Database::main(), QStringLiteral("UPDATE auta SET nazev='Zeta', spz='1A2 3456' WHERE id=?"),
         {m_f.a});
    QList<BookVehicle> vehicles = ReadBookVehicles(Database::main());
    QCOMPARE(vehicles.size(), 3);
    QCOMPARE(vehicles.at(0).id, -1);
    QCOMPARE(vehicles.at(0).text, Preloz("Other", "All_Vse"));
    QCOMPARE(vehicles.at(1).id, m_f.b);
    QCOMPARE(vehicles.at(2).text, QStringLiteral("Zeta"));
    // With SPZvSeznamuVozidel on, the vehicle's text carries its plate in brackets after the name.
    m_env->settings().WriteBool("vozidla", "SPZvSeznamuVozidel", true);
    vehicles = ReadBookVehicles(Database::main());
    QCOMPARE(vehicles.at(2).text, QStringLiteral("Zeta [1A2 3456]"));
}

void TestTripBook::listNewestFirst_data()
{
    QTest::addColumn<bool>("allVehicles");
    QTest::newRow("vehicle A") << false;
    QTest::newRow("all vehicles") << true;
}

void TestTripBook::listNewestFirst()
{
    QFETCH(bool, allVehicles);
    // Newest departure first; with -1 the other vehicle's trip tb leads, as it departs after A's
    // trips.
    const QList<TJizda> rows = ReadListRows(Database::main(), allVehicles ? -1 : m_f.a);
    const QList<int> expected =
        allVehicles ? QList<int>{m_f.tb, m_f.t3, m_f.t2, m_f.t1} : QList<int>{m_f.t3, m_f.t2, m_f.t1};
    QCOMPARE(ids(rows), expected);
}

void TestTripBook::listPutsTripsWithoutDepartureLast()
{
    // Inserts a trip of vehicle A with no departure at all, taking its id from the gid_jizdy
    // generator and getting it back through RETURNING.
    const int undated =
        Scalar(Database::main(),
               QStringLiteral("INSERT INTO jizdy (id, aid, tachometr_start, tachometr_cil, odkud) "
                              "VALUES (gen_id(gid_jizdy, 1), ?, 1390, 1400, 'brno') RETURNING id"),
               {m_f.a})
            .toInt();
    const QList<TJizda> rows = ReadListRows(Database::main(), m_f.a);
    // The undated trip goes last although its odometer readings (1390 to 1400) are the highest of
    // A's trips.
    QCOMPARE(ids(rows), (QList<int>{m_f.t3, m_f.t2, m_f.t1, undated}));
    QVERIFY(!rows.last().Odjezd.isValid());
    QVERIFY(!rows.last().Odjezd.toDateTime().isValid());
    QCOMPARE(CellText(rows.last(), ColDepDate), QString());
    // A place read twice is the same text both times.
    QCOMPARE(rows.last().Odkud, rows.at(1).Odkud);
    // A trip without a driver reads its driver as a single blank, as a trip without a customer
    // does with Kontakt.
    QCOMPARE(rows.last().Ridic, QStringLiteral(" "));
}

void TestTripBook::tripRowFields()
{
    const QList<TJizda> rows = ReadListRows(Database::main(), m_f.a);
    // In newest-first order the last row is t1, the trip that departs on 31 December 2021.
    const TJizda& t1 = rows.last();
    QVERIFY(t1.isTrip());
    QCOMPARE(t1.Odjezd.toDateTime(), QDateTime(QDate(2021, 12, 31), QTime(22, 0)));
    // Texts as typed, apostrophes and wildcards included.
    QCOMPARE(t1.Odkud, QStringLiteral("O'Brien"));
    QCOMPARE(t1.Kam, QStringLiteral("%"));
    QCOMPARE(t1.Pres, QStringLiteral("_"));
    QCOMPARE(t1.Ridic, QStringLiteral("Jan Novak"));
    QCOMPARE(t1.Kontakt, QStringLiteral(" ")); // no customer: a single blank
    QCOMPARE(t1.Vozidlo, QStringLiteral("A"));
    QCOMPARE(t1.Typ, Preloz("Other", "BusinessTrip"));
    QCOMPARE(rows.first().Typ, Preloz("Other", "PrivateTrip"));
    QCOMPARE(t1.distance(), 40);
    // The first row is t3; its distance and end odometer show with the US thousands separator.
    QCOMPARE(CellText(rows.first(), ColDistance), QStringLiteral("300"));
    QCOMPARE(CellText(rows.first(), ColOdoEnd), QStringLiteral("1,390"));
    QCOMPARE(CellText(rows.first(), ColDepDate), QStringLiteral("3/10/2022")); // midnight: the date alone
    QCOMPARE(CellText(t1, ColDepDate), QStringLiteral("12/31/2021 10:00:00 PM"));
}

void TestTripBook::rowOrders_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<int>>("expected");
    // Rows as read: ids 1..6 (below); 2 and 5 depart at the same moment.
    QTest::newRow("newest first, ties as read, no departure last")
        << int(RowOrder::NewestFirst) << QList<int>{6, 2, 5, 3, 1, 4};
    QTest::newRow("tree, months newest first")
        << int(RowOrder::TreeMonthsDescending) << QList<int>{6, 5, 2, 3, 1};
    QTest::newRow("tree, months ascending")
        << int(RowOrder::TreeMonthsAscending) << QList<int>{5, 2, 3, 6, 1};
    QTest::newRow("as read") << int(RowOrder::AsRead) << QList<int>{1, 2, 3, 4, 5, 6};
}

void TestTripBook::rowOrders()
{
    QFETCH(int, order);
    QFETCH(QList<int>, expected);
    // Each row carries a place text made from its own id, so the loop at the end can tell whether
    // a row's fields moved together with its id.
    const auto row = [](int id, const QDateTime& departure, int odometerEnd) {
        TJizda r;
        r.Index = id;
        r.Odjezd = departure;
        r.TachoCil = odometerEnd;
        r.Odkud = QStringLiteral("place %1").arg(id);
        return r;
    };
    QList<TJizda> rows{row(1, QDateTime(QDate(2021, 12, 31), QTime(22, 0)), 100),
                       row(2, QDateTime(QDate(2022, 3, 10), QTime(0, 0)), 1390),
                       row(3, QDateTime(QDate(2022, 3, 5), QTime(8, 0)), 500),
                       row(4, QDateTime(), 0),
                       row(5, QDateTime(QDate(2022, 3, 10), QTime(0, 0)), 2000),
                       row(6, QDateTime(QDate(2022, 4, 1), QTime(7, 30)), 50)};
    // A tree's statement reads no record without its date.
    if (order == int(RowOrder::TreeMonthsDescending) || order == int(RowOrder::TreeMonthsAscending))
        rows.removeAt(3);
    // Sorts rows in place by the chosen order; the cast turns the data column's int back into
    // RowOrder.
    PutInOrder(rows, RowOrder(order));
    QCOMPARE(ids(rows), expected);
    // Each row moved whole.
    for (const TJizda& r : rows)
        QCOMPARE(r.Odkud, QStringLiteral("place %1").arg(r.Index));
}

void TestTripBook::tripTimeKeepsDayAndTime_data()
{
    QTest::addColumn<QDateTime>("time");
    // Milliseconds, midnight, a date before 1970, a summer-time date and an unset value each have
    // to come back unchanged.
    QTest::newRow("evening") << QDateTime(QDate(2021, 12, 31), QTime(22, 0, 59, 120));
    QTest::newRow("midnight") << QDateTime(QDate(2022, 3, 10), QTime(0, 0));
    QTest::newRow("before 1970") << QDateTime(QDate(1958, 7, 1), QTime(13, 5));
    QTest::newRow("summer time") << QDateTime(QDate(2022, 7, 1), QTime(12, 0));
    QTest::newRow("not set") << QDateTime();
}

void TestTripBook::tripTimeKeepsDayAndTime()
{
    QFETCH(QDateTime, time);
    // TripTime built from a QDateTime has to give back the same validity, date, time and
    // QDateTime, and equal the TripTime built from the date and time separately.
    const TripTime kept(time);
    QCOMPARE(kept.isValid(), time.isValid());
    QCOMPARE(kept.date(), time.date());
    QCOMPARE(kept.time(), time.time());
    QCOMPARE(kept.toDateTime(), time);
    QCOMPARE(TripTime(time.date(), time.time()), kept);
    // A moment earlier or later orders so.
    if (time.isValid()) {
        // key() orders by time: one millisecond earlier gives a smaller key, one day later a
        // larger one.
        QVERIFY(TripTime(time.addMSecs(-1)).key() < kept.key());
        QVERIFY(TripTime(time.addDays(1)).key() > kept.key());
    }
}

void TestTripBook::yearsCountByDeparture()
{
    // Vehicle A has trips in two years, listed with 2022 first.
    const QList<TJizda> years = ReadYearRows(Database::main(), TripKind(), m_f.a);
    QCOMPARE(years.size(), 2);
    QCOMPARE(years.at(0).Rok, 2022);
    QCOMPARE(years.at(1).Rok, 2021);
    // T1 arrives in 2022 but departs in 2021: it counts where it is listed.
    QCOMPARE(years.at(0).Polozek, 2);
    QCOMPARE(years.at(1).Polozek, 1);
    // CountText groups digits by the locale and picks the word by the count: one item, two to four
    // items, or five and more, as with 1,234.
    QCOMPARE(CountText(2), "     <  2 " + Preloz("Other", "2_4_Items") + "  >");
    QCOMPARE(CountText(1), "     <  1 " + Preloz("Other", "1_Item") + "  >");
    QCOMPARE(CountText(1234), "     <  1,234 " + Preloz("Other", "5_More_Items") + "  >");
    // With all vehicles, 2022 counts three trips, as the other vehicle's trip falls in that year
    // too.
    QCOMPARE(ReadYearRows(Database::main(), TripKind(), -1).at(0).Polozek, 3);
}

void TestTripBook::monthsAndTheirTrips()
{
    // In 2022 vehicle A has only March, with two trips; with all vehicles a second month appears
    // and April comes first.
    const QList<TJizda> months = ReadMonthRows(Database::main(), TripKind(), m_f.a, 2022);
    QCOMPARE(months.size(), 1);
    QCOMPARE(months.at(0).Mesic, 3);
    QCOMPARE(months.at(0).Polozek, 2);
    const QList<TJizda> all = ReadMonthRows(Database::main(), TripKind(), -1, 2022);
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).Mesic, 4); // newest month first
    // March's trips come newest first, t3 before t2; April holds no trip of vehicle A, so its list
    // is empty.
    QCOMPARE(ids(ReadMonthTrips(Database::main(), m_f.a, 2022, 3)), (QList<int>{m_f.t3, m_f.t2}));
    QVERIFY(ReadMonthTrips(Database::main(), m_f.a, 2022, 4).isEmpty());
}

void TestTripBook::emptyBook()
{
    // With every trip deleted, each reader returns an empty list instead of failing.
    Exec(Database::main(), QStringLiteral("DELETE FROM jizdy"));
    QVERIFY(ReadListRows(Database::main(), -1).isEmpty());
    QVERIFY(ReadYearRows(Database::main(), TripKind(), -1).isEmpty());
    QVERIFY(ReadTreeTrips(Database::main(), -1).isEmpty());
}

TripBookTreeModel* TestTripBook::treeWithMarch(TripBookTreeModel& tree, QModelIndex& march)
{
    Database& db = Database::main();
    tree.setYears(ReadYearRows(db, TripKind(), m_f.a));
    const QModelIndex y2022 = tree.index(0, 0);
    tree.setChildren(y2022, ReadMonthRows(db, TripKind(), m_f.a, 2022));
    march = tree.index(0, 0, y2022);
    tree.setChildren(march, ReadMonthTrips(db, m_f.a, 2022, 3));
    return &tree;
}

void TestTripBook::lazyTreeReadsAgainAfterCollapse()
{
    TripBookTreeModel tree;
    // The tester checks the model's consistency on every change and reports each breach as a Qt
    // Test failure.
    QAbstractItemModelTester tester(&tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QModelIndex march;
    treeWithMarch(tree, march);
    // A year not yet read reports children, so a view can offer to expand it, while it has no rows
    // yet.
    QVERIFY(tree.hasChildren(tree.index(1, 0))); // 2021 not read yet: expandable
    QCOMPARE(tree.rowCount(tree.index(1, 0)), 0);
    QCOMPARE(tree.data(march, Qt::DisplayRole).toString(), MonthCaption(3));
    QCOMPARE(childIds(tree, march), (QList<int>{m_f.t3, m_f.t2}));

    // Dropping March's trips leaves it expandable with no rows; a trip added after that appears
    // only when the month's trips are set again, first, as its departure on 20 March is the
    // newest.
    tree.dropChildren(march);
    QCOMPARE(tree.rowCount(march), 0);
    QVERIFY(tree.hasChildren(march));
    const int added =
        Fixture::AddTrip(m_f.a, Fixture::Trip{QDateTime(QDate(2022, 3, 20), QTime(9, 0)), 1390, 1400});
    tree.setChildren(march, ReadMonthTrips(Database::main(), m_f.a, 2022, 3));
    QCOMPARE(childIds(tree, march), (QList<int>{added, m_f.t3, m_f.t2}));
}

void TestTripBook::wholeTreeFromTrips()
{
    TripBookTreeModel tree;
    QAbstractItemModelTester tester(&tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // fillWhole groups a flat list of trips into years, months and trips: 2022 counts all three of
    // its trips, across vehicles, with April before March.
    tree.fillWhole(ReadTreeTrips(Database::main(), -1));
    QCOMPARE(tree.rowCount(), 2);
    const QModelIndex y2022 = tree.index(0, 0);
    QCOMPARE(tree.rowAt(y2022)->Rok, 2022);
    QCOMPARE(tree.rowAt(y2022)->Polozek, 3);
    QCOMPARE(tree.rowCount(y2022), 2); // April, March
    QCOMPARE(tree.rowAt(tree.index(0, 0, y2022))->Mesic, 4);
    const QModelIndex march = tree.index(1, 0, y2022);
    QCOMPARE(tree.rowAt(march)->Polozek, 2);
    QCOMPARE(childIds(tree, march), (QList<int>{m_f.t3, m_f.t2}));
    const QModelIndex y2021 = tree.index(1, 0);
    QCOMPARE(tree.rowAt(tree.index(0, 0, y2021))->Mesic, 12);
    // A year built by fillWhole is marked as read, unlike the unread 2021 of the lazy tree.
    QVERIFY(tree.childrenRead(y2021));
}

void TestTripBook::listSortsByValue_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("texts"); // the rows' texts in that column, ascending
    // Sorting by value: as text "300" would come before "40".
    QTest::newRow("distance") << int(ColDistance) << QStringList{"40", "50", "300"};
    // Sorted by the date, not the text: as text "3/10/2022" would come before "3/5/2022".
    QTest::newRow("departure") << int(ColDepDate)
                               << QStringList{"12/31/2021 10:00:00 PM", "3/5/2022 8:00:00 AM", "3/10/2022"};
    // Case-insensitive and in the language's order: "Č" between "b" and "O".
    QTest::newRow("from") << int(ColFrom) << QStringList{"brno", "Čáslav", "O'Brien"};
}

void TestTripBook::listSortsByValue()
{
    QFETCH(int, column);
    QFETCH(QStringList, texts);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TripBookListModel model;
    model.setRows(ReadListRows(Database::main(), m_f.a));
    // A persistent index on the first row (t3) has to follow that trip through every sort.
    QPersistentModelIndex focused = model.index(0, 0); // T3
    model.sort(column, Qt::AscendingOrder);
    QStringList shown;
    for (int i = 0; i < model.rowCount(); ++i)
        shown << model.data(model.index(i, column), Qt::DisplayRole).toString();
    QCOMPARE(shown, texts);
    QCOMPARE(model.rowAt(focused)->Index, m_f.t3); // the focus follows its row
    model.sort(column, Qt::DescendingOrder);
    // The descending order is expected to be the ascending one reversed.
    std::reverse(texts.begin(), texts.end());
    shown.clear();
    for (int i = 0; i < model.rowCount(); ++i)
        shown << model.data(model.index(i, column), Qt::DisplayRole).toString();
    QCOMPARE(shown, texts);
    // A reload keeps the sort.
    model.setRows(ReadListRows(Database::main(), m_f.a));
    QCOMPARE(model.data(model.index(0, column), Qt::DisplayRole).toString(), texts.first());
}

void TestTripBook::treeSortsTripsWithinTheirMonth()
{
    TripBookTreeModel tree;
    tree.fillWhole(ReadTreeTrips(Database::main(), -1));
    // Sorting by distance reorders only the trips within a month; years and months keep newest
    // first, and March's t2 goes before t3, whose distance is 300.
    tree.sort(ColDistance, Qt::AscendingOrder);
    // Years and months stay in their order; March's trips go by distance.
    QCOMPARE(tree.rowAt(tree.index(0, 0))->Rok, 2022);
    const QModelIndex y2022 = tree.index(0, 0);
    QCOMPARE(tree.rowAt(tree.index(0, 0, y2022))->Mesic, 4);
    QCOMPARE(childIds(tree, tree.index(1, 0, y2022)), (QList<int>{m_f.t2, m_f.t3}));
    tree.sort(ColDistance, Qt::DescendingOrder);
    QCOMPARE(tree.rowAt(tree.index(0, 0))->Rok, 2022);
    QCOMPARE(childIds(tree, tree.index(1, 0, y2022)), (QList<int>{m_f.t3, m_f.t2}));
    // Trips read later into a month follow the sort.
    tree.sort(ColDistance, Qt::AscendingOrder);
    // A lazy tree sorted before it has any rows applies that sort to trips it gets later through
    // setChildren.
    TripBookTreeModel lazy;
    lazy.sort(ColDistance, Qt::AscendingOrder);
    QModelIndex march;
    treeWithMarch(lazy, march);
    QCOMPARE(childIds(lazy, march), (QList<int>{m_f.t2, m_f.t3}));
}

void TestTripBook::treeRoles_data()
{
    QTest::addColumn<QString>("stored"); // [ostatni] KnihaJizdBarvaRoku, "" = default
    QTest::addColumn<bool>("bold");      // KnihaJizdRokTucne
    QTest::addColumn<QString>("colour");
    QTest::newRow("defaults") << "" << true << "#ff4500";
    QTest::newRow("255 is red") << "255" << true << "#ff0000";
    QTest::newRow("not bold") << "" << false << "#ff4500";
}

void TestTripBook::treeRoles()
{
    QFETCH(QString, stored);
    QFETCH(bool, bold);
    QFETCH(QString, colour);
    Ini& ini = m_env->settings();
    // Erasing the section drops what an earlier data row wrote, so an empty stored value tests the
    // default colour.
    ini.EraseSection("ostatni");
    if (!stored.isEmpty())
        ini.WriteString("ostatni", "KnihaJizdBarvaRoku", stored);
    ini.WriteBool("ostatni", "KnihaJizdRokTucne", bold);
    TripBookTreeModel tree;
    QModelIndex march;
    treeWithMarch(tree, march);
    const QModelIndex year = tree.index(0, 0);
    // Font and colour apply to the year's first column only: the count column has no foreground,
    // the month row is orange and bold with a grey count, and a trip's vehicle cell is dark red.
    QCOMPARE(tree.data(year, Qt::DisplayRole).toString(), QStringLiteral("2022"));
    QCOMPARE(tree.data(year, Qt::FontRole).value<QFont>().bold(), bold);
    QCOMPARE(tree.data(year, Qt::ForegroundRole).value<QBrush>().color().name(), colour);
    QCOMPARE(tree.data(year.siblingAtColumn(1), Qt::DisplayRole).toString(),
             "     <  2 " + Preloz("Other", "2_4_Items") + "  >");
    QVERIFY(!tree.data(year.siblingAtColumn(1), Qt::ForegroundRole).isValid());
    QCOMPARE(tree.data(march, Qt::ForegroundRole).value<QBrush>().color().name(), QStringLiteral("#ffa500"));
    QVERIFY(tree.data(march, Qt::FontRole).value<QFont>().bold());
    QCOMPARE(tree.data(march.siblingAtColumn(1), Qt::ForegroundRole).value<QBrush>().color().name(),
             QStringLiteral("#808080"));
    const QModelIndex trip = tree.index(0, ColVehicle, march);
    QCOMPARE(tree.data(trip, Qt::DisplayRole).toString(), QStringLiteral("A"));
    QCOMPARE(tree.data(trip, Qt::ForegroundRole).value<QBrush>().color().name(), QStringLiteral("#800000"));
    // The third column of March's first trip, t3, is its starting place, with the diacritics read
    // back unchanged.
    QVERIFY(tree.data(tree.index(0, 2, march), Qt::DisplayRole).toString() == QStringLiteral("Čáslav"));
}

void TestTripBook::shadingRestartsUnderEachParent()
{
    Ini& ini = m_env->settings();
    // Shaded rows on, with a shading colour whose value reads back as pure green.
    ini.WriteBool("obecne", "BarevneRadky", true);
    ini.WriteInteger("obecne", "BarvaRadku", 0x00FF00);
    TripBookTreeModel tree;
    QModelIndex march;
    treeWithMarch(tree, march);
    // 2022 first (plain), 2021 second (shaded); March is the first under 2022, T3 the first
    // under March (plain), T2 the second (shaded).
    QVERIFY(!tree.data(tree.index(0, 0), Qt::BackgroundRole).isValid());
    // Shading goes by position under the same parent: 2021 is the second year and is shaded in
    // every column, the third checked here; March is first under 2022 and T3 first under March,
    // both plain.
    QCOMPARE(tree.data(tree.index(1, 3), Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 0xFF, 0));
    QVERIFY(!tree.data(march, Qt::BackgroundRole).isValid());
    QVERIFY(!tree.data(tree.index(0, 0, march), Qt::BackgroundRole).isValid());
    QVERIFY(tree.data(tree.index(1, 0, march), Qt::BackgroundRole).isValid());
    // The setting is read when data is asked for, so switching it off removes the shading without
    // building the tree again.
    ini.WriteBool("obecne", "BarevneRadky", false);
    QVERIFY(!tree.data(tree.index(1, 0, march), Qt::BackgroundRole).isValid());
}

void TestTripBook::deleteRemovesOneTrip()
{
    // Only t2 goes; t3 and t1 stay in their order.
    DeleteTrip(Database::main(), m_f.t2);
    QCOMPARE(ids(ReadListRows(Database::main(), m_f.a)), (QList<int>{m_f.t3, m_f.t1}));
}

// QTEST_MAIN creates the application and runs the test slots; the moc include is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestTripBook)
#include "test_trip_book.moc"
