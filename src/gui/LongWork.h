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
//   an error that leaves them by an exception rolls them back.
// - The work reports progress (LongOperation::progress) and calls LongOperation::step() between
//   rows or parts; the Cancel of the progress, or the end of the program, makes that step throw,
//   and the work removes what it began to write on its way out (WholeFileSave does so for files).
// - After a short delay (none for quick work) a progress window shows the text, the share done and
//   Cancel. The program is modal meanwhile: user input reaches only the progress window and boxes
//   the work asks, and the window the work belongs to is disabled while the progress shows.
// - The work must not touch widgets: it gets values and returns values. Boxes it shows (through
//   MessageBoxes) are shown on the window thread while it waits for the answer.
namespace LongWork
{

enum class Attach {
    Database, // the work reads or writes the program's database
    None,     // files and engine services only: Database::main() is a closed one there
};

// Runs `work` for `owner` (the window it belongs to; none for the main window) with `text` as the
// first text of its progress, and returns when it has ended. True when it ran to its end, false
// when it was stopped (Cancel, the end of the program). What the work threw, it throws again here
// on the window thread. Called from inside running work, it runs `work` there at once.
bool run(QWidget* owner, const QString& text, const std::function<void()>& work,
         Attach attach = Attach::Database);

// run() for work that stores: `store` runs in one transaction of the work's own attachment,
// committed unless the work was stopped meanwhile (a stop up to the commit stores nothing).
bool runInTransaction(QWidget* owner, const QString& text, const std::function<void(Database&)>& store);

// For tests: how long quick work runs before the progress window shows (milliseconds).
void setShowDelayForTesting(int milliseconds);
// The delay work gets in the program.
constexpr int kShowDelayMilliseconds = 400;

} // namespace LongWork
