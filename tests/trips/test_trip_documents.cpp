// The book of trip documents and its editor offscreen on a real database: showing for the main
// window's vehicle, the list's columns for all vehicles and one, its sort by value, the tree's
// months ascending and its counts, New only for one vehicle, the stored tree layout, Delete, its
// keys (a held one acting once), the editor's reset, checks and writes in its modes, Copy and Paste
// (never across the books), the multiple edit and the Trip evidence command.

#include <memory>

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "BookRecordFixture.h"
#include "KeyInput.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "gui/ProgramWindow.h"
#include "trips/BookRecords.h"
#include "trips/TfmDokladyJizdy.h"
#include "trips/TfmJizdyDokladyEdit.h"
#include "trips/TripBookCommands.h"
#include "trips/TripBookModels.h"

using namespace Trips;

namespace
{

// Returns the query's first value as an int; used for COUNT(*) and also for reading one column of
// one row, such as an evidence number or an odometer reading.
int count(const QString& sql, const QVariantList& values = {})
{
    return Scalar(Database::main(), sql, values).toInt();
}

// The year is always 2023 and minutes are always zero, so the fixture's documents are ordered by
// month, day and hour alone.
QDateTime at(int month, int day, int hour, int second = 0)
{
    return QDateTime(QDate(2023, month, day), QTime(hour, 0, second));
}

} // namespace

// Each test starts from freshly filled tables and a newly opened trip documents window for vehicle
// C; modal dialogs are answered by script and recorded in m_dialogs->shown.
class TestTripDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void showsTheMainWindowsVehicle();
    void columnsForAllVehiclesAndOne();
    void reloadingVehiclesChoosesTheFirst();
    void deleteAfterSwitchingOnTheTree();
    void listSortsNumbersByValue();
    void documentNumbersAsTyped_data();
    void documentNumbersAsTyped();
    void treeMonthsAscendingAndCounts();
    void newOnlyForOneVehicle();
    void closingStoresOnlyTheTree();
    void keys_data();
    void keys();
    void heldKeyActsOnce_data();
    void heldKeyActsOnce();
    void newDocument_data();
    void newDocument();
    void newResetsStartAndEvidence();
    void driverIssuingTwiceInASecond_data();
    void driverIssuingTwiceInASecond();
    void editWithoutChanges();
    void copyAndPasteInTheTree();
    void pasteOfTheOtherBookDoesNothing();
    void multipleEdit();
    void tripEvidenceCommand();

private:
    // cleanup deletes this window, so a reference from here is good only within one test; the next
    // call after cleanup yields a new window that init opens again.
    TfmDokladyJizdy& window() { return ProgramWindow<TfmDokladyJizdy>(); }
    // Finds a child widget by object name and type; findChild gives null when nothing matches.
    template <class T> static T* in(QWidget* w, const char* name)
    {
        return w->findChild<T*>(QLatin1String(name));
    }
    // Evidence numbers of the list's rows, in the order the view shows them.
    QList<qint64> listNumbers();
    // Selects the list rows whose document ids are in ids and leaves the last match as the current
    // row.
    void selectListRows(const QList<int>& ids);
    // Scripts the editor: `work` fills it; OK is clicked; the editor's texts shown on errors stay.
    void answerEditor(const std::function<void(QDialog*)>& work, bool* stayedOpen = nullptr);

    // Holds the data folder and the settings the database and the window use; it outlives every
    // test.
    std::unique_ptr<TestEnvironment> m_env;
    // Recreated for each test so that shown counts only that test's dialogs.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Supplies the vehicle the book opens on; tests change its three vehicle fields before opening
    // the book.
    std::unique_ptr<FakeMainWindow> m_main;
    // Vehicle ids, new in each init because the tables are emptied first.
    int m_a = 0;
    int m_b = 0;
    int m_c = 0;
    int m_driver = 0;
    // Ids of vehicle C's three documents: 5 March (evidence 9, 1000-1050), 6 March (10, 1050-1100)
    // and 7 January (100, 900-950).
    QList<int> m_docs; // of A: 9, 10, 100
};

void TestTripDocuments::initTestCase()
{
    // The database is opened once for the whole run; a failed open stops every test.
    m_env = std::make_unique<TestEnvironment>();
    m_main = std::make_unique<FakeMainWindow>();
    QVERIFY(Fixture::OpenEditorWorld(m_env->dataFolder(), *m_main));
}

void TestTripDocuments::init()
{
    // Locale, clock and modifiers are set before the window loads, because its models format
    // numbers and the editor reads the time and Shift from them.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The 700 milliseconds let the editor tests check that the issue time is cut to whole seconds,
    // 12:00:00.
    setNow(QDateTime(QDate(2023, 6, 1), QTime(12, 0, 0, 700)));
    setModifiers(Qt::NoModifier);
    m_dialogs = std::make_unique<ScriptedDialogs>();
    // Documents and trips are emptied before the drivers and vehicles whose ids they hold.
    for (const char* table : {"doklady_jizdy", "jizdy", "ridici", "auta"})
        Exec(Database::main(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    m_a = Fixture::AddVehicle(QStringLiteral("A"));
    m_b = Fixture::AddVehicle(QStringLiteral("B"));
    m_c = Fixture::AddVehicle(QStringLiteral("C"));
    m_driver = Fixture::AddDriver(QStringLiteral("Dan"), QStringLiteral("Doe"));
    // The places carry a diacritic, an apostrophe and a percent sign, so the reads and writes are
    // tested with texts that need quoting.
    m_docs = {Fixture::AddDocument(m_c, {at(3, 5, 10), 1000, 1050, 9, QStringLiteral("Kolín")}),
              Fixture::AddDocument(m_c, {at(3, 6, 10), 1050, 1100, 10, QStringLiteral("O'Brien")}),
              Fixture::AddDocument(m_c, {at(1, 7, 10), 900, 950, 100, QStringLiteral("%")})};
    // A and B get one document each, so all vehicles shows 5 rows and A alone shows 1.
    Fixture::AddDocument(m_a, {at(3, 1, 8), 10, 20, 1});
    Fixture::AddDocument(m_b, {at(2, 1, 8), 10, 20, 1});
    // Without this, closingStoresOnlyTheTree could read a column count stored by an earlier test.
    m_env->settings().EraseSection(QStringLiteral("SloupceDokladyJizdyStrom"));
    // The book takes its vehicle from the main window, so it opens on C.
    m_main->vehicleIndex = 2;
    m_main->vehicleId = m_c;
    m_main->vehicleText = QStringLiteral("C");
    // The clipboard is shared by the books and lives across tests; an empty one makes the first
    // Paste do nothing.
    BookWindow::clipboard().clear();
    // FormShow fills the vehicle box and the list before the window is shown.
    window().FormShow();
    window().show();
}

void TestTripDocuments::cleanup()
{
    // Both windows are deleted, so the next test builds them afresh, with no selection, sort or
    // editor texts carried over.
    delete ExistingProgramWindow<TfmDokladyJizdy>();
    delete ExistingProgramWindow<TfmJizdyDokladyEdit>();
    // tripEvidenceCommand registers commands; clearing them keeps later tests from finding them.
    Commands::clearForTesting();
    m_dialogs.reset();
}

void TestTripDocuments::cleanupTestCase()
{
    // The database is closed before the environment that holds its folder is released.
    Database::main().close();
    m_main.reset();
    m_env.reset();
    QLocale::setDefault(QLocale::c());
}

QList<qint64> TestTripDocuments::listNumbers()
{
    // Reads each row through rowAt, so the value is the stored number and not the displayed text.
    QList<qint64> numbers;
    TripBookListModel* list = window().listModel();
    for (int r = 0; r < list->rowCount(); ++r)
        numbers << list->rowAt(list->index(r, 0))->Doklad;
    return numbers;
}

void TestTripDocuments::selectListRows(const QList<int>& ids)
{
    QTreeView* view = window().lvDokladyJizdy();
    TripBookListModel* list = window().listModel();
    // Cleared first, so rows selected earlier by the window or a test stay out of the set.
    view->selectionModel()->clear();
    for (int r = 0; r < list->rowCount(); ++r) {
        const QModelIndex index = list->index(r, 0);
        if (ids.contains(list->rowAt(index)->Index)) {
            view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // NoUpdate moves only the current row; the selection made on the line above stays as
            // it is.
            view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
    }
}

void TestTripDocuments::answerEditor(const std::function<void(QDialog*)>& work, bool* stayedOpen)
{
    // The scripted answer stands in for the editor's exec: it shows the editor, lets work fill it
    // and clicks OK like a user.
    m_dialogs->answer([work, stayedOpen](QDialog* editor) {
        editor->show();
        work(editor);
        in<QPushButton>(editor, "btOk")->click();
        // A refused check leaves the editor open; this is reported before reject closes it, so
        // that exec can return.
        if (stayedOpen)
            *stayedOpen = editor->isVisible();
        if (editor->isVisible())
            editor->reject();
        return editor->result();
    });
}

// The book opens modal on the main window's vehicle, with C's 3 documents.
void TestTripDocuments::showsTheMainWindowsVehicle()
{
    QVERIFY(window().isModal());
    QCOMPARE(window().windowTitle(), QStringLiteral("Trip book of C"));
    QCOMPARE(in<QComboBox>(&window(), "cboAuto")->currentText(), QStringLiteral("C"));
    QCOMPARE(window().listModel()->rowCount(), 3);
}

// The vehicle column is shown only when the book lists all vehicles; entry 0 of the box is all
// vehicles, giving 3 of C plus 1 of A and 1 of B.
void TestTripDocuments::columnsForAllVehiclesAndOne()
{
    QTreeView* list = window().lvDokladyJizdy();
    QVERIFY(list->isColumnHidden(ColVehicle));
    QCOMPARE(window().listModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Issued"));
    QCOMPARE(window().listModel()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Evidence No."));
    in<QComboBox>(&window(), "cboAuto")->setCurrentIndex(0);
    QVERIFY(!list->isColumnHidden(ColVehicle));
    QCOMPARE(window().listModel()->rowCount(), 5);
    QCOMPARE(window().windowTitle(),
             QStringLiteral("Trip book of ") + Preloz(QStringLiteral("Other"), QStringLiteral("All_Vse")));
}

// Reloading the vehicles moves the book to the first vehicle, A, with its one document.
void TestTripDocuments::reloadingVehiclesChoosesTheFirst()
{
    in<QToolButton>(&window(), "btRefreshAuta")->click();
    QCOMPARE(window().AutoID(), m_a);
    QCOMPARE(window().windowTitle(), QStringLiteral("Trip book of A"));
    QCOMPARE(window().listModel()->rowCount(), 1);
}

// The vehicle is changed while the tree page is showing; the list page must still follow it, show
// the vehicle column and delete the row selected in it, 5 rows becoming 4.
void TestTripDocuments::deleteAfterSwitchingOnTheTree()
{
    // With confirmation off, Delete acts without a dialog to answer.
    m_env->settings().WriteBool(QStringLiteral("obecne"), QStringLiteral("PotvrzovatSmazani"), false);
    auto* pages = in<QTabWidget>(&window(), "PageControl1");
    pages->setCurrentIndex(1);
    in<QComboBox>(&window(), "cboAuto")->setCurrentIndex(0); // all vehicles, on the tree page
    pages->setCurrentIndex(0);
    QVERIFY(!window().lvDokladyJizdy()->isColumnHidden(ColVehicle));
    selectListRows({m_docs.at(1)});
    window().btSmazatClick();
    QCOMPARE(window().listModel()->rowCount(), 4);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM doklady_jizdy WHERE id=?"), {m_docs.at(1)}), 0);
}

// The list starts in issue-time order, 7 January (100), 5 March (9), 6 March (10); sorted as text,
// 9, 10, 100 would read 10, 100, 9.
void TestTripDocuments::listSortsNumbersByValue()
{
    // Read in no order, kept sorted by the issue time until a header is clicked.
    QCOMPARE(listNumbers(), (QList<qint64>{100, 9, 10}));
    QHeaderView* header = window().lvDokladyJizdy()->header();
    emit header->sectionClicked(1);
    QCOMPARE(listNumbers(), (QList<qint64>{9, 10, 100}));
    emit header->sectionClicked(1);
    QCOMPARE(listNumbers(), (QList<qint64>{100, 10, 9}));
    // The sort stays over a reload and over a switch to all vehicles and back.
    in<QComboBox>(&window(), "cboAuto")->setCurrentIndex(0);
    // Entry 3 is C again; switching vehicles reloads the list while the chosen sort stays.
    in<QComboBox>(&window(), "cboAuto")->setCurrentIndex(3);
    QCOMPARE(listNumbers(), (QList<qint64>{100, 10, 9}));
}

void TestTripDocuments::documentNumbersAsTyped_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << "en_US";
    // Czech groups thousands as well, but with a different separator than English.
    QTest::newRow("Czech") << "cs_CZ";
}

// A document number is an identifier: the list and the tree show it as typed, without the
// locale's thousands separator, while the odometer readings beside it keep theirs.
void TestTripDocuments::documentNumbersAsTyped()
{
    QFETCH(QString, locale);
    // Set before the reload below, so the models format with this locale.
    QLocale::setDefault(QLocale(locale));
    // 12000 is large enough to be grouped and 1001 to show whether the number would be.
    Fixture::AddDocument(m_c, {at(3, 7, 10), 12000, 12500, 1001, QStringLiteral("Praha")});
    in<QComboBox>(&window(), "cboAuto")->setCurrentIndex(0);
    in<QComboBox>(&window(), "cboAuto")->setCurrentIndex(3);
    const QString grouped = QLocale().toString(12000);
    // 12000 has 5 digits, so a longer text means a separator was put in.
    QVERIFY(grouped.size() > 5); // the locale does group

    TripBookListModel* list = window().listModel();
    int row = 0;
    // The document with evidence number 1001 is found by its stored number, because the displayed
    // text is what the test checks.
    while (row < list->rowCount() && list->rowAt(list->index(row, 0))->Doklad != 1001)
        ++row;
    QVERIFY(row < list->rowCount());
    // In this model the column ColArrDate holds the evidence number.
    QCOMPARE(list->index(row, ColArrDate).data().toString(), QStringLiteral("1001"));
    QCOMPARE(list->index(row, ColOdoStart).data().toString(), grouped);

    in<QTabWidget>(&window(), "PageControl1")->setCurrentIndex(1);
    TripBookTreeModel* tree = window().treeModel();
    const QModelIndex year = tree->index(0, 0);
    window().VST()->expand(year);
    // The months are ascending, so January is row 0 and March row 1.
    const QModelIndex march = tree->index(1, 0, year);
    window().VST()->expand(march);
    QStringList numbers;
    for (int r = 0; r < tree->rowCount(march); ++r)
        numbers << tree->index(r, ColArrDate, march).data().toString();
    QVERIFY2(numbers.contains(QStringLiteral("1001")), qPrintable(numbers.join(QLatin1Char('|'))));
}

// The tree counts only C's documents and orders its months ascending.
void TestTripDocuments::treeMonthsAscendingAndCounts()
{
    in<QTabWidget>(&window(), "PageControl1")->setCurrentIndex(1);
    TripBookTreeModel* tree = window().treeModel();
    QCOMPARE(tree->rowCount(), 1);
    const QModelIndex year = tree->index(0, 0);
    QCOMPARE(tree->rowAt(year)->Polozek, 3); // C's documents only
    window().VST()->expand(year);
    QCOMPARE(tree->rowCount(year), 2);
    QCOMPARE(tree->rowAt(tree->index(0, 0, year))->Mesic, 1);
    const QModelIndex march = tree->index(1, 0, year);
    QCOMPARE(tree->rowAt(march)->Mesic, 3);
    window().VST()->expand(march);
    QCOMPARE(tree->rowCount(march), 2);
    // Within March the first child has TachoCil 1100, the 6 March document with evidence 10, so a
    // month lists its newest document first.
    QCOMPARE(tree->rowAt(tree->index(0, 0, march))->TachoCil, 1100);
    QCOMPARE(tree->index(0, 1, march).data().toString(), QStringLiteral("10"));
    QCOMPARE(tree->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Issued"));
}

// With all vehicles chosen, New is disabled both as a button and as a menu item, and neither
// Insert nor a direct call opens the editor.
void TestTripDocuments::newOnlyForOneVehicle()
{
    in<QComboBox>(&window(), "cboAuto")->setCurrentIndex(0);
    QVERIFY(!in<QToolButton>(&window(), "btPridat")->isEnabled());
    QVERIFY(!window().listMenu()->findChild<QAction*>(QStringLiteral("pmNovyZaznam"))->isEnabled());
    KeyClick(window().lvDokladyJizdy(), Qt::Key_Insert);
    window().btPridatClick();
    QVERIFY(m_dialogs->shown.isEmpty());
    // Entry 1 is a single vehicle, A, which enables New again.
    in<QComboBox>(&window(), "cboAuto")->setCurrentIndex(1);
    QVERIFY(in<QToolButton>(&window(), "btPridat")->isEnabled());
}

void TestTripDocuments::closingStoresOnlyTheTree()
{
    // Closing stores the tree's 14 columns and writes nothing for the list.
    window().reject();
    Ini& ini = m_env->settings();
    QCOMPARE(ini.ReadInteger(QStringLiteral("SloupceDokladyJizdyStrom"), QStringLiteral("PocetSloupcu"), 0),
             14);
    QVERIFY(!ini.SectionExists(QStringLiteral("SloupceDokladyJizdy")));
}

void TestTripDocuments::keys_data()
{
    // Focus names the child that receives the key, looked up by object name.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("outcome"); // deleted, editor, reloaded, closed or nothing
    QTest::newRow("Del in the list") << "lvDokladyJizdy" << int(Qt::Key_Delete) << "deleted";
    QTest::newRow("Del in the search field") << "ledHledat" << int(Qt::Key_Delete) << "nothing";
    QTest::newRow("Ins in the list") << "lvDokladyJizdy" << int(Qt::Key_Insert) << "editor";
    QTest::newRow("Ins in the search field") << "ledHledat" << int(Qt::Key_Insert) << "editor";
    QTest::newRow("Enter in the list") << "lvDokladyJizdy" << int(Qt::Key_Return) << "editor";
    QTest::newRow("F2 in the list") << "lvDokladyJizdy" << int(Qt::Key_F2) << "editor";
    QTest::newRow("F5 in the list") << "lvDokladyJizdy" << int(Qt::Key_F5) << "reloaded";
    QTest::newRow("F5 in the search field") << "ledHledat" << int(Qt::Key_F5) << "reloaded";
    QTest::newRow("Esc in the list") << "lvDokladyJizdy" << int(Qt::Key_Escape) << "closed";
    QTest::newRow("Esc on the Close button") << "btZavrit" << int(Qt::Key_Escape) << "closed";
    QTest::newRow("Esc in the search field") << "ledHledat" << int(Qt::Key_Escape) << "nothing";
}

void TestTripDocuments::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, outcome);
    // With confirmation off, Delete acts without a dialog to answer.
    m_env->settings().WriteBool(QStringLiteral("obecne"), QStringLiteral("PotvrzovatSmazani"), false);
    selectListRows({m_docs.at(1)});
    // A document the list shows after a reload.
    Fixture::AddDocument(m_c, {at(4, 1, 8), 1100, 1150, 11});
    // Counted before the key, so a reload shows up as one more row.
    const int rows = window().listModel()->rowCount();
    KeyClick(window().findChild<QWidget*>(focus), Qt::Key(key));

    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM doklady_jizdy WHERE id=?"), {m_docs.at(1)}),
             outcome == QLatin1String("deleted") ? 0 : 1);
    QStringList shown;
    for (const ShownDialog& dialog : std::as_const(m_dialogs->shown))
        shown << dialog.className;
    // Only the editor outcome opens a dialog, and exactly one.
    QCOMPARE(shown, outcome == QLatin1String("editor") ? QStringList{QStringLiteral("TfmJizdyDokladyEdit")}
                                                       : QStringList());
    QCOMPARE(window().isVisible(), outcome != QLatin1String("closed"));
    // Delete reloads the list too: the new document in, the deleted one out.
    if (window().isVisible())
        QCOMPARE(window().listModel()->rowCount(), outcome == QLatin1String("reloaded") ? rows + 1 : rows);
}

// Each key must act once whether tapped or held.
void TestTripDocuments::heldKeyActsOnce_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("editors");
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << 1;
    QTest::newRow("Ins") << int(Qt::Key_Insert) << 0 << 1;
    QTest::newRow("Del") << int(Qt::Key_Delete) << 1 << 0;
}

// A key held down repeats, but acts once, as it is let go: it is a key's release, not its repeats'.
void TestTripDocuments::heldKeyActsOnce()
{
    QFETCH(int, key);
    QFETCH(int, deleted);
    QFETCH(int, editors);
    m_env->settings().WriteBool(QStringLiteral("obecne"), QStringLiteral("PotvrzovatSmazani"), false);
    selectListRows({m_docs.at(1)});
    const int documents = count(QStringLiteral("SELECT COUNT(*) FROM doklady_jizdy"));

    // The key is held with 3 passed as its count; a single deletion or a single editor proves that
    // the repeats did nothing.
    KeyHeld(window().lvDokladyJizdy(), Qt::Key(key), 3);

    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM doklady_jizdy")), documents - deleted);
    QCOMPARE(m_dialogs->shown.size(), editors);
}

// Each row fills the editor; an empty message means it is stored, "*" means it is refused with a
// text left unchecked.
void TestTripDocuments::newDocument_data()
{
    QTest::addColumn<QString>("evidence");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("message"); // empty: saved
    // 2,147,483,647 is the largest 32-bit signed integer; 2147483648 is one more, and twenty
    // digits are too many for 64 bits as well.
    const QString noNumber =
        QStringLiteral("Enter the evidence number as a whole number from 0 to 2,147,483,647.");
    QTest::newRow("start blank") << "12"
                                 << ""
                                 << "100" << false << "";
    QTest::newRow("both blank") << "12"
                                << ""
                                << "" << false
                                << "The odometer reading at arrival is the same as at departure.";
    QTest::newRow("no evidence number") << ""
                                        << ""
                                        << "100" << false << noNumber;
    QTest::newRow("evidence number too large") << "2147483648"
                                               << ""
                                               << "100" << false << noNumber;
    QTest::newRow("twenty digits") << "12345678901234567890"
                                   << ""
                                   << "100" << false << noNumber;
    // 1020-1030 lies inside C's 1000-1050 document, so it is refused unless Shift is held.
    QTest::newRow("overlap") << "12"
                             << "1020"
                             << "1030" << false << "*";
    QTest::newRow("overlap, Shift") << "12"
                                    << "1020"
                                    << "1030" << true << "";
}

void TestTripDocuments::newDocument()
{
    QFETCH(QString, evidence);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, shift);
    QFETCH(QString, message);
    // The editor reads Shift from the modifiers when OK is clicked, so it is set before the editor
    // opens.
    setModifiers(shift ? Qt::ShiftModifier : Qt::NoModifier);
    bool stayedOpen = false;
    answerEditor(
        [&](QDialog* editor) {
            in<QLineEdit>(editor, "ledDoklad")->setText(evidence);
            in<QLineEdit>(editor, "ledTachoStart")->setText(start);
            in<QLineEdit>(editor, "ledTachoCil")->setText(end);
            // The apostrophe checks that the place is written as typed; the lookup below doubles
            // it in SQL.
            in<QComboBox>(editor, "cboOdkud")->setEditText(QStringLiteral("O'Brien"));
        },
        &stayedOpen);
    window().btPridatClick();
    const int stored = count(QStringLiteral("SELECT COUNT(*) FROM doklady_jizdy WHERE aid=?"), {m_c});
    if (message.isEmpty()) {
        // Stored: C has 4 documents and evidence 12 carries the issue time set in init, 12:00
        // without its milliseconds.
        QCOMPARE(stored, 4);
        QVERIFY(!stayedOpen);
        QCOMPARE(count(QStringLiteral("SELECT cislo_dokladu FROM doklady_jizdy WHERE odkud='O''Brien' AND "
                                      "datum_vydeje=?"),
                       {QDateTime(QDate(2023, 6, 1), QTime(12, 0))}),
                 12);
        QCOMPARE(window().listModel()->rowCount(), 4);
    } else {
        // Refused: C keeps 3 documents, the editor stayed open and the second dialog shown is the
        // message.
        QCOMPARE(stored, 3);
        QVERIFY(stayedOpen);
        QCOMPARE(m_dialogs->shown.size(), 2);
        if (message != QLatin1String("*"))
            QCOMPARE(m_dialogs->shown.at(1).text, message);
    }
}

void TestTripDocuments::newResetsStartAndEvidence()
{
    // The editor is reused across modes, so New must clear what an earlier Edit left in it.
    TfmJizdyDokladyEdit& editor = DocumentEditor();
    editor.setMode(EditMode::Edit);
    editor.show();
    in<QLineEdit>(&editor, "ledTachoStart")->setText(QStringLiteral("5"));
    in<QLineEdit>(&editor, "ledDoklad")->setText(QStringLiteral("7"));
    editor.hide();
    editor.setMode(EditMode::New);
    editor.show();
    QVERIFY(in<QLineEdit>(&editor, "ledTachoStart")->text().isEmpty());
    QVERIFY(in<QLineEdit>(&editor, "ledDoklad")->text().isEmpty());
    // The clock says 12:00:00.700; the editor shows the whole second.
    QCOMPARE(in<QTimeEdit>(&editor, "dtpCasVydeje")->time(), QTime(12, 0)); // without milliseconds
    QCOMPARE(in<QComboBox>(&editor, "cboTypJizdy")->currentIndex(), 1);
    QCOMPARE(in<QLabel>(&editor, "lblDoklad")->text(), QStringLiteral("Evidence number:"));
    // Letters never reach the evidence number.
    QLineEdit* evidence = in<QLineEdit>(&editor, "ledDoklad");
    // Typed key by key so the field's input filter runs; "1a2" keeps only its digits.
    KeyClicks(evidence, QStringLiteral("1a2"));
    QCOMPARE(evidence->text(), QStringLiteral("12"));
    editor.hide();
}

// A driver's document in B issued at 10:00:00 on 5 March blocks another of theirs in the same
// second, but not one a second later.
void TestTripDocuments::driverIssuingTwiceInASecond_data()
{
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("saved");
    QTest::newRow("the same second") << 0 << false;
    QTest::newRow("a second later") << 1 << true;
}

void TestTripDocuments::driverIssuingTwiceInASecond()
{
    QFETCH(int, second);
    QFETCH(bool, saved);
    Fixture::Document theirs{at(3, 5, 10), 1, 2, 5};
    theirs.driver = m_driver;
    Fixture::AddDocument(m_b, theirs);
    // Shift is held to show that it does not get past the driver check.
    setModifiers(Qt::ShiftModifier); // never skips the driver
    // Copied into a local variable so the lambda's reference capture does not depend on the test
    // object.
    const int driver = m_driver;
    answerEditor([&](QDialog* editor) {
        in<QLineEdit>(editor, "ledDoklad")->setText(QStringLiteral("1"));
        // 5000-5010 overlaps no stored document, so only the driver check can refuse it.
        in<QLineEdit>(editor, "ledTachoStart")->setText(QStringLiteral("5000"));
        in<QLineEdit>(editor, "ledTachoCil")->setText(QStringLiteral("5010"));
        in<QDateEdit>(editor, "dtpDatumVydeje")->setDate(QDate(2023, 3, 5));
        in<QTimeEdit>(editor, "dtpCasVydeje")->setTime(QTime(10, 0, second));
        // The driver is set through TripEditBase, bypassing the editor's pick dialog.
        static_cast<TripEditBase*>(editor)->setDriverId(PickedId::of(driver));
    });
    window().btPridatClick();
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM doklady_jizdy WHERE tachometr_start=5000")),
             saved ? 1 : 0);
}

void TestTripDocuments::editWithoutChanges()
{
    // The editor writes empty texts where the fixture left none.
    Exec(Database::main(),
         QStringLiteral(
             "UPDATE doklady_jizdy SET rid=?, kam='', pres='', ucel_jizdy='', poznamka='' WHERE id=?"),
         {m_driver, m_docs.at(0)});
    // Reloaded so the list and the editor read the updated row.
    window().btRefreshClick();
    selectListRows({m_docs.at(0)});
    QString caption;
    QString number;
    // The row as it stands before the editor opens; it is compared again after OK.
    const QStringList before = Fixture::RowText(QStringLiteral("doklady_jizdy"), m_docs.at(0));
    const int id = m_docs.at(0);
    answerEditor([&](QDialog* editor) {
        caption = editor->windowTitle();
        number = in<QLineEdit>(editor, "ledDoklad")->text();
        // Changed behind the editor's back: OK writes back what the editor shows.
        Exec(Database::main(), QStringLiteral("UPDATE doklady_jizdy SET poznamka='marker' WHERE id=?"), {id});
    });
    window().btUpravitClick();
    QCOMPARE(m_dialogs->shown.size(), 1);
    // Editing one document titles the editor "Edit trip" and fills in its evidence number, 9.
    QCOMPARE(caption, QStringLiteral("Edit trip"));
    QCOMPARE(number, QStringLiteral("9"));
    // Written again as it was read (before the marker): no self-collision, no overlap.
    QCOMPARE(Fixture::RowText(QStringLiteral("doklady_jizdy"), m_docs.at(0)), before);
}

void TestTripDocuments::copyAndPasteInTheTree()
{
    // With the clipboard empty, Paste opens nothing.
    window().pmVlozitClick(); // nothing copied
    QVERIFY(m_dialogs->shown.isEmpty());
    in<QTabWidget>(&window(), "PageControl1")->setCurrentIndex(1);
    // The tree is fully expanded so document rows have indexes to select.
    window().expandWholeTree();
    TripBookTreeModel* tree = window().treeModel();
    // Year row 0, its month row 0 (January), whose only document is evidence 100, m_docs[2].
    const QModelIndex january = tree->index(0, 0, tree->index(0, 0));
    const QModelIndex document = tree->index(0, 0, january);
    window().VST()->selectionModel()->setCurrentIndex(document, QItemSelectionModel::Select |
                                                                    QItemSelectionModel::Rows);
    window().pmKopirovatClick();
    QCOMPARE(BookWindow::clipboard().copiedId(), m_docs.at(2));
    QString caption;
    answerEditor([&](QDialog* editor) {
        caption = editor->windowTitle();
        // New readings are typed so the copy does not overlap the stored 900-950 and fails its
        // check.
        in<QLineEdit>(editor, "ledTachoStart")->setText(QStringLiteral("3000"));
        in<QLineEdit>(editor, "ledTachoCil")->setText(QStringLiteral("3100"));
    });
    window().pmVlozitClick();
    QCOMPARE(caption, QStringLiteral("New trip (copy)"));
    // The copy keeps evidence 100 while the original keeps its 900, so two rows carry the number.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM doklady_jizdy WHERE cislo_dokladu=100")), 2);
    QCOMPARE(count(QStringLiteral("SELECT tachometr_start FROM doklady_jizdy WHERE id=?"), {m_docs.at(2)}),
             900);
    // A month row copies nothing Paste takes.
    window().expandWholeTree();
    // ClearAndSelect drops the document row, leaving the January row alone current.
    window().VST()->selectionModel()->setCurrentIndex(tree->index(0, 0, tree->index(0, 0)),
                                                      QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
    window().pmKopirovatClick();
    // A month row has no document, so Copy leaves the clipboard holding id 0.
    QCOMPARE(BookWindow::clipboard().copiedId(), 0);
}

void TestTripDocuments::pasteOfTheOtherBookDoesNothing()
{
    // A trip with the id of a document: Paste in the documents opens nothing.
    BookWindow::clipboard().copy(m_docs.at(0), RecordKind::Trip);
    // The clipboard holds a trip's kind, so Paste in the documents book opens nothing.
    window().pmVlozitClick();
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestTripDocuments::multipleEdit()
{
    // With two documents selected the editor opens in its multiple mode.
    selectListRows({m_docs.at(0), m_docs.at(1)});
    QStringList places;
    bool numberEnabled = true;
    answerEditor([&](QDialog* editor) {
        // The via box of the multiple edit starts with the keep-unchanged entry and also offers
        // places from the documents' from column.
        auto* over = in<QComboBox>(editor, "cboPres");
        for (int i = 0; i < over->count(); ++i)
            places << over->itemText(i);
        numberEnabled = in<QLineEdit>(editor, "ledDoklad")->isEnabled();
        // The percent sign and the apostrophe check that the text reaches both rows as typed.
        in<QPlainTextEdit>(editor, "moUcel")->setPlainText(QStringLiteral("100% O'Brien"));
    });
    window().btUpravitClick();
    QVERIFY(!numberEnabled);
    QCOMPARE(places.first(), QStringLiteral("<< Do not change >>"));
    QVERIFY(places.contains(QStringLiteral("Kolín"))); // a from place offered for over
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM doklady_jizdy WHERE ucel_jizdy='100% O''Brien'")), 2);
}

void TestTripDocuments::tripEvidenceCommand()
{
    // The command for the book exists only after registerCommands; cleanup clears it again.
    registerCommands();
    QVERIFY(Commands::enabled(Commands::mmDokladyJizd));
    QString caption;
    // The scripted answer only records the caption and closes the book.
    m_dialogs->answer([&caption](QDialog* shown) {
        caption = shown->windowTitle();
        return int(QDialog::Rejected);
    });
    // The command opens the book on the main window's current vehicle, here B with its one
    // document.
    m_main->vehicleIndex = 1;
    m_main->vehicleId = m_b;
    m_main->vehicleText = QStringLiteral("B");
    QVERIFY(Commands::run(Commands::mmDokladyJizd));
    QCOMPARE(caption, QStringLiteral("Trip book of B"));
    QCOMPARE(window().listModel()->rowCount(), 1);
}

QTEST_MAIN(TestTripDocuments)
#include "test_trip_documents.moc"
