#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "core/CommandNames.h"

// Windows of one subsystem that another opens (the vehicle management from the no-vehicle
// notice, the office from the main menu, …) are reached by name, so a subsystem does not
// include another's windows. Each subsystem registers its commands once at start, from the one
// registration file of the program, under the object name of the menu item that runs it (the
// names are in CommandNames.h). A command nobody registered is unavailable: its menu item, tool
// button or link stays visible and disabled.
//
// A command carries an enabled rule. The main window asks every rule again whenever a menu
// opens, the current vehicle changes or the connection changes; a command whose rule says no is
// disabled and cannot be run.
namespace Commands
{

using Rule = std::function<bool()>;

// Combines rules (the ready-made ones are in gui/CommandRules.h).
Rule All(std::initializer_list<Rule> rules);

// Registers (or replaces) a command. An empty rule means "always enabled".
void registerCommand(const QString& name, std::function<void()> run, Rule isEnabled = {});
// Registered at all.
bool available(const QString& name);
// Registered and its rule allows it now.
bool enabled(const QString& name);
// Runs the command when it is enabled; false when it is not.
bool run(const QString& name);
// Every registered name, sorted.
QStringList registeredNames();
void clearForTesting();

} // namespace Commands
