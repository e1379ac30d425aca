// The filter and search of both book windows offscreen on a real database: the filter dialog
// worked through its object names, what it keeps and resets between showings, the page it
// filters, the flags and the search button after filter, search, Back, F5, a change of page and
// of vehicle, Cancel, a blank search, the quick date ranges, Enter and Esc, and the failures.
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include "BookWindowWorld.h"
#include "KeyInput.h"
#include "core/Commands.h"
#include "core/TextAid.h"
#include "gui/ProgramWindow.h"
#include "trips/BookRecords.h"
#include "trips/TfmDokladyJizdy.h"
#include "trips/TfmFiltrJizdy.h"
#include "trips/TfmJizdy.h"
#include "trips/TripBookModels.h"

using namespace Trips;

namespace
{

// Searches every descendant of w, not only direct children, for a T with this object name;
// findChild gives null when none matches, and the callers use the result directly, so each name
// passed must exist in the widget tree.
template <class T> T* in(QObject* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

// Keeps the model's row order, so a comparison with an expected list checks the order of the trips
// as well as which trips are there.
QList<int> ids(const QList<TJizda>& rows)
{
    QList<int> out;
    for (const TJizda& r : rows)
        out << r.Index;
    return out;
}

// The filter dialog's answer: `work` sets it up, then OK (or Cancel).
std::function<int(QDialog*)> filterAnswer(std::function<void(QDialog*)> work, bool ok = true)
{
    // The closure holds its own copies of work and ok. Its int is taken as the dialog's result
    // code: Accepted for OK, Rejected for Cancel.
    return [work, ok](QDialog* dialog) {
        work(dialog);
        return ok ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
}

// Types into the combo's edit text rather than picking an item, so the place need not be in the
// list. A partial box is only ever ticked, never unticked; null leaves it as it is.
void setPlace(QDialog* dialog, const char* name, const QString& text, const char* partialBox = nullptr)
{
    in<QComboBox>(dialog, name)->setEditText(text);
    if (partialBox)
        in<QCheckBox>(dialog, partialBox)->setChecked(true);
}

} // namespace

// Qt Test runs each private slot as a case. The database world in m_w is opened once for the whole
// run and started and stopped around every case.
class TestBookFilterWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once before the first case, init before each case, cleanup after
    // each case and cleanupTestCase once after the last case.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void filterOfTheListPage();
    void filterOfTheTreeBuildsItWhole();
    // Each row added here runs flagsAndSearchButton once, with its columns read through QFETCH.
    void flagsAndSearchButton_data();
    void flagsAndSearchButton();
    void cancelChangesNothing();
    void dialogKeepsAndResets();
    void blankSearchIsRefused();
    void previousMonthInJanuary();
    void enterAndEscInBothDialogs_data();
    void enterAndEscInBothDialogs();
    void popUpsKeepTheirKeys();
    void searchBoxKeys();
    void failedPlaceListsShowNoDialog();
    void failedFilterReloadsThePage();
    void failedTreeSearchLeavesTheTree();
    void documentsSearchAndFilter();

private:
    // Every case reaches the book through this call instead of keeping a pointer, so each call
    // gives the window of the world that is current.
    TfmJizdy& book() { return ProgramWindow<TfmJizdy>(); }
    void run(const QString& step);
    static void renameColumn(const QString& from, const QString& to)
    {
        // After this rename, any query that names the old column fails. That is how the failure
        // cases cause read errors, and each of them renames the column back straight after the
        // step under test.
        Exec(Database::main(), QStringLiteral("ALTER TABLE jizdy ALTER COLUMN %1 TO %2").arg(from, to));
    }

    // Holds the database, the recorder of dialogs (answers queued in order, what was shown, their
    // texts), the fixture ids in f, the clock and the main window's vehicle.
    BookWindowWorld m_w;
};

void TestBookFilterWindow::initTestCase()
{
    // A failed open aborts the whole run here, because no case can work without the database.
    QVERIFY(m_w.open());
}

void TestBookFilterWindow::init()
{
    // The world must be started before the book is shown, so each case begins from a freshly shown
    // book.
    m_w.start();
    book().showBook();
}

void TestBookFilterWindow::cleanup()
{
    m_w.stop();
}

void TestBookFilterWindow::cleanupTestCase()
{
    m_w.close();
}

void TestBookFilterWindow::filterOfTheListPage()
{
    // The answer is queued before the click because the dialog is shown and answered during the
    // click itself. "bR" in mixed case, with the partial box ticked, is what selects the four
    // trips below.
    m_w.dialogs->answer(filterAnswer([](QDialog* d) { setPlace(d, "cboOdkud", "bR", "CheckBox1"); }));
    in<QAbstractButton>(&book(), "btFiltr")->click();
    // Exactly one dialog is recorded, the filter itself, so no error or message box came up.
    QCOMPARE(m_w.dialogs->shown.size(), 1);
    QCOMPARE(m_w.dialogs->shown.at(0).objectName, QStringLiteral("fmFiltrJizdy"));
    QCOMPARE(m_w.dialogs->shown.at(0).caption, Preloz("Dialogs", "dlgFTCaption"));
    QCOMPARE(ids(book().listModel()->rows()), (QList<int>{m_w.f.janTrip, m_w.f.cross, m_w.f.apr, m_w.f.mar}));
    // A filter on the list page sets only the list's flag; FiltrovanoStrom stays for the tree
    // page.
    QVERIFY(book().Filtrovano);
    QVERIFY(!book().FiltrovanoStrom);
    QVERIFY(book().VSTS()->isColumnHidden(ColVehicle));
}

void TestBookFilterWindow::filterOfTheTreeBuildsItWhole()
{
    in<QTabWidget>(&book(), "PageControl1")->setCurrentIndex(1);
    in<QComboBox>(&book(), "cboAuto")->setCurrentIndex(0); // all vehicles
    m_w.dialogs->answer(filterAnswer([](QDialog* d) {
        in<QCheckBox>(d, "cbDatum")->setChecked(true);
        in<QDateEdit>(d, "dtpDatumOd")->setDate(QDate(2021, 4, 1));
        in<QDateEdit>(d, "dtpDatumDo")->setDate(QDate(2021, 4, 30));
    }));
    book().btFiltrClick();
    TripBookTreeModel* tree = book().treeModel();
    // The tree has years at the top and months under them, so index(0, 0, index(0, 0)) is the
    // first month of the first year; only one year is left, 2021.
    QCOMPARE(tree->rowCount(), 1);
    const QModelIndex april = tree->index(0, 0, tree->index(0, 0));
    QCOMPARE(tree->rowAt(april)->Mesic, 4);
    QCOMPARE(tree->rowCount(april), 2); // apr and tb, not the trip arriving on 1 May
    // A tree filter sets Neaktualizovat together with FiltrovanoStrom, which the data rows of
    // flagsAndSearchButton also expect.
    QVERIFY(book().Neaktualizovat);
    QVERIFY(book().FiltrovanoStrom);
    QVERIFY(!book().VST()->isColumnHidden(ColVehicle));
    // Collapsing and expanding keep the rows: nothing is read again.
    book().VST()->expand(april.parent());
    book().VST()->collapse(april.parent());
    book().VST()->expand(april.parent());
    // The index is taken afresh after the expand and collapse, and April still has its two rows.
    // This shows the filtered tree was built whole, not loaded as branches open.
    QCOMPARE(tree->rowCount(tree->index(0, 0, tree->index(0, 0))), 2);
}

void TestBookFilterWindow::run(const QString& step)
{
    // Maps each step name of the data table to one user action on the book. An unknown name fails
    // the case through QFAIL.
    if (step == QLatin1String("filter")) {
        // The filter step accepts the dialog unchanged.
        m_w.dialogs->answer(filterAnswer([](QDialog*) {}));
        book().btFiltrClick();
    } else if (step == QLatin1String("search")) {
        // Sets the text and then calls the handler directly, so the search runs whatever the
        // button reads at that moment.
        in<QLineEdit>(&book(), "ledHledat")->setText(QStringLiteral("brno"));
        book().btHledatClick();
    } else if (step == QLatin1String("back")) {
        // Clicks the search button, which ends the search when it reads Back.
        in<QPushButton>(&book(), "btHledat")->click();
    } else if (step == QLatin1String("f5")) {
        // F5 goes to the view of the page that is shown: VST on the tree page (index 1), VSTS on
        // the list page.
        const bool tree = in<QTabWidget>(&book(), "PageControl1")->currentIndex() == 1;
        KeyClick(in<QTreeView>(&book(), tree ? "VST" : "VSTS"), Qt::Key_F5);
    } else if (step == QLatin1String("tree") || step == QLatin1String("list")) {
        in<QTabWidget>(&book(), "PageControl1")->setCurrentIndex(step == QLatin1String("tree") ? 1 : 0);
    } else if (step == QLatin1String("vehicle")) {
        // Index 0 is all vehicles, so the chosen vehicle changes while the page stays the same.
        in<QComboBox>(&book(), "cboAuto")->setCurrentIndex(0);
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

void TestBookFilterWindow::flagsAndSearchButton_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("filtrovano");
    QTest::addColumn<bool>("filtrovanoStrom");
    QTest::addColumn<bool>("neaktualizovat");
    // The last column is true when the search state is Back; the first three are the book's flags
    // expected after all steps.
    QTest::addColumn<bool>("back"); // the search button reads "Back"
    QTest::newRow("list filter") << QStringList{"filter"} << true << false << false << false;
    QTest::newRow("list search") << QStringList{"search"} << true << false << false << true;
    QTest::newRow("tree filter clears the list's flag")
        << QStringList{"filter", "tree", "filter"} << false << true << true << false;
    // Traced: the filter on the list sets Filtrovano, the tree page with a search sets
    // FiltrovanoStrom and Neaktualizovat, and Filtrovano survives. So all three flags are true and
    // the state is Back.
    QTest::newRow("tree search leaves the list's flag")
        << QStringList{"filter", "tree", "search"} << true << true << true << true;
    QTest::newRow("list filter after a search ends it")
        << QStringList{"search", "filter"} << true << false << false << false;
    QTest::newRow("tree filter after a search ends it")
        << QStringList{"tree", "search", "filter"} << false << true << true << false;
    QTest::newRow("search after a filter")
        << QStringList{"filter", "search"} << true << false << false << true;
    // Back, F5 and a change of page each end the search. Only "change of page" keeps the tree's
    // two flags, because the search was made on the tree and the list page is shown afterwards.
    QTest::newRow("Back") << QStringList{"search", "back"} << false << false << false << false;
    QTest::newRow("F5") << QStringList{"search", "f5"} << false << false << false << false;
    QTest::newRow("tree F5") << QStringList{"tree", "search", "f5"} << false << false << false << false;
    QTest::newRow("change of page") << QStringList{"tree", "search", "list"} << false << true << true
                                    << false;
    // A change of vehicle clears all three flags but keeps the search, so the button still reads
    // Back.
    QTest::newRow("change of vehicle keeps Back")
        << QStringList{"search", "vehicle"} << false << false << false << true;
    QTest::newRow("tree, change of vehicle keeps Back")
        << QStringList{"tree", "search", "vehicle"} << false << false << false << true;
}

void TestBookFilterWindow::flagsAndSearchButton()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, filtrovano);
    QFETCH(bool, filtrovanoStrom);
    QFETCH(bool, neaktualizovat);
    QFETCH(bool, back);
    // The steps run in table order on the one book, so each flag shows the combined effect of the
    // whole sequence.
    for (const QString& step : steps)
        run(step);
    QCOMPARE(book().Filtrovano, filtrovano);
    QCOMPARE(book().FiltrovanoStrom, filtrovanoStrom);
    QCOMPARE(book().Neaktualizovat, neaktualizovat);
    QCOMPARE(book().searchState() == TfmJizdy::SearchState::Back, back);
    QCOMPARE(in<QPushButton>(&book(), "btHledat")->text(), Preloz("Buttons", back ? "Back" : "Search"));
    // Outside of Back, the search box must have been emptied as well.
    if (!back)
        QVERIFY(in<QLineEdit>(&book(), "ledHledat")->text().isEmpty());
    // No dialog text may contain "could not", which rules out error boxes raised silently by the
    // steps.
    QVERIFY(m_w.dialogs->texts().filter(QStringLiteral("could not")).isEmpty());
}

void TestBookFilterWindow::cancelChangesNothing()
{
    run(QStringLiteral("search"));
    const QList<int> before = ids(book().listModel()->rows());
    // A trip written meanwhile would show if the page were read again.
    const int added = Fixture::AddTrip(
        m_w.f.a,
        Fixture::Trip{QDateTime(QDate(2023, 1, 1), QTime(8, 0)), 900, 950, {}, QStringLiteral("Brno")});
    m_w.dialogs->answer(filterAnswer([](QDialog* d) { setPlace(d, "cboOdkud", "Praha"); }, false));
    book().btFiltrClick();
    // Deleted before the comparison: the comparison reads only the model's rows in memory, so
    // removing the trip from the table does not hide a reread.
    Exec(Database::main(), QStringLiteral("DELETE FROM jizdy WHERE id=?"), {added});
    QCOMPARE(ids(book().listModel()->rows()), before);
    // Cancel also leaves the search running: the list's flag and the Back state are kept.
    QVERIFY(book().Filtrovano);
    QVERIFY(book().searchState() == TfmJizdy::SearchState::Back);
}

void TestBookFilterWindow::dialogKeepsAndResets()
{
    m_w.dialogs->answer(filterAnswer([this](QDialog* d) {
        in<QCheckBox>(d, "cbDatum")->setChecked(true);
        in<QDateEdit>(d, "dtpDatumOd")->setDate(QDate(2021, 1, 1));
        in<QDateEdit>(d, "dtpDatumDo")->setDate(QDate(2021, 12, 31));
        setPlace(d, "cboOdkud", "br", "CheckBox1");
        in<QLineEdit>(d, "ledUcel")->setText(QStringLiteral("O'Neil"));
        in<QComboBox>(d, "cboTypJizdy")->setCurrentIndex(2);
        // The driver id is set through the dialog's own setter as well as typed as text, so the
        // reset of both can be checked at the next opening.
        static_cast<TfmFiltrJizdy*>(d)->setDriverId(PickedId::of(m_w.f.jan));
        in<QLineEdit>(d, "ledRidic")->setText(QStringLiteral("Jan Novak"));
    }));
    book().btFiltrClick();
    // All these conditions together leave only one trip, apr.
    QCOMPARE(ids(book().listModel()->rows()), QList<int>{m_w.f.apr});

    // The next opening keeps the dates, places, purpose and partial boxes; the category is back
    // at "all", the driver cleared; the place list offers every vehicle's places.
    QStringList seen;
    PickedId driverSeen = PickedId::of(m_w.f.jan);
    m_w.dialogs->answer(filterAnswer(
        [&seen, &driverSeen](QDialog* d) {
            QComboBox* from = in<QComboBox>(d, "cboOdkud");
            for (int i = 0; i < from->count(); ++i)
                seen << from->itemText(i);
            seen << from->currentText() << QString::number(in<QComboBox>(d, "cboTypJizdy")->currentIndex())
                 << in<QLineEdit>(d, "ledRidic")->text() << in<QLineEdit>(d, "ledUcel")->text()
                 << QString::number(in<QCheckBox>(d, "CheckBox1")->isChecked())
                 << QString::number(in<QDateEdit>(d, "dtpDatumOd")->isEnabled());
            driverSeen = static_cast<TfmFiltrJizdy*>(d)->driverId();
        },
        false));
    book().btFiltrClick();
    // The six values appended last are, in order: place text, category index, driver text,
    // purpose, partial box and whether the from-date is enabled. Only the category and the driver
    // were reset.
    QCOMPARE(seen.mid(seen.size() - 6), (QStringList{"br", "0", "", "O'Neil", "1", "1"}));
    // The items come before the six values, so 9 entries mean 3 places in the list, gathered from
    // every vehicle's trips.
    QCOMPARE(seen.size() - 6, 3);
    QCOMPARE(driverSeen, PickedId());

    // A search resets the filter: no dates, places, purpose, category, driver or customer.
    run(QStringLiteral("search"));
    // After a search the same dialog object is reset: its place and category combos are emptied,
    // with count 0. The partial box stays ticked and the from-date stays stored, with its checkbox
    // unticked.
    auto& dialog = ProgramWindow<TfmFiltrJizdy>();
    QVERIFY(!in<QCheckBox>(&dialog, "cbDatum")->isChecked());
    QCOMPARE(in<QComboBox>(&dialog, "cboOdkud")->currentText(), QString());
    QCOMPARE(in<QComboBox>(&dialog, "cboOdkud")->count(), 0);
    QCOMPARE(in<QComboBox>(&dialog, "cboTypJizdy")->count(), 0);
    QCOMPARE(in<QLineEdit>(&dialog, "ledUcel")->text(), QString());
    QCOMPARE(dialog.driverId(), PickedId());
    QCOMPARE(dialog.customerId(), PickedId());
    QVERIFY(in<QCheckBox>(&dialog, "CheckBox1")->isChecked());
    QCOMPARE(dialog.filter().from, QDate(2021, 1, 1));
}

void TestBookFilterWindow::blankSearchIsRefused()
{
    QLineEdit* box = in<QLineEdit>(&book(), "ledHledat");
    QLabel* label = in<QLabel>(&book(), "lblHledat");
    // hasFocus is true only in the active window, so the book must be exposed and made active
    // before any focus check works offscreen.
    QVERIFY(QTest::qWaitForWindowExposed(&book()));
    QApplication::setActiveWindow(&book());
    QTreeView* list = in<QTreeView>(&book(), "VSTS");
    // Focus starts in the list, so finding it in the search box later proves that the refusal
    // moved it there.
    list->setFocus();
    QVERIFY(list->hasFocus());
    const QList<int> before = ids(book().listModel()->rows());
    box->setText(QStringLiteral("  "));
    book().btHledatClick();
    // The only dialog is the request to enter text; no search ran and no rows changed.
    QCOMPARE(m_w.dialogs->texts(), QStringList{Preloz("Dialogs", "dlgRBEnterText")});
    QVERIFY(label->font().bold());
    // The book is active again once the box has gone, as the window system makes it.
    QApplication::setActiveWindow(&book());
    QVERIFY(box->hasFocus());
    QCOMPARE(ids(book().listModel()->rows()), before);
    QVERIFY(!book().Filtrovano);
    QVERIFY(book().searchState() == TfmJizdy::SearchState::Search);
    box->setText(QStringLiteral(" Brno"));
    // Editing the text alone takes the bold off the label, before any new search is made.
    QVERIFY(!label->font().bold());
    book().btHledatClick();
    QCOMPARE(ids(book().listModel()->rows()), QList<int>{m_w.f.janTrip}); // the leading blank kept
}

void TestBookFilterWindow::previousMonthInJanuary()
{
    // Mid-January, so "previous month" must step back across the year boundary to December 2023.
    setNow(QDateTime(QDate(2024, 1, 15), QTime(10, 0)));
    QDate from, to;
    bool ticked = false, enabled = false;
    m_w.dialogs->answer(filterAnswer(
        [&](QDialog* d) {
            QMenu* menu = in<QMenu>(d, "PopupMenu1");
            in<QAction>(menu, "pmMinulyMesic")->trigger();
            ticked = in<QCheckBox>(d, "cbDatum")->isChecked();
            enabled = in<QDateEdit>(d, "dtpDatumDo")->isEnabled();
            from = in<QDateEdit>(d, "dtpDatumOd")->date();
            to = in<QDateEdit>(d, "dtpDatumDo")->date();
            QCOMPARE(in<QAction>(menu, "pmMinulyMesic")->text(), Preloz("Other", "PreviousMonth"));
        },
        false));
    book().btFiltrClick();
    // The usual clock is restored before the checks, because a failing QVERIFY returns from the
    // case and would otherwise leave the next cases on January 2024.
    setNow(QDateTime(QDate(2021, 3, 15), QTime(12, 0)));
    QVERIFY(ticked && enabled);
    QCOMPARE(from, QDate(2023, 12, 1));
    QCOMPARE(to, QDate(2023, 12, 31));
}

void TestBookFilterWindow::enterAndEscInBothDialogs_data()
{
    QTest::addColumn<bool>("documents");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("trips, Enter") << false << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("trips, Esc") << false << int(Qt::Key_Escape) << int(QDialog::Rejected);
    // The trips dialog is tested with Return and the documents dialog with the keypad's Enter, so
    // both keys are covered.
    QTest::newRow("documents, Enter") << true << int(Qt::Key_Enter) << int(QDialog::Accepted);
    QTest::newRow("documents, Esc") << true << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

void TestBookFilterWindow::enterAndEscInBothDialogs()
{
    QFETCH(bool, documents);
    QFETCH(int, key);
    QFETCH(int, result);
    TfmFiltrJizdy* dialog =
        documents ? &ProgramWindow<TfmFiltrDokladyJizdy>() : &ProgramWindow<TfmFiltrJizdy>();
    // The documents dialog is handled as a TfmFiltrJizdy but has no quick-range menu, and each row
    // checks that this holds for its dialog.
    QVERIFY(documents == !dialog->PopupMenu1());
    dialog->show();
    // The key goes to the purpose line edit, not to the dialog, so the dialog must act on keys
    // that start inside its fields.
    KeyClick(in<QLineEdit>(dialog, "ledUcel"), Qt::Key(key));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), result);
}

// Enter and Esc in the quick-range menu and in an open place list act there, not on the dialog.
void TestBookFilterWindow::popUpsKeepTheirKeys()
{
    setNow(QDateTime(QDate(2024, 5, 15), QTime(10, 0)));
    auto& dialog = ProgramWindow<TfmFiltrJizdy>();
    dialog.prepare(PlaceLists{{QStringLiteral("Brno"), QStringLiteral("Praha")}, {}, {}});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);

    QMenu* menu = dialog.PopupMenu1();
    QCheckBox* byDate = in<QCheckBox>(&dialog, "cbDatum");
    menu->popup(byDate->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    // Two presses of Down make pmMinulyMesic the active action, so the following Return triggers
    // it inside the menu.
    KeyClick(menu, Qt::Key_Down);
    KeyClick(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction(), in<QAction>(menu, "pmMinulyMesic"));
    KeyClick(menu, Qt::Key_Return);
    QVERIFY(!menu->isVisible());
    QVERIFY(dialog.isVisible());
    QVERIFY(byDate->isChecked());
    QCOMPARE(in<QDateEdit>(&dialog, "dtpDatumOd")->date(), QDate(2024, 4, 1));
    QCOMPARE(in<QDateEdit>(&dialog, "dtpDatumDo")->date(), QDate(2024, 4, 30));

    QComboBox* from = in<QComboBox>(&dialog, "cboOdkud");
    from->setEditText(QStringLiteral("Br"));
    from->showPopup();
    // The open list of the combo is the application's active pop-up; the key goes to its focus
    // widget when it has one.
    QWidget* list = QApplication::activePopupWidget();
    QVERIFY(list);
    KeyClick(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Escape);
    QVERIFY(!from->view()->isVisible());
    QVERIFY(dialog.isVisible());
    // Closing the list with Esc keeps the typed "Br" and does not pick Brno.
    QCOMPARE(from->currentText(), QStringLiteral("Br"));
    setNow(QDateTime(QDate(2021, 3, 15), QTime(12, 0)));
}

void TestBookFilterWindow::searchBoxKeys()
{
    QLineEdit* box = in<QLineEdit>(&book(), "ledHledat");
    QVERIFY(QTest::qWaitForWindowExposed(&book()));
    box->setText(QStringLiteral("ostrava"));
    // Return in the box starts the search, just as the button does.
    KeyClick(box, Qt::Key_Return);
    QCOMPARE(ids(book().listModel()->rows()), QList<int>{m_w.f.newYear});
    QVERIFY(book().searchState() == TfmJizdy::SearchState::Back);
    KeyClick(box, Qt::Key_Escape);
    QVERIFY(book().searchState() == TfmJizdy::SearchState::Search);
    // Five rows means the whole list page is back after Esc.
    QCOMPARE(book().listModel()->rows().size(), 5);
    QVERIFY(book().isVisible());
    // The Esc that ended the search is spent: a lone release in the list (of an Esc that closed
    // a pop-up) leaves the book open.
    QTreeView* list = in<QTreeView>(&book(), "VSTS");
    // Sends only a release, with no press: the book must react to neither.
    KeyRelease(list, Qt::Key_Escape);
    QVERIFY(book().isVisible());
}

void TestBookFilterWindow::failedPlaceListsShowNoDialog()
{
    // Renaming pres makes the read of the place lists fail before the dialog could open.
    renameColumn(QStringLiteral("pres"), QStringLiteral("pres_gone"));
    book().btFiltrClick();
    renameColumn(QStringLiteral("pres_gone"), QStringLiteral("pres"));
    // The single recorded dialog is the error box; the filter dialog never came up.
    QCOMPARE(m_w.dialogs->shown.size(), 1);
    QVERIFY(m_w.dialogs->shown.at(0).text.startsWith(Preloz("Dialogs", "CantObtainData")));
    QVERIFY(!book().Filtrovano);
}

void TestBookFilterWindow::failedFilterReloadsThePage()
{
    run(QStringLiteral("search"));
    // The filter's read fails; the error box's answer mends the table, so the reload reads.
    m_w.dialogs->answer(filterAnswer([](QDialog*) { renameColumn("ucel_jizdy", "ucel_gone"); }));
    m_w.dialogs->answer([](QDialog*) {
        renameColumn("ucel_gone", "ucel_jizdy");
        return int(QDialog::Accepted);
    });
    book().btFiltrClick();
    QCOMPARE(m_w.dialogs->shown.size(), 2);
    QVERIFY(m_w.dialogs->shown.at(1).text.startsWith(Preloz("Dialogs", "CantObtainData")));
    // After the failure the page is read again in full, 5 rows, and the earlier search has ended
    // too.
    QVERIFY(!book().Filtrovano);
    QCOMPARE(book().listModel()->rows().size(), 5);
    QVERIFY(book().searchState() == TfmJizdy::SearchState::Search);
}

void TestBookFilterWindow::failedTreeSearchLeavesTheTree()
{
    run(QStringLiteral("tree"));
    run(QStringLiteral("filter"));
    // The number of years in the filtered tree, which the failed search must leave unchanged.
    const int years = book().treeModel()->rowCount();
    renameColumn(QStringLiteral("ucel_jizdy"), QStringLiteral("ucel_gone"));
    run(QStringLiteral("search"));
    renameColumn(QStringLiteral("ucel_gone"), QStringLiteral("ucel_jizdy"));
    QCOMPARE(m_w.dialogs->shown.size(), 2); // the filter, then the error
    // On failure, every recorded text is printed, joined with "|".
    QVERIFY2(m_w.dialogs->texts().last().startsWith(Preloz("Dialogs", "dlgRBCantFindData")),
             qPrintable(m_w.dialogs->texts().join("|")));
    QCOMPARE(book().treeModel()->rowCount(), years);
    QVERIFY(book().FiltrovanoStrom);
    QVERIFY(book().Neaktualizovat);
    QVERIFY(book().searchState() == TfmJizdy::SearchState::Search);
}

void TestBookFilterWindow::documentsSearchAndFilter()
{
    // Set before the documents window is shown, so FormShow starts it from the first vehicle.
    m_w.main->vehicleIndex = 0;
    TfmDokladyJizdy& documents = ProgramWindow<TfmDokladyJizdy>();
    documents.FormShow();
    documents.show();
    in<QComboBox>(&documents, "cboAuto")->setCurrentIndex(1); // A
    QVERIFY(in<QPushButton>(&documents, "btHledat")->isEnabled());
    in<QLineEdit>(&documents, "ledHledat")->setText(QStringLiteral("12"));
    in<QPushButton>(&documents, "btHledat")->click();
    QList<qint64> numbers;
    for (const TJizda& r : documents.listModel()->rows())
        numbers << r.Doklad;
    // Sorted because only which documents were found is asserted, not their order. A search for
    // "12" finds 12, 112 and 1200.
    std::sort(numbers.begin(), numbers.end());
    QCOMPARE(numbers, (QList<qint64>{12, 112, 1200}));
    QVERIFY(documents.Filtrovano);
    QCOMPARE(in<QPushButton>(&documents, "btHledat")->text(), Preloz("Buttons", "Back"));
    // Esc in the search box ends the search and keeps the window open.
    KeyClick(in<QLineEdit>(&documents, "ledHledat"), Qt::Key_Escape);
    QVERIFY(documents.isVisible());
    // Ending the search shows all 4 documents of vehicle A again.
    QCOMPARE(documents.listModel()->rows().size(), 4);
    QVERIFY(documents.searchState() == TfmDokladyJizdy::SearchState::Search);

    in<QTabWidget>(&documents, "PageControl1")->setCurrentIndex(1);
    m_w.dialogs->answer(filterAnswer([](QDialog* d) {
        QCOMPARE(d->objectName(), QStringLiteral("fmFiltrDokladyJizdy"));
        QVERIFY(in<QComboBox>(d, "cboKam")->findText(QStringLiteral("Jihlava")) >= 0);
        in<QCheckBox>(d, "cbDatum")->setChecked(true);
        in<QDateEdit>(d, "dtpDatumOd")->setDate(QDate(2021, 6, 2));
        in<QDateEdit>(d, "dtpDatumDo")->setDate(QDate(2021, 6, 3));
    }));
    documents.btFiltrClick();
    TripBookTreeModel* tree = documents.treeModel();
    const QModelIndex june = tree->index(0, 0, tree->index(0, 0));
    // The June row counts two items, for the documents on 2 and 3 June.
    QCOMPARE(tree->rowAt(june)->Polozek, 2);
    QVERIFY(documents.FiltrovanoStrom && documents.Neaktualizovat && !documents.Filtrovano);
    // Closes the documents window so the next case does not find it open.
    documents.reject();
}

QTEST_MAIN(TestBookFilterWindow)
#include "test_book_filter_window.moc"
