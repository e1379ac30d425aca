/*
 * Checks the main database's version in verinfo and brings it to 2.1. A version 1 database is
 * first backed up when its minor is below 10, then climbs a ladder of steps, each writing its new
 * minor when it is done. A version 2 database gets the version 2 fixes, which are skipped when one
 * catalogue read shows they are already in place. Both paths run through an Upgrader that holds
 * one transaction, commits each statement as it goes and checks the catalogue before each
 * creation, so a rerun after a failure resumes where it stopped. The outcome is returned with the
 * notices to show, in order.
 */
#include "store/VersionCheck.h"

#include <QVariantList>

#include "core/Errors.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "store/Backup.h"
#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/DefaultRows.h"

namespace
{

// A failed statement of an upgrade step or of the version 2 fixes.
StoreNotice upgradeFailure()
{
    // This is built only after a statement has failed; the two texts of section Dialogs stand on
    // separate lines.
    return StoreNotice::of(StoreNotice::Kind::SystemError, Preloz("Dialogs", "CantTransferDB") +
                                                               QLatin1Char('\n') +
                                                               Preloz("Dialogs", "ProgWillBeTerminated"));
}

// The further expenditures of a repair, columns of opravy.
constexpr const char* kRepairExpenditureColumns[] = {"vid2", "vid3", "vid4", "vid5"};

// Runs the statements of the upgrade on the main connection, each committed as soon as it has
// run. Every creation and addition asks the catalogue first, so running a step again after a
// failure skips what is already there.
class Upgrader
{
public:
    // The transaction lives as long as the Upgrader, and every write is followed by
    // commitRetaining, so each statement stays committed even when a later one fails.
    explicit Upgrader(Database& db) : m_db(db), m_tx(db) {}

    void exec(const QString& sql, const QVariantList& values = {})
    {
        Exec(m_db, sql, values);
        m_tx.commitRetaining();
    }

    // A table of the upgrade with its generator "gid_<table>".
    void createTable(const QString& table, const QString& sql)
    {
        // The creation of the table is committed by createGenerator's commitRetaining. The
        // generator is checked even when the table already existed, so a table left by an earlier
        // run without its generator still gets one.
        if (!Catalogue::TableExists(m_db, table))
            Exec(m_db, sql);
        createGenerator(QStringLiteral("gid_") + table);
    }

    void createGenerator(const QString& generator)
    {
        if (!Catalogue::GeneratorExists(m_db, generator))
            Exec(m_db, QStringLiteral("CREATE GENERATOR ") + generator);
        // Commits whatever is pending, even when the generator already existed.
        m_tx.commitRetaining();
    }

    void addColumn(const QString& table, const QString& column, const QString& type)
    {
        // When the column exists, nothing runs and nothing is committed.
        if (!Catalogue::ColumnExists(m_db, table, column))
            exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, column, type));
    }

    // The three columns of a document slot.
    void addDocumentSlot(const QString& table, int slot)
    {
        // Slot 2 of auta, for example, adds dokument2, dokument2_nazev and dokument2_popis, each
        // only if it is missing.
        const QString name = QStringLiteral("dokument%1").arg(slot);
        addColumn(table, name, QStringLiteral("blob sub_type 0"));
        addColumn(table, name + QStringLiteral("_nazev"), QStringLiteral("varchar(255)"));
        addColumn(table, name + QStringLiteral("_popis"), QStringLiteral("varchar(50)"));
    }

    // A fuel name the upgrade adds; not a second time.
    void insertFuelName(const QString& name)
    {
        // The name is matched exactly, and the new row's id comes from generator gid_nazvy_paliv.
        if (Scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM nazvy_paliv WHERE nazev = ?"), {name})
                .toInt() == 0)
            exec(QStringLiteral("INSERT INTO nazvy_paliv (id, nazev) VALUES (gen_id(gid_nazvy_paliv,1), ?)"),
                 {name});
    }

    void renameFuel(const QString& from, const QString& to)
    {
        // There is no check first: when no row has the old name the update changes nothing, so
        // running it again changes nothing.
        exec(QStringLiteral("UPDATE nazvy_paliv SET nazev = ? WHERE nazev = ?"), {to, from});
    }

    // Vehicles pointed into the old table of engine capacities; they get the capacity itself.
    // The update and the drop are committed together, so the values are never converted twice.
    void replaceEngineTable()
    {
        // Returns early when the old table is gone, because the vehicles then already hold
        // capacities.
        if (!Catalogue::TableExists(m_db, QStringLiteral("MOTORIZACE")))
            return;
        // A vehicle pointing to id 3, where motorizace row 3 has objem_motoru 1598, ends with
        // 1598; an id with no matching row gives NULL, since the subquery finds nothing.
        Exec(m_db, QStringLiteral("UPDATE auta SET motorizace=(SELECT objem_motoru FROM motorizace "
                                  "WHERE id=auta.motorizace)"));
        Exec(m_db, QStringLiteral("DROP TABLE motorizace"));
        m_tx.commitRetaining();
    }

    void addRepairExpenditureColumns()
    {
        // Adds vid2 to vid5 to opravy as int, each only when it is missing.
        for (const char* column : kRepairExpenditureColumns)
            addColumn(QStringLiteral("opravy"), QString::fromLatin1(column), QStringLiteral("int"));
    }

    // Writes only the minor; the major changes only in the ladder's step 9.
    void setMinor(int minor) { exec(QStringLiteral("UPDATE verinfo SET verze_db_2 = ?"), {minor}); }

    void commit() { m_tx.commit(); }
    void rollback() { m_tx.rollback(); }
    Database& db() const { return m_db; }

private:
    Database& m_db;
    Transaction m_tx;
};

// Step 3 (to 1.4): the office, tyre and trip-book additions.
void step3(Upgrader& u, bool czech)
{
    u.createTable(QStringLiteral("pneu"),
                  QStringLiteral("CREATE TABLE pneu (id integer NOT NULL,aid integer NOT NULL,datum date,"
                                 "tachometr integer NOT NULL,typ_pneu smallint NOT NULL,poznamka varchar(50),"
                                 "PRIMARY KEY (id))"));
    u.createTable(
        QStringLiteral("kontakty"),
        QStringLiteral("CREATE TABLE kontakty (id integer NOT NULL,jmeno varchar(50) NOT NULL,"
                       "prijmeni varchar(50) NOT NULL,firma integer,titul varchar(5),pozice smallint,"
                       "telefon_mobilni varchar(20),telefon_domu varchar(20),telefon_prace varchar(20),"
                       "fax varchar(20),email_domu varchar(50),email_prace varchar(50),web varchar(50),"
                       "adresa_ulice varchar(30),adresa_mesto varchar(30),adresa_psc varchar(10),"
                       "adresa_stat varchar(30),poznamka varchar(100),pridan_dne timestamp,"
                       "PRIMARY KEY (id))"));
    u.createTable(
        QStringLiteral("firmy"),
        QStringLiteral("CREATE TABLE firmy (id integer NOT NULL,nazev varchar(50) NOT NULL,ktgid smallint,"
                       "telefon varchar(20),fax varchar(20),email varchar(50),web varchar(50),"
                       "adresa_ulice varchar(30),adresa_mesto varchar(30),adresa_psc varchar(10),"
                       "adresa_stat varchar(30),poznamka varchar(100),pridana_dne timestamp,"
                       "PRIMARY KEY (id))"));
    u.createTable(QStringLiteral("pozice"),
                  QStringLiteral("CREATE TABLE pozice (id integer NOT NULL,nazev varchar(50) NOT NULL,"
                                 "poznamka varchar(50),PRIMARY KEY (id))"));
    u.createTable(
        QStringLiteral("kategorie_firem"),
        QStringLiteral("CREATE TABLE kategorie_firem (id integer NOT NULL,nazev varchar(50) NOT NULL,"
                       "poznamka varchar(50),PRIMARY KEY (id))"));
    u.createTable(QStringLiteral("ridici"),
                  QStringLiteral("CREATE TABLE ridici (id integer NOT NULL,jmeno varchar(20) NOT NULL,"
                                 "prijmeni varchar(20) NOT NULL,pozice smallint,narozen date,"
                                 "poznamka varchar(100),PRIMARY KEY (id))"));
    u.createTable(QStringLiteral("ridicaky"),
                  QStringLiteral("CREATE TABLE ridicaky (id integer NOT NULL,skupina varchar(3) NOT NULL,"
                                 "popis varchar(200),PRIMARY KEY (id))"));
    // Licence groups are filled in only for a Czech list. Each group's code is inserted only when
    // no row has it yet, so a rerun adds no duplicates.
    if (czech) {
        for (const LicenceGroup& group : DrivingLicenceGroups()) {
            const QString code = QString::fromUtf8(group.skupina);
            if (Scalar(u.db(), QStringLiteral("SELECT COUNT(*) FROM ridicaky WHERE skupina = ?"), {code})
                    .toInt() == 0)
                u.exec(QStringLiteral(
                           "INSERT INTO ridicaky (id, skupina, popis) VALUES (gen_id(gid_ridicaky,1), ?, ?)"),
                       {code, QString::fromUtf8(group.popis)});
        }
    }
    u.createTable(
        QStringLiteral("ridici_ridicaky"),
        QStringLiteral("CREATE TABLE ridici_ridicaky (id integer NOT NULL,ridic_id integer NOT NULL,"
                       "ridicak_id integer NOT NULL,PRIMARY KEY (id))"));
    u.addColumn(QStringLiteral("prohlidky"), QStringLiteral("statistiky"), QStringLiteral("smallint"));
    // Inspections that already existed get 0 in the new column wherever it is still NULL.
    u.exec(QStringLiteral("UPDATE prohlidky SET statistiky=0 WHERE statistiky IS NULL"));
    u.addColumn(QStringLiteral("jizdy"), QStringLiteral("kid"), QStringLiteral("integer"));
    u.addColumn(QStringLiteral("jizdy"), QStringLiteral("odkud"), QStringLiteral("varchar(50)"));
    u.addColumn(QStringLiteral("jizdy"), QStringLiteral("kam"), QStringLiteral("varchar(50)"));
    u.addColumn(QStringLiteral("jizdy"), QStringLiteral("pres"), QStringLiteral("varchar(50)"));
    u.addColumn(QStringLiteral("jizdy"), QStringLiteral("rid"), QStringLiteral("integer"));
    // The departure column is checked by its new name, so once datum has been renamed, a rerun
    // skips the rename instead of renaming again.
    if (!Catalogue::ColumnExists(u.db(), QStringLiteral("jizdy"), QStringLiteral("datum_odjezdu")))
        u.exec(QStringLiteral("ALTER TABLE jizdy ALTER datum TO datum_odjezdu"));
    // This change of type runs on every pass of step 3, without a catalogue check.
    u.exec(QStringLiteral("ALTER TABLE jizdy ALTER datum_odjezdu TYPE timestamp"));
    u.addColumn(QStringLiteral("jizdy"), QStringLiteral("datum_prijezdu"), QStringLiteral("timestamp"));
    // The arrival of the existing trips is their departure (copied by the engine, no text form).
    u.exec(QStringLiteral("UPDATE jizdy SET datum_prijezdu = datum_odjezdu WHERE datum_prijezdu IS NULL"));
    u.addColumn(QStringLiteral("tankovani"), QStringLiteral("rid"), QStringLiteral("integer"));
}

// Step 4 (to 1.5): trip kinds, document slots, the vehicle's stated consumption and VIN.
void step4(Upgrader& u)
{
    u.addColumn(QStringLiteral("jizdy"), QStringLiteral("typ_jizdy"), QStringLiteral("smallint"));
    // Trips that existed before get kind 0.
    u.exec(QStringLiteral("UPDATE jizdy SET typ_jizdy=0 WHERE typ_jizdy IS NULL"));
    // Three slots of three columns each add nine columns to tankovani, as the same loop does for
    // auta below.
    for (int slot = 1; slot <= 3; ++slot)
        u.addDocumentSlot(QStringLiteral("tankovani"), slot);
    u.addColumn(QStringLiteral("auta"), QStringLiteral("spotreba"), QStringLiteral("varchar(20)"));
    u.addColumn(QStringLiteral("auta"), QStringLiteral("vin"), QStringLiteral("char(17)"));
    for (int slot = 1; slot <= 3; ++slot)
        u.addDocumentSlot(QStringLiteral("auta"), slot);
}

// Step 5 (to 1.6): odometer replacements, expenditure groups, wider names.
void step5(Upgrader& u)
{
    u.createTable(
        QStringLiteral("vymena_tacho"),
        QStringLiteral("CREATE TABLE vymena_tacho (id integer NOT NULL,aid integer NOT NULL,datum date,"
                       "tacho_stare integer NOT NULL,tacho_nove integer NOT NULL,PRIMARY KEY (id))"));
    u.addColumn(QStringLiteral("vydaje"), QStringLiteral("oid"), QStringLiteral("integer"));
    // This generator has no table of the same name; it is made here only if it is missing.
    u.createGenerator(QStringLiteral("goid_vydaje"));
    // These changes of type are not checked against the catalogue; they run on each pass of step
    // 5.
    u.exec(QStringLiteral("ALTER TABLE kontakty ALTER jmeno TYPE varchar(50)"));
    u.exec(QStringLiteral("ALTER TABLE kontakty ALTER prijmeni TYPE varchar(50)"));
    u.exec(QStringLiteral("ALTER TABLE pozice ALTER nazev TYPE varchar(50)"));
    u.exec(QStringLiteral("ALTER TABLE kategorie_firem ALTER nazev TYPE varchar(50)"));
}

// Step 6 (to 1.7): LPG, the expenditure's document, two fuels, the book of trip documents.
void step6(Upgrader& u)
{
    u.renameFuel(QStringLiteral("Plyn"), QStringLiteral("LPG"));
    u.addDocumentSlot(QStringLiteral("vydaje"), 1);
    u.insertFuelName(QStringLiteral("OMV Premium Diesel"));
    u.insertFuelName(QStringLiteral("OMV Alpine Diesel"));
    u.createTable(
        QStringLiteral("doklady_jizdy"),
        QStringLiteral("CREATE TABLE doklady_jizdy (id integer NOT NULL,aid integer NOT NULL,kid integer,"
                       "rid integer,datum_vydeje timestamp,cislo_dokladu integer,tachometr_start integer,"
                       "tachometr_cil integer,odkud varchar(50),kam varchar(50),pres varchar(50),"
                       "ucel_jizdy varchar(200),typ_jizdy smallint,poznamka varchar(200),PRIMARY KEY (id))"));
}

// Step 7 (to 1.8): longer fuel names, fifteen fuels, one kind of full tank.
void step7(Upgrader& u)
{
    // The column is widened before the fifteen names below, which are inserted one by one, each
    // only when it is absent.
    u.exec(QStringLiteral("ALTER TABLE nazvy_paliv ALTER nazev TYPE varchar(50)"));
    for (const char* name :
         {"Shell V-Power Nitro+", "Shell V-Power Nitro+ Diesel", "Shell FuelSave Natural 95",
          "Shell FuelSave Diesel", "Evo Diesel+", "Evo Natural 100+", "DieselTech", "FuelTech", "E85", "CNG",
          "Bionafta", "Diesel trysk", "Optimal 95E", "Optimal Diesel", "Optimal Diesel Plus"})
        u.insertFuelName(QString::fromUtf8(name));
    // Refuellings marked r, d or a are all marked p.
    for (const char* old : {"r", "d", "a"})
        u.exec(QStringLiteral("UPDATE tankovani SET plna = ? WHERE plna = ?"),
               {QStringLiteral("p"), QString::fromLatin1(old)});
}

// Step 8 (to 1.9): two fuels.
void step8(Upgrader& u)
{
    u.insertFuelName(QStringLiteral("Efecta 95"));
    u.insertFuelName(QStringLiteral("Efecta Diesel"));
}

// Step 9 (to 2.0): engine capacities in the vehicles, more expenditures per repair.
void step9(Upgrader& u)
{
    u.replaceEngineTable();
    u.addRepairExpenditureColumns();
}

// Steps from `minor` to 9; each writes its new minor at its end, step 9 writes 2.0.
void runVersion1Ladder(Upgrader& u, int minor, bool czech)
{
    // The loop starts at the stored minor. From 1.6 it runs steps 6 to 9, writing 1.7, 1.8, 1.9
    // and then 2.0; with a minor above 9 no step runs and no version is written.
    for (int step = minor; step <= 9; ++step) {
        switch (step) {
        case 3:
            step3(u, czech);
            break;
        case 4:
            step4(u);
            break;
        case 5:
            step5(u);
            break;
        case 6:
            step6(u);
            break;
        case 7:
            step7(u);
            break;
        case 8:
            step8(u);
            break;
        case 9:
            step9(u);
            break;
        default: // steps 0, 1 and 2 only move the version on
            break;
        }
        // Each step's new version is written and committed right after the step, so a failure in
        // step 7 leaves 1.7 stored and the next start begins again with step 7. Step 9 writes the
        // major and the minor in one statement.
        if (step == 9)
            u.exec(QStringLiteral("UPDATE verinfo SET verze_db_1 = ?, verze_db_2 = ?"), {2, 0});
        else
            u.setMinor(step + 1);
    }
    // Ends the transaction; every statement before this point is already committed.
    u.commit();
}

void runVersion2Fixes(Upgrader& u, int minor)
{
    // This is the same work as step 9, run again for databases already at version 2; both calls do
    // nothing when the work is already done.
    u.replaceEngineTable();
    u.addRepairExpenditureColumns();
    u.addColumn(QStringLiteral("body"), QStringLiteral("nazev"), QStringLiteral("varchar(20)"));
    // The fuel renames run only for a minor of 0 or 10.
    if (minor == 0 || minor == 10) {
        u.renameFuel(QStringLiteral("Shell V-Power Nitro+ 95"), QStringLiteral("Shell V-Power 95"));
        u.renameFuel(QStringLiteral("Shell V-Power Nitro+ Diesel"), QStringLiteral("Shell V-Power Diesel"));
        u.renameFuel(QStringLiteral("Shell V-Power Nitro+ Racing"),
                     QStringLiteral("Shell V-Power Racing 100"));
        u.renameFuel(QStringLiteral("Evo Natural 100+"), QStringLiteral("Evo 100 Plus"));
        u.renameFuel(QStringLiteral("Evo Diesel+"), QStringLiteral("Evo Diesel Plus"));
        u.renameFuel(QStringLiteral("MaxxMotion 100+"), QStringLiteral("MaxxMotion 100plus"));
        u.renameFuel(QStringLiteral("BA 98 Super Plus"), QStringLiteral("Super BA 98 Plus"));
    }
    // Any 2.x ends as 2.1 here, whatever minor it had.
    u.setMinor(1);
    u.commit();
}

// Whether the fixes of version 2 have left nothing to do in a database of version 2.1: the old
// engine table is gone and every column they add is there. One read of the catalogue, so that an
// ordinary start neither runs their statements nor writes the same version again.
bool version2FixesInPlace(Database& db)
{
    // The names are upper-cased because the catalogue stores unquoted names in capitals.
    QVariantList repairColumns;
    for (const char* column : kRepairExpenditureColumns)
        repairColumns << QString::fromLatin1(column).toUpper();
    // The engine table counts once, each column present takes one off: nothing missing is 0.
    const QVariant missing = Scalar(
        db,
        QStringLiteral("SELECT (SELECT COUNT(*) FROM rdb$relations WHERE rdb$relation_name = 'MOTORIZACE') "
                       "+ %1 - (SELECT COUNT(*) FROM rdb$relation_fields WHERE "
                       "(rdb$relation_name = 'OPRAVY' AND rdb$field_name IN (%2)) OR "
                       "(rdb$relation_name = 'BODY' AND rdb$field_name = 'NAZEV')) FROM rdb$database")
            .arg(repairColumns.size() + 1)
            .arg(Placeholders(repairColumns.size())),
        repairColumns);
    // With four repair columns the constant is 5. With the table gone and all five columns present
    // the sum is 0 + 5 - 5 = 0; with vid5 missing it is 1; with the table still there it is at
    // least 1.
    return missing.toInt() == 0;
}

// Runs the fixes or the ladder; a failed statement rolls back and ends the program, after `before`
// and the failure have been shown.
VersionCheckResult runProtected(StoreNotices before, Database& db, const std::function<void(Upgrader&)>& work)
{
    // The inner catch rolls back while the Upgrader still exists, then rethrows, and the outer
    // catch turns the failure into a notice placed after `before`. Exceptions other than
    // VozlogError are not caught.
    try {
        Upgrader upgrader(db);
        try {
            work(upgrader);
        } catch (const VozlogError&) {
            upgrader.rollback();
            throw;
        }
    } catch (const VozlogError&) {
        before.append(upgradeFailure());
        return {VersionCheckOutcome::EndProgram, before};
    }
    // Success still returns `before`, so the backup's notices are shown.
    return {VersionCheckOutcome::Current, before};
}

} // namespace

// Adds one document slot in a transaction of its own, with the same catalogue checks as the
// upgrade; the diagnostics console calls it for slot 1 of vydaje.
void AddDocumentSlot(Database& db, const QString& table, int slot)
{
    Upgrader upgrader(db);
    upgrader.addDocumentSlot(table, slot);
    upgrader.commit();
}

void AddExpenditureDocumentSlot(Database& db)
{
    AddDocumentSlot(db, QStringLiteral("vydaje"), 1);
}

DatabaseVersion ReadDatabaseVersion(Database& db)
{
    // Only the first row is read, and the map's keys are the column names in capitals, as the
    // engine reports them.
    const QList<QVariantMap> rows = Rows(db, QStringLiteral("SELECT verze_db_1, verze_db_2 FROM verinfo"));
    if (rows.isEmpty())
        return {};
    return {rows.first().value(QStringLiteral("VERZE_DB_1")).toInt(),
            rows.first().value(QStringLiteral("VERZE_DB_2")).toInt(), true};
}

QString TooOldDatabaseText()
{
    // The same message appears in Czech and in English, followed by the program's start page
    // address.
    return QStringLiteral("Tato verze databáze je příliš stará. Kontaktujte prosím autora.\n"
                          "This version of database is too outdated. Please contact author - ") +
           WebAddresses::StartPage();
}

VersionCheckResult OverVerziDBExecute(UpgradeBackup backup)
{
    // The language is read first, so a failure there ends the program before the database is read.
    bool czech = false;
    try {
        czech = LanguageWantsCzechLists();
    } catch (const VozlogError&) {
        return {VersionCheckOutcome::EndProgram,
                {StoreNotice::of(StoreNotice::Kind::SystemError,
                                 Preloz("Dialogs", "CantOpenLangFile") + QLatin1Char('\n') +
                                     Preloz("Dialogs", "ProgWillBeTerminated"))}};
    }

    Database& db = Database::main();
    DatabaseVersion version;
    try {
        // Without a verinfo table the database is reported as too old and nothing is changed.
        if (!Catalogue::TableExists(db, QStringLiteral("VERINFO")))
            return {VersionCheckOutcome::TooOld,
                    {StoreNotice::of(StoreNotice::Kind::SystemMessage, TooOldDatabaseText())}};
        // An empty table reads as version 0.0, which nothing upgrades.
        version = ReadDatabaseVersion(db);
        // On an ordinary start, version 2.1 with the fixes in place returns at once, with no
        // writes and no notices.
        if (version.major == 2 && version.minor == 1 && version2FixesInPlace(db))
            return {VersionCheckOutcome::Current, {}};
    } catch (const VozlogError& e) {
        return {VersionCheckOutcome::LeftAsItIs,
                {StoreNotice::of(StoreNotice::Kind::SystemError, StandardErrorText("CantTransferDB", e))}};
    }

    const int minor = version.minor;
    // Version 2 gets its fixes without a backup.
    if (version.major == 2)
        return runProtected({}, db, [minor](Upgrader& u) { runVersion2Fixes(u, minor); });
    if (version.major == 1) {
        // This starts as made with no notices, so a skipped backup still lets the ladder run.
        BackupOutcome backedUp{true, {}, {}};
        // The backup is made only when it is asked for and the minor is below 10, the only minors
        // for which the ladder runs a step.
        if (backup == UpgradeBackup::Make && minor < 10) {
            backedUp = BackupDatabase(Preloz("Other", "BeforeDBTransfer"), false);
            // A backup that was not made stops the upgrade: the database stays as it is and the
            // backup's own notices are returned.
            if (!backedUp.made)
                return {VersionCheckOutcome::LeftAsItIs, backedUp.notices};
        }
        return runProtected(backedUp.notices, db,
                            [minor, czech](Upgrader& u) { runVersion1Ladder(u, minor, czech); });
    }
    // Any other major, such as 0 from an empty verinfo, is left as it is with no notices.
    return {VersionCheckOutcome::LeftAsItIs, {}};
}
