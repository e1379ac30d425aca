#pragma once

#include <functional>

#include <QString>
#include <QStringList>

// What the main window does when it is first shown, as named places. Two sequences: the steps of
// the showing itself, and the checks one of those steps runs for each vehicle in turn with that
// vehicle selected. The program sets the order of the places of each sequence; the main window
// fills its own places and each subsystem's table fills the places of its steps. The steps run in
// that order, each at most once per start; a place nobody filled is passed over and
// missingSteps() says which, and a step whose place the order does not name runs after the
// ordered ones and unplacedSteps() says which, so none is left out or misplaced unnoticed.
namespace FirstShow
{

enum class Sequence {
    Showing,     // the first showing's steps
    EachVehicle, // the checks run for every vehicle in turn
};

struct Step {
    Sequence sequence = Sequence::Showing;
    QString place{};
    std::function<void()> run{}; // empty: the place is emptied
};

void setOrder(const QStringList& steps, const QStringList& vehicleChecks);
void setStep(const Step& step);
void setStep(const QString& place, std::function<void()> run);
void setVehicleCheck(const QString& place, std::function<void()> run);
bool hasVehicleChecks();

// Runs the filled places in order.
void runAll();
// Runs the vehicle checks of the current vehicle, in order.
void runVehicleChecks();
// The places of the order that nobody filled, in order.
QStringList missingSteps();
QStringList missingVehicleChecks();
// The filled places that the order does not name, in the order they were filled.
QStringList unplacedSteps();
QStringList unplacedVehicleChecks();
// Empties every place and forgets the order.
void clear();

} // namespace FirstShow
