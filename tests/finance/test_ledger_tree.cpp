// The category tree's data for both ledgers: every category with "all" selected (empty ones with
// a count of 0), only those with rows in a chosen period or category, counts and exact sums from
// one grouped statement, zero-sum categories still expandable, a category's rows newest first, the
// word after a count, the orders of a category's rows, and the rows a print or an export reads for
// the categories the tree has not read.

#include <memory>

#include <QtTest>

#include "FinanceFixtures.h"
#include "TestSupport.h"
#include "core/DateFormat.h"
#include "finance/Categories.h"
#include "finance/LedgerSnapshot.h"
#include "finance/LedgerTree.h"

using namespace Finance;

class TestLedgerTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void categories_data();
    void categories();
    void children_data();
    void children();
    void countWords_data();
    void countWords();
    void sortedRows_data();
    void sortedRows();
    void unreadRowsTakeTheTreesSort_data();
    void unreadRowsTakeTheTreesSort();

private:
    void fill(const LedgerKind& kind);
    std::unique_ptr<TestEnvironment> m_env;
    int m_car = 0;
    int m_van = 0;
    QMap<QString, int> m_ids;
};

void TestLedgerTree::init()
{
    m_env = OpenShapedDatabase();
    m_car = AddVehicle(QStringLiteral("Car"));
    m_van = AddVehicle(QStringLiteral("Van"));
    m_ids.clear();
}

void TestLedgerTree::cleanup()
{
    Database::main().close();
    m_env.reset();
}

// The only categories, added as "Toll", "Empty", "Fuel", "Free" (not in name order); the car's rows: Toll
// 1.15 (2023), 0.29 and 999999.99 (2024); Fuel 10.00 (2024); Free 0.00 twice (2024); one row
// without category. The van has Empty 5.00.
void TestLedgerTree::fill(const LedgerKind& kind)
{
    // Only the test's own categories: a new database has a default one, an upgraded one none.
    Exec(Database::main(), QStringLiteral("DELETE FROM %1").arg(kind.categoryTable));
    for (const char* name : {"Toll", "Empty", "Fuel", "Free"})
        m_ids[QLatin1String(name)] = AddCategory(kind, QLatin1String(name));
    AddEntry(kind, m_car, QDate(2023, 12, 31), QStringLiteral("1.15"), m_ids["Toll"], QStringLiteral("old"));
    AddEntry(kind, m_car, QDate(2024, 1, 10), QStringLiteral("0.29"), m_ids["Toll"], QStringLiteral("b"));
    AddEntry(kind, m_car, QDate(2024, 3, 1), QStringLiteral("999999.99"), m_ids["Toll"], QStringLiteral("c"));
    AddEntry(kind, m_car, QDate(2024, 1, 5), QStringLiteral("10.00"), m_ids["Fuel"]);
    AddEntry(kind, m_car, QDate(2024, 2, 1), QStringLiteral("0.00"), m_ids["Free"]);
    AddEntry(kind, m_car, QDate(2024, 2, 2), QStringLiteral("0.00"), m_ids["Free"]);
    AddEntry(kind, m_car, QDate(2024, 2, 3), QStringLiteral("3.00"));
    AddEntry(kind, m_van, QDate(2024, 2, 3), QStringLiteral("5.00"), m_ids["Empty"]);
}

void TestLedgerTree::categories_data()
{
    AddLedgers();
    QTest::addColumn<QString>("category"); // chosen, or empty for all
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("nodes"); // "name count sum-in-cents"
    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        const char* n = LedgerName(ledger);
        // Income categories come in the table's own order, checked in the test.
        QTest::addRow("%s all", n) << ledger << "" << 0 << 0
                                   << QStringList{"Empty 0 0", "Free 2 0", "Fuel 1 1000", "Toll 3 100000143"};
        QTest::addRow("%s year", n) << ledger << "" << 2024 << 0
                                    << QStringList{"Free 2 0", "Fuel 1 1000", "Toll 2 100000028"};
        QTest::addRow("%s month", n) << ledger << "" << 2024 << 1 << QStringList{"Fuel 1 1000", "Toll 1 29"};
        QTest::addRow("%s category", n) << ledger << "Toll" << 0 << 0 << QStringList{"Toll 3 100000143"};
        QTest::addRow("%s category and year", n)
            << ledger << "Toll" << 2023 << 0 << QStringList{"Toll 1 115"};
        QTest::addRow("%s empty period", n) << ledger << "" << 2022 << 0 << QStringList{};
    }
}

void TestLedgerTree::categories()
{
    QFETCH(Ledger, ledger);
    QFETCH(QString, category);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QStringList, nodes);
    const LedgerKind& kind = Kind(ledger);
    fill(kind);
    const QList<TreeCategory> got =
        LoadTreeCategories(Database::main(), kind, m_car, {m_ids.value(category), {year, month}});
    QStringList texts;
    for (const TreeCategory& c : got) {
        texts << QStringLiteral("%1 %2 %3").arg(c.name).arg(c.count).arg(c.sum);
        QCOMPARE(c.expandable(), c.count > 0);
    }
    if (!kind.treeAllCategoriesByName && category.isEmpty() && year == 0) {
        // Every income category in the order the table gives them, as the category lists show them.
        QStringList tableOrder;
        for (const Category& c : ReadCategories(Database::main(), kind))
            tableOrder << c.name;
        QStringList names;
        for (const TreeCategory& c : got)
            names << c.name;
        QCOMPARE(names, tableOrder);
        texts.sort();
    }
    QCOMPARE(texts, nodes);
}

void TestLedgerTree::children_data()
{
    AddLedgers();
    AddLedgerRows();
}

void TestLedgerTree::children()
{
    QFETCH(Ledger, ledger);
    const LedgerKind& kind = Kind(ledger);
    fill(kind);
    const auto descriptions = [](const QList<LedgerRow>& rows) {
        QStringList d;
        for (const LedgerRow& r : rows)
            d << r.description;
        return d;
    };
    const QList<LedgerRow> all = LoadTreeChildren(Database::main(), kind, m_car, m_ids["Toll"], {});
    QCOMPARE(descriptions(all), (QStringList{"c", "b", "old"}));
    QCOMPARE(all.first().amount, 99999999);
    QCOMPARE(all.first().category, QStringLiteral("Toll"));
    QCOMPARE(descriptions(LoadTreeChildren(Database::main(), kind, m_car, m_ids["Toll"], {2024, 0})),
             (QStringList{"c", "b"}));
    QCOMPARE(LoadTreeChildren(Database::main(), kind, m_car, m_ids["Free"], {2024, 2}).size(), 2);
    QVERIFY(LoadTreeChildren(Database::main(), kind, m_car, m_ids["Empty"], {}).isEmpty());

    // Expanding everything at once reads what expanding each category reads, and nothing else.
    const auto ids = [](const QList<LedgerRow>& rows) {
        QList<int> i;
        for (const LedgerRow& r : rows)
            i << r.id;
        return i;
    };
    for (const LedgerPeriod& period : {LedgerPeriod{}, LedgerPeriod{2024, 0}, LedgerPeriod{2024, 2}}) {
        const QHash<int, QList<LedgerRow>> children =
            LoadAllTreeChildren(Database::main(), kind, m_car, period);
        int rows = 0;
        for (const int category : m_ids) {
            QCOMPARE(ids(children.value(category)),
                     ids(LoadTreeChildren(Database::main(), kind, m_car, category, period)));
            rows += int(children.value(category).size());
        }
        for (auto it = children.cbegin(); it != children.cend(); ++it)
            QVERIFY(m_ids.values().contains(it.key()));
        QCOMPARE(rows, period.year == 0 ? 6 : period.month == 0 ? 5 : 2);
    }
}

void TestLedgerTree::countWords_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("key");
    QTest::newRow("none") << 0 << "5_More_Items";
    QTest::newRow("one") << 1 << "1_Item";
    QTest::newRow("two") << 2 << "2_4_Items";
    QTest::newRow("four") << 4 << "2_4_Items";
    QTest::newRow("five") << 5 << "5_More_Items";
    QTest::newRow("eleven") << 11 << "5_More_Items";
}

void TestLedgerTree::countWords()
{
    QFETCH(int, count);
    QFETCH(QString, key);
    QCOMPARE(TreeCountWordKey(count), key);
}

void TestLedgerTree::sortedRows_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<QStringList>("order");
    // Loaded newest first; equal dates and amounts keep that order either way.
    QTest::newRow("as loaded") << -1 << false << QStringList{"beta", "Alpha", "alpha2", "Zulu"};
    QTest::newRow("date") << int(TreeDate) << false << QStringList{"Zulu", "alpha2", "beta", "Alpha"};
    QTest::newRow("date reversed") << int(TreeDate) << true << QStringList{"beta", "Alpha", "alpha2", "Zulu"};
    QTest::newRow("description without case")
        << int(TreeDescription) << false << QStringList{"Alpha", "alpha2", "beta", "Zulu"};
    QTest::newRow("description reversed")
        << int(TreeDescription) << true << QStringList{"Zulu", "beta", "alpha2", "Alpha"};
    // 1000.00 after 999.00: exact amounts, not texts.
    QTest::newRow("amount") << int(TreeAmount) << false << QStringList{"Alpha", "alpha2", "Zulu", "beta"};
    QTest::newRow("amount reversed") << int(TreeAmount) << true
                                     << QStringList{"beta", "Zulu", "Alpha", "alpha2"};
}

void TestLedgerTree::sortedRows()
{
    QFETCH(int, column);
    QFETCH(bool, reverse);
    QFETCH(QStringList, order);
    const auto row = [](int id, const QDate& date, const char* description, Cents amount) {
        LedgerRow r;
        r.id = id;
        r.date = date;
        r.description = QLatin1String(description);
        r.amount = amount;
        return r;
    };
    QList<LedgerRow> rows{row(1, QDate(2024, 3, 1), "beta", 100000), row(2, QDate(2024, 3, 1), "Alpha", 500),
                          row(3, QDate(2024, 2, 1), "alpha2", 500), row(4, QDate(2023, 1, 1), "Zulu", 99900)};
    SortTreeRows(rows, column, reverse);
    QStringList got;
    for (const LedgerRow& r : rows)
        got << r.description;
    QCOMPARE(got, order);
}

void TestLedgerTree::unreadRowsTakeTheTreesSort_data()
{
    AddLedgers();
    AddLedgerRows();
}

// The rows read for the categories not yet read come in the tree's sort, under their own
// category, in the period; a category the tree has read keeps the rows it has.
void TestLedgerTree::unreadRowsTakeTheTreesSort()
{
    QFETCH(Ledger, ledger);
    const LedgerKind& kind = Kind(ledger);
    fill(kind);
    LedgerSnapshot snapshot;
    snapshot.page = LedgerPage::Tree;
    SnapshotRow kept;
    kept.description = QStringLiteral("kept");
    snapshot.tree = {{QStringLiteral("Toll"), 0, 2, {}},
                     {QStringLiteral("Fuel"), 0, 1, {kept}},
                     {QStringLiteral("Free"), 0, 2, {}}};
    UnreadTreeRows unread;
    unread.vehicleId = m_car;
    unread.period = {2024, 0};
    unread.sortColumn = TreeAmount;
    unread.sortReverse = true;
    unread.categories = {{0, m_ids["Toll"]}, {2, m_ids["Free"]}};
    ReadTreeRows(Database::main(), kind, unread);
    QVERIFY(unread.read);
    FillTreeEntries(snapshot, unread);

    QStringList got;
    for (const SnapshotCategory& category : std::as_const(snapshot.tree))
        for (const SnapshotRow& entry : category.entries)
            got << QStringLiteral("%1 %2 %3 %4")
                       .arg(category.name, entry.category, entry.description)
                       .arg(entry.amount);
    // Free's equal amounts keep the order they were read in, newest first.
    QCOMPARE(got, (QStringList{"Toll Toll c 99999999", "Toll Toll b 29", "Fuel  kept 0", "Free Free  0",
                               "Free Free  0"}));
    QCOMPARE(snapshot.tree.at(2).entries.first().date, QDate(2024, 2, 2));
    QCOMPARE(snapshot.tree.at(0).entries.first().dateText, DateFormat::FormatShortDate(QDate(2024, 3, 1)));
}

QTEST_GUILESS_MAIN(TestLedgerTree)
#include "test_ledger_tree.moc"
