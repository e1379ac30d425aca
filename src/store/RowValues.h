#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "store/Database.h"

// The columns of one row and their values, written as one insert or update with every value
// bound. Column names come from the program, never from input.
class RowValues
{
public:
    // A null QVariant() writes NULL.
    void add(const QString& column, const QVariant& value);
    // A value bound inside an expression of the program's around its "?", e.g. a cast that takes
    // decimal text exactly where the driver would go through a double.
    void add(const QString& column, const QVariant& value, const QString& placeholder);
    // A column whose value is a constant of the program's SQL ("'n'", "1"), nothing bound.
    void addFixed(const QString& column, const QString& constant);
    // A text column: an empty text is written as an empty text, not as NULL.
    void addText(const QString& column, const QString& text);
    bool isEmpty() const { return m_columns.isEmpty(); }

    // Inserts the row with a new id from `generator` (empty: the table's own, gid_<table>);
    // returns the id.
    int insert(Database& db, const QString& table, const QString& generator = {}) const;
    // The insert as text with the values as parameters, none bound, for a writer that prepares it
    // once and binds each row's values in the order of their columns (an import).
    QString insertStatement(const QString& table, const QString& generator = {}) const;
    // Updates the rows with these ids; returns how many rows it changed (0 when they are gone).
    int update(Database& db, const QString& table, const QList<int>& ids) const;

private:
    QStringList m_columns;
    QStringList m_placeholders;
    QVariantList m_values;
};

// A column's value as text; NULL of any type is an empty text.
QString ColumnText(const QVariant& value);
