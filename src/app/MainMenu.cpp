/*
 * Builds the main window's menu bar, list pop-up menu and tool buttons from the MenuTables layouts
 * and the command tables, then keeps their captions, icons, enabled states and control-bar
 * visibility current. build() must run first: it registers the class's own commands, gathers every
 * table's commands into m_commands and creates the actions, filling m_actions (actions by object
 * name), m_commandOf (action name to command) and m_images (action name to image number), which
 * every later method reads. Each click goes through runCommand to the command registry by name.
 * The toggles and the reset reach the combos and tool bars through a control-bar index shared with
 * MenuTables::toggleControls.
 */
#include "app/MainMenu.h"

#include <QAction>
#include <QComboBox>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include "app/AppCommands.h"
#include "app/CommandRegistration.h"
#include "app/DatabaseAdmin.h"
#include "app/MenuTables.h"
#include "app/TfmDiag.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/MonthCaption.h"
#include "core/QtTranslations.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "gui/DesktopPrograms.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "maintenance/MaintenanceCommands.h"
#include "refuelling/RefuellingCommands.h"
#include "store/Connection.h"
#include "store/DatabaseCreation.h"

using namespace MenuTables;

namespace
{

// Prefers the fixed text, which is never translated (the diagnostics item, the Czech-only accident
// submenu); with neither a fixed text nor a key the caption is empty.
QString captionOf(const char* fixed, const LangKey& caption)
{
    if (fixed)
        return QString::fromUtf8(fixed);
    return caption.key ? Preloz(caption) : QString();
}

// "Check upcoming deadlines (this vehicle)" and its siblings.
QString withBracket(const QString& text, const QString& inside)
{
    return text + QStringLiteral(" (") + inside + QStringLiteral(")");
}

// false gives the CheckUpcomingDeadline text followed by the CurrVehicle text in brackets, used by
// the this-vehicle item and by ToolButton25's hint; true gives the AllVehicles form.
QString dueCheckCaption(bool allVehicles)
{
    return withBracket(Preloz("MenuTools", "CheckUpcomingDeadline"),
                       allVehicles ? Preloz("Other", "AllVehicles") : Preloz("Other", "CurrVehicle"));
}

} // namespace

// Parented to the window, so Qt deletes it with the window; api may be null, and then build()
// connects no vehicle-change signal.
MainMenu::MainMenu(QMainWindow* window, const MainFrameWidgets& frame, MainWindowApi* api)
    : QObject(window), m_window(window), m_frame(frame), m_api(api)
{
}

// Only this class's own names are taken back, so the registry keeps no command whose lambda calls
// into a deleted MainMenu.
MainMenu::~MainMenu()
{
    for (const Commands::Command& command : std::as_const(m_ownCommands.commands))
        Commands::unregisterCommand(command.name);
}

void MainMenu::build()
{
    using namespace Commands;
    m_ownCommands = {{
        {.name = mmDiag, .fixedCaption = "Diagnostika", .flags = Hidden, .run = [this] { mmDiagClick(); }},
        {.name = mmKonec,
         .caption = LangKey{"MenuMain", "Exit"},
         .icon = 10,
         .run = [this] { m_window->close(); }},
        {.name = mmResetPanely,
         .caption = LangKey{"MenuToolbars", "ResetSettings"},
         .run = [this] { mmResetPanelyClick(); }},
    }};
    registerTable(m_ownCommands);
    // The items show their commands as the tables describe them, registered or not.
    QList<Table> tables = ProgramCommandTables();
    // Appended last: QHash::insert replaces, so a name found in two tables keeps the last table's
    // entry, and this class's own definition wins.
    tables.append(m_ownCommands);
    for (const Table& table : std::as_const(tables))
        for (const Command& command : table.commands)
            m_commands.insert(command.name, command);

    // The order matters: the builders look commands up in m_commands, applyIcons needs m_images
    // and m_actions filled by them, and refreshCommandStates needs m_commandOf.
    buildMenuBar();
    buildPopupMenu();
    buildToolButtons();
    applyIcons();
    refreshCommandStates();
    // The tool buttons stay on screen, so their states follow the current vehicle at once.
    if (m_api)
        connect(m_api->events(), &MainWindowEvents::currentVehicleChanged, this,
                &MainMenu::refreshCommandStates);
}

namespace
{

// Builds a menu tree from a table into `root`; calls `made` for every action created.
template <typename Made> void buildMenus(const QList<Entry>& entries, QWidget* root, Made made)
{
    // The stack holds the open menus; each Top or Sub pushes its new menu and each End pops it, so
    // a table must close every menu it opens, and the entries in between land in the innermost
    // one.
    QList<QWidget*> stack{root};
    for (const Entry& entry : entries) {
        QWidget* parent = stack.last();
        switch (entry.kind) {
        case Kind::Top:
        case Kind::Sub: {
            auto* menu = new QMenu(parent);
            menu->setObjectName(entry.name);
            QAction* action = menu->menuAction();
            action->setObjectName(entry.name);
            if (auto* bar = qobject_cast<QMenuBar*>(parent))
                bar->addMenu(menu);
            else
                static_cast<QMenu*>(parent)->addMenu(menu);
            // Submenus reach made through their menuAction, so they too are found by name, as
            // buildMenuBar does for mmHlavni.
            made(entry, action);
            stack.append(menu);
            break;
        }
        case Kind::End:
            stack.removeLast();
            break;
        case Kind::Line:
            static_cast<QMenu*>(parent)->addSeparator();
            break;
        case Kind::Item:
        case Kind::Toggle: {
            auto* action = new QAction(parent);
            action->setObjectName(entry.name);
            action->setCheckable(entry.kind == Kind::Toggle);
            static_cast<QMenu*>(parent)->addAction(action);
            made(entry, action);
            break;
        }
        }
    }
}

} // namespace

void MainMenu::buildMenuBar()
{
    m_menuBar = new QMenuBar(m_window);
    m_menuBar->setObjectName(QStringLiteral("MainMenu1"));
    buildMenus(mainMenuEntries(), m_menuBar, [this](const Entry& entry, QAction* action) {
        addMenuEntry(entry, action);
        if (entry.kind == Kind::Toggle) {
            // The toggle's name picks the control-bar index, e.g. mmRokPanel gives 2, the year
            // combo; the new check state becomes the visibility.
            const int control = toggleControls().value(entry.name);
            connect(action, &QAction::triggered, this,
                    [this, control](bool checked) { setControlVisible(control, checked); });
        }
    });
    m_window->setMenuBar(m_menuBar);

    // The handlers run each time the menu opens, so they see the live keyboard and capabilities
    // (and again while it is open when the desktop finds a spreadsheet program).
    const QStringList spreadsheet{QStringLiteral("Excel.Application")};
    FollowDesktopPrograms(m_actions.value(QStringLiteral("mmHlavni"))->menu(), spreadsheet,
                          [this] { mmHlavniAboutToShow(); });
    FollowDesktopPrograms(m_actions.value(QStringLiteral("mmPomucky"))->menu(), spreadsheet,
                          [this] { mmPomuckyAboutToShow(); });
    // This menu's opening only brings its check marks in line with what is on screen; the other
    // top menus just refresh their enabled states.
    connect(m_actions.value(QStringLiteral("mmPanelyNastroju"))->menu(), &QMenu::aboutToShow, this,
            &MainMenu::mmPanelyNastrojuAboutToShow);
    for (const QString& top : {QStringLiteral("mmUpravy"), QStringLiteral("mmNastroje"),
                               QStringLiteral("mmExtra"), QStringLiteral("mmNapoveda")})
        connect(m_actions.value(top)->menu(), &QMenu::aboutToShow, this, &MainMenu::refreshCommandStates);
}

void MainMenu::buildPopupMenu()
{
    m_popup = new QMenu(m_window);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    // Connected before anyone else's opening handler, which may then refine the states.
    connect(m_popup, &QMenu::aboutToShow, this, &MainMenu::refreshCommandStates);
    buildMenus(popupEntries(), m_popup,
               [this](const Entry& entry, QAction* action) { addMenuEntry(entry, action); });
}

void MainMenu::addMenuEntry(const Entry& entry, QAction* action)
{
    const QString& name = entry.name;
    m_actions.insert(name, action);
    // Tops, submenus and toggles have no command: their image and Hidden flag come from the entry,
    // and they stay out of m_commandOf, so refreshCommandStates never changes their enabled state.
    if (entry.kind != Kind::Item) {
        if (entry.image >= 0)
            m_images.insert(name, entry.image);
        if (entry.flags & Commands::Hidden)
            action->setVisible(false);
        return;
    }
    // An item takes its image, shortcut and Hidden flag from the command as its table describes
    // it, registered or not.
    const Commands::Command& command = m_commands[entry.command];
    if (command.icon >= 0)
        m_images.insert(name, command.icon);
    // Only the item of the command's own name has its shortcut, so no key is claimed twice.
    if (command.shortcut && name == entry.command)
        action->setShortcut(QKeySequence(QLatin1String(command.shortcut), QKeySequence::PortableText));
    if (command.flags & Commands::Hidden)
        action->setVisible(false);
    // A pop-up item maps its pm name to the main item's command, so both are enabled and run
    // alike.
    m_commandOf.insert(name, entry.command);
    connect(action, &QAction::triggered, this, [this, run = entry.command] { runCommand(run); });
}

void MainMenu::buildToolButtons()
{
    // Indexed like controlWidget: 0 to 2 are the combos, which hold no tool buttons, so entries
    // naming those indices are skipped.
    QToolBar* const bars[kControlCount] = {
        nullptr, nullptr, nullptr, m_frame.tbHlavni, m_frame.tbUpravy, m_frame.tbNastroje, m_frame.tbExport};
    for (const ToolEntry& entry : toolEntries()) {
        QToolBar* bar = bars[entry.bar];
        if (!bar)
            continue;
        if (entry.lineBefore)
            bar->addSeparator();
        auto* action = new QAction(bar);
        const QString name = QLatin1String(entry.name);
        const QString& command = entry.command;
        action->setObjectName(name);
        bar->addAction(action);
        // The button widget shares its action's object name, so it can be found among the bar's
        // children by that name.
        if (QWidget* button = bar->widgetForAction(action))
            button->setObjectName(name);
        m_actions.insert(name, action);
        m_images.insert(name, m_commands.value(command).icon);
        m_commandOf.insert(name, command);
        m_toolActions.append(action);
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    }
}

void MainMenu::NastavJazykExecute()
{
    Ini& ini = settings();
    // The order matters: the language in force picks the language file, whose charset then becomes
    // the default when the database charset is read.
    SetLanguageInForce(Settings::Jazyk.read(ini));
    const LanguageFileInfo language = ReadLanguageFileInfo(LanguageInForce());
    SetWebLanguage(language.webLanguage);
    SetLanguageCharset(language.charset);
    InstallQtTranslations(WebLanguage());
    const bool czechOnly = language.czechLists;
    SetDatabaseCharsetInForce(Settings::Kodovani.read(ini, LanguageCharset()));

    QString title = QStringLiteral("Vozlog ") + VersionText();
    // With the caption option on, the title ends in two spaces and the remote or local database
    // text in square brackets.
    if (Settings::CaptionInfo.read(ini))
        title += QStringLiteral("  [") +
                 (RemoteDatabaseChosen() ? Preloz("Other", "RemoteDB") : Preloz("Other", "LocalDB")) +
                 QStringLiteral("]");
    m_window->setWindowTitle(title);

    for (const Entry& entry : mainMenuEntries()) {
        // An item's CzechOnly flag comes from its command, any other entry's from the entry
        // itself; such entries are shown only when the language file sets czechLists.
        const int flags = entry.kind == Kind::Item ? m_commands.value(entry.command).flags : entry.flags;
        if (flags & Commands::CzechOnly)
            m_actions.value(entry.name)->setVisible(czechOnly);
    }

    FillMonthYearFilters(m_frame.cboMesic, m_frame.cboRok);

    for (const QList<Entry>* table : {&mainMenuEntries(), &popupEntries()})
        for (const Entry& entry : *table) {
            // Lines and ends have no name and no action.
            if (entry.name.isEmpty())
                continue;
            // A pop-up item thus shows the caption of the main item whose command it runs.
            const Commands::Command& command = m_commands[entry.command];
            m_actions.value(entry.name)
                ->setText(entry.kind == Kind::Item ? captionOf(command.fixedCaption, command.caption)
                                                   : captionOf(entry.fixedCaption, entry.caption));
        }
    // Set after the table loop so these bracketed captions replace the plain ones; a deviation
    // setting of 15, for example, gives the CheckSuspRefuelings text followed by "(15%)".
    m_actions.value(Commands::mmOveritUdrzbuTotoVozidlo)->setText(dueCheckCaption(false));
    m_actions.value(Commands::mmOveritUdrzbu)->setText(dueCheckCaption(true));
    m_actions.value(Commands::mmKontrolaPodezrelychTankovani)
        ->setText(withBracket(Preloz("MenuTools", "CheckSuspRefuelings"),
                              QString::number(Settings::ProcOdchylka.read(ini)) + QStringLiteral("%")));

    for (const ToolEntry& entry : toolEntries()) {
        QAction* action = m_actions.value(QLatin1String(entry.name));
        if (!action)
            continue;
        // A tool entry without a hint key (ToolButton25) shows the this-vehicle deadline caption;
        // the hint serves as both text and tooltip.
        const QString hint = entry.hint.key ? Preloz(entry.hint) : dueCheckCaption(false);
        action->setText(hint);
        action->setToolTip(hint);
    }

    refreshCommandStates();
}

void MainMenu::FillMonthYearFilters(QComboBox* cboMesic, QComboBox* cboRok)
{
    // Index equals month number: 0 is all, 1 to 12 the months. Clearing first keeps repeated
    // calls, one per language change, from piling up entries.
    if (cboMesic) {
        QStringList items{Preloz("Other", "All_Vsechny")};
        for (int month = 1; month <= 12; ++month)
            items << MonthCaption(month);
        cboMesic->clear();
        cboMesic->addItems(items);
        cboMesic->setCurrentIndex(0);
    }
    if (cboRok) {
        cboRok->clear();
        cboRok->addItem(Preloz("Other", "All_Vse"));
        cboRok->setCurrentIndex(0);
    }
}

// For example, 144 dpi at ratio 1 rebuilds the images for 144 dpi, while at ratio 2 they stay at
// 96 dpi and the platform scales them.
void MainMenu::ResizeImageListImagesforHighDPI(int logicalDpi, qreal devicePixelRatio)
{
    // Where the platform scales by itself the pictures are already the right size.
    IconTable::setScreenDpi(qFuzzyCompare(devicePixelRatio, 1.0) ? logicalDpi : 96);
    // The bars take the new image size before applyIcons sets the rebuilt pictures.
    const int side = IconTable::imageSize();
    for (QToolBar* bar : {m_frame.tbHlavni, m_frame.tbUpravy, m_frame.tbNastroje, m_frame.tbExport})
        if (bar)
            bar->setIconSize(QSize(side, side));
    applyIcons();
}

void MainMenu::PriradIkonyToolbaruExecute()
{
    for (QAction* action : std::as_const(m_toolActions))
        action->setIcon(AppIcon(m_images.value(action->objectName())));
}

void MainMenu::PriradIkonyMenuExecute()
{
    // Only these three pop-up items get images here; their numbers came from their commands in
    // addMenuEntry.
    for (const char* name : {"pmNovyZaznam", "pmUpravitZaznam", "pmSmazatZaznam"}) {
        const QString key = QLatin1String(name);
        m_actions.value(key)->setIcon(AppIcon(m_images.value(key)));
    }
}

void MainMenu::applyIcons()
{
    for (auto it = m_images.constBegin(); it != m_images.constEnd(); ++it)
        if (QAction* action = m_actions.value(it.key()))
            action->setIcon(AppIcon(it.value()));
}

void MainMenu::refreshCommandStates()
{
    // Covers every item and tool button that runs a command; while m_spreadsheetProgram is empty,
    // before any of these menus has opened, the spreadsheet check disables nothing.
    for (auto it = m_commandOf.constBegin(); it != m_commandOf.constEnd(); ++it) {
        bool enabled = Commands::enabled(it.value());
        // The spreadsheet items of the menus (not the tool button) need a spreadsheet program;
        // the desktop is asked when their menu opens, its last answer holds until then.
        if (m_spreadsheetProgram.has_value() && !*m_spreadsheetProgram &&
            (it.key() == Commands::mmExportExcel || it.key() == Commands::mmAlkoholmetrExcel))
            enabled = false;
        if (QAction* action = m_actions.value(it.key()))
            action->setEnabled(enabled);
    }
}

QAction* MainMenu::action(const QString& name) const
{
    return m_actions.value(name);
}

void MainMenu::setDiagVisible(bool visible)
{
    if (QAction* diag = m_actions.value(Commands::mmDiag))
        diag->setVisible(visible);
}

void MainMenu::runCommand(const QString& command)
{
    // What the command changed it reloads itself through the main window's interface; one that
    // needs a vehicle gives the notice without one.
    Commands::run(command);
}

void MainMenu::mmHlavniAboutToShow()
{
    // Asked at every opening, so a spreadsheet program installed meanwhile is seen;
    // refreshCommandStates then applies the answer.
    m_spreadsheetProgram = ClassesRootKeyExists(QStringLiteral("Excel.Application"));
    refreshCommandStates();
    // Shown only when Shift is held as the menu opens; each opening decides again.
    m_actions.value(Commands::mmSmazatDB)->setVisible(IsShiftDown());
}

void MainMenu::mmPomuckyAboutToShow()
{
    // This menu holds mmAlkoholmetrExcel, so it needs the same fresh answer.
    m_spreadsheetProgram = ClassesRootKeyExists(QStringLiteral("Excel.Application"));
    refreshCommandStates();
}

void MainMenu::mmPanelyNastrojuAboutToShow()
{
    // The marks are read from the controls themselves, so they stay right however a control was
    // shown or hidden.
    for (auto it = toggleControls().constBegin(); it != toggleControls().constEnd(); ++it)
        m_actions.value(it.key())->setChecked(controlVisible(it.value()));
}

namespace
{

// The control bar's item N: the four tool bars as they are; a combo through the tool bar that
// holds it (the whole bar when the combo is its only item, else the combo's place in it).
struct ControlRef {
    QWidget* widget = nullptr; // shown and hidden directly
    QAction* action = nullptr; // or through its place in a tool bar
};

ControlRef controlRef(QWidget* control)
{
    ControlRef ref;
    if (!control)
        return ref;
    auto* bar = qobject_cast<QToolBar*>(control->parentWidget());
    // A widget outside a tool bar, or a tool bar itself, is shown and hidden directly.
    if (!bar || qobject_cast<QToolBar*>(control)) {
        ref.widget = control;
        return ref;
    }
    const QList<QAction*> actions = bar->actions();
    // A combo alone in its bar goes with the whole bar, so no empty bar is left behind.
    if (actions.size() == 1) {
        ref.widget = bar;
        return ref;
    }
    // Inside a shared bar the combo is reached through its action, as Qt's tool bars show and hide
    // their widgets by the visibility of the action.
    for (QAction* action : actions)
        if (bar->widgetForAction(action) == control)
            ref.action = action;
    if (!ref.action)
        ref.widget = control;
    return ref;
}

QWidget* controlWidget(const MainFrameWidgets& frame, int index)
{
    // The indices match toggleControls and the tool entries' bar numbers: 0 to 2 are the vehicle,
    // month and year combos, 3 to 6 the four tool bars; any other index gives nullptr.
    switch (index) {
    case 0:
        return frame.cboAuto;
    case 1:
        return frame.cboMesic;
    case 2:
        return frame.cboRok;
    case 3:
        return frame.tbHlavni;
    case 4:
        return frame.tbUpravy;
    case 5:
        return frame.tbNastroje;
    case 6:
        return frame.tbExport;
    default:
        return nullptr;
    }
}

} // namespace

void MainMenu::setControlVisible(int index, bool visible)
{
    const ControlRef ref = controlRef(controlWidget(m_frame, index));
    if (ref.action)
        ref.action->setVisible(visible);
    else if (ref.widget)
        ref.widget->setVisible(visible);
}

bool MainMenu::controlVisible(int index) const
{
    const ControlRef ref = controlRef(controlWidget(m_frame, index));
    if (ref.action)
        return ref.action->isVisible();
    // isHidden rather than isVisible: a control counts as shown unless hidden explicitly, even
    // while the window is not yet on screen.
    return ref.widget && !ref.widget->isHidden();
}

void MainMenu::mmResetPanelyClick()
{
    Ini& ini = settings();
    // The stored layout is dropped first, so each panel read below falls back to its default,
    // true.
    ini.EraseSection(QStringLiteral("panely"));
    for (int n = 0; n < kControlCount; ++n)
        setControlVisible(n, false);
    // Back to the designed layout: one row in the control bar's order. Qt sizes the bars to their
    // contents, so no width is stored or scaled.
    for (int n = 0; n < kControlCount; ++n) {
        const ControlRef ref = controlRef(controlWidget(m_frame, n));
        // Only bars move, including a combo's own single-item bar; re-adding each bar in index
        // order leaves them in one row in that order.
        if (auto* bar = qobject_cast<QToolBar*>(ref.widget)) {
            m_window->removeToolBarBreak(bar);
            m_window->addToolBar(Qt::TopToolBarArea, bar);
        }
        setControlVisible(
            n, ini.ReadBool(QStringLiteral("panely"), QStringLiteral("panel%1Visible").arg(n), true));
    }
    ShowInfo(Preloz("Dialogs", "ResetToolbarsRestartProg"));
}

void MainMenu::mmDiagClick()
{
    // The console runs any SQL on the user's database: a deliberate two-key gesture opens it.
    if (IsCtrlDown() && IsShiftDown())
        ShowDiagnosticsConsole(m_window);
}
