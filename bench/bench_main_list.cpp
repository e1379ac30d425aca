// The main list of the shared realistic database's vehicle (10,000 and 100,000 refuellings with
// their trips, expenditures and incomes, and the program's search indexes), in the program's own
// main window started on a copy of that database as the program starts:
//
// - the whole load through the vehicle log's reload (AktualizujSeznamVST: status values, tank, points, the
//   statement, rows, marks, summary, sort) and the list's paint after it, against the engine's
//   floor: the statement the log reads its rows by (Refuelling::CourseRowsStatement) and the
//   drivers' names, run on their own, every value fetched through the client library into plain
//   structs (ListRead.h). The two alternate, with the freed memory kept (Bench::KeepFreedMemory). Per size
//   the ratio; the growth of the load's time from 10,000 to 100,000 rows over the floor's (the realistic
//   database outgrows the engine's page cache, so the floor itself grows faster than its rows); the peak
//   memory (VmHWM) before the start and after it, and what a load adds.
// - at the largest size, what a user waits for after the first Save of an edit: in a new process
//   (--first-save), the program started as a user starts it (its own start, on a copy of that
//   database) on the X server of a desktop with a window manager (VirtualDesktop.h) and left to
//   settle, the middle row's refuelling opened with Enter on the list, a field changed, the pointer
//   moved onto Save and Save clicked, all as input through the X server; the time from the click
//   until the program is idle (Idle below: the checks, the save, the window's closing, the list's
//   update and its paint, the focus going back to the main window). Two edits: the odometer typed
//   10 km lower (which changes the consumption of the rows after it; every check runs), and the
//   note changed with Shift held on Save (the checks against the trip book and the neighbouring
//   refuellings skipped). One figure per process, since only the first Save after the start meets
//   cold code and caches; per edit the median over the runs' processes, the two edits taking turns.
// Every figure goes through Bench::Report; any above its target fails the run.
//
//     bench_main_list [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//     bench_main_list --first-save DATABASE odometer|note-shift  (one first Save, "save <ms>")
//
// --smallest: 1,000 refuellings once, one first Save of each edit there too, no target (a check
// that the benchmark works).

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
#include <QTimer>

#include "BenchSupport.h"
#include "ListRead.h"
#include "VirtualDesktop.h"
#include "app/CommandRegistration.h"
#include "app/EntrySequence.h"
#include "app/ProgramEnd.h"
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

using Bench::XInput;

// The load's growth from 10,000 to 100,000 rows against the engine's own for the same rows: a
// tenth more at most.
constexpr double kGrowthTarget = 1.1;
// The first Save, click to idle. A tenth of a second still reads as at once; more is a wait a user
// notices.
constexpr double kFirstSaveTargetMs = 100;
// The first Save of a note with Shift held: no check reads the database, so the save, the window's
// closing and the list's update are all there is to wait for.
constexpr double kFirstSaveWithShiftTargetMs = 50;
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

// Closes `dialog` as cancelled from the event loop, so that a loop it runs above a step's returns;
// false, the end of a step that failed.
bool closed(QDialog* dialog)
{
    if (dialog)
        QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
    return false;
}

// Runs the event loop, looking every few milliseconds; each look calls `step`, which returns
// false once it is done. Steps act through input given to the X server, never by calling the
// program inside a look, so that what they start comes back as the program's events and a
// window's own event loop can run under them. False after `limitMs` without the end.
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
    QObject::connect(&limit, &QTimer::timeout, &loop, [&loop] {
        // A window's own loop above this one ends with the window.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            closed(dialog);
        loop.quit();
    });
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

// A home folder for the program in `home` as a user's start finds it: its own runtime and data
// folders, English chosen, and a copy of the database at `database` as the local database. False
// after saying why when the copy fails.
bool PrepareHome(const QTemporaryDir& home, const QString& database)
{
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    const QString dataFolder = DefaultDataFolder(false);
    QDir().mkpath(dataFolder);
    Ini(dataFolder + QStringLiteral("vozlog.ini"))
        .WriteString(QStringLiteral("lokalizace"), QStringLiteral("jazyk"), QStringLiteral("english"));
    if (!QFile::copy(database, dataFolder + QStringLiteral("vozlog.fdb"))) {
        std::fprintf(stderr, "cannot copy the database into %s\n", qPrintable(dataFolder));
        return false;
    }
    return true;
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
        if (!PrepareHome(m_home, database))
            return false;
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

// The digits of a text: the odometer column's, whatever the locale groups them by.
QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

// The first Saves measured: the odometer typed lower (every check runs and the consumption of the
// rows after it changes), and the note changed with Shift held on Save (the checks against the trip
// book and the neighbouring refuellings skipped).
enum class Edit { Odometer, NoteWithShift };

struct EditCase {
    Edit edit;
    const char* argument; // of --first-save
    const char* what;     // of the benchmark's line
    double targetMs;
};

const EditCase kEditCases[] = {
    {Edit::Odometer, "odometer", "first Save after the start, odometer changed, to idle", kFirstSaveTargetMs},
    {Edit::NoteWithShift, "note-shift", "first Save after the start, note changed, Shift held, to idle",
     kFirstSaveWithShiftTargetMs},
};

QWidget* shownWindow(const QString& name)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name && window->isVisible())
            return window;
    return nullptr;
}

// The steps of the first Save inside the program's event loop, all input through the X server:
// once the main window is active and the start has settled, the middle row is made the current one
// (the only step not taken as input), Enter opens its refuelling, a click into the field and the
// keys change it, the pointer goes onto Save and, for the note, Shift is pressed; then Save is
// clicked, and the time runs until the program is idle. The stored and shown value is checked
// after. True when measured, having printed "save <ms>".
bool firstSaveSteps(XInput& input, Edit edit, DialogWatch& watch)
{
    QWidget* main = nullptr;
    if (!RunSteps([&] {
            main = shownWindow(QStringLiteral("fmMain"));
            return !(main && QApplication::activeWindow() == main && quiet());
        })) {
        std::fprintf(stderr, "the main window did not become active and settle\n");
        return false;
    }
    auto* list = main->findChild<Refuelling::MainListView*>(QStringLiteral("VSTS"));
    if (!list) {
        std::fprintf(stderr, "the main window has no main list\n");
        return false;
    }
    const int rows = list->model()->rowCount();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(rows / 2, 0));
    list->scrollTo(list->currentIndex(), QAbstractItemView::PositionAtCenter);
    const int id = list->focusedId();
    if (id <= 0) {
        std::fprintf(stderr, "row %d has no refuelling\n", rows / 2);
        return false;
    }
    const bool shift = edit == Edit::NoteWithShift;
    const QString fieldName = shift ? QStringLiteral("moPoznamky") : QStringLiteral("ledTachometr");
    const auto center = [](const QWidget* widget) { return widget->mapToGlobal(widget->rect().center()); };

    enum class Stage { Open, Field, Type, Point, Shift, Click, Saved } stage = Stage::Open;
    QDialog* editor = nullptr;
    QLineEdit* field = nullptr;
    QString typed;
    qint64 clicked = 0;
    qint64 idleAt = 0;
    const bool ended = RunSteps([&] {
        if (stage != Stage::Saved && !quiet())
            return true;
        switch (stage) {
        case Stage::Open:
            // Enter on the list, as a user opens the current refuelling.
            input.tap(XInput::kReturn);
            stage = Stage::Field;
            return true;
        case Stage::Field: {
            editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!editor || editor->objectName() != kEditorName || QApplication::activeWindow() != editor)
                return true;
            field = editor->findChild<QLineEdit*>(fieldName);
            if (!field) {
                std::fprintf(stderr, "the refuelling window has no %s\n", qPrintable(fieldName));
                return closed(editor);
            }
            input.moveTo(center(field));
            input.click();
            stage = Stage::Type;
            return true;
        }
        case Stage::Type:
            if (!field->hasFocus())
                return true;
            typed = shift ? QStringLiteral("saved")
                          : QString::number(digitsOf(field->text()).toInt() - kOdometerChange);
            input.key(XInput::kControl, true);
            input.tap('a');
            input.key(XInput::kControl, false);
            for (const QChar c : std::as_const(typed))
                input.tap(c.toLatin1());
            stage = Stage::Point;
            return true;
        case Stage::Point: {
            // Keys typed while the window still counts as opening are held by the program's input
            // rule for a moment (gui/HeldInput.h): the time to wait for is theirs to show.
            if (field->text() != typed)
                return true;
            auto* save = editor->findChild<QPushButton*>(QStringLiteral("btUlozit"));
            if (!save) {
                std::fprintf(stderr, "the refuelling window has no btUlozit\n");
                return closed(editor);
            }
            input.moveTo(center(save));
            stage = shift ? Stage::Shift : Stage::Click;
            return true;
        }
        case Stage::Shift:
            input.key(XInput::kShift, true);
            stage = Stage::Click;
            return true;
        case Stage::Click:
            clicked = watched()->clock.nsecsElapsed();
            input.click();
            stage = Stage::Saved;
            return true;
        case Stage::Saved:
            if ((editor && editor->isVisible()) || QApplication::activeModalWidget() || !quiet())
                return true;
            idleAt = watched()->lastEnd;
            return false;
        }
        return false;
    });
    if (shift)
        input.key(XInput::kShift, false);
    if (!ended || stage != Stage::Saved || idleAt == 0) {
        std::fprintf(stderr, "the first Save did not end (at step %d)\n", int(stage));
        return false;
    }
    if (!watch.none())
        return false;
    // Stored, and shown in the current row of an unchanged list.
    const QVariant stored = Scalar(Database::main(),
                                   shift ? QStringLiteral("SELECT poznamky FROM tankovani WHERE id = ?")
                                         : QStringLiteral("SELECT tachometr FROM tankovani WHERE id = ?"),
                                   {id});
    const auto same = [&](const QString& text) { return shift ? text == typed : digitsOf(text) == typed; };
    bool shown = false;
    const QModelIndex current = list->currentIndex();
    for (int column = 0; column < list->model()->columnCount(); ++column)
        shown |= same(list->model()->index(current.row(), column).data().toString());
    if (stored.toString() != typed || list->model()->rowCount() != rows || list->focusedId() != id ||
        !shown) {
        std::fprintf(stderr, "after the Save \"%s\" is stored as \"%s\" and %s in the list (%d rows of %d)\n",
                     qPrintable(typed), qPrintable(stored.toString()), shown ? "shown" : "not shown",
                     list->model()->rowCount(), rows);
        return false;
    }
    std::printf("save %.3f\n", (idleAt - clicked) / 1e6);
    std::fflush(stdout);
    return true;
}

// --first-save: the program started as a user starts it, on a copy of `database`, its first Save
// of `edit` as described at the top, printed as "save <ms>". A process exit code other than 0
// after saying why it failed.
int firstSave(const QString& database, Edit edit)
{
    XInput input;
    if (!input.isOpen()) {
        std::fprintf(stderr, "no X server to give input to (DISPLAY %s)\n", qgetenv("DISPLAY").constData());
        return 1;
    }
    QTemporaryDir home;
    if (!PrepareHome(home, database))
        return 1;
    DialogWatch watch;
    bool measured = false;
    // The program's own start and event loop; the steps run inside it.
    QTimer::singleShot(0, [&] {
        measured = firstSaveSteps(input, edit, watch);
        ProgramEnd::request();
    });
    const int code = RunProgram(*watched());
    if (!watch.none() || !measured)
        return 1;
    if (code != 0) {
        std::fprintf(stderr, "the program ended with %d\n", code);
        return 1;
    }
    return 0;
}

// The first Saves in new processes of this benchmark, one each, `processes` of each case, the
// cases taking turns at going first, started with `environment` (this one's before a program in it
// chose its own folders, on the desktop's X server); the median of each case in ms, in the order
// of kEditCases, none after saying why one failed.
std::optional<QList<double>> firstSaves(const QString& database, int processes,
                                        const QProcessEnvironment& environment)
{
    constexpr qsizetype kCases = std::size(kEditCases);
    QList<QList<double>> times(kCases);
    for (int p = 0; p < processes; ++p) {
        for (qsizetype turn = 0; turn < kCases; ++turn) {
            const qsizetype c = (turn + p) % kCases;
            QProcess child;
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(
                QCoreApplication::applicationFilePath(),
                {QStringLiteral("--first-save"), database, QString::fromLatin1(kEditCases[c].argument)});
            if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit ||
                child.exitCode() != 0) {
                std::fprintf(stderr, "the first Save's process failed (%s)\n", kEditCases[c].argument);
                return std::nullopt;
            }
            bool read = false;
            for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
                if (line.startsWith("save ")) {
                    times[c] << line.mid(5).toDouble(&read);
                    break;
                }
            if (!read) {
                std::fprintf(stderr, "the first Save's process printed no time (%s)\n",
                             kEditCases[c].argument);
                return std::nullopt;
            }
            std::printf("first Save %d, %s: %.1f ms\n", p + 1, kEditCases[c].argument, times[c].last());
        }
    }
    QList<double> medians;
    for (qsizetype c = 0; c < kCases; ++c) {
        std::printf("first Save, %s: min %.1f, median %.1f, max %.1f ms\n", kEditCases[c].argument,
                    *std::min_element(times[c].begin(), times[c].end()), Bench::Median(times[c]),
                    *std::max_element(times[c].begin(), times[c].end()));
        medians << Bench::Median(times[c]);
    }
    return medians;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    WatchedApplication app(argc, argv);
    app.clock.start();
    const QStringList args = app.arguments();
    const qsizetype save = args.indexOf(QStringLiteral("--first-save"));
    if (save > 0 && save + 2 < args.size()) {
        for (const EditCase& edit : kEditCases)
            if (args.at(save + 2) == QLatin1String(edit.argument))
                return firstSave(args.at(save + 1), edit.edit);
        std::fprintf(stderr, "no such first Save: %s\n", qPrintable(args.at(save + 2)));
        return 2;
    }
    const Bench::Options options = Bench::ReadOptions(args);
    // The load and its floor take turns in this process, each freeing megabytes the other would
    // take again; the first Saves and the memory shares run in processes of their own, as a user
    // starts the program.
    Bench::KeepFreedMemory();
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

    // The first Saves, on the largest vehicle: its database as made, which no program has changed;
    // each in a program on the X server of a desktop of their own, whatever platform this one has.
    program.reset();
    Bench::VirtualDesktop desktop;
    if (!desktop.start())
        return 1;
    QProcessEnvironment onDesktop = environment;
    onDesktop.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    onDesktop.insert(QStringLiteral("DISPLAY"), desktop.display());
    const std::optional<QList<double>> firstSave =
        firstSaves(world.folder() + QStringLiteral("/bench.fdb"), options.runCount(), onDesktop);
    if (!firstSave)
        return 1;
    for (qsizetype c = 0; c < firstSave->size(); ++c)
        passed &= Bench::Report(name, QString::fromLatin1(kEditCases[c].what), sizes.last(), firstSave->at(c),
                                kEditCases[c].targetMs, "ms", options.smallest);
    return passed ? 0 : 1;
}
