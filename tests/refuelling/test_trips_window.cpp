// The floating trip list and its command on a real database, offscreen: the window found by its
// name, its eleven columns and rows, shown without being modal at the pop-up point and faded in;
// the information without trips and the error of a failed read leave the list as it was; header
// clicks sort it, odd rows are shaded, and it fades out before it hides.
#include <memory>

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeWidget>
#include <QtTest>

#include "KeyInput.h"
#include "RefuellingFixtures.h"
#include "TestSupport.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "gui/ProgramPhase.h"
#include "gui/ProgramWindow.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/TfmJizdyFloat.h"
#include "store/Connection.h"

using Fixture::Refuel;
using Fixture::Trip;

namespace
{

// The first trip's note: long enough that its column must grow past its designed 200 pixels to fit
// it.
const QString kLongNote =
    QStringLiteral("Toll paid on the motorway from Brno to Praha and back again, twice");

// Every date here falls in 2021 and the minute defaults to zero, so at(3, 9, 0) is midnight on 9
// March, the trip whose departure the list shows as a date alone.
QDateTime at(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2021, month, day), QTime(hour, minute));
}

// The program's floating trip list among the top-level windows, by its name.
QWidget* floatingList()
{
    // Scans the top-level widgets and returns null when none carries the name, so tests can show
    // that no window was ever made.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("fmJizdyFloat"))
            return window;
    return nullptr;
}

QTreeWidget* listOf(QWidget* window)
{
    // Takes a null window and returns null, so a call can wrap floatingList() directly and the
    // caller checks only the result.
    return window ? window->findChild<QTreeWidget*>(QStringLiteral("lvJizdyFloat")) : nullptr;
}

QStringList headerTexts(QTreeWidget* list)
{
    // Collects the captions of every column, so a test can compare them before and after a run to
    // tell whether the columns were rebuilt.
    QStringList out;
    for (int c = 0; c < list->columnCount(); ++c)
        out << list->headerItem()->text(c);
    return out;
}

QList<int> rowIds(QTreeWidget* list)
{
    // Reads each row's trip id from TripIdRole in column 0, so tests compare the order of rows by
    // id rather than by displayed text.
    QList<int> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->data(0, TfmJizdyFloat::TripIdRole).toInt();
    return out;
}

} // namespace

// Checks the floating trip list through the pmJizdyKZaznamu command against a freshly built world
// for each test: two refuellings (1 and 10 March) with trips before, between and after them; a
// focused refuelling and pop-up point are set on the fake main window before each run.
class TestTripsWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandRule_data();
    void commandRule();
    void showsTheTripsNonModalAtThePopupPoint_data();
    void showsTheTripsNonModalAtThePopupPoint();
    void opensBesideItsRow_data();
    void opensBesideItsRow();
    void refillsAnOpenWindowInPlace();
    void noTripsLeavesTheListAsItWas();
    void noTripsMakesNoWindow();
    void databaseErrorLeavesTheListAsItWas();
    void nothingWithoutAFocusedRow();
    void listLookFromTheSettings();
    void keysClose_data();
    void keysClose();
    void headerSorts_data();
    void headerSorts();
    void oddRowsShaded();
    void programEndClosesAtOnce();

private:
    // Runs the command on this refuelling, opened at this point.
    void runOn(int refuelling, const QPoint& at = QPoint(120, 80));

    // Rebuilt in init and dropped in cleanup, so no rows, settings or dialogs carry over between
    // tests.
    std::unique_ptr<Fixture::EditorWorld> m_world;
    int m_vehicle = 0;
    int m_first = 0;  // 1 March
    int m_latest = 0; // 10 March
    // Trips that lie between the first and the latest refuelling: departures on 1 March at 8:15
    // and on 9 March at midnight.
    QList<int> m_firstTrips;
    // The one trip after the latest refuelling, on 15 March at 18:00.
    QList<int> m_latestTrips;
};

void TestTripsWindow::init()
{
    m_world = std::make_unique<Fixture::EditorWorld>();
    m_vehicle = m_world->vehicle;
    QVERIFY(m_vehicle);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Each refuelling is given as date, odometer reading and litres; the readings 1000 and 1600
    // match the trips' start and end readings.
    m_first = Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 1), 1000, 40});
    m_latest = Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 10), 1600, 42});
    const int driver = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novak"));
    // From 1000 to 1120 km, so the distance column shows 120; the driver and type 1 appear as "Jan
    // Novak" and the business-trip caption.
    Trip first{at(3, 1, 8, 15), 1000, 1120, at(3, 1, 10), QStringLiteral("Brno"), QStringLiteral("Praha")};
    first.driver = driver;
    first.type = 1;
    first.note = kLongNote;
    m_firstTrips = {Fixture::AddTrip(m_vehicle, first),
                    Fixture::AddTrip(m_vehicle, Trip{at(3, 9, 0), 1120, 1600})};
    m_latestTrips = {Fixture::AddTrip(m_vehicle, Trip{at(3, 15, 18), 1600, 1700})};
    // Clearing first leaves only what the refuelling module registers, which commandRule relies on
    // when it finds pmNovaJizda unavailable.
    Commands::clearForTesting();
    Refuelling::registerCommands();
}

void TestTripsWindow::cleanup()
{
    // The window is top-level and would otherwise outlive the test, so floatingList in the next
    // test would find it; deleting a null pointer does nothing when none was opened.
    delete ExistingProgramWindow<TfmJizdyFloat>();
    OdpojDBExecute();
    m_world.reset();
}

void TestTripsWindow::runOn(int refuelling, const QPoint& point)
{
    // The command reads both values from the fake main window, so they must be set before it runs.
    m_world->main.focusedRefuelling = refuelling;
    m_world->main.popupAt = point;
    QVERIFY(Commands::run(Commands::pmJizdyKZaznamu));
}

void TestTripsWindow::commandRule_data()
{
    // The command is always available, but it is enabled only when connected with a vehicle
    // chosen; a vehicle index of -1 means none.
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("vehicleIndex");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("with a vehicle") << true << 0 << true;
    QTest::newRow("without a vehicle") << true << -1 << false;
    QTest::newRow("not connected") << false << 0 << false;
}

void TestTripsWindow::commandRule()
{
    QFETCH(bool, connected);
    QFETCH(int, vehicleIndex);
    QFETCH(bool, enabled);
    m_world->main.connected = connected;
    m_world->main.vehicleIndex = vehicleIndex;
    QVERIFY(Commands::available(Commands::pmJizdyKZaznamu));
    QCOMPARE(Commands::enabled(Commands::pmJizdyKZaznamu), enabled);
    // A new trip needs the trip book, which registers it.
    QVERIFY(!Commands::available(QStringLiteral("pmNovaJizda")));
}

void TestTripsWindow::showsTheTripsNonModalAtThePopupPoint_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("departure");
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<QString>("midnightTrip"); // its date alone
    QTest::newRow("en_GB") << "en_GB"
                           << "english"
                           << "01/03/2021 08:15:00"
                           << "01/03/2021 10:00:00"
                           << "09/03/2021";
    // Czech formatting writes the hour without a leading zero, so 8:15 appears as "8:15:00" where
    // British formatting gives "08:15:00".
    QTest::newRow("cs_CZ") << "cs_CZ"
                           << "czech"
                           << "01.03.2021 8:15:00"
                           << "01.03.2021 10:00:00"
                           << "09.03.2021";
}

void TestTripsWindow::showsTheTripsNonModalAtThePopupPoint()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QFETCH(QString, departure);
    QFETCH(QString, arrival);
    QFETCH(QString, midnightTrip);
    // The locale sets the format of dates and the language sets the captions; each row sets both.
    QLocale::setDefault(QLocale(locale));
    m_world->env.setLanguage(language);

    runOn(m_first, QPoint(140, 90));
    QVERIFY2(m_world->dialogs.shown.isEmpty(), qPrintable(m_world->dialogs.texts().join('\n')));
    QWidget* window = floatingList();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(window->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(window->pos(), QPoint(140, 90));
    QCOMPARE(window->windowTitle(), Preloz("Dialogs", "TripsForRecord"));
    QTRY_COMPARE(window->windowOpacity(), TfmJizdyFloat::ShownOpacity);

    QTreeWidget* list = listOf(window);
    QVERIFY(list);
    QCOMPARE(list->columnCount(), 11);
    // The designed width of each of the eleven columns, in order; column 8 is 250 and the note's
    // column 9 is 200.
    const QList<int> least = {150, 150, 150, 150, 150, 100, 100, 150, 250, 200, 65};
    for (int c = 0; c < 11; ++c) {
        QVERIFY(!list->isColumnHidden(c));
        QVERIFY2(list->columnWidth(c) >= least.at(c), qPrintable(QString::number(c)));
    }
    QCOMPARE(headerTexts(list).first(), Preloz("Other", "ColDepDate"));
    QCOMPARE(headerTexts(list).last(), Preloz("Other", "ColDistance") + " (km)");
    QCOMPARE(rowIds(list), m_firstTrips);
    QStringList texts;
    for (int c = 0; c < 11; ++c)
        texts << list->topLevelItem(0)->text(c);
    QCOMPARE(texts, (QStringList{departure, arrival, "Brno", "Praha", "", "Jan Novak", " ", "",
                                 Preloz("Other", "BusinessTrip"), kLongNote, "120"}));
    // The note's column grew to its text; a column never shrinks below its designed width.
    QVERIFY(list->columnWidth(9) > 200);
    // Asking for 40 pixels leaves column 8 at its designed 250, because widths are clamped from
    // below.
    list->setColumnWidth(8, 40);
    QCOMPARE(list->columnWidth(8), 250);
    // The second trip departs at midnight: its date alone.
    QCOMPARE(list->topLevelItem(1)->text(0), midnightTrip);
}

void TestTripsWindow::opensBesideItsRow_data()
{
    QTest::addColumn<int>("rowFromBottom"); // the row's top, from the bottom of the screen's room
    QTest::newRow("room below the row") << 500;
    QTest::newRow("row at the foot of the screen") << 40;
}

// The window leaves the row it belongs to in sight: under it, or over it where the screen has no
// room under it; it starts where the menu was opened and stays on the screen.
void TestTripsWindow::opensBesideItsRow()
{
    QFETCH(int, rowFromBottom);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The row sits rowFromBottom pixels above the bottom of the available area: with 500 there is
    // room for the window below it; with 40 on a screen whose bottom is 1079, the row starts at
    // 1040 and the window has to go above.
    const QRect row(screen.left() + 10, screen.bottom() + 1 - rowFromBottom, 700, 18);
    // The pop-up point lies inside the row, 130 pixels in and half-way down its 18-pixel height.
    const QPoint point(row.left() + 130, row.top() + 9);
    m_world->main.popupRowAt = row;
    runOn(m_first, point);
    QWidget* window = floatingList();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    const QRect shown = window->frameGeometry();
    QVERIFY2(!shown.intersects(row), qPrintable(QStringLiteral("window %1,%2 %3x%4 over row at %5")
                                                    .arg(shown.x())
                                                    .arg(shown.y())
                                                    .arg(shown.width())
                                                    .arg(shown.height())
                                                    .arg(row.top())));
    // Only the vertical position is moved to clear the row; the left edge stays at the pop-up
    // point.
    QCOMPARE(shown.x(), point.x());
    QVERIFY(screen.contains(shown));
}

void TestTripsWindow::refillsAnOpenWindowInPlace()
{
    runOn(m_first);
    QWidget* window = floatingList();
    QVERIFY(window);
    // A second run reuses the same window object and moves it to the new point rather than opening
    // another.
    runOn(m_latest, QPoint(300, 200));
    QCOMPARE(floatingList(), window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->pos(), QPoint(300, 200));
    QTreeWidget* list = listOf(window);
    QCOMPARE(list->columnCount(), 11);
    QCOMPARE(rowIds(list), m_latestTrips); // today's trip at 18:00 included
}

void TestTripsWindow::noTripsLeavesTheListAsItWas()
{
    runOn(m_first);
    QTreeWidget* list = listOf(floatingList());
    const QStringList captions = headerTexts(list);
    // A refuelling of the same day before the first one: its range ends on that day at midnight.
    const int early = Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 1), 900, 30});
    m_world->env.setLanguage(QStringLiteral("czech"));
    // The language was switched before this run, so unchanged captions show that the columns were
    // not rebuilt for a refuelling with no trips.
    runOn(early);
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown.first().className, QStringLiteral("TfmInfo"));
    QCOMPARE(m_world->dialogs.shown.first().text, Preloz("Dialogs", "NoTripsForRecord"));
    QCOMPARE(headerTexts(list), captions); // not even the columns were rebuilt
    QCOMPARE(rowIds(list), m_firstTrips);
}

void TestTripsWindow::noTripsMakesNoWindow()
{
    // A new vehicle has no trips at all, so the run shows only the information text and no window
    // is ever created.
    const int other = Fixture::AddVehicle(QStringLiteral("Van"));
    m_world->main.vehicleId = other;
    runOn(Fixture::AddRefuelling(other, {QDate(2021, 3, 2), 500, 30}));
    QCOMPARE(m_world->dialogs.texts(), QStringList{Preloz("Dialogs", "NoTripsForRecord")});
    QVERIFY(!floatingList());
}

void TestTripsWindow::databaseErrorLeavesTheListAsItWas()
{
    runOn(m_first);
    QTreeWidget* list = listOf(floatingList());
    // With the main connection closed, the next read fails, and the error box leaves the rows of
    // the earlier run in place.
    Database::main().close();
    runOn(m_latest);
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown.first().className, QStringLiteral("TfmError"));
    QVERIFY(m_world->dialogs.shown.first().text.startsWith(Preloz("Dialogs", "CantObtainData")));
    QCOMPARE(rowIds(list), m_firstTrips);
}

void TestTripsWindow::nothingWithoutAFocusedRow()
{
    // Calls the click handler directly, so the handler itself must ignore both no focused
    // refuelling (0) and no vehicle (-1), with no box and no window.
    m_world->main.focusedRefuelling = 0;
    pmJizdyKZaznamuClick();
    m_world->main.focusedRefuelling = m_first;
    m_world->main.vehicleIndex = -1;
    pmJizdyKZaznamuClick();
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QVERIFY(!floatingList());
}

void TestTripsWindow::listLookFromTheSettings()
{
    // The list's font size is read from the settings on each run; the stored text "13" becomes 13
    // points.
    m_world->env.settings().WriteString(QStringLiteral("obecne"), QStringLiteral("VelikostPisma"),
                                        QStringLiteral("13"));
    runOn(m_first);
    QCOMPARE(listOf(floatingList())->font().pointSize(), 13);
}

void TestTripsWindow::keysClose_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void TestTripsWindow::keysClose()
{
    QFETCH(int, key);
    runOn(m_first);
    QWidget* window = floatingList();
    KeyClick(listOf(window), Qt::Key(key));
    // It fades out from full opacity, step by step, and only then hides.
    auto* list = static_cast<TfmJizdyFloat*>(window);
    // Right after the key the fade has only begun: still visible and above half opacity.
    QVERIFY(list->fadingOut());
    QVERIFY(window->isVisible());
    QVERIFY(window->windowOpacity() > 0.5);
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(!list->fadingOut());
    // The fade ends at or below 5/255 opacity before the window hides; the 1e-9 absorbs
    // floating-point rounding.
    QVERIFY(window->windowOpacity() <= 5.0 / 255.0 + 1e-9);
    // Shown again, it fades in as before.
    runOn(m_first);
    QVERIFY(window->isVisible());
    QTRY_COMPARE(window->windowOpacity(), TfmJizdyFloat::ShownOpacity);
}

void TestTripsWindow::headerSorts_data()
{
    QTest::addColumn<int>("column");
    // The rows' order after one click and after a second, each trip by its place in `trips`.
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QList<int>>("again");
    QTest::newRow("departure") << 0 << QList<int>{0, 2, 1} << QList<int>{1, 2, 0};
    // "brno" before "Praha" before "zlín" in any case; the empty text first.
    QTest::newRow("to") << 3 << QList<int>{1, 2, 0} << QList<int>{0, 2, 1};
    // 120, 480 and 9 km by value, not as text.
    QTest::newRow("distance") << 10 << QList<int>{2, 0, 1} << QList<int>{1, 0, 2};
}

void TestTripsWindow::headerSorts()
{
    QFETCH(int, column);
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, again);
    // Trip on 5 March, 9 km, from Zlín to lower-case "brno"; it departs between the other two, so
    // read by departure it comes second.
    Trip third{at(3, 5, 7), 1120, 1129, at(3, 5, 8), QStringLiteral("Zlín"), QStringLiteral("brno")};
    QList<int> trips = m_firstTrips;
    trips << Fixture::AddTrip(m_vehicle, third);
    // The first trip's destination becomes lower-case, accented "zlín". The To column then holds
    // "zlín", "" (the midnight trip has none) and "brno", which sort as 1, 2, 0.
    Exec(Database::main(), QStringLiteral("UPDATE jizdy SET kam='zlín' WHERE id=?"), {m_firstTrips.at(0)});
    runOn(m_first);
    auto* window = static_cast<TfmJizdyFloat*>(floatingList());
    QTreeWidget* list = listOf(window);
    QCOMPARE(rowIds(list), (QList<int>{trips[0], trips[2], trips[1]})); // as read: by departure
    const auto expected = [&](const QList<int>& order) {
        QList<int> out;
        for (int i : order)
            out << trips.at(i);
        return out;
    };
    // Emits the header's click signal directly; the first click sorts ascending and the second
    // reverses the order.
    list->header()->sectionClicked(column);
    QCOMPARE(rowIds(list), expected(clicks));
    QCOMPARE(window->sorting().arrowImage(column), 4);
    list->header()->sectionClicked(column);
    QCOMPARE(rowIds(list), expected(again));
    QCOMPARE(window->sorting().arrowImage(column), 5);
    // Picks a column other than the one clicked, which must show no arrow (-1).
    QCOMPARE(window->sorting().arrowImage(column == 0 ? 1 : 0), -1);
}

void TestTripsWindow::oddRowsShaded()
{
    m_world->env.settings().WriteBool(QStringLiteral("obecne"), QStringLiteral("BarevneRadky"), true);
    // The stored value 0x0000FF comes out as QColor(0xFF, 0, 0), red: the low byte of the setting
    // is the red component.
    m_world->env.settings().WriteInteger(QStringLiteral("obecne"), QStringLiteral("BarvaRadku"), 0x0000FF);
    runOn(m_first);
    QTreeWidget* list = listOf(floatingList());
    QVERIFY(list->alternatingRowColors());
    QCOMPARE(list->palette().color(QPalette::AlternateBase), QColor(0xFF, 0, 0));
    m_world->env.settings().WriteBool(QStringLiteral("obecne"), QStringLiteral("BarevneRadky"), false);
    // The same list is reused, and the shading is switched off again, so the settings are applied
    // anew on each run.
    runOn(m_first);
    QVERIFY(!list->alternatingRowColors());
}

void TestTripsWindow::programEndClosesAtOnce()
{
    runOn(m_first);
    QWidget* window = floatingList();
    // While the program is ending, close hides the window at once without fading, so visibility is
    // checked directly with no waiting; the phase is reset so later tests fade as usual.
    ProgramPhase::setEnding(true);
    window->close();
    ProgramPhase::setEnding(false);
    QVERIFY(!window->isVisible());
}

QTEST_MAIN(TestTripsWindow)
#include "test_trips_window.moc"
