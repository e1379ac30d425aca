#include "app/EntrySequence.h"

#include <memory>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIcon>
#include <QTimer>

#include "app/CommandRegistration.h"
#include "app/ProgramEnd.h"
#include "app/SingleInstance.h"
#include "app/StartupSwitches.h"
#include "app/TfmMain.h"
#include "app/TfmSplash.h"
#include "app/VisualStyle.h"
#include "core/AppContext.h"
#include "core/Ini.h"
#include "core/InstallLayout.h"
#include "core/QtTranslations.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TerminationSignals.h"
#include "core/TextAid.h"
#include "gui/ShownNotice.h"
#include "gui/StoreFeedbackBoxes.h"

namespace
{

// Waits while the windows keep painting.
void pause(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void showStatus(TfmSplash* splash, const QString& text)
{
    splash->setStatus(text);
    QCoreApplication::processEvents();
}

std::function<void()>& startupUpdateCheck()
{
    static std::function<void()> check;
    return check;
}

} // namespace

void SetStartupUpdateCheck(std::function<void()> check)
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
    AppContext& ctx = appContext();
    const QStringList arguments = QCoreApplication::arguments();
    InstallStoreFeedback();
    ctx.ProgramFolder = SysAid::ProgramFolder();
    ctx.ResourceFolder = SysAid::ResourceFolder();
    // Every window's icon, and the launcher entry they belong to (desktops group windows by it).
    const QString desktopId = QString::fromLatin1(kDesktopId);
    QGuiApplication::setDesktopFileName(desktopId);
    QApplication::setWindowIcon(
        QIcon(ShippedDataPath(QStringLiteral("icons/") + desktopId + QStringLiteral(".svg"))));

    // The language is not known yet: the splash speaks English.
    auto splash = std::make_unique<TfmSplash>();
    splash->setStatus(Preloz("Splash", "CheckAnotherInstances"));
    splash->show();
    QCoreApplication::processEvents();

    ctx.DataFolder = DefaultDataFolder(false);
    QDir().mkpath(ctx.DataFolder);

    if (StartupSwitches::parse(arguments).delayed)
        pause(5000);

    {
        // Only a look at the language: the main window owns the settings file and its writes.
        const Ini ini(ctx.DataFolder + QStringLiteral("vozlog.ini"), Ini::Access::ReadOnly);
        ctx.LanguageName = Settings::Jazyk.read(ini);
        ctx.WebLanguage = ReadLanguageFileInfo(ctx.LanguageName).webLanguage;
        InstallQtTranslations(ctx.WebLanguage);
    }

    SingleInstance instance(SingleInstance::defaultSocketPath());
    if (!instance.claim())
        return 0;

    showStatus(splash.get(), Preloz("Splash", "CreatingForms"));
    RegisterCommands();
    auto window = std::make_unique<TfmMain>();
    QObject::connect(&instance, &SingleInstance::activationRequested, window.get(), &TfmMain::bringToFront);
    // From here a termination signal ends the program through the main window's shut-down, also
    // while the start still asks its questions.
    ProgramEnd::setWindow(window.get());
    TerminationSignals::install([](int) { ProgramEnd::request(); });
    if (!window->FormCreate(arguments) || ProgramEnd::requested()) {
        splash.reset();
        const int code = window->programEnded() ? window->exitCode() : 0;
        window.reset();
        return code;
    }

    if (Settings::AktualizacePriStartu.read() && startupUpdateCheck()) {
        showStatus(splash.get(), Preloz("Splash", "UpdateCheck"));
        ctx.SilentUpdateCheck = true;
        startupUpdateCheck()();
    }

    showStatus(splash.get(), Preloz("Splash", "Done"));
    // The splash keeps its finished status on screen for 200 ms, above the main window: the
    // main window shows meanwhile instead of waiting for it.
    QTimer::singleShot(200, splash.get(), &QWidget::close);

    ApplyStoredVisualStyle();
    NotifyWhenFirstPainted(window.get());
    window->show();
    // Back above the main window that was just mapped over it (a platform without stacking,
    // such as offscreen, has nothing to restore and would only warn).
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        splash->raise();
    const int code = ProgramEnd::requested() ? 0 : app.exec();
    splash.reset();
    window.reset();
    return code;
}
