// The order every read of a ledger gives its rows in, whatever order they were written in: the
// list and the filter by date with the rows of one day by id and rows without a date first, the
// tree's rows of a category the reverse; and each row's fields read whole (a negative amount, a
// category's name, the series).

#include <functional>
#include <memory>

#include <QtTest>

#include "FinanceFixtures.h"
#include "TestSupport.h"
#include "finance/LedgerFilter.h"
#include "finance/LedgerList.h"
#include "finance/LedgerTree.h"

using namespace Finance;

using Reader = std::function<QList<LedgerRow>(const LedgerKind&, int vehicle, int category)>;
// Registers the Reader function type with Qt's meta-type system, so it can be a data column and
// come back out through QFETCH.
Q_DECLARE_METATYPE(Reader)

class TestLedgerRowOrder : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs every test function once for each global row added here, on top of the
    // function's own data rows.
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void rowsComeInTheirOrder_data();
    void rowsComeInTheirOrder();
    void rowFieldsReadWhole_data();
    void rowFieldsReadWhole();

private:
    std::unique_ptr<TestEnvironment> m_env;
    int m_vehicle = 0;
};

// Runs before every test function and data row, so each case starts with its own environment and
// one vehicle, whose id m_vehicle keeps.
void TestLedgerRowOrder::init()
{
    m_env = OpenShapedDatabase();
    m_vehicle = AddVehicle(QStringLiteral("Car"));
}

void TestLedgerRowOrder::cleanup()
{
    // The main connection is closed before m_env is released, in that order.
    Database::main().close();
    m_env.reset();
}

void TestLedgerRowOrder::rowsComeInTheirOrder_data()
{
    QTest::addColumn<Ledger>("ledger");
    // Each reader returns one vehicle's rows. The list and filter readers ignore the category
    // argument; the tree readers read only that category.
    QTest::addColumn<Reader>("read");
    QTest::addColumn<bool>("reversed");
    const Reader list = [](const LedgerKind& kind, int vehicle, int) {
        return LoadList(Database::main(), kind, vehicle, {}).rows;
    };
    const Reader filtered = [](const LedgerKind& kind, int vehicle, int) {
        // Loads with an empty LedgerFilter. The result is dereferenced with "->", so this load is
        // expected to give a value.
        return LoadFiltered(Database::main(), kind, vehicle, LedgerFilter{})->rows;
    };
    const Reader tree = [](const LedgerKind& kind, int vehicle, int category) {
        return LoadTreeChildren(Database::main(), kind, vehicle, category, {});
    };
    const Reader wholeTree = [](const LedgerKind& kind, int vehicle, int category) {
        // QHash::value gives an empty list for a category with no entry, so a missing category
        // shows up as no rows rather than as a failure.
        return LoadAllTreeChildren(Database::main(), kind, vehicle, {}).value(category);
    };
    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        const char* name = LedgerName(ledger);
        QTest::addRow("%s list", name) << ledger << list << false;
        QTest::addRow("%s filter", name) << ledger << filtered << false;
        // The tree readers give a category's rows in the reverse of the list's order, so their
        // expected list is reversed.
        QTest::addRow("%s category opened", name) << ledger << tree << true;
        QTest::addRow("%s tree expanded whole", name) << ledger << wholeTree << true;
    }
}

void TestLedgerRowOrder::rowsComeInTheirOrder()
{
    QFETCH(Ledger, ledger);
    QFETCH(Reader, read);
    QFETCH(bool, reversed);
    const LedgerKind& kind = Kind(ledger);
    // All six rows go into this category, so the tree readers see every one of them.
    const int category = AddCategory(kind, QStringLiteral("Care"));
    // Written out of order: later days first, two rows on one day, one without a date.
    const QList<std::pair<QDate, const char*>> written = {
        {QDate(2024, 5, 1), "may"},       {QDate(2023, 1, 9), "january a"}, {QDate(), "undated"},
        {QDate(2024, 2, 29), "leap day"}, {QDate(2023, 1, 9), "january b"}, {QDate(1999, 12, 31), "old"}};
    for (const auto& [date, description] : written) {
        // AddEntry always gets a valid date. An undated row is written with 1 January 2000 and
        // then has its datum set to NULL in its own transaction.
        const int id = AddEntry(kind, m_vehicle, date.isValid() ? date : QDate(2000, 1, 1),
                                QStringLiteral("1.00"), category, QString::fromLatin1(description));
        if (!date.isValid()) {
            Transaction tx(Database::main());
            Exec(Database::main(), QStringLiteral("UPDATE %1 SET datum = NULL WHERE id = ?").arg(kind.table),
                 {id});
            tx.commit();
        }
    }
    // Undated first, then by date; the two rows of 9 January keep the order they were written in,
    // which is their id order. Reversed for the tree, this gives: may, leap day, january b,
    // january a, old, undated.
    QStringList expected{"undated", "old", "january a", "january b", "leap day", "may"};
    if (reversed)
        std::reverse(expected.begin(), expected.end());
    QStringList shown;
    for (const LedgerRow& row : read(kind, m_vehicle, category))
        shown << row.description;
    QCOMPARE(shown, expected);
}

void TestLedgerRowOrder::rowFieldsReadWhole_data()
{
    QTest::addColumn<Ledger>("ledger");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<qint64>("cents");
    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        const char* name = LedgerName(ledger);
        // Each row pairs the amount as typed with the cents the list must read back, for example
        // "-12.34" gives -1234 and "999999.99" gives 99999999.
        QTest::addRow("%s refund", name) << ledger << "-12.34" << qint64(-1234);
        QTest::addRow("%s least negative", name) << ledger << "-0.01" << qint64(-1);
        QTest::addRow("%s widest", name) << ledger << "999999.99" << qint64(99999999);
    }
}

void TestLedgerRowOrder::rowFieldsReadWhole()
{
    QFETCH(Ledger, ledger);
    QFETCH(QString, amount);
    QFETCH(qint64, cents);
    const LedgerKind& kind = Kind(ledger);
    // A non-ASCII category name and description check that texts come back whole.
    const int care = AddCategory(kind, QStringLiteral("Péče"));
    // Only a kind with series stores the series; for any other kind the row is expected back with
    // seriesId 0.
    const int series = kind.hasSeries ? 7 : 0;
    const int first =
        AddEntry(kind, m_vehicle, QDate(2024, 1, 1), amount, care, QStringLiteral("žluté"), series);
    const int second = AddEntry(kind, m_vehicle, QDate(2024, 1, 2), QStringLiteral("2.00"), care);
    const int loose = AddEntry(kind, m_vehicle, QDate(2024, 1, 3), QStringLiteral("3.00"));
    // The list orders by date, so the rows come back as first, second, loose.
    const QList<LedgerRow> rows = LoadList(Database::main(), kind, m_vehicle, {}).rows;
    QCOMPARE(rows.size(), 3);
    const LedgerRow& r = rows.at(0);
    QCOMPARE(r.id, first);
    QCOMPARE(r.date, QDate(2024, 1, 1));
    QCOMPARE(r.description, QStringLiteral("žluté"));
    QCOMPARE(r.amount, cents);
    QCOMPARE(r.category, QStringLiteral("Péče"));
    QCOMPARE(r.categoryId, care);
    QCOMPARE(r.seriesId, series);
    // The second row of the category has its name too; a row without one has neither.
    QCOMPARE(rows.at(1).id, second);
    QCOMPARE(rows.at(1).category, QStringLiteral("Péče"));
    QCOMPARE(rows.at(1).categoryId, care);
    QCOMPARE(rows.at(2).id, loose);
    QVERIFY(rows.at(2).category.isEmpty());
    QCOMPARE(rows.at(2).categoryId, 0);
    QCOMPARE(rows.at(2).seriesId, 0);
}

QTEST_GUILESS_MAIN(TestLedgerRowOrder)
#include "test_ledger_row_order.moc"
