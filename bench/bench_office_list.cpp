// The office list with 1,000 and 10,000 contacts and a fifth as many drivers of two licence
// groups each: (a) the load of a kind into the office window (columns, read, rows) against that
// kind's read alone on the engine (every row fetched into the data layer's rows), the two taking
// turns at going first with the freed memory kept (Bench::KeepFreedMemory); (b) a header click on the
// contacts' surname column against a plain sort of the same rows: their surname cells read and put in order
// by std::stable_sort with the same comparator, both from the order the database gives (the contacts read
// anew before each round). Prints the medians per size and the ratios; at full size a ratio above its target
// (1.5 for the loads, 2 for the sort) fails the run.
//
//     bench_office_list [--runs N] [--target RATIO] [--smallest]      (defaults: 9 runs, 1.5)
//
// --smallest: the smallest size once, no target (a check that the benchmark works).

#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "BenchSupport.h"
#include "gui/SortableList.h"
#include "office/Contacts.h"
#include "office/Drivers.h"
#include "office/TfmKancelar.h"
#include "store/Database.h"

namespace
{

constexpr double kSortTarget = 2.0;
constexpr int kSurnameColumn = 1;

// Contacts (each with a company and a position) and drivers (each holding two groups) up to the
// given counts, written by the engine itself.
void fill(Database& db, int contacts, int drivers)
{
    Transaction tx(db);
    Exec(db,
         QStringLiteral(
             "EXECUTE BLOCK (n INTEGER = ?) AS DECLARE i INTEGER = 0; DECLARE f INTEGER; "
             "DECLARE p INTEGER; BEGIN "
             "f = gen_id(gid_firmy, 1); INSERT INTO firmy (id, nazev) VALUES (:f, 'Company'); "
             "p = gen_id(gid_pozice, 1); INSERT INTO pozice (id, nazev) VALUES (:p, 'Clerk'); "
             "WHILE (i < n) DO BEGIN "
             "INSERT INTO kontakty (id, jmeno, prijmeni, firma, pozice, telefon_mobilni, email_domu, "
             "email_prace, web, adresa_ulice, adresa_mesto, adresa_psc, adresa_stat, poznamka) "
             "VALUES (gen_id(gid_kontakty, 1), 'Jan ' || :i, 'Surname ' || MOD(:i * 7919, 10007), :f, :p, "
             "'+420 600 ' || :i, 'home' || :i || '@x.cz', 'work' || :i || '@x.cz', 'www.x' || :i || '.cz', "
             "'Street ' || :i, 'City', '110 00', 'CZ', 'note ' || :i); "
             "i = i + 1; END END"),
         {contacts});
    Exec(db,
         QStringLiteral(
             "EXECUTE BLOCK (n INTEGER = ?) AS DECLARE i INTEGER = 0; DECLARE b INTEGER; "
             "DECLARE c INTEGER; DECLARE d INTEGER; BEGIN "
             "b = gen_id(gid_ridicaky, 1); INSERT INTO ridicaky (id, skupina) VALUES (:b, 'B'); "
             "c = gen_id(gid_ridicaky, 1); INSERT INTO ridicaky (id, skupina) VALUES (:c, 'C'); "
             "WHILE (i < n) DO BEGIN "
             "d = gen_id(gid_ridici, 1); "
             "INSERT INTO ridici (id, jmeno, prijmeni, narozen) "
             "VALUES (:d, 'Petr ' || :i, 'Driver ' || :i, DATEADD(MOD(:i, 20000) DAY TO DATE '1950-01-01')); "
             "INSERT INTO ridici_ridicaky (id, ridic_id, ridicak_id) VALUES (gen_id(gid_ridici_ridicaky, 1), "
             ":d, :b); "
             "INSERT INTO ridici_ridicaky (id, ridic_id, ridicak_id) VALUES (gen_id(gid_ridici_ridicaky, 1), "
             ":d, :c); "
             "i = i + 1; END END"),
         {drivers});
    tx.commit();
}

double readAlone(Database& db, TfmKancelar::Kind kind, int* rows)
{
    QElapsedTimer timer;
    timer.start();
    *rows = kind == TfmKancelar::KindDrivers ? int(Drivers::ReadList(db).size())
                                             : int(Contacts::ReadList(db).size());
    return timer.nsecsElapsed() / 1e6;
}

double wholeLoad(QPushButton* kindButton)
{
    QElapsedTimer timer;
    timer.start();
    kindButton->click();
    return timer.nsecsElapsed() / 1e6;
}

struct Cell {
    QString text;
    QVariant value;
};

// The surname cells of the list's rows in their order.
QList<Cell> surnameCells(const QTreeWidget* list)
{
    QList<Cell> cells;
    cells.reserve(list->topLevelItemCount());
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        cells.append({row->text(kSurnameColumn), row->data(kSurnameColumn, SortableList::SortValueRole)});
    }
    return cells;
}

// The surname cells read from the list's rows and sorted on their own, as the list compares them:
// what a plain sort of the rows costs.
double sortAlone(const QTreeWidget* list, const SortableList& sorting)
{
    const SortKind kind = sorting.columnKind(kSurnameColumn);
    QElapsedTimer timer;
    timer.start();
    QList<Cell> cells = surnameCells(list);
    std::stable_sort(cells.begin(), cells.end(), [kind](const Cell& a, const Cell& b) {
        return CompareCells(kind, a.text, a.value, b.text, b.value) < 0;
    });
    return timer.nsecsElapsed() / 1e6;
}

double headerClick(QTreeWidget* list)
{
    QElapsedTimer timer;
    timer.start();
    emit list->header()->sectionClicked(kSurnameColumn);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    Bench::KeepFreedMemory();
    Bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    Bench::Options defaults;
    defaults.runs = 9;
    defaults.fullSizes = {1000, 10000};
    const Bench::Options options = Bench::ReadOptions(app.arguments(), defaults);
    const int runs = options.runCount();
    Bench::World world;
    if (!world.open())
        return 2;
    Database& db = Database::main();

    TfmKancelar window;
    window.show();
    auto* driversButton = window.findChild<QPushButton*>(QStringLiteral("btRidici"));
    auto* contactsButton = window.findChild<QPushButton*>(QStringLiteral("btKontakty"));
    QTreeWidget* list = window.findChild<QTreeWidget*>(QStringLiteral("lvKancelar"));

    bool missed = false;
    int contacts = 0;
    std::printf("%10s %8s %12s %12s %8s\n", "rows", "kind", "alone ms", "window ms", "ratio");
    for (int size : options.sizes()) {
        try {
            fill(db, size - contacts, (size - contacts) / 5);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot fill the office: %s\n", e.what());
            return 2;
        }
        contacts = size;
        const struct {
            TfmKancelar::Kind kind;
            QPushButton* button;
            const char* name;
            int rows;
        } kinds[] = {{TfmKancelar::KindContacts, contactsButton, "contacts", size},
                     {TfmKancelar::KindDrivers, driversButton, "drivers", size / 5}};
        for (const auto& k : kinds) {
            int rows = 0;
            if (!options.smallest) { // one untimed round each, from the same warm cache
                readAlone(db, k.kind, &rows);
                wholeLoad(k.button);
            }
            QList<double> alone, whole;
            for (int r = 0; r < runs; ++r) { // taking turns at going first
                if (r % 2 == 0)
                    alone << readAlone(db, k.kind, &rows);
                whole << wholeLoad(k.button);
                if (r % 2 == 1)
                    alone << readAlone(db, k.kind, &rows);
            }
            if (rows != k.rows || list->topLevelItemCount() != k.rows) {
                std::fprintf(stderr, "%s: read %d, shown %d of %d\n", k.name, rows, list->topLevelItemCount(),
                             k.rows);
                return 1;
            }
            const double a = Bench::Median(alone);
            const double b = Bench::Median(whole);
            std::printf("%10d %8s %12.1f %12.1f %8.2f\n", k.rows, k.name, a, b, b / a);
            if (!Bench::ReportAgainstFloor("office_list",
                                           QStringLiteral("%1 load").arg(QLatin1String(k.name)), k.rows,
                                           b / a, options.target, options.smallest))
                missed = true;
        }

        // Both sort the same cells in the order the database gave them: the contacts read anew
        // before each round. A sort is quick beside a load: three times the rounds.
        QList<double> alone, clicked;
        for (int r = 0; r < 3 * runs; ++r) {
            contactsButton->click();
            alone << sortAlone(list, window.sorting());
            clicked << headerClick(list);
        }
        const double a = Bench::Median(alone);
        const double b = Bench::Median(clicked);
        std::printf("%10d %8s %12.1f %12.1f %8.2f\n", size, "sort", a, b, b / a);
        if (!Bench::ReportAgainstFloor("office_list", QStringLiteral("contacts sort"), size, b / a,
                                       kSortTarget, options.smallest))
            missed = true;
    }
    return missed ? 1 : 0;
}
