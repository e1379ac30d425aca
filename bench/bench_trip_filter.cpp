// The trip book's filter and search over 50,000 trips of 5 vehicles, all vehicles shown: each
// command on the list page and on the tree page (built whole) against the same bound statement
// run alone, every row fetched through the client API into plain structs (Bench::ReadTripFloor),
// the two taking turns at going first after an untimed round, with the freed memory kept
// (Bench::KeepFreedMemory). The filter is timed from
// the moment its dialog is confirmed (the place lists it reads before are not part of it).
// Prints the medians and ratios; at full size a ratio above the target fails the run.
//
//     bench_trip_filter [--runs N] [--target RATIO] [--smallest]      (defaults: 5 runs, 1.5)
//
// --smallest: 1,000 trips once, no target (a check that the benchmark works).

#include <cstdio>
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>

#include "../tests/support/windows/FakeMainWindow.h"
#include "BenchSupport.h"
#include "TripBench.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "store/Database.h"
#include "trips/BookFilter.h"
#include "trips/TfmFiltrJizdy.h"
#include "trips/TfmJizdy.h"
#include "trips/TripBookModels.h"

namespace
{

constexpr int kVehicles = 5;
const QString kSearch = QStringLiteral("e"); // in every place, purpose and note

// `count` trips spread over five vehicles, three a day from 1995 on, written by the engine.
void fill(Database& db, int count)
{
    Transaction tx(db);
    Exec(
        db,
        QStringLiteral(
            "EXECUTE BLOCK (n INTEGER = ?, vehicles INTEGER = ?) AS DECLARE i INTEGER = 0; "
            "DECLARE v INTEGER = 0; DECLARE first INTEGER; BEGIN "
            "first = gen_id(gid_auta, 0) + 1; "
            "WHILE (v < vehicles) DO BEGIN "
            "INSERT INTO auta (id, nazev, spz) VALUES (gen_id(gid_auta, 1), 'Bench ' || :v, '-'); "
            "v = v + 1; END "
            "WHILE (i < n) DO BEGIN "
            "INSERT INTO jizdy (id, aid, datum_odjezdu, datum_prijezdu, tachometr_start, tachometr_cil, "
            "odkud, kam, pres, ucel_jizdy, typ_jizdy, poznamka) "
            "VALUES (gen_id(gid_jizdy, 1), :first + MOD(:i, :vehicles), "
            "DATEADD(:i * 8 HOUR TO TIMESTAMP '1995-01-01 06:00:00'), "
            "DATEADD(:i * 8 + 2 HOUR TO TIMESTAMP '1995-01-01 06:00:00'), :i * 40, :i * 40 + 35, "
            "'Place ' || MOD(:i, 97), 'Town ' || MOD(:i * 7, 89), '', 'purpose ' || :i, MOD(:i, 2), 'note'); "
            "i = i + 1; END END"),
        {count, kVehicles});
    tx.commit();
}

// The filter every run applies: every trip of the years filled, from a place containing "place".
Trips::BookFilter benchFilter()
{
    Trips::BookFilter f;
    f.byDate = true;
    f.from = QDate(1995, 1, 1);
    f.to = QDate(2099, 12, 31);
    f.odkud = QStringLiteral("place");
    f.partialOdkud = true;
    return f;
}

double alone(Database& db, const Trips::BookSelection& selection, Trips::BookPage page, int* rows)
{
    QElapsedTimer timer;
    timer.start();
    Transaction tx(db);
    *rows = Bench::ReadTripFloor(db, Trips::SelectionStatement(Trips::TripKind(), -1, selection, page),
                                 Trips::RecordKind::Trip);
    tx.commit();
    return timer.nsecsElapsed() / 1e6;
}

int shownRows(Trips::TfmJizdy& book, Trips::BookPage page)
{
    if (page == Trips::BookPage::List)
        return book.listModel()->rowCount();
    return Bench::TreeRecordCount(book.treeModel());
}

} // namespace

int main(int argc, char** argv)
{
    Bench::KeepFreedMemory();
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    Bench::Options defaults;
    defaults.fullSizes = {1000, 50000};
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    Bench::World world;
    if (!world.open())
        return 2;
    Database& db = Database::main();
    FakeMainWindow main;
    main.connected = true;
    main.vehicleIndex = -1; // the book shows all vehicles

    // The user fills the filter dialog in with the bench's filter each time it opens (a search
    // before it empties the dialog) and confirms it at once; the timer starts there.
    QElapsedTimer sinceConfirmed;
    platform().execDialog = [&sinceConfirmed](QDialog* shown) {
        const Trips::BookFilter f = benchFilter();
        shown->findChild<QCheckBox*>(QStringLiteral("cbDatum"))->setChecked(f.byDate);
        shown->findChild<QDateEdit*>(QStringLiteral("dtpDatumOd"))->setDate(f.from);
        shown->findChild<QDateEdit*>(QStringLiteral("dtpDatumDo"))->setDate(f.to);
        shown->findChild<QComboBox*>(QStringLiteral("cboOdkud"))->setEditText(f.odkud);
        shown->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(f.partialOdkud);
        sinceConfirmed.start();
        return int(QDialog::Accepted);
    };
    const Trips::TfmFiltrJizdy& dialog = ProgramWindow<Trips::TfmFiltrJizdy>();

    bool passed = true;
    int filled = 0;
    std::printf("%8s %12s %10s %10s %8s\n", "trips", "command", "alone ms", "window ms", "ratio");
    for (int size : options.sizes()) {
        try {
            fill(db, size - filled);
            filled = size;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot fill the trips: %s\n", e.what());
            return 2;
        }
        Trips::TfmJizdy book;
        book.showBook();
        QTabWidget* pages = book.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        QLineEdit* searchBox = book.findChild<QLineEdit*>(QStringLiteral("ledHledat"));
        struct Case {
            const char* name;
            Trips::BookPage page;
            bool search;
        };
        const Case cases[] = {{"filter list", Trips::BookPage::List, false},
                              {"search list", Trips::BookPage::List, true},
                              {"filter tree", Trips::BookPage::Tree, false},
                              {"search tree", Trips::BookPage::Tree, true}};
        for (const Case& c : cases) {
            pages->setCurrentIndex(c.page == Trips::BookPage::List ? 0 : 1);
            const Trips::BookSelection selection = c.search ? Trips::BookSelection::searched(kSearch)
                                                            : Trips::BookSelection::filtered(benchFilter());
            QList<double> bare, window;
            int read = 0;
            // At full size an untimed round first; then the two take turns at going first.
            for (int r = options.smallest ? 0 : -1; r < options.runCount(); ++r) {
                // Each after the same untimed reload of the page, so that both read on the same
                // traces.
                const auto floor = [&] {
                    book.btRefreshClick();
                    const double ms = alone(db, selection, c.page, &read);
                    if (r >= 0)
                        bare << ms;
                };
                const auto command = [&] {
                    book.btRefreshClick(); // untimed: the page as loaded, the search ended
                    double ms = 0;
                    if (c.search) {
                        searchBox->setText(kSearch);
                        QElapsedTimer timer;
                        timer.start();
                        book.btHledatClick();
                        ms = timer.nsecsElapsed() / 1e6;
                    } else {
                        book.btFiltrClick();
                        ms = sinceConfirmed.nsecsElapsed() / 1e6;
                    }
                    if (r >= 0)
                        window << ms;
                };
                if (r % 2 == 0) {
                    floor();
                    command();
                } else {
                    command();
                    floor();
                }
            }
            if (read != size || shownRows(book, c.page) != size) {
                std::fprintf(stderr, "%s: read %d, shown %d of %d\n", c.name, read, shownRows(book, c.page),
                             size);
                return 1;
            }
            // The floor runs the statement the window ran, with the same values.
            if (!c.search) {
                const Trips::BoundStatement ran = Trips::SelectionStatement(
                    Trips::TripKind(), -1, Trips::BookSelection::filtered(dialog.filter()), c.page);
                const Trips::BoundStatement floor =
                    Trips::SelectionStatement(Trips::TripKind(), -1, selection, c.page);
                if (ran.sql != floor.sql || ran.values != floor.values) {
                    std::fprintf(stderr, "%s: the window ran\n  %s\nthe floor\n  %s\n", c.name,
                                 qPrintable(ran.sql), qPrintable(floor.sql));
                    return 1;
                }
            }
            const double a = Bench::Median(bare);
            const double b = Bench::Median(window);
            std::printf("%8d %12s %10.1f %10.1f %8.2f\n", size, c.name, a, b, b / a);
            if (size == options.sizes().last())
                passed &= Bench::ReportAgainstFloor("trip_filter", QString::fromLatin1(c.name), size, b / a,
                                                    options.target, options.smallest);
        }
    }
    return passed ? 0 : 1;
}
