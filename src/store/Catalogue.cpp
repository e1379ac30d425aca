/*
 * Answers questions about the database catalogue through the Exec and Scalar helpers. Each
 * existence check counts matching rows in rdb$relations, rdb$relation_fields or rdb$generators,
 * with the name upper-cased and bound. The name lists come from trimmedColumn, which reads the
 * first column of every row.
 */
#include "store/Catalogue.h"

#include "store/Database.h"

namespace Catalogue
{

namespace
{

QStringList trimmedColumn(Database& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery query = Exec(db, sql, values);
    QStringList names;
    while (query.next())
        names << query.value(0).toString().trimmed();
    return names;
}

} // namespace

bool TableExists(Database& db, const QString& table)
{
    // toUpper lets "fuel" find the stored FUEL; COUNT(*) > 0 turns the count into a yes or no.
    return Scalar(db, QStringLiteral("SELECT COUNT(*) FROM rdb$relations WHERE rdb$relation_name = ?"),
                  {table.toUpper()})
               .toInt() > 0;
}

bool ColumnExists(Database& db, const QString& table, const QString& column)
{
    return Scalar(db,
                  QStringLiteral("SELECT COUNT(*) FROM rdb$relation_fields WHERE rdb$relation_name = ? "
                                 "AND rdb$field_name = ?"),
                  {table.toUpper(), column.toUpper()})
               .toInt() > 0;
}

bool GeneratorExists(Database& db, const QString& generator)
{
    return Scalar(db, QStringLiteral("SELECT COUNT(*) FROM rdb$generators WHERE rdb$generator_name = ?"),
                  {generator.toUpper()})
               .toInt() > 0;
}

QStringList UserTables(Database& db)
{
    // System tables carry a non-zero rdb$system_flag (NULL counts as 0), and views have view BLR,
    // so both are left out.
    return trimmedColumn(db,
                         QStringLiteral("SELECT rdb$relation_name FROM rdb$relations "
                                        "WHERE COALESCE(rdb$system_flag, 0) = 0 AND rdb$view_blr IS NULL "
                                        "ORDER BY rdb$relation_name"),
                         {});
}

QStringList Columns(Database& db, const QString& table)
{
    // An unknown table gives an empty list, since no field rows match it.
    return trimmedColumn(
        db,
        QStringLiteral("SELECT rdb$field_name FROM rdb$relation_fields WHERE rdb$relation_name = ? "
                       "ORDER BY rdb$field_position"),
        {table.toUpper()});
}

} // namespace Catalogue
