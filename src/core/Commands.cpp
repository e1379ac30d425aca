/*
 * Keeps the process-wide command table as a function-local hash keyed by name, together with one
 * vehicle guard. Tables and single commands go in, and menus query available and enabled. run
 * checks the command's rule, then the guard, and only then calls the command.
 */
#include "core/Commands.h"

#include <algorithm>
#include <stdexcept>

#include <QHash>
#include <QSet>

namespace Commands
{

namespace
{

QHash<QString, Command>& table()
{
    static QHash<QString, Command> commands;
    return commands;
}

Rule& vehicleGuard()
{
    static Rule guard;
    return guard;
}

} // namespace

Rule All(std::initializer_list<Rule> rules)
{
    return [list = QList<Rule>(rules)] {
        // An empty rule counts as allowing, and an empty list allows.
        return std::all_of(list.begin(), list.end(), [](const Rule& rule) { return !rule || rule(); });
    };
}

void registerTable(const Table& commands)
{
    QSet<QString> names;
    // Every name is checked before anything is inserted, so a throw leaves the table as it was.
    for (const Command& command : commands.commands) {
        if (table().contains(command.name) || names.contains(command.name))
            throw std::logic_error("the command \"" + command.name.toStdString() + "\" is registered twice");
        names.insert(command.name);
    }
    for (const Command& command : commands.commands)
        table().insert(command.name, command);
    for (const FirstShow::Step& step : commands.firstShow)
        FirstShow::setStep(step);
}

void registerCommand(const QString& name, std::function<void()> run, Rule isEnabled)
{
    Command command;
    command.name = name;
    command.enabled = std::move(isEnabled);
    command.run = std::move(run);
    // insert replaces any command of that name; there is no duplicate check here.
    table().insert(name, command);
}

void unregisterCommand(const QString& name)
{
    table().remove(name);
}

Command registered(const QString& name)
{
    return table().value(name);
}

bool available(const QString& name)
{
    return table().contains(name);
}

bool enabled(const QString& name)
{
    const auto it = table().constFind(name);
    if (it == table().constEnd())
        return false;
    return !it->enabled || it->enabled();
}

bool run(const QString& name)
{
    if (!enabled(name))
        return false;
    // Copies: the command may register or clear commands while it runs.
    const Command command = table().value(name);
    const Rule guard = vehicleGuard();
    // When the guard says no, the call ends as handled: it returns true and nothing runs.
    if ((command.flags & NeedsVehicle) && guard && !guard())
        return true;
    command.run();
    return true;
}

void setVehicleGuard(Rule guard)
{
    vehicleGuard() = std::move(guard);
}

QStringList registeredNames()
{
    QStringList names = table().keys();
    // keys() comes back in hash order; sorting gives a stable list.
    names.sort();
    return names;
}

void clearForTesting()
{
    table().clear();
}

} // namespace Commands
