/*
 * Tests the main menu, the pop-up menu and the four button bars of the main window. A MainMenu is
 * built over a bare window (Frame) together with the program's own command registrations. The
 * tests then check item order, captions in both languages, accelerators and shortcuts, enabled
 * rules, and what each item opens or runs. Every test runs between init, which makes a fresh
 * settings environment, clears the Commands registry, re-registers the program's commands and
 * builds a new frame and menu, and cleanup, which undoes this. Tests change the shared state (the
 * frame's `connected` flag, cboAuto, settings, global modes), then call refreshCommandStates or
 * emit a menu's aboutToShow before reading any enabled or visible state.
 */
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "Accelerators.h"
#include "FakeMainWindow.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "app/CommandRegistration.h"
#include "app/MainMenu.h"
#include "app/MenuTables.h"
#include "app/StartupSwitches.h"
#include "app/TfmAbout.h"
#include "app/TfmDiag.h"
#include "app/TfmNastaveni.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/DateFormat.h"
#include "core/Ini.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/Version.h"
#include "gui/CommandRules.h"
#include "gui/IconTable.h"
#include "maintenance/MaintenanceCommands.h"
#include "refuelling/RefuellingCommands.h"
#include "store/Connection.h"

namespace
{

// A bare main window with the control bar the commands work on: each combo in a tool bar of
// its own, then the four button bars.
class Frame : public FakeMainWindow
{
public:
    // Builds the bars in a fixed order. The three combo bars go first, then tbHlavni, tbUpravy,
    // tbNastroje and tbExport. The window owns every bar, so destroying the Frame also destroys
    // them and the MainMenu parented to the window.
    Frame()
    {
        // comboBars keeps this order: index 0 is the vehicle bar, 1 the month bar and 2 the year
        // bar. toolBarToggles and toolBarReset address them by these indexes.
        for (const char* name : {"tbAuto", "tbMesic", "tbRok"}) {
            auto* bar = new QToolBar(&window);
            bar->setObjectName(QLatin1String(name));
            window.addToolBar(bar);
            comboBars.append(bar);
        }
        widgets.cboAuto = addCombo(comboBars[0], "cboAuto");
        // A change of the chosen vehicle is re-sent through events() with the new id. This is how
        // the tool buttons follow the vehicle without any menu opening, as
        // enabledRulesFollowTheState checks when it sets index 0 and then -1.
        QObject::connect(widgets.cboAuto, &QComboBox::currentIndexChanged, events(),
                         [this] { emit events()->currentVehicleChanged(currentVehicleId()); });
        widgets.cboMesic = addCombo(comboBars[1], "cboMesic");
        widgets.cboRok = addCombo(comboBars[2], "cboRok");
        widgets.tbHlavni = addBar("tbHlavni");
        widgets.tbUpravy = addBar("tbUpravy");
        widgets.tbNastroje = addBar("tbNastroje");
        widgets.tbExport = addBar("tbExport");
    }

    QWidget* widget() override { return &window; }
    // The vehicle queries all read cboAuto. addVehicle adds items with no data, so
    // currentVehicleId is then 0, because an invalid QVariant converts to 0. An index of -1 means
    // no vehicle is chosen.
    int currentVehicleIndex() const override { return widgets.cboAuto->currentIndex(); }
    int currentVehicleId() const override { return widgets.cboAuto->currentData().toInt(); }
    int vehicleCount() const override { return widgets.cboAuto->count(); }
    QString currentVehicleText() const override { return widgets.cboAuto->currentText(); }

    // Declared first so it is destroyed last. The bars in `widgets` and `comboBars` are its
    // children, and those two members only point at them.
    QMainWindow window;
    MainFrameWidgets widgets;
    QList<QToolBar*> comboBars;

private:
    QComboBox* addCombo(QToolBar* bar, const char* name)
    {
        // Parented to its bar and added as the bar's only widget, so hiding the bar hides the
        // combo.
        auto* combo = new QComboBox(bar);
        combo->setObjectName(QLatin1String(name));
        bar->addWidget(combo);
        return combo;
    }
    QToolBar* addBar(const char* name)
    {
        // Each button bar goes into the window's tool bar area so that the toggles and the reset
        // can show, hide and move it like the application's real bars.
        auto* bar = new QToolBar(&window);
        bar->setObjectName(QLatin1String(name));
        window.addToolBar(bar);
        return bar;
    }
};

// Every item of the main menu and the pop-up menu with the command it runs ("" for menus and
// toggles), and every tool button with its command.
QList<QPair<QString, QString>> itemsAndCommands()
{
    // Pairs each named entry of both menu tables, and then each tool entry, with the command it
    // runs. Entries with an empty name are skipped. An empty command marks a submenu or a toggle,
    // which callers skip. The same command can appear several times, once for the menu item, once
    // for its pop-up twin and once for its button.
    QList<QPair<QString, QString>> items;
    for (const QList<MenuTables::Entry>* table :
         {&MenuTables::mainMenuEntries(), &MenuTables::popupEntries()})
        for (const MenuTables::Entry& entry : *table)
            if (!entry.name.isEmpty())
                items.append({entry.name, entry.command});
    for (const MenuTables::ToolEntry& entry : MenuTables::toolEntries())
        items.append({QLatin1String(entry.name), entry.command});
    return items;
}

// Every caption key of the menus and tool bars: the menus' and toggles' own, the commands' and
// the buttons' hints.
QList<LangKey> captionKeys()
{
    // Collects only keys that are set. A null key means the entry or command shows a fixed
    // caption, which no language file has to hold. Commands come from every table of
    // ProgramCommandTables, not only from those a menu item runs.
    QList<LangKey> keys;
    for (const QList<MenuTables::Entry>* table :
         {&MenuTables::mainMenuEntries(), &MenuTables::popupEntries()})
        for (const MenuTables::Entry& entry : *table)
            if (entry.caption.key)
                keys.append(entry.caption);
    for (const Commands::Table& table : ProgramCommandTables())
        for (const Commands::Command& command : table.commands)
            if (command.caption.key)
                keys.append(command.caption);
    for (const MenuTables::ToolEntry& entry : MenuTables::toolEntries())
        if (entry.hint.key)
            keys.append(entry.hint);
    return keys;
}

// A registered command as the program's own table has it, running `run` instead.
void replaceRun(const QString& name, std::function<void()> run)
{
    // Keeps the registered command's name, flags and enabled rule and swaps only what it runs.
    // This lets perVehicleGuard count runs while the program's own vehicle guard still applies.
    // The name must be registered already, so the check fails, showing the name, when the program
    // registers no such command. The old entry is unregistered before the one-command table goes
    // in, so the name is never registered twice.
    Commands::Command command = Commands::registered(name);
    QVERIFY2(!command.name.isEmpty(), qPrintable(name));
    command.run = std::move(run);
    Commands::unregisterCommand(name);
    Commands::registerTable({{command}});
}

// The children of a menu in order: object names, "-" for a line.
QStringList childrenOf(const QList<QAction*>& actions)
{
    // Separators become "-" so that menuOrder_data can write whole menus as one comma-separated
    // string.
    QStringList names;
    for (QAction* action : actions)
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names;
}

// The items whose captions are composed of several texts (composedCaptions).
QStringList composedCaptionItems()
{
    // These captions are built from several language keys, and one of them also from the
    // ProcOdchylka setting. captionsFollowLanguage skips them, and composedCaptions checks them on
    // their own.
    return {Commands::mmOveritUdrzbuTotoVozidlo, Commands::mmOveritUdrzbu,
            Commands::mmKontrolaPodezrelychTankovani};
}

QImage pictureOf(const QIcon& icon)
{
    // Renders at 16 by 16 with a device pixel ratio of 1.0 and converts to ARGB32, so two icons
    // loaded from different sources compare equal pixel for pixel when they show the same picture.
    return icon.pixmap(QSize(16, 16), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The day this release is dated.
const QDate kReleaseDay = QDate::fromString(QString::fromLatin1(kReleaseDate), Qt::ISODate);

} // namespace

// Each data-driven test has a _data slot that QtTest runs first to fill the rows. The test slot
// then runs once per row, with init and cleanup around each row.
class TestMainMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyItemRunsARegisteredCommand();
    void shortcutsAreUnique();
    void captionKeysExistInBothLanguages();
    void menuOrder_data();
    void menuOrder();
    void captionsFollowLanguage();
    void noAcceleratorTakenTwice_data();
    void noAcceleratorTakenTwice();
    void composedCaptions_data();
    void composedCaptions();
    void czechOnlyItems_data();
    void czechOnlyItems();
    void windowTitle_data();
    void windowTitle();
    void monthAndYearFilters_data();
    void monthAndYearFilters();
    void toolButtons_data();
    void toolButtons();
    void toolBarsSpeakTheLanguage();
    void toolBarOrder_data();
    void toolBarOrder();
    void registeredCommandsEnableAndRun();
    void registeredNamesAreMenuItems();
    void enabledRulesFollowTheState();
    void programRulesFollowTheState_data();
    void programRulesFollowTheState();
    void officeItemsOpenTheKind_data();
    void officeItemsOpenTheKind();
    void subsystemItemsEnabled_data();
    void subsystemItemsEnabled();
    void categoryItemsOpenTheMode_data();
    void categoryItemsOpenTheMode();
    void perVehicleGuard_data();
    void perVehicleGuard();
    void perVehicleCommandsStayEnabledWithoutVehicle();
    void shiftShowsDeleteDatabase_data();
    void shiftShowsDeleteDatabase();
    void spreadsheetItemsFollowTheDesktop_data();
    void spreadsheetItemsFollowTheDesktop();
    void diagnosticsNeedsCtrlAndShift_data();
    void diagnosticsNeedsCtrlAndShift();
    void webPages_data();
    void webPages();
    void foldersAndDocuments();
    void toolBarToggles();
    void toolBarReset();
    void aboutBox();
    void aboutBoxAgreesWithThePackage_data();
    void aboutBoxAgreesWithThePackage();
    void aboutBoxWithoutDatabase();
    void aboutBoxWithoutVersionTable();
    void highDpiIcons();

private:
    void makeMenu();
    // Looks up menu items, pop-up items and tool buttons alike by their object name through the
    // menu. An unknown name gives a null pointer, which the callers dereference directly.
    QAction* item(const char* name) const { return m_menu->action(QLatin1String(name)); }
    void setLanguage(const QString& language);
    // In an empty QComboBox the first added item becomes current. This one call therefore also
    // chooses the vehicle and fires the frame's vehicle-changed signal.
    void addVehicle() { m_frame->widgets.cboAuto->addItem(QStringLiteral("Octavia 1A2 3456")); }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<Frame> m_frame;
    // Not owned here: the menu is a child of the frame's window, so resetting m_frame deletes it.
    // cleanup only drops the pointer afterwards.
    MainMenu* m_menu = nullptr;
};

void TestMainMenu::init()
{
    // The environment comes first because the menu reads its settings (language, caption info,
    // folders) while it is built.
    m_env = std::make_unique<TestEnvironment>();
    Commands::clearForTesting();
    // Registers the program's commands before makeMenu, so that build sees them and sets the first
    // enabled states from them.
    RegisterCommands();
    makeMenu();
}

void TestMainMenu::cleanup()
{
    // Destroys the window and the menu before the registry is cleared. Commands the menu registers
    // while it lives are then already gone.
    m_frame.reset();
    m_menu = nullptr;
    Commands::clearForTesting();
    // The icon DPI and the portable mode are global and outlive a test. highDpiIcons and
    // programRulesFollowTheState change them, so they are set back here to keep later tests on 96
    // DPI and the installed mode.
    IconTable::setScreenDpi(96);
    SetPortableMode(false);
    m_env.reset();
}

void TestMainMenu::makeMenu()
{
    m_frame = std::make_unique<Frame>();
    m_menu = new MainMenu(&m_frame->window, m_frame->widgets, m_frame.get());
    // build creates the items and bars, and NastavJazykExecute then applies the language in force
    // to every caption, the window title and the month and year combos. Tests expect both steps to
    // have run.
    m_menu->build();
    m_menu->NastavJazykExecute();
}

void TestMainMenu::setLanguage(const QString& language)
{
    // Writes the language to [lokalizace] jazyk and then reapplies it. This is the same path the
    // program takes when the user chooses a language.
    m_env->settings().WriteString(QStringLiteral("lokalizace"), QStringLiteral("jazyk"), language);
    m_menu->NastavJazykExecute();
}

void TestMainMenu::noAcceleratorTakenTwice_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("english") << "english";
    QTest::newRow("czech") << "czech";
}

// Runs once per shipped language, because each language file gives its own letters.
void TestMainMenu::noAcceleratorTakenTwice()
{
    // Alt and a letter opens one menu, and a letter in an open menu picks one item: two items of
    // one level with the same letter leave the second out of reach (and the key may run the
    // wrong one). Every menu of the main window, the context menu included.
    QFETCH(QString, language);
    setLanguage(language);
    // The window is shown before the check, so the menus are realised when the accelerators are
    // read from them.
    m_frame->window.show();
    const QStringList clashes = ClashingAccelerators(&m_frame->window);
    // The failure message lists every clash on a line of its own.
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
    // The check sees the accelerators the menu bar has.
    QVERIFY(!AcceleratorOf(item("mmHlavni")->text()).isNull());
}

// Also checks that every named entry of the tables became an action, including submenus and
// toggles whose command is empty.
void TestMainMenu::everyItemRunsARegisteredCommand()
{
    // The program's own registrations (init): every item and tool button runs a command someone
    // registered, or it could never be enabled.
    for (const auto& [name, command] : itemsAndCommands()) {
        QAction* action = m_menu->action(name);
        QVERIFY2(action, qPrintable(name));
        if (command.isEmpty())
            continue;
        QVERIFY2(Commands::available(command),
                 qPrintable(name + " runs " + command + ", which nobody registered"));
    }
}

// Collects every shortcut of every action in the window, keyed by key sequence. A second owner for
// a key fails the test and names both owners.
void TestMainMenu::shortcutsAreUnique()
{
    // No key may run two actions of the window, or Qt runs neither.
    QHash<QKeySequence, QString> owners;
    int shortcuts = 0;
    for (QAction* action : m_frame->window.findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts()) {
            ++shortcuts;
            QVERIFY2(!owners.contains(key),
                     qPrintable(key.toString() + ": " + owners.value(key) + " and " + action->objectName()));
            owners.insert(key, action->objectName());
        }
    }
    // Guards against an empty loop: a menu with no shortcuts at all would pass the uniqueness
    // check without showing anything.
    QVERIFY(shortcuts > 0);
    // The pop-up items leave the keys to their main-menu twins.
    QCOMPARE(owners.value(QKeySequence(Qt::Key_Insert)), QStringLiteral("mmNovyZaznam"));
    QCOMPARE(owners.value(QKeySequence(Qt::Key_F2)), QStringLiteral("mmUpravitZaznam"));
}

void TestMainMenu::captionKeysExistInBothLanguages()
{
    // Must not be empty, or the loops below would check nothing.
    const QList<LangKey> keys = captionKeys();
    QVERIFY(!keys.isEmpty());
    for (const QString& language : {QStringLiteral("english"), QStringLiteral("czech")}) {
        // Each shipped language file is read as an Ini, and every key must exist in it as
        // [section] key. A missing entry is reported with the language and the key.
        const Ini file(LanguageFilePath(language));
        for (const LangKey& key : keys)
            QVERIFY2(file.ValueExists(QLatin1String(key.section), QLatin1String(key.key)),
                     qPrintable(language + ": [" + key.section + "] " + key.key));
    }
}

void TestMainMenu::menuOrder_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("children");
    // Each row's name is the menu's object name, and its children are a comma-separated list in
    // which "-" stands for a separator. "MainMenu1" and "PopupMenu1" select the menu bar and the
    // pop-up menu.
    auto row = [](const char* menu, const char* children) {
        QTest::newRow(menu) << QString::fromLatin1(menu)
                            << QString::fromLatin1(children).split(QLatin1Char(','));
    };
    row("MainMenu1", "mmHlavni,mmUpravy,mmNastroje,mmPomucky,mmExtra,mmPanelyNastroju,mmNapoveda");
    row("mmHlavni",
        "mmVytvoritZalohu,mmZabalitDB,mmSpravaZaloh,mmUdrzbaDB,mmSmazatDB,mmDiag,-,mmExport,mmImport,"
        "mmTisk,-,mmKonec");
    row("mmExport", "mmExportExcel,mmExportExcelExtended,mmExportCSV,mmExportTXT,PDF1");
    row("mmImport", "mmImportCSV");
    row("mmUpravy", "mmNovyZaznam,mmUpravitZaznam,mmSmazatZaznam,-,mmNovyVydaj,mmNovyPrijem,mmNovaJizda");
    row("mmNastroje", "mmNastaveni,mmSpravaVozidel,-,mmStatistiky,mmFiltr,-,mmFinance,mmKancelar,mmVozidlo,"
                      "mmOstatni,mmKontroly,-,mmPrevzetiDB,-,mmMamExcel");
    row("mmFinance", "mmVydaje,mmPrijmy,mmPrepocetMeny,-,mmKatVydaju,mmKatPrijmu");
    row("mmKancelar", "mmRidici,mmKontakty,mmFirmy,-,mmKategorieFirem,mmPozice");
    row("mmVozidlo", "mmUdrzba,mmKnihaJizd,mmDokladyJizd,mmPoznamky,mmVymenaPneu,mmVymenaTacho");
    row("mmOstatni", "mmPumpy,mmPaliva,mmVernostniBody,mmSkupinyRO");
    row("mmKontroly", "mmOveritUdrzbuTotoVozidlo,mmOveritUdrzbu,mmKontrolaChybnychTankovani,"
                      "mmKontrolaPodezrelychTankovani");
    row("mmPrevzetiDB", "mmPrevzitDBDir,mmHledatDB,mmHledatNastaveni");
    row("mmPomucky", "mmNakladyNaCestu,mmAlkoholmetrExcel,-,mmCoPriNehode,mmFormZapujceniWord,"
                     "mmVyhledaniPojistiteleWeb,mmSkupinyROpr,-,mmProchazetAdresare");
    row("mmCoPriNehode", "mmZaznamNehodyPDF,mmPrvniPomocPDF");
    row("mmProchazetAdresare",
        "mmProchazetExportDir,mmProchazetZalohyDir,mmProchazetDBDir,mmProchazetSablonyUDir");
    row("mmExtra", "mmPorovnaniVozidel,mmPorovnaniRidicu");
    row("mmPanelyNastroju", "mmResetPanely,-,mmHlavniPanel,mmUpravyPanel,mmNastrojePanel,mmExportPanel,-,"
                            "mmFiltrPanely");
    row("mmFiltrPanely", "mmVozidloPanel,mmRokPanel,mmMesicPanel");
    row("mmNapoveda", "mmOtevritNapovedu,-,mmMAInternet,mmAktualizace,mmNovinkyMailem,-,mmOProgramu");
    row("mmMAInternet", "mmDomovskaStranka,mmPosledniVerzeStranka,mmNapsatAutorovi");
    row("mmNovinkyMailem", "mmPrihlasitNovinky,mmOdhlasitNovinky");
    row("PopupMenu1", "pmNovyZaznam,pmUpravitZaznam,pmSmazatZaznam,-,pmNovyVydaj,pmNovyPrijem,-,pmNovaJizda,"
                      "pmJizdyKZaznamu,-,pmAttDocs,pmVehAttDocs");
    row("pmAttDocs", "pmAttDoc1,pmAttDoc2,pmAttDoc3");
    row("pmVehAttDocs", "pmVehAttDoc1,pmVehAttDoc2,pmVehAttDoc3");
}

void TestMainMenu::menuOrder()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, children);
    // Resolves the row name to a container. MainMenu1 is the menu bar and PopupMenu1 the pop-up
    // menu. Any other name is the submenu of the item with that name, so a row naming a plain item
    // has no menu and fails at the QVERIFY.
    QWidget* container = menu == QLatin1String("MainMenu1")    ? static_cast<QWidget*>(m_menu->menuBar())
                         : menu == QLatin1String("PopupMenu1") ? m_menu->popupMenu()
                                                               : m_menu->action(menu)->menu();
    QVERIFY(container);
    QCOMPARE(childrenOf(container->actions()), children);
    // The menu bar must also be the one installed in the window, not a separate bar that the
    // window never shows.
    if (menu == QLatin1String("MainMenu1"))
        QCOMPARE(m_frame->window.menuBar(), m_menu->menuBar());
}

void TestMainMenu::captionsFollowLanguage()
{
    // Back and forth on the same menu: every caption follows the chosen language.
    for (const QString& language :
         {QStringLiteral("czech"), QStringLiteral("english"), QStringLiteral("czech")}) {
        // Going Czech, English, Czech on one menu shows that the captions are rewritten on every
        // switch, not only on the first.
        setLanguage(language);
        QCOMPARE(LanguageInForce(), language);
        // Rebuilt for each language from the program's tables, mapping command name to command, so
        // an item's expected caption comes from the command it runs.
        QHash<QString, Commands::Command> commands;
        for (const Commands::Table& table : ProgramCommandTables())
            for (const Commands::Command& command : table.commands)
                commands.insert(command.name, command);
        const auto caption = [&language](const char* fixed, const LangKey& key) {
            // A fixed caption is UTF-8 text shown as is in every language. Otherwise the key is
            // translated into the language of the round.
            return fixed ? QString::fromUtf8(fixed) : Preloz(key, language);
        };
        int checked = 0;
        for (const QList<MenuTables::Entry>* table :
             {&MenuTables::mainMenuEntries(), &MenuTables::popupEntries()})
            for (const MenuTables::Entry& entry : *table) {
                // Skips submenus without a name and the composed captions, which composedCaptions
                // checks.
                if (entry.name.isEmpty() || composedCaptionItems().contains(entry.name))
                    continue;
                const bool runs = entry.kind == MenuTables::Kind::Item;
                // Items whose command is not in the program's tables run the menu's own commands.
                // Two of them, mmKonec and mmResetPanely, are checked after the loop.
                if (runs && !commands.contains(entry.command))
                    continue; // the menu's own, below
                // Items show their command's caption, while submenus and toggles show their own
                // table caption.
                const QString expected =
                    runs ? caption(commands[entry.command].fixedCaption, commands[entry.command].caption)
                         : caption(entry.fixedCaption, entry.caption);
                QCOMPARE(item(entry.name.toLatin1().constData())->text(), expected);
                ++checked;
            }
        // More than 100 items must have been compared in each round, so a broken table lookup
        // cannot pass by checking nothing.
        QVERIFY(checked > 100);
        QCOMPARE(item("mmKonec")->text(), Preloz("MenuMain", "Exit", language));
        QCOMPARE(item("mmResetPanely")->text(), Preloz("MenuToolbars", "ResetSettings", language));
    }
    // The two shipped languages really differ, so the comparison above means something.
    QVERIFY(Preloz("MenuTools", "Expenditures", QStringLiteral("czech")) !=
            Preloz("MenuTools", "Expenditures", QStringLiteral("english")));
    // Qt's own texts (file dialogs, standard buttons) follow the language too.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Zrušit"));
    setLanguage("english");
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
}

void TestMainMenu::composedCaptions_data()
{
    QTest::addColumn<QString>("language");
    // An empty deviation leaves the setting unwritten, so the expected percent is the default of
    // 30. That is the row "english, default 30".
    QTest::addColumn<QString>("deviation"); // [ostatni] ProcOdchylka, "" = not set
    QTest::addColumn<QString>("percent");
    QTest::newRow("english, default 30") << "english"
                                         << ""
                                         << "30";
    QTest::newRow("english, 25") << "english"
                                 << "25"
                                 << "25";
    QTest::newRow("czech, 25") << "czech"
                               << "25"
                               << "25";
}

void TestMainMenu::composedCaptions()
{
    QFETCH(QString, language);
    QFETCH(QString, deviation);
    QFETCH(QString, percent);
    // Written before setLanguage because the caption is composed when the language is applied.
    if (!deviation.isEmpty())
        m_env->settings().WriteString(QStringLiteral("ostatni"), QStringLiteral("ProcOdchylka"), deviation);
    setLanguage(language);
    const QString check = Preloz("MenuTools", "CheckUpcomingDeadline", language);
    // Example: in English the caption is the CheckUpcomingDeadline text followed by the
    // CurrVehicle text in parentheses. The same string must also be ToolButton25's tooltip.
    const QString thisVehicle = check + " (" + Preloz("Other", "CurrVehicle", language) + ")";
    QCOMPARE(item("mmOveritUdrzbuTotoVozidlo")->text(), thisVehicle);
    QCOMPARE(item("mmOveritUdrzbu")->text(), check + " (" + Preloz("Other", "AllVehicles", language) + ")");
    // The percent goes in with a percent sign inside the parentheses. Example: with ProcOdchylka
    // 25 the caption ends in " (25%)".
    QCOMPARE(item("mmKontrolaPodezrelychTankovani")->text(),
             Preloz("MenuTools", "CheckSuspRefuelings", language) + " (" + percent + "%)");
    QCOMPARE(item("ToolButton25")->toolTip(), thisVehicle);
}

void TestMainMenu::czechOnlyItems_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("visible");
    QTest::newRow("english (cs=0)") << "english" << false;
    QTest::newRow("czech (cs=1)") << "czech" << true;
}

void TestMainMenu::czechOnlyItems()
{
    QFETCH(QString, language);
    QFETCH(bool, visible);
    setLanguage(language);
    // The five items shown only in Czech are hidden in English and visible in Czech.
    for (const char* name : {"mmCoPriNehode", "mmFormZapujceniWord", "mmVyhledaniPojistiteleWeb",
                             "mmSkupinyROpr", "mmDokladyJizd"})
        QVERIFY2(item(name)->isVisible() == visible, name);
    // Their neighbours do not depend on the language.
    QVERIFY(item("mmNakladyNaCestu")->isVisible());
    QVERIFY(item("mmPoznamky")->isVisible());
    // Applying the language also sets the web language: "cz" for Czech and "en" for English.
    // webPages picks its pages by that value.
    QCOMPARE(WebLanguage(), language == QLatin1String("czech") ? QStringLiteral("cz") : QStringLiteral("en"));
}

void TestMainMenu::windowTitle_data()
{
    QTest::addColumn<bool>("captionInfo");
    QTest::addColumn<bool>("remote");
    QTest::addColumn<QString>("suffix");
    // With CaptionInfo off there is no suffix even for a remote database, as in the "plain" row.
    QTest::newRow("plain") << false << true << "";
    // The suffix begins with two spaces, followed by the local or remote text in brackets.
    QTest::newRow("local") << true << false << "  [" + Preloz("Other", "LocalDB", "english") + "]";
    QTest::newRow("remote") << true << true << "  [" + Preloz("Other", "RemoteDB", "english") + "]";
}

void TestMainMenu::windowTitle()
{
    QFETCH(bool, captionInfo);
    QFETCH(bool, remote);
    QFETCH(QString, suffix);
    m_env->settings().WriteBool(QStringLiteral("pripojeni"), QStringLiteral("CaptionInfo"), captionInfo);
    SetRemoteDatabaseChosen(remote);
    // The title is composed when the language is applied, so it is re-run after the setting and
    // the database choice change.
    m_menu->NastavJazykExecute();
    QCOMPARE(m_frame->window.windowTitle(), "Vozlog " + VersionText() + suffix);
}

void TestMainMenu::monthAndYearFilters_data()
{
    QTest::addColumn<bool>("fromSystem");
    QTest::newRow("month names of the locale") << true;
    QTest::newRow("month names of the language file") << false;
}

void TestMainMenu::monthAndYearFilters()
{
    QFETCH(bool, fromSystem);
    // Chooses whether the month names come from the system locale or from the language file.
    m_env->settings().WriteBool(QStringLiteral("lokalizace"), QStringLiteral("MesiceZeSystemu"), fromSystem);
    QComboBox* months = m_frame->widgets.cboMesic;
    QComboBox* years = m_frame->widgets.cboRok;
    // Moves both filters away from their first item, so the test can show that applying the
    // language resets them to "all".
    months->setCurrentIndex(5);
    years->addItem(QStringLiteral("2024"));
    years->setCurrentIndex(1);

    setLanguage(QStringLiteral("czech"));
    // Thirteen entries: the "all" entry at index 0 followed by twelve months.
    QCOMPARE(months->count(), 13);
    QCOMPARE(months->currentIndex(), 0);
    QCOMPARE(months->itemText(0), Preloz("Other", "All_Vsechny", "czech"));
    const QString january = fromSystem
                                ? PrvniVelke(QLocale::system().standaloneMonthName(1, QLocale::LongFormat))
                                : Preloz("Other", "January", "czech");
    QCOMPARE(months->itemText(1), january);
    // The first letter of January is upper case whichever source gives the name.
    QVERIFY(months->itemText(1).at(0).isUpper());
    // Applying the language leaves the year filter with only its "all" entry and drops the added
    // year.
    QCOMPARE(years->count(), 1);
    QCOMPARE(years->currentIndex(), 0);
    QCOMPARE(years->itemText(0), Preloz("Other", "All_Vse", "czech"));
}

void TestMainMenu::toolButtons_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("image");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("command");
    // Each row is one button: its bar, its object name, the AppIcon index of its picture, its
    // English hint and the command it runs.
    auto row = [](const char* bar, const char* button, int image, const QString& hint, const char* command) {
        QTest::newRow(button) << QString::fromLatin1(bar) << QString::fromLatin1(button) << image << hint
                              << QString::fromLatin1(command);
    };
    // The hints are the English texts of [Hints], so the language in force after init must be
    // English.
    const auto hint = [](const char* key) { return Preloz("Hints", key, "english"); };
    row("tbHlavni", "ToolButton1", 10, hint("ExitProg"), "mmKonec");
    row("tbHlavni", "ToolButton2", 30, hint("PrintRefuelings"), "mmTisk");
    row("tbUpravy", "ToolButton3", 7, hint("NewRecord"), "mmNovyZaznam");
    row("tbUpravy", "ToolButton4", 8, hint("EditRecord"), "mmUpravitZaznam");
    row("tbUpravy", "ToolButton5", 9, hint("DelRecord"), "mmSmazatZaznam");
    row("tbNastroje", "ToolButton6", 15, hint("ProgSettings"), "mmNastaveni");
    row("tbNastroje", "ToolButton17", 34, hint("VehiclesMan"), "mmSpravaVozidel");
    row("tbNastroje", "ToolButton8", 19, hint("VehicleMnt"), "mmUdrzba");
    // ToolButton25 shows the composed caption of its item, not a hint of its own.
    row("tbNastroje", "ToolButton25", 95,
        Preloz("MenuTools", "CheckUpcomingDeadline", "english") + " (" +
            Preloz("Other", "CurrVehicle", "english") + ")",
        "mmOveritUdrzbuTotoVozidlo");
    row("tbNastroje", "ToolButton21", 71, hint("RideBook"), "mmKnihaJizd");
    row("tbNastroje", "ToolButton23", 67, Preloz("Other", "Contacts", "english"), "mmKontakty");
    row("tbNastroje", "ToolButton9", 38, hint("Expenditures"), "mmVydaje");
    row("tbNastroje", "ToolButton20", 59, hint("Incomes"), "mmPrijmy");
    row("tbNastroje", "ToolButton10", 24, hint("Stats"), "mmStatistiky");
    row("tbNastroje", "ToolButton15", 31, hint("Notes"), "mmPoznamky");
    row("tbNastroje", "ToolButton19", 40, hint("FilterRecs"), "mmFiltr");
    row("tbExport", "ToolButton11", 25, hint("ExportExcel"), "mmExportExcel");
    row("tbExport", "ToolButton12", 26, hint("ExportCSV"), "mmExportCSV");
    row("tbExport", "ToolButton13", 28, hint("ExportTXT"), "mmExportTXT");
    row("tbExport", "ToolButtonPDF", 56, hint("ExportPDF"), "PDF1");
}

void TestMainMenu::toolButtons()
{
    QFETCH(QString, bar);
    QFETCH(QString, button);
    QFETCH(int, image);
    QFETCH(QString, hint);
    QFETCH(QString, command);
    auto* toolBar = m_frame->window.findChild<QToolBar*>(bar);
    // Searched inside the named bar, so a button placed on the wrong bar is not found.
    auto* toolButton = toolBar->findChild<QToolButton*>(button);
    QVERIFY(toolButton);
    QCOMPARE(toolButton->toolTip(), hint);
    // Assigns the bar icons first, and then the button's picture must match its AppIcon index.
    m_menu->PriradIkonyToolbaruExecute();
    QCOMPARE(pictureOf(toolButton->icon()), pictureOf(AppIcon(image)));

    // Without a database the program's own command (init) is disabled by its rule, the exit
    // excepted; replaced by one that is always enabled, the button runs it.
    QVERIFY(!toolButton->isEnabled() || command == QLatin1String("mmKonec"));
    int runs = 0;
    if (command != QLatin1String("mmKonec")) // the menu's own command, registered while it lives
        Commands::registerCommand(command, [&runs] { ++runs; });
    m_menu->refreshCommandStates();
    QVERIFY(toolButton->isEnabled());
    addVehicle();
    // Answers any dialog the click raises, so nothing blocks the test.
    ScriptedDialogs dialogs;
    if (command == QLatin1String("mmKonec")) {
        m_frame->window.show();
        toolButton->click();
        // The click closes the window through the normal close path, so the window is hidden
        // afterwards.
        QVERIFY(!m_frame->window.isVisible()); // the window was told to close, so it saves as usual
    } else {
        toolButton->click();
        QCOMPARE(runs, 1);
    }
}

void TestMainMenu::toolBarsSpeakTheLanguage()
{
    // Every button of the four bars, its text and its tooltip, as one language shows them.
    const auto texts = [this] {
        QHash<QString, QString> shown;
        for (QToolBar* bar : {m_frame->widgets.tbHlavni, m_frame->widgets.tbUpravy,
                              m_frame->widgets.tbNastroje, m_frame->widgets.tbExport})
            for (const QAction* action : bar->actions())
                if (!action->isSeparator())
                    shown.insert(action->objectName(), action->text() + QLatin1Char('|') + action->toolTip());
        return shown;
    };
    setLanguage("english");
    const QHash<QString, QString> english = texts();
    setLanguage("czech");
    const QHash<QString, QString> czech = texts();
    // Every tool entry of the table must appear on the bars, and no button may be missing.
    QCOMPARE(czech.size(), MenuTables::toolEntries().size());
    // No button keeps its English in Czech.
    for (auto it = czech.cbegin(); it != czech.cend(); ++it) {
        // A value that starts with "|" would mean an empty text, which the inequality check below
        // would not catch.
        QVERIFY2(!it.value().startsWith(QLatin1Char('|')), qPrintable(it.key()));
        // Both the text and the tooltip together must differ from the English ones, so a button
        // still showing English in Czech fails with its name.
        QVERIFY2(it.value() != english.value(it.key()), qPrintable(it.key() + ": " + it.value()));
    }
}

void TestMainMenu::toolBarOrder_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("tbHlavni") << "tbHlavni" << QStringList{"ToolButton1", "ToolButton2"};
    QTest::newRow("tbUpravy") << "tbUpravy" << QStringList{"ToolButton3", "ToolButton4", "ToolButton5"};
    QTest::newRow("tbNastroje") << "tbNastroje"
                                << QStringList{"ToolButton6",
                                               "-",
                                               "ToolButton17",
                                               "ToolButton8",
                                               "ToolButton25",
                                               "-",
                                               "ToolButton21",
                                               "ToolButton23",
                                               "-",
                                               "ToolButton9",
                                               "ToolButton20",
                                               "ToolButton10",
                                               "-",
                                               "ToolButton15",
                                               "-",
                                               "ToolButton19"};
    QTest::newRow("tbExport") << "tbExport"
                              << QStringList{"ToolButton11", "ToolButton12", "ToolButton13", "ToolButtonPDF"};
}

void TestMainMenu::toolBarOrder()
{
    QFETCH(QString, bar);
    QFETCH(QStringList, buttons);
    auto* toolBar = m_frame->window.findChild<QToolBar*>(bar);
    QStringList names;
    for (QAction* action : toolBar->actions())
        names << (action->isSeparator() ? QStringLiteral("-")
                                        : toolBar->widgetForAction(action)->objectName());
    QCOMPARE(names, buttons);
}

void TestMainMenu::registeredCommandsEnableAndRun()
{
    // Without a registered command the filter item is disabled.
    QVERIFY(!item("mmFiltr")->isEnabled());
    QStringList ran;
    Commands::registerCommand(QStringLiteral("mmFiltr"), [&ran] { ran << QStringLiteral("filter"); });
    Commands::registerCommand(QStringLiteral("mmNovyZaznam"), [&ran] { ran << QStringLiteral("new"); });
    // Registered after the menu was built: opening a menu brings the states up to date.
    emit item("mmNastroje")->menu()->aboutToShow();
    emit m_menu->popupMenu()->aboutToShow();
    QVERIFY(item("mmFiltr")->isEnabled());
    QVERIFY(item("pmNovyZaznam")->isEnabled());
    // pmJizdyKZaznamu needs a vehicle, and none is chosen here.
    QVERIFY(!item("pmJizdyKZaznamu")->isEnabled());

    item("mmFiltr")->trigger();
    item("pmNovyZaznam")->trigger();
    item("mmNovyZaznam")->trigger();
    // The pop-up item and the main-menu item both run mmNovyZaznam, so "new" appears twice.
    QCOMPARE(ran, (QStringList{"filter", "new", "new"}));
}

void TestMainMenu::registeredNamesAreMenuItems()
{
    // Every subsystem's commands, as the program registers them at start: each must be run by a
    // menu or pop-up item of the same name, or nobody could ever run it. A command that another
    // subsystem runs by its name is the exception.
    Commands::clearForTesting();
    RegisterCommands();
    // SettingsLocalization is pre-seeded as the exception: another subsystem runs it by name, with
    // no menu item.
    QSet<QString> items{Commands::SettingsLocalization};
    for (const QList<MenuTables::Entry>* table :
         {&MenuTables::mainMenuEntries(), &MenuTables::popupEntries()})
        for (const MenuTables::Entry& entry : *table)
            if (entry.kind == MenuTables::Kind::Item)
                items.insert(entry.name);
    // An empty registry would pass the loop below, so it is ruled out first.
    QVERIFY(!Commands::registeredNames().isEmpty());
    for (const QString& name : Commands::registeredNames())
        QVERIFY2(items.contains(name), qPrintable(name + " is registered but no menu item runs it"));
}

void TestMainMenu::enabledRulesFollowTheState()
{
    int runs = 0;
    // mmFiltr needs only a connected database. mmUdrzba needs both a database and a chosen
    // vehicle, combined with All.
    Commands::registerCommand(
        Commands::mmFiltr, [&runs] { ++runs; }, Commands::DatabaseConnected);
    Commands::registerCommand(
        Commands::mmUdrzba, [&runs] { ++runs; },
        Commands::All({Commands::DatabaseConnected, Commands::VehicleChosen}));
    m_frame->connected = false;
    emit item("mmNastroje")->menu()->aboutToShow();
    QVERIFY(!item("mmFiltr")->isEnabled());
    QVERIFY(!item("ToolButton19")->isEnabled());
    // With the rule failing, run refuses, returns false and does not call the command.
    QVERIFY(!Commands::run(Commands::mmFiltr));
    QCOMPARE(runs, 0);

    m_frame->connected = true;
    emit item("mmNastroje")->menu()->aboutToShow();
    QVERIFY(item("mmFiltr")->isEnabled());
    QVERIFY(item("ToolButton19")->isEnabled());
    // Connected but with no vehicle chosen, the maintenance item stays disabled.
    QVERIFY(!item("mmUdrzba")->isEnabled());

    // Choosing a vehicle brings the tool buttons up to date without any menu opening.
    addVehicle();
    m_frame->widgets.cboAuto->setCurrentIndex(0);
    QVERIFY(item("mmUdrzba")->isEnabled());
    QVERIFY(item("ToolButton8")->isEnabled());
    item("ToolButton8")->trigger();
    QCOMPARE(runs, 1);
    // Index -1 means no vehicle, and the button is disabled again at once.
    m_frame->widgets.cboAuto->setCurrentIndex(-1);
    QVERIFY(!item("ToolButton8")->isEnabled());
}

void TestMainMenu::officeItemsOpenTheKind_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("kind");
    // The kind is the text the office window shows in lblKancelar: "0", "1" or "2". ToolButton23
    // opens the same kind as mmKontakty.
    QTest::newRow("mmRidici") << "mmRidici"
                              << "0";
    QTest::newRow("mmKontakty") << "mmKontakty"
                                << "1";
    QTest::newRow("mmFirmy") << "mmFirmy"
                             << "2";
    QTest::newRow("ToolButton23") << "ToolButton23"
                                  << "1";
}

void TestMainMenu::officeItemsOpenTheKind()
{
    QFETCH(QString, item);
    QFETCH(QString, kind);
    // The data column is also named item, which hides the member function, so the member is
    // reached through this->item below.
    QAction* action = m_menu->action(item);
    m_frame->connected = false;
    emit this->item("mmNastroje")->menu()->aboutToShow();
    QVERIFY(!action->isEnabled());
    m_frame->connected = true;
    emit this->item("mmNastroje")->menu()->aboutToShow();
    QVERIFY(action->isEnabled());

    TestDatabase database;
    ScriptedDialogs dialogs;
    QString shownKind;
    // Two answers are queued but only one dialog is expected. The second answer would pick up an
    // extra window opened after the office window.
    for (int i = 0; i < 2; ++i)
        dialogs.answer([&shownKind](QDialog* dialog) {
            if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lblKancelar")))
                shownKind = label->text();
            // Rejecting closes the office window without changes.
            return int(QDialog::Rejected);
        });
    action->trigger();
    // The single dialog is the office window, and it showed the kind of its row.
    QCOMPARE(shownKind, kind);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.last().objectName, QStringLiteral("fmKancelar"));
}

void TestMainMenu::subsystemItemsEnabled_data()
{
    QTest::addColumn<QString>("item");
    for (const char* name :
         {"mmVydaje", "ToolButton9", "mmNovyVydaj", "pmNovyVydaj", "mmPrijmy", "ToolButton20", "mmNovyPrijem",
          "pmNovyPrijem", "mmPrepocetMeny", "mmUdrzba", "ToolButton8", "mmOveritUdrzbuTotoVozidlo",
          "mmOveritUdrzbu", "ToolButton25", "mmKnihaJizd", "ToolButton21", "mmStatistiky", "ToolButton10"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestMainMenu::subsystemItemsEnabled()
{
    // The program's own registration: the items run their subsystems' commands once connected.
    QFETCH(QString, item);
    m_frame->connected = false;
    // The program's own registrations: without a database each item or button is disabled.
    m_menu->refreshCommandStates();
    QVERIFY(!m_menu->action(item)->isEnabled());
    m_frame->connected = true;
    addVehicle();
    m_frame->widgets.cboAuto->setCurrentIndex(0);
    // With a connection and a chosen vehicle every item of the list is enabled.
    m_menu->refreshCommandStates();
    QVERIFY(m_menu->action(item)->isEnabled());
}

void TestMainMenu::categoryItemsOpenTheMode_data()
{
    QTest::addColumn<QString>("trigger"); // a menu item, or a button of the settings window
    QTest::addColumn<QString>("word");
    // Each row names a trigger and the word that fmKategorie shows in Label1: "vydaje" for the
    // expense categories and "prijmy" for the income ones.
    QTest::newRow("mmKatVydaju") << "mmKatVydaju"
                                 << "vydaje";
    QTest::newRow("mmKatPrijmu") << "mmKatPrijmu"
                                 << "prijmy";
    QTest::newRow("btKatVydaju") << "btKatVydaju"
                                 << "vydaje";
    QTest::newRow("btKatPrijmu") << "btKatPrijmu"
                                 << "prijmy";
}

void TestMainMenu::categoryItemsOpenTheMode()
{
    QFETCH(QString, trigger);
    QFETCH(QString, word);
    TestDatabase db;
    const bool inSettings = trigger.startsWith(QLatin1String("bt"));
    // The item, or the settings window's button as that window shows it.
    std::unique_ptr<TfmNastaveni> settings;
    // For a menu item this refreshes the states and returns no button. For a settings button it
    // creates a new settings window, which reads the current state when shown, and returns its
    // button. The second call replaces and so deletes the first window.
    auto enabledTrigger = [&]() -> QAbstractButton* {
        if (!inSettings) {
            m_menu->refreshCommandStates();
            return nullptr;
        }
        settings = std::make_unique<TfmNastaveni>();
        settings->show();
        return settings->findChild<QPushButton*>(trigger);
    };
    m_frame->connected = false;
    QAbstractButton* button = enabledTrigger();
    QVERIFY(inSettings ? !button->isEnabled() : !m_menu->action(trigger)->isEnabled());
    m_frame->connected = true;
    button = enabledTrigger();
    QVERIFY(inSettings ? button->isEnabled() : m_menu->action(trigger)->isEnabled());

    ScriptedDialogs dialogs;
    QString shownWord;
    int rows = -1;
    // Reads the word and the number of categories the window lists, then accepts.
    dialogs.answer([&](QDialog* dialog) {
        shownWord = dialog->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        rows = dialog->findChild<QTreeWidget*>(QStringLiteral("lvKategorie"))->topLevelItemCount();
        return int(QDialog::Accepted);
    });
    if (inSettings)
        button->click();
    else
        m_menu->action(trigger)->trigger();
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].objectName, QStringLiteral("fmKategorie"));
    QCOMPARE(shownWord, word);
    // A new TestDatabase holds one category in each list, so exactly one row is shown.
    QCOMPARE(rows, 1); // the new database's one category of each list
}

void TestMainMenu::programRulesFollowTheState_data()
{
    // The program's own registrations (init) in each state of the main window. A command that
    // needs a vehicle stays enabled without one (it answers with the no-vehicle notice).
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("vehicle");
    QTest::addColumn<bool>("remote");
    QTest::addColumn<bool>("portable");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QStringList>("disabled");
    // These lists group the items by the state they need. Each row then puts each group in either
    // the enabled or the disabled column.
    const QStringList always{"mmKonec",     "ToolButton1",   "mmHledatNastaveni", "mmProchazetExportDir",
                             "mmOProgramu", "mmAktualizace", "mmResetPanely"};
    const QStringList database{"mmFiltr",     "ToolButton19", "mmVydaje",     "pmNovyVydaj",
                               "ToolButton8", "mmNovyZaznam", "pmNovyZaznam", "mmStatistiky",
                               "mmKontakty",  "mmNastaveni",  "mmUdrzbaDB",   "mmVytvoritZalohu"};
    const QStringList localDatabase{"mmSpravaZaloh", "mmPrevzitDBDir", "mmHledatDB", "mmZabalitDB"};
    const QStringList localFolders{"mmProchazetZalohyDir", "mmProchazetDBDir"};
    const QStringList vehicle{"pmJizdyKZaznamu"};
    // Example: with no database only the always group and the local folders are enabled. With a
    // remote database the local database items and the local folders move to the disabled list.
    QTest::newRow("no database") << false << false << false << false << always + localFolders
                                 << database + localDatabase + vehicle;
    QTest::newRow("database without vehicle")
        << true << false << false << false << always + database + localDatabase + localFolders << vehicle;
    QTest::newRow("vehicle chosen") << true << true << false << false
                                    << always + database + localDatabase + localFolders + vehicle
                                    << QStringList{};
    QTest::newRow("remote database") << true << true << true << false << always + database + vehicle
                                     << localDatabase + localFolders;
    // In portable mode the update check is disabled while searching for the settings stays
    // enabled.
    QTest::newRow("portable") << true << true << false << true
                              << database + localDatabase + QStringList{"mmHledatNastaveni"}
                              << QStringList{"mmAktualizace"};
}

void TestMainMenu::programRulesFollowTheState()
{
    QFETCH(bool, connected);
    QFETCH(bool, vehicle);
    QFETCH(bool, remote);
    QFETCH(bool, portable);
    QFETCH(QStringList, enabled);
    QFETCH(QStringList, disabled);
    // Sets the row's state before a single refresh, and the vehicle is chosen explicitly.
    m_frame->connected = connected;
    if (vehicle) {
        addVehicle();
        m_frame->widgets.cboAuto->setCurrentIndex(0);
    }
    SetRemoteDatabaseChosen(remote);
    // Portable mode is global. cleanup sets it back to false.
    SetPortableMode(portable);
    m_menu->refreshCommandStates();
    for (const QString& name : enabled)
        QVERIFY2(m_menu->action(name)->isEnabled(), qPrintable(name + " is disabled"));
    for (const QString& name : disabled)
        QVERIFY2(!m_menu->action(name)->isEnabled(), qPrintable(name + " is enabled"));
}

void TestMainMenu::perVehicleGuard_data()
{
    QTest::addColumn<QString>("trigger"); // the item or button the user clicks
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("needsVehicle");
    // Each row names the trigger, the command it runs and whether a missing vehicle stops it.
    // Pop-up items and buttons map to their main-menu command, for example pmNovyVydaj to
    // mmNovyVydaj.
    auto row = [](const char* trigger, const char* command, bool needs) {
        QTest::newRow(trigger) << QString::fromLatin1(trigger) << QString::fromLatin1(command) << needs;
    };
    for (const char* name : {"mmNovyVydaj", "mmNovyPrijem", "mmNovaJizda", "mmStatistiky", "mmVydaje",
                             "mmPrijmy", "mmPrepocetMeny", "mmUdrzba", "mmKnihaJizd", "mmDokladyJizd",
                             "mmPoznamky", "mmNakladyNaCestu", "mmPorovnaniVozidel", "mmPorovnaniRidicu"})
        row(name, name, true);
    row("pmNovyVydaj", "mmNovyVydaj", true);
    row("pmNovaJizda", "mmNovaJizda", true);
    row("ToolButton9", "mmVydaje", true);
    row("ToolButton10", "mmStatistiky", true);
    row("mmFiltr", "mmFiltr", true);
    row("mmVymenaPneu", "mmVymenaPneu", true);
    row("mmImportCSV", "mmImportCSV", true);
    row("pmSmazatZaznam", "mmSmazatZaznam", true);
    // The category and contact windows run without a vehicle.
    row("mmKatVydaju", "mmKatVydaju", false);
    row("mmKontakty", "mmKontakty", false);
}

void TestMainMenu::perVehicleGuard()
{
    QFETCH(QString, trigger);
    QFETCH(QString, command);
    QFETCH(bool, needsVehicle);
    int runs = 0;
    // The program's own command (init) with its flags and rule; only what it runs is counted.
    replaceRun(command, [&runs] { ++runs; });
    m_frame->connected = true;
    // Connected, so database rules pass and only the vehicle can stop the command.
    m_menu->refreshCommandStates();
    ScriptedDialogs dialogs;

    m_menu->action(trigger)->trigger(); // no vehicle in cboAuto
    // Without a vehicle, a command that needs one is not run. The user sees the
    // TfmNevybranoVozidlo notice instead.
    if (needsVehicle) {
        QCOMPARE(runs, 0);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().className, QStringLiteral("TfmNevybranoVozidlo"));
    } else {
        QCOMPARE(runs, 1);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // After a vehicle is chosen the same trigger runs the command once and shows no dialog.
    addVehicle();
    runs = 0;
    dialogs.shown.clear();
    m_menu->action(trigger)->trigger();
    QCOMPARE(runs, 1);
    QVERIFY(dialogs.shown.isEmpty());
}

void TestMainMenu::perVehicleCommandsStayEnabledWithoutVehicle()
{
    // The program's own registrations (init): a per-vehicle command answers a missing vehicle
    // with the notice, so no enabled rule of its own may disable it first. Every item, pop-up
    // item and tool button that runs a per-vehicle command of the tables is checked.
    QSet<QString> perVehicle;
    // Every registered command whose flags include NeedsVehicle.
    for (const QString& name : Commands::registeredNames())
        if (Commands::registered(name).flags & Commands::NeedsVehicle)
            perVehicle.insert(name);
    const QList<QPair<QString, QString>> items = itemsAndCommands(); // item, the command it runs

    m_frame->connected = true;
    // Connected but without a vehicle, so only a rule that asks for a vehicle could disable these
    // commands.
    m_menu->refreshCommandStates(); // no vehicle in cboAuto
    int checked = 0;
    for (const auto& [name, command] : items) {
        if (!perVehicle.contains(command))
            continue;
        ++checked;
        // The command itself must be enabled. Otherwise its guard would never show the notice.
        QVERIFY2(Commands::enabled(command), qPrintable(command + " is disabled without a vehicle"));
        QAction* action = item(name.toLatin1().constData());
        // Hidden items, the Czech-only ones in English, read disabled, so only the command is
        // checked for them.
        if (!action->isVisible())
            continue; // a hidden item reads disabled (the Czech-only ones)
        QVERIFY2(action->isEnabled(), qPrintable(name + " is disabled without a vehicle"));
        ScriptedDialogs dialogs;
        action->trigger();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().className, QStringLiteral("TfmNevybranoVozidlo"));
    }
    QVERIFY(perVehicle.size() > 10);
    // Pop-up twins and buttons add triggers for the same commands. Example: mmVydaje is reached by
    // its item and by ToolButton9. That gives more checks than commands.
    QVERIFY(checked > perVehicle.size()); // the pop-up items and tool buttons too
}

void TestMainMenu::shiftShowsDeleteDatabase_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("remote");
    QTest::addColumn<bool>("visible");
    // Hidden actions always read disabled, so a hidden row expects false in both columns.
    QTest::addColumn<bool>("enabled"); // a hidden action always reads disabled
    QTest::newRow("no Shift") << int(Qt::NoModifier) << false << false << false;
    QTest::newRow("Shift") << int(Qt::ShiftModifier) << false << true << true;
    QTest::newRow("Ctrl only") << int(Qt::ControlModifier) << false << false << false;
    // With a remote database the item is shown with Shift but stays disabled, because its rule
    // wants a connected local database.
    QTest::newRow("Shift, remote database") << int(Qt::ShiftModifier) << true << true << false;
}

void TestMainMenu::shiftShowsDeleteDatabase()
{
    QFETCH(int, modifiers);
    QFETCH(bool, remote);
    QFETCH(bool, visible);
    QFETCH(bool, enabled);
    // The program's own command (init), with its rule: a connected local database only.
    m_frame->connected = true;
    SetRemoteDatabaseChosen(remote);
    // Sets the keyboard modifiers the menu reads when the main menu opens.
    setModifiers(Qt::KeyboardModifiers(modifiers));
    // Opening the menu decides visibility from the modifiers held at that moment.
    emit item("mmHlavni")->menu()->aboutToShow();
    QCOMPARE(item("mmSmazatDB")->isVisible(), visible);
    QCOMPARE(item("mmSmazatDB")->isEnabled(), enabled);
}

void TestMainMenu::spreadsheetItemsFollowTheDesktop_data()
{
    QTest::addColumn<bool>("spreadsheetProgram");
    QTest::newRow("a program opens .xlsx") << true;
    QTest::newRow("no program for .xlsx") << false;
}

void TestMainMenu::spreadsheetItemsFollowTheDesktop()
{
    // The spreadsheet export and the alcoholmeter are offered only when a spreadsheet program is
    // there; the desktop is asked when the menus open.
    QFETCH(bool, spreadsheetProgram);
    // Registered with no rule, so the export depends only on the spreadsheet program.
    Commands::registerCommand(QStringLiteral("mmExportExcel"), [] {});
    // Sets the desktop's answer: either a program for the spreadsheet type, or none.
    setAssociatedPrograms(spreadsheetProgram ? QStringList{kSpreadsheetType} : QStringList{});
    // The two items live in different menus, so both menus are opened before reading.
    emit item("mmHlavni")->menu()->aboutToShow();
    emit item("mmPomucky")->menu()->aboutToShow();
    QCOMPARE(item("mmExportExcel")->isEnabled(), spreadsheetProgram);
    QCOMPARE(item("mmAlkoholmetrExcel")->isEnabled(), spreadsheetProgram);
}

void TestMainMenu::diagnosticsNeedsCtrlAndShift_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    QTest::newRow("none") << int(Qt::NoModifier) << false;
    QTest::newRow("Shift") << int(Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl") << int(Qt::ControlModifier) << false;
    QTest::newRow("Ctrl+Shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
}

void TestMainMenu::diagnosticsNeedsCtrlAndShift()
{
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    // The diagnostics item is hidden until setDiagVisible shows it.
    QVERIFY(!item("mmDiag")->isVisible());
    m_menu->setDiagVisible(true);
    QVERIFY(item("mmDiag")->isVisible());
    QVERIFY(item("mmDiag")->isEnabled());
    // The modifiers are read when the item is triggered. Only Ctrl and Shift together open the
    // diagnostics window.
    setModifiers(Qt::KeyboardModifiers(modifiers));
    item("mmDiag")->trigger();
    auto* console = m_frame->window.findChild<TfmDiag*>();
    // The console is looked up among the window's children. It exists and is visible only in the
    // Ctrl+Shift row, and it is modeless.
    QCOMPARE(console && console->isVisible(), opens);
    if (console)
        QVERIFY(!console->isModal());
}

void TestMainMenu::webPages_data()
{
    QTest::addColumn<QString>("webLanguage");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("url");
    // Only the exact web language "cz" picks the Czech pages. "CZ" and "de" get the English pages,
    // so the comparison is case-sensitive.
    const QString host = QStringLiteral("https://www.vozlog.org");
    QTest::newRow("help cz") << "cz"
                             << "mmOtevritNapovedu" << host + "/vozlog-napoveda/";
    QTest::newRow("help en") << "en"
                             << "mmOtevritNapovedu" << host + "/";
    QTest::newRow("help CZ is not cz") << "CZ"
                                       << "mmOtevritNapovedu" << host + "/";
    QTest::newRow("home cz") << "cz"
                             << "mmDomovskaStranka" << host + "/vozlog/";
    QTest::newRow("home en") << "en"
                             << "mmDomovskaStranka" << host + "/vozlog-en/";
    QTest::newRow("download cz") << "cz"
                                 << "mmPosledniVerzeStranka" << host + "/vozlog-stahnout/";
    QTest::newRow("download de") << "de"
                                 << "mmPosledniVerzeStranka" << host + "/vozlog-stahnout-en/";
    QTest::newRow("contact cz") << "cz"
                                << "mmNapsatAutorovi" << host + "/kontaktovat-autora-2/";
    QTest::newRow("contact en") << "en"
                                << "mmNapsatAutorovi" << host + "/contact-author/";
}

void TestMainMenu::webPages()
{
    QFETCH(QString, webLanguage);
    QFETCH(QString, item);
    QFETCH(QString, url);
    // Sets the web language directly, the same value that applying a language file would set.
    SetWebLanguage(webLanguage); // as the language file set it
    // Records the URLs the desktop is asked to open, instead of opening them.
    DesktopRecorder desktop;
    m_menu->action(item)->trigger();
    QCOMPARE(desktop.openedUrls, QList<QUrl>{QUrl(url)});
    // The help item also carries the F1 shortcut.
    QVERIFY(m_menu->action(QStringLiteral("mmOtevritNapovedu"))->shortcut() == QKeySequence(Qt::Key_F1));
}

void TestMainMenu::foldersAndDocuments()
{
    DesktopRecorder desktop;
    const QString data = appContext().DataFolder;
    item("mmProchazetExportDir")->trigger();
    item("mmProchazetZalohyDir")->trigger();
    item("mmProchazetDBDir")->trigger();
    item("mmProchazetSablonyUDir")->trigger();
    // With no folders set, each folder item opens its folder under the data folder: export/,
    // backup/, the data folder itself, and templates/.
    QCOMPARE(desktop.openedUrls,
             (QList<QUrl>{QUrl::fromLocalFile(data + "export/"), QUrl::fromLocalFile(data + "backup/"),
                          QUrl::fromLocalFile(data), QUrl::fromLocalFile(data + "templates/")}));

    desktop.openedUrls.clear();
    // A folder set in [adresare] export takes the place of the default.
    m_env->settings().WriteString(QStringLiteral("adresare"), QStringLiteral("export"),
                                  QStringLiteral("/srv/exp/"));
    item("mmProchazetExportDir")->trigger();
    QCOMPARE(desktop.openedUrls, QList<QUrl>{QUrl::fromLocalFile("/srv/exp/")});

    // The shipped documents open from private copies of the data folder's documents
    // (test_shipped_documents).
    desktop.openedUrls.clear();
    // Czech, because the web search item is visible only in Czech.
    setLanguage(QStringLiteral("czech"));
    item("mmZaznamNehodyPDF")->trigger();
    item("mmVyhledaniPojistiteleWeb")->trigger();
    QCOMPARE(desktop.openedUrls.size(), 2);
    // The PDF opens from the temporary copy folder inside the temp folder, not from the data
    // folder.
    QCOMPARE(desktop.openedUrls[0].toLocalFile(),
             SysAid::TemporaryCopyFolder(appContext().TempFolder) + "zaznam-o-nehode.pdf");
    // The web search item opens an https page, not a file.
    QCOMPARE(desktop.openedUrls[1].scheme(), QStringLiteral("https"));
}

void TestMainMenu::toolBarToggles()
{
    m_frame->window.show();
    // Opening the toolbars menu syncs each toggle's check from whether its bar is shown. With the
    // window shown, all seven toggles start checked.
    emit item("mmPanelyNastroju")->menu()->aboutToShow();
    for (const char* name : {"mmHlavniPanel", "mmUpravyPanel", "mmNastrojePanel", "mmExportPanel",
                             "mmVozidloPanel", "mmRokPanel", "mmMesicPanel"})
        QVERIFY2(item(name)->isChecked(), name);

    // Each toggle hides or shows its bar. mmRokPanel hides the year bar at index 2 and leaves the
    // month bar at index 1 alone.
    item("mmExportPanel")->trigger(); // unchecks it
    QVERIFY(m_frame->widgets.tbExport->isHidden());
    item("mmRokPanel")->trigger();
    QVERIFY(m_frame->comboBars[2]->isHidden());
    QVERIFY(!m_frame->comboBars[1]->isHidden());

    // A bar hidden without its toggle leaves the toggle checked until the menu opens again and
    // syncs it.
    m_frame->widgets.tbUpravy->hide(); // hidden some other way, e.g. the saved layout
    emit item("mmPanelyNastroju")->menu()->aboutToShow();
    QVERIFY(!item("mmUpravyPanel")->isChecked());
    QVERIFY(!item("mmExportPanel")->isChecked());
    QVERIFY(!item("mmRokPanel")->isChecked());
    QVERIFY(item("mmMesicPanel")->isChecked());
    // Triggering the now unchecked toggle shows the bar again.
    item("mmUpravyPanel")->trigger();
    QVERIFY(!m_frame->widgets.tbUpravy->isHidden());
}

void TestMainMenu::toolBarReset()
{
    Ini& ini = m_env->settings();
    // Saved layout values in [panely], together with hidden bars and a break, give the reset
    // something to undo.
    ini.WriteBool(QStringLiteral("panely"), QStringLiteral("panel6Visible"), false);
    ini.WriteInteger(QStringLiteral("panely"), QStringLiteral("panel3Left"), 240);
    m_frame->window.show();
    m_frame->widgets.tbExport->hide();
    m_frame->comboBars[0]->hide();
    m_frame->window.insertToolBarBreak(m_frame->widgets.tbHlavni);
    ScriptedDialogs dialogs;

    // Two rounds show that the reset still works on a layout it has already reset.
    for (int round = 0; round < 2; ++round) {
        item("mmResetPanely")->trigger();
        QVERIFY(!ini.SectionExists(QStringLiteral("panely")));
        // The section must also be gone from the file on disk, read again through a new Ini.
        QVERIFY(!Ini(ini.fileName()).SectionExists(QStringLiteral("panely"))); // on disk too
        for (QToolBar* bar : m_frame->window.findChildren<QToolBar*>()) {
            QVERIFY2(!bar->isHidden(), qPrintable(bar->objectName()));
            QVERIFY(!m_frame->window.toolBarBreak(bar));
            // Every bar is visible, has no break before it and sits in the top area.
            QCOMPARE(m_frame->window.toolBarArea(bar), Qt::TopToolBarArea);
        }
        // Each reset shows one TfmInfo telling the user to restart the program.
        QCOMPARE(dialogs.shown.size(), round + 1);
        QCOMPARE(dialogs.shown.last().className, QStringLiteral("TfmInfo"));
        QCOMPARE(dialogs.shown.last().text, Preloz("Dialogs", "ResetToolbarsRestartProg", "english"));
    }
}

void TestMainMenu::aboutBox()
{
    TestDatabase database; // a new database: version 2.10
    ScriptedDialogs dialogs;
    DesktopRecorder desktop;
    // Activates the web link, then closes the box with its OK button. The box's own result is
    // returned as the dialog's answer.
    dialogs.answer([](QDialog* dialog) {
        auto* web = dialog->findChild<QLabel*>(QStringLiteral("lbWeb"));
        emit web->linkActivated(QStringLiteral("x"));
        dialog->findChild<QPushButton*>(QStringLiteral("btOK"))->click();
        return dialog->result();
    });
    // With the web language "cz" the link opens the Czech home page.
    SetWebLanguage(QStringLiteral("cz"));
    item("mmOProgramu")->trigger();

    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].className, QStringLiteral("TfmAbout"));
    QCOMPARE(dialogs.shown[0].caption, QStringLiteral("Vozlog"));
    // The text holds "v." and the full version, then the release date and the database version in
    // one line, separated by " | ".
    QVERIFY(dialogs.shown[0].text.contains("v." + VersionTextFull()));
    QVERIFY(dialogs.shown[0].text.contains(Preloz("Splash", "ProgDate", "english") + ": " +
                                           DateFormat::FormatShortDate(kReleaseDay) + " | " +
                                           Preloz("Dialogs", "DBVersion", "english") + ": 2.10"));
    QCOMPARE(desktop.openedUrls, QList<QUrl>{QUrl("https://www.vozlog.org/vozlog/")});

    // The version sits 10 pixels right of the name; the box has its designed size.
    TfmAbout about(QStringLiteral("2.1"));
    QCOMPARE(about.lbVerze->x(), about.lbNazev->x() + about.lbNazev->width() + 10);
    QCOMPARE(about.lbDatum->text().right(5), QStringLiteral(": 2.1"));
    // The box keeps its designed size.
    QCOMPARE(about.size(), QSize(538, 317));
}

void TestMainMenu::aboutBoxAgreesWithThePackage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    // Each row sets a locale and the date format of that locale. Example: en_US writes
    // month/day/year and cs_CZ day.month.year.
    QTest::addColumn<QString>("date"); // the release date as its users write it
    QTest::newRow("english") << "english"
                             << "en_US" << kReleaseDay.toString("M/d/yyyy");
    QTest::newRow("czech") << "czech"
                           << "cs_CZ" << kReleaseDay.toString("dd.MM.yyyy");
}

void TestMainMenu::aboutBoxAgreesWithThePackage()
{
    // The box speaks the user's language, dates the program from its release in the user's
    // format, and tells the licence the package's copyright file and metadata tell.
    QFETCH(QString, language);
    QFETCH(QString, locale);
    QFETCH(QString, date);
    // The default locale is global. The guard puts the saved one back even when a check fails and
    // the test returns early.
    const QLocale saved;
    const auto restore = qScopeGuard([saved] { QLocale::setDefault(saved); });
    QLocale::setDefault(QLocale(locale));
    // The language is applied after the locale is set, so the box formats the date in the row's
    // format.
    setLanguage(language);

    TfmAbout about(QStringLiteral("2.10"));
    QVERIFY2(about.lbDatum->text().contains(": " + date + " | "), qPrintable(about.lbDatum->text()));
    const QString notice = about.lbPoznamka->text();
    // The notice is the language file's text with the release year filled into its placeholder.
    QCOMPARE(notice, FillPlaceholders(Preloz("Dialogs", "AboutLicenceNotice", language),
                                      {QString::number(kReleaseDay.year())}));
    // The Czech notice must differ from the English one. The English notice must say all rights
    // are reserved.
    if (language != QLatin1String("english"))
        QVERIFY(notice != FillPlaceholders(Preloz("Dialogs", "AboutLicenceNotice", "english"),
                                           {QString::number(kReleaseDay.year())}));
    else
        QVERIFY2(notice.contains("All rights reserved."), qPrintable(notice));

    // The package says the same: proprietary, all rights reserved, as of the release's year.
    QFile copyright(QStringLiteral(SOURCE_DIR "/packaging/copyright"));
    QVERIFY(copyright.open(QIODevice::ReadOnly));
    const QString copyrightText = QString::fromUtf8(copyright.readAll());
    const QString programFiles = copyrightText.section(QStringLiteral("\n\n"), 1, 1);
    QVERIFY2(programFiles.startsWith("Files: *\n"), qPrintable(programFiles));
    QVERIFY(programFiles.contains(QString("Copyright: %1 ").arg(kReleaseDay.year())));
    QVERIFY(programFiles.contains("License: LicenseRef-proprietary\n All rights reserved."));
    QFile metainfo(QStringLiteral(SOURCE_DIR "/packaging/org.vozlog.Vozlog.metainfo.xml.in"));
    QVERIFY(metainfo.open(QIODevice::ReadOnly));
    // The packaging metadata names the same proprietary licence.
    QVERIFY(metainfo.readAll().contains("<project_license>LicenseRef-proprietary</project_license>"));
}

void TestMainMenu::aboutBoxWithoutDatabase()
{
    // No TestDatabase here, so the box has no database version to show.
    ScriptedDialogs dialogs;
    item("mmOProgramu")->trigger();
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].className, QStringLiteral("TfmAbout"));
    // Without a database the version after "DBVersion: " is empty and the line ends right away.
    QVERIFY(dialogs.shown[0].text.contains(Preloz("Dialogs", "DBVersion", "english") + ": \n"));
}

void TestMainMenu::aboutBoxWithoutVersionTable()
{
    // A database with nothing in it, so no version table exists.
    TestDatabase database(TestDatabase::Fill::Nothing);
    ScriptedDialogs dialogs;
    item("mmOProgramu")->trigger();
    QCOMPARE(dialogs.shown.size(), 1);
    // Instead of the box, an error window mentioning the verinfo table is shown.
    QCOMPARE(dialogs.shown[0].className, QStringLiteral("TfmError"));
    QVERIFY(dialogs.shown[0].text.contains("verinfo", Qt::CaseInsensitive));
}

void TestMainMenu::highDpiIcons()
{
    // Example: at 120 DPI with a pixel ratio of 1.0, the 16-pixel icons grow to 16 × 120 / 96 = 20
    // pixels.
    m_menu->ResizeImageListImagesforHighDPI(120, 1.0);
    QCOMPARE(m_frame->widgets.tbNastroje->iconSize(), QSize(20, 20));
    QImage picture = item("pmNovyZaznam")->icon().pixmap(QSize(20, 20), 1.0).toImage();
    QCOMPARE(picture.size(), QSize(20, 20));
    // A transparent corner shows the 16-pixel picture sits in the middle of the 20-pixel icon with
    // a 2-pixel margin.
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0); // the 16-pixel picture is centred, not stretched

    // A platform that scales by itself keeps the designed size.
    m_menu->ResizeImageListImagesforHighDPI(192, 2.0);
    QCOMPARE(IconTable::screenDpi(), 96);
    QCOMPARE(m_frame->widgets.tbNastroje->iconSize(), QSize(16, 16));
}

// QTEST_MAIN creates a full QApplication, which the windows, menus and dialogs of these tests
// need.
QTEST_MAIN(TestMainMenu)
#include "test_mainmenu.moc"
