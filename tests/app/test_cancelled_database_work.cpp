// The long commands on the database file as a whole, cancelled once half of their work is done:
// the data, the database file and the folders stay as they were, no half-made copy, archive or
// rebuilt file is left, the database is connected again, and a stop is no error to report.

#include <memory>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "DatabaseCommandWorld.h"
#include "LongWorkRecord.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "app/BackupCommands.h"
#include "app/DatabaseAdmin.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/StoreNoticeBoxes.h"
#include "store/Backup.h"
#include "store/Catalogue.h"
#include "store/Connection.h"
#include "store/DatabaseFile.h"

namespace
{

// Every row of every table, as text.
QStringList allRows(Database& db)
{
    QStringList rows;
    for (const QString& table : Catalogue::UserTables(db)) {
        rows << QStringLiteral("[%1]").arg(table);
        QStringList lines;
        for (const QVariantMap& row : Rows(db, QStringLiteral("SELECT * FROM \"%1\"").arg(table))) {
            QStringList cells;
            for (auto cell = row.begin(); cell != row.end(); ++cell)
                cells << cell.key() + QLatin1Char('=') + cell.value().toString();
            lines << cells.join(QLatin1Char('|'));
        }
        lines.sort(); // the engine's order is no order
        rows << lines;
    }
    return rows;
}

// Some thousand rows of text that does not pack: the database file spans several chunks of a copy.
void growDatabase(Database& db, int vehicle)
{
    Exec(db,
         QStringLiteral("EXECUTE BLOCK (aid INTEGER = ?) AS DECLARE i INTEGER = 0; BEGIN "
                        "WHILE (i < 6000) DO BEGIN "
                        "INSERT INTO poznamky (id, aid, poznamka) VALUES (gen_id(gid_poznamky, 1), :aid, "
                        "UUID_TO_CHAR(GEN_UUID()) || UUID_TO_CHAR(GEN_UUID()) || UUID_TO_CHAR(GEN_UUID()) || "
                        "UUID_TO_CHAR(GEN_UUID()) || UUID_TO_CHAR(GEN_UUID()) || UUID_TO_CHAR(GEN_UUID()) || "
                        "UUID_TO_CHAR(GEN_UUID()) || UUID_TO_CHAR(GEN_UUID()) || UUID_TO_CHAR(GEN_UUID()) || "
                        "UUID_TO_CHAR(GEN_UUID()) || UUID_TO_CHAR(GEN_UUID()) || UUID_TO_CHAR(GEN_UUID())); "
                        "i = i + 1; END END"),
         {vehicle});
}

// The world's database grown as growDatabase grows it, in place of the world's own and connected
// again: grown once and copied for every test, since growing it took longer than the work the
// test stops.
bool useGrownDatabase(const DatabaseCommandWorld& world)
{
    const QString path = world.dbPath();
    OdpojDBExecute();
    InstallDatabase(QStringLiteral("cancelled-database-work-grown"), path, [&path](const QString& grown) {
        if (!QFile::copy(path, grown))
            qFatal("The world's database cannot be copied to %s", qPrintable(grown));
        Database db(QStringLiteral("fixture"));
        db.open(ParamsFor(grown));
        growDatabase(db, 1);
        db.close();
    });
    return PripojDBExecute();
}

// As a database of the first program generation after its upgrades: without links to the
// vehicles, the rows of a deleted vehicle stay behind for the maintenance.
void leaveOrphans(Database& db)
{
    for (const QVariantMap& key :
         Rows(db, QStringLiteral("SELECT TRIM(rdb$constraint_name) AS name, TRIM(rdb$relation_name) AS tab "
                                 "FROM rdb$relation_constraints WHERE rdb$constraint_type = 'FOREIGN KEY'")))
        Exec(db, QStringLiteral("ALTER TABLE \"%1\" DROP CONSTRAINT \"%2\"")
                     .arg(key.value("TAB").toString(), key.value("NAME").toString()));
    const int gone = Scalar(db, QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta, 1), "
                                               "'Gone') RETURNING id"))
                         .toInt();
    // Expenditures are cleaned before the half of the tables, refuellings after it.
    Exec(db,
         QStringLiteral("INSERT INTO vydaje (id, aid, datum, cena, popis) VALUES (gen_id(gid_vydaje, 1), ?, "
                        "'2024-01-05', 250, 'Oil')"),
         {gone});
    Exec(db,
         QStringLiteral("INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l) "
                        "VALUES (gen_id(gid_tankovani, 1), ?, '2024-01-01', 100, 10, 1, 10)"),
         {gone});
    Exec(db, QStringLiteral("DELETE FROM auta WHERE id = ?"), {gone});
}

} // namespace

class TestCancelledDatabaseWork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cancelledHalfWayLeavesEverything_data();
    void cancelledHalfWayLeavesEverything();

private:
    std::unique_ptr<DatabaseCommandWorld> m_world;
};

void TestCancelledDatabaseWork::init()
{
    m_world = std::make_unique<DatabaseCommandWorld>();
    BackupCommands::registerCommands();
    DatabaseAdmin::registerCommands();
}

void TestCancelledDatabaseWork::cleanup()
{
    m_world.reset();
}

void TestCancelledDatabaseWork::cancelledHalfWayLeavesEverything_data()
{
    QTest::addColumn<QString>("operation");
    // Whether the part of the work to be cancelled has an attachment of its own to the database
    // (a backup, the cleaning of rows) or none (copies of files, the engine's rebuild, packing).
    QTest::addColumn<bool>("attached");
    QTest::newRow("backup") << "backup" << true;
    QTest::newRow("restore") << "restore" << false;
    QTest::newRow("take-over") << "take-over" << true;
    QTest::newRow("maintenance, cleaning") << "maintenance" << true;
    QTest::newRow("maintenance, rebuilding") << "maintenance" << false;
    QTest::newRow("compression") << "compression" << false;
}

void TestCancelledDatabaseWork::cancelledHalfWayLeavesEverything()
{
    QFETCH(QString, operation);
    QFETCH(bool, attached);
    QVERIFY(useGrownDatabase(*m_world));
    Database& db = Database::main();
    const QString dataFolder = m_world->env.dataFolder();
    const QString other = dataFolder + QStringLiteral("other/vozlog.fdb");
    const QString packed = dataFolder + QStringLiteral("out/packed.7z");
    QVERIFY(QDir().mkpath(dataFolder + QStringLiteral("other")));
    QVERIFY(QDir().mkpath(dataFolder + QStringLiteral("out")));
    QVERIFY(QDir().mkpath(BackupFolder()));
    // The program's folders as its start makes them; the compression's dialog opens in the export
    // folder.
    QVERIFY(QDir().mkpath(Settings::ExportFolder()));

    if (operation == QLatin1String("restore")) {
        // A copy of the database as it stands; the vehicle added since would go with its restore.
        QVERIFY(CreateDatabaseBackup(QStringLiteral("older"), true));
        m_world->addVehicle(QStringLiteral("Newer"));
        m_world->dialogs.answer([](QDialog* window) {
            window->findChild<QTableWidget*>(QStringLiteral("lvBkp"))->selectRow(0);
            window->findChild<QPushButton*>(QStringLiteral("btZvolit"))->click(); // asks first
            return window->result();
        });
        m_world->dialogs.answer(ResultYes);
    } else if (operation == QLatin1String("take-over")) {
        CopyDatabaseSnapshot(other);
        platform().getOpenFileName = [other](QWidget*, const QString&, const QString&, const QString&) {
            return other;
        };
    } else if (operation == QLatin1String("maintenance") && attached) {
        leaveOrphans(db);
    } else if (operation == QLatin1String("compression")) {
        platform().getSaveFileName = [packed](QWidget*, const QString&, const QString&, const QString&) {
            return packed;
        };
    }

    const QStringList rowsBefore = allRows(db);
    const QString sameFile = m_world->linkToDatabase();
    const QStringList dataBefore = EntriesOf(dataFolder);
    const QStringList backupsBefore = m_world->backupFiles();
    const QStringList tempBefore = EntriesOf(appContext().TempFolder);
    m_world->dialogs.shown.clear();
    const QString programConnection = db.connectionName();
    double stoppedAt = -1;
    {
        const LongWorkRecord record([&] {
            // On the work's thread, where the program's connection is the work's own: attached, or
            // closed for work without the database.
            const bool ownAttachment =
                Database::main().connectionName() != programConnection && Database::main().isOpen();
            if (ownAttachment == attached)
                StopAtHalf();
        });
        if (operation == QLatin1String("backup"))
            QVERIFY(Commands::run(Commands::mmVytvoritZalohu));
        else if (operation == QLatin1String("restore"))
            QVERIFY(Commands::run(Commands::mmSpravaZaloh));
        else if (operation == QLatin1String("take-over"))
            QVERIFY(Commands::run(Commands::mmPrevzitDBDir));
        else if (operation == QLatin1String("maintenance"))
            QVERIFY(Commands::run(Commands::mmUdrzbaDB));
        else
            QVERIFY(Commands::run(Commands::mmZabalitDB));
        stoppedAt = record.stoppedAt();
    }

    QVERIFY2(stoppedAt >= 0.5, "the work never reached its half");
    QVERIFY2(stoppedAt < 1, "the work was stopped only at its end");
    // A stop is no failure, and nothing is reported done.
    for (const ShownDialog& shown : std::as_const(m_world->dialogs.shown)) {
        QVERIFY2(shown.className != QLatin1String("TfmError"), qPrintable(shown.text));
        QVERIFY2(shown.className != QLatin1String("TfmInfo") ||
                     shown.text == Preloz("Dialogs", "DBBackupCreated"),
                 qPrintable(shown.text));
    }
    // One line says that nothing was changed.
    QCOMPARE(m_world->window.notices, QStringList{Preloz("Dialogs", "WorkStoppedNothingChanged")});
    QCOMPARE(m_world->window.vehicleReloads, 0);

    // The same database file, connected again, with the same rows.
    QVERIFY(Database::main().isOpen());
    QVERIFY(IsSameFile(m_world->dbPath(), sameFile));
    QCOMPARE(allRows(Database::main()), rowsBefore);
    // Nothing begun is left: no copy beside the database, no archive, no engine backup.
    QCOMPARE(EntriesOf(dataFolder), dataBefore);
    QCOMPARE(EntriesOf(dataFolder + QStringLiteral("out")), QStringList());
    QCOMPARE(EntriesOf(appContext().TempFolder), tempBefore);
    // The maintenance's own backup, made before the stop, is whole and stays.
    QStringList backups = m_world->backupFiles();
    if (operation == QLatin1String("maintenance")) {
        QCOMPARE(backups.size(), backupsBefore.size() + 1);
        const QString made = (QSet<QString>(backups.cbegin(), backups.cend()) -
                              QSet<QString>(backupsBefore.cbegin(), backupsBefore.cend()))
                                 .values()
                                 .value(0);
        QVERIFY2(made.endsWith("-" + Preloz("Other", "BeforeDBMaintenance") + "-.bkp"), qPrintable(made));
        CheckIsProgramDatabase(BackupFolder() + made);
        backups.removeAll(made);
    }
    QCOMPARE(backups, backupsBefore);
}

QTEST_MAIN(TestCancelledDatabaseWork)
#include "test_cancelled_database_work.moc"
