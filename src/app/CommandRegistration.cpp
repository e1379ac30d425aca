#include "app/CommandRegistration.h"

#include "app/AppCommands.h"
#include "app/BackupCommands.h"
#include "app/DatabaseAdmin.h"
#include "app/FinderCommands.h"
#include "app/update/UpdateCommands.h"
#include "finance/FinanceCommands.h"
#include "maintenance/MaintenanceCommands.h"
#include "office/OfficeCommands.h"
#include "refuelling/RefuellingCommands.h"
#include "statistics/StatisticsCommands.h"
#include "trips/TripBookCommands.h"

void RegisterCommands()
{
    // One line per subsystem, in the order of the main menu's owners.
    AppCommands::registerCommands();
    BackupCommands::registerCommands();
    DatabaseAdmin::registerCommands();
    FinderCommands::registerCommands();
    Finance::registerCommands();
    Maintenance::registerCommands();
    Office::registerCommands();
    Refuelling::registerCommands();
    Statistics::registerCommands();
    Trips::registerTripBookCommands();
    UpdateCommands::registerCommands();
}
