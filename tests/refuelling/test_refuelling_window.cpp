// The refuelling window, shown offscreen and driven by its controls' names on a real database:
// its showings by mode, the price triangle as leaving a field computes it, the foreign currency,
// fidelity points, typing filters, the remembered values, the driver buttons, and Save with its
// checks in their order.

#include <memory>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "KeyInput.h"
#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "refuelling/RefuellingEntry.h"
#include "refuelling/TfmTankovani.h"
#include "store/CodeLists.h"
#include "store/Connection.h"

// Tests the refuelling window with its own controls, found by object name. Each test function gets
// a new world and a new window from init, and the window's two writes are swapped for recorders.
// So a test can check what Save passed on, and how often, as well as the dialogs the window
// showed.
class TestRefuellingWindow : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function, and cleanup after each, so no test sees
    // another's window, settings or rows.
    void init();
    void cleanup();

    void newRecordShowing();
    void newRecordStartsAtTheDate();
    void multipleEditingShowing();
    void leavingAPriceField_data();
    void leavingAPriceField();
    void choiceMenu();
    void foreignCurrency_data();
    void foreignCurrency();
    void leavingTheRateComputesTheVolume();
    void fidelityPoints_data();
    void fidelityPoints();
    void typingFilters_data();
    void typingFilters();
    void rememberedDateAndOdometer();
    void notesMenu_data();
    void notesMenu();
    void typedNotesComeBack_data();
    void typedNotesComeBack();
    void dateFieldWithoutALocaleSeparator();
    void driverButtons();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void tankWarningGoesOn();
    void shiftSkipsTheOdometerChecks();
    void editedRowIsNotItsOwnNeighbour();
    void databaseErrorDuringTheChecksKeepsTheWindowOpen();
    void failedSaveKeepsTheWindowOpen();
    void multipleEditingOnlyLooksTheIdsUp();
    void enterSavesAndEscCancels();

private:
    // Looks the widget up among all of the window's descendants by object name. A missing name
    // stops the whole run through qFatal with the name printed, rather than letting a null pointer
    // crash a later line.
    template <typename T = QWidget> T* child(const char* name) const
    {
        T* widget = m_window->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(name); }
    QCheckBox* box(const char* name) const { return child<QCheckBox>(name); }
    QComboBox* combo(const char* name) const { return child<QComboBox>(name); }
    QMenu* menu(const char* name) const { return child<QMenu>(name); }
    // Finds the item by object name inside the named menu and triggers it directly, so the menu
    // does not have to be shown first.
    void trigger(const char* menuName, const char* item);
    // Opens the window in a mode, as a command does, with a few entries in its lists.
    void open(const char* modeKey);
    // Sends a synthetic FocusOut, with the Tab reason, straight to the field. The window then
    // reacts as it does when the user moves on, without the test needing real focus or an active
    // window.
    void leave(const char* field);
    void clickLink(const char* name);
    // Tells whether a failed check marked this caption: saveChecksInOrder expects exactly one
    // caption bold after a refusal.
    bool bold(const char* caption) const { return child<QLabel>(caption)->font().bold(); }
    // Gives the actions' texts in menu order; a separator has an empty text, which is why
    // choiceMenu expects "" as its second item.
    QStringList menuTexts(const char* name) const;
    // A new refuelling that passes every check: today, 10800 km, 40 l for 60.
    void typeValidEntry();
    void save() { child<QPushButton>("btUlozit")->click(); }

    std::unique_ptr<Fixture::EditorWorld> m_world;
    std::unique_ptr<TfmTankovani> m_window;
    int m_vehicle = 0;
    // Both recorders set in init add to this count, so it counts single-record saves and bulk
    // saves alike.
    int m_saves = 0;                                           // how often the command's write ran
    // Only the single-record recorder fills this; init empties it, so a test that saved nothing
    // finds it default.
    std::pair<Refuelling::Record, Refuelling::Points> m_saved; // what the last write was given
};

void TestRefuellingWindow::init()
{
    // The world gives this test its own vehicle, settings and dialogs; the vehicle id must be
    // positive for any test to go on.
    m_world = std::make_unique<Fixture::EditorWorld>();
    m_vehicle = m_world->vehicle;
    QVERIFY(m_vehicle > 0);
    m_window = std::make_unique<TfmTankovani>();
    m_saves = 0;
    m_saved = {};
    // The first recorder takes the record and its points and keeps them; the second takes a bulk
    // change and only counts it. The tests therefore check the figures Save handed over rather
    // than reading rows back.
    m_window->setWrites(
        [this](Database&, const Refuelling::Record& record, const Refuelling::Points& points) {
            ++m_saves;
            m_saved = {record, points};
        },
        [this](Database&, const Refuelling::BulkChange&) { ++m_saves; });
}

void TestRefuellingWindow::cleanup()
{
    // The window is destroyed first and the world last, the reverse of the order in which init
    // built them, with the connection closed in between.
    m_window.reset();
    OdpojDBExecute();
    m_world.reset();
}

void TestRefuellingWindow::open(const char* modeKey)
{
    // A window still showing from an earlier open is rejected first, so show() starts a new
    // showing in the new mode. newRecordStartsAtTheDate depends on this to see the focus reset.
    if (m_window->isVisible())
        m_window->reject();
    // The only mode the window is given here is its title, set from the translated mode key before
    // show().
    m_window->setWindowTitle(Preloz("Dialogs", modeKey));
    // Each list is cleared before it is filled, so a test that calls open more than once still has
    // the same four fuels, four stations and two payments.
    combo("cboTypPHM")->clear();
    combo("cboTypPHM")->addItems({"Natural 95", "Shell V-Power 95", "Shell FuelSave 95", "Evo 100 Plus"});
    combo("cboPumpa")->clear();
    combo("cboPumpa")->addItems({"Shell", "Mol", "Benzina", "OMV"});
    combo("cboPlatba")->clear();
    combo("cboPlatba")->addItems({"Cash", "Card"});
    m_window->show();
}

void TestRefuellingWindow::leave(const char* field)
{
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit(field), &focusOut);
}

void TestRefuellingWindow::clickLink(const char* name)
{
    // The captions act as links: clicking lbDatum, lbTachometr or lbPoznamky opens the date,
    // odometer or notes menu.
    QTest::mouseClick(child<QLabel>(name), Qt::LeftButton);
}

void TestRefuellingWindow::trigger(const char* menuName, const char* item)
{
    QAction* action = menu(menuName)->findChild<QAction*>(QLatin1String(item));
    // The item is found by object name, not by text, so the lookup does not depend on the
    // translation.
    if (!action)
        qFatal("no %s", item);
    action->trigger();
}

QStringList TestRefuellingWindow::menuTexts(const char* name) const
{
    QStringList texts;
    for (const QAction* action : menu(name)->actions())
        texts << action->text();
    return texts;
}

void TestRefuellingWindow::newRecordShowing()
{
    // A multiple-editing showing comes first, so the checks below also prove that the new-record
    // showing undoes what multiple editing set: tristate boxes, disabled fields and no-change
    // texts.
    open("RefuelingMultipleEditing");
    m_window->reject();
    m_window->setWindowTitle(Preloz("Dialogs", "RefuelingNewRecord"));
    // State left before the showing: no station chosen, the second payment chosen, and 25 typed as
    // the rate, while the settings remember a rate of 24.5.
    combo("cboPumpa")->setCurrentIndex(-1);
    combo("cboPlatba")->setCurrentIndex(1);
    edit("ledKurz")->setText("25");
    m_world->env.settings().WriteFloat("tankovani", "naposledy-kurz", 24.5);
    m_window->show();

    // 15 March 2021 is the day the environment treats as today; the Today item in
    // rememberedDateAndOdometer gives the same date.
    QCOMPARE(child<QDateEdit>("dtpDatum")->date(), QDate(2021, 3, 15));
    QCOMPARE(child<QDateEdit>("dtpDatum")->text(), DateFormat::FormatShortDate(QDate(2021, 3, 15)));
    for (const char* name :
         {"ledTachometr", "ledCena", "ledLitru", "ledCenaZaLitr", "ledBody", "ledRidic", "moPoznamky"})
        QVERIFY2(edit(name)->text().isEmpty(), name);
    // The remembered 24.5 replaces the 25 left in the field, and the field stays disabled while
    // the foreign-currency box is off.
    QCOMPARE(edit("ledKurz")->text(), QStringLiteral("24.5"));
    QVERIFY(!edit("ledKurz")->isEnabled());
    QVERIFY(!box("cbCiziMena")->isChecked());
    QCOMPARE(combo("cboPumpa")->currentIndex(), 0);  // none chosen: the first
    QCOMPARE(combo("cboPlatba")->currentIndex(), 1); // chosen: kept
    // Four consumption types are offered, with Combined chosen for a new record.
    QCOMPARE(combo("cboTypSpotreby")->count(), 4);
    QCOMPARE(combo("cboTypSpotreby")->currentText(), QStringLiteral("Combined"));
    // The multiple editing before ended with its showing.
    QVERIFY(!box("cbPlna")->isTristate());
    QVERIFY(box("cbPlna")->checkState() != Qt::PartiallyChecked);
    // Every field that multiple editing disables is enabled again for a new record.
    for (const char* name : {"dtpDatum", "ledTachometr", "ledCena", "cbCiziMena", "ledBody"})
        QVERIFY2(child(name)->isEnabled(), name);
    QVERIFY(child("btVybrat1")->isEnabled());
    // Under the default units the volume caption names litres.
    QCOMPARE(child<QLabel>("lblLitru")->text(), QStringLiteral("Fuel volume (l):"));
}

void TestRefuellingWindow::newRecordStartsAtTheDate()
{
    open("RefuelingNewRecord");
    // Waiting for activation matters because focus only lands on a widget of the active window,
    // even offscreen.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // The focus is left on the notes, where a typed record ends, so the second open has to move it
    // back to the date.
    edit("moPoznamky")->setFocus(); // the field the last record ended in
    QVERIFY(edit("moPoznamky")->hasFocus());
    open("RefuelingNewRecord");
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QWidget* date = child("dtpDatum");
    QWidget* focus = QApplication::focusWidget();
    // A QDateEdit passes its focus to an inner line edit, so the focused widget may be a child of
    // the date field rather than the field itself.
    QVERIFY(focus == date || date->isAncestorOf(focus));
}

void TestRefuellingWindow::multipleEditingShowing()
{
    open("RefuelingMultipleEditing");
    const QString noChange = Refuelling::NoChangeText();
    // Fields that multiple editing can leave as they are show this marker, and the driver reports
    // itself unchanged rather than cleared.
    QCOMPARE(noChange, QStringLiteral("<< Do not change >>"));
    QCOMPARE(edit("moPoznamky")->text(), noChange);
    QCOMPARE(edit("ledRidic")->text(), noChange);
    QCOMPARE(m_window->driverId(), PickedId::unchanged());
    for (const char* name : {"cbPlna", "cbRezerva"}) {
        // A partially checked state means "leave each row as it is" for the full-tank and reserve
        // boxes, and they stay enabled so the user can set them.
        QVERIFY(box(name)->isTristate());
        QCOMPARE(box(name)->checkState(), Qt::PartiallyChecked);
        QVERIFY(box(name)->isEnabled());
    }
    // Fields whose values differ per row, and the links and buttons that fill them, are disabled
    // here.
    for (const char* name :
         {"dtpDatum", "ledTachometr", "ledCena", "ledLitru", "ledCenaZaLitr", "cbCiziMena", "ledKurz",
          "ledBody", "ledPopisDokumentu1", "lbDatum", "lbTachometr", "btVybrat1", "btZobrazit2"})
        QVERIFY2(!child(name)->isEnabled(), name);
    // Shared fields, the note, the driver buttons, Save and Cancel stay enabled.
    for (const char* name : {"cboTypPHM", "cboPlatba", "cboPumpa", "cboTypSpotreby", "moPoznamky",
                             "lbPoznamky", "BitBtn1", "BitBtn2", "btUlozit", "btZrusit"})
        QVERIFY2(child(name)->isEnabled(), name);
    // Each row keeps its own date: the field shows none.
    QVERIFY2(child<QDateEdit>("dtpDatum")->text().trimmed().isEmpty(),
             qPrintable(child<QDateEdit>("dtpDatum")->text()));
}

void TestRefuellingWindow::leavingAPriceField_data()
{
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("perVolume");
    QTest::addColumn<QString>("left");
    // The number of decimals the price per unit gets, written to settings before the window is
    // shown.
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QStringList>("expected"); // total, volume, price per unit
    QTest::addColumn<bool>("computed");

    // 1 / 8 = 0.125; at 2 decimals it becomes 0.12, so the tie goes to the even digit rather than
    // up. At 3 decimals the full 0.125 is kept.
    QTest::newRow("P half to even") << "1"
                                    << "8"
                                    << ""
                                    << "ledLitru" << 2 << QStringList{"1", "8", "0.12"} << true;
    QTest::newRow("P 3 decimals") << "1"
                                  << "8"
                                  << ""
                                  << "ledCena" << 3 << QStringList{"1", "8", "0.125"} << true;
    // With the total blank it is computed: 40 × 1.5 = 60. With the volume blank, 100 / 3 gives
    // 33.33.
    QTest::newRow("T from V and P") << ""
                                    << "40"
                                    << "1.5"
                                    << "ledLitru" << 2 << QStringList{"60", "40", "1.5"} << true;
    QTest::newRow("V from T and P") << "100"
                                    << ""
                                    << "3"
                                    << "ledCenaZaLitr" << 2 << QStringList{"100", "33.33", "3"} << true;
    // Only one of the three filled: nothing can be computed, and the window reports nothing
    // computed.
    QTest::newRow("two blank: nothing") << "100"
                                        << ""
                                        << ""
                                        << "ledCena" << 2 << QStringList{"100", "", ""} << false;
    // A zero volume leaves the price per unit blank rather than dividing by it, yet the window
    // counts the prices as computed.
    QTest::newRow("zero volume: no P") << "100"
                                       << "0"
                                       << ""
                                       << "ledLitru" << 2 << QStringList{"100", "0", ""} << true;
}

void TestRefuellingWindow::leavingAPriceField()
{
    QFETCH(QString, total);
    QFETCH(QString, volume);
    QFETCH(QString, perVolume);
    QFETCH(QString, left);
    QFETCH(int, decimals);
    QFETCH(QStringList, expected);
    // Written before open so that this showing works with the chosen decimals.
    m_world->env.settings().WriteInteger("lokalizace", "DesMistaCenaL", decimals);
    open("RefuelingNewRecord");
    edit("ledCena")->setText(total);
    edit("ledLitru")->setText(volume);
    edit("ledCenaZaLitr")->setText(perVolume);
    // The field to leave comes from the data as a QString; the helper takes a char pointer, hence
    // the Latin-1 copy.
    leave(left.toLatin1().constData());
    QCOMPARE((QStringList{edit("ledCena")->text(), edit("ledLitru")->text(), edit("ledCenaZaLitr")->text()}),
             expected);
    // Computed: leaving another field offers nothing until a price changes.
    QTEST(m_window->pricesComputed(), "computed");
    // Once computed, leaving the total again must not pop up the choice menu while no price has
    // changed.
    leave("ledCena");
    QVERIFY(!menu("PopupMenu1")->isVisible());
}

void TestRefuellingWindow::choiceMenu()
{
    open("RefuelingNewRecord");
    // All three are filled and disagree, since 40 × 2 is 80, not 100, so leaving a field asks
    // which two values count.
    edit("ledCena")->setText("100");
    edit("ledLitru")->setText("40");
    edit("ledCenaZaLitr")->setText("2");
    leave("ledCena");
    QMenu* choices = menu("PopupMenu1");
    QVERIFY(choices->isVisible());
    // The first item is a title and the empty one a separator; the two choices pair the field that
    // was left with each of the others.
    QCOMPARE(menuTexts("PopupMenu1"), (QStringList{"Choose the values that count", "",
                                                   "Total price, Fuel volume", "Total price, Price/l"}));
    // Dismissed: nothing computed, and the next leaving offers the choice again.
    choices->hide();
    QCOMPARE(edit("ledCenaZaLitr")->text(), QStringLiteral("2"));
    QVERIFY(!m_window->pricesComputed());
    leave("ledLitru");
    // Leaving the volume brings up a different menu from leaving the total: PopupMenu2 instead of
    // PopupMenu1.
    QVERIFY(menu("PopupMenu2")->isVisible());
    menu("PopupMenu2")->hide();
    // From total and volume: 100 / 40 = 2.5 per unit. From 2.5 and 40 the total is 100 again.
    trigger("PopupMenu1", "Celkovcenapoetlitr1");
    QCOMPARE(edit("ledCenaZaLitr")->text(), QStringLiteral("2.5"));
    trigger("PopupMenu3", "Cenalpoetlitr1");
    QCOMPARE(edit("ledCena")->text(), QStringLiteral("100"));
    // With 4 per unit, volume and price give 40 × 4 = 160. From 4 and 160 the volume is 160 / 4 =
    // 40.
    edit("ledCenaZaLitr")->setText("4");
    trigger("PopupMenu2", "Poetlitrcenal1");
    QCOMPARE(edit("ledCena")->text(), QStringLiteral("160"));
    trigger("PopupMenu3", "Cenalcelkovcena1");
    QCOMPARE(edit("ledLitru")->text(), QStringLiteral("40"));
}

void TestRefuellingWindow::foreignCurrency_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("messages");

    // At rate 25 the total of 40 becomes 1000, and the price per unit 1000 / 30 = 33.33. A rate of
    // 0 or a blank one is refused with a message, and the prices are computed unconverted: 40 / 30
    // = 1.33.
    QTest::newRow("rate 25") << "25" << QStringList{"1000", "30", "33.33"} << QStringList();
    QTest::newRow("rate 0") << "0" << QStringList{"40", "30", "1.33"}
                            << QStringList{"Enter an exchange rate greater than zero."};
    QTest::newRow("rate emptied") << "" << QStringList{"40", "30", "1.33"}
                                  << QStringList{"Enter an exchange rate greater than zero."};
}

void TestRefuellingWindow::foreignCurrency()
{
    QFETCH(QString, rate);
    open("RefuelingNewRecord");
    // Clicking the box is what enables the rate field.
    box("cbCiziMena")->click();
    QVERIFY(edit("ledKurz")->isEnabled());
    edit("ledKurz")->setText(rate);
    edit("ledCena")->setText("40");
    edit("ledLitru")->setText("30");
    leave("ledLitru");
    QFETCH(QStringList, expected);
    QCOMPARE((QStringList{edit("ledCena")->text(), edit("ledLitru")->text(), edit("ledCenaZaLitr")->text()}),
             expected);
    QTEST(m_world->dialogs.texts(), "messages");
    // Converted once: the box is off, and a second computation takes the prices as they are.
    QVERIFY(!box("cbCiziMena")->isChecked());
    QVERIFY(!edit("ledKurz")->isEnabled());
    // The price per unit is cleared and the total left again. The total stays as it was (1000 at
    // rate 25), so the rate is not applied a second time.
    edit("ledCenaZaLitr")->clear();
    leave("ledCena");
    QCOMPARE(edit("ledCena")->text(), expected.first());
}

void TestRefuellingWindow::leavingTheRateComputesTheVolume()
{
    open("RefuelingNewRecord");
    // The three prices agree before the rate is set: 10 × 1.5 = 15 is not 60, but the test reads
    // only what the rate changes.
    edit("ledCena")->setText("60");
    edit("ledLitru")->setText("10");
    edit("ledCenaZaLitr")->setText("1.5");
    box("cbCiziMena")->click();
    edit("ledKurz")->setText("2");
    // Leaving the rate converts total and price per unit: 60 × 2 = 120 and 1.5 × 2 = 3. The volume
    // then follows from them as 120 / 3 = 40, replacing the 10 that was typed.
    leave("ledKurz");
    QCOMPARE(edit("ledCena")->text(), QStringLiteral("120"));
    QCOMPARE(edit("ledCenaZaLitr")->text(), QStringLiteral("3"));
    QCOMPARE(edit("ledLitru")->text(), QStringLiteral("40"));
}

void TestRefuellingWindow::fidelityPoints_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("usePoints");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    // For 40.5 litres of this fuel at Shell the field shows 81, twice the volume, on a Monday, and
    // 162 on a Sunday. Another station empties the field. With points off, or in an edit with the
    // field disabled, the typed 5 stays.
    QTest::newRow("monday") << "RefuelingNewRecord" << 1 << "Shell" << QDate(2021, 3, 8) << "81";
    QTest::newRow("sunday") << "RefuelingNewRecord" << 1 << "Shell" << QDate(2021, 3, 14) << "162";
    QTest::newRow("other station clears") << "RefuelingNewRecord" << 1 << "OMV" << QDate(2021, 3, 8) << "";
    QTest::newRow("points off") << "RefuelingNewRecord" << 0 << "Shell" << QDate(2021, 3, 8) << "5";
    QTest::newRow("edit: field disabled")
        << "RefuelingEditRecord" << 1 << "Shell" << QDate(2021, 3, 8) << "5";
}

void TestRefuellingWindow::fidelityPoints()
{
    QFETCH(QString, mode);
    QFETCH(int, usePoints);
    QFETCH(QString, station);
    QFETCH(QDate, date);
    m_world->env.settings().WriteInteger("cerpani", "PouzivatBody", usePoints);
    // The points setting is written before the window is shown.
    open(mode.toLatin1().constData());
    edit("ledBody")->setText("5");
    edit("ledBody")->setEnabled(mode == QLatin1String("RefuelingNewRecord")); // as the commands set it
    // The station is chosen last, after fuel, volume and date, and the points are read right after
    // it.
    combo("cboTypPHM")->setCurrentText("Shell V-Power 95");
    edit("ledLitru")->setText("40.5");
    child<QDateEdit>("dtpDatum")->setDate(date);
    combo("cboPumpa")->setCurrentText(station);
    QTEST(edit("ledBody")->text(), "expected");
}

void TestRefuellingWindow::typingFilters_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");  // key by key
    QTest::addColumn<QString>("pasted"); // then through the clipboard with Ctrl+V ("" = none)
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("warning"); // what the warning names ("" = no warning)

    // 2147483647 is the largest value a signed 32-bit integer holds, the odometer's upper bound.
    const QString whole = QStringLiteral("takes a whole number from 0 to 2147483647");
    // Keys that can be no part of a number are refused without a word; a key whose loss would
    // change the number (a sign, an exponent, a separator the field cannot take) is told.
    QTest::newRow("odometer: letters") << "C"
                                       << "ledTachometr"
                                       << "12x 3"
                                       << ""
                                       << "123"
                                       << "";
    // The separator key is refused and named together with the text typed before it; the digits
    // typed after it still go in, giving 125.
    QTest::newRow("odometer: separator") << "C"
                                         << "ledTachometr"
                                         << "12.5"
                                         << ""
                                         << "125"
                                         << "\"12.\" cannot go into this field: it " + whole;
    // Letters are dropped without a word. The second point is refused and named, the digits go on,
    // and the result is 12.34.
    QTest::newRow("price: second separator") << "C"
                                             << "ledCena"
                                             << "1a2.3.4"
                                             << ""
                                             << "12.34"
                                             << "\"12.3.\" cannot go into this field";
    QTest::newRow("volume: sign") << "C"
                                  << "ledLitru"
                                  << "-40.5"
                                  << ""
                                  << "40.5"
                                  << "\"-\" cannot go into this field";
    QTest::newRow("rate: exponent") << "C"
                                    << "ledKurz"
                                    << "25.1e"
                                    << ""
                                    << "25.1"
                                    << "\"25.1e\" cannot go into this field";
    QTest::newRow("points: plus") << "C"
                                  << "ledBody"
                                  << "+25"
                                  << ""
                                  << "25"
                                  << "\"+\" cannot go into this field: it " + whole;
    QTest::newRow("volume: Czech separator") << "cs_CZ"
                                             << "ledLitru"
                                             << "40,5"
                                             << ""
                                             << "40,5"
                                             << "";
    // Under Czech the point key is refused, the rest makes 405, and the message quotes the range
    // and separator in Czech form.
    QTest::newRow("volume: point under Czech")
        << "cs_CZ"
        << "ledLitru"
        << "40.5"
        << ""
        << "405"
        << "\"40.\" cannot go into this field: it takes a number from 0 "
           "to 999,99, written in digits with at most one decimal "
           "separator \",\"";
    // The odometer takes every reading its column holds, and no larger one.
    QTest::newRow("odometer: largest reading typed") << "C"
                                                     << "ledTachometr"
                                                     << "2147483647"
                                                     << ""
                                                     << "2147483647"
                                                     << "";
    // The last digit would take the reading one past the largest integer, so only that key is
    // refused, leaving 214748364.
    QTest::newRow("odometer: one more") << "C"
                                        << "ledTachometr"
                                        << "2147483648"
                                        << ""
                                        << "214748364"
                                        << "\"2147483648\" cannot go into this field: it " + whole;
    // An eleven-digit paste is refused whole and leaves the field empty; an eight-digit paste goes
    // in unchanged.
    QTest::newRow("odometer: eleven digits pasted") << "C"
                                                    << "ledTachometr"
                                                    << ""
                                                    << "12345678901"
                                                    << ""
                                                    << "\"12345678901\"";
    QTest::newRow("odometer: eight digits pasted") << "C"
                                                   << "ledTachometr"
                                                   << ""
                                                   << "12345678"
                                                   << "12345678"
                                                   << "";
    // A paste that is no number is refused whole, and what was typed stays.
    QTest::newRow("odometer: exponent") << "C"
                                        << "ledTachometr"
                                        << ""
                                        << "1e308"
                                        << ""
                                        << "\"1e308\"";
    // The minus sign is pasted after the typed 12; the message names the whole text the paste
    // would have made, "12-5", and 12 stays.
    QTest::newRow("odometer: sign") << "C"
                                    << "ledTachometr"
                                    << "12"
                                    << "-5"
                                    << "12"
                                    << "\"12-5\"";
    // U+2212, the typographic minus, is refused like the ASCII sign.
    QTest::newRow("odometer: minus sign") << "C"
                                          << "ledTachometr"
                                          << "" << QStringLiteral("\u22125") << "" << whole;
    QTest::newRow("points: letters") << "C"
                                     << "ledBody"
                                     << "3"
                                     << "12a4"
                                     << "3" << whole;
    QTest::newRow("price: two separators") << "C"
                                           << "ledCena"
                                           << ""
                                           << "1..2"
                                           << ""
                                           << "takes a number from 0 to 99999.99, written in digits with at "
                                              "most one decimal separator \".\"";
    QTest::newRow("price: exponent") << "C"
                                     << "ledCena"
                                     << "1"
                                     << "e308"
                                     << "1"
                                     << "\"1e308\"";
    // The pasted 4 would make 1.234, a third decimal that the total does not take; the paste is
    // refused and 1.23 stays.
    QTest::newRow("price: third decimal") << "C"
                                          << "ledCena"
                                          << "1.23"
                                          << "4"
                                          << "1.23"
                                          << "at most 2 decimals";
    // 123456 is above the total's largest value, 99999.99, so the paste is refused.
    QTest::newRow("price: too large") << "C"
                                      << "ledCena"
                                      << ""
                                      << "123456"
                                      << ""
                                      << "99999.99";
    // In the C locale the comma is no decimal separator and grouping is not taken, so "1,500" is
    // refused.
    QTest::newRow("price: grouped") << "C"
                                    << "ledCena"
                                    << ""
                                    << "1,500"
                                    << ""
                                    << "\"1,500\"";
    // The price per litre takes three decimals where the total takes two.
    QTest::newRow("price per litre: three decimals") << "C"
                                                     << "ledCenaZaLitr"
                                                     << ""
                                                     << "36.905"
                                                     << "36.905"
                                                     << "";
    QTest::newRow("volume: the other separator") << "cs_CZ"
                                                 << "ledLitru"
                                                 << ""
                                                 << "40.5"
                                                 << ""
                                                 << "decimal separator \",\"";
    // Blanks around a pasted number are kept in the field as pasted.
    QTest::newRow("volume: blanks around") << "C"
                                           << "ledLitru"
                                           << ""
                                           << " 40.5 "
                                           << " 40.5 "
                                           << "";
}

void TestRefuellingWindow::typingFilters()
{
    QFETCH(QString, locale);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, warning);
    // The locale is set before the window is shown, so its fields take that locale's separator.
    // The C and Czech rows differ only in this.
    QLocale::setDefault(QLocale(locale));
    open("RefuelingNewRecord");
    QLineEdit* e = edit(field.toLatin1().constData());
    // Enabled by hand: the rate field is disabled in a new record while the foreign-currency box
    // is off (see newRecordShowing), and a disabled field takes no keys.
    e->setEnabled(true);
    e->clear();
    KeyClicks(e, typed);
    if (!pasted.isEmpty()) {
        // The paste goes through the clipboard and Ctrl+V, so the field's own paste handling runs
        // rather than setText.
        QGuiApplication::clipboard()->setText(pasted);
        KeyClick(e, Qt::Key_V, Qt::ControlModifier);
    }
    QCoreApplication::processEvents(); // the warning follows the refused edit
    QTEST(e->text(), "expected");
    const QStringList shown = m_world->dialogs.texts();
    if (warning.isEmpty()) {
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join('|')));
    } else {
        // A refused key or paste gives exactly one warning, shown by the warning dialog class
        // rather than the error one.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(warning), qPrintable(shown.first()));
        QCOMPARE(m_world->dialogs.shown.first().className, QStringLiteral("TfmWarn"));
    }
}

void TestRefuellingWindow::rememberedDateAndOdometer()
{
    Ini& ini = m_world->env.settings();
    // The remembered date is stored with its own separator, "/"; read month first, "05/03/2021"
    // becomes 3 May.
    ini.WriteString("tankovani", "naposledy", "05/03/2021");
    ini.WriteString("tankovani", "naposledy-oddel-data", "/");
    ini.WriteInteger("tankovani", "naposledy-tacho", 9876);
    // With 12345 as the last refuelling's reading, the first possible reading is one more, 12346.
    // The last used reading, 9876, comes from settings.
    m_world->main.status.lastRefuelOdometer = 12345;
    open("RefuelingNewRecord");
    clickLink("lbDatum");
    QVERIFY(menu("PopupMenu4")->isVisible());
    QCOMPARE(menuTexts("PopupMenu4"), (QStringList{"Last used date", "Today"}));
    trigger("PopupMenu4", "PoslPouzite");
    QCOMPARE(child<QDateEdit>("dtpDatum")->date(), QDate(2021, 5, 3)); // month first here
    trigger("PopupMenu4", "Dnesni");
    QCOMPARE(child<QDateEdit>("dtpDatum")->date(), QDate(2021, 3, 15));
    clickLink("lbTachometr");
    QVERIFY(menu("PopupMenu5")->isVisible());
    trigger("PopupMenu5", "PrvniMozny");
    QCOMPARE(edit("ledTachometr")->text(), QStringLiteral("12346"));
    trigger("PopupMenu5", "PoslPouzity");
    QCOMPARE(edit("ledTachometr")->text(), QStringLiteral("9876"));
}

void TestRefuellingWindow::notesMenu_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QStringList>("items");

    const QString noChange = QStringLiteral("<< Do not change >>");
    QTest::newRow("none") << "RefuelingNewRecord" << QStringList() << QStringList();
    // Notes come in the order they stand in the settings file. An & is doubled in the item because
    // a single & in an action's text marks a shortcut letter; && shows one.
    QTest::newRow("file order") << "RefuelingNewRecord" << QStringList{"Zagreb", "A&B", "after service"}
                                << QStringList{"Zagreb", "A&&B", "after service"};
    // In multiple editing the no-change marker heads the list, even with no notes remembered.
    QTest::newRow("multiple: none") << "RefuelingMultipleEditing" << QStringList() << QStringList{noChange};
    QTest::newRow("multiple") << "RefuelingMultipleEditing" << QStringList{"Zagreb"}
                              << QStringList{noChange, "Zagreb"};
}

void TestRefuellingWindow::notesMenu()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, notes);
    // Each note is written as both key and value in the section that the menu reads.
    for (const QString& note : notes)
        m_world->env.settings().WriteString("PosledniTextyTankovani", note, note);
    open(mode.toLatin1().constData());
    clickLink("lbPoznamky");
    QTEST(menuTexts("PopupMenu6"), "items");
    const QList<QAction*> actions = menu("PopupMenu6")->actions();
    // The last item is triggered over typed text: it replaces the note with its text, the & single
    // again, or with the marker when it is the only item.
    if (!actions.isEmpty()) {
        edit("moPoznamky")->setText("typed");
        actions.last()->trigger();
        QCOMPARE(edit("moPoznamky")->text(), notes.isEmpty() ? Refuelling::NoChangeText() : notes.last());
    }
}

// A note is remembered as typed by the save that stores its refuelling, with that save's date and
// odometer, and the notes menu gives it back as typed.
void TestRefuellingWindow::typedNotesComeBack_data()
{
    // Each note holds characters that have meaning in an INI file, such as brackets, =, a leading
    // ;, a backslash or blanks at either end.
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("item");
    QTest::newRow("trailing blank") << "trail "
                                    << "trail ";
    QTest::newRow("leading blank") << " lead"
                                   << " lead";
    QTest::newRow("equals") << "a=b"
                            << "a=b";
    QTest::newRow("brackets") << "[e]"
                              << "[e]";
    QTest::newRow("semicolon first") << ";c"
                                     << ";c";
    QTest::newRow("slash and backslash") << "6.5/8 C:\\"
                                         << "6.5/8 C:\\";
    // Only the menu item doubles the &; the note put back into the field keeps one.
    QTest::newRow("all of them") << " [A&B]=x; "
                                 << " [A&&B]=x; ";
}

void TestRefuellingWindow::typedNotesComeBack()
{
    QFETCH(QString, note);
    open("RefuelingNewRecord");
    typeValidEntry();
    edit("moPoznamky")->setText(note);
    save();
    QVERIFY2(m_world->dialogs.shown.isEmpty(), qPrintable(m_world->dialogs.texts().join('\n')));
    QCOMPARE(m_saves, 1);
    // The settings are read again from their file, so the remembered odometer must be on disk and
    // not only in memory.
    const Ini file(m_world->env.settings().fileName());
    QCOMPARE(file.ReadString("tankovani", "naposledy-tacho", ""), QStringLiteral("10800"));

    open("RefuelingNewRecord");
    clickLink("lbPoznamky");
    // The world is new for each test, so the menu holds just the note this save remembered, joined
    // into one string to compare.
    QTEST(menuTexts("PopupMenu6").join('|'), "item");
    menu("PopupMenu6")->actions().constFirst()->trigger();
    QCOMPARE(edit("moPoznamky")->text(), note);
}

// Under a locale whose short date has only blanks between its fields, the date field writes the
// program's dots and reads them back.
void TestRefuellingWindow::dateFieldWithoutALocaleSeparator()
{
    // The current default locale is kept, the C locale used, and the guard puts the kept one back
    // however the function ends. A failing QCOMPARE returns early, and the guard still runs.
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    // The window is built again under the C locale rather than reusing the one init built under
    // the earlier default.
    m_window = std::make_unique<TfmTankovani>();
    open("RefuelingNewRecord");
    auto* date = child<QDateEdit>("dtpDatum");
    // The day is not padded and the month is: 15.03.2021, but 6.12.2021.
    QCOMPARE(date->text(), QStringLiteral("15.03.2021"));
    QCOMPARE(DateFormat::ParseShortDate(date->text()), QDate(2021, 3, 15));
    date->setDate(QDate(2021, 12, 6));
    QCOMPARE(date->text(), QStringLiteral("6.12.2021"));
}

void TestRefuellingWindow::driverButtons()
{
    const int driver = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novák"));
    open("RefuelingMultipleEditing");
    // In multiple editing the clear button alternates between no driver, an empty PickedId with an
    // empty field, and no change, shown as the marker.
    child<QToolButton>("BitBtn2")->click(); // every selected row loses its driver
    QCOMPARE(m_window->driverId(), PickedId());
    QVERIFY(edit("ledRidic")->text().isEmpty());
    child<QToolButton>("BitBtn2")->click(); // no change again
    QCOMPARE(m_window->driverId(), PickedId::unchanged());
    QCOMPARE(edit("ledRidic")->text(), Refuelling::NoChangeText());

    // The scripted picker selects the first row of its driver list and accepts; the test expects
    // the driver it added to be that row.
    m_world->dialogs.answer([](QDialog* picker) {
        QTreeWidget* list = picker->findChild<QTreeWidget*>(QStringLiteral("lvRidici"));
        list->setCurrentItem(list->topLevelItem(0));
        return int(QDialog::Accepted);
    });
    child<QToolButton>("BitBtn1")->click();
    QCOMPARE(m_window->driverId(), PickedId::of(driver));
    QCOMPARE(edit("ledRidic")->text(), QStringLiteral("Jan Novák"));

    // Outside multiple editing the second click leaves no driver.
    open("RefuelingEditRecord");
    // Outside multiple editing there is no "no change" state, so a second click leaves the driver
    // cleared.
    child<QToolButton>("BitBtn2")->click();
    child<QToolButton>("BitBtn2")->click();
    QCOMPARE(m_window->driverId(), PickedId());
    QVERIFY(edit("ledRidic")->text().isEmpty());
}

void TestRefuellingWindow::typeValidEntry()
{
    // The three prices agree, 40 × 1.5 = 60, the date is today and the reading 10800.
    // saveChecksInOrder builds its neighbours so that this entry passes.
    child<QDateEdit>("dtpDatum")->setDate(QDate(2021, 3, 15));
    edit("ledTachometr")->setText("10800");
    edit("ledCena")->setText("60");
    edit("ledLitru")->setText("40");
    edit("ledCenaZaLitr")->setText("1.5");
}

void TestRefuellingWindow::saveChecksInOrder_data()
{
    // A name joined by '+' sets several fields to the same value.
    QTest::addColumn<QString>("field"); // set to `value` after a valid entry
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("key"); // of the message; "" for passing
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("caption"); // made bold, its field focused; "" for none

    QTest::newRow("passes") << ""
                            << ""
                            << "" << QStringList() << "";
    // A date after today is refused first, with the date caption marked.
    QTest::newRow("tomorrow") << "dtpDatum"
                              << "2021-03-16"
                              << "dlgRefFutureDate" << QStringList() << "Label1";
    // Odometer and total are both blank, but only the odometer message appears: the checks stop at
    // the first refusal.
    QTest::newRow("odometer and total blank: one message")
        << "ledTachometr+ledCena"
        << ""
        << "dlgRefNoOdometer" << QStringList() << "lblTachometr";
    QTest::newRow("total blank") << "ledCena"
                                 << ""
                                 << "dlgRefNoTotalPrice" << QStringList() << "lblCena";
    // A value of only blanks counts as no volume.
    QTest::newRow("volume blank") << "ledLitru"
                                  << " "
                                  << "dlgRefNoFuelVolume" << QStringList() << "lblLitru";
    // The message names the unit of the price per unit, "l" under the default units.
    QTest::newRow("price per unit blank") << "ledCenaZaLitr"
                                          << ""
                                          << "dlgRefNoPricePerL" << QStringList{"l"} << "lblCenaZaLitr";
    QTest::newRow("zero volume") << "ledLitru"
                                 << "0"
                                 << "dlgRefNotPositive" << QStringList() << "lblLitru";
    // setText passes by the typing filter, so the save's own check meets the negative reading.
    QTest::newRow("pasted negative odometer") << "ledTachometr"
                                              << "-5"
                                              << "dlgRefNotPositive" << QStringList() << "lblTachometr";
    // 100 is beyond 99.999, the largest price per litre; the message names the value and the
    // range.
    QTest::newRow("price per unit beyond its column")
        << "ledCenaZaLitr"
        << "100"
        << "dlgRefValueOutOfRange" << QStringList{"100", "0", "99.999"} << "lblCenaZaLitr";
    QTest::newRow("total beyond its column")
        << "ledCena"
        << "100000"
        << "dlgRefValueOutOfRange" << QStringList{"100000", "0", "99999.99"} << "lblCena";
    // 50.5 litres is over the 50-litre tank and refused; exactly 50 passes.
    QTest::newRow("over the tank") << "ledLitru"
                                   << "50.5"
                                   << "dlgRefWrongRefueling" << QStringList() << "lblLitru";
    QTest::newRow("tank exactly") << "ledLitru"
                                  << "50"
                                  << "" << QStringList() << "";
    // A trip ends at 1000 on 5 March and the next begins at 11000 on 20 March, so 999 lies below
    // the trip book and the message names both readings.
    QTest::newRow("below the trip book")
        << "ledTachometr"
        << "999"
        << "dlgRefOdometerLogBookError" << QStringList{"1000", "11000"} << "";
    // 10600 on 15 March is lower than the 10700 stored on 12 March. The message names the
    // neighbours on 10 and 12 March and the typed entry.
    QTest::newRow("after the next refuelling")
        << "ledTachometr"
        << "10600"
        << "dlgRefOdometerDateExcluded"
        << QStringList{"10/03/2021", "10500", "12/03/2021", "10700", "15/03/2021", "10600"} << "";
    // 10500 is already stored for 10 March. The odometer refusals mark no caption.
    QTest::newRow("repeated reading") << "ledTachometr"
                                      << "10500"
                                      << "dlgRefOdometerExists" << QStringList{"10/03/2021", "10500"} << "";
}

void TestRefuellingWindow::saveChecksInOrder()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, key);
    QFETCH(QStringList, args);
    QFETCH(QString, caption);
    // The UK locale makes the messages' dates dd/MM/yyyy, as the expected arguments are written.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); // dd/MM/yyyy
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 1), 10000, 30});
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 10), 10500, 30});
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 12), 10700, 30});
    Fixture::AddTrip(m_vehicle, QDateTime(QDate(2021, 3, 5), QTime(8, 0)), 900, 1000);
    Fixture::AddTrip(m_vehicle, QDateTime(QDate(2021, 3, 20), QTime(8, 0)), 11000, 11100);
    open("RefuelingNewRecord");
    typeValidEntry();
    // A date row is given as an ISO string and set on the date edit; every other row sets text
    // fields.
    if (field == QLatin1String("dtpDatum"))
        child<QDateEdit>("dtpDatum")->setDate(QDate::fromString(value, Qt::ISODate));
    else if (!field.isEmpty())
        for (const QString& name : field.split(QLatin1Char('+')))
            edit(name.toLatin1().constData())->setText(value);
    // Kept before the save so that a passing save can be shown to remember exactly the typed
    // reading.
    const QString typedOdometer = edit("ledTachometr")->text();
    save();

    if (key.isEmpty()) {
        QVERIFY2(m_world->dialogs.shown.isEmpty(), qPrintable(m_world->dialogs.texts().join('\n')));
        QCOMPARE(m_window->result(), int(QDialog::Accepted));
        QCOMPARE(m_saves, 1);
        QCOMPARE(m_world->env.settings().ReadString("tankovani", "naposledy-tacho", ""), typedOdometer);
        // After a passing save the driver is cleared and the points field shows 0.
        QCOMPARE(m_window->driverId(), PickedId());
        QCOMPARE(edit("ledBody")->text(), QStringLiteral("0"));
        // The write is given the figures as checked, not the fields to read again.
        const Refuelling::Record& saved = m_saved.first;
        QCOMPARE(saved.vehicleId, m_vehicle);
        QCOMPARE(saved.date, QDate(2021, 3, 15));
        QCOMPARE(saved.odometer, 10800);
        QCOMPARE(saved.totalPrice, 60.0);
        // The volume varies by row ("tank exactly" types 50), so it is compared with the field
        // read in the C locale.
        QCOMPARE(saved.volume, QLocale::c().toDouble(edit("ledLitru")->text()));
        QCOMPARE(saved.pricePerVolume, 1.5);
        QCOMPARE(m_saved.second.points, 0);
        return;
    }
    // A refusal shows exactly one message of the error dialog class, keeps the window open and
    // calls no write.
    const Refuelling::CheckMessage expected{key, args};
    QCOMPARE(m_world->dialogs.texts(), QStringList{expected.text()});
    QCOMPARE(m_world->dialogs.shown.first().className, QStringLiteral("TfmError"));
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_saves, 0);
    // The two lists are parallel: the caption at an index belongs to the field at the same index,
    // and that field must hold the focus.
    const QStringList captions = {"Label1", "lblTachometr", "lblCena", "lblLitru", "lblCenaZaLitr"};
    const QStringList fields = {"dtpDatum", "ledTachometr", "ledCena", "ledLitru", "ledCenaZaLitr"};
    for (const QString& name : captions)
        QCOMPARE(bold(name.toLatin1().constData()), caption == name);
    if (!caption.isEmpty()) {
        QWidget* focused = child(fields.at(captions.indexOf(caption)).toLatin1().constData());
        QVERIFY(focused == m_window->focusWidget() || focused->isAncestorOf(m_window->focusWidget()));
    }
    // Changing the field makes its caption normal again.
    if (caption == QLatin1String("lblLitru")) {
        edit("ledLitru")->setText("45");
        QVERIFY(!bold("lblLitru"));
    }
    // Nothing of a refused entry is remembered, whichever check refused it.
    QVERIFY(!m_world->env.settings().ValueExists("tankovani", "naposledy-tacho"));
}

void TestRefuellingWindow::tankWarningGoesOn()
{
    // With the tank check turned off in settings, an over-tank volume is only warned about, and
    // the save goes on.
    m_world->env.settings().WriteBool("obecne", "OverovatNadrz", false);
    open("RefuelingNewRecord");
    typeValidEntry();
    edit("ledLitru")->setText("50.5");
    save();
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown.first().className, QStringLiteral("TfmWarn"));
    QCOMPARE(m_world->dialogs.shown.first().text, Preloz("Dialogs", "dlgRefWrongRefuelingNote"));
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    QCOMPARE(m_saves, 1);
}

void TestRefuellingWindow::shiftSkipsTheOdometerChecks()
{
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 10), 10500, 30});
    Fixture::AddTrip(m_vehicle, QDateTime(QDate(2021, 3, 5), QTime(8, 0)), 900, 12000);
    // Shift is held while Save runs. The reading 10500 repeats a stored one and lies inside a trip
    // from 900 to 12000, yet no message appears.
    setModifiers(Qt::ShiftModifier);
    open("RefuelingNewRecord");
    typeValidEntry();
    edit("ledTachometr")->setText("10500"); // repeated, and below the trip book
    edit("moPoznamky")->setText("it's");
    box("cbCiziMena")->click();
    // A rate of 0 with the foreign-currency box on passes the save without a message too.
    edit("ledKurz")->setText("0");
    save();
    // The modifiers are reset at once, so the checks after the save are not read under Shift.
    setModifiers(Qt::NoModifier);
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QCOMPARE(m_saves, 1);
    Ini& ini = m_world->env.settings();
    QCOMPARE(ini.ReadString("tankovani", "naposledy-tacho", ""), QStringLiteral("10500"));
    QVERIFY(!ini.ReadString("tankovani", "naposledy", "").isEmpty());
    QVERIFY(!ini.ValueExists("tankovani", "naposledy-kurz")); // only a rate above 0
    // The note is remembered even with an apostrophe in it.
    QCOMPARE(ini.ReadString("PosledniTextyTankovani", "it's", ""), QStringLiteral("it's"));
}

void TestRefuellingWindow::editedRowIsNotItsOwnNeighbour()
{
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 1), 10000, 30});
    const int edited = Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 10), 10500, 30});
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 14), 11000, 30});
    const std::optional<Refuelling::Record> stored = Refuelling::Read(Database::main(), edited);
    QVERIFY(stored);
    // The window is prepared as an edit of the stored 10 March row at 10500, between 1 March at
    // 10000 and 14 March at 11000.
    m_window->prepareEdit(edited, {}, *stored);
    m_window->show();
    typeValidEntry();
    // Earlier and higher: its own stored values would be a smaller reading dated later.
    child<QDateEdit>("dtpDatum")->setDate(QDate(2021, 3, 8));
    edit("ledTachometr")->setText("10600");
    // The move to 8 March at 10600 passes only if the row's own stored values, 10500 on 10 March,
    // are left out of the neighbour checks.
    save();
    QVERIFY2(m_world->dialogs.shown.isEmpty(), qPrintable(m_world->dialogs.texts().join('\n')));
    QCOMPARE(m_saves, 1);
}

void TestRefuellingWindow::databaseErrorDuringTheChecksKeepsTheWindowOpen()
{
    open("RefuelingNewRecord");
    typeValidEntry();
    // With the main database closed, the checks' reads fail before any write.
    Database::main().close();
    save();
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    // The checks' reads are part of the save: what failed is the save.
    QVERIFY(m_world->dialogs.shown.first().text.startsWith(Preloz("Dialogs", "CantSaveData")));
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_saves, 0);
    // The typed values stay in place so the user can save again.
    QCOMPARE(edit("ledTachometr")->text(), QStringLiteral("10800"));
}

void TestRefuellingWindow::failedSaveKeepsTheWindowOpen()
{
    // Only the single-record write is replaced here; it throws as a failing database would.
    m_window->setWrites([](Database&, const Refuelling::Record&, const Refuelling::Points&) {
        throw DatabaseError(QStringLiteral("lock conflict"));
    });
    open("RefuelingNewRecord");
    typeValidEntry();
    save();
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QVERIFY(m_world->dialogs.shown.first().text.startsWith(Preloz("Dialogs", "CantSaveData")));
    QVERIFY(m_world->dialogs.shown.first().text.contains(QStringLiteral("lock conflict")));
    QVERIFY(m_window->isVisible());
    // The message carries the write's own error text, and the fields keep what was typed.
    QCOMPARE(edit("ledCena")->text(), QStringLiteral("60"));
}

void TestRefuellingWindow::multipleEditingOnlyLooksTheIdsUp()
{
    open("RefuelingMultipleEditing");
    // The station is taken from the database's code list and added to the combo, since open fills
    // it with names of its own.
    const QString station = ReadCodeListNames(Database::main(), CodeList::PetrolStations).value(0);
    combo("cboPumpa")->addItem(station);
    combo("cboPumpa")->setCurrentText(station);
    // In multiple editing no field is filled, and the save still passes and makes one bulk write.
    save(); // every field blank: no check refuses
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    QCOMPARE(m_saves, 1);
    // The station id is the one the code list gives for that name.
    QCOMPARE(m_window->entryIds().station,
             FindCodeListId(Database::main(), CodeList::PetrolStations, station));
    QCOMPARE(m_window->entryIds().fuel, 0);                // "Natural 95" is no fuel name of the database
    QCOMPARE(m_window->driverId(), PickedId::unchanged()); // no change
}

void TestRefuellingWindow::enterSavesAndEscCancels()
{
    open("RefuelingNewRecord");
    typeValidEntry();
    // Enter in the notes field saves and accepts the window.
    KeyClick(edit("moPoznamky"), Qt::Key_Return);
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    QCOMPARE(m_saves, 1);
    open("RefuelingNewRecord");
    // Esc, even in a combo, rejects the window; the count stays at the one earlier save.
    KeyClick(combo("cboPumpa"), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->result(), int(QDialog::Rejected));
    QCOMPARE(m_saves, 1);
}

// QTEST_MAIN builds the application and runs every private slot in turn. The moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestRefuellingWindow)
#include "test_refuelling_window.moc"
