#include "gui/LongWork.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "core/WindowThread.h"
#include "gui/HeldInput.h"
#include "gui/MainWindowApi.h"
#include "store/Database.h"

namespace LongWork
{

namespace
{

int g_showDelay = kShowDelayMilliseconds;
constexpr int kProgressSteps = 1000;
constexpr int kPollMilliseconds = 100;
// Workers the window went on without that have not ended yet.
std::atomic<int> g_workersLeft{0};

// The progress window: the work's text, the share done (a moving bar while it is unknown) and
// Cancel. Closing it cancels too; it goes when the work has returned.
class ProgressWindow : public QDialog
{
public:
    explicit ProgressWindow(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint)
    {
        setObjectName(QStringLiteral("LongWorkProgress"));
        setWindowTitle(parent ? parent->window()->windowTitle() : QStringLiteral("Vozlog"));
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        m_text = new QLabel(this);
        m_text->setObjectName(QStringLiteral("lblText"));
        m_text->setTextFormat(Qt::PlainText);
        m_text->setWordWrap(true);
        m_text->setMinimumWidth(320);
        layout->addWidget(m_text);
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("pbProgress"));
        m_bar->setRange(0, 0);
        layout->addWidget(m_bar);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        m_cancel = new QPushButton(Preloz("Buttons", "Cancel"), this);
        m_cancel->setObjectName(QStringLiteral("btCancel"));
        m_cancel->setAutoDefault(false);
        buttons->addWidget(m_cancel);
        layout->addLayout(buttons);
        connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
    }

    void update(const QString& text, double share)
    {
        if (!m_stopping && !text.isEmpty() && m_text->text() != text)
            m_text->setText(text);
        if (share < 0) {
            m_bar->setRange(0, 0);
        } else {
            m_bar->setRange(0, kProgressSteps);
            m_bar->setValue(int(share * kProgressSteps));
        }
    }

    void cancel()
    {
        LongOperation::requestStop();
        m_stopping = true;
        m_cancel->setEnabled(false);
        m_text->setText(Preloz("Dialogs", "StoppingWork"));
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        cancel();
    }
    void reject() override { cancel(); }

private:
    QLabel* m_text;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    bool m_stopping = false;
};

class Run;

// What one run's worker shares with the window thread, kept by both: the worker may outlive the
// run's window side when the window went on after a stop (see run()). The attachment and the
// notices are the worker's to set; the rest is read and written under the mutex.
struct WorkerSide {
    std::function<void()> work;
    std::shared_ptr<LongOperation::Run> operation;
    std::optional<ConnectionParams> params;
    bool boundedLockWaits = false;

    std::mutex mutex;
    Database* attachment = nullptr;
    std::vector<std::function<void()>> notices;
    QString keptLine; // what the main window says after a stop (backupKeptAfterStop); empty: the plain line
    std::exception_ptr error;
    bool stopped = false;
    bool attachFailed = false;
    bool finished = false;
    // The window went on without the worker: it ends on its own, tells nothing, and the program's
    // connection waits for its attachment to close (see Database::ClosingAfterHandOver).
    bool abandoned = false;
    std::optional<Database::ClosingAfterHandOver> closing;

    // Window thread only: the run's window side (none once it has returned), the loop waiting for
    // the worker, and what is to be done when an abandoned worker has ended.
    Run* run = nullptr;
    QEventLoop* loop = nullptr;
    std::function<void()> afterAbandonedEnd;
};

// The window thread's side of one run: its progress window, the questions of the work that are
// open, and the notices the work told, which wait for its end.
class Run : public HeldInput::Work
{
public:
    explicit Run(QWidget* owner) : m_side(std::make_shared<WorkerSide>())
    {
        m_side->run = this;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->isModal())
                m_modalsBefore << widget;
        m_window = owner ? owner->window() : nullptr;
        if (!m_window)
            if (MainWindowApi* main = mainWindow())
                m_window = main->widget();
    }

    // Whether user input is kept back (gui/HeldInput): while nothing of the work shows. What shows
    // (the progress, a question, a box) takes its input itself.
    bool holdsInput() const override { return !m_shown && m_openQuestions == 0 && !boxOnTop(); }

    // The delay of the progress is over: it shows as soon as no box stands in its way.
    void progressDue()
    {
        m_due = true;
        showProgressWhenDue();
    }

    ~Run() { m_side->run = nullptr; }

    const std::shared_ptr<WorkerSide>& side() const { return m_side; }

    // Every poll of the window thread: a statement of work that is to stop is broken off, as is a
    // write that waits too long for a record another user holds, the progress is brought up to
    // date, a question still open when the work is to stop is closed, and a progress that waited
    // for a box shows.
    void poll()
    {
        if (LongOperation::stopRequested()) {
            if (!m_stopSeen)
                m_stopSeen = std::chrono::steady_clock::now();
            breakOffStatement();
        } else {
            breakOffOverdueStatement();
        }
        refresh();
        if (m_openQuestions > 0 && LongOperation::stopRequested())
            if (QWidget* box = boxOnTop())
                box->close();
        showProgressWhenDue();
    }

    // Shows a question of the work on the window thread and gives its answer.
    int ask(const std::function<int()>& show)
    {
        ++m_openQuestions;
        HeldInput::workShows();
        // A question is answered with the pointer, not under the busy one of the progress.
        if (m_shown)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
        const auto done = qScopeGuard([this] {
            if (m_shown)
                QApplication::restoreOverrideCursor();
            --m_openQuestions;
        });
        return show();
    }

    // The worker's attachment (WorkerSide::attachment, from `db`'s opening to its closing): a stop
    // breaks off the statement that runs there instead of waiting for its end and the work's next
    // step. Asked at every poll while the stop lasts, since a statement may begin just after a
    // cancel.
    void breakOffStatement()
    {
        const std::lock_guard lock(m_side->mutex);
        if (m_side->attachment)
            m_side->attachment->cancelRunningStatement();
    }

    void breakOffOverdueStatement()
    {
        const std::lock_guard lock(m_side->mutex);
        if (m_side->attachment)
            m_side->attachment->breakOffOverdueStatement();
    }

    // Whether the window may go on without the worker: the work is to stop since the grace, no
    // commit runs (its outcome decides what the work did), and the worker waits in a statement on
    // its attachment, which can end only in the stop (the engine undoes it meanwhile, or a server
    // does not answer). Its work then stores nothing and runs none of its own code any more.
    bool mayGoOnWithoutWorker() const
    {
        if (!m_stopSeen || std::chrono::steady_clock::now() - *m_stopSeen <
                               std::chrono::milliseconds(kStopGraceMilliseconds))
            return false;
        if (LongOperation::committing())
            return false;
        const std::lock_guard lock(m_side->mutex);
        return !m_side->finished && m_side->attachment && m_side->attachment->statementRunning();
    }

    // The notices the work told, in their order; called once the work has returned. A stopped work
    // tells nothing: what it did is undone.
    void showNotices(bool stopped)
    {
        std::vector<std::function<void()>> notices;
        {
            const std::lock_guard lock(m_side->mutex);
            notices.swap(m_side->notices);
        }
        if (stopped)
            return;
        for (const std::function<void()>& show : notices)
            show();
    }

    // Puts the window as it was before the progress showed.
    void endProgress()
    {
        if (!m_shown)
            return;
        QApplication::restoreOverrideCursor();
        for (QWidget* control : std::as_const(m_disabled))
            if (control)
                control->setEnabled(true);
        delete m_progress;
        if (m_focus && m_focus->isEnabled()) {
            m_focus->window()->activateWindow();
            m_focus->setFocus();
        }
    }

private:
    void refresh()
    {
        if (m_progress)
            m_progress->update(LongOperation::progressText(), LongOperation::fraction());
    }

    // A modal window opened since the work began (a question of the work, a box of the window
    // thread): the progress must not cover it, else it could never be answered.
    QWidget* boxOnTop() const
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_progress || m_modalsBefore.contains(modal))
            return nullptr;
        return modal;
    }

    void showProgressWhenDue()
    {
        if (!m_due || m_shown || m_openQuestions > 0 || boxOnTop())
            return;
        m_shown = true;
        m_progress = new ProgressWindow(m_window);
        refresh();
        m_focus = QApplication::focusWidget();
        // The window's controls are disabled, not the window: that would disable the progress
        // over it. Disabling takes the focus from them: it goes back where it was.
        if (m_window)
            for (QWidget* control : m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!control->isWindow() && control->isEnabled()) {
                    control->setEnabled(false);
                    m_disabled << control;
                }
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_progress->show();
        HeldInput::workShows();
    }

    QPointer<QWidget> m_window;
    QList<QPointer<QWidget>> m_modalsBefore;
    // Gone with its window, should that close meanwhile.
    QPointer<ProgressWindow> m_progress;
    QPointer<QWidget> m_focus;
    QList<QPointer<QWidget>> m_disabled;
    bool m_due = false;
    bool m_shown = false;
    int m_openQuestions = 0;
    std::optional<std::chrono::steady_clock::time_point> m_stopSeen;
    std::shared_ptr<WorkerSide> m_side;
};

// The run whose work this thread does; none on every other thread.
thread_local WorkerSide* t_side = nullptr;

// The worker's side. Database::main() there is the worker's own database object `db`, never the
// window thread's connection (a connection belongs to the thread that opened it): attached with
// the program's parameters when the work needs the database, else closed, so that a statement
// throws the "not connected" error instead of touching another thread's connection. An attachment
// kept from the work before with the same parameters serves again while the engine answers on it.
void runOnWorker(WorkerSide& side, Database& db)
{
    t_side = &side;
    const auto leave = qScopeGuard([] { t_side = nullptr; });
    if (!side.params) {
        db.close();
    } else if (!db.isOpen() || db.params() != *side.params || !db.stillAttached()) {
        try {
            db.open(*side.params);
        } catch (const DatabaseError&) {
            const std::lock_guard lock(side.mutex);
            side.attachFailed = true;
            throw;
        }
    }
    struct ThreadDatabase {
        ThreadDatabase(WorkerSide& side, Database& db) : side(side), db(db)
        {
            Database::useOnThisThread(&db);
            db.setBoundedLockWaits(side.boundedLockWaits);
            const std::lock_guard lock(side.mutex);
            side.attachment = &db;
        }
        ~ThreadDatabase()
        {
            {
                const std::lock_guard lock(side.mutex);
                side.attachment = nullptr;
            }
            db.setBoundedLockWaits(false);
            Database::useOnThisThread(nullptr);
        }
        WorkerSide& side;
        Database& db;
    } current(side, db);
    side.work();
}

// What one run's worker does: the work on `db` as a part of the run's operation, then the
// hand-over of its outcome to the window thread, after which it touches nothing of the run's
// window side. The attachment is kept for the next work when `keep` allows and the work ended
// cleanly on it; otherwise it closes after the hand-over, while the window goes on (the program's
// connection waits for it when it closes, see Database::ClosingAfterHandOver). After a stop the
// attachment always goes: a cancel may still be pending in the engine. A worker the window went
// on without (see run()) ends so too and then lets the window thread know.
void doWork(const std::shared_ptr<WorkerSide>& side, Database& db, bool keep)
{
    bool stopped = false;
    std::exception_ptr error;
    {
        const LongOperation::OnThisThread operation(side->operation);
        try {
            runOnWorker(*side, db);
        } catch (const LongOperation::Cancelled&) {
            stopped = true;
        } catch (...) {
            error = std::current_exception();
        }
        keep = keep && side->params && !stopped && !error && !LongOperation::stopRequested() && db.isOpen() &&
               !db.connectionLost() && !db.inTransaction();
    }
    std::optional<Database::ClosingAfterHandOver> closing;
    if (!keep)
        closing.emplace();
    {
        const std::lock_guard lock(side->mutex);
        side->stopped = stopped;
        side->error = error;
        side->finished = true;
    }
    // Queued to the window thread, which owns the loop and what follows an abandoned worker.
    QMetaObject::invokeMethod(
        qApp,
        [side] {
            if (side->loop)
                side->loop->quit();
        },
        Qt::QueuedConnection);
    if (!keep)
        db.close();
    closing.reset();
    std::function<void()> afterEnd;
    {
        const std::lock_guard lock(side->mutex);
        side->closing.reset();
        if (side->abandoned) {
            afterEnd = std::move(side->afterAbandonedEnd);
            --g_workersLeft;
        }
    }
    if (afterEnd)
        QMetaObject::invokeMethod(qApp, afterEnd, Qt::QueuedConnection);
}

// The worker thread that long work runs on, kept with its attachment between runs: the next work
// neither attaches anew nor prepares its statements on a cold attachment. One run at a time; a
// run that begins while it works (from a loop of the window thread inside a run) gets a worker of
// its own. Its attachment closes before the program's connection closes, when a work leaves it
// unfit (a stop, an error, a lost connection), before work that needs no database, and at the
// program's end. Window thread only, but for the work itself.
class ResidentWorker
{
public:
    static ResidentWorker* instance()
    {
        if (!s_instance && QCoreApplication::instance())
            s_instance = new ResidentWorker;
        return s_instance;
    }

    bool busy() const { return m_busy; }

    // Attaches the kept database object with `params` unless it is attached so already, then runs
    // `warmUp` in a transaction rolled back; on the worker, before any work started later.
    void prepare(const ConnectionParams& params, const std::function<void(Database&)>& warmUp)
    {
        QMetaObject::invokeMethod(
            m_context,
            [this, params, warmUp] {
                try {
                    if (!m_db->isOpen() || m_db->params() != params)
                        m_db->open(params);
                    if (warmUp) {
                        const Transaction readOnly(*m_db);
                        warmUp(*m_db);
                    }
                } catch (const std::exception&) {
                    // The work attaches again and tells the failure.
                }
            },
            Qt::QueuedConnection);
    }

    // Runs `job` on the worker with its kept database object; busy until done() is called.
    void start(std::function<void(Database&)> job)
    {
        m_busy = true;
        QMetaObject::invokeMethod(
            m_context, [this, job = std::move(job)] { job(*m_db); }, Qt::QueuedConnection);
    }
    void done()
    {
        m_busy = false;
        if (std::exchange(m_closeAfterWork, false))
            closeAttachment();
    }

    // Closes the kept attachment and returns once it has. While a work runs (the program's
    // connection closed from a loop of the window thread inside the run) it closes once the work
    // has returned instead: the window thread must not wait for a worker that may wait for it.
    void closeAttachment()
    {
        if (!OnWindowThread())
            return;
        if (m_busy) {
            m_closeAfterWork = true;
            return;
        }
        QMetaObject::invokeMethod(
            m_context, [this] { m_db->close(); }, Qt::BlockingQueuedConnection);
    }

private:
    ResidentWorker() : m_thread(new QThread), m_context(new QObject)
    {
        m_thread->setObjectName(QStringLiteral("LongWork"));
        m_context->moveToThread(m_thread);
        m_thread->start();
        // The database object is made, used and destroyed on the worker: its connection is the
        // worker's.
        QMetaObject::invokeMethod(
            m_context, [this] { m_db = std::make_unique<Database>(QStringLiteral("LongWorkKept")); },
            Qt::BlockingQueuedConnection);
        Database::setKeptAttachmentCloser([this] { closeAttachment(); });
        qAddPostRoutine(&ResidentWorker::end);
    }

    // At the program's end: the attachment closes and the worker ends, unless a work still runs
    // (ended from inside a run: that worker is left to the process's end).
    static void end()
    {
        ResidentWorker* worker = std::exchange(s_instance, nullptr);
        if (!worker)
            return;
        Database::setKeptAttachmentCloser({});
        if (worker->m_busy)
            return;
        QMetaObject::invokeMethod(
            worker->m_context, [worker] { worker->m_db.reset(); }, Qt::BlockingQueuedConnection);
        worker->m_thread->quit();
        worker->m_thread->wait();
        delete worker->m_context;
        delete worker->m_thread;
        delete worker;
    }

    static inline ResidentWorker* s_instance = nullptr;
    QThread* m_thread;
    QObject* m_context;
    std::unique_ptr<Database> m_db;
    bool m_busy = false;
    bool m_closeAfterWork = false;
};

// The worker of a run that could not have the resident one: it closes its attachment after the
// hand-over and ends on its own; the next such run and the program's end wait for it. Window
// thread only.
QThread* g_closingWorker = nullptr;

void waitForClosingWorker()
{
    if (!g_closingWorker)
        return;
    g_closingWorker->wait();
    delete g_closingWorker;
    g_closingWorker = nullptr;
}

void keepClosing(QThread* worker)
{
    static const bool waitAtTheEnd = [] {
        qAddPostRoutine(waitForClosingWorker);
        return true;
    }();
    Q_UNUSED(waitAtTheEnd);
    waitForClosingWorker();
    g_closingWorker = worker;
}

// A brief line in the main window after a stop: nothing of the work was kept. A line that names a
// file the work kept stays longer, to be read.
constexpr int kStoppedNoticeMilliseconds = 4000;
constexpr int kKeptNoticeMilliseconds = 8000;

// run() called from inside running work: the work runs there at once.
bool runOnThisWorker(const std::function<void()>& work)
{
    try {
        work();
    } catch (const LongOperation::Cancelled&) {
        return false;
    }
    return true;
}

// Starts the run's worker: the resident one when it is free, else one of the run's own, which is
// returned.
QThread* startWorker(const std::shared_ptr<WorkerSide>& side, ResidentWorker* resident)
{
    if (resident && !resident->busy()) {
        resident->start([side](Database& db) { doWork(side, db, true); });
        return nullptr;
    }
    waitForClosingWorker();
    QThread* ownWorker = QThread::create([side] {
        static std::atomic<int> counter{0};
        Database db(QStringLiteral("LongWork%1").arg(++counter));
        doWork(side, db, false);
    });
    ownWorker->setObjectName(QStringLiteral("LongWork"));
    ownWorker->start();
    return ownWorker;
}

// The window goes on without a worker that has not finished: it finishes the engine's undo on its
// own attachment and then ends, or frees the resident worker, by itself. False when it finished
// meanwhile after all.
bool leaveWorker(WorkerSide& side, QThread* ownWorker)
{
    const std::lock_guard lock(side.mutex);
    if (side.finished)
        return false;
    ++g_workersLeft;
    side.abandoned = true;
    side.closing.emplace();
    if (ownWorker) {
        QObject::connect(ownWorker, &QThread::finished, ownWorker, &QObject::deleteLater);
    } else {
        side.afterAbandonedEnd = [] {
            if (ResidentWorker* kept = ResidentWorker::instance())
                kept->done();
        };
    }
    return true;
}

// Runs the window thread's loop (the progress after its delay, the polls) until the worker has
// finished, or the window may go on without it; true then.
bool waitForWorker(Run& state, QEventLoop& loop, QThread* ownWorker)
{
    WorkerSide& side = *state.side();
    QTimer showTimer;
    showTimer.setSingleShot(true);
    QObject::connect(&showTimer, &QTimer::timeout, [&] { state.progressDue(); });
    QTimer pollTimer;
    QObject::connect(&pollTimer, &QTimer::timeout, [&] {
        state.poll();
        if (state.mayGoOnWithoutWorker())
            loop.quit();
    });
    showTimer.start(g_showDelay);
    pollTimer.start(kPollMilliseconds);
    for (;;) {
        {
            const std::lock_guard lock(side.mutex);
            if (side.finished)
                return false;
        }
        if (state.mayGoOnWithoutWorker())
            return leaveWorker(side, ownWorker);
        loop.exec();
    }
}

// What the work came to, told on the window thread once it has returned: its notices, then true
// when it ran to its end; false after a stop (with the line that nothing was kept); what it threw,
// thrown again.
bool endOfWork(Run& state, bool goneOn)
{
    const std::shared_ptr<WorkerSide>& side = state.side();
    bool stopped = goneOn;
    std::exception_ptr error;
    bool attachFailed = false;
    if (!goneOn) {
        const std::lock_guard lock(side->mutex);
        stopped = side->stopped;
        error = side->error;
        attachFailed = side->attachFailed;
    }
    // Told while the work ran, shown now that it has returned; nothing after a stop but the line
    // that nothing was kept.
    state.showNotices(stopped);
    if (stopped) {
        QString kept;
        {
            const std::lock_guard lock(side->mutex);
            kept = side->keptLine;
        }
        if (kept.isEmpty())
            ShowBriefMainNotice(Preloz("Dialogs", "WorkStoppedNothingChanged"), kStoppedNoticeMilliseconds);
        else
            ShowBriefMainNotice(kept, kKeptNoticeMilliseconds);
        return false;
    }
    // A server that no longer answers is told as the lost connection it is: the program's own
    // connection finds it so (and counts it lost) when it is asked.
    if (attachFailed)
        Scalar(Database::main(), QStringLiteral("SELECT 1 FROM rdb$database"));
    if (error)
        std::rethrow_exception(error);
    return true;
}

} // namespace

void prepareWorker(const std::function<void(Database&)>& warmUp)
{
    if (!OnWindowThread() || !Database::main().isOpen())
        return;
    ResidentWorker* resident = ResidentWorker::instance();
    if (resident && !resident->busy())
        resident->prepare(Database::main().params(), warmUp);
}

bool run(QWidget* owner, const QString& text, const std::function<void()>& work, Attach attach,
         LockWaits lockWaits)
{
    if (!OnWindowThread())
        return runOnThisWorker(work);

    Run state(owner);
    HeldInput::beginWork(&state);
    auto holding = qScopeGuard([&] { HeldInput::endWork(&state); });
    const std::shared_ptr<WorkerSide> side = state.side();
    bool goneOn = false;
    {
        const LongOperation::Scope operation;
        LongOperation::progress(-1, text);
        side->work = work;
        side->operation = LongOperation::current();
        side->boundedLockWaits = lockWaits == LockWaits::Bounded;
        if (attach == Attach::Database && Database::main().isOpen())
            side->params = Database::main().params();

        QEventLoop loop;
        side->loop = &loop;
        ResidentWorker* resident = ResidentWorker::instance();
        QThread* ownWorker = startWorker(side, resident);
        goneOn = waitForWorker(state, loop, ownWorker);
        side->loop = nullptr;
        if (!goneOn) {
            if (ownWorker)
                keepClosing(ownWorker);
            else
                resident->done();
        }
        state.endProgress();
    }
    // The input held meanwhile goes on from here, before the boxes of the work's end show, so
    // that what the user typed ahead reaches them.
    holding.dismiss();
    HeldInput::endWork(&state);
    return endOfWork(state, goneOn);
}

bool runInTransaction(QWidget* owner, const QString& text, const std::function<void(Database&)>& store,
                      LockWaits lockWaits)
{
    return run(
        owner, text,
        [&] {
            Database& db = Database::main();
            Transaction transaction(db);
            store(db);
            LongOperation::step();
            transaction.commit();
        },
        Attach::Database, lockWaits);
}

void tell(std::function<void()> show)
{
    if (OnWindowThread()) {
        show();
        return;
    }
    if (WorkerSide* side = t_side) {
        const std::lock_guard lock(side->mutex);
        side->notices.push_back(std::move(show));
        return;
    }
    OnWindowThread(show);
}

void backupKeptAfterStop(const QString& backupFile)
{
    WorkerSide* side = t_side;
    if (!side || backupFile.isEmpty())
        return;
    const QString line =
        FillPlaceholders(Preloz("Dialogs", "WorkStoppedBackupKept"), {QDir::toNativeSeparators(backupFile)});
    const std::lock_guard lock(side->mutex);
    side->keptLine = line;
}

int ask(const std::function<int()>& show)
{
    if (OnWindowThread())
        return show();
    WorkerSide* side = t_side;
    if (!side)
        return OnWindowThread(show);
    // A work that is to stop asks nothing more; a question closed by the stop has no answer.
    if (LongOperation::stopRequested())
        throw LongOperation::Cancelled();
    bool asked = false;
    const int answer = OnWindowThread([&] {
        // The window has gone on without this worker: nobody is there to answer.
        if (!side->run)
            return 0;
        asked = true;
        return side->run->ask(show);
    });
    if (!asked || LongOperation::stopRequested())
        throw LongOperation::Cancelled();
    return answer;
}

bool workersLeft()
{
    return g_workersLeft > 0;
}

void setShowDelayForTesting(int milliseconds)
{
    g_showDelay = milliseconds;
}

} // namespace LongWork
