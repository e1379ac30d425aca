#include "refuelling/RefuellingCommands.h"

#include <exception>

#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/FirstShowSteps.h"
#include "core/Settings.h"
#include "gui/CommandRules.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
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

namespace Refuelling
{

namespace
{

void mmKontrolaChybnychTankovaniClick()
{
    if (MainWindowApi* window = mainWindow())
        window->AktualizujSeznamVST(true, false);
}

void mmKontrolaPodezrelychTankovaniClick()
{
    appContext().SuspiciousDeviation = Settings::ProcOdchylka.read();
    if (MainWindowApi* window = mainWindow())
        window->AktualizujSeznamVST(false, true);
}

// The start-up's check of each vehicle begins with its odometer and average consumption.
void quickConsumptionAtStart()
{
    MainWindowApi* window = mainWindow();
    if (!window || window->currentVehicleIndex() < 0)
        return;
    try {
        window->VypoctiRychlouSpotrebu(window->currentVehicleId());
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
    }
}

// The points window changes the points that the main list's summary shows: the list is read
// again in its mode; a filtered list comes back as the normal one.
void mmVernostniBodyClick()
{
    ShowFidelityPointsWindow();
    ReloadMainListInMode();
}

} // namespace

void registerCommands()
{
    using namespace Commands;
    registerCommand(mmKontrolaChybnychTankovani, mmKontrolaChybnychTankovaniClick, DatabaseConnected);
    registerCommand(mmKontrolaPodezrelychTankovani, mmKontrolaPodezrelychTankovaniClick, DatabaseConnected);
    FirstShow::setVehicleCheck(FirstShow::VehicleCheck::QuickConsumption, quickConsumptionAtStart);
    registerCommand(mmSpravaVozidel, ShowVehicleWindow, DatabaseConnected);
    registerRecordCommands();
    registerCommand(mmPumpy, ShowPetrolStationsWindow, DatabaseConnected);
    registerCommand(mmPaliva, ShowFuelNamesWindow, DatabaseConnected);
    registerCommand(mmVernostniBody, mmVernostniBodyClick, DatabaseConnected);
    registerCommand(pmJizdyKZaznamu, pmJizdyKZaznamuClick, All({DatabaseConnected, VehicleChosen}));
    registerDocumentCommands();
    registerCommand(mmFiltr, mmFiltrClick, DatabaseConnected);
    registerExportCommands();
    registerExcelCommands();
    registerImportCommand();
}

} // namespace Refuelling
