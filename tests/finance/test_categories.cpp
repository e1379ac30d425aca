// The category lists of both ledgers: names stored as typed, duplicates in any letter case
// refused within one list only, over-long names refused, both lists numbered from the
// expenditure categories' generator, and deletion refused while a row of any vehicle uses it.

#include <memory>

#include <QtTest>

#include "FinanceFixtures.h"
#include "TestSupport.h"
#include "finance/Categories.h"

using namespace Finance;

using Outcome = CodeListOutcome::Kind;

// Registers the outcome enum with Qt's type system so it can be a column of QTest's data tables
// and be read back with QFETCH.
Q_DECLARE_METATYPE(Outcome)

namespace
{

// Saves through the ledger's category list: id 0 adds a new category, any other id renames that
// one. Only the outcome's kind is returned, so a data row can name its expected result as one
// value.
Outcome saveCategory(Database& db, const LedgerKind& kind, int id, const QString& name)
{
    return SaveCodeListEntry(db, CategoryList(kind), id, name).kind;
}

} // namespace

class TestCategories : public QObject
{
    Q_OBJECT

private slots:
    // Global rows from the office's fixtures, so every test below runs once for each database
    // shape.
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void saves_data();
    void saves();
    void sameNameInTheOtherList();
    void idsOfBothListsFromOneGenerator();
    void deletion_data();
    void deletion();
    void refusalTexts();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

// Each test gets a fresh database of the running row's shape, so categories and rows from one test
// never reach the next.
void TestCategories::init()
{
    m_env = OpenShapedDatabase();
}

// The database is closed before the environment it was opened in is released.
void TestCategories::cleanup()
{
    Database::main().close();
    m_env.reset();
}

// Each ledger gets the same cases. saves() first stores "Fuel" and "Čištění", so "fUEL" and
// "ČIŠTĚNÍ" must clash by case, accented letters included. 50 letters is the longest name taken
// and 51 is refused.
void TestCategories::saves_data()
{
    AddLedgers();
    QTest::addColumn<bool>("rename"); // of "Fuel"; else a new category
    QTest::addColumn<QString>("name");
    QTest::addColumn<Outcome>("outcome");
    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        const char* n = LedgerName(ledger);
        QTest::addRow("%s new", n) << ledger << false << "Tyres" << CodeListOutcome::Done;
        QTest::addRow("%s new untrimmed", n) << ledger << false << "  Tyres " << CodeListOutcome::Done;
        QTest::addRow("%s apostrophe", n) << ledger << false << "Driver's fee" << CodeListOutcome::Done;
        QTest::addRow("%s blank", n) << ledger << false << "   " << CodeListOutcome::Ignored;
        QTest::addRow("%s duplicate by case", n) << ledger << false << "fUEL" << CodeListOutcome::Duplicate;
        QTest::addRow("%s duplicate accented", n)
            << ledger << false << "ČIŠTĚNÍ" << CodeListOutcome::Duplicate;
        QTest::addRow("%s longest", n)
            << ledger << false << QString(50, QLatin1Char('x')) << CodeListOutcome::Done;
        QTest::addRow("%s too long", n)
            << ledger << false << QString(51, QLatin1Char('x')) << CodeListOutcome::TooLong;
        QTest::addRow("%s rename own case", n) << ledger << true << "FUEL" << CodeListOutcome::Done;
        QTest::addRow("%s rename onto another", n)
            << ledger << true << "čištění" << CodeListOutcome::Duplicate;
        QTest::addRow("%s rename blank", n) << ledger << true << "" << CodeListOutcome::Ignored;
    }
}

void TestCategories::saves()
{
    QFETCH(Ledger, ledger);
    QFETCH(bool, rename);
    QFETCH(QString, name);
    QFETCH(Outcome, outcome);
    const LedgerKind& kind = Kind(ledger);
    const int fuel = AddCategory(kind, QStringLiteral("Fuel"));
    AddCategory(kind, QStringLiteral("Čištění"));
    const QList<Category> before = ReadCategories(Database::main(), kind);

    // A rename targets the id of "Fuel"; otherwise id 0 asks for a new category.
    QCOMPARE(saveCategory(Database::main(), kind, rename ? fuel : 0, name), outcome);

    const QList<Category> after = ReadCategories(Database::main(), kind);
    // A refused or ignored save must change nothing: the count stays the same and "Fuel" keeps its
    // name.
    if (outcome != CodeListOutcome::Done) {
        QCOMPARE(after.size(), before.size());
        QCOMPARE(ReadCategoryName(Database::main(), kind, fuel),
                 std::optional<QString>(QStringLiteral("Fuel")));
    } else if (rename) {
        QCOMPARE(after.size(), before.size());
        QCOMPARE(ReadCategoryName(Database::main(), kind, fuel), std::optional<QString>(name));
    } else {
        QCOMPARE(after.size(), before.size() + 1);
        // The new category is read back last, so untrimmed input such as "  Tyres " must keep its
        // blanks.
        QCOMPARE(after.last().name, name); // exactly as typed
    }
}

// Duplicates are checked within one list only. "fuel" is accepted among the incomes although the
// expenditures hold "Fuel", while "FUEL" among the expenditures is refused.
void TestCategories::sameNameInTheOtherList()
{
    AddCategory(ExpenditureKind(), QStringLiteral("Fuel"));
    QCOMPARE(saveCategory(Database::main(), IncomeKind(), 0, QStringLiteral("fuel")), CodeListOutcome::Done);
    QCOMPARE(saveCategory(Database::main(), ExpenditureKind(), 0, QStringLiteral("FUEL")),
             CodeListOutcome::Duplicate);
}

void TestCategories::idsOfBothListsFromOneGenerator()
{
    Database& db = Database::main();
    // gen_id with step 0 reads a generator's current value without moving it.
    const auto generator = [&db](const char* name) {
        return Scalar(db, QStringLiteral("SELECT gen_id(%1, 0) FROM rdb$database").arg(QLatin1String(name)))
            .toInt();
    };
    const int incomeGenerator = generator("gid_typy_prijmu");
    // Both lists take their ids from the expenditure categories' generator. If it stands at 7,
    // then Rent gets 8, Fuel 9 and Sale 10, and the income generator stays where it was.
    const int next = generator("gid_typy_vydaju") + 1;

    QCOMPARE(saveCategory(db, IncomeKind(), 0, QStringLiteral("Rent")), CodeListOutcome::Done);
    QCOMPARE(saveCategory(db, ExpenditureKind(), 0, QStringLiteral("Fuel")), CodeListOutcome::Done);
    QCOMPARE(saveCategory(db, IncomeKind(), 0, QStringLiteral("Sale")), CodeListOutcome::Done);

    // Gives 0 when no category has the name, so a missing category fails the comparison rather
    // than matching.
    const auto idOf = [](const LedgerKind& kind, const QString& name) {
        for (const Category& c : ReadCategories(Database::main(), kind))
            if (c.name == name)
                return c.id;
        return 0;
    };
    QCOMPARE(idOf(IncomeKind(), QStringLiteral("Rent")), next);
    QCOMPARE(idOf(ExpenditureKind(), QStringLiteral("Fuel")), next + 1);
    QCOMPARE(idOf(IncomeKind(), QStringLiteral("Sale")), next + 2);
    QCOMPARE(generator("gid_typy_prijmu"), incomeGenerator);
}

void TestCategories::deletion_data()
{
    AddLedgers();
    AddLedgerRows();
}

// "Fuel's" is used only by the van's row and "Spare" only by the car's. The apostrophe checks that
// the name reaches the refusal text unchanged.
void TestCategories::deletion()
{
    QFETCH(Ledger, ledger);
    const LedgerKind& kind = Kind(ledger);
    const int car = AddVehicle(QStringLiteral("Car"));
    const int van = AddVehicle(QStringLiteral("Van"));
    const int fuel = AddCategory(kind, QStringLiteral("Fuel's"));
    const int spare = AddCategory(kind, QStringLiteral("Spare"));
    AddEntry(kind, car, QDate(2024, 1, 1), QStringLiteral("1.00"), spare);
    const int used = AddEntry(kind, van, QDate(2024, 1, 1), QStringLiteral("1.00"), fuel);
    Q_UNUSED(used);

    // Used by a row of another vehicle than the one a window might show.
    const CodeListOutcome refused = DeleteCodeListEntry(Database::main(), CategoryList(kind), fuel);
    // The refusal names the category as its first argument and uses the ledger's own in-use
    // message. The category must still be stored afterwards.
    QCOMPARE(refused.kind, CodeListOutcome::InUse);
    QCOMPARE(refused.args.value(0).toString(), QStringLiteral("Fuel's"));
    QCOMPARE(QLatin1String(refused.message.key), QLatin1String(kind.categoryUsedKey.key));
    QVERIFY(refused.text().contains(QStringLiteral("Fuel's")));
    QVERIFY(ReadCategoryName(Database::main(), kind, fuel));

    {
        // Once the rows using the category are removed in a committed transaction, the same
        // deletion is done.
        Transaction tx(Database::main());
        Exec(Database::main(), QStringLiteral("DELETE FROM %1 WHERE typ = ?").arg(kind.table), {fuel});
        tx.commit();
    }
    QCOMPARE(DeleteCodeListEntry(Database::main(), CategoryList(kind), fuel).kind, CodeListOutcome::Done);
    QVERIFY(!ReadCategoryName(Database::main(), kind, fuel));
    QVERIFY(ReadCategoryName(Database::main(), kind, spare));
    // The other list's category of the same id is no concern of this one.
    QCOMPARE(DeleteCodeListEntry(Database::main(), CategoryList(kind), spare).kind, CodeListOutcome::InUse);
}

// The texts the user reads: a duplicate gives the translated "record exists" message, an over-long
// name's text mentions the 50-letter limit, and a saved name gives no text.
void TestCategories::refusalTexts()
{
    const LedgerKind& kind = ExpenditureKind();
    AddCategory(kind, QStringLiteral("Fuel"));
    Database& db = Database::main();
    QCOMPARE(SaveCodeListEntry(db, CategoryList(kind), 0, QStringLiteral("FUEL")).text(),
             Preloz("Dialogs", "dlgCATRecordExists"));
    QVERIFY(SaveCodeListEntry(db, CategoryList(kind), 0, QString(51, QLatin1Char('x')))
                .text()
                .contains(QStringLiteral("50")));
    QVERIFY(SaveCodeListEntry(db, CategoryList(kind), 0, QStringLiteral("Tyres")).text().isEmpty());
}

// The tests call the category functions directly and show no window, so no widget application is
// needed.
QTEST_GUILESS_MAIN(TestCategories)
#include "test_categories.moc"
