#pragma once

// How the trip book enters the program: the Trip book command and its place among the main
// window's first-showing steps.
namespace Trips
{

// Registers mmKnihaJizd (the menu item and its tool button), mmNovaJizda (also pmNovaJizda),
// mmDokladyJizd and the start-up step.
void registerTripBookCommands();

// The Trip book command: a visible book is closed (as by the user) and shown again for the main
// window's current vehicle.
void mmKnihaJizdClick();

// The main window's New trip: the trip book's New trip for the main window's vehicle, whether
// the book is shown or not; nothing is reloaded after it.
void mmNovaJizdaClick();

// The start-up step: while the program starts, the book is placed as [oknoJizd] says, pulled
// back on screen, and shown when it was open at the last end and a vehicle exists.
void RestoreTripBookAtStart();

} // namespace Trips
