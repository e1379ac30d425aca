#pragma once

#include <functional>

// Long work on the window thread (imports, conversions, restores, the database maintenance): while
// it runs, a request to end the program (a termination signal, closing the main window) does not
// end anything inside it. The request only asks the operation to stop: its next step throws
// OperationCancelled, the operation rolls its transaction back and removes what it began to
// write, and the program ends once the operation has returned.
namespace LongOperation
{

// Thrown by step() once the running operation is to stop. Deliberately no std::exception: the
// error boxes of the operations catch those, and a stop is no error to show. Every place that
// starts an operation catches it (Cancelled()) and returns quietly.
struct Cancelled {
};

// Marks the window thread busy with an operation for its lifetime; operations may nest (an
// import that makes its backup first). When the outermost one ends, a stop that was asked for is
// forgotten: the end of the program that asked for it follows.
class Scope
{
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

// Runs `work` as one operation (inside a Scope). False when it stopped for the end of the
// program (Cancelled came out of it); nothing to tell then.
bool run(const std::function<void()>& work);

// Whether an operation runs now.
bool running();

// Asks the running operation to stop at its next step; nothing without one.
void requestStop();
bool stopRequested();

// One step of the running operation, between rows or parts of its work: the windows repaint and
// a termination signal that arrived is read (user input waits, so no command starts half-way).
// Throws Cancelled when the operation is to stop.
void step();

// The same without the throw, for a step that must run to its end once begun (an engine service
// that cannot be broken off): its caller asks stopRequested() when it is over.
void keepAlive();

// Runs when an operation begins that is not inside another (the program's end notes which windows
// were open before it). An empty function removes it.
void setBeginObserver(std::function<void()> observer);

// For tests: runs at the beginning of every step() and keepAlive() (a test asks for the end of the
// program there, as a signal arriving mid-operation would). An empty function removes it.
void setStepObserverForTesting(std::function<void()> observer);

} // namespace LongOperation
