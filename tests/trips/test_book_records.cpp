// The commands of both books without widgets, on one real database: the record an editor is
// filled from, the place lists, the return trip, the multiple edit's UPDATE and its run over
// several records with the driver collision test and its log, and the trip document's checks
// and write.

#include <memory>

#include <QFile>
#include <QtTest>

#include "BookRecordFixture.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "store/Connection.h"
#include "trips/BookCommands.h"
#include "trips/BookRecords.h"
#include "trips/TripDocument.h"

using namespace Trips;

namespace
{

// Builds a local date and time in 2023, in March unless another month is given, so at(2, 10) is 2
// March 2023 at 10:00 and at(1, 9, 30) is 1 March at 9:30.
QDateTime at(int day, int hour, int minute = 0, int month = 3)
{
    return QDateTime(QDate(2023, month, day), QTime(hour, minute));
}

// Returns the first value the query yields, as an int, from the main database; it serves both for
// COUNT(*) and for reading one column of one row.
int count(const QString& sql, const QVariantList& values = {})
{
    return Scalar(Database::main(), sql, values).toInt();
}

} // namespace

class TestBookRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void readsARecordForTheEditor();
    void recordGoneReadsNothing();
    void returnTrip();
    void placeLists();
    void multiEditRow_data();
    void multiEditRow();
    void multiEditChangesOnlyTheSetColumns();
    void multiEditWithNothingSetRunsNoStatement();
    void driverCollisions_data();
    void driverCollisions();
    void collisionsKeepTheDriverAndAreLogged();
    void documentCollisionsBySecond_data();
    void documentCollisionsBySecond();
    void collisionMessagesLeaveOutBlankParts_data();
    void collisionMessagesLeaveOutBlankParts();
    void failedUpdateChangesNothing();
    void collisionLogFile();
    void collisionLogFolderFails();
    void evidenceNumbers_data();
    void evidenceNumbers();
    void documentChecks_data();
    void documentChecks();
    void documentWrite();

private:
    // Made once in initTestCase and dropped in cleanupTestCase; it gives the data folder and the
    // settings every test writes to.
    std::unique_ptr<TestEnvironment> m_env;
    // Ids that init sets again before each test: the vehicles Alpha and Beta, the drivers Dan
    // O'Doe and Eva Ek, the three trips of Alpha and the driver's trip in Beta.
    int m_a = 0;
    int m_b = 0;
    int m_driver = 0;
    int m_other = 0;
    int m_t1 = 0;
    int m_t2 = 0;
    int m_t3 = 0;
    int m_tb = 0;
};

void TestBookRecords::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    // The expected texts below carry dates in this locale's form, such as 02.03.2023 10:00:00;
    // cleanupTestCase sets the default back to C.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Each run gets a fresh database file in the data folder, and the connection must open before
    // any test runs.
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
}

void TestBookRecords::init()
{
    // Each test starts from the same rows: the trips, documents and odometer changes go first,
    // then the drivers, contacts and vehicles.
    for (const char* table : {"jizdy", "doklady_jizdy", "vymena_tacho", "ridici", "kontakty", "auta"})
        Exec(Database::main(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    m_a = Fixture::AddVehicle(QStringLiteral("Alpha"));
    m_b = Fixture::AddVehicle(QStringLiteral("Beta"));
    m_driver = Fixture::AddDriver(QStringLiteral("Dan"), QStringLiteral("O'Doe"));
    m_other = Fixture::AddDriver(QStringLiteral("Eva"), QStringLiteral("Ek"));
    // Trip 1 runs on 1 March from 8:00 to 9:30 over 1000 to 1050 km, from Praha to Brno via
    // Jihlava; its purpose and note hold a percent sign and a quote, so texts that need quoting in
    // SQL are tested.
    Fixture::Trip t1{at(1, 8),
                     1000,
                     1050,
                     at(1, 9, 30),
                     QStringLiteral("Praha"),
                     QStringLiteral("Brno"),
                     QStringLiteral("Jihlava")};
    t1.driver = m_other;
    t1.purpose = QStringLiteral("100%");
    t1.note = QStringLiteral("O'Brien");
    m_t1 = Fixture::AddTrip(m_a, t1);
    // Trip 2, 2 March 8:00 to 10:00, has a destination of only two blanks, which the place lists
    // must not count as a place.
    m_t2 = Fixture::AddTrip(m_a,
                            {at(2, 8), 1050, 1090, at(2, 10), QStringLiteral("Brno"), QStringLiteral("  ")});
    m_t3 = Fixture::AddTrip(m_a, {at(3, 8), 1090, 1200, at(3, 10), QStringLiteral("Ostrava")});
    // The driver's trip in vehicle B from 10:00 to 12:00 on 2 March.
    Fixture::Trip tb{at(2, 10), 500, 520, at(2, 12), QStringLiteral("Zlín")};
    tb.driver = m_driver;
    m_tb = Fixture::AddTrip(m_b, tb);
    // The export folder, where the collision log goes; collisionLogFolderFails changes it, and
    // this line sets it back before the next test.
    m_env->settings().WriteString(QStringLiteral("adresare"), QStringLiteral("export"),
                                  m_env->dataFolder() + QStringLiteral("out/"));
}

void TestBookRecords::cleanupTestCase()
{
    OdpojDBExecute();
    QLocale::setDefault(QLocale::c());
    m_env.reset();
}

void TestBookRecords::readsARecordForTheEditor()
{
    const std::optional<BookRecord> r = ReadRecord(Database::main(), RecordKind::Trip, m_t1);
    QVERIFY(r);
    QCOMPARE(r->vehicleId, m_a);
    QCOMPARE(r->departure, at(1, 8));
    QCOMPARE(r->arrival, at(1, 9, 30));
    QCOMPARE(r->from, QStringLiteral("Praha"));
    QCOMPARE(r->to, QStringLiteral("Brno"));
    QCOMPARE(r->over, QStringLiteral("Jihlava"));
    QCOMPARE(r->note, QStringLiteral("O'Brien"));
    QCOMPARE(r->driverId, m_other);
    // The driver's name is first name and surname joined by one space.
    QCOMPARE(r->driverName, QStringLiteral("Eva Ek"));
    // Trip 1 has no customer: the id reads 0 and the name a null string.
    QCOMPARE(r->customerId, 0);
    QCOMPARE(r->customerName, QString());

    // A document in Beta issued 5 March at 7:00, odometer 10 to 20, evidence number 42, from "A",
    // driven by Dan.
    Fixture::Document d{at(5, 7), 10, 20, 42, QStringLiteral("A")};
    d.driver = m_driver;
    const int doc = Fixture::AddDocument(m_b, d);
    const std::optional<BookRecord> document = ReadRecord(Database::main(), RecordKind::Document, doc);
    QVERIFY(document);
    QCOMPARE(document->departure, at(5, 7));
    QCOMPARE(document->evidenceNo, 42);
    QCOMPARE(document->driverName, QStringLiteral("Dan O'Doe"));
    QCOMPARE(document->category, 1);
}

void TestBookRecords::recordGoneReadsNothing()
{
    // A trip's id is no document's: each book reads its own table.
    QVERIFY(!ReadRecord(Database::main(), RecordKind::Document, m_t1));
    // Once its row is deleted, the same trip id reads nothing.
    Exec(Database::main(), QStringLiteral("DELETE FROM jizdy WHERE id=?"), {m_t1});
    QVERIFY(!ReadRecord(Database::main(), RecordKind::Trip, m_t1));
}

void TestBookRecords::returnTrip()
{
    // Worked through for trip 1: the return departs at its arrival, 9:30, and takes the same 1:30,
    // so it arrives at 11:00; the odometer starts at its end, 1050, and adds the same 50 km to
    // 1100; from and to swap, while via, driver and purpose stay.
    const BookRecord back = ReturnTripOf(*ReadRecord(Database::main(), RecordKind::Trip, m_t1));
    QCOMPARE(back.departure, at(1, 9, 30));
    QCOMPARE(back.arrival, at(1, 11));
    QCOMPARE(back.odometerStart, 1050);
    QCOMPARE(back.odometerEnd, 1100);
    QCOMPARE(back.from, QStringLiteral("Brno"));
    QCOMPARE(back.to, QStringLiteral("Praha"));
    QCOMPARE(back.over, QStringLiteral("Jihlava"));
    QCOMPARE(back.driverId, m_other);
    QCOMPARE(back.purpose, QStringLiteral("100%"));
}

void TestBookRecords::placeLists()
{
    Database& db = Database::main();
    // For trips each column has its own list: from holds the origins of trips 1, 2 and 3 and of
    // the trip in Beta, in any order, so it is compared as a set.
    const PlaceLists trips = ReadPlaceLists(db, RecordKind::Trip);
    QCOMPARE(QSet<QString>(trips.from.begin(), trips.from.end()),
             (QSet<QString>{"Praha", "Brno", "Ostrava", "Zlín"}));
    QCOMPARE(trips.to, QStringList{"Brno"}); // the blank one is no place
    QCOMPARE(trips.over, QStringList{"Jihlava"});
    // All trip places together: Praha, Brno, Ostrava, Zlín and Jihlava, with Brno once although it
    // is both an origin and a destination.
    const QStringList all = ReadAllPlaces(db, RecordKind::Trip);
    QCOMPARE(all.size(), 5);
    QCOMPARE(all.count(QStringLiteral("Brno")), 1);

    // Documents: one list of from, over and to, each text once (case counts).
    Fixture::AddDocument(
        m_a, {at(1, 7), 1, 2, 1, QStringLiteral("Kolín"), QStringLiteral("Tábor"), QStringLiteral("Beroun")});
    Fixture::AddDocument(m_a,
                         {at(2, 7), 3, 4, 2, QStringLiteral("tábor"), QStringLiteral("Kolín"), QString()});
    const PlaceLists documents = ReadPlaceLists(db, RecordKind::Document);
    QCOMPARE(documents.from.size(), 4);
    // The first document's places come in the order from, via, to: Kolín, Beroun, Tábor.
    QCOMPARE(documents.from.mid(0, 3), (QStringList{"Kolín", "Beroun", "Tábor"}));
    QCOMPARE(documents.over, documents.from);
    QCOMPARE(documents.to, documents.from);
    QCOMPARE(ReadAllPlaces(db, RecordKind::Document), documents.from);
}

void TestBookRecords::multiEditRow_data()
{
    QTest::addColumn<int>("kind");
    // 0 sets nothing, 1 sets only the destination, 2 sets category, driver and customer, 3 sets
    // every text column of a document.
    QTest::addColumn<int>("part"); // what the change sets
    QTest::addColumn<bool>("withDriver");
    // The columns the change writes into the record, as "COLUMN=value" (<customer>: the
    // customer's id); every other column stays as it was.
    QTest::addColumn<QStringList>("written");
    QTest::newRow("nothing") << 0 << 0 << true << QStringList();
    QTest::newRow("to only") << 0 << 1 << true << QStringList{"KAM=Ostrava"};
    // Category index 2 is stored as TYP_JIZDY 1, and an empty PickedId as driver writes NULL into
    // RID.
    QTest::newRow("category, driver cleared, customer")
        << 0 << 2 << true << QStringList{"TYP_JIZDY=1", "RID=<null>", "KID=<customer>"};
    // With withDriver false the driver part of the change is dropped, as the multiple edit does
    // for a record whose driver collides.
    QTest::newRow("driver held back by a collision")
        << 0 << 2 << false << QStringList{"TYP_JIZDY=1", "KID=<customer>"};
    // Texts are written as given: a quote, SQL wildcards and the word NULL stay literal text, and
    // the empty via is written as empty.
    QTest::newRow("every text of a document")
        << 1 << 3 << true << QStringList{"ODKUD=O'Brien", "KAM=%", "PRES=", "UCEL_JIZDY=NULL", "POZNAMKA=_"};
}

void TestBookRecords::multiEditRow()
{
    QFETCH(int, kind);
    QFETCH(int, part);
    QFETCH(bool, withDriver);
    QFETCH(QStringList, written);
    // Each data row adds its own customer, so its id is known only here and replaces the
    // <customer> mark below.
    const int customer = Fixture::AddContact(QStringLiteral("Cy"), QStringLiteral("Client"));
    Fixture::Document d{at(5, 7), 10, 20, 42, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    d.driver = m_driver;
    d.purpose = QStringLiteral("visit");
    d.note = QStringLiteral("note");
    // Kind 0 edits trip 1; kind 1 edits a new document in Beta with every text column filled, so
    // each written text replaces a value.
    const int id = kind == 0 ? m_t1 : Fixture::AddDocument(m_b, d);
    const QString table = kind == 0 ? QStringLiteral("jizdy") : QStringLiteral("doklady_jizdy");
    MultiEditChange change;
    if (part == 1)
        change.to = QStringLiteral("Ostrava");
    if (part == 2) {
        change.categoryIndex = 2;
        change.driverId = PickedId();
        change.customerId = PickedId::of(customer);
    }
    if (part == 3) {
        change.from = QStringLiteral("O'Brien");
        change.to = QStringLiteral("%");
        change.over = QString(""); // emptied on purpose: set to empty
        change.purpose = QStringLiteral("NULL");
        change.note = QStringLiteral("_");
    }
    // The expected row is the row as it is now, with each written column swapped in; if the row
    // has no such column, the failure message names it.
    QStringList expected = Fixture::RowText(table, id);
    for (QString column : written) {
        column.replace(QStringLiteral("<customer>"), QString::number(customer));
        // The name is matched with its "=" so that one column's name can't match a longer name
        // that starts the same way.
        const QString name = column.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        const auto it = std::find_if(expected.begin(), expected.end(),
                                     [&name](const QString& c) { return c.startsWith(name); });
        QVERIFY2(it != expected.end(), qPrintable(name));
        *it = column;
    }
    const RowValues row = MultiEditRow(change, withDriver);
    // An empty change gives an empty row, whose update runs no statement and reports 0 rows; any
    // other updates exactly the one record.
    QCOMPARE(row.isEmpty(), written.isEmpty());
    QCOMPARE(row.update(Database::main(), table, {id}), written.isEmpty() ? 0 : 1);
    // The whole row is compared, so any column changed beyond those written fails here.
    QCOMPARE(Fixture::RowText(table, id), expected);
}

void TestBookRecords::multiEditChangesOnlyTheSetColumns()
{
    // The ids are out of order, so the result doesn't depend on the order of the records.
    const QList<int> ids{m_t3, m_t1, m_t2};
    QMap<int, QStringList> before;
    for (int id : ids)
        before[id] = Fixture::RowText(QStringLiteral("jizdy"), id);
    MultiEditChange change;
    change.to = QStringLiteral("Ostrava");
    // One UPDATE per record, and no log because the change sets no driver.
    const MultiEditResult result = ApplyMultiEdit(Database::main(), RecordKind::Trip, ids, change);
    QCOMPARE(result.statements, 3);
    QVERIFY(result.log.isEmpty());
    for (int id : ids) {
        QStringList expected = before[id];
        for (QString& column : expected)
            if (column.startsWith(QStringLiteral("KAM=")))
                column = QStringLiteral("KAM=Ostrava");
        QCOMPARE(Fixture::RowText(QStringLiteral("jizdy"), id), expected);
    }
    // Before the edit no trip went to Ostrava, so 3 means all three edited trips and no other row.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM jizdy WHERE kam='Ostrava'")), 3);
}

void TestBookRecords::multiEditWithNothingSetRunsNoStatement()
{
    const QStringList before = Fixture::RowText(QStringLiteral("jizdy"), m_t1);
    // An empty change runs no statement and gives no warning, for any number of records.
    const MultiEditResult result = ApplyMultiEdit(Database::main(), RecordKind::Trip, {m_t1, m_t2}, {});
    QCOMPARE(result.statements, 0);
    QVERIFY(result.warnings.isEmpty());
    QCOMPARE(Fixture::RowText(QStringLiteral("jizdy"), m_t1), before);
}

void TestBookRecords::driverCollisions_data()
{
    QTest::addColumn<QDateTime>("departure");
    QTest::addColumn<QDateTime>("arrival");
    QTest::addColumn<bool>("collides");
    // Against the driver's trip in B on 2 March from 10:00 to 12:00.
    QTest::newRow("inside") << at(2, 10, 30) << at(2, 11) << true;
    QTest::newRow("overlapping its end") << at(2, 11) << at(2, 13) << true;
    QTest::newRow("containing it") << at(2, 9) << at(2, 13) << true;
    QTest::newRow("arriving as it departs") << at(2, 8) << at(2, 10) << false;
    QTest::newRow("departing as it arrives") << at(2, 12) << at(2, 13) << false;
    QTest::newRow("another day") << at(3, 10) << at(3, 12) << false;
}

void TestBookRecords::driverCollisions()
{
    QFETCH(QDateTime, departure);
    QFETCH(QDateTime, arrival);
    QFETCH(bool, collides);
    // The new trip in Alpha has no driver; the test asks whether giving it Dan would collide.
    const int trip = Fixture::AddTrip(m_a, {departure, 2000, 2010, arrival});
    const std::optional<DriverCollision> c =
        FindDriverCollision(Database::main(), RecordKind::Trip, trip, m_driver);
    QCOMPARE(bool(c), collides);
    if (c) {
        QCOMPARE(c->vehicle, QStringLiteral("Beta"));
        QCOMPARE(c->from, QStringLiteral("Zlín"));
        QCOMPARE(c->currentDriver, QStringLiteral(" ")); // the edited trip has none
    }
    // The driver's own trip is never its own collision.
    QVERIFY(!FindDriverCollision(Database::main(), RecordKind::Trip, m_tb, m_driver));
}

void TestBookRecords::collisionsKeepTheDriverAndAreLogged()
{
    // t2 (2 March 8:00-10:00) touches the driver's trip in B: no collision; two new trips overlap it.
    const int c1 = Fixture::AddTrip(m_a, {at(2, 11), 3000, 3010, at(2, 12)});
    Fixture::Trip second{at(2, 9), 3100, 3110, at(2, 10, 30), QStringLiteral("Kolín")};
    second.driver = m_other;
    const int c2 = Fixture::AddTrip(m_a, second);
    MultiEditChange change;
    change.driverId = PickedId::of(m_driver);
    change.purpose = QStringLiteral("Audit");
    // The records are taken in list order, so trip 2 already has Dan when c2 is checked.
    const MultiEditResult result = ApplyMultiEdit(Database::main(), RecordKind::Trip, {c1, m_t2, c2}, change);
    const QStringList& warnings = result.warnings;
    // Two of the three records collide, yet all three get an UPDATE for the purpose.
    QCOMPARE(warnings.size(), 2);
    QVERIFY(warnings.first().startsWith(
        QStringLiteral("The driver is on another trip at that time:\nVehicle: Beta\n")));
    QVERIFY(warnings.first().endsWith(
        QStringLiteral("\n\nThe driver of this record is not changed; its other data are.")));
    QCOMPARE(result.statements, 3);
    const auto driverOf = [](int id) {
        return Scalar(Database::main(), QStringLiteral("SELECT rid FROM jizdy WHERE id=?"), {id});
    };
    // c1 keeps no driver and c2 keeps Eva, while trip 2 takes Dan.
    QVERIFY(driverOf(c1).isNull());
    QCOMPARE(driverOf(c2).toInt(), m_other);
    QCOMPARE(driverOf(m_t2).toInt(), m_driver);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM jizdy WHERE ucel_jizdy='Audit'")), 3);
    // The log keeps each record's texts as stored: trip 2's destination of two blanks makes the
    // gap before the parentheses two spaces wider than for the trip in Beta, and the purpose shows
    // as Audit because trip 2 was updated before c2 was checked.
    QCOMPARE(result.log,
             (QStringList{
                 QStringLiteral("Intended change:   -> Dan O'Doe, Vehicle: Beta, 02.03.2023 10:00:00 - "
                                "02.03.2023 12:00:00, Zlín -  -   ( / )"),
                 // t2 was given the driver just before: the third trip collides with it.
                 QStringLiteral("Intended change: Eva Ek -> Dan O'Doe, Vehicle: Alpha, 02.03.2023 08:00:00 - "
                                "02.03.2023 10:00:00, Brno -  -     (Audit / )")}));
}

void TestBookRecords::documentCollisionsBySecond_data()
{
    QTest::addColumn<QDateTime>("issued");
    QTest::addColumn<bool>("collides");
    // Documents collide when issued in the same whole second: 700 ms later still collides, while
    // one second either way doesn't.
    const QDateTime other = at(5, 10);
    QTest::newRow("the same second") << other << true;
    QTest::newRow("milliseconds later") << other.addMSecs(700) << true;
    QTest::newRow("a second later") << other.addSecs(1) << false;
    QTest::newRow("a second earlier") << other.addSecs(-1) << false;
}

void TestBookRecords::documentCollisionsBySecond()
{
    QFETCH(QDateTime, issued);
    QFETCH(bool, collides);
    // Dan's document in Beta, issued 5 March at 10:00, from Kolín.
    Fixture::Document theirs{at(5, 10), 1, 2, 1, QStringLiteral("Kolín")};
    theirs.driver = m_driver;
    Fixture::AddDocument(m_b, theirs);
    // The document in Alpha has no driver; the lookup asks as if Dan were set.
    const int mine = Fixture::AddDocument(m_a, {issued, 5, 6, 2});
    Database& db = Database::main();
    const std::optional<DriverCollision> c = FindDriverCollision(db, RecordKind::Document, mine, m_driver);
    QCOMPARE(bool(c), collides);
    // The editor's own check agrees.
    DocumentEntry e;
    e.vehicleId = m_a;
    e.driverId = m_driver;
    e.issued = issued;
    e.evidenceNo = QStringLiteral("3");
    e.odometerStart = 100;
    e.odometerEnd = 200;
    const std::optional<TripMessage> failure = CheckDocument(db, e, false, true);
    QCOMPARE(failure.has_value(), collides);
    if (c) {
        QCOMPARE(c->vehicle, QStringLiteral("Beta"));
        QCOMPARE(
            CollisionLogLine(RecordKind::Document, *c, QStringLiteral("Dan O'Doe")),
            QStringLiteral(
                "Intended change:   -> Dan O'Doe, Vehicle: Beta, 05.03.2023 10:00:00, Kolín -  -   ( / )"));
        // With no via and no note the refusal uses the key for that case, and its first three
        // arguments are vehicle, issue time and origin.
        QCOMPARE(failure->key, QStringLiteral("dlgREEDriverCollisionNoViaNoNote"));
        QCOMPARE(failure->args.mid(0, 3), (QStringList{"Beta", "05.03.2023 10:00:00", "Kolín"}));
    }
}

// The driver's other record on 6 March went from Zlín to Kolín: the editor's refusal and the
// multiple edit's warning leave out a via place and a note that are blank (or only blanks), each
// with its line, rather than read "Zlín -  - Kolín" or end in an empty "Note:".
void TestBookRecords::collisionMessagesLeaveOutBlankParts_data()
{
    QTest::addColumn<bool>("trip"); // false: a trip document
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("message");
    const QString tripHead = QStringLiteral("The driver is on another trip at that time:\nVehicle: Beta\n"
                                            "06.03.2023 10:00:00 - 06.03.2023 12:00:00\n");
    const QString documentHead =
        QStringLiteral("The driver has another trip document issued at the same time:\nVehicle: Beta\n"
                       "Issued: 06.03.2023 10:00:00\n");
    QTest::newRow("trip, all parts") << true << "Brno"
                                     << "urgent"
                                     << tripHead + "Zlín - Brno - Kolín\nPurpose: Delivery\nNote: urgent";
    QTest::newRow("trip, no via") << true << ""
                                  << "urgent" << tripHead + "Zlín - Kolín\nPurpose: Delivery\nNote: urgent";
    QTest::newRow("trip, blank via") << true << "  "
                                     << "urgent"
                                     << tripHead + "Zlín - Kolín\nPurpose: Delivery\nNote: urgent";
    QTest::newRow("trip, no note") << true << "Brno"
                                   << "" << tripHead + "Zlín - Brno - Kolín\nPurpose: Delivery";
    QTest::newRow("trip, blank via and note") << true << " "
                                              << "  " << tripHead + "Zlín - Kolín\nPurpose: Delivery";
    QTest::newRow("document, no via")
        << false << ""
        << "urgent" << documentHead + "Zlín - Kolín\nPurpose: Delivery\nNote: urgent";
    QTest::newRow("document, no note") << false << "Brno"
                                       << "" << documentHead + "Zlín - Brno - Kolín\nPurpose: Delivery";
    QTest::newRow("document, neither") << false << ""
                                       << "" << documentHead + "Zlín - Kolín\nPurpose: Delivery";
}

void TestBookRecords::collisionMessagesLeaveOutBlankParts()
{
    QFETCH(bool, trip);
    QFETCH(QString, via);
    QFETCH(QString, note);
    QFETCH(QString, message);
    const QString from = QStringLiteral("Zlín"), to = QStringLiteral("Kolín");
    const QString purpose = QStringLiteral("Delivery");
    Database& db = Database::main();
    std::optional<TripMessage> refused;
    int mine = 0;
    if (trip) {
        // Dan's trip in Beta, 6 March 10:00 to 12:00, Zlín to Kolín, with the row's via, note and
        // purpose.
        Fixture::Trip theirs{at(6, 10), 500, 520, at(6, 12), from, to, via, m_driver, {}, purpose};
        theirs.note = note;
        Fixture::AddTrip(m_b, theirs);
        // The trip in Alpha, 11:00 to 13:00, overlaps it, and so does the entry checked below.
        mine = Fixture::AddTrip(m_a, {at(6, 11), 2000, 2010, at(6, 13)});
        TripEntry e;
        e.vehicleId = m_a;
        e.driverId = m_driver;
        e.odometerStart = 3000;
        e.odometerEnd = 3010;
        e.departure = at(6, 11);
        e.arrival = at(6, 13);
        refused = CheckTrip(db, e, {false, true, QDate(2023, 3, 15)});
    } else {
        Fixture::Document theirs{at(6, 10), 1, 2, 1, from, to, via, m_driver, purpose, note};
        Fixture::AddDocument(m_b, theirs);
        // The document in Alpha is issued in the same second as Dan's.
        mine = Fixture::AddDocument(m_a, {at(6, 10), 5, 6, 2});
        DocumentEntry e;
        e.vehicleId = m_a;
        e.driverId = m_driver;
        e.issued = at(6, 10);
        e.evidenceNo = QStringLiteral("3");
        e.odometerStart = 100;
        e.odometerEnd = 200;
        refused = CheckDocument(db, e, false, true);
    }
    QVERIFY(refused);
    // The editor's refusal and the multiple edit's warning share this text; the warning only adds
    // the closing sentence.
    QCOMPARE(refused->text(), message);
    const RecordKind kind = trip ? RecordKind::Trip : RecordKind::Document;
    const std::optional<DriverCollision> c = FindDriverCollision(db, kind, mine, m_driver);
    QVERIFY(c);
    QCOMPARE(CollisionWarning(kind, *c),
             message + QStringLiteral("\n\nThe driver of this record is not changed; its other data are."));
}

void TestBookRecords::failedUpdateChangesNothing()
{
    // The engine refuses the middle record's update, after the first was given the driver and the
    // note: the edit is one unit, so no record keeps a change.
    Database& db = Database::main();
    // Trip 1 is updated first, then trip 2's update is refused by the trigger.
    const QList<int> ids{m_t1, m_t2, m_t3};
    QMap<int, QStringList> before;
    for (int id : ids)
        before[id] = Fixture::RowText(QStringLiteral("jizdy"), id);
    Exec(db, QStringLiteral("CREATE EXCEPTION test_refused 'refused'"));
    // The trigger raises the exception only for the row whose id is trip 2's.
    Exec(db, QStringLiteral("CREATE TRIGGER test_refuse FOR jizdy BEFORE UPDATE AS BEGIN IF (NEW.id = %1) "
                            "THEN EXCEPTION test_refused; END")
                 .arg(m_t2));
    MultiEditChange change;
    change.driverId = PickedId::of(m_driver);
    change.note = QStringLiteral("checked");
    bool threw = false;
    try {
        ApplyMultiEdit(db, RecordKind::Trip, ids, change);
    } catch (const DatabaseError& e) {
        // Only the engine's refusal counts, found by the exception's text in the message.
        threw = e.message().contains(QStringLiteral("refused"));
    }
    // The trigger and exception are dropped before any check, because a failing QVERIFY returns at
    // once and would leave them for later tests.
    Exec(db, QStringLiteral("DROP TRIGGER test_refuse"));
    Exec(db, QStringLiteral("DROP EXCEPTION test_refused"));
    QVERIFY(threw);
    // After the failure no transaction is left open, and every row, trip 1's included, reads as
    // before.
    QVERIFY(!db.inTransaction());
    for (int id : ids)
        QCOMPARE(Fixture::RowText(QStringLiteral("jizdy"), id), before[id]);
}

void TestBookRecords::collisionLogFile()
{
    // These record the shown message texts and the opened URLs in place of real dialogs and a
    // desktop.
    ScriptedDialogs dialogs;
    DesktopRecorder desktop;
    const QString folder = m_env->dataFolder() + QStringLiteral("out/");
    // The old file is removed first, so what is read back can only come from this call.
    QFile::remove(folder + QStringLiteral("Colliding drivers.txt"));
    const QString path = WriteCollisionLog({QStringLiteral("one O'Brien"), QStringLiteral("two 100%")});
    QCOMPARE(path, folder + QStringLiteral("Colliding drivers.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Each line, the last too, ends in CR LF, and the quote and percent sign are written as given.
    QCOMPARE(file.readAll(), QByteArray("one O'Brien\r\ntwo 100%\r\n"));
    QCOMPARE(dialogs.texts(), QStringList{"The drivers that could not be changed because of a collision are "
                                          "listed in a file in the export folder."});
    // The written file is opened once, as a local file URL.
    QCOMPARE(desktop.openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
    // A second log replaces the first whole.
    WriteCollisionLog({QStringLiteral("three")});
    // Reopened so the read starts at the beginning of the rewritten file.
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("three\r\n"));
}

void TestBookRecords::collisionLogFolderFails()
{
    ScriptedDialogs dialogs;
    DesktopRecorder desktop;
    // An ordinary file named blocker; the export folder is then set to a path inside it, which
    // can't be made into a folder.
    const QString blocker = m_env->dataFolder() + QStringLiteral("blocker");
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    m_env->settings().WriteString(QStringLiteral("adresare"), QStringLiteral("export"),
                                  blocker + QLatin1Char('/'));
    // On failure the call returns an empty path, shows one message and opens nothing; init sets
    // the export folder back for the next test.
    QCOMPARE(WriteCollisionLog({QStringLiteral("line")}), QString());
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY(dialogs.shown.first().text.startsWith(
        Preloz(QStringLiteral("Dialogs"), QStringLiteral("CantObtainData"))));
    QVERIFY(desktop.openedUrls.isEmpty());
}

void TestBookRecords::evidenceNumbers_data()
{
    QTest::addColumn<QString>("text");
    // Only digits are accepted, from 0 up to 2147483647, the largest int; an empty text, a larger
    // value, letters or a sign are refused.
    QTest::addColumn<int>("number"); // -1: refused
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("twelve") << "12" << 12;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("the largest") << "2147483647" << 2147483647;
    QTest::newRow("one more") << "2147483648" << -1;
    QTest::newRow("twenty digits") << "12345678901234567890" << -1;
    QTest::newRow("letters") << "12a" << -1;
    QTest::newRow("a sign") << "-5" << -1;
}

void TestBookRecords::evidenceNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QCOMPARE(EvidenceNumber(text).value_or(-1), number);
}

void TestBookRecords::documentChecks_data()
{
    QTest::addColumn<QString>("evidence");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("key"); // empty: passes
    // Against the vehicle's document 1000 -> 1050.
    QTest::newRow("after it") << "7" << 1050 << 1100 << false << "";
    QTest::newRow("no evidence number") << "" << 1050 << 1100 << false << "dlgREENoEvidenceNo";
    // A number too large for an int is refused like a missing one.
    QTest::newRow("evidence number too large")
        << "2147483648" << 1050 << 1100 << false << "dlgREENoEvidenceNo";
    QTest::newRow("same readings") << "7" << 0 << 0 << false << "dlgRBESameOdometers";
    // An end below the start is refused even with Shift, which only lets an overlap pass.
    QTest::newRow("end below start") << "7" << 1100 << 1050 << true << "dlgRBEHigherStartingOdometer";
    // A start of 0 counts as blank and raises no overlap with 1000 to 1050.
    QTest::newRow("start blank") << "7" << 0 << 100 << false << "";
    QTest::newRow("overlap") << "7" << 1020 << 1030 << false << "dlgRBEOdometerRangeCollisionNoViaNoNote";
    QTest::newRow("overlap, Shift") << "7" << 1020 << 1030 << true << "";
}

void TestBookRecords::documentChecks()
{
    QFETCH(QString, evidence);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(bool, shift);
    QFETCH(QString, key);
    const int stored = Fixture::AddDocument(m_a, {at(5, 10), 1000, 1050, 1});
    DocumentEntry e;
    e.vehicleId = m_a;
    e.issued = at(6, 10);
    e.evidenceNo = evidence;
    e.odometerStart = start;
    e.odometerEnd = end;
    Database& db = Database::main();
    // A check that passes gives no message, so its key compares as an empty string.
    QCOMPARE(CheckDocument(db, e, false, shift).value_or(TripMessage{}).key, key);
    // The edited document is never its own overlap or collision.
    e.id = stored;
    e.odometerStart = 1000;
    e.odometerEnd = 1050;
    e.evidenceNo = QStringLiteral("1");
    e.driverId = m_driver;
    e.issued = at(5, 10);
    Exec(db, QStringLiteral("UPDATE doklady_jizdy SET rid=? WHERE id=?"), {m_driver, stored});
    QVERIFY(!CheckDocument(db, e, true, false));
}

void TestBookRecords::documentWrite()
{
    Database& db = Database::main();
    DocumentEntry e;
    e.vehicleId = m_a;
    // The issue time carries milliseconds, and the stored value drops them to 10:00:01.
    e.issued = QDateTime(QDate(2023, 3, 5), QTime(10, 0, 1, 456));
    e.evidenceNo = QStringLiteral("12");
    e.odometerStart = 0;
    e.odometerEnd = 100;
    e.from = QStringLiteral("O'Brien");
    e.over = QStringLiteral("%");
    e.to = QStringLiteral("_");
    e.category = 0;
    // With false the entry is inserted and its new id returned; with true and e.id set, the same
    // row is updated and its id returned.
    const int id = WriteDocument(db, e, false);
    const QList<QVariantMap> rows = Rows(db, QStringLiteral("SELECT * FROM doklady_jizdy WHERE id=?"), {id});
    QCOMPARE(rows.size(), 1);
    const QVariantMap row = rows.first();
    QCOMPARE(row.value("CISLO_DOKLADU").toInt(), 12);
    QCOMPARE(row.value("DATUM_VYDEJE").toDateTime(), QDateTime(QDate(2023, 3, 5), QTime(10, 0, 1)));
    QCOMPARE(row.value("ODKUD").toString(), QStringLiteral("O'Brien"));
    QCOMPARE(row.value("PRES").toString(), QStringLiteral("%"));
    QCOMPARE(row.value("KAM").toString(), QStringLiteral("_"));
    // No driver was set, so RID is stored as NULL; category 0 is stored as 0.
    QVERIFY(row.value("RID").isNull());
    QCOMPARE(row.value("TYP_JIZDY").toInt(), 0);
    e.id = id;
    e.evidenceNo = QStringLiteral("13");
    QCOMPARE(WriteDocument(db, e, true), id);
    // Here count reads one column of one row: the updated evidence number.
    QCOMPARE(count(QStringLiteral("SELECT cislo_dokladu FROM doklady_jizdy WHERE id=?"), {id}), 13);
    // The update added no row: the table still holds only this document.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM doklady_jizdy")), 1);
}

QTEST_MAIN(TestBookRecords)
#include "test_book_records.moc"
