/*
 * Collects three lists: column names, placeholder texts and bound values. From them it builds one
 * INSERT or UPDATE. m_columns and m_placeholders always grow together. m_values grows only for
 * entries that bind, because addFixed adds none, so the values stay in the order of their "?"
 * marks. insert runs the statement through Scalar with RETURNING id. update prepares the statement
 * once and runs it for each id.
 */
#include "store/RowValues.h"

#include <QSqlQuery>

void RowValues::add(const QString& column, const QVariant& value)
{
    add(column, value, QStringLiteral("?"));
}

void RowValues::add(const QString& column, const QVariant& value, const QString& placeholder)
{
    m_columns << column;
    m_placeholders << placeholder;
    m_values << value;
}

void RowValues::addFixed(const QString& column, const QString& constant)
{
    m_columns << column;
    m_placeholders << constant;
}

void RowValues::addText(const QString& column, const QString& text)
{
    // A null QString would bind as NULL; the empty literal makes the column an empty text instead.
    add(column, text.isNull() ? QStringLiteral("") : text);
}

int RowValues::insert(Database& db, const QString& table, const QString& generator) const
{
    return Scalar(db, insertStatement(table, generator) + QStringLiteral(" RETURNING id"), m_values).toInt();
}

QString RowValues::insertStatement(const QString& table, const QString& generator) const
{
    // Example: table "pneu" with datum and tachometr and no generator gives "INSERT INTO pneu (id,
    // datum, tachometr) VALUES (gen_id(gid_pneu, 1), ?, ?)".
    return QStringLiteral("INSERT INTO %1 (id, %2) VALUES (gen_id(%3, 1), %4)")
        .arg(table, m_columns.join(QStringLiteral(", ")),
             generator.isEmpty() ? QStringLiteral("gid_") + table : generator,
             m_placeholders.join(QStringLiteral(", ")));
}

int RowValues::update(Database& db, const QString& table, const QList<int>& ids) const
{
    // With nothing to set or no ids, the database is not touched and 0 is returned.
    if (isEmpty() || ids.isEmpty())
        return 0;
    QStringList assignments;
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        assignments << m_columns.at(i) + QStringLiteral(" = ") + m_placeholders.at(i);
    const QString sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE id = ?").arg(table, assignments.join(QStringLiteral(", ")));
    // Prepared once for every row: a series of rows changed together is one statement run per id.
    db.checkUsable();
    QSqlQuery query(db.handle());
    if (!query.prepare(sql))
        throw db.failure(query.lastError());
    int changed = 0;
    for (const int id : ids) {
        for (qsizetype i = 0; i < m_values.size(); ++i)
            query.bindValue(int(i), m_values.at(i));
        // The id takes the position after all the values, which matches the trailing "WHERE id =
        // ?".
        query.bindValue(int(m_values.size()), id);
        db.run(query, sql, m_values + QVariantList{id});
        // Summed over all ids; an id whose row is gone adds 0.
        changed += query.numRowsAffected();
    }
    return changed;
}

QString ColumnText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}
