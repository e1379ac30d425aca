// The main list's filter without its window: each condition, the typed price, the rows
// and sums of a filtered load and its status texts, on a real embedded database.

#include <memory>

#include <QLocale>
#include <QtTest>

#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "refuelling/MainListFilter.h"
#include "store/Connection.h"

using namespace Refuelling;
using Fixture::Refuel;

// Lets FilterConditions values travel in QTest data columns.
Q_DECLARE_METATYPE(Refuelling::FilterConditions)

namespace
{

// Stands for the driver whose id the fixture learns only when it adds him.
constexpr int kJan = -1;

// Each helper sets one condition and leaves the rest at their defaults, so a data row tests that
// condition alone.
FilterConditions dates(const QDate& from, const QDate& to, bool use = true)
{
    FilterConditions c;
    c.useDates = use;
    c.from = from;
    c.to = to;
    return c;
}

FilterConditions note(const QString& text)
{
    FilterConditions c;
    c.note = text;
    return c;
}

FilterConditions price(const QString& comparison, const QString& text)
{
    FilterConditions c;
    c.comparison = comparison;
    c.price = text;
    return c;
}

FilterConditions driver(int id)
{
    FilterConditions c;
    c.driverId = id;
    return c;
}

// The member pointer picks which choice to set, so list(&FilterConditions::fuel, 2, "Test Petrol")
// sets only the fuel's index and text.
FilterConditions list(FilterChoice FilterConditions::*which, int index, const QString& text)
{
    FilterConditions c;
    c.*which = {index, text};
    return c;
}

} // namespace

class TestMainListFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void filterPrice_data();
    void filterPrice();
    void conditions_data();
    void conditions();
    void priceComparisons_data();
    void priceComparisons();
    void rowsOfAFilteredLoad();
    void statusOfTwoRows_data();
    void statusOfTwoRows();
    void noMatch();
    void ambiguousNameIsADatabaseError();

private:
    QList<int> odometers(const FilterConditions& c, const QLocale& locale = QLocale());

    std::unique_ptr<TestEnvironment> m_env;
    int m_car = 0;
    int m_jan = 0;
};

void TestMainListFilter::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Four refuellings of the car (1, 10, 20 and 30 March at 10000, 10600, 11200 and 11800 km) and
// one of another vehicle that no filter may show.
void TestMainListFilter::init()
{
    m_env = std::make_unique<TestEnvironment>();
    SetDisplayUnits(0);
    QVERIFY(Settings::Mena.write(QStringLiteral("CZK")));
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
    m_car = Fixture::AddVehicle(QStringLiteral("Car"));
    const int other = Fixture::AddVehicle(QStringLiteral("Other"));
    m_jan = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novák"));
    const int eva = Fixture::AddDriver(QStringLiteral("Eva"), QStringLiteral("Malá"));
    const int natural = Fixture::AddName(QStringLiteral("nazvy_paliv"), QStringLiteral("Test Petrol"));
    const int diesel = Fixture::AddName(QStringLiteral("nazvy_paliv"), QStringLiteral("Test Diesel"));
    const int shell = Fixture::AddName(QStringLiteral("pumpy"), QStringLiteral("Test Shell"));
    const int omv = Fixture::AddName(QStringLiteral("pumpy"), QStringLiteral("Test OMV"));
    const int cash = Fixture::AddPaymentType(QStringLiteral("Test Cash"));
    const int card = Fixture::AddPaymentType(QStringLiteral("Test Card"));

    // r3 has no driver, and r4 has no station or fuel. The last figures of the four rows are the
    // totals 12.0, 12.5, 13.0 and 100.0 that the price comparisons use.
    Refuel r1{QDate(2021, 3, 1), 10000, 40, 30, "p", "xxABCyy", m_jan, shell, natural, cash, 0, 12.0};
    Refuel r2{QDate(2021, 3, 10), 10600, 45, 31, "p", "it's full", eva, omv, diesel, card, 1, 12.5};
    Refuel r3{QDate(2021, 3, 20), 11200, 42, 29, "n", "čerpací stanice", {}, shell, natural, cash, 2, 13.0};
    Refuel r4{QDate(2021, 3, 30), 11800, 30, 33, "p", "50% off\r\nnext line", m_jan, {}, {}, card, 3, 100.0};
    for (const Refuel& r : {r1, r2, r3, r4})
        Fixture::AddRefuelling(m_car, r);
    // This row matches r1's note, driver, station, fuel and payment, so any filter that ignored
    // the vehicle would show it.
    Fixture::AddRefuelling(
        other, {QDate(2021, 3, 15), 500, 20, 30, "p", "xxABCyy", m_jan, shell, natural, cash, 0, 12.5});
}

void TestMainListFilter::cleanup()
{
    OdpojDBExecute();
    // priceComparisons sets Czech as the default locale, so the US default is restored for the
    // next test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_env.reset();
}

// The odometers tell the rows apart, since each is distinct. The load runs inside a transaction
// that is committed before the odometers are returned.
QList<int> TestMainListFilter::odometers(const FilterConditions& c, const QLocale& locale)
{
    Transaction tx(Database::main());
    const FilteredList filtered = LoadFilteredList(Database::main(), m_car, c, locale);
    tx.commit();
    return Fixture::Field(filtered.rows, &TTankovani::Tachometr);
}

void TestMainListFilter::filterPrice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");

    const QLocale cz(QLocale::Czech, QLocale::CzechRepublic);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("cs comma") << "12,5" << cz << true << 12.5;
    QTest::newRow("cs point") << "12.5" << cz << true << 12.5;
    QTest::newRow("us point") << "12.5" << us << true << 12.5;
    QTest::newRow("us comma") << "12,5" << us << true << 12.5;
    QTest::newRow("whole") << " 7 " << cz << true << 7.0;
    QTest::newRow("trailing separator") << "12," << cz << true << 12.0;
    QTest::newRow("leading separator") << ",5" << cz << true << 0.5;
    QTest::newRow("letters") << "abc" << cz << false << 0.0;
    QTest::newRow("two separators") << "1,2,3" << cz << false << 0.0;
    QTest::newRow("negative") << "-5" << cz << false << 0.0;
    QTest::newRow("separator alone") << "," << cz << false << 0.0;
    QTest::newRow("blank") << "  " << cz << false << 0.0;
    QTest::newRow("pasted sentence") << "about 12 CZK" << cz << false << 0.0;
    QTest::newRow("other digits") << QString::fromUtf8("١٢") << cz << false << 0.0;
}

void TestMainListFilter::filterPrice()
{
    QFETCH(QString, text);
    QFETCH(QLocale, locale);
    QFETCH(bool, valid);
    QFETCH(double, value);
    FilterConditions c;
    c.price = text;
    c.comparison = QStringLiteral(">=");
    QCOMPARE(FilterPriceValid(c, locale), valid || text.trimmed().isEmpty());
    // A readable price is bound as the number typed; any other leaves the condition out.
    const FilterStatement s = MainListFilterStatement(1, c, locale);
    // The price is bound as a value and is the last one bound, so its parsed number can be read
    // from values.last().
    QCOMPARE(s.sql.contains(QStringLiteral("celkova_cena >= ?")), valid);
    if (valid)
        QCOMPARE(s.values.last().toDouble(), value);
}

void TestMainListFilter::conditions_data()
{
    QTest::addColumn<FilterConditions>("conditions");
    QTest::addColumn<QList<int>>("expected");

    const QList<int> all{10000, 10600, 11200, 11800};
    QTest::newRow("nothing set") << FilterConditions() << all;
    QTest::newRow("dates inclusive") << dates(QDate(2021, 3, 1), QDate(2021, 3, 10))
                                     << QList<int>{10000, 10600};
    QTest::newRow("dates one day") << dates(QDate(2021, 3, 20), QDate(2021, 3, 20)) << QList<int>{11200};
    // A from-date after the to-date matches nothing instead of being swapped.
    QTest::newRow("dates reversed") << dates(QDate(2021, 3, 20), QDate(2021, 3, 1)) << QList<int>{};
    QTest::newRow("dates not used") << dates(QDate(2021, 3, 20), QDate(2021, 3, 1), false) << all;
    QTest::newRow("fuel") << list(&FilterConditions::fuel, 2, "Test Petrol") << QList<int>{10000, 11200};
    QTest::newRow("fuel all") << list(&FilterConditions::fuel, 0, "All") << all;
    // Index -1 (nothing chosen) and index 0 ("All") both leave the fuel out of the filter.
    QTest::newRow("fuel none chosen") << list(&FilterConditions::fuel, -1, "") << all;
    QTest::newRow("payment") << list(&FilterConditions::payment, 2, "Test Card") << QList<int>{10600, 11800};
    QTest::newRow("station") << list(&FilterConditions::station, 1, "Test OMV") << QList<int>{10600};
    // A station name that no row uses matches no rows.
    QTest::newRow("station without rows") << list(&FilterConditions::station, 1, "Test Mol") << QList<int>{};
    QTest::newRow("kind town") << list(&FilterConditions::kind, 1, "Town") << QList<int>{10000};
    QTest::newRow("kind motorway") << list(&FilterConditions::kind, 3, "Motorway") << QList<int>{11200};
    QTest::newRow("kind combined") << list(&FilterConditions::kind, 4, "Combined") << QList<int>{11800};
    // "abc" finds "xxABCyy": case is ignored and the text may sit inside a word.
    QTest::newRow("note inside a word") << note("abc") << QList<int>{10000};
    QTest::newRow("note apostrophe") << note("it's") << QList<int>{10600};
    // "ČERP" in capitals finds "čerpací stanice", so case is ignored for Czech letters too.
    QTest::newRow("note Czech letters") << note(QStringLiteral("ČERP")) << QList<int>{11200};
    QTest::newRow("note Czech lower case") << note(QStringLiteral("čerpací")) << QList<int>{11200};
    // "a_c" and "x%y" both find only "xxABCyy", so the underscore and the percent sign match other
    // characters.
    QTest::newRow("note underscore wildcard") << note("a_c") << QList<int>{10000};
    QTest::newRow("note percent wildcard") << note("x%y") << QList<int>{10000};
    // The note keeps its CR LF in the database, so a search across the break still finds it.
    QTest::newRow("note across the line break") << note("off\r\nnext") << QList<int>{11800};
    // A note of spaces alone, like driver 0, sets no condition.
    QTest::newRow("note blank") << note("   ") << all;
    QTest::newRow("note no match") << note("zzz") << QList<int>{};
    QTest::newRow("driver") << driver(kJan) << QList<int>{10000, 11800};
    QTest::newRow("driver none") << driver(0) << all;
    FilterConditions both = list(&FilterConditions::fuel, 1, "Test Petrol");
    both.kind = {1, "Town"};
    QTest::newRow("fuel and kind") << both << QList<int>{10000};
    FilterConditions badPrice = price(">", "abc");
    // An unreadable price or an unknown comparison leaves the price condition out, so all four
    // rows show.
    QTest::newRow("unreadable price ignored") << badPrice << all;
    FilterConditions badOperator = price("; DROP", "12.5");
    QTest::newRow("unknown comparison ignored") << badOperator << all;
}

void TestMainListFilter::conditions()
{
    QFETCH(FilterConditions, conditions);
    QFETCH(QList<int>, expected);
    if (conditions.driverId == kJan) // the driver's id is known only after init()
        conditions.driverId = m_jan;
    QCOMPARE(odometers(conditions), expected);
}

void TestMainListFilter::priceComparisons_data()
{
    QTest::addColumn<QString>("comparison");
    QTest::addColumn<QList<int>>("expected");

    // Totals 12.00, 12.50, 13.00 and 100.00 against 12,5.
    QTest::newRow("<") << "<" << QList<int>{10000};
    QTest::newRow(">") << ">" << QList<int>{11200, 11800};
    QTest::newRow("=") << "=" << QList<int>{10600};
    QTest::newRow("<>") << "<>" << QList<int>{10000, 11200, 11800};
    QTest::newRow(">=") << ">=" << QList<int>{10600, 11200, 11800};
    QTest::newRow("<=") << "<=" << QList<int>{10000, 10600};
}

void TestMainListFilter::priceComparisons()
{
    QFETCH(QString, comparison);
    QFETCH(QList<int>, expected);
    const QLocale cz(QLocale::Czech, QLocale::CzechRepublic);
    // With the Czech default and the Czech locale passed in, "12,5" is read as 12.5.
    QLocale::setDefault(cz);
    QCOMPARE(odometers(price(comparison, "12,5"), cz), expected);
}

void TestMainListFilter::rowsOfAFilteredLoad()
{
    Transaction tx(Database::main());
    const FilteredList filtered = LoadFilteredList(Database::main(), m_car, FilterConditions());
    tx.commit();
    QCOMPARE(filtered.rows.size(), size_t(4));
    for (const TTankovani& row : filtered.rows) {
        // Every filtered row carries MarkFiltered and "---" in place of consumption and distance,
        // with no numeric consumption and a distance of 0.
        QCOMPARE(row.Ikona, quint8(MarkFiltered));
        QCOMPARE(row.PrumernaSpotreba, QStringLiteral("---"));
        QCOMPARE(row.Vzdalenost, QStringLiteral("---"));
        QCOMPARE(row.PrumernaSpotrebaNo, std::nullopt);
        QCOMPARE(row.VzdalenostNo, 0);
        QVERIFY(!row.PredVymenouTacho);
        QVERIFY(row.Id > 0);
    }
    const TTankovani& last = filtered.rows.back();
    // The CR LF in the stored note is shown as one space.
    QCOMPARE(last.Poznamka, QStringLiteral("50% off next line"));
    QCOMPARE(last.Ridic, QStringLiteral("Jan Novák"));
    QCOMPARE(last.Datum, QDate(2021, 3, 30));
    QCOMPARE(last.CerpanoL, 30.0);
    QCOMPARE(last.CenaZaL, 33.0);
    QCOMPARE(last.Cena, 100.0);
    // Row 3 has no driver, and its driver text is a single space.
    QCOMPARE(filtered.rows.at(2).Ridic, QStringLiteral(" ")); // no driver
    QCOMPARE(Fixture::Field(filtered.rows, &TTankovani::CenaZaL), (QList<double>{30, 31, 29, 33}));
    // Litres 40+45+42+30 = 157, prices 12+12.5+13+100 = 137.5, and distance 11800-10000 = 1800 km.
    QCOMPARE(filtered.litresTotal, 157.0);
    QCOMPARE(filtered.priceTotal, 137.5);
    QCOMPARE(filtered.distanceTotal, qint64(1800));
}

void TestMainListFilter::statusOfTwoRows_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("distanceUnit");
    QTest::addColumn<QString>("summary");

    // The card rows hold 45+30 = 75 litres and 12.50+100 = 112.50 CZK. The US default locale
    // writes 1200 km as "1,200".
    QTest::newRow("kilometres") << 0 << "km"
                                << "The log is filtered. Refuelled: 75.00 l | Distance: 1,200 km | "
                                   "Total: 112.50 CZK";
    // The volume and the distance in the display unit: 75 litres are 16.50 UK gallons.
    QTest::newRow("miles") << 1 << "mi"
                           << "The log is filtered. Refuelled: 16.50 gal | Distance: 745.65 mi | "
                              "Total: 112.50 CZK";
}

void TestMainListFilter::statusOfTwoRows()
{
    QFETCH(int, unit);
    QFETCH(QString, distanceUnit);
    SetDisplayUnits(unit);
    m_env->settings().WriteString(QStringLiteral("lokalizace"), QStringLiteral("Delka"), distanceUnit);
    m_env->settings().WriteString(QStringLiteral("lokalizace"), QStringLiteral("Objem"),
                                  unit == 0 ? QStringLiteral("l") : QStringLiteral("gal"));
    Transaction tx(Database::main());
    // Rows 2 and 4: each 600 km after the refuelling before it, although that one is filtered out.
    const FilteredList filtered =
        LoadFilteredList(Database::main(), m_car, list(&FilterConditions::payment, 2, "Test Card"));
    tx.commit();
    QCOMPARE(filtered.distanceTotal, qint64(1200));
    const StatusTexts texts = FilteredListStatus(filtered);
    QTEST(texts.summary, "summary");
    // A filtered list's status has no points text.
    QVERIFY(!texts.points);
    QCOMPARE(texts.count, QStringLiteral("2 records"));
}

void TestMainListFilter::noMatch()
{
    Transaction tx(Database::main());
    const FilteredList filtered = LoadFilteredList(Database::main(), m_car, note("zzz"));
    tx.commit();
    QVERIFY(filtered.rows.empty());
    const StatusTexts texts = FilteredListStatus(filtered);
    QCOMPARE(texts.count, QStringLiteral("0 records"));
    QCOMPARE(texts.summary, QStringLiteral("The log is filtered. Refuelled: 0.00 l | Distance: 0 km | "
                                           "Total: 0.00 CZK"));
}

void TestMainListFilter::ambiguousNameIsADatabaseError()
{
    // Two stations of one name: the condition cannot tell which is meant.
    Fixture::AddName(QStringLiteral("pumpy"), QStringLiteral("Test OMV"));
    Transaction tx(Database::main());
    // The exception leaves the transaction uncommitted when tx goes out of scope.
    QVERIFY_THROWS_EXCEPTION(
        DatabaseError,
        LoadFilteredList(Database::main(), m_car, list(&FilterConditions::station, 1, "Test OMV")));
}

// The filter is tested without its window, so a core application object is enough.
QTEST_GUILESS_MAIN(TestMainListFilter)
#include "test_main_list_filter.moc"
