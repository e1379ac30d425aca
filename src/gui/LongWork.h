#pragma once

#include <functional>

class Database;
class QString;
class QWidget;

// The one way to run long work (exports, imports, statistics, backups, restores, conversions):
// the work runs on a worker thread while the window thread goes on with its event loop (windows
// redraw, timers fire, a request to end the program is read).
//
// - With Attach::Database the worker has an attachment of its own to the program's database,
//   which Database::main() gives on that thread: the work's transactions run there, and a stop or
//   an error that leaves them by an exception rolls them back. The worker and its attachment stay
//   for the next work while the engine answers on it, so that work does not attach anew and
//   prepare its statements on a cold attachment each time; after a stop or an error, before the
//   program's connection closes and at the program's end the attachment closes.
// - The work reports progress (LongOperation::progress) and calls LongOperation::step() between
//   rows or parts; the Cancel of the progress, or the end of the program, makes that step throw,
//   and the work removes what it began to write on its way out (WholeFileSave does so for files).
//   A statement that runs on the worker's attachment then is broken off on the engine and throws
//   the same stop, so that one long statement does not hold the stop up; so does every call on
//   the attachment that returns after the stop, and the commit refuses once the work is to stop.
//   A stop that comes at any moment before the commit begins therefore stores nothing; one that
//   comes while the commit runs waits for it, and a work whose commit of written data returned is
//   done, not stopped.
// - The engine undoes a statement it breaks off before it returns, which takes as long as the
//   statement had run; a server that does not answer holds the statement up for good. Once the
//   work is to stop and its worker still waits in a statement after kStopGraceMilliseconds, the
//   window goes on without it: run() returns as stopped, and the worker finishes on its own
//   attachment, which closes after it (the program's connection waits for it before it closes,
//   unless the program ends). Nothing of the work's own code runs after that call.
// - Engine services that hand their data to this side (a server's backup fetched into a file of
//   the program) stop between their parts; those that write on the engine's side (a local
//   rebuild, a restore) go on to their end, and the stop follows them.
// - A stopped work tells nothing: the notices it kept are dropped, and the main window shows one
//   line that nothing was changed; a work that made something it keeps even when stopped (the
//   backup before a conversion) names it in that line (backupKeptAfterStop).
// - Writing statements of work that stores a user's change (runInTransaction) wait at most
//   Database::kLockTimeoutSeconds for a record another user holds; the conflict is then thrown as
//   an error that names the record.
// - The work must not touch widgets: it gets values and returns values.
//
// What the user sees and does meanwhile, and what the work may tell or ask, follows one rule, so
// that whatever is shown can always be used and nothing is waited on in vain:
// - Quick work shows nothing. Input that arrives meanwhile is held by the program's input rule
//   (gui/HeldInput.h) and handed over, in its order, once the work has returned and its caller has
//   gone on: keys typed ahead reach a box of the work's end, a click waits until it is answered.
// - Work that lasts longer than a short delay shows a progress window with its text, the share
//   done and Cancel. The program is modal then: the progress window takes the input, and the
//   controls of the window the work belongs to are disabled.
// - What the work only tells (a notice, a warning, an error: the message boxes called on the
//   worker) never holds it up: it is shown by the window after the work has returned, in the
//   order told, before an error the work threw is thrown again.
// - A question the work must ask (ShowQuestion, AskYesNo on the worker) is shown at once and the
//   work waits for its answer. It stands above the progress window (it is the progress window's
//   while that shows), and the progress does not appear while it is open. When the work is to
//   stop meanwhile (the end of the program, a termination signal), the question is closed as
//   unanswered and the work ends at the question, as at a step.
namespace LongWork
{

enum class Attach {
    Database, // the work reads or writes the program's database
    None,     // files and engine services only: Database::main() is a closed one there
};

enum class LockWaits {
    Unbounded, // a statement waits for a record another user holds until the work is stopped
    Bounded,   // a writing statement waits at most Database::kLockTimeoutSeconds, then fails
};

// Runs `work` for `owner` (the window it belongs to; none for the main window) with `text` as the
// first text of its progress, and returns when it has ended. True when it ran to its end, false
// when it was stopped (Cancel, the end of the program). What the work threw, it throws again here
// on the window thread. Called from inside running work, it runs `work` there at once.
bool run(QWidget* owner, const QString& text, const std::function<void()>& work,
         Attach attach = Attach::Database, LockWaits lockWaits = LockWaits::Unbounded);

// run() for work that stores: `store` runs in one transaction of the work's own attachment,
// committed unless the work was stopped meanwhile (a stop up to the commit stores nothing).
bool runInTransaction(QWidget* owner, const QString& text, const std::function<void(Database&)>& store,
                      LockWaits lockWaits = LockWaits::Bounded);

// Gets the worker of long work ready, in the background, for work on the program's database: the
// worker started and attached with the parameters of the program's connection, so that the next
// work neither starts a thread nor attaches (on a large database the attachment alone takes a
// noticeable share of a quick save). A window whose work is likely to follow soon (an edit dialog
// that saves as long work, as it shows) calls it; a failure to attach is left for the work to meet.
// `warmUp`, when given, then runs there, in a transaction that stores nothing: reads of the tables
// the work will use, so that the engine has their descriptions at hand on the new attachment (it
// must take values only, and its failure is ignored). Window thread only; nothing happens without
// an open connection or while work runs.
void prepareWorker(const std::function<void(Database&)>& warmUp = {});

// A notice of the work, from whatever thread: on the window thread it is shown at once; from
// running work on its worker it is kept and shown by the window thread after the work returns.
// Elsewhere (a worker of no long work) the caller waits while the window thread shows it.
void tell(std::function<void()> show);

// From running work on its worker, once it has made a backup copy before its changes, which stays
// when the work is stopped: the main window's line after a stop names that file
// ("WorkStoppedBackupKept") instead of saying only that nothing was changed. Elsewhere, or for
// no file, nothing.
void backupKeptAfterStop(const QString& backupFile);

// A question of the work, from whatever thread; `show` shows it modally and gives the answer. On
// the worker of running work it is shown by the rule above; a stop of the work while it is open,
// or before it is asked, throws LongOperation::Cancelled instead of an answer.
int ask(const std::function<int()>& show);

// Whether a worker the window went on without after a stop has not ended yet (the engine still
// undoes its statement, or a server does not answer): the program's end does not wait for it.
bool workersLeft();

// For tests: how long quick work runs before the progress window shows (milliseconds).
void setShowDelayForTesting(int milliseconds);
// The delay work gets in the program.
constexpr int kShowDelayMilliseconds = 400;
// How long the window waits after a stop for the worker to end before it goes on without it (see
// above).
constexpr int kStopGraceMilliseconds = 500;

} // namespace LongWork
