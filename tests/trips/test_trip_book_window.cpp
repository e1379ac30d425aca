// The trip book window offscreen on a real database: showing for the main window's vehicle,
// the vehicle choice (also by keyboard) with its vehicle column and column rebuild, the lazy
// tree, Delete with and without the question, the layout and placement saved by a user close and
// not at the program's end, database errors shown, the Trip book command and the start-up step.
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "KeyInput.h"
#include "TripBookFixture.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/FirstShowSteps.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramPhase.h"
#include "gui/ProgramWindow.h"
#include "trips/TfmJizdy.h"
#include "trips/TfmJizdyEdit.h"
#include "trips/TripBookCommands.h"
#include "trips/TripBookModels.h"

using namespace Trips;

namespace
{

// Collects each list row's trip Index in row order, so tests can check both which trips are shown
// and their order. For vehicle A this gives t3, t2, t1, newest first.
QList<int> listIds(TfmJizdy& book)
{
    QList<int> out;
    for (int i = 0; i < book.listModel()->rowCount(); ++i)
        out << book.listModel()->rowAt(book.listModel()->index(i, 0))->Index;
    return out;
}

// Finds the vehicle choice by its object name. Callers use the result without a null check, so the
// book must build a combo named cboAuto.
QComboBox* combo(TfmJizdy& book)
{
    return book.findChild<QComboBox*>(QStringLiteral("cboAuto"));
}

// Finds the book's pages by object name. Page 0 holds the flat list and page 1 the tree, as
// expandedMarch and databaseErrorsShown rely on.
QTabWidget* pages(TfmJizdy& book)
{
    return book.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
}

} // namespace

class TestTripBookWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void showsTheMainWindowsVehicle();
    void withoutACurrentVehicleAllVehicles();
    void vehicleChoice_data();
    void vehicleChoice();
    void reloadingVehiclesKeepsTheChoice();
    void reloadingWithoutTheShownVehicleShowsAll();
    void escapeClosingADropDownKeepsTheBook();
    void treeReadAtEachExpansion();
    void treeBuiltWholeIsNotReadAgain();
    void deleteFocusedTrip_data();
    void deleteFocusedTrip();
    void deleteIgnoresYearAndMonthRows();
    void keys_data();
    void keys();
    void insertThenReturnStartsATrip();
    void enterThatAnsweredABoxEditsNothing();
    void dialogsBelongToTheBook();
    void editItemOfSeveralTrips_data();
    void editItemOfSeveralTrips();
    void closing_data();
    void closing();
    void databaseErrorsShown();
    void doesNotOpenWhenItsTripsCannotBeRead();
    void tripBookCommand();
    void startupStep_data();
    void startupStep();

private:
    // Makes the book if none exists and otherwise returns the existing one. cleanup deletes it
    // after each test, so every test starts with a new window.
    TfmJizdy& book() { return ProgramWindow<TfmJizdy>(); }
    // Opens the tree page and expands the newest year and its first month. Returns that month's
    // index.
    QModelIndex expandedMarch(TfmJizdy& book);

    // Lives from initTestCase to cleanupTestCase and provides the data folder, the settings file
    // and the language.
    std::unique_ptr<TestEnvironment> m_env;
    // Made anew in init and dropped in cleanup. It records each dialog shown and replays queued
    // answers, so no dialog ever waits for a user.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Stands in for the main window. Its vehicleIndex, vehicleId, vehicleText and connected fields
    // decide what the book and the Trip book command see.
    std::unique_ptr<FakeMainWindow> m_main;
    // Refilled in init. Holds vehicles a and b and trips t1, t2 and t3 of a, plus tb of b.
    TripBookFixture m_f;
};

// The environment is made before the main window because OpenEditorWorld opens the program on the
// environment's data folder.
void TestTripBookWindow::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    m_main = std::make_unique<FakeMainWindow>();
    QVERIFY(Fixture::OpenEditorWorld(m_env->dataFolder(), *m_main));
}

// A test that closes the database (databaseErrorsShown, doesNotOpenWhenItsTripsCannotBeRead)
// leaves it closed until it reconnects. This check reopens it if it is still closed before the
// fixture is refilled. Erasing the four sections makes column layouts, window placement and the
// delete question start unset in each test. Index 1 is vehicle A in the combo, because item 0 is
// all vehicles.
void TestTripBookWindow::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    if (!Database::main().isOpen())
        QVERIFY(PripojDBExecute());
    m_f.fill();
    Ini& ini = m_env->settings();
    for (const char* section : {"SloupceJizdy", "SloupceJizdyStrom", "oknoJizd", "obecne"})
        ini.EraseSection(QString::fromLatin1(section));
    m_main->vehicleIndex = 1;
    m_main->vehicleId = m_f.a;
    m_main->vehicleText = QStringLiteral("A");
    ProgramPhase::setEnding(false);
}

// The book is deleted before the dialog script is dropped. The command and first-show
// registrations and both program phases that closing, tripBookCommand and startupStep change are
// reset, so none of them carries over to the next test.
void TestTripBookWindow::cleanup()
{
    delete ExistingProgramWindow<TfmJizdy>();
    Commands::clearForTesting();
    FirstShow::clear();
    ProgramPhase::setEnding(false);
    ProgramPhase::setStarting(false);
    m_dialogs.reset();
}

// The database is closed while the main window and the environment still exist. The default locale
// is then returned to C.
void TestTripBookWindow::cleanupTestCase()
{
    Database::main().close();
    m_main.reset();
    m_env.reset();
    QLocale::setDefault(QLocale::c());
}

// With the main window on vehicle A (index 1), the book shows A's three trips newest first and
// hides the vehicle column. The combo then holds all vehicles plus A and B, three items.
void TestTripBookWindow::showsTheMainWindowsVehicle()
{
    TfmJizdy& b = book();
    b.showBook();
    QVERIFY(b.isVisible());
    QVERIFY(!b.isModal());
    QCOMPARE(b.windowTitle(), Preloz("Dialogs", "RideBookOf") + " A");
    QCOMPARE(b.AutoID(), m_f.a);
    QCOMPARE(listIds(b), (QList<int>{m_f.t3, m_f.t2, m_f.t1}));
    QVERIFY(b.VSTS()->isColumnHidden(ColVehicle));
    QVERIFY(b.newAllowed());
    QCOMPARE(combo(b)->count(), 3);
    QCOMPARE(combo(b)->itemText(0), Preloz("Other", "All_Vse"));
    QCOMPARE(combo(b)->currentText(), QStringLiteral("A"));
    // Without a stored layout every column is 150 wide, not its built width.
    QCOMPARE(b.VSTS()->columnWidth(ColPurpose), 150);
    // Showing the book stores zobrazit as true. startupStep relies on this flag to reopen the book
    // at the next start.
    QVERIFY(m_env->settings().ReadBool("oknoJizd", "zobrazit", false));
    // New for the one vehicle; Print always.
    QVERIFY(b.findChild<QToolButton*>(QStringLiteral("btPridat"))->isEnabled());
    QVERIFY(b.findChild<QToolButton*>(QStringLiteral("btTisk"))->isEnabled());
    QVERIFY(b.findChild<QToolButton*>(QStringLiteral("btSmazat"))->isEnabled());
}

// An index of -1 means no current vehicle. The book falls back to combo item 0 and shows all four
// trips: three of A and one of B. It also shows the vehicle column and forbids new trips, since
// they would have no vehicle.
void TestTripBookWindow::withoutACurrentVehicleAllVehicles()
{
    m_main->vehicleIndex = -1;
    TfmJizdy& b = book();
    b.showBook();
    QCOMPARE(b.AutoID(), -1);
    QCOMPARE(combo(b)->currentIndex(), 0);
    QVERIFY(!b.newAllowed());
    QCOMPARE(listIds(b).size(), 4);
    QVERIFY(!b.VSTS()->isColumnHidden(ColVehicle));
    QCOMPARE(b.windowTitle(), Preloz("Dialogs", "RideBookOf") + " " + Preloz("Other", "All_Vse"));
}

// Each choice is made once by setting the combo's index and once by arrow keys. Both ways must
// change the book alike.
void TestTripBookWindow::vehicleChoice_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("by the list") << false;
    QTest::newRow("by keyboard") << true;
}

void TestTripBookWindow::vehicleChoice()
{
    QFETCH(bool, byKeyboard);
    TfmJizdy& b = book();
    b.showBook();
    // A key press moves the combo one step only. The calls below go 1→0→1→2, so Up, Down, Down
    // reach exactly the indexes that setCurrentIndex would.
    const auto choose = [&](int index) {
        if (byKeyboard)
            KeyClick(combo(b), index < combo(b)->currentIndex() ? Qt::Key_Up : Qt::Key_Down);
        else
            combo(b)->setCurrentIndex(index);
    };
    choose(0);
    QCOMPARE(b.AutoID(), -1);
    QVERIFY(!b.VSTS()->isColumnHidden(ColVehicle));
    QVERIFY(!b.newAllowed());
    QCOMPARE(listIds(b).size(), 4);
    // The switch to all vehicles built the columns anew, at their built widths.
    QCOMPARE(b.VSTS()->columnWidth(ColPurpose), 250);
    QCOMPARE(b.windowTitle(), Preloz("Dialogs", "RideBookOf") + " " + Preloz("Other", "All_Vse"));
    // Back on one vehicle, the vehicle column is hidden again and new trips are allowed again.
    choose(1);
    QCOMPARE(b.AutoID(), m_f.a);
    QVERIFY(b.VSTS()->isColumnHidden(ColVehicle));
    QVERIFY(b.newAllowed());
    QCOMPARE(listIds(b).size(), 3);
    choose(2);
    QCOMPARE(listIds(b), QList<int>{m_f.tb});
    QCOMPARE(b.windowTitle(), Preloz("Dialogs", "RideBookOf") + " B");
}

// The new vehicle's name may place it anywhere in the list. The checks therefore go by text and
// id, not by index, so the choice has to follow vehicle B after the reload.
void TestTripBookWindow::reloadingVehiclesKeepsTheChoice()
{
    TfmJizdy& b = book();
    b.showBook();
    combo(b)->setCurrentIndex(2);
    Fixture::AddVehicle(QStringLiteral("0 first"));
    b.findChild<QToolButton*>(QStringLiteral("btRefreshAuta"))->click();
    QCOMPARE(combo(b)->count(), 4);
    QCOMPARE(combo(b)->currentText(), QStringLiteral("B"));
    QCOMPARE(b.AutoID(), m_f.b);
}

// A vehicle is shown and then removed from the database behind the book's back. The next reload no
// longer lists it, so the book must fall back to item 0 and not keep showing a vehicle that no
// longer exists.
void TestTripBookWindow::reloadingWithoutTheShownVehicleShowsAll()
{
    TfmJizdy& b = book();
    b.showBook();
    const int gone = Fixture::AddVehicle(QStringLiteral("0 gone"));
    b.findChild<QToolButton*>(QStringLiteral("btRefreshAuta"))->click();
    combo(b)->setCurrentIndex(combo(b)->findText(QStringLiteral("0 gone")));
    QCOMPARE(b.AutoID(), gone);
    Exec(Database::main(), QStringLiteral("DELETE FROM auta WHERE id=?"), {gone});
    b.findChild<QToolButton*>(QStringLiteral("btRefreshAuta"))->click();
    // The combo, the vehicle shown, the caption and the rows agree again: all vehicles.
    QCOMPARE(combo(b)->currentIndex(), 0);
    QCOMPARE(b.AutoID(), -1);
    QCOMPARE(b.windowTitle(), Preloz("Dialogs", "RideBookOf") + " " + combo(b)->itemText(0));
    // The view's model is the model listIds reads, so the helper and the view must agree on the
    // row count.
    QCOMPARE(listIds(b).size(), b.VSTS()->model()->rowCount());
    QVERIFY(!listIds(b).isEmpty());
}

void TestTripBookWindow::escapeClosingADropDownKeepsTheBook()
{
    TfmJizdy& b = book();
    b.showBook();
    // A popup needs a window on screen, so the test waits until the book is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&b));
    combo(b)->setFocus();
    combo(b)->showPopup();
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    // The press closes the list; its release then reaches the combo and, through it, the book.
    KeyPress(popup, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    KeyRelease(combo(b), Qt::Key_Escape);
    QVERIFY(b.isVisible());
    // zobrazit still true shows the book was not closed by the user. A user close would have
    // cleared it, as closing checks.
    QVERIFY(m_env->settings().ReadBool("oknoJizd", "zobrazit", false));
    // Esc in the book itself still closes it.
    KeyClick(b.VSTS(), Qt::Key_Escape);
    QVERIFY(!b.isVisible());
}

// The tree lists years newest first, so row 0 is 2022 and row 1 is 2021. In the fixture, March is
// the only month of 2022 and holds t3 and t2.
QModelIndex TestTripBookWindow::expandedMarch(TfmJizdy& b)
{
    pages(b)->setCurrentIndex(1);
    TripBookTreeModel* tree = b.treeModel();
    const QModelIndex y2022 = tree->index(0, 0);
    b.VST()->expand(y2022);
    const QModelIndex march = tree->index(0, 0, y2022);
    b.VST()->expand(march);
    return march;
}

void TestTripBookWindow::treeReadAtEachExpansion()
{
    TfmJizdy& b = book();
    b.showBook();
    TripBookTreeModel* tree = b.treeModel();
    const QModelIndex march = expandedMarch(b);
    // The top level holds the two years. Row 1 is 2021, which stays unexpanded here.
    QCOMPARE(tree->rowCount(), 2);
    QCOMPARE(tree->rowAt(tree->index(1, 0))->Rok, 2021);
    QCOMPARE(tree->rowCount(tree->index(0, 0)), 1); // only March
    QCOMPARE(tree->rowAt(march)->Mesic, 3);
    QCOMPARE(tree->rowAt(tree->index(0, 0, march))->Index, m_f.t3);
    QCOMPARE(tree->rowAt(tree->index(1, 0, march))->Index, m_f.t2);

    // Collapsing drops the month's children, so the next expansion reads the database again. This
    // is how a trip added in between appears.
    b.VST()->collapse(march);
    QCOMPARE(tree->rowCount(march), 0);
    // A trip on 20 March, later than t3, becomes March's first child. March then has 3 rows.
    const int added =
        Fixture::AddTrip(m_f.a, Fixture::Trip{QDateTime(QDate(2022, 3, 20), QTime(9, 0)), 1390, 1400});
    b.VST()->expand(march);
    QCOMPARE(tree->rowCount(march), 3);
    QCOMPARE(tree->rowAt(tree->index(0, 0, march))->Index, added);

    // Expanding the whole tree also reads the unexpanded December 2021, whose one trip becomes its
    // single child.
    b.collapseWholeTree();
    b.expandWholeTree();
    QCOMPARE(tree->rowCount(tree->index(1, 0)), 1); // December 2021 read too
    QCOMPARE(tree->rowCount(tree->index(0, 0, tree->index(1, 0))), 1);
    // Expanded whole, a month collapsed and expanded again is read again.
    const QModelIndex marchAgain = tree->index(0, 0, tree->index(0, 0));
    QCOMPARE(tree->rowCount(marchAgain), 3);
    // A trip on 25 March is added while March is expanded. It shows only after the collapse and
    // expansion below, so 3 rows become 4.
    Fixture::AddTrip(m_f.a, Fixture::Trip{QDateTime(QDate(2022, 3, 25), QTime(9, 0)), 1400, 1410});
    b.VST()->collapse(marchAgain);
    b.VST()->expand(marchAgain);
    QCOMPARE(tree->rowCount(marchAgain), 4);
}

// With Neaktualizovat set, collapsing keeps March's two children and expanding does not read
// again. The trip added in between stays out and the count stays at 2.
void TestTripBookWindow::treeBuiltWholeIsNotReadAgain()
{
    TfmJizdy& b = book();
    b.showBook();
    const QModelIndex march = expandedMarch(b);
    b.Neaktualizovat = true;
    b.VST()->collapse(march);
    QCOMPARE(b.treeModel()->rowCount(march), 2);
    Fixture::AddTrip(m_f.a, Fixture::Trip{QDateTime(QDate(2022, 3, 20), QTime(9, 0)), 1390, 1400});
    b.VST()->expand(march);
    QCOMPARE(b.treeModel()->rowCount(march), 2);
}

void TestTripBookWindow::deleteFocusedTrip_data()
{
    QTest::addColumn<bool>("ask");
    // -1 queues no answer. Only the rows that ask expect the question box.
    QTest::addColumn<int>("answer"); // -1: no question expected
    QTest::addColumn<bool>("deleted");
    QTest::newRow("without the question") << false << -1 << true;
    QTest::newRow("asked, yes") << true << int(ResultYes) << true;
    QTest::newRow("asked, no") << true << int(ResultNo) << false;
}

void TestTripBookWindow::deleteFocusedTrip()
{
    QFETCH(bool, ask);
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    // PotvrzovatSmazani decides whether Delete asks first. init erases this section, so each row
    // sets it itself.
    m_env->settings().WriteBool("obecne", "PotvrzovatSmazani", ask);
    if (answer >= 0)
        m_dialogs->answer(answer);
    TfmJizdy& b = book();
    b.showBook();
    // Only the focused row goes, whatever else is selected.
    b.VSTS()->selectAll();
    // NoUpdate moves the current row to row 1 (t2) and keeps everything selected. Delete must
    // therefore act on t2 alone.
    b.VSTS()->selectionModel()->setCurrentIndex(b.listModel()->index(1, 0), QItemSelectionModel::NoUpdate);
    KeyClick(b.VSTS(), Qt::Key_Delete);
    QCOMPARE(m_dialogs->shown.size(), ask ? 1 : 0);
    if (ask)
        QCOMPARE(m_dialogs->shown.first().text, Preloz("Dialogs", "DeleteRecordQuestion"));
    // Deleting t2 leaves t3 and t1. Answering No keeps all three, both in the list and in the
    // jizdy table.
    const QList<int> expected = deleted ? QList<int>{m_f.t3, m_f.t1} : QList<int>{m_f.t3, m_f.t2, m_f.t1};
    QCOMPARE(listIds(b), expected);
    QCOMPARE(Scalar(Database::main(), "SELECT COUNT(*) FROM jizdy WHERE id=?", {m_f.t2}).toInt(),
             deleted ? 0 : 1);
}

// Delete on the year row and then on the March row deletes nothing, so all four trips remain. Only
// March's child row 1, which is t2, is deleted.
void TestTripBookWindow::deleteIgnoresYearAndMonthRows()
{
    m_env->settings().WriteBool("obecne", "PotvrzovatSmazani", false);
    TfmJizdy& b = book();
    b.showBook();
    const QModelIndex march = expandedMarch(b);
    for (const QModelIndex& row : {b.treeModel()->index(0, 0), march}) {
        b.VST()->setCurrentIndex(row);
        b.btSmazatClick();
    }
    QCOMPARE(Scalar(Database::main(), "SELECT COUNT(*) FROM jizdy").toInt(), 4);
    b.VST()->setCurrentIndex(b.treeModel()->index(1, 0, march));
    b.btSmazatClick();
    QCOMPARE(Scalar(Database::main(), "SELECT COUNT(*) FROM jizdy WHERE id=?", {m_f.t2}).toInt(), 0);
}

void TestTripBookWindow::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    // keys compares the outcome with these exact strings. "nothing" matches no branch, so every
    // check expects no change.
    QTest::addColumn<QString>("outcome"); // deleted, new menu, editor, reloaded, closed or nothing
    QTest::newRow("Del in the list") << "VSTS" << int(Qt::Key_Delete) << "deleted";
    QTest::newRow("Del on the Close button") << "btZavrit" << int(Qt::Key_Delete) << "deleted";
    QTest::newRow("Del in the search field") << "ledHledat" << int(Qt::Key_Delete) << "nothing";
    QTest::newRow("Ins in the list") << "VSTS" << int(Qt::Key_Insert) << "new menu";
    QTest::newRow("Ins in the search field") << "ledHledat" << int(Qt::Key_Insert) << "new menu";
    QTest::newRow("Enter in the list") << "VSTS" << int(Qt::Key_Return) << "editor";
    QTest::newRow("keypad Enter in the list") << "VSTS" << int(Qt::Key_Enter) << "editor";
    QTest::newRow("F2 in the list") << "VSTS" << int(Qt::Key_F2) << "editor";
    QTest::newRow("F5 in the list") << "VSTS" << int(Qt::Key_F5) << "reloaded";
    QTest::newRow("F5 in the search field") << "ledHledat" << int(Qt::Key_F5) << "reloaded";
    QTest::newRow("Esc in the list") << "VSTS" << int(Qt::Key_Escape) << "closed";
    QTest::newRow("Esc on the Close button") << "btZavrit" << int(Qt::Key_Escape) << "closed";
    QTest::newRow("Esc in the search field") << "ledHledat" << int(Qt::Key_Escape) << "nothing";
}

void TestTripBookWindow::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, outcome);
    // No question is asked, so Delete acts at once and no dialog is expected unless the key opens
    // the editor.
    m_env->settings().WriteBool("obecne", "PotvrzovatSmazani", false);
    TfmJizdy& b = book();
    b.showBook();
    b.VSTS()->setCurrentIndex(b.listModel()->index(1, 0)); // T2
    // A trip the list shows after a reload.
    Fixture::AddTrip(m_f.a, QDateTime(QDate(2022, 3, 20), QTime(8, 0)), 1390, 1400);
    const int rows = b.listModel()->rowCount();
    auto* newMenu = b.findChild<QMenu*>(QStringLiteral("PopupMenu4"));
    QWidget* target = b.findChild<QWidget*>(focus);

    // The keys act on their release, wherever the focus is.
    KeyPress(target, Qt::Key(key));
    QVERIFY(b.isVisible());
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(b.listModel()->rowCount(), rows);
    // Each outcome is judged after the release. Delete's reload adds the new trip and removes t2,
    // which leaves the same count.
    KeyRelease(target, Qt::Key(key));

    QCOMPARE(Scalar(Database::main(), "SELECT COUNT(*) FROM jizdy WHERE id=?", {m_f.t2}).toInt(),
             outcome == QLatin1String("deleted") ? 0 : 1);
    QCOMPARE(newMenu->isVisible(), outcome == QLatin1String("new menu"));
    // The menu is hidden so it does not stay open after this check.
    newMenu->hide();
    QStringList captions;
    for (const ShownDialog& dialog : std::as_const(m_dialogs->shown))
        captions << dialog.caption;
    QCOMPARE(captions, outcome == QLatin1String("editor") ? QStringList{Preloz("Dialogs", "dlgRBEditTrip")}
                                                          : QStringList());
    QCOMPARE(b.isVisible(), outcome != QLatin1String("closed"));
    // Delete reloads the list too: the new trip in, the deleted one out.
    if (b.isVisible())
        QCOMPARE(b.listModel()->rowCount(), outcome == QLatin1String("reloaded") ? rows + 1 : rows);
}

// Insert opens the new-trip menu. The menu opens on its first item, so Return takes that item and
// opens the new-trip dialog.
void TestTripBookWindow::insertThenReturnStartsATrip()
{
    TfmJizdy& b = book();
    b.showBook();
    auto* newMenu = b.findChild<QMenu*>(QStringLiteral("PopupMenu4"));
    KeyClick(b.VSTS(), Qt::Key_Insert);
    QVERIFY(newMenu->isVisible());
    // The menu opens on its first item, so Return takes it.
    KeyClick(newMenu, Qt::Key_Return);
    QVERIFY(!newMenu->isVisible());
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().caption, Preloz("Dialogs", "dlgRBNewTrip"));
}

// The scripted answer presses Return inside the question box and answers No. The matching release
// that follows goes to the list and must not open the trip editor.
void TestTripBookWindow::enterThatAnsweredABoxEditsNothing()
{
    m_env->settings().WriteBool("obecne", "PotvrzovatSmazani", true);
    TfmJizdy& b = book();
    b.showBook();
    b.VSTS()->setCurrentIndex(b.listModel()->index(1, 0));
    // Enter answers the question on its press; its release then reaches the list.
    m_dialogs->answer([](QDialog* box) {
        KeyPress(box, Qt::Key_Return);
        return int(ResultNo);
    });
    KeyClick(b.VSTS(), Qt::Key_Delete);
    KeyRelease(b.VSTS(), Qt::Key_Return);
    QCOMPARE(m_dialogs->shown.size(), 1); // the question, no trip editor
    QVERIFY(b.isVisible());

    // Enter pressed and released in the list edits the trip.
    KeyClick(b.VSTS(), Qt::Key_Return);
    QCOMPARE(m_dialogs->shown.size(), 2);
    QCOMPARE(m_dialogs->shown.last().caption, Preloz("Dialogs", "dlgRBEditTrip"));
}

void TestTripBookWindow::dialogsBelongToTheBook()
{
    m_env->settings().WriteBool("obecne", "PotvrzovatSmazani", true);
    // Any trip editor left from an earlier test is deleted, so the next one is made for the local
    // main window below.
    delete ExistingProgramWindow<TfmJizdyEdit>();
    {
        // A main window that makes the program's dialogs, on the fixture's vehicle.
        struct MainWithWindow : FakeMainWindow {
            QWidget window;
            QWidget* widget() override { return &window; }
        } main;
        main.vehicleIndex = m_main->vehicleIndex;
        main.vehicleId = m_main->vehicleId;
        main.vehicleText = m_main->vehicleText;
        main.window.show();
        TfmJizdy& b = book();
        b.showBook();
        QVERIFY(QTest::qWaitForWindowActive(&b));
        b.VSTS()->setCurrentIndex(b.listModel()->index(1, 0));

        // The trip editor, made for the run by the main window, and the question stand over the
        // book while they are shown, and the book is on top again when they close.
        QList<QWidget*> owners;
        // Records each dialog's parent, shows it and waits until it is active. It returns Rejected
        // if the dialog never becomes active, and otherwise closes the dialog with the given
        // result.
        const auto showAndClose = [&owners](QDialog* dialog, int result) {
            owners << dialog->parentWidget();
            dialog->show();
            if (!QTest::qWaitForWindowActive(dialog))
                return int(QDialog::Rejected);
            dialog->done(result);
            return result;
        };
        m_dialogs->answer([&](QDialog* editor) { return showAndClose(editor, QDialog::Rejected); });
        b.btUpravitClick();
        QCOMPARE(owners, QList<QWidget*>{&b});
        // While it is shown the editor belongs to the book. Afterwards it is again the main
        // window's.
        QCOMPARE(TripEditor().parentWidget(), &main.window); // still the main window's
        QTRY_COMPARE(QApplication::activeWindow(), &b);

        m_dialogs->answer([&](QDialog* box) { return showAndClose(box, ResultNo); });
        b.btSmazatClick();
        QCOMPARE(owners, (QList<QWidget*>{&b, &b}));
        QTRY_COMPARE(QApplication::activeWindow(), &b);
        // The editor and the book are deleted while the local main window still exists.
        delete ExistingProgramWindow<TfmJizdyEdit>();
        delete &b;
    }
    // The local main window is destroyed at the end of the block, so m_main is set as the main
    // window again for later tests.
    setMainWindow(m_main.get());
    SetCurrentVehicleLog(m_main.get());
}

void TestTripBookWindow::editItemOfSeveralTrips_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "english";
    QTest::newRow("Czech") << "czech";
}

// Emitting aboutToShow runs the menu's text update without opening the menu. One current trip
// gives EditRecord, and all trips selected give dlgRBEditTrips.
void TestTripBookWindow::editItemOfSeveralTrips()
{
    QFETCH(QString, language);
    m_env->setLanguage(language);
    TfmJizdy& b = book();
    b.showBook();
    QAction* edit = b.listMenu()->findChild<QAction*>(QStringLiteral("pmUpravitZaznam"));
    b.VSTS()->setCurrentIndex(b.listModel()->index(0, 0));
    emit b.listMenu()->aboutToShow();
    QCOMPARE(edit->text(), Preloz("MenuEdit", "EditRecord"));
    b.VSTS()->selectAll();
    emit b.listMenu()->aboutToShow();
    // The trips' own text, never the main list's text about refuellings.
    QCOMPARE(edit->text(), Preloz("Dialogs", "dlgRBEditTrips"));
    QVERIFY(edit->text() != Preloz("MenuEdit", "MultipleEditing"));
    // The language is set back to English for the tests that follow.
    m_env->setLanguage(QStringLiteral("english"));
}

void TestTripBookWindow::closing_data()
{
    QTest::addColumn<QString>("how");
    // Every way to close saves the layout and placement, except a close at the program's end.
    QTest::addColumn<bool>("saved");
    QTest::newRow("Close") << "Close" << true;
    QTest::newRow("Esc") << "Esc" << true;
    QTest::newRow("close box") << "box" << true;
    QTest::newRow("shown again") << "again" << true;
    QTest::newRow("program end") << "end" << false;
}

void TestTripBookWindow::closing()
{
    QFETCH(QString, how);
    QFETCH(bool, saved);
    // Commands are registered anew, because the "again" row runs the Trip book command.
    Commands::clearForTesting();
    registerCommands();
    TfmJizdy& b = book();
    b.showBook();
    // The width, size and position set here are the values that must be found in the settings
    // afterwards.
    b.VSTS()->setColumnWidth(2, 222);
    b.resize(800, 400);
    b.move(30, 40);
    if (how == "Close") {
        b.findChild<QPushButton*>(QStringLiteral("btZavrit"))->click();
    } else if (how == "Esc") {
        KeyClick(b.VSTS(), Qt::Key_Escape);
    } else if (how == "box") {
        // A close event followed by hide acts like the window's close box.
        QCloseEvent event;
        QApplication::sendEvent(&b, &event);
        b.hide();
    } else if (how == "again") {
        QVERIFY(Commands::run(Commands::mmKnihaJizd));
    } else {
        // At the program's end the book closes without saving, so zobrazit stays true and the book
        // reopens at the next start.
        ProgramPhase::setEnding(true);
        b.close();
    }
    Ini& ini = m_env->settings();
    // A saved layout records all 14 columns. The key stays at -1 when nothing was saved.
    QCOMPARE(ini.ReadInteger("SloupceJizdy", "PocetSloupcu", -1), saved ? 14 : -1);
    if (!saved) {
        QVERIFY(ini.ReadBool("oknoJizd", "zobrazit", false));
        QCOMPARE(ini.ReadInteger("oknoJizd", "width", -1), -1);
        return;
    }
    QCOMPARE(ini.ReadInteger("SloupceJizdy", "SirkaSloupec2", -1), 222);
    QCOMPARE(ini.ReadInteger("SloupceJizdyStrom", "PocetSloupcu", -1), 14);
    // No column was moved, so column n keeps position n. Each column also records a visibility
    // value.
    for (int n = 0; n < 14; ++n) {
        QCOMPARE(ini.ReadInteger("SloupceJizdy", "PoziceSloupec" + QString::number(n), -1), n);
        QVERIFY(!ini.ReadString("SloupceJizdy", "ViditelnostSloupec" + QString::number(n), "").isEmpty());
    }
    QCOMPARE(ini.ReadInteger("oknoJizd", "width", -1), 800);
    QCOMPARE(ini.ReadInteger("oknoJizd", "height", -1), 400);
    QCOMPARE(ini.ReadInteger("oknoJizd", "left", -1), 30);
    QCOMPARE(ini.ReadInteger("oknoJizd", "top", -1), 40);
    // Shown again (by the command or afterwards): zobrazit back on, the width restored.
    if (how != "again") {
        QVERIFY(!ini.ReadBool("oknoJizd", "zobrazit", true));
        b.showBook();
    }
    QVERIFY(ini.ReadBool("oknoJizd", "zobrazit", false));
    QCOMPARE(b.VSTS()->columnWidth(2), 222);
}

void TestTripBookWindow::databaseErrorsShown()
{
    m_env->settings().WriteBool("obecne", "PotvrzovatSmazani", false);
    TfmJizdy& b = book();
    b.showBook();
    b.VSTS()->setCurrentIndex(b.listModel()->index(0, 0));
    // With the database closed, Delete fails to save, the refresh fails to read and opening the
    // tree page fails to read. That makes three messages, in this order.
    Database::main().close();
    b.btSmazatClick();
    b.btRefreshClick();
    pages(b)->setCurrentIndex(1);
    QCOMPARE(m_dialogs->shown.size(), 3);
    QVERIFY(m_dialogs->shown.at(0).text.startsWith(Preloz("Dialogs", "CantSaveData")));
    QVERIFY(m_dialogs->shown.at(1).text.startsWith(Preloz("Dialogs", "CantObtainData")));
    QVERIFY(m_dialogs->shown.at(2).text.startsWith(Preloz("Dialogs", "CantObtainData")));
    // A failed read leaves the list empty and not stale.
    QCOMPARE(b.listModel()->rowCount(), 0);
    QVERIFY(PripojDBExecute());
    // No transaction is left open by the failed delete. The refresh can then read the tree with
    // its two years.
    QVERIFY(!Database::main().inTransaction());
    b.btRefreshClick();
    QCOMPARE(b.treeModel()->rowCount(), 2);
}

void TestTripBookWindow::doesNotOpenWhenItsTripsCannotBeRead()
{
    // The database is closed before the book exists, so its first read fails while it is being
    // shown.
    Database::main().close();
    TfmJizdy& b = book();
    b.showBook();
    // One error, and no empty book that offers new trips; nor is it to open at the next start.
    QCOMPARE(m_dialogs->shown.size(), 1);
    QVERIFY(m_dialogs->shown.at(0).text.startsWith(Preloz("Dialogs", "CantObtainData")));
    QVERIFY(!b.isVisible());
    QVERIFY(!m_env->settings().ReadBool("oknoJizd", "zobrazit", false));
    QVERIFY(PripojDBExecute());
}

void TestTripBookWindow::tripBookCommand()
{
    // The command is enabled only while the main window reports a connection.
    registerCommands();
    m_main->connected = true;
    QVERIFY(Commands::enabled(Commands::mmKnihaJizd));
    m_main->connected = false;
    QVERIFY(!Commands::enabled(Commands::mmKnihaJizd));
    m_main->connected = true;
    // The main window switches to vehicle B before the command runs, so the book opens on B and
    // shows only tb.
    m_main->vehicleIndex = 2;
    m_main->vehicleId = m_f.b;
    m_main->vehicleText = QStringLiteral("B");
    QVERIFY(Commands::run(Commands::mmKnihaJizd));
    QVERIFY(book().isVisible());
    QCOMPARE(book().windowTitle(), Preloz("Dialogs", "RideBookOf") + " B");
    QCOMPARE(listIds(book()), QList<int>{m_f.tb});
    // Running the command lists the book's step among the first-show steps that are not yet
    // placed.
    QVERIFY(FirstShow::unplacedSteps().contains(TripBookStep));
}

void TestTripBookWindow::startupStep_data()
{
    QTest::addColumn<int>("vehicles");
    // An empty value writes nothing, which stands for a book that was never opened.
    QTest::addColumn<QString>("zobrazit");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no vehicle") << 0 << "1" << false;
    QTest::newRow("one vehicle, was open") << 1 << "1" << true;
    QTest::newRow("one vehicle, was closed") << 1 << "0" << false;
    QTest::newRow("one vehicle, never opened") << 1 << "" << false;
}

void TestTripBookWindow::startupStep()
{
    QFETCH(int, vehicles);
    QFETCH(QString, zobrazit);
    QFETCH(bool, shown);
    Database& db = Database::main();
    // Trips are deleted before vehicles. With no vehicles the "no vehicle" row has nothing to
    // show, even though zobrazit is 1.
    Exec(db, QStringLiteral("DELETE FROM jizdy"));
    Exec(db, QStringLiteral("DELETE FROM auta"));
    if (vehicles)
        m_main->vehicleId = Fixture::AddVehicle(QStringLiteral("Only"));
    Ini& ini = m_env->settings();
    if (!zobrazit.isEmpty())
        ini.WriteString("oknoJizd", "zobrazit", zobrazit);
    // Stored off the screen: pulled back inside it.
    ini.WriteInteger("oknoJizd", "left", 100000);
    ini.WriteInteger("oknoJizd", "top", -50);
    registerCommands();
    ProgramPhase::setStarting(true);
    FirstShow::runAll();
    // The start makes the book only when it was open; else the first command that needs it does,
    // and it is placed as stored all the same.
    TfmJizdy* b = ExistingProgramWindow<TfmJizdy>();
    // The start-up step makes the book only when zobrazit is "1". This includes the no-vehicle
    // row, where the book exists but stays hidden.
    QCOMPARE(b != nullptr, zobrazit == QLatin1String("1"));
    if (!b)
        b = &ProgramWindow<TfmJizdy>();
    QCOMPARE(b->isVisible(), shown);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QCOMPARE(b->size(), QSize(774, 553));
    // x is the screen width minus the book's width. On a 1920-wide screen that is 1920 − 774 =
    // 1146, and top −50 becomes 0.
    QCOMPARE(b->pos(), QPoint(screen.width() - 774, 0));
}

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestTripBookWindow)
#include "test_trip_book_window.moc"
