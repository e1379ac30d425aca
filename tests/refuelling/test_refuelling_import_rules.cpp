// The rules each row of a refuelling import file passes, against a vehicle's stored refuellings on
// a real embedded database.
#include <memory>
#include <variant>

#include <QLocale>
#include <QtTest>

#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/TextAid.h"
#include "refuelling/RefuellingImport.h"
#include "store/Connection.h"

using namespace Refuelling;

namespace
{

// Passed as options().today. Rows dated 2.7.2021 are in the future, and the message after the last
// reading shows "01.07.2021" as its bound.
const QDate kToday(2021, 7, 1);

// Date, odometer, total, price per unit, volume, note.
ImportCells cells(const QString& date, const QString& odometer, const QString& total, const QString& price,
                  const QString& volume, const QString& note = QString())
{
    return {date, odometer, total, price, volume, note};
}

// An accepted row gives an empty string. That lets a QCOMPARE against QString() check acceptance,
// and lets "" in a message column mean the row passes.
QString messageOf(const std::variant<ImportedRefuelling, QString>& result)
{
    return std::holds_alternative<QString>(result) ? std::get<QString>(result) : QString();
}

} // namespace

// Needed so QTest::addColumn<ImportCells> can store a whole row as test data.
Q_DECLARE_METATYPE(Refuelling::ImportCells)

class TestRefuellingImportRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void computedValue_data();
    void computedValue();
    void badRow_data();
    void badRow();
    void dateBounds_data();
    void dateBounds();
    void goodRowsOfTheFileCountAsStored();
    void tank_data();
    void tank();

private:
    // The baseline each test starts from: tank check on, 2 price decimals, litres. Tests change
    // one field at a time.
    ImportOptions options() const;
    std::unique_ptr<TestEnvironment> m_env;
    int m_vehicle = 0;
};

// The rules only read, so one database serves every case.
void TestRefuellingImportRules::initTestCase()
{
    // Day-first dates and a decimal comma, as a Czech file has them.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    m_env = std::make_unique<TestEnvironment>();
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
    m_vehicle = Fixture::AddVehicle(QStringLiteral("Car"), 50);
    // These two readings are the bounds that dateBounds and the computed-value rows are judged
    // against: 1000 on 10.01.2021 and 2000 on 10.03.2021.
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 1, 10), 1000, 40});
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 10), 2000, 40});
    // Another vehicle's readings are no neighbours.
    const int other = Fixture::AddVehicle(QStringLiteral("Van"), 80);
    // Its 1500 is the very odometer that dateBounds uses. Those rows pass, so another vehicle's
    // reading is never taken as a duplicate.
    Fixture::AddRefuelling(other, {QDate(2021, 6, 1), 1500, 40});
}

void TestRefuellingImportRules::cleanupTestCase()
{
    // The database is disconnected before the environment holding its folder goes away.
    OdpojDBExecute();
    m_env.reset();
}

ImportOptions TestRefuellingImportRules::options() const
{
    ImportOptions o;
    o.vehicleId = m_vehicle;
    o.today = kToday;
    o.tankVolume = 50;
    o.checkTank = true;
    o.priceDecimals = 2;
    o.volumeUnit = QStringLiteral("l");
    return o;
}

void TestRefuellingImportRules::computedValue_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<int>("priceDecimals");
    QTest::addColumn<double>("expectedTotal");
    QTest::addColumn<double>("expectedPrice");
    QTest::addColumn<double>("expectedVolume");
    // Cut, never rounded.
    QTest::newRow("price, 2 decimals") << "100"
                                       << ""
                                       << "30" << 2 << 100.0 << 3.33 << 30.0;
    QTest::newRow("price, 3 decimals") << "100"
                                       << ""
                                       << "30" << 3 << 100.0 << 3.333 << 30.0;
    // 2 / 3 = 0.666... cuts to 0.66, where rounding would give 0.67.
    QTest::newRow("price 2/3") << "2"
                               << ""
                               << "3" << 2 << 2.0 << 0.66 << 3.0;
    // The missing total is 33.339 × 3 = 100.017, cut to 100.01. The given price keeps its three
    // decimals.
    QTest::newRow("total") << ""
                           << "33,339"
                           << "3" << 2 << 100.01 << 33.339 << 3.0;
    // 100 / 33.34 = 2.9994..., cut to 2.99.
    QTest::newRow("volume") << "100"
                            << "33,34"
                            << "" << 2 << 100.0 << 33.34 << 2.99;
    // 35 × 3 = 105, not 100, yet every value stays as given. No cross-check is made when nothing
    // is missing.
    QTest::newRow("all three given stay") << "100"
                                          << "35"
                                          << "3" << 2 << 100.0 << 35.0 << 3.0;
}

void TestRefuellingImportRules::computedValue()
{
    QFETCH(QString, total);
    QFETCH(QString, price);
    QFETCH(QString, volume);
    QFETCH(int, priceDecimals);
    ImportOptions o = options();
    o.priceDecimals = priceDecimals;
    // A fresh rules object for each case, because accepted rows are remembered and would change
    // later checks.
    RefuellingImportRules rules(Database::main(), o);
    const auto result =
        rules.check(1, cells(QStringLiteral("1.4.2021"), QStringLiteral("2500"), total, price, volume));
    QCOMPARE(messageOf(result), QString());
    const auto& r = std::get<ImportedRefuelling>(result);
    QTEST(r.totalPrice, "expectedTotal");
    QTEST(r.pricePerUnit, "expectedPrice");
    QTEST(r.volume, "expectedVolume");
    QCOMPARE(r.date, QDate(2021, 4, 1));
    QCOMPARE(r.odometer, 2500);
}

void TestRefuellingImportRules::badRow_data()
{
    QTest::addColumn<ImportCells>("row");
    QTest::addColumn<QString>("message");
    const QString day = QStringLiteral("1.4.2021");
    const QString odo = QStringLiteral("2500");
    QTest::newRow("no date") << cells("", odo, "100", "", "30") << "The date is missing.";
    QTest::newRow("no odometer") << cells(day, "", "100", "", "30") << "The odometer reading is missing.";
    // With two values missing, the message names only the total.
    QTest::newRow("two of three missing") << cells(day, odo, "", "", "30") << "The total price is missing.";
    QTest::newRow("price missing") << cells(day, odo, "100", "", "") << "The price per l is missing.";
    QTest::newRow("price over a zero volume")
        << cells(day, odo, "100", "", "0")
        << "The missing value cannot be computed: it would be divided by zero.";
    QTest::newRow("volume over a zero price")
        << cells(day, odo, "100", "0", "")
        << "The missing value cannot be computed: it would be divided by zero.";
    // Under the Czech locale only a day-first date with no time is accepted. Year-first,
    // impossible days and a time all give the same message.
    QTest::newRow("year first") << cells("2021-04-01", odo, "100", "", "30")
                                << "\"2021-04-01\" in the column Date is not a date; write it as 31.12.2022.";
    QTest::newRow("31 February")
        << cells("31.02.2021", odo, "100", "", "30")
        << "\"31.02.2021\" in the column Date is not a date; write it as 31.12.2022.";
    QTest::newRow("with a time")
        << cells("1.4.2021 10:00", odo, "100", "", "30")
        << "\"1.4.2021 10:00\" in the column Date is not a date; write it as 31.12.2022.";
    // One day past kToday. Odometer 3000 is above every reading, so only the future rule can fire.
    QTest::newRow("tomorrow") << cells("2.7.2021", "3000", "100", "", "30")
                              << "The date of the refuelling cannot lie in the future.";
    QTest::newRow("odometer not whole") << cells(day, "2500,5", "100", "", "30")
                                        << "\"2500,5\" in the column Odometer is not a whole number.";
    QTest::newRow("odometer past its column")
        << cells(day, "2147483648", "100", "", "30")
        << "Odometer: The value 2147483648 is outside the range from 0 to 2147483647.";
    // The text does not parse as a number, so it is rejected with the number-format message.
    QTest::newRow("odometer with SQL")
        << cells(day, "1000 OR 1=1", "100", "", "30")
        << QStringLiteral("\"1000 OR 1=1\" in the column Odometer is not a number; "
                          "write it as -1\u00A0234,56.");
    QTest::newRow("negative total") << cells(day, odo, "-100", "", "30")
                                    << "Total price: The value -100 is outside the range from 0 to 99999,99.";
    QTest::newRow("zero volume") << cells(day, odo, "100", "3", "0")
                                 << "Volume: The value 0 is outside the range from 0,01 to 999,99.";
    QTest::newRow("price past its column")
        << cells(day, odo, "", "100", "3") << "Price/l: The value 100 is outside the range from 0 to 99,999.";
    // 101 characters, one more than the 100 allowed.
    QTest::newRow("note past its column") << cells(day, odo, "100", "", "30", QString(101, QLatin1Char('x')))
                                          << "The note is longer than 100 characters.";
    // 51 over a tank of 50, with checkTank on in options().
    QTest::newRow("over the tank") << cells(day, odo, "", "30", "51")
                                   << "The refuelled volume is larger than the vehicle's tank.";
    QTest::newRow("odometer stored")
        << cells(day, "2000", "100", "", "30")
        << "A refuelling with this odometer reading is already stored (date 10.03.2021, odometer 2000).";
}

void TestRefuellingImportRules::badRow()
{
    QFETCH(ImportCells, row);
    RefuellingImportRules rules(Database::main(), options());
    // The row number passed in does not appear in the message. The import prefixes it, as in "3:
    // ...".
    QTEST(messageOf(rules.check(3, row)), "message");
}

void TestRefuellingImportRules::dateBounds_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("odometer");
    QTest::addColumn<QString>("message"); // empty: passes
    // A row's date must lie between the dates of this vehicle's readings just below and just above
    // its odometer. Both bounds are inclusive, as the two "equal to" rows show.
    const QString excluded = QStringLiteral("The date does not fit the odometer reading. The refuelling "
                                            "before it is dated %1 at %2, the one after it "
                                            "%3 at %4; this row has the date %5 and the odometer %6.");
    // Stored: 10.01.2021 at 1000 and 10.03.2021 at 2000; today 01.07.2021.
    QTest::newRow("between") << "1.2.2021" << 1500 << "";
    QTest::newRow("equal to the previous") << "10.1.2021" << 1500 << "";
    QTest::newRow("equal to the next") << "10.3.2021" << 1500 << "";
    QTest::newRow("before the previous")
        << "9.1.2021" << 1500 << excluded.arg("10.01.2021", "1000", "10.03.2021", "2000", "9.1.2021", "1500");
    QTest::newRow("after the next") << "11.3.2021" << 1500
                                    << excluded.arg("10.01.2021", "1000", "10.03.2021", "2000", "11.3.2021",
                                                    "1500");
    // With no reading below 500 there is no lower date bound, so 1.1.2000 passes. The next reading
    // is 10.01.2021 at 1000.
    QTest::newRow("below every reading, long ago") << "1.1.2000" << 500 << "";
    // Even with no reading below, the message still fills the previous refuelling with these
    // values.
    QTest::newRow("below every reading, after the next")
        << "11.1.2021" << 500 << excluded.arg("30.12.1899", "0", "10.01.2021", "1000", "11.1.2021", "500");
    QTest::newRow("above every reading, today") << "1.7.2021" << 3000 << "";
    // Above the last reading at 2000, the upper bound is today, printed with odometer 0.
    QTest::newRow("above every reading, before the previous")
        << "9.3.2021" << 3000 << excluded.arg("10.03.2021", "2000", "01.07.2021", "0", "9.3.2021", "3000");
}

void TestRefuellingImportRules::dateBounds()
{
    QFETCH(QString, date);
    QFETCH(int, odometer);
    RefuellingImportRules rules(Database::main(), options());
    // Total 100 and volume 30 are fixed, so only the date and odometer decide the result.
    QTEST(messageOf(rules.check(1, cells(date, QString::number(odometer), "100", "", "30"))), "message");
}

void TestRefuellingImportRules::goodRowsOfTheFileCountAsStored()
{
    RefuellingImportRules rules(Database::main(), options());
    // The CR LF in the note becomes one space, so "it's\r\nfine" is stored as "it's fine".
    const auto first = rules.check(1, cells("1.5.2021", "3000", "100", "", "30", "it's\r\nfine"));
    QCOMPARE(messageOf(first), QString());
    QCOMPARE(std::get<ImportedRefuelling>(first).note, QStringLiteral("it's fine"));
    QCOMPARE(messageOf(rules.check(2, cells("2.5.2021", "3000", "100", "", "30"))),
             QStringLiteral("The same odometer reading is already on line 1 of the file."));
    // 2500 on 2.5 falls below the file's row at 3000 dated 1.5, so the date lies after the next
    // reading.
    QVERIFY(messageOf(rules.check(3, cells("2.5.2021", "2500", "100", "", "30")))
                .contains(QStringLiteral("the one after it 01.05.2021 at 3000")));
    // A bad row does not count.
    QVERIFY(!messageOf(rules.check(4, cells("x", "4000", "100", "", "30"))).isEmpty());
    // Passes: row 4 also used 4000 but was rejected, so that reading was never remembered.
    QCOMPARE(messageOf(rules.check(5, cells("2.6.2021", "4000", "100", "", "30"))), QString());
}

void TestRefuellingImportRules::tank_data()
{
    QTest::addColumn<bool>("checkTank");
    QTest::addColumn<int>("tankVolume");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<bool>("passes");
    // Just over a tank of 50; exactly 50 passes.
    QTest::newRow("over the tank") << true << 50 << "50,01" << false;
    QTest::newRow("a full tank") << true << 50 << "50" << true;
    QTest::newRow("not checked") << false << 50 << "51" << true;
    // A tank volume of 0 skips the check even with checkTank on.
    QTest::newRow("tank unknown") << true << 0 << "51" << true;
}

void TestRefuellingImportRules::tank()
{
    QFETCH(bool, checkTank);
    QFETCH(int, tankVolume);
    QFETCH(QString, volume);
    ImportOptions o = options();
    o.checkTank = checkTank;
    o.tankVolume = tankVolume;
    RefuellingImportRules rules(Database::main(), o);
    // The total is left empty and computed from price 30 and the given volume.
    QTEST(messageOf(rules.check(1, cells("1.4.2021", "2500", "", "30", volume))).isEmpty(), "passes");
}

QTEST_GUILESS_MAIN(TestRefuellingImportRules)
#include "test_refuelling_import_rules.moc"
