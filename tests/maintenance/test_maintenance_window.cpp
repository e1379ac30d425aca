// The maintenance window offscreen, worked by its object names: the due check opening it on the
// first due category, ticks and Done, Delete, the repairs' prices, sorting, the search and its
// caption, the start-up box written at once, keys on their press, and failures reported with
// nothing half-written.

#include <memory>

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "KeyInput.h"
#include "MaintenanceFixtures.h"
#include "UnwritableSettings.h"
#include "core/Commands.h"
#include "core/FirstShowSteps.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "gui/SortableList.h"
#include "maintenance/DueCheck.h"
#include "maintenance/MaintenanceCommands.h"
#include "maintenance/TfmUdrzba.h"

using namespace Maintenance;
using namespace Mnt;

namespace
{

// Drives one TfmUdrzba window offscreen through ScriptedDialogs, where each case queues answers
// for dialogs in the order they will appear. The first answer is usually a working handler that
// acts on the window while it is shown. The case then calls an entry point, ZjistiUdrzbuExecute or
// showBrowse, and afterwards checks the dialogs that were shown, the rows in the database and the
// settings. initTestCase builds the world and the window once for every case. init resets the
// records, the clock, the locale and the deletion setting before each case, and cleanup lifts any
// write refusal a case left on.
QStringList column(const TfmUdrzba& window, int col)
{
    QStringList texts;
    for (const QTreeWidgetItem* row : window.rowsInViewOrder())
        texts << row->text(col);
    return texts;
}

// The window's handler for ScriptedDialogs: works the shown window, then closes it.
std::function<int(QDialog*)> working(const std::function<void(TfmUdrzba&)>& work)
{
    // The window is shown modally, so the work runs inside its exec. Returning Accepted lets the
    // entry point return. This handler must be queued as the answer for the window itself, the
    // first dialog each case shows.
    return [work](QDialog* dialog) {
        work(*qobject_cast<TfmUdrzba*>(dialog));
        return int(QDialog::Accepted);
    };
}

// Makes the row-th top-level item current. btSplneno, btSmazat and Return then act on that row.
void select(TfmUdrzba& window, int row)
{
    auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lvSeznamUdr"));
    list->setCurrentItem(list->topLevelItem(row));
}

// Looks the button up by object name as a QAbstractButton, so any button kind works. click() emits
// the same signals as a real press.
void click(QWidget& window, const char* name)
{
    window.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
}

// Answers the search box with a text.
std::function<int(QDialog*)> typing(const QString& text)
{
    // Sets edValue on the query dialog and accepts it, so the window reads the text as if it had
    // been typed.
    return [text](QDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("edValue"))->setText(text);
        return int(QDialog::Accepted);
    };
}

} // namespace

// Qt Test runs the private slots in declaration order, with init before and cleanup after each
// one. Each _data slot supplies rows, and the case of the same name runs once per row with QFETCH
// reading them.
class TestMaintenanceWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void dueCheckOpensFirstDueCategory();
    void onlyKitOpensFirstAid();
    void tickReschedules();
    void tickOfARowLeftUndoneIsCleared_data();
    void tickOfARowLeftUndoneIsCleared();
    void doneOnSingleItemAsks_data();
    void doneOnSingleItemAsks();
    void doneOnKitAsksNothing();
    void failedDoneReloadsNothing();
    void repairs_data();
    void repairs();
    void deleteAsksAndFails();
    void sortsByTypedValues();
    void search();
    void failedSearchGoesBack();
    void startupBoxWritesAtOnce();
    void startupBoxThatCannotBeSaved();
    void keysActOnPress();
    void newEditorStartsOnItsFirstField_data();
    void newEditorStartsOnItsFirstField();
    void failedLoadKeepsLabel();
    void commandsAndStartupStep();

private:
    // Built once in initTestCase and released after the window in cleanupTestCase.
    std::unique_ptr<World> m_world;
    // The same window is shown again by every case rather than being rebuilt.
    std::unique_ptr<TfmUdrzba> m_window;
    // The first of the world's vehicles; every record the cases add belongs to it.
    int m_car = 0;
};

void TestMaintenanceWindow::initTestCase()
{
    m_world = std::make_unique<World>(1);
    m_car = m_world->vehicles.first();
    m_window = std::make_unique<TfmUdrzba>();
    CreateRefusal();
}

void TestMaintenanceWindow::cleanupTestCase()
{
    // The window is destroyed before the world it was created after.
    m_window.reset();
    m_world.reset();
}

void TestMaintenanceWindow::init()
{
    ClearRecords();
    // A fixed clock of 31 January 2025 at 10:00, so every date checked below counts from it. For
    // example, an inspection done today with 6 months is checked as 31 July 2025.
    setNow(QDateTime(QDate(2025, 1, 31), QTime(10, 0)));
    // Deletion confirmation is on by default. doneOnSingleItemAsks turns it off to show that Done
    // still asks its own question.
    QVERIFY(Settings::PotvrzovatSmazani.write(true));
    // en_GB prints the odometer as 10,500. Cases that need Czech formatting switch the locale
    // themselves.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // A refuelling at 10,000 on 10 January is the odometer reading the due checks below count
    // from.
    AddRefuelling(m_car, QDate(2025, 1, 10), 10000);
}

void TestMaintenanceWindow::cleanup()
{
    // Lifts any RefuseWrites left on, even when a case failed before calling AllowWrites itself.
    AllowWrites();
    QLocale::setDefault(QLocale::system());
}

void TestMaintenanceWindow::dueCheckOpensFirstDueCategory()
{
    // 10,000 + 500 reaches 10,500 but not 10,501, so only the first item is listed as due.
    AddItem(m_car, 0, 10500, QDate(2030, 1, 1), QStringLiteral("due"));
    AddItem(m_car, 0, 10501, QDate(2030, 1, 1), QStringLiteral("not yet"));
    ScriptedDialogs dialogs;
    dialogs.answer(working([](TfmUdrzba& w) {
        QVERIFY(w.dueMode());
        QCOMPARE(w.category(), Category::Udrzba);
        QCOMPARE(column(w, 0), QStringList{QStringLiteral("10,500")});
        QCOMPARE(w.rowsInViewOrder().first()->checkState(0), Qt::Unchecked);
        QVERIFY(w.findChild<QPushButton*>(QStringLiteral("btSplneno"))->isVisible());
        for (const char* hidden : {"btPridat", "btUpravit", "btSmazat", "btOpravy", "btSablony", "btHledat"})
            QVERIFY2(!w.findChild<QWidget*>(QString::fromLatin1(hidden))->isVisible(), hidden);
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblVozidlo"))->text(), QStringLiteral("Car 1"));
        QVERIFY(w.windowTitle().endsWith(QStringLiteral(" - Car 1")));
        // btZavrit leaves due mode, which the next check confirms.
        click(w, "btZavrit");
        QVERIFY(!w.dueMode());
    }));
    // The callback receives the first category with something due and shows the window on it.
    ZjistiUdrzbuExecute(CheckOrigin::Menu, [this](Category c) { m_window->showDue(c); });
    // Only the window appeared, with no message box before it.
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().objectName, QStringLiteral("TfmUdrzba"));
}

void TestMaintenanceWindow::onlyKitOpensFirstAid()
{
    // The kit is dated before today and nothing else is due, so the due check opens on Lekarnicka.
    AddKit(m_car, QDate(2025, 1, 1), QStringLiteral("Bandage"));
    ScriptedDialogs dialogs;
    dialogs.answer(working([](TfmUdrzba& w) {
        QCOMPARE(w.category(), Category::Lekarnicka);
        QCOMPARE(column(w, 1), QStringList{QStringLiteral("Bandage")});
        // Switching category lists that category's rows; neither Udrzba nor Prohlidky has any
        // record here.
        click(w, "btUdrzba");
        QCOMPARE(w.category(), Category::Udrzba);
        QVERIFY(w.rowsInViewOrder().isEmpty());
        click(w, "btProhlidky");
        QCOMPARE(w.category(), Category::Prohlidky);
        QVERIFY(w.rowsInViewOrder().isEmpty());
    }));
    ZjistiUdrzbuExecute(CheckOrigin::Startup, [this](Category c) { m_window->showDue(c); });
    QCOMPARE(dialogs.shown.size(), 1);
}

void TestMaintenanceWindow::tickReschedules()
{
    // The last refuelling shows 12,300, a later trip 12,800: the new alert counts from 12,300.
    AddRefuelling(m_car, QDate(2025, 1, 20), 12300);
    AddTrip(m_car, QDateTime(QDate(2025, 1, 25), QTime(8, 0)), 12300, 12800);
    const int id = AddItem(m_car, 0, 12000, QDate(2030, 1, 1), QString(), 1, 1000, 0);
    ScriptedDialogs dialogs;
    dialogs.answer(working([](TfmUdrzba& w) {
        QCOMPARE(w.rowsInViewOrder().size(), 1);
        // The tick alone triggers Done; no button is clicked.
        w.rowsInViewOrder().first()->setCheckState(0, Qt::Checked);
        // Done, reloaded: 12,300 + 1,000 is due again at once, the trip's 12,800 + 500 reaching it.
        QTRY_COMPARE(w.rowsInViewOrder().first()->text(0), QStringLiteral("13,300"));
        // The reloaded row starts unticked.
        QCOMPARE(w.rowsInViewOrder().first()->checkState(0), Qt::Unchecked);
    }));
    ZjistiUdrzbuExecute(CheckOrigin::Menu, [this](Category c) { m_window->showDue(c); });
    const QList<QVariantMap> rows =
        Rows(Database::main(), QStringLiteral("SELECT tachometr, datum FROM udrzba WHERE id=?"), {id});
    // Stored as 12,300 + 1,000, and dated today.
    QCOMPARE(rows.first().value("TACHOMETR").toInt(), 13300);
    QCOMPARE(rows.first().value("DATUM").toDate(), QDate(2025, 1, 31));
    QCOMPARE(dialogs.shown.size(), 1); // no question for a repeating item
}

void TestMaintenanceWindow::tickOfARowLeftUndoneIsCleared_data()
{
    QTest::addColumn<bool>("deletionFails");
    QTest::newRow("the question answered No") << false;
    QTest::newRow("the deletion fails") << true;
}

void TestMaintenanceWindow::tickOfARowLeftUndoneIsCleared()
{
    QFETCH(bool, deletionFails);
    AddItem(m_car, 0, 9000, QDate(2030, 1, 1)); // does not repeat: Done asks before deleting it
    if (deletionFails)
        RefuseWrites(QStringLiteral("DELETE"));
    ScriptedDialogs dialogs;
    dialogs.answer(working([](TfmUdrzba& w) {
        QTreeWidgetItem* row = w.rowsInViewOrder().first();
        row->setCheckState(0, Qt::Checked);
        // In both rows of data the tick is taken back, and the same item stays listed and
        // selected.
        QTRY_COMPARE(row->checkState(0), Qt::Unchecked);
        QCOMPARE(w.rowsInViewOrder(), QList<QTreeWidgetItem*>{row}); // still listed, still due
        QVERIFY(row->isSelected());
    }));
    // The queue order follows the dialogs: the recurrence question first, then OK for the delete
    // error when it fails.
    dialogs.answer(deletionFails ? ResultYes : ResultNo);
    if (deletionFails)
        dialogs.answer(ResultOk);
    ZjistiUdrzbuExecute(CheckOrigin::Menu, [this](Category c) { m_window->showDue(c); });
    QCOMPARE(dialogs.shown.size(), deletionFails ? 3 : 2);
    QCOMPARE(dialogs.shown.at(1).text, Preloz("Dialogs", "dlgMntDeleteRecordQuestionRecurrent"));
    // The item survives both a No and a failed delete.
    QCOMPARE(Count(QStringLiteral("udrzba")), 1);
}

void TestMaintenanceWindow::doneOnSingleItemAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(ResultYes);
    QTest::newRow("no") << int(ResultNo);
}

void TestMaintenanceWindow::doneOnSingleItemAsks()
{
    QFETCH(int, answer);
    // Confirmation is off, yet a TfmAnoNe question still appears, so Done asks regardless of that
    // setting.
    QVERIFY(Settings::PotvrzovatSmazani.write(false));
    AddItem(m_car, 0, 9000, QDate(2030, 1, 1));
    AddInspection(m_car, QDate(2025, 1, 1), 0); // a single inspection asks too
    ScriptedDialogs dialogs;
    dialogs.answer(working([answer](TfmUdrzba& w) {
        QTreeWidgetItem* row = w.rowsInViewOrder().first();
        select(w, 0);
        // Yes deletes the item and reloads to an empty list; No keeps the very same row object, so
        // the list is not rebuilt.
        click(w, "btSplneno");
        if (answer == ResultNo) {
            QCOMPARE(w.rowsInViewOrder().first(), row); // not reloaded
        } else {
            QVERIFY(w.rowsInViewOrder().isEmpty());
        }
        // The same steps run on the inspection, answered the same way.
        click(w, "btProhlidky");
        select(w, 0);
        click(w, "btSplneno");
    }));
    // One answer for each question: the item's and the inspection's.
    dialogs.answer(answer);
    dialogs.answer(answer);
    ZjistiUdrzbuExecute(CheckOrigin::Menu, [this](Category c) { m_window->showDue(c); });
    QCOMPARE(dialogs.shown.size(), 3);
    QCOMPARE(dialogs.shown.at(1).className, QStringLiteral("TfmAnoNe"));
    // On No both records remain; on Yes neither does.
    QCOMPARE(Count(QStringLiteral("udrzba")) + Count(QStringLiteral("prohlidky")),
             answer == ResultNo ? 2 : 0);
}

void TestMaintenanceWindow::doneOnKitAsksNothing()
{
    AddKit(m_car, QDate(2025, 1, 1));
    // An inspection with 6 months, so Done moves it from today to 31 July 2025.
    AddInspection(m_car, QDate(2024, 12, 1), 6);
    ScriptedDialogs dialogs;
    dialogs.answer(working([](TfmUdrzba& w) {
        select(w, 0);
        click(w, "btSplneno"); // the inspection: moved to today + 6 months
        QVERIFY(w.rowsInViewOrder().isEmpty());
        click(w, "btLekarnicka");
        select(w, 0);
        // Done on a kit deletes it with no question, as the dialog count of 1 confirms.
        click(w, "btSplneno");
        QVERIFY(w.rowsInViewOrder().isEmpty());
    }));
    ZjistiUdrzbuExecute(CheckOrigin::Menu, [this](Category c) { m_window->showDue(c); });
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(Count(QStringLiteral("lekarnicky")), 0);
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT datum FROM prohlidky")).toDate(),
             QDate(2025, 7, 31));
}

void TestMaintenanceWindow::failedDoneReloadsNothing()
{
    // The first item repeats, so Done updates it; the second does not, so Done asks and then
    // deletes.
    AddItem(m_car, 0, 9000, QDate(2030, 1, 1), QString(), 1, 1000, 0);
    AddItem(m_car, 0, 9100, QDate(2030, 1, 1));
    RefuseWrites(QStringLiteral("UPDATE OR DELETE"));
    ScriptedDialogs dialogs;
    dialogs.answer(working([](TfmUdrzba& w) {
        QTreeWidgetItem* first = w.rowsInViewOrder().first();
        select(w, 0);
        click(w, "btSplneno"); // the update fails
        select(w, 1);
        click(w, "btSplneno"); // Yes, then the delete fails
        // Neither failure reloads the list, since the first row is still the same object.
        QCOMPARE(w.rowsInViewOrder().first(), first);
        // The window is not left in its updating state after the errors.
        QVERIFY(!w.updating());
    }));
    // OK for the update error, Yes for the question, then OK for the delete error.
    dialogs.answer(ResultOk);
    dialogs.answer(ResultYes);
    dialogs.answer(ResultOk);
    ZjistiUdrzbuExecute(CheckOrigin::Menu, [this](Category c) { m_window->showDue(c); });
    // The window, the update error, the question and the delete error.
    QCOMPARE(dialogs.shown.size(), 4);
    QCOMPARE(dialogs.shown.at(1).className, QStringLiteral("TfmError"));
    QVERIFY(dialogs.shown.at(1).text.contains(Preloz("Dialogs", "CantObtainData")));
    QVERIFY(dialogs.shown.at(3).text.contains(Preloz("Dialogs", "CantDelRecord")));
    QVERIFY(dialogs.shown.at(3).text.contains(QStringLiteral("refused by the test")));
    // Both items keep their original odometers.
    QCOMPARE(Count(QStringLiteral("udrzba"), QStringLiteral("tachometr IN (9000, 9100)")), 2);
    // No transaction is left open after either failure.
    QVERIFY(!Database::main().inTransaction());
}

void TestMaintenanceWindow::repairs_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("none");
    // Only the decimal separator differs between the two locales.
    QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "400.00"
                           << "0.00";
    QTest::newRow("cs_CZ") << QLocale(QLocale::Czech, QLocale::CzechRepublic) << "400,00"
                           << "0,00";
}

void TestMaintenanceWindow::repairs()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, sum);
    QFETCH(QString, none);
    QLocale::setDefault(locale);
    // The currency from the settings is appended to the price column header as " (EUR)".
    settings().WriteString(QStringLiteral("lokalizace"), QStringLiteral("Mena"), QStringLiteral("EUR"));
    // Three expenditures: 100.00 + 250.50 + 49.50 = 400.00.
    AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("Brakes"),
              {AddExpenditure(m_car, 100.00), AddExpenditure(m_car, 250.50), AddExpenditure(m_car, 49.50)});
    // A repair with no expenditures shows a price of zero.
    AddRepair(m_car, QDate(2024, 6, 1), QStringLiteral("Lamp"));
    ScriptedDialogs dialogs;
    dialogs.answer(working([&](TfmUdrzba& w) {
        click(w, "btOpravy");
        // Lamp from June 2024 is listed before Brakes from January 2024.
        QCOMPARE(column(w, 1), (QStringList{QStringLiteral("Lamp"), QStringLiteral("Brakes")}));
        QCOMPARE(column(w, 2), (QStringList{none, sum}));
        QCOMPARE(w.findChild<QTreeWidget*>(QStringLiteral("lvSeznamUdr"))->headerItem()->text(2),
                 Preloz("Other", "Price") + QStringLiteral(" (EUR)"));
    }));
    m_world->window.vehicleIndex = 0;
    m_window->showBrowse();
    QCOMPARE(dialogs.shown.size(), 1);
}

void TestMaintenanceWindow::deleteAsksAndFails()
{
    // The first slot is empty and the second links an expenditure, which is what makes the delete
    // refused.
    AddRepair(m_car, QDate(2024, 1, 1), QStringLiteral("linked"), {QVariant(), AddExpenditure(m_car, 10)});
    AddItem(m_car, 0, 1000, QDate(2030, 1, 1));
    ScriptedDialogs dialogs;
    dialogs.answer(working([](TfmUdrzba& w) {
        click(w, "btOpravy");
        select(w, 0);
        click(w, "btSmazat"); // Yes, then refused: linked through its second slot
        QCOMPARE(w.rowsInViewOrder().size(), 1);
        click(w, "btUdrzba");
        select(w, 0);
        click(w, "btSmazat"); // No
        QCOMPARE(w.rowsInViewOrder().size(), 1);
        RefuseWrites(QStringLiteral("DELETE"));
        select(w, 0);
        click(w, "btSmazat"); // Yes, and the engine refuses
        QCOMPARE(w.rowsInViewOrder().size(), 1);
        AllowWrites();
        select(w, 0);
        click(w, "btSmazat");
        QVERIFY(w.rowsInViewOrder().isEmpty());
    }));
    // Yes and OK for the linked repair, No for the item, Yes and OK for the refused delete, then
    // Yes for the delete that succeeds.
    for (const int a :
         {int(ResultYes), int(ResultOk), int(ResultNo), int(ResultYes), int(ResultOk), int(ResultYes)})
        dialogs.answer(a);
    m_window->showBrowse();
    const QStringList texts = dialogs.texts();
    // The window plus the six queued answers.
    QCOMPARE(dialogs.shown.size(), 7);
    // The message for the linked repair, after the window and the first question.
    QCOMPARE(texts.at(2), Preloz("Dialogs", "dlgMntCantDelConnRecord"));
    QVERIFY(texts.at(5).contains(Preloz("Dialogs", "CantDelRecord")));
    // The linked repair is not deleted.
    QCOMPARE(Count(QStringLiteral("opravy")), 1);
    QVERIFY(!Database::main().inTransaction());
}

void TestMaintenanceWindow::sortsByTypedValues()
{
    // The Czech locale groups thousands with a no-break space.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    AddItem(m_car, 0, 10000, QDate(2025, 1, 1), QStringLiteral("b"));
    AddItem(m_car, 0, 9500, QDate(2025, 2, 1), QStringLiteral("A"));
    AddItem(m_car, 0, 100000, QDate(2024, 1, 1), QStringLiteral("c"));
    ScriptedDialogs dialogs;
    dialogs.answer(working([](TfmUdrzba& w) {
        auto* list = w.findChild<QTreeWidget*>(QStringLiteral("lvSeznamUdr"));
        const QString nbsp(QChar(0x00A0));
        // These are numeric order; as text, "9 500" would sort after "100 000".
        const QStringList ascending{QStringLiteral("9") + nbsp + QStringLiteral("500"),
                                    QStringLiteral("10") + nbsp + QStringLiteral("000"),
                                    QStringLiteral("100") + nbsp + QStringLiteral("000")};
        // Sorted by the odometer from the start: its arrow shows and the first click reverses.
        QCOMPARE(column(w, 0), ascending);
        // Column 0 shows the ascending arrow, and the first click swaps it for the descending one.
        QCOMPARE(list->findChild<SortableList*>()->arrowImage(0), 83);
        list->header()->sectionClicked(0);
        QCOMPARE(column(w, 0), (QStringList{ascending.at(2), ascending.at(1), ascending.at(0)}));
        QCOMPARE(list->findChild<SortableList*>()->arrowImage(0), 82);
        // Column 1 sorts by date, ascending: c from 2024, b from January 2025, then A from
        // February 2025.
        list->header()->sectionClicked(1);
        QCOMPARE(column(w, 2), (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("A")}));
        QCOMPARE(list->findChild<SortableList*>()->arrowImage(1), 83);
        // The shared sort state outlives another category: the next browse load sorts by date.
        click(w, "btProhlidky");
        click(w, "btUdrzba");
        QCOMPARE(column(w, 2), (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("A")}));
        list->header()->sectionClicked(2);
        QCOMPARE(column(w, 2), (QStringList{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")}));
    }));
    m_window->showBrowse();
    QCOMPARE(dialogs.shown.size(), 1);
}

void TestMaintenanceWindow::search()
{
    AddItem(m_car, 0, 12345, QDate(2025, 1, 1), QStringLiteral("Change OIL filter"));
    AddItem(m_car, 0, 500, QDate(2025, 1, 1), QStringLiteral("Brakes"));
    ScriptedDialogs dialogs;
    dialogs.answer(working([](TfmUdrzba& w) {
        auto* search = w.findChild<QPushButton*>(QStringLiteral("btHledat"));
        QCOMPARE(search->text(), Preloz("Buttons", "Search"));
        // Whitespace only runs no search and does not switch the button to Back.
        search->click(); // "   ": nothing
        QCOMPARE(w.rowsInViewOrder().size(), 2);
        QVERIFY(!w.searchShown());
        // An apostrophe in the text gives an empty result with no error dialog.
        search->click(); // "O'Neil": nothing found, no error
        QVERIFY(w.rowsInViewOrder().isEmpty());
        QVERIFY(w.searchShown());
        // While the button reads Back, clicking it restores the full list without a query dialog.
        search->click(); // Back
        QCOMPARE(w.rowsInViewOrder().size(), 2);
        QCOMPARE(search->text(), Preloz("Buttons", "Search"));
        // "oil" matches "Change OIL filter", so the search ignores case.
        search->click(); // "oil"
        QCOMPARE(column(w, 2), QStringList{QStringLiteral("Change OIL filter")});
        QCOMPARE(column(w, 0), QStringList{QStringLiteral("12345")}); // plain digits
        QCOMPARE(search->text(), Preloz("Buttons", "Back"));
        click(w, "btProhlidky");
        QVERIFY(w.searchShown()); // another category keeps the caption
        click(w, "btUdrzba");
        QVERIFY(!w.searchShown());
    }));
    dialogs.answer(typing(QStringLiteral("   ")));
    dialogs.answer(typing(QStringLiteral("O'Neil")));
    dialogs.answer(typing(QStringLiteral("oil")));
    m_window->showBrowse();
    // The window and three query dialogs; the Back click asked nothing.
    QCOMPARE(dialogs.shown.size(), 4);
    // The first query dialog comes right after the window.
    QCOMPARE(dialogs.shown.at(1).objectName, QStringLiteral("InputQueryTranslated"));
}

void TestMaintenanceWindow::failedSearchGoesBack()
{
    AddItem(m_car, 0, 500, QDate(2025, 1, 1), QStringLiteral("Oil"));
    ScriptedDialogs dialogs;
    dialogs.answer(working([](TfmUdrzba& w) {
        // A computed column that divides by zero makes any read of udrzba fail until it is
        // dropped.
        Exec(Database::main(), QStringLiteral("ALTER TABLE udrzba ADD broken COMPUTED BY (1/0)"));
        click(w, "btHledat");
        Exec(Database::main(), QStringLiteral("ALTER TABLE udrzba DROP broken"));
        // The failed search leaves the button on Search, not Back.
        QVERIFY(!w.searchShown());
        QVERIFY(!w.updating());
    }));
    dialogs.answer(typing(QStringLiteral("oil")));
    // OK for the search error; the second OK is for the reload error.
    dialogs.answer(ResultOk);
    dialogs.answer(ResultOk); // the reload of the whole list fails the same way
    m_window->showBrowse();
    QCOMPARE(dialogs.shown.size(), 4);
    // The search error is the third dialog, after the window and the query.
    QVERIFY(dialogs.shown.at(2).text.contains(Preloz("Dialogs", "CantFindData")));
    QVERIFY(!Database::main().inTransaction());
}

void TestMaintenanceWindow::startupBoxWritesAtOnce()
{
    QVERIFY(Settings::UpozornitPriStartu.write(true));
    ScriptedDialogs dialogs;
    dialogs.answer(working([this](TfmUdrzba& w) {
        auto* box = w.findChild<QCheckBox*>(QStringLiteral("cbUpozornitPriStartu"));
        QVERIFY(box->isChecked());
        // Unticking writes at once: the file is read while the window is still open.
        box->click();
        QFile file(m_world->env.dataFolder() + QStringLiteral("vozlog.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(QStringLiteral("UpozornitPriStartu=0")));
    }));
    m_window->showBrowse();
    // The unticked value survives closing the window.
    QVERIFY(!Settings::UpozornitPriStartu.read());
    // Showing ticks the box from the setting without writing it.
    QVERIFY(Settings::UpozornitPriStartu.write(true));
    dialogs.answer(working([](TfmUdrzba& w) {
        QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("cbUpozornitPriStartu"))->isChecked());
    }));
    m_window->showBrowse();
    QVERIFY(Settings::UpozornitPriStartu.read());
}

void TestMaintenanceWindow::startupBoxThatCannotBeSaved()
{
    QVERIFY(Settings::UpozornitPriStartu.write(true));
    ScriptedDialogs dialogs;
    dialogs.answer(working([](TfmUdrzba& w) {
        // Scoped inside the handler, so settings stay unwritable only while the box is clicked.
        UnwritableSettings unwritable(settings());
        QVERIFY(unwritable.ready());
        auto* box = w.findChild<QCheckBox*>(QStringLiteral("cbUpozornitPriStartu"));
        box->click();
        // The box shows the setting as it stays.
        QVERIFY(box->isChecked());
    }));
    // OK answers the save error.
    dialogs.answer(ResultOk);
    m_window->showBrowse();
    QVERIFY(Settings::UpozornitPriStartu.read());
    QCOMPARE(dialogs.shown.size(), 2);
    const ShownDialog& error = dialogs.shown.at(1);
    QCOMPARE(error.className, QStringLiteral("TfmError"));
    // The message starts with CantSaveData and names the settings file and the settings' last
    // error.
    QVERIFY2(error.text.startsWith(Preloz("Dialogs", "CantSaveData")), qPrintable(error.text));
    QVERIFY2(error.text.contains(settings().fileName()), qPrintable(error.text));
    QVERIFY(!settings().lastError().isEmpty());
    QVERIFY2(error.text.contains(settings().lastError()), qPrintable(error.text));
}

void TestMaintenanceWindow::keysActOnPress()
{
    AddItem(m_car, 0, 1000, QDate(2030, 1, 1));
    ScriptedDialogs dialogs;
    dialogs.answer(working([&dialogs](TfmUdrzba& w) {
        auto* list = w.findChild<QTreeWidget*>(QStringLiteral("lvSeznamUdr"));
        select(w, 0);
        KeyRelease(list, Qt::Key_Return); // a release alone (a dialog closed by Enter) does nothing
        QCOMPARE(dialogs.shown.size(), 1);
        // Return on press opens the editor for the selected row.
        KeyPress(list, Qt::Key_Return); // Edit
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown.last().objectName, QStringLiteral("TfmUdrzbaEdit"));
        QCOMPARE(dialogs.shown.last().caption, Preloz("Dialogs", "dlgMntEditRecord"));
        // Insert opens the editor for a new record.
        KeyPress(list, Qt::Key_Insert); // New
        QCOMPARE(dialogs.shown.last().caption, Preloz("Dialogs", "dlgMntNewRecord"));
        // F1 opens the help page through the desktop, which DesktopRecorder captures as one https
        // URL.
        KeyPress(list, Qt::Key_F1);
        // Escape closes the window and ends the handler.
        KeyPress(list, Qt::Key_Escape);
    }));
    DesktopRecorder desktop;
    m_window->showBrowse();
    // The window, the Edit editor and the New editor.
    QCOMPARE(dialogs.shown.size(), 3);
    QCOMPARE(desktop.openedUrls.size(), 1);
    QCOMPARE(desktop.openedUrls.first().scheme(), QStringLiteral("https"));
}

void TestMaintenanceWindow::newEditorStartsOnItsFirstField_data()
{
    QTest::addColumn<QString>("category"); // its button
    QTest::addColumn<QString>("first");
    // A new maintenance item starts on its odometer field; every other category starts on its
    // date.
    QTest::newRow("maintenance item") << "btUdrzba"
                                      << "ledTachometr";
    QTest::newRow("inspection") << "btProhlidky"
                                << "dtpDatum";
    QTest::newRow("repair") << "btOpravy"
                            << "dtpDatum";
    QTest::newRow("first-aid kit") << "btLekarnicka"
                                   << "dtpDatum";
}

void TestMaintenanceWindow::newEditorStartsOnItsFirstField()
{
    QFETCH(QString, category);
    QFETCH(QString, first);
    ScriptedDialogs dialogs;
    QString focused;
    QString description;
    dialogs.answer(working([&](TfmUdrzba& w) {
        click(w, qPrintable(category));
        auto* list = w.findChild<QTreeWidget*>(QStringLiteral("lvSeznamUdr"));
        // The first new record is left with the focus in its description.
        dialogs.answer([](QDialog* editor) {
            editor->activateWindow();
            if (QTest::qWaitForWindowActive(editor))
                editor->findChild<QPlainTextEdit*>(QStringLiteral("moPopis"))->setFocus(Qt::MouseFocusReason);
            return int(QDialog::Rejected);
        });
        KeyPress(list, Qt::Key_Insert);
        // The next one takes what is typed into its first field.
        dialogs.answer([&](QDialog* editor) {
            editor->activateWindow();
            // If the editor never becomes active, focused stays empty and the comparison below
            // fails.
            if (!QTest::qWaitForWindowActive(editor))
                return int(QDialog::Rejected);
            focused = editor->focusWidget() ? editor->focusWidget()->objectName() : QString();
            for (const char c : {'7', '7', '7'})
                QTest::keyClick(editor->windowHandle(), c);
            description = editor->findChild<QPlainTextEdit*>(QStringLiteral("moPopis"))->toPlainText();
            return int(QDialog::Rejected);
        });
        KeyPress(list, Qt::Key_Insert);
    }));
    m_world->window.vehicleIndex = 0;
    m_window->showBrowse();

    QCOMPARE(dialogs.shown.size(), 3);
    // The new editor starts on its first field, whatever the previous one left focused.
    QCOMPARE(focused, first);
    // None of the typed keys reached the description.
    QVERIFY2(description.isEmpty(), qPrintable(description));
}

void TestMaintenanceWindow::failedLoadKeepsLabel()
{
    AddInspection(m_car, QDate(2024, 1, 1));
    ScriptedDialogs dialogs;
    dialogs.answer(working([](TfmUdrzba& w) {
        auto* label = w.findChild<QLabel*>(QStringLiteral("lblKategorie"));
        QCOMPARE(label->text(), Preloz("Dialogs", "dlgMntMaintenance"));
        // The broken column makes loading inspections fail when their button is clicked.
        Exec(Database::main(), QStringLiteral("ALTER TABLE prohlidky ADD broken COMPUTED BY (1/0)"));
        click(w, "btProhlidky");
        Exec(Database::main(), QStringLiteral("ALTER TABLE prohlidky DROP broken"));
        // After the failed load the caption still names Maintenance, not the category that could
        // not be shown.
        QCOMPARE(label->text(), Preloz("Dialogs", "dlgMntMaintenance"));
        QVERIFY(!w.updating());
    }));
    dialogs.answer(ResultOk);
    m_window->showBrowse();
    QCOMPARE(dialogs.shown.size(), 2);
    // The window and the load error, which is answered by the single OK.
    QVERIFY(dialogs.shown.at(1).text.contains(Preloz("Dialogs", "CantObtainData")));
    QVERIFY(!Database::main().inTransaction());
}

void TestMaintenanceWindow::commandsAndStartupStep()
{
    // Empties both registries, so only what registerCommands adds is checked.
    Commands::clearForTesting();
    FirstShow::clear();
    registerCommands();
    for (const QString& name :
         {Commands::mmUdrzba, Commands::mmOveritUdrzbuTotoVozidlo, Commands::mmOveritUdrzbu})
        QVERIFY2(Commands::enabled(name), qPrintable(name));
    // The due check is registered among the vehicle checks run at start-up.
    QVERIFY(FirstShow::unplacedVehicleChecks().contains(DueItemsCheck));
    // The start-up check stays silent when nothing is due.
    ScriptedDialogs dialogs;
    // init added only a refuelling, so nothing is due and the check shows no dialog.
    FirstShow::runVehicleChecks();
    QVERIFY(dialogs.shown.isEmpty());
    // Leaves both registries empty as the case found them.
    Commands::clearForTesting();
    FirstShow::clear();
}

// Creates the application and runs every slot above; the .moc include compiles the Q_OBJECT class
// declared in this .cpp.
QTEST_MAIN(TestMaintenanceWindow)
#include "test_maintenance_window.moc"
