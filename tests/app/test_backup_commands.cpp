// "Create database backup" and "Backup management" run as the menu runs them, on a real
// embedded database in a temporary data folder.

#include <memory>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "FakeMainWindow.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "app/BackupCommands.h"
#include "app/TfmZaloha.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/MessageBoxes.h"
#include "core/TextAid.h"
#include "store/Backup.h"
#include "store/Catalogue.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/DatabaseFile.h"
#include "store/LocalDatabase.h"

namespace
{

const QDateTime kNow(QDate(2024, 5, 6), QTime(7, 8, 9));

// The main window's busy notice as the commands use it.
class NoticeWindow : public FakeMainWindow
{
public:
    void ZobrazPanel(const QString& text) override
    {
        notice = text;
        noticeShown = true;
    }
    void SkryjPanel() override { noticeShown = false; }

    QString notice;
    bool noticeShown = false;
};

// Every row of every table.
QMap<QString, QList<QVariantMap>> allRows()
{
    QMap<QString, QList<QVariantMap>> rows;
    for (const QString& table : Catalogue::UserTables(Database::main()))
        rows.insert(table, Rows(Database::main(), QStringLiteral("SELECT * FROM \"%1\"").arg(table)));
    return rows;
}

} // namespace

class TestBackupCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void enabledRules_data();
    void enabledRules();
    void backupOnDemand_data();
    void backupOnDemand();
    void backupFailureSaysSoTwice();
    void backupThenRestore();
    void restoreFailureKeepsTheDatabase_data();
    void restoreFailureKeepsTheDatabase();
    void closingTheWindowRestoresNothing();

private:
    QString dbPath() const { return m_env->dataFolder() + QStringLiteral("vozlog.fdb"); }
    QStringList vehicles() const;
    QStringList backupFiles() const;
    QStringList filesBesideDatabase() const;
    void addVehicle(const QString& name);
    // Answers the description dialog: types the text and clicks OK, or Cancel when null.
    void describe(const QString& text);
    // Answers the backup window: chooses the copy of that name and says Yes; `meanwhile` runs
    // once the window has closed with it.
    void choose(const QString& name, const std::function<void()>& meanwhile = {});

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<NoticeWindow> m_window;
};

void TestBackupCommands::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_window = std::make_unique<NoticeWindow>();
    m_window->connected = true;
    setNow(kNow);
    Commands::clearForTesting();
    BackupCommands::registerCommands();
    InstallNewDatabase(dbPath());
    QVERIFY(PripojDBExecute());
    addVehicle(QStringLiteral("A-car"));
}

void TestBackupCommands::cleanup()
{
    OdpojDBExecute();
    Commands::clearForTesting();
    m_window.reset();
    m_dialogs.reset();
    m_env.reset();
}

QStringList TestBackupCommands::vehicles() const
{
    QStringList names;
    for (const QVariantMap& row :
         Rows(Database::main(), QStringLiteral("SELECT nazev FROM auta ORDER BY id")))
        names << row.value(QStringLiteral("NAZEV")).toString().trimmed();
    return names;
}

QStringList TestBackupCommands::backupFiles() const
{
    QStringList files = QDir(BackupFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.sort();
    return files;
}

QStringList TestBackupCommands::filesBesideDatabase() const
{
    QStringList files = QDir(m_env->dataFolder()).entryList(QDir::Files | QDir::Hidden);
    files.removeAll(QStringLiteral("vozlog.ini"));
    return files;
}

void TestBackupCommands::addVehicle(const QString& name)
{
    Exec(Database::main(), QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), ?)"),
         {name});
}

void TestBackupCommands::describe(const QString& text)
{
    m_dialogs->answer([text](QDialog* dialog) {
        if (text.isNull())
            dialog->findChild<QPushButton*>("btCancel")->click();
        else {
            dialog->findChild<QLineEdit*>("edValue")->setText(text);
            dialog->findChild<QPushButton*>("btOk")->click();
        }
        return dialog->result();
    });
}

void TestBackupCommands::choose(const QString& name, const std::function<void()>& meanwhile)
{
    m_dialogs->answer([name, meanwhile](QDialog* dialog) {
        auto* list = dialog->findChild<QTableWidget*>("lvBkp");
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->item(row, 0)->text() == name)
                list->selectRow(row);
        dialog->findChild<QPushButton*>("btZvolit")->click(); // asks; the next answer says Yes
        if (meanwhile)
            meanwhile();
        return dialog->result();
    });
    m_dialogs->answer(ResultYes);
}

void TestBackupCommands::enabledRules_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("remote");
    QTest::newRow("local, connected") << true << false;
    QTest::newRow("local, not connected") << false << false;
    QTest::newRow("server, connected") << true << true;
}

void TestBackupCommands::enabledRules()
{
    QFETCH(bool, connected);
    QFETCH(bool, remote);
    m_window->connected = connected;
    appContext().RemoteDatabase = remote;
    QCOMPARE(Commands::enabled(Commands::mmVytvoritZalohu), connected);
    QCOMPARE(Commands::enabled(Commands::mmSpravaZaloh), connected && !remote);
}

void TestBackupCommands::backupOnDemand_data()
{
    QTest::addColumn<QString>("typed"); // null: Cancel
    QTest::addColumn<QString>("description");

    const QString byUser = Preloz("Other", "BackupDBUser");
    QTest::newRow("typed") << "Before the trip"
                           << "Before the trip";
    QTest::newRow("empty") << "" << byUser;
    QTest::newRow("blanks") << "   " << byUser;
    QTest::newRow("Cancel") << QString() << byUser;
    QTest::newRow("climbing out") << "../x"
                                  << "_x";
    QTest::newRow("a separator") << "/"
                                 << "_";
    QTest::newRow("control characters") << "a\tb\x01"
                                        << "a_b_";
}

void TestBackupCommands::backupOnDemand()
{
    QFETCH(QString, typed);
    QFETCH(QString, description);
    describe(typed);
    QElapsedTimer clock;
    clock.start();

    QVERIFY(Commands::run(Commands::mmVytvoritZalohu));

    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown[0].objectName, QStringLiteral("InputQueryTranslated"));
    QCOMPARE(m_dialogs->shown[0].caption, Preloz("Dialogs", "dlgBMCaption"));
    QCOMPARE(m_dialogs->shown[0].text, Preloz("Dialogs", "dlgBMEnterBkpDescription"));
    const QString name = QStringLiteral("Vozlog (06-05-2024 07-08-09) -%1-.bak").arg(description);
    QCOMPARE(backupFiles(), QStringList{name});
    QCOMPARE(filesBesideDatabase(), QStringList{"vozlog.fdb"});
    // The busy notice says so for a second.
    QVERIFY(m_window->noticeShown);
    QCOMPARE(m_window->notice, Preloz("Dialogs", "DBBackupCreated"));
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->noticeShown, 5000);
    QVERIFY(clock.elapsed() >= BackupCommands::kNoticeMilliseconds * 9 / 10);
    QCOMPARE(m_dialogs->shown.size(), 1);
}

void TestBackupCommands::backupFailureSaysSoTwice()
{
    // Below a regular file no folder can be made, not even by root.
    const QString blocker = m_env->dataFolder() + QStringLiteral("blocker");
    {
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    m_env->settings().WriteString("adresare", "zalohy", blocker + QStringLiteral("/backup"));
    describe(QStringLiteral("x"));

    QVERIFY(Commands::run(Commands::mmVytvoritZalohu));

    QCOMPARE(m_dialogs->texts(), QStringList({Preloz("Dialogs", "dlgBMEnterBkpDescription"),
                                              Preloz("Dialogs", "CantBackupDBActionTerminate"),
                                              Preloz("Dialogs", "CantBackupDB")}));
    QCOMPARE(m_dialogs->shown[2].className, QStringLiteral("TfmError"));
    QVERIFY(m_window->notice.isEmpty());
}

void TestBackupCommands::backupThenRestore()
{
    describe(QStringLiteral("good"));
    QVERIFY(Commands::run(Commands::mmVytvoritZalohu));
    const QString backup = QStringLiteral("Vozlog (06-05-2024 07-08-09) -good-.bak");
    const auto rowsThen = allRows();
    // Changes made after the copy.
    addVehicle(QStringLiteral("B-car"));
    Exec(Database::main(), QStringLiteral("UPDATE nazvy_paliv SET nazev = 'changed'"));
    Exec(Database::main(), QStringLiteral("UPDATE auta SET nazev = 'renamed' WHERE nazev = 'A-car'"));
    QCOMPARE(vehicles(), QStringList({"renamed", "B-car"}));
    m_dialogs->shown.clear();

    choose(backup);
    QVERIFY(Commands::run(Commands::mmSpravaZaloh));

    QStringList classes;
    for (const ShownDialog& dialog : m_dialogs->shown)
        classes << dialog.className;
    QCOMPARE(classes, QStringList({"TfmZaloha", "TfmAnoNe", "TfmInfo"}));
    QCOMPARE(m_dialogs->shown[2].text, Preloz("Dialogs", "DBBackupRestored"));
    QVERIFY(Database::main().isOpen());
    QCOMPARE(Database::main().params().databaseName, dbPath());
    QCOMPARE(vehicles(), QStringList{"A-car"});
    QVERIFY(allRows() == rowsThen);
    QCOMPARE(m_window->vehicleReloads, 1);
    QCOMPARE(m_window->listReloads, 1);
    QVERIFY(!appContext().DatabaseCopiedIn);
    // The copy stays, no backup of the replaced database is made, nothing is left beside it.
    QCOMPARE(backupFiles(), QStringList{backup});
    QCOMPARE(filesBesideDatabase(), QStringList{"vozlog.fdb"});
}

void TestBackupCommands::restoreFailureKeepsTheDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("not a database") << "text";
    QTest::newRow("reading fails half-way") << "unreadable";
    QTest::newRow("gone before the restore") << "gone";
}

void TestBackupCommands::restoreFailureKeepsTheDatabase()
{
    QFETCH(QString, kind);
    QVERIFY(QDir().mkpath(BackupFolder()));
    const QString name = QStringLiteral("chosen.bak");
    const QString path = BackupFolder() + name;
    if (kind == QLatin1String("text")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("no database here\n").repeated(1000));
    } else if (kind == QLatin1String("unreadable")) {
        // A file that opens and then fails to read.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));
    } else {
        describe(QStringLiteral("chosen"));
        QVERIFY(Commands::run(Commands::mmVytvoritZalohu));
        QVERIFY(QFile::rename(backupFiles().first().prepend(BackupFolder()), path));
    }
    addVehicle(QStringLiteral("B-car"));
    const auto rowsBefore = allRows();
    // A second name of the database file: still the same file afterwards when nothing replaced it.
    QVERIFY(QDir().mkpath(m_env->dataFolder() + "kept"));
    const QString sameFile = m_env->dataFolder() + QStringLiteral("kept/vozlog.fdb");
    QCOMPARE(::link(QFile::encodeName(dbPath()).constData(), QFile::encodeName(sameFile).constData()), 0);
    m_dialogs->shown.clear();

    choose(name, [&] {
        if (kind == QLatin1String("gone"))
            QVERIFY(QFile::remove(path));
    });
    QVERIFY(Commands::run(Commands::mmSpravaZaloh));

    QCOMPARE(m_dialogs->shown.size(), 3);
    QCOMPARE(m_dialogs->shown[2].className, QStringLiteral("TfmError"));
    const QString text = m_dialogs->shown[2].text;
    QVERIFY2(text.startsWith(Preloz("Dialogs", "CantRestoreDBBackup")), qPrintable(text));
    QVERIFY2(text.endsWith(Preloz("Dialogs", "RepeatOrContactAuthor")), qPrintable(text));
    QVERIFY(!m_dialogs->anyContains(Preloz("Dialogs", "DBBackupRestored")));
    QVERIFY(Database::main().isOpen());
    QCOMPARE(vehicles(), QStringList({"A-car", "B-car"}));
    QCOMPARE(filesBesideDatabase(), QStringList{"vozlog.fdb"});
    QVERIFY(allRows() == rowsBefore);
    QVERIFY(IsSameFile(dbPath(), sameFile));
    QCOMPARE(m_window->vehicleReloads, 0);
}

void TestBackupCommands::closingTheWindowRestoresNothing()
{
    describe(QStringLiteral("kept"));
    QVERIFY(Commands::run(Commands::mmVytvoritZalohu));
    addVehicle(QStringLiteral("B-car"));
    m_dialogs->shown.clear();

    QVERIFY(Commands::run(Commands::mmSpravaZaloh)); // no answer: the window is closed

    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(vehicles(), QStringList({"A-car", "B-car"}));
    QCOMPARE(backupFiles().size(), 1);
}

QTEST_MAIN(TestBackupCommands)
#include "test_backup_commands.moc"
