#pragma once

// Works an import window of the CSV engine as the user does, by the controls' names.

#include <QAction>
#include <QMenu>
#include <QTableView>
#include <QtTest>

#include "KeyInput.h"
#include "gui/CsvImportDialog.h"

namespace ImportDriver
{

template <typename T> T* child(QWidget* window, const QString& name)
{
    T* widget = window->findChild<T*>(name);
    if (!widget)
        qFatal("no %s", qPrintable(name));
    return widget;
}

inline QAction* item(CsvImportDialog* window, const char* name)
{
    QAction* action = window->PopupMenu1()->findChild<QAction*>(QLatin1String(name));
    if (!action)
        qFatal("no %s", name);
    return action;
}

// Picks a grid column through the pop-up menu: a cell of the column, then the menu item. False
// when the item was disabled.
inline bool assign(CsvImportDialog* window, int column, const char* itemName)
{
    auto* grid = child<QTableView>(window, QStringLiteral("SG1"));
    grid->setCurrentIndex(grid->model()->index(1, column));
    window->PopupMenu1Popup();
    QAction* action = item(window, itemName);
    if (!action->isEnabled())
        return false;
    action->trigger();
    return true;
}

// The window's result after a key in the grid (Rejected while it stays open).
inline int press(QDialog* window, Qt::Key key)
{
    KeyClick(child<QTableView>(window, QStringLiteral("SG1")), key);
    return window->isVisible() ? int(QDialog::Rejected) : window->result();
}

} // namespace ImportDriver
