// The trip book's commands offscreen on a real database, through the editor's object names:
// New (its start odometer), the main window's New trip, Edit of one trip, Copy and Paste (also
// a copy of the other book), the return trip, and the multiple edit with its collisions, log and
// the controls it disables; reads and writes the engine refuses.

#include <memory>
#include <optional>

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTreeView>
#include <QtTest>

#include "BookRecordFixture.h"
#include "KeyInput.h"
#include "LongWorkRecord.h"
#include "TripBookFixture.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "gui/ProgramWindow.h"
#include "trips/BookRecords.h"
#include "trips/TfmJizdy.h"
#include "trips/TfmJizdyEdit.h"
#include "trips/TripBookCommands.h"
#include "trips/TripBookModels.h"

using namespace Trips;

namespace
{

// Drives the trip book window and its editor through their slots, keys and child object names
// against the database, checking both what the editor shows and what reaches the jizdy table.
// Dialogs are not shown to a user: ScriptedDialogs takes queued answers in order, each a plain
// result or a function that reads and changes the dialog, and records every dialog shown, while
// DesktopRecorder records the files opened. init fixes the clock, key modifiers, locale, clipboard
// and fixture before every test and shows the book for vehicle A; cleanup deletes the windows and
// clears the commands again. RenamedColumn and RefusedTripUpdate alter the schema for one scope so
// that a read or an update fails, and undo it in their destructors. count returns a query's first
// value as an int, used both for COUNT(*) and for reading a single column.
int count(const QString& sql, const QVariantList& values = {})
{
    return Scalar(Database::main(), sql, values).toInt();
}

// A column renamed for the scope, so that every read naming it fails.
class RenamedColumn
{
public:
    RenamedColumn(const QString& table, const QString& column) : m_table(table), m_column(column)
    {
        // The column is renamed on construction and renamed back in the destructor, so the failure
        // lasts exactly as long as the object's scope.
        rename(m_column, m_column + QStringLiteral("_gone"));
    }
    ~RenamedColumn() { rename(m_column + QStringLiteral("_gone"), m_column); }
    // Copying is deleted so that the column is renamed back only once.
    RenamedColumn(const RenamedColumn&) = delete;
    RenamedColumn& operator=(const RenamedColumn&) = delete;

private:
    void rename(const QString& from, const QString& to)
    {
        // The table and column names go into the statement text, as a parameter can stand only for
        // a value.
        Exec(Database::main(), QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TO %3").arg(m_table, from, to));
    }
    QString m_table;
    QString m_column;
};

// The engine refuses to update one trip for the scope.
class RefusedTripUpdate
{
public:
    explicit RefusedTripUpdate(int id)
    {
        // Creates a named exception and a BEFORE UPDATE trigger that raises it only for the given
        // trip id; its 'refused' message is what the error box is later checked for.
        Exec(Database::main(), QStringLiteral("CREATE EXCEPTION test_refused 'refused'"));
        Exec(Database::main(), QStringLiteral("CREATE TRIGGER test_refuse FOR jizdy BEFORE UPDATE AS BEGIN "
                                              "IF (NEW.id = %1) THEN EXCEPTION test_refused; END")
                                   .arg(id));
    }
    ~RefusedTripUpdate()
    {
        // Drops the trigger first and then the exception it raises.
        Exec(Database::main(), QStringLiteral("DROP TRIGGER test_refuse"));
        Exec(Database::main(), QStringLiteral("DROP EXCEPTION test_refused"));
    }
    RefusedTripUpdate(const RefusedTripUpdate&) = delete;
    RefusedTripUpdate& operator=(const RefusedTripUpdate&) = delete;
};

// Selects which book command failedReadsOpenNoEditor runs; Q_DECLARE_METATYPE lets it be a test
// data column.
enum class BookCommand { New, Paste, ReturnTrip, MultiEdit };

// What a scripted editor saw when it was shown.
struct EditorView {
    QString caption;
    QString start;
    QString end;
    QString from;
    QString over;
    QString to;
    QDateTime departure;
    QDateTime arrival;
    // These defaults stay as they are if no editor ran, so a check on them also shows whether one
    // was shown.
    PickedId driverId = PickedId::unchanged();
    bool datesEnabled = false;
    // The index of cboTypJizdy's current entry, -1 until the editor is read.
    int category = -1;
};

} // namespace

Q_DECLARE_METATYPE(BookCommand)

class TestTripBookCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void newTripTakesTheFocusedOdometer_data();
    void newTripTakesTheFocusedOdometer();
    void newTripOfTheMainWindow();
    void editOneTrip();
    void editOfATripDeletedSinceOpensNothing();
    void copyAndPaste();
    void pasteOfTheOtherBookDoesNothing();
    void returnTripIsSavedWithItsDriver();
    void multipleEditSetsOnlyTheChangedColumn();
    void multipleEditLeavingEverythingWritesNothing();
    void multipleEditSkipsYearAndMonthRows();
    void multipleEditCollisionsAndLog();
    void multipleEditFailureChangesNothing_data();
    void multipleEditFailureChangesNothing();
    void failedReadsOpenNoEditor_data();
    void failedReadsOpenNoEditor();

private:
    // The program's trip book window; cleanup deletes the existing one after every test.
    TfmJizdy& book() { return ProgramWindow<TfmJizdy>(); }
    // Finds a child by object name; the callers dereference the result directly, so every name
    // they pass must exist in the dialog.
    template <class T> static T* in(QWidget* w, const char* name)
    {
        return w->findChild<T*>(QLatin1String(name));
    }
    // Scripts the editor: records what it shows, lets `work` change it, then clicks OK.
    void answerEditor(EditorView& seen, const std::function<void(QDialog*)>& work = {});
    void selectListRows(const QList<int>& ids, int focused);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    std::unique_ptr<FakeMainWindow> m_main;
    TripBookFixture m_f;
};

void TestTripBookCommands::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    m_main = std::make_unique<FakeMainWindow>();
    QVERIFY(Fixture::OpenEditorWorld(m_env->dataFolder(), *m_main));
}

void TestTripBookCommands::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // A fixed clock and no held keys, so dates and modifier-dependent behaviour are the same in
    // every test; copyAndPaste holds Shift for its paste.
    setNow(QDateTime(QDate(2023, 1, 1), QTime(12, 0)));
    setModifiers(Qt::NoModifier);
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    m_f.fill();
    m_env->settings().EraseSection(QStringLiteral("SloupceJizdy"));
    // The export folder, under which the multiple edit writes its "Colliding drivers.txt" log.
    m_env->settings().WriteString(QStringLiteral("adresare"), QStringLiteral("export"),
                                  m_env->dataFolder() + QStringLiteral("out/"));
    // The main window reports vehicle A, and the book is shown for it.
    m_main->vehicleIndex = 1;
    m_main->vehicleId = m_f.a;
    m_main->vehicleText = QStringLiteral("A");
    // The clipboard is shared by the book windows, so a copy from one test would otherwise reach
    // the next.
    BookWindow::clipboard().clear();
    book().showBook();
}

void TestTripBookCommands::cleanup()
{
    delete ExistingProgramWindow<TfmJizdy>();
    delete ExistingProgramWindow<TfmJizdyEdit>();
    Commands::clearForTesting();
    m_desktop.reset();
    m_dialogs.reset();
}

void TestTripBookCommands::cleanupTestCase()
{
    Database::main().close();
    m_main.reset();
    m_env.reset();
    QLocale::setDefault(QLocale::c());
}

void TestTripBookCommands::answerEditor(EditorView& seen, const std::function<void(QDialog*)>& work)
{
    // Shows the editor so isVisible can tell afterwards whether work closed it, records its
    // controls, lets work act, and clicks OK only while it is still open; the editor's result is
    // the answer.
    m_dialogs->answer([&seen, work](QDialog* editor) {
        editor->show();
        seen.caption = editor->windowTitle();
        seen.start = in<QLineEdit>(editor, "ledTachoStart")->text();
        seen.end = in<QLineEdit>(editor, "ledTachoCil")->text();
        seen.from = in<QComboBox>(editor, "cboOdkud")->currentText();
        seen.over = in<QComboBox>(editor, "cboPres")->currentText();
        seen.to = in<QComboBox>(editor, "cboKam")->currentText();
        seen.departure = QDateTime(in<QDateEdit>(editor, "dtpDatumOdjezdu")->date(),
                                   in<QTimeEdit>(editor, "dtpCasOdjezdu")->time());
        seen.arrival = QDateTime(in<QDateEdit>(editor, "dtpDatumPrijezdu")->date(),
                                 in<QTimeEdit>(editor, "dtpCasPrijezdu")->time());
        // The editor is taken to be a TripEditBase, the driver picker's holder.
        seen.driverId = static_cast<TripEditBase*>(editor)->driverId();
        // True only when both the departure date and the start odometer are enabled, which a
        // multiple edit turns off.
        seen.datesEnabled = in<QDateEdit>(editor, "dtpDatumOdjezdu")->isEnabled() &&
                            in<QLineEdit>(editor, "ledTachoStart")->isEnabled();
        seen.category = in<QComboBox>(editor, "cboTypJizdy")->currentIndex();
        if (work)
            work(editor);
        if (editor->isVisible()) // not cancelled by `work`
            in<QPushButton>(editor, "btOk")->click();
        return editor->result();
    });
}

void TestTripBookCommands::selectListRows(const QList<int>& ids, int focused)
{
    QTreeView* view = book().VSTS();
    TripBookListModel* model = book().listModel();
    // The selection is cleared first; the focused row is made current with NoUpdate so focusing it
    // selects nothing, and only the rows named in ids are selected.
    view->selectionModel()->clear();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, 0);
        const int id = model->rowAt(index)->Index;
        if (id == focused)
            view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        if (ids.contains(id))
            view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void TestTripBookCommands::newTripTakesTheFocusedOdometer_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("focus"); // 0 none, 1 T2's row, 2 the tree's March row
    QTest::addColumn<QString>("start");
    // With T2 focused the new trip starts at T2's end odometer, 1090; with nothing or a month row
    // focused the start is left empty.
    QTest::newRow("list, T2 focused") << 0 << 1 << "1090";
    QTest::newRow("list, nothing focused") << 0 << 0 << "";
    QTest::newRow("tree, T2 focused") << 1 << 1 << "1090";
    QTest::newRow("tree, a month focused") << 1 << 2 << "";
}

void TestTripBookCommands::newTripTakesTheFocusedOdometer()
{
    QFETCH(int, page);
    QFETCH(int, focus);
    TfmJizdy& b = book();
    if (page == 1) {
        // Switches to the tree page and expands it whole, so March, the first month of the first
        // year, has its trips; the loop moves the focus to T2's row there.
        in<QTabWidget>(&b, "PageControl1")->setCurrentIndex(1);
        b.expandWholeTree();
        const QModelIndex march = b.treeModel()->index(0, 0, b.treeModel()->index(0, 0));
        QModelIndex target = march;
        if (focus == 1)
            for (int r = 0; r < b.treeModel()->rowCount(march); ++r)
                if (b.treeModel()->rowAt(b.treeModel()->index(r, 0, march))->Index == m_f.t2)
                    target = b.treeModel()->index(r, 0, march);
        b.VST()->setCurrentIndex(target);
    } else if (focus == 1) {
        selectListRows({m_f.t2}, m_f.t2);
    }
    EditorView seen;
    answerEditor(seen, [](QDialog* editor) {
        // A start of 5000 that no other trip has lets the count below find exactly the saved trip.
        in<QLineEdit>(editor, "ledTachoStart")->setText(QStringLiteral("5000"));
        in<QLineEdit>(editor, "ledTachoCil")->setText(QStringLiteral("5100"));
        in<QTimeEdit>(editor, "dtpCasPrijezdu")->setTime(QTime(13, 0));
    });
    b.pmJednaJizdaClick();
    QTEST(seen.start, "start");
    QCOMPARE(seen.caption, QStringLiteral("New trip"));
    // A new trip gets a default PickedId, not the unchanged marker that EditorView starts with.
    QCOMPARE(seen.driverId, PickedId());
    QCOMPARE(
        count(QStringLiteral("SELECT COUNT(*) FROM jizdy WHERE aid=? AND tachometr_start=5000"), {m_f.a}), 1);
    // The book shows the new trip.
    if (page == 0)
        QCOMPARE(b.listModel()->rowCount(), 4);
}

void TestTripBookCommands::newTripOfTheMainWindow()
{
    // The book shows vehicle A with T2 focused; the main window has vehicle B.
    TfmJizdy& b = book();
    selectListRows({m_f.t2}, m_f.t2);
    m_main->vehicleId = m_f.b;
    m_main->vehicleText = QStringLiteral("B");
    Commands::clearForTesting();
    // After clearing, the commands are registered again, so mmNovaJizda is enabled and runs
    // through Commands for the main window's vehicle B.
    registerCommands();
    QVERIFY(Commands::enabled(Commands::mmNovaJizda));
    EditorView seen;
    answerEditor(seen, [](QDialog* editor) {
        in<QLineEdit>(editor, "ledTachoStart")->setText(QStringLiteral("600"));
        in<QLineEdit>(editor, "ledTachoCil")->setText(QStringLiteral("650"));
        in<QTimeEdit>(editor, "dtpCasPrijezdu")->setTime(QTime(13, 0));
    });
    QVERIFY(Commands::run(Commands::mmNovaJizda));
    // A's odometer is no start for B's trip.
    QCOMPARE(seen.start, QString());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM jizdy WHERE aid=? AND tachometr_start=600"), {m_f.b}),
             1);
    // Nothing reloaded: the book still shows its three rows.
    QCOMPARE(b.listModel()->rowCount(), 3);
}

void TestTripBookCommands::editOneTrip()
{
    // T1 departs on 31 December 2021 at 22:00 and arrives on 1 January at 1:00; its category shows
    // as entry 1, and the dates are open for editing.
    selectListRows({m_f.t1}, m_f.t1);
    EditorView seen;
    std::optional<int> duration;
    answerEditor(seen, [&duration](QDialog* editor) {
        duration = static_cast<TfmJizdyEdit*>(editor)->rememberedDuration();
        // The note is the only change; the trip count afterwards shows that saving an edit adds no
        // row.
        in<QPlainTextEdit>(editor, "moPoznamka")->setPlainText(QStringLiteral("edited"));
    });
    book().btUpravitClick();
    QCOMPARE(seen.caption, QStringLiteral("Edit trip"));
    QCOMPARE(seen.departure, QDateTime(QDate(2021, 12, 31), QTime(22, 0)));
    QCOMPARE(seen.arrival, QDateTime(QDate(2022, 1, 1), QTime(1, 0)));
    QCOMPARE(seen.from, QStringLiteral("O'Brien"));
    QCOMPARE(seen.to, QStringLiteral("%"));
    QCOMPARE(seen.over, QStringLiteral("_"));
    QCOMPARE(seen.category, 1);
    QVERIFY(seen.datesEnabled);
    QVERIFY(!duration); // arrival's time of day is before the departure's
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT poznamka FROM jizdy WHERE id=?"), {m_f.t1})
                 .toString(),
             QStringLiteral("edited"));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM jizdy")), 4);
}

void TestTripBookCommands::editOfATripDeletedSinceOpensNothing()
{
    selectListRows({m_f.t2}, m_f.t2);
    // T2 is deleted behind the book's back: neither Edit nor a paste of its id opens any dialog,
    // not even an error box.
    Exec(Database::main(), QStringLiteral("DELETE FROM jizdy WHERE id=?"), {m_f.t2});
    book().btUpravitClick();
    QVERIFY(m_dialogs->shown.isEmpty());
    BookWindow::clipboard().copy(m_f.t2, RecordKind::Trip);
    book().pmVlozitClick();
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestTripBookCommands::copyAndPaste()
{
    // Pasting with nothing copied shows nothing.
    book().pmVlozitClick(); // nothing copied yet
    QVERIFY(m_dialogs->shown.isEmpty());
    selectListRows({m_f.t2}, m_f.t2);
    book().pmKopirovatClick();
    QCOMPARE(BookWindow::clipboard().copiedId(), m_f.t2);
    EditorView seen;
    answerEditor(seen, [](QDialog* editor) {
        in<QLineEdit>(editor, "ledTachoStart")->setText(QStringLiteral("2000"));
        in<QLineEdit>(editor, "ledTachoCil")->setText(QStringLiteral("2050"));
    });
    setModifiers(Qt::ShiftModifier); // its date lies among the vehicle's trips
    book().pmVlozitClick();
    // The copy shows T2's start odometer, place and departure under a "(copy)" caption; after
    // saving, A has two trips from brno and T2 still starts at 1040.
    QCOMPARE(seen.caption, QStringLiteral("New trip (copy)"));
    QCOMPARE(seen.start, QStringLiteral("1040"));
    QCOMPARE(seen.from, QStringLiteral("brno"));
    QCOMPARE(seen.departure, QDateTime(QDate(2022, 3, 5), QTime(8, 0)));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM jizdy WHERE aid=? AND odkud='brno'"), {m_f.a}), 2);
    QCOMPARE(count(QStringLiteral("SELECT tachometr_start FROM jizdy WHERE id=?"), {m_f.t2}), 1040);
}

void TestTripBookCommands::pasteOfTheOtherBookDoesNothing()
{
    // The clipboard holds T2's id but as the other book's kind, so the trip book's paste ignores
    // it.
    BookWindow::clipboard().copy(m_f.t2, RecordKind::Document);
    book().pmVlozitClick();
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestTripBookCommands::returnTripIsSavedWithItsDriver()
{
    const int driver = Fixture::AddDriver(QStringLiteral("Dan"), QStringLiteral("Doe"));
    // Gives T3 a driver and places; the refresh makes the list read them before T3 is selected.
    Exec(Database::main(),
         QStringLiteral("UPDATE jizdy SET rid=?, odkud='Praha', kam='Brno', pres='Jihlava' WHERE id=?"),
         {driver, m_f.t3});
    book().btRefreshClick();
    selectListRows({m_f.t3}, m_f.t3);
    EditorView seen;
    std::optional<int> duration;
    answerEditor(seen, [&duration](QDialog* editor) {
        duration = static_cast<TfmJizdyEdit*>(editor)->rememberedDuration();
    });
    book().pmCestaZpetClick();
    QCOMPARE(BookWindow::clipboard().copiedId(), m_f.t3);
    QCOMPARE(seen.caption, QStringLiteral("New trip (Return trip)"));
    // Worked case: T3 arrives on 10 March at 6:00, so the return trip departs then and arrives at
    // 12:00 from the remembered six hours; it starts at T3's end, 1390, and ends 300 later at
    // 1690, with from and to swapped and the via place kept.
    QCOMPARE(seen.departure, QDateTime(QDate(2022, 3, 10), QTime(6, 0)));
    QCOMPARE(seen.arrival, QDateTime(QDate(2022, 3, 10), QTime(12, 0)));
    QCOMPARE(seen.start, QStringLiteral("1390"));
    QCOMPARE(seen.end, QStringLiteral("1690"));
    QCOMPARE(seen.from, QStringLiteral("Brno"));
    QCOMPARE(seen.to, QStringLiteral("Praha"));
    QCOMPARE(seen.over, QStringLiteral("Jihlava"));
    QCOMPARE(duration, std::optional<int>(6 * 3600));
    // It departs when its source arrives, with the same driver: saved.
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM jizdy WHERE rid=? AND tachometr_start=1390 AND "
                                  "odkud='Brno' AND kam='Praha'"),
                   {driver}),
             1);
}

void TestTripBookCommands::multipleEditSetsOnlyTheChangedColumn()
{
    const QList<int> ids{m_f.t1, m_f.t2, m_f.t3};
    QMap<int, QStringList> before;
    for (int id : ids)
        before[id] = Fixture::RowText(QStringLiteral("jizdy"), id);
    // One trip edited first leaves its readings in the editor.
    selectListRows({m_f.t2}, m_f.t2);
    EditorView single;
    answerEditor(single, [](QDialog* editor) { static_cast<TfmJizdyEdit*>(editor)->reject(); });
    book().btUpravitClick();
    QVERIFY(!single.start.isEmpty());
    selectListRows(ids, m_f.t2);
    EditorView seen;
    answerEditor(seen, [](QDialog* editor) {
        // Only the destination changes; every other field stays at "do not change".
        in<QComboBox>(editor, "cboKam")->setEditText(QStringLiteral("Ostrava"));
    });
    book().btUpravitClick();
    QCOMPARE(seen.caption, QStringLiteral("Edit several trips"));
    QCOMPARE(seen.from, QStringLiteral("<< Do not change >>"));
    QVERIFY(!seen.datesEnabled);
    // Each trip keeps its own readings: none is shown, as no date is.
    QCOMPARE(seen.start, QString());
    QCOMPARE(seen.end, QString());
    for (int id : ids) {
        // The expected row is the stored row with only its KAM entry replaced.
        QStringList expected = before[id];
        for (QString& column : expected)
            if (column.startsWith(QStringLiteral("KAM=")))
                column = QStringLiteral("KAM=Ostrava");
        QCOMPARE(Fixture::RowText(QStringLiteral("jizdy"), id), expected);
    }
    // The next single-record command has the dates and odometers back.
    EditorView next;
    answerEditor(next, [](QDialog* editor) { static_cast<TfmJizdyEdit*>(editor)->reject(); });
    book().pmJednaJizdaClick();
    QVERIFY(next.datesEnabled);
}

void TestTripBookCommands::multipleEditLeavingEverythingWritesNothing()
{
    const QStringList before = Fixture::RowText(QStringLiteral("jizdy"), m_f.t1);
    const QStringList before2 = Fixture::RowText(QStringLiteral("jizdy"), m_f.t2);
    selectListRows({m_f.t1, m_f.t2}, m_f.t1);
    EditorView seen;
    // With no work, OK is clicked while everything says "do not change": category entry 0 is
    // shown, no row changes, and the editor is the only dialog shown.
    answerEditor(seen);
    book().btUpravitClick();
    QCOMPARE(seen.category, 0);
    QCOMPARE(Fixture::RowText(QStringLiteral("jizdy"), m_f.t1), before);
    QCOMPARE(Fixture::RowText(QStringLiteral("jizdy"), m_f.t2), before2);
    QCOMPARE(m_dialogs->shown.size(), 1);
}

void TestTripBookCommands::multipleEditSkipsYearAndMonthRows()
{
    TfmJizdy& b = book();
    in<QTabWidget>(&b, "PageControl1")->setCurrentIndex(1);
    b.expandWholeTree();
    TripBookTreeModel* tree = b.treeModel();
    QItemSelectionModel* selection = b.VST()->selectionModel();
    const QModelIndex year2022 = tree->index(0, 0);
    const QModelIndex march = tree->index(0, 0, year2022);
    // The year and month rows are selected along with a trip, and the trip row is focused.
    selection->select(year2022, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(march, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QModelIndex first = tree->index(0, 0, march);
    selection->select(first, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    EditorView seen;
    const int trip = tree->rowAt(first)->Index;
    // Category entry 2 is stored as typ_jizdy 1: the count is 2, that trip and T1, which already
    // was, so the year and month rows changed nothing.
    answerEditor(seen, [](QDialog* editor) { in<QComboBox>(editor, "cboTypJizdy")->setCurrentIndex(2); });
    b.btUpravitClick();
    QCOMPARE(seen.caption, QStringLiteral("Edit several trips"));
    // Only the trip row changes: business, besides T1 that was.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM jizdy WHERE typ_jizdy=1")), 2);
    QCOMPARE(count(QStringLiteral("SELECT typ_jizdy FROM jizdy WHERE id=?"), {trip}), 1);
}

void TestTripBookCommands::multipleEditCollisionsAndLog()
{
    // Jan Novak (T1's driver) drives vehicle B while T2 and T3 run.
    const int jan = count(QStringLiteral("SELECT rid FROM jizdy WHERE id=?"), {m_f.t1});
    // Trips of vehicle B under Jan during T2 (5 March, 8:30 to 9:00) and during T3 (10 March, 5:00
    // to 7:00).
    Fixture::Trip during2{QDateTime(QDate(2022, 3, 5), QTime(8, 30)), 600, 610,
                          QDateTime(QDate(2022, 3, 5), QTime(9, 0)), QStringLiteral("Kolín")};
    during2.driver = jan;
    Fixture::AddTrip(m_f.b, during2);
    Fixture::Trip during3{QDateTime(QDate(2022, 3, 10), QTime(5, 0)), 700, 710,
                          QDateTime(QDate(2022, 3, 10), QTime(7, 0))};
    during3.driver = jan;
    Fixture::AddTrip(m_f.b, during3);
    selectListRows({m_f.t1, m_f.t2, m_f.t3}, m_f.t3);
    EditorView seen;
    answerEditor(seen, [jan](QDialog* editor) {
        static_cast<TripEditBase*>(editor)->setDriverId(PickedId::of(jan));
        in<QLineEdit>(editor, "ledRidic")->setText(QStringLiteral("Jan Novak"));
        in<QComboBox>(editor, "cboTypJizdy")->setCurrentIndex(2);
    });
    const QString log = m_env->dataFolder() + QStringLiteral("out/Colliding drivers.txt");
    // The two collision warnings are accepted; the third answer notes how many files were open
    // when the information box came up.
    m_dialogs->answer(int(QDialog::Accepted));
    m_dialogs->answer(int(QDialog::Accepted));
    qsizetype openedAtInformation = -1;
    m_dialogs->answer([this, &openedAtInformation](QDialog*) {
        openedAtInformation = m_desktop->openedUrls.size();
        return int(QDialog::Accepted);
    });
    book().btUpravitClick();
    QCOMPARE(m_dialogs->shown.size(), 4); // the editor, two warnings, the information box
    QCOMPARE(openedAtInformation, 0);     // the file opens after the box
    QVERIFY(m_dialogs->shown.at(1).text.contains(QStringLiteral("Vehicle: B")));
    QVERIFY(m_dialogs->shown.at(3).text.startsWith(QStringLiteral("The drivers that could not be changed")));
    // count reads a NULL rid as 0: T2 and T3 keep no driver, while T1 keeps Jan and all three of
    // A's trips take the new category.
    QVERIFY(count(QStringLiteral("SELECT rid FROM jizdy WHERE id=?"), {m_f.t2}) == 0);
    QVERIFY(count(QStringLiteral("SELECT rid FROM jizdy WHERE id=?"), {m_f.t3}) == 0);
    QCOMPARE(count(QStringLiteral("SELECT rid FROM jizdy WHERE id=?"), {m_f.t1}), jan);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM jizdy WHERE aid=? AND typ_jizdy=1"), {m_f.a}), 3);
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Each line ends in a carriage return and line feed, so splitting at '\n' leaves an empty part
    // after the last line.
    QCOMPARE(lines.size(), 3); // two lines and the end
    QVERIFY(lines.at(0).startsWith("Intended change:   -> Jan Novak, Vehicle: B, "));
    QVERIFY(lines.at(0).endsWith('\r'));
    QCOMPARE(m_desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(log)});
}

void TestTripBookCommands::multipleEditFailureChangesNothing_data()
{
    QTest::addColumn<bool>("stopped"); // Cancel half-way; else the engine refuses the middle trip
    QTest::newRow("an update refused") << false;
    QTest::newRow("stopped half-way") << true;
}

void TestTripBookCommands::multipleEditFailureChangesNothing()
{
    QFETCH(bool, stopped);
    // The list shows T3, T2, T1. Jan (T1's driver) drives B while T2 runs: T2 keeps its driver
    // and goes to the log, once the edit is saved.
    const QString log = m_env->dataFolder() + QStringLiteral("out/Colliding drivers.txt");
    // Removed first, so that its existence at the end shows this test wrote it.
    QFile::remove(log);
    const int jan = count(QStringLiteral("SELECT rid FROM jizdy WHERE id=?"), {m_f.t1});
    Fixture::Trip during2{QDateTime(QDate(2022, 3, 5), QTime(8, 30)), 600, 610,
                          QDateTime(QDate(2022, 3, 5), QTime(9, 0))};
    during2.driver = jan;
    Fixture::AddTrip(m_f.b, during2);
    const QList<int> ids{m_f.t3, m_f.t2, m_f.t1};
    // The stored text of the three rows in list order, taken before the edit and again right after
    // the failed save.
    const auto rows = [&ids] {
        QStringList all;
        for (int id : ids)
            all << Fixture::RowText(QStringLiteral("jizdy"), id);
        return all;
    };
    const QStringList before = rows();
    TfmJizdy& b = book();
    // Home, then Shift+End, selects all three rows of the list.
    KeyClick(b.VSTS(), Qt::Key_Home);
    KeyClick(b.VSTS(), Qt::Key_End, Qt::ShiftModifier);

    QStringList afterFailure;
    bool stayedOpen = false;
    bool workStopped = false;
    QString noteKept;
    qsizetype boxesAtFailure = 0;
    m_dialogs->answer([&](QDialog* editor) {
        editor->show();
        static_cast<TripEditBase*>(editor)->setDriverId(PickedId::of(jan));
        in<QLineEdit>(editor, "ledRidic")->setText(QStringLiteral("Jan Novak"));
        QPlainTextEdit* note = in<QPlainTextEdit>(editor, "moPoznamka");
        // Ctrl+A, then typing, replaces the note's whole text with "checked".
        KeyClick(note, Qt::Key_A, Qt::ControlModifier);
        KeyClicks(note, QStringLiteral("checked"));
        {
            // Only one is in effect per data row: a trigger refusing T2's update, or a long-work
            // watch that stops at half-way; both end with the inner scope.
            std::optional<RefusedTripUpdate> refused;
            std::optional<LongWorkRecord> watch;
            if (stopped)
                watch.emplace(StopAtHalf);
            else
                refused.emplace(m_f.t2);
            // Return saves; the rows, the editor's visibility, the note and the dialogs shown so
            // far are recorded while the failure is still in place.
            KeyClick(note, Qt::Key_Return);
            workStopped = watch && watch->stopped();
            afterFailure = rows();
            stayedOpen = editor->isVisible();
            noteKept = note->toPlainText();
            boxesAtFailure = m_dialogs->shown.size();
        }
        // The same input again, with nothing in its way, is saved.
        KeyClick(note, Qt::Key_Return);
        return editor->result();
    });
    m_dialogs->answer(int(QDialog::Accepted)); // the error, when refused
    // F2 on the list opens the multiple edit for the selected rows.
    KeyClick(b.VSTS(), Qt::Key_F2);

    QCOMPARE(m_dialogs->shown.first().caption, QStringLiteral("Edit several trips"));
    QCOMPARE(workStopped, stopped);
    QCOMPARE(afterFailure, before);
    QVERIFY(stayedOpen);
    QCOMPARE(noteKept, QStringLiteral("checked"));
    // Nothing told of the collision then: the refusal's error alone, or nothing after a stop.
    QCOMPARE(boxesAtFailure, stopped ? 1 : 2);
    if (!stopped) {
        QVERIFY(m_dialogs->shown.at(1).text.startsWith(QStringLiteral("The data could not be saved.")));
        QVERIFY(m_dialogs->shown.at(1).text.contains(QStringLiteral("refused")));
    }
    // Saved the second time: T2's warning, the log's information box, the log opened.
    QCOMPARE(m_dialogs->shown.size(), boxesAtFailure + 2);
    QVERIFY(m_dialogs->shown.at(boxesAtFailure).text.contains(QStringLiteral("Vehicle: B")));
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM jizdy WHERE aid=? AND poznamka='checked'"), {m_f.a}),
             3);
    // Jan now drives T1, T3 and vehicle B's trip, while T2 keeps no driver because of the
    // collision.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM jizdy WHERE rid=?"), {jan}), 3); // T1, T3, B's
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM jizdy WHERE id=? AND rid IS NULL"), {m_f.t2}), 1);
    QVERIFY(QFile::exists(log));
    QCOMPARE(m_desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(log)});
    // No transaction is left open after either failure or the save.
    QVERIFY(!Database::main().inTransaction());
}

void TestTripBookCommands::failedReadsOpenNoEditor_data()
{
    QTest::addColumn<BookCommand>("command");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column"); // renamed, so its read fails
    QTest::addColumn<bool>("editorShown");
    QTest::addColumn<QString>("error"); // how the box begins
    // The read error each row's message box has to begin with.
    const QString read = QStringLiteral("The data could not be read.");
    QTest::newRow("new, place lists") << BookCommand::New << "jizdy"
                                      << "pres" << false << read;
    QTest::newRow("new, start odometer") << BookCommand::New << "jizdy"
                                         << "tachometr_cil" << false << read;
    QTest::newRow("paste, the record") << BookCommand::Paste << "jizdy"
                                       << "ucel_jizdy" << false << read;
    QTest::newRow("return trip, place lists") << BookCommand::ReturnTrip << "jizdy"
                                              << "kam" << false << read;
    QTest::newRow("return trip, the source") << BookCommand::ReturnTrip << "jizdy"
                                             << "ucel_jizdy" << false << read;
    QTest::newRow("multiple edit, places") << BookCommand::MultiEdit << "jizdy"
                                           << "odkud" << false << read;
    // Read with the change it is for, as part of the save.
    QTest::newRow("multiple edit, the new driver")
        << BookCommand::MultiEdit << "ridici"
        << "prijmeni" << true << QStringLiteral("The data could not be saved.");
}

void TestTripBookCommands::failedReadsOpenNoEditor()
{
    QFETCH(BookCommand, command);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(bool, editorShown);
    QFETCH(QString, error);
    const int jan = count(QStringLiteral("SELECT rid FROM jizdy WHERE id=?"), {m_f.t1});
    if (command == BookCommand::MultiEdit)
        selectListRows({m_f.t2, m_f.t3}, m_f.t2);
    else
        selectListRows({m_f.t2}, m_f.t2);
    // The clipboard holds T2 so that Paste has a trip to read.
    BookWindow::clipboard().copy(m_f.t2, RecordKind::Trip);
    EditorView seen;
    if (editorShown) // else the error box is the only one
        answerEditor(seen, [jan](QDialog* editor) {
            static_cast<TripEditBase*>(editor)->setDriverId(PickedId::of(jan));
            in<QPlainTextEdit>(editor, "moPoznamka")->setPlainText(QStringLiteral("checked"));
        });
    {
        // The column stays renamed only while the command runs, and is renamed back before the
        // checks.
        RenamedColumn gone(table, column);
        switch (command) {
        case BookCommand::New:
            book().pmJednaJizdaClick();
            break;
        case BookCommand::Paste:
            book().pmVlozitClick();
            break;
        case BookCommand::ReturnTrip:
            book().pmCestaZpetClick();
            break;
        case BookCommand::MultiEdit:
            book().btUpravitClick();
            break;
        }
    }
    // Either the error box alone, or the editor and then the error at saving.
    QCOMPARE(m_dialogs->shown.size(), editorShown ? 2 : 1);
    QCOMPARE(m_dialogs->shown.first().className.endsWith(QStringLiteral("TfmJizdyEdit")), editorShown);
    QVERIFY(m_dialogs->shown.last().text.startsWith(error));
    // The failure leaves no transaction open, no trip added, and no note written.
    QVERIFY(!Database::main().inTransaction());
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM jizdy")), 4);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM jizdy WHERE poznamka='checked'")), 0);
}

QTEST_MAIN(TestTripBookCommands)
#include "test_trip_book_commands.moc"
