#pragma once

#include <exception>
#include <functional>
#include <optional>

#include <QString>

#include "gui/LongWork.h"

class Database;
class QWidget;

// The one way a window acts for the user: what it runs, in which transaction, on which thread, and
// how a failure is shown. A window calls one of these instead of catching errors itself:
// - an error the action throws (the database's, a file's, any error of the program) is shown as the
//   standard error of the operation the window names ("CantSaveData", "CantObtainData", ...), and
//   the caller learns that the action did not happen;
// - a change of several records runs in one transaction, so that a failure half way leaves none of
//   them changed;
// - work that may take long runs as long work of the window (gui/LongWork): a stop (Cancel, the end
//   of the program) leaves the transaction uncommitted and tells nothing but the main window's
//   line that nothing was changed;
// - a write that may wait for a record another user of a database on a server holds runs as long
//   work too (its progress and Cancel show, the end of the program is not held up), and a record
//   that stays locked for Database::kLockTimeoutSeconds fails the write with an error naming it,
//   on the window thread as in long work.
namespace Acting
{

// Run the action as long work of `owner` (the window it belongs to; none for the main window), with
// `text` as the first text of its progress. The action must then take and give values only, no
// widget. Work that reads no database (a file, a printer) attaches none.
struct AsLongWork {
    QWidget* owner = nullptr;
    QString text;
    LongWork::Attach attach = LongWork::Attach::Database;
};

// What became of an action, for a caller that does more after a stop than after a failure.
enum class Outcome {
    Done,   // it ran to its end
    Failed, // its failure was shown
    Stopped // its long work was stopped; nothing was shown
};

// Runs `action`. True when it ran to its end; false after a failure (shown) or a stop (nothing to
// tell then).
bool Run(const QString& operationKey, const std::function<void()>& action,
         const std::optional<AsLongWork>& longWork = std::nullopt);
// Run for an action whose failure names the operation by the step it had reached: asked for the
// operation after the failure.
bool Run(const std::function<QString()>& operationKey, const std::function<void()>& action,
         const std::optional<AsLongWork>& longWork = std::nullopt);
// Run for an action whose failure names the operation by the error itself (reading the database
// against writing a file): asked with the error.
bool Run(const std::function<QString(const std::exception&)>& operationKey,
         const std::function<void()>& action, const std::optional<AsLongWork>& longWork = std::nullopt);
// Run as long work, telling a stop apart from a failure.
Outcome Attempt(const QString& operationKey, const std::function<void()>& action, const AsLongWork& longWork);

// Run for an action on the database: it runs in one transaction, committed at its end, of the
// program's database, or of the long work's own attachment; a failure or a stop before the commit
// rolls back all it did. Its writes wait for a record another user holds at most
// Database::kLockTimeoutSeconds, as long work and on the window thread alike (there a watcher
// breaks the wait off, since the window thread cannot); an action that may wait longer on a
// server is given long work, so that its progress and Cancel show.
bool InTransaction(const QString& operationKey, const std::function<void(Database&)>& action,
                   const std::optional<AsLongWork>& longWork = std::nullopt);

} // namespace Acting
