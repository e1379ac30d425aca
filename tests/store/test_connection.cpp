// Opening and closing the program's connection, the files it cannot open, the conversion of an
// old on-disk structure and putting a database file in place.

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
#include "store/Connection.h"
#include "store/DatabaseFile.h"
#include "store/EngineWarmUp.h"
#include "store/FirebirdService.h"
#include "store/SearchIndexes.h"
#include "store/StoreNotice.h"
#include "store/VersionCheck.h"

class TestConnection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnceAndClosesWithPendingWork();
    void cannotConnect_data();
    void cannotConnect();
    void cannotConnectWithoutWindows();
    void oldOnDiskStructure_data();
    void oldOnDiskStructure();
    void putInPlace();
    void putInPlaceUpgradesWithoutBackup();
    void putInPlaceWithoutCurrentDatabase();
    void putInPlaceFailureKeepsCurrentDatabase_data();
    void putInPlaceFailureKeepsCurrentDatabase();
    void searchIndexesAddedOnceWithoutANewVersion();
    void searchIndexesOfALargeDatabaseBuiltMeanwhile_data();
    void searchIndexesOfALargeDatabaseBuiltMeanwhile();
    void warmUpHeldUntilConnected_data();
    void warmUpHeldUntilConnected();

private:
    QString dbPath() const { return m_env->dataFolder() + QStringLiteral("vozlog.fdb"); }
    // A new database with one vehicle of that name, left closed.
    void buildWithVehicle(const QString& path, const QString& vehicle);
    QStringList vehicles();
    QStringList strayFiles() const;
    // The program's search indexes that the open database has, sorted.
    static QStringList searchIndexes();
    static QStringList allSearchIndexes();

    std::unique_ptr<TestEnvironment> m_env;
    // Puts the file in place of the database and connects to it (open).
    bool replaceWith(const QString& source);
    Openings m_openings;
};

bool TestConnection::replaceWith(const QString& source)
{
    DatabaseReplacement replacement(source);
    return replacement.putInPlace([this](UpgradeBackup backup) { return m_openings.open(backup); });
}

void TestConnection::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_openings = {};
}

void TestConnection::cleanup()
{
    OdpojDBExecute();
    SearchIndexes::ReleaseBackgroundBuilds(); // a test that failed while they were held
    m_env.reset();
}

void TestConnection::buildWithVehicle(const QString& path, const QString& vehicle)
{
    InstallNewDatabase(path);
    Database db(QStringLiteral("fixture"));
    db.open(ParamsFor(path));
    {
        Transaction tx(db);
        Exec(db, QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), ?)"), {vehicle});
        tx.commit();
    }
    db.close();
}

QStringList TestConnection::vehicles()
{
    QStringList names;
    QSqlQuery query = Exec(Database::main(), QStringLiteral("SELECT nazev FROM auta ORDER BY id"));
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// Files in the data folder besides the database, the settings and the private folders.
QStringList TestConnection::strayFiles() const
{
    QStringList files = QDir(m_env->dataFolder()).entryList(QDir::Files | QDir::Hidden);
    files.removeAll(QStringLiteral("vozlog.fdb"));
    files.removeAll(QStringLiteral("vozlog.ini"));
    return files;
}

void TestConnection::opensOnceAndClosesWithPendingWork()
{
    buildWithVehicle(dbPath(), QStringLiteral("A-car"));
    QVERIFY(m_openings.open());
    QVERIFY(Database::main().isOpen());
    QCOMPARE(Database::main().params().databaseName, dbPath());

    // Open already: nothing is opened or checked again.
    Exec(Database::main(), QStringLiteral("UPDATE verinfo SET verze_db_2 = 7"));
    QVERIFY(m_openings.open());
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT verze_db_2 FROM verinfo")).toInt(), 7);

    // Work of a transaction still open is half-done work: the close rolls it back, and the
    // scope that began it cannot commit it afterwards.
    {
        Transaction pending(Database::main());
        Exec(Database::main(),
             QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'B-car')"));
        OdpojDBExecute();
        QVERIFY(!Database::main().isOpen());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, pending.commit());
    }
    OdpojDBExecute(); // closing a closed connection is harmless

    Peek peek(dbPath());
    QCOMPARE(peek.column(QStringLiteral("SELECT nazev FROM auta ORDER BY id")), QStringList({"A-car"}));
    QCOMPARE(peek.column(QStringLiteral("SELECT verze_db_2 FROM verinfo")), QStringList({"7"}));
    QVERIFY(m_openings.notices.isEmpty());
}

void TestConnection::cannotConnect_data()
{
    QTest::addColumn<QByteArray>("content"); // "" = no file at all

    QTest::newRow("missing file") << QByteArray();
    QTest::newRow("not a database") << QByteArray("This is a text file, not a database.\n").repeated(400);
}

void TestConnection::cannotConnect()
{
    QFETCH(QByteArray, content);
    if (!content.isEmpty()) {
        QFile file(dbPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QVERIFY(!m_openings.open());
    QCOMPARE(m_openings.outcome, ConnectOutcome::Failed);
    QVERIFY(!Database::main().isOpen());
    QCOMPARE(m_openings.notices.size(), 1);
    QCOMPARE(m_openings.notices[0].kind, StoreNotice::Kind::Error);
    const QString text = m_openings.notices[0].text;
    QVERIFY2(text.startsWith(Preloz("Dialogs", "CantConnectToDBW") + "\n\n"), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("EIBInterBaseError")), qPrintable(text));
    // Nothing was made of the file or in its place.
    QCOMPARE(QFile::exists(dbPath()), !content.isEmpty());
    QCOMPARE(FileContent(dbPath()), content);
    QVERIFY(!QDir(BackupFolder()).exists());
}

void TestConnection::cannotConnectWithoutWindows()
{
    // A caller with no user to tell (a tool, a benchmark) still gets the reason, in its log.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QRegularExpression::escape(Preloz("Dialogs", "CantConnectToDBW"))));
    QVERIFY(!PripojDBExecute());
    QVERIFY(!Database::main().isOpen());
}

void TestConnection::oldOnDiskStructure_data()
{
    QTest::addColumn<QString>("tool"); // what the configured old backup tool does
    QTest::addColumn<bool>("converted");
    QTest::addColumn<QString>("messageKey");

    QTest::newRow("no tool configured") << "" << false << "OldDBNeedsOldTool";
    QTest::newRow("tool fails") << "exit 1" << false << "CantConvertOldDB";
    QTest::newRow("tool writes a truncated backup")
        << "head -c 3000 \"$FBK\" > \"$4\"" << false << "CantConvertOldDB";
    QTest::newRow("tool works") << "cp \"$FBK\" \"$4\"" << true << "";
}

void TestConnection::oldOnDiskStructure()
{
    QFETCH(QString, tool);
    QFETCH(bool, converted);
    QFETCH(QString, messageKey);
    setNow(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));

    // A database of this engine, its portable backup (what the old tool would write), and the
    // file marked as written by an older on-disk structure (11 instead of 12).
    buildWithVehicle(dbPath(), QStringLiteral("Old car"));
    const QString portable = m_env->dataFolder() + QStringLiteral("prepared/old.fbk");
    QDir().mkpath(QFileInfo(portable).path());
    BackupDatabase(ServiceTarget{QString(), ParamsFor(dbPath()).user, QString()}, dbPath(), portable);
    {
        QFile file(dbPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(18));
        QVERIFY(file.putChar(char(11)));
    }
    const QByteArray before = FileContent(dbPath());

    const QString log = m_env->dataFolder() + QStringLiteral("prepared/tool.log");
    if (!tool.isEmpty()) {
        // The old tool: records its arguments and user, then does what the row says.
        const QString script = m_env->dataFolder() + QStringLiteral("prepared/gbak21");
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\nFBK='%1'\necho \"$ISC_USER $*\" > '%2'\n%3\n")
                       .arg(portable, log, tool)
                       .toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_env->settings().WriteString("adresare", "StaryGbak", script);
    }

    // Opening finds the old structure and leaves the file closed for its conversion; a converted
    // file opens.
    const ConnectResult found = OpenConnection();
    QCOMPARE(found.outcome, ConnectOutcome::NeedsConversion);
    QVERIFY(!Database::main().isOpen());
    QCOMPARE(found.notices.size(), 1);
    QCOMPARE(found.notices[0].kind, StoreNotice::Kind::SystemInformation);
    StoreNotices notices = found.notices;
    const ConversionOutcome conversion = ConvertOldDatabaseFile();
    notices += conversion.notices;
    QCOMPARE(conversion.converted, converted);
    if (converted)
        QVERIFY(m_openings.open());
    notices += m_openings.notices;

    QCOMPARE(Database::main().isOpen(), converted);
    const QStringList texts = NoticeTexts(notices);
    QVERIFY(texts.size() >= 2);
    QCOMPARE(texts[0], Preloz("Dialogs", "OldDBFoundMustUpdate"));
    QCOMPARE(texts[1], Preloz("Dialogs", "DBBackupCreated"));
    const QString backup =
        LocalBackupFileName(Now(), Preloz("Other", "BeforeDBTransfer") + QStringLiteral("_v1"), false);
    QCOMPARE(QDir(BackupFolder()).entryList(QDir::Files), QStringList{backup});
    QCOMPARE(strayFiles(), QStringList()); // neither vl_v1.fbk nor a half restore is left
    if (!tool.isEmpty()) {
        const QString call = QString::fromUtf8(FileContent(log)).trimmed();
        QCOMPARE(call, ParamsFor(dbPath()).user + QStringLiteral(" -b -v ") + dbPath() + ' ' +
                           m_env->dataFolder() + QStringLiteral("vl_v1.fbk"));
        QVERIFY(!call.contains(ParamsFor(dbPath()).password));
    }

    if (converted) {
        QCOMPARE(texts.size(), 2);
        QCOMPARE(vehicles(), QStringList{"Old car"});
        QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT verze_db_2 FROM verinfo")).toInt(), 1);
    } else {
        QCOMPARE(texts.size(), 3);
        QVERIFY2(texts[2].startsWith(Preloz("Dialogs", messageKey)), qPrintable(texts[2]));
        QVERIFY(FileContent(dbPath()) == before);
        // The backup is a copy of the file as it was.
        QVERIFY(FileContent(BackupFolder() + backup) == before);
    }
}

void TestConnection::putInPlace()
{
    buildWithVehicle(dbPath(), QStringLiteral("A-car"));
    const QString source = m_env->dataFolder() + QStringLiteral("other/vozlog.fdb");
    QDir().mkpath(QFileInfo(source).path());
    buildWithVehicle(source, QStringLiteral("B-car"));
    QVERIFY(m_openings.open());

    QVERIFY(replaceWith(source));

    QVERIFY(Database::main().isOpen());
    QCOMPARE(Database::main().params().databaseName, dbPath());
    QCOMPARE(vehicles(), QStringList{"B-car"});
    QVERIFY(QFile::exists(source));
    QCOMPARE(strayFiles(), QStringList());
    QVERIFY(m_openings.notices.isEmpty());
}

void TestConnection::putInPlaceUpgradesWithoutBackup()
{
    buildWithVehicle(dbPath(), QStringLiteral("A-car"));
    const QString source = m_env->dataFolder() + QStringLiteral("other/vozlog.fdb");
    QDir().mkpath(QFileInfo(source).path());
    InstallDatabase(QStringLiteral("version1-0"), source,
                    [](const QString& path) { BuildDatabase(path, {QStringLiteral("version1-0.sql")}); });
    QVERIFY(m_openings.open());

    QVERIFY(replaceWith(source));

    QCOMPARE(vehicles(), QStringList({"Felicie", "Octavia"}));
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT verze_db_1 || '.' || verze_db_2 FROM verinfo"))
                 .toString(),
             QStringLiteral("2.0"));
    QVERIFY(!QDir(BackupFolder()).exists());
    QVERIFY(m_openings.notices.isEmpty());
}

void TestConnection::putInPlaceWithoutCurrentDatabase()
{
    // The start-up takes a database over when it has none: a file that is no database leaves
    // nothing behind and is only reported to the caller.
    const QString text = m_env->dataFolder() + QStringLiteral("notes.txt");
    {
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("no database here\n").repeated(1000));
    }
    QVERIFY_THROWS_EXCEPTION(VozlogError, replaceWith(text));
    QVERIFY(!QFile::exists(dbPath()));
    QVERIFY(!Database::main().isOpen());
    QCOMPARE(strayFiles(), QStringList{"notes.txt"});

    const QString source = m_env->dataFolder() + QStringLiteral("other/vozlog.fdb");
    QDir().mkpath(QFileInfo(source).path());
    buildWithVehicle(source, QStringLiteral("B-car"));
    QVERIFY(replaceWith(source));
    QCOMPARE(vehicles(), QStringList{"B-car"});
    QVERIFY(m_openings.notices.isEmpty());
}

void TestConnection::putInPlaceFailureKeepsCurrentDatabase_data()
{
    QTest::addColumn<QString>("source");

    QTest::newRow("the current database itself") << "current";
    QTest::newRow("missing file") << "missing";
    QTest::newRow("not a database") << "text";
    QTest::newRow("another program's database") << "foreign";
    QTest::newRow("too old for the program") << "old";
    QTest::newRow("reading fails half-way") << "/proc/self/mem";
}

void TestConnection::putInPlaceFailureKeepsCurrentDatabase()
{
    QFETCH(QString, source);
    buildWithVehicle(dbPath(), QStringLiteral("A-car"));
    if (source == QLatin1String("current")) {
        source = dbPath();
    } else if (source == QLatin1String("missing")) {
        source = m_env->dataFolder() + QStringLiteral("other/vozlog.fdb");
    } else if (source == QLatin1String("text")) {
        source = m_env->dataFolder() + QStringLiteral("notes.txt");
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("no database here\n").repeated(1000));
    }
    // Firebird databases that are not this program's: refused for what they are, unchanged.
    QString reason;
    if (source == QLatin1String("foreign")) {
        source = m_env->dataFolder() + QStringLiteral("foreign.fdb");
        InstallForeignDatabase(source);
        reason = Preloz("Dialogs", "NotVozlogDatabase");
    } else if (source == QLatin1String("old")) {
        source = m_env->dataFolder() + QStringLiteral("old.fdb");
        BuildDatabase(source,
                      {QStringLiteral("version1-0.sql"), QStringLiteral("without-version-table.sql")});
        reason = TooOldDatabaseText();
    }
    const QByteArray sourceBytes = FileContent(source);
    QVERIFY(m_openings.open());
    const QStringList before = QDir(m_env->dataFolder()).entryList(QDir::Files | QDir::Hidden);

    bool thrown = false;
    try {
        replaceWith(source);
    } catch (const VozlogError& e) {
        thrown = true;
        QVERIFY(!e.message().isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(e.message(), reason);
    }
    if (!reason.isEmpty())
        QCOMPARE(FileContent(source), sourceBytes); // only its copy was looked at

    QVERIFY(thrown);
    QVERIFY(Database::main().isOpen());
    QCOMPARE(vehicles(), QStringList{"A-car"});
    QCOMPARE(QDir(m_env->dataFolder()).entryList(QDir::Files | QDir::Hidden), before);
    QVERIFY(m_openings.notices.isEmpty());
    QCOMPARE(m_openings.outcome, ConnectOutcome::Connected);
}

QStringList TestConnection::searchIndexes()
{
    QStringList names;
    QSqlQuery query = Exec(Database::main(), QStringLiteral("SELECT TRIM(rdb$index_name) FROM rdb$indices "
                                                            "WHERE rdb$index_name STARTING WITH 'IX_' "
                                                            "ORDER BY 1"));
    while (query.next())
        names << query.value(0).toString().toLower();
    return names;
}

QStringList TestConnection::allSearchIndexes()
{
    QStringList names;
    for (const SearchIndexes::Index& index : SearchIndexes::All())
        names << index.name;
    names.sort();
    return names;
}

void TestConnection::searchIndexesAddedOnceWithoutANewVersion()
{
    buildWithVehicle(dbPath(), QStringLiteral("A-car"));
    const QStringList expected = allSearchIndexes();

    // A new database's tables are empty: the indexes are there as soon as the connection is.
    QVERIFY(m_openings.open());
    QVERIFY(!SearchIndexes::BackgroundBuildPending());
    QCOMPARE(searchIndexes(), expected);
    const QVariant version = Scalar(Database::main(), QStringLiteral("SELECT verze_db_2 FROM verinfo"));
    // One lost meanwhile comes back at the next connection; the others stay as they are.
    Exec(Database::main(), QStringLiteral("DROP INDEX ") + expected.first());
    OdpojDBExecute();
    QVERIFY(m_openings.open());
    QCOMPARE(searchIndexes(), expected);
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT verze_db_2 FROM verinfo")), version);
    QVERIFY(m_openings.notices.isEmpty());
}

void TestConnection::searchIndexesOfALargeDatabaseBuiltMeanwhile_data()
{
    QTest::addColumn<QString>("meanwhile");

    QTest::newRow("nothing") << QStringLiteral("nothing");
    QTest::newRow("a refuelling saved") << QStringLiteral("edit");
    QTest::newRow("a backup") << QStringLiteral("backup");
    QTest::newRow("the connection closed") << QStringLiteral("close");
}

void TestConnection::searchIndexesOfALargeDatabaseBuiltMeanwhile()
{
    QFETCH(QString, meanwhile);
    // Enough refuellings that building the indexes takes a while: the connection does not wait.
    // Filled once per run and copied for each case.
    constexpr int kRefuellings = 30000;
    InstallDatabase(QStringLiteral("a-car-30000-refuellings"), dbPath(), [this](const QString& path) {
        buildWithVehicle(path, QStringLiteral("A-car"));
        Database fill(QStringLiteral("fill"));
        fill.open(ParamsFor(path));
        Transaction tx(fill);
        Exec(fill,
             QStringLiteral(
                 "EXECUTE BLOCK (n INTEGER = ?) AS DECLARE i INTEGER = 0; BEGIN WHILE (i < n) DO BEGIN "
                 "INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l, plna) "
                 "VALUES (gen_id(gid_tankovani, 1), 1, DATEADD(:i DAY TO DATE '1950-01-01'), "
                 "1000 + :i * 500, 319, 10, 31.9, 'p'); i = i + 1; END END"),
             {kRefuellings});
        tx.commit();
        fill.close();
    });
    const QStringList expected = allSearchIndexes();
    const auto refuellings = [] {
        return Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM tankovani WHERE aid = 1"))
            .toInt();
    };

    // Held, as the start holds them until its window has painted: connected without them, and
    // the log reads as it will with them.
    SearchIndexes::HoldBackgroundBuilds();
    QVERIFY(m_openings.open());
    QVERIFY(SearchIndexes::BackgroundBuildPending());
    QCOMPARE(searchIndexes(), QStringList());
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT FIRST 1 tachometr FROM tankovani WHERE aid = 1 "
                                                     "ORDER BY datum DESC, tachometr DESC, id DESC"))
                 .toInt(),
             1000 + (kRefuellings - 1) * 500);
    const QVariant version = Scalar(Database::main(), QStringLiteral("SELECT verze_db_2 FROM verinfo"));
    SearchIndexes::ReleaseBackgroundBuilds();

    int expectedRefuellings = kRefuellings;
    if (meanwhile == QLatin1String("edit")) {
        Transaction tx(Database::main());
        Exec(Database::main(),
             QStringLiteral(
                 "INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l, plna) "
                 "VALUES (gen_id(gid_tankovani, 1), 1, CURRENT_DATE, 99999999, 159.5, 5, 31.9, 'p')"));
        tx.commit();
        ++expectedRefuellings;
    } else if (meanwhile == QLatin1String("backup")) {
        QVERIFY(BackupDatabase(QStringLiteral("meanwhile"), true).made);
        QCOMPARE(ListBackups(true).size(), 1);
    } else if (meanwhile == QLatin1String("close")) {
        // The build ends with the connection, leaving no index half made; the next connection
        // builds them again.
        OdpojDBExecute();
        QVERIFY(!SearchIndexes::BackgroundBuildPending());
        QVERIFY(m_openings.open());
    }
    SearchIndexes::WaitForBackgroundBuild();
    QVERIFY(!SearchIndexes::BackgroundBuildPending());
    QCOMPARE(searchIndexes(), expected);
    QCOMPARE(refuellings(), expectedRefuellings);
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT verze_db_2 FROM verinfo")), version);
    QVERIFY(m_openings.notices.isEmpty());
}

void TestConnection::warmUpHeldUntilConnected_data()
{
    QTest::addColumn<bool>("databaseThere");

    QTest::newRow("database there") << true;
    QTest::newRow("no database yet") << false;
}

void TestConnection::warmUpHeldUntilConnected()
{
    QFETCH(bool, databaseThere);
    if (databaseThere)
        buildWithVehicle(dbPath(), QStringLiteral("A-car"));
    const auto attachments = [](Database& db) {
        return Scalar(db, QStringLiteral("SELECT COUNT(*) FROM mon$attachments WHERE mon$system_flag = 0"))
            .toInt();
    };

    EngineWarmUp::start(ParamsFor(dbPath()));
    EngineWarmUp::settle();
    if (databaseThere) {
        // Attached until the program's connection is made: that one finds the file open.
        Database peek(QStringLiteral("peek"));
        peek.open(ParamsFor(dbPath()));
        QCOMPARE(attachments(peek), 2);
    }

    QCOMPARE(m_openings.open(), databaseThere);
    if (databaseThere) {
        // The connection ended it: no attachment but the program's own is left.
        QCOMPARE(attachments(Database::main()), 1);
        QCOMPARE(vehicles(), QStringList{QStringLiteral("A-car")});
        QVERIFY(m_openings.notices.isEmpty());
    } else {
        // A warm-up that could not attach leaves nothing behind: the connection reports the cause.
        QVERIFY(!QFileInfo::exists(dbPath()));
        QCOMPARE(m_openings.outcome, ConnectOutcome::Failed);
        QCOMPARE(m_openings.notices.size(), 1);
    }
    EngineWarmUp::end(); // nothing left to end
}

QTEST_MAIN(TestConnection)
#include "test_connection.moc"
