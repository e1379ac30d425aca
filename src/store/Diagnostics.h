#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "store/Database.h"

// What the developer console does with the database. The statements are the developer's own
// text and run as typed; everything else binds its values or quotes its names. Each operation
// runs in a transaction of its own (or in the running one) and throws DatabaseError.

// The result of a query: the column names as the engine gives them, then the rows.
struct QueryResult {
    QStringList columns;
    QList<QVariantList> rows;
};

// Runs `sql` as a query, reads every row and commits.
QueryResult RunQuery(Database& db, const QString& sql);

// Runs `sql` as a statement and commits.
void RunStatement(Database& db, const QString& sql);

// Drops the table of that name as the catalogue spells it and commits.
void DropTable(Database& db, const QString& table);

// Deletes the fuel names (nazvy_paliv) with the ids from `first` to `last` one by one, each
// committed as soon as it is gone. The first that cannot be deleted (a refuelling still uses
// it) stops the deletion with its error; the ones before it stay deleted.
void DeleteFuelNames(Database& db, int first, int last);
