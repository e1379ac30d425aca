#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

// The desktop's programs for the files the program writes (spreadsheets, documents, mail).

// Whether a program is there for a given program id: "Excel.Application" and "Word.Application"
// ask whether a program is associated with .xlsx or .docx files, "Outlook.Application" whether
// one handles mailto links. Any other id, or no way to ask, counts as absent. Asked for what a menu
// offers as it opens, so answered without waiting for the desktop
// (Platform::hasAssociatedProgramWithoutWaiting).
bool ClassesRootKeyExists(const QString& key);

// A menu whose items depend on the programs of `programIds`: `update` sets them as the menu opens,
// and again while it is open when the desktop has found a program meanwhile. Nothing is asked as
// the menu is made: its opening asks, and so does the look-ahead of AskDesktopAheadAfterFirstPaint,
// so that the answers are usually there before the menu first opens.
void FollowDesktopPrograms(QMenu* menu, const QStringList& programIds, const std::function<void()>& update);

// The desktop's answer takes a couple of dozen short processes (xdg-mime and the tools it runs),
// which would compete with the start's first paint and with what the user does. Once `window` has
// painted (or after a while when it gets none) and the user has then given no key or click for
// `settleMs`, the desktop is asked ahead about the programs that menus follow, each once, and so
// about those of menus made later, once the user has left the program alone for `settleMs` after
// they are made; it stops with the window. Without it only a menu's opening asks.
void AskDesktopAheadAfterFirstPaint(QWidget* window, int settleMs = 2000);

// The name of the program associated as above: its desktop entry's Name, else its desktop file
// id; empty without one.
QString AssociatedProgramName(const QString& key);
