#pragma once

#include <QString>

#include "store/Database.h"
#include "store/StoreNotice.h"

// The schema version check run after each opening of the connection, with the fixes of
// version 2 and the step-by-step upgrade of version 1 (1.0 … 1.9 → 2.0; 2.x → 2.1 at the next
// opening). Every step checks the catalogue before it creates or adds anything, so a step that
// failed half-way is finished by the next opening.

enum class VersionCheckOutcome {
    Current,    // the database has the program's schema: found so, fixed or upgraded to it
    TooOld,     // no version table: go on with the database unchanged, the user told so
    LeftAsItIs, // go on with the database unchanged: a newer major version, a failed backup
                // before an upgrade, a version that could not be read
    EndProgram, // the program must end, for the reason in the notices
};

// What the check came to, with what the user is to be told, in order (the backup before an
// upgrade of version 1 tells its own first).
struct VersionCheckResult {
    VersionCheckOutcome outcome = VersionCheckOutcome::Current;
    StoreNotices notices;
};

// The row of the version table; `present` is false (and the numbers 0) when it has none. Throws
// DatabaseError.
struct DatabaseVersion {
    int major = 0;
    int minor = 0;
    bool present = false;
};
DatabaseVersion ReadDatabaseVersion(Database& db);

// Whether an upgrade of version 1 backs the database up first: not for a database that was just
// put in place as the program's own (its source stays as it was).
enum class UpgradeBackup { Make, Skip };

// Works on Database::main(); reads the language file's [Translation] cs first.
VersionCheckResult OverVerziDBExecute(UpgradeBackup backup = UpgradeBackup::Make);

// Adds the columns of document slot `slot` (dokumentN blob, dokumentN_nazev, dokumentN_popis)
// that a table lacks, each committed as soon as it is there (inside a running transaction: with
// it). Throws DatabaseError.
void AddDocumentSlot(Database& db, const QString& table, int slot);

// Makes sure that vydaje has its document slot 1. The expenditures window runs it each time it
// is shown, the developer console on demand; errors propagate (DatabaseError).
void AddExpenditureDocumentSlot(Database& db);

// The fixed bilingual text shown for a database without a version table.
QString TooOldDatabaseText();
