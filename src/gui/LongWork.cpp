#include "gui/LongWork.h"

#include <atomic>
#include <exception>
#include <optional>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "core/WindowThread.h"
#include "gui/MainWindowApi.h"
#include "store/Database.h"

namespace LongWork
{

namespace
{

int g_showDelay = kShowDelayMilliseconds;
constexpr int kProgressSteps = 1000;
constexpr int kPollMilliseconds = 100;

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

// Keeps user input from every window but the progress and the boxes the work opens (the windows
// that were showing when it began), so that no command starts half-way through the work. The
// main window's own close goes through: it asks for the end of the program, which stops the work.
class InputGate : public QObject
{
public:
    InputGate()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                m_waiting << window;
        qApp->installEventFilter(this);
    }
    ~InputGate() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType() || !isInput(event))
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (event->type() == QEvent::Close) {
            MainWindowApi* main = mainWindow();
            if (main && window == main->widget())
                return false;
        }
        return m_waiting.contains(window);
    }

private:
    static bool isInput(const QEvent* event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
        case QEvent::Drop:
            return true;
        case QEvent::Close:
            return event->spontaneous();
        default:
            return false;
        }
    }

    QList<QPointer<QWidget>> m_waiting;
};

// The worker's side. Database::main() there is the worker's own database object, never the window
// thread's connection (a connection belongs to the thread that opened it): attached with the
// program's parameters when the work needs the database, else closed, so that a statement throws
// the "not connected" error instead of touching another thread's connection.
void runOnWorker(const std::function<void()>& work, const std::optional<ConnectionParams>& params,
                 bool& attachFailed)
{
    static std::atomic<int> counter{0};
    Database db(QStringLiteral("LongWork%1").arg(++counter));
    if (params) {
        try {
            db.open(*params);
        } catch (const DatabaseError&) {
            attachFailed = true;
            throw;
        }
    }
    struct ThreadDatabase {
        explicit ThreadDatabase(Database& db) { Database::useOnThisThread(&db); }
        ~ThreadDatabase() { Database::useOnThisThread(nullptr); }
    } current(db);
    work();
}

} // namespace

bool run(QWidget* owner, const QString& text, const std::function<void()>& work, Attach attach)
{
    if (!OnWindowThread()) {
        try {
            work();
        } catch (const LongOperation::Cancelled&) {
            return false;
        }
        return true;
    }

    const LongOperation::Scope operation;
    LongOperation::progress(-1, text);
    std::optional<ConnectionParams> params;
    if (attach == Attach::Database && Database::main().isOpen())
        params = Database::main().params();

    std::exception_ptr error;
    bool stopped = false;
    bool attachFailed = false;
    QThread* worker = QThread::create([&] {
        try {
            runOnWorker(work, params, attachFailed);
        } catch (const LongOperation::Cancelled&) {
            stopped = true;
        } catch (...) {
            error = std::current_exception();
        }
    });
    worker->setObjectName(QStringLiteral("LongWork"));

    const InputGate gate;
    QPointer<QWidget> window = owner ? owner->window() : nullptr;
    if (!window)
        if (MainWindowApi* main = mainWindow())
            window = main->widget();
    // Gone with its window, should that close meanwhile.
    QPointer<ProgressWindow> progress;
    bool shown = false;
    // Disabling the controls takes the focus from them: it goes back where it was.
    QPointer<QWidget> focus;
    // The window's controls are disabled, not the window: that would disable the progress over it.
    QList<QPointer<QWidget>> disabled;
    const auto refresh = [&] {
        if (progress)
            progress->update(LongOperation::progressText(), LongOperation::fraction());
    };
    QTimer showTimer;
    showTimer.setSingleShot(true);
    QObject::connect(&showTimer, &QTimer::timeout, [&] {
        progress = new ProgressWindow(window);
        refresh();
        focus = QApplication::focusWidget();
        if (window)
            for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!control->isWindow() && control->isEnabled()) {
                    control->setEnabled(false);
                    disabled << control;
                }
        QApplication::setOverrideCursor(Qt::BusyCursor);
        shown = true;
        progress->show();
    });
    QTimer pollTimer;
    QObject::connect(&pollTimer, &QTimer::timeout, refresh);

    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    worker->start();
    showTimer.start(g_showDelay);
    pollTimer.start(kPollMilliseconds);
    loop.exec();
    worker->wait();
    delete worker;

    if (shown) {
        QApplication::restoreOverrideCursor();
        for (QWidget* control : std::as_const(disabled))
            if (control)
                control->setEnabled(true);
        delete progress;
        if (focus && focus->isEnabled()) {
            focus->window()->activateWindow();
            focus->setFocus();
        }
    }
    // A server that no longer answers is told as the lost connection it is: the program's own
    // connection finds it so (and counts it lost) when it is asked.
    if (attachFailed)
        Scalar(Database::main(), QStringLiteral("SELECT 1 FROM rdb$database"));
    if (error)
        std::rethrow_exception(error);
    return !stopped;
}

bool runInTransaction(QWidget* owner, const QString& text, const std::function<void(Database&)>& store)
{
    return run(owner, text, [&] {
        Database& db = Database::main();
        Transaction transaction(db);
        store(db);
        LongOperation::step();
        transaction.commit();
    });
}

void setShowDelayForTesting(int milliseconds)
{
    g_showDelay = milliseconds;
}

} // namespace LongWork
