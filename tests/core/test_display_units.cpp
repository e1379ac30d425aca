/*
 * Checks how stored litres, kilometres and l/100 km are turned into shown text and numbers, and
 * back again. SetDisplayUnits picks a unit by index and sets one shared current set of factors and
 * a label. The Format*, Convert*, Shown* and *FromShown functions then read that set, and the text
 * functions also read QLocale's default. Both the unit and the default locale are process-wide, so
 * every test sets them before each call. cleanup puts them back after each row, so no row depends
 * on the one before.
 */
#include <QLocale>
#include <QTest>

#include "core/DisplayUnits.h"

namespace
{
const QString nbsp = QStringLiteral("\u00A0"); // the Czech thousands separator
}

class TestDisplayUnits : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // QLocale::setDefault is global, so without this reset a Czech row would leave comma
        // decimals for the rows and tests that follow.
        QLocale::setDefault(QLocale::c());
        SetDisplayUnits(0);
    }

    void factors_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("constant");
        QTest::addColumn<double>("volume");
        QTest::addColumn<double>("distance");
        QTest::addColumn<QString>("label");
        // Unit 0 uses the factor 1 everywhere, so its conversions return the stored figures
        // unchanged.
        QTest::newRow("l/100 km") << 0 << 1.0 << 1.0 << 1.0 << "l/100 km";
        QTest::newRow("UK") << 1 << 282.4809363 << 0.2199692483 << 0.6213711922 << "MPG (UK)";
        QTest::newRow("US") << 2 << 235.21458 << 0.2641720524 << 0.6213711922 << "MPG (US)";
        // An index outside 0–2 falls back to the l/100 km set, not to the last one chosen.
        QTest::newRow("unknown index is l/100 km") << 7 << 1.0 << 1.0 << 1.0 << "l/100 km";
    }
    void factors()
    {
        QFETCH(int, unit);
        // Switching to US first means rows 0 and 7 only pass if choosing them overwrites the US
        // constant, both factors and the label. The UK row only passes if it overwrites the US
        // volume factor and constant.
        SetDisplayUnits(2); // a change from another unit must replace every factor
        SetDisplayUnits(unit);
        const DisplayUnitSet& units = CurrentDisplayUnits();
        QTEST(units.consumptionConstant, "constant");
        QTEST(units.volumeFactor, "volume");
        QTEST(units.distanceFactor, "distance");
        QTEST(units.consumptionLabel, "label");
        // The free function must give the same label as the chosen set's field.
        QTEST(ConsumptionUnitLabel(), "label");
    }

    void formats_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("what");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Consumption: two fixed decimals, no thousands separator, " - " for none.
        QTest::newRow("l/100 km point") << "en_US" << 0 << "consumption" << 6.5 << "6.50";
        // In every consumption row the shown figure is the mpg value. For example, UK 6.5 l/100 km
        // becomes 282.4809363 / 6.5 = 43.4586…, which is "43.46".
        QTest::newRow("l/100 km comma") << "cs_CZ" << 0 << "consumption" << 6.5 << "6,50";
        QTest::newRow("UK point") << "en_US" << 1 << "consumption" << 6.5 << "43.46";
        QTest::newRow("UK comma") << "cs_CZ" << 1 << "consumption" << 6.5 << "43,46";
        QTest::newRow("US point") << "en_US" << 2 << "consumption" << 6.5 << "36.19";
        QTest::newRow("US comma") << "cs_CZ" << 2 << "consumption" << 6.5 << "36,19";
        // Consumption never groups thousands, even in a point locale: 1234.5 gives "1234.50", not
        // "1,234.50".
        QTest::newRow("no group separator") << "en_US" << 0 << "consumption" << 1234.5 << "1234.50";
        QTest::newRow("zero is none") << "en_US" << 0 << "consumption" << 0.0 << " - ";
        // Negative input gives the same " - " as zero, in every unit.
        QTest::newRow("negative is none") << "cs_CZ" << 1 << "consumption" << -3.0 << " - ";
        // Distance: number format, 0 decimals in km, 2 in miles.
        QTest::newRow("km point") << "en_US" << 0 << "distance" << 1234.4 << "1,234";
        QTest::newRow("km comma") << "cs_CZ" << 0 << "distance" << 1234.4 << "1" + nbsp + "234";
        // Kilometres have no decimals, and a half rounds up: 1234.5 gives "1,235".
        QTest::newRow("km rounds") << "en_US" << 0 << "distance" << 1234.5 << "1,235";
        // 1234.4 km × 0.6213711922 = 767.0206… miles, shown with two decimals as "767.02". The US
        // row uses the same distance factor.
        QTest::newRow("miles UK point") << "en_US" << 1 << "distance" << 1234.4 << "767.02";
        QTest::newRow("miles US comma") << "cs_CZ" << 2 << "distance" << 1234.4 << "767,02";
        // 100000 × 0.6213711922 = 62137.11922, so miles are grouped as well as given two decimals.
        QTest::newRow("miles with thousands") << "en_US" << 1 << "distance" << 100000.0 << "62,137.12";
        // Nine whole digits are written out in full with separators, never as an exponent.
        QTest::newRow("nine digits in full") << "en_US" << 0 << "distance" << 123456789.0 << "123,456,789";
        QTest::newRow("8 digits still fixed") << "en_US" << 0 << "distance" << 99999999.0 << "99,999,999";
        QTest::newRow("miles keep their decimals above a million")
            << "en_US" << 1 << "distance" << 16093440.0 << "10,000,000.00";
        QTest::newRow("miles, eight whole digits")
            << "en_US" << 1 << "distance" << 20000000.0 << "12,427,423.84";
        QTest::newRow("litres above a million") << "en_US" << 0 << "volume" << 1234567.89 << "1,234,567.89";
        // Volume: number format, 2 decimals.
        QTest::newRow("litres point") << "en_US" << 0 << "volume" << 45.678 << "45.68";
        // Volumes keep two decimals and group thousands, so the Czech row gets both the no-break
        // space and the comma.
        QTest::newRow("litres comma") << "cs_CZ" << 0 << "volume" << 1500.0 << "1" + nbsp + "500,00";
        // 10 litres × 0.2199692483 = 2.1997 UK gallons, which is "2.20". In US gallons, 10 ×
        // 0.2641720524 = 2.6417, which is "2.64".
        QTest::newRow("UK gallons") << "en_US" << 1 << "volume" << 10.0 << "2.20";
        QTest::newRow("US gallons comma") << "cs_CZ" << 2 << "volume" << 10.0 << "2,64";
    }
    void formats()
    {
        QFETCH(QString, locale);
        QFETCH(int, unit);
        QFETCH(QString, what);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(locale));
        SetDisplayUnits(unit);
        QString got;
        // "what" picks the function to call, and anything other than consumption or distance goes
        // to FormatVolume.
        if (what == QLatin1String("consumption"))
            got = FormatConsumption(value);
        else if (what == QLatin1String("distance"))
            got = FormatDistance(value);
        else
            got = FormatVolume(value);
        QTEST(got, "expected");
    }

    // The figures below a thousand take a shorter way than the locale's own formatting; both must
    // give the same text in every kind of locale, and after the default locale changes.
    void smallFiguresAsTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("point") << "en_US";
        QTest::newRow("comma") << "cs_CZ";
        QTest::newRow("minus sign U+2212") << "sv_SE";
        QTest::newRow("Arabic digits") << "ar_EG";
        QTest::newRow("Persian digits and separator") << "fa_IR";
        QTest::newRow("Bengali digits") << "bn_BD";
    }
    void smallFiguresAsTheLocale()
    {
        QFETCH(QString, locale);
        // Formats once under en_US and then under the tested locale, so the comparisons below run
        // after both a change of default locale and a repeat of the same one.
        for (const QString& before : {QStringLiteral("en_US"), locale}) {
            QLocale::setDefault(QLocale(before)); // the symbols the last figures saw
            FormatNumber(1.5, 2);
        }
        QLocale::setDefault(QLocale(locale));
        // The expected text comes from QLocale::toString on a value already rounded by
        // RoundDecimals. So this test checks only the text, not the rounding.
        const QLocale shown(locale);
        // The values take in the rounding edges and the crossing of a thousand. For example,
        // 999.996 at 2 decimals becomes 1000.00 and gains a group separator, while 999.994 stays
        // below a thousand.
        for (const double value : {0.0, 0.004, 0.005, 0.015, 1.005, 6.5, 42.125, 99.995, 999.994, 999.996,
                                   -0.5, -12.34, -999.4, 1234.5}) {
            for (const int decimals : {0, 2, 3}) {
                QCOMPARE(FormatNumber(value, decimals),
                         shown.toString(RoundDecimals(value, decimals), 'f', decimals));
            }
            // Consumption is compared with a copy of the locale that has group separators turned
            // off, since consumption is shown without them.
            QLocale plain = shown;
            plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
            // Zero and negative values are skipped here, because FormatConsumption shows them as "
            // - ".
            if (value > 0)
                QCOMPARE(FormatConsumption(value), plain.toString(RoundDecimals(value, 2), 'f', 2));
        }
    }

    // Amounts, volumes, prices and distances as shown and exported: never in exponent form, and a
    // stored decimal rounded half away from zero as the decimal it is, not as its binary double.
    void numbers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        const QString number = QStringLiteral("number"); // FormatNumber
        const QString fixed = QStringLiteral("fixed");
        const QString general = QStringLiteral("general");
        // Each "number" row checks the grouped fixed form from eight whole digits up to twelve. In
        // every one all the decimals asked for are kept.
        QTest::newRow("10^8") << number << "en_US" << 1e8 << 2 << "100,000,000.00";
        QTest::newRow("1.2e8 total") << number << "en_US" << 121218951.23 << 2 << "121,218,951.23";
        QTest::newRow("1.2e8 total Czech")
            << number << "cs_CZ" << 121218951.23 << 2 << "121" + nbsp + "218" + nbsp + "951,23";
        QTest::newRow("10^9 half") << number << "en_US" << 1000000000.5 << 2 << "1,000,000,000.50";
        QTest::newRow("10^10") << number << "cs_CZ" << 98765432109.87 << 2
                               << "98" + nbsp + "765" + nbsp + "432" + nbsp + "109,87";
        QTest::newRow("10^11") << number << "en_US" << 123456789012.34 << 2 << "123,456,789,012.34";
        QTest::newRow("10^12") << number << "en_US" << 999999999999.99 << 2 << "999,999,999,999.99";
        QTest::newRow("10^12 whole") << number << "en_US" << 1e12 << 0 << "1,000,000,000,000";
        QTest::newRow("negative 1.2e8") << number << "en_US" << -121218951.23 << 2 << "-121,218,951.23";
        // Money keeps its cents at any size: no digit a user reads is cut to a number of
        // significant digits.
        QTest::newRow("below a million") << number << "en_US" << 999999.99 << 2 << "999,999.99";
        QTest::newRow("a million") << number << "en_US" << 1004199.99 << 2 << "1,004,199.99";
        QTest::newRow("a million, last cent odd") << number << "en_US" << 1234567.89 << 2 << "1,234,567.89";
        QTest::newRow("ten million") << number << "en_US" << 12345678.91 << 2 << "12,345,678.91";
        QTest::newRow("ten million Czech")
            << number << "cs_CZ" << 94004553.6 << 2 << "94" + nbsp + "004" + nbsp + "553,60";
        QTest::newRow("a hundred million") << number << "en_US" << 123456789.12 << 2 << "123,456,789.12";
        QTest::newRow("negative million") << number << "en_US" << -1004199.99 << 2 << "-1,004,199.99";
        QTest::newRow("negative ten million Czech")
            << number << "cs_CZ" << -12345678.91 << 2 << "-12" + nbsp + "345" + nbsp + "678,91";
        QTest::newRow("sum above a million")
            << number << "en_US" << 1004199.99 + 93000353.61 << 2 << "94,004,553.60";
        QTest::newRow("price of three decimals") << number << "en_US" << 1234567.891 << 3 << "1,234,567.891";
        // The double nearest 37.275 lies just below it, so rounding that binary value would give
        // 37.27. "37.28" shows the stored decimal is rounded half away from zero.
        QTest::newRow("37.275 up") << number << "en_US" << 37.275 << 2 << "37.28";
        QTest::newRow("37.275 up Czech") << number << "cs_CZ" << 37.275 << 2 << "37,28";
        QTest::newRow("34.315 up") << number << "en_US" << 34.315 << 2 << "34.32";
        QTest::newRow("0.125 up") << number << "en_US" << 0.125 << 2 << "0.13";
        // 2.675 and 1.005 are common cases whose doubles lie just under the half. Here they must
        // still round up, to 2,68 and 1.01.
        QTest::newRow("2.675 up") << number << "cs_CZ" << 2.675 << 2 << "2,68";
        QTest::newRow("1.005 up") << number << "en_US" << 1.005 << 2 << "1.01";
        QTest::newRow("negative half away from zero") << number << "en_US" << -37.275 << 2 << "-37.28";
        QTest::newRow("thousands half") << number << "en_US" << 1234.565 << 2 << "1,234.57";
        QTest::newRow("price third decimal") << number << "en_US" << 25.5555 << 3 << "25.556";
        QTest::newRow("whole half") << number << "en_US" << 2.5 << 0 << "3";
        QTest::newRow("below half") << number << "en_US" << 37.274 << 2 << "37.27";
        // The decimal-aware rounding must not pull up a value that really is below the half.
        // 37.274999999 stays 37.27.
        QTest::newRow("computed below half") << number << "en_US" << 37.274999999 << 2 << "37.27";
        QTest::newRow("above half") << number << "en_US" << 2.6751 << 2 << "2.68";
        QTest::newRow("negative below half") << number << "en_US" << -2.6749 << 2 << "-2.67";
        // 0.025 + 34.3 is computed in binary, yet it must round as the decimal 34.325 and give
        // 34.33.
        QTest::newRow("sum of stored decimals") << number << "en_US" << 0.025 + 34.3 << 2 << "34.33";
        // -0.004 rounds to zero and is shown without a minus sign.
        QTest::newRow("no minus zero") << number << "en_US" << -0.004 << 2 << "0.00";
        // The fixed form has no group separator but rounds the same way: …890.125 becomes …890,13.
        QTest::newRow("fixed 10^9") << fixed << "cs_CZ" << 1234567890.125 << 2 << "1234567890,13";
        QTest::newRow("fixed half") << fixed << "en_US" << 34.315 << 2 << "34.32";
        // The general form writes large whole numbers in full and without separators. Qt's own
        // default 'g' form with six digits would switch to an exponent here.
        QTest::newRow("general 1.2e8") << general << "en_US" << 121218951.0 << 0 << "121218951";
        QTest::newRow("general 10^15") << general << "cs_CZ" << 2.5e15 << 0 << "2500000000000000";
        // A small value stays in decimal notation too, instead of becoming 5e-05.
        QTest::newRow("general small") << general << "en_US" << 0.00005 << 0 << "0.00005";
    }
    void numbers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(int, decimals);
        QLocale::setDefault(QLocale(locale));
        // "decimals" is not used on the general branch, because FormatGeneral takes only the
        // value.
        const QString got = kind == QLatin1String("number")  ? FormatNumber(value, decimals)
                            : kind == QLatin1String("fixed") ? FormatFixed(value, decimals)
                                                             : FormatGeneral(value);
        QTEST(got, "expected");
        // Whatever the expected text, no result may contain an exponent letter in either case.
        QVERIFY(!got.contains(QLatin1Char('E'), Qt::CaseInsensitive));
    }

    void conversions_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("what");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("consumption l/100 km is itself") << 0 << "consumption" << 6.5 << 6.5;
        QTest::newRow("l/100 km keeps a negative") << 0 << "consumption" << -1.0 << -1.0;
        // Mpg is the unit's constant divided by l/100 km: 282.4809363 / 6.5 = 43.4586….
        QTest::newRow("UK mpg") << 1 << "consumption" << 6.5 << 282.4809363 / 6.5;
        QTest::newRow("US mpg") << 2 << "consumption" << 5.0 << 235.21458 / 5.0;
        QTest::newRow("zero in mpg is zero") << 1 << "consumption" << 0.0 << 0.0;
        // In mpg, zero and negative consumption both convert to 0 rather than dividing by them. In
        // l/100 km a negative passes through unchanged.
        QTest::newRow("negative in mpg is zero") << 2 << "consumption" << -4.0 << 0.0;
        QTest::newRow("km") << 0 << "distance" << 100.0 << 100.0;
        QTest::newRow("miles") << 1 << "distance" << 100.0 << 62.13711922;
        QTest::newRow("litres") << 0 << "volume" << 50.0 << 50.0;
        QTest::newRow("UK gallons") << 1 << "volume" << 50.0 << 10.998462415;
        QTest::newRow("US gallons") << 2 << "volume" << 50.0 << 13.20860262;
        QTest::newRow("price per litre") << 0 << "price" << 25.556 << 25.556;
        // A price per volume is divided by the volume factor: 25.556 per litre / 0.2199692483 =
        // 116.1799 per UK gallon.
        QTest::newRow("price per UK gallon") << 1 << "price" << 25.556 << 25.556 / 0.2199692483;
        QTest::newRow("price per US gallon") << 2 << "price" << 30.692 << 30.692 / 0.2641720524;
        // Shown or typed values back to what is stored.
        QTest::newRow("litres typed") << 0 << "volume typed" << 45.46 << 45.46;
        // Typed values go the other way. 10 UK gallons / 0.2199692483 = 45.461 litres, and a typed
        // price per gallon is multiplied by the factor.
        QTest::newRow("UK gallons typed") << 1 << "volume typed" << 10.0 << 10 / 0.2199692483;
        QTest::newRow("US gallons typed") << 2 << "volume typed" << 10.0 << 10 / 0.2641720524;
        QTest::newRow("per litre typed") << 0 << "price typed" << 1.5 << 1.5;
        QTest::newRow("per UK gallon typed") << 1 << "price typed" << 116.18 << 116.18 * 0.2199692483;
        QTest::newRow("per US gallon typed") << 2 << "price typed" << 116.18 << 116.18 * 0.2641720524;
        QTest::newRow("km typed") << 0 << "distance typed" << 600.0 << 600.0;
        QTest::newRow("miles typed") << 1 << "distance typed" << 100.0 << 100 / 0.6213711922;
        QTest::newRow("l/100 km typed") << 0 << "consumption typed" << 6.5 << 6.5;
        // The mpg formula is its own inverse, so 40 UK mpg is stored as 282.4809363 / 40 = 7.062
        // l/100 km.
        QTest::newRow("UK mpg typed") << 1 << "consumption typed" << 40.0 << 282.4809363 / 40;
    }
    void conversions()
    {
        QFETCH(int, unit);
        QFETCH(QString, what);
        QFETCH(double, value);
        QFETCH(double, expected);
        SetDisplayUnits(unit);
        // Any other "what", which here means plain "volume", goes to ConvertVolume.
        const double got = what == QLatin1String("consumption")         ? ConvertConsumption(value)
                           : what == QLatin1String("distance")          ? ConvertDistance(value)
                           : what == QLatin1String("price")             ? ConvertPricePerVolume(value)
                           : what == QLatin1String("volume typed")      ? VolumeFromShown(value)
                           : what == QLatin1String("price typed")       ? PricePerVolumeFromShown(value)
                           : what == QLatin1String("distance typed")    ? DistanceFromShown(value)
                           : what == QLatin1String("consumption typed") ? ConsumptionFromShown(value)
                                                                        : ConvertVolume(value);
        // The comparison is absolute, to 1e-9. On failure it prints the result with 17 significant
        // digits, so the last bits are visible.
        QVERIFY2(qAbs(got - expected) < 1e-9, qPrintable(QString::number(got, 'g', 17)));
    }

    // What is shown: rounded to the decimals the unit is shown with; a price in litres as stored.
    void shown_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("what");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("kilometres whole") << 0 << "distance" << 600.0 << 600.0;
        // 600 km × 0.6213711922 = 372.8227 miles, which is rounded to the two decimals shown.
        QTest::newRow("miles two decimals") << 1 << "distance" << 600.0 << 372.82;
        QTest::newRow("litres as stored") << 0 << "volume" << 45.46 << 45.46;
        // 45.46 litres × 0.2199692483 = 9.9998 UK gallons, which shows as 10.00. The US row gives
        // 37.85 × 0.2641720524 = 9.9989, which also shows as 10.00.
        QTest::newRow("UK gallons two decimals") << 1 << "volume" << 45.46 << 10.0;
        QTest::newRow("US gallons two decimals") << 2 << "volume" << 37.85 << 10.0;
        // With unit 0 the price is returned as stored, with its third decimal, even though 2
        // decimals are asked for.
        QTest::newRow("price per litre keeps its third decimal") << 0 << "price" << 25.556 << 25.556;
        // 25.556 / 0.2199692483 = 116.1799, which is rounded to 116.18. The US row gives 30.692 /
        // 0.2641720524 = 116.1819, which is also 116.18.
        QTest::newRow("price per UK gallon at 2 decimals") << 1 << "price" << 25.556 << 116.18;
        QTest::newRow("price per US gallon at 2 decimals") << 2 << "price" << 30.692 << 116.18;
    }
    void shown()
    {
        QFETCH(int, unit);
        QFETCH(QString, what);
        QFETCH(double, value);
        SetDisplayUnits(unit);
        const double got = what == QLatin1String("distance") ? ShownDistance(value)
                           : what == QLatin1String("volume") ? ShownVolume(value)
                                                             : ShownPricePerVolume(value, 2);
        QTEST(got, "expected");
    }

    // The general form follows the default locale unless a locale is given, which then wins.
    void general_data()
    {
        QTest::addColumn<QString>("defaultLocale");
        QTest::addColumn<QString>("given");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << "en_US"
                               << "" << 55.0 << "55";
        QTest::newRow("default comma") << "cs_CZ"
                                       << "" << 5.5 << "5,5";
        QTest::newRow("given point over a comma default") << "cs_CZ"
                                                          << "en_US" << 5.5 << "5.5";
        QTest::newRow("given comma over a point default") << "en_US"
                                                          << "cs_CZ" << 5.5 << "5,5";
        // The general form never groups thousands, whether it follows the default locale or one
        // that is passed in.
        QTest::newRow("no thousands separator") << "en_US"
                                                << "en_US" << 999000.0 << "999000";
        QTest::newRow("no thousands separator, given comma") << "en_US"
                                                             << "cs_CZ" << 1234.25 << "1234,25";
        // 0.1 + 0.2 is 0.30000000000000004 as a double, and it gives "0.3" only because the
        // general form stops at 15 significant digits.
        QTest::newRow("15 significant digits") << "en_US"
                                               << "" << 0.1 + 0.2 << "0.3";
    }
    void general()
    {
        QFETCH(QString, defaultLocale);
        QFETCH(QString, given);
        QFETCH(double, value);
        QLocale::setDefault(QLocale(defaultLocale));
        // An empty "given" calls the overload without a locale, which follows the default set just
        // above.
        const QString got = given.isEmpty() ? FormatGeneral(value) : FormatGeneral(value, QLocale(given));
        QTEST(got, "expected");
    }
};

QTEST_GUILESS_MAIN(TestDisplayUnits)
#include "test_display_units.moc"
