// The statistics window's long work, driven offscreen on a real database: the window is on the
// screen before its figures are read, and Cancel half-way through a computation or an export
// leaves the page empty and the window usable, or no file.

#include <optional>

#include <QtTest>

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWindow>
#include <QtCharts/QChart>

#include "LongWorkRecord.h"
#include "ProgressWindow.h"
#include "StatsFixtures.h"
#include "TestSupport.h"
#include "core/LongOperation.h"
#include "core/WindowThread.h"
#include "statistics/StatChart.h"
#include "statistics/TfmStatistiky.h"

using namespace Statistics;

namespace
{

const QDate kToday(2024, 3, 15);
constexpr int kRefuellings = 30;

} // namespace

class TestStatisticsLongWork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_world.open()); }
    void init();
    void cleanup();
    void cleanupTestCase() { m_world.close(); }

    void frameBeforeFigures_data();
    void frameBeforeFigures();
    void computationStoppedHalfWay_data();
    void computationStoppedHalfWay();
    void exportStoppedHalfWay_data();
    void exportStoppedHalfWay();

private:
    template <typename T> T* child(const char* name) { return StatsFixture::Child<T>(m_window.get(), name); }
    QTabWidget* pages() { return child<QTabWidget>("PageControl1"); }
    QString exportFolder() { return m_world.env().dataFolder() + QStringLiteral("export/"); }
    QStringList exportFiles() { return EntriesOf(exportFolder()); }
    // How much a page shows: its list's rows (and for the page Statistics the rows and the brief
    // report the exports read), or its chart's points and title.
    int figures(int page);

    StatsFixture::World m_world;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    std::unique_ptr<FakeMainWindow> m_main;
    std::unique_ptr<TfmStatistiky> m_window;
    int m_octavia = 0;
    int m_fabia = 0;
};

void TestStatisticsLongWork::init()
{
    StatsFixture::ClearTables();
    QDir(exportFolder()).removeRecursively();
    setNow(QDateTime(kToday, QTime(12, 0)));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    m_main = std::make_unique<FakeMainWindow>();
    m_octavia = Fixture::AddVehicle(QStringLiteral("Octavia"), 50, 6, QStringLiteral("AB123"));
    m_fabia = Fixture::AddVehicle(QStringLiteral("Fabia"), 45, 5, QStringLiteral("CD456"));
    m_main->connected = true;
    m_main->vehicleIndex = 0;
    m_main->vehicleId = m_octavia;
    m_main->vehicleText = QStringLiteral("Octavia [AB123]");
    // A few dozen refuellings and trips of two drivers: every part of the work has steps past half.
    const int jan = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novak"));
    const int eva = Fixture::AddDriver(QStringLiteral("Eva"), QStringLiteral("Mala"));
    for (int i = 0; i < kRefuellings; ++i) {
        const QDate date = QDate(2022, 1, 3).addDays(i * 14);
        Fixture::AddRefuelling(
            m_octavia, {date, 1000 + i * 610, 38.0 + i % 5, 33, QStringLiteral("p"), {}, i % 2 ? jan : eva});
        Fixture::AddRefuelling(
            m_fabia,
            {date.addDays(1), 500 + i * 480, 30.0 + i % 3, 34, QStringLiteral("p"), {}, i % 3 ? eva : jan});
        if (i % 3 == 0) {
            Fixture::Trip trip{QDateTime(date, QTime(8, 0)), 1000 + i * 610, 1100 + i * 610};
            trip.driver = i % 2 ? jan : eva;
            Fixture::AddTrip(m_octavia, trip);
        }
        if (i % 4 == 0)
            StatsFixture::AddExpenditure(m_octavia, 100 + i, date);
    }
    StatsFixture::AddInspection(m_octavia, QStringLiteral("STK"), kToday.addDays(20));
    m_window = std::make_unique<TfmStatistiky>();
    m_window->resize(743, 572);
}

void TestStatisticsLongWork::cleanup()
{
    m_window.reset();
    m_main.reset();
    m_desktop.reset();
    m_dialogs.reset();
}

int TestStatisticsLongWork::figures(int page)
{
    switch (page) {
    case TfmStatistiky::PageStatistics:
        return child<QTreeWidget>("lvStat")->topLevelItemCount() + int(m_window->statisticsRows().size()) +
               int(m_window->briefReport().size());
    case TfmStatistiky::PageOverall:
        return child<QTreeWidget>("lvHromStat")->topLevelItemCount();
    case TfmStatistiky::PageHistory:
        return child<QTreeWidget>("lvHistRidicu")->topLevelItemCount();
    default: {
        const StatChart* chart = m_window->chartOf(page);
        return int(chart->points().size()) + (chart->chart()->title().isEmpty() ? 0 : 1);
    }
    }
}

void TestStatisticsLongWork::frameBeforeFigures_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("page");
    QTest::newRow("statistics") << int(TfmStatistiky::StartPage::Statistics)
                                << int(TfmStatistiky::PageStatistics);
    QTest::newRow("vehicle comparison")
        << int(TfmStatistiky::StartPage::VehicleComparison) << int(TfmStatistiky::PageVehicles);
    QTest::newRow("driver comparison")
        << int(TfmStatistiky::StartPage::DriverComparison) << int(TfmStatistiky::PageDrivers);
}

// The window shows without the figures of its earlier showing while the work reads its figures;
// they fill the page when they arrive.
void TestStatisticsLongWork::frameBeforeFigures()
{
    QFETCH(int, start);
    QFETCH(int, page);
    m_window->setStartPage(TfmStatistiky::StartPage(start));
    QVERIFY(StatsFixture::ShowWithFigures(m_window.get()));
    QVERIFY(figures(page) > 0);
    m_window->hide();

    // Shown again, for another vehicle.
    m_main->vehicleId = m_fabia;
    m_main->vehicleText = QStringLiteral("Fabia [CD456]");
    bool stepped = false;
    bool shownAtWork = false;
    int figuresAtWork = -1;
    {
        const LongWorkRecord firstStep([&] {
            if (stepped)
                return;
            stepped = true;
            OnWindowThread([&] {
                shownAtWork = m_window->isVisible();
                figuresAtWork = figures(page);
            });
        });
        QVERIFY(StatsFixture::ShowWithFigures(m_window.get()));
    }
    QVERIFY(stepped);
    QVERIFY(shownAtWork);
    QCOMPARE(figuresAtWork, 0);
    QVERIFY(figures(page) > 0);
    if (page == TfmStatistiky::PageStatistics)
        QCOMPARE(child<QTreeWidget>("lvStat")->topLevelItem(0)->text(0), QStringLiteral("Fabia [CD456]"));
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestStatisticsLongWork::computationStoppedHalfWay_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("opening"); // the start page as the window opens, else on entering it
    QTest::newRow("statistics as the window opens") << int(TfmStatistiky::PageStatistics) << true;
    QTest::newRow("statistics") << int(TfmStatistiky::PageStatistics) << false;
    QTest::newRow("overall statistics") << int(TfmStatistiky::PageOverall) << false;
    QTest::newRow("chart") << int(TfmStatistiky::PageCharts) << false;
    QTest::newRow("vehicle comparison") << int(TfmStatistiky::PageVehicles) << false;
    QTest::newRow("driver comparison") << int(TfmStatistiky::PageDrivers) << false;
    QTest::newRow("drivers' history") << int(TfmStatistiky::PageHistory) << false;
}

// A computation stopped half-way shows nothing of it: the page is empty (no half of a list, no
// figures of other filters), no box comes, and the window takes the next command.
void TestStatisticsLongWork::computationStoppedHalfWay()
{
    QFETCH(int, page);
    QFETCH(bool, opening);
    const int elsewhere =
        page == TfmStatistiky::PageHistory ? TfmStatistiky::PageStatistics : TfmStatistiky::PageHistory;
    std::optional<LongWorkRecord> stop;
    if (opening) {
        stop.emplace(StopAtHalf);
        QVERIFY(StatsFixture::ShowWithFigures(m_window.get()));
    } else {
        QVERIFY(StatsFixture::ShowWithFigures(m_window.get()));
        pages()->setCurrentIndex(elsewhere);
        // Figures shown before: the stopped computation must not leave them under other filters.
        pages()->setCurrentIndex(page);
        QVERIFY(figures(page) > 0);
        pages()->setCurrentIndex(elsewhere);
        stop.emplace(StopAtHalf);
        pages()->setCurrentIndex(page);
    }
    QVERIFY(stop->stopped());
    stop.reset();
    QCOMPARE(figures(page), 0);
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->texts().join('\n')));
    QVERIFY(!LongOperation::running());
    QVERIFY(!VisibleProgressWindow());
    QVERIFY(m_window->isVisible());
    QVERIFY(pages()->isEnabled());
    QVERIFY(child<QPushButton>("btZavrit")->isEnabled());

    // Usable: entering the page again computes it whole.
    pages()->setCurrentIndex(elsewhere);
    pages()->setCurrentIndex(page);
    QVERIFY(figures(page) > 0);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestStatisticsLongWork::exportStoppedHalfWay_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("page");
    QTest::newRow("TXT of one vehicle") << "TXT1" << 0;
    QTest::newRow("TXT of all vehicles") << "TXT1" << 1;
    QTest::newRow("HTML") << "HTML1" << 1;
    QTest::newRow("PDF of one vehicle") << "PDF1" << 0;
    QTest::newRow("PDF of all vehicles") << "PDF1" << 1;
    QTest::newRow("brief TXT") << "TXT2" << 0;
    QTest::newRow("brief PDF") << "PDF2" << 0;
    QTest::newRow("Excel of one vehicle") << "Excel1" << 0;
    QTest::newRow("Excel of all vehicles") << "Excel1" << 1;
    QTest::newRow("Excel of the history") << "Excel1" << 5;
    QTest::newRow("Word of one vehicle") << "Word1" << 0;
    QTest::newRow("Word of all vehicles") << "Word1" << 1;
    QTest::newRow("brief Word") << "Word2" << 0;
    QTest::newRow("print of one vehicle") << "pmTiskStatistiky" << 0;
    QTest::newRow("print of all vehicles") << "pmTiskStatistiky" << 1;
    QTest::newRow("brief report print") << "pmTiskStrucnaZprava" << 0;
}

// An export stopped half-way leaves no file in the export folder and opens nothing; a print shows
// no preview; no box comes and the window takes the next command.
void TestStatisticsLongWork::exportStoppedHalfWay()
{
    QFETCH(QString, item);
    QFETCH(int, page);
    QVERIFY(StatsFixture::ShowWithFigures(m_window.get()));
    pages()->setCurrentIndex(page);
    const QStringList before = exportFiles();
    {
        const LongWorkRecord stop(StopAtHalf);
        m_window->findChild<QAction*>(item)->trigger();
        QVERIFY(stop.stopped());
    }
    QCOMPARE(exportFiles(), before);
    QVERIFY(m_desktop->openedUrls.isEmpty());
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->texts().join('\n')));
    QVERIFY(!LongOperation::running());
    QVERIFY(!VisibleProgressWindow());
    QVERIFY(child<QPushButton>("btZavrit")->isEnabled());
    QVERIFY(figures(page) > 0);
}

QTEST_MAIN(TestStatisticsLongWork)
#include "test_statistics_long_work.moc"
