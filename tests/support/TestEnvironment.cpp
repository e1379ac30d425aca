/*
 * Gives each test a program context of its own: folders inside the environment's temporary folder,
 * a private settings file, and English with the run values reset. The destructor clears the
 * context and resets the run values with an empty language. Hooks set by SetTestWorldHooks run
 * last at the start and at the end. The file's free functions also pin the clock, redirect the
 * resource and home folders, and edit a copy of an installed report template. Standard-error texts
 * can have their varying reason replaced by a mark, so tests can compare them.
 */
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "store/Connection.h"
#include "store/DatabaseCreation.h"

namespace
{

TestWorldHooks& worldHooks()
{
    // A function-local static exists on first use, so hooks can be set before any TestEnvironment
    // is made.
    static TestWorldHooks hooks;
    return hooks;
}

// The run's values that the start decides and the settings change, as a run begins with them:
// no test sees what an earlier one of its program left.
void resetRunValues(const QString& language)
{
    SetLanguageInForce(language);
    SetWebLanguage(QStringLiteral("en"));
    SetLanguageCharset(QStringLiteral("UTF8"));
    SetDisplayUnits(0);
    SetRemoteDatabaseChosen(false);
    SetDatabaseCharsetInForce(QStringLiteral("UTF8"));
}

} // namespace

void SetTestWorldHooks(TestWorldHooks hooks)
{
    // Both hooks are replaced together; an empty one is skipped when its time comes.
    worldHooks() = std::move(hooks);
}

TestEnvironment::TestEnvironment()
{
    AppContext ctx;
    ctx.ProgramFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // Resources are taken from ../share/vozlog beside the test binary, with the ".." cleaned out
    // of the path.
    ctx.ResourceFolder =
        QDir::cleanPath(ctx.ProgramFolder + QStringLiteral("../share/vozlog")) + QLatin1Char('/');
    ctx.DataFolder = dataFolder();
    ctx.TempFolder = dataFolder() + QStringLiteral("tmp/");
    QDir().mkpath(ctx.TempFolder);
    // The environment owns the Ini and the context holds only a raw pointer to it. The destructor
    // clears the context first, and the member goes only after that.
    m_settings = std::make_unique<Ini>(dataFolder() + QStringLiteral("vozlog.ini"), Ini::Access::Private);
    ctx.SettingsIni = m_settings.get();
    SetAppContext(ctx);
    resetRunValues(QStringLiteral("english"));
    // Resetting the cache after the language is set makes texts load again in that language.
    ResetLanguageCache();
    // The hook runs only after the context and the language are in place.
    if (worldHooks().begin)
        worldHooks().begin();
}

TestEnvironment::~TestEnvironment()
{
    SetAppContext(AppContext{});
    // An empty language, so no test's language carries over into the next.
    resetRunValues(QString());
    ResetLanguageCache();
    if (worldHooks().end)
        worldHooks().end();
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
    SetLanguageInForce(name);
    // A new language takes effect for texts only through this cache reset.
    ResetLanguageCache();
}

QString EditedTemplateCopy(const QString& file, const QByteArray& from, const QByteArray& to)
{
    QFile installed(appContext().ResourceFolder + QStringLiteral("reports/") + file);
    const QString folder = appContext().DataFolder + QStringLiteral("reports");
    if (!installed.open(QIODevice::ReadOnly) || !QDir().mkpath(folder))
        return {};
    QByteArray json = installed.readAll();
    // Exactly one occurrence of `from` is required; zero or several give an empty path and write
    // nothing.
    if (json.count(from) != 1)
        return {};
    json.replace(from, to);
    QFile copy(folder + QLatin1Char('/') + file);
    // A short write also gives an empty path.
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) || copy.write(json) != json.size())
        return {};
    return copy.fileName();
}

void setNow(const QDateTime& now)
{
    // From now on the clock returns this fixed time; nothing in this file puts the real clock
    // back.
    programClock().now = [now] { return now; };
}

void UseResourceFolder(const QString& folder)
{
    AppContext context = appContext();
    context.ResourceFolder = folder;
    SetAppContext(context);
}

void UseHomeFolder(const QString& home)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(home + "/data"));
    QDir().mkpath(home + "/runtime");
    // The runtime folder is made owner-only (0700), as the XDG base directory rules want for
    // XDG_RUNTIME_DIR.
    QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home + "/runtime"));
}

QProcessEnvironment ChildProgramEnvironment(const QString& root)
{
    // Starts from the system environment and overrides only these four; unlike UseHomeFolder, it
    // makes no folders.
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
    // For a frame A%sB, opening is A and closing is B followed by the RepeatOrContactAuthor text.
    const QString opening = frame.left(frame.indexOf(QStringLiteral("%s")));
    const QString closing =
        frame.mid(frame.lastIndexOf(QStringLiteral("%s")) + 2) + dialogsText("RepeatOrContactAuthor");
    QStringList out;
    for (const QString& text : texts) {
        const qsizetype at = text.indexOf(opening);
        // Marks only when text comes before the frame and a non-empty reason sits between opening
        // and closing. The reason is replaced by the mark; any other text passes unchanged.
        if (at > 0 && text.endsWith(closing) && at + opening.size() < text.size() - closing.size())
            out << text.left(at) + kReasonMark + dialogsText("RepeatOrContactAuthor");
        else
            out << text;
    }
    return out;
}

QString StandardErrorMarked(const char* operationKey)
{
    // The form WithReasonsMarked gives for this operation's standard error, whatever its reason.
    return dialogsText(operationKey) + kReasonMark + dialogsText("RepeatOrContactAuthor");
}

FullDisk::FullDisk(qint64 bytesFree, const QString& onlyTarget)
{
    // The limit holds for this object's lifetime; the destructor calls the same setter with -1 and
    // no target.
    SetWholeFileSaveSpaceForTests(bytesFree, onlyTarget);
}

FullDisk::~FullDisk()
{
    SetWholeFileSaveSpaceForTests(-1);
}

QString sourceDir()
{
    const QString fromEnv = qEnvironmentVariable("VOZLOG_TEST_SOURCE_DIR");
    // A non-empty VOZLOG_TEST_SOURCE_DIR wins over the build-time SOURCE_DIR.
    return fromEnv.isEmpty() ? QStringLiteral(SOURCE_DIR) : fromEnv;
}

QStringList EntriesOf(const QString& folder)
{
    // Lists hidden and system entries too, but not "." and ".."; a missing folder gives an empty
    // list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}
