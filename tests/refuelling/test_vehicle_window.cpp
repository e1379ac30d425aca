// The vehicle management window, shown offscreen and driven by its controls' names on a real
// database, with scripted message boxes and a fake main window.

#include <memory>

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "KeyInput.h"
#include "LongWorkRecord.h"
#include "TestSupport.h"
#include "VehicleFixtures.h"
#include "WindowTestWorld.h"
#include "core/Commands.h"
#include "core/Errors.h"
#include "core/Ini.h"
#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramWindow.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/TfmVozidla.h"

// Each test opens a fresh TfmVozidla inside a fresh WindowTestWorld and reaches its controls only
// through their object names. Dialogs are answered by the world's script, and the fake main window
// counts its reloads, so a test can check both what was shown and what the window asked of the
// rest of the program.
class TestVehicleWindow : public QObject
{
    Q_OBJECT

private slots:
    // A new world and a new database file in its own data folder for every test, so no test sees
    // another's vehicles, settings or scripted answers.
    void init();
    void cleanup();

    void opens();
    void failedCheckMarksItsField_data();
    void failedCheckMarksItsField();
    void enterSavesWhereverTheFocusIs_data();
    void enterSavesWhereverTheFocusIs();
    void editLoadsTheChosenVehicle();
    void editThatCannotReadSaysSo();
    void failedSaveKeepsTheFields_data();
    void failedSaveKeepsTheFields();
    void reserveButton_data();
    void reserveButton();
    void typingFilters_data();
    void typingFilters();
    void deleteAlwaysAsks_data();
    void deleteAlwaysAsks();
    void deleteFailingHalfWayKeepsEveryRecord();
    void headerClickOnEmptyListChangesNothing();
    void headerClicksSort_data();
    void headerClicksSort();
    void closingReloadsTheMainWindow_data();
    void closingReloadsTheMainWindow();
    void commandOpensTheWindow();
    void doesNotOpenWhenItsListsCannotBeRead();

private:
    void open();
    // Looks up by object name anywhere under the window. A missing name stops the whole run with
    // qFatal naming the control, rather than failing later on a null pointer.
    template <typename T = QWidget> T* child(const char* name) const
    {
        T* widget = m_window->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(name); }
    // The vehicle tree; its column 0 holds the name that names() and select() use.
    QTreeWidget* list() const { return child<QTreeWidget>("lvVozidla"); }
    QStringList names() const;
    void select(const QString& name);
    void click(const char* button) { child<QAbstractButton>(button)->click(); }
    void clickHeader(int column);
    QStringList storedNames();

    std::unique_ptr<WindowTestWorld> m_world;
    std::unique_ptr<TfmVozidla> m_window;
};

void TestVehicleWindow::init()
{
    m_world = std::make_unique<WindowTestWorld>();
    OpenVehicleDatabase(Shape::New, m_world->env.dataFolder() + QStringLiteral("vehicles.fdb"));
}

// The window goes before the world it was opened in. The default locale goes back to C because
// reserveButton and typingFilters set their own for each row.
void TestVehicleWindow::cleanup()
{
    m_window.reset();
    m_world.reset();
    QLocale::setDefault(QLocale::c());
}

// Tests that add vehicles call this afterwards, because the window reads its list on opening.
// Waiting until the window is active makes the later focusWidget checks mean something.
void TestVehicleWindow::open()
{
    m_window = std::make_unique<TfmVozidla>();
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// Column 0 of the top-level items in their shown order, so comparing it with a QStringList checks
// the sort as well as the content.
QStringList TestVehicleWindow::names() const
{
    QStringList out;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        out << list()->topLevelItem(i)->text(0);
    return out;
}

// Exactly one exact match is required, so two vehicles with one name fail here instead of picking
// either. Only the current item is set; nothing is clicked.
void TestVehicleWindow::select(const QString& name)
{
    const QList<QTreeWidgetItem*> items = list()->findItems(name, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    list()->setCurrentItem(items.first());
}

// Clicks 10 pixels right of the section's left edge, halfway down the header; for column 0 at
// offset 0 that is x = 10. This stays inside the section while it is wider than 10 pixels, as the
// 250/150/150 widths checked in opens are.
void TestVehicleWindow::clickHeader(int column)
{
    QHeaderView* header = list()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
}

// Read from the database, not from the window, so tests can compare what was saved with what the
// list shows.
QStringList TestVehicleWindow::storedNames()
{
    QStringList out;
    for (const Vehicles::ListItem& item : Vehicles::ReadList(Database::main()))
        out << item.name;
    return out;
}

void TestVehicleWindow::opens()
{
    AddVehicle(QStringLiteral("Octavia"));
    open();

    QCOMPARE(m_window->objectName(), QStringLiteral("fmVozidla"));
    QCOMPARE(m_window->windowTitle(), Preloz("Dialogs", "dlgVMCaption"));
    QCOMPARE(child<QLabel>("lblNadrz")->text(), Preloz("Dialogs", "dlgVMTankVolume") + " (l):");
    QCOMPARE(child<QLabel>("lblSpotreba")->text(), Preloz("Dialogs", "dlgVMConsumption") + " (l/100 km)");
    QCOMPARE(list()->headerItem()->text(2), Preloz("Other", "ColModelYear"));
    QCOMPARE(QList<int>({list()->columnWidth(0), list()->columnWidth(1), list()->columnWidth(2)}),
             QList<int>({250, 150, 150}));
    QCOMPARE(names(), QStringList{"Octavia"});
    QCOMPARE(child<QComboBox>("cobPalivo")->count(),
             ReadCodeListNames(Database::main(), CodeList::Fuels).size());
    for (const char* combo : {"cobTyp", "cobMajitel", "cobPalivo"})
        QCOMPARE(child<QComboBox>(combo)->currentIndex(), 0);
    QCOMPARE(child<QDateEdit>("dtpKoupeno")->date(), QDate(2021, 3, 31));
    // On a fresh window these four tool buttons are enabled while the first document's description
    // edit is not.
    for (const char* button : {"btVybrat1", "btSmazat2", "btZobrazit3", "btUlozit1"})
        QVERIFY2(child<QToolButton>(button)->isEnabled(), button);
    QVERIFY(!edit("edDokument1")->isEnabled());
    QVERIFY(m_world->dialogs.shown.isEmpty());
}

// Each row names the edit that gets the bad value, the widget expected in bold and the Dialogs key
// of the single error text.
void TestVehicleWindow::failedCheckMarksItsField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("mark"); // the widget made bold; empty for none
    QTest::addColumn<QString>("key");

    QTest::newRow("no name") << "ledNazev"
                             << ""
                             << "lblNazev"
                             << "dlgVMNoName";
    QTest::newRow("ten-digit price") << "ledCena"
                                     << "9999999999"
                                     << "lblCena"
                                     << "dlgVMPriceIsntNumber";
    QTest::newRow("huge engine size") << "edMotorizace"
                                      << "99999999999"
                                      << "edMotorizace"
                                      << "dlgVMCubatureIsntNumber";
    // 2022 is later than the purchase date the window opens with (31 March 2021, checked in
    // opens), so this check fails. No widget is marked and the focus stays where the test put it.
    QTest::newRow("made after the purchase") << "ledVyrobeno"
                                             << "2022"
                                             << ""
                                             << "dlgVMBoughtBeforeMade";
}

void TestVehicleWindow::failedCheckMarksItsField()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, mark);
    QFETCH(QString, key);
    open();
    // The name is filled for every other row, so the name check passes and the row's own check is
    // the one reported.
    if (field != QLatin1String("ledNazev"))
        edit("ledNazev")->setText(QStringLiteral("Car"));
    QLineEdit* target = edit(qPrintable(field));
    target->setText(value);
    // Focus is moved away from the target first, so the test can tell whether a failed check
    // brings it back to the field.
    edit("ledVIN")->setFocus();
    click("btUlozit");

    QCOMPARE(m_world->dialogs.texts(), QStringList{Preloz("Dialogs", key)});
    QCOMPARE(m_world->dialogs.shown.first().className, QStringLiteral("TfmError"));
    QVERIFY(storedNames().isEmpty());
    // A refused save leaves the window's default field values as they were, not only the typed
    // one.
    QCOMPARE(edit("ledSPZ")->text(), QStringLiteral("-")); // the defaults stay filled in
    QCOMPARE(target->text(), value);
    if (mark.isEmpty()) {
        QCOMPARE(m_window->focusWidget(), edit("ledVIN"));
        return;
    }
    QWidget* marked = child(qPrintable(mark));
    QVERIFY(marked->font().bold());
    QCOMPARE(m_window->focusWidget(), target);
    // Any change clears it: a full field loses a character, an empty one gets one.
    KeyClick(target, target->text().isEmpty() ? Qt::Key_1 : Qt::Key_Backspace);
    QVERIFY(!marked->font().bold());
}

// Return saves with the focus in an edit, in the document description, in the list or on the Clear
// button.
void TestVehicleWindow::enterSavesWhereverTheFocusIs_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("name") << "ledNazev";
    QTest::newRow("description") << "ledPopisDokumentu2";
    QTest::newRow("list") << "lvVozidla";
    QTest::newRow("Clear button") << "btVycistit";
}

void TestVehicleWindow::enterSavesWhereverTheFocusIs()
{
    QFETCH(QString, focus);
    open();
    edit("ledNazev")->setText(QStringLiteral("Fabia"));
    // No reserve is typed. The stored reserve of 4.5 is a tenth of this 45-litre tank, the same
    // ratio the reserve button gives in reserveButton.
    edit("ledNadrz")->setText(QStringLiteral("45"));
    QWidget* target = child(qPrintable(focus));
    KeyClick(target, Qt::Key_Return);

    QVERIFY(m_world->dialogs.shown.isEmpty());
    QCOMPARE(storedNames(), QStringList{"Fabia"});
    const int id = Vehicles::ReadList(Database::main()).first().id;
    QCOMPARE(Vehicles::ReadVehicle(Database::main(), id)->reserve, QStringLiteral("4.5"));
    QCOMPARE(names(), QStringList{"Fabia"});
    // After a save the fields empty and idupr drops to 0, so the next Save adds a new vehicle
    // instead of overwriting this one.
    QVERIFY(edit("ledNazev")->text().isEmpty());
    QVERIFY(edit("ledNadrz")->text().isEmpty());
    QCOMPARE(m_window->idupr(), 0);
    QVERIFY(m_window->isVisible());
}

void TestVehicleWindow::editLoadsTheChosenVehicle()
{
    // The highest owner and type ids and the lowest fuel id, so the combos can be checked for the
    // last item (count - 1) after a load.
    const QVariant owner = Scalar(Database::main(), QStringLiteral("SELECT MAX(id) FROM majitele"));
    const QVariant fuel = Scalar(Database::main(), QStringLiteral("SELECT MIN(id) FROM paliva"));
    const QVariant type = Scalar(Database::main(), QStringLiteral("SELECT MAX(id) FROM typy_vozidel"));
    const int first = AddVehicle(QStringLiteral("Alpha"), type, owner, fuel);
    const int second = AddVehicle(QStringLiteral("Beta"), QVariant(), owner, fuel); // no type
    open();
    select(QStringLiteral("Alpha"));
    click("btUpravit");
    QCOMPARE(m_window->idupr(), first);
    QCOMPARE(edit("ledNazev")->text(), QStringLiteral("Alpha"));
    QCOMPARE(child<QComboBox>("cobTyp")->currentIndex(), child<QComboBox>("cobTyp")->count() - 1);

    // A double click edits as well; the vehicle without a type brings its own fields.
    const QRect row =
        list()->visualItemRect(list()->findItems(QStringLiteral("Beta"), Qt::MatchExactly).first());
    // A click then a double click on the row centre, the events a user's double click on Beta
    // brings.
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(m_window->idupr(), second);
    QCOMPARE(edit("ledNazev")->text(), QStringLiteral("Beta"));
    // A vehicle with no type leaves the type combo with no choice, index -1.
    QCOMPARE(child<QComboBox>("cobTyp")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>("cobMajitel")->currentIndex(), child<QComboBox>("cobMajitel")->count() - 1);
    // Loading a vehicle does not count as a change of its first document.
    QVERIFY(!m_window->documentChanges().changed(1));

    edit("ledCena")->setText(QStringLiteral("5000"));
    click("btUlozit");
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QCOMPARE(storedNames(), QStringList({"Alpha", "Beta"}));
    QCOMPARE(Vehicles::ReadVehicle(Database::main(), second)->price, QStringLiteral("5000"));
    // Only the edited vehicle's price is written; Alpha keeps its empty price.
    QCOMPARE(Vehicles::ReadVehicle(Database::main(), first)->price, QString());
    // Without a type it takes the list's first one.
    QCOMPARE(Vehicles::ReadVehicle(Database::main(), second)->vehicleType,
             child<QComboBox>("cobTyp")->itemText(0));
}

void TestVehicleWindow::failedSaveKeepsTheFields_data()
{
    QTest::addColumn<bool>("stopped"); // else the engine refuses it
    QTest::newRow("refused") << false;
    QTest::newRow("stopped") << true;
}

// The save fails in one of two ways, and after either one the window and the database are both
// left as they were before it.
void TestVehicleWindow::failedSaveKeepsTheFields()
{
    QFETCH(bool, stopped);
    const int id = AddVehicle(QStringLiteral("Car"), QVariant(), QVariant(), QVariant());
    open();
    select(QStringLiteral("Car"));
    click("btUpravit");
    edit("ledNazev")->setText(QStringLiteral("Renamed"));
    if (!stopped) {
        // The fuels are gone behind the window's back: the chosen one has no row any more.
        Transaction tx(Database::main());
        Exec(Database::main(), QStringLiteral("DELETE FROM paliva"));
        tx.commit();
    }
    // Cancel of the save's progress, after the row is written and before it is committed.
    const LongWorkRecord progress(stopped ? std::function<void()>(LongOperation::requestStop)
                                          : std::function<void()>());
    // Return in the name edit triggers the save, as enterSavesWhereverTheFocusIs shows.
    KeyClick(edit("ledNazev"), Qt::Key_Return);

    if (stopped) {
        QVERIFY(m_world->dialogs.shown.isEmpty());
        // A stop gives no message box; the progress text is the only thing shown.
        QCOMPARE(progress.texts(), QStringList{Preloz("Dialogs", "SavingData")});
    } else {
        QCOMPARE(m_world->dialogs.shown.size(), 1);
        const QString text = m_world->dialogs.shown.first().text;
        QVERIFY2(text.startsWith(Preloz("Dialogs", "CantSaveData")), qPrintable(text));
        QVERIFY(text.endsWith(Preloz("Dialogs", "RepeatOrContactAuthor")));
    }
    QCOMPARE(edit("ledNazev")->text(), QStringLiteral("Renamed"));
    QCOMPARE(m_window->idupr(), id);
    QCOMPARE(storedNames(), QStringList{"Car"});
    // No transaction is left open after either failure, so later statements on the main database
    // are not caught in it.
    QVERIFY(!Database::main().inTransaction());
}

void TestVehicleWindow::editThatCannotReadSaysSo()
{
    AddVehicle(QStringLiteral("Alpha"));
    open();
    select(QStringLiteral("Alpha"));
    edit("ledNazev")->setText(QStringLiteral("Typed"));
    // The database is closed after the list was read, so only the Edit read fails.
    Database::main().close();
    // Space on the focused push button activates it as a click would.
    KeyClick(child<QPushButton>("btUpravit"), Qt::Key_Space);

    // The read's error is told; the fields and the vehicle a Save would write stay as they were.
    QCOMPARE(m_world->dialogs.texts(),
             QStringList{StandardErrorText(QStringLiteral("CantObtainData"), QStringLiteral("EIBClientError"),
                                           Preloz("Dialogs", "DatabaseNotConnected"))});
    QCOMPARE(edit("ledNazev")->text(), QStringLiteral("Typed"));
    // The read failed before the window switched vehicles, so a Save would still add a new one
    // rather than write over Alpha.
    QCOMPARE(m_window->idupr(), 0);
    QVERIFY(m_window->isVisible());
}

// The reserve button fills the reserve from the tank with the locale's decimal separator: tank 55
// gives 5.5 under C and 5,5 under cs_CZ. An empty tank gives no reserve and no message; only the
// tank label turns bold.
void TestVehicleWindow::reserveButton_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("tank");
    QTest::addColumn<QString>("reserve"); // empty: refused
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("tank 55") << "C"
                             << "55"
                             << "5.5" << QStringList();
    QTest::newRow("tank 55, comma locale") << "cs_CZ"
                                           << "55"
                                           << "5,5" << QStringList();
    QTest::newRow("no tank: marked, no message") << "C"
                                                 << ""
                                                 << "" << QStringList();
}

void TestVehicleWindow::reserveButton()
{
    QFETCH(QString, locale);
    QFETCH(QString, tank);
    QFETCH(QString, reserve);
    QFETCH(QStringList, messages);
    // Set before open so the window's editors take this locale.
    QLocale::setDefault(QLocale(locale));
    open();
    edit("ledNadrz")->setText(tank);
    click("BitBtn1");

    QCOMPARE(edit("ledRezerva")->text(), reserve);
    QCOMPARE(m_world->dialogs.texts(), messages);
    // The tank label is bold exactly when the reserve was refused.
    QCOMPARE(child<QLabel>("lblNadrz")->font().bold(), reserve.isEmpty());
    if (reserve.isEmpty())
        QCOMPARE(m_window->focusWidget(), edit("ledNadrz"));
}

void TestVehicleWindow::typingFilters_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    // Letters and blanks go without a word; a refused paste, and a typed key whose loss would
    // change the number (a sign, a separator the field cannot take), are told.
    QTest::addColumn<int>("warnings");

    // Letters and the blank are dropped without a word, leaving "2019".
    QTest::newRow("model year: digits") << "C"
                                        << "ledVyrobeno"
                                        << "2a0 19"
                                        << ""
                                        << "2019" << 0;
    QTest::newRow("model year: sign") << "C"
                                      << "ledVyrobeno"
                                      << "-2019"
                                      << ""
                                      << "2019" << 1;
    // The second dot of "4.5.5" is refused with one warning, so the digits join as 4.55.
    QTest::newRow("reserve: one separator") << "C"
                                            << "ledRezerva"
                                            << "4.5.5"
                                            << ""
                                            << "4.55" << 1;
    // Under cs_CZ the dot is refused with one warning while the comma goes in, so "4.5,5" becomes
    // 45,5.
    QTest::newRow("reserve: comma locale") << "cs_CZ"
                                           << "ledRezerva"
                                           << "4.5,5"
                                           << ""
                                           << "45,5" << 1;
    // The slash and both dots stay; "x" and "-" are dropped with no warning.
    QTest::newRow("consumption: slashes and separators") << "C"
                                                         << "ledSpotreba"
                                                         << "6.5/8.1x-"
                                                         << ""
                                                         << "6.5/8.1" << 0;
    // Either separator goes in whatever the locale's: under Czech "6.5" must not become 65.
    QTest::newRow("consumption: a dot under Czech") << "cs_CZ"
                                                    << "ledSpotreba"
                                                    << "6.5/8,1"
                                                    << ""
                                                    << "6.5/8,1" << 0;
    QTest::newRow("engine size: digits") << "C"
                                         << "edMotorizace"
                                         << "1600 cc"
                                         << ""
                                         << "1600" << 0;
    QTest::newRow("name: anything") << "C"
                                    << "ledNazev"
                                    << "A-1 ."
                                    << ""
                                    << "A-1 ." << 0;
    // A paste that is no number the column holds is refused whole, with a warning.
    QTest::newRow("pasted price with blanks and a unit") << "C"
                                                         << "ledCena"
                                                         << ""
                                                         << "12 000 Kc"
                                                         << "" << 1;
    QTest::newRow("pasted reserve with two separators") << "C"
                                                        << "ledRezerva"
                                                        << ""
                                                        << "4.5.5"
                                                        << "" << 1;
    QTest::newRow("pasted odometer of eight digits") << "C"
                                                     << "ledTachometr"
                                                     << ""
                                                     << "12345678"
                                                     << "12345678" << 0;
    // 2147483648 is one more than the largest signed 32-bit integer, 2147483647, so it is refused,
    // while the eight digits above go in whole.
    QTest::newRow("pasted odometer beyond the column") << "C"
                                                       << "ledTachometr"
                                                       << ""
                                                       << "2147483648"
                                                       << "" << 1;
}

void TestVehicleWindow::typingFilters()
{
    QFETCH(QString, locale);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QLocale::setDefault(QLocale(locale));
    open();
    QLineEdit* target = edit(qPrintable(field));
    // Typed key by key, so every character passes through the field's filter.
    KeyClicks(target, typed);
    if (!pasted.isEmpty())
        target->insert(pasted);        // as a paste does
    // The warnings come after the key or paste that caused them, so events are processed before
    // counting the dialogs.
    QCoreApplication::processEvents(); // the warning follows the refused key or paste
    QTEST(target->text(), "expected");
    QTEST(int(m_world->dialogs.shown.size()), "warnings");
}

void TestVehicleWindow::deleteAlwaysAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(ResultYes);
    QTest::newRow("No") << int(ResultNo);
}

void TestVehicleWindow::deleteAlwaysAsks()
{
    QFETCH(int, answer);
    // Confirmation of deletions is switched off in the settings, yet exactly one Yes/No question
    // must still appear.
    m_world->env.settings().WriteBool("obecne", "PotvrzovatSmazani", false);
    const int gone = AddVehicle(QStringLiteral("Gone"));
    AddVehicle(QStringLiteral("Kept"));
    // One record in each of the tables in kRecordTables, so RecordCounts shows 1 for each while
    // kept and 0 for each once deleted.
    AddRecords(gone);
    open();
    select(QStringLiteral("Gone"));
    click("btUpravit");
    m_world->dialogs.answer(answer);
    click("btSmazat");

    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown[0].className, QStringLiteral("TfmAnoNe"));
    QCOMPARE(m_world->dialogs.shown[0].caption, Preloz("Dialogs", "dlgVMConfirmVehicleDel"));
    QCOMPARE(m_world->dialogs.shown[0].text, Preloz("Dialogs", "dlgVMVehicleDelQuestion"));
    const bool deleted = answer == ResultYes;
    QCOMPARE(storedNames(), deleted ? QStringList{"Kept"} : QStringList({"Gone", "Kept"}));
    QCOMPARE(names(), storedNames());
    QCOMPARE(RecordCounts(gone), QList<int>(kRecordTables.size(), deleted ? 0 : 1));
    // After a deletion the window no longer edits the deleted vehicle; after No it still edits
    // Gone.
    QCOMPARE(m_window->idupr(), deleted ? 0 : gone);
    QCOMPARE(edit("ledNazev")->text(), deleted ? QString() : QStringLiteral("Gone"));
}

void TestVehicleWindow::deleteFailingHalfWayKeepsEveryRecord()
{
    const int gone = AddVehicle(QStringLiteral("Gone"));
    AddRecords(gone);
    // A row elsewhere refers to the vehicle's refuelling, the last of its records to go: the engine
    // refuses that deletion, and the records deleted before it must come back.
    Database& db = Database::main();
    {
        Transaction tx(db);
        // A new table whose column references tankovani, so the engine refuses deleting any
        // refuelling that still has a row in it.
        Exec(db, QStringLiteral("CREATE TABLE held_refuelling (tid INTEGER REFERENCES tankovani (id))"));
        tx.commit();
    }
    {
        Transaction tx(db);
        Exec(db, QStringLiteral("INSERT INTO held_refuelling (tid) SELECT id FROM tankovani WHERE aid = ?"),
             {gone});
        tx.commit();
    }
    open();
    select(QStringLiteral("Gone"));
    // Yes answers the deletion question; the second dialog shown is the error.
    m_world->dialogs.answer(ResultYes);
    click("btSmazat");

    QCOMPARE(m_world->dialogs.shown.size(), 2);
    const QString text = m_world->dialogs.shown[1].text;
    QVERIFY2(text.startsWith(Preloz("Dialogs", "dlgVMCantDelVehicle")), qPrintable(text));
    // The failed deletion leaves no transaction open, and the records deleted before the refusal
    // are all back.
    QVERIFY(!db.inTransaction());
    QCOMPARE(storedNames(), QStringList{"Gone"});
    QCOMPARE(RecordCounts(gone), QList<int>(kRecordTables.size(), 1));
    QCOMPARE(names(), QStringList{"Gone"});
    // A following Save still changes this vehicle.
    QCOMPARE(m_window->idupr(), gone);
}

// On an empty list no header click changes the sort state or shows an indicator. Column 0 is
// clicked twice, so a click on the current sort column is covered too.
void TestVehicleWindow::headerClickOnEmptyListChangesNothing()
{
    open();
    for (int column : {2, 0, 0}) {
        clickHeader(column);
        QCOMPARE(m_window->sortColumn(), 0);
        QCOMPARE(m_window->sortReverse(), false);
        QVERIFY(!list()->header()->isSortIndicatorShown());
    }
    QCOMPARE(list()->topLevelItemCount(), 0);
}

// The names are stored as "alpha", "Bravo", "charlie", "Delta" with plates and model years that
// order them differently, so each sort is told apart by its result.
void TestVehicleWindow::headerClicksSort_data()
{
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("reversed");

    QTest::newRow("opened: by name as stored")
        << QList<int>{} << QStringList({"Bravo", "Delta", "alpha", "charlie"}) << 0 << false;
    // Numeric years 0, 999, 2005, 2019; a text sort would put "999" after "2019".
    QTest::newRow("model year: numeric")
        << QList<int>{2} << QStringList({"Delta", "charlie", "alpha", "Bravo"}) << 2 << false;
    QTest::newRow("model year twice: reversed")
        << QList<int>{2, 2} << QStringList({"Bravo", "alpha", "charlie", "Delta"}) << 2 << true;
    // Column 0 is already the sort column, so one click turns it: names descending, ignoring case.
    QTest::newRow("name: the sort column turns")
        << QList<int>{0} << QStringList({"Delta", "charlie", "Bravo", "alpha"}) << 0 << true;
    // Plates a 1, b 2, C 3, Z 9 in that order, whatever their case.
    QTest::newRow("plate, ignoring case")
        << QList<int>{1} << QStringList({"charlie", "alpha", "Delta", "Bravo"}) << 1 << false;
}

void TestVehicleWindow::headerClicksSort()
{
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, order);
    QFETCH(int, column);
    QFETCH(bool, reversed);
    const struct {
        const char* name;
        const char* plate;
        int year;
    } vehicles[] = {
        {"alpha", "b 2", 2005}, {"Bravo", "Z 9", 2019}, {"charlie", "a 1", 999}, {"Delta", "C 3", 0}};
    for (const auto& v : vehicles) {
        const int id = AddVehicle(QLatin1String(v.name));
        // Purchase date 2020-01-01, after every model year here, so the Save of any of these
        // vehicles passes the made-before-bought check.
        Transaction tx(Database::main());
        Exec(Database::main(),
             QStringLiteral("UPDATE auta SET spz = ?, vyrobeno = ?, koupeno = ? WHERE id = ?"),
             {QLatin1String(v.plate), v.year, QDate(2020, 1, 1), id});
        tx.commit();
    }
    open();
    for (int c : clicks)
        clickHeader(c);
    QCOMPARE(names(), order);
    QCOMPARE(m_window->sortColumn(), column);
    QCOMPARE(m_window->sortReverse(), reversed);
    // The indicator appears only once a header has been clicked.
    QCOMPARE(list()->header()->isSortIndicatorShown(), !clicks.isEmpty());
    if (clicks.isEmpty())
        return;
    QCOMPARE(list()->header()->sortIndicatorSection(), column);
    QCOMPARE(list()->header()->sortIndicatorOrder(), reversed ? Qt::DescendingOrder : Qt::AscendingOrder);

    // A save reloads the list in the chosen order, and a sort keeps the chosen vehicle chosen.
    select(order.first());
    click("btUpravit");
    click("btUlozit");
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QCOMPARE(names(), order);
    QCOMPARE(list()->currentItem()->text(0), order.first());
    // A different column is clicked so the list is sorted again; the chosen vehicle must stay
    // current through the re-sort.
    clickHeader(column == 0 ? 1 : 0);
    QCOMPARE(list()->currentItem()->text(0), order.first());
}

// Esc and the Close button accept the window, and closing it directly rejects it. Each way must
// reload the main window once and save nothing.
void TestVehicleWindow::closingReloadsTheMainWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("Esc") << "Esc" << int(QDialog::Accepted);
    QTest::newRow("Close button") << "btZavrit" << int(QDialog::Accepted);
    QTest::newRow("window closed") << "close" << int(QDialog::Rejected);
}

void TestVehicleWindow::closingReloadsTheMainWindow()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    const int id = AddVehicle(QStringLiteral("Car"));
    open();
    select(QStringLiteral("Car"));
    click("btUpravit");
    QCOMPARE(m_window->idupr(), id);
    if (how == QLatin1String("Esc"))
        KeyClick(edit("ledSPZ"), Qt::Key_Escape);
    else if (how == QLatin1String("close"))
        m_window->close();
    else
        click("btZavrit");

    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->result(), result);
    // The fake main window counts reloads; one vehicle reload and one list reload for a single
    // close.
    QCOMPARE(m_world->main.vehicleReloads, 1);
    QCOMPARE(m_world->main.listReloads, 1);
    QCOMPARE(m_window->idupr(), 0);
    QCOMPARE(storedNames(), QStringList{"Car"}); // closing saves nothing
    QVERIFY(m_world->dialogs.shown.isEmpty());
}

void TestVehicleWindow::commandOpensTheWindow()
{
    // Registers the refuelling commands, so the vehicle management command can be checked through
    // the Commands registry.
    Refuelling::registerCommands();
    // The command is enabled exactly while the main window reports a connection.
    m_world->main.connected = false;
    QVERIFY(!Commands::enabled(Commands::mmSpravaVozidel));
    m_world->main.connected = true;
    QVERIFY(Commands::enabled(Commands::mmSpravaVozidel));
    // The window is shown through the scripted dialogs; this answer presses Esc in its name edit
    // and returns the result the window then holds.
    m_world->dialogs.answer([](QDialog* dialog) {
        KeyClick(dialog->findChild<QLineEdit*>("ledNazev"), Qt::Key_Escape);
        return dialog->result();
    });
    QVERIFY(Commands::run(Commands::mmSpravaVozidel));
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown[0].className, QStringLiteral("TfmVozidla"));
    QCOMPARE(m_world->dialogs.shown[0].objectName, QStringLiteral("fmVozidla"));
    // Running the command also leaves one vehicle reload and one list reload after the window
    // closes.
    QCOMPARE(m_world->main.vehicleReloads, 1);
    QCOMPARE(m_world->main.listReloads, 1);
}

void TestVehicleWindow::doesNotOpenWhenItsListsCannotBeRead()
{
    // Empty lists would offer Save over vehicles that could not be read: one error, no window.
    Database::main().close();
    ShowVehicleWindow();
    QCOMPARE(m_world->dialogs.texts(),
             QStringList{StandardErrorText(QStringLiteral("CantObtainData"), QStringLiteral("EIBClientError"),
                                           Preloz("Dialogs", "DatabaseNotConnected"))});
    // The window object exists but is never shown, and the read error is the only dialog.
    QVERIFY(!ExistingProgramWindow<TfmVozidla>()->isVisible());
}

QTEST_MAIN(TestVehicleWindow)
#include "test_vehicle_window.moc"
