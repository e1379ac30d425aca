// The trips of a refuelling on a real embedded database: the range from the refuelling to the
// next one (or to the end of today), the trips in it, and their texts for the floating list.
#include <memory>

#include <QLocale>
#include <QtTest>

#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/Clock.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "refuelling/RefuellingTrips.h"
#include "store/Connection.h"

using namespace Refuelling;
using Fixture::Refuel;
using Fixture::Trip;

namespace
{

QDateTime at(int month, int day, int hour, int minute = 0)
{
    // Every date in these tests falls in 2021. The minute defaults to 0, so at(3, 10, 0) is
    // midnight on 10 March.
    return QDateTime(QDate(2021, month, day), QTime(hour, minute));
}

// A vehicle with refuellings on 1 and 10 March, and a second one whose two refuellings of 1 March
// were written in the reverse order of their odometer, followed by one on 10 March. Trips are
// told apart by their purpose. Today is 15 March 2021.
struct TwoVehicles {
    int car = 0;
    int van = 0;
    // Refuelling ids keyed by the names that the data rows use.
    QHash<QString, int> refuellings; // by name

    TwoVehicles()
    {
        car = Fixture::AddVehicle(QStringLiteral("Car"));
        // The car's range for 1 March runs to 10 March at midnight, and the range for 10 March
        // runs to the end of today.
        refuellings[QStringLiteral("1 Mar")] = Fixture::AddRefuelling(car, {QDate(2021, 3, 1), 1000, 40});
        refuellings[QStringLiteral("10 Mar")] = Fixture::AddRefuelling(car, {QDate(2021, 3, 10), 1600, 42});
        // Trips are added with both odometer readings 0, since only their times decide membership.
        // The arrival time is optional.
        const auto trip = [this](const char* purpose, const QDateTime& departure,
                                 const QDateTime& arrival = {}) {
            Trip t{departure, 0, 0, arrival};
            t.purpose = QLatin1String(purpose);
            Fixture::AddTrip(car, t);
        };
        // This trip departs before the first refuelling and has no arrival, so no range lists it.
        trip("27 Feb", at(2, 27, 10));
        // Expected in the 1 March list although it departs before the range starts. Unlike the
        // trip of 27 February, it has an arrival, on 2 March.
        trip("28 Feb to 2 Mar", at(2, 28, 22), at(3, 2, 8));
        trip("1 Mar midnight", at(3, 1, 0));
        trip("1 Mar", at(3, 1, 10));
        trip("9 Mar", at(3, 9, 20));
        trip("10 Mar midnight", at(3, 10, 0));
        trip("10 Mar", at(3, 10, 10));
        // The range of the latest refuelling ends at 16 March 00:00, exclusive, so 18:00 today is
        // inside and the trip of tomorrow is not.
        trip("today 18:00", at(3, 15, 18));
        trip("tomorrow", at(3, 16, 8));

        van = Fixture::AddVehicle(QStringLiteral("Van"));
        // The higher odometer reading is stored first. The range code still treats the lower
        // reading, 5000, as the first refuelling of the day.
        refuellings[QStringLiteral("1 Mar higher")] =
            Fixture::AddRefuelling(van, {QDate(2021, 3, 1), 5300, 30});
        refuellings[QStringLiteral("1 Mar lower")] =
            Fixture::AddRefuelling(van, {QDate(2021, 3, 1), 5000, 30});
        refuellings[QStringLiteral("van 10 Mar")] =
            Fixture::AddRefuelling(van, {QDate(2021, 3, 10), 5900, 30});
        const auto vanTrip = [this](const char* purpose, const QDateTime& departure) {
            Trip t{departure, 0, 0};
            t.purpose = QLatin1String(purpose);
            Fixture::AddTrip(van, t);
        };
        vanTrip("van 1 Mar midnight", at(3, 1, 0));
        vanTrip("van 1 Mar", at(3, 1, 10));
        vanTrip("van 5 Mar", at(3, 5, 8));
        vanTrip("van 12 Mar", at(3, 12, 8));
    }

    int vehicleOf(const QString& refuelling) const
    {
        // Names beginning "1 Mar " with a trailing space, or "van ", belong to the van, so "1 Mar
        // lower" is the van's and plain "1 Mar" is the car's.
        return refuelling.startsWith(QLatin1String("1 Mar ")) || refuelling.startsWith(QLatin1String("van "))
                   ? van
                   : car;
    }
};

QStringList purposes(const QList<RefuellingTrip>& trips)
{
    QStringList out;
    for (const RefuellingTrip& trip : trips)
        out << trip.purpose;
    return out;
}

} // namespace

class TestRefuellingTrips : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tripsOfRefuelling_data();
    void tripsOfRefuelling();
    void ranges_data();
    void ranges();
    void refuellingOfAnotherVehicleHasNoRange();
    void orderOnEqualDepartures();
    void rowTexts_data();
    void rowTexts();
    void distanceIsNotConverted();

private:
    void setLocale(const QString& name);
    // The environment owns the data folder and settings that the database and the ini writes use.
    std::unique_ptr<TestEnvironment> m_env;
};

void TestRefuellingTrips::init()
{
    m_env = std::make_unique<TestEnvironment>();
    // The clock is pinned to noon on 15 March, so Today() and the latest range's end do not depend
    // on the run date.
    setNow(QDateTime(QDate(2021, 3, 15), QTime(12, 0)));
    SetDisplayUnits(0);
    // Each test gets a new database file, so ids and trips from one test never reach another.
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
}

void TestRefuellingTrips::cleanup()
{
    // The connection is closed before the environment holding its file is dropped.
    OdpojDBExecute();
    m_env.reset();
    // setLocale changes the process-wide default, so it is reset to C here.
    QLocale::setDefault(QLocale::c());
}

void TestRefuellingTrips::setLocale(const QString& name)
{
    QLocale::setDefault(QLocale(name));
}

void TestRefuellingTrips::tripsOfRefuelling_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("refuelling");
    QTest::addColumn<QStringList>("listed");
    const QStringList march = {"28 Feb to 2 Mar", "1 Mar midnight", "1 Mar", "9 Mar", "10 Mar midnight"};
    const QStringList latest = {"10 Mar midnight", "10 Mar", "today 18:00"};
    // The first of two refuellings of a day ends its range on that day at midnight; the second
    // runs to the next refuelling.
    const QStringList firstOfDay = {"van 1 Mar midnight"};
    const QStringList secondOfDay = {"van 1 Mar midnight", "van 1 Mar", "van 5 Mar"};
    // Every case runs under both locales, and the listed trips must be the same in each.
    for (const char* locale : {"en_GB", "cs_CZ"}) {
        // The lambda returns the QTestData so the expected list can be streamed after the two
        // names.
        const auto row = [locale](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", locale, name)
                   << QString::fromLatin1(locale) << QString::fromLatin1(name);
        };
        row("1 Mar") << march;
        row("10 Mar") << latest;
        row("1 Mar lower") << firstOfDay;
        row("1 Mar higher") << secondOfDay;
        // Only the trip of 12 March falls after the van's last refuelling, up to the end of today.
        row("van 10 Mar") << QStringList{"van 12 Mar"};
    }
}

void TestRefuellingTrips::tripsOfRefuelling()
{
    QFETCH(QString, locale);
    QFETCH(QString, refuelling);
    QFETCH(QStringList, listed);
    setLocale(locale);
    const TwoVehicles world;
    Database& db = Database::main();
    const int vehicle = world.vehicleOf(refuelling);
    // The range must exist before trips can be read. ReadTrips takes it by value from the
    // optional.
    const auto range = ReadTripRange(db, vehicle, world.refuellings.value(refuelling), Today());
    QVERIFY(range);
    QCOMPARE(purposes(ReadTrips(db, vehicle, *range)), listed);
}

void TestRefuellingTrips::ranges_data()
{
    QTest::addColumn<QString>("refuelling");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("endIncluded");
    // The next refuelling's date at midnight closes the range, and that instant is included.
    QTest::newRow("to the next refuelling") << "1 Mar" << at(3, 1, 0) << at(3, 10, 0) << true;
    // With no later refuelling, the end is midnight after today and is excluded.
    QTest::newRow("latest: to the end of today") << "10 Mar" << at(3, 10, 0) << at(3, 16, 0) << false;
    // The lower of two same-day readings ends on that day at midnight, so its range is one
    // instant.
    QTest::newRow("first of the day") << "1 Mar lower" << at(3, 1, 0) << at(3, 1, 0) << true;
    QTest::newRow("second of the day") << "1 Mar higher" << at(3, 1, 0) << at(3, 10, 0) << true;
}

void TestRefuellingTrips::ranges()
{
    QFETCH(QString, refuelling);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(bool, endIncluded);
    const TwoVehicles world;
    const auto range = ReadTripRange(Database::main(), world.vehicleOf(refuelling),
                                     world.refuellings.value(refuelling), Today());
    QVERIFY(range);
    QCOMPARE(range->start, start);
    QCOMPARE(range->end, end);
    QCOMPARE(range->endIncluded, endIncluded);
}

void TestRefuellingTrips::refuellingOfAnotherVehicleHasNoRange()
{
    const TwoVehicles world;
    // A refuelling of another vehicle, or an id not created here, yields no range.
    QVERIFY(!ReadTripRange(Database::main(), world.car, world.refuellings.value("van 10 Mar"), Today()));
    QVERIFY(!ReadTripRange(Database::main(), world.car, 999999, Today()));
}

void TestRefuellingTrips::orderOnEqualDepartures()
{
    const int car = Fixture::AddVehicle(QStringLiteral("Car"));
    const int refuelling = Fixture::AddRefuelling(car, {QDate(2021, 3, 1), 1000, 40});
    const int low = Fixture::AddTrip(car, Trip{at(3, 2, 8), 1000, 1050});
    const int high = Fixture::AddTrip(car, Trip{at(3, 2, 8), 1050, 1100});
    const int earlier = Fixture::AddTrip(car, Trip{at(3, 2, 7), 2000, 2010});
    const auto range = ReadTripRange(Database::main(), car, refuelling, Today());
    QVERIFY(range);
    QList<int> ids;
    for (const RefuellingTrip& trip : ReadTrips(Database::main(), car, *range))
        ids << trip.id;
    // The earliest departure comes first. At equal departures, the higher starting odometer, 1050,
    // comes before 1000, whatever order the trips were added in.
    QCOMPARE(ids, (QList<int>{earlier, high, low}));
}

void TestRefuellingTrips::rowTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("departure");
    QTest::addColumn<QDateTime>("arrival");
    QTest::addColumn<bool>("people");
    QTest::addColumn<QVariant>("type");
    QTest::addColumn<QStringList>("texts"); // departure, arrival, driver, customer, type
    // A null int QVariant, unlike QVariant(0): the trip has no type at all, and its type text is
    // empty.
    const QVariant none = QVariant(QMetaType::fromType<int>());
    QTest::newRow("en_GB, times") << "en_GB" << at(3, 2, 8, 5) << at(3, 2, 17, 30) << true << QVariant(1)
                                  << QStringList{"02/03/2021 08:05:00", "02/03/2021 17:30:00", "Jan Novak",
                                                 "Eva Mala", "Business trip"};
    QTest::newRow("en_GB, midnight leaves the time out")
        << "en_GB" << at(3, 2, 0) << at(3, 3, 0) << false << QVariant(0)
        << QStringList{"02/03/2021", "03/03/2021", " ", " ", "Private trip"};
    QTest::newRow("cs_CZ, times") << "cs_CZ" << at(3, 2, 8, 5) << at(3, 2, 17, 30) << true << QVariant(2)
                                  << QStringList{"02.03.2021 8:05:00", "02.03.2021 17:30:00", "Jan Novak",
                                                 "Eva Mala", ""};
    QTest::newRow("cs_CZ, midnight leaves the time out")
        << "cs_CZ" << at(3, 2, 0) << at(3, 2, 9) << false << none
        << QStringList{"02.03.2021", "02.03.2021 9:00:00", " ", " ", ""};
}

void TestRefuellingTrips::rowTexts()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, departure);
    QFETCH(QDateTime, arrival);
    QFETCH(bool, people);
    QFETCH(QVariant, type);
    QFETCH(QStringList, texts);
    setLocale(locale);
    const int car = Fixture::AddVehicle(QStringLiteral("Car"));
    const int refuelling = Fixture::AddRefuelling(car, {QDate(2021, 3, 1), 1000, 40});
    // The readings 1000 and 1120 give a distance of 120. The three places follow the arrival in
    // both the trip and the row texts.
    Trip trip{departure,
              1000,
              1120,
              arrival,
              QStringLiteral("Brno"),
              QStringLiteral("Praha"),
              QStringLiteral("Jihlava")};
    if (people) {
        trip.driver = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novak"));
        trip.customer = Fixture::AddContact(QStringLiteral("Eva"), QStringLiteral("Mala"));
    }
    trip.purpose = QStringLiteral("Meeting");
    trip.type = type;
    trip.note = QStringLiteral("Toll paid");
    const int id = Fixture::AddTrip(car, trip);

    const auto range = ReadTripRange(Database::main(), car, refuelling, Today());
    QVERIFY(range);
    const QList<RefuellingTrip> rows = ReadTrips(Database::main(), car, *range);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().id, id);
    // The texts are ordered as departure, arrival, three places, driver, customer, purpose, type,
    // note and distance. That makes 11, matching the number of TripColumns.
    QCOMPARE(TripRowTexts(rows.first()),
             (QStringList{texts.at(0), texts.at(1), "Brno", "Praha", "Jihlava", texts.at(2), texts.at(3),
                          "Meeting", texts.at(4), "Toll paid", "120"}));
}

void TestRefuellingTrips::distanceIsNotConverted()
{
    // In miles the odometer difference still reads as stored; only the caption names the unit.
    SetDisplayUnits(1);
    // The length unit for the caption is read from the "lokalizace" section's "Delka" key.
    m_env->settings().WriteString(QStringLiteral("lokalizace"), QStringLiteral("Delka"),
                                  QStringLiteral("mi"));
    const int car = Fixture::AddVehicle(QStringLiteral("Car"));
    const int refuelling = Fixture::AddRefuelling(car, {QDate(2021, 3, 1), 1000, 40});
    Fixture::AddTrip(car, Trip{at(3, 2, 8), 1000, 1120});
    Fixture::AddTrip(car, Trip{at(3, 3, 8), 1120, {}}); // no arrival reading: no distance
    // This sets the stored arrival reading to NULL for the second trip, whose start is 1120. Its
    // distance text must then be empty.
    Exec(Database::main(),
         QStringLiteral("UPDATE jizdy SET tachometr_cil = NULL WHERE tachometr_start = 1120"));
    const auto range = ReadTripRange(Database::main(), car, refuelling, Today());
    QVERIFY(range);
    const QList<RefuellingTrip> rows = ReadTrips(Database::main(), car, *range);
    QCOMPARE(rows.size(), 2);
    // The rows come in departure order, so the trip of 2 March, with 1120 − 1000 = 120, is first
    // and is not converted to miles.
    QCOMPARE(TripRowTexts(rows.at(0)).last(), QStringLiteral("120"));
    QCOMPARE(TripRowTexts(rows.at(1)).last(), QString());
    const QList<TripColumn> columns = TripColumns();
    QCOMPARE(columns.size(), 11);
    // Only the caption of the last column names the unit taken from the setting.
    QCOMPARE(columns.last().caption, QStringLiteral("Distance (mi)"));
    QCOMPARE(columns.last().width, 65);
}

QTEST_GUILESS_MAIN(TestRefuellingTrips)
#include "test_refuelling_trips.moc"
