#pragma once

// What a list window shows and what its table holds, for the tests of the code-list windows.

#include <QSqlQuery>
#include <QStringList>
#include <QTreeWidget>

#include "store/Database.h"

// The texts of one column of the list's rows, top to bottom.
inline QStringList ShownTexts(const QTreeWidget* list, int column = 0)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(column);
    return texts;
}

// Makes the one row whose first column reads `text` the current row; false unless exactly one does.
inline bool SelectRowByText(QTreeWidget* list, const QString& text)
{
    const QList<QTreeWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    if (items.size() != 1)
        return false;
    list->setCurrentItem(items.first());
    return true;
}

// Every value of a text column of a table, in the order the engine returns them.
inline QStringList StoredTexts(const QString& table, const QString& column)
{
    QStringList texts;
    QSqlQuery query = Exec(Database::main(), QStringLiteral("SELECT %1 FROM %2").arg(column, table));
    while (query.next())
        texts << query.value(0).toString();
    return texts;
}
