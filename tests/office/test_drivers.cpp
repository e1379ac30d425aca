// The drivers with their licence groups: the list read with the groups joined, the checks before
// a save, the merge of picked groups, saves of the driver and his links as one unit and deletions
// with their refusals, on new and upgraded databases.

#include <memory>

#include <QtTest>

#include "OfficeFixtures.h"
#include "TestSupport.h"
#include "office/Drivers.h"

using Drivers::Driver;
using Drivers::Group;

namespace
{

// Tests the driver functions of Drivers against a fresh database for each shape row that AddShapes
// supplies. The helpers here insert rows straight into the tables with AddRow, so each test can
// arrange its state without calling the code under test. Save tests check that a driver and his
// link rows are written together, or that nothing is written when the engine refuses a part.
// Deletion tests check which references refuse a deletion, and that a deletion clears the driver
// from trip documents. init opens the database and cleanup closes it, so no test sees rows from
// another.
int addGroup(const QString& name)
{
    return AddRow(QStringLiteral("ridicaky"), {QStringLiteral("skupina"), QStringLiteral("popis")},
                  {name, name + QStringLiteral(" group")});
}

int addDriver(const QString& surname)
{
    return AddRow(QStringLiteral("ridici"), {QStringLiteral("jmeno"), QStringLiteral("prijmeni")},
                  {QStringLiteral("Jan"), surname});
}

void link(int driver, int group)
{
    AddRow(QStringLiteral("ridici_ridicaky"), {QStringLiteral("ridic_id"), QStringLiteral("ridicak_id")},
           {driver, group});
}

// Builds a Group with an empty third field; the tests that use it compare only ids and names.
Group groupOf(int id, const QString& name)
{
    return {id, name, QString()};
}

} // namespace

class TestDrivers : public QObject
{
    Q_OBJECT

private slots:
    // As global data, these rows make every test function below run once per database shape.
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void listJoinsTheGroupsInStoredOrder();
    void checks_data();
    void checks();
    void mergeSkipsGroupsAlreadyHeld();
    void newDriverIsStoredAsTypedWithHisLinks();
    void savingAChangedDriverReplacesHisLinks();
    void failedSaveLeavesNothingWritten();
    void deletion_data();
    void deletion();
    void failedDeletionLeavesEverything();

private:
    Database& db() { return Database::main(); }
    // Owned per test: created in init and released in cleanup after the connection is closed.
    std::unique_ptr<TestEnvironment> m_env;
};

void TestDrivers::init()
{
    m_env = OpenShapedDatabase();
}

void TestDrivers::cleanup()
{
    // The connection is closed before the environment is released, and init opens a new one for
    // the next test.
    db().close();
    m_env.reset();
}

void TestDrivers::listJoinsTheGroupsInStoredOrder()
{
    const int b = addGroup(QStringLiteral("B"));
    const int c = addGroup(QStringLiteral("C"));
    // The apostrophe checks that the surname survives the list's query unchanged.
    const int two = addDriver(QStringLiteral("O'Neil"));
    link(two, b);
    link(two, c);
    const int none = addDriver(QStringLiteral("Bez"));
    // Only the linked driver gets a birth date, so the other row shows what an unset date reads
    // back as.
    Exec(db(), QStringLiteral("UPDATE ridici SET narozen = ? WHERE id = ?"), {QDate(1990, 2, 2), two});

    const QList<Drivers::ListRow> rows = Drivers::ReadList(db());
    QCOMPARE(rows.size(), 2);
    // The test expects the linked driver first even though "Bez" would sort before "O'Neil".
    QCOMPARE(rows.at(0).id, two);
    QCOMPARE(rows.at(0).surname, QStringLiteral("O'Neil"));
    QCOMPARE(rows.at(0).groups, QStringLiteral("B, C"));
    QCOMPARE(rows.at(0).birthDate, QDate(1990, 2, 2));
    QCOMPARE(rows.at(1).id, none);
    // A driver with no links gets an empty group text, not a dangling separator.
    QCOMPARE(rows.at(1).groups, QString());
    QVERIFY(!rows.at(1).birthDate.isValid()); // no 30.12.1899 for an empty date
}

void TestDrivers::checks_data()
{
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<int>("groups");
    QTest::addColumn<QString>("refusal");

    // The same fixed day is passed to Check in checks(), so "today" and "tomorrow" in these rows
    // are relative to it.
    const QDate today(2026, 5, 10);
    QTest::newRow("born today") << today << "Jan"
                                << "Novak" << 1 << "";
    QTest::newRow("no birth date") << QDate() << "Jan"
                                   << "Novak" << 1 << "";
    // These rows fix the order of the checks: a future date refuses before blank names, and a
    // missing surname refuses before a missing group.
    QTest::newRow("born tomorrow, before the names") << today.addDays(1) << " "
                                                     << "" << 0 << "dlgDrvEditFutureDate";
    QTest::newRow("first name of spaces") << today << "   "
                                          << "Novak" << 1 << "dlgDrvEditEnterNameSurname";
    QTest::newRow("no surname, before the groups") << today << "Jan"
                                                   << "" << 0 << "dlgDrvEditEnterNameSurname";
    // A leading space around a real name still passes; only a name made wholly of spaces counts as
    // missing.
    QTest::newRow("no group") << today << " Jan"
                              << "Novak" << 0 << "dlgDrvEditChooseDLGroups";
}

void TestDrivers::checks()
{
    QFETCH(QDate, birth);
    QFETCH(QString, firstName);
    QFETCH(QString, surname);
    QFETCH(int, groups);
    QFETCH(QString, refusal);

    // Id 0 marks the driver as not yet stored; the fourth field is the position and the last one
    // the list of groups.
    Driver driver{0, firstName, surname, 0, birth, QString(), {}};
    for (int i = 0; i < groups; ++i)
        driver.groups.append(groupOf(i + 1, QStringLiteral("B")));
    const std::optional<LangKey> result = Drivers::Check(driver, QDate(2026, 5, 10));
    // An accepted driver maps to an empty string, which is what the rows with "" expect.
    QCOMPARE(result ? QString::fromLatin1(result->key) : QString(), refusal);
}

void TestDrivers::mergeSkipsGroupsAlreadyHeld()
{
    QList<Group> held{groupOf(1, QStringLiteral("A"))};
    // Worked example: group 1 is already held, so "a" is skipped although its name differs; 2 "B"
    // and 3 "C" are appended; the second 2 is skipped as a repeat. The result is A, B, C, and the
    // held name "A" is kept.
    Drivers::MergeGroups(held, {groupOf(1, QStringLiteral("a")), groupOf(2, QStringLiteral("B")),
                                groupOf(3, QStringLiteral("C")), groupOf(2, QStringLiteral("b"))});
    QStringList names;
    for (const Group& group : held)
        names << group.name;
    QCOMPARE(names, (QStringList{"A", "B", "C"}));
}

void TestDrivers::newDriverIsStoredAsTypedWithHisLinks()
{
    const int b = addGroup(QStringLiteral("B"));
    const int c = addGroup(QStringLiteral("C"));
    // Another driver drawn from the generator meanwhile must not take the new driver's links.
    const Driver typed{0,
                       QStringLiteral(" Jan"),
                       QStringLiteral("O'Neil \"J\""),
                       0,
                       QDate(),
                       QStringLiteral("it's"),
                       {groupOf(c, QStringLiteral("C")), groupOf(b, QStringLiteral("B"))}};
    const int id = Drivers::Save(db(), typed);
    // This driver draws the next id after the save, so links written under the wrong id would show
    // up on him.
    addDriver(QStringLiteral("Later"));

    // The links come back in the order they were picked, C before B, not sorted by id.
    QCOMPARE(DriverGroupIds(id), (QList<int>{c, b}));
    const Driver stored = *Drivers::Read(db(), id);
    QCOMPARE(stored.firstName, typed.firstName);
    QCOMPARE(stored.surname, typed.surname);
    QCOMPARE(stored.note, typed.note);
    QCOMPARE(stored.groups.size(), 2);
    // An empty birth date and position 0 are stored as NULL, not as a zero date or a zero
    // reference.
    QCOMPARE(RowCount(QStringLiteral("ridici"),
                      QStringLiteral("id = ? AND narozen IS NULL AND pozice IS NULL"), {id}),
             1);
}

void TestDrivers::savingAChangedDriverReplacesHisLinks()
{
    const int a = addGroup(QStringLiteral("A"));
    const int b = addGroup(QStringLiteral("B"));
    const int c = addGroup(QStringLiteral("C"));
    const int position =
        AddRow(QStringLiteral("pozice"), {QStringLiteral("nazev")}, {QStringLiteral("Chief")});
    // Another driver holding group A must keep that link when this driver's links are replaced.
    const int other = addDriver(QStringLiteral("Other"));
    link(other, a);
    Driver driver = *Drivers::Read(db(), Drivers::Save(db(), Driver{0,
                                                                    QStringLiteral("Jan"),
                                                                    QStringLiteral("Novak"),
                                                                    0,
                                                                    QDate(1990, 2, 2),
                                                                    QString(),
                                                                    {groupOf(a, "A"), groupOf(b, "B")}}));
    const QList<QPair<int, int>> before = DriverLinks(driver.id);

    driver.groups = {groupOf(a, "A"), groupOf(c, "C")};
    driver.position = position;
    driver.birthDate = QDate();
    // Saving a stored driver returns his existing id rather than a new one.
    QCOMPARE(Drivers::Save(db(), driver), driver.id);

    const QList<QPair<int, int>> after = DriverLinks(driver.id);
    QCOMPARE(DriverGroupIds(driver.id), (QList<int>{a, c}));
    // No new link shares a row id with an old one, so even group A, kept across the edit, is
    // deleted and inserted again.
    for (const auto& link : after)
        for (const auto& old : before)
            QVERIFY(link.first != old.first); // every link is a new row
    QCOMPARE(DriverGroupIds(other), QList<int>{a});
    const Driver stored = *Drivers::Read(db(), driver.id);
    QCOMPARE(stored.position, position);
    // Clearing the birth date writes NULL over the stored date.
    QVERIFY(!stored.birthDate.isValid());
}

void TestDrivers::failedSaveLeavesNothingWritten()
{
    const int a = addGroup(QStringLiteral("A"));
    const int id = Drivers::Save(
        db(),
        Driver{0, QStringLiteral("Jan"), QStringLiteral("Novak"), 0, QDate(), QString(), {groupOf(a, "A")}});
    const QList<QPair<int, int>> links = DriverLinks(id);
    // The engine refuses the second link, after the driver and his old links were written.
    Exec(db(), QStringLiteral(
                   "ALTER TABLE ridici_ridicaky ADD CONSTRAINT test_positive_group CHECK (ridicak_id > 0)"));

    const Driver changed{id,
                         QStringLiteral("Petr"),
                         QStringLiteral("Svoboda"),
                         0,
                         QDate(),
                         QString(),
                         {groupOf(a, "A"), groupOf(-1, "X")}};
    // The DatabaseError has to leave no transaction open, the old name in place and the old links
    // unchanged, which shows the whole save was rolled back.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Drivers::Save(db(), changed));
    QVERIFY(!db().inTransaction());
    const Driver stored = *Drivers::Read(db(), id);
    QCOMPARE(stored.firstName, QStringLiteral("Jan"));
    QCOMPARE(DriverLinks(id), links);

    const int count = RowCount(QStringLiteral("ridici"));
    // A new driver whose only link fails must not leave his driver row behind, so the row count
    // stays the same.
    QVERIFY_THROWS_EXCEPTION(
        DatabaseError,
        Drivers::Save(
            db(),
            Driver{
                0, QStringLiteral("New"), QStringLiteral("One"), 0, QDate(), QString(), {groupOf(-1, "X")}}));
    QCOMPARE(RowCount(QStringLiteral("ridici")), count);
}

void TestDrivers::deletion_data()
{
    QTest::addColumn<bool>("onTrip");
    QTest::addColumn<bool>("onRefuelling");
    QTest::addColumn<QString>("refusal");

    // A trip refuses the deletion ahead of a refuelling, and trip documents alone never refuse it.
    QTest::newRow("on a trip and a refuelling") << true << true << "dlgOfcCantDelUsedDriverTrips";
    QTest::newRow("on a refuelling only") << false << true << "dlgOfcCantDelUsedDriverRefuelings";
    QTest::newRow("only on trip documents") << false << false << "";
}

void TestDrivers::deletion()
{
    QFETCH(bool, onTrip);
    QFETCH(bool, onRefuelling);
    QFETCH(QString, refusal);

    const int group = addGroup(QStringLiteral("B"));
    const int id = addDriver(QStringLiteral("Novak"));
    const int other = addDriver(QStringLiteral("Other"));
    link(id, group);
    link(other, group);
    // The records lie on a vehicle other than any current one: the tests cover every vehicle.
    const int vehicle = AddVehicle(QStringLiteral("Second"));
    if (onTrip)
        AddRow(QStringLiteral("jizdy"), {QStringLiteral("aid"), QStringLiteral("rid")}, {vehicle, id});
    if (onRefuelling)
        AddRow(QStringLiteral("tankovani"),
               {QStringLiteral("aid"), QStringLiteral("rid"), QStringLiteral("datum"),
                QStringLiteral("tachometr"), QStringLiteral("celkova_cena"), QStringLiteral("litru"),
                QStringLiteral("cena_za_l")},
               {vehicle, id, QDate(2024, 1, 1), 100, 10, 1, 10});
    const int document = AddRow(QStringLiteral("doklady_jizdy"),
                                {QStringLiteral("aid"), QStringLiteral("rid")}, {vehicle, id});

    const std::optional<LangKey> result = Drivers::Delete(db(), id);
    QCOMPARE(result ? QString::fromLatin1(result->key) : QString(), refusal);
    const bool deleted = refusal.isEmpty();
    // When deleted, the driver and his link are gone and the document stays with rid cleared. When
    // refused, all three rows are unchanged.
    QCOMPARE(RowCount(QStringLiteral("ridici"), QStringLiteral("id = ?"), {id}), deleted ? 0 : 1);
    QCOMPARE(DriverLinks(id).size(), deleted ? 0 : 1);
    QCOMPARE(RowCount(QStringLiteral("doklady_jizdy"), QStringLiteral("id = ? AND rid IS NULL"), {document}),
             deleted ? 1 : 0);
    // The other driver's link to the same group survives in every case.
    QCOMPARE(DriverGroupIds(other), QList<int>{group});
}

void TestDrivers::failedDeletionLeavesEverything()
{
    const int group = addGroup(QStringLiteral("B"));
    const int id = addDriver(QStringLiteral("Novak"));
    link(id, group);
    const int document =
        AddRow(QStringLiteral("doklady_jizdy"), {QStringLiteral("aid"), QStringLiteral("rid")},
               {AddVehicle(QStringLiteral("Car")), id});
    // The engine refuses to clear the document, after the links were deleted.
    Exec(db(), QStringLiteral(
                   "ALTER TABLE doklady_jizdy ADD CONSTRAINT test_named_driver CHECK (rid IS NOT NULL)"));

    // After the error the driver, his link and the document's rid must all be as before, with no
    // transaction left open.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Drivers::Delete(db(), id));
    QVERIFY(!db().inTransaction());
    QCOMPARE(RowCount(QStringLiteral("ridici"), QStringLiteral("id = ?"), {id}), 1);
    QCOMPARE(DriverGroupIds(id), QList<int>{group});
    QCOMPARE(RowCount(QStringLiteral("doklady_jizdy"), QStringLiteral("id = ? AND rid = ?"), {document, id}),
             1);
}

QTEST_GUILESS_MAIN(TestDrivers)
#include "test_drivers.moc"
