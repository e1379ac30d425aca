#pragma once

#include <QString>

#include "core/Commands.h"

// How the trip book enters the program: its commands and its step of the main window's first
// showing.
namespace Commands
{
inline const QString mmNovaJizda = QStringLiteral("mmNovaJizda");
inline const QString mmKnihaJizd = QStringLiteral("mmKnihaJizd");
inline const QString mmDokladyJizd = QStringLiteral("mmDokladyJizd");
inline const QString mmNakladyNaCestu = QStringLiteral("mmNakladyNaCestu");
} // namespace Commands

namespace Trips
{

// The first-showing step that places the trip book and shows it again.
inline const QString TripBookStep = QStringLiteral("TripBookWindow");

// mmKnihaJizd (the menu item and its tool button), mmNovaJizda (also pmNovaJizda), mmDokladyJizd,
// mmNakladyNaCestu and the start-up step.
Commands::Table commandTable();
void registerCommands();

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
