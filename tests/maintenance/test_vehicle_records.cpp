// The tyre, odometer replacement and note records without widgets, on a real database: the
// replacement's checks against later refuellings and trips in their order, one replacement per
// vehicle, and the note search with its wildcards and letter case.

#include <memory>

#include <QtTest>

#include "MaintenanceFixtures.h"
#include "core/TextAid.h"
#include "maintenance/VehicleRecords.h"

using namespace Maintenance;
using namespace Mnt;

Q_DECLARE_METATYPE(Maintenance::ReplacementOutcome)

namespace
{

// Passed as the "today" argument of every save, so the future-date check depends on this fixed day
// rather than on the clock.
const QDate kToday(2025, 3, 10);
const QDate kDay(2025, 3, 1); // the replacement day D

} // namespace

class TestVehicleRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void replacementChecks_data();
    void replacementChecks();
    void oneReplacementPerVehicle();
    void failedWriteNamesItsStep();
    void noteSearch_data();
    void noteSearch();
    void tyreChangesOfOneVehicle();
    void updateOfAGoneRecordFails();

private:
    // One world serves the whole test case: its vehicles are created once, and only the record
    // tables are emptied before each test.
    std::unique_ptr<World> m_world;
    int m_car = 0;
    int m_other = 0;
};

void TestVehicleRecords::initTestCase()
{
    // Index 0 becomes the vehicle under test and index 1 the vehicle whose records must never
    // influence it.
    m_world = std::make_unique<World>(2);
    m_car = m_world->vehicles.at(0);
    m_other = m_world->vehicles.at(1);
}

void TestVehicleRecords::cleanupTestCase()
{
    m_world.reset();
}

void TestVehicleRecords::init()
{
    // Emptying these five tables before every test lets the counts below start from zero. The
    // replacement checks also rely on no refuelling or trip being left over from an earlier row.
    for (const char* table : {"pneu", "vymena_tacho", "poznamky", "tankovani", "jizdy"})
        Exec(Database::main(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
}

void TestVehicleRecords::replacementChecks_data()
{
    // A refuelling (days after D, reading) and a trip (departure, start reading) of the vehicle;
    // a reading of 0 means none. The new odometer reads 10,000.
    QTest::addColumn<int>("refuelDay");
    QTest::addColumn<int>("refuelReading");
    QTest::addColumn<QDateTime>("tripDeparture");
    QTest::addColumn<int>("tripReading");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<ReplacementOutcome>("outcome");

    // A null QDateTime, used in rows whose trip reading is 0, so no trip is added.
    const QDateTime noTrip;
    using O = ReplacementOutcome;
    // The replacement on D with new reading 10,000 is refused because a refuelling two days later
    // reads only 9,500.
    QTest::newRow("refuelling two days later below")
        << 2 << 9500 << noTrip << 0 << kDay << false << O::FuelingConflict;
    QTest::newRow("the same with Shift") << 2 << 9500 << noTrip << 0 << kDay << true << O::Saved;
    QTest::newRow("refuelling later above") << 2 << 10400 << noTrip << 0 << kDay << false << O::Saved;
    QTest::newRow("refuelling far above") << 2 << 85000 << noTrip << 0 << kDay << false << O::Saved;
    // A refuelling on D itself or earlier is not compared, so only strictly later days can
    // conflict.
    QTest::newRow("refuelling on the day below") << 0 << 9500 << noTrip << 0 << kDay << false << O::Saved;
    QTest::newRow("refuelling before below") << -1 << 9500 << noTrip << 0 << kDay << false << O::Saved;
    // Trips are compared by departure time, so a trip leaving at 14:00 on D already counts. A trip
    // at 23:00 the day before does not.
    QTest::newRow("trip later that day below")
        << 0 << 0 << QDateTime(kDay, QTime(14, 0)) << 9500 << kDay << false << O::TripConflict;
    QTest::newRow("trip the day before below")
        << 0 << 0 << QDateTime(kDay.addDays(-1), QTime(23, 0)) << 9500 << kDay << false << O::Saved;
    QTest::newRow("trip with Shift") << 0 << 0 << QDateTime(kDay, QTime(14, 0)) << 9500 << kDay << true
                                     << O::Saved;
    // With both a refuelling and a trip in conflict, the refuelling conflict is the one reported.
    QTest::newRow("refuelling checked before trip")
        << 2 << 9500 << QDateTime(kDay, QTime(14, 0)) << 9500 << kDay << false << O::FuelingConflict;
    QTest::newRow("tomorrow") << 0 << 0 << noTrip << 0 << kToday.addDays(1) << false << O::FutureDate;
    // Tomorrow alone gives FutureDate, but a low refuelling three days after tomorrow wins. The
    // refuelling check therefore runs before the date check.
    QTest::newRow("tomorrow refused first")
        << 3 << 9500 << noTrip << 0 << kToday.addDays(1) << false << O::FuelingConflict;
    QTest::newRow("today") << 0 << 0 << noTrip << 0 << kToday << false << O::Saved;
}

void TestVehicleRecords::replacementChecks()
{
    QFETCH(int, refuelDay);
    QFETCH(int, refuelReading);
    QFETCH(QDateTime, tripDeparture);
    QFETCH(int, tripReading);
    QFETCH(QDate, date);
    QFETCH(bool, shift);
    QFETCH(ReplacementOutcome, outcome);
    // A reading of 0 means the row adds no refuelling, and likewise no trip below.
    if (refuelReading > 0)
        AddRefuelling(m_car, date.addDays(refuelDay), refuelReading);
    if (tripReading > 0)
        AddTrip(m_car, tripDeparture, tripReading, tripReading + 50);
    // Another vehicle's records never count.
    AddRefuelling(m_other, date.addDays(2), 100);
    // Both of the other vehicle's readings lie below 10,000 and its dates fall after D or on D at
    // noon. Each would give a conflict if the vehicle were not filtered out.
    AddTrip(m_other, QDateTime(date, QTime(12, 0)), 100, 150);

    // Passed by reference; the save sets it to the step it reached.
    ReplacementStep step = ReplacementStep::Existence;
    QCOMPARE(SaveOdometerReplacement(Database::main(), m_car, {date, 120000, 10000}, shift, kToday, step),
             outcome);
    // Exactly one row exists after Saved, and none after any refusal, so a refused save writes
    // nothing.
    QCOMPARE(Count(QStringLiteral("vymena_tacho")), outcome == ReplacementOutcome::Saved ? 1 : 0);
    // No outcome may leave a transaction open.
    QVERIFY(!Database::main().inTransaction());
}

void TestVehicleRecords::oneReplacementPerVehicle()
{
    Database& db = Database::main();
    OdometerReplacement read;
    // Nothing is read before the first save.
    QVERIFY(!ReadOdometerReplacement(db, m_car, read));
    ReplacementStep step = ReplacementStep::Existence;
    QCOMPARE(SaveOdometerReplacement(db, m_car, {kDay, 99000, 0}, false, kToday, step),
             ReplacementOutcome::Saved);
    // The first save of a vehicle inserts.
    QCOMPARE(step, ReplacementStep::Insert);
    QCOMPARE(SaveOdometerReplacement(db, m_other, {kDay, 5, 6}, false, kToday, step),
             ReplacementOutcome::Saved);
    // A second save for the same vehicle updates its row instead of adding one, while the other
    // vehicle's row stays separate.
    QCOMPARE(SaveOdometerReplacement(db, m_car, {kDay.addDays(1), 99500, 12}, false, kToday, step),
             ReplacementOutcome::Saved);
    QCOMPARE(step, ReplacementStep::Update);
    QCOMPARE(Count(QStringLiteral("vymena_tacho"), QStringLiteral("aid=?"), {m_car}), 1);
    QVERIFY(ReadOdometerReplacement(db, m_car, read));
    QCOMPARE(read.datum, kDay.addDays(1));
    QCOMPARE(read.tachoStare, 99500);
    QCOMPARE(read.tachoNove, 12);
    // Deleting affects only this vehicle's replacement.
    DeleteOdometerReplacement(db, m_car);
    QVERIFY(!ReadOdometerReplacement(db, m_car, read));
    QVERIFY(ReadOdometerReplacement(db, m_other, read));
}

void TestVehicleRecords::failedWriteNamesItsStep()
{
    Database& db = Database::main();
    CreateRefusal();
    // The trigger raises test_refused before the given event on vymena_tacho, so the write of that
    // step throws DatabaseError.
    const auto refuse = [&db](const char* event) {
        Exec(db, QStringLiteral("CREATE TRIGGER test_refuse FOR vymena_tacho BEFORE %1 AS BEGIN "
                                "EXCEPTION test_refused; END")
                     .arg(QLatin1String(event)));
    };
    ReplacementStep step = ReplacementStep::Existence;
    refuse("INSERT");
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             SaveOdometerReplacement(db, m_car, {kDay, 1000, 1}, false, kToday, step));
    // When the write throws, step still names the failing step, here the insert.
    QCOMPARE(step, ReplacementStep::Insert);
    // The trigger is dropped before the next save, which would otherwise be refused too. This also
    // frees the name for the UPDATE trigger.
    Exec(db, QStringLiteral("DROP TRIGGER test_refuse"));
    QCOMPARE(Count(QStringLiteral("vymena_tacho")), 0);

    QCOMPARE(SaveOdometerReplacement(db, m_car, {kDay, 5, 6}, false, kToday, step),
             ReplacementOutcome::Saved);
    refuse("UPDATE");
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             SaveOdometerReplacement(db, m_car, {kDay, 1000, 1}, false, kToday, step));
    QCOMPARE(step, ReplacementStep::Update);
    Exec(db, QStringLiteral("DROP TRIGGER test_refuse"));
    OdometerReplacement kept;
    QVERIFY(ReadOdometerReplacement(db, m_car, kept));
    // The failed update kept the earlier new reading of 6.
    QCOMPARE(kept.tachoNove, 6);
    QVERIFY(!db.inTransaction());
}

void TestVehicleRecords::noteSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // Matching ignores letter case, and a note of the other vehicle containing "oil" is never
    // returned.
    QTest::newRow("case") << "oil" << QStringList{"Oil change", "changed OIL filter"};
    // The leading blank is kept, so only "changed OIL filter", with a space before OIL, matches.
    QTest::newRow("blank kept") << " oil" << QStringList{"changed OIL filter"};
    // The per cent sign acts as a wildcard for any run of characters: "c%e" matches "change" in
    // both oil notes.
    QTest::newRow("per cent") << "c%e" << QStringList{"Oil change", "changed OIL filter"};
    // The underscore stands for one character, so "o_l" matches "Oil", "OIL" and "Tool".
    QTest::newRow("underscore") << "o_l" << QStringList{"Oil change", "changed OIL filter", "Tool box"};
    // The apostrophe is matched literally and does not break the query.
    QTest::newRow("apostrophe") << "O'Neil" << QStringList{"O'Neil's tyres"};
    // Case folding covers letters beyond ASCII: the lowercase query finds the uppercase note.
    QTest::newRow("czech letters") << "účet" << QStringList{"ÚČET za servis"};
    QTest::newRow("nothing") << "brakes" << QStringList{};
}

void TestVehicleRecords::noteSearch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    Database& db = Database::main();
    for (const char* note :
         {"Oil change", "changed OIL filter", "Tool box", "O'Neil's tyres", "ÚČET za servis"})
        SaveNote(db, m_car, 0, kDay, QString::fromUtf8(note));
    SaveNote(db, m_other, 0, kDay, QStringLiteral("oil of another car"));
    QStringList texts;
    for (const VehicleNote& note : SearchNotes(db, m_car, text))
        texts << note.poznamka;
    // Both lists are sorted, so the search's own order is not tested.
    texts.sort();
    found.sort();
    QCOMPARE(texts, found);
}

void TestVehicleRecords::tyreChangesOfOneVehicle()
{
    Database& db = Database::main();
    // Id 0 makes a new record; the id field inside the struct is left 0 throughout.
    SaveTyreChange(db, m_car, 0, {0, QDate(2025, 4, 1), 10200, 1, QStringLiteral("it's summer")});
    SaveTyreChange(db, m_car, 0, {0, QDate(2024, 11, 1), 9500, 2, QString()});
    SaveTyreChange(db, m_other, 0, {0, QDate(2024, 1, 1), 1, 0, QString()});
    QList<TyreChange> changes = LoadTyreChanges(db, m_car);
    QCOMPARE(changes.size(), 2);
    // The April change was saved first, yet the November one comes first, so loading orders by
    // date.
    QCOMPARE(changes.at(0).tachometr, 9500); // oldest first
    QCOMPARE(changes.at(1).poznamka, QStringLiteral("it's summer"));
    // A non-zero id argument updates that record with the struct's values.
    SaveTyreChange(db, m_car, changes.at(1).id, {0, QDate(2025, 4, 2), 10300, 0, QStringLiteral("x")});
    const TyreChange updated = ReadTyreChange(db, changes.at(1).id);
    QCOMPARE(updated.tachometr, 10300);
    QCOMPARE(updated.typPneu, 0);
    // Only this vehicle's tyre changes are deleted; the other vehicle keeps its one.
    DeleteAllTyreChanges(db, m_car);
    QVERIFY(LoadTyreChanges(db, m_car).isEmpty());
    QCOMPARE(LoadTyreChanges(db, m_other).size(), 1);
    // Reading a deleted record throws rather than returning an empty one.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ReadTyreChange(db, changes.at(0).id));
}

void TestVehicleRecords::updateOfAGoneRecordFails()
{
    // Deleted while the window still edits it: the update is refused by name, nothing is written.
    Database& db = Database::main();
    // The expected text is built from the same translation with the id filled in, so the check
    // follows any change of wording.
    const QString gone = FillPlaceholders(Preloz("Dialogs", "dlgMntRecordGone"), {QStringLiteral("999999")});
    try {
        SaveNote(db, m_car, 999999, QDate(2025, 1, 1), QStringLiteral("lost?"));
        QFAIL("the update of a gone note was taken");
    } catch (const DatabaseError& e) {
        QCOMPARE(e.message(), gone);
    }
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             SaveTyreChange(db, m_car, 999999, {0, QDate(2025, 1, 1), 1, 0, {}}));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, ReadNote(db, 999999));
    // Neither refused update created a row in place of the missing one.
    QCOMPARE(Count(QStringLiteral("poznamky")), 0);
    QCOMPARE(Count(QStringLiteral("pneu")), 0);
    QVERIFY(!db.inTransaction());
}

QTEST_GUILESS_MAIN(TestVehicleRecords)
#include "test_vehicle_records.moc"
