/*
 * Runs each window action through Trying, which maps the action's boolean to Done or Stopped and
 * any std::exception to Failed with the error kept. Reporting shows that failure under the key the
 * caller derives from the error. Running turns a void action into that boolean: as long work it
 * takes LongWork::run's answer, otherwise it runs at once under WindowActionBound and counts as
 * done.
 */
#include "gui/Acting.h"

#include <exception>

#include <QDebug>

#include "core/Errors.h"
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
    // The watch on the main database is set up only on the window thread and lives as long as this
    // object, so the action must run within the object's scope.
    WindowActionBound()
    {
        if (OnWindowThread())
            m_watch.emplace(Database::main());
    }

private:
    std::optional<Database::LockWaitWatch> m_watch;
};

Tried Trying(const std::function<bool()>& action)
{
    try {
        // Only errors derived from std::exception become Failed; false from the action means a
        // stop, which shows nothing.
        return {action() ? Outcome::Done : Outcome::Stopped, {}};
    } catch (const std::exception&) {
        return {Outcome::Failed, Failure(std::current_exception())};
    }
}

Outcome Reporting(const std::function<QString(const std::exception&)>& operationKey,
                  const std::function<bool()>& action)
{
    const Tried tried = Trying(action);
    if (tried.failure)
        tried.failure.tell(operationKey(tried.failure.error()));
    return tried.outcome;
}

std::function<bool()> Running(const std::function<void()>& action, const std::optional<AsLongWork>& longWork)
{
    // Captures by reference: the returned function must be called while the caller's action and
    // longWork still live, as every caller here does at once.
    return [&action, &longWork] {
        if (longWork)
            return LongWork::run(longWork->owner, longWork->text, action, longWork->attach);
        const WindowActionBound bounded;
        action();
        return true;
    };
}

} // namespace

Ran Run(const QString& operationKey, const std::function<void()>& action,
        const std::optional<AsLongWork>& longWork)
{
    return Run([&operationKey] { return operationKey; }, action, longWork);
}

Ran Run(const std::function<QString()>& operationKey, const std::function<void()>& action,
        const std::optional<AsLongWork>& longWork)
{
    // This key ignores the error, so both simpler overloads end in the overload that asks with it.
    return Run([&operationKey](const std::exception&) { return operationKey(); }, action, longWork);
}

Ran Run(const std::function<QString(const std::exception&)>& operationKey,
        const std::function<void()>& action, const std::optional<AsLongWork>& longWork)
{
    return {Reporting(operationKey, Running(action, longWork))};
}

Failure::Failure(std::exception_ptr error) : m_error(std::move(error)) {}

void Failure::tell(const QString& operationKey) const
{
    if (m_error)
        ShowStandardError(operationKey, error());
}

void Failure::tell(const QString& operationKey, const QString& caption) const
{
    if (m_error)
        ShowErrorCaptioned(caption, StandardErrorText(operationKey, error()));
}

const std::exception& Failure::error() const
{
    // Rethrowing an empty exception_ptr is undefined.
    static const std::exception none;
    if (!m_error)
        return none;
    // The exception_ptr keeps the object that was thrown; rethrowing it is the one way to reach it.
    try {
        std::rethrow_exception(m_error);
    } catch (const std::exception& e) {
        return e;
    }
}

QString Failure::message() const
{
    if (!m_error)
        return {};
    const std::exception& e = error();
    // The program's own errors carry a QString message; any other exception's what() is read as
    // UTF-8.
    if (const auto* own = dynamic_cast<const VozlogError*>(&e))
        return own->message();
    return QString::fromUtf8(e.what());
}

Tried Try(const std::function<void()>& action, const std::optional<AsLongWork>& longWork)
{
    return Trying(Running(action, longWork));
}

bool Quietly(const QString& operationKey, const std::function<void()>& action)
{
    const Tried tried = Trying(Running(action, std::nullopt));
    // A failure goes only to the log, with no box; a stop also gives false.
    if (tried.failure)
        qWarning().noquote() << StandardErrorText(operationKey, tried.failure.error());
    return tried.outcome == Outcome::Done;
}

bool InTransaction(const QString& operationKey, const std::function<void(Database&)>& action,
                   const std::optional<AsLongWork>& longWork)
{
    return Reporting([&operationKey](const std::exception&) { return operationKey; },
                     [&] {
                         if (longWork)
                             return LongWork::runInTransaction(longWork->owner, longWork->text, action);
                         Database& db = Database::main();
                         // Made before the transaction, so it is destroyed after it and covers the
                         // commit too; when action throws, tx is never committed and the error
                         // reaches Reporting.
                         const WindowActionBound bounded;
                         Transaction tx(db);
                         action(db);
                         tx.commit();
                         return true;
                     }) == Outcome::Done;
}

} // namespace Acting
