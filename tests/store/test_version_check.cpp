// The version check after each opening: the fixes of version 2, the version 1 ladder, the
// databases it leaves alone, and a ladder that fails half-way and is finished next time.

#include <memory>

#include <QDir>
#include <QTest>

#include "StoreFixtures.h"
#include "TestEnvironment.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "store/Backup.h"
#include "store/Catalogue.h"
#include "store/Connection.h"
#include "store/DefaultRows.h"
#include "store/Schema.h"
#include "store/SearchIndexes.h"
#include "store/StoreNotice.h"
#include "store/VersionCheck.h"

// Registers ConnectOutcome so that databasesLeftAlone_data can keep it in a QTest column.
Q_DECLARE_METATYPE(ConnectOutcome)

namespace
{

// versionTwoFixes inserts these before opening and pairs entry i with entry i of kNewFuelNames, so
// the two lists need the same length and order.
const QStringList kOldFuelNames = {"Shell V-Power Nitro+ 95",
                                   "Shell V-Power Nitro+ Diesel",
                                   "Shell V-Power Nitro+ Racing",
                                   "Evo Natural 100+",
                                   "Evo Diesel+",
                                   "MaxxMotion 100+",
                                   "BA 98 Super Plus"};
// The names the fixes are expected to give to the entries of kOldFuelNames at the same positions.
const QStringList kNewFuelNames = {"Shell V-Power 95", "Shell V-Power Diesel", "Shell V-Power Racing 100",
                                   "Evo 100 Plus",     "Evo Diesel Plus",      "MaxxMotion 100plus",
                                   "Super BA 98 Plus"};

// Data rows carry a Shape as an int, because no metatype is declared for it, and each test casts
// it back before calling build.
enum class Shape {
    New,       // made by the program's creation code, version 2.10
    Version1,  // version 1.0 of the first program generation
    Version19, // version 1.9 of the first program generation
};

} // namespace

class TestVersionCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void versionTwoFixes_data();
    void versionTwoFixes();
    void noDbCheckSwitch_data();
    void noDbCheckSwitch();
    void versionOneLadder_data();
    void versionOneLadder();
    void copiedInVersionOneNineRunsOnlyLastStep();
    void failedStepIsFinishedAtNextOpening();
    void databasesLeftAlone_data();
    void databasesLeftAlone();
    void failedBackupLeavesVersionOne();
    void searchIndexesOnlyOnTheProgramsVersion_data();
    void searchIndexesOnlyOnTheProgramsVersion();

private:
    // A new TestEnvironment is made in init, so each test works on its own file in its own data
    // folder.
    QString dbPath() const { return m_env->dataFolder() + QStringLiteral("vozlog.fdb"); }
    void build(Shape shape);
    // Reads the version through a separate Peek attachment as "major.minor", for example 2 and 1
    // give "2.1", or "rows: n" when verinfo holds other than exactly one row.
    QString version();
    // Tables, column counts, indexes and fuel names: what an unchanged database keeps.
    QString snapshot();
    // Those of the program's search indexes that the database has, sorted.
    QStringList searchIndexes();
    // Makes the backup before an upgrade fail: its folder would lie below a regular file.
    void blockBackups();
    // Only file names are listed, so an empty list means that no backup file was written.
    QStringList backupFiles() const { return QDir(BackupFolder()).entryList(QDir::Files); }

    std::unique_ptr<TestEnvironment> m_env;
    // Opens the main connection and keeps its outcome and the notices it raised; it is reset to {}
    // so that one opening's notices do not count toward the next.
    Openings m_openings;
};

void TestVersionCheck::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_openings = {};
    // Tests that honour -nodbcheck turn the check off, so every test starts with it on.
    SetVersionCheckEnabled(true);
}

void TestVersionCheck::cleanup()
{
    OdpojDBExecute();
    // Turned back on so that a test which disabled it does not affect the next one.
    SetVersionCheckEnabled(true);
    m_env.reset();
}

void TestVersionCheck::build(Shape shape)
{
    // Each shape is built once and copied for every test that starts from it.
    switch (shape) {
    case Shape::New:
        InstallNewDatabase(dbPath());
        break;
    case Shape::Version1:
        InstallDatabase(QStringLiteral("version1-0"), dbPath(),
                        [](const QString& path) { BuildDatabase(path, {QStringLiteral("version1-0.sql")}); });
        break;
    case Shape::Version19:
        // Version 1.9 is the 1.0 script with the 1.9 additions applied on top.
        InstallDatabase(QStringLiteral("version1-9"), dbPath(), [](const QString& path) {
            BuildDatabase(path,
                          {QStringLiteral("version1-0.sql"), QStringLiteral("version1-9-additions.sql")});
        });
        break;
    }
}

QString TestVersionCheck::version()
{
    Peek peek(dbPath());
    const QList<QVariantMap> rows =
        Rows(peek.db(), QStringLiteral("SELECT verze_db_1, verze_db_2 FROM verinfo"));
    // Exactly one row is required, so a doubled version row shows up as a mismatch instead of one
    // of its rows being read.
    return rows.size() == 1
               ? rows[0].value("VERZE_DB_1").toString() + '.' + rows[0].value("VERZE_DB_2").toString()
               : QStringLiteral("rows: %1").arg(rows.size());
}

QString TestVersionCheck::snapshot()
{
    Peek peek(dbPath());
    // Lists each user table as "NAME:n", where n counts its columns; COALESCE makes a missing
    // system flag count as a user object.
    QStringList parts = peek.column(QStringLiteral(
        "SELECT TRIM(r.rdb$relation_name) || ':' || (SELECT COUNT(*) FROM rdb$relation_fields f "
        "WHERE f.rdb$relation_name = r.rdb$relation_name) FROM rdb$relations r "
        "WHERE COALESCE(r.rdb$system_flag, 0) = 0 ORDER BY 1"));
    parts << peek.column(QStringLiteral(
        "SELECT TRIM(rdb$index_name) FROM rdb$indices WHERE COALESCE(rdb$system_flag, 0) = 0 ORDER BY 1"));
    // Fuel names and the version are read only when the table part lists those tables, so a
    // database without verinfo can still be snapshotted.
    if (parts.join(' ').contains(QLatin1String("NAZVY_PALIV:")))
        parts << peek.column(QStringLiteral("SELECT nazev FROM nazvy_paliv ORDER BY id"));
    if (parts.join(' ').contains(QLatin1String("VERINFO:")))
        parts << peek.column(QStringLiteral("SELECT verze_db_1 || '.' || verze_db_2 FROM verinfo"));
    // Everything is joined into one string, so a change in any table, column count, index, fuel
    // name or version makes two snapshots differ.
    return parts.join(QLatin1Char('|'));
}

QStringList TestVersionCheck::searchIndexes()
{
    QStringList names;
    // Names are upper-cased to match the catalogue, which stores unquoted identifiers in upper
    // case.
    for (const SearchIndexes::Index& index : SearchIndexes::All())
        names << index.name.toUpper();
    Peek peek(dbPath());
    QStringList present;
    // The catalogue query is sorted, so present comes out sorted;
    // searchIndexesOnlyOnTheProgramsVersion relies on that when it compares against a sorted list.
    for (const QString& name :
         peek.column(QStringLiteral("SELECT TRIM(rdb$index_name) FROM rdb$indices ORDER BY 1")))
        if (names.contains(name))
            present << name;
    return present;
}

void TestVersionCheck::blockBackups()
{
    // An empty regular file is created, and the backup folder setting then points to
    // blocker/backup/, a path that cannot become a directory.
    QFile blocker(m_env->dataFolder() + QStringLiteral("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The setting goes into this test's environment, so it is gone when the environment is reset
    // in cleanup.
    m_env->settings().WriteString("adresare", "zalohy", blocker.fileName() + QStringLiteral("/backup/"));
}

void TestVersionCheck::versionTwoFixes_data()
{
    // The shape is stored as an int and cast back to Shape in versionTwoFixes.
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("minor");
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<bool>("bodyNameMissing"); // body.nazev, a column the fixes add, dropped first

    // In these rows minors 10 and 0 get the new fuel names while 5 and 1 keep the old ones, and
    // every row ends at version 2.1.
    QTest::newRow("new database 2.10") << int(Shape::New) << 10 << true << false;
    QTest::newRow("2.5 keeps the fuel names") << int(Shape::New) << 5 << false << false;
    QTest::newRow("2.0 with the engine table") << int(Shape::Version19) << 0 << true << false;
    QTest::newRow("2.1 already fixed") << int(Shape::New) << 1 << false << false;
    QTest::newRow("2.1 without a column the fixes add") << int(Shape::New) << 1 << false << true;
}

void TestVersionCheck::versionTwoFixes()
{
    QFETCH(int, shape);
    QFETCH(int, minor);
    QFETCH(bool, renamed);
    QFETCH(bool, bodyNameMissing);
    build(Shape(shape));
    {
        Peek peek(dbPath());
        // The column is dropped in a transaction of its own, committed before the version and fuel
        // names are written in the next one.
        if (bodyNameMissing) {
            Transaction tx(peek.db());
            Exec(peek.db(), QStringLiteral("ALTER TABLE body DROP nazev"));
            tx.commit();
        }
        Transaction tx(peek.db());
        // The major version is always 2 here, and the minor comes from the row as a bound value.
        Exec(peek.db(), QStringLiteral("UPDATE verinfo SET verze_db_1 = 2, verze_db_2 = ?"), {minor});
        for (const QString& name : kOldFuelNames)
            Exec(peek.db(),
                 QStringLiteral("INSERT INTO nazvy_paliv (id, nazev) VALUES (gen_id(gid_nazvy_paliv,1), ?)"),
                 {name});
        // The Peek attachment closes at the end of this block, before the program opens the file
        // itself.
        tx.commit();
    }
    // Only the 1.9 shape has the MOTORIZACE table, whose ids are turned into capacities on each
    // vehicle.
    const bool engineTable = Shape(shape) == Shape::Version19;

    // Closing the connection right after opening means the checks below see only what the version
    // check committed.
    QVERIFY(m_openings.open());
    OdpojDBExecute();

    QCOMPARE(version(), QStringLiteral("2.1"));
    Peek peek(dbPath());
    const QStringList names = peek.column(QStringLiteral("SELECT nazev FROM nazvy_paliv"));
    // For every index an old name remains exactly when no rename is expected, and a rename must
    // leave the new name at the same index.
    for (int i = 0; i < kOldFuelNames.size(); ++i) {
        QCOMPARE(names.contains(kOldFuelNames[i]), !renamed);
        if (renamed)
            QVERIFY2(names.contains(kNewFuelNames[i]), qPrintable(kNewFuelNames[i]));
    }
    // These columns and BODY.NAZEV have to exist in every row, including the one that dropped
    // NAZEV beforehand.
    for (const char* column : {"VID2", "VID3", "VID4", "VID5"})
        QVERIFY(Catalogue::ColumnExists(peek.db(), "OPRAVY", column));
    QVERIFY(Catalogue::ColumnExists(peek.db(), "BODY", "NAZEV"));
    QVERIFY(!Catalogue::TableExists(peek.db(), "MOTORIZACE"));
    if (engineTable) {
        // Each vehicle holds the capacity it pointed to, not the old id.
        QCOMPARE(peek.column(QStringLiteral("SELECT nazev || '=' || motorizace FROM auta ORDER BY id")),
                 QStringList({"Felicie=1600", "Octavia=1200"}));
    }
    // Applying the fixes of version 2 raises no notice in any row.
    QVERIFY(m_openings.notices.isEmpty());
}

void TestVersionCheck::noDbCheckSwitch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("skipped");

    // The switch counts wherever it stands among the arguments; other switches leave the check on.
    QTest::newRow("alone") << QStringList{"-nodbcheck"} << true;
    QTest::newRow("after -net") << QStringList{"-net", "-nodbcheck"} << true;
    QTest::newRow("first of several") << QStringList{"-nodbcheck", "-diag"} << true;
    QTest::newRow("other switches") << QStringList{"-delayed", "-diag"} << false;
    QTest::newRow("none") << QStringList{} << false;
}

void TestVersionCheck::noDbCheckSwitch()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, skipped);
    build(Shape::Version1);
    const QString before = snapshot();

    // The arguments decide, through HasNoDbCheckSwitch, whether the opening below runs the check.
    SetVersionCheckEnabled(!HasNoDbCheckSwitch(arguments));
    QVERIFY(m_openings.open());
    OdpojDBExecute();

    // When skipped, the database stays at 1.0, unchanged and without a backup; otherwise it
    // reaches 2.0 and a backup file is written.
    QCOMPARE(version(), skipped ? QStringLiteral("1.0") : QStringLiteral("2.0"));
    QCOMPARE(snapshot() == before, skipped);
    QCOMPARE(backupFiles().isEmpty(), skipped);
}

void TestVersionCheck::versionOneLadder_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("licenceGroups");

    QTest::newRow("english") << "english" << 0;
    // The language decides how many licence groups the ladder inserts: 16 for Czech and none for
    // English.
    QTest::newRow("czech") << "czech" << 16;
}

void TestVersionCheck::versionOneLadder()
{
    QFETCH(QString, language);
    QFETCH(int, licenceGroups);
    m_env->setLanguage(language);
    // The clock is fixed because the expected backup file name is built from Now().
    setNow(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
    build(Shape::Version1);

    QVERIFY(m_openings.open());
    OdpojDBExecute();
    // A version 1 database stops at 2.0 on its first opening; the fixes of version 2 come with the
    // next one.
    QCOMPARE(version(), QStringLiteral("2.0"));
    // The backup taken first, described as before a transfer.
    QCOMPARE(backupFiles(),
             QStringList{LocalBackupFileName(Now(), Preloz("Other", "BeforeDBTransfer"), false)});

    {
        Peek peek(dbPath());
        // One plna value per refuelling row, in id order, as the ladder converted them.
        QCOMPARE(peek.column(QStringLiteral("SELECT plna FROM tankovani ORDER BY id")),
                 QStringList({"p", "p", "n", "p"}));
        QCOMPARE(peek.column(QStringLiteral("SELECT nazev || '=' || motorizace FROM auta ORDER BY id")),
                 QStringList({"Felicie=1600", "Octavia=1200"}));
        QCOMPARE(peek.scalar(QStringLiteral("SELECT datum_prijezdu FROM jizdy")).toDateTime(),
                 QDateTime(QDate(2005, 1, 13), QTime(0, 0)));
        QCOMPARE(peek.scalar(QStringLiteral("SELECT datum_odjezdu FROM jizdy")).toDateTime(),
                 QDateTime(QDate(2005, 1, 13), QTime(0, 0)));
        QCOMPARE(peek.scalar(QStringLiteral("SELECT typ_jizdy FROM jizdy")).toInt(), 0);
        QCOMPARE(peek.scalar(QStringLiteral("SELECT statistiky FROM prohlidky")).toInt(), 0);
        const QStringList names = peek.column(QStringLiteral("SELECT nazev FROM nazvy_paliv ORDER BY id"));
        // Twenty-one fuel names in all, the count failedStepIsFinishedAtNextOpening also expects
        // after a completed ladder.
        QCOMPARE(names.size(), 2 + 2 + 15 + 2);
        QCOMPARE(names.mid(0, 4),
                 QStringList({"Natural 95", "LPG", "OMV Premium Diesel", "OMV Alpine Diesel"}));
        QCOMPARE(names.last(), QStringLiteral("Efecta Diesel"));
        QCOMPARE(peek.scalar(QStringLiteral("SELECT COUNT(*) FROM ridicaky")).toInt(), licenceGroups);
        // The group texts are the Czech ones, stored exactly.
        if (licenceGroups)
            QCOMPARE(peek.scalar(QStringLiteral("SELECT popis FROM ridicaky WHERE skupina = 'B'")).toString(),
                     QString::fromUtf8(DrivingLicenceGroups()[5].popis));
        QVERIFY(!Catalogue::TableExists(peek.db(), "MOTORIZACE"));
        QVERIFY(!Catalogue::ColumnExists(peek.db(), "BODY", "NAZEV")); // comes with the 2.x fixes
    }

    // The next opening brings the fixes of version 2: every table and column of a new database
    // is there, and the fuel names of 1.8 carry their new names.
    QVERIFY(m_openings.open());
    OdpojDBExecute();
    QCOMPARE(version(), QStringLiteral("2.1"));
    Peek peek(dbPath());
    // Every column of every table in Schema, and every generator, has to exist after the second
    // opening.
    for (const Schema::Table& table : Schema::Tables())
        for (const Schema::Column& column : table.columns)
            QVERIFY2(Catalogue::ColumnExists(peek.db(), table.name, column.name),
                     qPrintable(table.name + '.' + column.name));
    for (const QString& generator : Schema::Generators())
        QVERIFY2(Catalogue::GeneratorExists(peek.db(), generator), qPrintable(generator));
    const QStringList names = peek.column(QStringLiteral("SELECT nazev FROM nazvy_paliv"));
    QVERIFY(names.contains("Evo Diesel Plus"));
    QVERIFY(!names.contains("Evo Diesel+"));
    // The information that the backup was made, shown once.
    QCOMPARE(NoticeTexts(m_openings.notices), QStringList{Preloz("Dialogs", "DBBackupCreated")});
}

void TestVersionCheck::copiedInVersionOneNineRunsOnlyLastStep()
{
    build(Shape::Version19);
    // UpgradeBackup::Skip takes no backup, so no backup file is written and no notice is raised.
    QVERIFY(m_openings.open(UpgradeBackup::Skip));
    OdpojDBExecute();

    // A 1.9 database reaches 2.0 in a single step.
    QCOMPARE(version(), QStringLiteral("2.0"));
    QVERIFY(backupFiles().isEmpty());
    QVERIFY(m_openings.notices.isEmpty());
    Peek peek(dbPath());
    QVERIFY(!Catalogue::TableExists(peek.db(), "MOTORIZACE"));
    QVERIFY(Catalogue::ColumnExists(peek.db(), "OPRAVY", "VID5"));
    // Nothing of the earlier steps ran again: their fuel names were not added.
    QCOMPARE(peek.column(QStringLiteral("SELECT nazev FROM nazvy_paliv ORDER BY id")),
             QStringList({"Natural 95", "LPG", "Evo Diesel+", "Shell V-Power Nitro+ Diesel", "Efecta 95"}));
}

void TestVersionCheck::failedStepIsFinishedAtNextOpening()
{
    m_env->setLanguage(QStringLiteral("czech"));
    build(Shape::Version1);
    {
        // A view on the trips' date keeps step 3 from renaming the column.
        Peek peek(dbPath());
        Transaction tx(peek.db());
        Exec(peek.db(), QStringLiteral("CREATE VIEW trip_days AS SELECT datum FROM jizdy"));
        tx.commit();
    }

    // The opening fails, reports Failed, and raises a notice of two messages joined by a newline.
    QVERIFY(!m_openings.open());
    QCOMPARE(m_openings.outcome, ConnectOutcome::Failed); // the program cannot go on
    QVERIFY(NoticeTexts(m_openings.notices)
                .contains(Preloz("Dialogs", "CantTransferDB") + '\n' +
                          Preloz("Dialogs", "ProgWillBeTerminated")));
    OdpojDBExecute();
    // The version stays at 1.3, the last step that was recorded, so the next opening resumes with
    // step 3.
    QCOMPARE(version(), QStringLiteral("1.3"));
    {
        Peek peek(dbPath());
        // What step 3 did before the failure stays.
        QVERIFY(Catalogue::TableExists(peek.db(), "PNEU"));
        QVERIFY(Catalogue::TableExists(peek.db(), "KONTAKTY"));
        // Step 3 already inserted the 16 licence groups before it failed.
        QCOMPARE(peek.scalar(QStringLiteral("SELECT COUNT(*) FROM ridicaky")).toInt(), 16);
        Transaction tx(peek.db());
        Exec(peek.db(), QStringLiteral("DROP VIEW trip_days"));
        tx.commit();
    }

    // Reset so that the first opening's outcome and notices do not carry over into this check.
    m_openings = {};
    QVERIFY(m_openings.open());
    OdpojDBExecute();
    QCOMPARE(version(), QStringLiteral("2.0"));
    QCOMPARE(m_openings.outcome, ConnectOutcome::Connected);
    Peek peek(dbPath());
    QCOMPARE(peek.scalar(QStringLiteral("SELECT COUNT(*) FROM ridicaky")).toInt(), 16);
    // Both counts staying at 16 shows that resuming step 3 did not insert the licence groups a
    // second time.
    QCOMPARE(peek.scalar(QStringLiteral("SELECT COUNT(DISTINCT skupina) FROM ridicaky")).toInt(), 16);
    QCOMPARE(peek.scalar(QStringLiteral("SELECT datum_prijezdu FROM jizdy")).toDateTime(),
             QDateTime(QDate(2005, 1, 13), QTime(0, 0)));
    // The same 21 fuel names as a ladder that ran without a failure.
    QCOMPARE(peek.scalar(QStringLiteral("SELECT COUNT(*) FROM nazvy_paliv")).toInt(), 21);
}

void TestVersionCheck::databasesLeftAlone_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::addColumn<ConnectOutcome>("outcome");

    // The row needs both the TooOld outcome and the too-old text.
    QTest::newRow("no version table")
        << "DROP TABLE verinfo" << TooOldDatabaseText() << ConnectOutcome::TooOld;
    // A newer major version connects without a notice and without changes.
    QTest::newRow("major 3") << "UPDATE verinfo SET verze_db_1 = 3, verze_db_2 = 4" << QString()
                             << ConnectOutcome::Connected;
    // A missing language file fails the opening, and the test appends the termination line to the
    // expected notice.
    QTest::newRow("no language file")
        << "language" << Preloz("Dialogs", "CantOpenLangFile") << ConnectOutcome::Failed;
}

void TestVersionCheck::databasesLeftAlone()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QFETCH(ConnectOutcome, outcome);
    build(Shape::Version1);
    // "language" marks that row as a setup, not a statement; every other setup value is run as SQL
    // through Peek.
    if (setup == QLatin1String("language")) {
        m_env->setLanguage(QStringLiteral("missing"));
        message += '\n' + Preloz("Dialogs", "ProgWillBeTerminated");
    } else {
        Peek peek(dbPath());
        Transaction tx(peek.db());
        Exec(peek.db(), setup);
        tx.commit();
    }
    const QString before = snapshot();

    // open() returns false only for the Failed outcome.
    QCOMPARE(m_openings.open(), outcome != ConnectOutcome::Failed);
    QCOMPARE(m_openings.outcome, outcome);
    OdpojDBExecute();

    // None of these cases changes the database or writes a backup.
    QCOMPARE(snapshot(), before);
    QVERIFY(backupFiles().isEmpty());
    QCOMPARE(NoticeTexts(m_openings.notices), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestVersionCheck::failedBackupLeavesVersionOne()
{
    build(Shape::Version1);
    // A backup folder below a regular file cannot be made, even by root.
    blockBackups();
    // The snapshot is taken after the setting is written and compared once the opening is done.
    const QString before = snapshot();

    // The opening still succeeds even though the upgrade does not run.
    QVERIFY(m_openings.open());
    OdpojDBExecute();

    // Exactly one notice is raised, and the database stays as it was, at version 1.
    QCOMPARE(WithReasonsMarked(NoticeTexts(m_openings.notices)),
             QStringList{StandardErrorMarked("CantBackupDBActionTerminate")});
    QCOMPARE(snapshot(), before);
}

void TestVersionCheck::searchIndexesOnlyOnTheProgramsVersion_data()
{
    QTest::addColumn<int>("shape");
    // Any other non-empty setup is run as SQL through Peek before the opening.
    QTest::addColumn<QString>("setup"); // a statement run first, "-nodbcheck" or "backup fails"
    QTest::addColumn<bool>("indexed");

    // Search indexes appear only when the database ends at the program's version; every other row
    // keeps the database as it was.
    QTest::newRow("the program's version") << int(Shape::New) << QString() << true;
    QTest::newRow("version 1 upgraded") << int(Shape::Version1) << QString() << true;
    QTest::newRow("-nodbcheck") << int(Shape::New) << "-nodbcheck" << false;
    QTest::newRow("newer major version")
        << int(Shape::New) << "UPDATE verinfo SET verze_db_1 = 3, verze_db_2 = 0" << false;
    QTest::newRow("no version table") << int(Shape::New) << "DROP TABLE verinfo" << false;
    QTest::newRow("version 1 whose backup fails") << int(Shape::Version1) << "backup fails" << false;
}

void TestVersionCheck::searchIndexesOnlyOnTheProgramsVersion()
{
    QFETCH(int, shape);
    QFETCH(QString, setup);
    QFETCH(bool, indexed);
    build(Shape(shape));
    if (setup == QLatin1String("-nodbcheck")) {
        // Same path as noDbCheckSwitch: the switch turns the check off for the opening below.
        SetVersionCheckEnabled(!HasNoDbCheckSwitch({setup}));
    } else if (setup == QLatin1String("backup fails")) {
        blockBackups();
    } else if (!setup.isEmpty()) {
        Peek peek(dbPath());
        Transaction tx(peek.db());
        Exec(peek.db(), setup);
        tx.commit();
    }
    const QString before = snapshot();
    // No shape starts with any search index, so every index found afterwards was made by the
    // opening.
    QVERIFY(searchIndexes().isEmpty());

    QVERIFY(m_openings.open());
    OdpojDBExecute();

    if (indexed) {
        QStringList all;
        for (const SearchIndexes::Index& index : SearchIndexes::All())
            all << index.name.toUpper();
        // Sorted to match searchIndexes(), which lists the indexes in catalogue order.
        all.sort();
        QCOMPARE(searchIndexes(), all);
    } else {
        // Left exactly as it was: not an index more.
        QCOMPARE(snapshot(), before);
    }
}

QTEST_MAIN(TestVersionCheck)
#include "test_version_check.moc"
