// The refuelling commands on a real database, the refuelling window worked through the scripted
// dialogs: a new refuelling with its points, in gallons, the last used values remembered only
// once a refuelling is stored, an edit, a multiple edit of three rows, the delete with and without
// its question, the notice without a vehicle, and the list's reload in its mode.

#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include "FakeMainWindow.h"
#include "KeyInput.h"
#include "LongWorkRecord.h"
#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "core/LongOperation.h"
#include "core/MainListMode.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "refuelling/RefuellingChecks.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/RefuellingEntry.h"
#include "refuelling/RefuellingRecordCommands.h"
#include "store/CodeLists.h"
#include "store/Connection.h"

using Fixture::RefuellingColumn;

// Registers MainListMode with Qt's meta-type system, so that QTest::addColumn<MainListMode> and
// QFETCH can carry a list mode in the data rows of reloadKeepsTheListsMode.
Q_DECLARE_METATYPE(MainListMode)

namespace
{

// The main window and its vehicle log, with the modes of the list's reloads.
class ReloadRecorder : public FakeMainWindow
{
public:
    // Adds one to the inherited counter listReloads and also records the requested mode. A test
    // can then check both how many reloads happened and which mode each one used; for example, one
    // delete gives one entry.
    void reload(MainListMode mode) override
    {
        ++listReloads;
        reloads << mode;
    }
    // The modes in call order. Each test gets a new ReloadRecorder in init, so this list starts
    // empty every time.
    QList<MainListMode> reloads;
};

// Finds a widget by object name anywhere under the dialog. A missing name stops the whole run
// through qFatal instead of returning null, so callers can dereference the result without checking
// it.
template <typename T> T* in(QDialog* dialog, const char* name)
{
    T* widget = dialog->findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no %s", name);
    return widget;
}

// Short form for line edits. findChild<QLineEdit*> only matches a QLineEdit or a subclass, so
// every name passed here, "moPoznamky" included, must be one.
QLineEdit* field(QDialog* dialog, const char* name)
{
    return in<QLineEdit>(dialog, name);
}

// Saves the window as it stands; its result.
int save(QDialog* dialog)
{
    // If the window is still visible after the click, a check or the write held it open, and the
    // answer is reported as Rejected. Otherwise the dialog's own result is returned once it has
    // closed.
    in<QPushButton>(dialog, "btUlozit")->click();
    return dialog->isVisible() ? int(QDialog::Rejected) : dialog->result();
}

} // namespace

// QTest runs each private slot between init and cleanup, so every test gets a fresh environment,
// main window, vehicle and dialog script.
class TestRefuellingCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newRecord_data();
    void newRecord();
    void newRecordInGallonsStoresLitres();
    void cancelStoresNothing();
    void failedWriteKeepsTheWindowOpen();
    void stoppedSaveStoresNothing_data();
    void stoppedSaveStoresNothing();
    void rememberedOnlyOnceStored_data();
    void rememberedOnlyOnceStored();
    void editRecord();
    void editReadingAboveSevenDigits();
    void multipleEditOfThreeRowsChangesOneColumn();
    void deleteOnlyTheFocusedRow_data();
    void deleteOnlyTheFocusedRow();
    void withoutAVehicleOnlyTheNotice_data();
    void withoutAVehicleOnlyTheNotice();
    void reloadKeepsTheListsMode_data();
    void reloadKeepsTheListsMode();
    void registeredWhileConnected();

private:
    // Every query in these tests goes through the main Database.
    Database& db() { return Database::main(); }
    // The table name is pasted into the SQL. Only fixed table names are passed here.
    int count(const QString& table) { return Scalar(db(), "SELECT COUNT(*) FROM " + table).toInt(); }
    // A new refuelling today: 10200 km, `volume` for 60 at 1.5.
    static void typeEntry(QDialog* dialog, const QString& volume, const QString& note);

    // Built and torn down in a fixed order by init and cleanup; see those methods for why.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<ReloadRecorder> m_main;
    // The id returned by Fixture::OpenEditorWorld. init checks that it is above 0.
    int m_vehicle = 0;
};

// The environment comes first because OpenEditorWorld needs its data folder and the window. The
// dialog script is set up last, once the world is open.
void TestRefuellingCommands::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_main = std::make_unique<ReloadRecorder>();
    m_vehicle = Fixture::OpenEditorWorld(m_env->dataFolder(), *m_main);
    QVERIFY(m_vehicle > 0);
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

// The dialogs and the window go before OdpojDBExecute. Display units and the default locale are
// put back to 0 and C because tests such as the gallons one change them, and later tests would
// inherit the change. The environment goes last.
void TestRefuellingCommands::cleanup()
{
    m_dialogs.reset();
    m_main.reset();
    OdpojDBExecute();
    SetDisplayUnits(0);
    QLocale::setDefault(QLocale::c());
    m_env.reset();
}

// setText changes the text without any key or focus events, unlike the KeyClicks typing in
// rememberedOnlyOnceStored. The numbers agree with each other: 60 at 1.5 per unit is 40 units.
void TestRefuellingCommands::typeEntry(QDialog* dialog, const QString& volume, const QString& note)
{
    field(dialog, "ledTachometr")->setText("10200");
    field(dialog, "ledCena")->setText("60");
    field(dialog, "ledLitru")->setText(volume);
    field(dialog, "ledCenaZaLitr")->setText("1.5");
    field(dialog, "moPoznamky")->setText(note);
}

// points is typed into ledBody, and pointsRows is the expected number of rows in the body table.
void TestRefuellingCommands::newRecord_data()
{
    QTest::addColumn<QString>("points");
    QTest::addColumn<int>("pointsRows");

    QTest::newRow("no points") << "" << 0;
    // A zero is accepted by the field but is not above 0, so no points row is stored.
    QTest::newRow("0 points") << "0" << 0;
    QTest::newRow("25 points") << "25" << 1;
    // Pasted with a sign: the filter keeps a whole number, and only points above 0 are stored.
    QTest::newRow("pasted -25") << "-25" << 0;
    // The plus sign is dropped and 25 is stored as one row.
    QTest::newRow("pasted +25") << "+25" << 1;
}

// The settings make pump 2, fuel 3 and a full tank the defaults, and the stored row must carry
// them.
void TestRefuellingCommands::newRecord()
{
    QFETCH(QString, points);
    Ini& ini = m_env->settings();
    ini.WriteInteger("cerpani", "StandardniPumpa", 2);
    ini.WriteInteger("cerpani", "StandardniPHM", 3);
    ini.WriteBool("cerpani", "StandardDoPlne", true);
    // Without saving, the answer returns Rejected when the window did not open with these
    // defaults. Nothing is then stored, so the count check below fails instead of passing by
    // chance.
    m_dialogs->answer([points](QDialog* dialog) {
        // The defaults of the settings, and the kind of driving "combined".
        if (in<QComboBox>(dialog, "cboTypSpotreby")->currentIndex() != 3 ||
            !in<QCheckBox>(dialog, "cbPlna")->isChecked() || !field(dialog, "ledBody")->isEnabled())
            return int(QDialog::Rejected);
        typeEntry(dialog, "40", "it's");
        field(dialog, "ledBody")->setText(points);
        in<QComboBox>(dialog, "cboBodyNazev")->setEditText("Club");
        return save(dialog);
    });
    // Exactly one window is shown, with no error box after it.
    Refuelling::mmNovyZaznamClick();

    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(count("tankovani"), 1);
    const int id = Scalar(db(), "SELECT id FROM tankovani").toInt();
    QCOMPARE(RefuellingColumn(id, "aid").toInt(), m_vehicle);
    // The date check shows that today in the test world is 2021-03-15, and a new refuelling takes
    // that date.
    QCOMPARE(RefuellingColumn(id, "datum").toDate(), QDate(2021, 3, 15));
    QCOMPARE(RefuellingColumn(id, "tachometr").toInt(), 10200);
    QCOMPARE(RefuellingColumn(id, "litru").toDouble(), 40.0);
    QCOMPARE(RefuellingColumn(id, "poznamky").toString(), QStringLiteral("it's"));
    // The comparison trims the stored flag, so any padding in the value cannot matter.
    QCOMPARE(RefuellingColumn(id, "plna").toString().trimmed(), QStringLiteral("p"));
    // 3 is the index that the kind-of-driving combo was checked to show.
    QCOMPARE(RefuellingColumn(id, "misto_jizdy").toInt(), 3);
    // No driver was typed, so rid stays NULL.
    QVERIFY(RefuellingColumn(id, "rid").isNull());
    QCOMPARE(RefuellingColumn(id, "pumpa").toInt(), 2);
    QCOMPARE(RefuellingColumn(id, "phm").toInt(), 3);
    // The payment method is set neither in the settings nor in the window, yet the stored value is
    // 1.
    QCOMPARE(RefuellingColumn(id, "zpusob_platby").toInt(), 1);
    QTEST(count("body"), "pointsRows");
    if (count("body") == 1) {
        // The returned map has upper-case keys such as DATUM and NAZEV.
        const QVariantMap row = Rows(db(), "SELECT datum, nazev, body FROM body").value(0);
        // The points row takes the refuelling's date and the name typed into the combo's edit
        // text.
        QCOMPARE(row.value("DATUM").toDate(), QDate(2021, 3, 15));
        QCOMPARE(row.value("NAZEV").toString(), QStringLiteral("Club"));
        QCOMPARE(row.value("BODY").toInt(), 25);
    }
    // A stored refuelling reloads the list exactly once.
    QCOMPARE(m_main->listReloads, 1);
}

void TestRefuellingCommands::newRecordInGallonsStoresLitres()
{
    SetDisplayUnits(1); // miles per UK gallon
    m_dialogs->answer([](QDialog* dialog) {
        typeEntry(dialog, "10", QString());
        return save(dialog);
    });
    Refuelling::mmNovyZaznamClick();
    // 10 UK gallons at 4.54609 litres each is 45.4609 litres. The stored value still compares
    // equal to 45.46, so the column holds litres, not the typed gallons.
    QCOMPARE(Scalar(db(), "SELECT litru FROM tankovani").toDouble(), 45.46);
}

// Cancelling after typing a whole entry must store no row and reload nothing.
void TestRefuellingCommands::cancelStoresNothing()
{
    m_dialogs->answer([](QDialog* dialog) {
        typeEntry(dialog, "40", QString());
        in<QPushButton>(dialog, "btZrusit")->click();
        return dialog->result();
    });
    Refuelling::mmNovyZaznamClick();
    QCOMPARE(count("tankovani"), 0);
    QCOMPARE(m_main->listReloads, 0);
}

// A database exception raised by a BEFORE INSERT trigger makes every insert into tankovani fail.
void TestRefuellingCommands::failedWriteKeepsTheWindowOpen()
{
    Exec(db(), QStringLiteral("CREATE EXCEPTION refused 'refused'"));
    Exec(db(), QStringLiteral(
                   "CREATE TRIGGER refuse_all FOR tankovani BEFORE INSERT AS BEGIN EXCEPTION refused; END"));
    bool stayedOpen = false;
    QString kept;
    // Records whether the window survived the failed save and whether the typed note was kept. It
    // then cancels, so the command can return.
    m_dialogs->answer([&](QDialog* dialog) {
        typeEntry(dialog, "40", "it's");
        save(dialog);
        stayedOpen = dialog->isVisible();
        kept = field(dialog, "moPoznamky")->text();
        in<QPushButton>(dialog, "btZrusit")->click();
        return dialog->result();
    });
    Refuelling::mmNovyZaznamClick();
    QVERIFY(stayedOpen);
    QCOMPARE(kept, QStringLiteral("it's"));
    // Two shown dialogs: the window, then the error box. Its text only starts with CantSaveData,
    // because more text follows.
    QCOMPARE(m_dialogs->shown.size(), 2); // the window, then the error
    QVERIFY(m_dialogs->shown.last().text.startsWith(Preloz("Dialogs", "CantSaveData")));
    QCOMPARE(count("tankovani"), 0);
    QCOMPARE(m_main->listReloads, 0);
}

// The three ways into the window: a new entry, an edit of one row, and an edit of all three rows.
void TestRefuellingCommands::stoppedSaveStoresNothing_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("new") << "new";
    QTest::newRow("edit") << "edit";
    QTest::newRow("several") << "several";
}

// Cancel of the save's progress: once half of the rows are written, or, for one refuelling, before
// its commit. Nothing is stored, nothing is said, and the window stays open with what was typed.
void TestRefuellingCommands::stoppedSaveStoresNothing()
{
    QFETCH(QString, mode);
    QList<int> ids;
    // Gives 2021-03-01, 03-05 and 03-09 with readings 10000, 10300 and 10600; for example, i = 2
    // gives the 9th and 10600.
    for (int i = 0; i < 3; ++i)
        ids << Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 1 + 4 * i), 10000 + 300 * i, 30, 1.5});
    // A snapshot of the columns the window can change, ordered by id so that two snapshots compare
    // row by row.
    const auto stored = [this] {
        return Rows(db(), "SELECT id, tachometr, poznamky, pumpa FROM tankovani ORDER BY id");
    };
    const QList<QVariantMap> before = stored();
    m_main->focusedRefuelling = ids.first();
    // Only the several mode selects all three rows. The other modes select the first row alone,
    // which is focused in every mode.
    m_main->selectedRefuellings = mode == QLatin1String("several") ? ids : QList<int>{ids.first()};

    bool stayedOpen = false;
    QString kept;
    m_dialogs->answer([&](QDialog* dialog) {
        // Reading 11000 is above the last stored reading of 10600. The single shown dialog
        // confirms that no check objects, so the save reaches its write.
        if (mode == QLatin1String("new")) {
            typeEntry(dialog, "40", "typed");
            field(dialog, "ledTachometr")->setText("11000");
        } else {
            field(dialog, "moPoznamky")->setText("typed");
        }
        // Changing the pump gives every mode a column to write, including the several edit.
        in<QComboBox>(dialog, "cboPumpa")->setCurrentIndex(1);
        save(dialog);
        stayedOpen = dialog->isVisible();
        kept = field(dialog, "moPoznamky")->text();
        in<QPushButton>(dialog, "btZrusit")->click();
        return dialog->result();
    });
    // A negative fraction stops the save at once; this is the single-refuelling case in the
    // comment above. A fraction of 0.5 or more stops the several edit after some rows are written.
    // The unchanged snapshot then shows that those rows are not kept.
    const LongWorkRecord progress([] {
        if (LongOperation::fraction() < 0 || LongOperation::fraction() >= 0.5)
            LongOperation::requestStop();
    });
    if (mode == QLatin1String("new"))
        Refuelling::mmNovyZaznamClick();
    else
        Refuelling::mmUpravitZaznamClick();

    QVERIFY(stayedOpen);
    QCOMPARE(kept, QStringLiteral("typed"));
    QCOMPARE(m_dialogs->shown.size(), 1); // the window alone
    // The progress's first text is the SavingData translation.
    QCOMPARE(progress.texts().value(0), Preloz("Dialogs", "SavingData"));
    QCOMPARE(stored(), before);
    QCOMPARE(m_main->listReloads, 0);
}

// Five ways an entry can end, and whether the remembered values should change.
void TestRefuellingCommands::rememberedOnlyOnceStored_data()
{
    QTest::addColumn<QString>("end"); // how the entry ends
    QTest::addColumn<bool>("stored");

    QTest::newRow("saved") << "saved" << true;
    QTest::newRow("refused by the neighbours") << "refused" << false;
    QTest::newRow("write failed") << "failed" << false;
    QTest::newRow("save stopped") << "stopped" << false;
    QTest::newRow("cancelled") << "cancelled" << false;
}

// The date, odometer, exchange rate and note that the window offers as the last used ones are
// those of the last refuelling stored: an entry that the checks refuse, whose write fails or is
// stopped, or that is cancelled leaves them as they were. Typed as a user types it.
void TestRefuellingCommands::rememberedOnlyOnceStored()
{
    QFETCH(QString, end);
    QFETCH(bool, stored);
    // The stored neighbours are 1 March at 10000 and 10 March at 10500.
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 1), 10000, 30, 1.5});
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 10), 10500, 30, 1.5});
    Ini& ini = m_env->settings();
    // Seeds the remembered values: 1 March, reading 10000, rate 20 and the note Town.
    QVERIFY(Refuelling::RememberEntry(ini, QDate(2021, 3, 1), 10000, 20, QStringLiteral("Town")));
    // The date as ISO text, the odometer, the raw rate string, then the list of remembered notes.
    // This gives four strings before a save and five after one.
    const auto remembered = [&ini] {
        return QStringList{Refuelling::LastUsedDate(ini, QDate()).toString(Qt::ISODate),
                           Refuelling::LastUsedOdometer(ini),
                           ini.ReadString("tankovani", "naposledy-kurz", "")} +
               Refuelling::RememberedNotes(ini);
    };
    const QStringList before = remembered();
    QCOMPARE(before, (QStringList{"2021-03-01", "10000", "20", "Town"}));
    // The same refusing trigger as in failedWriteKeepsTheWindowOpen.
    if (end == QLatin1String("failed")) {
        Exec(db(), QStringLiteral("CREATE EXCEPTION refused 'refused'"));
        Exec(db(), QStringLiteral("CREATE TRIGGER refuse_all FOR tankovani BEFORE INSERT AS BEGIN "
                                  "EXCEPTION refused; END"));
    }
    // In the stopped case, each progress report asks to stop.
    const LongWorkRecord progress([&end] {
        if (end == QLatin1String("stopped"))
            LongOperation::requestStop();
    });

    bool stayedOpen = false;
    m_dialogs->answer([&](QDialog* dialog) {
        // A rate typed while the prices are blank, so leaving it converts nothing.
        KeyClick(in<QCheckBox>(dialog, "cbCiziMena"), Qt::Key_Space);
        KeyClick(field(dialog, "ledKurz"), Qt::Key_End);
        KeyClick(field(dialog, "ledKurz"), Qt::Key_Home, Qt::ShiftModifier);
        KeyClicks(field(dialog, "ledKurz"), "25");
        KeyClick(in<QCheckBox>(dialog, "cbCiziMena"), Qt::Key_Space);
        // Below the next refuelling's reading, dated after it, where the neighbours refuse it.
        KeyClicks(field(dialog, "ledTachometr"), end == QLatin1String("refused") ? "10200" : "10800");
        KeyClicks(field(dialog, "ledCena"), "60");
        KeyClicks(field(dialog, "ledLitru"), "40");
        KeyClicks(field(dialog, "moPoznamky"), "Highway"); // leaving the volume computes 1.5
        if (end != QLatin1String("cancelled")) {
            // Return saves the entry. If the window is still visible afterwards, the save did not
            // go through.
            KeyClick(field(dialog, "moPoznamky"), Qt::Key_Return);
            stayedOpen = dialog->isVisible();
        }
        // Escape closes any window that is still open, so the command returns for every ending.
        if (dialog->isVisible())
            KeyClick(field(dialog, "moPoznamky"), Qt::Key_Escape);
        return dialog->result();
    });
    Refuelling::mmNovyZaznamClick();

    // Only refused, failed and stopped leave the window open. A saved entry closes it, and a
    // cancelled one never pressed Return.
    QCOMPARE(stayedOpen, !stored && end != QLatin1String("cancelled"));
    // Only the text before the message's first % placeholder is compared, since the rest is filled
    // in with values.
    if (end == QLatin1String("refused"))
        QVERIFY(m_dialogs->shown.value(1).text.startsWith(
            Preloz("Dialogs", "dlgRefOdometerDateExcluded").section(QLatin1Char('%'), 0, 0)));
    // The typed refuelling is stored as the third row only when it saved.
    QCOMPARE(count("tankovani"), stored ? 3 : 2);
    if (stored)
        QCOMPARE(remembered(), (QStringList{"2021-03-15", "10800", "25", "Town", "Highway"}));
    else
        QCOMPARE(remembered(), before);
}

void TestRefuellingCommands::editRecord()
{
    const int id = Fixture::AddRefuelling(
        m_vehicle, {QDate(2021, 3, 10), 10500, 40, 1.5, QStringLiteral("a"), QStringLiteral("it's")});
    m_main->focusedRefuelling = id;
    m_main->selectedRefuellings = {id};
    QStringList shown;
    m_dialogs->answer([&shown](QDialog* dialog) {
        shown << field(dialog, "ledTachometr")->text() << field(dialog, "ledLitru")->text()
              << field(dialog, "ledCena")->text() << field(dialog, "ledRidic")->text()
              << field(dialog, "moPoznamky")->text()
              << (in<QCheckBox>(dialog, "cbPlna")->isChecked() ? "full" : "partial")
              << (field(dialog, "ledBody")->isEnabled() ? "points" : "no points");
        field(dialog, "moPoznamky")->setText("it's ok");
        return save(dialog);
    });
    Refuelling::mmUpravitZaznamClick();
    QCOMPARE(m_dialogs->shown.value(0).caption, QStringLiteral("Edit refuelling"));
    // The window shows the reading, the volume with two decimals, the price 40 × 1.5 = 60, an
    // empty driver, the note, a full tank, and a points field that is disabled on edit.
    QCOMPARE(shown, (QStringList{"10500", "40.00", "60", "", "it's", "full", "no points"}));
    QCOMPARE(RefuellingColumn(id, "poznamky").toString(), QStringLiteral("it's ok"));
    // Only the note was edited, so the other columns must keep their stored values.
    QVERIFY(RefuellingColumn(id, "rid").isNull());
    QCOMPARE(RefuellingColumn(id, "plna").toString().trimmed(), QStringLiteral("p"));
    QCOMPARE(RefuellingColumn(id, "tachometr").toInt(), 10500);
    QCOMPARE(RefuellingColumn(id, "litru").toDouble(), 40.0);
    QCOMPARE(m_main->listReloads, 1);
}

// The odometer column holds 32-bit readings; a stored one of eight digits shows whole and its
// edit is saved whole.
void TestRefuellingCommands::editReadingAboveSevenDigits()
{
    // An earlier refuelling with a lower eight-digit reading gives the edited one a neighbour
    // below it.
    Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 1), 12345000, 40, 1.5});
    const int id = Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 10), 12345678, 40, 1.5});
    m_main->focusedRefuelling = id;
    m_main->selectedRefuellings = {id};
    QString shown;
    m_dialogs->answer([&shown](QDialog* dialog) {
        QLineEdit* odometer = field(dialog, "ledTachometr");
        shown = odometer->text();
        // End, Backspace, then 9 turns 12345678 into 12345679.
        KeyClick(odometer, Qt::Key_End);
        KeyClick(odometer, Qt::Key_Backspace);
        KeyClicks(odometer, QStringLiteral("9"));
        return save(dialog);
    });
    Refuelling::mmUpravitZaznamClick();
    QCOMPARE(shown, QStringLiteral("12345678"));
    // No check message follows the window.
    QCOMPARE(m_dialogs->shown.size(), 1); // no check objected
    QCOMPARE(RefuellingColumn(id, "tachometr").toInt(), 12345679);
}

void TestRefuellingCommands::multipleEditOfThreeRowsChangesOneColumn()
{
    // Only the first row gets this driver, so rid differs between the selected rows.
    const int driver = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novák"));
    QList<int> ids;
    ids << Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 1), 10000, 40, 1.5, "p", "first", driver});
    ids << Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 5), 10300, 30, 1.5, "n", "it's second"});
    ids << Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 9), 10600, 35, 1.5, "p", ""});
    // Not selected, so this row must come through the edit unchanged.
    const int other = Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 12), 10900, 35, 1.5, "p", "other"});
    m_main->focusedRefuelling = ids.first();
    m_main->selectedRefuellings = ids;
    const QString columns =
        "zpusob_platby, phm, pumpa, misto_jizdy, rid, poznamky, plna, tachometr, litru, datum";
    // The id is bound as a parameter, and only the column list is pasted into the SQL.
    const auto rowOf = [&](int id) {
        return Rows(db(), QStringLiteral("SELECT %1 FROM tankovani WHERE id = ?").arg(columns), {id})
            .value(0);
    };
    QList<QVariantMap> before;
    for (const int id : ids)
        before << rowOf(id);
    const QVariantMap otherBefore = rowOf(other);
    // The second name in the petrol station code list.
    const QString station = ReadCodeListNames(db(), CodeList::PetrolStations).value(1);

    m_dialogs->answer([station](QDialog* dialog) {
        // The rows' full flags are p, n, p, so the checkbox must open partially checked and the
        // pump combo at its first entry. Otherwise the answer rejects without saving and the
        // checks below fail.
        if (in<QCheckBox>(dialog, "cbPlna")->checkState() != Qt::PartiallyChecked ||
            in<QComboBox>(dialog, "cboPumpa")->currentIndex() != 0)
            return int(QDialog::Rejected);
        // The pump is chosen by its text, and its id is looked up by the same name further down.
        in<QComboBox>(dialog, "cboPumpa")->setCurrentText(station);
        return save(dialog);
    });
    Refuelling::mmUpravitZaznamClick();

    QCOMPARE(m_dialogs->shown.value(0).caption, QStringLiteral("Edit several refuellings"));
    const QVariant stationId = FindCodeListId(db(), CodeList::PetrolStations, station);
    for (int i = 0; i < 3; ++i) {
        // Each row must equal its earlier self except for PUMPA. ChangedColumns must name no
        // differing column.
        QVariantMap expected = before[i];
        expected["PUMPA"] = stationId;
        QCOMPARE(Fixture::ChangedColumns(rowOf(ids[i]), expected), QStringList());
    }
    QCOMPARE(rowOf(other), otherBefore);
    // One reload for the whole three-row edit.
    QCOMPARE(m_main->listReloads, 1);
}

// answer is the button given to the question box; it goes unused when no question is asked.
void TestRefuellingCommands::deleteOnlyTheFocusedRow_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");

    QTest::newRow("asked, yes") << true << int(ResultYes) << true;
    QTest::newRow("asked, no") << true << int(ResultNo) << false;
    QTest::newRow("not asked") << false << 0 << true;
}

void TestRefuellingCommands::deleteOnlyTheFocusedRow()
{
    QFETCH(bool, confirm);
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    m_env->settings().WriteBool("obecne", "PotvrzovatSmazani", confirm);
    QList<int> ids;
    // Three rows on 1, 2 and 3 March with readings 10000, 10100 and 10200.
    for (int i = 0; i < 3; ++i)
        ids << Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 1 + i), 10000 + 100 * i, 30});
    // A points row that no delete here may remove.
    Fixture::AddPoints(25);
    // All three rows are selected, but only the focused middle row may go.
    m_main->selectedRefuellings = ids;
    m_main->focusedRefuelling = ids[1];
    // An answer is scripted only when the question will be asked.
    if (confirm)
        m_dialogs->answer(answer);
    Refuelling::mmSmazatZaznamClick();

    QCOMPARE(m_dialogs->shown.size(), confirm ? 1 : 0);
    if (confirm) {
        QCOMPARE(m_dialogs->shown.first().className, QStringLiteral("TfmAnoNe"));
        QCOMPARE(m_dialogs->shown.first().caption, Preloz("Dialogs", "ConfirmRecordDeletion"));
    }
    // For a deleted id, RefuellingColumn gives an invalid QVariant.
    QCOMPARE(RefuellingColumn(ids[1], "id").isValid(), !deleted);
    QCOMPARE(count("tankovani"), deleted ? 2 : 3);
    QCOMPARE(count("body"), 1);
    // The list reloads only when a row went.
    QCOMPARE(m_main->listReloads, deleted ? 1 : 0);
}

void TestRefuellingCommands::withoutAVehicleOnlyTheNotice_data()
{
    // An index into the array of command names built below.
    QTest::addColumn<int>("command");
    QTest::newRow("new") << 0;
    QTest::newRow("edit") << 1;
    QTest::newRow("delete") << 2;
}

void TestRefuellingCommands::withoutAVehicleOnlyTheNotice()
{
    QFETCH(int, command);
    const int id = Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 1), 10000, 30});
    // -1 means no vehicle is chosen.
    m_main->vehicleIndex = -1;
    m_main->focusedRefuelling = id;
    m_main->selectedRefuellings = {id};
    // With no question to ask, only the vehicle check can keep the delete from going straight
    // through.
    m_env->settings().WriteBool("obecne", "PotvrzovatSmazani", false);
    // The commands as the program registers them: the registry asks for the vehicle first.
    Commands::clearForTesting();
    Refuelling::registerCommands();
    // The guard clears the registry even when a check returns early.
    const auto unregister = qScopeGuard([] { Commands::clearForTesting(); });
    const QString commands[] = {Commands::mmNovyZaznam, Commands::mmUpravitZaznam, Commands::mmSmazatZaznam};
    // run reports true, yet only the notice is shown.
    QVERIFY(Commands::run(commands[command]));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().className, QStringLiteral("TfmNevybranoVozidlo"));
    QCOMPARE(count("tankovani"), 1);
    QCOMPARE(m_main->listReloads, 0);
}

// tank and suspicious say whether the reload must use the tank-volume or the suspicious-values
// check mode.
void TestRefuellingCommands::reloadKeepsTheListsMode_data()
{
    QTest::addColumn<MainListMode>("mode");
    QTest::addColumn<bool>("tank");
    QTest::addColumn<bool>("suspicious");

    QTest::newRow("normal") << MainListMode::Normal << false << false;
    QTest::newRow("tank check") << MainListMode::TankVolumeCheck << true << false;
    QTest::newRow("suspicious") << MainListMode::SuspiciousCheck << false << true;
    // For a filtered list, only the absence of both check modes is tested.
    QTest::newRow("filtered comes back normal") << MainListMode::Filtered << false << false;
}

void TestRefuellingCommands::reloadKeepsTheListsMode()
{
    QFETCH(MainListMode, mode);
    m_main->listMode = mode;
    m_env->settings().WriteBool("obecne", "PotvrzovatSmazani", false);
    const int id = Fixture::AddRefuelling(m_vehicle, {QDate(2021, 3, 1), 10000, 30});
    m_main->focusedRefuelling = id;
    m_main->selectedRefuellings = {id};
    // A delete without a question gives exactly one reload to inspect.
    Refuelling::mmSmazatZaznamClick();
    QCOMPARE(m_main->reloads.size(), 1);
    // Each check-mode flag is compared with the reload's mode.
    QTEST(m_main->reloads.first() == MainListMode::TankVolumeCheck, "tank");
    QTEST(m_main->reloads.first() == MainListMode::SuspiciousCheck, "suspicious");
}

// Each of the three commands must be enabled while the window is connected and disabled once it is
// not. connected is put back before the next name.
void TestRefuellingCommands::registeredWhileConnected()
{
    Commands::clearForTesting();
    Refuelling::registerCommands();
    for (const QString& name :
         {Commands::mmNovyZaznam, Commands::mmUpravitZaznam, Commands::mmSmazatZaznam}) {
        QVERIFY2(Commands::enabled(name), qPrintable(name));
        m_main->connected = false;
        QVERIFY2(!Commands::enabled(name), qPrintable(name));
        m_main->connected = true;
    }
    // Clears the registry so later tests start with no commands.
    Commands::clearForTesting();
}

QTEST_MAIN(TestRefuellingCommands)
#include "test_refuelling_commands.moc"
