// The maintenance's rows without a vehicle and the rebuild of the database file through the
// engine's backup and restore, on real embedded databases.

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "StoreFixtures.h"
#include "TestEnvironment.h"
#include "core/Errors.h"
#include "store/Catalogue.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseMaintenance.h"

namespace
{

// Every table whose rows belong to one vehicle (column aid); the last three are never cleaned.
const QStringList kCleanedTables = {"udrzba", "prohlidky", "opravy", "lekarnicky", "vydaje",
                                    "prijmy", "poznamky",  "jizdy",  "tankovani"};
const QStringList kKeptTables = {"doklady_jizdy", "pneu", "vymena_tacho"};

// The columns a table requires besides its id and vehicle, and their values.
QPair<QString, QString> requiredColumns(const QString& table)
{
    if (table == QLatin1String("udrzba"))
        return {", tachometr", ", 100"};
    if (table == QLatin1String("pneu"))
        return {", tachometr, typ_pneu", ", 100, 0"};
    if (table == QLatin1String("vymena_tacho"))
        return {", tacho_stare, tacho_nove", ", 100, 0"};
    if (table == QLatin1String("tankovani"))
        return {", datum, tachometr, celkova_cena, litru, cena_za_l", ", '2024-01-01', 100, 10, 1, 10"};
    return {};
}

// Every row of every table.
QMap<QString, QList<QVariantMap>> allRows(Database& db)
{
    QMap<QString, QList<QVariantMap>> rows;
    for (const QString& table : Catalogue::UserTables(db))
        rows.insert(table, Rows(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(table)));
    return rows;
}

} // namespace

class TestDatabaseMaintenance : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void orphanRowsGoTheRestStays();
    void orphanDeletionIsAllOrNothing();
    void rebuildKeepsEveryRow();
    void rebuildFailsSafely_data();
    void rebuildFailsSafely();

private:
    QString dbPath() const { return m_env->dataFolder() + QStringLiteral("vozlog.fdb"); }
    QString workFolder() const { return m_env->dataFolder() + QStringLiteral("tmp"); }
    Database& db() { return Database::main(); }
    // As a database of the first program generation after its upgrades: no links to auta, so
    // rows of a deleted vehicle stay behind.
    void dropForeignKeys();
    // A vehicle with one row in each of its tables, and one row in each for the vehicle 99
    // that does not exist.
    int fillWithOrphans();
    int count(const QString& table, int vehicle);
    void rebuild() { RebuildDatabaseFile(dbPath(), workFolder(), ParamsFor(dbPath()).user, QString()); }

    std::unique_ptr<TestEnvironment> m_env;
};

void TestDatabaseMaintenance::init()
{
    m_env = std::make_unique<TestEnvironment>();
    InstallNewDatabase(dbPath());
    db().open(ParamsFor(dbPath()));
}

void TestDatabaseMaintenance::cleanup()
{
    db().close();
    m_env.reset();
}

void TestDatabaseMaintenance::dropForeignKeys()
{
    const auto keys =
        Rows(db(), QStringLiteral("SELECT TRIM(rdb$constraint_name) AS name, TRIM(rdb$relation_name) AS tab "
                                  "FROM rdb$relation_constraints WHERE rdb$constraint_type = 'FOREIGN KEY'"));
    for (const QVariantMap& key : keys)
        Exec(db(), QStringLiteral("ALTER TABLE \"%1\" DROP CONSTRAINT \"%2\"")
                       .arg(key.value("TAB").toString(), key.value("NAME").toString()));
}

int TestDatabaseMaintenance::fillWithOrphans()
{
    dropForeignKeys();
    Transaction tx(db());
    const int vehicle =
        Scalar(db(), QStringLiteral(
                         "INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'kept') RETURNING id"))
            .toInt();
    int id = 1000;
    for (const QString& table : kCleanedTables + kKeptTables) {
        const auto [columns, values] = requiredColumns(table);
        for (const int aid : {vehicle, 99})
            Exec(db(),
                 QStringLiteral("INSERT INTO %1 (id, aid%2) VALUES (?, ?%3)").arg(table, columns, values),
                 {++id, aid});
    }
    tx.commit();
    return vehicle;
}

int TestDatabaseMaintenance::count(const QString& table, int vehicle)
{
    return Scalar(db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE aid = ?").arg(table), {vehicle})
        .toInt();
}

void TestDatabaseMaintenance::orphanRowsGoTheRestStays()
{
    const int vehicle = fillWithOrphans();
    QStringList notices;

    DeleteOrphanRows(db(), [&](const OrphanTable& table) {
        // Each notice comes before its table is cleaned.
        QCOMPARE(count(table.table, 99), 1);
        notices << table.table + "/" + table.noticeKey;
    });

    QCOMPARE(notices,
             QStringList({"udrzba/CheckingMaintenance", "prohlidky/CheckingInspections",
                          "opravy/CheckingRepairs", "lekarnicky/CheckingExpirations",
                          "vydaje/CheckingExpenditures", "prijmy/CheckingIncomes", "poznamky/CheckingNotes",
                          "jizdy/CheckingRideBook", "tankovani/CheckingRefuelings"}));
    for (const QString& table : kCleanedTables) {
        QCOMPARE(count(table, 99), 0);
        QCOMPARE(count(table, vehicle), 1);
    }
    for (const QString& table : kKeptTables) {
        QCOMPARE(count(table, 99), 1);
        QCOMPARE(count(table, vehicle), 1);
    }
    QVERIFY(!db().inTransaction());
}

void TestDatabaseMaintenance::orphanDeletionIsAllOrNothing()
{
    fillWithOrphans();
    // The last table refuses the deletion.
    Exec(db(), QStringLiteral("CREATE EXCEPTION kept_here 'refused'"));
    Exec(db(), QStringLiteral("CREATE TRIGGER tankovani_kept FOR tankovani BEFORE DELETE AS BEGIN "
                              "EXCEPTION kept_here; END"));

    QVERIFY(DatabaseErrorOf([&] { DeleteOrphanRows(db()); }).contains("refused"));

    for (const QString& table : kCleanedTables + kKeptTables)
        QCOMPARE(count(table, 99), 1);
    QVERIFY(!db().inTransaction());
}

void TestDatabaseMaintenance::rebuildKeepsEveryRow()
{
    fillWithOrphans();
    const auto rowsBefore = allRows(db());
    const QDateTime createdBefore =
        Scalar(db(), QStringLiteral("SELECT mon$creation_date FROM mon$database")).toDateTime();
    db().close();

    rebuild();

    db().open(ParamsFor(dbPath()));
    QVERIFY(allRows(db()) == rowsBefore);
    QVERIFY(Scalar(db(), QStringLiteral("SELECT mon$creation_date FROM mon$database")).toDateTime() >
            createdBefore);
    // The temporary files are gone.
    QCOMPARE(QDir(workFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(QDir(m_env->dataFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"vozlog.fdb"});
}

void TestDatabaseMaintenance::rebuildFailsSafely_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("truncated database") << "truncated";
    QTest::newRow("damaged pages") << "damaged";
    QTest::newRow("backup cannot be written") << "no work folder";
    QTest::newRow("restore cannot be written") << "restore blocked";
}

void TestDatabaseMaintenance::rebuildFailsSafely()
{
    QFETCH(QString, kind);
    fillWithOrphans();
    db().close();
    QFile file(dbPath());
    if (kind == QLatin1String("truncated")) {
        QVERIFY(file.resize(file.size() / 2));
    } else if (kind == QLatin1String("damaged")) {
        // Garbage over every page after the first few: the header still opens the file.
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 pageSize = 8192;
        for (qint64 page = 4; page * pageSize < file.size(); ++page) {
            file.seek(page * pageSize);
            file.write(QByteArray(pageSize, char(0xA5)));
        }
        file.close();
    } else if (kind == QLatin1String("no work folder")) {
        QVERIFY(QDir(workFolder()).removeRecursively());
        QFile blocker(workFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    // A second name of the file: still the same file afterwards when nothing replaced it. (The
    // engine itself writes to a file it attaches to, so its bytes are no measure.)
    const QString sameFile = m_env->dataFolder() + QStringLiteral("same.fdb");
    QCOMPARE(::link(QFile::encodeName(dbPath()).constData(), QFile::encodeName(sameFile).constData()), 0);

    bool thrown = false;
    try {
        // The disk has no room for the rebuilt file.
        const FullDisk disk(kind == QLatin1String("restore blocked") ? 0 : -1, dbPath());
        rebuild();
    } catch (const VozlogError& e) {
        thrown = true;
        QVERIFY(!e.message().isEmpty());
    }

    QVERIFY(thrown);
    QVERIFY(IsSameFile(dbPath(), sameFile));
    QVERIFY(!QFile::exists(workFolder() + QStringLiteral("/vl.fbk")));
    QStringList beside =
        QDir(m_env->dataFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    beside.removeAll(QStringLiteral("tmp")); // the work folder, or its blocker
    QCOMPARE(beside, QStringList({"same.fdb", "vozlog.fdb"}));
    if (kind == QLatin1String("no work folder") || kind == QLatin1String("restore blocked")) {
        // An intact database opens as before.
        db().open(ParamsFor(dbPath()));
        QCOMPARE(Scalar(db(), QStringLiteral("SELECT COUNT(*) FROM auta")).toInt(), 1);
    }
}

QTEST_GUILESS_MAIN(TestDatabaseMaintenance)
#include "test_database_maintenance.moc"
