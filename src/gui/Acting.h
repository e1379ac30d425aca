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

// What Run gives: true when the action ran to its end, for the caller that goes on only then; its
// outcome for one that does more after a stop than after a failure.
struct Ran {
    Outcome outcome = Outcome::Done;
    // Implicit, so that a caller keeps it as the plain answer it mostly is (`bool saved = Run(...)`).
    operator bool() const { return outcome == Outcome::Done; }
};

// Runs `action`. True when it ran to its end; false after a failure (shown) or a stop (nothing to
// tell then).
Ran Run(const QString& operationKey, const std::function<void()>& action,
        const std::optional<AsLongWork>& longWork = std::nullopt);
// Run for an action whose failure names the operation by the step it had reached: asked for the
// operation after the failure.
Ran Run(const std::function<QString()>& operationKey, const std::function<void()>& action,
        const std::optional<AsLongWork>& longWork = std::nullopt);
// Run for an action whose failure names the operation by the error itself (reading the database
// against writing a file): asked with the error.
Ran Run(const std::function<QString(const std::exception&)>& operationKey,
        const std::function<void()>& action, const std::optional<AsLongWork>& longWork = std::nullopt);

// A failure that the window tells itself: after what must come first whatever became of the action
// (connecting the database again, emptying a list, telling what the work did before it failed), or
// in words of its own (a text naming the file, another kind of box). The window tells it once,
// through one of these or with its message.
//
// An empty Failure (nothing failed) tells nothing and has an empty message.
class Failure
{
public:
    Failure() = default;
    // A failure a lower layer caught and handed on.
    explicit Failure(std::exception_ptr error);

    explicit operator bool() const { return bool(m_error); }
    // Shows it as the standard error of the operation, as Run does.
    void tell(const QString& operationKey) const;
    // Shows the standard error text of the operation in the error box under the caller's caption.
    void tell(const QString& operationKey, const QString& caption) const;
    // The error itself, for a window that tells one kind of it apart (of an empty Failure, an error
    // that is none of the program's kinds).
    const std::exception& error() const;
    // The error's own message (the program's errors' message, another error's text).
    QString message() const;

private:
    std::exception_ptr m_error;
};

// What became of an action run by Try.
struct Tried {
    Outcome outcome = Outcome::Done;
    Failure failure; // set when it failed: not shown yet
};

// Runs `action` as Run does, but hands a failure back untold (Outcome::Failed with its failure).
Tried Try(const std::function<void()>& action, const std::optional<AsLongWork>& longWork = std::nullopt);

// Runs `action` whose failure must show no box: a step the user did not ask for and can do without
// (a folder prepared for a file dialog that lets the user pick another). A failure goes to the
// program's log as the standard error text of the operation; false then.
bool Quietly(const QString& operationKey, const std::function<void()>& action);

// Run for an action on the database: it runs in one transaction, committed at its end, of the
// program's database, or of the long work's own attachment; a failure or a stop before the commit
// rolls back all it did. Its writes wait for a record another user holds at most
// Database::kLockTimeoutSeconds, as long work and on the window thread alike (there a watcher
// breaks the wait off, since the window thread cannot); an action that may wait longer on a
// server is given long work, so that its progress and Cancel show.
bool InTransaction(const QString& operationKey, const std::function<void(Database&)>& action,
                   const std::optional<AsLongWork>& longWork = std::nullopt);

} // namespace Acting
