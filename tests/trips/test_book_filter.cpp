// The filter and search statements of both books on a real database: each filter condition, the
// date range with both ends of a trip inside, exact and partial texts (apostrophes, wildcards,
// Czech letters, blanks), the search over places, purpose, note and the document number, the
// tree built whole from them, the place lists and the quick date ranges.
#include <memory>

#include <QtTest>

#include "BookFilterFixture.h"
#include "trips/BookFilter.h"
#include "trips/BookRecords.h"
#include "trips/TripBookModels.h"

using namespace Trips;

// Registers BookFilter as a metatype so a data table column can hold a whole filter and QFETCH can
// read it back.
Q_DECLARE_METATYPE(Trips::BookFilter)

namespace
{

// Keeps the order in which the rows were read, so comparing these ids checks both which trips came
// back and how they are sorted.
QList<int> ids(const QList<TJizda>& rows)
{
    QList<int> out;
    for (const TJizda& r : rows)
        out << r.Index;
    return out;
}

} // namespace

// All slots share one database, opened and filled once in initTestCase. Each data-driven slot
// pairs with the _data slot of the same name, and QtTest calls init before every test function.
class TestBookFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void filterConditions_data();
    void filterConditions();
    void dateRangeBoundValues();
    void searchTrips_data();
    void searchTrips();
    void searchDocuments_data();
    void searchDocuments();
    void textLongerThanColumnFindsNothing();
    void filteredTreeBuiltWhole();
    void searchedTreeOfAllVehicles();
    void wholeTreeInLoadedOrder();
    void placeLists();
    void quickRanges_data();
    void quickRanges();

private:
    // Owned here so that cleanupTestCase can close the database first and then destroy the main
    // window before the environment.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeMainWindow> m_main;
    // Holds the trip, document, driver and customer ids that fill() writes. The data tables refer
    // to them by name or by number.
    BookFilterFixture m_f;
};

void TestBookFilter::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    m_main = std::make_unique<FakeMainWindow>();
    // QVERIFY ends the whole test case if the world cannot be opened, so fill never writes into a
    // database that is not open.
    QVERIFY(Fixture::OpenEditorWorld(m_env->dataFolder(), *m_main));
    m_f.fill();
}

void TestBookFilter::init()
{
    // Runs before every test because dateRangeBoundValues switches the default locale to Czech;
    // without this reset, Czech formatting would carry into the tests after it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_env->setLanguage(QStringLiteral("english"));
}

void TestBookFilter::cleanupTestCase()
{
    Database::main().close();
    m_main.reset();
    m_env.reset();
    // Puts the default locale back to C once everything is closed.
    QLocale::setDefault(QLocale::c());
}

void TestBookFilter::filterConditions_data()
{
    QTest::addColumn<bool>("allVehicles");
    QTest::addColumn<BookFilter>("filter");
    QTest::addColumn<QStringList>("expected"); // trips by name, newest departure first

    // Builds a fresh default filter and applies one lambda to it, so each row states only the
    // fields it changes.
    const auto with = [](auto change) {
        BookFilter f;
        change(f);
        return f;
    };
    // The trips of vehicle m_f.a, newest departure first. Every row that sets no effective
    // condition expects exactly this list.
    const QStringList everyA{"janTrip", "newYear", "cross", "apr", "mar"};
    QTest::newRow("nothing set") << false << BookFilter() << everyA;
    // With all vehicles, "tb" appears between "cross" and "apr" in departure order.
    QTest::newRow("all vehicles") << true << BookFilter()
                                  << QStringList{"janTrip", "newYear", "cross", "tb", "apr", "mar"};
    // Both departure and arrival must fall inside the range. "cross" is left out of April because
    // the next row shows it ending on 1 May.
    QTest::newRow("April 2021: departure and arrival inside") << false << with([](BookFilter& f) {
        f.byDate = true;
        f.from = QDate(2021, 4, 1);
        f.to = QDate(2021, 4, 30);
    }) << QStringList{"apr"};
    // A range of 30 April to 1 May admits "cross" because the to day counts whole, up to 23:59:59.
    // An arrival late on 1 May is still inside.
    QTest::newRow("last day whole, to 23:59:59") << false << with([](BookFilter& f) {
        f.byDate = true;
        f.from = QDate(2021, 4, 30);
        f.to = QDate(2021, 5, 1);
    }) << QStringList{"cross"};
    // A from date after the to date gives no rows; the dates are not swapped.
    QTest::newRow("reversed dates") << false << with([](BookFilter& f) {
        f.byDate = true;
        f.from = QDate(2021, 4, 30);
        f.to = QDate(2021, 4, 1);
    }) << QStringList();
    // Without byDate, even reversed dates are ignored and every trip of the vehicle is returned.
    QTest::newRow("dates kept but not ticked") << false << with([](BookFilter& f) {
        f.from = QDate(2021, 4, 30);
        f.to = QDate(2021, 4, 1);
    }) << everyA;
    QTest::newRow("from exact") << false << with([](BookFilter& f) { f.odkud = "Brno"; })
                                << QStringList{"janTrip", "apr"};
    // Exact matching is case-sensitive, so "brno" finds nothing, while "Brno" finds two trips.
    QTest::newRow("from exact, other case")
        << false << with([](BookFilter& f) { f.odkud = "brno"; }) << QStringList();
    QTest::newRow("from exact, all vehicles")
        << true << with([](BookFilter& f) { f.odkud = "Brno"; }) << QStringList{"janTrip", "tb", "apr"};
    // A text of blanks only sets no condition. A text with other characters keeps its blanks, as
    // the trailing-blank row below shows.
    QTest::newRow("from of blanks only: no condition")
        << false << with([](BookFilter& f) { f.odkud = "   "; }) << everyA;
    // Partial matching ignores case and looks anywhere in the place, so "bR" finds four of the
    // five trips.
    QTest::newRow("from partial bR") << false << with([](BookFilter& f) {
        f.odkud = "bR";
        f.partialOdkud = true;
    }) << QStringList{"janTrip", "cross", "apr", "mar"};
    QTest::newRow("over partial") << false << with([](BookFilter& f) {
        f.pres = "BRNO";
        f.partialPres = true;
    }) << QStringList{"janTrip"};
    // Case folding in partial matching covers Czech letters too: lowercase "č" finds "Čáslav".
    QTest::newRow("to partial č finds Čáslav") << false << with([](BookFilter& f) {
        f.kam = "č";
        f.partialKam = true;
    }) << QStringList{"cross"};
    QTest::newRow("to exact") << false << with([](BookFilter& f) { f.kam = "Praha"; }) << QStringList{"apr"};
    // The apostrophe goes in as data. Exact and partial matching both find "apr".
    QTest::newRow("purpose with an apostrophe")
        << false << with([](BookFilter& f) { f.ucel = "O'Neil"; }) << QStringList{"apr"};
    QTest::newRow("purpose partial o'n") << false << with([](BookFilter& f) {
        f.ucel = "o'n";
        f.partialUcel = true;
    }) << QStringList{"apr"};
    QTest::newRow("private trips") << false << with([](BookFilter& f) { f.category = 1; })
                                   << QStringList{"janTrip", "newYear", "cross", "mar"};
    QTest::newRow("business trips") << false << with([](BookFilter& f) { f.category = 2; })
                                    << QStringList{"apr"};
    // In partial note matching, "_" stands for any one character and "%" for any text. Both find
    // the same three trips, the ones this vehicle has with a note.
    QTest::newRow("note partial _ is any one character") << false << with([](BookFilter& f) {
        f.poznamka = "_";
        f.partialPoznamka = true;
    }) << QStringList{"newYear", "cross", "apr"};
    // "A_B" matches only the note of "cross", with the "_" standing for any character and case
    // ignored.
    QTest::newRow("note partial a_b: the _ a wildcard") << false << with([](BookFilter& f) {
        f.poznamka = "A_B";
        f.partialPoznamka = true;
    }) << QStringList{"cross"};
    QTest::newRow("note partial %: any note") << false << with([](BookFilter& f) {
        f.poznamka = "%";
        f.partialPoznamka = true;
    }) << QStringList{"newYear", "cross", "apr"};
    QTest::newRow("from exact with a trailing blank")
        << false << with([](BookFilter& f) { f.odkud = "Brno "; }) << QStringList{"cross"};
    // In exact matching, "%" is an ordinary character, so the note must read "50%".
    QTest::newRow("note exact 50%: the % as typed")
        << false << with([](BookFilter& f) { f.poznamka = "50%"; }) << QStringList{"apr"};
    // Reads all vehicles because m_f.petr's trip is found among them. A driverId of 0 adds no
    // condition, as the next row shows.
    QTest::newRow("driver") << true << with([this](BookFilter& f) { f.driverId = m_f.petr; })
                            << QStringList{"janTrip"};
    QTest::newRow("no driver: no condition")
        << false << with([](BookFilter& f) { f.driverId = 0; }) << everyA;
    QTest::newRow("customer") << false << with([this](BookFilter& f) { f.customerId = m_f.eva; })
                              << QStringList{"apr"};
    // Every condition must hold at once. "apr" is the one trip that meets the date range, the
    // partial "br", "Praha", "O'Neil", category 2, the note "50", the driver and the customer
    // together.
    QTest::newRow("every condition at once") << false << with([this](BookFilter& f) {
        f.byDate = true;
        f.from = QDate(2021, 4, 1);
        f.to = QDate(2021, 4, 30);
        f.odkud = "br";
        f.partialOdkud = true;
        f.kam = "Praha";
        f.ucel = "O'Neil";
        f.category = 2;
        f.poznamka = "50";
        f.partialPoznamka = true;
        f.driverId = m_f.jan;
        f.customerId = m_f.eva;
    }) << QStringList{"apr"};
}

void TestBookFilter::filterConditions()
{
    QFETCH(bool, allVehicles);
    QFETCH(BookFilter, filter);
    QFETCH(QStringList, expected);
    // Maps the names in the data table to the ids fill() produced.
    const QMap<QString, int> byName{{"apr", m_f.apr},         {"cross", m_f.cross},     {"mar", m_f.mar},
                                    {"newYear", m_f.newYear}, {"janTrip", m_f.janTrip}, {"tb", m_f.tb}};
    QList<int> wanted;
    // Keeps the order of expected, so the comparison also checks that the newest departure comes
    // first.
    for (const QString& name : expected)
        wanted << byName.value(name);
    // A vehicle of -1 reads all vehicles; otherwise only m_f.a is read.
    const QList<TJizda> rows = ReadSelection(Database::main(), TripKind(), allVehicles ? -1 : m_f.a,
                                             BookSelection::filtered(filter), BookPage::List);
    QCOMPARE(ids(rows), wanted);
}

void TestBookFilter::dateRangeBoundValues()
{
    // The whole first and last day, whatever the locale: bound as timestamps, never as text.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    BookFilter f;
    f.byDate = true;
    f.from = QDate(2021, 4, 1);
    f.to = QDate(2021, 4, 30);
    // For vehicle 7, the trip statement binds the vehicle and then the range twice, as in {7,
    // from, to, from, to}: once for departure and once for arrival. Each bound value is a
    // QDateTime, not text.
    const BoundStatement trips =
        SelectionStatement(TripKind(), 7, BookSelection::filtered(f), BookPage::List);
    const QDateTime from(QDate(2021, 4, 1), QTime(0, 0, 0));
    const QDateTime to(QDate(2021, 4, 30), QTime(23, 59, 59));
    QCOMPARE(trips.values, (QVariantList{7, from, to, from, to}));
    // No "2021" in the SQL shows that the dates were bound as values and not pasted into the
    // statement.
    QVERIFY(!trips.sql.contains(QStringLiteral("2021")));
    const BoundStatement documents =
        SelectionStatement(DocumentKind(), -1, BookSelection::filtered(f), BookPage::List);
    QCOMPARE(documents.values, (QVariantList{from, to}));
    QVERIFY(documents.sql.contains(QStringLiteral("datum_vydeje BETWEEN ? AND ?")));
    QVERIFY(documents.sql.contains(QStringLiteral("aid>0")));
}

void TestBookFilter::searchTrips_data()
{
    QTest::addColumn<bool>("allVehicles");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("expected");
    // Filled in searchTrips: the ids are known only after the fixture is written.
    QTest::newRow("places of both cases") << false << "bR" << QList<int>{5, 2, 1, 3};
    // The search text is not trimmed, so " Brno" with its leading blank finds only janTrip.
    QTest::newRow("a leading blank is kept") << false << " Brno" << QList<int>{5};
    QTest::newRow("the purpose, apostrophe and case") << false << "o'neil" << QList<int>{1};
    // A "%" in the search text acts as a wildcard, so "0%" finds apr.
    QTest::newRow("the note, % a wildcard") << false << "0%" << QList<int>{1};
    QTest::newRow("Czech letters") << false << "č" << QList<int>{2};
    // Across all vehicles, tb (6) comes in between cross and apr.
    QTest::newRow("all vehicles") << true << "brno" << QList<int>{5, 2, 6, 1};
    QTest::newRow("nothing found") << false << "Olomouc" << QList<int>{};
}

void TestBookFilter::searchTrips()
{
    QFETCH(bool, allVehicles);
    QFETCH(QString, text);
    QFETCH(QList<int>, expected);
    // The order of this list fixes what each number in searchTrips_data means; reordering it
    // changes every expected row.
    const QList<int> trips{m_f.apr, m_f.cross, m_f.mar, m_f.newYear, m_f.janTrip, m_f.tb};
    QList<int> wanted;
    // at(n - 1) turns a 1-based number into the id at that position.
    for (int n : expected)
        wanted << trips.at(n - 1);
    const QList<TJizda> rows = ReadSelection(Database::main(), TripKind(), allVehicles ? -1 : m_f.a,
                                             BookSelection::searched(text), BookPage::List);
    QCOMPARE(ids(rows), wanted);
}

void TestBookFilter::searchDocuments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("expected"); // numbers, any order
    // The document number is searched as text, so "12" also matches 112 and 1200, but not 21.
    QTest::newRow("12 inside the whole number") << "12" << QList<int>{12, 112, 1200};
    QTest::newRow("21") << "21" << QList<int>{21};
    QTest::newRow("a place") << "jihl" << QList<int>{12, 112, 1200, 21};
}

void TestBookFilter::searchDocuments()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, expected);
    const QList<TJizda> rows =
        ReadSelection(Database::main(), DocumentKind(), m_f.a, BookSelection::searched(text), BookPage::List);
    QList<int> numbers;
    for (const TJizda& r : rows)
        numbers << int(r.Doklad);
    // Both sides are sorted because the rows are compared without regard to the order they come
    // back in.
    std::sort(numbers.begin(), numbers.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(numbers, expected);
}

void TestBookFilter::textLongerThanColumnFindsNothing()
{
    // The columns hold 50 characters: a longer text is no error, it only matches nothing.
    const QString longText(60, QLatin1Char('x'));
    BookFilter exact;
    exact.odkud = longText;
    BookFilter partial = exact;
    partial.partialOdkud = true;
    // The same 60-character text is tried as an exact filter, a partial filter and a search. Each
    // is run on trips as a list and on documents as a tree.
    for (const BookSelection& s : {BookSelection::filtered(exact), BookSelection::filtered(partial),
                                   BookSelection::searched(longText)}) {
        QVERIFY(ReadSelection(Database::main(), TripKind(), m_f.a, s, BookPage::List).isEmpty());
        QVERIFY(ReadSelection(Database::main(), DocumentKind(), m_f.a, s, BookPage::Tree).isEmpty());
    }
}

void TestBookFilter::filteredTreeBuiltWhole()
{
    // Years newest first, months ascending, a trip under its departure month; the New Year trip
    // counted and listed once, under December 2021.
    TripBookTreeModel tree;
    tree.fillWhole(
        ReadSelection(Database::main(), TripKind(), m_f.a, BookSelection::filtered({}), BookPage::Tree));
    // Two year rows: 2022 first, holding one trip, then 2021, holding four.
    QCOMPARE(tree.rowCount(), 2);
    const QModelIndex y2022 = tree.index(0, 0);
    const QModelIndex y2021 = tree.index(1, 0);
    QCOMPARE(tree.rowAt(y2022)->Rok, 2022);
    QCOMPARE(tree.rowAt(y2022)->Polozek, 1);
    QCOMPARE(tree.rowAt(y2021)->Polozek, 4);
    QList<int> months;
    for (int m = 0; m < tree.rowCount(y2021); ++m)
        months << tree.rowAt(tree.index(m, 0, y2021))->Mesic;
    // The months of 2021 in ascending order: March, April, December.
    QCOMPARE(months, (QList<int>{3, 4, 12}));
    const QModelIndex april = tree.index(1, 0, y2021);
    QCOMPARE(tree.rowAt(april)->Polozek, 2);
    // A month's trips as the loaded tree orders them: by arrival odometer, highest first.
    QCOMPARE(tree.rowAt(tree.index(0, 0, april))->Index, m_f.cross);
    QCOMPARE(tree.rowAt(tree.index(1, 0, april))->Index, m_f.apr);
    const QModelIndex december = tree.index(2, 0, y2021);
    QCOMPARE(tree.rowCount(december), 1);
    QCOMPARE(tree.rowAt(tree.index(0, 0, december))->Index, m_f.newYear);
    // A month built by fillWhole reports its children as already read, so the view does not load
    // them again.
    QVERIFY(tree.childrenRead(december));
}

void TestBookFilter::searchedTreeOfAllVehicles()
{
    TripBookTreeModel tree;
    // Switched to documents before fillWhole reads the document rows.
    tree.setRecordKind(RecordKind::Document);
    tree.fillWhole(
        ReadSelection(Database::main(), DocumentKind(), -1, BookSelection::searched("12"), BookPage::Tree));
    QCOMPARE(tree.rowCount(), 1);
    const QModelIndex june = tree.index(0, 0, tree.index(0, 0));
    QCOMPARE(tree.rowAt(june)->Mesic, 6);
    QCOMPARE(tree.rowAt(june)->Polozek, 3);
}

void TestBookFilter::wholeTreeInLoadedOrder()
{
    // The exports' whole tree: trips with months newest first, documents with months ascending,
    // in one statement; the same rows the lazy tree shows.
    QList<int> tripMonths;
    for (const TJizda& r : ReadTreeRecords(Database::main(), TripKind(), m_f.a))
        tripMonths << r.Odjezd.date().year() * 100 + r.Odjezd.date().month();
    QCOMPARE(tripMonths, (QList<int>{202201, 202112, 202104, 202104, 202103}));
    // Documents of all vehicles, returned in the fixed order d21, d1200, d112, d12.
    QCOMPARE(ids(ReadTreeRecords(Database::main(), DocumentKind(), -1)),
             (QList<int>{m_f.d21, m_f.d1200, m_f.d112, m_f.d12}));
}

void TestBookFilter::placeLists()
{
    Database& db = Database::main();
    // Adds a trip to vehicle m_f.b with a place of two blanks. It is removed straight after the
    // read so the other tests see only the fixture rows.
    const int blank = Fixture::AddTrip(m_f.b, Fixture::Trip{QDateTime(QDate(2020, 1, 1), QTime(8, 0)),
                                                            0,
                                                            1,
                                                            {},
                                                            QStringLiteral("  "),
                                                            QStringLiteral("Praha")});
    const PlaceLists trips = ReadPlaceLists(db, RecordKind::Trip);
    Exec(db, QStringLiteral("DELETE FROM jizdy WHERE id=?"), {blank});
    // Every vehicle's places (the engine takes "Brno" and "Brno " for one), none of blanks only.
    QCOMPARE(trips.from.size(), 3);
    QVERIFY(trips.from.contains("Zbraslav") && trips.from.contains("Ostrava"));
    QCOMPARE(trips.over, QStringList{"u Brno"});
    // The to list is compared as a set, so only its contents are checked and not its order.
    QCOMPARE(QSet<QString>(trips.to.begin(), trips.to.end()), (QSet<QString>{"Praha", "Čáslav"}));

    // Documents: from, over, to of each in turn, once each, the same list in all three boxes.
    const int first = Fixture::AddDocument(m_f.b, {QDateTime(QDate(2020, 1, 1), QTime(8, 0)), 0, 1, 5,
                                                   QStringLiteral("Brno & okolí"), QStringLiteral("a/b"),
                                                   QStringLiteral("#1")});
    // Its "Brno & okolí" repeats the first document's from place and must appear once. Its
    // blank-only place must not appear at all.
    const int second = Fixture::AddDocument(m_f.b, {QDateTime(QDate(2020, 1, 2), QTime(8, 0)), 1, 2, 6,
                                                    QStringLiteral("jihlava"), QStringLiteral("Brno & okolí"),
                                                    QStringLiteral("  ")});
    const PlaceLists documents = ReadPlaceLists(db, RecordKind::Document);
    Exec(db, QStringLiteral("DELETE FROM doklady_jizdy WHERE id IN (?, ?)"), {first, second});
    QCOMPARE(QSet<QString>(documents.from.begin(), documents.from.end()),
             (QSet<QString>{"Jihlava", "Brno & okolí", "#1", "a/b", "jihlava"}));
    // The size of 5, alongside the set check, shows there are no duplicates. "jihlava" and
    // "Jihlava" stay as two entries.
    QCOMPARE(documents.from.size(), 5);
    // The over and to lists equal the from list, entry for entry.
    QCOMPARE(documents.over, documents.from);
    QCOMPARE(documents.to, documents.from);
}

void TestBookFilter::quickRanges_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("thisFrom");
    QTest::addColumn<QDate>("thisTo");
    QTest::addColumn<QDate>("previousFrom");
    QTest::addColumn<QDate>("previousTo");
    // Each row gives a day, then the first and last day of its month and of the month before. From
    // 15 January 2024, the previous month crosses the year back to December 2023.
    QTest::newRow("15 Jan 2024") << QDate(2024, 1, 15) << QDate(2024, 1, 1) << QDate(2024, 1, 31)
                                 << QDate(2023, 12, 1) << QDate(2023, 12, 31);
    // From 31 March 2024, the previous month ends on 29 February because 2024 is a leap year.
    QTest::newRow("31 Mar 2024, leap February")
        << QDate(2024, 3, 31) << QDate(2024, 3, 1) << QDate(2024, 3, 31) << QDate(2024, 2, 1)
        << QDate(2024, 2, 29);
    // From 1 December, the previous month is November, which ends on the 30th.
    QTest::newRow("1 Dec 2023") << QDate(2023, 12, 1) << QDate(2023, 12, 1) << QDate(2023, 12, 31)
                                << QDate(2023, 11, 1) << QDate(2023, 11, 30);
}

void TestBookFilter::quickRanges()
{
    QFETCH(QDate, today);
    QFETCH(QDate, thisFrom);
    QFETCH(QDate, thisTo);
    QFETCH(QDate, previousFrom);
    QFETCH(QDate, previousTo);
    // Both ranges take today as a parameter, so the results do not depend on the clock.
    const DateRange current = ThisMonthRange(today);
    QCOMPARE(current.from, thisFrom);
    QCOMPARE(current.to, thisTo);
    const DateRange previous = PreviousMonthRange(today);
    QCOMPARE(previous.from, previousFrom);
    QCOMPARE(previous.to, previousTo);
}

// Starts the test without a GUI application, since no widget is created.
QTEST_GUILESS_MAIN(TestBookFilter)
#include "test_book_filter.moc"
