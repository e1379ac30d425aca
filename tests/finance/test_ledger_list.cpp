// The list page of both ledgers: the period with leap February, the category selector keeping
// rows without a category under "all", exact sums beyond single precision and eight digits, the
// expenditures' incomes line, the years, and amounts reaching decimal(8,2) exactly.

#include <memory>

#include <QtTest>

#include "FinanceFixtures.h"
#include "TestSupport.h"
#include "finance/LedgerList.h"

using namespace Finance;

// Loads ledger lists straight from a shaped database, for two vehicles; rows of the second vehicle
// must never show in the first vehicle's list.
class TestLedgerList : public QObject
{
    Q_OBJECT

private slots:
    // Every test runs once for each row AddShapes adds; the tests that take a ledger add their own
    // ledger rows on top.
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void emptyVehicle_data() { ledgers(); }
    void emptyVehicle();
    void period_data();
    void period();
    void categorySelection_data() { ledgers(); }
    void categorySelection();
    void exactSums_data() { ledgers(); }
    void exactSums();
    void incomesOfPeriodWhateverCategory();
    void years_data() { ledgers(); }
    void years();
    void amountsReachDecimalColumnExactly_data();
    void amountsReachDecimalColumnExactly();

private:
    // Adds the ledger column and its rows for the tests whose data functions call it.
    static void ledgers()
    {
        AddLedgers();
        AddLedgerRows();
    }
    std::unique_ptr<TestEnvironment> m_env;
    int m_vehicle = 0;
    // Second vehicle, whose rows must stay out of m_vehicle's lists, totals and years.
    int m_other = 0;
};

void TestLedgerList::init()
{
    m_env = OpenShapedDatabase();
    m_vehicle = AddVehicle(QStringLiteral("Car"));
    m_other = AddVehicle(QStringLiteral("Van"));
}

void TestLedgerList::cleanup()
{
    // The connection is closed before the environment holding the database goes away.
    Database::main().close();
    m_env.reset();
}

// Only the other vehicle has a row. The list must be empty with a zero total, and it carries
// incomes only for kinds that show incomes and a balance, and then at zero.
void TestLedgerList::emptyVehicle()
{
    QFETCH(Ledger, ledger);
    const LedgerKind& kind = Kind(ledger);
    AddEntry(kind, m_other, QDate(2024, 1, 5), QStringLiteral("10.00"));
    const LedgerList list = LoadList(Database::main(), kind, m_vehicle, {});
    QVERIFY(list.rows.isEmpty());
    QCOMPARE(list.total, 0);
    // has_value must match the kind's flag exactly, so incomes are neither missing nor added.
    QCOMPARE(list.incomes.has_value(), kind.showsIncomesAndBalance);
    if (list.incomes) {
        QCOMPARE(*list.incomes, 0);
        QCOMPARE(*list.balance(), 0);
    }
}

// Month 0 means the whole year and year 0 means no year filter. From the amounts in period:
// February 2024 gives 1.00+2.00=300 cents, 2024 adds 4.00 for 700, and with no year 0.01 more
// gives 701. The other vehicle's 50.00 never counts.
void TestLedgerList::period_data()
{
    AddLedgers();
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QList<QDate>>("dates");
    QTest::addColumn<qint64>("total");
    const QList<QDate> all{QDate(2023, 12, 31), QDate(2024, 2, 28), QDate(2024, 2, 29), QDate(2024, 3, 1)};
    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        const char* name = LedgerName(ledger);
        QTest::addRow("%s leap February", name)
            << ledger << 2024 << 2 << QList<QDate>{all[1], all[2]} << qint64(300);
        QTest::addRow("%s year", name) << ledger << 2024 << 0 << all.mid(1) << qint64(700);
        QTest::addRow("%s no year", name) << ledger << 0 << 0 << all << qint64(701);
        // January 2024 has no row, so the total is zero and the list empty.
        QTest::addRow("%s empty month", name) << ledger << 2024 << 1 << QList<QDate>{} << qint64(0);
    }
}

void TestLedgerList::period()
{
    QFETCH(Ledger, ledger);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QList<QDate>, dates);
    QFETCH(qint64, total);
    const LedgerKind& kind = Kind(ledger);
    // Added out of order: the list comes by date.
    AddEntry(kind, m_vehicle, QDate(2024, 3, 1), QStringLiteral("4.00"));
    AddEntry(kind, m_vehicle, QDate(2024, 2, 29), QStringLiteral("2.00"));
    AddEntry(kind, m_vehicle, QDate(2023, 12, 31), QStringLiteral("0.01"));
    AddEntry(kind, m_vehicle, QDate(2024, 2, 28), QStringLiteral("1.00"));
    AddEntry(kind, m_other, QDate(2024, 2, 29), QStringLiteral("50.00"));

    // Category 0 goes with the period here; none of these rows has a category.
    const LedgerList list = LoadList(Database::main(), kind, m_vehicle, {0, {year, month}});
    QList<QDate> got;
    Cents sum = 0;
    for (const LedgerRow& r : list.rows) {
        got << r.date;
        sum += r.amount;
    }
    QCOMPARE(got, dates);
    QCOMPARE(list.total, total);
    // The total must equal the sum of the rows returned, so nothing is summed outside the filter.
    QCOMPARE(sum, list.total);
}

// Four rows total 10.00+3.50+1.25+2.00, 1675 cents. The unfiltered list must keep the row without
// a category and the one whose category was deleted.
void TestLedgerList::categorySelection()
{
    QFETCH(Ledger, ledger);
    const LedgerKind& kind = Kind(ledger);
    const int fuel = AddCategory(kind, QStringLiteral("Fuel"));
    const int toll = AddCategory(kind, QStringLiteral("Toll"));
    const int gone = AddCategory(kind, QStringLiteral("Gone"));
    AddEntry(kind, m_vehicle, QDate(2024, 1, 1), QStringLiteral("10.00"), fuel, QStringLiteral("petrol"));
    AddEntry(kind, m_vehicle, QDate(2024, 1, 2), QStringLiteral("3.50"), toll, QStringLiteral("D1"));
    const int loose = AddEntry(kind, m_vehicle, QDate(2024, 1, 3), QStringLiteral("1.25"));
    const int orphan = AddEntry(kind, m_vehicle, QDate(2024, 1, 4), QStringLiteral("2.00"), gone);
    {
        // A category removed behind the row's back, as an upgraded database without links allows.
        Transaction tx(Database::main());
        Exec(Database::main(), QStringLiteral("UPDATE %1 SET typ = NULL WHERE id = ?").arg(kind.table),
             {orphan});
        Exec(Database::main(), QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(kind.categoryTable), {gone});
        tx.commit();
    }

    const LedgerList all = LoadList(Database::main(), kind, m_vehicle, {});
    QCOMPARE(all.rows.size(), 4);
    QCOMPARE(all.total, 1675);
    QCOMPARE(all.rows.at(0).category, QStringLiteral("Fuel"));
    QCOMPARE(all.rows.at(0).categoryId, fuel);
    // Rows come by date, so index 2 is the 1/3 row added without a category.
    QCOMPARE(all.rows.at(2).id, loose);
    QVERIFY(all.rows.at(2).category.isEmpty());
    // A row without a category reads as an empty name and id 0.
    QCOMPARE(all.rows.at(2).categoryId, 0);

    // Filtering by toll and January 2024 leaves only the 3.50 row.
    const LedgerList tolls = LoadList(Database::main(), kind, m_vehicle, {toll, {2024, 1}});
    QCOMPARE(tolls.rows.size(), 1);
    QCOMPARE(tolls.rows.at(0).description, QStringLiteral("D1"));
    QCOMPARE(tolls.rows.at(0).amount, 350);
    QCOMPARE(tolls.total, 350);
}

void TestLedgerList::exactSums()
{
    QFETCH(Ledger, ledger);
    const LedgerKind& kind = Kind(ledger);
    // Three of the largest amounts and two that single precision or a naive cut turns wrong.
    for (int i = 0; i < 3; ++i)
        AddEntry(kind, m_vehicle, QDate(2024, 5, 1 + i), QStringLiteral("999999.99"));
    AddEntry(kind, m_vehicle, QDate(2024, 5, 10), QStringLiteral("0.29"));
    AddEntry(kind, m_vehicle, QDate(2024, 5, 11), QStringLiteral("1.15"));
    const LedgerList list = LoadList(Database::main(), kind, m_vehicle, {});
    // Three times 99999999 cents is 299999997; with 29 and 115 that makes 300000141, more than
    // single precision holds exactly.
    QCOMPARE(list.total, Cents(299999997 + 29 + 115));
    QCOMPARE(FormatAmount(list.total, QLocale(QLocale::English, QLocale::UnitedStates)),
             QStringLiteral("3,000,001.41"));
    // By date, rows 3 and 4 are the 5/10 and 5/11 entries.
    QCOMPARE(list.rows.at(3).amount, 29);
    QCOMPARE(list.rows.at(4).amount, 115);
}

// An expenditure list carries the same vehicle's incomes for its period, whatever category filter
// the expenditures use.
void TestLedgerList::incomesOfPeriodWhateverCategory()
{
    const LedgerKind& exp = ExpenditureKind();
    const LedgerKind& inc = IncomeKind();
    const int fuel = AddCategory(exp, QStringLiteral("Fuel"));
    const int rent = AddCategory(inc, QStringLiteral("Rent"));
    AddEntry(exp, m_vehicle, QDate(2024, 6, 1), QStringLiteral("100.10"), fuel);
    AddEntry(exp, m_vehicle, QDate(2024, 6, 2), QStringLiteral("5.00"));
    AddEntry(inc, m_vehicle, QDate(2024, 6, 3), QStringLiteral("1000000.00"), rent);
    AddEntry(inc, m_vehicle, QDate(2024, 6, 4), QStringLiteral("0.01"));
    AddEntry(inc, m_vehicle, QDate(2024, 7, 1), QStringLiteral("7.00"), rent);
    AddEntry(inc, m_other, QDate(2024, 6, 5), QStringLiteral("9.00"));

    // The fuel filter keeps 100.10 and drops the uncategorised 5.00, while June incomes still add
    // 1000000.00+0.01=100000001 cents. July's 7.00 and the other vehicle's 9.00 stay out.
    const LedgerList june = LoadList(Database::main(), exp, m_vehicle, {fuel, {2024, 6}});
    QCOMPARE(june.total, 10010);
    QCOMPARE(*june.incomes, Cents(100000001));
    QCOMPARE(*june.balance(), Cents(100000001 - 10010));
    // Without a period, July's 7.00 joins the incomes: 100000001+700=100000701.
    QCOMPARE(LoadList(Database::main(), exp, m_vehicle, {}).incomes, std::optional<Cents>(100000701));
}

// Years are distinct and newest first, for this vehicle only: 2022's two rows give one entry, and
// the other vehicle's 2019 is absent.
void TestLedgerList::years()
{
    QFETCH(Ledger, ledger);
    const LedgerKind& kind = Kind(ledger);
    AddEntry(kind, m_vehicle, QDate(2022, 3, 1), QStringLiteral("1.00"));
    AddEntry(kind, m_vehicle, QDate(2024, 3, 1), QStringLiteral("1.00"));
    AddEntry(kind, m_vehicle, QDate(2022, 12, 31), QStringLiteral("1.00"));
    AddEntry(kind, m_other, QDate(2019, 3, 1), QStringLiteral("1.00"));
    QCOMPARE(ReadYears(Database::main(), kind, m_vehicle), (QList<int>{2024, 2022}));
}

void TestLedgerList::amountsReachDecimalColumnExactly_data()
{
    AddLedgers();
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("cents");
    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        const char* name = LedgerName(ledger);
        QTest::addRow("%s 0.29", name) << ledger << "0.29" << qint64(29);
        QTest::addRow("%s 1.15", name) << ledger << "1.15" << qint64(115);
        QTest::addRow("%s 999999.99", name) << ledger << "999999.99" << qint64(99999999);
        QTest::addRow("%s 0.00", name) << ledger << "0.00" << qint64(0);
    }
}

// Typed text is read into cents, written back as decimal text, then checked in three ways: the
// parsed cents, an exact match against the engine's literal, and the cents the list reads back.
void TestLedgerList::amountsReachDecimalColumnExactly()
{
    QFETCH(Ledger, ledger);
    QFETCH(QString, typed);
    QFETCH(qint64, cents);
    const LedgerKind& kind = Kind(ledger);
    const std::optional<Cents> amount =
        ReadTypedAmount(typed, QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(amount, std::optional<Cents>(cents));
    const int id = AddEntry(kind, m_vehicle, QDate(2024, 1, 1), DecimalText(*amount));
    // Compared on the engine with an exact literal, so no reading back can hide a cent.
    QCOMPARE(
        Scalar(Database::main(),
               QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = ? AND cena = %2").arg(kind.table, typed),
               {id})
            .toInt(),
        1);
    QCOMPARE(LoadList(Database::main(), kind, m_vehicle, {}).rows.at(0).amount, cents);
}

QTEST_GUILESS_MAIN(TestLedgerList)
#include "test_ledger_list.moc"
