#include "core/Commands.h"

#include <QHash>

namespace Commands {

namespace {
QHash<QString, std::function<void()>>& table()
{
    static QHash<QString, std::function<void()>> commands;
    return commands;
}
} // namespace

void registerCommand(const QString& name, std::function<void()> run)
{
    table().insert(name, std::move(run));
}

bool available(const QString& name)
{
    return table().contains(name);
}

bool run(const QString& name)
{
    const auto it = table().constFind(name);
    if (it == table().constEnd())
        return false;
    it.value()();
    return true;
}

void clearForTesting()
{
    table().clear();
}

} // namespace Commands
