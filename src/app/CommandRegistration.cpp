/*
 * Keeps one list of every subsystem's table function and registration function. Registration at
 * start and the menus' lookup of tables therefore walk the same subsystems in the same order.
 * RegisterCommands calls each subsystem's registerCommands; ProgramCommandTables builds each table
 * afresh through its commandTable.
 */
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

namespace
{

// Both members are plain function pointers, so the array is a constant table with nothing to
// construct at start.
struct Subsystem {
    Commands::Table (*table)();
    void (*registerCommands)(); // its table and whatever else it hooks in at start
};

// One line per subsystem, in the order of the main menu's owners.
const Subsystem kSubsystems[] = {
    {AppCommands::commandTable, AppCommands::registerCommands},
    {BackupCommands::commandTable, BackupCommands::registerCommands},
    {DatabaseAdmin::commandTable, DatabaseAdmin::registerCommands},
    {FinderCommands::commandTable, FinderCommands::registerCommands},
    {Finance::commandTable, Finance::registerCommands},
    {Maintenance::commandTable, Maintenance::registerCommands},
    {Office::commandTable, Office::registerCommands},
    {Refuelling::commandTable, Refuelling::registerCommands},
    {Statistics::commandTable, Statistics::registerCommands},
    {Trips::commandTable, Trips::registerCommands},
    {UpdateCommands::commandTable, UpdateCommands::registerCommands},
};

} // namespace

void RegisterCommands()
{
    // Registration runs in array order, from AppCommands to UpdateCommands.
    for (const Subsystem& subsystem : kSubsystems)
        subsystem.registerCommands();
}

QList<Commands::Table> ProgramCommandTables()
{
    QList<Commands::Table> tables;
    // Each call rebuilds every table rather than reading back what the registry holds.
    for (const Subsystem& subsystem : kSubsystems)
        tables.append(subsystem.table());
    return tables;
}
