#include "app/ProgramEnd.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "core/LongOperation.h"
#include "core/TerminationSignals.h"
#include "store/Database.h"

namespace ProgramEnd
{

namespace
{

QPointer<QWidget> g_window;
bool g_requested = false;
bool g_bounded = false;
std::atomic<bool> g_boundRuns{false};
bool g_finished = false;
// The windows shown modally when the running operation began: it runs inside one of them (an
// import window), so they wait for its end. A box shown modally since is one the operation waits
// on: it is answered as cancelled, else the operation could never stop.
QList<QPointer<QWidget>> g_modalsBeforeOperation;

void noteModalsBeforeOperation()
{
    g_modalsBeforeOperation.clear();
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->isModal())
            g_modalsBeforeOperation << widget;
}

void finish()
{
    const auto again = [] { QTimer::singleShot(50, qApp, [] { finish(); }); };
    // No clean-up inside running work: its stop was asked for, and its own steps unwind it.
    if (LongOperation::running()) {
        LongOperation::requestStop();
        again();
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !g_modalsBeforeOperation.contains(modal))
            modal->close();
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // The next round is due before the close: a window may show a box as it closes (one that
        // reloads the main window's lists), and only that round ends the box's event loop.
        again();
        modal->close();
        return;
    }
    if (!g_window)
        return;
    if (!g_window->isVisible()) {
        again();
        return;
    }
    g_window->close();
    g_finished = true;
    QCoreApplication::quit();
}

// From now on the process lives at most kEndSeconds.
void startTheBound()
{
    if (!g_bounded || g_boundRuns.exchange(true))
        return;
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(kEndSeconds));
        std::fflush(nullptr);
        ::_exit(0);
    }).detach();
}

} // namespace

void boundTheEnd()
{
    g_bounded = true;
    // Heard apart from the window thread, which may be held up (a statement that waits for a
    // server): the bound runs from the signal on, whatever that thread does.
    TerminationSignals::whenReceivedElsewhere([](int) { startTheBound(); });
}

void ending()
{
    startTheBound();
}

void setWindow(QWidget* window)
{
    g_window = window;
    LongOperation::setBeginObserver(noteModalsBeforeOperation);
}

void request()
{
    if (g_requested)
        return;
    g_requested = true;
    startTheBound();
    if (g_bounded)
        Database::stopWaitingForClosingAttachments();
    // The operation learns of it at its next step, whatever the queue holds before.
    LongOperation::requestStop();
    QMetaObject::invokeMethod(
        qApp, [] { finish(); }, Qt::QueuedConnection);
}

bool requested()
{
    return g_requested;
}

bool finished()
{
    return g_finished;
}

void resetForTesting()
{
    TerminationSignals::resetForTesting();
    g_requested = false;
    g_finished = false;
    g_window = nullptr;
}

} // namespace ProgramEnd
