// The refuelling commands' statements on a real database: a new refuelling with its fidelity
// points, the edit with its document slots, the change of chosen columns of several rows, the
// delete, and what the editor reads.

#include <memory>

#include <QDir>
#include <QFile>
#include <QtTest>

#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/Errors.h"
#include "refuelling/Refuellings.h"
#include "store/CodeLists.h"
#include "store/Connection.h"

using namespace Refuelling;
using Fixture::RefuellingColumn;

// Each test gets a new database file and one vehicle in init(); the statements under test run
// against it directly, with no windows.
class TestRefuellings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void insertStoresEveryColumn();
    void insertPoints_data();
    void insertPoints();
    void valuesTheColumnsCannotTake_data();
    void valuesTheColumnsCannotTake();
    void updateWritesEveryColumnAndItsSlots();
    void bulkUpdateChangesOnlyTheChosenColumns_data();
    void bulkUpdateChangesOnlyTheChosenColumns();
    void failedBulkUpdateStoresNothing();
    void deleteKeepsThePoints();
    void readGivesWhatTheEditorShows();
    void driversWithTheirGroups();

private:
    // The main connection opened in init().
    Database& db() { return Database::main(); }
    // A complete valid refuelling for m_vehicle; payment, fuel and station are the names at
    // positions 0, 1 and 2 of their code lists, and value() gives an empty name when a list is
    // shorter.
    Record record(const QString& note = QString());
    // Writes a file into the data folder and stops the whole run if it cannot be written
    // completely.
    QString file(const QString& name, const QByteArray& content);
    // Counts the rows of the given table.
    int count(const QString& table) { return Scalar(db(), "SELECT COUNT(*) FROM " + table).toInt(); }

    std::unique_ptr<TestEnvironment> m_env;
    int m_vehicle = 0;
};

void TestRefuellings::init()
{
    m_env = std::make_unique<TestEnvironment>();
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
    // The vehicle every record() belongs to.
    m_vehicle = Fixture::AddVehicle(QStringLiteral("Octavia"));
}

void TestRefuellings::cleanup()
{
    // Disconnects before the environment, which owns the data folder holding the database file, is
    // deleted.
    OdpojDBExecute();
    m_env.reset();
}

Record TestRefuellings::record(const QString& note)
{
    Record r;
    r.vehicleId = m_vehicle;
    r.date = QDate(2021, 3, 10);
    r.odometer = 10500;
    r.totalPrice = 1234.5;
    r.volume = 40.5;
    r.pricePerVolume = 30.481;
    r.full = true;
    r.payment = ReadCodeListNames(db(), CodeList::PaymentTypes).value(0);
    r.fuel = ReadCodeListNames(db(), CodeList::FuelNames).value(1);
    r.station = ReadCodeListNames(db(), CodeList::PetrolStations).value(2);
    r.kindOfDriving = 1;
    r.note = note;
    return r;
}

QString TestRefuellings::file(const QString& name, const QByteArray& content)
{
    const QString path = m_env->dataFolder() + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestRefuellings::insertStoresEveryColumn()
{
    // The note has an apostrophe, which must come back unchanged.
    Record r = record(QStringLiteral("it's"));
    r.driverId = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novák"));
    // Slot index 1 is stored in the dokument2 columns; the empty description is expected to be
    // replaced by the file's name, and the path is stored as the name.
    r.documents[1] = {file(QStringLiteral("receipt.pdf"), "%PDF"), QString(), true};
    const int id = Insert(db(), r);

    // The joins turn the stored ids back into code list names, so they can be compared with the
    // record's names.
    const QList<QVariantMap> rows =
        Rows(db(),
             QStringLiteral(
                 "SELECT t.aid, t.datum, t.tachometr, t.celkova_cena, t.litru, t.cena_za_l, t.plna, "
                 "t.misto_jizdy, t.rid, t.poznamky, p.typ_platby, f.nazev AS fuel, s.nazev AS station, "
                 "t.dokument1_nazev, t.dokument2, t.dokument2_nazev, t.dokument2_popis FROM tankovani t "
                 "JOIN typy_plateb p ON p.id = t.zpusob_platby JOIN nazvy_paliv f ON f.id = t.phm "
                 "JOIN pumpy s ON s.id = t.pumpa WHERE t.id = ?"),
             {id});
    QCOMPARE(rows.size(), 1);
    const QVariantMap& row = rows.first();
    // The engine returns column names in upper case, so the row is read with upper-case keys.
    QCOMPARE(row.value("AID").toInt(), m_vehicle);
    QCOMPARE(row.value("DATUM").toDate(), r.date);
    QCOMPARE(row.value("TACHOMETR").toInt(), 10500);
    QCOMPARE(row.value("CELKOVA_CENA").toDouble(), 1234.5);
    QCOMPARE(row.value("LITRU").toDouble(), 40.5);
    QCOMPARE(row.value("CENA_ZA_L").toDouble(), 30.481);
    // full=true is stored as "p"; trimmed so padding does not matter.
    QCOMPARE(row.value("PLNA").toString().trimmed(), QStringLiteral("p"));
    QCOMPARE(row.value("MISTO_JIZDY").toInt(), 1);
    QCOMPARE(row.value("RID").toInt(), r.driverId);
    QCOMPARE(row.value("POZNAMKY").toString(), QStringLiteral("it's"));
    QCOMPARE(row.value("TYP_PLATBY").toString(), r.payment);
    QCOMPARE(row.value("FUEL").toString(), r.fuel);
    QCOMPARE(row.value("STATION").toString(), r.station);
    // Slot 0 was never given a file, so its name stays null.
    QVERIFY(row.value("DOKUMENT1_NAZEV").isNull());
    QCOMPARE(row.value("DOKUMENT2").toByteArray(), QByteArray("%PDF"));
    QCOMPARE(row.value("DOKUMENT2_NAZEV").toString(), r.documents[1].name);
    QCOMPARE(row.value("DOKUMENT2_POPIS").toString(), QStringLiteral("receipt.pdf"));
    // No points were passed, so the points table stays empty.
    QCOMPARE(count("body"), 0);
}

void TestRefuellings::insertPoints_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("rows");

    // Points of zero or below store no row; only a positive count stores one.
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("negative") << -25 << 0;
    QTest::newRow("25") << 25 << 1;
}

void TestRefuellings::insertPoints()
{
    QFETCH(int, points);
    Insert(db(), record(), {QStringLiteral("Club"), points});
    QTEST(count("body"), "rows");
    if (points > 0) {
        // The points row takes the refuelling's date.
        const QVariantMap row = Rows(db(), QStringLiteral("SELECT datum, nazev, body FROM body")).value(0);
        QCOMPARE(row.value("DATUM").toDate(), QDate(2021, 3, 10));
        QCOMPARE(row.value("NAZEV").toString(), QStringLiteral("Club"));
        QCOMPARE(row.value("BODY").toInt(), 25);
    }
}

void TestRefuellings::valuesTheColumnsCannotTake_data()
{
    // The numbers are only keys for the switch below.
    QTest::addColumn<int>("what");
    QTest::newRow("note over 100 characters") << 2;
    QTest::newRow("fuel without a row") << 3;
    QTest::newRow("programme name over 20 characters") << 4;
    QTest::newRow("document that cannot be read") << 5;
}

void TestRefuellings::valuesTheColumnsCannotTake()
{
    QFETCH(int, what);
    Record r = record();
    // Every case also carries valid points, so a failure has to undo the points too.
    Points points{QStringLiteral("Club"), 10};
    switch (what) {
    case 2:
        r.note = QString(101, QLatin1Char('x'));
        break;
    case 3:
        r.fuel = QStringLiteral("Nothing like it");
        break;
    case 4:
        points.programme = QString(21, QLatin1Char('x'));
        break;
    case 5:
        r.documents[0].name = m_env->dataFolder() + QStringLiteral("missing.pdf");
        break;
    }
    // Whatever the cause, the refuelling and its points are both absent afterwards and no
    // transaction is left open.
    QVERIFY_THROWS_EXCEPTION(VozlogError, Insert(db(), r, points));
    // Neither the refuelling nor its points.
    QCOMPARE(count("tankovani"), 0);
    QCOMPARE(count("body"), 0);
    QVERIFY(!db().inTransaction());
}

void TestRefuellings::updateWritesEveryColumnAndItsSlots()
{
    Record r = record(QStringLiteral("it's"));
    r.driverId = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novák"));
    r.documents[0] = {file(QStringLiteral("kept.pdf"), "kept"), QStringLiteral("Kept"), true};
    r.documents[1] = {file(QStringLiteral("cleared.pdf"), "cleared"), QStringLiteral("Cleared"), true};
    r.documents[2] = {file(QStringLiteral("old.pdf"), "old"), QStringLiteral("Old"), true};
    // A second row, to show that the update touches only the row whose id it was given.
    const int id = Insert(db(), r);
    const int other = Insert(db(), record(QStringLiteral("other")));

    // As the editor gives it back: slot 1 loaded and untouched (its file is gone from the disk),
    // slot 2 cleared, slot 3 chosen anew.
    QFile::remove(r.documents[0].name);
    // Unchanged slots are not read again, so slot 1 keeps its stored content even though its file
    // is gone.
    r.documents[0].changed = false;
    r.documents[1] = {};
    // An empty slot marked changed clears all three of its columns.
    r.documents[1].changed = true;
    // A new file with no description is stored with the file's name as its description.
    r.documents[2] = {file(QStringLiteral("new.pdf"), "new"), QString(), true};
    r.note = QStringLiteral("it's ok");
    // Driver id 0 is stored as NULL.
    r.driverId = 0;
    r.odometer = 10600;
    r.full = false;
    r.kindOfDriving = 3;
    Update(db(), id, r);

    QCOMPARE(RefuellingColumn(id, "poznamky").toString(), QStringLiteral("it's ok"));
    QVERIFY(RefuellingColumn(id, "rid").isNull());
    QCOMPARE(RefuellingColumn(id, "tachometr").toInt(), 10600);
    QCOMPARE(RefuellingColumn(id, "plna").toString().trimmed(), QStringLiteral("n"));
    QCOMPARE(RefuellingColumn(id, "misto_jizdy").toInt(), 3);
    QCOMPARE(RefuellingColumn(id, "dokument1").toByteArray(), QByteArray("kept"));
    QCOMPARE(RefuellingColumn(id, "dokument1_popis").toString(), QStringLiteral("Kept"));
    for (const char* column : {"dokument2", "dokument2_nazev", "dokument2_popis"})
        QVERIFY2(RefuellingColumn(id, column).isNull(), column);
    QCOMPARE(RefuellingColumn(id, "dokument3").toByteArray(), QByteArray("new"));
    QCOMPARE(RefuellingColumn(id, "dokument3_popis").toString(), QStringLiteral("new.pdf"));
    QCOMPARE(RefuellingColumn(other, "poznamky").toString(), QStringLiteral("other"));
}

void TestRefuellings::bulkUpdateChangesOnlyTheChosenColumns_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("station only") << 0;
    QTest::newRow("every column") << 1;
    QTest::newRow("nothing") << 2;
}

void TestRefuellings::bulkUpdateChangesOnlyTheChosenColumns()
{
    QFETCH(int, change);
    const int driver = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novák"));
    QList<int> ids;
    // The rows differ in note, full flag and driver, so a wrongly changed column shows up against
    // each row's own earlier values.
    const QStringList notes = {QStringLiteral("first"), QStringLiteral("it's second"), QString()};
    for (int i = 0; i < 3; ++i) {
        Record r = record(notes[i]);
        r.full = i != 1;
        r.driverId = i == 0 ? driver : 0;
        ids << Insert(db(), r);
    }
    // Not in ids, so it must come out exactly as it was.
    const int untouched = Insert(db(), record(QStringLiteral("not selected")));
    // These indexes differ from record()'s (station 0 against 2, payment 1 against 0, fuel 0
    // against 1), so every change is visible.
    const QString station = ReadCodeListNames(db(), CodeList::PetrolStations).value(0);
    const QString payment = ReadCodeListNames(db(), CodeList::PaymentTypes).value(1);
    const QString fuel = ReadCodeListNames(db(), CodeList::FuelNames).value(0);
    // The unchanged columns tachometr, litru and datum are compared too.
    const QString columns = QStringLiteral("zpusob_platby, phm, pumpa, misto_jizdy, rid, poznamky, plna, "
                                           "tachometr, litru, datum");
    const auto rowOf = [&](int id) {
        return Rows(db(), QStringLiteral("SELECT %1 FROM tankovani WHERE id = ?").arg(columns), {id})
            .value(0);
    };
    QList<QVariantMap> before;
    for (const int id : ids)
        before << rowOf(id);
    const QVariantMap untouchedBefore = rowOf(untouched);

    // Fields left unset are not changed; the "nothing" row sets none of them.
    BulkChange c;
    if (change == 0) {
        c.station = station;
    } else if (change == 1) {
        c.payment = payment;
        c.fuel = fuel;
        c.station = station;
        // kindOfDriving 0 and driverId 0 are expected back as misto_jizdy 0 and a NULL driver.
        c.kindOfDriving = 0;
        c.driverId = 0;
        c.note = QStringLiteral("all of it's");
        c.full = false;
    }
    BulkUpdate(db(), ids, c);

    const int stationId = FindCodeListId(db(), CodeList::PetrolStations, station);
    for (int i = 0; i < 3; ++i) {
        QVariantMap expected = before[i];
        // Rows 0 and 1 both set the station.
        if (change <= 1)
            expected["PUMPA"] = stationId;
        if (change == 1) {
            expected["ZPUSOB_PLATBY"] = FindCodeListId(db(), CodeList::PaymentTypes, payment);
            expected["PHM"] = FindCodeListId(db(), CodeList::FuelNames, fuel);
            expected["MISTO_JIZDY"] = 0;
            expected["RID"] = QVariant();
            expected["POZNAMKY"] = QStringLiteral("all of it's");
            expected["PLNA"] = QStringLiteral("n");
        }
        // ChangedColumns lists the columns that differ; an empty list means an exact match.
        QCOMPARE(Fixture::ChangedColumns(rowOf(ids[i]), expected), QStringList());
    }
    QCOMPARE(rowOf(untouched), untouchedBefore);
}

void TestRefuellings::failedBulkUpdateStoresNothing()
{
    QList<int> ids;
    for (int i = 0; i < 3; ++i)
        ids << Insert(db(), record(QStringLiteral("note %1").arg(i)));
    // The engine refuses the third row's change, after the first two were written.
    Exec(db(), QStringLiteral("CREATE EXCEPTION refused 'refused'"));
    // The trigger fires only for the third id, after the first two rows are already written.
    Exec(db(), QStringLiteral("CREATE TRIGGER refuse_third FOR tankovani BEFORE UPDATE AS BEGIN "
                              "IF (new.id = %1) THEN EXCEPTION refused; END")
                   .arg(ids[2]));
    BulkChange c;
    c.note = QStringLiteral("changed");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, BulkUpdate(db(), ids, c));
    // All three notes are unchanged, so the rows already written were undone along with the
    // failing one.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(RefuellingColumn(ids[i], "poznamky").toString(), QStringLiteral("note %1").arg(i));
}

void TestRefuellings::deleteKeepsThePoints()
{
    const int first = Insert(db(), record(), {QStringLiteral("Club"), 25});
    const int second = Insert(db(), record());
    Delete(db(), first);
    // The deleted row is no longer found.
    QVERIFY(!RefuellingColumn(first, "id").isValid());
    QCOMPARE(RefuellingColumn(second, "id").toInt(), second);
    // The points stored with the deleted refuelling remain.
    QCOMPARE(count("body"), 1);
}

void TestRefuellings::readGivesWhatTheEditorShows()
{
    Record r = record(QStringLiteral("it's"));
    r.driverId = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novák"));
    r.documents[2] = {file(QStringLiteral("a.pdf"), "a"), QStringLiteral("Receipt"), true};
    const int id = Insert(db(), r);
    // Read returns an empty optional when no row has the id.
    std::optional<Record> s = Read(db(), id);
    QVERIFY(s);
    QCOMPARE(s->vehicleId, m_vehicle);
    QCOMPARE(s->date, r.date);
    QCOMPARE(s->odometer, r.odometer);
    QCOMPARE(s->totalPrice, r.totalPrice);
    QCOMPARE(s->volume, r.volume);
    QCOMPARE(s->pricePerVolume, r.pricePerVolume);
    QVERIFY(s->full);
    QCOMPARE(s->payment, r.payment);
    QCOMPARE(s->fuel, r.fuel);
    QCOMPARE(s->station, r.station);
    QCOMPARE(s->kindOfDriving, 1);
    QCOMPARE(s->driverId, r.driverId);
    // The driver's first name and surname joined by a space.
    QCOMPARE(s->driverName, QStringLiteral("Jan Novák"));
    QCOMPARE(s->note, QStringLiteral("it's"));
    QCOMPARE(s->documents[2].name, r.documents[2].name);
    QCOMPARE(s->documents[2].description, QStringLiteral("Receipt"));
    // A slot with no document reads back with an empty name.
    QVERIFY(s->documents[0].name.isEmpty());

    // An older row: 'a' for full, no driver, no links.
    const int old = Fixture::AddRefuelling(m_vehicle, {QDate(2020, 1, 1), 100, 10, 30, QStringLiteral("a")});
    s = Read(db(), old);
    QVERIFY(s);
    QVERIFY(s->full);
    QCOMPARE(s->driverId, 0);
    QVERIFY(s->driverName.isEmpty());
    // With no fuel linked, the fuel name reads back empty.
    QVERIFY(s->fuel.isEmpty());
    // An id that no row has gives no record.
    QVERIFY(!Read(db(), old + 100));
}

void TestRefuellings::driversWithTheirGroups()
{
    const int jan = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novák"));
    const int eva = Fixture::AddDriver(QStringLiteral("Eva"), QStringLiteral("Malá"));
    Fixture::AddLicence(jan, QStringLiteral("B"));
    Fixture::AddLicence(jan, QStringLiteral("C"));
    Exec(db(), QStringLiteral("UPDATE ridici SET narozen = ? WHERE id = ?"), {QDate(1990, 2, 1), eva});
    QList<Driver> drivers = ReadDrivers(db());
    // Sorted by id, so the checks do not depend on the order ReadDrivers returns.
    std::sort(drivers.begin(), drivers.end(), [](const Driver& a, const Driver& b) { return a.id < b.id; });
    QCOMPARE(drivers.size(), 2);
    QCOMPARE(drivers[0].id, jan);
    QCOMPARE(drivers[0].surname, QStringLiteral("Novák"));
    // The groups come as one text joined by a comma and a space.
    QCOMPARE(drivers[0].groups, QStringLiteral("B, C"));
    // No birth date was set for the first driver, so it reads as a null date.
    QVERIFY(drivers[0].born.isNull());
    QCOMPARE(drivers[1].firstName, QStringLiteral("Eva"));
    QVERIFY(drivers[1].groups.isEmpty());
    QCOMPARE(drivers[1].born, QDate(1990, 2, 1));
}

// No widgets are used, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestRefuellings)
#include "test_refuellings.moc"
