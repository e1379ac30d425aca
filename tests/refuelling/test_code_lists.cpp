// The petrol stations, fuel names and fidelity points as their windows keep them: lists, saves
// with the duplicate-name rule, deletions with their refusals, the points' totals and the naming
// of the rows without a programme, on a real embedded database.

#include <memory>

#include <QLocale>
#include <QtTest>

#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "refuelling/FidelityPoints.h"
#include "store/CodeLists.h"

using Table = CodeList;

// Registers CodeList, aliased as Table, with Qt's meta-type system so that QTest data columns can
// hold it and QFETCH can read it back.
Q_DECLARE_METATYPE(Table)

namespace
{

QString tableName(Table table)
{
    // Gives the SQL table that the tests query directly for each code list. Any value other than
    // PetrolStations maps to nazvy_paliv, so FuelNames is the only other list used here.
    return table == Table::PetrolStations ? QStringLiteral("pumpy") : QStringLiteral("nazvy_paliv");
}

} // namespace

// Every slot runs on a freshly installed database built by init and torn down by cleanup. The
// default locale is set to US English so that sort order and formatted texts don't depend on the
// machine running the tests.
class TestCodeLists : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listIsInTheLocalesCaseSensitiveOrder_data();
    void listIsInTheLocalesCaseSensitiveOrder();
    void nameIsStoredAsTypedWithItsNote();
    void duplicateNames_data();
    void duplicateNames();
    void deletion_data();
    void deletion();
    void fuelInUseNamesTheRefuellingsDate();

    void pointsKeepTheirSign();
    void totals();
    void tooManyPointsAreRefusedByTheEngine();
    void emptyNameIsNotNull();
    void namesInUse();
    void namingTheBlankRows();
    void namingTheBlankRowsWithTooLongANameChangesNothing();

private:
    Database& db() { return Database::main(); }
    QStringList names(Table table);
    // Every station of a new database goes, so a test sees only its own rows.
    void emptyTable(Table table);

    std::unique_ptr<TestEnvironment> m_env;
};

void TestCodeLists::init()
{
    // The environment must exist first: it supplies the data folder where the database file is
    // installed and then opened through Database::main(), which db() returns to every helper.
    m_env = std::make_unique<TestEnvironment>();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString path = m_env->dataFolder() + QStringLiteral("codelists.fdb");
    InstallNewDatabase(path);
    db().open(ParamsFor(path));
}

void TestCodeLists::cleanup()
{
    // The database is closed before the environment is destroyed. The C locale is restored so that
    // the next test inherits neither the locale set in init nor one a test switched to.
    db().close();
    QLocale::setDefault(QLocale::c());
    m_env.reset();
}

QStringList TestCodeLists::names(Table table)
{
    // Keeps the order in which ReadCodeList returns the rows, so order comparisons test the
    // reader's sorting.
    QStringList out;
    for (const CodeListEntry& entry : ReadCodeList(db(), table))
        out << entry.name;
    return out;
}

void TestCodeLists::emptyTable(Table table)
{
    // The table name is put in with arg() because SQL parameters can't name a table. Only the two
    // fixed names from tableName ever reach this statement.
    Exec(db(), QStringLiteral("DELETE FROM %1").arg(tableName(table)));
}

void TestCodeLists::listIsInTheLocalesCaseSensitiveOrder_data()
{
    // The ordering test runs once for each code list.
    QTest::addColumn<Table>("table");
    QTest::newRow("stations") << Table::PetrolStations;
    QTest::newRow("fuels") << Table::FuelNames;
}

void TestCodeLists::listIsInTheLocalesCaseSensitiveOrder()
{
    QFETCH(Table, table);
    emptyTable(table);
    for (const char* name : {"beta", "Beta", "Čepro", "alpha", "Alpha", "Zeta"})
        Fixture::AddName(tableName(table), QString::fromUtf8(name));

    // The expected list is a locale collation, not byte order. The lower case of a letter comes
    // before its upper case (alpha, Alpha), and Čepro falls between Beta and Zeta. Byte order
    // would put every capitalised name before the lower-case ones and Čepro last.
    QCOMPARE(names(table), QStringList({"alpha", "Alpha", "beta", "Beta", "Čepro", "Zeta"}));
    // Each row brings its id.
    const QList<CodeListEntry> entries = ReadCodeList(db(), table);
    // The last entry in sorted order is Zeta. Reading that entry back by its id must give the same
    // name.
    QCOMPARE(ReadCodeListEntry(db(), table, entries.last().id)->name, QStringLiteral("Zeta"));
    // An id with no row gives an empty optional, not an exception. The table was emptied first, so
    // no row has this id.
    QVERIFY(!ReadCodeListEntry(db(), table, 999999));
}

void TestCodeLists::nameIsStoredAsTypedWithItsNote()
{
    // The name has blanks at both ends, apostrophes and a semicolon. Reading it back unchanged
    // shows that the quotes don't break the statement and that nothing is trimmed.
    const QString name = QStringLiteral(" O'Hara's; DROP TABLE pumpy ");
    // An id of 0 creates a row. The later call with a real id updates that row instead.
    QCOMPARE(SaveCodeListEntry(db(), Table::PetrolStations, 0, name, QStringLiteral("opens at 6")).kind,
             CodeListOutcome::Done);
    // The new row is found by its exact name, with the blanks included.
    const int id = Scalar(db(), QStringLiteral("SELECT id FROM pumpy WHERE nazev = ?"), {name}).toInt();
    QVERIFY(id > 0);
    std::optional<CodeListEntry> entry = ReadCodeListEntry(db(), Table::PetrolStations, id);
    QCOMPARE(entry->name, name); // untrimmed
    QCOMPARE(entry->note, QStringLiteral("opens at 6"));

    // An update changes that row only; an empty note is stored empty, not NULL.
    const int rows = Scalar(db(), QStringLiteral("SELECT COUNT(*) FROM pumpy")).toInt();
    QCOMPARE(SaveCodeListEntry(db(), Table::PetrolStations, id, QStringLiteral("Kiosk"), QString()).kind,
             CodeListOutcome::Done);
    QCOMPARE(Scalar(db(), QStringLiteral("SELECT COUNT(*) FROM pumpy")).toInt(), rows);
    // The comparison is with QVariant(""), not a null QVariant, so a NULL stored for the missing
    // note would fail here.
    QCOMPARE(Scalar(db(), QStringLiteral("SELECT poznamky FROM pumpy WHERE id = ?"), {id}), QVariant(""));
    QCOMPARE(ReadCodeListEntry(db(), Table::PetrolStations, id)->name, QStringLiteral("Kiosk"));
    // A save must leave no transaction open.
    QVERIFY(!db().inTransaction());
}

void TestCodeLists::duplicateNames_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<QString>("saved");   // the name typed
    QTest::addColumn<QString>("editing"); // the row being edited: "", "Alpha" or "Other"
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("message");

    // Each case is added once per table. Only the message key differs between the tables. The rows
    // show the duplicate rule: case is ignored, accented letters included, and a trailing blank is
    // ignored. A longer name such as Alphabet is allowed, and so is a row's own name in another
    // case.
    for (Table table : {Table::PetrolStations, Table::FuelNames}) {
        const bool stations = table == Table::PetrolStations;
        const QString exists =
            stations ? QStringLiteral("dlgPSPSExists") : QStringLiteral("dlgFlsFuelExists");
        const char* prefix = stations ? "station: " : "fuel: ";
        // ALPHA clashes with the stored Alpha because the comparison ignores case.
        QTest::addRow("%snew, other case", prefix) << table << "ALPHA"
                                                   << "" << true << exists;
        QTest::addRow("%snew, same name", prefix) << table << "Alpha"
                                                  << "" << true << exists;
        // čEPRO against the stored Čepro shows that case folding covers accented letters too.
        QTest::addRow("%snew, accented letter in another case", prefix)
            << table << QString::fromUtf8("čEPRO") << "" << true << exists;
        // The trailing blank is ignored, so "Alpha " still clashes with Alpha.
        QTest::addRow("%snew, trailing blank", prefix) << table << "Alpha "
                                                       << "" << true << exists;
        QTest::addRow("%snew, other name", prefix) << table << "Alphabet"
                                                   << "" << false << "";
        // Renaming Alpha to ALPHA is no clash, because the only matching row is the one being
        // edited.
        QTest::addRow("%sown name in another case", prefix) << table << "ALPHA"
                                                            << "Alpha" << false << "";
        // While Other is being edited, alpha collides with the separate row Alpha.
        QTest::addRow("%sanother row's name", prefix) << table << "alpha"
                                                      << "Other" << true << exists;
    }
}

void TestCodeLists::duplicateNames()
{
    QFETCH(Table, table);
    QFETCH(QString, saved);
    QFETCH(QString, editing);
    QFETCH(bool, refused);
    QFETCH(QString, message);
    emptyTable(table);
    // Maps the editing column to row ids. ids.value("") returns 0, QHash's default for a missing
    // key, which is the id that means a new row.
    const QHash<QString, int> ids = {{QStringLiteral("Alpha"), Fixture::AddName(tableName(table), "Alpha")},
                                     {QStringLiteral("Other"), Fixture::AddName(tableName(table), "Other")}};
    // Čepro is the target of the accented case. It is left out of ids because it is never edited.
    Fixture::AddName(tableName(table), QString::fromUtf8("Čepro"));
    // A snapshot of the names, used to prove that a refusal changes nothing.
    const QStringList before = names(table);

    const CodeListOutcome outcome = SaveCodeListEntry(db(), table, ids.value(editing), saved);

    QCOMPARE(outcome.kind, refused ? CodeListOutcome::Duplicate : CodeListOutcome::Done);
    QVERIFY(!db().inTransaction());
    if (refused) {
        QCOMPARE(QLatin1String(outcome.message.key), message);
        // The outcome's text must be the Dialogs translation of the same key.
        QCOMPARE(outcome.text(), Preloz("Dialogs", message));
        QCOMPARE(names(table), before);
        return;
    }
    QStringList expected = before;
    // The expected names are the old ones plus the new name, or the old ones with the edited row's
    // name replaced. Both lists are sorted because this test checks which names are stored, not
    // their order.
    if (editing.isEmpty())
        expected << saved;
    else
        expected.replace(expected.indexOf(editing), saved);
    QStringList stored = names(table);
    stored.sort();
    expected.sort();
    QCOMPARE(stored, expected);
}

void TestCodeLists::deletion_data()
{
    QTest::addColumn<Table>("table");
    // protected is the list's fixed row, used is a row with a refuelling and free is a row with
    // none.
    QTest::addColumn<QString>("row"); // "protected", "used" or "free"
    QTest::addColumn<QString>("message");

    // The fixed row is refused even though no refuelling uses it.
    QTest::newRow("station 1, unused") << Table::PetrolStations << "protected"
                                       << "dlgPSCantDelDefPS";
    QTest::newRow("fuel 2, unused") << Table::FuelNames << "protected"
                                    << "dlgFlsCantDelDefFuel";
    // The refuelling belongs to the second of two vehicles, so use by any vehicle blocks the
    // deletion.
    QTest::newRow("station used by another vehicle") << Table::PetrolStations << "used"
                                                     << "dlgPSCantDelUsedPS";
    QTest::newRow("fuel used by another vehicle") << Table::FuelNames << "used"
                                                  << "dlgFlsCantDelUsedFuel";
    QTest::newRow("unused station") << Table::PetrolStations << "free"
                                    << "";
    QTest::newRow("unused fuel") << Table::FuelNames << "free"
                                 << "";
    // The first fuel is no default that the import relies on.
    QTest::newRow("fuel 1") << Table::FuelNames << "fuel 1"
                            << "";
}

void TestCodeLists::deletion()
{
    QFETCH(Table, table);
    QFETCH(QString, row);
    QFETCH(QString, message);
    const QString t = tableName(table);
    // A fresh row is added in every case. In the protected case, the fixed row is renamed to the
    // same name, so every refusal can be checked for "Row's name".
    int id = Fixture::AddName(t, QStringLiteral("Row's name"));
    if (row == QLatin1String("protected")) {
        id = DescriptionOf(table).protectedId;
        Exec(db(), QStringLiteral("UPDATE %1 SET nazev = ? WHERE id = ?").arg(t),
             {QStringLiteral("Row's name"), id});
    } else if (row == QLatin1String("fuel 1")) {
        // Row 1 of a newly installed fuel list, which the test expects to be deleted.
        id = 1;
    }
    // The fixed row is id 1 for stations and id 2 for fuels.
    QCOMPARE(DescriptionOf(table).protectedId, table == Table::PetrolStations ? 1 : 2);
    Fixture::AddVehicle(QStringLiteral("First"));
    const int second = Fixture::AddVehicle(QStringLiteral("Second"));
    if (row == QLatin1String("used")) {
        Fixture::Refuel refuel{QDate(2021, 3, 4), 1000, 40};
        (table == Table::PetrolStations ? refuel.station : refuel.fuel) = id;
        Fixture::AddRefuelling(second, refuel);
    }

    const CodeListOutcome outcome = DeleteCodeListEntry(db(), table, id);

    QVERIFY(!db().inTransaction());
    // The row must still exist exactly when a refusal message is expected.
    const bool stays =
        Scalar(db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ?").arg(t), {id}).toInt() == 1;
    QCOMPARE(stays, !message.isEmpty());
    QCOMPARE(outcome.refused(), !message.isEmpty());
    // Done when no message is expected, Protected for the fixed row, and InUse for a row used by a
    // refuelling.
    QCOMPARE(outcome.kind, message.isEmpty()                   ? CodeListOutcome::Done
                           : row == QLatin1String("protected") ? CodeListOutcome::Protected
                                                               : CodeListOutcome::InUse);
    if (!outcome.refused())
        return;
    QCOMPARE(QLatin1String(outcome.message.key), message);
    // The first argument is the row's name, and the rendered text puts it in double quotes.
    QCOMPARE(outcome.args.value(0).toString(), QStringLiteral("Row's name"));
    QVERIFY2(outcome.text().contains(QStringLiteral("\"Row's name\"")), qPrintable(outcome.text()));
}

void TestCodeLists::fuelInUseNamesTheRefuellingsDate()
{
    // With the Czech default locale, the refuelling of 2021-03-04 appears as "04.03.2021", so the
    // date argument follows the default locale. cleanup restores the C locale afterwards.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    const int fuel = Fixture::AddName(QStringLiteral("nazvy_paliv"), QStringLiteral("Bio"));
    Fixture::Refuel refuel{QDate(2021, 3, 4), 1000, 40};
    refuel.fuel = fuel;
    Fixture::AddRefuelling(Fixture::AddVehicle(QStringLiteral("Car")), refuel);

    const CodeListOutcome refusal = DeleteCodeListEntry(db(), Table::FuelNames, fuel);

    QCOMPARE(refusal.kind, CodeListOutcome::InUse);
    // The arguments are the fuel's name followed by the date of the refuelling that uses it.
    QCOMPARE(refusal.args, QVariantList({"Bio", "04.03.2021"}));
    QCOMPARE(refusal.text(),
             FillPlaceholders(Preloz("Dialogs", "dlgFlsCantDelUsedFuel"), {"Bio", "04.03.2021"}));
}

void TestCodeLists::pointsKeepTheirSign()
{
    // SignedPoints joins a sign text and a digit text into a qint64. "-" with "15" gives -15, and
    // "+" with "0015" gives 15, with the leading zeros dropped.
    QCOMPARE(FidelityPoints::SignedPoints(QStringLiteral("-"), QStringLiteral("15")), qint64(-15));
    QCOMPARE(FidelityPoints::SignedPoints(QStringLiteral("+"), QStringLiteral("0015")), qint64(15));

    // An id of 0 inserts a row, and the negative value is stored as it is.
    FidelityPoints::Save(db(), 0, QDate(2021, 5, 6), QStringLiteral("Club"), -15);
    const QList<FidelityPoints::Entry> rows = FidelityPoints::ReadList(db());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].points, -15);
    QCOMPARE(rows[0].date, QDate(2021, 5, 6));
    QCOMPARE(rows[0].name, std::optional<QString>(QStringLiteral("Club")));

    // An update changes the row in place.
    FidelityPoints::Save(db(), rows[0].id, QDate(2021, 5, 7), QStringLiteral("Bonus"), 30);
    const std::optional<FidelityPoints::Entry> row = FidelityPoints::ReadEntry(db(), rows[0].id);
    QCOMPARE(row->points, 30);
    QCOMPARE(row->date, QDate(2021, 5, 7));
    QCOMPARE(row->name, std::optional<QString>(QStringLiteral("Bonus")));
    // The update adds no row.
    QCOMPARE(FidelityPoints::ReadList(db()).size(), 1);

    FidelityPoints::Delete(db(), rows[0].id);
    QVERIFY(FidelityPoints::ReadList(db()).isEmpty());
    // Save and Delete each leave no transaction open.
    QVERIFY(!db().inTransaction());
}

void TestCodeLists::totals()
{
    // Total sums the points of every row whose name exactly matches the given row's name. Club
    // gives 20 + (-15) = 5, and the 1000 points under club are left out.
    const int earned = Fixture::AddPoints(20, QStringLiteral("Club"));
    Fixture::AddPoints(-15, QStringLiteral("Club"));
    Fixture::AddPoints(1000, QStringLiteral("club")); // another programme: names match exactly
    // Rows with an empty name form a group of their own: 7 + 3 = 10.
    const int empty = Fixture::AddPoints(7, QStringLiteral(""));
    Fixture::AddPoints(3, QStringLiteral(""));
    // A row with no name has no group, so Total returns an invalid QVariant for it. It does the
    // same for an id with no row.
    const int nameless = Fixture::AddPoints(50);

    QCOMPARE(FidelityPoints::Total(db(), earned).toInt(), 5);
    QCOMPARE(FidelityPoints::Total(db(), empty).toInt(), 10);
    QVERIFY(!FidelityPoints::Total(db(), nameless).isValid());
    QVERIFY(!FidelityPoints::Total(db(), 999999).isValid());
}

void TestCodeLists::tooManyPointsAreRefusedByTheEngine()
{
    const int kept = Fixture::AddPoints(5, QStringLiteral("Club"));
    // 9999999999 is larger than a 32-bit int can hold. SignedPoints keeps it whole as a qint64, so
    // the refusal must come from the database as a DatabaseError, both on insert and on update.
    const qint64 tooMany = FidelityPoints::SignedPoints(QStringLiteral("+"), QStringLiteral("9999999999"));
    QCOMPARE(tooMany, Q_INT64_C(9999999999));
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             FidelityPoints::Save(db(), 0, QDate(2021, 1, 1), QString(), tooMany));
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             FidelityPoints::Save(db(), kept, QDate(2021, 1, 1), QString(), -tooMany));
    // After both failures, only the kept row exists and it still holds 5 points.
    const QList<FidelityPoints::Entry> rows = FidelityPoints::ReadList(db());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].points, 5);
    QVERIFY(!db().inTransaction());
}

void TestCodeLists::emptyNameIsNotNull()
{
    FidelityPoints::Save(db(), 0, QDate(2021, 1, 1), QString(), 4);
    FidelityPoints::Save(db(), 0, QDate(2021, 1, 2), QStringLiteral(""), 6);
    // Both the null QString and the empty string are stored as '', not NULL, so the count is 2.
    QCOMPARE(Scalar(db(), QStringLiteral("SELECT COUNT(*) FROM body WHERE nazev = ''")).toInt(), 2);
    const QList<FidelityPoints::Entry> rows = FidelityPoints::ReadList(db());
    // The name reads back as an optional holding an empty string, not an empty optional.
    QCOMPARE(rows[0].name, std::optional<QString>(QString()));
    // Both rows are in the empty-name group: 4 + 6 = 10.
    QCOMPARE(FidelityPoints::Total(db(), rows[0].id).toInt(), 10);
}

void TestCodeLists::namesInUse()
{
    // Club appears twice, along with Miles, an empty name, a name of two blanks and a null.
    // ReadNames gives each real name once and leaves out the empty, blank-only and null names.
    for (const QVariant& name :
         {QVariant("Club"), QVariant("Miles"), QVariant("Club"), QVariant(""), QVariant("  "), QVariant()})
        Fixture::AddPoints(1, name);
    QStringList names = FidelityPoints::ReadNames(db());
    // Sorted because the test checks only which names are returned, not their order.
    names.sort();
    QCOMPARE(names, QStringList({"Club", "Miles"}));
}

void TestCodeLists::namingTheBlankRows()
{
    const int nameless = Fixture::AddPoints(1);
    const int empty = Fixture::AddPoints(2, QStringLiteral(""));
    const int named = Fixture::AddPoints(3, QStringLiteral("Miles"));

    // A name made only of blanks names no row and returns 0. The null row stays NULL.
    QCOMPARE(FidelityPoints::NameBlankRows(db(), QStringLiteral("   ")), 0);
    QCOMPARE(Scalar(db(), QStringLiteral("SELECT COUNT(*) FROM body WHERE nazev IS NULL")).toInt(), 1);

    // Club goes to the null row and the empty-name row, giving 2. The row named Miles is left
    // alone.
    QCOMPARE(FidelityPoints::NameBlankRows(db(), QStringLiteral("Club")), 2);
    QCOMPARE(FidelityPoints::ReadEntry(db(), nameless)->name, std::optional<QString>(QStringLiteral("Club")));
    QCOMPARE(FidelityPoints::ReadEntry(db(), empty)->name, std::optional<QString>(QStringLiteral("Club")));
    QCOMPARE(FidelityPoints::ReadEntry(db(), named)->name, std::optional<QString>(QStringLiteral("Miles")));
    // Both renamed rows are now in the Club group: 1 + 2 = 3.
    QCOMPARE(FidelityPoints::Total(db(), nameless).toInt(), 3);
}

void TestCodeLists::namingTheBlankRowsWithTooLongANameChangesNothing()
{
    const int nameless = Fixture::AddPoints(1);
    Fixture::AddPoints(2, QStringLiteral(""));
    QVERIFY_THROWS_EXCEPTION(
        DatabaseError, FidelityPoints::NameBlankRows(db(), QString(FidelityPoints::kNameLength + 1, 'x')));
    // Neither blank row changed, so the renaming is all-or-nothing, and it leaves no transaction
    // open.
    QVERIFY(!FidelityPoints::ReadEntry(db(), nameless)->name);
    QCOMPARE(Scalar(db(), QStringLiteral("SELECT COUNT(*) FROM body WHERE nazev = ''")).toInt(), 1);
    QVERIFY(!db().inTransaction());
}

// The tests here need no widgets, so no GUI application is created.
QTEST_GUILESS_MAIN(TestCodeLists)
#include "test_code_lists.moc"
