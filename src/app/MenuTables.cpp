/*
 * Lays out the main menu, the pop-up menu and the tool buttons as static tables that MainMenu
 * walks to build and caption its actions, plus the toggle-to-control map and two fixed orderings.
 * Top and Sub open a menu that a later End closes, Line is a separator, Item runs a command and
 * Toggle shows or hides a control. Main-menu items are named after their commands; pop-up items
 * and tool buttons carry their own names but point at a main item's command, so they share its
 * caption, enabled state and action. The tables are built on first call and returned by reference.
 */
#include "app/MenuTables.h"

#include "app/AppCommands.h"
#include "app/BackupCommands.h"
#include "app/DatabaseAdmin.h"
#include "app/FinderCommands.h"
#include "app/update/UpdateCommands.h"
#include "core/Commands.h"
#include "finance/FinanceCommands.h"
#include "maintenance/MaintenanceCommands.h"
#include "office/OfficeCommands.h"
#include "refuelling/RefuellingCommands.h"
#include "statistics/StatisticsCommands.h"
#include "trips/TripBookCommands.h"

namespace MenuTables
{

namespace
{

// A menu-bar title; like every opener it needs a matching end().
Entry top(const char* name, LangKey caption)
{
    return {.kind = Kind::Top, .name = QLatin1String(name), .caption = caption};
}

// An image of -1 records none, since MainMenu stores only non-negative numbers; flags take
// Commands bits such as Hidden.
Entry sub(const char* name, LangKey caption, int image = -1, int flags = 0)
{
    return {
        .kind = Kind::Sub, .name = QLatin1String(name), .caption = caption, .image = image, .flags = flags};
}

// Closes the innermost open menu.
Entry end()
{
    return {.kind = Kind::End};
}

// A separator: it has no name, so MainMenu keeps no action for it.
Entry line()
{
    return {.kind = Kind::Line};
}

// A main-menu item: its object name is its command's name.
Entry item(const QString& command)
{
    // As name equals command, this item alone receives the command's shortcut.
    return {.kind = Kind::Item, .name = command, .command = command};
}

// A pop-up item that runs the command of another item.
Entry item(const char* name, const QString& command)
{
    // Its name differs from the command, so it gets no shortcut, but it shares the command's
    // caption and enabled state.
    return {.kind = Kind::Item, .name = QLatin1String(name), .command = command};
}

Entry toggle(const char* name, LangKey caption)
{
    // Carries no command; MainMenu looks its name up in toggleControls to find the control it
    // switches.
    return {.kind = Kind::Toggle, .name = QLatin1String(name), .caption = caption};
}

} // namespace

// Seven menu-bar menus in display order: mmHlavni, mmUpravy, mmNastroje, mmPomucky, mmExtra,
// mmPanelyNastroju and mmNapoveda. MainMenu connects opening handlers to these menus by name, so a
// rename here must be matched there.
const QList<Entry>& mainMenuEntries()
{
    using namespace Commands;
    // Nesting follows the end() calls: mmExport and mmImport sit inside mmHlavni, mmCoPriNehode
    // and mmProchazetAdresare inside mmPomucky. The accident submenu has a fixed Czech caption and
    // CzechOnly; the e-mail news submenu is Hidden.
    static const QList<Entry> entries = {
        top("mmHlavni", LangKey{"MenuMain", "Caption"}),
        item(mmVytvoritZalohu),
        item(mmZabalitDB),
        item(mmSpravaZaloh),
        item(mmUdrzbaDB),
        item(mmSmazatDB),
        item(mmDiag),
        line(),
        sub("mmExport", LangKey{"MenuMain", "Export"}, 66),
        item(mmExportExcel),
        item(mmExportExcelExtended),
        item(mmExportCSV),
        item(mmExportTXT),
        item(PDF1),
        end(),
        sub("mmImport", LangKey{"MenuMain", "Import"}, 44),
        item(mmImportCSV),
        end(),
        item(mmTisk),
        line(),
        item(mmKonec),
        end(),

        top("mmUpravy", LangKey{"MenuEdit", "Caption"}),
        item(mmNovyZaznam),
        item(mmUpravitZaznam),
        item(mmSmazatZaznam),
        line(),
        item(mmNovyVydaj),
        item(mmNovyPrijem),
        item(mmNovaJizda),
        end(),

        top("mmNastroje", LangKey{"MenuTools", "Caption"}),
        item(mmNastaveni),
        item(mmSpravaVozidel),
        line(),
        item(mmStatistiky),
        item(mmFiltr),
        line(),
        sub("mmFinance", LangKey{"MenuTools", "Finance"}, 20),
        item(mmVydaje),
        item(mmPrijmy),
        item(mmPrepocetMeny),
        line(),
        item(mmKatVydaju),
        item(mmKatPrijmu),
        end(),
        sub("mmKancelar", LangKey{"MenuTools", "Office"}, 73),
        item(mmRidici),
        item(mmKontakty),
        item(mmFirmy),
        line(),
        item(mmKategorieFirem),
        item(mmPozice),
        end(),
        sub("mmVozidlo", LangKey{"MenuTools", "Vehicle"}),
        item(mmUdrzba),
        item(mmKnihaJizd),
        item(mmDokladyJizd),
        item(mmPoznamky),
        item(mmVymenaPneu),
        item(mmVymenaTacho),
        end(),
        sub("mmOstatni", LangKey{"MenuTools", "Other"}),
        item(mmPumpy),
        item(mmPaliva),
        item(mmVernostniBody),
        item(mmSkupinyRO),
        end(),
        sub("mmKontroly", LangKey{"MenuTools", "Check"}),
        item(mmOveritUdrzbuTotoVozidlo),
        item(mmOveritUdrzbu),
        item(mmKontrolaChybnychTankovani),
        item(mmKontrolaPodezrelychTankovani),
        end(),
        line(),
        sub("mmPrevzetiDB", LangKey{"MenuTools", "SearchDB"}),
        item(mmPrevzitDBDir),
        item(mmHledatDB),
        item(mmHledatNastaveni),
        end(),
        line(),
        item(mmMamExcel),
        end(),

        top("mmPomucky", LangKey{"MenuUtilities", "Caption"}),
        item(mmNakladyNaCestu),
        item(mmAlkoholmetrExcel),
        line(),
        {.kind = Kind::Sub,
         .name = QStringLiteral("mmCoPriNehode"),
         .fixedCaption = "Co dělat v případě nehody",
         .flags = CzechOnly},
        item(mmZaznamNehodyPDF),
        item(mmPrvniPomocPDF),
        end(),
        item(mmFormZapujceniWord),
        item(mmVyhledaniPojistiteleWeb),
        item(mmSkupinyROpr),
        line(),
        sub("mmProchazetAdresare", LangKey{"MenuUtilities", "BrowseDirs"}),
        item(mmProchazetExportDir),
        item(mmProchazetZalohyDir),
        item(mmProchazetDBDir),
        item(mmProchazetSablonyUDir),
        end(),
        end(),

        top("mmExtra", LangKey{"MenuExtra", "Caption"}),
        item(mmPorovnaniVozidel),
        item(mmPorovnaniRidicu),
        end(),

        top("mmPanelyNastroju", LangKey{"MenuToolbars", "Caption"}),
        item(mmResetPanely),
        line(),
        toggle("mmHlavniPanel", LangKey{"MenuToolbars", "Main"}),
        toggle("mmUpravyPanel", LangKey{"MenuToolbars", "Edit"}),
        toggle("mmNastrojePanel", LangKey{"MenuToolbars", "Tools"}),
        toggle("mmExportPanel", LangKey{"MenuToolbars", "Export"}),
        line(),
        sub("mmFiltrPanely", LangKey{"MenuToolbars", "Filter"}),
        toggle("mmVozidloPanel", LangKey{"MenuToolbars", "Vehicle"}),
        toggle("mmRokPanel", LangKey{"MenuToolbars", "Year"}),
        toggle("mmMesicPanel", LangKey{"MenuToolbars", "Month"}),
        end(),
        end(),

        top("mmNapoveda", LangKey{"MenuHelp", "Caption"}),
        item(mmOtevritNapovedu),
        line(),
        sub("mmMAInternet", LangKey{"MenuHelp", "VLonInternet"}, 57),
        item(mmDomovskaStranka),
        item(mmPosledniVerzeStranka),
        item(mmNapsatAutorovi),
        end(),
        item(mmAktualizace),
        sub("mmNovinkyMailem", LangKey{"MenuHelp", "EmailNews"}, -1, Hidden),
        item(mmPrihlasitNovinky),
        item(mmOdhlasitNovinky),
        end(),
        line(),
        item(mmOProgramu),
        end(),
    };
    return entries;
}

const QList<Entry>& popupEntries()
{
    using namespace Commands;
    // No top entry: the root is the pop-up QMenu itself. The record items point at main-menu
    // commands; pmJizdyKZaznamu and the attached-document items are named after their own
    // commands.
    static const QList<Entry> entries = {
        item("pmNovyZaznam", mmNovyZaznam),
        item("pmUpravitZaznam", mmUpravitZaznam),
        item("pmSmazatZaznam", mmSmazatZaznam),
        line(),
        item("pmNovyVydaj", mmNovyVydaj),
        item("pmNovyPrijem", mmNovyPrijem),
        line(),
        item("pmNovaJizda", mmNovaJizda),
        item(pmJizdyKZaznamu),
        line(),
        sub("pmAttDocs", LangKey{"Dialogs", "dlgVMAttachedDocuments"}),
        item(pmAttDoc1),
        item(pmAttDoc2),
        item(pmAttDoc3),
        end(),
        sub("pmVehAttDocs", LangKey{"Dialogs", "dlgVMVehicleAttachedDocuments"}),
        item(pmVehAttDoc1),
        item(pmVehAttDoc2),
        item(pmVehAttDoc3),
        end(),
    };
    return entries;
}

// Fields in order: bar index, object name, hint key, command, and whether a separator precedes the
// button.
const QList<ToolEntry>& toolEntries()
{
    using namespace Commands;
    // Bars 3 to 6 are tbHlavni, tbUpravy, tbNastroje and tbExport; buttons are added in list
    // order, so ToolButton17, for example, starts a new group on tbNastroje after ToolButton6.
    static const QList<ToolEntry> entries = {
        {3, "ToolButton1", LangKey{"Hints", "ExitProg"}, mmKonec, false},
        {3, "ToolButton2", LangKey{"Hints", "PrintRefuelings"}, mmTisk, false},
        {4, "ToolButton3", LangKey{"Hints", "NewRecord"}, mmNovyZaznam, false},
        {4, "ToolButton4", LangKey{"Hints", "EditRecord"}, mmUpravitZaznam, false},
        {4, "ToolButton5", LangKey{"Hints", "DelRecord"}, mmSmazatZaznam, false},
        {5, "ToolButton6", LangKey{"Hints", "ProgSettings"}, mmNastaveni, false},
        {5, "ToolButton17", LangKey{"Hints", "VehiclesMan"}, mmSpravaVozidel, true},
        {5, "ToolButton8", LangKey{"Hints", "VehicleMnt"}, mmUdrzba, false},
        {5, "ToolButton25", kNoKey, mmOveritUdrzbuTotoVozidlo, false},
        {5, "ToolButton21", LangKey{"Hints", "RideBook"}, mmKnihaJizd, true},
        {5, "ToolButton23", LangKey{"Other", "Contacts"}, mmKontakty, false},
        {5, "ToolButton9", LangKey{"Hints", "Expenditures"}, mmVydaje, true},
        {5, "ToolButton20", LangKey{"Hints", "Incomes"}, mmPrijmy, false},
        {5, "ToolButton10", LangKey{"Hints", "Stats"}, mmStatistiky, false},
        {5, "ToolButton15", LangKey{"Hints", "Notes"}, mmPoznamky, true},
        {5, "ToolButton19", LangKey{"Hints", "FilterRecs"}, mmFiltr, true},
        {6, "ToolButton11", LangKey{"Hints", "ExportExcel"}, mmExportExcel, false},
        {6, "ToolButton12", LangKey{"Hints", "ExportCSV"}, mmExportCSV, false},
        {6, "ToolButton13", LangKey{"Hints", "ExportTXT"}, mmExportTXT, false},
        {6, "ToolButtonPDF", LangKey{"Hints", "ExportPDF"}, PDF1, false},
    };
    return entries;
}

// The toggles of the Toolbars menu and the control bar index each one shows or hides.
const QHash<QString, int>& toggleControls()
{
    // Values are the indices controlWidget uses: 0 vehicle combo, 1 month, 2 year, 3 to 6 the tool
    // bars. The Filter submenu lists vehicle, year, month, so menu order differs from index order.
    static const QHash<QString, int> controls = {
        {QStringLiteral("mmVozidloPanel"), 0}, {QStringLiteral("mmMesicPanel"), 1},
        {QStringLiteral("mmRokPanel"), 2},     {QStringLiteral("mmHlavniPanel"), 3},
        {QStringLiteral("mmUpravyPanel"), 4},  {QStringLiteral("mmNastrojePanel"), 5},
        {QStringLiteral("mmExportPanel"), 6},
    };
    return controls;
}

// A fresh list on every call; the trip-book step comes from the Trips namespace, the rest from
// FirstShowPlaces.
QStringList firstShowOrder()
{
    using namespace FirstShowPlaces;
    return {ConsumptionUnit, VehicleChecks, LastUsedVehicle, Trips::TripBookStep, EndOfStartup,
            DateFilters,     StartupBackup, Captions,        ControlBar,          SavedSort};
}

// The refuelling quick consumption check comes before the maintenance due-items check.
QStringList vehicleCheckOrder()
{
    return {Refuelling::QuickConsumptionCheck, Maintenance::DueItemsCheck};
}

} // namespace MenuTables
