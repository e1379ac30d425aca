// Creating a new database: where the local database lives and as whom, and what a failure
// leaves behind (nothing half-made, the existing file untouched, a message to show).

#include <unistd.h>

#include <QCryptographicHash>
#include <QTest>

#include "TestEnvironment.h"
#include "core/AppContext.h"
#include "core/CryptAid.h"
#include "core/Ini.h"
#include "store/DatabaseCreation.h"
#include "store/LocalDatabase.h"

namespace
{

// Returns an empty array when the file cannot be opened, so a path that does not exist hashes the
// same before and after a failed creation and the comparison in fileCannotBeCreated still holds;
// otherwise the result is the SHA-256 of the whole content.
QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A folder no file can be created in. Permissions do not stop root, so then a system folder
// that refuses new files to everyone stands in.
QString readOnlyFolder(const QTemporaryDir& dir)
{
    const QString folder = dir.filePath("readonly");
    QDir().mkpath(folder);
    // The owner may list and enter the folder but not write to it, so creating a file inside it
    // fails with a permission error for any user but root.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    return geteuid() == 0 ? QStringLiteral("/sys") : folder;
}

} // namespace

// Each test gets a fresh TestEnvironment, whose settings the local-database functions read, and a
// fresh temporary folder for database files; both are dropped after the test.
class TestCreation : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_dir = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        // Owner write is given back to the read-only folder before the reset of m_dir removes the
        // temporary tree; when the test made no such folder this call just returns false.
        QFile::setPermissions(m_dir->filePath("readonly"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_dir.reset();
        m_env.reset();
    }

    // Each row gives three settings as written to the ini and the path, user and password the
    // local functions must then yield; a "-" leaves that setting out of the ini altogether, so its
    // default applies.
    void localDatabase_data()
    {
        QTest::addColumn<QString>("folderSetting"); // [adresare] databaze; "-" = not set
        QTest::addColumn<QString>("userSetting");   // [pripojeni] LokDBUser; "-" = not set
        QTest::addColumn<QString>(
            "storedPassword");             // plain text to encipher; "!" = undecipherable; "-" = not set
        QTest::addColumn<QString>("path"); // "@" = the data folder
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // With nothing set, the database is vozlog.fdb in the data folder and the built-in user
        // and password apply.
        QTest::newRow("defaults") << "-"
                                  << "-"
                                  << "-"
                                  << "@vozlog.fdb"
                                  << "vozlog"
                                  << "Hb5mWr2N";
        // A folder setting replaces the data folder; with or without a trailing slash (next row),
        // the file name must be joined with exactly one separator.
        QTest::newRow("database folder") << "/srv/data/"
                                         << "-"
                                         << "-"
                                         << "/srv/data/vozlog.fdb"
                                         << "vozlog"
                                         << "Hb5mWr2N";
        QTest::newRow("folder without slash") << "/srv/data"
                                              << "-"
                                              << "-"
                                              << "/srv/data/vozlog.fdb"
                                              << "vozlog"
                                              << "Hb5mWr2N";
        // The password is stored enciphered, so this row checks that reading deciphers it back to
        // the same text, letters outside ASCII and the blank included.
        QTest::newRow("own user and password") << "-"
                                               << "karel"
                                               << "tajné heslo"
                                               << "@vozlog.fdb"
                                               << "karel"
                                               << "tajné heslo";
        // A user of blanks only counts as not set, so the default user is used.
        QTest::newRow("blank user") << "-"
                                    << "  "
                                    << "-"
                                    << "@vozlog.fdb"
                                    << "vozlog"
                                    << "Hb5mWr2N";
        // A stored password that cannot be deciphered gives the default password instead of an
        // error.
        QTest::newRow("undecipherable password") << "-"
                                                 << "-"
                                                 << "!"
                                                 << "@vozlog.fdb"
                                                 << "vozlog"
                                                 << "Hb5mWr2N";
    }

    void localDatabase()
    {
        QFETCH(QString, folderSetting);
        QFETCH(QString, userSetting);
        QFETCH(QString, storedPassword);
        QFETCH(QString, path);
        QFETCH(QString, user);
        QFETCH(QString, password);
        Ini& ini = m_env->settings();
        // Only settings other than "-" are written, so the others are absent from the ini, not
        // empty.
        if (folderSetting != "-")
            ini.WriteString("adresare", "databaze", folderSetting);
        if (userSetting != "-")
            ini.WriteString("pripojeni", "LokDBUser", userSetting);
        // The "!" row stores a fixed value that Encrypt did not produce, so deciphering it fails.
        if (storedPassword == "!")
            ini.WriteString("pripojeni", "LokDBPwd", "bm90IGEgY2lwaGVyIHRleHQ=");
        else if (storedPassword != "-")
            ini.WriteString("pripojeni", "LokDBPwd", Encrypt(storedPassword));
        // "@vozlog.fdb" becomes the data folder directly followed by vozlog.fdb, so the expected
        // path relies on DataFolder ending in a separator.
        path.replace("@", appContext().DataFolder);

        // LocalDatabasePath and the databaseName of LocalConnectionParams must agree.
        QCOMPARE(LocalDatabasePath(), path);
        const ConnectionParams params = LocalConnectionParams();
        QCOMPARE(params.databaseName, path);
        QCOMPARE(params.user, user);
        QCOMPARE(params.password, password);
    }

    // A new database is reached again through the program's own connection settings.
    void createdDatabaseOpensWithLocalSettings()
    {
        // With the database folder set to the temporary folder, LocalConnectionParams names a file
        // there and the test never touches the real data folder.
        m_env->settings().WriteString("adresare", "databaze", m_dir->path());
        Database db("created");
        // CreateDatabase leaves the connection open on the new database, which the next two lines
        // rely on.
        CreateDatabase(db, LocalConnectionParams(), "UTF8");
        QVERIFY(db.isOpen());
        QCOMPARE(Scalar(db, "SELECT verze_db_2 FROM verinfo").toInt(), 10);
        db.close();
        // Reopening with freshly read params, not the connection used for creating, shows that the
        // local user and password really open the new file.
        db.open(LocalConnectionParams());
        // The four rows of majitele come from the creation itself; this test inserts none.
        QCOMPARE(Scalar(db, "SELECT COUNT(*) FROM majitele").toInt(), 4);
        db.close();
        // DropDatabase removes the file, which the check below confirms through LocalDatabasePath.
        DropDatabase(LocalConnectionParams());
        QVERIFY(!QFile::exists(LocalDatabasePath()));
    }

    // A new database keeps the engine's forced writes, read back from its header on a later
    // attachment: a commit returns once its pages are on the disk, so a machine that stops
    // (power, a system crash) loses no committed change.
    void createdDatabaseWritesThrough()
    {
        m_env->settings().WriteString("adresare", "databaze", m_dir->path());
        Database db("created");
        CreateDatabase(db, LocalConnectionParams(), "UTF8");
        // The connection that created the file is closed first, so the flag below comes from a new
        // attachment.
        db.close();
        db.open(LocalConnectionParams());
        QCOMPARE(Scalar(db, "SELECT mon$forced_writes FROM mon$database").toInt(), 1);
        db.close();
        DropDatabase(LocalConnectionParams());
    }

    // The file cannot be created: the engine's reason, nothing left behind, an existing file
    // untouched and the connection closed.
    void fileCannotBeCreated_data()
    {
        // place chooses how the target path is prepared, charset goes to CreateDatabaseFile as
        // given, and reason is a fragment the error message must contain.
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("reason");
        // The first five rows fail on the file itself; their reasons are the system's standard
        // error texts for the failing file operation.
        QTest::newRow("missing folder") << "missing"
                                        << "UTF8"
                                        << "No such file or directory";
        QTest::newRow("parent is a file") << "file-parent"
                                          << "UTF8"
                                          << "Not a directory";
        QTest::newRow("read-only folder") << "readonly"
                                          << "UTF8"
                                          << "Permission denied";
        // Creating never overwrites: an existing database and any other file of that name both
        // give File exists.
        QTest::newRow("existing database") << "database"
                                           << "UTF8"
                                           << "File exists";
        QTest::newRow("existing other file") << "other"
                                             << "UTF8"
                                             << "File exists";
        // The last four rows use a fresh path, so only the character set can fail; an unknown but
        // well-formed name must appear in the message.
        QTest::newRow("unknown character set") << "fresh"
                                               << "NOSUCH"
                                               << "NOSUCH";
        // Empty, hyphenated or multi-word names are refused as not a valid name, and like every
        // row here they must leave no file behind.
        QTest::newRow("empty character set") << "fresh"
                                             << ""
                                             << "is not a valid name of a character set";
        QTest::newRow("character set with a hyphen") << "fresh"
                                                     << "UTF-8"
                                                     << "\"UTF-8\" is not a valid name";
        QTest::newRow("character set with SQL") << "fresh"
                                                << "UTF8 PAGE_SIZE 1024"
                                                << "is not a valid name";
    }

    void fileCannotBeCreated()
    {
        QFETCH(QString, place);
        QFETCH(QString, charset);
        QFETCH(QString, reason);
        // Only user and password are taken from the local settings; each row chooses its own path.
        const ConnectionParams local = LocalConnectionParams();
        QString path = m_dir->filePath("vozlog.fdb");
        if (place == "missing") {
            path = m_dir->filePath("no/such/folder/vozlog.fdb");
        } else if (place == "file-parent") {
            // A plain file named plain makes the target's parent something other than a folder;
            // the QFile closes at the end of this block.
            QFile plain(m_dir->filePath("plain"));
            QVERIFY(plain.open(QIODevice::WriteOnly));
            path = m_dir->filePath("plain/vozlog.fdb");
        } else if (place == "readonly") {
            path = readOnlyFolder(*m_dir) + "/vozlog-test.fdb";
        } else if (place == "database") {
            // A real database holding one empty table, kept, is made first; after the failed
            // creation it must still open with that table intact.
            Database first("first");
            CreateDatabaseFile(first, {path, local.user, local.password}, "UTF8");
            Exec(first, "CREATE TABLE kept (a integer)");
        } else if (place == "other") {
            QFile other(path);
            QVERIFY(other.open(QIODevice::WriteOnly));
            // Some bytes that are not a database, so the hash taken below differs from that of an
            // empty file.
            other.write("not a database");
        }
        // Whether the file existed and its hash are what the failed creation must leave unchanged;
        // for a missing file the hash is empty on both sides.
        const bool existed = QFile::exists(path);
        const QByteArray before = fileHash(path);

        Database db("creation");
        // The handler order makes the test fail on a DatabaseCreationError, the kind
        // tableCannotBeCreated expects, even if that type is also a DatabaseError.
        try {
            CreateDatabaseFile(db, {path, local.user, local.password}, charset);
            QFAIL("the database was created");
        } catch (const DatabaseCreationError&) {
            QFAIL("a failure to create the file has nothing to drop");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
        QVERIFY(!db.isOpen());
        QCOMPARE(QFile::exists(path), existed);
        QCOMPARE(fileHash(path), before);
        // The surviving database opens, still has its empty table, and is then dropped.
        if (place == "database") {
            Database again("again");
            again.open({path, local.user, local.password});
            QCOMPARE(Scalar(again, "SELECT COUNT(*) FROM kept").toInt(), 0);
            again.close();
            DropDatabase({path, local.user, local.password});
        }
    }

    // A table that cannot be created: the half-made database is dropped, the program is told
    // what to say (the table's label, then the engine's reason) and that it must end.
    void tableCannotBeCreated_data()
    {
        // table is the name blocked in advance; label is how the message names it, which may
        // differ from the table name, as typy_vozidel shows.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("label");
        // One early table, one whose label differs from its name and the last one, so tables
        // already made before the failure must also vanish with the dropped file.
        QTest::newRow("third table") << "majitele"
                                     << "majitele";
        QTest::newRow("label with a blank") << "typy_vozidel"
                                            << "typy vozidel";
        QTest::newRow("last table") << "vymena_tacho"
                                    << "vymena_tacho";
    }

    void tableCannotBeCreated()
    {
        QFETCH(QString, table);
        QFETCH(QString, label);
        const ConnectionParams local = LocalConnectionParams();
        // A path in the temporary folder with the local user and password, so the local folder
        // setting need not point there.
        const ConnectionParams params{m_dir->filePath("vozlog.fdb"), local.user, local.password};
        Database db("tables");
        // CreateDatabaseFile leaves db open on an empty database, so a table can be put in the way
        // before CreateTables runs.
        CreateDatabaseFile(db, params, "UTF8");
        // A table of that name already stands in the way.
        Exec(db, QStringLiteral("CREATE TABLE %1 (something integer)").arg(table));
        try {
            CreateTables(db);
            QFAIL("the tables were created");
        } catch (const DatabaseCreationError& e) {
            const QStringList messages = e.messages();
            QCOMPARE(messages.size(), 2);
            QCOMPARE(messages.at(0),
                     QStringLiteral("Cannot create the table %1.\nThe program will now be terminated.")
                         .arg(label));
            // The second text begins with the error's class name on a line of its own and must
            // name the table in upper case.
            QVERIFY2(messages.at(1).startsWith("EIBInterBaseError\n"), qPrintable(messages.at(1)));
            QVERIFY2(messages.at(1).contains(table.toUpper()), qPrintable(messages.at(1)));
        }
        QVERIFY(!db.isOpen());
        // The file itself is gone, showing the database was dropped and not only closed.
        QVERIFY(!QFile::exists(params.databaseName));
    }

    // Dropping a file that does not exist must raise DatabaseError instead of passing silently.
    void dropMissingDatabaseReports()
    {
        const ConnectionParams local = LocalConnectionParams();
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 DropDatabase({m_dir->filePath("none.fdb"), local.user, local.password}));
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestCreation)
#include "test_creation.moc"
