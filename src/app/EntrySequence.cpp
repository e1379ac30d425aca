#include "app/EntrySequence.h"

#include <unistd.h>

#include <cstdio>

#include <memory>
#include <utility>

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QTimer>

#include "app/CommandRegistration.h"
#include "app/ProgramEnd.h"
#include "app/SearchIndexStart.h"
#include "app/SingleInstance.h"
#include "app/StartupSwitches.h"
#include "app/TfmMain.h"
#include "app/TfmSplash.h"
#include "app/VisualStyle.h"
#include "app/update/UpdateCheck.h"
#include "core/AppContext.h"
#include "core/Ini.h"
#include "core/InstallLayout.h"
#include "core/QtTranslations.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TerminationSignals.h"
#include "core/TextAid.h"
#include "gui/DesktopPrograms.h"
#include "gui/LongWork.h"
#include "gui/ShownNotice.h"
#include "store/EngineWarmUp.h"
#include "store/LocalDatabase.h"
#include "store/SearchIndexes.h"

namespace
{

std::function<void(const std::function<void()>&)>& startupUpdateCheck()
{
    static std::function<void(const std::function<void()>&)> check;
    return check;
}

// How long a step waits at most for the splash window to paint the status it has set (a window
// covered by another may get no paint).
constexpr int kStatusPaintMilliseconds = 250;

// The start after the splash window has shown, as steps that the event loop runs one after the
// other: between them it paints the windows (the splash window's status), reads signals and
// runs timers, and what a step waits for (the "-delayed" pause, the update check) goes on while
// it runs. The process's exit code is what the event loop returns.
class Start : public QObject
{
public:
    using Step = void (Start::*)();

    Start(QStringList arguments, std::unique_ptr<TfmSplash> splash)
        : m_arguments(std::move(arguments)), m_splash(std::move(splash))
    {
        m_statusWait.setSingleShot(true);
        connect(&m_statusWait, &QTimer::timeout, this, &Start::statusShown);
        connect(m_splash.get(), &TfmSplash::statusPainted, this, &Start::statusShown);
    }
    ~Start() override
    {
        EngineWarmUp::end(); // the program ended before its connection was made
        m_splash.reset();
        m_window.reset();
    }

    // Shows the splash window with its first status; the steps follow once it is painted.
    void begin()
    {
        // The language is not known yet: the splash speaks English.
        m_splash->showStatus("CheckAnotherInstances");
        // Waited for before the splash shows: it may paint as it does.
        m_afterStatus = &Start::prepareDataFolder;
        m_statusWait.start(kStatusPaintMilliseconds);
        m_splash->show();
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != StepEvent::type())
            return QObject::event(event);
        (this->*static_cast<StepEvent*>(event)->step)();
        return true;
    }

private:
    // Runs `step` in a pass of the event loop of its own, after the paints asked for so far.
    void next(Step step) { QCoreApplication::postEvent(this, new StepEvent(step), Qt::LowEventPriority - 1); }

    class StepEvent : public QEvent
    {
    public:
        explicit StepEvent(Step step_) : QEvent(type()), step(step_) {}
        static QEvent::Type type()
        {
            static const auto registered = QEvent::Type(QEvent::registerEventType());
            return registered;
        }
        const Step step;
    };

    // Shows the status on the splash window and runs `step` once it is painted there.
    void showStatusThen(const char* key, Step step)
    {
        m_splash->showStatus(key);
        whenStatusShown(step);
    }
    void whenStatusShown(Step step)
    {
        m_afterStatus = step;
        if (splashWindow())
            m_statusWait.start(kStatusPaintMilliseconds);
        else
            statusShown();
    }
    void statusShown()
    {
        m_statusWait.stop();
        if (const Step step = std::exchange(m_afterStatus, nullptr))
            next(step);
    }
    // Leaves the event loop: the program ends with `code`.
    static void end(int code) { QCoreApplication::exit(code); }

    void prepareDataFolder();
    void claimInstance();
    void warmUpEngine();
    void createWindows();
    void checkForUpdates();
    void afterUpdateCheck();
    void showMainWindow();

    const QStringList m_arguments;
    std::unique_ptr<TfmSplash> m_splash;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<TfmMain> m_window;
    Step m_afterStatus = nullptr;
    QTimer m_statusWait;
};

void Start::prepareDataFolder()
{
    SetDataFolder(DefaultDataFolder(false));
    QDir().mkpath(appContext().DataFolder);
    if (StartupSwitches::parse(m_arguments).delayed)
        QTimer::singleShot(5000, this, [this] { next(&Start::claimInstance); });
    else
        next(&Start::claimInstance);
}

void Start::claimInstance()
{
    const AppContext& ctx = appContext();
    {
        // Only a look at the language: the main window owns the settings file and its writes.
        const Ini ini(ctx.DataFolder + QStringLiteral("vozlog.ini"), Ini::Access::ReadOnly);
        SetLanguageInForce(Settings::Jazyk.read(ini));
        SetWebLanguage(ReadLanguageFileInfo(LanguageInForce()).webLanguage);
        InstallQtTranslations(WebLanguage());
    }
    m_instance = std::make_unique<SingleInstance>(SingleInstance::defaultSocketPath());
    if (!m_instance->claim())
        return end(0);
    warmUpEngine();
    showStatusThen("CreatingForms", &Start::createWindows);
}

// The local database the connection will attach, from the settings file where the main window
// will read it: the engine starts and opens it while the windows are built.
void Start::warmUpEngine()
{
    const StartupSwitches switches = StartupSwitches::parse(m_arguments);
    if (switches.net)
        return;
    const QString dataFolder = DefaultDataFolder(switches.flash);
    const Ini ini(dataFolder + QStringLiteral("vozlog.ini"), Ini::Access::ReadOnly);
    EngineWarmUp::start(LocalConnectionParams(ini, dataFolder));
}

void Start::createWindows()
{
    RegisterCommands();
    m_window = std::make_unique<TfmMain>();
    connect(m_instance.get(), &SingleInstance::activationRequested, m_window.get(), &TfmMain::bringToFront);
    // From here a termination signal ends the program through the main window's shut-down, also
    // while the start still asks its questions.
    ProgramEnd::setWindow(m_window.get());
    TerminationSignals::install([](int) { ProgramEnd::request(); });
    // Search indexes that a large database lacks are built after the main window's first paint.
    SearchIndexes::HoldBackgroundBuilds();
    if (!m_window->FormCreate(m_arguments) || ProgramEnd::requested()) {
        m_splash.reset();
        return end(m_window->programEnded() ? m_window->exitCode() : 0);
    }
    if (Settings::AktualizacePriStartu.read() && startupUpdateCheck())
        showStatusThen("UpdateCheck", &Start::checkForUpdates);
    else
        showStatusThen("Done", &Start::showMainWindow);
}

void Start::checkForUpdates()
{
    Update::SetSilentCheckRequested(true);
    startupUpdateCheck()([this] { next(&Start::afterUpdateCheck); });
}

void Start::afterUpdateCheck()
{
    if (ProgramEnd::requested())
        return end(0);
    showStatusThen("Done", &Start::showMainWindow);
}

void Start::showMainWindow()
{
    // The splash keeps its finished status on screen for 200 ms, above the main window: the
    // main window shows meanwhile instead of waiting for it.
    QTimer::singleShot(200, m_splash.get(), &QWidget::close);
    ApplyStoredVisualStyle();
    NotifyWhenFirstPainted(m_window.get());
    BuildSearchIndexesAfterFirstPaint(m_window.get());
    AskDesktopAheadAfterFirstPaint(m_window.get());
    m_window->show();
    // Back above the main window that was just mapped over it (a platform without stacking,
    // such as offscreen, has nothing to restore and would only warn).
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        m_splash->raise();
    // From now on closing the main window, the last one, ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(true);
}

} // namespace

void SetStartupUpdateCheck(std::function<void(const std::function<void()>& done)> check)
{
    startupUpdateCheck() = std::move(check);
}

QString DefaultDataFolder(bool portable)
{
    const QString perUser = SysAid::getDataAplikaciPath();
    if (portable || perUser.isEmpty())
        return SysAid::ProgramFolder();
    return perUser + QStringLiteral("Vozlog/");
}

int RunProgram(QApplication& app)
{
    AppContext folders = appContext();
    folders.ProgramFolder = SysAid::ProgramFolder();
    folders.ResourceFolder = SysAid::ResourceFolder();
    SetAppContext(folders);
    // Every window's icon, and the launcher entry they belong to (desktops group windows by it).
    const QString desktopId = QString::fromLatin1(kDesktopId);
    QGuiApplication::setDesktopFileName(desktopId);
    QApplication::setWindowIcon(
        QIcon(ShippedDataPath(QStringLiteral("icons/") + desktopId + QStringLiteral(".svg"))));
    // The start's own windows (the splash window, a box before the main window shows) closing
    // does not end it.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    Start start(QCoreApplication::arguments(), std::make_unique<TfmSplash>());
    ProgramEnd::boundTheEnd();
    start.begin();
    const int code = app.exec();
    ProgramEnd::ending();
    // A worker still in the engine would hold up the detaches of the process's end: its
    // uncommitted work is the engine's to roll back, and everything else is done.
    if (LongWork::workersLeft()) {
        std::fflush(nullptr);
        ::_exit(code);
    }
    return code;
}
