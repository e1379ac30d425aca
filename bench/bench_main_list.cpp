// The main list of the shared realistic database's vehicle (10,000 and 100,000 refuellings with
// their trips, expenditures and incomes, and the program's search indexes), in the program's own
// main window started on a copy of that database as the program starts:
//
// - the whole load through the vehicle log's reload (AktualizujSeznamVST: status values, tank, points, the
//   statement, rows, marks, summary, sort) and the list's paint after it, against the engine's
//   floor: the statement the log reads its rows by (Refuelling::CourseRowsStatement) and the
//   drivers' names, run on their own, every value fetched through the client library into plain
//   structs (ListRead.h). The two alternate. Per size the ratio; the growth of the load's time
//   from 10,000 to 100,000 rows over the floor's (the realistic database outgrows the engine's
//   page cache, so the floor itself grows faster than its rows); the peak memory (VmHWM) before
//   the start and after it, and what a load adds.
// - at the largest size, what a user waits for after the first Save of an edit: in a new process
//   (--first-save), the program started on a copy of that database and left to settle, the middle
//   row's refuelling opened with Enter on the list, its odometer typed 10 km lower (which changes
//   the consumption of the rows after it) and Save clicked, all as input to the windows; the time
//   from the click until the program is idle (Idle below: the checks, the save as long work, the
//   list's update and its paint). One figure per process, since only the first Save after the
//   start meets cold code and caches; the median over the runs' processes.
//
// Every figure goes through Bench::Report; any above its target fails the run.
//
//     bench_main_list [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//     bench_main_list --first-save DATABASE                      (one first Save, "save <ms>")
//
// --smallest: 1,000 refuellings once, the first Save there too, no target (a check that the
// benchmark works).

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "BenchSupport.h"
#include "ListRead.h"
#include "app/CommandRegistration.h"
#include "app/EntrySequence.h"
#include "app/TfmMain.h"
#include "core/Commands.h"
#include "core/VehicleLogAccess.h"
#include "gui/Platform.h"
#include "refuelling/MainListModel.h"
#include "refuelling/MainListView.h"
#include "refuelling/RefuellingCourse.h"
#include "store/Database.h"
#include "store/DirectRows.h"

namespace
{

// The load's growth from 10,000 to 100,000 rows against the engine's own for the same rows: a
// tenth more at most.
constexpr double kGrowthTarget = 1.1;
// The first Save, Save to idle: measured by hand with real input on a quiet machine, 38 to 42 ms.
// A tenth of a second still reads as at once; more is a wait a user notices.
constexpr double kFirstSaveTargetMs = 100;
// The peak memory that starting the main window on 100,000 refuellings, its list loaded, may add.
constexpr double kMemoryTargetMb = 60;
// How much lower the first Save's odometer is typed: less than the realistic rows' distance, so
// the order stays and no check asks anything.
constexpr int kOdometerChange = 10;
const QString kEditorName = QStringLiteral("fmTankovani");

// The benchmark's application: it notes when the last event of the main thread ended, other than
// the timer events by which Idle looks, and so knows how long the program has had nothing to do.
class WatchedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        const bool look = lookTimer != 0 && event->type() == QEvent::Timer &&
                          static_cast<QTimerEvent*>(event)->timerId() == lookTimer;
        const bool handled = QApplication::notify(receiver, event);
        if (!look)
            lastEnd = clock.nsecsElapsed();
        return handled;
    }

    QElapsedTimer clock;
    qint64 lastEnd = 0; // ns on `clock`
    int lookTimer = 0;
};

WatchedApplication* watched()
{
    return static_cast<WatchedApplication*>(QCoreApplication::instance());
}

// Idle: the main thread has handled no event for kQuietMs (events of Idle's own looks apart), so
// no posted event, paint, queued result of a worker or timer due within that time is left. A
// program timer due later than that would not count; the program has none in what is measured
// (the save's long work polls every 100 ms and ends with the work).
constexpr qint64 kQuietMs = 300;

// Runs the event loop, looking every few milliseconds; each look calls `step`, which returns
// false once it is done. Steps act through queued calls, never inside a look, so that what they
// start counts as the program's events and a window's own event loop can run under them. False
// after `limitMs` without the end.
bool RunSteps(const std::function<bool()>& step, int limitMs = 120000)
{
    QEventLoop loop;
    QTimer look;
    look.setInterval(2);
    bool done = false;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!done && !step()) {
            done = true;
            loop.quit();
        }
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    look.start();
    watched()->lookTimer = look.timerId();
    limit.start(limitMs);
    // A step's window may still run its own loop when this one is told to end: the loop quits on
    // its return.
    while (!done && limit.isActive())
        loop.exec();
    watched()->lookTimer = 0;
    return done;
}

bool quiet()
{
    return watched()->clock.nsecsElapsed() - watched()->lastEnd >= kQuietMs * 1000000;
}

// Runs `action` from the event loop, as an event of its own.
void Later(std::function<void()> action)
{
    QMetaObject::invokeMethod(qApp, std::move(action), Qt::QueuedConnection);
}

// Modal windows while the benchmark runs: the refuelling window is shown for real; any other (a
// box that tells of a failed check, load or save) is recorded and answered at once, and the
// refuelling window then closes, so that the command returns instead of waiting for a user.
class DialogWatch
{
public:
    DialogWatch() : m_previous(platform().execDialog)
    {
        platform().execDialog = [this](QDialog* dialog) {
            if (dialog->objectName() == kEditorName)
                return m_previous(dialog);
            QStringList texts{dialog->windowTitle()};
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    texts << label->text();
            unexpected << texts.join(QStringLiteral(" | "));
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* editor = qobject_cast<QDialog*>(window);
                    editor && editor->objectName() == kEditorName && editor->isVisible())
                    QMetaObject::invokeMethod(editor, &QDialog::reject, Qt::QueuedConnection);
            return int(QDialog::Rejected);
        };
    }
    ~DialogWatch() { platform().execDialog = m_previous; }
    DialogWatch(const DialogWatch&) = delete;
    DialogWatch& operator=(const DialogWatch&) = delete;

    // False after printing them when any other window showed.
    bool none()
    {
        for (const QString& text : std::as_const(unexpected))
            std::fprintf(stderr, "unexpected window: %s\n", qPrintable(text));
        const bool clean = unexpected.isEmpty();
        unexpected.clear();
        return clean;
    }

    QStringList unexpected;

private:
    std::function<int(QDialog*)> m_previous;
};

// A refuelling as the floor reads it.
struct FloorRow {
    int id = 0;
    QDate date;
    int odometer = 0;
    qint64 volume = 0; // in the column's smallest unit
    qint64 pricePerVolume = 0;
    qint64 totalPrice = 0;
    QString full;
    int drivingKind = -1;
    int fuel = 0;
    int station = 0;
    int driver = 0;
    QString note;
    int vehicle = 0;
};

// The floor of the list's load: the drivers' names and the statement the vehicle log reads its
// rows by, every value into plain structs (ListRead.h).
bool floorRead(Database& db, int vehicle, int expected)
{
    try {
        Transaction tx(db);
        std::unordered_map<int, QString> drivers;
        DirectRows names(db, QStringLiteral("SELECT id, jmeno, prijmeni FROM ridici"));
        while (names.next())
            drivers.emplace(int(names.units(0)), names.text(1) + QLatin1Char(' ') + names.text(2));
        const Refuelling::CourseStatement s =
            Refuelling::CourseRowsStatement({vehicle, {}, {}, {}, {}, true});
        const std::deque<FloorRow> rows =
            Bench::ReadFloorRows<FloorRow>(db, s.sql, s.values, [](const DirectRows& q, FloorRow& r) {
                r = {int(q.units(0)), q.date(1),       int(q.units(2)),  q.units(3),
                     q.units(4),      q.units(5),      q.text(6),        q.isNull(7) ? -1 : int(q.units(7)),
                     int(q.units(8)), int(q.units(9)), int(q.units(10)), q.text(11),
                     int(q.units(12))};
            });
        tx.commit();
        if (rows.size() == size_t(expected))
            return true;
        std::fprintf(stderr, "the floor read gave %zu rows of %d\n", rows.size(), expected);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the floor read failed: %s\n", e.what());
    }
    return false;
}

// The process's peak resident memory so far, MB.
double peakMemoryMb()
{
    return Bench::PeakMemoryKb() / 1024.0;
}

// The list's load as the program asks it (the vehicle log's reload, answered by the main
// window's list) and the list's paint that shows it.
bool reload(Refuelling::MainListView& list, int expected, DialogWatch& watch)
{
    ReloadMainList(MainListMode::Normal);
    list.viewport()->repaint();
    if (!watch.none())
        return false;
    if (list.model()->rowCount() == expected)
        return true;
    std::fprintf(stderr, "the list shows %d rows of %d\n", list.model()->rowCount(), expected);
    return false;
}

} // namespace

// The program's main window started on a copy of the database at `database`, in a home folder of
// its own with English chosen, as a user's start finds them; none after saying why when the start
// ended or a window showed.
class Program
{
public:
    bool start(const QString& database, DialogWatch& watch)
    {
        const QString runtime = m_home.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        const QString dataFolder = DefaultDataFolder(false);
        QDir().mkpath(dataFolder);
        Ini(dataFolder + QStringLiteral("vozlog.ini"))
            .WriteString(QStringLiteral("lokalizace"), QStringLiteral("jazyk"), QStringLiteral("english"));
        if (!QFile::copy(database, dataFolder + QStringLiteral("vozlog.fdb"))) {
            std::fprintf(stderr, "cannot copy the database into %s\n", qPrintable(dataFolder));
            return false;
        }
        Commands::clearForTesting();
        RegisterCommands();
        window = std::make_unique<TfmMain>();
        if (!window->FormCreate({QStringLiteral("vozlog")})) {
            std::fprintf(stderr, "the program's start ended\n");
            return false;
        }
        window->resize(1000, 700);
        window->show();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        list = qobject_cast<Refuelling::MainListView*>(window->mainListWidget());
        if (!list) {
            std::fprintf(stderr, "the main window has no main list\n");
            return false;
        }
        return watch.none();
    }

    ~Program()
    {
        window.reset();
        Database::main().close();
        Commands::clearForTesting();
    }

    std::unique_ptr<TfmMain> window;
    Refuelling::MainListView* list = nullptr;

private:
    QTemporaryDir m_home;
};

namespace
{

// A click of `button` as the mouse gives it, to its window's handle.
void Click(QWidget* button)
{
    QWidget* window = button->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(window, button->rect().center()));
}

// The digits of a text: the odometer column's, whatever the locale groups them by.
QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

// --first-save: the program started on a copy of `database`, its first Save as described at the
// top, printed as "save <ms>". A process exit code other than 0 after saying why it failed.
int firstSave(const QString& database)
{
    Bench::World world;
    world.openSettings();
    DialogWatch watch;
    Program program;
    if (!program.start(database, watch))
        return 1;
    Refuelling::MainListView& list = *program.list;
    TfmMain& main = *program.window;
    main.activateWindow();
    if (!QTest::qWaitForWindowActive(&main)) {
        std::fprintf(stderr, "the main window did not become active\n");
        return 1;
    }
    // The start settled: what it left to do after its first paint is not the Save's.
    if (!RunSteps([] { return !quiet(); })) {
        std::fprintf(stderr, "the program did not settle after its start\n");
        return 1;
    }
    const int rows = list.model()->rowCount();
    list.setFocus();
    list.setCurrentIndex(list.model()->index(rows / 2, 0));
    const int id = list.focusedId();
    if (id <= 0) {
        std::fprintf(stderr, "row %d has no refuelling\n", rows / 2);
        return 1;
    }

    enum class Stage { Open, Type, Save, Saved } stage = Stage::Open;
    bool commandReturned = false;
    QDialog* editor = nullptr;
    QString odometer;
    qint64 clicked = 0;
    qint64 idleAt = 0;
    const bool ended = RunSteps([&] {
        switch (stage) {
        case Stage::Open:
            // Enter on the list, as a user opens the focused refuelling.
            Later([&] {
                QTest::keyClick(main.windowHandle(), Qt::Key_Return);
                commandReturned = true;
            });
            stage = Stage::Type;
            return true;
        case Stage::Type: {
            editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!editor || editor->objectName() != kEditorName || !quiet())
                return !commandReturned;
            auto* field = editor->findChild<QLineEdit*>(QStringLiteral("ledTachometr"));
            if (!field) {
                std::fprintf(stderr, "the refuelling window has no ledTachometr\n");
                editor->reject();
                return false;
            }
            odometer = QString::number(digitsOf(field->text()).toInt() - kOdometerChange);
            Later([editor, field, odometer] {
                field->setFocus();
                QTest::keyClick(editor->windowHandle(), Qt::Key_A, Qt::ControlModifier);
                for (const QChar digit : odometer)
                    QTest::keyClick(editor->windowHandle(), digit.toLatin1());
            });
            stage = Stage::Save;
            return true;
        }
        case Stage::Save: {
            if (!quiet())
                return true;
            auto* save = editor->findChild<QPushButton*>(QStringLiteral("btUlozit"));
            if (!save) {
                std::fprintf(stderr, "the refuelling window has no btUlozit\n");
                editor->reject();
                return false;
            }
            Later([save, &clicked] {
                clicked = watched()->clock.nsecsElapsed();
                Click(save);
            });
            stage = Stage::Saved;
            return true;
        }
        case Stage::Saved:
            if (!commandReturned || QApplication::activeModalWidget() || !quiet())
                return true;
            idleAt = watched()->lastEnd;
            return false;
        }
        return false;
    });
    if (!ended) {
        std::fprintf(stderr, "the first Save did not end (at step %d)\n", int(stage));
        return 1;
    }
    if (!watch.none())
        return 1;
    if (clicked == 0) {
        std::fprintf(stderr, "the refuelling window did not show\n");
        return 1;
    }
    // Stored, and shown in the focused row of an unchanged list.
    const QVariant stored =
        Scalar(Database::main(), QStringLiteral("SELECT tachometr FROM tankovani WHERE id = ?"), {id});
    bool shown = false;
    const QModelIndex current = list.currentIndex();
    for (int column = 0; column < list.model()->columnCount(); ++column)
        shown |= digitsOf(list.model()->index(current.row(), column).data().toString()) == odometer;
    if (stored.toString() != odometer || list.model()->rowCount() != rows || list.focusedId() != id ||
        !shown) {
        std::fprintf(stderr,
                     "after the Save the odometer %s is stored as %s and %s in the list (%d rows of %d)\n",
                     qPrintable(odometer), qPrintable(stored.toString()), shown ? "shown" : "not shown",
                     list.model()->rowCount(), rows);
        return 1;
    }
    std::printf("save %.3f\n", (idleAt - clicked) / 1e6);
    return 0;
}

// The first Save in new processes of this benchmark, one each, started with `environment` (this
// one's before a program in it chose its own folders); the median in ms, none after saying why
// one failed.
std::optional<double> firstSaves(const QString& database, int processes,
                                 const QProcessEnvironment& environment)
{
    QList<double> times;
    for (int p = 0; p < processes; ++p) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-save"), database});
        if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0) {
            std::fprintf(stderr, "the first Save's process failed\n");
            return std::nullopt;
        }
        bool read = false;
        for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
            if (line.startsWith("save ")) {
                times << line.mid(5).toDouble(&read);
                break;
            }
        if (!read) {
            std::fprintf(stderr, "the first Save's process printed no time\n");
            return std::nullopt;
        }
        std::printf("first Save %d: %.1f ms\n", p + 1, times.last());
    }
    return Bench::Median(times);
}

} // namespace

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    WatchedApplication app(argc, argv);
    app.clock.start();
    const QStringList args = app.arguments();
    const qsizetype save = args.indexOf(QStringLiteral("--first-save"));
    if (save > 0 && save + 1 < args.size())
        return firstSave(args.at(save + 1));
    const Bench::Options options = Bench::ReadOptions(args);
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const char* const name = "main_list";
    const QList<int> sizes = options.smallest ? QList<int>{1000} : QList<int>{10000, 100000};
    Bench::World world;
    DialogWatch watch;
    std::unique_ptr<Program> program;

    bool passed = true;
    std::optional<Bench::PairTimes> previous;
    for (int size : sizes) {
        // The program of the size before goes with its database.
        program.reset();
        Database::main().close();
        const QString database = world.folder() + QStringLiteral("/bench.fdb");
        QFile::remove(database);
        if (world.openRealistic(size) <= 0)
            return 2;
        Database::main().close();
        Bench::ResetPeakMemory();
        const double beforeStart = peakMemoryMb();
        program = std::make_unique<Program>();
        if (!program->start(database, watch))
            return 1;
        const double afterStart = peakMemoryMb();
        Refuelling::MainListView& list = *program->list;
        if (list.model()->rowCount() != size) {
            std::fprintf(stderr, "after the start the list shows %d rows of %d\n", list.model()->rowCount(),
                         size);
            return 1;
        }
        const int vehicle = program->window->currentVehicleId();
        Database& db = Database::main();
        // A load on its own, for the peak memory a load adds to the loaded list's.
        Bench::ResetPeakMemory();
        const double beforeLoad = peakMemoryMb();
        if (!reload(list, size, watch))
            return 1;
        const double afterLoad = peakMemoryMb();
        Bench::PairTimes times;
        if (!Bench::TimePair(
                options, [&] { return floorRead(db, vehicle, size); },
                [&] { return reload(list, size, watch); }, times))
            return 1;
        std::printf(
            "%d rows: floor %.1f ms, load %.1f ms, %.2f us a row; peak memory %.1f MB before the start, "
            "%.1f after it; %.1f before a load, %.1f after it\n",
            size, times.reference, times.candidate, times.candidate * 1000 / size, beforeStart, afterStart,
            beforeLoad, afterLoad);
        passed &=
            Bench::ReportAgainstFloor(name, QStringLiteral("list load and paint / engine floor"), size,
                                      times.candidate / times.reference, options.target, options.smallest);
        if (size == 100000)
            passed &= Bench::Report(name, QStringLiteral("peak memory the start with the list adds"), size,
                                    afterStart - beforeStart, kMemoryTargetMb, "MB", options.smallest);
        if (previous) {
            const double growth = times.candidate / previous->candidate;
            const double floorGrowth = times.reference / previous->reference;
            std::printf("growth from %d rows: load %.2f, floor %.2f\n", sizes.first(), growth, floorGrowth);
            passed &= Bench::Report(
                name, QStringLiteral("load time growth from %1 rows over the engine's").arg(sizes.first()),
                size, growth / floorGrowth, kGrowthTarget, "x", options.smallest);
        }
        previous = times;
    }

    // The first Save, on the largest vehicle: its database as made, which no program has changed.
    program.reset();
    const std::optional<double> firstSave =
        firstSaves(world.folder() + QStringLiteral("/bench.fdb"), options.runCount(), environment);
    if (!firstSave)
        return 1;
    passed &= Bench::Report(name, QStringLiteral("first Save after the start, odometer changed, to idle"),
                            sizes.last(), *firstSave, kFirstSaveTargetMs, "ms", options.smallest);
    return passed ? 0 : 1;
}
