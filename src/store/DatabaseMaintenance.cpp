/*
 * Removes rows that refer to no vehicle, and rebuilds the database file through the engine's
 * backup and restore. DeleteOrphanRows walks the fixed table list inside one transaction, calling
 * beforeTable ahead of each table and committing once after the last one. RebuildDatabaseFile
 * backs the database up to a work file and restores that into a whole-file save beside the
 * database. It then checks the result is a database of this program and commits it over the
 * original. The work file is removed both when the rebuild succeeds and when it fails.
 */
#include "store/DatabaseMaintenance.h"

#include <QFile>

#include "core/AppContext.h"
#include "core/FileNames.h"
#include "core/TemporaryNames.h"
#include "core/WholeFileSave.h"
#include "store/DatabaseFile.h"
#include "store/FirebirdService.h"

const QList<OrphanTable>& OrphanTables()
{
    // Each table named here must have an aid column matched against auta.id, as the delete
    // statement assumes.
    static const QList<OrphanTable> tables = {
        {QStringLiteral("udrzba"), QStringLiteral("CheckingMaintenance")},
        {QStringLiteral("prohlidky"), QStringLiteral("CheckingInspections")},
        {QStringLiteral("opravy"), QStringLiteral("CheckingRepairs")},
        {QStringLiteral("lekarnicky"), QStringLiteral("CheckingExpirations")},
        {QStringLiteral("vydaje"), QStringLiteral("CheckingExpenditures")},
        {QStringLiteral("prijmy"), QStringLiteral("CheckingIncomes")},
        {QStringLiteral("poznamky"), QStringLiteral("CheckingNotes")},
        {QStringLiteral("jizdy"), QStringLiteral("CheckingRideBook")},
        {QStringLiteral("tankovani"), QStringLiteral("CheckingRefuelings")},
    };
    return tables;
}

void DeleteOrphanRows(Database& db, const std::function<void(const OrphanTable&)>& beforeTable)
{
    // The single commit comes only after every table's delete has run.
    Transaction tx(db);
    for (const OrphanTable& orphans : OrphanTables()) {
        if (beforeTable)
            beforeTable(orphans);
        // The names come from the fixed list above, never from input.
        Exec(db,
             QStringLiteral("DELETE FROM %1 WHERE NOT EXISTS (SELECT id FROM auta WHERE %1.aid = auta.id)")
                 .arg(orphans.table));
    }
    tx.commit();
}

QString MaintenanceWorkFolder()
{
    const AppContext& ctx = appContext();
    // When no temporary folder is set, the work file goes into the data folder.
    return ctx.TempFolder.isEmpty() ? ctx.DataFolder : ctx.TempFolder;
}

QString MaintenanceWorkFileName()
{
    return TemporaryNames::kMaintenanceBackup.templateName();
}

void RebuildDatabaseFile(const QString& database, const QString& workFolder, const QString& user,
                         const QString& password, const std::function<void()>& betweenSteps)
{
    const ServiceTarget engine{QString(), user, password};
    const QString backup = JoinPath(workFolder, MaintenanceWorkFileName());
    // A leftover work file from an earlier run is removed before the backup writes to that name.
    QFile::remove(backup);
    try {
        BackupDatabase(engine, database, backup);
        if (betweenSteps)
            betweenSteps();
        // The restore makes a new file beside the database, which replaces it only once it opens.
        WholeFileSave rebuilt(database, FileAccess::OwnerOnly, WholeFileSave::Writer::Path);
        RestoreDatabase(engine, backup, rebuilt.temporaryPath());
        rebuilt.finish();
        // When the restored file is no database of this program, this throws before the commit,
        // and the original database stays in place.
        CheckIsProgramDatabase(rebuilt.temporaryPath());
        if (betweenSteps)
            betweenSteps();
        rebuilt.commit();
    } catch (...) {
        QFile::remove(backup);
        throw;
    }
    QFile::remove(backup);
}
