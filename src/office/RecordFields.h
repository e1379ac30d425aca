#pragma once

#include <QSqlQuery>
#include <QStringList>

#include "store/RowValues.h"

// The text columns of an office record and the members that hold them, so one list drives the
// read and the save of a record kind.
template <typename Record> struct TextField {
    const char* column;
    QString Record::*member;
};

// The columns of the fields, comma-separated, for a SELECT.
template <typename Record, std::size_t N> QString ColumnList(const TextField<Record> (&fields)[N])
{
    QStringList columns;
    for (const TextField<Record>& field : fields)
        columns << QLatin1String(field.column);
    return columns.join(QStringLiteral(", "));
}

// Reads the fields from the query's columns, starting at column `first`, in the fields' order.
template <typename Record, std::size_t N>
void ReadFields(const QSqlQuery& query, int first, const TextField<Record> (&fields)[N], Record& record)
{
    for (const TextField<Record>& field : fields)
        record.*field.member = ColumnText(query.value(first++));
}

// Adds the fields' texts as typed (an empty text is stored empty, not NULL).
template <typename Record, std::size_t N>
void AddFields(RowValues& row, const TextField<Record> (&fields)[N], const Record& record)
{
    for (const TextField<Record>& field : fields)
        row.addText(QLatin1String(field.column), record.*field.member);
}

// A link to a code-list row: 0 is none and is stored as NULL.
inline QVariant NullableId(int id)
{
    return id > 0 ? QVariant(id) : QVariant(QMetaType::fromType<int>());
}

inline int IdOf(const QVariant& value)
{
    return value.isNull() ? 0 : value.toInt();
}

// Inserts the row (id 0) or updates row id and sets its time stamp column to the database's
// current time, in one transaction; returns the row's id.
inline int SaveStamped(Database& db, const QString& table, int id, const RowValues& row,
                       const QString& stampColumn)
{
    Transaction tx(db);
    if (id > 0)
        row.update(db, table, {id});
    else
        id = row.insert(db, table);
    Exec(db, QStringLiteral("UPDATE %1 SET %2 = CURRENT_TIMESTAMP WHERE id = ?").arg(table, stampColumn),
         {id});
    tx.commit();
    return id;
}
