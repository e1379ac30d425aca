// The tyre change, odometer replacement and notes windows offscreen, worked by their object names
// on a real database: saves, edits and deletions with their modes, the confirmations, sorting,
// keys, the replacement's checks with the Shift key and the clock, the note search, the column
// widths on resize, the three commands, and failures reported with the input kept.

#include <memory>

#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest>

#include "KeyInput.h"
#include "MaintenanceFixtures.h"
#include "core/Commands.h"
#include "core/FirstShowSteps.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "gui/SortableList.h"
#include "maintenance/MaintenanceCommands.h"
#include "maintenance/TfmPneu.h"
#include "maintenance/TfmPoznamky.h"
#include "maintenance/TfmVymenaTacho.h"

using namespace Mnt;

namespace
{

// The clock is set to this day in init(), so the date fields start on it and "tomorrow" in the
// odometer check is 2025-03-11.
const QDate kToday(2025, 3, 10);

// The window's handler for ScriptedDialogs: works the shown window, then lets it close.
template <class Window> std::function<int(QDialog*)> working(const std::function<void(Window&)>& work)
{
    // Runs the work on the shown dialog, cast to the window type, and then gives Accepted as that
    // dialog's result.
    return [work](QDialog* dialog) {
        work(*qobject_cast<Window*>(dialog));
        return int(QDialog::Accepted);
    };
}

template <class T> T* child(QWidget& window, const char* name)
{
    // Looks the widget up by its object name. Q_ASSERT checks only in debug builds.
    T* widget = window.findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(widget);
    return widget;
}

void click(QWidget& window, const char* name)
{
    // click() emits the button's signals as a user's click would, so the window's handler runs at
    // once.
    child<QAbstractButton>(window, name)->click();
}

// Reads the texts of the top-level items in their shown order, which lets the tests compare
// sorting and formatting.
QStringList column(QWidget& window, const char* list, int col)
{
    QStringList texts;
    auto* tree = child<QTreeWidget>(window, list);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(col);
    return texts;
}

void select(QWidget& window, const char* list, int row)
{
    auto* tree = child<QTreeWidget>(window, list);
    // The windows act on the current item, so making it current is enough for Edit and Delete.
    tree->setCurrentItem(tree->topLevelItem(row));
}

QString dialogText(const char* key)
{
    // The translated text for the key, so checks on message texts follow the language in use.
    return Preloz(QStringLiteral("Dialogs"), QString::fromLatin1(key));
}

// A column whose every read fails, so a SELECT * of the table fails; and its removal.
void BreakReads(const QString& table)
{
    Exec(Database::main(), QStringLiteral("ALTER TABLE %1 ADD broken COMPUTED BY (1/0)").arg(table));
}
// Must run before the work ends: the column stays in the shared database and would break the reads
// of the later tests.
void MendReads(const QString& table)
{
    Exec(Database::main(), QStringLiteral("ALTER TABLE %1 DROP broken").arg(table));
}

// Inserts directly, without the window, and returns the new id. The kind is stored as given, so a
// value outside the combo box can be planted.
int AddTyres(int vehicle, const QDate& date, int odometer, int kind, const QString& note = QString())
{
    return Insert(QStringLiteral("pneu"), QStringLiteral("aid, datum, tachometr, typ_pneu, poznamka"),
                  {vehicle, date, odometer, kind, note});
}

// Inserts directly and returns the new id; the text is stored as given.
int AddNote(int vehicle, const QDate& date, const QString& text)
{
    return Insert(QStringLiteral("poznamky"), QStringLiteral("aid, datum, poznamka"), {vehicle, date, text});
}

} // namespace

// The three windows are created once and shown again by each test through showForCurrentVehicle.
// ScriptedDialogs answers the window itself and every message box it raises, in order.
class TestVehicleRecordWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void tyresSaveNeedsOdometer();
    void tyresUpdateThenInsert();
    void tyresDeleteWhileEditing();
    void tyresConfirmations_data();
    void tyresConfirmations();
    void tyresSort();
    void tyresKeys();
    void tyresFieldsHoldTheirLimits();
    void tyresFailuresKeepInput();
    void tyresUnknownKind();

    void odometerShowsAndOverwrites();
    void odometerChecks();
    void odometerDeleteAsksNothing();
    void odometerFailures();
    void odometerKeys();

    void notesOrderAndSort();
    void notesSearch();
    void notesEmptySearch();
    void notesEditEmptied();
    void notesFailures();
    void notesUpdateOfDeletedNote();
    void notesFailedUpdateKeepsEdit();
    void notesPasteIsCut();
    void notesTextsKeptExactly();
    void notesResize();
    void notesListNeedsNoSideScrolling_data();
    void notesListNeedsNoSideScrolling();

    void commands();

private:
    std::unique_ptr<World> m_world;
    std::unique_ptr<TfmPneu> m_tyres;
    std::unique_ptr<TfmVymenaTacho> m_odometer;
    std::unique_ptr<TfmPoznamky> m_notes;
    // The first vehicle of the fixture; the windows show its records.
    int m_car = 0;
};

void TestVehicleRecordWindows::initTestCase()
{
    m_world = std::make_unique<World>(1);
    m_car = m_world->vehicles.first();
    m_tyres = std::make_unique<TfmPneu>();
    m_odometer = std::make_unique<TfmVymenaTacho>();
    m_notes = std::make_unique<TfmPoznamky>();
    CreateRefusal();
}

void TestVehicleRecordWindows::cleanupTestCase()
{
    m_notes.reset();
    m_odometer.reset();
    m_tyres.reset();
    m_world.reset();
}

void TestVehicleRecordWindows::init()
{
    // These are the tables that the windows write to or that the odometer checks read, so each
    // test starts with none of their rows.
    for (const char* table : {"pneu", "vymena_tacho", "poznamky", "tankovani", "jizdy"})
        Exec(Database::main(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // The fixed clock makes the default dates and the "future date" rule the same on every run.
    setNow(QDateTime(kToday, QTime(10, 0)));
    // odometerChecks holds Shift down; this resets it so that no later test skips the checks.
    setModifiers(Qt::NoModifier);
    // Confirmations are on by default; tests that want them off write false themselves.
    QVERIFY(Settings::PotvrzovatSmazani.write(true));
    // The UK English locale gives "9,500" as the thousands format and "01/03/2025" as the date
    // format that the tests compare.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Counts only the reloads of the main list made by this test.
    m_world->window.listReloads = 0;
}

void TestVehicleRecordWindows::cleanup()
{
    // Drops the refusing trigger if a test created it, even after a failed check, so the next
    // tests can write again.
    if (Scalar(Database::main(),
               QStringLiteral("SELECT COUNT(*) FROM rdb$triggers WHERE rdb$trigger_name = 'TEST_REFUSE'"))
            .toInt() > 0)
        Exec(Database::main(), QStringLiteral("DROP TRIGGER test_refuse"));
    // Undoes the locale set in init().
    QLocale::setDefault(QLocale::system());
}

// --- tyres ------------------------------------------------------------------------------------

void TestVehicleRecordWindows::tyresSaveNeedsOdometer()
{
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPneu>([](TfmPneu& w) {
        QCOMPARE(w.windowTitle(), dialogText("dlgTChCaption"));
        // The combo box offers three kinds.
        QCOMPARE(child<QComboBox>(w, "cboPneu")->count(), 3);
        QCOMPARE(child<QDateEdit>(w, "dtpDatum")->date(), kToday);
        child<QPlainTextEdit>(w, "moPoznamka")->setPlainText(QStringLiteral("note"));
        // A reading of blanks only counts as empty, so the save does nothing.
        child<QLineEdit>(w, "ledTachometr")->setText(QStringLiteral("   "));
        click(w, "btUlozit");
        // The refused save leaves the note as typed.
        QCOMPARE(child<QPlainTextEdit>(w, "moPoznamka")->toPlainText(), QStringLiteral("note"));
    }));
    m_tyres->showForCurrentVehicle();
    // Only the window was shown: the empty reading gives no message.
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(Count(QStringLiteral("pneu")), 0);
}

void TestVehicleRecordWindows::tyresUpdateThenInsert()
{
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPneu>([this](TfmPneu& w) {
        auto* date = child<QDateEdit>(w, "dtpDatum");
        auto* kind = child<QComboBox>(w, "cboPneu");
        auto* odometer = child<QLineEdit>(w, "ledTachometr");
        auto* note = child<QPlainTextEdit>(w, "moPoznamka");
        date->setDate(QDate(2024, 11, 2));
        kind->setCurrentIndex(2);
        odometer->setText(QStringLiteral("9500"));
        note->setPlainText(QStringLiteral("O'Neil's winter set"));
        // Not editing (idupr is 0), so this save inserts.
        click(w, "btUlozit"); // insert
        // The reading is shown with the locale's thousands separator.
        QCOMPARE(column(w, "lvPneu", 1), QStringList{QStringLiteral("9,500")});
        QCOMPARE(column(w, "lvPneu", 2), QStringList{Preloz("Other", "WinterTyres")});
        // After a save the reading and the note are emptied, but the date and the kind stay for
        // the next entry.
        QVERIFY(odometer->text().isEmpty());
        QVERIFY(note->toPlainText().isEmpty());
        QCOMPARE(date->date(), QDate(2024, 11, 2));
        QCOMPARE(kind->currentIndex(), 2);

        select(w, "lvPneu", 0);
        // Edit loads the selected row and puts its id in idupr, so the next save updates that row.
        click(w, "btUpravit");
        QVERIFY(w.idupr() > 0);
        QCOMPARE(odometer->text(), QStringLiteral("9500")); // plain digits
        QCOMPARE(note->toPlainText(), QStringLiteral("O'Neil's winter set"));
        kind->setCurrentIndex(1);
        // The update ends editing: idupr goes back to 0.
        click(w, "btUlozit"); // update
        QCOMPARE(w.idupr(), 0);
        QCOMPARE(Count(QStringLiteral("pneu")), 1);
        // The stored kind is the combo box index: index 1 is stored as 1.
        QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT typ_pneu FROM pneu")).toInt(), 1);
        QCOMPARE(kind->currentIndex(), 1);

        odometer->setText(QStringLiteral("10200"));
        // With idupr back at 0, this save inserts a second row.
        click(w, "btUlozit"); // a new change again
        QCOMPARE(Count(QStringLiteral("pneu"), QStringLiteral("aid=?"), {m_car}), 2);
    }));
    m_tyres->showForCurrentVehicle();
    QCOMPARE(dialogs.shown.size(), 1);
    // The apostrophes are stored exactly as typed.
    QCOMPARE(
        Scalar(Database::main(), QStringLiteral("SELECT poznamka FROM pneu WHERE tachometr=9500")).toString(),
        QStringLiteral("O'Neil's winter set"));
}

void TestVehicleRecordWindows::tyresDeleteWhileEditing()
{
    AddTyres(m_car, QDate(2024, 4, 1), 9000, 1);
    AddTyres(m_car, QDate(2024, 11, 1), 12000, 2);
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPneu>([](TfmPneu& w) {
        // Row 0 is the April change with 9000, because the list is in date order.
        select(w, "lvPneu", 0);
        click(w, "btUpravit");
        QVERIFY(w.idupr() > 0);
        // A different row is selected for deletion than the one being edited.
        select(w, "lvPneu", 1);
        // The selected row (12000) is deleted. Editing ends, so the row being edited is no longer
        // the save's target.
        click(w, "btSmazat"); // Yes
        QCOMPARE(w.idupr(), 0);
        click(w, "btUlozit"); // the values still shown become a new change
    }));
    // The answer to the delete question.
    dialogs.answer(ResultYes);
    m_tyres->showForCurrentVehicle();
    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(dialogs.shown.at(1).text, dialogText("DeleteRecordQuestion"));
    // The save inserted a copy of the 9000 values, leaving two such rows, while the original
    // stayed untouched.
    QCOMPARE(Count(QStringLiteral("pneu"), QStringLiteral("tachometr=9000")), 2);
    QCOMPARE(Count(QStringLiteral("pneu"), QStringLiteral("tachometr=12000")), 0);
}

void TestVehicleRecordWindows::tyresConfirmations_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("left");
    // "left" is the number of rows remaining. Answering No to every question keeps both rows.
    QTest::newRow("asked, no") << true << int(ResultNo) << 2;
    QTest::newRow("asked, yes") << true << int(ResultYes) << 0;
    QTest::newRow("not asked") << false << 0 << 0;
}

void TestVehicleRecordWindows::tyresConfirmations()
{
    QFETCH(bool, confirm);
    QFETCH(int, answer);
    QFETCH(int, left);
    QVERIFY(Settings::PotvrzovatSmazani.write(confirm));
    AddTyres(m_car, QDate(2024, 4, 1), 9000, 1);
    AddTyres(m_car, QDate(2024, 11, 1), 12000, 2);
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPneu>([](TfmPneu& w) {
        // With Yes, the first delete takes row 0 and the delete of all takes the other; the second
        // delete of all finds an empty list.
        select(w, "lvPneu", 0);
        click(w, "btSmazat");
        click(w, "btSmazatVse");
        // Delete all needs no selection and runs on an empty list too.
        click(w, "btSmazatVse");
    }));
    // Three answers, one for each question. When confirmations are off none is asked, so none is
    // used.
    for (int i = 0; i < 3; ++i)
        dialogs.answer(answer);
    m_tyres->showForCurrentVehicle();
    // The window plus three questions, or the window alone.
    QCOMPARE(dialogs.shown.size(), confirm ? 4 : 1);
    if (confirm) {
        QCOMPARE(dialogs.shown.at(1).text, dialogText("DeleteRecordQuestion"));
        QCOMPARE(dialogs.shown.at(2).text, dialogText("DeleteAllRecordsQuestion"));
        QCOMPARE(dialogs.shown.at(3).text, dialogText("DeleteAllRecordsQuestion"));
    }
    QCOMPARE(Count(QStringLiteral("pneu")), left);
}

void TestVehicleRecordWindows::tyresSort()
{
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPneu>([](TfmPneu& w) {
        auto* list = child<QTreeWidget>(w, "lvPneu");
        auto* sortable = list->findChild<SortableList*>();
        // Emits the header click directly. With no rows the sort column stays at 0 and no column
        // shows an arrow.
        list->header()->sectionClicked(1); // empty list: nothing changes
        QCOMPARE(sortable->sortColumn(), 0);
        QCOMPARE(sortable->arrowImage(1), -1);
        QCOMPARE(sortable->arrowImage(0), -1);
    }));
    m_tyres->showForCurrentVehicle();

    // By date the readings come as 10200, 9500, 100000. That order is neither the numeric nor the
    // text order, so each sort below can be told apart.
    AddTyres(m_car, QDate(2024, 1, 1), 10200, 0);
    AddTyres(m_car, QDate(2024, 6, 1), 9500, 1);
    AddTyres(m_car, QDate(2024, 9, 1), 100000, 2);
    dialogs.answer(working<TfmPneu>([](TfmPneu& w) {
        auto* list = child<QTreeWidget>(w, "lvPneu");
        auto* sortable = list->findChild<SortableList*>();
        QCOMPARE(column(w, "lvPneu", 1), (QStringList{"10,200", "9,500", "100,000"})); // by date
        // The sort is numeric: 9,500 comes first, where a text sort would put "10,200" first. The
        // first click sorts ascending, with arrow 4; a second click reverses the order, with arrow
        // 5.
        list->header()->sectionClicked(1);
        QCOMPARE(column(w, "lvPneu", 1), (QStringList{"9,500", "10,200", "100,000"}));
        QCOMPARE(sortable->arrowImage(1), 4);
        list->header()->sectionClicked(1);
        QCOMPARE(column(w, "lvPneu", 1), (QStringList{"100,000", "10,200", "9,500"}));
        QCOMPARE(sortable->arrowImage(1), 5);
        list->header()->sectionClicked(2); // by the kind's text
        QCOMPARE(column(w, "lvPneu", 2),
                 (QStringList{Preloz("Other", "UniversalTyres"), Preloz("Other", "SummerTyres"),
                              Preloz("Other", "WinterTyres")}));
        // A user's column width survives a save; a reload shows the query's order again.
        list->setColumnWidth(0, 200);
        child<QLineEdit>(w, "ledTachometr")->setText(QStringLiteral("1"));
        // The save inserts a row with reading 1 and the kit's date of today, then reloads the
        // list.
        click(w, "btUlozit");
        QCOMPARE(list->columnWidth(0), 200);
        // After the reload the list is in date order again: the oldest change, 10,200, comes
        // first.
        QCOMPARE(column(w, "lvPneu", 1).first(), QStringLiteral("10,200"));
        QCOMPARE(sortable->arrowImage(2), 4);
    }));
    // The first lambda answered this showing.
    m_tyres->showForCurrentVehicle();
    // Every showing starts with the default widths.
    dialogs.answer(
        working<TfmPneu>([](TfmPneu& w) { QCOMPARE(child<QTreeWidget>(w, "lvPneu")->columnWidth(0), 120); }));
    m_tyres->showForCurrentVehicle();
    QCOMPARE(dialogs.shown.size(), 3);
}

void TestVehicleRecordWindows::tyresKeys()
{
    AddTyres(m_car, QDate(2024, 4, 1), 9000, 1);
    AddTyres(m_car, QDate(2024, 11, 1), 12000, 2);
    // Confirmation is off, so the Delete key in the list deletes without a question.
    QVERIFY(Settings::PotvrzovatSmazani.write(false));
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPneu>([](TfmPneu& w) {
        auto* note = child<QPlainTextEdit>(w, "moPoznamka");
        auto* odometer = child<QLineEdit>(w, "ledTachometr");
        select(w, "lvPneu", 0);
        note->setPlainText(QStringLiteral("abc"));
        note->moveCursor(QTextCursor::Start);
        // The Delete key in the note edits the text and deletes no row.
        KeyClick(note, Qt::Key_Delete); // edits the note, deletes no change
        QCOMPARE(note->toPlainText(), QStringLiteral("bc"));
        // The same holds in the reading field: Delete there leaves the rows alone.
        KeyClick(odometer, Qt::Key_Delete);
        KeyClick(child<QDateEdit>(w, "dtpDatum"), Qt::Key_Delete); // empties the day
        QCOMPARE(Count(QStringLiteral("pneu")), 2);
        odometer->setText(QStringLiteral("15000"));
        // Enter saves the reading of 15000 even from the multi-line note, and the note is emptied
        // afterwards.
        KeyClick(note, Qt::Key_Return); // Enter saves, also in the note
        QCOMPARE(Count(QStringLiteral("pneu")), 3);
        QVERIFY(note->toPlainText().isEmpty());
        // Only a key press deletes; a release alone does nothing.
        KeyRelease(child<QTreeWidget>(w, "lvPneu"), Qt::Key_Delete); // a release alone: nothing
        QCOMPARE(Count(QStringLiteral("pneu")), 3);
        select(w, "lvPneu", 0);
        // The press deletes the selected row 0, the 9000 change, as the last check of the test
        // shows.
        KeyPress(child<QTreeWidget>(w, "lvPneu"), Qt::Key_Delete);
        QCOMPARE(Count(QStringLiteral("pneu")), 2);
        // Escape closes the window, even when pressed on a button.
        KeyPress(child<QPushButton>(w, "btUlozit"), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }));
    m_tyres->showForCurrentVehicle();
    // Leaving the date with its day emptied is refused with the field's warning.
    QCOMPARE(dialogs.shown.size(), 2);
    // The second dialog is the date field's warning; only its fixed parts are checked.
    const QString refused = dialogs.shown.at(1).text;
    QVERIFY2(refused.startsWith(QStringLiteral("\".")) && refused.contains(QStringLiteral("is not a date")),
             qPrintable(refused));
    QCOMPARE(Count(QStringLiteral("pneu"), QStringLiteral("tachometr=9000")), 0);
}

void TestVehicleRecordWindows::tyresFieldsHoldTheirLimits()
{
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPneu>([](TfmPneu& w) {
        auto* odometer = child<QLineEdit>(w, "ledTachometr");
        auto* note = child<QPlainTextEdit>(w, "moPoznamka");
        // A paste that is no reading is refused whole; every reading the column holds is taken.
        const QList<std::pair<QString, QString>> readings{{"12 500", ""},
                                                          {"-5", ""},
                                                          {"abc", ""},
                                                          {"2147483648", ""},
                                                          {"2147483647", "2147483647"},
                                                          {"12345678", "12345678"}};
        for (const auto& [pasted, kept] : readings) {
            odometer->clear();
            odometer->insert(pasted);
            // The warning for a refused paste is queued, so events must run before the next paste.
            QCoreApplication::processEvents(); // the warning follows the refused paste
            QCOMPARE(odometer->text(), kept);
        }
        note->setPlainText(QString(60, QLatin1Char('x')));
        // The note is cut to 50 characters.
        QCOMPARE(note->toPlainText().size(), 50);
        click(w, "btUlozit");
    }));
    m_tyres->showForCurrentVehicle();
    // Four pastes were refused, so there are four warnings after the window.
    QCOMPARE(dialogs.shown.size(), 5); // the window and a warning for each refused paste
    // Only the last reading kept is saved.
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT tachometr FROM pneu")).toInt(), 12345678);
}

void TestVehicleRecordWindows::tyresFailuresKeepInput()
{
    const int id = AddTyres(m_car, QDate(2024, 4, 1), 9000, 1);
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPneu>([](TfmPneu& w) {
        auto* odometer = child<QLineEdit>(w, "ledTachometr");
        // From here on every write to pneu fails, until cleanup() drops the trigger.
        RefuseWritesOf(QStringLiteral("pneu"), QStringLiteral("INSERT OR UPDATE OR DELETE"));
        odometer->setText(QStringLiteral("9500"));
        click(w, "btUlozit"); // insert refused
        // The refused insert keeps the typed reading.
        QCOMPARE(odometer->text(), QStringLiteral("9500"));
        select(w, "lvPneu", 0);
        click(w, "btUpravit");
        click(w, "btUlozit"); // update refused: still editing, input kept
        QVERIFY(w.idupr() > 0);
        // The field still shows the loaded 9000: the refused update did not clear it.
        QCOMPARE(odometer->text(), QStringLiteral("9000"));
        select(w, "lvPneu", 0);
        // The row is still there after the refused delete, yet editing ends.
        click(w, "btSmazat"); // Yes, then refused; no longer editing
        QCOMPARE(w.idupr(), 0);
        QCOMPARE(column(w, "lvPneu", 1).size(), 1);
        BreakReads(QStringLiteral("pneu"));
        // Each read fails and reports CantObtainData; MendReads comes before the work ends.
        click(w, "btUpravit");    // the read fails
        w.AktualizujSeznam(true); // so does the load
        MendReads(QStringLiteral("pneu"));
    }));
    // In order: OK for the failed save, OK for the failed update, Yes to the delete question, then
    // OK for the failed delete and for each failed read.
    dialogs.answer(ResultOk);
    dialogs.answer(ResultOk);
    dialogs.answer(ResultYes);
    dialogs.answer(ResultOk);
    dialogs.answer(ResultOk);
    dialogs.answer(ResultOk);
    m_tyres->showForCurrentVehicle();
    const QStringList texts = dialogs.texts();
    // The window, the save, the update, the question, the delete and two reads: seven texts.
    QCOMPARE(texts.size(), 7);
    QVERIFY(texts.at(1).contains(dialogText("CantSaveRecord")));
    QVERIFY(texts.at(1).contains(QStringLiteral("refused by the test")));
    QVERIFY(texts.at(2).contains(dialogText("CantUpdateRecord")));
    QVERIFY(texts.at(4).contains(dialogText("CantDelRecord")));
    QVERIFY(texts.at(5).contains(dialogText("CantObtainData")));
    QVERIFY(texts.at(6).contains(dialogText("CantObtainData")));
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT tachometr FROM pneu WHERE id=?"), {id}).toInt(),
             9000);
    // No transaction is left open after the failures.
    QVERIFY(!Database::main().inTransaction());
}

void TestVehicleRecordWindows::tyresUnknownKind()
{
    // Kind 7 matches none of the combo box entries.
    AddTyres(m_car, QDate(2024, 4, 1), 9000, 7);
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPneu>([](TfmPneu& w) {
        // An unknown kind shows an empty text.
        QCOMPARE(column(w, "lvPneu", 2), QStringList{QString()});
        auto* kind = child<QComboBox>(w, "cboPneu");
        kind->setCurrentIndex(2);
        select(w, "lvPneu", 0);
        click(w, "btUpravit");
        // Edit sets an unknown kind to index 0 rather than keeping the previous index 2.
        QCOMPARE(kind->currentIndex(), 0);
        click(w, "btUlozit");
    }));
    m_tyres->showForCurrentVehicle();
    // The save stores index 0, replacing the 7.
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT typ_pneu FROM pneu")).toInt(), 0);
}

// --- odometer replacement ---------------------------------------------------------------------

void TestVehicleRecordWindows::odometerShowsAndOverwrites()
{
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmVymenaTacho>([](TfmVymenaTacho& w) {
        // Label1 shows the stored replacement and is empty while there is none.
        auto* label = child<QLabel>(w, "Label1");
        QVERIFY(label->text().isEmpty());
        // With no replacement there is nothing to edit or delete.
        QVERIFY(!child<QPushButton>(w, "btUpravit")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "btSmazat")->isEnabled());
        child<QDateEdit>(w, "dtpDatum")->setDate(QDate(2025, 3, 1));
        child<QLineEdit>(w, "ledTachoStare")->setText(QStringLiteral("123456"));
        // The new reading is empty, so nothing is saved and no message is shown.
        click(w, "btUlozit"); // the new reading empty: nothing
        QVERIFY(label->text().isEmpty());
        child<QLineEdit>(w, "ledTachoNove")->setText(QStringLiteral("10000"));
        click(w, "btUlozit");
        // The format is the date in the locale's short form, then the old reading and the new one.
        QCOMPARE(label->text(), QStringLiteral("01/03/2025:   123456   ->   10000"));
        // A save empties the reading fields.
        QVERIFY(child<QLineEdit>(w, "ledTachoStare")->text().isEmpty());
        QVERIFY(child<QPushButton>(w, "btSmazat")->isEnabled());
        // Saving again, without Edit, overwrites the vehicle's one replacement.
        child<QLineEdit>(w, "ledTachoStare")->setText(QStringLiteral("123999"));
        child<QLineEdit>(w, "ledTachoNove")->setText(QStringLiteral("5"));
        click(w, "btUlozit");
        QCOMPARE(label->text(), QStringLiteral("01/03/2025:   123999   ->   5"));
        // Edit fills the fields from the stored replacement.
        click(w, "btUpravit");
        QCOMPARE(child<QLineEdit>(w, "ledTachoStare")->text(), QStringLiteral("123999"));
        QCOMPARE(child<QLineEdit>(w, "ledTachoNove")->text(), QStringLiteral("5"));
        QCOMPARE(child<QDateEdit>(w, "dtpDatum")->date(), QDate(2025, 3, 1));
        click(w, "btZavrit");
    }));
    m_odometer->showForCurrentVehicle();
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().caption, dialogText("dlgORCaption"));
    QCOMPARE(Count(QStringLiteral("vymena_tacho"), QStringLiteral("aid=?"), {m_car}), 1);
    // The main list is read again once the window closes after a change.
    QCOMPARE(m_world->window.listReloads, 1);

    dialogs.answer(working<TfmVymenaTacho>([](TfmVymenaTacho& w) {
        QCOMPARE(child<QLabel>(w, "Label1")->text(), QStringLiteral("01/03/2025:   123999   ->   5"));
        // A new showing starts with empty reading fields.
        QVERIFY(child<QLineEdit>(w, "ledTachoNove")->text().isEmpty());
    }));
    m_odometer->showForCurrentVehicle();
    QCOMPARE(m_world->window.listReloads, 1); // nothing changed: no reload
}

void TestVehicleRecordWindows::odometerChecks()
{
    const QDate day(2025, 3, 1);
    // A refuelling two days after the replacement reads 9500, below the new reading of 10000.
    AddRefuelling(m_car, day.addDays(2), 9500);
    ScriptedDialogs dialogs;
    // The id is copied so that the lambda does not need this.
    const int car = m_car;
    dialogs.answer(working<TfmVymenaTacho>([&day, car](TfmVymenaTacho& w) {
        auto* date = child<QDateEdit>(w, "dtpDatum");
        auto* newReading = child<QLineEdit>(w, "ledTachoNove");
        date->setDate(day);
        child<QLineEdit>(w, "ledTachoStare")->setText(QStringLiteral("80000"));
        newReading->setText(QStringLiteral("10000"));
        // Refused because of that refuelling. The second dialog is the error, and the input stays.
        click(w, "btUlozit"); // the refuelling at D+2 reads 9,500
        QCOMPARE(newReading->text(), QStringLiteral("10000"));
        Exec(Database::main(), QStringLiteral("DELETE FROM tankovani"));
        // A refuelling on the replacement day itself is not checked, but a trip on that day at
        // 14:00 is.
        AddRefuelling(car, day, 9500); // the day itself is not tested
        AddTrip(car, QDateTime(day, QTime(14, 0)), 9500, 9600);
        // Refused because of the trip, which reads 9500–9600, below 10000.
        click(w, "btUlozit"); // the trip of that afternoon is
        date->setDate(kToday.addDays(1));
        Exec(Database::main(), QStringLiteral("DELETE FROM jizdy"));
        // A date after kToday is refused without any message, and nothing is saved.
        click(w, "btUlozit"); // tomorrow: silently nothing
        QVERIFY(child<QLabel>(w, "Label1")->text().isEmpty());
        date->setDate(day);
        AddTrip(car, QDateTime(day, QTime(15, 0)), 9500, 9600);
        // With Shift held, the check of the 15:00 trip is skipped and the replacement is saved.
        setModifiers(Qt::ShiftModifier);
        click(w, "btUlozit"); // Shift skips the checks
        QVERIFY(!child<QLabel>(w, "Label1")->text().isEmpty());
    }));
    m_odometer->showForCurrentVehicle();
    // The window and the two errors: the refusal of the future date showed nothing.
    QCOMPARE(dialogs.shown.size(), 3);
    QCOMPARE(dialogs.shown.at(1).className, QStringLiteral("TfmError"));
    QCOMPARE(dialogs.shown.at(1).text, dialogText("OdoExchangeDoesntMatchFueling"));
    QCOMPARE(dialogs.shown.at(2).text, dialogText("OdoExchangeDoesntMatchTrips"));
    QCOMPARE(Count(QStringLiteral("vymena_tacho")), 1);
}

void TestVehicleRecordWindows::odometerDeleteAsksNothing()
{
    // A replacement planted directly, so the window opens with one to delete.
    Insert(QStringLiteral("vymena_tacho"), QStringLiteral("aid, datum, tacho_stare, tacho_nove"),
           {m_car, QDate(2025, 1, 1), 150000, 0});
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmVymenaTacho>([](TfmVymenaTacho& w) {
        QVERIFY(!child<QLabel>(w, "Label1")->text().isEmpty());
        // The confirmation setting is on, yet the delete asks nothing.
        click(w, "btSmazat");
        QVERIFY(child<QLabel>(w, "Label1")->text().isEmpty());
        QVERIFY(!child<QPushButton>(w, "btUpravit")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "btSmazat")->isEnabled());
    }));
    m_odometer->showForCurrentVehicle();
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(Count(QStringLiteral("vymena_tacho")), 0);
    // The delete counts as a change, so the main list is reloaded when the window closes.
    QCOMPARE(m_world->window.listReloads, 1);
}

void TestVehicleRecordWindows::odometerKeys()
{
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmVymenaTacho>([](TfmVymenaTacho& w) {
        // The readings take digits only, as they are typed: letters go without a word.
        auto* reading = child<QLineEdit>(w, "ledTachoStare");
        // The letter and the space are dropped as they are typed, and no warning is shown.
        KeyClicks(reading, QStringLiteral("12a3 4"));
        QCOMPARE(reading->text(), QStringLiteral("1234"));
        // Esc closes the window, as a dialog's Esc does.
        KeyClick(reading, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }));
    m_odometer->showForCurrentVehicle();
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(Count(QStringLiteral("vymena_tacho")), 0);
}

void TestVehicleRecordWindows::odometerFailures()
{
    Insert(QStringLiteral("vymena_tacho"), QStringLiteral("aid, datum, tacho_stare, tacho_nove"),
           {m_car, QDate(2025, 1, 1), 150000, 0});
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmVymenaTacho>([](TfmVymenaTacho& w) {
        // Every write to vymena_tacho fails from here on.
        RefuseWritesOf(QStringLiteral("vymena_tacho"), QStringLiteral("INSERT OR UPDATE OR DELETE"));
        child<QLineEdit>(w, "ledTachoStare")->setText(QStringLiteral("1000"));
        child<QLineEdit>(w, "ledTachoNove")->setText(QStringLiteral("0"));
        // The save overwrites the existing replacement, so it is the update that is refused.
        click(w, "btUlozit");
        QCOMPARE(child<QLineEdit>(w, "ledTachoStare")->text(), QStringLiteral("1000"));
        BreakReads(QStringLiteral("vymena_tacho"));
        // Both reading paths fail, one message each.
        w.ZobrazAktUdaje(); // the reads fail
        w.btUpravitClick();
        MendReads(QStringLiteral("vymena_tacho"));
    }));
    // An OK for the update error and for each of the two read errors.
    for (int i = 0; i < 3; ++i)
        dialogs.answer(ResultOk);
    m_odometer->showForCurrentVehicle();
    const QStringList texts = dialogs.texts();
    QCOMPARE(texts.size(), 4);
    QVERIFY(texts.at(1).contains(dialogText("CantUpdateRecord")));
    QVERIFY(texts.at(2).contains(dialogText("CantObtainData")));
    QVERIFY(texts.at(3).contains(dialogText("CantObtainData")));
    // The stored replacement is unchanged.
    QCOMPARE(Count(QStringLiteral("vymena_tacho"), QStringLiteral("tacho_stare=150000")), 1);
    // Nothing changed, so the main list is not reloaded.
    QCOMPARE(m_world->window.listReloads, 0);
    QVERIFY(!Database::main().inTransaction());
}

// --- notes ------------------------------------------------------------------------------------

void TestVehicleRecordWindows::notesOrderAndSort()
{
    // Inserted out of date order, so the shown order comes from sorting by date.
    AddNote(m_car, QDate(2025, 3, 1), QStringLiteral("first"));
    AddNote(m_car, QDate(2025, 3, 5), QStringLiteral("fifth"));
    AddNote(m_car, QDate(2025, 3, 2), QStringLiteral("second"));
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPoznamky>([](TfmPoznamky& w) {
        auto* list = child<QTreeWidget>(w, "lvPoznamky");
        auto* sort = list->findChild<SortableList*>();
        // Sorted by date, yet no arrow until a header is clicked.
        QCOMPARE(column(w, "lvPoznamky", 1), (QStringList{"first", "second", "fifth"}));
        QCOMPARE(sort->arrowImage(0), -1);
        QCOMPARE(sort->arrowImage(1), -1);
        // The first click on the date column reverses the order already shown, so the arrow shows
        // descending.
        list->header()->sectionClicked(0);
        QCOMPARE(column(w, "lvPoznamky", 1), (QStringList{"fifth", "second", "first"}));
        QCOMPARE(sort->arrowImage(0), 5);
        child<QDateEdit>(w, "dtpDatum")->setDate(QDate(2025, 3, 3));
        child<QPlainTextEdit>(w, "moPoznamka")->setPlainText(QStringLiteral("third"));
        // The added note takes its place in the reversed order.
        click(w, "btPridat");
        QCOMPARE(column(w, "lvPoznamky", 1), (QStringList{"fifth", "third", "second", "first"}));
        QCOMPARE(sort->arrowImage(0), 5);
        QVERIFY(child<QPlainTextEdit>(w, "moPoznamka")->toPlainText().isEmpty());
    }));
    m_notes->showForCurrentVehicle();
    // The caption ends with the vehicle's name from the fixture.
    QCOMPARE(dialogs.shown.first().caption, dialogText("NotesForVehicle") + QStringLiteral(" Car 1"));
    // The sort lasts for the run: the next showing is still reversed, its columns made afresh
    // without an arrow.
    dialogs.answer(working<TfmPoznamky>([](TfmPoznamky& w) {
        auto* list = child<QTreeWidget>(w, "lvPoznamky");
        QCOMPARE(column(w, "lvPoznamky", 1).first(), QStringLiteral("fifth"));
        QCOMPARE(list->findChild<SortableList*>()->arrowImage(0), -1);
        // Clicking the reversed list sorts it ascending again, with arrow 4.
        list->header()->sectionClicked(0);
        QCOMPARE(column(w, "lvPoznamky", 1).first(), QStringLiteral("first"));
        QCOMPARE(list->findChild<SortableList*>()->arrowImage(0), 4);
    }));
    m_notes->showForCurrentVehicle();
}

void TestVehicleRecordWindows::notesSearch()
{
    AddNote(m_car, QDate(2025, 3, 1), QStringLiteral("Oil change"));
    AddNote(m_car, QDate(2025, 3, 2), QStringLiteral("Tyres"));
    AddNote(m_car, QDate(2025, 3, 3), QStringLiteral("changed OIL filter"));
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPoznamky>([](TfmPoznamky& w) {
        auto* memo = child<QPlainTextEdit>(w, "moPoznamka");
        auto* search = child<QPushButton>(w, "btHledat");
        // The search ignores case: "oil" finds "Oil" and "OIL".
        memo->setPlainText(QStringLiteral("oil"));
        search->click();
        // The found notes come in the engine's order, which follows where the rows were stored
        // and may change as earlier tests' rows are swept away.
        QStringList found = column(w, "lvPoznamky", 1);
        found.sort();
        QCOMPARE(found, (QStringList{"Oil change", "changed OIL filter"}));
        // While results show, the search button reads Back.
        QCOMPARE(search->text(), Preloz("Buttons", "Back"));
        // Back shows every note again and empties the memo.
        search->click();
        QCOMPARE(column(w, "lvPoznamky", 1).size(), 3);
        QVERIFY(memo->toPlainText().isEmpty());
        QCOMPARE(search->text(), Preloz("Buttons", "Search"));

        // The underscore matches any single character, here the "y" of Tyres.
        memo->setPlainText(QStringLiteral("t_re"));
        search->click();
        QCOMPARE(column(w, "lvPoznamky", 1), QStringList{"Tyres"});
        // Add while the found notes show: stored, the whole list shows, Back stays.
        memo->setPlainText(QStringLiteral("Washed"));
        click(w, "btPridat");
        QCOMPARE(column(w, "lvPoznamky", 1).size(), 4);
        QVERIFY(w.searchShown());
        QCOMPARE(search->text(), Preloz("Buttons", "Back"));
    }));
    m_notes->showForCurrentVehicle();
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(Count(QStringLiteral("poznamky"), QStringLiteral("poznamka='Washed'")), 1);
}

void TestVehicleRecordWindows::notesEmptySearch()
{
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPoznamky>([](TfmPoznamky& w) {
        auto* label = child<QLabel>(w, "Label1");
        auto* memo = child<QPlainTextEdit>(w, "moPoznamka");
        // Whitespace only counts as no search text.
        memo->setPlainText(QStringLiteral("  \n "));
        click(w, "btHledat");
        // A bold label asks for text, next to the info message.
        QVERIFY(label->font().bold());
        QVERIFY(!w.searchShown());
        memo->insertPlainText(QStringLiteral("x"));
        // Typing takes the bold away again.
        QVERIFY(!label->font().bold());
    }));
    dialogs.answer(ResultOk);
    m_notes->showForCurrentVehicle();
    QCOMPARE(dialogs.shown.size(), 2);
    // The message is an info box, not an error.
    QCOMPARE(dialogs.shown.at(1).className, QStringLiteral("TfmInfo"));
    QCOMPARE(dialogs.shown.at(1).text, dialogText("dlgNtsEnterSearchText"));
}

void TestVehicleRecordWindows::notesEditEmptied()
{
    const int id = AddNote(m_car, QDate(2025, 3, 1), QStringLiteral("Brakes"));
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPoznamky>([id](TfmPoznamky& w) {
        auto* memo = child<QPlainTextEdit>(w, "moPoznamka");
        auto* add = child<QPushButton>(w, "btPridat");
        select(w, "lvPoznamky", 0);
        click(w, "btUpravit");
        // Edit keeps the note's id, and the Add button turns into Update.
        QCOMPARE(w.idupr(), id);
        QCOMPARE(add->text(), Preloz("Buttons", "Update"));
        QCOMPARE(memo->toPlainText(), QStringLiteral("Brakes"));
        memo->setPlainText(QStringLiteral("Brakes and discs"));
        click(w, "btPridat"); // updated
        QCOMPARE(add->text(), Preloz("Buttons", "Add"));
        select(w, "lvPoznamky", 0);
        click(w, "btUpravit");
        // Emptying the memo while editing ends editing: the button reads Add again and idupr is 0.
        memo->clear();
        QCOMPARE(add->text(), Preloz("Buttons", "Add"));
        QCOMPARE(w.idupr(), 0);
        // An empty note is stored as a new row, not as an update of the old one.
        click(w, "btPridat"); // a new, empty note
    }));
    m_notes->showForCurrentVehicle();
    QCOMPARE(Count(QStringLiteral("poznamky")), 2);
    QCOMPARE(
        Scalar(Database::main(), QStringLiteral("SELECT poznamka FROM poznamky WHERE id=?"), {id}).toString(),
        QStringLiteral("Brakes and discs"));
    QCOMPARE(Count(QStringLiteral("poznamky"), QStringLiteral("poznamka=''")), 1);
}

void TestVehicleRecordWindows::notesFailures()
{
    AddNote(m_car, QDate(2025, 3, 1), QStringLiteral("Brakes"));
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPoznamky>([](TfmPoznamky& w) {
        auto* memo = child<QPlainTextEdit>(w, "moPoznamka");
        // Every write to poznamky fails from here on.
        RefuseWritesOf(QStringLiteral("poznamky"), QStringLiteral("INSERT OR UPDATE OR DELETE"));
        memo->setPlainText(QStringLiteral("kept"));
        // The refused add keeps the typed text.
        click(w, "btPridat");
        QCOMPARE(memo->toPlainText(), QStringLiteral("kept"));
        select(w, "lvPoznamky", 0);
        click(w, "btSmazat"); // Yes, then refused
        QCOMPARE(column(w, "lvPoznamky", 1).size(), 1);
        BreakReads(QStringLiteral("poznamky"));
        memo->setPlainText(QStringLiteral("brakes"));
        click(w, "btHledat"); // the search fails: back to the whole list, which fails as well
        MendReads(QStringLiteral("poznamky"));
        QVERIFY(!w.searchShown());
        QVERIFY(memo->toPlainText().isEmpty());
    }));
    // OK for the failed add, Yes to the delete question, OK for the failed delete, OK for the
    // failed search and OK for the failed reload.
    for (const int a : {int(ResultOk), int(ResultYes), int(ResultOk), int(ResultOk), int(ResultOk)})
        dialogs.answer(a);
    m_notes->showForCurrentVehicle();
    const QStringList texts = dialogs.texts();
    // The window, then the add, the question, the delete, the search and the reload.
    QCOMPARE(texts.size(), 6);
    QVERIFY(texts.at(1).contains(dialogText("CantSaveData")));
    QVERIFY(texts.at(3).contains(dialogText("CantDelRecord")));
    QVERIFY(texts.at(4).contains(dialogText("CantSearchData")));
    QVERIFY(texts.at(5).contains(dialogText("CantObtainData")));
    QCOMPARE(Count(QStringLiteral("poznamky")), 1);
    QVERIFY(!Database::main().inTransaction());
}

void TestVehicleRecordWindows::notesUpdateOfDeletedNote()
{
    AddNote(m_car, QDate(2025, 3, 1), QStringLiteral("A"));
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPoznamky>([](TfmPoznamky& w) {
        auto* memo = child<QPlainTextEdit>(w, "moPoznamka");
        auto* add = child<QPushButton>(w, "btPridat");
        select(w, "lvPoznamky", 0);
        click(w, "btUpravit");
        select(w, "lvPoznamky", 0);
        // The edited note is deleted, yet the button still reads Update.
        click(w, "btSmazat"); // Yes: the note being edited is gone
        QCOMPARE(column(w, "lvPoznamky", 1).size(), 0);
        QCOMPARE(add->text(), Preloz("Buttons", "Update"));
        memo->setPlainText(QStringLiteral("typed after"));
        // The update finds no row and is refused with CantSaveData, while the typed text stays.
        click(w, "btPridat"); // refused: the text is not lost
        QCOMPARE(memo->toPlainText(), QStringLiteral("typed after"));
        QCOMPARE(add->text(), Preloz("Buttons", "Update"));
    }));
    dialogs.answer(ResultYes);
    dialogs.answer(ResultOk);
    m_notes->showForCurrentVehicle();
    const QStringList texts = dialogs.texts();
    // The window, the delete question and the save error.
    QCOMPARE(texts.size(), 3);
    QVERIFY(texts.at(2).contains(dialogText("CantSaveData")));
    QCOMPARE(Count(QStringLiteral("poznamky")), 0);
    QVERIFY(!Database::main().inTransaction());
}

void TestVehicleRecordWindows::notesFailedUpdateKeepsEdit()
{
    const int id = AddNote(m_car, QDate(2025, 3, 1), QStringLiteral("Brakes"));
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPoznamky>([id](TfmPoznamky& w) {
        auto* memo = child<QPlainTextEdit>(w, "moPoznamka");
        select(w, "lvPoznamky", 0);
        click(w, "btUpravit");
        memo->setPlainText(QStringLiteral("Brakes and pads"));
        // Only updates are refused here; inserts still work.
        RefuseWritesOf(QStringLiteral("poznamky"), QStringLiteral("UPDATE"));
        click(w, "btPridat");
        QCOMPARE(memo->toPlainText(), QStringLiteral("Brakes and pads"));
        QCOMPARE(child<QPushButton>(w, "btPridat")->text(), Preloz("Buttons", "Update"));
        // The failed update keeps the same note in edit.
        QCOMPARE(w.idupr(), id);
        // Writes are allowed again, so the second click updates the note and does not insert a new
        // one.
        AllowWrites();
        click(w, "btPridat"); // the retry updates the same note
    }));
    dialogs.answer(ResultOk);
    m_notes->showForCurrentVehicle();
    QVERIFY(dialogs.texts().value(1).contains(dialogText("CantSaveData")));
    QCOMPARE(Count(QStringLiteral("poznamky")), 1);
    QCOMPARE(
        Scalar(Database::main(), QStringLiteral("SELECT poznamka FROM poznamky WHERE id=?"), {id}).toString(),
        QStringLiteral("Brakes and pads"));
}

void TestVehicleRecordWindows::notesPasteIsCut()
{
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPoznamky>([](TfmPoznamky& w) {
        auto* memo = child<QPlainTextEdit>(w, "moPoznamka");
        // 503 characters, three more than the memo holds.
        QGuiApplication::clipboard()->setText(QString(498, QLatin1Char('a')) + QStringLiteral("bcdef"));
        memo->paste();
        // The paste keeps the first 500 characters and drops the rest.
        QCOMPARE(memo->toPlainText(), QString(498, QLatin1Char('a')) + QStringLiteral("bc"));
        click(w, "btPridat");
    }));
    m_notes->showForCurrentVehicle();
    // All 500 characters reach the database.
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT poznamka FROM poznamky")).toString().size(),
             500);
}

void TestVehicleRecordWindows::notesTextsKeptExactly()
{
    // The quotes, percent sign, underscore and accented letters must come back exactly as typed.
    const QString added = QStringLiteral("Olej 'Castrol' 100% _nový_ žluťoučký kůň");
    // A text shaped like an SQL condition must be stored literally and must change no other row.
    const QString updated = QStringLiteral("it's 50%_ŘEŠENÍ' OR '1'='1");
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPoznamky>([&](TfmPoznamky& w) {
        auto* memo = child<QPlainTextEdit>(w, "moPoznamka");
        memo->setPlainText(added);
        click(w, "btPridat");
        QCOMPARE(column(w, "lvPoznamky", 1), QStringList{added});
        select(w, "lvPoznamky", 0);
        click(w, "btUpravit");
        QCOMPARE(memo->toPlainText(), added);
        memo->setPlainText(updated);
        click(w, "btPridat");
        QCOMPARE(column(w, "lvPoznamky", 1), QStringList{updated});
    }));
    m_notes->showForCurrentVehicle();
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT poznamka FROM poznamky")).toString(), updated);
}

void TestVehicleRecordWindows::notesResize()
{
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPoznamky>([](TfmPoznamky& w) {
        auto* list = child<QTreeWidget>(w, "lvPoznamky");
        // The window cannot shrink below 500 by 500.
        QCOMPARE(w.minimumSize(), QSize(500, 500));
        w.resize(500, 520);
        // QTRY_COMPARE retries while the resize works through the event queue.
        QTRY_COMPARE(list->columnWidth(1), 375);
        QCOMPARE(list->columnWidth(0), 100);
        KeyPress(list, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }));
    m_notes->showForCurrentVehicle();
    QCOMPARE(dialogs.shown.size(), 1);
}

void TestVehicleRecordWindows::notesListNeedsNoSideScrolling_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("notes");
    // Each language is tried both with an empty list and with enough notes to bring the vertical
    // scroll bar.
    for (const QString& language : {QStringLiteral("english"), QStringLiteral("czech")}) {
        QTest::addRow("%s, empty", qPrintable(language)) << language << 0;
        QTest::addRow("%s, more notes than rows", qPrintable(language)) << language << 40;
    }
}

// The columns stay within the list, as it opens, at its least size and when its vertical scroll
// bar comes, so no horizontal one shows.
void TestVehicleRecordWindows::notesListNeedsNoSideScrolling()
{
    QFETCH(QString, language);
    QFETCH(int, notes);
    // The language changes the texts of the column headers, and with them the widths the columns
    // need.
    m_world->env.setLanguage(language);
    for (int i = 0; i < notes; ++i)
        AddNote(m_car, kToday.addDays(-i), QStringLiteral("note %1").arg(i));
    QStringList wide;
    ScriptedDialogs dialogs;
    dialogs.answer(working<TfmPoznamky>([&wide](TfmPoznamky& w) {
        auto* list = child<QTreeWidget>(w, "lvPoznamky");
        const auto look = [&wide, list](const char* size) {
            // Waits for the layout that follows the show or the resize.
            QTest::qWait(20); // the layout that follows
            // A row is recorded when the horizontal scroll bar shows or the two columns together
            // are wider than the viewport.
            if (list->horizontalScrollBar()->isVisible() ||
                list->columnWidth(0) + list->columnWidth(1) > list->viewport()->width())
                wide << QStringLiteral("%1: columns %2 + %3 in %4")
                            .arg(QLatin1String(size))
                            .arg(list->columnWidth(0))
                            .arg(list->columnWidth(1))
                            .arg(list->viewport()->width());
        };
        look("opened");
        w.resize(w.minimumSize());
        look("least");
    }));
    m_notes->showForCurrentVehicle();
    // Switches back to English, which the other tests' texts expect.
    m_world->env.setLanguage(QStringLiteral("english"));
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY2(wide.isEmpty(), qPrintable(wide.join(QLatin1Char('\n'))));
}

// --- commands ---------------------------------------------------------------------------------

void TestVehicleRecordWindows::commands()
{
    // Starts from an empty command registry and from fresh first-show state, so only the commands
    // registered here run.
    Commands::clearForTesting();
    FirstShow::clear();
    Maintenance::registerCommands();
    const QStringList names{Commands::mmVymenaPneu, Commands::mmVymenaTacho, Commands::mmPoznamky};
    ScriptedDialogs dialogs;
    // Each command is enabled and opens its own window.
    for (const QString& name : names) {
        QVERIFY2(Commands::enabled(name), qPrintable(name));
        QVERIFY(Commands::run(name));
    }
    // With no vehicle selected, each command shows TfmNevybranoVozidlo instead of its window.
    m_world->window.vehicleIndex = -1;
    for (const QString& name : names)
        QVERIFY(Commands::run(name));
    m_world->window.vehicleIndex = 0;
    // Three windows, then three TfmNevybranoVozidlo dialogs.
    QCOMPARE(dialogs.shown.size(), 6);
    const QStringList windows{"TfmPneu", "TfmVymenaTacho", "TfmPoznamky"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(dialogs.shown.at(i).className, windows.at(i));
        QCOMPARE(dialogs.shown.at(3 + i).className, QStringLiteral("TfmNevybranoVozidlo"));
    }
    // Clears again, so no later test sees these registrations.
    Commands::clearForTesting();
    FirstShow::clear();
}

// Widgets are shown, so a QApplication is needed.
QTEST_MAIN(TestVehicleRecordWindows)
#include "test_vehicle_record_windows.moc"
