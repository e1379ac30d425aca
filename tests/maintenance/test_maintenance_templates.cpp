// Maintenance templates: the file written from a vehicle's items (keys, order, numbering, written
// afresh), the strict reader (bad values, foreign files, encodings, line ends, dates), the
// re-basing on the receiving vehicle, and the Templates menu of the maintenance window offscreen
// on a real local database: questions, the backup before the insert, one transaction, and every
// way an import stops without a trace.

#include <memory>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QStringEncoder>
#include <QTreeWidget>
#include <QtTest>

#include "LongWorkRecord.h"
#include "MaintenanceFixtures.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/FileNames.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/MessageBoxes.h"
#include "maintenance/MaintenanceTemplate.h"
#include "maintenance/TfmUdrzba.h"
#include "store/Backup.h"
#include "store/Connection.h"

using namespace Maintenance;
using namespace Mnt;

// Lets the rebase rows carry a whole TemplateItem as a data column, which addColumn and QFETCH
// need for a custom type.
Q_DECLARE_METATYPE(Maintenance::TemplateItem)

namespace
{

// Every test sets this clock in init, so today is always 14 March 2026. Date fallbacks, re-based
// dates and the backup's file name all come out fixed.
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 26, 53));
// Handed to ReadTemplate and Rebase as today. It is what unreadable dates fall back to, and what
// "made this year" counts from: 2026-03-14 plus 6 months gives 2026-09-14.
const QDate kToday = kNow.date();
// 83 three-byte characters: with ".vlu" the file name takes 253 of the 255 bytes a name may have,
// so the file exists but a save, which first writes a file named after it with a suffix, fails
// whoever runs the test.
const QString kLongName(83, QChar(0x20AC));

// Returns an empty array when the file cannot be opened, so a missing file and an empty one
// compare the same. Checks against expected content fail instead of crashing.
QByteArray readRaw(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate matters when a shorter text replaces a longer one. The helper is also used to put a
// plain file where a folder is expected, which blocks that folder.
void writeRaw(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Fetches texts under the Dialogs section by key, so the expected texts follow whatever language a
// test has set rather than fixed English wording.
QString dialogText(const char* key)
{
    return Preloz("Dialogs", key);
}

// Takes QVariants so a test can store NULL, for example QDate() for a vehicle never bought. It
// returns the id unchanged, so the call can sit inside another expression.
int setVehicle(int id, const QVariant& bought, const QVariant& made, const QVariant& odometer)
{
    Exec(Database::main(), QStringLiteral("UPDATE auta SET koupeno=?, vyrobeno=?, tachometr=? WHERE id=?"),
         {bought, made, odometer, id});
    return id;
}

} // namespace

// All tests share one real database installed once and one maintenance window reused across tests.
// init wipes items, folders and settings so no test sees another's rows, templates or backups.
class TestMaintenanceTemplates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void exportWritesKeysInOrder();
    void templateFolderThatDoesNotOpenIsTold_data();
    void templateFolderThatDoesNotOpenIsTold();
    void overwriteAskedThenWrittenAfresh_data();
    void overwriteAskedThenWrittenAfresh();
    void exportRefusals_data();
    void exportRefusals();
    void descriptionsReadBackAsWritten_data();
    void descriptionsReadBackAsWritten();
    void readerRefusesAndDecodes_data();
    void readerRefusesAndDecodes();
    void templateDates_data();
    void templateDates();
    void rebase_data();
    void rebase();
    void madeStart_data();
    void madeStart();
    void importAsksForTheFileInTheTemplatesFolder_data();
    void importAsksForTheFileInTheTemplatesFolder();
    void importRebasesInFileOrderAfterBackup();
    void importMadeThisYear();
    void exportedDatesImportUnchanged_data();
    void exportedDatesImportUnchanged();
    void importStopsWithoutTrace_data();
    void importStopsWithoutTrace();
    void failedInsertStoresNothing();
    void webPageOnlyForCzech_data();
    void webPageOnlyForCzech();

private:
    // Shows the window in browse mode on the vehicle and runs `work` while it is shown.
    void withWindow(int vehicleIndex, const std::function<void(TfmUdrzba&)>& work);
    // Declared by value, so the answer list can be copied into the window callback, which runs
    // later while the window is modal.
    void triggerImport(int vehicleIndex, const QString& file, QList<int> answers);
    // Writes raw bytes, so encodings, line ends and bad values reach the reader exactly as given.
    QString templateFile(const QByteArray& bytes);
    // Only the backups' file names, not their paths; tests compare them to an expected name or to
    // an empty list.
    QStringList backups() const;

    // Owns the data folder, the settings and the database file. It is destroyed last, after the
    // disconnect.
    std::unique_ptr<TestEnvironment> m_env;
    // Carries the names, ids, selected index and status fields that tests set before showing the
    // window and check afterwards.
    std::unique_ptr<VehicleMainWindow> m_main;
    std::unique_ptr<TfmUdrzba> m_window;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    // Template files made here lie outside the templates folder, so clearing that folder in init
    // does not remove them.
    QTemporaryDir m_files;
    // Ids in the order Car, New car, Bare, the path-character name, the long name. Vehicle indexes
    // 0 to 4 in the tests select from this list and from the main window's lists alike.
    QList<int> m_cars;
    // Counts calls of the vehicle-management command registered in init. That command is how a
    // test sees that an import sent the user to enter missing vehicle data.
    int m_vehicleWindows = 0;
};

void TestMaintenanceTemplates::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    // A fresh database file in the test's own data folder, so the rows and the trigger created by
    // tests touch no other database.
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
    m_main = std::make_unique<VehicleMainWindow>();
    // Set by hand together with the names and ids below, since no main window is shown.
    m_main->connected = true;
    // Bought at 60,000 km; made this year; no base data; a name with path characters; a name
    // that leaves no room for a save beside its template file.
    const QStringList names{QStringLiteral("Car"), QStringLiteral("New car"), QStringLiteral("Bare"),
                            QStringLiteral("A/B [1AB 2345]"), kLongName};
    // The database keeps at most 50 characters of a name, while the main window's list gets it
    // whole. The 83-character long name therefore names its template file in full.
    for (const QString& name : names) {
        m_cars << AddVehicle(name.left(50)); // the window shows the main window's text
        m_main->names << name;
        m_main->ids << m_cars.last();
    }
    // Car: bought 10 May 2020 at 60,000 km, made 2019. The base question in the import test shows
    // exactly these values.
    setVehicle(m_cars[0], QDate(2020, 5, 10), 2019, 60000);
    // New car has no purchase date and a model year equal to the clock's year, so only the Made
    // start exists for it. Bare is left without either, so neither start exists.
    setVehicle(m_cars[1], QDate(), 2026, 0);
    m_main->vehicleIndex = 0;
    m_window = std::make_unique<TfmUdrzba>();
    CreateRefusal();
}

// The reverse of the setup order: the window and the main window go first, the disconnect precedes
// removing the environment that holds the database file.
void TestMaintenanceTemplates::cleanupTestCase()
{
    m_window.reset();
    m_main.reset();
    OdpojDBExecute();
    m_env.reset();
}

void TestMaintenanceTemplates::init()
{
    ClearRecords();
    // The Czech short date is dd.MM.yyyy, which is why exported dates read 31.01.2024 with the
    // separator key ".".
    QLocale::setDefault(QLocale(QStringLiteral("cs_CZ"))); // dd.MM.yyyy
    setNow(kNow);
    // With English the web-page action stays hidden unless a row switches to cz.
    SetWebLanguage(QStringLiteral("en"));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    m_vehicleWindows = 0;
    // Commands are cleared and the counter is registered afresh, so a command left by an earlier
    // test cannot count here.
    Commands::clearForTesting();
    Commands::registerCommand(Commands::VehicleManagement, [this] { ++m_vehicleWindows; });
    // Each test starts with no templates folder; the empty-list refusal checks the folder is never
    // created. Clearing the backup folder lets backups() be compared to exact lists.
    QDir(TemplateFolder()).removeRecursively();
    QDir(BackupFolder()).removeRecursively();
    // Without this key the default backup folder applies; the blocked-backup row redirects it and
    // would otherwise leak into later tests.
    m_env->settings().DeleteKey("adresare", "zalohy");
}

void TestMaintenanceTemplates::cleanup()
{
    AllowWrites();
    // Some data rows switch to Czech; switching back keeps later tests' expected texts English.
    m_env->setLanguage(QStringLiteral("english"));
    m_desktop.reset();
    m_dialogs.reset();
    Commands::clearForTesting();
    QLocale::setDefault(QLocale::c());
}

void TestMaintenanceTemplates::withWindow(int vehicleIndex, const std::function<void(TfmUdrzba&)>& work)
{
    // Set before showing, so the window opens on the chosen vehicle.
    m_main->vehicleIndex = vehicleIndex;
    // The first scripted answer belongs to the window itself, so shown[0] is always the window.
    // Tests skip it with mid(1) or start at shown.at(1).
    m_dialogs->answer([work](QDialog* dialog) {
        work(*qobject_cast<TfmUdrzba*>(dialog));
        return int(QDialog::Accepted);
    });
    m_window->showBrowse();
}

// Answers the file dialog with `file` and the question boxes with `answers` in turn, then picks
// the import from the Templates menu.
void TestMaintenanceTemplates::triggerImport(int vehicleIndex, const QString& file, QList<int> answers)
{
    // Queued before the window opens. An empty string makes the file dialog answer as cancelled.
    m_desktop->openFileAnswers << file;
    withWindow(vehicleIndex, [this, answers](TfmUdrzba& w) {
        // Queued from inside the callback, after the window's own entry, so they answer the boxes
        // the import raises in order.
        for (const int answer : answers)
            m_dialogs->answer(answer);
        w.findChild<QAction*>(QStringLiteral("NacistSablU"))->trigger();
    });
}

QString TestMaintenanceTemplates::templateFile(const QByteArray& bytes)
{
    // Static, so names stay unique across all tests and data rows of the run (t1.vlu, t2.vlu,
    // ...). No test can read a file another wrote.
    static int counter = 0;
    const QString path = m_files.filePath(QStringLiteral("t%1.vlu").arg(++counter));
    writeRaw(path, bytes);
    return path;
}

QStringList TestMaintenanceTemplates::backups() const
{
    // Only .bkp files, so anything else in the backup folder does not count as a backup.
    return QDir(BackupFolder()).entryList({QStringLiteral("*.bkp")}, QDir::Files);
}

// Sections in write order, a repeating item's interval as its odometer, the hyphenated keys in
// their order, the short date with four digits and its separator, one line per description; an
// item whose repeat flag is neither 0 nor 1 uses up its number.
void TestMaintenanceTemplates::exportWritesKeysInOrder()
{
    // Repeat flag 1 with a 15,000 km interval, so the file stores 15,000 as the odometer instead
    // of 75,000. Its CRLF and LF breaks each become one blank: "Oil and filter change".
    AddItem(m_cars[0], 2, 75000, QDate(2025, 5, 10), QStringLiteral("Oil\r\nand filter\nchange"), 1, 15000,
            12);
    AddItem(m_cars[0], 1, 1234, QDate(2024, 1, 31), QStringLiteral("Belt"));
    // A repeat flag of 5 is skipped but still takes number 1. That is why the written sections are
    // [0] and [2].
    AddItem(m_cars[0], 0, 5000, NullDate(), QStringLiteral("odd"), 5, 0, 0);
    withWindow(0, [](TfmUdrzba& w) { w.findChild<QAction*>(QStringLiteral("VytvoritSablU"))->trigger(); });
    const QString path = m_env->dataFolder() + QStringLiteral("templates/Car.vlu");
    QCOMPARE(QString::fromUtf8(readRaw(path)),
             QStringLiteral("[0]\ntachometr=1234\ndatum=31.01.2024\noddel-data=.\nhlidat=1\nopakovat=0\n"
                            "opakovat-km=0\nopakovat-mesice=0\npopis=Belt\n"
                            "[2]\ntachometr=15000\ndatum=10.05.2025\noddel-data=.\nhlidat=2\nopakovat=1\n"
                            "opakovat-km=15000\nopakovat-mesice=12\npopis=Oil and filter change\n"));
    // The box names the file it wrote.
    QCOMPARE(m_dialogs->texts().mid(1),
             QStringList{FillPlaceholders(dialogText("FileSavedAs"), {QDir::toNativeSeparators(path)})});
    // After saving, the desktop is asked to open the templates folder, not the file.
    QCOMPARE(m_desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(TemplateFolder())});
    // What was written reads back as it was.
    const QList<TemplateItem> items = ReadTemplate(path, kToday);
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[1].section, QStringLiteral("2"));
    QCOMPARE(items[1].datum, QDate(2025, 5, 10));
    QCOMPARE(items[1].popis, QStringLiteral("Oil and filter change"));
}

// After "created and saved", a templates folder the desktop does not show is told, with the
// template's path and why, in the language in force.
void TestMaintenanceTemplates::templateFolderThatDoesNotOpenIsTold_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no program for folders") << "english" << QStringList() << "ExportFolderNoProgram";
    QTest::newRow("the program fails")
        << "czech" << QStringList{"inode/directory"} << "ExportFolderNotOpened";
}

void TestMaintenanceTemplates::templateFolderThatDoesNotOpenIsTold()
{
    QFETCH(QString, language);
    QFETCH(QStringList, programs);
    QFETCH(QString, reason);
    m_env->setLanguage(language);
    // An empty list leaves no program for folders; listing inode/directory gives one, which then
    // fails because opens is false. Each row selects a different reason text.
    setAssociatedPrograms(programs);
    // Restores the association list even when a comparison fails and leaves the test early.
    const auto noPrograms = qScopeGuard([] { setAssociatedPrograms({}); });
    m_desktop->opens = false;
    AddItem(m_cars[0], 1, 1234, QDate(2024, 1, 31), QStringLiteral("Belt"));
    withWindow(0, [](TfmUdrzba& w) { w.findChild<QAction*>(QStringLiteral("VytvoritSablU"))->trigger(); });
    const QString path = m_env->dataFolder() + QStringLiteral("templates/Car.vlu");
    QVERIFY(QFile::exists(path));
    QCOMPARE(m_desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(TemplateFolder())});
    // The reason box carries the template's path, not the folder's.
    QCOMPARE(
        m_dialogs->texts().mid(1),
        (QStringList{FillPlaceholders(dialogText("FileSavedAs"), {QDir::toNativeSeparators(path)}),
                     FillPlaceholders(dialogText(qPrintable(reason)), {QDir::toNativeSeparators(path)})}));
    QCOMPARE(m_dialogs->shown.last().className, QStringLiteral("TfmError"));
}

// The question before an older file is replaced: only Yes writes, and then the file holds the
// new items alone, however many the older one had.
void TestMaintenanceTemplates::overwriteAskedThenWrittenAfresh_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("yes") << int(ResultYes) << true;
    QTest::newRow("no") << int(ResultNo) << false;
    QTest::newRow("closed") << int(ResultCancel) << false;
}

void TestMaintenanceTemplates::overwriteAskedThenWrittenAfresh()
{
    QFETCH(int, answer);
    QFETCH(bool, written);
    const QString path = m_env->dataFolder() + QStringLiteral("templates/Car.vlu");
    // Creates the folder so an older file can be in place before the export runs.
    QVERIFY(QDir().mkpath(TemplateFolder()));
    // Three sections, so a written file holding only [0] proves it was written afresh and not
    // merged.
    const QByteArray older = "[0]\npopis=a\n[1]\npopis=b\n[2]\npopis=c\n";
    writeRaw(path, older);
    AddItem(m_cars[0], 0, 100, QDate(2024, 1, 1), QStringLiteral("only"));
    withWindow(0, [this, answer](TfmUdrzba& w) {
        m_dialogs->answer(answer);
        w.findChild<QAction*>(QStringLiteral("VytvoritSablU"))->trigger();
    });
    // shown.at(1) is the question that follows the window's own entry.
    QCOMPARE(m_dialogs->shown.at(1).caption, dialogText("dlgMntConfirmTmplOverwrite"));
    QCOMPARE(m_dialogs->shown.at(1).text,
             FillPlaceholders(dialogText("dlgMntTmplOverwriteQuestion"), {"Car"}));
    if (written) {
        QCOMPARE(Ini(path).ReadSections(), QStringList{"0"});
        QCOMPARE(Ini(path).ReadString("0", "popis"), QStringLiteral("only"));
    } else {
        QCOMPARE(readRaw(path), older);
        // Only the window and the question: after No or Cancel no box follows and nothing is
        // opened.
        QCOMPARE(m_dialogs->shown.size(), 2);
        QVERIFY(m_desktop->openedUrls.isEmpty());
    }
}

void TestMaintenanceTemplates::exportRefusals_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("empty list: nothing") << "empty";
    QTest::newRow("failed save keeps the older file") << "unsavable";
    QTest::newRow("templates is a file") << "blocked";
    QTest::newRow("path characters in the vehicle") << "path";
}

void TestMaintenanceTemplates::exportRefusals()
{
    QFETCH(QString, how);
    // path selects the vehicle with path characters, unsavable the long-named one, and the rest
    // use Car.
    const int vehicle = how == "path" ? 3 : how == "unsavable" ? 4 : 0;
    if (how != "empty")
        AddItem(m_cars[vehicle], 0, 100, QDate(2024, 1, 1), QStringLiteral("item"));
    // The file the long-named vehicle's export would replace.
    const QString older =
        m_env->dataFolder() + QStringLiteral("templates/") + kLongName + QStringLiteral(".vlu");
    if (how == "unsavable") {
        QVERIFY(QDir().mkpath(TemplateFolder()));
        writeRaw(older, "[0]\npopis=old\n");
        QCOMPARE(readRaw(older), QByteArray("[0]\npopis=old\n"));
    }
    // A plain file at the folder's path keeps the folder from being created.
    if (how == "blocked")
        writeRaw(TemplateFolder(), "not a folder");
    withWindow(vehicle, [this, how](TfmUdrzba& w) {
        if (how == "unsavable")
            m_dialogs->answer(ResultYes); // overwrite
        // The disk has no room for the new file.
        const FullDisk disk(how == "unsavable" ? 4 : -1);
        w.findChild<QAction*>(QStringLiteral("VytvoritSablU"))->trigger();
    });
    const QStringList texts = m_dialogs->texts();
    if (how == "empty") {
        QCOMPARE(m_dialogs->shown.size(), 1);
        // An empty list creates neither the folder nor the file.
        QVERIFY(!QFileInfo::exists(TemplateFolder()));
    } else if (how == "path") {
        // The slash is replaced, so exactly one file lands inside the folder and no subfolder
        // appears.
        QCOMPARE(QDir(TemplateFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{SanitizeFileName("A/B [1AB 2345]") + ".vlu"});
        QVERIFY(texts.contains(FillPlaceholders(
            dialogText("FileSavedAs"),
            {QDir::toNativeSeparators(
                QDir(TemplateFolder()).filePath(SanitizeFileName("A/B [1AB 2345]") + ".vlu"))})));
    } else {
        QVERIFY2(texts.last().startsWith(dialogText("dlgMntCantCreateTmpl")), qPrintable(texts.last()));
        QVERIFY(texts.last().contains(QStringLiteral("templates")));
        QVERIFY(m_desktop->openedUrls.isEmpty());
        // The older file keeps its bytes, and the failed save leaves no second entry beside it.
        if (how == "unsavable") {
            QCOMPARE(readRaw(older), QByteArray("[0]\npopis=old\n"));
            QCOMPARE(QDir(TemplateFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList{kLongName + ".vlu"});
        }
    }
    // Removes the blocking file, since init only clears folders, so later tests can create the
    // templates folder.
    if (how == "blocked")
        QFile::remove(TemplateFolder());
}

// A description reads back exactly as it was written, enclosing quotes and blanks included; only
// its line breaks become blanks.
void TestMaintenanceTemplates::descriptionsReadBackAsWritten_data()
{
    QTest::addColumn<QString>("popis");
    QTest::addColumn<QString>("expected");
    QTest::newRow("double quotes around") << "\"Castrol Edge\""
                                          << "\"Castrol Edge\"";
    QTest::newRow("single quotes around") << "'5W-30'"
                                          << "'5W-30'";
    QTest::newRow("leading and trailing blanks") << "  Oil  "
                                                 << "  Oil  ";
    QTest::newRow("a tab at the end") << "Oil\t"
                                      << "Oil\t";
    QTest::newRow("only blanks") << "   "
                                 << "   ";
    QTest::newRow("one quote") << "\""
                               << "\"";
    QTest::newRow("quote at the start only") << "\"Edge 5W-30"
                                             << "\"Edge 5W-30";
    QTest::newRow("apostrophe at the end only") << "drivers'"
                                                << "drivers'";
    QTest::newRow("mixed quotes") << "'Edge\""
                                  << "'Edge\"";
    QTest::newRow("quotes inside") << "Oil \"Edge\" 5W-30"
                                   << "Oil \"Edge\" 5W-30";
    QTest::newRow("plain") << "Oil change"
                           << "Oil change";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("line break at the end") << "Oil\n"
                                           << "Oil ";
}

void TestMaintenanceTemplates::descriptionsReadBackAsWritten()
{
    QFETCH(QString, popis);
    QFETCH(QString, expected);
    const QString path = m_files.filePath(QStringLiteral("roundtrip.vlu"));
    // Fields in order: section, odometer, date, watch, repeat, km interval, months, description.
    // The section is empty and the date valid, so only the description is under test.
    WriteTemplate(path, {TemplateItem{QString(), 100, QDate(2024, 1, 1), 0, 0, 0, 0, popis}});
    const QList<TemplateItem> items = ReadTemplate(path, kToday);
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().popis, expected);
    QFile::remove(path);
}

// The reader takes the profile functions' defaults for text that is no number, refuses a value
// its column cannot hold naming the section, refuses a file without template keys, reads
// windows-1250 and CRLF, and keeps the file's order of sections.
void TestMaintenanceTemplates::readerRefusesAndDecodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected"); // section:tachometr:hlidat:popis per item
    QTest::addColumn<QString>("refusal");      // a text the refusal contains
    // windows-1250 bytes are not valid UTF-8 for the accented letters, so the reader must detect
    // the encoding to read them back.
    const auto czech = [](const QString& text) {
        QStringEncoder encoder("windows-1250");
        return QByteArray(encoder.encode(text));
    };
    QTest::newRow("abc reads as 0") << QByteArray("[0]\ntachometr=abc\nhlidat=abc\npopis=x\n")
                                    << QStringList{"0:0:0:x"} << QString();
    // The first section is valid; the refusal must still name [s7], the section that holds the bad
    // value.
    QTest::newRow("hlidat 7") << QByteArray("[0]\npopis=a\n[s7]\nhlidat=7\n") << QStringList()
                              << "[s7]: the value of hlidat";
    QTest::newRow("opakovat 2") << QByteArray("[x]\nopakovat=2\n") << QStringList()
                                << "[x]: the value of opakovat";
    // 99,999 is beyond a smallint's 32,767.
    QTest::newRow("months beyond smallint")
        << QByteArray("[m]\nopakovat-mesice=99999\n") << QStringList() << "[m]: the value of opakovat-mesice";
    QTest::newRow("odometer beyond 64 bits") << QByteArray("[t]\ntachometr=99999999999999999999\n")
                                             << QStringList() << "[t]: the value of tachometr";
    // 2,147,483,648 is one past the largest 32-bit integer, so it fits 64 bits but not the column.
    QTest::newRow("odometer beyond integer")
        << QByteArray("[t]\ntachometr=2147483648\n") << QStringList() << "[t]: the value of tachometr";
    // 500 characters are read and 600 refused, which brackets the description column's length.
    QTest::newRow("600-character description") << QByteArray("[p]\npopis=" + QByteArray(600, 'x') + "\n")
                                               << QStringList() << "[p]: the value of popis";
    QTest::newRow("500-character description") << QByteArray("[p]\npopis=" + QByteArray(500, 'x') + "\n")
                                               << QStringList{"p:0:0:" + QString(500, 'x')} << QString();
    QTest::newRow("no sections") << QByteArray("; nothing here\n") << QStringList()
                                 << Preloz("Dialogs", "dlgMntTmplNoItems");
    // Sections present but none with template keys count as no items, the same as a file without
    // sections.
    QTest::newRow("a settings file") << QByteArray("[obecne]\nMrizka=1\n[vozidla]\nUdrzbaKm=500\n")
                                     << QStringList() << Preloz("Dialogs", "dlgMntTmplNoItems");
    QTest::newRow("windows-1250") << QByteArray("[0]\npopis=" +
                                                czech(QStringLiteral("Výměna oleje, čištění")) + "\n")
                                  << QStringList{QStringLiteral("0:0:0:Výměna oleje, čištění")} << QString();
    QTest::newRow("CRLF") << QByteArray("[0]\r\ntachometr=100\r\nhlidat=2\r\npopis=a b\r\n")
                          << QStringList{"0:100:2:a b"} << QString();
    QTest::newRow("file order") << QByteArray("[2]\npopis=two\n[0]\npopis=zero\n[1]\npopis=one\n")
                                << QStringList{"2:0:0:two", "0:0:0:zero", "1:0:0:one"} << QString();
}

void TestMaintenanceTemplates::readerRefusesAndDecodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QFETCH(QString, refusal);
    const QString path = templateFile(bytes);
    // A refusal arrives as a TemplateError. The success path must then expect no refusal, and the
    // catch requires one whose message contains the given text.
    try {
        QStringList read;
        for (const TemplateItem& item : ReadTemplate(path, kToday))
            read << QStringLiteral("%1:%2:%3:%4")
                        .arg(item.section)
                        .arg(item.tachometr)
                        .arg(item.hlidat)
                        .arg(item.popis);
        QVERIFY2(refusal.isEmpty(), "not refused");
        QCOMPARE(read, expected);
    } catch (const TemplateError& e) {
        QVERIFY2(!refusal.isEmpty() && e.message().contains(refusal), qPrintable(e.message()));
    }
}

// Dates in the program's day/month/year order with the file's separator; today when unreadable.
void TestMaintenanceTemplates::templateDates_data()
{
    QTest::addColumn<QString>("datum");
    // The "-" marker is needed because an empty string already means the key is present with no
    // value.
    QTest::addColumn<QString>("separator"); // "-" leaves the key out
    QTest::addColumn<QDate>("expected");
    QTest::newRow("slash under dd.MM.yyyy") << "15/03/2024"
                                            << "/" << QDate(2024, 3, 15);
    QTest::newRow("no separator key") << "15.03.2024"
                                      << "-" << QDate(2024, 3, 15);
    QTest::newRow("empty separator") << "15.03.2024" << QString() << QDate(2024, 3, 15);
    QTest::newRow("blanks, the separator quoted") << "15 03 2024"
                                                  << "\" \"" << QDate(2024, 3, 15);
    // Even with the separator read back empty, a date of blanks with a one-digit month is still
    // read in day, month, year order.
    QTest::newRow("blanks, the separator read back empty") << "15 3 2024" << QString() << QDate(2024, 3, 15);
    QTest::newRow("a separator of another locale") << "15,03,2024"
                                                   << "," << QDate(2024, 3, 15);
    // 31 February does not exist and falls back to today, as a damaged or empty date does.
    QTest::newRow("no such day") << "31.02.2024"
                                 << "." << kToday;
    QTest::newRow("damaged") << "1x.0y.20zz"
                             << "." << kToday;
    QTest::newRow("empty") << QString() << "." << kToday;
}

void TestMaintenanceTemplates::templateDates()
{
    QFETCH(QString, datum);
    QFETCH(QString, separator);
    QFETCH(QDate, expected);
    QByteArray bytes = "[0]\ndatum=" + datum.toUtf8() + "\n";
    if (separator != "-")
        bytes += "oddel-data=" + separator.toUtf8() + "\n";
    QCOMPARE(ReadTemplate(templateFile(bytes), kToday).first().datum, expected);
}

void TestMaintenanceTemplates::rebase_data()
{
    QTest::addColumn<TemplateItem>("item");
    QTest::addColumn<QDate>("startDate");
    QTest::addColumn<qint64>("startOdometer");
    QTest::addColumn<qint64>("lastRefuel");
    QTest::addColumn<qint64>("odometer");
    QTest::addColumn<QDate>("date");
    // The date the items carry from the file. Rows that do not re-date keep it.
    const QDate read(2021, 1, 1);
    // The arguments in order: watch mode, odometer, repeat flag, km interval, months.
    const auto item = [read](int watch, qint64 odometer, int repeat, qint64 km, qint64 months) {
        return TemplateItem{QStringLiteral("0"), odometer, read, watch, repeat, km, months, QString()};
    };
    // From 60,000 km every 15,000: 75,000 is below the 87,500 refuelling, so 90,000. Every 12
    // months from 2020-05-10, the first date past today is 2026-05-10.
    QTest::newRow("bought: 90,000 and the first anniversary from today")
        << item(2, 15000, 1, 15000, 12) << QDate(2020, 5, 10) << qint64(60000) << qint64(87500)
        << qint64(90000) << QDate(2026, 5, 10);
    // 60,000 plus two intervals equals the refuelling exactly, and that equal value is taken.
    QTest::newRow("a whole number of intervals reaches the refuelling")
        << item(0, 15000, 1, 15000, 12) << QDate(2020, 5, 10) << qint64(60000) << qint64(90000)
        << qint64(90000) << read;
    // One 20,000 step from 60,000 already passes the 61,000 refuelling, giving 80,000.
    QTest::newRow("interval beyond the gap") << item(0, 20000, 1, 20000, 0) << QDate(2020, 5, 10)
                                             << qint64(60000) << qint64(61000) << qint64(80000) << read;
    QTest::newRow("no refuellings keep the interval")
        << item(2, 15000, 1, 15000, 12) << QDate(2020, 5, 10) << qint64(60000) << qint64(0) << qint64(15000)
        << QDate(2026, 5, 10);
    QTest::newRow("made this year: today + 6 months")
        << item(1, 0, 1, 0, 6) << kToday << qint64(0) << qint64(500) << qint64(0) << QDate(2026, 9, 14);
    QTest::newRow("start today ignores the repeat flag")
        << item(1, 0, 0, 0, 6) << kToday << qint64(0) << qint64(500) << qint64(0) << QDate(2026, 9, 14);
    QTest::newRow("single item unchanged") << item(2, 1000, 0, 0, 0) << QDate(2020, 5, 10) << qint64(60000)
                                           << qint64(87500) << qint64(1000) << read;
    // From 0 km: 15,000 is below the 20,000 refuelling, so 30,000. The date stays as read.
    QTest::newRow("odometer-only item keeps its date") << item(0, 15000, 1, 15000, 12) << QDate(2020, 5, 10)
                                                       << qint64(0) << qint64(20000) << qint64(30000) << read;
    QTest::newRow("start after today keeps the date")
        << item(1, 0, 1, 0, 12) << QDate(2027, 1, 1) << qint64(0) << qint64(0) << qint64(0) << read;
}

void TestMaintenanceTemplates::rebase()
{
    QFETCH(TemplateItem, item);
    QFETCH(QDate, startDate);
    QFETCH(qint64, startOdometer);
    QFETCH(qint64, lastRefuel);
    const TemplateItem out = Rebase(item, RebaseStart{startDate, startOdometer}, lastRefuel, kToday);
    // QTEST compares against the row's column of that name, here the expected odometer and date.
    QTEST(out.tachometr, "odometer");
    QTEST(out.datum, "date");
}

// Made: the model year with today's month and day; 29 February of a year without it is the 28th.
void TestMaintenanceTemplates::madeStart_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QVariant>("made");  // null: not entered
    QTest::addColumn<QDate>("expected"); // null: no start
    const QDate leapDay(2028, 2, 29);
    // 2027 has no 29 February, so the 28th is taken.
    QTest::newRow("leap day, year without it") << leapDay << QVariant(2027) << QDate(2027, 2, 28);
    QTest::newRow("leap day, leap year") << leapDay << QVariant(2024) << QDate(2024, 2, 29);
    QTest::newRow("ordinary day") << kToday << QVariant(2019) << QDate(2019, 3, 14);
    // A stored 0 gives no start, the same as a model year never entered.
    QTest::newRow("model year 0") << leapDay << QVariant(0) << QDate();
    QTest::newRow("no model year") << leapDay << QVariant() << QDate();
}

void TestMaintenanceTemplates::madeStart()
{
    QFETCH(QDate, today);
    QFETCH(QVariant, made);
    QFETCH(QDate, expected);
    VehicleBase base;
    base.tachometr = 60000; // the purchase odometer plays no part
    // A null variant leaves the model year unset instead of storing 0, so the last two rows test
    // different states.
    if (made.isValid())
        base.vyrobeno = made.toLongLong();
    const std::optional<RebaseStart> start = MadeStart(base, today);
    QCOMPARE(start.has_value(), expected.isValid());
    if (start) {
        QCOMPARE(start->date, expected);
        QCOMPARE(start->odometer, qint64(0));
    }
}

// The import asks for a file in the templates folder, with the template filter, in the user's
// language.
void TestMaintenanceTemplates::importAsksForTheFileInTheTemplatesFolder_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("filter");
    QTest::newRow("en") << "english"
                        << "Choose a maintenance template"
                        << "Vozlog maintenance templates (*.vlu)";
    QTest::newRow("cz") << "czech"
                        << "Vyberte šablonu údržby"
                        << "Šablony údržby Vozlog (*.vlu)";
}

void TestMaintenanceTemplates::importAsksForTheFileInTheTemplatesFolder()
{
    QFETCH(QString, language);
    m_env->setLanguage(language);
    triggerImport(0, QString(), {}); // cancelled
    QCOMPARE(m_desktop->openFileDialogs.size(), 1);
    QTEST(m_desktop->openFileDialogs.first().caption, "caption");
    // The folder lies under the data folder, not under the program's resources.
    QCOMPARE(m_desktop->openFileDialogs.first().folder, m_env->dataFolder() + QStringLiteral("templates"));
    QTEST(m_desktop->openFileDialogs.first().filter, "filter");
    QCOMPARE(m_dialogs->shown.size(), 1); // the window alone: nothing asked after Cancel
}

// Bought: the items re-based on the purchase, the latest refuelling of this vehicle read again
// (not the value another vehicle left), inserted in the file's order after a backup that does
// not hold them yet.
void TestMaintenanceTemplates::importRebasesInFileOrderAfterBackup()
{
    AddRefuelling(m_cars[0], QDate(2026, 1, 5), 87500);
    // If this value were used, Oil would step from 60,000 to 1,005,000, the first multiple of
    // 15,000 past 999,999, instead of 90,000.
    m_main->status.lastRefuelOdometer = 999999; // left by another vehicle
    // Sections come in the order 2, 0, 1. Rows read back by id must follow that order: Oil,
    // Single, Wash.
    const QString file =
        templateFile("[2]\ntachometr=15000\ndatum=01.01.2021\nhlidat=2\nopakovat=1\n"
                     "opakovat-km=15000\nopakovat-mesice=12\npopis=Oil\n"
                     "[0]\ntachometr=1000\ndatum=01.01.2020\nhlidat=2\npopis=Single\n"
                     "[1]\ndatum=01.01.2021\nhlidat=1\nopakovat=1\nopakovat-mesice=6\npopis=Wash\n");
    const LongWorkRecord watch;
    // Yes to the import, then Yes to the base question, which takes the purchase as the start.
    triggerImport(0, file, {ResultYes, ResultYes});
    // The backup and the inserts ran as long work, its progress saying so.
    QCOMPARE(watch.texts(), QStringList{dialogText("SavingData")});
    // Entries are the window, the import question, then this one; the file dialog goes through the
    // desktop recorder and is not counted.
    const ShownDialog& base = m_dialogs->shown.at(2);
    QCOMPARE(base.caption, dialogText("dlgMntChooseInitData"));
    QCOMPARE(base.text, FillPlaceholders(dialogText("dlgMntTmplImportInitDataQuestion"),
                                         {Preloz("Buttons", "Bought"), "10.05.2020", "60000",
                                          Preloz("Buttons", "Made"), "2019"}));
    const QList<QVariantMap> rows =
        Rows(Database::main(), QStringLiteral("SELECT aid, popis, tachometr, datum FROM udrzba ORDER BY id"));
    QCOMPARE(rows.size(), 3);
    // Single does not repeat and keeps 1000 and its date. Wash steps 6 months from 2020-05-10;
    // 2025-11-10 is past, so 2026-05-10, odometer 0.
    const QStringList expected{"Oil 90000 2026-05-10", "Single 1000 2020-01-01", "Wash 0 2026-05-10"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(rows[i].value("AID").toInt(), m_cars[0]);
        QCOMPARE(QStringLiteral("%1 %2 %3")
                     .arg(rows[i].value("POPIS").toString(), rows[i].value("TACHOMETR").toString(),
                          rows[i].value("DATUM").toDate().toString(Qt::ISODate)),
                 expected[i]);
    }
    QCOMPARE(m_main->statusVehicle, m_cars[0]);
    QCOMPARE(m_window->rowsInViewOrder().size(), 3); // reloaded
    // The automatic backup was made before the first insert: it holds none of the rows.
    const QString backup = LocalBackupFileName(kNow, Preloz("Other", "BeforeImport"), false);
    QCOMPARE(backups(), QStringList{backup});
    {
        // A separate named connection, so reading the backup does not disturb the main connection.
        Database copy(QStringLiteral("backup-check"));
        copy.open(ParamsFor(BackupFolder() + backup));
        // No rows in the backup shows it was taken before the first insert.
        QCOMPARE(Scalar(copy, QStringLiteral("SELECT COUNT(*) FROM udrzba")).toInt(), 0);
        copy.close();
    }
    QVERIFY(m_dialogs->texts().contains(Preloz("Dialogs", "DBBackupCreated")));
}

// Made (the No button, as Esc answers): counted from the model year with today's day.
void TestMaintenanceTemplates::importMadeThisYear()
{
    const QString file =
        templateFile("[0]\ntachometr=15000\nhlidat=0\nopakovat=1\nopakovat-km=15000\npopis=Oil\n"
                     "[1]\ndatum=01.01.2021\nhlidat=1\nopakovat=1\nopakovat-mesice=6\npopis=Wash\n");
    // New car with No, the Made start, which begins 2026-03-14 at 0 km.
    triggerImport(1, file, {ResultYes, ResultNo});
    const QList<QVariantMap> rows =
        Rows(Database::main(), QStringLiteral("SELECT tachometr, datum FROM udrzba ORDER BY id"));
    QCOMPARE(rows.size(), 2);
    // With no refuellings the re-based odometer would be 0 plus one interval; the item keeps
    // 15,000.
    QCOMPARE(rows[0].value("TACHOMETR").toInt(), 15000); // no refuellings: the interval stays
    // 2026-03-14 plus 6 months.
    QCOMPARE(rows[1].value("DATUM").toDate(), QDate(2026, 9, 14));
}

// A template exported and imported again keeps every date that the import does not count afresh
// (single items, repeating ones without months, odometer-watched ones), in any locale's short
// date: blanks ("14 12 2024"), month first without leading zeros, year first; also when the
// importing locale writes another separator in the same order of day, month and year.
void TestMaintenanceTemplates::exportedDatesImportUnchanged_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("reader");
    QTest::newRow("C, blanks") << "C"
                               << "C";
    QTest::newRow("cs_CZ") << "cs_CZ"
                           << "cs_CZ";
    QTest::newRow("en_US, month first") << "en_US"
                                        << "en_US";
    QTest::newRow("hu_HU, year first") << "hu_HU"
                                       << "hu_HU";
    QTest::newRow("blanks read under dots") << "C"
                                            << "cs_CZ";
    QTest::newRow("slashes read under blanks") << "en_GB"
                                               << "C";
}

void TestMaintenanceTemplates::exportedDatesImportUnchanged()
{
    QFETCH(QString, writer);
    QFETCH(QString, reader);
    // Sorted by description, to match the query's ORDER BY popis.
    const QStringList expected{"Belt 2024-12-14", "Coolant 2019-11-30", "Oil 2025-01-05", "Tyres 2023-02-01"};
    // A single date-watched item, a single item watching both, a repeating odometer item and a
    // repeating item without months. Per the comment above, none of their dates is counted afresh.
    AddItem(m_cars[0], 1, 70000, QDate(2024, 12, 14), QStringLiteral("Belt"));
    AddItem(m_cars[0], 2, 80000, QDate(2019, 11, 30), QStringLiteral("Coolant"));
    AddItem(m_cars[0], 0, 15000, QDate(2025, 1, 5), QStringLiteral("Oil"), 1, 15000, 0);
    AddItem(m_cars[0], 1, 90000, QDate(2023, 2, 1), QStringLiteral("Tyres"), 1, 0, 0);
    // Set only for the export, so the file carries the writer's short date and separator.
    QLocale::setDefault(QLocale(writer));
    withWindow(0, [](TfmUdrzba& w) { w.findChild<QAction*>(QStringLiteral("VytvoritSablU"))->trigger(); });
    const QString path = m_env->dataFolder() + QStringLiteral("templates/Car.vlu");
    QVERIFY(QFileInfo::exists(path));

    // Clears the exported items so the rows read afterwards come from the import alone.
    Exec(Database::main(), QStringLiteral("DELETE FROM udrzba"));
    // The reader's locale may order or separate differently from the writer's; rows pair them to
    // show the file's own separator still reads.
    QLocale::setDefault(QLocale(reader));
    triggerImport(0, path, {ResultYes, ResultYes}); // import, counted from the purchase
    QStringList imported;
    for (const QVariantMap& row :
         Rows(Database::main(), QStringLiteral("SELECT popis, datum FROM udrzba ORDER BY popis")))
        imported << row.value("POPIS").toString() + QLatin1Char(' ') +
                        row.value("DATUM").toDate().toString(Qt::ISODate);
    QCOMPARE(imported, expected);
}

void TestMaintenanceTemplates::importStopsWithoutTrace_data()
{
    QTest::addColumn<int>("vehicle");
    QTest::addColumn<QString>("file"); // "" cancels the file dialog
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message"); // what the last box shows (starts with)
    // A repeating odometer item with no date, valid on its own, so only the scripted path decides
    // where the import stops.
    const QString good = "[0]\ntachometr=15000\nhlidat=0\nopakovat=1\nopakovat-km=15000\npopis=Oil\n";
    QTest::newRow("file dialog cancelled") << 0 << QString() << QList<int>{} << "" << QString();
    QTest::newRow("import question No") << 0 << good << QList<int>{ResultNo} << ""
                                        << FillPlaceholders(dialogText("dlgMntTmplImportQuestion"), {"Car"});
    QTest::newRow("base question closed")
        << 0 << good << QList<int>{ResultYes, ResultCancel} << "" << QString();
    // Bare has neither a purchase date nor a model year, so either answer ends at the missing-data
    // box, the vehicle window and the maintenance window closing.
    QTest::newRow("bought without a purchase date")
        << 2 << good << QList<int>{ResultYes, ResultYes} << "vehicle window"
        << dialogText("dlgMntTmplImportDataMissing");
    QTest::newRow("made without a model year")
        << 2 << good << QList<int>{ResultYes, ResultNo} << "vehicle window"
        << dialogText("dlgMntTmplImportDataMissing");
    QTest::newRow("a bad value names its section")
        << 0 << "[0]\npopis=a\n[9]\nhlidat=7\n"
        << QList<int>{ResultYes} << "" << dialogText("dlgMntCantImportTmpl");
    // From 60,000, one step of 2,147,000,000 reaches 2,147,060,000, below the refuelling. The
    // next, 4,294,060,000, is past 2,147,483,647 and cannot be stored.
    QTest::newRow("re-based odometer beyond its column")
        << 0 << "[0]\ntachometr=2147000000\nhlidat=0\nopakovat=1\nopakovat-km=2147000000\n"
        << QList<int>{ResultYes, ResultYes} << "far refuelling" << dialogText("dlgMntCantImportTmpl");
    QTest::newRow("failed backup") << 0 << good << QList<int>{ResultYes, ResultYes} << "blocked backup"
                                   << Preloz("Dialogs", "CantBackupDBActionTerminate");
}

void TestMaintenanceTemplates::importStopsWithoutTrace()
{
    QFETCH(int, vehicle);
    QFETCH(QString, file);
    QFETCH(QList<int>, answers);
    QFETCH(QString, how);
    QFETCH(QString, message);
    if (how == "far refuelling")
        AddRefuelling(m_cars[0], QDate(2026, 1, 5), 2147483000);
    if (how == "blocked backup") {
        // A plain file with the backup folder configured beneath it, so the backup cannot be
        // created.
        const QString blocker = m_env->dataFolder() + QStringLiteral("blocker");
        writeRaw(blocker, "x");
        m_env->settings().WriteString("adresare", "zalohy", blocker + QStringLiteral("/backup"));
    }
    bool closed = false;
    m_desktop->openFileAnswers << (file.isEmpty() ? QString() : templateFile(file.toUtf8()));
    withWindow(vehicle, [&](TfmUdrzba& w) {
        for (const int answer : answers)
            m_dialogs->answer(answer);
        // Set to Accepted first, so a Rejected result afterwards shows the import closed the
        // window itself.
        w.setResult(QDialog::Accepted);
        w.findChild<QAction*>(QStringLiteral("NacistSablU"))->trigger();
        closed = w.result() == QDialog::Rejected && !w.isVisible();
    });
    QCOMPARE(Count(QStringLiteral("udrzba")), 0);
    // No row and no backup in every case, including the stops after the base question.
    QVERIFY(backups().isEmpty());
    QCOMPARE(m_vehicleWindows, how == "vehicle window" ? 1 : 0);
    QCOMPARE(closed, how == "vehicle window");
    if (!message.isEmpty())
        QVERIFY2(m_dialogs->shown.last().text.startsWith(message), qPrintable(m_dialogs->shown.last().text));
    // These conditions single out the bad-value row, whose box must name the [9] section.
    if (how == "" && !file.isEmpty() && answers.size() == 1 && answers[0] == ResultYes)
        QVERIFY(m_dialogs->shown.last().text.contains(QStringLiteral("[9]")));
    // init also deletes the key; removing it here keeps the blocker path out of the settings as
    // soon as this row ends.
    if (how == "blocked backup")
        m_env->settings().DeleteKey("adresare", "zalohy");
}

// An insert the engine refuses stores none of the items; the list is loaded again.
void TestMaintenanceTemplates::failedInsertStoresNothing()
{
    // The trigger refuses the second item only, so the first, "fine", must be rolled back with it.
    // It stays in the shared database, and no other test uses that description.
    Exec(Database::main(), QStringLiteral("CREATE TRIGGER test_refuse FOR udrzba BEFORE INSERT AS BEGIN "
                                          "IF (NEW.popis = 'refuse me') THEN EXCEPTION test_refused; END"));
    const QString file = templateFile("[0]\npopis=fine\n[1]\npopis=refuse me\n");
    m_desktop->openFileAnswers << file;
    withWindow(0, [this](TfmUdrzba& w) {
        // Stored meanwhile, not yet in the list: the reload shows it.
        AddItem(m_cars[0], 0, 100, QDate(2024, 1, 1), QStringLiteral("meanwhile"));
        m_dialogs->answer(ResultYes);
        m_dialogs->answer(ResultYes);
        w.findChild<QAction*>(QStringLiteral("NacistSablU"))->trigger();
        // After the failure the list holds the meanwhile row alone: the reload happened and "fine"
        // was not kept.
        QCOMPARE(w.rowsInViewOrder().size(), 1);
        QCOMPARE(w.rowsInViewOrder().first()->text(2), QStringLiteral("meanwhile"));
    });
    QCOMPARE(Count(QStringLiteral("udrzba")), 1);
    QVERIFY(m_dialogs->shown.last().text.startsWith(dialogText("dlgMntCantImportTmpl")));
    // A transaction left open would hold later tests' writes.
    QVERIFY(!Database::main().inTransaction());
}

void TestMaintenanceTemplates::webPageOnlyForCzech_data()
{
    QTest::addColumn<QString>("webLanguage");
    QTest::addColumn<bool>("visible");
    QTest::newRow("cz") << "cz" << true;
    QTest::newRow("en") << "en" << false;
}

void TestMaintenanceTemplates::webPageOnlyForCzech()
{
    QFETCH(QString, webLanguage);
    QFETCH(bool, visible);
    SetWebLanguage(webLanguage);
    withWindow(0, [visible](TfmUdrzba& w) {
        auto* menu = w.findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        // Three actions whatever the language; the web-page action is hidden, not removed.
        QCOMPARE(menu->actions().size(), 3);
        auto* web = w.findChild<QAction*>(QStringLiteral("PrejitNaWebSablon"));
        QCOMPARE(web->isVisible(), visible);
        QCOMPARE(w.findChild<QAction*>(QStringLiteral("NacistSablU"))->text(),
                 Preloz("Dialogs", "dlgMntImportMT"));
        // Triggered only when visible, so the English row must show that nothing was opened.
        if (visible)
            web->trigger();
    });
    QCOMPARE(m_desktop->openedUrls,
             visible ? QList<QUrl>{QUrl(WebAddresses::MaintenanceTemplatesPage())} : QList<QUrl>{});
}

// Runs the slots in their declared order within one application.
QTEST_MAIN(TestMaintenanceTemplates)
#include "test_maintenance_templates.moc"
