#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Questions to the database's own catalogue. Names are compared in upper case, as the catalogue
// stores unquoted names. All throw DatabaseError.
namespace Catalogue
{

bool TableExists(const QSqlDatabase& db, const QString& table);
bool ColumnExists(const QSqlDatabase& db, const QString& table, const QString& column);
bool GeneratorExists(const QSqlDatabase& db, const QString& generator);

// The user tables (system tables left out), sorted by name.
QStringList UserTables(const QSqlDatabase& db);
// The columns of a table in position order.
QStringList Columns(const QSqlDatabase& db, const QString& table);

} // namespace Catalogue
