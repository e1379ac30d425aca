// The filter of both ledgers: dates, the category only when chosen (rows without one stay
// otherwise), the text found without regard to case and taken literally, the amount in the
// locale's form compared exactly, and an unreadable amount running nothing.

#include <memory>

#include <QtTest>

#include "FinanceFixtures.h"
#include "TestSupport.h"
#include "finance/LedgerFilter.h"

using namespace Finance;

// Registers LedgerFilter with Qt's meta-type system so it can be a data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(LedgerFilter)

class TestLedgerFilter : public QObject
{
    Q_OBJECT

private slots:
    // Global data from AddShapes makes every test function below run once per row it adds.
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void conditions_data();
    void conditions();
    void unreadableAmountRunsNothing_data();
    void unreadableAmountRunsNothing();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestLedgerFilter::init()
{
    // A fresh database is opened before each data row, so the fixture rows that conditions() adds
    // never carry over to the next row.
    m_env = OpenShapedDatabase();
}

void TestLedgerFilter::cleanup()
{
    // The main connection is closed before the environment that holds it is released.
    Database::main().close();
    m_env.reset();
}

void TestLedgerFilter::conditions_data()
{
    // AddLedgers supplies the ledger column, which every row below fills first, so each case runs
    // for both ledgers with the same expectations.
    AddLedgers();
    QTest::addColumn<LedgerFilter>("filter");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<qint64>("total");

    // The fixture (see conditions()): "Motor oil" 12.50 Fuel 1 Mar, "100% oil" 12.51 Fuel 2 Mar,
    // "A_B" 0.29 Toll 3 Mar, "AxB" 1.15 Toll 4 Mar, "O'Neil" 999999.99 none 5 Mar,
    // NULL description 3.00 none 6 Mar, and "Motor oil" of another vehicle.
    const QStringList all{QStringLiteral("Motor oil"), QStringLiteral("100% oil"), QStringLiteral("A_B"),
                          QStringLiteral("AxB"),       QStringLiteral("O'Neil"),   QString()};
    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        const char* name = LedgerName(ledger);
        LedgerFilter f;
        // With no condition every car row is kept, the NULL description included, and the van's
        // row is not: 1250 + 1251 + 29 + 115 + 99999999 + 300 = 100002944 cents.
        QTest::addRow("%s nothing chosen keeps every row", name)
            << ledger << f << "en_US" << all << qint64(100002944);
        f = {};
        // Upper-case "OIL" still finds both oil rows, 1250 + 1251 = 2501.
        f.note = QStringLiteral("OIL");
        QTest::addRow("%s text in any case", name)
            << ledger << f << "en_US" << QStringList{all[0], all[1]} << qint64(2501);
        f.note = QStringLiteral("%");
        QTest::addRow("%s percent literally", name)
            << ledger << f << "en_US" << QStringList{all[1]} << qint64(1251);
        // An underscore matches only itself, so "AxB" stays out although it differs from "A_B" by
        // one character.
        f.note = QStringLiteral("a_b");
        QTest::addRow("%s underscore literally", name)
            << ledger << f << "en_US" << QStringList{all[2]} << qint64(29);
        f.note = QStringLiteral("o'neil");
        QTest::addRow("%s apostrophe", name)
            << ledger << f << "en_US" << QStringList{all[4]} << qint64(99999999);
        // Text made only of blanks counts as no text, so every row stays, as when nothing is
        // chosen.
        f.note = QStringLiteral("   ");
        QTest::addRow("%s blank text asks nothing", name)
            << ledger << f << "en_US" << all << qint64(100002944);
        f = {};
        f.useDates = true;
        // Both ends are included: 2 and 3 March keep 12.51 and 0.29, 1251 + 29 = 1280.
        f.from = QDate(2024, 3, 2);
        f.to = QDate(2024, 3, 3);
        QTest::addRow("%s dates both included", name)
            << ledger << f << "en_US" << QStringList{all[1], all[2]} << qint64(1280);
        f = {};
        f.category = {1, -1, QStringLiteral("Toll")}; // the id is set from the fixture
        QTest::addRow("%s category", name)
            << ledger << f << "en_US" << QStringList{all[2], all[3]} << qint64(144);
        f = {};
        f.comparison = QStringLiteral(">");
        // "12,5" reads as 12.50 in both locales and ">" is strict, so 12.50 itself drops while
        // 12.51 and 999999.99 give 1251 + 99999999 = 100001250.
        f.amount = QStringLiteral("12,5");
        QTest::addRow("%s amount in comma locale", name)
            << ledger << f << "cs_CZ" << QStringList{all[1], all[4]} << qint64(100001250);
        QTest::addRow("%s amount with a comma in point locale", name)
            << ledger << f << "en_US" << QStringList{all[1], all[4]} << qint64(100001250);
        f.comparison = QStringLiteral("=");
        f.amount = QStringLiteral("0.29");
        // Only 0.29 equals the amount exactly.
        QTest::addRow("%s amount exact", name) << ledger << f << "en_US" << QStringList{all[2]} << qint64(29);
        // "<=" keeps the boundary value, so 0.29 and 1.15 give 29 + 115 = 144.
        f.comparison = QStringLiteral("<=");
        f.amount = QStringLiteral("1.15");
        QTest::addRow("%s amount at most", name)
            << ledger << f << "en_US" << QStringList{all[2], all[3]} << qint64(144);
        // The amount "<= 1.15" is still set, so both conditions must hold: of 0.29 and 1.15 only
        // "AxB" contains an x, leaving 115.
        f.note = QStringLiteral("x");
        QTest::addRow("%s conditions together", name)
            << ledger << f << "en_US" << QStringList{all[3]} << qint64(115);
    }
}

void TestLedgerFilter::conditions()
{
    QFETCH(Ledger, ledger);
    QFETCH(LedgerFilter, filter);
    QFETCH(QString, locale);
    QFETCH(QStringList, descriptions);
    QFETCH(qint64, total);
    const LedgerKind& kind = Kind(ledger);
    const int car = AddVehicle(QStringLiteral("Car"));
    const int van = AddVehicle(QStringLiteral("Van"));
    const int fuel = AddCategory(kind, QStringLiteral("Fuel"));
    const int toll = AddCategory(kind, QStringLiteral("Toll"));
    AddEntry(kind, car, QDate(2024, 3, 1), QStringLiteral("12.50"), fuel, QStringLiteral("Motor oil"));
    AddEntry(kind, car, QDate(2024, 3, 2), QStringLiteral("12.51"), fuel, QStringLiteral("100% oil"));
    AddEntry(kind, car, QDate(2024, 3, 3), QStringLiteral("0.29"), toll, QStringLiteral("A_B"));
    AddEntry(kind, car, QDate(2024, 3, 4), QStringLiteral("1.15"), toll, QStringLiteral("AxB"));
    // A category of 0 means no category, so this row falls outside the Toll filter but counts when
    // nothing is chosen.
    AddEntry(kind, car, QDate(2024, 3, 5), QStringLiteral("999999.99"), 0, QStringLiteral("O'Neil"));
    // This row has no category and no description; it shows up in the expected list as a null
    // QString.
    AddEntry(kind, car, QDate(2024, 3, 6), QStringLiteral("3.00"));
    // Same date, amount and text as the first row but for the van, so the results show that only
    // the vehicle passed to LoadFiltered is read.
    AddEntry(kind, van, QDate(2024, 3, 1), QStringLiteral("12.50"), fuel, QStringLiteral("Motor oil"));
    // Category ids exist only once the fixture has been added, so the category row's negative id
    // is replaced here by the id of Toll.
    if (filter.category.id < 0)
        filter.category.id = toll;

    const std::optional<FilteredRows> result =
        LoadFiltered(Database::main(), kind, car, filter, QLocale(locale));
    // An empty optional means the filter was refused; every filter in conditions_data must run.
    QVERIFY(result);
    QStringList got;
    for (const LedgerRow& r : result->rows)
        got << r.description;
    // QCOMPARE on the lists checks order as well as content; the expected lists follow the
    // fixture's date order.
    QCOMPARE(got, descriptions);
    QCOMPARE(result->total, total);
}

void TestLedgerFilter::unreadableAmountRunsNothing_data()
{
    AddLedgers();
    QTest::addColumn<QString>("comparison");
    QTest::addColumn<QString>("amount");
    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        const char* name = LedgerName(ledger);
        // Letters after the digits make the amount unreadable.
        QTest::addRow("%s letters", name) << ledger << "="
                                          << "12a";
        // A thousands separator is refused in a filter amount.
        QTest::addRow("%s thousands separator", name) << ledger << "="
                                                      << "1,012.5";
        // The comparison is not a known operator, so the filter is refused even though "1" reads
        // as a number.
        QTest::addRow("%s unknown operator", name) << ledger << "= 0 OR 1 ="
                                                   << "1";
    }
}

void TestLedgerFilter::unreadableAmountRunsNothing()
{
    QFETCH(Ledger, ledger);
    QFETCH(QString, comparison);
    QFETCH(QString, amount);
    LedgerFilter f;
    f.comparison = comparison;
    f.amount = amount;
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The check, the building of the statement and the loading all refuse the same filter.
    QVERIFY(!FilterAmountValid(f, english));
    QVERIFY(!FilterStatement(Kind(ledger), 1, f, english));
    // LoadFiltered gives an empty optional rather than rows loaded without the amount condition.
    QVERIFY(!LoadFiltered(Database::main(), Kind(ledger), 1, f, english));
}

QTEST_GUILESS_MAIN(TestLedgerFilter)
#include "test_ledger_filter.moc"
