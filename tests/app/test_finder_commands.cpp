// Taking a found settings file over, and the database finder in the start-up's take-over,
// driven through the finder windows as a user would work them.

#include <memory>
#include <unistd.h>

#include <QAbstractButton>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "../core/FolderTrees.h"
#include "FinderDriver.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "app/FinderCommands.h"
#include "app/NoDatabaseStartup.h"
#include "app/TfmHledatDB.h"
#include "app/TfmMain.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "store/Database.h"

namespace
{

// Returns an empty array when the file can't be opened.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A scripted dialog answer that clicks the named button inside the dialog and then reports
// Accepted.
std::function<int(QDialog*)> press(const QString& button)
{
    return [button](QDialog* dialog) {
        dialog->findChild<QAbstractButton*>(button)->click();
        return int(QDialog::Accepted);
    };
}

} // namespace

class TestFinderCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void settingsAreTakenOver();
    void failedTakeOverKeepsTheSettings_data();
    void failedTakeOverKeepsTheSettings();
    void startUpTakesOverAFoundDatabase_data();
    void startUpTakesOverAFoundDatabase();

private:
    // The settings file in use, taken from the app context rather than from any found file.
    QString settingsPath() const { return appContext().SettingsIni->fileName(); }
    void writeChosenSettings();

    // Built in init in this order and released in cleanup in reverse.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    // Written as m_home's path plus "/stick/", so the expected paths are built by plain
    // concatenation.
    QString m_found; // folder of the files the finders find, trailing "/"
};

void TestFinderCommands::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    UseHomeFolder(m_home->path());
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    m_found = m_home->path() + "/stick/";
    // The commands are cleared and the finder commands registered afresh, so each test sees only
    // these.
    Commands::clearForTesting();
    FinderCommands::registerCommands();
}

void TestFinderCommands::cleanup()
{
    Database::main().close();
    Commands::clearForTesting();
    // The start-up finder hook is returned as a reference and set back to null, so no later test
    // sees one left over.
    NoDatabaseStartup::databaseFinder() = nullptr;
    m_desktop.reset();
    m_dialogs.reset();
    m_env.reset();
    m_home.reset();
}

void TestFinderCommands::writeChosenSettings()
{
    QVERIFY(QDir().mkpath(m_found));
    Ini chosen(m_found + "old-vozlog.ini");
    QVERIFY(chosen.WriteString("obecne", "Mrizka", "1"));
    // The currency here is EUR while the file in use holds CZK, so reading EUR afterwards proves
    // the take-over happened.
    QVERIFY(chosen.WriteString("lokalizace", "Mena", "EUR"));
}

void TestFinderCommands::settingsAreTakenOver()
{
    // The database folder set elsewhere: still the file in use is the one replaced.
    QVERIFY(m_env->settings().WriteString("adresare", "databaze", m_home->path() + "/elsewhere/"));
    QVERIFY(m_env->settings().WriteString("lokalizace", "Mena", "CZK"));
    writeChosenSettings();
    // Checked before any database is open.
    QVERIFY(Commands::enabled(Commands::mmHledatNastaveni)); // also without a database

    m_dialogs->answer(chooseIn(m_found, "old-vozlog.ini"));
    QVERIFY(Commands::run(Commands::mmHledatNastaveni));

    QCOMPARE(m_dialogs->shown.first().className, QString("TfmHledatNastaveni"));
    QCOMPARE(m_dialogs->shown.last().className, QString("TfmInfo"));
    QCOMPARE(m_dialogs->shown.last().text, Preloz("Dialogs", "SettingsCopied"));
    QCOMPARE(fileBytes(settingsPath()), fileBytes(m_found + "old-vozlog.ini"));
    // The copy is owner read and write only. On Qt, ReadUser and WriteUser equal the owner flags
    // for the current user.
    QCOMPARE(QFile::permissions(settingsPath()),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    // Read at once from the new file; the chosen file stays where it was.
    QCOMPARE(m_env->settings().ReadString("lokalizace", "Mena"), QString("EUR"));
    QVERIFY(!m_env->settings().ValueExists("adresare", "databaze"));
    QVERIFY(QFileInfo::exists(m_found + "old-vozlog.ini"));
}

void TestFinderCommands::failedTakeOverKeepsTheSettings_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("the file in use itself") << "self";
    QTest::newRow("the chosen file went away") << "gone";
    QTest::newRow("the settings folder refuses the copy") << "folder";
}

void TestFinderCommands::failedTakeOverKeepsTheSettings()
{
    QFETCH(QString, failure);
    QVERIFY(m_env->settings().WriteString("lokalizace", "Mena", "CZK"));
    writeChosenSettings();
    const QString folder = QFileInfo(settingsPath()).absolutePath();
    const QByteArray before = fileBytes(settingsPath());

    bool immutable = false;
    // If the folder was made immutable and a check stops the test early, this guard clears the
    // attribute so the temporary folder can be removed.
    const auto release = qScopeGuard([&] {
        if (immutable)
            QProcess::execute("chattr", {"-i", folder});
    });
    if (failure == "self") {
        // The file chosen is the settings file in use itself.
        m_dialogs->answer(chooseIn(folder, "vozlog.ini"));
    } else if (failure == "gone") {
        // The callback given to chooseIn removes the chosen file, so the copy finds nothing there.
        m_dialogs->answer(
            chooseIn(m_found, "old-vozlog.ini", [this] { QFile::remove(m_found + "old-vozlog.ini"); }));
    } else {
        // Root ignores permission bits, so as root the folder is made immutable instead. Other
        // users get read and search rights only, which stops new files being made in it.
        immutable = geteuid() == 0 && QProcess::execute("chattr", {"+i", folder}) == 0;
        if (!immutable && geteuid() == 0)
            QSKIP("the immutable attribute is not available here");
        if (!immutable)
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        m_dialogs->answer(chooseIn(m_found, "old-vozlog.ini"));
    }
    QVERIFY(Commands::run(Commands::mmHledatNastaveni));

    // Two dialogs: the settings finder and then the error.
    QCOMPARE(m_dialogs->shown.size(), 2);
    QCOMPARE(m_dialogs->shown.last().className, QString("TfmError"));
    const QString message = m_dialogs->shown.last().text;
    QVERIFY2(message.startsWith(Preloz("Dialogs", "CantCopySettings")), qPrintable(message));
    QVERIFY2(message.endsWith(Preloz("Dialogs", "RepeatOrContactAuthor")), qPrintable(message));
    QCOMPARE(fileBytes(settingsPath()), before);
    QCOMPARE(m_env->settings().ReadString("lokalizace", "Mena"), QString("CZK"));

    // Still the program's settings: written and read as before.
    if (immutable)
        QCOMPARE(QProcess::execute("chattr", {"-i", folder}), 0);
    // Cleared so the guard doesn't run chattr a second time. The permissions are restored in both
    // cases before the write that proves the file still works.
    immutable = false;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(m_env->settings().WriteString("lokalizace", "Mena", "USD"));
    QCOMPARE(Ini(settingsPath()).ReadString("lokalizace", "Mena"), QString("USD"));
}

void TestFinderCommands::startUpTakesOverAFoundDatabase_data()
{
    QTest::addColumn<QString>("found"); // what the finder finds: a database, a file that is none
    QTest::addColumn<bool>("choose");   // false: the finder is closed without a choice
    QTest::newRow("a database") << "database" << true;
    QTest::newRow("a file named like one") << "garbage" << true;
    QTest::newRow("closed without a choice") << "database" << false;
}

void TestFinderCommands::startUpTakesOverAFoundDatabase()
{
    QFETCH(QString, found);
    QFETCH(bool, choose);
    const QString dataFolder = m_home->path() + "/data/Vozlog/";
    QVERIFY(QDir().mkpath(dataFolder));
    QVERIFY(Ini(dataFolder + "vozlog.ini").WriteString("lokalizace", "jazyk", "english"));
    QVERIFY(QDir().mkpath(m_found));
    if (found == "database")
        InstallNewDatabase(m_found + "vozlog-old.fdb");
    else
        FolderTrees::makeFile(m_found, "vozlog-old.fdb", 4096);

    // The scripted answers are used in the order the dialogs ask for them: language, no-database
    // window, the yes/no question, the finder, then the confirmation.
    m_dialogs->answer(QDialog::Rejected); // the language stays
    m_dialogs->answer(press("btPrevzitDB"));
    m_dialogs->answer(ResultNo); // not a file named in the file dialog: searched for
    if (choose) {
        m_dialogs->answer(chooseIn(m_found, "vozlog-old.fdb"));
        m_dialogs->answer(ResultYes);
    } else {
        m_dialogs->answer(QDialog::Rejected);
    }
    TfmMain window;
    const bool created = window.FormCreate({"vozlog"});

    QStringList classes;
    for (const ShownDialog& shown : m_dialogs->shown)
        classes << shown.className;
    QCOMPARE(classes.mid(0, 4), (QStringList{"TfmVyberJazyka", "TfmNeniDB", "TfmAnoNe", "TfmHledatDB"}));
    QVERIFY(QFileInfo::exists(m_found + "vozlog-old.fdb"));
    if (!choose) {
        QVERIFY(!created);
        QCOMPARE(window.exitCode(), 0);
        QVERIFY(!QFileInfo::exists(dataFolder + "vozlog.fdb"));
        return;
    }
    // Worded for the start-up's take-over: there is no current database to back up.
    QCOMPARE(m_dialogs->shown.at(4).caption, Preloz("Dialogs", "dlgSDBConfirmDBGet"));
    QCOMPARE(m_dialogs->shown.at(4).text, Preloz("Dialogs", "dlgSDBDBGetConfirmation"));
    if (found == "database") {
        QVERIFY(created);
        QCOMPARE(m_dialogs->shown.last().text, Preloz("Dialogs", "DBCopiedSet"));
        QVERIFY(Database::main().isOpen());
        QVERIFY(QFileInfo::exists(dataFolder + "vozlog.fdb"));
        QVERIFY(window.noDatabaseChoice().isEmpty());
    } else {
        QVERIFY(m_dialogs->anyContains(Preloz("Dialogs", "CantGetDB")));
        QVERIFY(!m_dialogs->anyContains(Preloz("Dialogs", "DBCopiedSet")));
        QVERIFY(!Database::main().isOpen());
        QVERIFY(!QFileInfo::exists(dataFolder + "vozlog.fdb"));
        // Back to the four choices after the refusal; leaving there ends the program.
        QCOMPARE(classes.mid(5), (QStringList{"TfmError", "TfmNeniDB"}));
        QVERIFY(!created);
        QCOMPARE(window.exitCode(), 0);
        // "konec" is the choice that ended the program from the no-database window.
        QCOMPARE(window.noDatabaseChoice(), QString("konec"));
    }
}

QTEST_MAIN(TestFinderCommands)
#include "test_finder_commands.moc"
