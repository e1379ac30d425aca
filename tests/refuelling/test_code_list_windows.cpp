// The windows of the petrol stations, fuel names and fidelity points, shown offscreen and driven
// by their controls' names on a real database, with scripted message boxes and a fake main
// window; and the commands that open them.

#include <memory>

#include <QCollator>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "FakeMainWindow.h"
#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/MessageBoxes.h"
#include "core/TextAid.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/TfmPaliva.h"
#include "refuelling/TfmPumpy.h"

namespace
{

// The main window, which also tells how the main list was reloaded.
class RecordingMainWindow : public FakeMainWindow
{
public:
    // Calls the base first, so the fake main window still does its own work, then records the pair
    // of flags, so commandsOpenTheWindows can compare the order and kind of main-list reloads
    // against a string such as "01,10".
    void AktualizujSeznamVST(bool OveritNadrz, bool PodezreleSpotreby) override
    {
        FakeMainWindow::AktualizujSeznamVST(OveritNadrz, PodezreleSpotreby);
        reloads << QPair<bool, bool>(OveritNadrz, PodezreleSpotreby);
    }
    // One entry per reload, in call order: first is OveritNadrz, second PodezreleSpotreby. It
    // starts empty for each test because init builds a fresh main window.
    QList<QPair<bool, bool>> reloads;
};

// The names of one code-list window.
struct NameList {
    // The database table holding the names, read back by storedNames and touched directly by the
    // tests through SQL built with arg.
    QString table;
    // Object names point at string literals, so they stay valid after the NameList goes out of
    // scope; openNameList copies them into m_list and m_nameEdit for the child lookups.
    const char* list;
    const char* name;
    // Keys passed to Preloz, so the tests compare against the translated texts rather than fixed
    // strings.
    LangKey caption;
    LangKey label;
    LangKey exists;
};

// Only "stations" selects the petrol stations; every other kind, not just "fuels", falls through
// to the fuel names.
NameList nameList(const QString& kind)
{
    if (kind == QLatin1String("stations"))
        return {QStringLiteral("pumpy"),
                "lvPumpy",
                "ledNazevPumpy",
                LangKey{"Dialogs", "dlgPSCaption"},
                LangKey{"Dialogs", "dlgPSPetrolStation"},
                LangKey{"Dialogs", "dlgPSPSExists"}};
    // The fuel-name window's table, controls and texts.
    return {QStringLiteral("nazvy_paliv"),
            "lvPaliva",
            "ledNazevPaliva",
            LangKey{"Dialogs", "dlgFlsCaption"},
            LangKey{"Dialogs", "dlgFlsFuelName"},
            LangKey{"Dialogs", "dlgFlsFuelExists"}};
}

} // namespace

// Each test slot runs between init and cleanup, so every test gets its own environment, newly
// created database, scripted message boxes and recording main window.
class TestCodeListWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void nameListOpens_data();
    void nameListOpens();
    void nameListAddsEditsAndRenames_data();
    void nameListAddsEditsAndRenames();
    void nameListRefusesADuplicate_data();
    void nameListRefusesADuplicate();
    void blankNameSavesNothing_data();
    void blankNameSavesNothing();
    void nameListDeletion_data();
    void nameListDeletion();
    void refusedDeletion_data();
    void refusedDeletion();
    void delKey_data();
    void delKey();
    void failedSaveKeepsTheFields();
    void escCloses();

    void commandsOpenTheWindows_data();
    void commandsOpenTheWindows();

private:
    void open(QDialog* window);
    void openNameList(const QString& kind);
    template <typename T = QWidget> T* child(const char* name) const
    {
        T* widget = m_window->findChild<T*>(QLatin1String(name));
        if (!widget)
            qFatal("no %s", name);
        return widget;
    }
    QTreeWidget* list() const { return child<QTreeWidget>(m_list); }
    QLineEdit* nameEdit() const { return child<QLineEdit>(m_nameEdit); }
    QStringList shownNames() const;
    void select(const QString& text);
    void doubleClick(const QString& text);
    void click(const char* button) { child<QAbstractButton>(button)->click(); }
    QStringList storedNames(const QString& table);
    NameListWindow* nameListWindow() const { return static_cast<NameListWindow*>(m_window.get()); }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordingMainWindow> m_main;
    std::unique_ptr<QDialog> m_window;
    const char* m_list = "";
    const char* m_nameEdit = "";
};

void TestCodeListWindows::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_main = std::make_unique<RecordingMainWindow>();
    // Commands check this flag to decide whether they are enabled, as commandsOpenTheWindows shows
    // by toggling it.
    m_main->connected = true;
    // English (US) is the default locale so the collator sorts as nameListOpens expects and a date
    // formats as "3/4/2021" in refusedDeletion.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString path = m_env->dataFolder() + QStringLiteral("codelists.fdb");
    // A newly installed database per test keeps rows added by one test from reaching the next.
    InstallNewDatabase(path);
    Database::main().open(ParamsFor(path));
}

// The window is destroyed first, while its database is still open; then the database is closed,
// registered commands are dropped, the list mode returns to ' ' and the locale returns to C. Only
// after that are the objects made in init released.
void TestCodeListWindows::cleanup()
{
    m_window.reset();
    Database::main().close();
    Commands::clearForTesting();
    appContext().MainListMode = QLatin1Char(' ');
    QLocale::setDefault(QLocale::c());
    m_main.reset();
    m_dialogs.reset();
    m_env.reset();
}

// Takes ownership of the window, destroying any previous one, and waits until it is active so
// later key clicks and focus checks reach it.
void TestCodeListWindows::open(QDialog* window)
{
    m_window.reset(window);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// The object names are set before the window is created, so list() and nameEdit() find the
// controls of the kind just opened.
void TestCodeListWindows::openNameList(const QString& kind)
{
    const NameList n = nameList(kind);
    m_list = n.list;
    m_nameEdit = n.name;
    if (kind == QLatin1String("stations"))
        open(new TfmPumpy);
    else
        open(new TfmPaliva);
}

// Texts of column 0 in display order, so a comparison also checks how the window sorted them.
QStringList TestCodeListWindows::shownNames() const
{
    QStringList out;
    for (int i = 0; i < list()->topLevelItemCount(); ++i)
        out << list()->topLevelItem(i)->text(0);
    return out;
}

// Requires exactly one row with that exact text and makes it current without any mouse event.
void TestCodeListWindows::select(const QString& text)
{
    const QList<QTreeWidgetItem*> items = list()->findItems(text, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    list()->setCurrentItem(items.first());
}

// Clicks at the centre of the row in viewport coordinates, then double-clicks there, as a real
// mouse would; the row must exist, since first() is taken unchecked.
void TestCodeListWindows::doubleClick(const QString& text)
{
    const QRect row = list()->visualItemRect(list()->findItems(text, Qt::MatchExactly).first());
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, row.center());
}

// Ordered by id, so the row added last is last; nameListAddsEditsAndRenames relies on that through
// last().
QStringList TestCodeListWindows::storedNames(const QString& table)
{
    QStringList out;
    QSqlQuery query = Exec(Database::main(), QStringLiteral("SELECT nazev FROM %1 ORDER BY id").arg(table));
    while (query.next())
        out << query.value(0).toString();
    return out;
}

// The two kinds; several other _data functions reuse these rows.
void TestCodeListWindows::nameListOpens_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("stations") << "stations";
    QTest::newRow("fuels") << "fuels";
}

void TestCodeListWindows::nameListOpens()
{
    QFETCH(QString, kind);
    const NameList n = nameList(kind);
    // Renaming row 1 to a lowercase name that should collate last checks that the list is sorted
    // by name, not by id.
    Exec(Database::main(), QStringLiteral("UPDATE %1 SET nazev = 'zulu' WHERE id = 1").arg(n.table));
    openNameList(kind);

    QCOMPARE(m_window->objectName(), kind == QLatin1String("stations") ? "fmPumpy" : "fmPaliva");
    QCOMPARE(m_window->windowTitle(), Preloz(n.caption));
    QCOMPARE(child<QLabel>(kind == QLatin1String("stations") ? "lblNazevPumpy" : "lblNazevPaliva")->text(),
             Preloz(n.label));
    QCOMPARE(list()->headerItem()->text(0), Preloz("Other", "colName"));
    QCOMPARE(list()->columnWidth(0), 220);
    QCOMPARE(nameEdit()->maxLength(), 50);
    QCOMPARE(child<QPushButton>("btSmazat")->text(), Preloz("Buttons", "Delete"));
    // Sorted by the locale, with the letter case counting.
    QStringList expected = storedNames(n.table);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    std::sort(expected.begin(), expected.end(), collator);
    QCOMPARE(shownNames(), expected);
    QCOMPARE(shownNames().last(), QStringLiteral("zulu"));
    // idupr holds the id of the row being edited and is 0 when no row is being edited.
    QCOMPARE(nameListWindow()->idupr, 0);
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestCodeListWindows::nameListAddsEditsAndRenames_data()
{
    nameListOpens_data();
}

// Adds a row with Return, opens it by double click, renames it with Save, and checks that each
// step clears or keeps the fields and the edited id.
void TestCodeListWindows::nameListAddsEditsAndRenames()
{
    QFETCH(QString, kind);
    const NameList n = nameList(kind);
    const bool stations = kind == QLatin1String("stations");
    openNameList(kind);
    const int rows = storedNames(n.table).size();

    // Enter saves wherever the focus is: a new row, as typed.
    nameEdit()->setText(QStringLiteral("Alpha "));
    if (stations)
        child<QPlainTextEdit>("moPoznamka")->setPlainText(QStringLiteral("by the lake"));
    // Return is pressed in the name field, and the check below shows it saved the row.
    QTest::keyClick(nameEdit(), Qt::Key_Return);
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(storedNames(n.table).size(), rows + 1);
    QCOMPARE(storedNames(n.table).last(), QStringLiteral("Alpha "));
    QVERIFY(shownNames().contains(QStringLiteral("Alpha ")));
    // After a save the fields are cleared, ready for the next entry.
    QVERIFY(nameEdit()->text().isEmpty());
    if (stations)
        QVERIFY(child<QPlainTextEdit>("moPoznamka")->toPlainText().isEmpty());

    // A double click edits; Save renames the row, also to its own name in another case.
    doubleClick(QStringLiteral("Alpha "));
    // The row just added has the highest id, so it is the one the double click should be editing.
    const int id = Scalar(Database::main(), QStringLiteral("SELECT MAX(id) FROM %1").arg(n.table)).toInt();
    QCOMPARE(nameListWindow()->idupr, id);
    QCOMPARE(nameEdit()->text(), QStringLiteral("Alpha "));
    QCOMPARE(m_window->focusWidget(), nameEdit());
    if (stations)
        QCOMPARE(child<QPlainTextEdit>("moPoznamka")->toPlainText(), QStringLiteral("by the lake"));
    // "ALPHA" differs from the edited row's own name only in case and the trailing space. The save
    // must succeed, whereas nameListRefusesADuplicate shows "aLPHA" is refused against another
    // row.
    nameEdit()->setText(QStringLiteral("ALPHA"));
    click("btUlozit");
    QVERIFY(m_dialogs->shown.isEmpty());
    // The count stays rows + 1, so Save renamed the row rather than adding one.
    QCOMPARE(storedNames(n.table).size(), rows + 1);
    QCOMPARE(storedNames(n.table).last(), QStringLiteral("ALPHA"));
    QVERIFY(shownNames().contains(QStringLiteral("ALPHA")));
    QCOMPARE(nameListWindow()->idupr, 0);
    if (stations)
        QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT poznamky FROM pumpy WHERE id = ?"), {id}),
                 QVariant("by the lake"));
}

void TestCodeListWindows::nameListRefusesADuplicate_data()
{
    QTest::addColumn<QString>("kind");
    // True makes the test double-click "Other" first, so the duplicate arises from a rename rather
    // than a new row.
    QTest::addColumn<bool>("editing"); // another row is being edited
    QTest::newRow("stations: new") << "stations" << false;
    QTest::newRow("stations: renamed") << "stations" << true;
    QTest::newRow("fuels: new") << "fuels" << false;
    QTest::newRow("fuels: renamed") << "fuels" << true;
}

void TestCodeListWindows::nameListRefusesADuplicate()
{
    QFETCH(QString, kind);
    QFETCH(bool, editing);
    const NameList n = nameList(kind);
    Fixture::AddName(n.table, QStringLiteral("Alpha"));
    const int other = Fixture::AddName(n.table, QStringLiteral("Other"));
    openNameList(kind);
    const QStringList before = storedNames(n.table);
    if (editing)
        doubleClick(QStringLiteral("Other"));
    nameEdit()->setText(QStringLiteral("aLPHA"));
    // Focus is moved away from the name field, so the later check proves the window puts the focus
    // back after the error.
    list()->setFocus();
    click("btUlozit");

    // Exactly one message, the kind's "exists" text, shown as a TfmError box.
    QCOMPARE(m_dialogs->texts(), QStringList{Preloz(n.exists)});
    QCOMPARE(m_dialogs->shown.first().className, QStringLiteral("TfmError"));
    QCOMPARE(storedNames(n.table), before);
    QCOMPARE(nameEdit()->text(), QStringLiteral("aLPHA"));
    QCOMPARE(m_window->focusWidget(), nameEdit());
    // A refused rename keeps the edit of "Other"; a refused new row leaves no edit.
    QCOMPARE(nameListWindow()->idupr, editing ? other : 0);
    // The refusal leaves no transaction open on the program's connection.
    QVERIFY(!Database::main().inTransaction());
}

void TestCodeListWindows::blankNameSavesNothing_data()
{
    nameListOpens_data();
}

// Both an empty name and one of spaces are tried, each with Return and with Save; none may store a
// row, show a message or close the window.
void TestCodeListWindows::blankNameSavesNothing()
{
    QFETCH(QString, kind);
    const NameList n = nameList(kind);
    openNameList(kind);
    const QStringList before = storedNames(n.table);
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        nameEdit()->setText(blank);
        QTest::keyClick(nameEdit(), Qt::Key_Return);
        click("btUlozit");
    }
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(storedNames(n.table), before);
    QVERIFY(m_window->isVisible());
}

void TestCodeListWindows::nameListDeletion_data()
{
    QTest::addColumn<QString>("kind");
    // Written to the settings as the confirmation switch before the window is opened.
    QTest::addColumn<bool>("confirm"); // [obecne] PotvrzovatSmazani
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");

    for (const char* kind : {"stations", "fuels"}) {
        QTest::addRow("%s: asked, Yes", kind) << kind << true << int(ResultYes) << true;
        QTest::addRow("%s: asked, No", kind) << kind << true << int(ResultNo) << false;
        // When not asked, the answer value is unused and the row must be deleted.
        QTest::addRow("%s: not asked", kind) << kind << false << 0 << true;
    }
}

void TestCodeListWindows::nameListDeletion()
{
    QFETCH(QString, kind);
    QFETCH(bool, confirm);
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    const NameList n = nameList(kind);
    m_env->settings().WriteBool("obecne", "PotvrzovatSmazani", confirm);
    const int id = Fixture::AddName(n.table, QStringLiteral("Gone"));
    openNameList(kind);
    doubleClick(QStringLiteral("Gone"));
    // Scripts what the confirmation box returns; with no confirmation nothing is scripted, and the
    // size check below shows no box appeared.
    if (confirm)
        m_dialogs->answer(answer);
    click("btSmazat");

    QCOMPARE(m_dialogs->shown.size(), confirm ? 1 : 0);
    if (confirm) {
        QCOMPARE(m_dialogs->shown[0].className, QStringLiteral("TfmAnoNe"));
        QCOMPARE(m_dialogs->shown[0].caption, Preloz("Dialogs", "ConfirmRecordDeletion"));
        QCOMPARE(m_dialogs->shown[0].text, Preloz("Dialogs", "DeleteRecordQuestion"));
    }
    QCOMPARE(storedNames(n.table).contains(QStringLiteral("Gone")), !deleted);
    QCOMPARE(shownNames().contains(QStringLiteral("Gone")), !deleted);
    // No keeps the edit; a deletion ends it.
    QCOMPARE(nameListWindow()->idupr, deleted ? 0 : id);
}

void TestCodeListWindows::refusedDeletion_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("row"); // "default" or "used"
    QTest::addColumn<QString>("message");
    QTest::newRow("default station") << "stations"
                                     << "default"
                                     << "dlgPSCantDelDefPS";
    QTest::newRow("used station") << "stations"
                                  << "used"
                                  << "dlgPSCantDelUsedPS";
    QTest::newRow("default fuel") << "fuels"
                                  << "default"
                                  << "dlgFlsCantDelDefFuel";
    QTest::newRow("used fuel") << "fuels"
                               << "used"
                               << "dlgFlsCantDelUsedFuel";
}

void TestCodeListWindows::refusedDeletion()
{
    QFETCH(QString, kind);
    QFETCH(QString, row);
    QFETCH(QString, message);
    const NameList n = nameList(kind);
    const bool stations = kind == QLatin1String("stations");
    // The rows this test treats as default ones: id 1 for stations, id 2 for fuels.
    int id = stations ? 1 : 2;
    if (row == QLatin1String("used")) {
        // A new row is added and then used by one refuelling of a new vehicle, so it counts as
        // used.
        id = Fixture::AddName(n.table, QStringLiteral("Used"));
        Fixture::Refuel refuel{QDate(2021, 3, 4), 1000, 40};
        (stations ? refuel.station : refuel.fuel) = id;
        Fixture::AddRefuelling(Fixture::AddVehicle(QStringLiteral("Car")), refuel);
    }
    // The name is read from the database, so the default rows need not be known by name.
    const QString rowName =
        Scalar(Database::main(), QStringLiteral("SELECT nazev FROM %1 WHERE id = ?").arg(n.table), {id})
            .toString();
    openNameList(kind);
    const QStringList before = storedNames(n.table);
    doubleClick(rowName);
    QCOMPARE(nameListWindow()->idupr, id);
    // Yes passes the confirmation, so the deletion reaches the check that refuses it.
    m_dialogs->answer(ResultYes);
    click("btSmazat");

    // Asked first, then refused with the row's name (and for a fuel a using refuelling's date).
    QCOMPARE(m_dialogs->shown.size(), 2);
    QCOMPARE(m_dialogs->shown[0].className, QStringLiteral("TfmAnoNe"));
    QCOMPARE(m_dialogs->shown[1].className, QStringLiteral("TfmError"));
    QStringList args{rowName};
    // Only the used-fuel message takes a date: the refuelling of 4 March 2021 formatted under the
    // en_US locale gives "3/4/2021".
    if (message == QLatin1String("dlgFlsCantDelUsedFuel"))
        args << QStringLiteral("3/4/2021");
    QCOMPARE(m_dialogs->shown[1].text,
             DelphiFormat(Preloz("Dialogs", message), QVariantList(args.begin(), args.end())));
    QCOMPARE(storedNames(n.table), before);
    // The refusal ends the edit even though nothing was deleted.
    QCOMPARE(nameListWindow()->idupr, 0);

    // The next Save adds a row with the typed name; the refused one keeps its own.
    nameEdit()->setText(QStringLiteral("Fresh"));
    click("btUlozit");
    QCOMPARE(m_dialogs->shown.size(), 2);
    QCOMPARE(storedNames(n.table), before + QStringList{"Fresh"});
}

// Delete removes the current row when the list or the Save button has the focus, but not from the
// text fields, where the key edits the text; fuels have no note field, so that case exists only
// for stations.
void TestCodeListWindows::delKey_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("stations: list") << "stations"
                                    << "lvPumpy" << true;
    QTest::newRow("stations: Save button") << "stations"
                                           << "btUlozit" << true;
    QTest::newRow("stations: name field") << "stations"
                                          << "ledNazevPumpy" << false;
    QTest::newRow("stations: note") << "stations"
                                    << "moPoznamka" << false;
    QTest::newRow("fuels: list") << "fuels"
                                 << "lvPaliva" << true;
    QTest::newRow("fuels: name field") << "fuels"
                                       << "ledNazevPaliva" << false;
}

void TestCodeListWindows::delKey()
{
    QFETCH(QString, kind);
    QFETCH(QString, focus);
    QFETCH(bool, deleted);
    const NameList n = nameList(kind);
    // Confirmation is off, so Delete acts at once and any box shown would be an error.
    m_env->settings().WriteBool("obecne", "PotvrzovatSmazani", false);
    Fixture::AddName(n.table, QStringLiteral("Gone"));
    openNameList(kind);
    select(QStringLiteral("Gone"));
    QWidget* target = child(qPrintable(focus));
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Delete);

    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(storedNames(n.table).contains(QStringLiteral("Gone")), !deleted);
}

void TestCodeListWindows::failedSaveKeepsTheFields()
{
    const int id = Fixture::AddName(QStringLiteral("pumpy"), QStringLiteral("Kiosk"));
    openNameList(QStringLiteral("stations"));
    doubleClick(QStringLiteral("Kiosk"));
    nameEdit()->setText(QStringLiteral("Kiosk 2"));
    // One character over the 100 the column holds, so the database rejects the update and the
    // window takes its failure path.
    const QString note(101, QLatin1Char('n')); // the column holds 100
    child<QPlainTextEdit>("moPoznamka")->setPlainText(note);
    click("btUlozit");

    // One box, whose text starts with the "cannot save" text and ends with the "repeat or contact"
    // text; the part between is not checked.
    QCOMPARE(m_dialogs->shown.size(), 1);
    const QString text = m_dialogs->shown.first().text;
    QVERIFY2(text.startsWith(Preloz("Dialogs", "CantSaveData")), qPrintable(text));
    QVERIFY(text.endsWith(Preloz("Dialogs", "RepeatOrContactAuthor")));
    // After the failed save the typed name, the long note and the edited id are all kept, the
    // stored name is unchanged, and no transaction stays open.
    QCOMPARE(nameEdit()->text(), QStringLiteral("Kiosk 2"));
    QCOMPARE(child<QPlainTextEdit>("moPoznamka")->toPlainText(), note);
    QCOMPARE(nameListWindow()->idupr, id);
    QVERIFY(storedNames(QStringLiteral("pumpy")).contains(QStringLiteral("Kiosk")));
    QVERIFY(!Database::main().inTransaction());
}

// Escape in the name field closes the window with the result Accepted, and the unsaved text is not
// stored.
void TestCodeListWindows::escCloses()
{
    openNameList(QStringLiteral("fuels"));
    nameEdit()->setText(QStringLiteral("Unsaved"));
    QTest::keyClick(nameEdit(), Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->result(), int(QDialog::Accepted));
    QVERIFY(!storedNames(QStringLiteral("nazvy_paliv")).contains(QStringLiteral("Unsaved")));
}

void TestCodeListWindows::commandsOpenTheWindows_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("mode");     // the main list's mode before
    // Both rows expect no reload of the main list from these windows.
    QTest::addColumn<QString>("reloaded"); // how it was reloaded: "" not at all, else both flags as 0/1

    QTest::newRow("stations") << Commands::mmPumpy << "fmPumpy"
                              << " "
                              << "";
    QTest::newRow("fuels") << Commands::mmPaliva << "fmPaliva"
                           << " "
                           << "";
}

void TestCodeListWindows::commandsOpenTheWindows()
{
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(QString, mode);
    QFETCH(QString, reloaded);
    // Registered per test; cleanup clears them again.
    Refuelling::registerCommands();
    // The first character of the mode becomes the main list's mode, so the column must not be
    // empty.
    appContext().MainListMode = mode.at(0);
    // The command is enabled only while the main window reports a connection.
    m_main->connected = false;
    QVERIFY(!Commands::enabled(command));
    m_main->connected = true;
    QVERIFY(Commands::enabled(command));
    // The dialog the command shows is handed to this function, which presses Escape in it and
    // returns its result, so the command finishes without a user.
    m_dialogs->answer([](QDialog* dialog) {
        QTest::keyClick(dialog, Qt::Key_Escape);
        return dialog->result();
    });
    QVERIFY(Commands::run(command));

    // Exactly one dialog was shown, identified by its object name.
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown[0].objectName, window);
    QStringList reloads;
    // Each reload becomes two digits, OveritNadrz then PodezreleSpotreby, e.g. true,false gives
    // "10"; joined with commas, and empty when there were none.
    for (const auto& r : std::as_const(m_main->reloads))
        reloads << QStringLiteral("%1%2").arg(int(r.first)).arg(int(r.second));
    QCOMPARE(reloads.join(QLatin1Char(',')), reloaded);
    // The vehicle reloads counted by the fake main window must stay at zero as well.
    QCOMPARE(m_main->vehicleReloads, 0);
}

// Creates the application and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCodeListWindows)
#include "test_code_list_windows.moc"
