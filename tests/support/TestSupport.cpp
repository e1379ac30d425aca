/*
 * Builds each test's world on the program's global seams. TestEnvironment fills appContext() with
 * a temporary data folder and settings file. ScriptedDialogs, DesktopRecorder and the set* helpers
 * replace std::function members of platform() and programClock() with recorders or fixed answers.
 * Each recorder saves what it replaces when made and restores it when destroyed, so nested
 * recorders of one kind must end in reverse order. The error-text helpers read the "Dialogs" texts
 * of the language currently set.
 */
#include "TestSupport.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "gui/Platform.h"
#include "gui/StoreFeedbackBoxes.h"

TestEnvironment::TestEnvironment()
{
    AppContext& ctx = appContext();
    // Starts from a default context so nothing a previous test set survives; the data folder comes
    // from m_dir, which already exists when this body runs.
    ctx = AppContext{};
    ctx.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // Shipped data is looked for beside the test binary, in ../share/vozlog relative to its
    // folder, cleaned so the path holds no "..".
    ctx.ResourceFolder =
        QDir::cleanPath(ctx.ProgramFolder + QStringLiteral("../share/vozlog")) + QLatin1Char('/');
    ctx.DataFolder = dataFolder();
    ctx.TempFolder = dataFolder() + QStringLiteral("tmp/");
    QDir().mkpath(ctx.TempFolder);
    // m_settings owns the Ini; the context gets only a pointer to it, which the destructor clears
    // again.
    m_settings = std::make_unique<Ini>(dataFolder() + QStringLiteral("vozlog.ini"), Ini::Access::Private);
    ctx.SettingsIni = m_settings.get();
    ctx.LanguageName = QStringLiteral("english");
    // Language texts are cached, so the cache is dropped after the language name changes;
    // setLanguage does the same.
    ResetLanguageCache();
    resetPlatform();
    InstallStoreFeedback();
    // No MIME type has an associated program until a test calls setAssociatedPrograms.
    setAssociatedPrograms({});
}

TestEnvironment::~TestEnvironment()
{
    // The context is cleared here, before the members are destroyed after this body, so it never
    // points at an Ini or folder that no longer exists.
    appContext() = AppContext{};
    ResetLanguageCache();
    resetPlatform();
}

QString TestEnvironment::dataFolder() const
{
    return m_dir.path() + QLatin1Char('/');
}

Ini& TestEnvironment::settings()
{
    return *m_settings;
}

void TestEnvironment::setLanguage(const QString& name)
{
    appContext().LanguageName = name;
    ResetLanguageCache();
}

namespace
{

QString dialogText(QDialog* dialog)
{
    // The first of these labels found wins, and its text is returned even when empty; only when
    // neither exists are all non-empty labels joined.
    for (const char* name : {"lblDotaz", "lblZprava"})
        if (auto* label = dialog->findChild<QLabel*>(QLatin1String(name)))
            return label->text();
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    return texts.join(QLatin1Char('\n'));
}

} // namespace

ScriptedDialogs::ScriptedDialogs() : m_saved(platform().execDialog)
{
    platform().execDialog = [this](QDialog* dialog) {
        dialog->show(); // so layouts and showEvent run as in a real showing
        QCoreApplication::processEvents();
        // The record is taken after events are processed, so text set while the dialog is shown is
        // captured.
        shown.append({QString::fromLatin1(dialog->metaObject()->className()), dialog->objectName(),
                      dialog->windowTitle(), dialogText(dialog)});
        int result = QDialog::Rejected;
        bool answered = false;
        // Answers are consumed one per dialog, in the order queued; a handler may work the dialog
        // before returning its result.
        if (!m_answers.isEmpty()) {
            result = m_answers.takeFirst()(dialog);
            answered = true;
        }
        if (!answered) {
            // Without an answer the result is whatever the dialog's own reject() leaves, not a
            // fixed Rejected.
            dialog->reject();
            result = dialog->result();
        } else {
            dialog->done(result);
        }
        dialog->hide();
        return result;
    };
}

ScriptedDialogs::~ScriptedDialogs()
{
    platform().execDialog = m_saved;
}

void ScriptedDialogs::answer(int result)
{
    // A fixed result is wrapped as a handler that ignores the dialog, so both kinds of answer
    // share one queue.
    m_answers.append([result](QDialog*) { return result; });
}

void ScriptedDialogs::answer(std::function<int(QDialog*)> handler)
{
    m_answers.append(std::move(handler));
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const ShownDialog& d : shown)
        out << d.text;
    return out;
}

bool ScriptedDialogs::anyContains(const QString& text) const
{
    for (const ShownDialog& d : shown)
        if (d.text.contains(text))
            return true;
    return false;
}

DesktopRecorder::DesktopRecorder() : m_saved(platform())
{
    Platform& p = platform();
    p.openUrl = [this](const QUrl& url) {
        openedUrls.append(url);
        // `opens` is read at each call, so a test can change it between openings.
        return opens;
    };
    p.startDetached = [this](const QString& program, const QStringList& arguments) {
        startedProcesses.append(QStringList{program} + arguments);
        return true;
    };
    p.getOpenFileName = [this](QWidget*, const QString& caption, const QString& folder,
                               const QString& filter) {
        openFileDialogs.append({caption, folder, filter});
        return openFileAnswers.isEmpty() ? QString() : openFileAnswers.takeFirst();
    };
    p.getSaveFileName = [this](QWidget*, const QString& caption, const QString& folder, const QString& filter,
                               QString* selectedFilter) {
        saveFileDialogs.append({caption, folder, filter});
        // The preselected filter is recorded, and a queued filter answer consumed, only when the
        // caller passes a place for it.
        if (selectedFilter) {
            preselectedSaveFilters.append(*selectedFilter);
            if (!saveFilterAnswers.isEmpty())
                *selectedFilter = saveFilterAnswers.takeFirst();
        }
        return saveFileAnswers.isEmpty() ? QString() : saveFileAnswers.takeFirst();
    };
    // Folder questions are answered from folderAnswers but, unlike file questions, are not
    // recorded.
    p.getExistingDirectory = [this](QWidget*, const QString&, const QString&) {
        return folderAnswers.isEmpty() ? QString() : folderAnswers.takeFirst();
    };
}

DesktopRecorder::~DesktopRecorder()
{
    // Only these five seams are restored; the others, such as execDialog, stay as they are now, so
    // a ScriptedDialogs made while this lives keeps its hook.
    Platform& p = platform();
    p.openUrl = m_saved.openUrl;
    p.startDetached = m_saved.startDetached;
    p.getOpenFileName = m_saved.getOpenFileName;
    p.getSaveFileName = m_saved.getSaveFileName;
    p.getExistingDirectory = m_saved.getExistingDirectory;
}

decltype(Platform::getOpenFileName) PickOfferedFile(QStringList* offered)
{
    return [offered](QWidget*, const QString&, const QString& folder, const QString& filter) {
        // The masks are the parenthesised group at the end of the filter: "Reports (a*.vrep
        // b*.vrep)" gives a*.vrep and b*.vrep. A filter without one gives no masks, and QDir then
        // lists every file.
        static const QRegularExpression masks(QStringLiteral("\\(([^)]*)\\)$"));
        const QDir dir(folder);
        *offered = dir.entryList(masks.match(filter).captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts),
                                 QDir::Files, QDir::Name);
        // `offered` is overwritten at each question and must outlive the returned function; the
        // single match is returned as a path inside `folder`.
        return offered->size() == 1 ? dir.filePath(offered->first()) : QString();
    };
}

QString EditedTemplateCopy(const QString& file, const QByteArray& from, const QByteArray& to)
{
    QFile installed(appContext().ResourceFolder + QStringLiteral("reports/") + file);
    const QString folder = appContext().DataFolder + QStringLiteral("reports");
    if (!installed.open(QIODevice::ReadOnly) || !QDir().mkpath(folder))
        return {};
    QByteArray json = installed.readAll();
    // With no occurrence or several, the edit is impossible or ambiguous, so nothing is written.
    if (json.count(from) != 1)
        return {};
    json.replace(from, to);
    QFile copy(folder + QLatin1Char('/') + file);
    // An existing copy is truncated and rewritten; a write shorter than the text also counts as
    // failure.
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) || copy.write(json) != json.size())
        return {};
    return copy.fileName();
}

void setNow(const QDateTime& now)
{
    // The time is captured by value, so every call returns the same instant until
    // programClock().now is set again.
    programClock().now = [now] { return now; };
}

void setModifiers(Qt::KeyboardModifiers modifiers)
{
    platform().keyboardModifiers = [modifiers] { return modifiers; };
}

void setAssociatedPrograms(const QStringList& mimeTypes)
{
    platform().hasAssociatedProgram = [mimeTypes](const QString& mimeType) {
        return mimeTypes.contains(mimeType);
    };
}

void UseHomeFolder(const QString& home)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/data"));
    QDir().mkpath(home + "/runtime");
    // The runtime folder gets owner-only permissions before its path is exported.
    QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home + "/runtime"));
}

QProcessEnvironment ChildProgramEnvironment(const QString& root)
{
    // Starts from this process's environment, so all other variables are inherited; the folders
    // below root are not created here.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", root + "/run");
    env.insert("HOME", root + "/home");
    env.insert("XDG_DATA_HOME", root + "/data");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

namespace
{

const QString kReasonMark = QStringLiteral("<reason>");

QString dialogsText(const char* key)
{
    return Preloz("Dialogs", key);
}

} // namespace

QStringList WithReasonsMarked(const QStringList& texts)
{
    // "ReasonErrorDescription" is the reason's frame: its text up to the first "%s" and after the last.
    const QString frame = dialogsText("ReasonErrorDescription");
    // For a frame such as "Reason: %s." the opening is "Reason: " and the closing is "." followed
    // by the RepeatOrContactAuthor text.
    const QString opening = frame.left(frame.indexOf(QStringLiteral("%s")));
    const QString closing =
        frame.mid(frame.lastIndexOf(QStringLiteral("%s")) + 2) + dialogsText("RepeatOrContactAuthor");
    QStringList out;
    for (const QString& text : texts) {
        const qsizetype at = text.indexOf(opening);
        // A text matches only when something precedes the opening (at > 0), the closing ends it,
        // and a non-empty reason lies between them. For example, an 8-character opening at 10 in a
        // 40-character text with a 12-character closing needs 18 < 28. The opening, reason and
        // closing are then replaced by the mark plus the closing line.
        if (at > 0 && text.endsWith(closing) && at + opening.size() < text.size() - closing.size())
            out << text.left(at) + kReasonMark + dialogsText("RepeatOrContactAuthor");
        else
            out << text;
    }
    return out;
}

QString StandardErrorMarked(const char* operationKey)
{
    // Has the same shape as WithReasonsMarked's output, so it equals a marked shown text whose
    // part before the reason is exactly this operation's text.
    return dialogsText(operationKey) + kReasonMark + dialogsText("RepeatOrContactAuthor");
}

FullDisk::FullDisk(qint64 bytesFree, const QString& onlyTarget)
{
    SetWholeFileSaveSpaceForTests(bytesFree, onlyTarget);
}

FullDisk::~FullDisk()
{
    // -1 instead of a byte count ends the limit.
    SetWholeFileSaveSpaceForTests(-1);
}

QString sourceDir()
{
    const QString fromEnv = qEnvironmentVariable("VOZLOG_TEST_SOURCE_DIR");
    // VOZLOG_TEST_SOURCE_DIR, when set and non-empty, overrides the compiled-in SOURCE_DIR.
    return fromEnv.isEmpty() ? QStringLiteral(SOURCE_DIR) : fromEnv;
}

QStringList EntriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
