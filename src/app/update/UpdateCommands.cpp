#include "app/update/UpdateCommands.h"

#include <cstdio>
#include <cstdlib>

#include <QTimer>

#include "app/EntrySequence.h"
#include "app/StartupSwitches.h"
#include "app/TfmMain.h"
#include "app/TfmSplash.h"
#include "app/update/TfmNovinkyMailem.h"
#include "app/update/UpdateCheck.h"
#include "app/update/UpdateClient.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/FileOpening.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "store/Connection.h"

namespace
{

// The check's outputs through the main window's helpers.
class MainWindowUi : public Update::UpdateUi
{
public:
    explicit MainWindowUi(TfmMain& window) : m_window(window) {}

    void showPanel(const QString& text) override { m_window.ZobrazPanel(text); }
    void hidePanel() override { m_window.SkryjPanel(); }
    void statusBar(const QString& text) override { show(text, &TfmMain::VypisNaStatusBar); }
    void splash(const QString& text) override { show(text, &TfmMain::VypisNaSplash); }
    void progress(const QString& text) override
    {
        show(text, splashWindow() ? &TfmMain::VypisNaSplash : &TfmMain::VypisNaPanel);
    }
    void info(const QString& text) override { show(text, &TfmMain::VypisInfo); }
    void warning(const QString& text) override { show(text, &TfmMain::VypisVarovani); }
    bool ask(const QString& caption, const QString& question) override
    {
        m_window.Titulek = caption;
        show(question, &TfmMain::VypisDotaz);
        return m_window.AnoNeRslt == 6;
    }
    void pause(int ms, const std::function<void()>& then) override
    {
        QTimer::singleShot(ms, &m_window, then);
    }
    void endProgram() override
    {
        // Nothing is saved; only the database is detached so the engine is left clean.
        OdpojDBExecute();
        std::fflush(nullptr);
        std::_Exit(0);
    }

private:
    void show(const QString& text, void (TfmMain::*helper)())
    {
        m_window.Text = text;
        (m_window.*helper)();
    }

    TfmMain& m_window;
};

bool g_checkRunning = false;

// Starts the check; `done` runs once it has ended, also when it cannot start.
void runUpdateCheck(const std::function<void()>& done = {})
{
    MainWindowApi* api = mainWindow();
    auto* window = api ? qobject_cast<TfmMain*>(api->widget()) : nullptr;
    if (!window || g_checkRunning) {
        Update::SetSilentCheckRequested(false);
        if (done)
            done();
        return;
    }
    g_checkRunning = true;
    window->refreshCommandStates();
    auto* ui = new MainWindowUi(*window);
    Update::CheckOptions options;
    options.server = Update::UpdateServer();
    // The window goes on while the check waits for the server; the check goes with the window.
    auto* check = new Update::UpdateCheck(*ui, options, window);
    QObject::connect(check, &Update::UpdateCheck::finished, window, [check, window, done] {
        check->deleteLater();
        g_checkRunning = false;
        window->refreshCommandStates();
        if (done)
            done();
    });
    QObject::connect(check, &QObject::destroyed, [ui] {
        delete ui;
        g_checkRunning = false;
    });
    check->start();
}

// Asks for the address and opens the mailing list's page with it. Subscribing offers a bare "@"
// and remembers the address; unsubscribing offers the remembered one and leaves it.
void openNewsListPage(bool subscribe)
{
    TfmNovinkyMailem window(DialogOwner());
    window.setAddress(subscribe ? QStringLiteral("@") : Settings::NovinkyMail.read());
    window.setPrompt(Preloz("Dialogs", subscribe ? "EnterMailToSub" : "EnterMailToUnsub") + QLatin1Char(':'));
    if (execModal(&window) != QDialog::Accepted)
        return;
    const QString address = window.address();
    if (subscribe && !Settings::NovinkyMail.write(address))
        NoteSettingsNotSaved(settings());
    OpenAddress(WebAddresses::NewsListPage(WebLanguage(), subscribe, address));
}

} // namespace

namespace UpdateCommands
{

Commands::Table commandTable()
{
    using namespace Commands;
    return {{
        // Not in portable mode ("-flash"), and not again while a check waits for the server.
        {.name = mmAktualizace,
         .caption = LangKey{"MenuHelp", "CheckUpdates"},
         .icon = 45,
         .enabled = [] { return !PortableMode() && !g_checkRunning; },
         .run = [] { runUpdateCheck(); }},
        {.name = mmPrihlasitNovinky,
         .caption = LangKey{"MenuHelp", "SubNews"},
         .icon = 41,
         .run = [] { openNewsListPage(true); }},
        {.name = mmOdhlasitNovinky,
         .caption = LangKey{"MenuHelp", "UnsubNews"},
         .icon = 42,
         .run = [] { openNewsListPage(false); }},
    }};
}

void registerCommands()
{
    Commands::registerTable(commandTable());
    SetStartupUpdateCheck([](const std::function<void()>& done) { runUpdateCheck(done); });
}

} // namespace UpdateCommands
