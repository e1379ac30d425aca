#pragma once

#include <functional>
#include <memory>

#include <QDateTime>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include "gui/Platform.h"

class QDialog;
class Ini;

// One test's world: a temporary data folder with its own vozlog.ini, the shipped language files,
// English as the language, the real platform seams replaced by recorders. Restores everything
// it changed when destroyed.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString dataFolder() const; // trailing "/"
    Ini& settings();
    void setLanguage(const QString& name); // "english" or "czech"

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Ini> m_settings;
};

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

// A user's copy of an installed report template: ResourceFolder/reports/<file> copied into the
// data folder's "reports" (made when missing) with the only occurrence of `from` in its text
// replaced by `to`, as by hand in an editor. Returns the copy's path; empty when `from` does not
// occur exactly once or the copy cannot be made.
QString EditedTemplateCopy(const QString& file, const QByteArray& from, const QByteArray& to);

// A fixed "now", fake modifier keys, and the MIME types the desktop has a program for (none
// in a new TestEnvironment).
void setNow(const QDateTime& now);
void setModifiers(Qt::KeyboardModifiers modifiers);
void setAssociatedPrograms(const QStringList& mimeTypes);
inline const QString kSpreadsheetType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
inline const QString kWordProcessorType =
    QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");

// Points the user's folders into `home`, where the program's start looks for them: the data
// folder becomes home + "/data/Vozlog/", the runtime folder home + "/runtime" (mode 0700).
void UseHomeFolder(const QString& home);

// The environment of the program started as a child process with user folders of its own below
// `root`: run/ (its runtime folder), home/ and data/ (its data folder is data/Vozlog/); offscreen.
QProcessEnvironment ChildProgramEnvironment(const QString& root);

// The standard error texts (operation, reason, closing line; core/Errors.h) among texts shown,
// their reason replaced by "<reason>", so that a test compares them whatever the system said;
// other texts unchanged. A standard error text without a reason is left unchanged too.
QStringList WithReasonsMarked(const QStringList& texts);
// The standard error text of an operation (section "Dialogs") with "<reason>" for its reason.
QString StandardErrorMarked(const char* operationKey);

// Every whole-file save (core/WholeFileSave.h), or only those of `onlyTarget` when given, finds
// only `bytesFree` bytes free on the disk while this lives, as on a full disk.
class FullDisk
{
public:
    explicit FullDisk(qint64 bytesFree = 0, const QString& onlyTarget = QString());
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

// The source tree, for fixtures.
QString sourceDir();

// Everything in a folder, hidden and system entries too (no "." and ".."), by name.
QStringList EntriesOf(const QString& folder);
