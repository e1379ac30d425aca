#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class QMenu;

// The desktop's programs for the files the program writes (spreadsheets, documents, mail).

// Whether a program is there for a given program id: "Excel.Application" and "Word.Application"
// ask whether a program is associated with .xlsx or .docx files, "Outlook.Application" whether
// one handles mailto links. Any other id, or no way to ask, counts as absent. Asked for what a menu
// offers as it opens, so answered without waiting for the desktop
// (Platform::hasAssociatedProgramWithoutWaiting).
bool ClassesRootKeyExists(const QString& key);

// A menu whose items depend on the programs of `programIds`: `update` sets them as the menu opens,
// and again while it is open when the desktop has found a program meanwhile. The desktop is asked
// about them at once, so its answers are there before the menu first opens.
void FollowDesktopPrograms(QMenu* menu, const QStringList& programIds, const std::function<void()>& update);

// The name of the program associated as above: its desktop entry's Name, else its desktop file
// id; empty without one.
QString AssociatedProgramName(const QString& key);
