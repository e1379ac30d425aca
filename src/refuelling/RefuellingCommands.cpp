/*
 * Builds and registers the refuelling module's commands: each menu and pop-up entry with its
 * caption key or fixed caption, icon, shortcut, flags, enabling rule and handler, a start-up step
 * run for each vehicle, and the six document items of the pop-up menu. The check commands and the
 * fidelity points command act by reloading the main list in a mode. Every entry but mmMamExcel has
 * DatabaseConnected in its enabling rule, and the trips-for-record item also needs a chosen
 * vehicle.
 */
#include "refuelling/RefuellingCommands.h"

#include <iterator>
#include <utility>

#include "core/Settings.h"
#include "gui/Acting.h"
#include "gui/CommandRules.h"
#include "gui/MainWindowApi.h"
#include "refuelling/FilterCommand.h"
#include "refuelling/ListPopup.h"
#include "refuelling/RefuellingExcelCommands.h"
#include "refuelling/RefuellingExportCommands.h"
#include "refuelling/RefuellingRecordCommands.h"
#include "refuelling/TfmBody.h"
#include "refuelling/TfmImportCSV.h"
#include "refuelling/TfmJizdyFloat.h"
#include "refuelling/TfmPaliva.h"
#include "refuelling/TfmPumpy.h"
#include "refuelling/TfmVozidla.h"
#include "refuelling/VehicleLogState.h"

namespace Refuelling
{

namespace
{

// Reloads the main list in the tank-volume check mode instead of the normal one.
void mmKontrolaChybnychTankovaniClick()
{
    ReloadMainList(MainListMode::TankVolumeCheck);
}

void mmKontrolaPodezrelychTankovaniClick()
{
    // The deviation is read from the settings on each click, so a percent changed since the last
    // check takes effect; without a vehicle log it stays as it was and the list still reloads in
    // the suspicious mode.
    if (VehicleLogState* log = vehicleLog())
        log->setSuspiciousDeviation(Settings::ProcOdchylka.read());
    ReloadMainList(MainListMode::SuspiciousCheck);
}

// The start-up's check of each vehicle begins with its odometer and average consumption.
void quickConsumptionAtStart()
{
    MainWindowApi* window = mainWindow();
    // Nothing is read without a main window or while no vehicle is selected (an index below 0).
    if (!window || window->currentVehicleIndex() < 0)
        return;
    const int vehicleId = window->currentVehicleId();
    // The id is read before the action and captured by value; ReadVehicleStatus runs inside
    // Acting::Run under the "CantObtainData" message key.
    Acting::Run(QStringLiteral("CantObtainData"), [vehicleId] { ReadVehicleStatus(vehicleId); });
}

// The points window changes the points that the main list's summary shows: the list is read
// again in its mode; a filtered list comes back as the normal one.
void mmVernostniBodyClick()
{
    ShowFidelityPointsWindow();
    // Runs after the window's call returns, so the reload reads the points as the window left
    // them.
    ReloadMainListInMode();
}

} // namespace

// Each command is described with designated fields; fields left out keep the command type's
// defaults, so an entry without .flags or .shortcut has none.
Commands::Table commandTable()
{
    using namespace Commands;
    using Documents::DocumentTable;
    // Taken once so that the PDF and Print entries use handlers from the same report commands.
    const ListReportCommands reports = listReportCommands();
    Table table;
    // The extended Excel export is the only entry flagged Hidden; NeedsVehicle is set on the
    // import, the three record commands and the filter.
    table.commands = {
        {.name = mmExportExcel,
         .caption = LangKey{"MenuMain", "Excel"},
         .icon = 25,
         .enabled = DatabaseConnected,
         .run = mmExportExcelClick},
        {.name = mmExportExcelExtended,
         .caption = LangKey{"MenuMain", "ExcelExtended"},
         .icon = 25,
         .flags = Hidden,
         .enabled = DatabaseConnected,
         .run = mmExportExcelExtendedClick},
        {.name = mmExportCSV,
         .caption = LangKey{"MenuMain", "ExportCSV"},
         .icon = 26,
         .enabled = DatabaseConnected,
         .run = mmExportCSVClick},
        {.name = mmExportTXT,
         .caption = LangKey{"MenuMain", "TXT"},
         .icon = 28,
         .enabled = DatabaseConnected,
         .run = mmExportTXTClick},
        {.name = PDF1, .fixedCaption = "PDF", .icon = 56, .enabled = DatabaseConnected, .run = reports.pdf},
        {.name = mmImportCSV,
         .caption = LangKey{"MenuMain", "ImportCSV"},
         .icon = 26,
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = mmImportCSVClick},
        {.name = mmTisk,
         .caption = LangKey{"MenuMain", "Print"},
         .icon = 30,
         .enabled = DatabaseConnected,
         .run = reports.print},

        {.name = mmNovyZaznam,
         .caption = LangKey{"MenuEdit", "NewRecord"},
         .icon = 7,
         .shortcut = "Ins",
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = mmNovyZaznamClick},
        {.name = mmUpravitZaznam,
         .caption = LangKey{"MenuEdit", "EditRecord"},
         .icon = 8,
         .shortcut = "F2",
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = mmUpravitZaznamClick},
        {.name = mmSmazatZaznam,
         .caption = LangKey{"MenuEdit", "DeleteRecord"},
         .icon = 9,
         .shortcut = "Del",
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = mmSmazatZaznamClick},

        {.name = mmSpravaVozidel,
         .caption = LangKey{"MenuTools", "VehiclesManagement"},
         .icon = 34,
         .enabled = DatabaseConnected,
         .run = ShowVehicleWindow},
        {.name = mmFiltr,
         .caption = LangKey{"MenuTools", "Filter"},
         .icon = 40,
         .shortcut = "F4",
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = mmFiltrClick},
        {.name = mmPumpy,
         .caption = LangKey{"MenuTools", "PetrolStations"},
         .enabled = DatabaseConnected,
         .run = ShowPetrolStationsWindow},
        {.name = mmPaliva,
         .caption = LangKey{"MenuTools", "Fuels"},
         .enabled = DatabaseConnected,
         .run = ShowFuelNamesWindow},
        {.name = mmVernostniBody,
         .caption = LangKey{"MenuTools", "FidelityPoints"},
         .enabled = DatabaseConnected,
         .run = mmVernostniBodyClick},
        {.name = mmKontrolaChybnychTankovani,
         .caption = LangKey{"MenuTools", "CheckWrongFuelings"},
         .enabled = DatabaseConnected,
         .run = mmKontrolaChybnychTankovaniClick},
        // The caption is composed with the deviation when the language is set.
        {.name = mmKontrolaPodezrelychTankovani,
         .caption = LangKey{"MenuTools", "CheckSuspRefuelings"},
         .enabled = DatabaseConnected,
         .run = mmKontrolaPodezrelychTankovaniClick},
        {.name = mmMamExcel,
         .caption = LangKey{"MenuTools", "DoIHaveExcel"},
         .icon = 25,
         .run = mmMamExcelClick},

        {.name = pmJizdyKZaznamu,
         .caption = LangKey{"MenuEdit", "TripsForSelRecord"},
         .enabled = All({DatabaseConnected, VehicleChosen}),
         .run = pmJizdyKZaznamuClick},
    };
    // One start-up step, run for each vehicle (Sequence::EachVehicle) and tied to
    // Refuelling::QuickConsumptionCheck.
    table.firstShow = {
        {FirstShow::Sequence::EachVehicle, Refuelling::QuickConsumptionCheck, quickConsumptionAtStart},
    };
    // The document items of the pop-up menu: the focused refuelling's, then the vehicle's; each
    // is captioned with its stored description when the menu opens.
    const QString refuellingDocuments[] = {pmAttDoc1, pmAttDoc2, pmAttDoc3};
    const QString vehicleDocuments[] = {pmVehAttDoc1, pmVehAttDoc2, pmVehAttDoc3};
    static const char* const kCaptions[] = {"Document 1", "Document 2", "Document 3"};
    // The loop below indexes the names and the captions by slot - 1 for slots 1 to kDocumentSlots,
    // so the captions must count exactly that many.
    static_assert(std::size(kCaptions) == Documents::kDocumentSlots);
    // Appends three items per table after the fixed entries: slot 2 of the vehicles, for example,
    // gives pmVehAttDoc2 captioned "Document 2", enabled only while ListDocumentHeld(Vehicles, 2)
    // holds. The kind and the slot are copied into each lambda so every item keeps its own values
    // after the loop ends.
    for (const auto& [names, documents] : {std::pair{refuellingDocuments, DocumentTable::Refuellings},
                                           std::pair{vehicleDocuments, DocumentTable::Vehicles}})
        for (int slot = 1; slot <= Documents::kDocumentSlots; ++slot)
            table.commands.append(
                {.name = names[slot - 1],
                 .fixedCaption = kCaptions[slot - 1],
                 .enabled = All(
                     {DatabaseConnected, [kind = documents, slot] { return ListDocumentHeld(kind, slot); }}),
                 .run = [kind = documents, slot] { ShowListDocument(kind, slot); }});
    return table;
}

void registerCommands()
{
    // Builds a new table on each call and hands the whole of it to Commands::registerTable.
    Commands::registerTable(commandTable());
}

} // namespace Refuelling
