#include "gui/Acting.h"

#include <exception>

#include "core/WindowThread.h"
#include "gui/LongWork.h"
#include "gui/MessageBoxes.h"
#include "store/Database.h"

namespace Acting
{

namespace
{

// A window's own action on the window thread writes what another user of a database on a server
// may hold: it waits for such a record no longer than long work does, so that the window is held
// up for a few seconds at most and the conflict is told.
class WindowActionBound
{
public:
    WindowActionBound()
    {
        if (OnWindowThread())
            m_watch.emplace(Database::main());
    }

private:
    std::optional<Database::LockWaitWatch> m_watch;
};

Outcome Reporting(const std::function<QString(const std::exception&)>& operationKey,
                  const std::function<bool()>& action)
{
    try {
        return action() ? Outcome::Done : Outcome::Stopped;
    } catch (const std::exception& e) {
        ShowStandardError(operationKey(e), e);
        return Outcome::Failed;
    }
}

std::function<bool()> Running(const std::function<void()>& action, const std::optional<AsLongWork>& longWork)
{
    return [&action, &longWork] {
        if (longWork)
            return LongWork::run(longWork->owner, longWork->text, action, longWork->attach);
        const WindowActionBound bounded;
        action();
        return true;
    };
}

} // namespace

bool Run(const QString& operationKey, const std::function<void()>& action,
         const std::optional<AsLongWork>& longWork)
{
    return Run([&operationKey] { return operationKey; }, action, longWork);
}

bool Run(const std::function<QString()>& operationKey, const std::function<void()>& action,
         const std::optional<AsLongWork>& longWork)
{
    return Run([&operationKey](const std::exception&) { return operationKey(); }, action, longWork);
}

bool Run(const std::function<QString(const std::exception&)>& operationKey,
         const std::function<void()>& action, const std::optional<AsLongWork>& longWork)
{
    return Reporting(operationKey, Running(action, longWork)) == Outcome::Done;
}

Outcome Attempt(const QString& operationKey, const std::function<void()>& action, const AsLongWork& longWork)
{
    const std::optional<AsLongWork> asLongWork = longWork;
    return Reporting([&operationKey](const std::exception&) { return operationKey; },
                     Running(action, asLongWork));
}

bool InTransaction(const QString& operationKey, const std::function<void(Database&)>& action,
                   const std::optional<AsLongWork>& longWork)
{
    return Reporting([&operationKey](const std::exception&) { return operationKey; },
                     [&] {
                         if (longWork)
                             return LongWork::runInTransaction(longWork->owner, longWork->text, action);
                         Database& db = Database::main();
                         const WindowActionBound bounded;
                         Transaction tx(db);
                         action(db);
                         tx.commit();
                         return true;
                     }) == Outcome::Done;
}

} // namespace Acting
