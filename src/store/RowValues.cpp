#include "store/RowValues.h"

void RowValues::add(const QString& column, const QVariant& value)
{
    m_columns << column;
    m_values << value;
}

void RowValues::addText(const QString& column, const QString& text)
{
    add(column, text.isNull() ? QStringLiteral("") : text);
}

int RowValues::insert(Database& db, const QString& table, const QString& generator) const
{
    return Scalar(db,
                  QStringLiteral("INSERT INTO %1 (id, %2) VALUES (gen_id(%3, 1), %4) RETURNING id")
                      .arg(table, m_columns.join(QStringLiteral(", ")),
                           generator.isEmpty() ? QStringLiteral("gid_") + table : generator,
                           Placeholders(m_values.size())),
                  m_values)
        .toInt();
}

int RowValues::update(Database& db, const QString& table, const QList<int>& ids) const
{
    if (isEmpty())
        return 0;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?")
                            .arg(table, m_columns.join(QStringLiteral(" = ?, ")));
    int changed = 0;
    for (const int id : ids)
        changed += Exec(db, sql, QVariantList(m_values) << id).numRowsAffected();
    return changed;
}

QString ColumnText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}
