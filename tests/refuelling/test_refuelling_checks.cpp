// The checks a refuelling passes before it is saved, on a real embedded database.
#include <memory>

#include <QLocale>
#include <QtTest>

#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "refuelling/RefuellingChecks.h"
#include "refuelling/RefuellingEntry.h"
#include "store/CodeLists.h"
#include "store/Connection.h"
#include "store/SearchIndexes.h"

using namespace Refuelling;

// Registering these types lets them travel in QVariant, so the data functions can put a
// QList<Fixture::Trip> in a column and QFETCH can read it back.
Q_DECLARE_METATYPE(Refuelling::EntryField)
Q_DECLARE_METATYPE(Fixture::Trip)

namespace
{

// A fixed "today" keeps the future-date check independent of the clock: the "tomorrow" row is
// kToday plus one day, and every NeighbourInput built by input() carries this same date.
const QDate kToday(2021, 7, 1);
// The largest int, which the tests expect as the upper bound when no trip arrives on or after the
// day; with no trips at all, tripBook expects lower 0 and upper this value.
constexpr int kNoUpper = 2147483647;

// Builds a timestamp on the full hour of the given date, with minutes and seconds zero.
QDateTime at(const QDate& date, int hour)
{
    return QDateTime(date, QTime(hour, 0));
}

// Reorders the arguments into the field order of Fixture::Trip (departure, start, end, arrival),
// so the data rows read as departure, arrival, then the two readings.
Fixture::Trip leg(const QDateTime& departure, const QDateTime& arrival, int start, int end)
{
    return Fixture::Trip{departure, start, end, arrival};
}

// The bounds as the day of each timestamp defines them: the trips of the latest day with a
// departure on the date or before it, of the earliest day with an arrival on it or after it, both
// not before the replacement day. Written with the timestamps cast to dates, the plainest form of
// that meaning, to hold the indexed form to it.
OdometerBounds boundsByDay(int vehicle, const QDate& date, const QDate& replaced)
{
    // With no replacement, an early date is used so that the "not before the replacement" filter
    // keeps the vehicle's trips.
    const QDate change = replaced.isValid() ? replaced : QDate(1899, 12, 30);
    // The subquery takes the nearest matching day: the first trip ordered by the timestamp in the
    // given direction, among days that compare to the date as asked and fall on or after the
    // replacement day. The outer query then returns every trip of that day in the same order, as
    // (start reading, end reading, day).
    const auto dayRows = [&](const QString& column, const QString& comparison, const QString& order) {
        // Parameters bind in order: the vehicle for the outer query, the vehicle again for the
        // subquery, then the date and the replacement day.
        QSqlQuery query =
            Exec(Database::main(),
                 QStringLiteral(
                     "SELECT tachometr_start, tachometr_cil, CAST(%1 AS DATE) FROM jizdy WHERE aid=? AND "
                     "CAST(%1 AS DATE) = (SELECT FIRST 1 CAST(%1 AS DATE) FROM jizdy WHERE aid=? AND "
                     "CAST(%1 AS DATE) %2 ? AND CAST(%1 AS DATE) >= ? ORDER BY %1 %3) ORDER BY %1 %3")
                     .arg(column, comparison, order),
                 {vehicle, vehicle, date, change});
        QList<std::tuple<int, int, QDate>> rows;
        while (query.next())
            rows.append({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toDate()});
        return rows;
    };
    OdometerBounds bounds;
    const auto before =
        dayRows(QStringLiteral("datum_odjezdu"), QStringLiteral("<="), QStringLiteral("DESC"));
    // Rows come newest departure first. If the nearest day is the date itself, the last row is
    // that day's earliest departure and its start is the bound. Otherwise the first row is the
    // earlier day's latest departure and its end is the bound. Example: 5 March trips 800→950 at
    // 8:00 and 950→990 at 14:00, date 10 March: the first row is the 14:00 trip, so lower is 990.
    if (!before.isEmpty())
        bounds.lower =
            std::get<2>(before.first()) == date ? std::get<0>(before.last()) : std::get<1>(before.first());
    const auto after = dayRows(QStringLiteral("datum_prijezdu"), QStringLiteral(">="), QStringLiteral("ASC"));
    // Rows come earliest arrival first. On the date itself, the last row is the day's latest
    // arrival and its end is the bound. On a later day, the first row is its earliest arrival and
    // its start is the bound. Example: trips on day+2 of 500→600 and 600→700 give 500.
    if (!after.isEmpty())
        bounds.upper =
            std::get<2>(after.first()) == date ? std::get<1>(after.last()) : std::get<0>(after.first());
    return bounds;
}

} // namespace

// Each test runs against a freshly installed database and settings folder, because init builds
// them and cleanup tears them down around every test function.
class TestRefuellingChecks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fields_data();
    void fields();
    void tank_data();
    void tank();
    void checkedFigures_data();
    void checkedFigures();
    void tripBook_data();
    void tripBook();
    void tripBookDayEdges_data();
    void tripBookDayEdges();
    void tripBookMessageNamesOnlyTripsThatExist_data();
    void tripBookMessageNamesOnlyTripsThatExist();
    void neighbours_data();
    void neighbours();
    void editedRowIsNotItsOwnNeighbour();
    void neighboursAfterAReplacement_data();
    void neighboursAfterAReplacement();
    void heldRowsJudgeAsTheDatabase_data();
    void heldRowsJudgeAsTheDatabase();
    void neighbourMessagesNameOnlyNeighboursThatExist_data();
    void neighbourMessagesNameOnlyNeighboursThatExist();
    void rememberedValues();
    void rememberedNotesAsTyped_data();
    void rememberedNotesAsTyped();
    void rememberedDateReadsBack_data();
    void rememberedDateReadsBack();
    void entryIds();

private:
    // Fills in only the vehicle, new-record flag, date, reading and the fixed today. Tests set
    // editedId and the replacement fields themselves when a case needs them.
    NeighbourInput input(int vehicle, const QDate& date, int odometer, bool newRecord = true) const;
    // Owns the temporary data folder and settings for one test. It is created in init and released
    // in cleanup, after the database is disconnected.
    std::unique_ptr<TestEnvironment> m_env;
};

void TestRefuellingChecks::initTestCase()
{
    // The expected message texts, with short dates such as "3/10/2021" and figures such as
    // "99999.99", are written for the US English locale, so it is set once for the whole run.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestRefuellingChecks::init()
{
    // A new environment per test means each test starts with an empty data folder and default
    // settings.
    m_env = std::make_unique<TestEnvironment>();
    // Unit 0 is litres here (unit 1 is UK gallons in the tank and figure tests), and volumes are
    // read in the display unit.
    SetDisplayUnits(0);
    // Every test gets a new database file in its own data folder; the connection must succeed
    // before any fixture rows can be added.
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
}

void TestRefuellingChecks::cleanup()
{
    // Disconnect first, while the database file's folder still exists, then reset the units so a
    // gallon case cannot leak into the next test, then drop the environment.
    OdpojDBExecute();
    SetDisplayUnits(0);
    m_env.reset();
}

NeighbourInput TestRefuellingChecks::input(int vehicle, const QDate& date, int odometer, bool newRecord) const
{
    NeighbourInput in;
    in.vehicleId = vehicle;
    in.newRecord = newRecord;
    in.date = date;
    in.odometer = odometer;
    in.today = kToday;
    return in;
}

void TestRefuellingChecks::fields_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("odometer");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("perVolume");
    QTest::addColumn<int>("field"); // -1: passes
    QTest::addColumn<QString>("text");
    const QDate today = kToday;
    const auto pass = -1;
    // Volume uses a decimal comma and price per unit a decimal point in the same row, so both
    // separators are accepted.
    QTest::newRow("all there, today") << today << "12000"
                                      << "1250.50"
                                      << "40,5"
                                      << "30.877" << pass << "";
    // Every other field is empty, yet the date is the failure reported, so the date is checked
    // before the typed figures.
    QTest::newRow("tomorrow") << today.addDays(1) << ""
                              << ""
                              << ""
                              << "" << int(EntryField::Date)
                              << "The date of the refuelling cannot lie in the future.";
    // Only the first failure is told.
    QTest::newRow("no odometer and no price")
        << today << " "
        << ""
        << "40"
        << "30" << int(EntryField::Odometer) << "Enter the odometer reading.";
    // Each of these rows leaves out one field, showing the order odometer, total price, volume,
    // price per unit; the message names the display unit (l for litres).
    QTest::newRow("no total price") << today << "12000"
                                    << ""
                                    << "40"
                                    << "30" << int(EntryField::TotalPrice) << "Enter the total price.";
    QTest::newRow("no volume") << today << "12000"
                               << "1200"
                               << ""
                               << "30" << int(EntryField::Volume) << "Enter the refuelled volume.";
    QTest::newRow("no price per unit") << today << "12000"
                                       << "1200"
                                       << "40"
                                       << "" << int(EntryField::PricePerVolume) << "Enter the price per l.";
    // A non-number is reported with the text exactly as typed, in quotes.
    QTest::newRow("letters") << today << "12000"
                             << "abc"
                             << "40"
                             << "30" << int(EntryField::TotalPrice) << "\"abc\" is not a number.";
    // Two separators make a volume unreadable rather than being taken as a thousands separator.
    QTest::newRow("two separators") << today << "12000"
                                    << "1200"
                                    << "1,2,3"
                                    << "30" << int(EntryField::Volume) << "\"1,2,3\" is not a number.";
    // A blank inside the odometer is refused, while surrounding blanks are trimmed (see " 12000 "
    // in checkedFigures).
    QTest::newRow("pasted odometer") << today << "12 000"
                                     << "1200"
                                     << "40"
                                     << "30" << int(EntryField::Odometer) << "\"12 000\" is not a number.";
    // A negative figure parses as a number but fails the greater-than-zero rule.
    QTest::newRow("negative price") << today << "12000"
                                    << "-5"
                                    << "40"
                                    << "30" << int(EntryField::TotalPrice)
                                    << "The value must be a number greater than zero.";
    QTest::newRow("negative odometer")
        << today << "-100"
        << "5"
        << "40"
        << "30" << int(EntryField::Odometer) << "The value must be a number greater than zero.";
    // Total 0 is accepted here (the row fails on volume, not total), but a volume of 0 is refused.
    QTest::newRow("no litres") << today << "12000"
                               << "0"
                               << "0"
                               << "30" << int(EntryField::Volume)
                               << "The value must be a number greater than zero.";
    // Total and price per unit may both be zero; only the volume must be above zero.
    QTest::newRow("free fuel") << today << "12000"
                               << "0"
                               << "40"
                               << "0" << pass << "";
    // What the columns cannot hold, once every field is a number.
    QTest::newRow("no number told before a range")
        << today << "12000"
        << "100000"
        << "40"
        << "x" << int(EntryField::PricePerVolume) << "\"x\" is not a number.";
    // Every field is a number and the total 100000 exceeds 99999.99. The row before shows that a
    // non-number in a later field is reported ahead of this range failure.
    QTest::newRow("total beyond its column")
        << today << "12000"
        << "100000"
        << "40"
        << "30" << int(EntryField::TotalPrice) << "The value 100000 is outside the range from 0 to 99999.99.";
    // The volume's range starts at 0.01, consistent with a zero volume being refused.
    QTest::newRow("volume beyond its column")
        << today << "12000"
        << "1200"
        << "1000"
        << "30" << int(EntryField::Volume) << "The value 1000 is outside the range from 0.01 to 999.99.";
    // The price per unit allows three decimals, up to 99.999.
    QTest::newRow("price per unit beyond its column")
        << today << "12000"
        << "1200"
        << "40"
        << "100" << int(EntryField::PricePerVolume) << "The value 100 is outside the range from 0 to 99.999.";
}

void TestRefuellingChecks::fields()
{
    QFETCH(QDate, date);
    QFETCH(QString, odometer);
    QFETCH(QString, total);
    QFETCH(QString, volume);
    QFETCH(QString, perVolume);
    QFETCH(int, field);
    QFETCH(QString, text);
    // CheckEntry returns either the parsed figures or the first failing field with its message.
    // Here only today is given in the options, so no tank limit applies.
    const std::variant<CheckedEntry, FieldFailure> checked =
        CheckEntry({date, odometer, total, volume, perVolume}, {kToday});
    const FieldFailure* failure = std::get_if<FieldFailure>(&checked);
    // A failure must occur exactly when the row expects a field index, that is, when it is 0 or
    // more.
    QCOMPARE(failure != nullptr, field >= 0);
    if (failure) {
        QCOMPARE(int(failure->field), field);
        QCOMPARE(failure->message.text(), text);
    }
}

void TestRefuellingChecks::tank_data()
{
    QTest::addColumn<QString>("volume");
    QTest::addColumn<int>("tank");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("result"); // passed, warned or refused
    // A volume equal to the tank capacity passes, so the limit is inclusive.
    QTest::newRow("full tank") << "50" << 50 << true << 0 << "passed";
    // With refusal on, any excess over the tank fails the volume field.
    QTest::newRow("over the tank") << "50,5" << 50 << true << 0 << "refused";
    // The same excess with refusal off still passes and only sets overTank.
    QTest::newRow("over, only a warning") << "50.5" << 50 << false << 0 << "warned";
    // A tank capacity of 0 is treated as unknown, so even 500 passes.
    QTest::newRow("tank unknown") << "500" << 0 << true << 0 << "passed";
    // 12 UK gallons are 54.6 litres: more than a 50-litre tank although 12 < 50.
    QTest::newRow("gallons over the tank") << "12" << 50 << true << 1 << "refused";
    // 10 UK gallons are about 45.46 litres, within the 50-litre tank.
    QTest::newRow("gallons within") << "10" << 50 << true << 1 << "passed";
}

void TestRefuellingChecks::tank()
{
    QFETCH(QString, volume);
    QFETCH(int, tank);
    QFETCH(bool, refuse);
    QFETCH(int, unit);
    QFETCH(QString, result);
    // Units must be set before CheckEntry, because the typed volume is converted from the display
    // unit before it is compared with the tank.
    SetDisplayUnits(unit);
    const std::variant<CheckedEntry, FieldFailure> checked =
        CheckEntry({kToday, "12000", "100", volume, "2"}, {kToday, tank, refuse});
    // A refusal must be on the volume field with the overfill key; any other failure would show a
    // fault in the fixed figures of this row.
    if (const FieldFailure* failure = std::get_if<FieldFailure>(&checked)) {
        QCOMPARE(QStringLiteral("refused"), result);
        QCOMPARE(failure->field, EntryField::Volume);
        QCOMPARE(failure->message.key, QStringLiteral("dlgRefWrongRefueling"));
        return;
    }
    // Without a failure, overTank tells a warned entry from a clean pass.
    QCOMPARE(std::get<CheckedEntry>(checked).overTank ? QStringLiteral("warned") : QStringLiteral("passed"),
             result);
}

void TestRefuellingChecks::checkedFigures_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("perVolume");
    QTest::addColumn<double>("exactVolume"); // 0: typed
    QTest::addColumn<double>("litres");
    QTest::addColumn<double>("perLitre");
    // The decimal comma is accepted and the figures are stored as typed in litres.
    QTest::newRow("litres as typed") << 0 << "40,5"
                                     << "1.499" << 0.0 << 40.5 << 1.499;
    // In litres the shown 10.12 is kept, not the fuller 10.1234 held beside it.
    QTest::newRow("litres: the shown figure, not the full one") << 0 << "10.12"
                                                                << "2" << 10.1234 << 10.12 << 2.0;
    // A UK gallon is 4.54609 litres; a price per gallon of 10 is 2.19970 per litre.
    QTest::newRow("UK gallons") << 1 << "10"
                                << "10" << 0.0 << 45.46 << 2.2;
    // In gallons the full figure is converted: 10.1234 × 4.54609 ≈ 46.022, giving 46.02, whereas
    // the shown 10.12 would give about 46.006, or 46.01. The price per litre, 10 / 4.54609 ≈
    // 2.1997, comes out as 2.2, so it is rounded.
    QTest::newRow("UK gallons from the full figure") << 1 << "10.12"
                                                     << "10" << 10.1234 << 46.02 << 2.2;
}

void TestRefuellingChecks::checkedFigures()
{
    QFETCH(int, unit);
    QFETCH(QString, volume);
    QFETCH(QString, perVolume);
    QFETCH(double, exactVolume);
    SetDisplayUnits(unit);
    // The odometer has blanks around it, which are trimmed, as the check of 12000 below shows.
    EntryTexts entry{QDate(2021, 6, 30), " 12000 ", "99.5", volume, perVolume};
    // exactVolume is set only for rows that give one, leaving its default otherwise.
    if (exactVolume > 0)
        entry.exactVolume = exactVolume;
    const std::variant<CheckedEntry, FieldFailure> checked = CheckEntry(entry, {kToday});
    QVERIFY(std::holds_alternative<CheckedEntry>(checked));
    const CheckedEntry& figures = std::get<CheckedEntry>(checked);
    QCOMPARE(figures.date, QDate(2021, 6, 30));
    QCOMPARE(figures.odometer, 12000);
    QCOMPARE(figures.totalPrice, 99.5);
    QTEST(figures.volume, "litres");
    QTEST(figures.pricePerVolume, "perLitre");
    QVERIFY(!figures.overTank);
}

void TestRefuellingChecks::tripBook_data()
{
    QTest::addColumn<QDate>("replaced"); // the last odometer replacement; null: none
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    // Without a replacement, the day's trips give the first departure's start (1000) and the last
    // arrival's end (1100).
    QTest::newRow("trips around and on the day") << QDate() << 1000 << 1100;
    // A replacement on the day itself still keeps the day's trips, since the filter admits trips
    // on or after the replacement day.
    QTest::newRow("trips before the replacement do not count") << QDate(2021, 3, 10) << 1000 << 1100;
}

void TestRefuellingChecks::tripBook()
{
    QFETCH(QDate, replaced);
    QFETCH(int, lower);
    QFETCH(int, upper);
    const QDate day(2021, 3, 10);
    const int car = Fixture::AddVehicle(QStringLiteral("Trips"));
    const int other = Fixture::AddVehicle(QStringLiteral("Other"));
    Database& db = Database::main();

    // With no trips yet, the bounds are 0 and the largest int.
    QCOMPARE(TripBookBounds(db, car, day, replaced).lower, 0);
    QCOMPARE(TripBookBounds(db, car, day, replaced).upper, kNoUpper);

    // Earlier and later days: the last arrival before, the first departure after.
    Fixture::AddTrip(car, at(QDate(2021, 3, 2), 8), 700, 800);
    Fixture::AddTrip(car, at(QDate(2021, 3, 5), 8), 800, 950);
    Fixture::AddTrip(car, at(QDate(2021, 3, 5), 14), 950, 990);
    Fixture::AddTrip(car, at(QDate(2021, 3, 20), 9), 1200, 1300);
    // A trip of another vehicle on the very day must not affect this vehicle's bounds.
    Fixture::AddTrip(other, at(day, 9), 5000, 5100);
    OdometerBounds bounds = TripBookBounds(db, car, day, replaced);
    // A replacement on 10 March hides the earlier trips, so lower falls back to 0. Without it,
    // lower is 990, the end of 5 March's last departure.
    QCOMPARE(bounds.lower, replaced.isValid() ? 0 : 990);
    QCOMPARE(bounds.upper, 1200);

    // On the day itself: its first departure and its last arrival.
    Fixture::AddTrip(car, at(day, 8), 1000, 1050);
    Fixture::AddTrip(car, at(day, 14), 1050, 1100);
    bounds = TripBookBounds(db, car, day, replaced);
    // The day's own trips now replace both the earlier-day and later-day bounds.
    QCOMPARE(bounds.lower, lower);
    QCOMPARE(bounds.upper, upper);
    // Both bounds are inclusive: a reading equal to either one, or between them, passes, and a
    // pass is an empty optional.
    for (int reading : {lower, upper, (lower + upper) / 2})
        QVERIFY(!CheckTripBook(bounds, reading));
    // One unit beyond either bound is refused, and the message carries both bounds as text.
    for (int reading : {lower - 1, upper + 1}) {
        const std::optional<CheckMessage> refused = CheckTripBook(bounds, reading);
        QVERIFY(refused);
        QCOMPARE(refused->key, QStringLiteral("dlgRefOdometerLogBookError"));
        QCOMPARE(refused->args, (QStringList{QString::number(lower), QString::number(upper)}));
    }
}

void TestRefuellingChecks::tripBookDayEdges_data()
{
    QTest::addColumn<QList<Fixture::Trip>>("trips");
    QTest::addColumn<QDate>("replaced"); // null: none
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("upper");
    const QDate d(2021, 3, 10);
    const QDateTime midnight = at(d, 0);
    const QDateTime nextMidnight = at(d.addDays(1), 0);
    // A departure at 0:00 belongs to the day, giving lower 100. Its arrival at 1:00 is the day's
    // last arrival, giving upper 150.
    QTest::newRow("departure at the day's first midnight is on the day")
        << QList{leg(midnight, midnight.addSecs(3600), 100, 150)} << QDate() << 100 << 150;
    // A departure at the next midnight is already the next day. With no earlier departure lower is
    // 0, and the 1:00 arrival on that next day gives its start, 200.
    QTest::newRow("departure at the next midnight is after the day")
        << QList{leg(nextMidnight, nextMidnight.addSecs(3600), 200, 250)} << QDate() << 0 << 200;
    // A departure at 23:59:59 is on the day (lower 300), but its arrival is after midnight, so
    // upper comes from the next day's first arrival, whose start is also 300.
    QTest::newRow("a second before the next midnight is on the day")
        << QList{leg(nextMidnight.addSecs(-1), nextMidnight.addSecs(1800), 300, 320)} << QDate() << 300
        << 300;
    // The departure an hour before midnight falls on the day before, so lower is its end, 150. The
    // arrival at midnight is on the day, so upper is also 150.
    QTest::newRow("arrival at the day's first midnight is on the day")
        << QList{leg(midnight.addSecs(-3600), midnight, 100, 150)} << QDate() << 150 << 150;
    // Arriving at 23:59:59 the day before leaves nothing arriving on or after the day, so upper is
    // the largest int.
    QTest::newRow("arrival a second before midnight is the day before")
        << QList{leg(midnight.addSecs(-7200), midnight.addSecs(-1), 100, 150)} << QDate() << 150 << kNoUpper;
    // The trip leaving at 23:30 arrives the next day, so the day's last arrival is still the 15:00
    // one ending at 1100.
    QTest::newRow("a trip into the next day does not end the day")
        << QList{leg(at(d, 8), at(d, 9), 1000, 1050), leg(at(d, 14), at(d, 15), 1050, 1100),
                 leg(nextMidnight.addSecs(-1800), nextMidnight.addSecs(1800), 1100, 1120)}
        << QDate() << 1000 << 1100;
    // The nearest earlier day is day-3, not day-5. Its latest departure (18:00) gives lower 300.
    QTest::newRow("the nearest earlier day: its last departure's arrival")
        << QList{leg(at(d.addDays(-5), 8), at(d.addDays(-5), 9), 50, 90),
                 leg(at(d.addDays(-3), 8), at(d.addDays(-3), 9), 100, 200),
                 leg(at(d.addDays(-3), 18), at(d.addDays(-3), 19), 200, 300)}
        << QDate() << 300 << kNoUpper;
    // The nearest later day is day+2, not day+4. Its earliest arrival (9:00) gives upper 500.
    QTest::newRow("the nearest later day: its first arrival's start")
        << QList{leg(at(d.addDays(2), 8), at(d.addDays(2), 9), 500, 600),
                 leg(at(d.addDays(2), 18), at(d.addDays(2), 19), 600, 700),
                 leg(at(d.addDays(4), 8), at(d.addDays(4), 9), 800, 900)}
        << QDate() << 0 << 500;
    // With the replacement on day-1, the 23:00 trip of day-2 is excluded, but a departure exactly
    // at the replacement day's midnight counts, so lower is 550.
    QTest::newRow("a departure at the replacement's midnight counts")
        << QList{leg(at(d.addDays(-2), 23), at(d.addDays(-2), 23).addSecs(1800), 400, 450),
                 leg(at(d.addDays(-1), 0), at(d.addDays(-1), 2), 500, 550)}
        << d.addDays(-1) << 550 << kNoUpper;
    // A replacement on day+1 removes the day's trips: no departure is left for lower (0). The
    // 23:00 trip arrives exactly at day+1's midnight, so its start, 700, is upper.
    QTest::newRow("a replacement after the day hides the day's trips")
        << QList{leg(at(d, 8), at(d, 9), 600, 650), leg(at(d, 23), nextMidnight, 700, 720)} << d.addDays(1)
        << 0 << 700;
}

// The bounds come from ranges of timestamps that the vehicle's indexes serve; a day still begins
// and ends at midnight exactly as the timestamps' days do.
void TestRefuellingChecks::tripBookDayEdges()
{
    QFETCH(QList<Fixture::Trip>, trips);
    QFETCH(QDate, replaced);
    QFETCH(int, lower);
    QFETCH(int, upper);
    const QDate day(2021, 3, 10);
    // Creates the search indexes before any trips are added, so TripBookBounds runs with them in
    // place.
    SearchIndexes::EnsureSearchIndexes(Database::main());
    const int car = Fixture::AddVehicle(QStringLiteral("Trips"));
    for (const Fixture::Trip& trip : trips)
        Fixture::AddTrip(car, trip);

    const OdometerBounds bounds = TripBookBounds(Database::main(), car, day, replaced);
    QCOMPARE(bounds.lower, lower);
    QCOMPARE(bounds.upper, upper);
    // The same expectations must also hold for boundsByDay, so the timestamp form and the
    // date-cast form agree.
    const OdometerBounds byDay = boundsByDay(car, day, replaced);
    QCOMPARE(byDay.lower, lower);
    QCOMPARE(byDay.upper, upper);
}

// A trip on 5 March ending at 990 and one on 20 March starting at 1200, around a refuelling on 10
// March: a side without a trip is left out of the message, never told as 0 or the largest number.
void TestRefuellingChecks::tripBookMessageNamesOnlyTripsThatExist_data()
{
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::addColumn<int>("reading");
    QTest::addColumn<QString>("text");
    // Only an earlier trip exists, so upper is the largest int and the message states just the
    // lower limit, 990.
    QTest::newRow("no trip after")
        << true << false << 900
        << "The odometer reading does not fit the trip book: it must be at least 990.";
    QTest::newRow("no trip before")
        << false << true << 1300
        << "The odometer reading does not fit the trip book: it must be at most 1200.";
}

void TestRefuellingChecks::tripBookMessageNamesOnlyTripsThatExist()
{
    QFETCH(bool, before);
    QFETCH(bool, after);
    QFETCH(int, reading);
    QFETCH(QString, text);
    const int car = Fixture::AddVehicle(QStringLiteral("Trips"));
    if (before)
        Fixture::AddTrip(car, at(QDate(2021, 3, 5), 8), 900, 990);
    if (after)
        Fixture::AddTrip(car, at(QDate(2021, 3, 20), 8), 1200, 1300);
    const std::optional<CheckMessage> refused =
        CheckTripBook(TripBookBounds(Database::main(), car, QDate(2021, 3, 10), {}), reading);
    QVERIFY(refused);
    QCOMPARE(refused->text(), text);
}

void TestRefuellingChecks::neighbours_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("odometer");
    QTest::addColumn<QString>("refusal"); // empty: passes
    // 5 March lies between the two refuellings (1 March at 10000, 10 March at 10500), and 10200
    // lies between their readings.
    QTest::newRow("between its neighbours") << QDate(2021, 3, 5) << 10200 << "";
    // Dated after 10 March but with a lower reading than 10500.
    QTest::newRow("after the greater reading") << QDate(2021, 3, 12) << 10200 << "dlgRefOdometerDateExcluded";
    // Dated before 1 March but with a higher reading than 10000.
    QTest::newRow("before the smaller reading")
        << QDate(2021, 2, 28) << 10200 << "dlgRefOdometerDateExcluded";
    // An equal reading is reported as existing rather than as out of order.
    QTest::newRow("a reading that exists") << QDate(2021, 3, 15) << 10500 << "dlgRefOdometerExists";
    // Later than the last refuelling with a higher reading, so it passes.
    QTest::newRow("the next one") << QDate(2021, 3, 15) << 10800 << "";
}

void TestRefuellingChecks::neighbours()
{
    QFETCH(QDate, date);
    QFETCH(int, odometer);
    QFETCH(QString, refusal);
    const int car = Fixture::AddVehicle(QStringLiteral("Neighbours"));
    Fixture::AddRefuelling(car, {QDate(2021, 3, 1), 10000, 40});
    Fixture::AddRefuelling(car, {QDate(2021, 3, 10), 10500, 40});
    // The first refuelling of another vehicle passes whatever its date.
    QVERIFY(!CheckNeighbours(Database::main(), input(Fixture::AddVehicle(QStringLiteral("New")), date, 5)));

    // The vehicle has two refuellings; a pass gives an empty key, which matches an empty refusal
    // column.
    const std::optional<CheckMessage> result = CheckNeighbours(Database::main(), input(car, date, odometer));
    QCOMPARE(result ? result->key : QString(), refusal);
    if (refusal == QLatin1String("dlgRefOdometerExists"))
        QCOMPARE(result->args, (QStringList{DateFormat::FormatShortDate(QDate(2021, 3, 10)), "10500"}));
    // The out-of-order message for 12 March lists the previous refuelling, the next, then this
    // one, each as a date and a reading.
    if (date == QDate(2021, 3, 12))
        QCOMPARE(result->args, (QStringList{DateFormat::FormatShortDate(QDate(2021, 3, 1)), "10000",
                                            DateFormat::FormatShortDate(QDate(2021, 3, 10)), "10500",
                                            DateFormat::FormatShortDate(date), "10200"}));
}

void TestRefuellingChecks::editedRowIsNotItsOwnNeighbour()
{
    const int car = Fixture::AddVehicle(QStringLiteral("Edited"));
    Fixture::AddRefuelling(car, {QDate(2021, 3, 1), 10000, 40});
    const int edited = Fixture::AddRefuelling(car, {QDate(2021, 3, 10), 10500, 40});
    Fixture::AddRefuelling(car, {QDate(2021, 3, 20), 11000, 40});
    // Two days earlier and a hundred kilometres more: its old values are no neighbour of its new ones.
    NeighbourInput change = input(car, QDate(2021, 3, 8), 10600, false);
    // Setting editedId excludes the edited row's stored values from the comparison. The new
    // values, 8 March at 10600, then fit between 1 March (10000) and 20 March (11000).
    change.editedId = edited;
    QVERIFY(!CheckNeighbours(Database::main(), change));
    // An edit may keep its own reading.
    change.odometer = 10500;
    QVERIFY(!CheckNeighbours(Database::main(), change));
    // Moved to 25 March, after 20 March's 11000, the reading 10500 is too low.
    change.date = QDate(2021, 3, 25);
    QCOMPARE(CheckNeighbours(Database::main(), change)->key, QStringLiteral("dlgRefOdometerDateExcluded"));
}

void TestRefuellingChecks::neighboursAfterAReplacement_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("odometer");
    QTest::addColumn<bool>("passes");
    // The replacement on 1 June with the new odometer at 500 acts as a neighbour, so 600 on 2 June
    // passes.
    QTest::newRow("after it, above its reading") << QDate(2021, 6, 2) << 600 << true;
    // 400 is below the new odometer's starting reading of 500.
    QTest::newRow("below its reading") << QDate(2021, 6, 2) << 400 << false;
    // Dated before the replacement day, 600 is refused.
    QTest::newRow("dated before it") << QDate(2021, 5, 31) << 600 << false;
    // Readings before the replacement are of the old odometer.
    QTest::newRow("an old odometer's reading") << QDate(2021, 6, 5) << 10500 << true;
}

void TestRefuellingChecks::neighboursAfterAReplacement()
{
    QFETCH(QDate, date);
    QFETCH(int, odometer);
    QFETCH(bool, passes);
    const int car = Fixture::AddVehicle(QStringLiteral("Replaced"));
    Fixture::AddRefuelling(car, {QDate(2021, 3, 10), 10500, 40});
    NeighbourInput in = input(car, date, odometer);
    // Both fields describe the replacement: the day it happened and the reading the new odometer
    // started at.
    in.lastOdometerChange = QDate(2021, 6, 1);
    in.newOdometerReading = 500;
    // A pass is an empty optional, so its negation equals the expected passes flag.
    QCOMPARE(!CheckNeighbours(Database::main(), in), passes);
}

// Against one refuelling (10 March, 10500): the message tells the neighbours there are, and the
// odometer replacement stands in for a previous one; never a day 0 or a largest number.
void TestRefuellingChecks::neighbourMessagesNameOnlyNeighboursThatExist_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("odometer");
    QTest::addColumn<bool>("replaced"); // on 1 March, the new odometer at 500
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("text");
    // With nothing to report on one side, the shorter key is used and its arguments hold only the
    // other refuelling and this one, four entries instead of six.
    QTest::newRow("no previous")
        << QDate(2021, 3, 12) << 10200 << false << "dlgRefOdometerDateExcludedNoPrevious"
        << QStringList{"3/10/2021", "10500", "3/12/2021", "10200"}
        << "The odometer reading does not fit the other refuellings: there is no "
           "previous one, the next one (3/10/2021) has 10500, this one (3/12/2021) has "
           "10200.";
    // The mirror case: only one existing refuelling is named, with the key for a missing next one.
    QTest::newRow("no next") << QDate(2021, 3, 5) << 10800 << false << "dlgRefOdometerDateExcludedNoNext"
                             << QStringList{"3/10/2021", "10500", "3/5/2021", "10800"}
                             << "The odometer reading does not fit the other refuellings: the previous one "
                                "(3/10/2021) has 10500, there is no next one, this one (3/5/2021) has 10800.";
    // The replacement on 1 March at 500 fills the previous slot, so the full key with six
    // arguments is used; the text is left empty, so only key and arguments are compared.
    QTest::newRow("the replacement before")
        << QDate(2021, 3, 12) << 600 << true << "dlgRefOdometerDateExcluded"
        << QStringList{"3/1/2021", "500", "3/10/2021", "10500", "3/12/2021", "600"} << "";
}

void TestRefuellingChecks::neighbourMessagesNameOnlyNeighboursThatExist()
{
    QFETCH(QDate, date);
    QFETCH(int, odometer);
    QFETCH(bool, replaced);
    QFETCH(QString, key);
    QFETCH(QStringList, args);
    QFETCH(QString, text);
    const int car = Fixture::AddVehicle(QStringLiteral("Alone"));
    Fixture::AddRefuelling(car, {QDate(2021, 3, 10), 10500, 40});
    NeighbourInput in = input(car, date, odometer);
    if (replaced) {
        in.lastOdometerChange = QDate(2021, 3, 1);
        in.newOdometerReading = 500;
    }
    Database& db = Database::main();
    // The check runs twice, once reading the database and once on rows read ahead by ReadCourse,
    // and both must give the same key, arguments and text.
    for (const std::optional<CheckMessage>& refused :
         {CheckNeighbours(db, in), CheckNeighbours(ReadCourse(db, {car, {}, {}, {}, {}}), in)}) {
        QVERIFY(refused);
        QCOMPARE(refused->key, key);
        QCOMPARE(refused->args, args);
        if (!text.isEmpty())
            QCOMPARE(refused->text(), text);
    }
}

void TestRefuellingChecks::rememberedValues()
{
    // The settings object of this test's environment, empty at the start of the test.
    Ini& ini = m_env->settings();
    // A note of blanks is saved without error but adds no entry to the notes section. The zero
    // passed before the note leaves naposledy-kurz unwritten.
    QVERIFY(RememberEntry(ini, QDate(2021, 3, 5), 10200, 0, QStringLiteral("  ")));
    QCOMPARE(ini.ReadString(QStringLiteral("tankovani"), QStringLiteral("naposledy")),
             DateFormat::FormatShortDate(QDate(2021, 3, 5)));
    // The date separator is stored beside the date, matching the current short date format.
    QCOMPARE(ini.ReadString(QStringLiteral("tankovani"), QStringLiteral("naposledy-oddel-data")),
             QString(DateFormat::DateSeparator()));
    QCOMPARE(ini.ReadInteger(QStringLiteral("tankovani"), QStringLiteral("naposledy-tacho"), 0), 10200);
    QVERIFY(!ini.ValueExists(QStringLiteral("tankovani"), QStringLiteral("naposledy-kurz")));
    QVERIFY(ini.ReadSection(QStringLiteral("PosledniTextyTankovani")).isEmpty());

    QVERIFY(RememberEntry(ini, QDate(2021, 3, 6), 10300, 25.5, QStringLiteral("Highway")));
    QVERIFY(RememberEntry(ini, QDate(2021, 3, 7), 10400, 0, QStringLiteral("it's town")));
    QVERIFY(RememberEntry(ini, QDate(2021, 3, 8), 10500, 0, QStringLiteral("Highway")));
    // The 25.5 from the second save is still there after two later saves that passed zero, so a
    // zero does not overwrite it.
    QCOMPARE(ini.ReadFloat(QStringLiteral("tankovani"), QStringLiteral("naposledy-kurz"), 0), 25.5);
    // The repeated "Highway" is kept once, and notes are listed in the order first saved.
    QCOMPARE(ini.ReadSection(QStringLiteral("PosledniTextyTankovani")),
             (QStringList{"Highway", "it's town"}));
    // Each note is stored with the note as both key and value; an apostrophe survives unchanged.
    QCOMPARE(ini.ReadString(QStringLiteral("PosledniTextyTankovani"), QStringLiteral("it's town")),
             QStringLiteral("it's town"));
}

// Whatever note was typed comes back as the settings file's remembered note, key and value, beside
// the date and odometer of the same save; one the file cannot hold (a line break, which the
// single-line note field never gives) fails alone.
void TestRefuellingChecks::rememberedNotesAsTyped_data()
{
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("kept");
    // Each note holds characters that have meaning in an INI file: surrounding blanks, '=',
    // brackets, ';', a backslash, quotes. All must come back exactly.
    for (const char* note : {"trail ", " lead", "a=b", "[e]", ";c", "6.5/8", "C:\\", "\"x\"", " [x]=y; "})
        QTest::newRow(note) << QString::fromLatin1(note) << true;
    // A line break cannot be held in the file, so that save reports failure.
    QTest::newRow("line break") << QStringLiteral("one\ntwo") << false;
}

void TestRefuellingChecks::rememberedNotesAsTyped()
{
    QFETCH(QString, note);
    QFETCH(bool, kept);
    // An earlier note is saved first, so the order of the list and the survival of earlier notes
    // after a failed save can both be checked.
    QVERIFY(RememberEntry(m_env->settings(), QDate(2021, 3, 5), 10100, 0, QStringLiteral("first")));
    QCOMPARE(RememberEntry(m_env->settings(), QDate(2021, 3, 6), 10200, 0, note), kept);
    // A second Ini on the same file name reads what was written to disk, not what the first object
    // holds.
    const Ini file(m_env->settings().fileName());
    QCOMPARE(LastUsedDate(file, QDate(2024, 6, 10)), QDate(2021, 3, 6));
    // The date and odometer of the second save are stored even when its note fails.
    QCOMPARE(LastUsedOdometer(file), QStringLiteral("10200"));
    QCOMPARE(RememberedNotes(file), kept ? (QStringList{"first", note}) : QStringList{"first"});
    if (kept)
        QCOMPARE(RememberedNote(file, note), note);
}

// The date the editor remembers is offered again as it was, whatever the locale's short date
// (C, whose blanks are no separator and give way to dots, month first, year first).
void TestRefuellingChecks::rememberedDateReadsBack_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("written"); // 14 December 2021
    QTest::addColumn<QString>("separator");
    // The C locale's short date has no usable separator, so the date is written with dots, day
    // first.
    QTest::newRow("C") << "C"
                       << "14.12.2021"
                       << ".";
    QTest::newRow("cs_CZ") << "cs_CZ"
                           << "14.12.2021"
                           << ".";
    QTest::newRow("en_US") << "en_US"
                           << "12/14/2021"
                           << "/";
    QTest::newRow("hu_HU") << "hu_HU"
                           << "2021.12.14"
                           << ".";
}

void TestRefuellingChecks::rememberedDateReadsBack()
{
    QFETCH(QString, locale);
    // The locale is changed for this row only. The guard below puts US English back even when a
    // comparison fails and returns early.
    QLocale::setDefault(QLocale(locale));
    const auto restore =
        qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
    Ini& ini = m_env->settings();
    // 14 December cannot be read with day and month swapped, while 5 March can (3/5 or 5/3), so
    // the two dates together check both the text and the order it is read back in.
    for (const QDate& date : {QDate(2021, 12, 14), QDate(2021, 3, 5)}) {
        QVERIFY(RememberEntry(ini, date, 10200, 0, QString()));
        QCOMPARE(LastUsedDate(ini, QDate(2024, 6, 10)), date);
        // Only the December date is compared with the expected written form and separator.
        if (date.month() == 12) {
            QTEST(ini.ReadString(QStringLiteral("tankovani"), QStringLiteral("naposledy")), "written");
            QTEST(ini.ReadString(QStringLiteral("tankovani"), QStringLiteral("naposledy-oddel-data")),
                  "separator");
        }
    }
}

void TestRefuellingChecks::entryIds()
{
    Database& db = Database::main();
    // Real names are taken from the installed code lists: the last fuel name and the first payment
    // type and station.
    const QString fuel = ReadCodeListNames(db, CodeList::FuelNames).constLast();
    const QString payment = ReadCodeListNames(db, CodeList::PaymentTypes).constFirst();
    const QString station = ReadCodeListNames(db, CodeList::PetrolStations).constFirst();
    // Each name is turned into its code-list id; the fuel id must match a direct lookup of the
    // same name.
    const EntryIds ids = LookUpEntryIds(db, fuel, payment, station);
    QCOMPARE(ids.fuel, FindCodeListId(db, CodeList::FuelNames, fuel));
    QVERIFY(ids.fuel > 0 && ids.payment > 0 && ids.station > 0);
    // An unknown name, a payment text containing a quote and SQL syntax, and an empty station name
    // each find no entry, and the result is 0.
    const EntryIds none =
        LookUpEntryIds(db, QStringLiteral("Unknown"), QStringLiteral("x' OR 1=1 --"), QString());
    QCOMPARE(none.fuel, 0);
    QCOMPARE(none.payment, 0);
    QCOMPARE(none.station, 0);
}

void TestRefuellingChecks::heldRowsJudgeAsTheDatabase_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("odometer");
    QTest::addColumn<int>("edited"); // index of the edited refuelling; -1 for a new one
    QTest::addColumn<bool>("replaced");
    // The held rows include two refuellings on 10 March (10500 and 10600) and two after a 1 June
    // replacement (900 and 1400), so every row meets same-day and post-replacement neighbours.
    QTest::newRow("new, between") << QDate(2021, 3, 5) << 10200 << -1 << false;
    QTest::newRow("new, repeated reading") << QDate(2021, 4, 1) << 10500 << -1 << false;
    QTest::newRow("new, too early") << QDate(2021, 2, 1) << 10700 << -1 << false;
    QTest::newRow("new, too late") << QDate(2021, 4, 20) << 10100 << -1 << false;
    // A new reading between two refuellings of the same day.
    QTest::newRow("new, the day of two") << QDate(2021, 3, 10) << 10550 << -1 << false;
    QTest::newRow("new, after all") << QDate(2021, 5, 1) << 12000 << -1 << false;
    // Index 1 is the 10 March refuelling at 10500.
    QTest::newRow("edit keeps its reading") << QDate(2021, 3, 10) << 10500 << 1 << false;
    QTest::newRow("edit moves past a neighbour") << QDate(2021, 3, 25) << 10520 << 1 << false;
    // Index 0 is the first refuelling; moving it earlier leaves it with no previous neighbour.
    QTest::newRow("edit of the first") << QDate(2021, 2, 20) << 9900 << 0 << false;
    // These three rows add the replacement on 1 June with the new odometer at 500.
    QTest::newRow("after a replacement") << QDate(2021, 6, 2) << 600 << -1 << true;
    QTest::newRow("below the new odometer") << QDate(2021, 6, 3) << 300 << -1 << true;
    QTest::newRow("before the replacement") << QDate(2021, 5, 20) << 700 << -1 << true;
}

void TestRefuellingChecks::heldRowsJudgeAsTheDatabase()
{
    QFETCH(QDate, date);
    QFETCH(int, odometer);
    QFETCH(int, edited);
    QFETCH(bool, replaced);
    const int car = Fixture::AddVehicle(QStringLiteral("Held"));
    QList<int> ids;
    for (const Fixture::Refuel& r : QList<Fixture::Refuel>{{QDate(2021, 3, 1), 10000, 40},
                                                           {QDate(2021, 3, 10), 10500, 40},
                                                           {QDate(2021, 3, 10), 10600, 10},
                                                           {QDate(2021, 3, 20), 11000, 40},
                                                           {QDate(2021, 6, 10), 900, 40},
                                                           {QDate(2021, 6, 12), 1400, 40}})
        ids << Fixture::AddRefuelling(car, r);
    // A row counts as new exactly when no edited index is given.
    NeighbourInput in = input(car, date, odometer, edited < 0);
    if (edited >= 0)
        in.editedId = ids.at(edited);
    if (replaced) {
        in.lastOdometerChange = QDate(2021, 6, 1);
        in.newOdometerReading = 500;
    }
    Database& db = Database::main();
    // The database form and the held-rows form run on the same input. Only their agreement is
    // checked, not a particular outcome.
    const std::optional<CheckMessage> read = CheckNeighbours(db, in);
    const std::optional<CheckMessage> held = CheckNeighbours(ReadCourse(db, {car, {}, {}, {}, {}}), in);
    // Both must refuse or both pass; when they refuse, the key and arguments must also match.
    QCOMPARE(held.has_value(), read.has_value());
    if (read) {
        QCOMPARE(held->key, read->key);
        QCOMPARE(held->args, read->args);
    }
}

// Runs the tests without a GUI application. The moc include that follows is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRefuellingChecks)
#include "test_refuelling_checks.moc"
