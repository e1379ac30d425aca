#pragma once

// The logic part of the test support: what a test of any folder stands on, without a window.
// The window part (windows/TestSupport.h) adds the scripted boxes and desktop seams.

#include <functional>
#include <memory>

#include <QDateTime>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class Ini;

// One test's world: a temporary data folder with its own vozlog.ini, the shipped language files,
// English as the language (the window tests also get the program's desktop seams, see
// SetTestWorldHooks). Restores everything it changed when destroyed.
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

// What the window part adds to every TestEnvironment: `begin` runs at the end of its making,
// `end` at the end of its destruction. The window tests' programs install them before any test
// runs (windows/WindowWorldHooks.cpp); the logic tests' programs have none.
struct TestWorldHooks {
    std::function<void()> begin;
    std::function<void()> end;
};
void SetTestWorldHooks(TestWorldHooks hooks);

// A user's copy of an installed report template: ResourceFolder/reports/<file> copied into the
// data folder's "reports" (made when missing) with the only occurrence of `from` in its text
// replaced by `to`, as by hand in an editor. Returns the copy's path; empty when `from` does not
// occur exactly once or the copy cannot be made.
QString EditedTemplateCopy(const QString& file, const QByteArray& from, const QByteArray& to);

// A fixed "now".
void setNow(const QDateTime& now);

// Points the run's folder of shipped data at `folder` (trailing "/"), as if the start had found
// it there.
void UseResourceFolder(const QString& folder);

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
