#include "gui/Acting.h"

#include <exception>

#include "gui/LongWork.h"
#include "gui/MessageBoxes.h"
#include "store/Database.h"

namespace Acting
{

namespace
{

bool Reporting(const std::function<QString()>& operationKey, const std::function<bool()>& action)
{
    try {
        return action();
    } catch (const std::exception& e) {
        ShowStandardError(operationKey(), e);
        return false;
    }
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
    return Reporting(operationKey, [&] {
        if (longWork)
            return LongWork::run(longWork->owner, longWork->text, action);
        action();
        return true;
    });
}

bool InTransaction(const QString& operationKey, const std::function<void(Database&)>& action,
                   const std::optional<AsLongWork>& longWork)
{
    return Reporting([&operationKey] { return operationKey; },
                     [&] {
                         if (longWork)
                             return LongWork::runInTransaction(longWork->owner, longWork->text, action);
                         Database& db = Database::main();
                         Transaction tx(db);
                         action(db);
                         tx.commit();
                         return true;
                     });
}

} // namespace Acting
