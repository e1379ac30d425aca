#include "core/Commands.h"

#include <algorithm>

#include <QHash>

namespace Commands
{

namespace
{

struct Command {
    std::function<void()> run;
    Rule isEnabled;
};

QHash<QString, Command>& table()
{
    static QHash<QString, Command> commands;
    return commands;
}

} // namespace

Rule All(std::initializer_list<Rule> rules)
{
    return [list = QList<Rule>(rules)] {
        return std::all_of(list.begin(), list.end(), [](const Rule& rule) { return !rule || rule(); });
    };
}

void registerCommand(const QString& name, std::function<void()> run, Rule isEnabled)
{
    table().insert(name, Command{std::move(run), std::move(isEnabled)});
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
    return !it->isEnabled || it->isEnabled();
}

bool run(const QString& name)
{
    if (!enabled(name))
        return false;
    // A copy: the command may register or clear commands while it runs.
    const std::function<void()> command = table().value(name).run;
    command();
    return true;
}

QStringList registeredNames()
{
    QStringList names = table().keys();
    names.sort();
    return names;
}

void clearForTesting()
{
    table().clear();
}

} // namespace Commands
