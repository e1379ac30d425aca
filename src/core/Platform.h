#pragma once

#include <functional>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

class QDialog;
class QWidget;

// The program's contact points with the desktop and the clock. Every modal dialog, file dialog,
// URL or file opening, detached process start, reading of the clock and of the keyboard
// modifiers goes through here, so tests can script and record them. resetPlatform() restores
// the real behaviour.
struct Platform {
    // Shows a dialog modally and returns its result (QDialog::exec()).
    std::function<int(QDialog*)> execDialog;
    std::function<QString(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)>
        getOpenFileName;
    std::function<QString(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)>
        getSaveFileName;
    // The save-file question with a chosen filter: *selectedFilter preselects one of `filter`'s
    // entries and receives the entry the user chose.
    std::function<QString(QWidget* parent, const QString& caption, const QString& dir, const QString& filter,
                          QString* selectedFilter)>
        getSaveFileNameWithFilter;
    std::function<QString(QWidget* parent, const QString& caption, const QString& dir)> getExistingDirectory;
    // Opens a URL (web page, mailto, or a local file or folder) with its associated program.
    std::function<bool(const QUrl&)> openUrl;
    // Starts a program detached, with an argument list (never a shell string).
    std::function<bool(const QString& program, const QStringList& arguments)> startDetached;
    std::function<QDateTime()> now;
    // The live state of the modifier keys (not the state of the last event).
    std::function<Qt::KeyboardModifiers()> keyboardModifiers;
    // Whether the desktop has a program that opens this MIME type (or URL scheme handler, such
    // as "x-scheme-handler/mailto"). A program found is remembered for the run; a type without
    // one is asked again each time, so a program the user associates meanwhile is offered at
    // the next opening of a menu.
    std::function<bool(const QString& mimeType)> hasAssociatedProgram;
    // The desktop file id of that program ("calc.desktop"), empty without one; the same question.
    std::function<QString(const QString& mimeType)> associatedProgram;
};

Platform& platform();
void resetPlatform();

// Shortcuts.
int execModal(QDialog* dialog);
QDateTime Now();
QDate Today();

// Opens a URL that came from stored data: only http, https and mailto; text without a scheme
// gets "http://". Returns false (and opens nothing) for any other scheme.
bool OpenStoredUrl(const QString& text);
