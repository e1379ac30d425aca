/*
 * Drives the statistics window offscreen against a real database, one behaviour per test: start
 * pages, how the controls are prepared, empty and stepped date ranges, the export and print menus,
 * what each page enables, the fuel and driver filters, keys, and how figures are formatted. The
 * database is opened once for the whole run. Before every test, init clears its tables, fixes the
 * clock at noon of kToday, makes fresh scripted dialogs, a desktop recorder and a fake main
 * window, and adds one vehicle with refuellings at readings 1000, 1600 and 2400. Tests show the
 * window through open(), which waits for the start page's figures, then read named child widgets
 * and the window's statisticsRows(); the worked totals below follow from those three readings.
 */
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>

#include "KeyInput.h"
#include "StatsFixtures.h"
#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "statistics/StatExportMenus.h"
#include "statistics/StatisticsCommands.h"
#include "statistics/TfmStatistiky.h"

using namespace Statistics;

namespace
{

// Noon of this day is set as the current time in init, so the To date the window proposes is this
// date in every test.
const QDate kToday(2024, 3, 15);

} // namespace

class TestStatisticsWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void startPages_data();
    void startPages();
    void preparation();
    void emptyRange();
    void steppedDateComputesOnceSettled();
    void menuOpensOnThePressAndItsItemReadsTheSettledRange_data();
    void menuOpensOnThePressAndItsItemReadsTheSettledRange();
    void pageTable_data();
    void pageTable();
    void fuelChoiceAndReset();
    void driverPicker();
    void escapeAndHelp();
    void vehicleWithoutRefuellings();
    void vehicleFiguresAsRead_data();
    void vehicleFiguresAsRead();
    void command();

private:
    // Finds a widget by its object name in the window under test; the names are the window's own
    // and are used as they stand.
    template <typename T> T* child(const char* name) { return StatsFixture::Child<T>(m_window.get(), name); }
    QTabWidget* pages() { return child<QTabWidget>("PageControl1"); }
    // Shows the window on a start page and waits for the page's figures; false when they do not come.
    bool open(TfmStatistiky::StartPage page = TfmStatistiky::StartPage::Statistics)
    {
        m_window->setStartPage(page);
        return StatsFixture::ShowWithFigures(m_window.get());
    }

    // Opened in initTestCase and closed in cleanupTestCase; between tests only its tables are
    // cleared.
    StatsFixture::World m_world;
    // Recreated in every init, so answers scripted and URLs recorded by one test never reach the
    // next.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    std::unique_ptr<FakeMainWindow> m_main;
    std::unique_ptr<TfmStatistiky> m_window;
    // Id of the vehicle init adds; tests that change its row or add refuellings to it use this id.
    int m_vehicle = 0;
};

void TestStatisticsWindow::initTestCase()
{
    QVERIFY(m_world.open());
}

void TestStatisticsWindow::init()
{
    // Emptied rather than recreated, so each test starts without vehicles, drivers or fuel names
    // left by another.
    StatsFixture::ClearTables();
    setNow(QDateTime(kToday, QTime(12, 0)));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    m_main = std::make_unique<FakeMainWindow>();
    m_vehicle = Fixture::AddVehicle(QStringLiteral("Octavia"), 50, 6);
    m_main->connected = true;
    m_main->vehicleIndex = 0;
    m_main->vehicleId = m_vehicle;
    // The list's first row repeats this text (see preparation), although the vehicle itself is
    // added without a plate.
    m_main->vehicleText = QStringLiteral("Octavia [AB123]");
    // From 2021-03-05 to 2022-04-05 the readings run from 1000 to 2400; up to the end of 2021 the
    // distance is 1600 − 1000 = 600.
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 5), 1000, 40});
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 4, 5), 1600, 40});
    Fixture::AddRefuelling(m_vehicle, {QDate(2022, 4, 5), 2400, 45});
    m_window = std::make_unique<TfmStatistiky>();
    // A fixed size, so the column widths checked in preparation start from a known room.
    m_window->resize(743, 572);
}

void TestStatisticsWindow::cleanup()
{
    // The reverse of the order in which init creates them: the window is destroyed first.
    m_window.reset();
    m_main.reset();
    m_desktop.reset();
    m_dialogs.reset();
}

void TestStatisticsWindow::cleanupTestCase()
{
    m_world.close();
}

void TestStatisticsWindow::startPages_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("statisticsComputed");
    // Start numbers 0 to 2 open the statistics, vehicle comparison and driver comparison pages;
    // only the statistics start fills the list lvStat.
    QTest::newRow("statistics") << 0 << int(TfmStatistiky::PageStatistics) << true;
    QTest::newRow("vehicle comparison") << 1 << int(TfmStatistiky::PageVehicles) << false;
    QTest::newRow("driver comparison") << 2 << int(TfmStatistiky::PageDrivers) << false;
}

void TestStatisticsWindow::startPages()
{
    QFETCH(int, start);
    QFETCH(int, page);
    QFETCH(bool, statisticsComputed);
    QVERIFY(open(TfmStatistiky::StartPage(start)));
    // The label shows the raw start number it was given.
    QCOMPARE(child<QLabel>("lblExtra")->text(), QString::number(start));
    QCOMPARE(pages()->currentIndex(), page);
    QCOMPARE(child<QTreeWidget>("lvStat")->topLevelItemCount() > 0, statisticsComputed);
    // The driver page shows all drivers in the name box; the other pages set the comparison choice
    // to 0 on the vehicle page and to none (-1) elsewhere.
    if (page == TfmStatistiky::PageDrivers)
        QCOMPARE(child<QLineEdit>("ledRidic")->text(), Dlg("dlgStatAllDrivers"));
    else
        QCOMPARE(child<QComboBox>("cboGrafPorovnani")->currentIndex(),
                 page == TfmStatistiky::PageVehicles ? 0 : -1);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestStatisticsWindow::preparation()
{
    // An extra fuel name, so the fuel box must list the names read from the table rather than a
    // fixed set.
    Fixture::AddName(QStringLiteral("nazvy_paliv"), QStringLiteral("Zeta"));
    QVERIFY(open());
    // From defaults to the earliest refuelling and To to the fixed today.
    QCOMPARE(child<QDateEdit>("dtpDatumOd")->date(), QDate(2021, 3, 5));
    QCOMPARE(child<QDateEdit>("dtpDatumDo")->date(), kToday);
    QCOMPARE(m_window->comparedDriver(), std::nullopt); // all drivers
    QComboBox* fuel = child<QComboBox>("cboTypPHM");
    QStringList fuels;
    for (const QVariantMap& row : Rows(Database::main(), QStringLiteral("SELECT nazev FROM nazvy_paliv")))
        fuels << row.value(QStringLiteral("NAZEV")).toString();
    QStringList items;
    for (int i = 0; i < fuel->count(); ++i)
        items << fuel->itemText(i);
    // The box holds one "all" item followed by each fuel, in the order the query returns them.
    QCOMPARE(items, QStringList{OtherText("All_Vse")} + fuels);
    // Of the 19 chart items, the fifteenth is a separator line.
    QCOMPARE(child<QComboBox>("cboGraf")->count(), 19);
    QCOMPARE(child<QComboBox>("cboGraf")->itemText(14), QStringLiteral("---"));

    QTreeWidget* list = child<QTreeWidget>("lvStat");
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Octavia [AB123]"));
    // The columns take their shares of the room inside the list (the vertical scroll bar's room
    // aside), at every size, so the list never needs a horizontal scroll bar.
    const auto checkShares = [this, list] {
        // The room is the list's inner width less the vertical scroll bar's extent. With a room of
        // 700, the columns must be 420, 140 and 105, and the history list's second column must be
        // 315.
        const int room = list->width() - 2 * list->frameWidth() -
                         list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
        QCOMPARE(list->columnWidth(0), qRound(room * 0.6));
        QCOMPARE(list->columnWidth(1), qRound(room * 0.2));
        QCOMPARE(list->columnWidth(2), qRound(room * 0.15));
        QCOMPARE(child<QTreeWidget>("lvHistRidicu")->columnWidth(1), qRound(room * 0.45));
        // The three shares add up to 95% of the room, so the header has to fit inside the
        // viewport.
        QVERIFY(list->header()->length() <= list->viewport()->width());
    };
    checkShares();
    // A resize must recompute the shares rather than keep the first widths.
    m_window->resize(1000, 600);
    checkShares();
}

void TestStatisticsWindow::emptyRange()
{
    QVERIFY(open());
    QTreeWidget* list = child<QTreeWidget>("lvStat");
    QComboBox* graf = child<QComboBox>("cboGraf");
    {
        // Blocked, so choosing chart 2 starts no computation; the test only needs the choice
        // remembered across the empty range.
        const QSignalBlocker blocker(graf);
        graf->setCurrentIndex(2);
    }
    const int rows = list->topLevelItemCount();
    Fixture::AddRefuelling(m_vehicle, {QDate(2022, 5, 5), 3000, 45}); // would change the figures
    QDateEdit* to = child<QDateEdit>("dtpDatumDo");
    // To equal to From makes the range empty.
    to->setDate(child<QDateEdit>("dtpDatumOd")->date());
    // Waits until the date change has been handled, so the checks below see the empty-range state.
    QVERIFY(StatsFixture::SettleDates(m_window.get()));
    QVERIFY(!list->isEnabled());
    QVERIFY(!child<QTreeWidget>("lvHromStat")->isEnabled());
    QVERIFY(!child<QComboBox>("cboTypPHM")->isEnabled());
    // An empty range forces the chart choice to 4 and the comparison choice to 3 and disables
    // both; the list keeps its old rows and is not recomputed.
    QCOMPARE(graf->currentIndex(), 4);
    QVERIFY(!graf->isEnabled());
    QCOMPARE(child<QComboBox>("cboGrafPorovnani")->currentIndex(), 3);
    QVERIFY(!child<QComboBox>("cboGrafPorovnani")->isEnabled());
    QVERIFY(m_window->NicNenacitat);
    QCOMPARE(list->topLevelItemCount(), rows);

    // Valid again: enabled, the chart choice back, and page 0 computed with the new refuelling.
    to->setDate(kToday);
    QVERIFY(StatsFixture::SettleDates(m_window.get()));
    QVERIFY(list->isEnabled());
    QVERIFY(child<QComboBox>("cboTypPHM")->isEnabled());
    // The chart choice 2, made before the range was emptied, comes back.
    QCOMPARE(graf->currentIndex(), 2);
    QVERIFY(graf->isEnabled());
    QVERIFY(!m_window->NicNenacitat);
    // 2,000 is 3000 − 1000: the refuelling added while the range was empty is now counted.
    QCOMPARE(StatsFixture::ValueOf(m_window->statisticsRows(), Dlg("dlgStatTotalDistance")),
             QStringLiteral("2,000"));
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestStatisticsWindow::steppedDateComputesOnceSettled()
{
    // The day of the From date stepped up ten times in quick succession, as a user holds the
    // arrow: every step counts, and the statistics are computed once, for the date arrived at.
    QVERIFY(open());
    // Counts every long operation begun from here on; the ten steps must start only one.
    int computations = 0;
    LongOperation::setBeginObserver([&] { ++computations; });
    // Clears the observer on leaving, even when a check fails, so it does not count in later
    // tests.
    const auto forget = qScopeGuard([] { LongOperation::setBeginObserver({}); });
    QDateEdit* from = child<QDateEdit>("dtpDatumOd");
    const QDate start = from->date();
    from->setCurrentSection(QDateTimeEdit::DaySection);
    for (int i = 0; i < 10; ++i) {
        // Steps are 30 ms apart; the count of 1 checked below shows that none of them started a
        // computation of its own.
        KeyClick(from, Qt::Key_Up);
        QTest::qWait(30);
    }
    QVERIFY(StatsFixture::SettleDates(m_window.get()));
    // From moves from 2021-03-05 to 2021-03-15, past the first refuelling, so the total becomes
    // 2400 − 1600 = 800.
    QCOMPARE(from->date(), start.addDays(10));
    QCOMPARE(computations, 1);
    // The refuelling of the start day is no longer in the range.
    QCOMPARE(StatsFixture::ValueOf(m_window->statisticsRows(), Dlg("dlgStatTotalDistance")),
             QStringLiteral("800"));
}

void TestStatisticsWindow::menuOpensOnThePressAndItsItemReadsTheSettledRange_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("item"); // "" for a menu closed with Esc
    QTest::newRow("export as text") << "btExport"
                                    << "TXT1";
    QTest::newRow("print") << "btTisk"
                           << "pmTiskStatistiky";
    QTest::newRow("export closed without a choice") << "btExport"
                                                    << "";
}

void TestStatisticsWindow::menuOpensOnThePressAndItsItemReadsTheSettledRange()
{
    QFETCH(QString, button);
    QFETCH(QString, item);
    QVERIFY(open());
    const QString settled = QStringLiteral("600"); // up to the end of 2021
    child<QDateEdit>("dtpDatumDo")->setDate(QDate(2021, 12, 31));
    // Setting To starts the wait before computing; the press below comes while that wait is still
    // pending.
    QVERIFY(m_window->rangeSettling());
    QPushButton* pressed = child<QPushButton>(qPrintable(button));
    QMenu* menu = button == QLatin1String("btTisk") ? m_window->exportMenus().PopupMenu3
                                                    : m_window->exportMenus().PopupMenu1;
    // The button's centre in window coordinates, since the mouse events are sent to the window's
    // handle.
    const QPoint at = pressed->mapTo(m_window.get(), pressed->rect().center());

    // The menu is there on the press, before the new range is computed; the release keeps it.
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, at);
    QVERIFY(menu->isVisible());
    // When the menu shows, the figures still belong to the old range.
    QVERIFY(StatsFixture::ValueOf(m_window->statisticsRows(), Dlg("dlgStatTotalDistance")) != settled);
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, at);
    QVERIFY(menu->isVisible());
    QTest::qWait(400); // longer than the dates take to settle: nothing is computed under the menu
    QVERIFY(StatsFixture::ValueOf(m_window->statisticsRows(), Dlg("dlgStatTotalDistance")) != settled);

    if (item.isEmpty()) {
        // Esc closes the menu, and the button must not stay down.
        KeyClick(menu, Qt::Key_Escape);
        QVERIFY(!menu->isVisible());
        QVERIFY(!pressed->isDown());
        // Closed without a choice, the new range is computed once it has waited again.
        QVERIFY(StatsFixture::SettleDates(m_window.get()));
        // Polls until the list holds 600, the total up to the end of 2021.
        QTRY_COMPARE(StatsFixture::ValueOf(m_window->statisticsRows(), Dlg("dlgStatTotalDistance")), settled);
        return;
    }
    // The item chosen reads the figures of the range the dates show.
    QString previewed;
    // The print preview comes as a dialog; the answer reads the figures at that moment and rejects
    // the dialog.
    m_dialogs->answer([&](QDialog*) {
        previewed = StatsFixture::ValueOf(m_window->statisticsRows(), Dlg("dlgStatTotalDistance"));
        return int(QDialog::Rejected);
    });
    QAction* chosen = m_window->findChild<QAction*>(item);
    // Clicks the item inside the menu's own window.
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    QVERIFY(!menu->isVisible());
    QVERIFY(!pressed->isDown());
    // Choosing an item must end the pending wait, so the item reads 600 and not the old range's
    // figures.
    QVERIFY(!m_window->rangeSettling());
    if (item == QLatin1String("pmTiskStatistiky")) {
        QCOMPARE(previewed, settled);
        return;
    }
    // The text export opens exactly one file, which the test reads back.
    QCOMPARE(m_desktop->openedUrls.size(), 1);
    QFile written(m_desktop->openedUrls.first().toLocalFile());
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Lines are split on CRLF.
    const QStringList lines = QString::fromUtf8(written.readAll()).split(QStringLiteral("\r\n"));
    const auto distance = std::find_if(lines.cbegin(), lines.cend(), [](const QString& line) {
        return line.startsWith(Dlg("dlgStatTotalDistance"));
    });
    QVERIFY(distance != lines.cend());
    // The figure must stand between spaces, so that 600 cannot match inside a longer number such
    // as 1600.
    QVERIFY2(distance->contains(QLatin1Char(' ') + settled + QLatin1Char(' ')), qPrintable(*distance));
}

void TestStatisticsWindow::pageTable_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("exportShown");
    QTest::addColumn<QString>(
        "enabledActions"); // of Word1 TXT1 HTML1 PDF1 Word2 TXT2 PDF2 pmTiskStrucnaZprava
    QTest::addColumn<bool>("printEnabled");
    QTest::addColumn<bool>("fuelEnabled");
    QTest::addColumn<QString>("headerKey");
    // Each digit of enabledActions stands for one action, in the order given by the column's
    // comment, with 1 for enabled.
    QTest::newRow("overall") << 1 << true << "11110000" << true << false
                             << "dlgStatOverallStatisticsAllVehicles";
    QTest::newRow("charts") << 2 << false << "11111110" << true << true << "dlgStatStatistics";
    QTest::newRow("vehicles") << 3 << false << "11111110" << true << false << "dlgStatStatistics";
    // The history page disables every listed action and the print button.
    QTest::newRow("history") << 5 << true << "00000000" << false << false << "dlgStatDriversHistory";
    QTest::newRow("statistics") << 0 << true << "11111111" << true << true << "dlgStatStatistics";
}

void TestStatisticsWindow::pageTable()
{
    QFETCH(int, page);
    QFETCH(bool, exportShown);
    QFETCH(QString, enabledActions);
    QFETCH(bool, printEnabled);
    QFETCH(bool, fuelEnabled);
    QFETCH(QString, headerKey);
    QVERIFY(open());
    pages()->setCurrentIndex(page == 0 ? 5 : 0); // from a page that sets every item
    pages()->setCurrentIndex(page);
    // The export button and the chart button take turns: on each page exactly one of them is
    // visible.
    QCOMPARE(child<QPushButton>("btExport")->isVisibleTo(m_window.get()), exportShown);
    QCOMPARE(child<QPushButton>("btGraf")->isVisibleTo(m_window.get()), !exportShown);
    QString enabled;
    const StatExportMenus& menus = m_window->exportMenus();
    for (QAction* action : {menus.Word1, menus.TXT1, menus.HTML1, menus.PDF1, menus.Word2, menus.TXT2,
                            menus.PDF2, menus.pmTiskStrucnaZprava})
        enabled += action->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(enabled, enabledActions);
    // In every row, Excel1 stays enabled and cboPumpa stays disabled.
    QVERIFY(menus.Excel1->isEnabled());
    QCOMPARE(child<QPushButton>("btTisk")->isEnabled(), printEnabled);
    QCOMPARE(child<QComboBox>("cboTypPHM")->isEnabled(), fuelEnabled);
    QVERIFY(!child<QComboBox>("cboPumpa")->isEnabled());
    // The menu heading is the page's dialog text followed by a colon.
    QCOMPARE(menus.pmStatistiky->text(), Dlg(headerKey.toLatin1().constData()) + QLatin1Char(':'));
    // Eight rows on the history page for this data.
    if (page == TfmStatistiky::PageHistory)
        QCOMPARE(child<QTreeWidget>("lvHistRidicu")->topLevelItemCount(), 5 + 3);
    if (page == TfmStatistiky::PageOverall)
        QCOMPARE(child<QTreeWidget>("lvHromStat")->topLevelItem(0)->text(0),
                 QStringLiteral("Octavia [AB123]"));
}

void TestStatisticsWindow::fuelChoiceAndReset()
{
    // A second fuel with refuellings at 3000 and 3300; its text is used only to find it in the
    // box.
    const int diesel = Fixture::AddName(QStringLiteral("nazvy_paliv"), QStringLiteral("it's"));
    Fixture::AddRefuelling(m_vehicle,
                           {QDate(2022, 6, 1), 3000, 40, 30, QStringLiteral("p"), {}, {}, {}, diesel});
    Fixture::AddRefuelling(m_vehicle,
                           {QDate(2022, 7, 1), 3300, 20, 30, QStringLiteral("p"), {}, {}, {}, diesel});
    QVERIFY(open());
    // With all fuels counted: 3300 − 1000 = 2300.
    QCOMPARE(StatsFixture::ValueOf(m_window->statisticsRows(), Dlg("dlgStatTotalDistance")),
             QStringLiteral("2,300"));
    QComboBox* fuel = child<QComboBox>("cboTypPHM");
    fuel->setCurrentIndex(fuel->findText(QStringLiteral("it's")));
    // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so the
    // test emits it itself to run the window's handler.
    emit fuel->activated(fuel->currentIndex());
    // With the chosen fuel only: 3300 − 3000 = 300.
    QCOMPARE(StatsFixture::ValueOf(m_window->statisticsRows(), Dlg("dlgStatTotalDistance")),
             QStringLiteral("300"));
    // An empty range disables the box; valid again, the statistics still count the chosen fuel
    // only, and the box that chose it can change it again.
    QDateEdit* to = child<QDateEdit>("dtpDatumDo");
    to->setDate(child<QDateEdit>("dtpDatumOd")->date());
    QVERIFY(StatsFixture::SettleDates(m_window.get()));
    QVERIFY(!fuel->isEnabled());
    to->setDate(kToday);
    QVERIFY(StatsFixture::SettleDates(m_window.get()));
    QVERIFY(fuel->isEnabled());
    QCOMPARE(fuel->currentText(), QStringLiteral("it's"));
    QCOMPARE(StatsFixture::ValueOf(m_window->statisticsRows(), Dlg("dlgStatTotalDistance")),
             QStringLiteral("300"));
    // Leaving the statistics page and coming back resets the fuel box to all fuels, and the total
    // returns to 2,300.
    pages()->setCurrentIndex(TfmStatistiky::PageOverall);
    pages()->setCurrentIndex(TfmStatistiky::PageStatistics);
    QCOMPARE(fuel->currentIndex(), 0);
    QCOMPARE(StatsFixture::ValueOf(m_window->statisticsRows(), Dlg("dlgStatTotalDistance")),
             QStringLiteral("2,300"));
}

void TestStatisticsWindow::driverPicker()
{
    const int driver = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novak"));
    QVERIFY(open(TfmStatistiky::StartPage::DriverComparison));
    QLineEdit* name = child<QLineEdit>("ledRidic");
    // Rejecting the picker leaves all drivers selected.
    m_dialogs->answer(QDialog::Rejected);
    child<QPushButton>("BitBtn1")->click();
    QCOMPARE(m_window->comparedDriver(), std::nullopt);
    QCOMPARE(name->text(), Dlg("dlgStatAllDrivers"));

    // Picks the first row, which is the only driver added.
    m_dialogs->answer([](QDialog* picker) {
        QTreeWidget* list = picker->findChild<QTreeWidget*>(QStringLiteral("lvRidici"));
        list->setCurrentItem(list->topLevelItem(0));
        return int(QDialog::Accepted);
    });
    child<QPushButton>("BitBtn1")->click();
    QCOMPARE(m_window->comparedDriver(), driver);
    QCOMPARE(name->text(), QStringLiteral("Jan Novak"));

    child<QPushButton>("BitBtn2")->click();
    QCOMPARE(m_window->comparedDriver(), std::nullopt);
    QCOMPARE(name->text(), Dlg("dlgStatAllDrivers"));
}

void TestStatisticsWindow::escapeAndHelp()
{
    QVERIFY(open());
    // F1 opens the home page in the web language, checked through the desktop recorder's list.
    KeyClick(m_window.get(), Qt::Key_F1);
    QCOMPARE(m_desktop->openedUrls, QList<QUrl>{QUrl(WebAddresses::HomePage(WebLanguage()))});
    KeyClick(m_window.get(), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
    // Escape closes the window with Accepted as its result.
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
}

void TestStatisticsWindow::vehicleWithoutRefuellings()
{
    const int empty = Fixture::AddVehicle(QStringLiteral("Empty"), 50, 6);
    m_main->vehicleId = empty;
    QVERIFY(open());
    // With no refuellings, the From date falls back to this value and one box reports that no
    // records were found.
    QCOMPARE(child<QDateEdit>("dtpDatumOd")->date(), QDate(1899, 12, 30));
    QCOMPARE(m_dialogs->texts(), QStringList{Dlg("dlgStatNoRecordsFound")});
    QCOMPARE(child<QTreeWidget>("lvStat")->topLevelItemCount(), 0);
}

// The vehicle's rows as the list shows them: a price of nine digits in full, in either locale,
// and no engine-size row for a vehicle whose engine size was left empty (stored as 0).
void TestStatisticsWindow::vehicleFiguresAsRead_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("price");
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("shownPrice");
    QTest::addColumn<QString>("shownEngine"); // empty: no row
    const QString nbsp = QStringLiteral("\u00A0");
    // The Czech row groups digits with no-break spaces and uses a decimal comma.
    QTest::newRow("English, no engine size") << "en_US" << 121218951 << 0 << "121,218,951.00"
                                             << "";
    QTest::newRow("Czech, no engine size")
        << "cs_CZ" << 121218951 << 0 << "121" + nbsp + "218" + nbsp + "951,00"
        << "";
    QTest::newRow("engine size") << "en_US" << 350000 << 1598 << "350,000.00"
                                 << "1598";
}

void TestStatisticsWindow::vehicleFiguresAsRead()
{
    QFETCH(QString, locale);
    QFETCH(int, price);
    QFETCH(int, engine);
    QFETCH(QString, shownPrice);
    QFETCH(QString, shownEngine);
    Exec(Database::main(), QStringLiteral("UPDATE auta SET cena=?, motorizace=? WHERE id=?"),
         {price, engine, m_vehicle});
    // The locale is changed only around open() and restored before the check, so a failing row
    // does not leave the default locale changed for later rows.
    QLocale::setDefault(QLocale(locale));
    const bool shown = open();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(shown);
    QTreeWidget* list = child<QTreeWidget>("lvStat");
    QMap<QString, QString> values;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        values.insert(list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1));
    QCOMPARE(values.value(Dlg("dlgStatVehiclePrice")), shownPrice);
    // The engine-size row exists only when the stored size is non-zero.
    QCOMPARE(values.contains(Dlg("dlgStatCubature")), !shownEngine.isEmpty());
    if (!shownEngine.isEmpty())
        QCOMPARE(values.value(Dlg("dlgStatCubature")), shownEngine);
    // No value may be written in exponent notation.
    for (const QString& value : values)
        QVERIFY2(!value.contains(QStringLiteral("E8")), qPrintable(value));
}

void TestStatisticsWindow::command()
{
    // Clears the registrations before and after, so commands registered elsewhere neither affect
    // this test nor outlive it.
    Commands::clearForTesting();
    Statistics::registerCommands();
    QVERIFY(Commands::enabled(Commands::mmStatistiky));
    // The command follows the main window's connection: once disconnected, it is disabled.
    m_main->connected = false;
    QVERIFY(!Commands::enabled(Commands::mmStatistiky));
    Commands::clearForTesting();
}

QTEST_MAIN(TestStatisticsWindow)
#include "test_statistics_window.moc"
