// The trip editor offscreen on a real database, by the controls' object names: the reset of a
// new trip, the captions of the modes, the odometer and memo filters, the time menus and their
// coupling, the clear buttons and pickers, OK with its checks, Shift, Enter in a memo, a failed
// write that keeps the input, the multiple edit, and the fuel estimate panel.

#include <memory>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QtTest>

#include "../refuelling/RefuellingFixtures.h"
#include "KeyInput.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/DateFormat.h"
#include "gui/WindowPlacement.h"
#include "store/Connection.h"
#include "trips/TfmJizdyEdit.h"

using namespace Trips;

// Each private slot is a test that Qt Test runs in declaration order, with init before and cleanup
// after each one; the slots ending in _data supply the table rows of the slot named before the
// suffix.
class TestTripEditDialog : public QObject
{
    Q_OBJECT

private slots:
    // Runs once: creates the test environment, installs a fresh database file in its data folder
    // and connects; a failed connection aborts the whole test case.
    void initTestCase();
    // Builds the same starting point for every test: German locale, a fixed now, no modifier keys,
    // and tables holding one vehicle, one driver, one contact, one trip from 1000 to 1050 and two
    // refuellings.
    void init();
    // Undoes per test state so that no test depends on the one before it.
    void cleanup();
    // Disconnects before the environment holding the database file is destroyed, and restores the
    // C locale changed by init and estimatePanel.
    void cleanupTestCase();

    // Shows that an edit keeps whatever its opener put into the fields, while a new trip clears
    // them on show but keeps the departure odometer and sets the dates and times to now.
    void newTripResetsItsFields();
    // One row per edit mode with the window title it must give.
    void captionsOfTheModes_data();
    // Checks the title right after setMode, without showing the dialog, and that the mode reads
    // back unchanged.
    void captionsOfTheModes();
    // Columns: text put in as one insert (a paste), text then typed key by key, the text expected
    // in the field, and whether a warning box is expected.
    void odometerFieldsTakeReadings_data();
    // Runs every row on both odometer fields and counts the warnings over the two.
    void odometerFieldsTakeReadings();
    // Both memos cut a longer insert to their limit: 250 inserted characters leave 200.
    void memosHoldTwoHundredCharacters();
    // Checks the preset menus of departure, arrival and duration by their counts, positions and
    // labels.
    void timeMenus();
    // Traces how departure, duration and arrival drive each other in the times and the dates.
    void timeCoupling();
    // Shows a duration that runs past midnight: the time wraps while the date stays, so the trip
    // ends before it starts.
    void durationPastMidnightWraps();
    // Checks the clear buttons of the driver and the customer in a single edit and in a multiple
    // edit.
    void clearButtons();
    // Runs the driver and contact pickers through scripted answers and checks the ids and names
    // they hand back.
    void pickersFillTheFields();
    // Each row gives the two odometer readings, whether Shift is held at OK, and the one message
    // expected, or an empty string when the trip must be saved.
    void okSavesOrKeepsTheDialogOpen_data();
    // Clicks OK on a new trip and checks either the stored row or the refusal with the dialog
    // still open.
    void okSavesOrKeepsTheDialogOpen();
    // OK with both odometers blank refuses the trip and writes 0 into the two fields.
    void blankOdometersBecomeZero();
    // Return in a memo acts as OK and is not added to the memo text.
    void enterInAMemoConfirms();
    // Escape in a memo closes the dialog as rejected and writes nothing.
    void escCancels();
    // Fills the place lists directly and checks their order, the edit text and the length limit.
    void placeListsAreSorted();
    // Shows that a write the database refuses leaves the dialog open with all input in place,
    // ready for a second OK.
    void failedWriteKeepsTheInput();
    // Checks that OK in a multiple edit runs only the callback set by its opener.
    void multipleEditOkRunsItsOpenersSave();
    // Opens the stored trip for editing and checks that OK updates it in place.
    void editUpdatesTheTrip();
    // Two rows: no added DPI percentage and 14 added.
    void estimatePanel_data();
    // Opens and closes the fuel estimate panel and checks the dialog height and the three estimate
    // texts.
    void estimatePanel();
    // A vehicle with a tank volume of 0 gets a warning, and the panel shows question marks in
    // place of figures.
    void estimateWithoutTank();

private:
    // Looks a control up among the editor's children by its object name and type; it returns null
    // when none matches, and the callers use the result without checking.
    template <class T> T* find(const char* name) { return m_editor->findChild<T*>(QLatin1String(name)); }
    // Scans the menu's actions in order and returns the first whose text is equal, or nullptr; the
    // callers trigger the result directly, so a label that is not there crashes the test.
    QAction* menuItem(QMenu* menu, const QString& text);
    // A new trip of the vehicle on 1 March 2023 from 10:00 to 11:00, shown.
    void showNewTrip(const QString& start, const QString& end);
    // Counts all trips in the table; with the single trip from init, 1 means nothing was written
    // and 2 means one trip was added.
    int tripCount();

    // Created once per test case and kept until cleanupTestCase, since the database file lives in
    // its data folder.
    std::unique_ptr<TestEnvironment> m_env;
    // Answers the message boxes and pickers the editor opens, and records those shown, so no test
    // blocks on a modal dialog; it is recreated per test, so each starts with an empty record.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // A fresh editor for each test; estimatePanel replaces it after changing the DPI setting.
    std::unique_ptr<TfmJizdyEdit> m_editor;
    // Ids of the rows added in init; they change with each test because the rows are deleted and
    // added again.
    int m_vehicle = 0;
    int m_driver = 0;
    int m_customer = 0;
};

void TestTripEditDialog::initTestCase()
{
    // The environment has to exist before the database is installed into its data folder.
    m_env = std::make_unique<TestEnvironment>();
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
}

void TestTripEditDialog::init()
{
    // The German locale is the default for every test; estimatePanel switches it to English and
    // the next init sets it back.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A fixed now with milliseconds, so a new trip's dates and times are known and the cut
    // milliseconds can be seen.
    setNow(QDateTime(QDate(2023, 3, 15), QTime(14, 20, 33, 456)));
    // Clears any Shift left set by okSavesOrKeepsTheDialogOpen.
    setModifiers(Qt::NoModifier);
    // Trips are deleted first and vehicles last, so every test starts from these tables empty.
    for (const char* table : {"jizdy", "tankovani", "ridici", "kontakty", "auta"})
        Exec(Database::main(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    m_vehicle = Fixture::AddVehicle(QStringLiteral("Alpha"), 50);
    m_driver = Fixture::AddDriver(QStringLiteral("Dan"), QStringLiteral("Doe"));
    m_customer = Fixture::AddContact(QStringLiteral("Olga"), QStringLiteral("O'Brien"));
    // The stored trip: 1 March, 8:00 to 9:00, odometer 1000 to 1050; the overlap and edit tests
    // measure against it.
    Fixture::AddTrip(m_vehicle, {QDateTime(QDate(2023, 3, 1), QTime(8, 0)), 1000, 1050,
                                 QDateTime(QDate(2023, 3, 1), QTime(9, 0))});
    // Two refuellings of 40 l at 900 and 1200 give the 300 km that the estimate panel averages
    // over.
    Fixture::AddRefuelling(m_vehicle, {QDate(2023, 2, 28), 900, 40});
    Fixture::AddRefuelling(m_vehicle, {QDate(2023, 3, 10), 1200, 40});
    // Dialogs come before the editor, so the editor is built with the scripted answers already in
    // place.
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_editor = std::make_unique<TfmJizdyEdit>();
}

void TestTripEditDialog::cleanup()
{
    // The editor goes first, while the scripted dialogs it may have used still exist.
    m_editor.reset();
    // Puts back the DPI percentage that estimatePanel may have changed, so later editors are built
    // at 0.
    WindowPlacement::SetScreenDpiAddedPercent(0);
    m_dialogs.reset();
    setModifiers(Qt::NoModifier);
    // Removes the trips the tests added; init deletes the other tables.
    Exec(Database::main(), QStringLiteral("DELETE FROM jizdy"));
}

void TestTripEditDialog::cleanupTestCase()
{
    // Disconnects while the database file still exists; m_env is released only after this.
    OdpojDBExecute();
    QLocale::setDefault(QLocale::c());
    m_env.reset();
}

QAction* TestTripEditDialog::menuItem(QMenu* menu, const QString& text)
{
    // A linear search by exact text, so the expected label must match the menu's label character
    // for character.
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

void TestTripEditDialog::showNewTrip(const QString& start, const QString& end)
{
    // The mode is set before show, because showing a new trip resets its fields.
    m_editor->setMode(EditMode::New);
    m_editor->setVehicleId(m_vehicle);
    // Empty picked ids: the trip is saved without a driver or a customer, so RID and KID stay
    // null.
    m_editor->setDriverId(PickedId());
    m_editor->setCustomerId(PickedId());
    // The departure odometer is set before show, because a new trip keeps that field when shown.
    find<QLineEdit>("ledTachoStart")->setText(start);
    // Every field set after this line is one that showing a new trip clears or sets to now.
    m_editor->show();
    find<QLineEdit>("ledTachoCil")->setText(end);
    find<QDateEdit>("dtpDatumOdjezdu")->setDate(QDate(2023, 3, 1));
    find<QDateEdit>("dtpDatumPrijezdu")->setDate(QDate(2023, 3, 1));
    find<QTimeEdit>("dtpCasOdjezdu")->setTime(QTime(10, 0));
    find<QTimeEdit>("dtpCasPrijezdu")->setTime(QTime(11, 0));
}

int TestTripEditDialog::tripCount()
{
    // The COUNT(*) value arrives as a variant and is turned into an int.
    return Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM jizdy")).toInt();
}

void TestTripEditDialog::newTripResetsItsFields()
{
    // In Edit mode the opener fills the fields, so the values set here must survive a hide and a
    // second show.
    m_editor->setMode(EditMode::Edit);
    m_editor->show();
    find<QLineEdit>("ledTachoCil")->setText(QStringLiteral("2000"));
    find<QLineEdit>("ledRidic")->setText(QStringLiteral("Dan Doe"));
    find<QPlainTextEdit>("moUcel")->setPlainText(QStringLiteral("old"));
    find<QDateEdit>("dtpDatumOdjezdu")->setDate(QDate(2020, 1, 1));
    m_editor->hide();
    // An edit keeps what the opener left.
    m_editor->show();
    QCOMPARE(find<QLineEdit>("ledTachoCil")->text(), QStringLiteral("2000"));
    QCOMPARE(find<QDateEdit>("dtpDatumOdjezdu")->date(), QDate(2020, 1, 1));
    m_editor->hide();

    // Switching to New makes the next show clear the fields set above, except the departure
    // odometer given before it.
    m_editor->setMode(EditMode::New);
    find<QLineEdit>("ledTachoStart")->setText(QStringLiteral("1234"));
    m_editor->show();
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("New trip"));
    QCOMPARE(find<QLineEdit>("ledTachoStart")->text(), QStringLiteral("1234"));
    QVERIFY(find<QLineEdit>("ledTachoCil")->text().isEmpty());
    QVERIFY(find<QLineEdit>("ledRidic")->text().isEmpty());
    QVERIFY(find<QLineEdit>("ledZakaznik")->text().isEmpty());
    QVERIFY(find<QPlainTextEdit>("moUcel")->toPlainText().isEmpty());
    // The dates come from the fixed now of init, 15 March, and not from the 2020 date left in the
    // field.
    QCOMPARE(find<QDateEdit>("dtpDatumOdjezdu")->date(), QDate(2023, 3, 15));
    QCOMPARE(find<QDateEdit>("dtpDatumPrijezdu")->date(), QDate(2023, 3, 15));
    // Now without its milliseconds.
    QCOMPARE(find<QTimeEdit>("dtpCasOdjezdu")->time(), QTime(14, 20, 33));
    QCOMPARE(find<QTimeEdit>("dtpCasPrijezdu")->time(), QTime(14, 20, 33));
    auto* category = find<QComboBox>("cboTypJizdy");
    // A new trip offers two categories and selects the second, which the save stores as TYP_JIZDY
    // 1.
    QCOMPARE(category->count(), 2);
    QCOMPARE(category->itemText(0), QStringLiteral("Private trip"));
    QCOMPARE(category->currentIndex(), 1);
    // The label texts checked here are those of the single trip mode.
    QCOMPARE(find<QLabel>("Label1")->text(), QStringLiteral("Departure date:"));
    QCOMPARE(find<QLabel>("lblTachoCil")->text(), QStringLiteral("Odometer at arrival:"));
}

void TestTripEditDialog::captionsOfTheModes_data()
{
    // EditMode is used as a column type, so it has to be known to the meta-type system.
    QTest::addColumn<EditMode>("mode");
    QTest::addColumn<QString>("caption");
    QTest::newRow("new") << EditMode::New << "New trip";
    QTest::newRow("copy") << EditMode::Copy << "New trip (copy)";
    QTest::newRow("return trip") << EditMode::ReturnTrip << "New trip (Return trip)";
    QTest::newRow("edit") << EditMode::Edit << "Edit trip";
    QTest::newRow("multiple edit") << EditMode::MultiEdit << "Edit several trips";
}

void TestTripEditDialog::captionsOfTheModes()
{
    QFETCH(EditMode, mode);
    m_editor->setMode(mode);
    // QTEST compares with the value of the "caption" column in the current row.
    QTEST(m_editor->windowTitle(), "caption");
    QCOMPARE(m_editor->mode(), mode);
}

void TestTripEditDialog::odometerFieldsTakeReadings_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("warned");
    // A pasted text with any character other than a digit is refused whole: the field stays empty
    // and the warning shows.
    QTest::newRow("blanks and a letter pasted") << " 1 2a3"
                                                << ""
                                                << "" << true;
    QTest::newRow("a sign pasted") << "-5"
                                   << ""
                                   << "" << true;
    // Eight digits are still taken when pasted.
    QTest::newRow("eight digits pasted") << "12345678"
                                         << ""
                                         << "12345678" << false;
    // 2147483647, the largest signed 32-bit value, is taken when typed; one more, pasted, is
    // refused as too large.
    QTest::newRow("largest reading typed") << ""
                                           << "2147483647"
                                           << "2147483647" << false;
    QTest::newRow("reading beyond the column pasted") << "2147483648"
                                                      << ""
                                                      << "" << true;
    // Letters and blanks typed key by key are dropped without a warning, so 1a2 b3 leaves 123.
    QTest::newRow("letters typed") << ""
                                   << "1a2 b3"
                                   << "123" << false;
    // Dropped, the sign would make a reading of -5 a reading of 5 without a word.
    QTest::newRow("a sign typed") << ""
                                  << "-5"
                                  << "5" << true;
}

void TestTripEditDialog::odometerFieldsTakeReadings()
{
    QFETCH(QString, pasted);
    QFETCH(QString, typed);
    QFETCH(bool, warned);
    m_editor->show();
    for (const char* name : {"ledTachoStart", "ledTachoCil"}) {
        QLineEdit* edit = find<QLineEdit>(name);
        // Clears the field between rows, since both use the same editor.
        edit->clear();
        edit->insert(pasted); // as a paste does
        // Typed after the paste, so a row with both would check the two paths together.
        KeyClicks(edit, typed);
        QCoreApplication::processEvents(); // the warning follows the refused edit
        QTEST(edit->text(), "shown");
    }
    // A warning comes once per field, so a row that warns gives 2 boxes and one that does not
    // gives 0.
    QCOMPARE(m_dialogs->shown.size(), warned ? 2 : 0);
}

void TestTripEditDialog::memosHoldTwoHundredCharacters()
{
    m_editor->show();
    for (const char* name : {"moUcel", "moPoznamka"}) {
        QPlainTextEdit* memo = find<QPlainTextEdit>(name);
        // A single insert of 250 characters has to be cut, not merely blocked key by key.
        memo->insertPlainText(QString(250, QLatin1Char('x')));
        QCOMPARE(memo->toPlainText().size(), 200);
    }
}

void TestTripEditDialog::timeMenus()
{
    // The separator sits at index 13, so index 12 is the last entry before it.
    QCOMPARE(m_editor->pmCasOdjezdu->actions().size(), 30); // 29 times and a separator
    QVERIFY(m_editor->pmCasOdjezdu->actions().at(13)->isSeparator());
    QCOMPARE(m_editor->pmCasOdjezdu->actions().at(12)->text(), QStringLiteral("12:00"));
    QCOMPARE(m_editor->pmCasPrijezdu->actions().last()->text(), QStringLiteral("20:00"));
    QStringList durations;
    for (QAction* item : m_editor->pmTrvaniCesty->actions())
        durations << item->text();
    QCOMPARE(durations.size(), 24);
    // These labels are compared in the German form, with a decimal comma.
    QCOMPARE(durations.mid(0, 3), (QStringList{"30 min.", "1 h", "1,5 h"}));
    QCOMPARE(durations.at(9), QStringLiteral("5h"));
    QCOMPARE(durations.last(), QStringLiteral("12 h"));
}

void TestTripEditDialog::timeCoupling()
{
    m_editor->setMode(EditMode::Edit);
    m_editor->show();
    auto* depDate = find<QDateEdit>("dtpDatumOdjezdu");
    auto* arrDate = find<QDateEdit>("dtpDatumPrijezdu");
    auto* dep = find<QTimeEdit>("dtpCasOdjezdu");
    auto* arr = find<QTimeEdit>("dtpCasPrijezdu");
    depDate->setDate(QDate(2023, 3, 1));
    arrDate->setDate(QDate(2023, 3, 1));
    // Arrival is set before departure, so both start at 7:00 on the same day.
    arr->setTime(QTime(7, 0));
    dep->setTime(QTime(7, 0));

    // Picking 8:00 from the departure menu sets only the departure time.
    menuItem(m_editor->pmCasOdjezdu, QStringLiteral("8:00"))->trigger();
    QCOMPARE(dep->time(), QTime(8, 0));
    // Duration 1,5 h: arrival = 8:00 + 90 min = 9:30, and 90 × 60 = 5400 seconds is remembered.
    menuItem(m_editor->pmTrvaniCesty, QStringLiteral("1,5 h"))->trigger();
    QCOMPARE(arr->time(), QTime(9, 30));
    QCOMPARE(m_editor->rememberedDuration(), std::optional<int>(90 * 60));
    // With a remembered duration, moving departure to 10:00 moves arrival to 11:30.
    dep->setTime(QTime(10, 0));
    QCOMPARE(arr->time(), QTime(11, 30));
    // The arrival set by hand (or by its menu) is remembered when it is later.
    menuItem(m_editor->pmCasPrijezdu, QStringLiteral("12:30"))->trigger();
    // Arrival 12:30 − departure 10:00 = 150 minutes, which replaces the 90.
    QCOMPARE(m_editor->rememberedDuration(), std::optional<int>(150 * 60));
    arr->setTime(QTime(9, 0)); // earlier: the duration stays
    QCOMPARE(m_editor->rememberedDuration(), std::optional<int>(150 * 60));

    // Moving the departure date forward to 5 March pulls the arrival date along.
    depDate->setDate(QDate(2023, 3, 5));
    QCOMPARE(arrDate->date(), QDate(2023, 3, 5));
    // Moving the departure date back to 2 March leaves the arrival on 5 March.
    depDate->setDate(QDate(2023, 3, 2));
    QCOMPARE(arrDate->date(), QDate(2023, 3, 5));

    // Closing forgets the duration.
    m_editor->reject();
    QCOMPARE(m_editor->rememberedDuration(), std::nullopt);
}

void TestTripEditDialog::durationPastMidnightWraps()
{
    m_editor->setMode(EditMode::Edit);
    m_editor->show();
    find<QDateEdit>("dtpDatumOdjezdu")->setDate(QDate(2023, 3, 1));
    find<QDateEdit>("dtpDatumPrijezdu")->setDate(QDate(2023, 3, 1));
    // 23:00 + 2 h = 1:00, but the arrival date stays on 1 March.
    find<QTimeEdit>("dtpCasOdjezdu")->setTime(QTime(23, 0));
    menuItem(m_editor->pmTrvaniCesty, QStringLiteral("2 h"))->trigger();
    QCOMPARE(find<QTimeEdit>("dtpCasPrijezdu")->time(), QTime(1, 0));
    QCOMPARE(find<QDateEdit>("dtpDatumPrijezdu")->date(), QDate(2023, 3, 1));
    // Nothing is remembered from a duration that wrapped.
    QCOMPARE(m_editor->rememberedDuration(), std::nullopt);
    // Such a trip arrives before it departs: OK refuses it and keeps the dialog open.
    find<QLineEdit>("ledTachoStart")->setText(QStringLiteral("1050"));
    find<QLineEdit>("ledTachoCil")->setText(QStringLiteral("1100"));
    // The vehicle is set so that the date check below has a vehicle to run against.
    m_editor->setVehicleId(m_vehicle);
    // btOkClick is called directly, the same path as clicking OK.
    m_editor->btOkClick();
    QVERIFY(m_editor->isVisible());
    QCOMPARE(m_dialogs->texts(), QStringList{"The departure is later than the arrival."});
}

void TestTripEditDialog::clearButtons()
{
    m_editor->setMode(EditMode::Edit);
    m_editor->show();
    auto* driver = find<QLineEdit>("ledRidic");
    driver->setText(QStringLiteral("Dan Doe"));
    m_editor->setDriverId(PickedId::of(m_driver));
    // BitBtn2 clears the driver: both the id and the shown name are emptied.
    find<QPushButton>("BitBtn2")->click();
    QCOMPARE(m_editor->driverId(), PickedId());
    QVERIFY(driver->text().isEmpty());
    find<QPushButton>("BitBtn2")->click(); // nothing more outside a multiple edit
    QCOMPARE(m_editor->driverId(), PickedId());

    // In a multiple edit the clear buttons cycle: a set id becomes empty, and an empty one becomes
    // unchanged.
    m_editor->setMode(EditMode::MultiEdit);
    auto* customer = find<QLineEdit>("ledZakaznik");
    customer->setText(QStringLiteral("Olga O'Brien"));
    m_editor->setCustomerId(PickedId::of(m_customer));
    find<QPushButton>("BitBtn4")->click();
    QCOMPARE(m_editor->customerId(), PickedId());
    find<QPushButton>("BitBtn4")->click();
    // The second click on an already empty customer gives the unchanged id and its marker text.
    QCOMPARE(m_editor->customerId(), PickedId::unchanged());
    QCOMPARE(customer->text(), QStringLiteral("<< Do not change >>"));
    // The driver was emptied above, so one click here goes straight to the unchanged marker.
    find<QPushButton>("BitBtn2")->click();
    QCOMPARE(driver->text(), QStringLiteral("<< Do not change >>"));
}

void TestTripEditDialog::pickersFillTheFields()
{
    m_editor->setMode(EditMode::Edit);
    m_editor->show();
    // Builds a scripted answer that shows the picker, selects the first row of its named tree and
    // accepts.
    const auto chooseFirstRow = [](const char* list) {
        return [list](QDialog* picker) {
            picker->show();
            auto* rows = picker->findChild<QTreeWidget*>(QLatin1String(list));
            rows->setCurrentItem(rows->topLevelItem(0));
            return int(QDialog::Accepted);
        };
    };
    // Init added one driver and one contact, so the first row is Dan Doe and then Olga O'Brien.
    m_dialogs->answer(chooseFirstRow("lvRidici"));
    find<QPushButton>("BitBtn1")->click();
    QCOMPARE(m_editor->driverId(), PickedId::of(m_driver));
    QCOMPARE(find<QLineEdit>("ledRidic")->text(), QStringLiteral("Dan Doe"));
    m_dialogs->answer(chooseFirstRow("lvKontakty"));
    find<QPushButton>("BitBtn3")->click();
    QCOMPARE(m_editor->customerId(), PickedId::of(m_customer));
    QCOMPARE(find<QLineEdit>("ledZakaznik")->text(), QStringLiteral("Olga O'Brien"));
    // Cancel changes nothing.
    m_dialogs->answer(int(QDialog::Rejected));
    find<QPushButton>("BitBtn3")->click();
    QCOMPARE(m_editor->customerId(), PickedId::of(m_customer));
}

void TestTripEditDialog::okSavesOrKeepsTheDialogOpen_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("message"); // empty: saved
    // 1050 to 1100 starts where the stored trip of 1000 to 1050 ends, so it is saved.
    QTest::newRow("after the stored trip") << "1050"
                                           << "1100" << false << "";
    // 1020 to 1030 lies within 1000 to 1050 and is refused, with the stored trip's readings in the
    // message.
    QTest::newRow("overlap") << "1020"
                             << "1030" << false
                             << "The odometer readings overlap with another trip of this vehicle:\n - \n"
                                "Purpose: \nOdometer: 1000 - 1050";
    // Holding Shift at OK lets the overlapping readings be saved.
    QTest::newRow("overlap, Shift") << "1020"
                                    << "1030" << true << "";
    // Every digit the field holds counts: a ten-digit reading is read whole, not cut (Shift: beyond
    // the refuelling log of the vehicle).
    QTest::newRow("ten-digit readings") << "1234567890"
                                        << "2147483647" << true << "";
    // Equal readings are refused even with Shift held.
    QTest::newRow("same readings") << "1050"
                                   << "1050" << true
                                   << "The odometer reading at arrival is the same as at departure.";
}

void TestTripEditDialog::okSavesOrKeepsTheDialogOpen()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(bool, shift);
    QFETCH(QString, message);
    showNewTrip(start, end);
    // The apostrophe and the % and _ characters must come back from the database as typed.
    find<QComboBox>("cboOdkud")->setEditText(QStringLiteral("O'Brien's"));
    find<QPlainTextEdit>("moUcel")->setPlainText(QStringLiteral("%_NULL"));
    // Read by the editor at OK; init resets it for the next test.
    setModifiers(shift ? Qt::ShiftModifier : Qt::NoModifier);
    // A refused check's box waits with no transaction open.
    std::optional<bool> inTransactionAtBox;
    // Records the transaction state when the first box opens; a saved row shows no box, so the
    // value stays empty.
    m_dialogs->answer([&inTransactionAtBox](QDialog*) {
        inTransactionAtBox = Database::main().inTransaction();
        return int(QDialog::Accepted);
    });
    find<QPushButton>("btOk")->click();
    if (message.isEmpty()) {
        // On failure the message lists the texts of any boxes shown.
        QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->texts().join(QLatin1Char('\n'))));
        QVERIFY(!m_editor->isVisible());
        QCOMPARE(m_editor->result(), int(QDialog::Accepted));
        // writtenId gives the id of the row written by this OK.
        const QVariantMap row =
            Rows(Database::main(), QStringLiteral("SELECT * FROM jizdy WHERE id=?"), {m_editor->writtenId()})
                .value(0);
        QCOMPARE(row.value("TACHOMETR_START").toString(), start);
        QCOMPARE(row.value("TACHOMETR_CIL").toString(), end);
        QCOMPARE(row.value("ODKUD").toString(), QStringLiteral("O'Brien's"));
        QCOMPARE(row.value("UCEL_JIZDY").toString(), QStringLiteral("%_NULL"));
        // 1 is the category selected by default on a new trip.
        QCOMPARE(row.value("TYP_JIZDY").toInt(), 1);
        QVERIFY(row.value("RID").isNull());
        QVERIFY(row.value("KID").isNull());
        QCOMPARE(row.value("DATUM_ODJEZDU").toDateTime(), QDateTime(QDate(2023, 3, 1), QTime(10, 0)));
        // The trip from init plus the new one.
        QCOMPARE(tripCount(), 2);
    } else {
        QCOMPARE(m_dialogs->texts(), QStringList{message});
        // Shows that the refusing check ran with no transaction open.
        QCOMPARE(inTransactionAtBox, std::optional<bool>(false));
        QVERIFY(m_editor->isVisible());
        QCOMPARE(tripCount(), 1);
    }
}

void TestTripEditDialog::blankOdometersBecomeZero()
{
    showNewTrip(QString(), QString());
    // The unchanged id is not kept outside a multiple edit; a refused OK turns it into an empty
    // id.
    m_editor->setDriverId(PickedId::unchanged());
    find<QPushButton>("btOk")->click();
    // The blanks are written back as 0 before the refusal.
    QCOMPARE(m_dialogs->texts(), QStringList{"Enter the odometer readings at departure and at arrival."});
    QCOMPARE(find<QLineEdit>("ledTachoStart")->text(), QStringLiteral("0"));
    QCOMPARE(find<QLineEdit>("ledTachoCil")->text(), QStringLiteral("0"));
    QCOMPARE(m_editor->driverId(), PickedId());
    QVERIFY(m_editor->isVisible());
    QCOMPARE(tripCount(), 1);
}

void TestTripEditDialog::enterInAMemoConfirms()
{
    showNewTrip(QStringLiteral("1050"), QStringLiteral("1100"));
    // A return trip of the same driver departs when the first one arrives: no collision.
    Fixture::Trip there{QDateTime(QDate(2023, 3, 1), QTime(9, 0)), 5000, 5100,
                        QDateTime(QDate(2023, 3, 1), QTime(10, 0))};
    there.driver = m_driver;
    Fixture::AddTrip(Fixture::AddVehicle(QStringLiteral("Beta")), there);
    // Set after show, so the fields filled by showNewTrip stay and only the mode changes.
    m_editor->setMode(EditMode::ReturnTrip);
    m_editor->setDriverId(PickedId::of(m_driver));
    auto* memo = find<QPlainTextEdit>("moPoznamka");
    // Return reaches the memo itself, and the check of the dialog's state follows.
    KeyClick(memo, Qt::Key_Return);
    QVERIFY(m_dialogs->shown.isEmpty());
    QVERIFY(!m_editor->isVisible());
    QVERIFY(memo->toPlainText().isEmpty());
    // The return trip is written with the driver set above.
    QCOMPARE(
        Scalar(Database::main(), QStringLiteral("SELECT rid FROM jizdy WHERE id=?"), {m_editor->writtenId()})
            .toInt(),
        m_driver);
}

void TestTripEditDialog::escCancels()
{
    showNewTrip(QStringLiteral("1050"), QStringLiteral("1100"));
    auto* memo = find<QPlainTextEdit>("moUcel");
    KeyClick(memo, Qt::Key_Escape);
    QVERIFY(!m_editor->isVisible());
    QCOMPARE(m_editor->result(), int(QDialog::Rejected));
    QCOMPARE(tripCount(), 1);
}

void TestTripEditDialog::placeListsAreSorted()
{
    auto* from = find<QComboBox>("cboOdkud");
    from->setEditText(QStringLiteral("typed"));
    // The first of the three lists fills the departure places; the other two are given empty.
    m_editor->fillPlaceLists({{"brno", "Zlín", "Aš", "Ústí"}, {}, {}});
    QStringList items;
    for (int i = 0; i < from->count(); ++i)
        items << from->itemText(i);
    // Sorted without regard to case or accents: Aš, brno, Ústí, Zlín.
    QCOMPARE(items, (QStringList{"Aš", "brno", "Ústí", "Zlín"}));
    // A command fills the texts it needs afterwards; the lists leave them empty.
    QCOMPARE(from->currentText(), QString());
    // Longer pastes are cut to the column's 50 characters.
    from->setEditText(QString(60, QLatin1Char('x')));
    QCOMPARE(from->currentText().size(), 50);
}

void TestTripEditDialog::failedWriteKeepsTheInput()
{
    // An exception raised by a trigger before each insert makes every trip write fail.
    Exec(Database::main(), QStringLiteral("CREATE EXCEPTION trip_refused 'refused'"));
    Exec(Database::main(), QStringLiteral("CREATE TRIGGER trip_refused_bi FOR jizdy BEFORE INSERT AS "
                                          "BEGIN EXCEPTION trip_refused; END"));
    showNewTrip(QStringLiteral("1050"), QStringLiteral("1100"));
    find<QComboBox>("cboKam")->setEditText(QStringLiteral("Praha"));
    find<QPushButton>("btOk")->click();
    // Both are dropped before any check, because a failed QCOMPARE returns and would leave them
    // refusing the later tests.
    Exec(Database::main(), QStringLiteral("DROP TRIGGER trip_refused_bi"));
    Exec(Database::main(), QStringLiteral("DROP EXCEPTION trip_refused"));
    QCOMPARE(m_dialogs->shown.size(), 1);
    // The box starts with its own text and contains the database's error message.
    QVERIFY(m_dialogs->shown[0].text.startsWith(QStringLiteral("The data could not be saved.")));
    QVERIFY(m_dialogs->shown[0].text.contains(QStringLiteral("refused")));
    QVERIFY(m_editor->isVisible());
    QCOMPARE(find<QComboBox>("cboKam")->currentText(), QStringLiteral("Praha"));
    QCOMPARE(find<QLineEdit>("ledTachoCil")->text(), QStringLiteral("1100"));
    QCOMPARE(tripCount(), 1);
    // The same input saves once the database takes it.
    find<QPushButton>("btOk")->click();
    QVERIFY(!m_editor->isVisible());
    QCOMPARE(tripCount(), 2);
}

void TestTripEditDialog::multipleEditOkRunsItsOpenersSave()
{
    // OK of a multiple edit hands the changes to its opener's save, in a transaction, and runs
    // none of the checks or the write of one trip (an emptied odometer is no error there).
    m_editor->setMode(EditMode::MultiEdit);
    // Gives the place list its entries; with them, index 1 of cboKam is Brno.
    m_editor->prepareMultiEdit({QStringLiteral("Brno")});
    int saves = 0;
    bool inTransaction = false;
    MultiEditChange got;
    // The callback writes to locals of this test through references; it is removed after the
    // click, before they go out of scope.
    m_editor->setMultiEditSave([&](Database& db, const MultiEditChange& change) {
        ++saves;
        inTransaction = db.inTransaction();
        got = change;
    });
    m_editor->show();
    // Each trip keeps its own dates and times: their fields show none.
    const QList<QDateTimeEdit*> whens = m_editor->findChildren<QDateTimeEdit*>();
    QCOMPARE(whens.size(), 4);
    for (const QDateTimeEdit* when : whens) {
        QVERIFY2(!when->isEnabled(), qPrintable(when->objectName()));
        QVERIFY2(when->text().trimmed().isEmpty(), qPrintable(when->objectName() + ": " + when->text()));
    }
    // An emptied odometer is no reason to refuse a multiple edit.
    find<QLineEdit>("ledTachoStart")->clear();
    find<QComboBox>("cboKam")->setCurrentIndex(1);
    find<QPushButton>("btOk")->click();
    // Drops the callback so the editor holds no reference to the locals of this test.
    m_editor->setMultiEditSave(nullptr);
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(m_editor->result(), int(QDialog::Accepted));
    QCOMPARE(saves, 1);
    QVERIFY(inTransaction);
    // Only the destination changed; the other fields stay unset or unchanged.
    QCOMPARE(got.to, std::optional<QString>(QStringLiteral("Brno")));
    QVERIFY(!got.from && !got.purpose && got.driverId.isUnchanged());
    // The callback does not write, so the table still holds one trip.
    QCOMPARE(tripCount(), 1);
    // The next editing shows its dates again.
    m_editor->enableSingleRecordControls();
    find<QDateEdit>("dtpDatumOdjezdu")->setDate(QDate(2023, 3, 1));
    QCOMPARE(find<QDateEdit>("dtpDatumOdjezdu")->text(), DateFormat::FormatShortDate(QDate(2023, 3, 1)));
}

void TestTripEditDialog::editUpdatesTheTrip()
{
    // The single trip stored by init.
    const int id = Scalar(Database::main(), QStringLiteral("SELECT id FROM jizdy")).toInt();
    m_editor->setMode(EditMode::Edit);
    m_editor->setRecordId(id);
    m_editor->setVehicleId(m_vehicle);
    m_editor->setDriverId(PickedId::of(m_driver));
    m_editor->setCustomerId(PickedId::of(m_customer));
    m_editor->show();
    find<QLineEdit>("ledTachoStart")->setText(QStringLiteral("1000"));
    find<QLineEdit>("ledTachoCil")->setText(QStringLiteral("1050"));
    find<QDateEdit>("dtpDatumOdjezdu")->setDate(QDate(2023, 3, 2));
    find<QDateEdit>("dtpDatumPrijezdu")->setDate(QDate(2023, 3, 2));
    find<QTimeEdit>("dtpCasOdjezdu")->setTime(QTime(8, 0));
    find<QTimeEdit>("dtpCasPrijezdu")->setTime(QTime(9, 0));
    // The test fills the category list itself before choosing index 0.
    find<QComboBox>("cboTypJizdy")->addItems({"Private trip", "Business trip"});
    find<QComboBox>("cboTypJizdy")->setCurrentIndex(0);
    find<QPushButton>("btOk")->click();
    QVERIFY(m_dialogs->shown.isEmpty());
    const QVariantMap row = Rows(Database::main(), QStringLiteral("SELECT * FROM jizdy")).value(0);
    QCOMPARE(tripCount(), 1);
    // The stored trip is updated in place: the count stays 1 and the date moves to 2 March.
    QCOMPARE(row.value("DATUM_ODJEZDU").toDateTime(), QDateTime(QDate(2023, 3, 2), QTime(8, 0)));
    QCOMPARE(row.value("RID").toInt(), m_driver);
    QCOMPARE(row.value("KID").toInt(), m_customer);
    // Category index 0 is stored as TYP_JIZDY 0.
    QCOMPARE(row.value("TYP_JIZDY").toInt(), 0);
}

void TestTripEditDialog::estimatePanel_data()
{
    QTest::addColumn<int>("dpiAddedPercent");
    QTest::newRow("96 dpi") << 0;
    QTest::newRow("110 dpi") << 14;
}

void TestTripEditDialog::estimatePanel()
{
    QFETCH(int, dpiAddedPercent);
    // Set before the editor is built, so the new editor uses it.
    WindowPlacement::SetScreenDpiAddedPercent(dpiAddedPercent);
    // Replaces the editor from init with one built at this DPI setting.
    m_editor = std::make_unique<TfmJizdyEdit>();
    // English numbers: the figures below are compared with a decimal point.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Exec(Database::main(), QStringLiteral("UPDATE tankovani SET litru=45.5 WHERE tachometr=1200"));
    showNewTrip(QString(), QString());
    auto* button = find<QPushButton>("btRozbalit");
    auto* consumption = find<QLabel>("lblSpotreba");
    const int height = m_editor->height();
    QCOMPARE(button->text(), QStringLiteral("+"));
    QVERIFY(!consumption->isVisible());
    button->click();
    QCOMPARE(button->text(), QStringLiteral("-"));
    QVERIFY(consumption->isVisible());
    // The panel adds 40 pixels plus the added percentage: 40 at 0 and 54 at 14.
    QCOMPARE(m_editor->height(), height + 40 + dpiAddedPercent);
    // 40 l over 300 km; 46 l at 1200, no trip after it.
    QCOMPARE(consumption->text(), QStringLiteral("Average consumption: 13.33"));
    QCOMPARE(find<QLabel>("lblZustatekPaliva")->text(),
             QStringLiteral("Estimated fuel in the tank: 46.00 l"));
    // Range = 46 l / 40 l × 300 km = 345 km.
    QCOMPARE(find<QLabel>("lblDojezd")->text(), QStringLiteral("Estimated range: 345.00 km"));
    // Rejecting and showing again collapses the panel and restores the height measured before it
    // opened.
    m_editor->reject();
    m_editor->show();
    QCOMPARE(button->text(), QStringLiteral("+"));
    QVERIFY(!consumption->isVisible());
    QCOMPARE(m_editor->height(), height);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestTripEditDialog::estimateWithoutTank()
{
    // A tank volume of 0 for every vehicle, including the one used here.
    Exec(Database::main(), QStringLiteral("UPDATE auta SET nadrz=0"));
    showNewTrip(QString(), QString());
    find<QPushButton>("btRozbalit")->click();
    QCOMPARE(m_dialogs->texts(),
             QStringList{"The vehicle has no tank volume. Enter it in the vehicle management first."});
    // The panel opens after the warning, with question marks in place of the figures.
    QVERIFY(find<QLabel>("lblSpotreba")->isVisible());
    QCOMPARE(find<QLabel>("lblSpotreba")->text(), QStringLiteral("Average consumption: ?"));
    QCOMPARE(find<QLabel>("lblDojezd")->text(), QStringLiteral("Estimated range: ?"));
}

// Creates the application object the widgets need and runs every private slot of the class.
QTEST_MAIN(TestTripEditDialog)
#include "test_trip_edit_dialog.moc"
