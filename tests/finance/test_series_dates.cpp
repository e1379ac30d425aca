// The dates of a recurring expenditure: each occurrence counted from the start date, month ends
// and leap days, nothing on or after the end date.

#include <QtTest>

#include "finance/Series.h"

using Finance::Repeat;

// Lets Repeat be a test data column.
Q_DECLARE_METATYPE(Repeat)

class TestSeriesDates : public QObject
{
    Q_OBJECT

private slots:
    void dates_data();
    void dates();
};

// Each row lists every date expected before the end date, in order.
void TestSeriesDates::dates_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<Repeat>("repeat");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QList<QDate>>("dates");
    const auto d = [](int y, int m, int day) { return QDate(y, m, day); };
    // A day past a month's end falls back to its last day, but each occurrence is counted from the
    // start, so March returns to the 31st instead of staying at the 28th.
    QTest::newRow("monthly from the 31st")
        << d(2023, 1, 31) << Repeat::Monthly << d(2023, 6, 1)
        << QList<QDate>{d(2023, 1, 31), d(2023, 2, 28), d(2023, 3, 31), d(2023, 4, 30), d(2023, 5, 31)};
    QTest::newRow("monthly through leap February")
        << d(2024, 1, 30) << Repeat::Monthly << d(2024, 4, 30)
        << QList<QDate>{d(2024, 1, 30), d(2024, 2, 29), d(2024, 3, 30)};
    // From a leap day, common years get February 28 and 2028 gets the 29th again.
    QTest::newRow("yearly from a leap day")
        << d(2024, 2, 29) << Repeat::Yearly << d(2028, 3, 1)
        << QList<QDate>{d(2024, 2, 29), d(2025, 2, 28), d(2026, 2, 28), d(2027, 2, 28), d(2028, 2, 29)};
    QTest::newRow("daily to the next day")
        << d(2024, 5, 5) << Repeat::Daily << d(2024, 5, 6) << QList<QDate>{d(2024, 5, 5)};
    QTest::newRow("daily over a month end") << d(2024, 2, 28) << Repeat::Daily << d(2024, 3, 2)
                                            << QList<QDate>{d(2024, 2, 28), d(2024, 2, 29), d(2024, 3, 1)};
    // An end date on an occurrence, January 22, leaves that occurrence out.
    QTest::newRow("weekly, end on an occurrence")
        << d(2024, 1, 1) << Repeat::Weekly << d(2024, 1, 22)
        << QList<QDate>{d(2024, 1, 1), d(2024, 1, 8), d(2024, 1, 15)};
    // Fourteen-day steps run across a year end: December 20, then January 3 and 17.
    QTest::newRow("every 14 days") << d(2024, 12, 20) << Repeat::Every14Days << d(2025, 1, 18)
                                   << QList<QDate>{d(2024, 12, 20), d(2025, 1, 3), d(2025, 1, 17)};
    // An end on or before the start gives no dates, not even the start itself.
    QTest::newRow("end equal to start") << d(2024, 5, 5) << Repeat::Daily << d(2024, 5, 5) << QList<QDate>{};
    QTest::newRow("end before start") << d(2024, 5, 5) << Repeat::Monthly << d(2024, 1, 1) << QList<QDate>{};
}

void TestSeriesDates::dates()
{
    QFETCH(QDate, start);
    QFETCH(Repeat, repeat);
    QFETCH(QDate, end);
    QFETCH(QList<QDate>, dates);
    // The whole list is compared, order included.
    QCOMPARE(Finance::SeriesDates(start, repeat, end), dates);
}

QTEST_GUILESS_MAIN(TestSeriesDates)
#include "test_series_dates.moc"
