// Deleting ledger rows: one row, one row of a series or the whole series; every repair link to a
// deleted row cleared and the others kept; incomes without series or links; and a failure part
// way leaving rows and links as they were.

#include <memory>

#include <QtTest>

#include "FinanceFixtures.h"
#include "TestSupport.h"
#include "finance/LedgerDelete.h"

using namespace Finance;

// Registers SeriesScope with the meta-type system so it can be a test data column and be fetched
// with QFETCH.
Q_DECLARE_METATYPE(SeriesScope)

namespace
{

// Reads the five link columns of one repair: a null column becomes an invalid QVariant and any
// other an int, so cleared links compare equal to QVariant(); a missing repair gives an empty
// list.
QVariantList repairLinks(int repair)
{
    QSqlQuery q =
        Exec(Database::main(), QStringLiteral("SELECT vid, vid2, vid3, vid4, vid5 FROM opravy WHERE id = ?"),
             {repair});
    QVariantList links;
    if (q.next())
        for (int i = 0; i < 5; ++i)
            links << (q.value(i).isNull() ? QVariant() : QVariant(q.value(i).toInt()));
    return links;
}

} // namespace

// Every test runs once per database shape from AddShapes, each in a freshly opened database
// holding one vehicle.
class TestLedgerDelete : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void expenditures_data();
    void expenditures();
    void incomeRowAlone();
    void failureKeepsRowsAndLinks();
    void missingRowDeletesNothing();

private:
    std::unique_ptr<TestEnvironment> m_env;
    int m_car = 0;
};

void TestLedgerDelete::init()
{
    m_env = OpenShapedDatabase();
    m_car = AddVehicle(QStringLiteral("Car"));
}

void TestLedgerDelete::cleanup()
{
    // The main connection is closed before the environment it was opened in is dropped.
    Database::main().close();
    m_env.reset();
}

void TestLedgerDelete::expenditures_data()
{
    QTest::addColumn<int>("target"); // index into the fixture's rows
    QTest::addColumn<SeriesScope>("scope");
    QTest::addColumn<QList<int>>("deleted"); // indexes
    // Rows: 0 single, 1-3 series A, 4-5 series B, 6 a stray row whose oid is 0.
    QTest::newRow("single") << 0 << SeriesScope::OnlyThis << QList<int>{0};
    QTest::newRow("single asked for its series") << 0 << SeriesScope::WholeSeries << QList<int>{0};
    QTest::newRow("one of a series") << 2 << SeriesScope::OnlyThis << QList<int>{2};
    QTest::newRow("whole series") << 2 << SeriesScope::WholeSeries << QList<int>{1, 2, 3};
    QTest::newRow("zero is no series") << 6 << SeriesScope::WholeSeries << QList<int>{6};
}

void TestLedgerDelete::expenditures()
{
    QFETCH(int, target);
    QFETCH(SeriesScope, scope);
    QFETCH(QList<int>, deleted);
    const LedgerKind& kind = ExpenditureKind();
    // Series ids written into the entries; series B spans two vehicles.
    const int seriesA = 41;
    const int seriesB = 42;
    // Row 5 belongs to this second vehicle while sharing series B with row 4.
    const int other = AddVehicle(QStringLiteral("Van"));
    QList<int> rows;
    rows << AddEntry(kind, m_car, QDate(2024, 1, 1), QStringLiteral("1.00"));
    for (int i = 0; i < 3; ++i)
        rows << AddEntry(kind, m_car, QDate(2024, 2 + i, 1), QStringLiteral("2.00"), 0, QString(), seriesA);
    rows << AddEntry(kind, m_car, QDate(2024, 1, 2), QStringLiteral("3.00"), 0, QString(), seriesB);
    rows << AddEntry(kind, other, QDate(2024, 1, 3), QStringLiteral("3.00"), 0, QString(), seriesB);
    rows << AddEntry(kind, m_car, QDate(2024, 1, 4), QStringLiteral("4.00"));
    {
        Transaction tx(Database::main());
        // Only row 6 gets oid 0, set directly in the table and committed; the "zero is no series"
        // case expects it to be deleted alone.
        Exec(Database::main(), QStringLiteral("UPDATE vydaje SET oid = 0 WHERE id = ?"), {rows[6]});
        tx.commit();
    }
    // Links in every column, to deleted and kept rows alike.
    const int r1 = AddRepair(m_car, {rows[0], rows[1], rows[2], rows[3], rows[4]});
    // r2 has a null in its second column, which must stay null, and links row 6 and both rows of
    // series B.
    const int r2 = AddRepair(m_car, {rows[3], QVariant(), rows[2], rows[6], rows[5]});

    QList<int> expectedIds;
    for (int i : deleted)
        expectedIds << rows[i];
    QList<int> got = DeleteEntry(Database::main(), kind, rows[target], scope);
    // DeleteEntry returns the ids it deleted; they are sorted so the order it returns them in does
    // not matter.
    std::sort(got.begin(), got.end());
    QCOMPARE(got, expectedIds);

    // Every row is checked: those listed in deleted are gone and all others remain.
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(RowCount(QStringLiteral("vydaje"), QStringLiteral("id = ?"), {rows[i]}),
                 deleted.contains(i) ? 0 : 1);
    // Each link to a deleted id becomes null and the others stay; e.g. for "whole series" r1
    // becomes rows[0], null, null, null, rows[4] and r2 becomes null, null, null, rows[6],
    // rows[5].
    const auto expectLinks = [&](const QVariantList& before) {
        QVariantList after;
        for (const QVariant& v : before)
            after << (v.isValid() && expectedIds.contains(v.toInt()) ? QVariant() : v);
        return after;
    };
    QCOMPARE(repairLinks(r1), expectLinks({rows[0], rows[1], rows[2], rows[3], rows[4]}));
    QCOMPARE(repairLinks(r2), expectLinks({rows[3], QVariant(), rows[2], rows[6], rows[5]}));
}

void TestLedgerDelete::incomeRowAlone()
{
    const LedgerKind& kind = IncomeKind();
    const int keep = AddEntry(kind, m_car, QDate(2024, 1, 1), QStringLiteral("1.00"));
    const int gone = AddEntry(kind, m_car, QDate(2024, 1, 1), QStringLiteral("1.00"));
    // An expenditure with the income's id, linked from a repair, is no concern of incomes.
    const int expenditure = AddEntry(ExpenditureKind(), m_car, QDate(2024, 1, 1), QStringLiteral("1.00"));
    const int repair = AddRepair(m_car, {expenditure, QVariant(), QVariant(), QVariant(), QVariant()});
    // Incomes have no series, so WholeSeries still deletes only the one row.
    QVERIFY(!SeriesOf(Database::main(), kind, gone));
    QCOMPARE(DeleteEntry(Database::main(), kind, gone, SeriesScope::WholeSeries), QList<int>{gone});
    QCOMPARE(RowCount(QStringLiteral("prijmy")), 1);
    QCOMPARE(RowCount(QStringLiteral("prijmy"), QStringLiteral("id = ?"), {keep}), 1);
    // The repair's link to the expenditure is left as it was.
    QCOMPARE(repairLinks(repair).first(), QVariant(expenditure));
}

void TestLedgerDelete::failureKeepsRowsAndLinks()
{
    const LedgerKind& kind = ExpenditureKind();
    // Both rows share series 7, so deleting the whole series reaches the locked one.
    const int first =
        AddEntry(kind, m_car, QDate(2024, 1, 1), QStringLiteral("1.00"), 0, QStringLiteral("a"), 7);
    const int locked =
        AddEntry(kind, m_car, QDate(2024, 2, 1), QStringLiteral("1.00"), 0, QStringLiteral("locked"), 7);
    const int repair = AddRepair(m_car, {first, locked, QVariant(), QVariant(), QVariant()});
    // The engine refuses to delete the second row once the links are already cleared.
    Exec(Database::main(), QStringLiteral("CREATE TRIGGER vydaje_locked FOR vydaje BEFORE DELETE AS "
                                          "DECLARE x INTEGER; BEGIN IF (OLD.popis = 'locked') THEN "
                                          "x = CAST('not a number' AS INTEGER); END"));
    // Deleting the series must throw DatabaseError, leave no transaction open, and keep both rows
    // and every repair link as they were.
    QVERIFY_THROWS_EXCEPTION(DatabaseError,
                             DeleteEntry(Database::main(), kind, first, SeriesScope::WholeSeries));
    QVERIFY(!Database::main().inTransaction());
    QCOMPARE(RowCount(QStringLiteral("vydaje"), QStringLiteral("oid = 7")), 2);
    QCOMPARE(repairLinks(repair), (QVariantList{first, locked, QVariant(), QVariant(), QVariant()}));
}

void TestLedgerDelete::missingRowDeletesNothing()
{
    const int row = AddEntry(ExpenditureKind(), m_car, QDate(2024, 1, 1), QStringLiteral("1.00"));
    // With one row in vydaje, row + 100 names no row; DeleteEntry must return an empty list and
    // delete nothing.
    QVERIFY(DeleteEntry(Database::main(), ExpenditureKind(), row + 100, SeriesScope::WholeSeries).isEmpty());
    QCOMPARE(RowCount(QStringLiteral("vydaje")), 1);
}

// Runs without a GUI application, since only the database is exercised.
QTEST_GUILESS_MAIN(TestLedgerDelete)
#include "test_ledger_delete.moc"
