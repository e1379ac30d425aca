// The main list of the shared realistic database's vehicle (10,000 and 100,000 refuellings with
// their trips, expenditures and incomes, and the program's search indexes), in the program's own
// main window started on a copy of that database as the program starts:
//
// - the whole load through the vehicle log's reload (AktualizujSeznamVST: status values, tank, points, the
//   statement, rows, marks, summary, sort) and the list's paint after it, against the engine's
//   floor: the list's own statement and index walk, every value fetched through the client
//   library (store/DirectRows) into a plain struct. The two alternate. Per size the ratio; the
//   growth of the load's time from 10,000 to 100,000 rows over the floor's (the realistic database
//   outgrows the engine's page cache, so the floor itself grows faster than its rows); the peak
//   memory (VmHWM) before the start and after it, and what a load adds.
// - at the largest size, the edit of one row: the middle row's refuelling through the real
//   command and its real window, whose note is changed and Save clicked; the time from the click
//   until the command has returned with the list showing the new note (the checks, the save as
//   long work on its own attachment, the row's re-read). The median.
//
// Every figure goes through Bench::Report; any above its target fails the run.
//
//     bench_main_list [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//
// --smallest: 1,000 refuellings once, the edit there too, no target (a check that the benchmark
// works).

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "BenchSupport.h"
#include "app/CommandRegistration.h"
#include "app/EntrySequence.h"
#include "app/TfmMain.h"
#include "core/Commands.h"
#include "core/VehicleLogAccess.h"
#include "gui/Platform.h"
#include "refuelling/MainListModel.h"
#include "refuelling/MainListView.h"
#include "refuelling/RefuellingCourse.h"
#include "refuelling/RefuellingRecordCommands.h"
#include "store/Database.h"

namespace
{

// The load's growth from 10,000 to 100,000 rows against the engine's own for the same rows: a
// tenth more at most.
constexpr double kGrowthTarget = 1.1;
constexpr double kEditTargetMs = 50;
// The peak memory that starting the main window on 100,000 refuellings, its list loaded, may add.
constexpr double kMemoryTargetMb = 60;
const QString kEditorName = QStringLiteral("fmTankovani");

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

// The list's own read: its statement, which walks the vehicle's index in the log's order, its rows
// fetched past the driver into the log's plain structs, and nothing that the list makes of them.
bool floorRead(Database& db, int vehicle, int expected)
{
    try {
        Transaction tx(db);
        const std::vector<Refuelling::CourseRow> rows = Refuelling::ReadCourse(db, {vehicle, {}, {}, {}, {}});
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

// Whether a row of the list shows `text` in any column.
bool listShows(const QAbstractItemModel& model, const QString& text)
{
    for (int column = 0; column < model.columnCount(); ++column)
        if (!model.match(model.index(0, column), Qt::DisplayRole, text, 1, Qt::MatchExactly).isEmpty())
            return true;
    return false;
}

// Edits the refuelling of the list's row `row` (made the focused one) through the real command:
// once its window shows, a zero timer types `note` and clicks Save. Milliseconds from the click
// until the command has returned; nothing (having said why) when the window did not show, another
// window showed, or the list does not show the note afterwards.
std::optional<double> editRow(Refuelling::MainListView& list, int row, const QString& note,
                              DialogWatch& watch)
{
    const int rows = list.model()->rowCount();
    list.setCurrentIndex(list.model()->index(row, 0));
    const int id = list.focusedId();
    if (id <= 0) {
        std::fprintf(stderr, "row %d has no refuelling\n", row);
        return std::nullopt;
    }
    QElapsedTimer clock;
    bool clicked = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!window || window->objectName() != kEditorName)
            return;
        poll.stop();
        auto* field = window->findChild<QLineEdit*>(QStringLiteral("moPoznamky"));
        auto* save = window->findChild<QPushButton*>(QStringLiteral("btUlozit"));
        if (!field || !save) {
            std::fprintf(stderr, "the refuelling window has no moPoznamky or btUlozit\n");
            window->reject();
            return;
        }
        field->setText(note);
        clicked = true;
        clock.start();
        save->click();
    });
    poll.start();
    Refuelling::UpravitZaznamExecute(id);
    const double ms = clicked ? clock.nsecsElapsed() / 1e6 : 0;
    poll.stop();
    if (!watch.none())
        return std::nullopt;
    if (!clicked) {
        std::fprintf(stderr, "the refuelling window did not show\n");
        return std::nullopt;
    }
    if (list.model()->rowCount() != rows || !listShows(*list.model(), note)) {
        std::fprintf(stderr, "after the edit the list (%d rows of %d) does not show the note \"%s\"\n",
                     list.model()->rowCount(), rows, qPrintable(note));
        return std::nullopt;
    }
    return ms;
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

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    const Bench::Options options = Bench::ReadOptions(app.arguments());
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
        passed &= Bench::Report(name, QStringLiteral("list load and paint / engine floor"), size,
                                times.candidate / times.reference, options.target, "x", options.smallest);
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

    // The edit, on the largest vehicle, whose list is loaded: its middle row.
    const int size = sizes.last();
    QList<double> edits;
    for (int r = options.smallest ? 0 : -1; r < options.runCount(); ++r) {
        const std::optional<double> ms =
            editRow(*program->list, size / 2, QStringLiteral("edited %1 at %2").arg(r + 1).arg(size), watch);
        if (!ms)
            return 1;
        if (r >= 0)
            edits << *ms;
    }
    passed &= Bench::Report(name, QStringLiteral("one-row edit, Save to the list updated"), size,
                            Bench::Median(edits), kEditTargetMs, "ms", options.smallest);
    program.reset();
    return passed ? 0 : 1;
}
