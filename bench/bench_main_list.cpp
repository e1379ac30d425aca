// The main list of one vehicle with 1,000, 10,000 and 100,000 refuellings (two thirds of them by
// a driver, 3,000 trips beside them), in a main window around the real list:
//
// - the whole reload (AktualizujSeznamVST: status values, tank, points, the statement, rows,
//   marks, summary, sort) against one plain ordered read of the same rows with their drivers
//   through the same driver, every value fetched into a plain struct (ListRead.h); the two
//   alternate. Per size: both medians, their ratio, the reload's time per row and its growth
//   from the size before.
// - at the largest size, the edit of one row: the focused row's refuelling through the real
//   command and its real window, whose note is changed and Save clicked; the time from the click
//   until the command has returned with the list showing the new note (the save runs as long
//   work on its own attachment: the user waits for it too). The median.
//
// At full size the run fails when the reload takes more than the target times the plain read at
// any size, grows more than 11 times per tenfold size, or the edit's median exceeds 100 ms.
//
//     bench_main_list [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//
// --smallest: the smallest size once, the edit there too, no target (a check that the benchmark
// works).

#include <cstdio>
#include <optional>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTimer>

#include "BenchSupport.h"
#include "ListRead.h"
#include "MainListWindow.h"
#include "gui/Platform.h"
#include "refuelling/MainListModel.h"
#include "refuelling/MainListView.h"
#include "refuelling/RefuellingRecordCommands.h"
#include "store/Database.h"

namespace
{

constexpr double kGrowthTarget = 11;
constexpr double kEditTargetMs = 100;
constexpr int kTrips = 3000;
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

bool plainRead(Database& db, int vehicle, int expected)
{
    try {
        Transaction tx(db);
        QSqlQuery query = Exec(db, QString::fromLatin1(Bench::kListReadSql), {vehicle});
        const std::vector<Bench::ListRow> rows = Bench::ReadListRows(query);
        tx.commit();
        if (rows.size() == size_t(expected))
            return true;
        std::fprintf(stderr, "the plain read gave %zu rows of %d\n", rows.size(), expected);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "the plain read failed: %s\n", e.what());
    }
    return false;
}

bool reload(Refuelling::MainListView& list, int expected, DialogWatch& watch)
{
    list.AktualizujSeznamVST(false, false);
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

int main(int argc, char** argv)
{
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    const Bench::Options options = Bench::ReadOptions(app.arguments());
    Bench::World world;
    if (!world.open())
        return 2;
    Database& db = Database::main();
    DialogWatch watch;
    Fixture::MainListWindow main;
    Refuelling::MainListView& list = *main.view;
    main.window.resize(1000, 700);
    main.window.show();

    bool missed = false;
    double previous = 0;
    std::printf("%10s %12s %12s %8s %14s %8s\n", "rows", "plain ms", "reload ms", "ratio", "reload us/row",
                "growth");
    for (int size : options.sizes()) {
        int vehicle = 0;
        try {
            vehicle =
                Bench::AddVehicleHistory(db, {QStringLiteral("Bench %1").arg(size), size, kTrips, 0, 0});
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot fill the vehicle: %s\n", e.what());
            return 2;
        }
        {
            const QSignalBlocker quiet(main.cboAuto);
            main.cboAuto->clear();
            main.cboAuto->addItem(QStringLiteral("Bench %1").arg(size), vehicle);
            main.cboAuto->setCurrentIndex(0);
        }
        Bench::PairTimes times;
        if (!Bench::TimePair(
                options, [&] { return plainRead(db, vehicle, size); },
                [&] { return reload(list, size, watch); }, times))
            return 1;
        const double ratio = times.candidate / times.reference;
        const double growth = previous > 0 ? times.candidate / previous : 0;
        std::printf("%10d %12.1f %12.1f %8.2f %14.2f %8s\n", size, times.reference, times.candidate, ratio,
                    times.candidate * 1000 / size,
                    growth > 0 ? qPrintable(QString::number(growth, 'f', 2)) : "-");
        if (ratio > options.target || growth > kGrowthTarget)
            missed = true;
        previous = times.candidate;
    }

    // The edit, on the largest vehicle, whose list is loaded: its middle row.
    const int size = options.sizes().last();
    QList<double> edits;
    for (int r = options.smallest ? 0 : -1; r < options.runCount(); ++r) {
        const std::optional<double> ms =
            editRow(list, size / 2, QStringLiteral("edited %1 at %2").arg(r + 1).arg(size), watch);
        if (!ms)
            return 1;
        if (r >= 0)
            edits << *ms;
    }
    const double edit = Bench::Median(edits);
    std::printf("one-row edit at %d rows: median %.1f ms over %lld runs (target <= %.0f ms)\n", size, edit,
                static_cast<long long>(edits.size()), kEditTargetMs);
    if (edit > kEditTargetMs)
        missed = true;

    if (options.smallest)
        return 0;
    if (missed) {
        std::printf("target missed: the reload above %.2f times the plain read or growing more than %.0f "
                    "times per tenfold size, or the edit above %.0f ms\n",
                    options.target, kGrowthTarget, kEditTargetMs);
        return 1;
    }
    return 0;
}
