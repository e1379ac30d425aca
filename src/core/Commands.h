#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "core/FirstShowSteps.h"
#include "core/TextAid.h"

// Every subsystem enters the program through one table: its commands (the name, which is the
// object name of the menu item that runs it, the caption, picture, shortcut, enabled rule and
// flags) and its steps of the main window's first showing. Its registerCommands() registers that
// table at start; the program builds its menus and tool bars from the same tables. A subsystem
// names its commands once, in its own header; a window of one subsystem that another opens is
// reached by that name, so the subsystems do not include each other's windows.
//
// A command nobody registered is unavailable: its menu item, tool button or link stays visible
// and disabled. The main window asks every enabled rule again whenever a menu opens, the current
// vehicle changes or the connection changes; a command whose rule says no is disabled and cannot
// be run.
namespace Commands
{

using Rule = std::function<bool()>;

// Combines rules (the ready-made ones are in gui/CommandRules.h).
Rule All(std::initializer_list<Rule> rules);

enum Flag {
    // Works on the chosen vehicle: run without one, it gives the no-vehicle notice instead and
    // stays enabled so that the user learns why nothing happens.
    NeedsVehicle = 1 << 0,
    CzechOnly = 1 << 1, // its menu items are shown only with a language that has the Czech lists
    Hidden = 1 << 2,    // its menu items are not shown
};

struct Command {
    QString name{};
    LangKey caption{nullptr, nullptr};  // {nullptr, nullptr} when the caption is fixed
    const char* fixedCaption = nullptr; // UTF-8, or nullptr
    int icon = -1;                      // image number, or -1
    const char* shortcut = nullptr;     // portable key text, or nullptr
    int flags = 0;
    Rule enabled{}; // empty: always enabled
    std::function<void()> run{};
};

// One subsystem's table.
struct Table {
    QList<Command> commands{};
    QList<FirstShow::Step> firstShow{};
};

// Registers every command of the table and puts its first-showing steps in their places. A name
// that is registered already, or twice in the table, is a programming error (two menu items
// would run one command): it throws std::logic_error naming the command, and nothing of the
// table is registered. Whoever registers a table again unregisters its commands first.
void registerTable(const Table& table);
// Registers one command without caption or flags, replacing one of that name: tests script a
// command's run this way. An empty rule means "always enabled".
void registerCommand(const QString& name, std::function<void()> run, Rule isEnabled = {});
void unregisterCommand(const QString& name);
// The registered command of that name; an empty one (no name) when there is none.
Command registered(const QString& name);
// Registered at all.
bool available(const QString& name);
// Registered and its rule allows it now.
bool enabled(const QString& name);
// Runs the command when it is enabled; false when it is not. A command that needs a vehicle asks
// the vehicle guard first, which answers a missing vehicle with its notice: the command has then
// been handled without running.
bool run(const QString& name);
// What NeedsVehicle asks; true lets the command run. Installed once a main window exists;
// without a guard every command runs.
void setVehicleGuard(Rule guard);
// Every registered name, sorted.
QStringList registeredNames();
// Forgets the commands (not the vehicle guard).
void clearForTesting();

// Commands that one part of the program runs and another provides, so neither includes the
// other: the vehicle management (from the no-vehicle notice and the maintenance templates) and
// the settings window on its localisation page (after a currency conversion; no menu item runs
// it).
inline const QString VehicleManagement = QStringLiteral("mmSpravaVozidel");
inline const QString SettingsLocalization = QStringLiteral("SettingsLocalization");

} // namespace Commands
