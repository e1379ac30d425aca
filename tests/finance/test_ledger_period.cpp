// The period of the selectors: a year alone, a month of a year (leap February), no year at all.

#include <QtTest>

#include "finance/LedgerPeriod.h"

class TestLedgerPeriod : public QObject
{
    Q_OBJECT

private slots:
    // Rows give a year and a month, with 0 meaning none, plus the validity and first and last day
    // expected for them.
    void period_data();
    void period();
};

// Month 0 means the whole year, and year 0 means no period at all. Without a year there are never
// dates, and a period is valid only if the month is 0 as well.
void TestLedgerPeriod::period_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::newRow("whole year") << 2023 << 0 << true << QDate(2023, 1, 1) << QDate(2023, 12, 31);
    QTest::newRow("leap February") << 2024 << 2 << true << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    QTest::newRow("common February") << 2023 << 2 << true << QDate(2023, 2, 1) << QDate(2023, 2, 28);
    // 2100 divides by 100 but not by 400, so its February has 28 days.
    QTest::newRow("century not leap") << 2100 << 2 << true << QDate(2100, 2, 1) << QDate(2100, 2, 28);
    QTest::newRow("April") << 2024 << 4 << true << QDate(2024, 4, 1) << QDate(2024, 4, 30);
    QTest::newRow("December") << 2024 << 12 << true << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    QTest::newRow("no year") << 0 << 0 << true << QDate() << QDate();
    // A month given without a year is invalid and still yields null dates for from and to.
    QTest::newRow("month without year") << 0 << 3 << false << QDate() << QDate();
}

void TestLedgerPeriod::period()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(bool, valid);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    const Finance::LedgerPeriod p{year, month};
    QCOMPARE(p.valid(), valid);
    // hasDates must agree with whether a start date is expected. The six rows with a year have
    // dates and the two year-0 rows do not.
    QCOMPARE(p.hasDates(), from.isValid());
    QCOMPARE(p.from(), from);
    QCOMPARE(p.to(), to);
}

QTEST_GUILESS_MAIN(TestLedgerPeriod)
#include "test_ledger_period.moc"
