#include "app/TfmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "app/DatabaseConnection.h"
#include "app/EntrySequence.h"
#include "app/MainMenu.h"
#include "app/MenuTables.h"
#include "app/NoDatabaseStartup.h"
#include "app/ProgramEnd.h"
#include "app/StartupSwitches.h"
#include "app/TfmSplash.h"
#include "app/TfmVyberJazyka.h"
#include "core/AppContext.h"
#include "core/DisplayUnits.h"
#include "core/FileNames.h"
#include "core/FirstShowSteps.h"
#include "core/Ini.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/BusyNotice.h"
#include "gui/DropDownCombo.h"
#include "gui/IconTable.h"
#include "gui/LongWork.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramPhase.h"
#include "gui/SystemMessages.h"
#include "refuelling/MainListView.h"
#include "refuelling/VehicleLogState.h"
#include "store/Backup.h"
#include "store/Connection.h"
#include "store/DatabaseCreation.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseMaintenance.h"
#include "store/LocalDatabase.h"
#include "store/MainWindowData.h"

using namespace WindowPlacement;

namespace
{

const QString kNoLanguage = QStringLiteral("žádný");
const QString kBarsSection = QStringLiteral("panely");
const QString kWindowSection = QStringLiteral("okno");

// Designed widths of the filter combos (at 96 dpi).
constexpr int kAutoWidth = 160;
constexpr int kMesicWidth = 130;
constexpr int kRokWidth = 110;
// The least the window can be made, whatever its bars need beyond that.
constexpr QSize kLeastSize(600, 500);

} // namespace

TfmMain::TfmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fmMain"));
    setMinimumSize(kLeastSize);
    resize(775, 603);
    setWindowTitle(QStringLiteral("Vozlog ") + VersionText());
    createFrame();
    m_menu = new MainMenu(this, m_frame, this);
    m_menu->build();
    Refuelling::MainListFrame listFrame;
    listFrame.window = this;
    listFrame.cboAuto = m_frame.cboAuto;
    listFrame.cboRok = static_cast<DropDownCombo*>(m_frame.cboRok);
    listFrame.cboMesic = m_frame.cboMesic;
    listFrame.panels = m_statusPanels;
    listFrame.popup = m_menu->popupMenu();
    listFrame.showFilterMark = [this](bool filtered) {
        if (QAction* button = m_menu->action(QStringLiteral("ToolButton19")))
            button->setIcon(AppIcon(filtered ? 12 : 40));
    };
    VSTS->attach(listFrame);
    setMainWindow(this);
    setFirstShowSteps();
}

TfmMain::~TfmMain()
{
    FormDestroy();
    if (appContext().SettingsIni == m_settings.get()) {
        AppContext context = appContext();
        context.SettingsIni = nullptr;
        SetAppContext(context);
    }
    m_settings.reset();
    clearFirstShowSteps();
    if (mainWindow() == this)
        setMainWindow(nullptr);
}

void TfmMain::createFrame()
{
    auto comboBar = [this](const QString& name, QComboBox* combo) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(name);
        bar->addWidget(combo);
        return bar;
    };
    m_frame.cboAuto = new QComboBox(this);
    m_frame.cboAuto->setObjectName(QStringLiteral("cboAuto"));
    connect(m_frame.cboAuto, &QComboBox::currentIndexChanged, this,
            [this] { emit events()->currentVehicleChanged(currentVehicleId()); });
    m_frame.cboMesic = new QComboBox(this);
    m_frame.cboMesic->setObjectName(QStringLiteral("cboMesic"));
    m_frame.cboRok = new DropDownCombo(this);
    m_frame.cboRok->setObjectName(QStringLiteral("cboRok"));
    // Vehicle names and month names show whole: a combo is as wide as its longest item, also
    // when its bar is short of room.
    for (QComboBox* combo : {m_frame.cboAuto, m_frame.cboMesic, m_frame.cboRok}) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        const auto fit = [this] { fitComboWidths(); };
        QAbstractItemModel* items = combo->model();
        connect(items, &QAbstractItemModel::rowsInserted, this, fit);
        connect(items, &QAbstractItemModel::rowsRemoved, this, fit);
        connect(items, &QAbstractItemModel::dataChanged, this, fit);
        connect(items, &QAbstractItemModel::modelReset, this, fit);
    }
    setComboWidths(0);

    auto buttonBar = [this](const QString& name) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(name);
        return bar;
    };
    m_bands = {comboBar(QStringLiteral("panel0"), m_frame.cboAuto),
               comboBar(QStringLiteral("panel1"), m_frame.cboMesic),
               comboBar(QStringLiteral("panel2"), m_frame.cboRok),
               m_frame.tbHlavni = buttonBar(QStringLiteral("tbHlavni")),
               m_frame.tbUpravy = buttonBar(QStringLiteral("tbUpravy")),
               m_frame.tbNastroje = buttonBar(QStringLiteral("tbNastroje")),
               m_frame.tbExport = buttonBar(QStringLiteral("tbExport"))};
    for (QToolBar* bar : m_bands) {
        bar->setAllowedAreas(Qt::TopToolBarArea);
        bar->setFloatable(false);
        addToolBar(Qt::TopToolBarArea, bar);
    }

    // The program's vehicle log; parented after the list that shows it, so it goes after it.
    m_log = new Refuelling::VehicleLogState();
    SetCurrentVehicleLog(m_log);
    VSTS = new Refuelling::MainListView(*m_log, this);
    m_log->setParent(this);
    setCentralWidget(VSTS);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The summary, the fidelity points and the count share the bar 70:15:15, each on one line and
    // never narrower than its text: a panel whose text needs more than its share takes it from the
    // others as far as their own texts allow, and the window is never narrower than all three.
    constexpr std::array<int, 3> shares{70, 15, 15};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setTextFormat(Qt::PlainText);
        panel->setWordWrap(false);
        StatusBar1->addWidget(panel, shares[i]);
        m_statusPanels[i] = panel;
    }
    setStatusBar(StatusBar1);

    InfoPanel = new BusyPanel(this, QStringLiteral("InfoPanel"));
}

// --- creation ---------------------------------------------------------------------------------

void TfmMain::endProgram(int code)
{
    m_ended = true;
    m_exitCode = code;
}

bool TfmMain::FormCreate(const QStringList& arguments)
{
    // A connection that must end the program reports it by its result here: there is no event
    // loop to end yet.
    const auto restoreEndHandler =
        qScopeGuard([ends = SetEndAfterFailure([] {})]() mutable { SetEndAfterFailure(std::move(ends)); });

    applySwitches(arguments);
    if (!openSettings())
        return false;
    Ini& ini = *m_settings;
    chooseLanguageAtStart(ini);
    SysAid::RemoveLeftoverTemporaryCopies(appContext().TempFolder);
    removeLeftovers();
    SetDatabaseCharsetInForce(Settings::Kodovani.read(ini, LanguageCharset()));
    if (!chooseDatabaseLocation(ini) || !connectAtStart())
        return false;

    // Vehicles and the list.
    if (QAction* extra = m_menu->action(QStringLiteral("mmExtra")))
        extra->setVisible(true);
    NactiVozidlaExecute();
    VytvorSloupceVST();
    VSTS->columnLayout().restore(ini);

    // Pictures, the control bar and the window's placement (the first window's size follows the
    // bars).
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
    m_menu->ResizeImageListImagesforHighDPI(dpi, screen ? screen->devicePixelRatio() : 1.0);
    m_menu->PriradIkonyToolbaruExecute();
    m_menu->PriradIkonyMenuExecute();
    SetScreenDpiAddedPercent(DpiAddedPercent(dpi));
    applyControlBar(true);
    applyPlacement();
    return true;
}

void TfmMain::applySwitches(const QStringList& arguments)
{
    const StartupSwitches switches = StartupSwitches::parse(arguments);
    SetRemoteDatabaseChosen(switches.net);
    SetPortableMode(switches.flash);
    m_menu->setDiagVisible(switches.diag);
    SetVersionCheckEnabled(!HasNoDbCheckSwitch(arguments));
}

bool TfmMain::openSettings()
{
    if (!setUpFolders())
        return false;
    m_settings =
        std::make_unique<Ini>(appContext().DataFolder + QStringLiteral("vozlog.ini"), Ini::Access::Private);
    AppContext withSettings = appContext();
    withSettings.SettingsIni = m_settings.get();
    SetAppContext(withSettings);
    return true;
}

void TfmMain::chooseLanguageAtStart(const Ini& ini)
{
    SetLanguageInForce(Settings::Jazyk.read(ini, kNoLanguage));
    if (LanguageInForce() == kNoLanguage) {
        SetLanguageInForce(QStringLiteral("english"));
        ChooseLanguage(this);
        SetLanguageCharset(ReadLanguageFileInfo(LanguageInForce()).charset);
    } else {
        readLanguage();
    }
}

bool TfmMain::chooseDatabaseLocation(const Ini& ini)
{
    if (RemoteDatabaseChosen() && Settings::RemDBLocation.read(ini).isEmpty()) {
        SetRemoteDatabaseChosen(false);
        ShowWarning(Preloz("Dialogs", "NoRemoteDBUseLocal"));
    }
    m_menu->refreshCommandStates(); // local-only items and the update check in portable mode
    setWindowTitle(QStringLiteral("Vozlog ") + VersionText());
    m_noDatabaseChoice.clear();
    if (RemoteDatabaseChosen() || QFileInfo::exists(LocalDatabasePath()))
        return true;
    NoDatabaseStartup noDatabase(this, *this);
    const NoDatabaseStartup::Outcome outcome = noDatabase.run();
    m_noDatabaseChoice = noDatabase.choice();
    switch (outcome) {
    case NoDatabaseStartup::Outcome::EndProgram:
        endProgram(noDatabase.exitCode());
        return false;
    case NoDatabaseStartup::Outcome::Connect:
        break;
    }
    return true;
}

bool TfmMain::connectAtStart()
{
    ProgramPhase::setStarting(true);
    for (;;) {
        const ConnectOutcome connection = ConnectDatabase();
        if (connection == ConnectOutcome::Connected || connection == ConnectOutcome::TooOld)
            return true;
        if (connection != ConnectOutcome::Unreadable) {
            endProgram(1);
            return false;
        }
        // A database the user may not read has been told and closed. On a server, the user may
        // change the connection to it and try again, or end; a database on this computer is not
        // put in its place. A local file: the start goes on as after a refused file, with the
        // choices of a start without a database on this computer. The settings keep pointing at
        // it until the user chooses otherwise.
        NoDatabaseStartup noDatabase(this, *this);
        NoDatabaseStartup::Outcome outcome = NoDatabaseStartup::Outcome::EndProgram;
        if (RemoteDatabaseChosen()) {
            outcome = noDatabase.chooseForServer();
        } else {
            m_menu->refreshCommandStates();
            outcome = noDatabase.choose();
        }
        m_noDatabaseChoice = noDatabase.choice();
        if (outcome == NoDatabaseStartup::Outcome::EndProgram) {
            endProgram(noDatabase.exitCode());
            return false;
        }
    }
}

bool TfmMain::setUpFolders()
{
    AppContext folders = appContext();
    folders.ProgramFolder = SysAid::ProgramFolder();
    folders.ResourceFolder = SysAid::ResourceFolder();
    folders.DataFolder = DefaultDataFolder(PortableMode());
    folders.TempFolder = SysAid::GetTempDirectory();
    SetAppContext(folders);
    const AppContext& ctx = appContext();
    // Without its data folder the program could keep neither settings nor a database.
    for (const QString& folder : {ctx.DataFolder, Settings::DefaultExportFolder(ctx.DataFolder),
                                  Settings::DefaultBackupFolder(ctx.DataFolder)}) {
        if (!EnsureFolder(folder)) {
            ShowError(FillPlaceholders(Preloz("Dialogs", "CantCreateDataFolder"), {folder}) + "\n" +
                      Preloz("Dialogs", "ProgWillBeTerminated"));
            endProgram(1);
            return false;
        }
    }
    return true;
}

void TfmMain::removeLeftovers()
{
    // What a program that ended without its clean-up left in the folders it writes into: the
    // temporary files of saves beside the database, the settings, the backups and the exports,
    // the downloads and the workbooks in the private temporary folder, and the maintenance's
    // backup; and the local database's backup state, left by a copy that never ended. The data
    // folder stands for the folders its settings name, the database among them; the private
    // temporary folder for itself. Told only when something stays.
    using TemporaryNames::Place;
    const AppContext& ctx = appContext();
    QList<TemporaryFilesFolder> named{{ctx.DataFolder, {}},
                                      {LocalDatabaseFolder(), {}},
                                      {Settings::DefaultBackupFolder(ctx.DataFolder), {}},
                                      {BackupFolder(), {}},
                                      {Settings::DefaultExportFolder(ctx.DataFolder), {}},
                                      {Settings::ExportFolder(), {}}};
    if (ctx.TempFolder.isEmpty())
        named << TemporaryFilesFolder{MaintenanceWorkFolder(), {Place::MaintenanceWork}};
    QString backupStateFailure;
    const auto endBackupState = [&backupStateFailure] {
        const Acting::Tried ended = Acting::Try(EndLeftoverBackupState);
        if (ended.failure)
            backupStateFailure = ended.failure.message();
    };
    QStringList failures = m_temporaryFiles.claimAndClean(ctx.DataFolder, named, endBackupState);
    if (!ctx.TempFolder.isEmpty())
        failures << m_temporaryFiles.claimAndClean(
            ctx.TempFolder, {{ctx.TempFolder, {Place::PrivateFolder, Place::MaintenanceWork}}});
    if (!failures.isEmpty())
        ShowWarning(
            FillPlaceholders(Preloz("Dialogs", "CantRemoveLeftovers"), {failures.join(QLatin1Char('\n'))}));
    if (!backupStateFailure.isEmpty())
        ShowWarning(FillPlaceholders(Preloz("Dialogs", "CantEndLeftoverBackupState"),
                                     {LocalDatabasePath(), backupStateFailure}));
}

void TfmMain::readLanguage()
{
    const LanguageFileInfo language = ReadLanguageFileInfo(LanguageInForce());
    SetWebLanguage(language.webLanguage);
    SetLanguageCharset(language.charset);
}

// --- vehicles and list columns ----------------------------------------------------------------

int TfmMain::currentVehicleIndex() const
{
    return m_frame.cboAuto->currentIndex();
}

int TfmMain::currentVehicleId() const
{
    return m_frame.cboAuto->currentData().toInt();
}

int TfmMain::vehicleCount() const
{
    return m_frame.cboAuto->count();
}

QString TfmMain::currentVehicleText() const
{
    return m_frame.cboAuto->currentIndex() >= 0 ? m_frame.cboAuto->currentText() : QString();
}

void TfmMain::NactiVozidlaExecute()
{
    const int remembered = ProgramPhase::starting() ? 0 : currentVehicleId();
    QList<VehicleListEntry> vehicles;
    Database& db = Database::main();
    if (db.isOpen() &&
        !Acting::Run(QStringLiteral("CantObtainData"), [&] { vehicles = ReadVehicleList(db); }))
        return;
    const bool withPlate = Settings::SPZvSeznamuVozidel.read();
    QSignalBlocker blocker(m_frame.cboAuto);
    m_frame.cboAuto->clear();
    for (const VehicleListEntry& vehicle : vehicles)
        m_frame.cboAuto->addItem(vehicle.text(withPlate), vehicle.id);
    if (m_frame.cboAuto->count() > 0)
        m_frame.cboAuto->setCurrentIndex(std::max(0, m_frame.cboAuto->findData(remembered)));
}

int TfmMain::focusedRefuellingId() const
{
    return VSTS->focusedId();
}

QList<int> TfmMain::selectedRefuellingIds() const
{
    return VSTS->selectedIds();
}

QWidget* TfmMain::mainListWidget() const
{
    return VSTS;
}

QPoint TfmMain::popupPoint() const
{
    return VSTS->popupPoint();
}

QRect TfmMain::popupRow() const
{
    return VSTS->popupRow();
}

bool TfmMain::databaseConnected() const
{
    return Database::main().isOpen();
}

void TfmMain::NastavJazykExecute()
{
    m_menu->NastavJazykExecute();
}

void TfmMain::refreshCommandStates()
{
    m_menu->refreshCommandStates();
}

void TfmMain::setCurrentVehicleIndex(int index)
{
    m_frame.cboAuto->setCurrentIndex(index);
}

void TfmMain::selectVehicleQuietly(int index)
{
    QSignalBlocker blocker(m_frame.cboAuto);
    m_frame.cboAuto->setCurrentIndex(index);
}

void TfmMain::reconnectDatabase()
{
    OdpojDBExecute();
    ConnectDatabaseOrEnd(); // a failure has been shown and the program's end asked for
    refreshCommandStates();
}

void TfmMain::restoreListColumns()
{
    VytvorSloupceVST();
    VSTS->columnLayout().restore(settings());
}

void TfmMain::VytvorSloupceVST()
{
    VSTS->VytvorSloupceVST();
}

// --- placement and control bar ----------------------------------------------------------------

void TfmMain::applyPlacement()
{
    const Ini& ini = settings();
    m_placementLoaded = true;
    if (StateIsMaximized(Settings::OknoStav.read(ini))) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    setWindowState(Qt::WindowNoState);
    RestoreNormalGeometry(this, ini, kWindowSection, firstWindowSize());
}

QSize TfmMain::firstWindowSize()
{
    // The designed default, grown to what the menus and the tool bars ask for, so that a first
    // window shows them whole; the placement bounds it by the screen. (The status bar's panels
    // follow the window's width, so they ask for nothing here.)
    ensurePolished();
    int width = std::max(670, menuBar()->sizeHint().width());
    for (const QList<int>& row : BandRows(m_loadedBands)) {
        int rowWidth = 0;
        for (int n : row)
            if (!m_bands[n]->isHidden())
                rowWidth += m_bands[n]->sizeHint().width();
        width = std::max(width, rowWidth);
    }
    return QSize(width, std::max(530, sizeHint().height()));
}

bool TfmMain::sizeStored() const
{
    const Ini& ini = settings();
    return ini.ReadInteger(kWindowSection, QStringLiteral("width"), 0) > 0 &&
           ini.ReadInteger(kWindowSection, QStringLiteral("height"), 0) > 0;
}

bool TfmMain::barPlacesStored() const
{
    const Ini& ini = settings();
    for (int n = 0; n < static_cast<int>(m_bands.size()); ++n) {
        const QString prefix = QStringLiteral("panel") + QString::number(n);
        if (ini.ValueExists(kBarsSection, prefix + QStringLiteral("Left")) ||
            ini.ValueExists(kBarsSection, prefix + QStringLiteral("Top")))
            return true;
    }
    return false;
}

int TfmMain::availableRowWidth() const
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int available = screen ? screen->availableGeometry().width() : 1024;
    // The window's frame, where the window system has told it already.
    return available - std::max(0, frameGeometry().width() - width());
}

void TfmMain::applyControlBar(bool scaleWidths)
{
    const Ini& ini = settings();
    QList<Band> bands;
    for (int n = 0; n < static_cast<int>(m_bands.size()); ++n) {
        const QString prefix = QStringLiteral("panel") + QString::number(n);
        bands.append({n, ini.ReadBool(kBarsSection, prefix + QStringLiteral("Visible"), true),
                      ini.ReadInteger(kBarsSection, prefix + QStringLiteral("Left"), 0),
                      ini.ReadInteger(kBarsSection, prefix + QStringLiteral("Top"), 0)});
    }
    if (scaleWidths)
        setComboWidths(ScreenDpiAddedPercent());
    if (!barPlacesStored()) {
        // A first start: as many bars in a row as the screen has room for.
        ensurePolished();
        QList<int> widths;
        for (const QToolBar* bar : m_bands)
            widths << bar->sizeHint().width();
        // Qt puts the bars of a row side by side without a gap.
        bands = FlowBands(bands, widths, availableRowWidth(), 0);
    }
    // Qt arranges tool bars in rows: the stored places give the rows and the order within them.
    const QList<QList<int>> rows = BandRows(bands);
    for (QToolBar* bar : m_bands) {
        removeToolBarBreak(bar);
        removeToolBar(bar);
    }
    for (int r = 0; r < rows.size(); ++r) {
        if (r > 0)
            addToolBarBreak(Qt::TopToolBarArea);
        for (int n : rows.at(r))
            addToolBar(Qt::TopToolBarArea, m_bands[n]);
    }
    for (const Band& band : bands)
        m_bands[band.index]->setVisible(band.visible);
    m_loadedBands = bands;
    m_controlBarLoaded = true;
}

void TfmMain::setComboWidths(int dpiAddedPercent)
{
    // Only the combos have a width of their own, the least they take (their items may ask for
    // more); tool bars size themselves to their buttons.
    m_comboWidths = {ScaleForDpi(kAutoWidth, dpiAddedPercent), ScaleForDpi(kMesicWidth, dpiAddedPercent),
                     ScaleForDpi(kRokWidth, dpiAddedPercent)};
    fitComboWidths();
}

void TfmMain::fitComboWidths()
{
    const std::array<QComboBox*, 3> combos{m_frame.cboAuto, m_frame.cboMesic, m_frame.cboRok};
    for (size_t i = 0; i < combos.size(); ++i)
        combos[i]->setMinimumWidth(std::max(m_comboWidths[i], combos[i]->sizeHint().width()));
}

void TfmMain::saveControlBar(Ini& ini) const
{
    QList<Band> bands = m_loadedBands;
    if (m_firstShowDone) {
        // The bars' places as laid out, measured from the top of the control bar.
        int areaTop = INT_MAX;
        for (const QToolBar* bar : m_bands)
            if (!bar->isHidden() && toolBarArea(const_cast<QToolBar*>(bar)) == Qt::TopToolBarArea)
                areaTop = std::min(areaTop, bar->y());
        if (areaTop == INT_MAX)
            areaTop = 0;
        for (int n = 0; n < static_cast<int>(m_bands.size()); ++n) {
            const QToolBar* bar = m_bands[n];
            if (bar->isHidden()) {
                bands[n].visible = false; // a hidden bar has no place of its own now
                continue;
            }
            bands[n] = {n, true, bar->x(), bar->y() - areaTop};
        }
    }
    for (const Band& band : bands) {
        const QString prefix = QStringLiteral("panel") + QString::number(band.index);
        ini.WriteInteger(kBarsSection, prefix + QStringLiteral("Left"), band.left);
        ini.WriteInteger(kBarsSection, prefix + QStringLiteral("Top"), band.top);
        ini.WriteBool(kBarsSection, prefix + QStringLiteral("Visible"), band.visible);
    }
}

// --- showing, resizing, destruction -----------------------------------------------------------

void TfmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A restore from the minimised state shows the window again; only the first showing counts.
    if (m_firstShowDone)
        return;
    m_firstShowDone = true;
    FormShow();
}

void TfmMain::FormShow()
{
    if (!m_noDatabaseChoice.isEmpty() || m_ended)
        return;
    FirstShow::runAll();
}

void TfmMain::setFirstShowSteps()
{
    using namespace MenuTables::FirstShowPlaces;
    FirstShow::setOrder(MenuTables::firstShowOrder(), MenuTables::vehicleCheckOrder());
    // The places the main window fills, remembered so that it empties only those.
    const auto own = [this](const QString& step, std::function<void()> run) {
        m_ownSteps.append(step);
        FirstShow::setStep(step, std::move(run));
    };
    own(ConsumptionUnit, [] { SetDisplayUnits(Settings::JednotkaSpotreby.read()); });
    own(VehicleChecks, [this] {
        // Each vehicle in turn becomes the current one for its checks; afterwards the vehicle
        // chosen before them is current again (the walk is no choice of the user's).
        if (!ProgramPhase::starting() || !Settings::UpozornitPriStartu.read() ||
            !FirstShow::hasVehicleChecks())
            return;
        // Each vehicle's status is read once for all of its checks.
        const auto onceEach = m_log->readStatusOncePerVehicle();
        const int chosen = m_frame.cboAuto->currentIndex();
        for (int i = 0; i < m_frame.cboAuto->count(); ++i) {
            m_frame.cboAuto->setCurrentIndex(i);
            FirstShow::runVehicleChecks();
        }
        m_frame.cboAuto->setCurrentIndex(chosen);
    });
    own(LastUsedVehicle, [this] {
        if (Settings::NaposledyPouziteVozidlo.read()) {
            bool isNumber = false;
            const int id = Settings::ZvoleneVozidlo.read().toInt(&isNumber);
            m_frame.cboAuto->setCurrentIndex(isNumber ? m_frame.cboAuto->findData(id) : -1);
        }
        // The vehicle chosen now (the remembered one, else the first) is the one whose
        // refuellings the list and its status bar show: choosing it by index loads nothing.
        VSTS->AktualizujSeznamVST();
    });
    own(EndOfStartup, [] { ProgramPhase::setStarting(false); });
    own(DateFilters, [this] { MainMenu::FillMonthYearFilters(m_frame.cboMesic, m_frame.cboRok); });
    own(StartupBackup, [this] {
        // A copy of a large file takes a while: long work, which a stop leaves without a copy.
        if (Settings::ZalohaDB.read() && !RemoteDatabaseChosen())
            LongWork::run(this, Preloz("Dialogs", "CreatingBackup"), [] { CreateStartupBackup(); });
    });
    own(Captions, [this] { m_menu->NastavJazykExecute(); });
    own(ControlBar, [this] {
        applyControlBar(false);
        // The captions are in now: a first window grows to its menus and bars once more.
        if (!sizeStored() && !isMaximized())
            RestoreNormalGeometry(this, settings(), kWindowSection, firstWindowSize());
    });
    own(SavedSort, [this] { VSTS->applyStoredSort(); });
}

void TfmMain::clearFirstShowSteps()
{
    for (const QString& step : std::as_const(m_ownSteps))
        FirstShow::setStep(step, {});
    m_ownSteps.clear();
}

bool TfmMain::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    // The status bar's panels take a new text: the window is never narrower than they need to
    // show theirs whole, nor wider than the screen lets it be.
    if (event->type() == QEvent::LayoutRequest && layout()) {
        QSize least = kLeastSize.expandedTo(layout()->totalMinimumSize());
        if (const QScreen* shown = screen())
            least = least.boundedTo(shown->availableGeometry().size() - (frameGeometry().size() - size()));
        setMinimumSize(least);
        // A window made wider by that stays on its screen.
        if (const QScreen* shown = screen(); shown && isVisible() && !isMaximized()) {
            const QRect available = shown->availableGeometry();
            const QRect frame = frameGeometry();
            if (frame.right() > available.right())
                move(std::max(available.left(), available.right() + 1 - frame.width()), frame.top());
        }
    }
    return handled;
}

void TfmMain::closeEvent(QCloseEvent* event)
{
    // Closed while long work runs (the window manager's close reaches the window even then): the
    // work is stopped and rolled back first, and the end follows once it has returned.
    if (LongOperation::running()) {
        event->ignore();
        ProgramEnd::request();
        return;
    }
    FormDestroy();
    QMainWindow::closeEvent(event);
}

void TfmMain::FormDestroy()
{
    // Closing the window (the Exit command, the window manager, a termination signal) and its
    // destruction both end here; only the first does the work.
    if (m_shutDown)
        return;
    m_shutDown = true;
    const AppContext& ctx = appContext();
    ProgramPhase::setEnding(true);
    // The other windows first: they save their own layout into the settings as they close.
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != this && other->isVisible())
            other->close();
    // A program ended during its creation ("konec", a failed connection) leaves the settings as
    // they were: the window was never set up from them.
    if (!m_ended && ctx.SettingsIni) {
        SettingsBatch batch(settings());
        if (VSTS->columnLayout().restored())
            VSTS->columnLayout().save(batch.ini());
        if (m_controlBarLoaded)
            saveControlBar(batch.ini());
        if (m_frame.cboAuto->currentIndex() >= 0)
            batch.set(Settings::ZvoleneVozidlo, QString::number(currentVehicleId()));
        if (m_placementLoaded)
            savePlacement(batch.ini());
        if (!batch.commit())
            NoteSettingsNotSaved(batch.ini());
    }
    OdpojDBExecute();
    SysAid::RemoveTemporaryCopies(ctx.TempFolder);
}

void TfmMain::savePlacement(Ini& ini) const
{
    const Qt::WindowStates state = windowState();
    if (!(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        WriteNormalGeometry(ini, kWindowSection, this);
    }
    // Written into the caller's batch, whose commit tells a failure.
    static_cast<void>(Settings::OknoStav.write(ini, state & Qt::WindowMaximized ? QStringLiteral("max")
                                                                                : QStringLiteral("normal")));
}

// --- busy notice, output helpers, activation --------------------------------------------------

void TfmMain::ZobrazPanel(const QString& text)
{
    InfoPanel->showText(text);
}

void TfmMain::SkryjPanel()
{
    InfoPanel->hide();
}

void TfmMain::VypisNaPanel()
{
    // Painted as the event loop goes on: the update check waits for the server meanwhile.
    InfoPanel->setText(Text);
}

void TfmMain::VypisNaStatusBar()
{
    m_statusPanels[0]->setText(Text);
}

void TfmMain::VypisNaSplash()
{
    if (TfmSplash* splash = splashWindow())
        splash->setStatus(Text);
}

void TfmMain::VypisInfo()
{
    ShowInfo(Text);
}

void TfmMain::VypisVarovani()
{
    ShowWarning(Text);
}

void TfmMain::VypisDotaz()
{
    AnoNeRslt = AskYesNo(Titulek, Text);
}

void TfmMain::bringToFront()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
        return;
    }
    if (!isVisible())
        return;
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}
