/*
 * Inserts one fixture row into the main database in its own transaction and returns the id the
 * generator assigned to it.
 */
#include "TestRows.h"

#include "store/Database.h"

int InsertRow(const QString& table, const QStringList& columns, const QVariantList& values,
              const QString& generator)
{
    Database& db = Database::main();
    Transaction tx(db);
    const QString sequence = generator.isEmpty() ? QStringLiteral("gid_") + table : generator;
    // For table "auta", columns {"nazev"} and one value this runs INSERT INTO auta (id, nazev)
    // VALUES (gen_id(gid_auta, 1), ?) RETURNING id; there is one "?" per value, so columns and
    // values must match in count.
    const int id =
        Scalar(db,
               QStringLiteral("INSERT INTO %1 (id, %2) VALUES (gen_id(%3, 1), %4) RETURNING id")
                   .arg(table, columns.join(QStringLiteral(", ")), sequence,
                        QStringList(values.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
               values)
            .toInt();
    tx.commit();
    return id;
}
