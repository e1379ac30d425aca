#include "app/TfmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>

#include "app/EntrySequence.h"
#include "app/MainMenu.h"
#include "app/StartupSwitches.h"
#include "app/TfmNeniDB.h"
#include "app/TfmSplash.h"
#include "app/TfmVyberJazyka.h"
#include "core/AppContext.h"
#include "core/DisplayUnits.h"
#include "core/FileNames.h"
#include "core/IconTable.h"
#include "core/Ini.h"
#include "core/MessageBoxes.h"
#include "core/Platform.h"
#include "core/SysAid.h"
#include "core/SystemMessages.h"
#include "core/TextAid.h"
#include "store/Backup.h"
#include "store/Connection.h"
#include "store/DatabaseCreation.h"
#include "store/DatabaseFile.h"
#include "store/LocalDatabase.h"
#include "store/MainWindowData.h"

using namespace WindowPlacement;

namespace
{

const QString kNoLanguage = QStringLiteral("žádný");
const QString kColumnsSection = QStringLiteral("SloupceTankovani");
const QString kBarsSection = QStringLiteral("panely");
const QString kWindowSection = QStringLiteral("okno");

// Designed widths of the filter combos (at 96 dpi).
constexpr int kAutoWidth = 160;
constexpr int kMesicWidth = 130;
constexpr int kRokWidth = 110;

constexpr int kDefaultColumnWidth = 150;

struct ListColumn {
    LangKey caption;
    int unit; // 0 none, 1 "(volume)", 2 "/volume", 3 "(distance)"
    int width;
};

const ListColumn kListColumns[] = {
    {LangKey{"Other", "ColOdometer"}, 0, 100}, {LangKey{"Other", "ColDate"}, 0, 85},
    {LangKey{"Other", "ColVolume"}, 1, 70},    {LangKey{"Other", "ColPrice"}, 2, 60},
    {LangKey{"Other", "ColPrice"}, 0, 60},     {LangKey{"Other", "ColAverage"}, 0, 60},
    {LangKey{"Other", "ColDistance"}, 3, 60},  {LangKey{"Other", "ColNote"}, 0, 150},
    {LangKey{"Other", "ColDriver"}, 0, 100},
};

// The error box under another caption than its own.
void showErrorBox(const QString& caption, const QString& text)
{
    TfmError box(DialogOwner());
    box.setWindowTitle(caption);
    box.lblZprava->setText(text);
    execModal(&box);
}

// The question box with the program's Yes and No pictures; ResultYes or ResultNo.
int askYesNo(const QString& caption, const QString& question)
{
    TfmAnoNe box(DialogOwner());
    box.setWindowTitle(caption);
    box.lblDotaz->setText(question);
    box.btAno->setIcon(AppIcon(13));
    box.btNe->setIcon(AppIcon(12));
    return execModal(&box);
}

QSize screenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

// Creates a folder with its parents; true when it exists afterwards.
bool ensureFolder(const QString& folder)
{
    return QDir().mkpath(folder) && QFileInfo(folder).isDir();
}

} // namespace

TfmMain::TfmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fmMain"));
    setMinimumSize(600, 500);
    resize(775, 603);
    setWindowTitle(QStringLiteral("Vozlog ") + VersionText());
    createFrame();
    m_menu = new MainMenu(this, m_frame, this);
    m_menu->build();
    setMainWindow(this);
}

TfmMain::~TfmMain()
{
    FormDestroy();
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
    m_frame.cboMesic = new QComboBox(this);
    m_frame.cboMesic->setObjectName(QStringLiteral("cboMesic"));
    m_frame.cboRok = new QComboBox(this);
    m_frame.cboRok->setObjectName(QStringLiteral("cboRok"));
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

    VSTS = new QTreeView(this);
    VSTS->setObjectName(QStringLiteral("VSTS"));
    VSTS->setRootIsDecorated(false);
    VSTS->setUniformRowHeights(true);
    VSTS->setSelectionBehavior(QAbstractItemView::SelectRows);
    VSTS->setSelectionMode(QAbstractItemView::ExtendedSelection);
    VSTS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    VSTS->header()->setSectionsMovable(true);
    VSTS->header()->setStretchLastSection(false);
    m_columns = new QStandardItemModel(this);
    VSTS->setModel(m_columns);
    setCentralWidget(VSTS);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setTextFormat(Qt::PlainText);
        StatusBar1->addWidget(panel);
        m_statusPanels[i] = panel;
    }
    setStatusBar(StatusBar1);

    InfoPanel = new QLabel(this);
    InfoPanel->setObjectName(QStringLiteral("InfoPanel"));
    InfoPanel->setTextFormat(Qt::PlainText);
    InfoPanel->setAlignment(Qt::AlignCenter);
    InfoPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    InfoPanel->setLineWidth(2);
    InfoPanel->setAutoFillBackground(true);
    InfoPanel->hide();
}

// --- creation ---------------------------------------------------------------------------------

void TfmMain::endProgram(int code)
{
    m_ended = true;
    m_exitCode = code;
}

bool TfmMain::FormCreate(const QStringList& arguments)
{
    AppContext& ctx = appContext();
    // A connection that must end the program reports it by its result here: there is no event
    // loop to end yet.
    SetProgramEndHandler([] {});
    const auto restoreEndHandler = qScopeGuard([] { SetProgramEndHandler(nullptr); });

    // Switches.
    const StartupSwitches switches = StartupSwitches::parse(arguments);
    ctx.RemoteDatabase = switches.net;
    ctx.PortableMode = switches.flash;
    m_menu->setDiagVisible(switches.diag);
    SetVersionCheckEnabled(!HasNoDbCheckSwitch(arguments));
    ctx.WindowsVersion = SysAid::GetWinVersion();

    // Folders and the settings file.
    if (!setUpFolders())
        return false;
    m_settings = std::make_unique<Ini>(ctx.DataFolder + QStringLiteral("vozlog.ini"), Ini::Access::Private);
    ctx.SettingsIni = m_settings.get();
    Ini& ini = *m_settings;

    // Language: asked for when none is set yet.
    ctx.LanguageName = ini.ReadString(QStringLiteral("lokalizace"), QStringLiteral("jazyk"), kNoLanguage);
    if (ctx.LanguageName == kNoLanguage) {
        ctx.LanguageName = QStringLiteral("english");
        chooseLanguage();
        ctx.LanguageCharset = ReadLanguageFileInfo(ctx.LanguageName).charset;
    } else {
        readLanguage();
    }

    if (!ctx.TempFolder.isEmpty())
        QFile::remove(ctx.TempFolder + QStringLiteral("vl_temp_file.tmp"));
    ctx.DatabaseCharset =
        ini.ReadString(QStringLiteral("lokalizace"), QStringLiteral("Kodovani"), ctx.LanguageCharset);

    // Database location.
    if (ctx.RemoteDatabase &&
        ini.ReadString(QStringLiteral("pripojeni"), QStringLiteral("RemDBLocation")).isEmpty()) {
        ctx.RemoteDatabase = false;
        ShowWarning(Preloz("Dialogs", "NoRemoteDBUseLocal"));
    }
    m_menu->refreshCommandStates(); // local-only items and the update check in portable mode
    setWindowTitle(QStringLiteral("Vozlog ") + VersionText());
    ctx.CurrencySymbol = ini.ReadString(QStringLiteral("lokalizace"), QStringLiteral("Mena"),
                                        QLocale::system().currencySymbol());
    ctx.NoDatabaseChoice.clear();

    if (!ctx.RemoteDatabase && !QFileInfo::exists(LocalDatabasePath())) {
        switch (runNoDatabaseSequence()) {
        case NoDatabaseOutcome::EndProgram:
            return false;
        case NoDatabaseOutcome::OpenWithoutDatabase:
            return true;
        case NoDatabaseOutcome::Connect:
            break;
        }
    }

    // Connection, vehicles and the list.
    ctx.StartupInProgress = true;
    if (!PripojDBExecute()) {
        endProgram(1);
        return false;
    }
    if (QAction* extra = m_menu->action(QStringLiteral("mmExtra")))
        extra->setVisible(true);
    ctx.VehicleIds.clear();
    NactiVozidlaExecute();
    VytvorSloupceVST();
    loadColumns();

    // Window placement, pictures and the control bar.
    applyPlacement();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int dpi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
    m_menu->ResizeImageListImagesforHighDPI(dpi, screen ? screen->devicePixelRatio() : 1.0);
    m_menu->PriradIkonyToolbaruExecute();
    m_menu->PriradIkonyMenuExecute();
    ctx.DpiAddedPercent = DpiAddedPercent(dpi);
    applyControlBar(true);
    return true;
}

bool TfmMain::setUpFolders()
{
    AppContext& ctx = appContext();
    ctx.ProgramFolder = SysAid::ProgramFolder();
    ctx.ResourceFolder = SysAid::ResourceFolder();
    ctx.DataFolder = DefaultDataFolder(ctx.PortableMode);
    ctx.TempFolder = SysAid::GetTempDirectory();
    // Without its data folder the program could keep neither settings nor a database.
    for (const QString& folder : {ctx.DataFolder, ctx.DataFolder + QStringLiteral("export/"),
                                  ctx.DataFolder + QStringLiteral("backup/")}) {
        if (!ensureFolder(folder)) {
            ShowError(DelphiFormat(Preloz("Dialogs", "CantCreateDataFolder"), {folder}) + "\n" +
                      Preloz("Dialogs", "ProgWillBeTerminated"));
            endProgram(1);
            return false;
        }
    }
    return true;
}

void TfmMain::readLanguage()
{
    AppContext& ctx = appContext();
    const LanguageFileInfo language = ReadLanguageFileInfo(ctx.LanguageName);
    ctx.WebLanguage = language.webLanguage;
    ctx.LanguageCharset = language.charset;
}

void TfmMain::chooseLanguage()
{
    TfmVyberJazyka dialog(this);
    execModal(&dialog);
}

TfmMain::NoDatabaseOutcome TfmMain::runNoDatabaseSequence()
{
    AppContext& ctx = appContext();
    chooseLanguage();
    {
        TfmNeniDB dialog(this);
        execModal(&dialog);
    }
    if (ctx.NoDatabaseChoice == QLatin1String("nova"))
        return createNewDatabase();
    if (ctx.NoDatabaseChoice == QLatin1String("prevzit"))
        return takeOverDatabase();
    if (ctx.NoDatabaseChoice == QLatin1String("pouzit"))
        return useDatabaseInFolder();
    ctx.NoDatabaseChoice = QStringLiteral("konec");
    endProgram(0);
    return NoDatabaseOutcome::EndProgram;
}

TfmMain::NoDatabaseOutcome TfmMain::createNewDatabase()
{
    AppContext& ctx = appContext();
    try {
        CreateDatabase(Database::main(), LocalConnectionParams(), ctx.DatabaseCharset);
    } catch (const DatabaseCreationError& e) {
        // The half-made database is gone; the boxes tell what failed, then the program ends.
        for (const QString& text : e.messages())
            ShowSystemError(text);
        endProgram(1);
        return NoDatabaseOutcome::EndProgram;
    } catch (const std::exception& e) {
        // The file itself could not be made (an unwritable folder, a bad character set name).
        ShowStandardError("CantCreateDB", e);
        endProgram(1);
        return NoDatabaseOutcome::EndProgram;
    }
    ctx.NoDatabaseChoice.clear();
    return NoDatabaseOutcome::Connect;
}

std::function<QString(QWidget*)>& TfmMain::databaseFinder()
{
    static std::function<QString(QWidget*)> finder;
    return finder;
}

TfmMain::NoDatabaseOutcome TfmMain::takeOverDatabase()
{
    AppContext& ctx = appContext();
    // The user either names the file or, when the finder is there, lets it search.
    bool search = false;
    if (databaseFinder())
        search = askYesNo(Preloz("Dialogs", "ChooseDBGet"),
                          Preloz("Dialogs", "dlgNoDBDBBackupDirQuestion")) != ResultYes;
    QString source;
    if (search) {
        source = databaseFinder()(this);
    } else {
        const QString filter =
            Preloz("Dialogs", "VLDBFiles") + QStringLiteral(" (vozlog*.fdb VOZLOG*.FDB);;") +
            Preloz("Dialogs", "VLBackupFiles") + QStringLiteral(" (vozlog*.bkp VOZLOG*.BKP)");
        source = platform().getOpenFileName(this, Preloz("Dialogs", "ChooseDBBackupFile"), QDir::homePath(),
                                            filter);
    }
    if (source.isEmpty()) {
        endProgram(0);
        return NoDatabaseOutcome::EndProgram;
    }
    try {
        if (!PutDatabaseInPlace(source)) {
            endProgram(1);
            return NoDatabaseOutcome::EndProgram;
        }
    } catch (const std::exception& e) {
        // Nothing was put in place: the window opens without a database, and no success is told.
        if (search)
            ShowStandardError("CantGetDB", e);
        else
            showErrorBox(QStringLiteral("Vozlog - ") + Preloz("Other", "Warning"), StandardErrorText("CantGetDB", e));
        return NoDatabaseOutcome::OpenWithoutDatabase;
    }
    ShowInfo(Preloz("Dialogs", "DBCopiedSet"));
    ctx.NoDatabaseChoice.clear();
    return NoDatabaseOutcome::Connect;
}

TfmMain::NoDatabaseOutcome TfmMain::useDatabaseInFolder()
{
    AppContext& ctx = appContext();
    const QString filter = Preloz("Dialogs", "VLDBFiles") + QStringLiteral(" (vozlog.fdb VOZLOG.FDB)");
    const QString chosen =
        platform().getOpenFileName(this, Preloz("Dialogs", "ChooseDBFile"), QDir::homePath(), filter);
    if (chosen.isEmpty()) {
        endProgram(0);
        return NoDatabaseOutcome::EndProgram;
    }
    try {
        const QString folder = QFileInfo(chosen).absolutePath() + QLatin1Char('/');
        for (const QString& sub : {QStringLiteral("export/"), QStringLiteral("backup/")})
            if (!ensureFolder(folder + sub))
                throw FileError(DelphiFormat(Preloz("Dialogs", "CantCreateDataFolder"), {folder + sub}));
        Ini& ini = settings();
        if (!ini.WriteString(QStringLiteral("adresare"), QStringLiteral("export"),
                             folder + QStringLiteral("export/")) ||
            !ini.WriteString(QStringLiteral("adresare"), QStringLiteral("databaze"), folder) ||
            !ini.WriteString(QStringLiteral("adresare"), QStringLiteral("zalohy"),
                             folder + QStringLiteral("backup/")))
            throw FileError(ini.fileName());
        ctx.DataFolder = folder;
        ctx.DatabaseCopiedIn = true;
        const bool connected = PripojDBExecute();
        ctx.DatabaseCopiedIn = false;
        if (!connected) {
            endProgram(1);
            return NoDatabaseOutcome::EndProgram;
        }
        NactiVozidlaExecute();
        AktualizujSeznamVST();
    } catch (const std::exception& e) {
        ctx.DatabaseCopiedIn = false;
        ShowStandardError("CantOpenDB", e);
        return NoDatabaseOutcome::OpenWithoutDatabase;
    }
    ShowInfo(Preloz("Dialogs", "DBOpenedSetAndChangedDirs"));
    ctx.NoDatabaseChoice.clear();
    return NoDatabaseOutcome::Connect;
}

// --- vehicles and list columns ----------------------------------------------------------------

int TfmMain::currentVehicleIndex() const
{
    return m_frame.cboAuto->currentIndex();
}

QString TfmMain::currentVehicleId() const
{
    const int index = m_frame.cboAuto->currentIndex();
    const QStringList& ids = appContext().VehicleIds;
    return index >= 0 && index < ids.size() ? ids.at(index) : QString();
}

QString TfmMain::currentVehicleText() const
{
    return m_frame.cboAuto->currentIndex() >= 0 ? m_frame.cboAuto->currentText() : QString();
}

void TfmMain::NactiVozidlaExecute()
{
    AppContext& ctx = appContext();
    const QString remembered = ctx.StartupInProgress ? QString() : currentVehicleId();
    QList<VehicleListEntry> vehicles;
    Database& db = Database::main();
    if (db.isOpen()) {
        try {
            vehicles = ReadVehicleList(db);
        } catch (const std::exception& e) {
            ShowStandardError("CantObtainData", e);
            return;
        }
    }
    const bool withPlate =
        settings().ReadBool(QStringLiteral("vozidla"), QStringLiteral("SPZvSeznamuVozidel"), false);
    QSignalBlocker blocker(m_frame.cboAuto);
    m_frame.cboAuto->clear();
    ctx.VehicleIds.clear();
    for (const VehicleListEntry& vehicle : vehicles) {
        ctx.VehicleIds.append(vehicle.id);
        m_frame.cboAuto->addItem(withPlate ? vehicle.name + QStringLiteral(" [") + vehicle.plate + QLatin1Char(']')
                                           : vehicle.name);
    }
    if (!ctx.VehicleIds.isEmpty())
        m_frame.cboAuto->setCurrentIndex(std::max(0, static_cast<int>(ctx.VehicleIds.indexOf(remembered))));
}

void TfmMain::AktualizujSeznamVST() {}

void TfmMain::VytvorSloupceVST()
{
    const Ini& ini = settings();
    const QString volume =
        ini.ReadString(QStringLiteral("lokalizace"), QStringLiteral("Objem"), QStringLiteral("l"));
    const QString distance =
        ini.ReadString(QStringLiteral("lokalizace"), QStringLiteral("Delka"), QStringLiteral("km"));
    m_columns->clear();
    m_hiddenColumnWidths.clear();
    QStringList captions;
    for (const ListColumn& column : kListColumns) {
        QString caption = Preloz(column.caption);
        if (column.unit == 1)
            caption += QStringLiteral(" (") + volume + QLatin1Char(')');
        else if (column.unit == 2)
            caption += QLatin1Char('/') + volume;
        else if (column.unit == 3)
            caption += QStringLiteral(" (") + distance + QLatin1Char(')');
        captions << caption;
    }
    m_columns->setColumnCount(captions.size());
    m_columns->setHorizontalHeaderLabels(captions);
    QHeaderView* header = VSTS->header();
    for (int i = 0; i < captions.size(); ++i) {
        header->moveSection(header->visualIndex(i), i);
        header->setSectionHidden(i, false);
        header->resizeSection(i, kListColumns[i].width);
    }
}

void TfmMain::loadColumns()
{
    const Ini& ini = settings();
    QHeaderView* header = VSTS->header();
    const int columns = m_columns->columnCount();
    const int count =
        std::clamp(ini.ReadInteger(kColumnsSection, QStringLiteral("PocetSloupcu"), columns), 0, columns);
    struct Stored {
        int column;
        int position;
    };
    QList<Stored> order;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        order.append({i, ini.ReadInteger(kColumnsSection, QStringLiteral("PoziceSloupec") + n, i)});
        const int width = std::max(
            0, ini.ReadInteger(kColumnsSection, QStringLiteral("SirkaSloupec") + n, kDefaultColumnWidth));
        header->resizeSection(i, width);
        const bool visible = ini.ReadBool(kColumnsSection, QStringLiteral("ViditelnostSloupec") + n, true);
        header->setSectionHidden(i, !visible);
        if (!visible)
            m_hiddenColumnWidths.insert(i, width);
    }
    // Stored positions are applied from the leftmost up, so each move keeps the ones before it;
    // positions that collide or fall outside the list keep their relative order.
    std::stable_sort(order.begin(), order.end(),
                     [](const Stored& a, const Stored& b) { return a.position < b.position; });
    for (int k = 0; k < order.size(); ++k)
        header->moveSection(header->visualIndex(order.at(k).column), k);
    m_columnsLoaded = true;
}

void TfmMain::saveColumns()
{
    Ini& ini = settings();
    const QHeaderView* header = VSTS->header();
    ini.EraseSection(kColumnsSection);
    const int columns = m_columns->columnCount();
    ini.WriteInteger(kColumnsSection, QStringLiteral("PocetSloupcu"), columns);
    for (int i = 0; i < columns; ++i) {
        const QString n = QString::number(i);
        const bool hidden = header->isSectionHidden(i);
        ini.WriteInteger(kColumnsSection, QStringLiteral("PoziceSloupec") + n, header->visualIndex(i));
        ini.WriteInteger(kColumnsSection, QStringLiteral("SirkaSloupec") + n,
                         hidden ? m_hiddenColumnWidths.value(i, kDefaultColumnWidth)
                                : header->sectionSize(i));
        ini.WriteBool(kColumnsSection, QStringLiteral("ViditelnostSloupec") + n, !hidden);
    }
}

// --- placement and control bar ----------------------------------------------------------------

void TfmMain::applyPlacement()
{
    const Ini& ini = settings();
    m_placementLoaded = true;
    if (StateIsMaximized(ini.ReadString(kWindowSection, QStringLiteral("stav"), QStringLiteral("normal")))) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    setWindowState(Qt::WindowNoState);
    const QRect placed = ReadNormalGeometry(ini, kWindowSection, QSize(670, 530), screenSize());
    resize(placed.size());
    move(placed.topLeft());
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
    if (scaleWidths)
        setComboWidths(appContext().DpiAddedPercent);
    m_loadedBands = bands;
    m_controlBarLoaded = true;
}

void TfmMain::setComboWidths(int dpiAddedPercent)
{
    // Only the combos have a width of their own; tool bars size themselves to their buttons.
    m_frame.cboAuto->setFixedWidth(ScaleForDpi(kAutoWidth, dpiAddedPercent));
    m_frame.cboMesic->setFixedWidth(ScaleForDpi(kMesicWidth, dpiAddedPercent));
    m_frame.cboRok->setFixedWidth(ScaleForDpi(kRokWidth, dpiAddedPercent));
}

void TfmMain::saveControlBar()
{
    Ini& ini = settings();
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
    AppContext& ctx = appContext();
    if (!ctx.NoDatabaseChoice.isEmpty() || m_ended)
        return;
    Ini& ini = settings();
    SetDisplayUnits(ini.ReadInteger(QStringLiteral("lokalizace"), QStringLiteral("JednotkaSpotreby"), 0));

    if (ini.ReadBool(QStringLiteral("vozidla"), QStringLiteral("NaposledyPouziteVozidlo"), false)) {
        const QString id =
            ini.ReadString(QStringLiteral("vozidla"), QStringLiteral("ZvoleneVozidlo"), QStringLiteral("0"));
        m_frame.cboAuto->setCurrentIndex(static_cast<int>(ctx.VehicleIds.indexOf(id)));
        AktualizujSeznamVST();
    }
    ctx.StartupInProgress = false;
    MainMenu::FillMonthYearFilters(m_frame.cboMesic, m_frame.cboRok);

    if (ini.ReadBool(QStringLiteral("obecne"), QStringLiteral("ZalohaDB"), false) && !ctx.RemoteDatabase)
        CreateStartupBackup();

    m_menu->NastavJazykExecute();
    applyControlBar(false);
}

void TfmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    const auto widths = StatusPanelWidths(frameGeometry().width());
    for (int i = 0; i < 3; ++i)
        m_statusPanels[i]->setFixedWidth(widths[i]);
}

void TfmMain::FormDestroy()
{
    AppContext& ctx = appContext();
    // A program ended during its creation ("konec", a failed connection) leaves the settings as
    // they were: the window was never set up from them.
    if (!m_ended && ctx.SettingsIni) {
        if (m_columnsLoaded)
            saveColumns();
        if (m_controlBarLoaded)
            saveControlBar();
        if (ctx.NoDatabaseChoice != QLatin1String("konec")) {
            Ini& ini = settings();
            if (m_frame.cboAuto->currentIndex() >= 0)
                ini.WriteInteger(QStringLiteral("vozidla"), QStringLiteral("ZvoleneVozidlo"),
                                 currentVehicleId().toInt());
            const Qt::WindowStates state = windowState();
            if (m_placementLoaded &&
                !(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
                ini.WriteInteger(kWindowSection, QStringLiteral("width"), width());
                ini.WriteInteger(kWindowSection, QStringLiteral("height"), height());
                ini.WriteInteger(kWindowSection, QStringLiteral("left"), x());
                ini.WriteInteger(kWindowSection, QStringLiteral("top"), y());
            }
            if (m_placementLoaded)
                ini.WriteString(kWindowSection, QStringLiteral("stav"),
                                state & Qt::WindowMaximized ? QStringLiteral("max")
                                                            : QStringLiteral("normal"));
        }
    }
    if (ctx.SettingsIni == m_settings.get())
        ctx.SettingsIni = nullptr;
    m_settings.reset();
    ctx.VehicleIds.clear();
    OdpojDBExecute();
}

// --- busy notice, output helpers, activation --------------------------------------------------

void TfmMain::ZobrazPanel(const QString& text)
{
    InfoPanel->setGeometry(InfoPanelRect(frameGeometry().size()));
    InfoPanel->setText(text);
    InfoPanel->show();
    InfoPanel->raise();
    InfoPanel->repaint();
}

void TfmMain::SkryjPanel()
{
    InfoPanel->hide();
}

void TfmMain::VypisNaPanel()
{
    InfoPanel->setText(Text);
    InfoPanel->repaint();
}

void TfmMain::VypisNaStatusBar()
{
    m_statusPanels[0]->setText(Text);
    m_statusPanels[0]->repaint();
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
    AnoNeRslt = askYesNo(Titulek, Text);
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
