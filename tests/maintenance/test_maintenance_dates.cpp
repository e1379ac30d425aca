// The calendar and odometer steps of repeating items: clamped month ends, leap years, stepping
// from the previous result, and the whole-step odometer catch-up.

#include <QtTest>

#include "maintenance/MaintenanceDates.h"

using namespace Maintenance;

class TestMaintenanceDates : public QObject
{
    Q_OBJECT

private slots:
    void addMonths_data();
    void addMonths();
    void advanceDate_data();
    void advanceDate();
    void advanceOdometer_data();
    void advanceOdometer();
};

void TestMaintenanceDates::addMonths_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("31 Jan + 1, leap year") << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 29);
    QTest::newRow("31 Jan + 1") << QDate(2025, 1, 31) << 1 << QDate(2025, 2, 28);
    QTest::newRow("29 Feb + 12") << QDate(2024, 2, 29) << 12 << QDate(2025, 2, 28);
    QTest::newRow("29 Feb + 48") << QDate(2024, 2, 29) << 48 << QDate(2028, 2, 29);
    QTest::newRow("31 Mar + 1") << QDate(2025, 3, 31) << 1 << QDate(2025, 4, 30);
    QTest::newRow("zero") << QDate(2025, 3, 31) << 0 << QDate(2025, 3, 31);
}

void TestMaintenanceDates::addMonths()
{
    QFETCH(QDate, date);
    QFETCH(int, months);
    QFETCH(QDate, expected);
    QCOMPARE(addMonthsClamped(date, months), expected);
}

void TestMaintenanceDates::advanceDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("months");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("12 months twice") << QDate(2023, 3, 15) << 12 << QDate(2024, 6, 1) << QDate(2025, 3, 15);
    QTest::newRow("steps from the clamped day")
        << QDate(2024, 1, 31) << 1 << QDate(2024, 3, 15) << QDate(2024, 3, 29);
    QTest::newRow("today itself stays") << QDate(2024, 6, 1) << 6 << QDate(2024, 6, 1) << QDate(2024, 6, 1);
    QTest::newRow("lands on today") << QDate(2023, 12, 1) << 6 << QDate(2024, 6, 1) << QDate(2024, 6, 1);
    QTest::newRow("future stays") << QDate(2030, 1, 1) << 6 << QDate(2024, 6, 1) << QDate(2030, 1, 1);
    QTest::newRow("no months, no step") << QDate(2020, 1, 1) << 0 << QDate(2024, 6, 1) << QDate(2020, 1, 1);
    QTest::newRow("null date") << QDate() << 6 << QDate(2024, 6, 1) << QDate();
}

void TestMaintenanceDates::advanceDate()
{
    QFETCH(QDate, date);
    QFETCH(int, months);
    QFETCH(QDate, today);
    QFETCH(QDate, expected);
    QCOMPARE(advanceUntilNotBefore(date, months, today), expected);
}

void TestMaintenanceDates::advanceOdometer_data()
{
    QTest::addColumn<qint64>("alert");
    QTest::addColumn<qint64>("current");
    QTest::addColumn<qint64>("km");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("several steps") << qint64(5000) << qint64(27300) << qint64(10000) << qint64(35000);
    QTest::newRow("gap below one step") << qint64(20000) << qint64(27300) << qint64(10000) << qint64(30000);
    QTest::newRow("whole steps land on current")
        << qint64(7300) << qint64(27300) << qint64(10000) << qint64(27300);
    QTest::newRow("alert equals current") << qint64(27300) << qint64(27300) << qint64(10000) << qint64(27300);
    QTest::newRow("alert above current") << qint64(40000) << qint64(27300) << qint64(10000) << qint64(40000);
    QTest::newRow("no km") << qint64(5000) << qint64(27300) << qint64(0) << qint64(5000);
    QTest::newRow("beyond 32 bits") << qint64(1) << qint64(2147483647) << qint64(2147483647)
                                    << qint64(2147483648);
}

void TestMaintenanceDates::advanceOdometer()
{
    QFETCH(qint64, alert);
    QFETCH(qint64, current);
    QFETCH(qint64, km);
    QFETCH(qint64, expected);
    QCOMPARE(Maintenance::advanceOdometer(alert, current, km), expected);
}

QTEST_GUILESS_MAIN(TestMaintenanceDates)
#include "test_maintenance_dates.moc"
