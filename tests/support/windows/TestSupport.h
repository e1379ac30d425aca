#pragma once

// The window part of the test support: scripted message boxes and the recorded desktop seams, on
// top of the logic part (TestEnvironment.h). Every window test program links
// WindowWorldHooks.cpp, so each TestEnvironment there starts with the program's real seams and
// the store's boxes, and puts the seams back when it ends.

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "TestEnvironment.h"
#include "gui/Platform.h"

class QDialog;

// A dialog that was shown modally: its class, object name, caption and the text of its message
// label (lblDotaz, lblZprava or, failing those, every label joined by new lines).
struct ShownDialog {
    QString className;
    QString objectName;
    QString caption;
    QString text;
};

// Scripts the answers of modal dialogs and records what was shown. Answers are taken in order;
// when none is left a dialog gets its reject result (No for the question box). An answer can
// also be a function that works the dialog itself (types into it, clicks) and returns a result.
class ScriptedDialogs
{
public:
    ScriptedDialogs();
    ~ScriptedDialogs();

    void answer(int result);
    void answer(std::function<int(QDialog*)> handler);
    QList<ShownDialog> shown;
    QStringList texts() const;
    bool anyContains(const QString& text) const;

private:
    QList<std::function<int(QDialog*)>> m_answers;
    std::function<int(QDialog*)> m_saved;
};

// Records URL openings, detached process starts and file-dialog questions; file dialogs return
// the paths queued here (empty = cancelled).
class DesktopRecorder
{
public:
    DesktopRecorder();
    ~DesktopRecorder();
    QList<QUrl> openedUrls;
    // Whether the desktop hands the URLs over (they are recorded either way): false as when no
    // program opens them or the one set does not start.
    bool opens = true;
    QList<QStringList> startedProcesses; // program first, then the arguments
    QStringList openFileAnswers;
    QStringList saveFileAnswers;
    // The save question with a filter: the entry preselected at each question, and the entries
    // the user picks (none left: the preselected one stays).
    QStringList preselectedSaveFilters;
    QStringList saveFilterAnswers;
    QStringList folderAnswers;
    // The arguments of every open and save file question, in the order they were asked.
    struct FileDialog {
        QString caption;
        QString folder;
        QString filter;
    };
    QList<FileDialog> openFileDialogs;
    QList<FileDialog> saveFileDialogs;

private:
    Platform m_saved;
};

// An open-file question answered as a user picks a file: the names of the files in the folder
// it opens on that its filter's masks ("Caption (a*.vrep b*.vrep)") show go into `offered`; the
// only one is picked, and the question is cancelled when there are none or several.
decltype(Platform::getOpenFileName) PickOfferedFile(QStringList* offered);

// Fake modifier keys, and the MIME types the desktop has a program for (none in a new
// TestEnvironment).
void setModifiers(Qt::KeyboardModifiers modifiers);
void setAssociatedPrograms(const QStringList& mimeTypes);
inline const QString kSpreadsheetType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
inline const QString kWordProcessorType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");
