// The trip cost calculation without its window: the summary's fifteen lines in two locales, the
// blanks it fills, each check in order (also numbers that do not read and no passengers), and the
// title line with and without the places.

#include <memory>

#include <QtTest>

#include "TestSupport.h"
#include "core/DateFormat.h"
#include "core/DisplayUnits.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "trips/TripCosts.h"

using namespace Trips;

// Registering both types as metatypes lets checksInOrder_data use them as QTest columns and lets
// QTEST compare a fetched TripCostField.
Q_DECLARE_METATYPE(Trips::TripCostField)
Q_DECLARE_METATYPE(Trips::TripCostFields)

namespace
{

// A fixed moment keeps the creation line the same on every run, since it is compared against
// FormatDateTime of this same value.
const QDateTime kNow(QDate(2024, 2, 1), QTime(10, 20, 30));
// The fields in order are the distance, volume, currency and consumption units, then the creation
// time; fuelInGallonsAndMiles builds its own set in the same order.
const TripCostUnits kUnits{QStringLiteral("km"), QStringLiteral("l"), QStringLiteral("CZK"),
                           QStringLiteral("l/100 km"), kNow};

// Expected text goes through Preloz under the Dialogs group rather than being written out, so the
// checks follow whatever wording the environment has loaded.
QString dialogs(const char* key)
{
    return Preloz(QStringLiteral("Dialogs"), QLatin1String(key));
}

// The worked example: 100 km twice, 6.5 l/100 km at 40, 50 other costs, three passengers.
TripCostFields example(const QString& decimal)
{
    // The fields are distance, rides, passengers, other costs, consumption, price per litre, then
    // the from, over and to places, which stay empty so the title has no route suffix; only the
    // consumption carries a decimal separator, the one passed in.
    return {QStringLiteral("100"),
            QStringLiteral("2"),
            QStringLiteral("3"),
            QStringLiteral("50"),
            QStringLiteral("6") + decimal + QStringLiteral("5"),
            QStringLiteral("40"),
            QString(),
            QString(),
            QString()};
}

} // namespace

class TestTripCosts : public QObject
{
    Q_OBJECT

private slots:
    // One environment serves every test function and is released only in cleanupTestCase.
    void initTestCase() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanupTestCase()
    {
        // summaryOfTheExample changes the process-wide default locale per row, so it is put back
        // to C before the environment goes.
        QLocale::setDefault(QLocale::c());
        m_env.reset();
    }

    void summaryOfTheExample_data();
    void summaryOfTheExample();
    void blanksAreFilled();
    void checksInOrder_data();
    void checksInOrder();
    void titleLine_data();
    void titleLine();
    void fuelCostWithoutSinglePrecisionError();
    void fuelInGallonsAndMiles();
    void negativesAsEntered_data();
    void negativesAsEntered();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestTripCosts::summaryOfTheExample_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");   // the decimal separator typed
    QTest::addColumn<QString>("decimal"); // the locale's, in the computed figures
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale cs(QLocale::Czech, QLocale::CzechRepublic);
    // The last two rows type the other locale's separator; the figures the code computes must
    // still use the locale's own, while the consumption is echoed as typed.
    QTest::newRow("en_US") << en << "."
                           << ".";
    QTest::newRow("cs_CZ") << cs << ","
                           << ",";
    QTest::newRow("en_US, a comma typed") << en << ","
                                          << ".";
    QTest::newRow("cs_CZ, a point typed") << cs << "."
                                          << ",";
}

void TestTripCosts::summaryOfTheExample()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(QString, decimal);
    QLocale::setDefault(locale); // the creation line's date and time
    // 100 km twice is 200 km, at 6.5 l/100 km that is 13 l, at 40 it costs 520, plus 50 makes 570,
    // and split three ways gives 190.
    const TripCostResult r = CalculateTripCosts(example(typed), kUnits, locale);
    QVERIFY(!r.failedField);
    const QString dashes(26, QLatin1Char('-'));
    // Fifteen lines; index 6 is an empty separator line and the three dashed rules split the
    // result, the initial data and the footer.
    const QStringList expected{
        dialogs("dlgTCApproxTripCosts"),
        dashes,
        dialogs("dlgTCDistance") + " 100 km (" + dialogs("dlgTCTotal") + " 200 km)",
        dialogs("dlgTCNumberOfRides") + " 2",
        dialogs("dlgTCNumberOfPassengers") + " 3",
        dialogs("dlgTCOtherExpenditures") + " 50 CZK",
        QString(),
        dialogs("dlgTCTotalPrice") + " 570" + decimal + "00 CZK",
        dialogs("dlgTC1PassengerPrice") + " 190" + decimal + "00 CZK",
        dashes,
        dialogs("dlgTCInitialData") + ":",
        dialogs("dlgTCAverConsumption") + " 6" + typed + "5 l/100 km",
        dialogs("dlgTCAverFuelPrice") + "/l: 40 CZK",
        dashes,
        Preloz("Other", "CreatedOn") + " " + DateFormat::FormatDateTime(kNow) + " " +
            Preloz("Other", "WithProg") + " Vozlog v." + VersionText(),
    };
    QCOMPARE(r.lines, expected);
    // QCOMPARE on doubles is a fuzzy comparison, so these check the numeric results that the text
    // lines round to two decimals.
    QCOMPARE(r.totalPrice, 570.0);
    QCOMPARE(r.passengerPrice, 190.0);
}

void TestTripCosts::blanksAreFilled()
{
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    // Rides and other costs are empty and passengers is only a space; both kinds of blank must
    // come back filled in the returned fields.
    const TripCostFields typed{QStringLiteral("10.5"), QString(),           QStringLiteral(" "), QString(),
                               QStringLiteral("5"),    QStringLiteral("30")};
    const TripCostResult r = CalculateTripCosts(typed, kUnits, en);
    QVERIFY(!r.failedField);
    QCOMPARE(r.fields.rides, QStringLiteral("1"));
    QCOMPARE(r.fields.passengers, QStringLiteral("1"));
    QCOMPARE(r.fields.otherCosts, QStringLiteral("0"));
    // Totals in the shortest general notation, money with two decimals and no group separator.
    QCOMPARE(r.lines.at(2), dialogs("dlgTCDistance") + " 10.5 km (" + dialogs("dlgTCTotal") + " 10.5 km)");
    // With one ride the total distance equals the typed 10.5, and 10.5 km at 5 l/100 km is 0.525
    // l, which at 30 costs 15.75.
    QCOMPARE(r.lines.at(7), dialogs("dlgTCTotalPrice") + " 15.75 CZK");

    // 999 rides of 1000 km give 999000 km, whose 99900 l at 10 cost 999000; adding 12345678 gives
    // 13344678, which must show neither a group separator nor an exponent.
    const TripCostFields large{QStringLiteral("1000"),     QStringLiteral("999"), QString(),
                               QStringLiteral("12345678"), QStringLiteral("10"),  QStringLiteral("10")};
    const TripCostResult big = CalculateTripCosts(large, kUnits, en);
    QCOMPARE(big.lines.at(2),
             dialogs("dlgTCDistance") + " 1000 km (" + dialogs("dlgTCTotal") + " 999000 km)");
    QCOMPARE(big.lines.at(7), dialogs("dlgTCTotalPrice") + " 13344678.00 CZK");
}

void TestTripCosts::checksInOrder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<TripCostFields>("typed");
    QTest::addColumn<TripCostField>("field");
    QTest::addColumn<QString>("message");
    const QString notNumber = dialogs("dlgTCNotANumber");
    // The parameters follow the field order, distance, rides, passengers, other costs, consumption
    // and price, with the three places left empty.
    const auto fields = [](const char* d, const char* r, const char* p, const char* o, const char* c,
                           const char* l) {
        return TripCostFields{QString::fromUtf8(d), QString::fromUtf8(r), QString::fromUtf8(p),
                              QString::fromUtf8(o), QString::fromUtf8(c), QString::fromUtf8(l)};
    };
    // Every other field is missing too, yet the blank distance is reported, so distance is checked
    // first.
    QTest::newRow("no distance before anything else")
        << "en_US" << fields(" ", "", "", "", "", "") << TripCostField::Distance
        << dialogs("dlgTCNoDistance");
    QTest::newRow("no consumption") << "en_US" << fields("100", "", "", "", "", "")
                                    << TripCostField::Consumption << dialogs("dlgTCNoAverConsumption");
    // A price of spaces counts as missing, and the message ends with the volume unit from kUnits
    // and a full stop.
    QTest::newRow("no price names the volume unit")
        << "en_US" << fields("100", "", "", "", "6.5", "  ") << TripCostField::PricePerLitre
        << dialogs("dlgTCNoFuelPrice") + " l.";
    // A lone separator must be rejected as not a number instead of being read as zero.
    QTest::newRow("a separator alone")
        << "en_US" << fields(".", "", "", "", "6.5", "40") << TripCostField::Distance
        << FillPlaceholders(notNumber, {QStringLiteral(".")});
    QTest::newRow("two separators pasted")
        << "en_US" << fields("1.2.3", "", "", "", "6.5", "40") << TripCostField::Distance
        << FillPlaceholders(notNumber, {QStringLiteral("1.2.3")});
    // Under cs_CZ the point is a group separator; the grouped consumption is refused rather than
    // read as 1006.5.
    QTest::newRow("grouping under cs_CZ")
        << "cs_CZ" << fields("100", "", "", "", "1.006,5", "40") << TripCostField::Consumption
        << FillPlaceholders(notNumber, {QStringLiteral("1.006,5")});
    // Rides is a count, so a decimal fraction is not accepted there.
    QTest::newRow("a separator in rides")
        << "en_US" << fields("100", "2.5", "", "", "6.5", "40") << TripCostField::Rides
        << FillPlaceholders(notNumber, {QStringLiteral("2.5")});
    // Zero passengers has its own message, since the per-passenger price divides by this count.
    QTest::newRow("no passengers") << "en_US" << fields("100", "2", "0", "", "6.5", "40")
                                   << TripCostField::Passengers << dialogs("dlgTCNoPassengers");
    QTest::newRow("other costs unreadable")
        << "en_US" << fields("100", "", "", ".", "6.5", "40") << TripCostField::OtherCosts
        << FillPlaceholders(notNumber, {QStringLiteral(".")});
    QTest::newRow("price unreadable")
        << "en_US" << fields("100", "", "", "", "6.5", "4..") << TripCostField::PricePerLitre
        << FillPlaceholders(notNumber, {QStringLiteral("4..")});
}

void TestTripCosts::checksInOrder()
{
    QFETCH(QString, locale);
    QFETCH(TripCostFields, typed);
    const TripCostResult r = CalculateTripCosts(typed, kUnits, QLocale(locale));
    QVERIFY(r.failedField);
    // QTEST compares the dereferenced failed field with the row's field column, so the row also
    // fixes which check fires first.
    QTEST(*r.failedField, "field");
    QTEST(r.message, "message");
    // A failed check yields a message and no summary lines at all.
    QVERIFY(r.lines.isEmpty());
    // No message may contain "inf", such as a division by zero could print.
    QVERIFY(!r.message.contains(QStringLiteral("inf")));
}

void TestTripCosts::titleLine_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("over");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("suffix");
    // The suffix needs both from and to; over is optional, and places that hold only spaces count
    // as missing.
    QTest::newRow("three places") << "Praha"
                                  << "Jihlava"
                                  << "Brno"
                                  << " Praha > Jihlava > Brno";
    QTest::newRow("no over") << "Praha"
                             << ""
                             << "Brno"
                             << " Praha > Brno";
    QTest::newRow("blank over") << "Praha"
                                << "  "
                                << "Brno"
                                << " Praha > Brno";
    QTest::newRow("over without from") << ""
                                       << "Jihlava"
                                       << "Brno"
                                       << "";
    QTest::newRow("blank from") << " "
                                << "Jihlava"
                                << "Brno"
                                << "";
    // Places are not trimmed, so the trailing space of "Brno " shows as two spaces before the
    // arrow.
    QTest::newRow("places as typed") << "Brno "
                                     << ""
                                     << "O'Neil"
                                     << " Brno  > O'Neil";
}

void TestTripCosts::titleLine()
{
    QFETCH(QString, from);
    QFETCH(QString, over);
    QFETCH(QString, to);
    TripCostFields typed = example(QStringLiteral("."));
    typed.from = from;
    typed.over = over;
    typed.to = to;
    const TripCostResult r =
        CalculateTripCosts(typed, kUnits, QLocale(QLocale::English, QLocale::UnitedStates));
    QFETCH(QString, suffix);
    // Only the title line is compared; the suffix is appended after the translated title text.
    QCOMPARE(r.lines.first(), dialogs("dlgTCApproxTripCosts") + suffix);
}

void TestTripCosts::fuelCostWithoutSinglePrecisionError()
{
    // 1 km at 100 l/100 km and 0.1 a litre: the fuel cost is 0.1, so the total is 0.3; held as a
    // float the cost would be 0.100000001... and the total off by that.
    const TripCostFields typed{
        QStringLiteral("1"),  QString(), QString(), QStringLiteral("0.2"), QStringLiteral("100"),
        QStringLiteral("0.1")};
    const TripCostResult r =
        CalculateTripCosts(typed, kUnits, QLocale(QLocale::English, QLocale::UnitedStates));
    // 1 km at 100 l/100 km is 1 l, which at 0.1 costs 0.1, and 0.2 other costs bring the total to
    // 0.3.
    QCOMPARE(r.totalPrice, 0.3);
    // The second check tells the double result apart from one carrying a float fuel cost.
    QVERIFY(r.totalPrice != 0.2 + double(0.1f));
}

void TestTripCosts::fuelInGallonsAndMiles()
{
    // 100 miles twice at 40 miles per gallon are 5 gallons, at 7 a gallon.
    SetDisplayUnits(1);
    // With consumption in miles per gallon the fuel is distance over consumption: 200 miles at 40
    // give 5 gallons, which at 7 cost 35.
    const TripCostFields typed{QStringLiteral("100"), QStringLiteral("2"),  QStringLiteral("1"),
                               QStringLiteral("0"),   QStringLiteral("40"), QStringLiteral("7")};
    const TripCostResult r = CalculateTripCosts(typed,
                                                {QStringLiteral("mi"), QStringLiteral("gal"),
                                                 QStringLiteral("CZK"), QStringLiteral("MPG (UK)"), kNow},
                                                QLocale(QLocale::English, QLocale::UnitedStates));
    // The display units are reset before any check, so a failed check here cannot leave miles and
    // gallons set for later tests.
    SetDisplayUnits(0);
    QVERIFY2(!r.failedField, qPrintable(r.message));
    // The unit factors carry ten significant digits, so in double precision the price is 35 to
    // within a billionth, not exactly.
    QVERIFY2(qAbs(r.totalPrice - 35.0) < 1e-6, qPrintable(QString::number(r.totalPrice, 'g', 17)));
    // The line shows the total rounded to two decimals, so the small error from the factors does
    // not appear in the text.
    QCOMPARE(r.lines.at(7), dialogs("dlgTCTotalPrice") + " 35.00 CZK");
}

void TestTripCosts::negativesAsEntered_data()
{
    // A pasted minus sign reaches the calculation: the values are used as entered, a count like
    // any other field, with no false "not a number".
    QTest::addColumn<QString>("rides");
    // The expected totals follow the example's 6.5 l/100 km at 40; for negative rides, -5 times
    // 100 km is -500 km, whose -32.5 l cost -1300, and adding 50 gives -1250.
    QTest::addColumn<QString>("otherCosts");
    QTest::addColumn<QString>("totalDistance");
    QTest::addColumn<double>("totalPrice");
    QTest::newRow("negative rides") << "-5"
                                    << "50"
                                    << "-500" << -1250.0;
    QTest::newRow("negative other costs") << "2"
                                          << "-50"
                                          << "200" << 470.0;
    // One ride backwards is -100 km, which costs -260 in fuel, and -10 other costs make -270.
    QTest::newRow("both") << "-1"
                          << "-10"
                          << "-100" << -270.0;
}

void TestTripCosts::negativesAsEntered()
{
    QFETCH(QString, rides);
    QFETCH(QString, otherCosts);
    TripCostFields typed = example(QStringLiteral("."));
    typed.rides = rides;
    typed.otherCosts = otherCosts;
    // With a single passenger no split is involved and the typed rides and other costs are the
    // only values changed from the example.
    typed.passengers = QStringLiteral("1");
    const TripCostResult r =
        CalculateTripCosts(typed, kUnits, QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY2(!r.failedField, qPrintable(r.message));
    QFETCH(QString, totalDistance);
    QCOMPARE(r.lines.at(2),
             dialogs("dlgTCDistance") + " 100 km (" + dialogs("dlgTCTotal") + " " + totalDistance + " km)");
    // The rides and other costs lines echo the typed text, minus sign included.
    QCOMPARE(r.lines.at(3), dialogs("dlgTCNumberOfRides") + " " + rides);
    QCOMPARE(r.lines.at(5), dialogs("dlgTCOtherExpenditures") + " " + otherCosts + " CZK");
    QTEST(r.totalPrice, "totalPrice");
}

// The tests run without a GUI application object, and the moc output is included because the class
// with its slots is declared in this source file.
QTEST_GUILESS_MAIN(TestTripCosts)
#include "test_trip_costs.moc"
