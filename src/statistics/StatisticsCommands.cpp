#include "statistics/StatisticsCommands.h"

#include "core/CommandNames.h"
#include "core/Commands.h"
#include "gui/CommandRules.h"
#include "statistics/TfmStatistiky.h"

namespace Statistics
{

void registerCommands()
{
    using namespace Commands;
    // The main menu refuses it without a vehicle (the no-vehicle notice) before it runs.
    registerCommand(
        mmStatistiky, [] { ShowStatistics(TfmStatistiky::StartPage::Statistics); }, DatabaseConnected);
    registerCommand(
        mmPorovnaniVozidel, [] { ShowStatistics(TfmStatistiky::StartPage::VehicleComparison); },
        DatabaseConnected);
    registerCommand(
        mmPorovnaniRidicu, [] { ShowStatistics(TfmStatistiky::StartPage::DriverComparison); },
        DatabaseConnected);
}

} // namespace Statistics
