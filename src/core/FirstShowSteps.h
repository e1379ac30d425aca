#pragma once

#include <functional>

#include <QList>

// What the main window does when it is first shown, as an ordered list of places. The main
// window fills the places that are its own; a subsystem puts its step at its place (the due-items
// check, the trip book window, the saved sort of the list) when it registers at start. The steps
// run in the order of the places below, each at most once per start; a place nobody filled is
// passed over, and missingSteps() says which, so none is left out unnoticed.
namespace FirstShow
{

enum class Step {
    ConsumptionUnit, // the display units from the settings
    VehicleChecks,   // for every vehicle in turn, the vehicle checks below (when the settings ask)
    LastUsedVehicle, // the vehicle used last when asked for, and the list of the vehicle chosen
    TripBookWindow,  // the trip book window placed, and shown when its settings say so
    EndOfStartup,    // the start-up's own checks end here
    DateFilters,     // the month and year filters
    StartupBackup,   // the automatic backup at start
    Captions,        // every caption in the current language
    ControlBar,      // the tool bars as stored
    SavedSort,       // the main list sorted as saved
};
inline constexpr int kStepCount = static_cast<int>(Step::SavedSort) + 1;

// What runs for each vehicle in the VehicleChecks step, in this order, with its vehicle selected.
enum class VehicleCheck {
    QuickConsumption, // the vehicle's odometer and average consumption
    DueItems,         // the maintenance items that are due
};
inline constexpr int kVehicleCheckCount = static_cast<int>(VehicleCheck::DueItems) + 1;

void setStep(Step step, std::function<void()> run);
void setVehicleCheck(VehicleCheck check, std::function<void()> run);
bool hasVehicleChecks();

// Runs the filled places in order.
void runAll();
// Runs the vehicle checks of the current vehicle, in order.
void runVehicleChecks();
// The places nobody filled.
QList<Step> missingSteps();
QList<VehicleCheck> missingVehicleChecks();
void clear();

} // namespace FirstShow
