#include "app/MainMenu.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWidgetAction>

#include "app/TfmAbout.h"
#include "app/TfmDiag.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/Helpers.h"
#include "core/IconTable.h"
#include "core/Ini.h"
#include "core/MainWindowApi.h"
#include "core/MessageBoxes.h"
#include "core/Platform.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/TfmNevybranoVozidlo.h"
#include "core/WebAddresses.h"
#include "store/Backup.h"
#include "store/LocalDatabase.h"

namespace
{

enum class Kind {
    Top,    // a menu of the menu bar
    Sub,    // a submenu; the entries up to its End go into it
    End,    // closes the last Top or Sub
    Line,   // a separator
    Item,   // a command
    Toggle, // a check item that shows or hides a control of the control bar
};

enum Flag {
    PerVehicle = 1 << 0,  // needs a selected vehicle
    CsOnly = 1 << 1,      // shown only with a Czech-only language file
    LocalOnly = 1 << 2,   // disabled for a remote database
    Hidden = 1 << 3,      // not shown in the designed menu
    NotPortable = 1 << 4, // disabled in portable mode
};

struct Entry {
    Kind kind;
    const char* name;
    LangKey caption;      // {nullptr, nullptr} when the caption is fixed
    const char* fixed;    // the fixed caption (UTF-8), or nullptr
    const char* shortcut; // portable key text, or nullptr
    int image;            // image number, or -1
    int flags;
    const char* command; // the command it runs when not its own name (pop-up items)
};

constexpr LangKey kNoKey{nullptr, nullptr};

// The main menu in its designed order.
const QList<Entry>& mainMenuEntries()
{
    static const QList<Entry> entries = {
        {Kind::Top, "mmHlavni", LangKey{"MenuMain", "Caption"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmVytvoritZalohu", LangKey{"MenuMain", "BackupDB"}, nullptr, nullptr, 11, 0, nullptr},
        {Kind::Item, "mmZabalitDB", LangKey{"MenuMain", "CompressDB"}, nullptr, nullptr, 97, 0, nullptr},
        {Kind::Item, "mmSpravaZaloh", LangKey{"MenuMain", "BackupManagement"}, nullptr, nullptr, -1,
         LocalOnly, nullptr},
        {Kind::Item, "mmUdrzbaDB", LangKey{"MenuMain", "DBMaintenance"}, nullptr, nullptr, 65, 0, nullptr},
        {Kind::Item, "mmSmazatDB", LangKey{"MenuMain", "DeleteDB"}, nullptr, nullptr, 64, LocalOnly | Hidden,
         nullptr},
        {Kind::Item, "mmDiag", kNoKey, "Diagnostika", nullptr, -1, Hidden, nullptr},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Sub, "mmExport", LangKey{"MenuMain", "Export"}, nullptr, nullptr, 66, 0, nullptr},
        {Kind::Item, "mmExportExcel", LangKey{"MenuMain", "Excel"}, nullptr, nullptr, 25, 0, nullptr},
        {Kind::Item, "mmExportExcelExtended", LangKey{"MenuMain", "ExcelExtended"}, nullptr, nullptr, 25,
         Hidden, nullptr},
        {Kind::Item, "mmExportCSV", LangKey{"MenuMain", "ExportCSV"}, nullptr, nullptr, 26, 0, nullptr},
        {Kind::Item, "mmExportTXT", LangKey{"MenuMain", "TXT"}, nullptr, nullptr, 28, 0, nullptr},
        {Kind::Item, "PDF1", kNoKey, "PDF", nullptr, 56, 0, nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Sub, "mmImport", LangKey{"MenuMain", "Import"}, nullptr, nullptr, 44, 0, nullptr},
        {Kind::Item, "mmImportCSV", LangKey{"MenuMain", "ImportCSV"}, nullptr, nullptr, 26, 0, nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmTisk", LangKey{"MenuMain", "Print"}, nullptr, nullptr, 30, 0, nullptr},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmKonec", LangKey{"MenuMain", "Exit"}, nullptr, nullptr, 10, 0, nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},

        {Kind::Top, "mmUpravy", LangKey{"MenuEdit", "Caption"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmNovyZaznam", LangKey{"MenuEdit", "NewRecord"}, nullptr, "Ins", 7, 0, nullptr},
        {Kind::Item, "mmUpravitZaznam", LangKey{"MenuEdit", "EditRecord"}, nullptr, "F2", 8, 0, nullptr},
        {Kind::Item, "mmSmazatZaznam", LangKey{"MenuEdit", "DeleteRecord"}, nullptr, "Del", 9, 0, nullptr},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmNovyVydaj", LangKey{"MenuEdit", "NewExpenditure"}, nullptr, nullptr, 38, PerVehicle,
         nullptr},
        {Kind::Item, "mmNovyPrijem", LangKey{"MenuEdit", "NewIncome"}, nullptr, nullptr, 59, PerVehicle,
         nullptr},
        {Kind::Item, "mmNovaJizda", LangKey{"MenuEdit", "NewTrip"}, nullptr, nullptr, -1, PerVehicle,
         nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},

        {Kind::Top, "mmNastroje", LangKey{"MenuTools", "Caption"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmNastaveni", LangKey{"MenuTools", "Settings"}, nullptr, nullptr, 15, 0, nullptr},
        {Kind::Item, "mmSpravaVozidel", LangKey{"MenuTools", "VehiclesManagement"}, nullptr, nullptr, 34, 0,
         nullptr},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmStatistiky", LangKey{"MenuTools", "Statistics"}, nullptr, "F3", 24, PerVehicle,
         nullptr},
        {Kind::Item, "mmFiltr", LangKey{"MenuTools", "Filter"}, nullptr, "F4", 40, 0, nullptr},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Sub, "mmFinance", LangKey{"MenuTools", "Finance"}, nullptr, nullptr, 20, 0, nullptr},
        {Kind::Item, "mmVydaje", LangKey{"MenuTools", "Expenditures"}, nullptr, "F9", 38, PerVehicle,
         nullptr},
        {Kind::Item, "mmPrijmy", LangKey{"MenuTools", "Incomes"}, nullptr, "F10", 59, PerVehicle, nullptr},
        {Kind::Item, "mmPrepocetMeny", LangKey{"MenuTools", "ConversionToAnotherCurrency"}, nullptr, nullptr,
         58, PerVehicle, nullptr},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmKatVydaju", LangKey{"MenuTools", "ExpCategories"}, nullptr, "Shift+F9", -1, 0,
         nullptr},
        {Kind::Item, "mmKatPrijmu", LangKey{"MenuTools", "IncCategories"}, nullptr, "Shift+F10", -1, 0,
         nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Sub, "mmKancelar", LangKey{"MenuTools", "Office"}, nullptr, nullptr, 73, 0, nullptr},
        {Kind::Item, "mmRidici", LangKey{"MenuTools", "Drivers"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmKontakty", LangKey{"MenuTools", "Contacts"}, nullptr, "F8", 67, 0, nullptr},
        {Kind::Item, "mmFirmy", LangKey{"MenuTools", "Companies"}, nullptr, nullptr, 70, 0, nullptr},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmKategorieFirem", LangKey{"MenuTools", "CompaniesCategories"}, nullptr, nullptr, -1, 0,
         nullptr},
        {Kind::Item, "mmPozice", LangKey{"MenuTools", "WorkPositions"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Sub, "mmVozidlo", LangKey{"MenuTools", "Vehicle"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmUdrzba", LangKey{"MenuTools", "VehicleMaintenance"}, nullptr, "F6", 19, PerVehicle,
         nullptr},
        {Kind::Item, "mmKnihaJizd", LangKey{"MenuTools", "RideBook"}, nullptr, "F7", 71, PerVehicle, nullptr},
        {Kind::Item, "mmDokladyJizd", LangKey{"MenuTools", "RideEvidence"}, nullptr, nullptr, -1,
         CsOnly | PerVehicle, nullptr},
        {Kind::Item, "mmPoznamky", LangKey{"MenuTools", "Notes"}, nullptr, nullptr, 31, PerVehicle, nullptr},
        {Kind::Item, "mmVymenaPneu", LangKey{"MenuTools", "TyreChange"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmVymenaTacho", LangKey{"MenuTools", "OdoReplacement"}, nullptr, nullptr, -1, 0,
         nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Sub, "mmOstatni", LangKey{"MenuTools", "Other"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmPumpy", LangKey{"MenuTools", "PetrolStations"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmPaliva", LangKey{"MenuTools", "Fuels"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmVernostniBody", LangKey{"MenuTools", "FidelityPoints"}, nullptr, nullptr, -1, 0,
         nullptr},
        {Kind::Item, "mmSkupinyRO", LangKey{"MenuTools", "DLGroups"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Sub, "mmKontroly", LangKey{"MenuTools", "Check"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmOveritUdrzbuTotoVozidlo", LangKey{"MenuTools", "CheckUpcomingDeadline"}, nullptr,
         nullptr, 95, 0, nullptr},
        {Kind::Item, "mmOveritUdrzbu", LangKey{"MenuTools", "CheckUpcomingDeadline"}, nullptr, nullptr, -1, 0,
         nullptr},
        {Kind::Item, "mmKontrolaChybnychTankovani", LangKey{"MenuTools", "CheckWrongFuelings"}, nullptr,
         nullptr, -1, 0, nullptr},
        {Kind::Item, "mmKontrolaPodezrelychTankovani", LangKey{"MenuTools", "CheckSuspRefuelings"}, nullptr,
         nullptr, -1, 0, nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Sub, "mmPrevzetiDB", LangKey{"MenuTools", "SearchDB"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmPrevzitDBDir", LangKey{"MenuTools", "GetDBFromDir"}, nullptr, nullptr, -1, LocalOnly,
         nullptr},
        {Kind::Item, "mmHledatDB", LangKey{"MenuTools", "SearchDBandBackup"}, nullptr, nullptr, 32, LocalOnly,
         nullptr},
        {Kind::Item, "mmHledatNastaveni", LangKey{"MenuTools", "SearchSettings"}, nullptr, nullptr, 32, 0,
         nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmMamExcel", LangKey{"MenuTools", "DoIHaveExcel"}, nullptr, nullptr, 25, 0, nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},

        {Kind::Top, "mmPomucky", LangKey{"MenuUtilities", "Caption"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmNakladyNaCestu", LangKey{"MenuUtilities", "CalcTripCosts"}, nullptr, nullptr, 37,
         PerVehicle, nullptr},
        {Kind::Item, "mmAlkoholmetrExcel", LangKey{"MenuUtilities", "AlcoholmeterExcel"}, nullptr, nullptr,
         25, 0, nullptr},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Sub, "mmCoPriNehode", kNoKey, "Co dělat v případě nehody", nullptr, -1, CsOnly, nullptr},
        {Kind::Item, "mmZaznamNehodyPDF", kNoKey, "Záznam o nehodě (PDF)", nullptr, 56, 0, nullptr},
        {Kind::Item, "mmPrvniPomocPDF", kNoKey, "První pomoc (PDF)", nullptr, 56, 0, nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmFormZapujceniWord", kNoKey, "Formuláře zapůjčení vozidla (Word)", nullptr, 27, CsOnly,
         nullptr},
        {Kind::Item, "mmVyhledaniPojistiteleWeb", kNoKey, "Vyhledání pojistitele dle SPZ (www)", nullptr, 57,
         CsOnly, nullptr},
        {Kind::Item, "mmSkupinyROpr", kNoKey, "Skupiny řidičských oprávnění (Word)", nullptr, 27, CsOnly,
         nullptr},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Sub, "mmProchazetAdresare", LangKey{"MenuUtilities", "BrowseDirs"}, nullptr, nullptr, -1, 0,
         nullptr},
        {Kind::Item, "mmProchazetExportDir", LangKey{"MenuUtilities", "BrowseExportDir"}, nullptr, nullptr,
         -1, 0, nullptr},
        {Kind::Item, "mmProchazetZalohyDir", LangKey{"MenuUtilities", "BrowseBackupDir"}, nullptr, nullptr,
         -1, LocalOnly, nullptr},
        {Kind::Item, "mmProchazetDBDir", LangKey{"MenuUtilities", "BrowseDBDir"}, nullptr, nullptr, -1,
         LocalOnly, nullptr},
        {Kind::Item, "mmProchazetSablonyUDir", LangKey{"MenuUtilities", "BrowseMaintTemplatesDir"}, nullptr,
         nullptr, -1, 0, nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},

        {Kind::Top, "mmExtra", LangKey{"MenuExtra", "Caption"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmPorovnaniVozidel", LangKey{"Dialogs", "dlgStatVehicleComparison"}, nullptr, nullptr,
         -1, PerVehicle, nullptr},
        {Kind::Item, "mmPorovnaniRidicu", LangKey{"Dialogs", "dlgStatDriverComparison"}, nullptr, nullptr, -1,
         PerVehicle, nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},

        {Kind::Top, "mmPanelyNastroju", LangKey{"MenuToolbars", "Caption"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmResetPanely", LangKey{"MenuToolbars", "ResetSettings"}, nullptr, nullptr, -1, 0,
         nullptr},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Toggle, "mmHlavniPanel", LangKey{"MenuToolbars", "Main"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Toggle, "mmUpravyPanel", LangKey{"MenuToolbars", "Edit"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Toggle, "mmNastrojePanel", LangKey{"MenuToolbars", "Tools"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Toggle, "mmExportPanel", LangKey{"MenuToolbars", "Export"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Sub, "mmFiltrPanely", LangKey{"MenuToolbars", "Filter"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Toggle, "mmVozidloPanel", LangKey{"MenuToolbars", "Vehicle"}, nullptr, nullptr, -1, 0,
         nullptr},
        {Kind::Toggle, "mmRokPanel", LangKey{"MenuToolbars", "Year"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Toggle, "mmMesicPanel", LangKey{"MenuToolbars", "Month"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},

        {Kind::Top, "mmNapoveda", LangKey{"MenuHelp", "Caption"}, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmOtevritNapovedu", LangKey{"MenuHelp", "Help"}, nullptr, "F1", 54, 0, nullptr},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Sub, "mmMAInternet", LangKey{"MenuHelp", "VLonInternet"}, nullptr, nullptr, 57, 0, nullptr},
        {Kind::Item, "mmDomovskaStranka", LangKey{"MenuHelp", "HomePage"}, nullptr, nullptr, 63, 0, nullptr},
        {Kind::Item, "mmPosledniVerzeStranka", LangKey{"MenuHelp", "PageLatestVersion"}, nullptr, nullptr, -1,
         0, nullptr},
        {Kind::Item, "mmNapsatAutorovi", LangKey{"MenuHelp", "WriteToAuthor"}, nullptr, nullptr, 36, 0,
         nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmAktualizace", LangKey{"MenuHelp", "CheckUpdates"}, nullptr, nullptr, 45, NotPortable,
         nullptr},
        {Kind::Sub, "mmNovinkyMailem", LangKey{"MenuHelp", "EmailNews"}, nullptr, nullptr, -1, Hidden,
         nullptr},
        {Kind::Item, "mmPrihlasitNovinky", LangKey{"MenuHelp", "SubNews"}, nullptr, nullptr, 41, 0, nullptr},
        {Kind::Item, "mmOdhlasitNovinky", LangKey{"MenuHelp", "UnsubNews"}, nullptr, nullptr, 42, 0, nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "mmOProgramu", LangKey{"MenuHelp", "About"}, nullptr, nullptr, 33, 0, nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
    };
    return entries;
}

// The list's pop-up menu; its items run the commands of the main menu where they have one.
const QList<Entry>& popupEntries()
{
    static const QList<Entry> entries = {
        {Kind::Item, "pmNovyZaznam", LangKey{"MenuEdit", "NewRecord"}, nullptr, nullptr, 7, 0,
         "mmNovyZaznam"},
        {Kind::Item, "pmUpravitZaznam", LangKey{"MenuEdit", "EditRecord"}, nullptr, nullptr, 8, 0,
         "mmUpravitZaznam"},
        {Kind::Item, "pmSmazatZaznam", LangKey{"MenuEdit", "DeleteRecord"}, nullptr, nullptr, 9, 0,
         "mmSmazatZaznam"},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "pmNovyVydaj", LangKey{"MenuEdit", "NewExpenditure"}, nullptr, nullptr, 38, 0,
         "mmNovyVydaj"},
        {Kind::Item, "pmNovyPrijem", LangKey{"MenuEdit", "NewIncome"}, nullptr, nullptr, 59, 0,
         "mmNovyPrijem"},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Item, "pmNovaJizda", LangKey{"MenuEdit", "NewTrip"}, nullptr, nullptr, -1, 0, "mmNovaJizda"},
        {Kind::Item, "pmJizdyKZaznamu", LangKey{"MenuEdit", "TripsForSelRecord"}, nullptr, nullptr, -1, 0,
         nullptr},
        {Kind::Line, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Sub, "pmAttDocs", LangKey{"Dialogs", "dlgVMAttachedDocuments"}, nullptr, nullptr, -1, 0,
         nullptr},
        {Kind::Item, "pmAttDoc1", kNoKey, "Document 1", nullptr, -1, 0, nullptr},
        {Kind::Item, "pmAttDoc2", kNoKey, "Document 2", nullptr, -1, 0, nullptr},
        {Kind::Item, "pmAttDoc3", kNoKey, "Document 3", nullptr, -1, 0, nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
        {Kind::Sub, "pmVehAttDocs", LangKey{"Dialogs", "dlgVMVehicleAttachedDocuments"}, nullptr, nullptr, -1,
         0, nullptr},
        {Kind::Item, "pmVehAttDoc1", kNoKey, "Document 1", nullptr, -1, 0, nullptr},
        {Kind::Item, "pmVehAttDoc2", kNoKey, "Document 2", nullptr, -1, 0, nullptr},
        {Kind::Item, "pmVehAttDoc3", kNoKey, "Document 3", nullptr, -1, 0, nullptr},
        {Kind::End, nullptr, kNoKey, nullptr, nullptr, -1, 0, nullptr},
    };
    return entries;
}

// The buttons of the four tool bars (index N of the control bar), in order.
struct ToolEntry {
    int bar;
    const char* name;
    int image;
    LangKey hint;      // {nullptr, nullptr} when composed or fixed
    const char* fixed; // fixed hint, or nullptr
    const char* command;
    bool lineBefore;
};

const QList<ToolEntry>& toolEntries()
{
    static const QList<ToolEntry> entries = {
        {3, "ToolButton1", 10, LangKey{"Hints", "ExitProg"}, nullptr, "mmKonec", false},
        {3, "ToolButton2", 30, LangKey{"Hints", "PrintRefuelings"}, nullptr, "mmTisk", false},
        {4, "ToolButton3", 7, LangKey{"Hints", "NewRecord"}, nullptr, "mmNovyZaznam", false},
        {4, "ToolButton4", 8, LangKey{"Hints", "EditRecord"}, nullptr, "mmUpravitZaznam", false},
        {4, "ToolButton5", 9, LangKey{"Hints", "DelRecord"}, nullptr, "mmSmazatZaznam", false},
        {5, "ToolButton6", 15, LangKey{"Hints", "ProgSettings"}, nullptr, "mmNastaveni", false},
        {5, "ToolButton17", 34, LangKey{"Hints", "VehiclesMan"}, nullptr, "mmSpravaVozidel", true},
        {5, "ToolButton8", 19, LangKey{"Hints", "VehicleMnt"}, nullptr, "mmUdrzba", false},
        {5, "ToolButton25", 95, kNoKey, nullptr, "mmOveritUdrzbuTotoVozidlo", false},
        {5, "ToolButton21", 71, LangKey{"Hints", "RideBook"}, nullptr, "mmKnihaJizd", true},
        {5, "ToolButton23", 67, LangKey{"Other", "Contacts"}, nullptr, "mmKontakty", false},
        {5, "ToolButton9", 38, LangKey{"Hints", "Expenditures"}, nullptr, "mmVydaje", true},
        {5, "ToolButton20", 59, LangKey{"Hints", "Incomes"}, nullptr, "mmPrijmy", false},
        {5, "ToolButton10", 24, LangKey{"Hints", "Stats"}, nullptr, "mmStatistiky", false},
        {5, "ToolButton15", 31, LangKey{"Hints", "Notes"}, nullptr, "mmPoznamky", true},
        {5, "ToolButton19", 40, LangKey{"Hints", "FilterRecs"}, nullptr, "mmFiltr", true},
        {6, "ToolButton11", 25, LangKey{"Hints", "ExportExcel"}, nullptr, "mmExportExcel", false},
        {6, "ToolButton12", 26, LangKey{"Hints", "ExportCSV"}, nullptr, "mmExportCSV", false},
        {6, "ToolButton13", 28, LangKey{"Hints", "ExportTXT"}, nullptr, "mmExportTXT", false},
        {6, "ToolButtonPDF", 56, kNoKey, "PDF export", "PDF1", false},
    };
    return entries;
}

// The toggles of the Toolbars menu and the control bar index each one shows or hides.
const QHash<QString, int>& toggleControls()
{
    static const QHash<QString, int> controls = {
        {QStringLiteral("mmVozidloPanel"), 0}, {QStringLiteral("mmMesicPanel"), 1},
        {QStringLiteral("mmRokPanel"), 2},     {QStringLiteral("mmHlavniPanel"), 3},
        {QStringLiteral("mmUpravyPanel"), 4},  {QStringLiteral("mmNastrojePanel"), 5},
        {QStringLiteral("mmExportPanel"), 6},
    };
    return controls;
}

constexpr int kControlCount = 7;

QString captionOf(const Entry& entry)
{
    if (entry.fixed)
        return QString::fromUtf8(entry.fixed);
    return Preloz(entry.caption);
}

// "Check upcoming deadlines (this vehicle)" and its siblings.
QString withBracket(const QString& text, const QString& inside)
{
    return text + QStringLiteral(" (") + inside + QStringLiteral(")");
}

QString dueCheckCaption(bool allVehicles)
{
    return withBracket(Preloz("MenuTools", "CheckUpcomingDeadline"),
                       allVehicles ? Preloz("Other", "AllVehicles") : Preloz("Other", "CurrVehicle"));
}

// A document shipped with the program (accident forms, the alcoholmeter spreadsheet).
QString programDocumentPath(const QString& fileName)
{
    QString folder = appContext().ResourceFolder;
    if (folder.isEmpty())
        folder = appContext().ProgramFolder;
    return folder + fileName;
}

} // namespace

MainMenu::MainMenu(QMainWindow* window, const MainFrameWidgets& frame, MainWindowApi* api)
    : QObject(window), m_window(window), m_frame(frame), m_api(api)
{
}

MainMenu::~MainMenu() = default;

void MainMenu::build()
{
    m_own = {
        {QStringLiteral("mmKonec"), [this] { m_window->close(); }},
        {QStringLiteral("mmDiag"), [this] { mmDiagClick(); }},
        {QStringLiteral("mmAlkoholmetrExcel"), [this] { mmAlkoholmetrExcelClick(); }},
        {QStringLiteral("mmZaznamNehodyPDF"),
         [this] { openProgramDocument(QStringLiteral("zaznam-o-nehode.pdf")); }},
        {QStringLiteral("mmPrvniPomocPDF"),
         [this] { openProgramDocument(QStringLiteral("prvni-pomoc-pri-nehode.pdf")); }},
        {QStringLiteral("mmFormZapujceniWord"),
         [this] { openProgramDocument(QStringLiteral("formulare-zapujceni-vozidla.doc")); }},
        {QStringLiteral("mmSkupinyROpr"), [this] { openProgramDocument(QStringLiteral("skupiny-RO.doc")); }},
        {QStringLiteral("mmVyhledaniPojistiteleWeb"), [this] { openWebPage(WebAddresses::InsurerSearch); }},
        {QStringLiteral("mmProchazetExportDir"),
         [this] {
             openFolder(settings().ReadString(QStringLiteral("adresare"), QStringLiteral("export"),
                                              appContext().DataFolder + QStringLiteral("export/")));
         }},
        {QStringLiteral("mmProchazetZalohyDir"), [this] { openFolder(BackupFolder()); }},
        {QStringLiteral("mmProchazetDBDir"), [this] { openFolder(LocalDatabaseFolder()); }},
        {QStringLiteral("mmProchazetSablonyUDir"),
         [this] { openFolder(appContext().DataFolder + QStringLiteral("templates/")); }},
        {QStringLiteral("mmResetPanely"), [this] { mmResetPanelyClick(); }},
        {QStringLiteral("mmOtevritNapovedu"), [this] { mmOtevritNapoveduClick(); }},
        {QStringLiteral("mmDomovskaStranka"), [this] { mmDomovskaStrankaClick(); }},
        {QStringLiteral("mmPosledniVerzeStranka"), [this] { mmPosledniVerzeStrankaClick(); }},
        {QStringLiteral("mmNapsatAutorovi"), [this] { mmNapsatAutoroviClick(); }},
        {QStringLiteral("mmOProgramu"), [this] { mmOProgramuClick(); }},
    };

    buildMenuBar();
    buildPopupMenu();
    buildToolButtons();
    applyIcons();
    refreshCommandStates();
}

namespace
{

// Builds a menu tree from a table into `root`; calls `made` for every action created.
template <typename Made> void buildMenus(const QList<Entry>& entries, QWidget* root, Made made)
{
    QList<QWidget*> stack{root};
    for (const Entry& entry : entries) {
        QWidget* parent = stack.last();
        switch (entry.kind) {
        case Kind::Top:
        case Kind::Sub: {
            auto* menu = new QMenu(parent);
            menu->setObjectName(QLatin1String(entry.name));
            QAction* action = menu->menuAction();
            action->setObjectName(QLatin1String(entry.name));
            if (auto* bar = qobject_cast<QMenuBar*>(parent))
                bar->addMenu(menu);
            else
                static_cast<QMenu*>(parent)->addMenu(menu);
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
            action->setObjectName(QLatin1String(entry.name));
            if (entry.shortcut)
                action->setShortcut(QKeySequence(QLatin1String(entry.shortcut), QKeySequence::PortableText));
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
        const QString name = action->objectName();
        m_actions.insert(name, action);
        if (entry.image >= 0)
            m_images.insert(name, entry.image);
        if (entry.flags & Hidden)
            action->setVisible(false);
        if (entry.kind == Kind::Item) {
            m_commandOf.insert(name, name);
            m_flags.insert(name, entry.flags);
            connect(action, &QAction::triggered, this, [this, name] { runCommand(name); });
        } else if (entry.kind == Kind::Toggle) {
            const int control = toggleControls().value(name);
            connect(action, &QAction::triggered, this,
                    [this, control](bool checked) { setControlVisible(control, checked); });
        }
    });
    m_window->setMenuBar(m_menuBar);

    // The handlers run each time the menu opens, so they see the live keyboard and capabilities.
    connect(m_actions.value(QStringLiteral("mmHlavni"))->menu(), &QMenu::aboutToShow, this,
            &MainMenu::mmHlavniAboutToShow);
    connect(m_actions.value(QStringLiteral("mmPomucky"))->menu(), &QMenu::aboutToShow, this,
            &MainMenu::mmPomuckyAboutToShow);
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
    buildMenus(popupEntries(), m_popup, [this](const Entry& entry, QAction* action) {
        const QString name = action->objectName();
        m_actions.insert(name, action);
        if (entry.image >= 0)
            m_images.insert(name, entry.image);
        if (entry.kind == Kind::Item) {
            const QString command = entry.command ? QLatin1String(entry.command) : name;
            m_commandOf.insert(name, command);
            if (!entry.command)
                m_flags.insert(name, entry.flags);
            connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
        }
    });
}

void MainMenu::buildToolButtons()
{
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
        const QString command = QLatin1String(entry.command);
        action->setObjectName(name);
        bar->addAction(action);
        if (QWidget* button = bar->widgetForAction(action))
            button->setObjectName(name);
        m_actions.insert(name, action);
        m_images.insert(name, entry.image);
        m_commandOf.insert(name, command);
        m_toolActions.append(action);
        connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
    }
}

void MainMenu::NastavJazykExecute()
{
    AppContext& ctx = appContext();
    Ini& ini = settings();
    ctx.LanguageName =
        ini.ReadString(QStringLiteral("lokalizace"), QStringLiteral("jazyk"), QStringLiteral("english"));
    const LanguageFileInfo language = ReadLanguageFileInfo(ctx.LanguageName);
    ctx.WebLanguage = language.webLanguage;
    ctx.LanguageCharset = language.charset;
    const bool czechOnly = language.czechLists;
    ctx.DatabaseCharset =
        ini.ReadString(QStringLiteral("lokalizace"), QStringLiteral("Kodovani"), ctx.LanguageCharset);

    QString title = QStringLiteral("Vozlog ") + VersionText();
    if (ini.ReadBool(QStringLiteral("pripojeni"), QStringLiteral("CaptionInfo"), false))
        title += QStringLiteral("  [") +
                 (ctx.RemoteDatabase ? Preloz("Other", "RemoteDB") : Preloz("Other", "LocalDB")) +
                 QStringLiteral("]");
    m_window->setWindowTitle(title);

    for (const Entry& entry : mainMenuEntries())
        if (entry.name && (entry.flags & CsOnly))
            m_actions.value(QLatin1String(entry.name))->setVisible(czechOnly);

    FillMonthYearFilters(m_frame.cboMesic, m_frame.cboRok);

    for (const QList<Entry>* table : {&mainMenuEntries(), &popupEntries()})
        for (const Entry& entry : *table)
            if (entry.name)
                m_actions.value(QLatin1String(entry.name))->setText(captionOf(entry));
    m_actions.value(QStringLiteral("mmOveritUdrzbuTotoVozidlo"))->setText(dueCheckCaption(false));
    m_actions.value(QStringLiteral("mmOveritUdrzbu"))->setText(dueCheckCaption(true));
    m_actions.value(QStringLiteral("mmKontrolaPodezrelychTankovani"))
        ->setText(withBracket(
            Preloz("MenuTools", "CheckSuspRefuelings"),
            QString::number(ini.ReadInteger(QStringLiteral("ostatni"), QStringLiteral("ProcOdchylka"), 30)) +
                QStringLiteral("%")));

    for (const ToolEntry& entry : toolEntries()) {
        QAction* action = m_actions.value(QLatin1String(entry.name));
        if (!action)
            continue;
        const QString hint = entry.fixed      ? QString::fromUtf8(entry.fixed)
                             : entry.hint.key ? Preloz(entry.hint)
                                              : dueCheckCaption(false);
        action->setText(hint);
        action->setToolTip(hint);
    }

    refreshCommandStates();
}

void MainMenu::FillMonthYearFilters(QComboBox* cboMesic, QComboBox* cboRok)
{
    if (cboMesic) {
        static const LangKey months[12] = {
            LangKey{"Other", "January"}, LangKey{"Other", "February"}, LangKey{"Other", "March"},
            LangKey{"Other", "April"},   LangKey{"Other", "May"},      LangKey{"Other", "June"},
            LangKey{"Other", "July"},    LangKey{"Other", "August"},   LangKey{"Other", "September"},
            LangKey{"Other", "October"}, LangKey{"Other", "November"}, LangKey{"Other", "December"},
        };
        const bool fromSystem =
            settings().ReadBool(QStringLiteral("lokalizace"), QStringLiteral("MesiceZeSystemu"), true);
        QStringList items{Preloz("Other", "All_Vsechny")};
        for (int month = 1; month <= 12; ++month)
            // The stand-alone form is the name of the month itself ("leden", not "ledna").
            items << (fromSystem
                          ? PrvniVelke(QLocale::system().standaloneMonthName(month, QLocale::LongFormat))
                          : Preloz(months[month - 1]));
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

void MainMenu::ResizeImageListImagesforHighDPI(int logicalDpi, qreal devicePixelRatio)
{
    // Where the platform scales by itself the pictures are already the right size.
    IconTable::setScreenDpi(qFuzzyCompare(devicePixelRatio, 1.0) ? logicalDpi : 96);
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
    const AppContext& ctx = appContext();
    for (auto it = m_commandOf.constBegin(); it != m_commandOf.constEnd(); ++it) {
        const QString& command = it.value();
        const int flags = m_flags.value(command);
        bool enabled = m_own.contains(command) || Commands::available(command);
        if ((flags & LocalOnly) && ctx.RemoteDatabase)
            enabled = false;
        if ((flags & NotPortable) && ctx.PortableMode)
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
    if (QAction* diag = m_actions.value(QStringLiteral("mmDiag")))
        diag->setVisible(visible);
}

void MainMenu::runCommand(const QString& command)
{
    if (const auto own = m_own.constFind(command); own != m_own.constEnd()) {
        own.value()();
        return;
    }
    if ((m_flags.value(command) & PerVehicle) && !RequireVehicle())
        return;
    if (!Commands::run(command))
        return;
    if (command == QLatin1String("mmNastaveni"))
        NastavJazykExecute(); // the settings may have changed the language
    else if (command == QLatin1String("mmVernostniBody") && m_api)
        m_api->AktualizujSeznamVST();
}

void MainMenu::mmHlavniAboutToShow()
{
    refreshCommandStates();
    QAction* excel = m_actions.value(QStringLiteral("mmExportExcel"));
    excel->setEnabled(excel->isEnabled() && ClassesRootKeyExists(QStringLiteral("Excel.Application")));
    m_actions.value(QStringLiteral("mmSmazatDB"))->setVisible(IsShiftDown());
}

void MainMenu::mmPomuckyAboutToShow()
{
    refreshCommandStates();
    m_actions.value(QStringLiteral("mmAlkoholmetrExcel"))
        ->setEnabled(ClassesRootKeyExists(QStringLiteral("Excel.Application")));
}

void MainMenu::mmPanelyNastrojuAboutToShow()
{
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
    if (!bar || qobject_cast<QToolBar*>(control)) {
        ref.widget = control;
        return ref;
    }
    const QList<QAction*> actions = bar->actions();
    if (actions.size() == 1) {
        ref.widget = bar;
        return ref;
    }
    for (QAction* action : actions)
        if (bar->widgetForAction(action) == control)
            ref.action = action;
    if (!ref.action)
        ref.widget = control;
    return ref;
}

QWidget* controlWidget(const MainFrameWidgets& frame, int index)
{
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
    return ref.widget && !ref.widget->isHidden();
}

void MainMenu::mmResetPanelyClick()
{
    Ini& ini = settings();
    ini.EraseSection(QStringLiteral("panely"));
    for (int n = 0; n < kControlCount; ++n)
        setControlVisible(n, false);
    // Back to the designed layout: one row in the control bar's order. Qt sizes the bars to their
    // contents, so no width is stored or scaled.
    for (int n = 0; n < kControlCount; ++n) {
        const ControlRef ref = controlRef(controlWidget(m_frame, n));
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

void MainMenu::mmAlkoholmetrExcelClick()
{
    const QString path = programDocumentPath(QStringLiteral("Alkoholmetr-") + appContext().LanguageName +
                                             QStringLiteral(".xls"));
    if (QFileInfo::exists(path))
        platform().openUrl(QUrl::fromLocalFile(path));
    else
        ShowWarning(Preloz("Dialogs", "CantFindAlcoholMFile"));
}

void MainMenu::openFolder(const QString& folder)
{
    platform().openUrl(QUrl::fromLocalFile(folder));
}

void MainMenu::openProgramDocument(const QString& fileName)
{
    platform().openUrl(QUrl::fromLocalFile(programDocumentPath(fileName)));
}

void MainMenu::openWebPage(const QString& url)
{
    platform().openUrl(QUrl(url));
}

void MainMenu::mmOtevritNapoveduClick()
{
    openWebPage(WebAddresses::HelpPage(appContext().WebLanguage));
}

void MainMenu::mmDomovskaStrankaClick()
{
    openWebPage(WebAddresses::HomePage(appContext().WebLanguage));
}

void MainMenu::mmPosledniVerzeStrankaClick()
{
    openWebPage(WebAddresses::DownloadPage(appContext().WebLanguage));
}

void MainMenu::mmNapsatAutoroviClick()
{
    openWebPage(WebAddresses::ContactPage(appContext().WebLanguage));
}

void MainMenu::mmOProgramuClick()
{
    TfmAbout::showAbout(m_window);
}
