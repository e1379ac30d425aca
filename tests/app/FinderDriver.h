#pragma once

// Works a finder window as a user would: searches a folder, selects the row of a file and
// presses Choose.

#include <functional>

#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "app/FileFinderWindow.h"

// An answer for ScriptedDialogs: searches `folder`, selects the row of `file` (none when not
// found), runs `after` and presses Choose. Returns the window's result.
inline std::function<int(QDialog*)> chooseIn(const QString& folder, const QString& file,
                                             const std::function<void()>& after = {})
{
    return [=](QDialog* dialog) {
        auto* finder = qobject_cast<FileFinderWindow*>(dialog);
        if (!finder)
            return int(QDialog::Rejected);
        finder->setSearchFolder(folder);
        finder->btHledat->click();
        if (!QTest::qWaitFor([finder] { return !finder->searching(); }))
            return int(QDialog::Rejected);
        QTreeWidget* list = finder->list();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == file)
                list->setCurrentItem(list->topLevelItem(i));
        if (after)
            after();
        finder->btZvolit->click();
        return finder->result();
    };
}
