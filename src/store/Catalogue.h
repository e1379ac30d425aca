#pragma once

#include <QString>
#include <QStringList>

#include "store/Database.h"

// Questions to the database's own catalogue. Names are compared in upper case, as the catalogue
// stores unquoted names. They read in the running transaction, if any. All throw DatabaseError.
namespace Catalogue
{

bool TableExists(Database& db, const QString& table);
bool ColumnExists(Database& db, const QString& table, const QString& column);
bool GeneratorExists(Database& db, const QString& generator);

// The user tables (system tables left out), sorted by name.
QStringList UserTables(Database& db);
// The columns of a table in position order.
QStringList Columns(Database& db, const QString& table);

} // namespace Catalogue
