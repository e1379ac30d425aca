// A Qt plug-in that the benchmarks load into the program to see from inside, without any hook in
// the program, what it shows:
// - bench_startup, on one untimed start (QT_QPA_GENERIC_PLUGINS=vozloglistprobe): at the first
//   paint of the main list (the tree view VSTS) it writes the line "rows <count>" to the file named
//   by VOZLOG_LIST_PROBE_OUT, so the benchmark knows that the start it times shows the list filled,
//   and with which vehicle's rows.
// - bench_memory (QT_QPA_GENERIC_PLUGINS=vozlogmemoryprobe): once the main window shows its list,
//   it opens the trip book, the expenditures and the statistics one after the other through their
//   menu commands, as a user does, and writes the process's peak and current resident memory
//   after each to the file named by VOZLOG_MEMORY_PROBE_OUT: one line "<step> <VmHWM kB> <VmRSS
//   kB>" per step, then "done". A window counts as open once it shows rows and has stayed so for a
//   moment. The expenditures and the statistics are modal: each is closed again after its line,
//   the trip book stays open.

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QWidget>

namespace
{

class ListProbe : public QObject
{
public:
    explicit ListProbe(const QString& path) : m_out(path)
    {
        if (m_out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        // The list paints on its viewport.
        const auto* list = watched->parent() ? qobject_cast<const QTreeView*>(watched->parent()) : nullptr;
        if (!list || list->objectName() != QLatin1String("VSTS") || watched != list->viewport())
            return false;
        m_out.write("rows " + QByteArray::number(list->model() ? list->model()->rowCount() : -1) + '\n');
        m_out.close();
        QCoreApplication::instance()->removeEventFilter(this);
        return false;
    }

private:
    QFile m_out;
};

// How often the probe looks, and how long a window must have shown rows before it counts.
constexpr int kTickMs = 50;
constexpr int kSettleMs = 500;

struct Step {
    const char* name;
    const char* command; // the menu command that opens it; none for the start
    const char* window;  // the object name of its window
    bool modal;          // closed again after its line
};

const Step kSteps[] = {
    {"start", nullptr, "fmMain", false},
    {"trip_book", "mmKnihaJizd", "fmJizdy", false},
    {"expenditures", "mmVydaje", "TfmVydaje", true},
    {"statistics", "mmStatistiky", "TfmStatistiky", true},
};

QByteArray memoryLine()
{
    QFile status(QStringLiteral("/proc/self/status"));
    QByteArray peak = "0", current = "0";
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').value(0);
            else if (line.startsWith("VmRSS:"))
                current = line.mid(6).trimmed().split(' ').value(0);
        }
    return peak + ' ' + current;
}

QWidget* shownWindow(const char* name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == QLatin1String(name))
            return window;
    return nullptr;
}

// Whether every list of the window that has a model shows rows (the statistics' lists are
// filled item by item: their first one counts).
bool showsRows(const QWidget* window)
{
    if (const auto* stat = window->findChild<const QTreeWidget*>(QStringLiteral("lvStat")))
        return stat->topLevelItemCount() > 0;
    for (const QAbstractItemView* view : window->findChildren<const QAbstractItemView*>())
        if (view->isVisible() && view->model() && view->model()->rowCount() > 0)
            return true;
    return false;
}

class MemoryProbe : public QObject
{
public:
    explicit MemoryProbe(const QString& path) : m_out(path)
    {
        if (!m_out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return;
        connect(&m_tick, &QTimer::timeout, this, &MemoryProbe::look);
        m_tick.start(kTickMs);
    }

private:
    void look()
    {
        if (m_step >= std::size(kSteps))
            return;
        const Step& step = kSteps[m_step];
        QWidget* window = shownWindow(step.window);
        if (!window || !showsRows(window)) {
            m_ready.invalidate();
            return;
        }
        if (!m_ready.isValid())
            m_ready.start();
        if (m_ready.elapsed() < kSettleMs)
            return;
        m_out.write(QByteArray(step.name) + ' ' + memoryLine() + '\n');
        m_out.flush();
        if (step.modal)
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
        ++m_step;
        m_ready.invalidate();
        if (m_step == std::size(kSteps)) {
            m_out.write("done\n");
            m_out.close();
            return;
        }
        // Queued: a modal window's own loop runs inside the command, and the probe's timer goes on
        // in it.
        if (QWidget* main = shownWindow("fmMain"))
            if (auto* command = main->findChild<QAction*>(QLatin1String(kSteps[m_step].command)))
                QMetaObject::invokeMethod(command, &QAction::trigger, Qt::QueuedConnection);
    }

    QFile m_out;
    QTimer m_tick;
    size_t m_step = 0;
    QElapsedTimer m_ready; // since the step's window shows rows
};

} // namespace

class ListProbePlugin : public QGenericPlugin
{
    Q_OBJECT
    // The interface's id spelt out (QGenericPluginFactoryInterface_iid): moc reads this file alone.
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QGenericPluginFactoryInterface" FILE "list_probe.json")

public:
    QObject* create(const QString& key, const QString&) override
    {
        if (key.compare(QLatin1String("vozloglistprobe"), Qt::CaseInsensitive) == 0)
            return new ListProbe(qEnvironmentVariable("VOZLOG_LIST_PROBE_OUT"));
        if (key.compare(QLatin1String("vozlogmemoryprobe"), Qt::CaseInsensitive) == 0)
            return new MemoryProbe(qEnvironmentVariable("VOZLOG_MEMORY_PROBE_OUT"));
        return nullptr;
    }
};

#include "list_probe.moc"
