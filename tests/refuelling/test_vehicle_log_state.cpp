// The vehicle log without a window: its loads and modes, its changes, its failures, and the rows
// its model shows for the others, on a real embedded database.
#include <memory>

#include <QLocale>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/DisplayUnits.h"
#include "core/Settings.h"
#include "core/VehicleLogAccess.h"
#include "refuelling/MainListModel.h"
#include "refuelling/Refuellings.h"
#include "refuelling/VehicleLogState.h"
#include "store/Connection.h"
#include "store/Database.h"

using namespace Refuelling;

Q_DECLARE_METATYPE(MainListMode)

namespace
{

// Four refuellings of March 2021 in a 40-litre tank; the second (45 l) is over it.
int addMarchVehicle(const QVariant& tank = 40)
{
    const int car = Fixture::AddVehicle(QStringLiteral("March"), tank);
    Fixture::AddRefuelling(car, {QDate(2021, 3, 1), 10000, 38, 30});
    Fixture::AddRefuelling(car, {QDate(2021, 3, 10), 10600, 45, 31});
    Fixture::AddRefuelling(car, {QDate(2021, 3, 20), 11200, 30, 29});
    Fixture::AddRefuelling(car, {QDate(2021, 3, 30), 11800, 36, 33});
    return car;
}

QList<int> ids(const std::vector<TTankovani>& rows)
{
    return Fixture::Field(rows, &TTankovani::Id);
}

} // namespace

class TestVehicleLogState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadInMode_data();
    void loadInMode();
    void tankCheckWithoutTankLeavesTheRows();
    void changeOfTheNormalListIsApplied();
    void changeShowsAsAReloadWould_data();
    void changeShowsAsAReloadWould();
    void otherListsReloadOnAChange_data();
    void otherListsReloadOnAChange();
    void failedReadDropsTheLog();
    void shownRowsAreTheModelsInItsOrder();
    void registeredLogGoesWithIt();

private:
    QString dbPath() const { return m_env->dataFolder() + QStringLiteral("vozlog.fdb"); }
    std::unique_ptr<TestEnvironment> m_env;
};

void TestVehicleLogState::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestVehicleLogState::init()
{
    m_env = std::make_unique<TestEnvironment>();
    SetDisplayUnits(0);
    QVERIFY(Settings::Mena.write(QStringLiteral("CZK")));
    InstallNewDatabase(dbPath());
    QVERIFY(PripojDBExecute());
}

void TestVehicleLogState::cleanup()
{
    OdpojDBExecute();
    m_env.reset();
}

void TestVehicleLogState::loadInMode_data()
{
    QTest::addColumn<bool>("refuellings"); // the vehicle has the four of March
    QTest::addColumn<MainListMode>("asked");
    QTest::addColumn<MainListMode>("shown");

    QTest::newRow("normal") << true << MainListMode::Normal << MainListMode::Normal;
    QTest::newRow("tank check") << true << MainListMode::TankVolumeCheck << MainListMode::TankVolumeCheck;
    QTest::newRow("suspicious") << true << MainListMode::SuspiciousCheck << MainListMode::SuspiciousCheck;
    // A check without any refuelling is no check at all: the plain empty list.
    QTest::newRow("tank check, no refuelling")
        << false << MainListMode::TankVolumeCheck << MainListMode::Normal;
    QTest::newRow("suspicious, no refuelling")
        << false << MainListMode::SuspiciousCheck << MainListMode::Normal;
}

void TestVehicleLogState::loadInMode()
{
    QFETCH(bool, refuellings);
    QFETCH(MainListMode, asked);
    QFETCH(MainListMode, shown);
    const int car = refuellings ? addMarchVehicle() : Fixture::AddVehicle(QStringLiteral("Empty"), 40);
    VehicleLogState log;
    QSignalSpy changed(&log, &VehicleLogState::changed);

    QCOMPARE(log.load(car, {}, asked), VehicleLogState::Loaded::Rows);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(log.mode(), shown);
    QCOMPARE(log.vehicleId(), car);
    const std::vector<TTankovani> rows = log.takeRows();
    QCOMPARE(rows.size(), size_t(refuellings ? 4 : 0));
    QVERIFY(log.takeRows().empty()); // handed over once
    QVERIFY(log.heldLog(car));
    QCOMPARE(log.heldLog(car)->course.size(), size_t(refuellings ? 4 : 0));
    QVERIFY(!log.heldLog(car + 1));
    // The vehicle's status comes with the load, whatever the mode.
    QCOMPARE(log.vehicleStatus().tankVolume, 40);
    QCOMPARE(log.vehicleStatus().lastRefuelOdometer, refuellings ? 11800 : 0);
    QCOMPARE(log.figures().count, qsizetype(rows.size()));
    if (asked == MainListMode::TankVolumeCheck && refuellings)
        QCOMPARE(rows.at(1).Ikona, quint8(MarkChecked));

    // Without a vehicle the list empties and keeps its mode; the log is dropped.
    QCOMPARE(log.load(0, {}, MainListMode::Normal), VehicleLogState::Loaded::NoVehicle);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(log.mode(), shown);
    QVERIFY(log.takeRows().empty());
    QVERIFY(!log.heldLog(car));
}

void TestVehicleLogState::tankCheckWithoutTankLeavesTheRows()
{
    const int car = addMarchVehicle(QVariant());
    VehicleLogState log;
    QCOMPARE(log.load(car, {}, MainListMode::Normal), VehicleLogState::Loaded::Rows);
    log.takeRows();
    QSignalSpy changed(&log, &VehicleLogState::changed);
    QCOMPARE(log.load(car, {}, MainListMode::TankVolumeCheck), VehicleLogState::Loaded::TankMissing);
    QCOMPARE(changed.count(), 0); // the model keeps the rows it shows
    QCOMPARE(log.mode(), MainListMode::Normal);
    QCOMPARE(log.vehicleStatus().tankVolume, 45); // the largest refuelling stands in for the tank
}

void TestVehicleLogState::changeOfTheNormalListIsApplied()
{
    const int car = addMarchVehicle();
    VehicleLogState log;
    log.load(car, {}, MainListMode::Normal);
    QSignalSpy rowChanged(&log, &VehicleLogState::rowChanged);
    QSignalSpy reloads(&log, &VehicleLogState::reloadRequested);

    const int added = Fixture::AddRefuelling(car, {QDate(2021, 4, 9), 12400, 40, 32});
    log.applyChange(added);
    QCOMPARE(rowChanged.count(), 1);
    QCOMPARE(rowChanged.first().first().toInt(), added);
    QCOMPARE(reloads.count(), 0);
    QVERIFY(ids(log.changedRows().rows).contains(added));
    QCOMPARE(log.heldLog(car)->course.size(), size_t(5));
    QCOMPARE(log.vehicleStatus().lastRefuelOdometer, 12400);
    QCOMPARE(log.figures().count, qsizetype(5));

    Delete(Database::main(), added);
    log.applyChange(added);
    QCOMPARE(log.changedRows().removed, QList<int>{added});
    QCOMPARE(log.heldLog(car)->course.size(), size_t(4));
    QCOMPARE(log.vehicleStatus().lastRefuelOdometer, 11800);
    QCOMPARE(reloads.count(), 0);
}

void TestVehicleLogState::changeShowsAsAReloadWould_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("which"); // of the four, in date order
    // The refuelling stays where it was in the log, and in the list sorted by price.
    QTest::newRow("note") << "poznamky = ?" << QVariantList{"changed"} << 1;
    QTest::newRow("price, same place") << "cena_za_l = ?" << QVariantList{32} << 1;
    // It stays in the log, and moves in the list.
    QTest::newRow("price, first in the list") << "cena_za_l = ?" << QVariantList{34} << 2;
    QTest::newRow("price, last in the list") << "cena_za_l = ?" << QVariantList{28} << 3;
    // It moves in the log.
    QTest::newRow("date, last") << "datum = ?, tachometr = ?" << QVariantList{QDate(2021, 4, 2), 12000} << 0;
    QTest::newRow("date, first") << "datum = ?, tachometr = ?" << QVariantList{QDate(2021, 2, 20), 9500} << 3;
}

// A change applied to the held log and to the list sorted by a column (sorted again after it, as
// the main list does) shows what a reload shows: the log in the same order, the list's rows in the
// same order with the same figures.
void TestVehicleLogState::changeShowsAsAReloadWould()
{
    QFETCH(QString, set);
    QFETCH(QVariantList, values);
    QFETCH(int, which);
    const int car = addMarchVehicle();
    Database& db = Database::main();
    QList<int> refuellings;
    {
        Transaction tx(db);
        QSqlQuery query =
            Exec(db, QStringLiteral("SELECT id FROM tankovani WHERE aid = ? ORDER BY datum"), {car});
        while (query.next())
            refuellings << query.value(0).toInt();
        tx.commit();
    }
    const auto shown = [car](VehicleLogState& log, MainListModel& model) {
        model.observe(log);
        log.load(car, {}, MainListMode::Normal);
        model.sort(MainListModel::PricePerVolume, Qt::DescendingOrder);
    };
    VehicleLogState log;
    MainListModel model;
    shown(log, model);
    {
        Transaction tx(db);
        Exec(db, QStringLiteral("UPDATE tankovani SET %1 WHERE id = ?").arg(set),
             values + QVariantList{refuellings.at(which)});
        tx.commit();
    }
    log.applyChange(refuellings.at(which));
    model.sort(MainListModel::PricePerVolume, Qt::DescendingOrder);

    VehicleLogState reloaded;
    MainListModel fresh;
    shown(reloaded, fresh);
    const auto courseIds = [car](VehicleLogState& of) {
        QList<int> ids;
        for (const CourseRow& row : of.heldLog(car)->course)
            ids << row.id;
        return ids;
    };
    QCOMPARE(courseIds(log), courseIds(reloaded));
    QCOMPARE(ids(model.rows()), ids(fresh.rows()));
    QCOMPARE(Fixture::Field(model.rows(), &TTankovani::Vzdalenost),
             Fixture::Field(fresh.rows(), &TTankovani::Vzdalenost));
    QCOMPARE(Fixture::Field(model.rows(), &TTankovani::PrumernaSpotreba),
             Fixture::Field(fresh.rows(), &TTankovani::PrumernaSpotreba));
    QCOMPARE(Fixture::Field(model.rows(), &TTankovani::Poznamka),
             Fixture::Field(fresh.rows(), &TTankovani::Poznamka));
}

void TestVehicleLogState::otherListsReloadOnAChange_data()
{
    QTest::addColumn<bool>("load"); // false: nothing loaded yet
    QTest::addColumn<MainListMode>("mode");
    QTest::addColumn<MainListMode>("reloaded");

    QTest::newRow("nothing loaded") << false << MainListMode::Normal << MainListMode::Normal;
    QTest::newRow("tank check") << true << MainListMode::TankVolumeCheck << MainListMode::TankVolumeCheck;
    QTest::newRow("suspicious") << true << MainListMode::SuspiciousCheck << MainListMode::SuspiciousCheck;
    QTest::newRow("filtered comes back normal") << true << MainListMode::Filtered << MainListMode::Normal;
}

void TestVehicleLogState::otherListsReloadOnAChange()
{
    QFETCH(bool, load);
    QFETCH(MainListMode, mode);
    QFETCH(MainListMode, reloaded);
    const int car = addMarchVehicle();
    VehicleLogState log;
    if (load)
        log.load(car, {}, mode == MainListMode::Filtered ? MainListMode::Normal : mode);
    if (mode == MainListMode::Filtered)
        log.showFiltered({});
    QCOMPARE(log.mode(), mode);
    QSignalSpy rowChanged(&log, &VehicleLogState::rowChanged);
    QSignalSpy reloads(&log, &VehicleLogState::reloadRequested);

    log.applyChange(Fixture::AddRefuelling(car, {QDate(2021, 4, 9), 12400, 40}));
    QCOMPARE(rowChanged.count(), 0);
    QCOMPARE(reloads.count(), 1);
    QCOMPARE(reloads.first().first().value<MainListMode>(), reloaded);
}

void TestVehicleLogState::failedReadDropsTheLog()
{
    const int car = addMarchVehicle();
    VehicleLogState log;
    log.load(car, {}, MainListMode::Normal);
    OdpojDBExecute();
    QSignalSpy changed(&log, &VehicleLogState::changed);
    QSignalSpy rowChanged(&log, &VehicleLogState::rowChanged);
    QVERIFY_THROWS_EXCEPTION(std::exception, log.applyChange(1));
    QVERIFY(!log.heldLog(car));
    QVERIFY_THROWS_EXCEPTION(std::exception, log.load(car, {}, MainListMode::Normal));
    QVERIFY(!log.heldLog(car));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(rowChanged.count(), 0);
    QVERIFY(PripojDBExecute());
    // Without a log the next change reloads rather than applying itself to nothing.
    QSignalSpy reloads(&log, &VehicleLogState::reloadRequested);
    log.applyChange(1);
    QCOMPARE(reloads.count(), 1);
}

void TestVehicleLogState::shownRowsAreTheModelsInItsOrder()
{
    const int car = addMarchVehicle();
    VehicleLogState log;
    {
        MainListModel model;
        model.observe(log);
        log.load(car, {}, MainListMode::Normal);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(log.shownPricesPerLitre(), (QList<double>{30, 31, 29, 33}));
        model.sort(MainListModel::PricePerVolume, Qt::DescendingOrder);
        QCOMPARE(log.shownPricesPerLitre(), (QList<double>{33, 31, 30, 29}));

        // A filtered list's prices are kept, in the shown order, until the next filtered one.
        FilteredList filtered;
        filtered.rows = {TTankovani{}, TTankovani{}};
        filtered.rows[0].CenaZaL = 27;
        filtered.rows[1].CenaZaL = 28;
        log.showFiltered(std::move(filtered));
        QCOMPARE(model.rowCount(), 2);
        log.keepFilteredPrices();
        log.load(car, {}, MainListMode::Normal);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(log.filteredPricesPerLitre(), (QList<double>{27, 28}));
    }
    // The model is gone: nothing is shown, and nothing is read from rows that are no more.
    QVERIFY(log.shownPricesPerLitre().isEmpty());
}

void TestVehicleLogState::registeredLogGoesWithIt()
{
    {
        VehicleLogState log;
        SetCurrentVehicleLog(&log);
        QCOMPARE(vehicleLog(), &log);
        QCOMPARE(CurrentVehicleLog()->mode(), MainListMode::Normal);
    }
    QCOMPARE(CurrentVehicleLog(), nullptr);
    QCOMPARE(CurrentVehicleStatus().lastRefuelOdometer, 0);
    ReloadMainListInMode(); // nothing to reload, nothing to crash
}

QTEST_GUILESS_MAIN(TestVehicleLogState)
#include "test_vehicle_log_state.moc"
