#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "store/Database.h"

// A fresh embedded database made by the program's own creation code (once per CTest run and kind,
// or once per test program started on its own, then copied), open for one test and removed at
// the end. Texts of the default rows come from the current language (set up a TestEnvironment
// first).
class TestDatabase
{
public:
    enum class Fill {
        Nothing,     // the empty file, no table
        Tables,      // tables and generators, no row
        DefaultRows, // what a new database holds: tables and default rows (version 2.10)
    };

    // Opens it as Database::main() in a temporary folder of its own.
    explicit TestDatabase(Fill fill = Fill::DefaultRows, const QString& charset = QStringLiteral("UTF8"));
    // The same with a named connection and an explicit file path ("" = a temporary folder of
    // its own; a path such as TestEnvironment's dataFolder() + "vozlog.fdb" is where the
    // program looks for the local database).
    TestDatabase(const QString& connectionName, const QString& path, Fill fill = Fill::DefaultRows,
                 const QString& charset = QStringLiteral("UTF8"));
    ~TestDatabase(); // closes the connection and removes the file
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Database& db() { return *m_db; }
    QString path() const { return m_params.databaseName; }
    const ConnectionParams& params() const { return m_params; }

private:
    void create(Fill fill, const QString& charset);

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_own; // set for a named connection
    Database* m_db = nullptr;
    ConnectionParams m_params;
};

// The local connection's parameters with another file.
ConnectionParams ParamsFor(const QString& path);

// Database files built once per CTest run like TestDatabase's (once per test program started on
// its own) and copied for each test: building one takes seconds (every statement is written
// through to disk), copying a closed file does not. `build` makes the file of that kind at the
// path it is given, left closed. Every program of the run shares a kind, so a kind names one
// file: two programs that use the same kind build the same database (the current language's
// texts are part of the kind).
void InstallDatabase(const QString& kind, const QString& target,
                     const std::function<void(const QString&)>& build);

// A new database made by the program's own creation code (English default rows), left closed;
// made once per CTest run like TestDatabase's.
void InstallNewDatabase(const QString& target);

// A new database made by the program's own creation code as `owner` (its objects are that user's,
// and another user is granted nothing), left closed; made once per CTest run like TestDatabase's.
void InstallDatabaseOf(const QString& owner, const QString& target);

// A Firebird database of another program, left closed: a table of its own, none of this
// program's. Made once per CTest run like TestDatabase's.
void InstallForeignDatabase(const QString& target);

// Every row of the tables (each with an id) of the program's connection, in one text, to compare
// before and after some work.
QString RecordsOf(const QStringList& tables);
