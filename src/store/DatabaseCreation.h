#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/Errors.h"
#include "store/Database.h"
#include "store/Schema.h"

// Creating a new database failed after the file existed; the half-made database has already
// been dropped. className()/message() are those of the cause. messages() are the texts of the
// error boxes to show one after the other (the notice naming what failed with
// "ProgWillBeTerminated", then the cause's class name and message when there is a cause);
// after them the program ends.
class DatabaseCreationError : public VozlogError
{
public:
    DatabaseCreationError(QString notice, QString causeClass, QString causeMessage);
    const QString& notice() const { return m_notice; }
    QStringList messages() const;

private:
    QString m_notice;
};

// Creates the database file params.databaseName (USER, PASSWORD, PAGE_SIZE 8192, DEFAULT
// CHARACTER SET charset) and leaves `db` open on it. Throws DatabaseError when the file
// cannot be created (folder missing or not writable, file already there, unknown or malformed
// character set name); nothing is left behind then.
void CreateDatabaseFile(Database& db, const ConnectionParams& params, const QString& charset);

// Creates the tables in order, each with its generators, committing after each table. When a
// table fails, rolls back, closes `db`, drops the database and throws DatabaseCreationError
// ("CantCreateTable" with the table's label); no later table is attempted. `tables` exists so a
// caller can pass another list; the program always creates Schema::Tables().
void CreateTables(Database& db);
void CreateTables(Database& db, const QList<Schema::Table>& tables);

// Drops the database (no attachment to it may be open). Throws DatabaseError.
void DropDatabase(const ConnectionParams& params);

// The end of a failed creation: closes `db`, drops its database (a local file that cannot be
// dropped is removed) and throws DatabaseCreationError with `notice` + "ProgWillBeTerminated"
// and the cause, if any.
[[noreturn]] void AbandonNewDatabase(Database& db, const QString& notice, const VozlogError* cause);

// The whole creation of a new database: file, tables and default rows (store/DefaultRows.h),
// leaving `db` open on it at version 2.10. Any failure after the file exists drops it and
// throws DatabaseCreationError; a failure to create the file throws DatabaseError.
void CreateDatabase(Database& db, const ConnectionParams& params, const QString& charset);

// The database's character set in force: what a new database is made with and what the settings
// window's choice is compared with (a change reconnects). The start-up, the language choice and
// the language settings decide it ([lokalizace] Kodovani, by default the language's); "UTF8" until
// then.
QString DatabaseCharsetInForce();
void SetDatabaseCharsetInForce(const QString& charset);
