/*
 * Checks NiceScale, which turns a range of data into an axis with a step of 1, 2 or 5 times a
 * power of ten, a rounded minimum and maximum that enclose the data, and the decimals its labels
 * need. Each data row fixes the exact axis expected. The test function then checks properties that
 * hold for every row: the interval count stays within the limit, the label format matches the
 * decimals, the step has a nice mantissa, the minimum sits on a step, the data is enclosed, and
 * whole-only scales get a whole step.
 */
#include <QtTest>

#include "statistics/ChartScale.h"

using namespace Statistics;

class TestChartScale : public QObject
{
    Q_OBJECT

private slots:
    void niceScale_data();
    void niceScale();
};

void TestChartScale::niceScale_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<int>("maxIntervals");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("decimals");
    // Each row gives the range, whether steps must be whole and the most intervals, then the axis
    // expected. For 4.67 to 7.3 with eight intervals, a step of 0.5 from 4.5 to 7.5 gives six
    // intervals; with three allowed, a step of 2 from 4 to 8 gives two.
    QTest::newRow("0-4.2") << 0.0 << 4.2 << false << 8 << 0.0 << 5.0 << 1.0 << 0;
    QTest::newRow("4.67-7.3") << 4.67 << 7.3 << false << 8 << 4.5 << 7.5 << 0.5 << 1;
    QTest::newRow("4.67-7.3 few ticks") << 4.67 << 7.3 << false << 3 << 4.0 << 8.0 << 2.0 << 0;
    QTest::newRow("fractions") << 0.013 << 0.088 << false << 8 << 0.01 << 0.09 << 0.01 << 2;
    QTest::newRow("count 0-1") << 0.0 << 1.0 << true << 8 << 0.0 << 1.0 << 1.0 << 0;
    // A whole step cannot fall below 1, so a top of 1.1 lifts the maximum to 2.
    QTest::newRow("count 0-1.1") << 0.0 << 1.1 << true << 8 << 0.0 << 2.0 << 1.0 << 0;
    QTest::newRow("count 0-4.4") << 0.0 << 4.4 << true << 8 << 0.0 << 5.0 << 1.0 << 0;
    QTest::newRow("count 0-33") << 0.0 << 33.0 << true << 8 << 0.0 << 35.0 << 5.0 << 0;
    QTest::newRow("0-1") << 0.0 << 1.0 << false << 8 << 0.0 << 1.0 << 0.2 << 1;
    // An empty range at zero still gets an axis from 0 to 1, and a lone 6.5 is widened down to 0.
    QTest::newRow("0-0") << 0.0 << 0.0 << false << 8 << 0.0 << 1.0 << 0.2 << 1;
    QTest::newRow("count 0-0") << 0.0 << 0.0 << true << 8 << 0.0 << 1.0 << 1.0 << 0;
    QTest::newRow("one value") << 6.5 << 6.5 << false << 8 << 0.0 << 7.0 << 1.0 << 0;
    QTest::newRow("negative") << -33.0 << 0.0 << false << 8 << -35.0 << 0.0 << 5.0 << 0;
    QTest::newRow("both signs") << -2.2 << 1.2 << false << 8 << -2.5 << 1.5 << 0.5 << 1;
    QTest::newRow("one negative value") << -3.0 << -3.0 << false << 8 << -3.0 << 0.0 << 0.5 << 1;
    QTest::newRow("0-123456") << 0.0 << 123456.0 << false << 8 << 0.0 << 140000.0 << 20000.0 << 0;
    QTest::newRow("large count") << 0.0 << 123456.0 << true << 8 << 0.0 << 140000.0 << 20000.0 << 0;
    QTest::newRow("reversed") << 7.3 << 4.67 << false << 8 << 4.5 << 7.5 << 0.5 << 1;
    QTest::newRow("on a step") << 4.5 << 7.5 << false << 6 << 4.5 << 7.5 << 0.5 << 1;
}

void TestChartScale::niceScale()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(bool, whole);
    QFETCH(int, maxIntervals);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, step);
    QFETCH(int, decimals);
    const AxisScale scale = NiceScale(low, high, whole, maxIntervals);
    QCOMPARE(scale.min, min);
    QCOMPARE(scale.max, max);
    QCOMPARE(scale.step, step);
    QCOMPARE(scale.decimals, decimals);
    // For decimals 1 the format is "%.1f".
    QVERIFY(scale.intervals() <= maxIntervals);
    QCOMPARE(scale.labelFormat(), QStringLiteral("%.%1f").arg(decimals));
    // Every tick a whole number of steps, each a multiple of 1, 2 or 5 times a power of ten.
    const double exponent = std::floor(std::log10(scale.step));
    // For a step of 0.5, log10 floors to -1 and the mantissa is 5. For 20000 the exponent is 4 and
    // the mantissa is 2.
    const double mantissa = scale.step / std::pow(10.0, exponent);
    QVERIFY2(qFuzzyCompare(mantissa, 1.0) || qFuzzyCompare(mantissa, 2.0) || qFuzzyCompare(mantissa, 5.0),
             qPrintable(QString::number(scale.step)));
    // std::remainder rounds to the nearest multiple, so a minimum a hair either side of a step
    // still passes.
    QVERIFY(std::abs(std::remainder(scale.min, scale.step)) < 1e-9);
    // The minimum and maximum of low and high are used so that the reversed row is held to the
    // same bound.
    QVERIFY(scale.min <= std::min(low, high) && scale.max >= std::max(low, high));
    if (whole)
        QCOMPARE(scale.step, std::round(scale.step));
}

QTEST_GUILESS_MAIN(TestChartScale)
#include "test_chart_scale.moc"
