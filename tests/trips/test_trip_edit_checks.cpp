// The trip editor's checks and write without widgets, on one real database: the odometer
// readings, the dates, the overlap with the vehicle's trips, the order of dates, the driver's
// trips in any vehicle, the refuelling log, the last odometer replacement, Shift, the edit of a
// stored trip, and what the write stores.

#include <memory>

#include <QtTest>

#include "../refuelling/RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "store/Connection.h"
#include "trips/TripEdit.h"

using namespace Trips;

namespace
{

// Day and hour are given; the month defaults to March and the year is always 2023.
QDateTime at(int day, int hour, int month = 3)
{
    return QDateTime(QDate(2023, month, day), QTime(hour, 0));
}

} // namespace

// Runs CheckTrip and WriteTrip directly on the database, with German dates such as 02.03.2023 in
// the messages.
class TestTripEditChecks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void checks_data();
    void checks();
    void messagesNameTheOtherRecord();
    void messagesNameOnlyWhatExists_data();
    void messagesNameOnlyWhatExists();
    void replacementHidesOlderRecords();
    void editedTripIsNotItsOwnNeighbour();
    void writeStoresValuesAsTyped_data();
    void writeStoresValuesAsTyped();
    void failedWriteStoresNothing();
    void wholeSeconds();

private:
    // An entry for Alpha with the given readings and times; all other fields keep their defaults.
    TripEntry entry(int start, int end, const QDateTime& departure, const QDateTime& arrival) const;
    // Checks inside a committed transaction, with today fixed at 15 March 2023 so the
    // refuelling-log bounds do not change from day to day.
    std::optional<TripMessage> check(const TripEntry& e, bool shift = false, bool editing = false);

    std::unique_ptr<TestEnvironment> m_env;
    int m_a = 0;
    int m_b = 0;
    // Gamma has no refuelling, so its trips meet only the overlap checks.
    int m_noRefuelling = 0;
    int m_driver = 0;
    // Id of Alpha's trip, used to edit it in place.
    int m_tripOfA = 0;
};

void TestTripEditChecks::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    // The locale is German for the whole run, so the dates in messages read dd.MM.yyyy.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
}

void TestTripEditChecks::init()
{
    // Emptied before the vehicles and drivers whose ids the other tables hold.
    for (const char* table : {"jizdy", "tankovani", "vymena_tacho", "ridici", "auta"})
        Exec(Database::main(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    m_a = Fixture::AddVehicle(QStringLiteral("Alpha"));
    m_b = Fixture::AddVehicle(QStringLiteral("Beta"));
    m_noRefuelling = Fixture::AddVehicle(QStringLiteral("Gamma"));
    m_driver = Fixture::AddDriver(QStringLiteral("Dan"), QStringLiteral("Doe"));
    // Alpha's trip on 1 March 8:00-9:00, 1000-1050, from Brno to Praha via Jihlava, purpose Visit.
    Fixture::Trip tripOfA{at(1, 8),
                          1000,
                          1050,
                          at(1, 9),
                          QStringLiteral("Brno"),
                          QStringLiteral("Praha"),
                          QStringLiteral("Jihlava"),
                          {},
                          {},
                          QStringLiteral("Visit")};
    tripOfA.note = QStringLiteral("Keys at the desk");
    m_tripOfA = Fixture::AddTrip(m_a, tripOfA);
    // Alpha refuels on 28 February at 900 and on 10 March at 1200; the log checks read these as
    // bounds.
    Fixture::AddRefuelling(m_a, {QDate(2023, 2, 28), 900, 40});
    Fixture::AddRefuelling(m_a, {QDate(2023, 3, 10), 1200, 40});
    // Dan's trip in Beta on 2 March 10:00-12:00 is the one the driver checks meet.
    Fixture::Trip other{at(2, 10), 5000, 5100, at(2, 12)};
    other.driver = m_driver;
    Fixture::AddTrip(m_b, other);
}

void TestTripEditChecks::cleanupTestCase()
{
    // Disconnected before the environment holding the database file is released.
    OdpojDBExecute();
    QLocale::setDefault(QLocale::c());
    m_env.reset();
}

TripEntry TestTripEditChecks::entry(int start, int end, const QDateTime& departure,
                                    const QDateTime& arrival) const
{
    TripEntry e;
    e.vehicleId = m_a;
    e.odometerStart = start;
    e.odometerEnd = end;
    e.departure = departure;
    e.arrival = arrival;
    return e;
}

std::optional<TripMessage> TestTripEditChecks::check(const TripEntry& e, bool shift, bool editing)
{
    // Committed so the checks' reads end like those of a real edit.
    Transaction tx(Database::main());
    auto result = CheckTrip(Database::main(), e, {editing, shift, QDate(2023, 3, 15)});
    tx.commit();
    return result;
}

void TestTripEditChecks::checks_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QDateTime>("departure");
    QTest::addColumn<QDateTime>("arrival");
    QTest::addColumn<bool>("withDriver");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("failure"); // empty: passes

    // 1 March 10:00-11:00, after Alpha's trip ends at 9:00.
    const QDateTime dep = at(1, 10), arr = at(1, 11);
    QTest::newRow("blank readings") << 0 << 0 << dep << arr << false << false
                                    << "dlgRBEStartingEndingOdometer";
    QTest::newRow("blank end") << 1050 << 0 << dep << arr << false << false << "dlgRBEStartingEndingOdometer";
    QTest::newRow("same readings") << 1000 << 1000 << dep << arr << false << false << "dlgRBESameOdometers";
    QTest::newRow("end below start") << 1000 << 900 << dep << arr << false << false
                                     << "dlgRBEHigherStartingOdometer";
    // 900 < 1000 as numbers (not as texts); the refuelling at 900 lies before the departure day.
    QTest::newRow("numeric comparison")
        << 900 << 1000 << dep << arr << false << false << "dlgRBECollisionRefuelingLogDetailed";
    QTest::newRow("arrival before departure")
        << 1050 << 1100 << arr << dep << false << false << "dlgRBEIncorrectDates";
    QTest::newRow("arrival at departure")
        << 1050 << 1100 << dep << dep << false << false << "dlgRBESameDates";
    // Touching readings do not overlap: 1050-1100 starts at the stored 1050 end, 950-1000 ends at
    // the stored 1000 start.
    QTest::newRow("starts where the trip ends") << 1050 << 1100 << dep << arr << false << false << "";
    QTest::newRow("ends where the trip starts") << 950 << 1000 << dep << arr << false << false << "";
    QTest::newRow("inside the trip") << 1020 << 1030 << dep << arr << false << false
                                     << "dlgRBEOdometerRangeCollision";
    QTest::newRow("contains the trip")
        << 990 << 1060 << dep << arr << false << false << "dlgRBEOdometerRangeCollision";
    QTest::newRow("inside, Shift") << 1020 << 1030 << dep << arr << false << true << "";
    // On 2 March the previous trip, of 1 March, ends at 1050, so starting at 1010 goes back.
    QTest::newRow("before the previous day's end")
        << 1010 << 1100 << at(2, 10) << at(2, 11) << false << false << "dlgRBEOdometerRangeCollision";
    // On 28 February nothing comes before, and the next trip starts at 1000, below 1060.
    QTest::newRow("after the next day's start") << 1060 << 1100 << at(28, 10, 2) << at(28, 11, 2) << false
                                                << false << "dlgRBEOdoDateCollisionDetailedNoPrevious";
    // The driver's trip in Beta has no places and no note, so it is told without a via place and
    // without a note.
    QTest::newRow("driver busy in another vehicle")
        << 1050 << 1100 << at(2, 11) << at(2, 13) << true << false << "dlgRBEDriverCollisionNoViaNoNote";
    // Shift does not get past the driver check.
    QTest::newRow("driver busy, Shift")
        << 1050 << 1100 << at(2, 11) << at(2, 13) << true << true << "dlgRBEDriverCollisionNoViaNoNote";
    // Dan's Beta trip runs 10:00-12:00 on 2 March; ending or starting exactly there does not
    // clash.
    QTest::newRow("driver's trip ends at the departure")
        << 1050 << 1100 << at(2, 12) << at(2, 13) << true << false << "";
    QTest::newRow("driver's trip starts at the arrival")
        << 1050 << 1100 << at(2, 8) << at(2, 10) << true << false << "";
    // 1250 lies above the 1200 refuelling of 10 March, and 12 March lies between that and today.
    QTest::newRow("after the last refuelling")
        << 1250 << 1300 << at(12, 10) << at(12, 11) << false << false << "";
    // 16 March is after today, 15 March, so the log refuses it unless Shift is held.
    QTest::newRow("departure after today") << 1250 << 1300 << at(16, 10) << at(16, 11) << false << false
                                           << "dlgRBECollisionRefuelingLogDetailed";
    QTest::newRow("departure after today, Shift")
        << 1250 << 1300 << at(16, 10) << at(16, 11) << false << true << "";
}

void TestTripEditChecks::checks()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QDateTime, departure);
    QFETCH(QDateTime, arrival);
    QFETCH(bool, withDriver);
    QFETCH(bool, shift);
    QFETCH(QString, failure);
    TripEntry e = entry(start, end, departure, arrival);
    if (withDriver)
        e.driverId = m_driver;
    // An empty failure key means the check passed.
    const std::optional<TripMessage> result = check(e, shift);
    QCOMPARE(result ? result->key : QString(), failure);
}

void TestTripEditChecks::messagesNameTheOtherRecord()
{
    // The arguments name the other trip in route order from, via, to, then purpose, readings and
    // note.
    std::optional<TripMessage> overlap = check(entry(1020, 1030, at(1, 10), at(1, 11)));
    QVERIFY(overlap);
    QCOMPARE(overlap->args,
             (QStringList{"Brno", "Jihlava", "Praha", "Visit", "1000", "1050", "Keys at the desk"}));
    QCOMPARE(overlap->text(),
             QStringLiteral(
                 "The odometer readings overlap with another trip of this vehicle:\n"
                 "Brno - Jihlava - Praha\nPurpose: Visit\nOdometer: 1000 - 1050\nNote: Keys at the desk"));
    // A route without a via place is told without it, a trip without a note without a "Note:" line.
    Fixture::AddTrip(m_noRefuelling, {at(1, 8),
                                      1000,
                                      1050,
                                      at(1, 9),
                                      QStringLiteral("Brno"),
                                      QStringLiteral("Praha"),
                                      QString(),
                                      {},
                                      {},
                                      QStringLiteral("Visit")});
    TripEntry direct = entry(1020, 1030, at(1, 10), at(1, 11));
    direct.vehicleId = m_noRefuelling;
    std::optional<TripMessage> bare = check(direct);
    QVERIFY(bare);
    QCOMPARE(bare->text(), QStringLiteral("The odometer readings overlap with another trip of this vehicle:\n"
                                          "Brno - Praha\nPurpose: Visit\nOdometer: 1000 - 1050"));

    // The driver message names Beta and the trip's departure and arrival with seconds, in German
    // format.
    TripEntry busy = entry(1050, 1100, at(2, 11), at(2, 13));
    busy.driverId = m_driver;
    std::optional<TripMessage> driver = check(busy);
    QVERIFY(driver);
    QCOMPARE(driver->args.value(0), QStringLiteral("Beta"));
    QCOMPARE(driver->args.value(1), QStringLiteral("02.03.2023 10:00:00"));
    QCOMPARE(driver->args.value(2), QStringLiteral("02.03.2023 12:00:00"));

    // Both readings lie above the 1200 refuelling of 10 March, so each must fall between 10.03 and
    // today 15.03.
    std::optional<TripMessage> log = check(entry(1250, 1300, at(16, 10), at(16, 11)));
    QVERIFY(log);
    QCOMPARE(log->args, (QStringList{"10.03.2023", "15.03.2023", "10.03.2023", "15.03.2023"}));
    QVERIFY(log->text().contains(QStringLiteral("15.03.2023")));
}

// Each bound a message names is a record that exists: no trip before or after, and no refuelling
// at or below a reading, are left out rather than told as 0, the largest number or 1 January 1900.
// Vehicle Alpha: a trip on 1 March (1000-1050); its refuellings on 28 February (900) and 10 March
// (1200). Delta: one refuelling on 10 March (1200). Today is 15 March.
void TestTripEditChecks::messagesNameOnlyWhatExists_data()
{
    QTest::addColumn<bool>("delta");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QDateTime>("departure");
    QTest::addColumn<QString>("text");
    QTest::newRow("no trip before")
        << false << 1060 << 1100 << at(28, 10, 2)
        << "The odometer readings do not fit the order of the trips by date: there is no previous trip, "
           "the next one starts at 1000.";
    QTest::newRow("no trip after") << false << 990 << 995 << at(5, 10)
                                   << "The odometer readings do not fit the order of the trips by date: the "
                                      "previous trip ends at 1050, there is no next one.";
    QTest::newRow("no refuelling at or below either reading")
        << true << 1100 << 1150 << at(12, 10)
        << "The trip does not fit the refuelling log: the departure must lie on or before 10.03.2023, the "
           "arrival on or before 10.03.2023.";
    QTest::newRow("none at or below the departure's reading")
        << true << 1150 << 1250 << at(12, 10)
        << "The trip does not fit the refuelling log: the departure must lie on or before 10.03.2023, the "
           "arrival between 10.03.2023 and 15.03.2023.";
}

void TestTripEditChecks::messagesNameOnlyWhatExists()
{
    QFETCH(bool, delta);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QDateTime, departure);
    QFETCH(QString, text);
    // The arrival is always one hour after the departure.
    TripEntry e = entry(start, end, departure, departure.addSecs(3600));
    if (delta) {
        // Delta is made here, so only these rows see its refuelling.
        e.vehicleId = Fixture::AddVehicle(QStringLiteral("Delta"));
        Fixture::AddRefuelling(e.vehicleId, {QDate(2023, 3, 10), 1200, 40});
    }
    const std::optional<TripMessage> refused = check(e);
    QVERIFY(refused);
    QCOMPARE(refused->text(), text);
}

void TestTripEditChecks::replacementHidesOlderRecords()
{
    // Alpha's odometer is replaced on 1 June at 150000 with 0 as the last argument.
    Fixture::AddOdometerChange(m_a, QDate(2023, 6, 1), 150000, 0);
    // A 1 May trip lies before the replacement and is refused with the value 0 and the replacement
    // date.
    std::optional<TripMessage> before = check(entry(1250, 1300, at(1, 10, 5), at(1, 11, 5)));
    QVERIFY(before);
    QCOMPARE(before->key, QStringLiteral("dlgRBEDataErrorOdoExchange"));
    QCOMPARE(before->args, (QStringList{"0", "01.06.2023"}));
    // Shift gets past the replacement (and the refuelling log that would refuse a trip after today).
    QVERIFY(!check(entry(1250, 1300, at(1, 10, 5), at(1, 11, 5)), true));

    // After the replacement the old trip and refuellings no longer count; the log's "today"
    // is the options' 15 March, so a June trip needs Shift or a refuelling after it.
    Fixture::AddRefuelling(m_a, {QDate(2023, 6, 30), 2000, 30});
    // 2 June, 1020-1030: after the replacement, Alpha's 1 March trip at 1000-1050 no longer
    // counts, and the 30 June refuelling gives the log its bound.
    QVERIFY(!check(entry(1020, 1030, at(2, 10, 6), at(2, 11, 6))));
}

void TestTripEditChecks::editedTripIsNotItsOwnNeighbour()
{
    // Same readings as the stored trip, one day later, with a driver and a new origin.
    TripEntry moved = entry(1000, 1050, at(2, 8), at(2, 9));
    moved.id = m_tripOfA;
    moved.driverId = m_driver;
    moved.from = QStringLiteral("Olomouc");
    // While editing, the trip's own stored row is not taken as an overlap.
    QVERIFY(!check(moved, false, true));
    // As a new trip the same readings overlap the stored one.
    QCOMPARE(check(moved)->key, QStringLiteral("dlgRBEOdometerRangeCollision"));

    // Writing with true updates the stored row and returns its id, so Alpha still has one trip
    // with the new date, origin and driver.
    QCOMPARE(WriteTrip(Database::main(), moved, true), m_tripOfA);
    const QList<QVariantMap> rows =
        Rows(Database::main(), QStringLiteral("SELECT * FROM jizdy WHERE aid=?"), {m_a});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].value("DATUM_ODJEZDU").toDateTime(), at(2, 8));
    QCOMPARE(rows[0].value("ODKUD").toString(), QStringLiteral("Olomouc"));
    QCOMPARE(rows[0].value("RID").toInt(), m_driver);
}

void TestTripEditChecks::writeStoresValuesAsTyped_data()
{
    QTest::addColumn<QString>("text");
    // Each text carries a character with a meaning in SQL, the word NULL, or letters outside
    // ASCII.
    QTest::newRow("apostrophe") << "O'Brien";
    QTest::newRow("percent") << "%";
    QTest::newRow("underscore") << "_";
    QTest::newRow("the word NULL") << "NULL";
    QTest::newRow("accents") << "Žďár nad Sázavou";
}

void TestTripEditChecks::writeStoresValuesAsTyped()
{
    QFETCH(QString, text);
    // Seconds of 7 and 59 check that the write keeps them.
    TripEntry e = entry(1050, 1100, QDateTime(QDate(2023, 3, 1), QTime(10, 0, 7)),
                        QDateTime(QDate(2023, 3, 1), QTime(11, 30, 59)));
    e.from = text;
    e.over = text + QStringLiteral(" over");
    e.to = text + QStringLiteral(" to");
    e.purpose = text + QStringLiteral(" purpose");
    e.note = text + QStringLiteral(" note");
    e.category = 1;
    const int id = WriteTrip(Database::main(), e, false);
    const QVariantMap row =
        Rows(Database::main(), QStringLiteral("SELECT * FROM jizdy WHERE id=?"), {id}).value(0);
    QCOMPARE(row.value("ODKUD").toString(), text);
    QCOMPARE(row.value("PRES").toString(), text + QStringLiteral(" over"));
    QCOMPARE(row.value("KAM").toString(), text + QStringLiteral(" to"));
    QCOMPARE(row.value("UCEL_JIZDY").toString(), text + QStringLiteral(" purpose"));
    QCOMPARE(row.value("POZNAMKA").toString(), text + QStringLiteral(" note"));
    QCOMPARE(row.value("TYP_JIZDY").toInt(), 1);
    // Driver and KID were never set, so they are stored as NULL.
    QVERIFY(row.value("RID").isNull());
    QVERIFY(row.value("KID").isNull());
    QCOMPARE(row.value("AID").toInt(), m_a);
    QCOMPARE(row.value("DATUM_ODJEZDU").toDateTime(), e.departure);
    QCOMPARE(row.value("DATUM_PRIJEZDU").toDateTime(), e.arrival);
    QCOMPARE(row.value("TACHOMETR_START").toInt(), 1050);
    QCOMPARE(row.value("TACHOMETR_CIL").toInt(), 1100);
}

void TestTripEditChecks::failedWriteStoresNothing()
{
    TripEntry e = entry(1050, 1100, at(1, 10), at(1, 11));
    // 51 characters, one more than the column's width.
    e.from = QString(51, QLatin1Char('x')); // longer than the column
    {
        // The transaction goes out of scope without a commit after the write throws.
        Transaction tx(Database::main());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, WriteTrip(Database::main(), e, false));
    }
    // Only the trip from init remains, so the failed write left nothing.
    QCOMPARE(
        Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM jizdy WHERE aid=?"), {m_a}).toInt(), 1);
}

void TestTripEditChecks::wholeSeconds()
{
    // 999 milliseconds are cut off, not rounded up to the next second.
    QCOMPARE(WholeSeconds(QDateTime(QDate(2023, 1, 1), QTime(8, 1, 2, 999))),
             QDateTime(QDate(2023, 1, 1), QTime(8, 1, 2)));
}

QTEST_GUILESS_MAIN(TestTripEditChecks)
#include "test_trip_edit_checks.moc"
