/*
 * Wires the trip book into the program through a table of four commands and a first-showing step
 * that reopens the book at start. Each command needs a vehicle and is enabled only while the
 * database is connected. registerCommands hands the table to Commands::registerTable.
 */
#include "trips/TripBookCommands.h"

#include "gui/Acting.h"
#include "gui/CommandRules.h"
#include "gui/ProgramPhase.h"
#include "gui/ProgramWindow.h"
#include "store/Database.h"
#include "trips/BookWindowParts.h"
#include "trips/TfmDokladyJizdy.h"
#include "trips/TfmJizdy.h"
#include "trips/TfmNaklady.h"
#include "trips/TripBook.h"

namespace Trips
{

void mmKnihaJizdClick()
{
    TfmJizdy& book = ProgramWindow<TfmJizdy>();
    if (book.isVisible())
        book.close();
    book.showBook();
}

void mmNovaJizdaClick()
{
    ProgramWindow<TfmJizdy>().pmJednaJizdaClick(true);
}

void RestoreTripBookAtStart()
{
    // The book is made only when it is to be shown; the vehicles are counted then.
    if (!ProgramPhase::starting() || !OknoJizdZobrazit.read())
        return;
    TfmJizdy& book = ProgramWindow<TfmJizdy>();
    int vehicles = 0;
    // The count runs in a transaction. If it fails, the book has been made but stays hidden.
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"),
                               [&](Database& db) { vehicles = CountVehicles(db); }))
        return;
    // Without any vehicle the book is not shown, even if it was open when the program last ended.
    if (vehicles > 0)
        book.showBook();
}

Commands::Table commandTable()
{
    using namespace Commands;
    Table table;
    // The trip documents command is also limited to the Czech program, and it is the only one
    // without an icon.
    table.commands = {
        {.name = mmNovaJizda,
         .caption = LangKey{"MenuEdit", "NewTrip"},
         .icon = 71,
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = mmNovaJizdaClick},
        {.name = mmKnihaJizd,
         .caption = LangKey{"MenuTools", "RideBook"},
         .icon = 71,
         .shortcut = "F7",
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = mmKnihaJizdClick},
        {.name = mmDokladyJizd,
         .caption = LangKey{"MenuTools", "RideEvidence"},
         .flags = NeedsVehicle | CzechOnly,
         .enabled = DatabaseConnected,
         .run = mmDokladyJizdClick},
        {.name = mmNakladyNaCestu,
         .caption = LangKey{"MenuUtilities", "CalcTripCosts"},
         .icon = 37,
         .flags = NeedsVehicle,
         .enabled = DatabaseConnected,
         .run = mmNakladyNaCestuClick},
    };
    // The restore step runs in the Showing sequence under the name TripBookStep.
    table.firstShow = {
        {FirstShow::Sequence::Showing, TripBookStep, RestoreTripBookAtStart},
    };
    return table;
}

void registerCommands()
{
    Commands::registerTable(commandTable());
}

} // namespace Trips
