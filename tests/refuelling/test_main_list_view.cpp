// The main list as the main window hosts it: combos, keys, header clicks, modes and painting,
// on a real embedded database, offscreen.
#include <memory>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QtTest>

#include "KeyInput.h"
#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/DropDownCombo.h"
#include "refuelling/MainListModel.h"
#include "refuelling/MainListView.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/VehicleLogState.h"
#include "store/Connection.h"

using namespace Refuelling;
using Fixture::Refuel;

namespace
{

// The main window's controls around the list.
struct Frame {
    // The log is declared before the window, so it is destroyed after the window and the list that
    // holds a reference to it.
    VehicleLogState log; // outlives the window and its list
    QWidget window;
    // The combos, panels and list are children of window, so deleting the window deletes them; the
    // Frame keeps plain pointers only so the tests can drive them.
    QComboBox* cboAuto = new QComboBox(&window);
    DropDownCombo* cboRok = new DropDownCombo(&window);
    QComboBox* cboMesic = new QComboBox(&window);
    // The list writes its status texts into these: the tests read panels[0] for the summary or
    // mode text, panels[1] for fidelity points and panels[2] for the record count.
    std::array<QLabel*, 3> panels{new QLabel(&window), new QLabel(&window), new QLabel(&window)};
    MainListView* list = new MainListView(log, &window);
    // Each call of the frame's showFilterMark callback appends its argument here, so a test can
    // check both the latest value and how many calls one step made.
    QList<bool> filterMarks;

    // Index 0 of the year and month combos is the "All" item. Months 1 to 12 follow at indices 1
    // to 12 under the default locale's names, so index 3 is March and index 4 is April in the
    // tests below.
    Frame()
    {
        cboRok->addItem(QStringLiteral("All"));
        cboMesic->addItem(QStringLiteral("All"));
        for (int m = 1; m <= 12; ++m)
            cboMesic->addItem(QLocale().monthName(m));
        // attach hands the list the window's controls and the mark callback. The callback captures
        // this, which stays valid because the list is a child of this Frame's window and is
        // deleted with it.
        MainListFrame frame;
        frame.window = &window;
        frame.cboAuto = cboAuto;
        frame.cboRok = cboRok;
        frame.cboMesic = cboMesic;
        frame.panels = panels;
        frame.showFilterMark = [this](bool filtered) { filterMarks << filtered; };
        list->attach(frame);
        list->VytvorSloupceVST();
        // A fixed size makes the section positions, and so header clicks and visualRect, come out
        // the same on each run.
        list->resize(900, 400);
    }

    // Replaces the vehicle combo's items, so stale vehicles from an earlier call disappear. Each
    // item carries its vehicle id as user data, which withoutVehicleTheListIsEmpty reads back
    // through currentData().
    void setVehicles(const QList<QPair<int, QString>>& vehicles)
    {
        cboAuto->clear();
        for (const auto& [id, name] : vehicles)
            cboAuto->addItem(name, id);
    }
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice. The
    // signal is therefore emitted by hand to run the list's handlers as a real pick would. A bare
    // setCurrentIndex changes the combo without running them.
    void choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // The model's rows in display order. The header tests compare them after sorting clicks, so
    // sorting reorders this vector itself.
    const std::vector<TTankovani>& rows() const { return list->listModel()->rows(); }
    QList<int> odometers() const { return Fixture::Field(rows(), &TTankovani::Tachometr); }
    void clickHeader(int column)
    {
        QHeaderView* header = list->header();
        // Clicks the middle of the section in viewport coordinates, so the header registers a
        // click on that column.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
};

} // namespace

class TestMainListView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void headerClicksSortAndLast();
    void unknownDirectionKeepsTheStatementsOrder();
    void monthNeedsAYear();
    void yearsAreReadOnEachDropDown();
    void choosingAVehicleShowsItsWholeList();
    void withoutVehicleTheListIsEmpty();
    void tankCheckWithoutTankKeepsTheList();
    void checkModesMarkAndPaint();
    void refreshKeepsTheModeButNotTheFilter();
    void enterAndDoubleClickEdit();
    void columnsHideAndShowFromTheHeader();
    void focusedAndSelectedRows();
    void replacementGreysOlderRows();
    void largeTotalInFull_data();
    void largeTotalInFull();
    void storedPriceRoundsAsItsDecimal();

private:
    // Each test gets a fresh database file in its own environment's data folder.
    QString dbPath() const { return m_env->dataFolder() + QStringLiteral("vozlog.fdb"); }
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<Frame> m_frame;
    // Id of the vehicle Blue, which init creates with four refuellings.
    int m_car = 0;
};

void TestMainListView::initTestCase()
{
    // Set once for the whole run, so month names, number separators and texts such as "1 record"
    // are compared in US English. largeTotalInFull switches the locale only around one reload and
    // then sets this back.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Runs before each test with a fresh environment, dialog script and database, so no test sees
// another's rows or settings.
void TestMainListView::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    SetDisplayUnits(0);
    InstallNewDatabase(dbPath());
    QVERIFY(PripojDBExecute());
    // Blue's 40 is what checkModesMarkAndPaint shows as the "> 40 l" tank volume. The four rows
    // have odometers 9000, 10000, 10600 and 11200, with dates in the same order.
    m_car = Fixture::AddVehicle(QStringLiteral("Blue"), 40);
    Fixture::AddRefuelling(m_car, {QDate(2019, 6, 1), 9000, 30, 25});
    Fixture::AddRefuelling(m_car, {QDate(2021, 3, 1), 10000, 45, 31});
    Fixture::AddRefuelling(m_car, {QDate(2021, 3, 10), 10600, 42, 29});
    Fixture::AddRefuelling(m_car, {QDate(2021, 4, 20), 11200, 30, 33});
    // The window is shown and exposed before any test runs, since header clicks, visualRect and
    // double clicks need laid-out widgets.
    m_frame = std::make_unique<Frame>();
    m_frame->setVehicles({{m_car, QStringLiteral("Blue")}});
    m_frame->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_frame->window));
}

// Tears down in reverse order of init: the frame, holding the list, goes before the connection
// closes. clearForTesting drops commands a test registered, such as the edit handler in
// enterAndDoubleClickEdit.
void TestMainListView::cleanup()
{
    m_frame.reset();
    OdpojDBExecute();
    Commands::clearForTesting();
    m_dialogs.reset();
    m_env.reset();
}

void TestMainListView::headerClicksSortAndLast()
{
    // The first reload reads the rows unsorted; each Price click then sorts the model's rows.
    m_frame->list->AktualizujSeznamVST();
    // The first click on a column sorts ascending. Each total listed is the third fixture value
    // times the fourth, e.g. 45 × 31 = 1395 for odometer 10000.
    m_frame->clickHeader(MainListModel::Price);
    QCOMPARE(m_frame->odometers(), (QList<int>{9000, 11200, 10600, 10000})); // 750, 990, 1218, 1395
    // A second click on the same column reverses the order to descending.
    m_frame->clickHeader(MainListModel::Price);
    QCOMPARE(m_frame->odometers(), (QList<int>{10000, 10600, 11200, 9000}));
    // The settings keep the clicked column and direction. ZpusobRazeni is 1 after a descending
    // order and 0 after an ascending one, as the Date click below shows.
    QCOMPARE(m_env->settings().ReadInteger(QStringLiteral("SloupceTankovaniRazeni"),
                                           QStringLiteral("SloupecRazeni"), -1),
             4);
    QCOMPARE(m_env->settings().ReadInteger(QStringLiteral("SloupceTankovaniRazeni"),
                                           QStringLiteral("ZpusobRazeni"), -1),
             1);
    QCOMPARE(m_frame->list->header()->sortIndicatorSection(), int(MainListModel::Price));
    QCOMPARE(m_frame->list->header()->sortIndicatorOrder(), Qt::DescendingOrder);

    // A reload sorts again; so does the next start's list.
    m_frame->list->AktualizujSeznamVST();
    QCOMPARE(m_frame->odometers(), (QList<int>{10000, 10600, 11200, 9000}));
    // A new Frame reads the stored column and direction from the settings, so its first reload
    // comes out sorted without any click.
    m_frame.reset();
    m_frame = std::make_unique<Frame>();
    m_frame->setVehicles({{m_car, QStringLiteral("Blue")}});
    m_frame->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_frame->window));
    m_frame->list->AktualizujSeznamVST();
    QCOMPARE(m_frame->odometers(), (QList<int>{10000, 10600, 11200, 9000}));

    // Another column starts ascending; text columns ignore case.
    m_frame->clickHeader(MainListModel::Date);
    // Date ascending gives the chronological order, which here matches the odometer order.
    QCOMPARE(m_frame->odometers(), (QList<int>{9000, 10000, 10600, 11200}));
    QCOMPARE(m_env->settings().ReadInteger(QStringLiteral("SloupceTankovaniRazeni"),
                                           QStringLiteral("ZpusobRazeni"), -1),
             0);
}

// Direction 7 is neither 0 nor 1, so the list does not sort. The rows stay in the statement's
// order and no sort indicator is shown, which is section -1.
void TestMainListView::unknownDirectionKeepsTheStatementsOrder()
{
    m_env->settings().WriteInteger(QStringLiteral("SloupceTankovaniRazeni"), QStringLiteral("SloupecRazeni"),
                                   4);
    m_env->settings().WriteInteger(QStringLiteral("SloupceTankovaniRazeni"), QStringLiteral("ZpusobRazeni"),
                                   7);
    m_frame->list->AktualizujSeznamVST();
    QCOMPARE(m_frame->odometers(), (QList<int>{9000, 10000, 10600, 11200}));
    QCOMPARE(m_frame->list->header()->sortIndicatorSection(), -1);
}

void TestMainListView::monthNeedsAYear()
{
    m_frame->list->AktualizujSeznamVST();
    // Added after the reload, so a fifth row appears only if the list is read again.
    Fixture::AddRefuelling(m_car, {QDate(2021, 5, 1), 11700, 30});
    // Index 3 is March, while the year combo still shows "All".
    m_frame->choose(m_frame->cboMesic, 3);
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().className, QStringLiteral("TfmWarn"));
    QCOMPARE(m_dialogs->shown.first().text,
             QStringLiteral("Choose a year first; a month can only be chosen within a year."));
    // The month falls back to "All". The list is not reloaded, which the count of four rows shows
    // despite the row added above.
    QCOMPARE(m_frame->cboMesic->currentIndex(), 0);
    QCOMPARE(m_frame->rows().size(), size_t(4)); // not read again
}

void TestMainListView::yearsAreReadOnEachDropDown()
{
    m_frame->list->AktualizujSeznamVST();
    // The year items are filled when the drop-down is about to open: "All" first, then the
    // vehicle's years, newest first.
    emit m_frame->cboRok->aboutToDropDown();
    QStringList items;
    for (int i = 0; i < m_frame->cboRok->count(); ++i)
        items << m_frame->cboRok->itemText(i);
    QCOMPARE(items, (QStringList{Preloz("Other", "All_Vse"), "2021", "2019"}));

    // Index 1 is 2021, which drops the 2019 row.
    m_frame->choose(m_frame->cboRok, 1);
    QCOMPARE(m_frame->odometers(), (QList<int>{10000, 10600, 11200}));
    // The first row of the year's list shows "---" for PrumernaSpotreba, even though the 2019 row
    // precedes it in the whole log.
    QCOMPARE(m_frame->rows().front().PrumernaSpotreba, QStringLiteral("---"));
    // Index 4 is April, so only the 2021-04-20 refuelling at 11200 remains.
    m_frame->choose(m_frame->cboMesic, 4);
    QCOMPARE(m_frame->odometers(), (QList<int>{11200}));
    QVERIFY(m_dialogs->shown.isEmpty());

    // A new year appears at the next drop-down; the chosen year stays chosen.
    Fixture::AddRefuelling(m_car, {QDate(2023, 1, 5), 15000, 30});
    // 2023 is newer, so it takes index 1 and 2021 moves down. The chosen year is kept by its text,
    // not by its index.
    emit m_frame->cboRok->aboutToDropDown();
    QCOMPARE(m_frame->cboRok->itemText(1), QStringLiteral("2023"));
    QCOMPARE(m_frame->cboRok->currentText(), QStringLiteral("2021"));

    // "All" also takes the month back to all months.
    m_frame->choose(m_frame->cboRok, 0);
    // Index 0 is "All": the month combo is reset as well, and all five rows, including the 2023
    // one, come back.
    QCOMPARE(m_frame->cboMesic->currentIndex(), 0);
    QCOMPARE(m_frame->rows().size(), size_t(5));
}

void TestMainListView::choosingAVehicleShowsItsWholeList()
{
    const int red = Fixture::AddVehicle(QStringLiteral("Red"));
    Fixture::AddRefuelling(red, {QDate(2020, 1, 1), 500, 20});
    m_frame->setVehicles({{m_car, QStringLiteral("Blue")}, {red, QStringLiteral("Red")}});
    m_frame->list->AktualizujSeznamVST();
    emit m_frame->cboRok->aboutToDropDown();
    // A year and a month are set on Blue's list first, so the vehicle choice can be seen to reset
    // both.
    m_frame->choose(m_frame->cboRok, 1);
    // Without activated, the month is changed only in the combo and is not applied to the list.
    m_frame->cboMesic->setCurrentIndex(3);

    // Choosing Red resets year and month to their first items and shows Red's single 2020 row,
    // with the count text in the singular.
    m_frame->choose(m_frame->cboAuto, 1);
    QCOMPARE(m_frame->cboRok->currentIndex(), 0);
    QCOMPARE(m_frame->cboMesic->currentIndex(), 0);
    QCOMPARE(m_frame->odometers(), (QList<int>{500}));
    QCOMPARE(m_frame->panels[2]->text(), QStringLiteral("1 record"));
}

void TestMainListView::withoutVehicleTheListIsEmpty()
{
    // An odometer change for Blue dated 2000-01-01, well before its refuellings.
    Fixture::AddOdometerChange(m_car, QDate(2000, 1, 1), 0, 0);
    m_frame->list->AktualizujSeznamVST();
    const QString summary = m_frame->panels[0]->text();
    // No current item: the reload gives an empty list but leaves the summary panel as it was.
    m_frame->cboAuto->setCurrentIndex(-1);
    m_frame->list->AktualizujSeznamVST();
    QVERIFY(m_frame->rows().empty());
    QCOMPARE(m_frame->panels[0]->text(), summary);
    // The replacement's values stay while no vehicle is chosen, also when a newer one is stored.
    Fixture::AddOdometerChange(m_car, QDate(2000, 6, 1), 0, 0);
    // With no current item, currentData() is invalid and toInt() gives 0, so the state is asked
    // for id 0. The status keeps the January change, not the June one just stored.
    m_frame->log.NactiDataPosledniVymenyTacho(m_frame->cboAuto->currentData().toInt());
    QCOMPARE(m_frame->log.vehicleStatus().lastOdometerChangeDate, QDate(2000, 1, 1));
}

void TestMainListView::tankCheckWithoutTankKeepsTheList()
{
    // QVariant() stores the vehicle with no tank volume.
    const int bare = Fixture::AddVehicle(QStringLiteral("Bare"), QVariant());
    Fixture::AddRefuelling(bare, {QDate(2021, 1, 1), 100, 41.7});
    Fixture::AddRefuelling(bare, {QDate(2021, 2, 1), 700, 35});
    m_frame->setVehicles({{bare, QStringLiteral("Bare")}});
    m_frame->list->AktualizujSeznamVST();
    // With none stored, the status takes 41 from the 41.7 l refuelling cut to whole litres. The
    // reserve is 12% of that: 41 × 0.12 = 4.92.
    QCOMPARE(m_frame->log.vehicleStatus().tankVolume, 41);
    QCOMPARE(m_frame->log.vehicleStatus().reserveVolume, 41 * 0.12);
    const QString summary = m_frame->panels[0]->text();

    // Cleared so that the check below sees exactly the mark calls of one reload.
    m_frame->filterMarks.clear();
    // The check needs a stored tank volume, and the derived 41 above does not count, so the error
    // dialog is shown.
    m_frame->list->AktualizujSeznamVST(MainListMode::TankVolumeCheck);
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().className, QStringLiteral("TfmError"));
    QCOMPARE(m_dialogs->shown.first().caption, QStringLiteral("Vozlog - Information"));
    QCOMPARE(m_dialogs->shown.first().text,
             QStringLiteral("The vehicle has no tank volume. Enter it in the vehicle management first."));
    // The list, summary and mode stay as they were, and the filter mark is cleared once.
    QCOMPARE(m_frame->rows().size(), size_t(2));
    QCOMPARE(m_frame->panels[0]->text(), summary);
    QCOMPARE(m_frame->log.mode(), MainListMode::Normal);
    QCOMPARE(m_frame->filterMarks, QList<bool>{false});
}

void TestMainListView::checkModesMarkAndPaint()
{
    MainListModel* model = m_frame->list->listModel();
    // Blue's stored tank volume is 40, so the check can run.
    m_frame->list->AktualizujSeznamVST(MainListMode::TankVolumeCheck);
    QCOMPARE(m_frame->log.mode(), MainListMode::TankVolumeCheck);
    QCOMPARE(m_frame->filterMarks.constLast(), true);
    QCOMPARE(m_frame->panels[0]->text(),
             QStringLiteral("Refuellings over the tank volume are highlighted ( > 40 l )"));
    QCOMPARE(m_frame->panels[2]->text(), QStringLiteral("4 records"));
    // 45 l in a 40 l tank: red background, the volume in bold.
    const int over = 1;
    QCOMPARE(m_frame->rows().at(over).Ikona, quint8(MarkChecked));
    QCOMPARE(model->data(model->index(over, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 228, 225));
    QVERIFY(model->data(model->index(over, MainListModel::Volume), Qt::FontRole).value<QFont>().bold());
    // Only the volume cell is bold in this mode; the consumption cell has no font of its own.
    QVERIFY(!model->data(model->index(over, MainListModel::Consumption), Qt::FontRole).isValid());
    // Row 0, at 30 l, is within the tank and gets no background.
    QVERIFY(!model->data(model->index(0, 0), Qt::BackgroundRole).isValid());

    // The setting and the argument carry the same 10 percent, which the panel shows as +-10%.
    m_env->settings().WriteInteger(QStringLiteral("ostatni"), QStringLiteral("ProcOdchylka"), 10);
    m_frame->list->showSuspiciousRefuellings(10);
    QCOMPARE(m_frame->log.mode(), MainListMode::SuspiciousCheck);
    QVERIFY(
        m_frame->panels[0]->text().startsWith(QStringLiteral("Suspicious refuellings are highlighted (")));
    QVERIFY(m_frame->panels[0]->text().endsWith(QStringLiteral(" l/100 km +-10%)")));
    // Each row's consumption cell has a font exactly when the row is marked. At least one row must
    // be marked for the loop to prove anything.
    int bold = 0;
    for (int r = 0; r < model->rowCount(); ++r) {
        const bool checked = m_frame->rows().at(size_t(r)).Ikona == MarkChecked;
        QCOMPARE(model->data(model->index(r, MainListModel::Consumption), Qt::FontRole).isValid(), checked);
        bold += checked;
    }
    QVERIFY(bold > 0);

    // A reload without a mode returns the list to Normal and clears the filter mark; the panels
    // show the summary and the points again.
    m_frame->list->AktualizujSeznamVST();
    QCOMPARE(m_frame->log.mode(), MainListMode::Normal);
    QCOMPARE(m_frame->filterMarks.constLast(), false);
    QVERIFY(m_frame->panels[0]->text().startsWith(QStringLiteral("Average consumption: ")));
    QCOMPARE(m_frame->panels[1]->text(), QStringLiteral("Fidelity points: 0"));
}

void TestMainListView::refreshKeepsTheModeButNotTheFilter()
{
    // F5 reloads in the current mode, so the tank check survives and the refuelling added after it
    // is read.
    m_frame->list->AktualizujSeznamVST(MainListMode::TankVolumeCheck);
    Fixture::AddRefuelling(m_car, {QDate(2021, 6, 1), 11900, 50});
    KeyClick(m_frame->list, Qt::Key_F5);
    QCOMPARE(m_frame->rows().size(), size_t(5));
    QCOMPARE(m_frame->log.mode(), MainListMode::TankVolumeCheck);

    // After showFiltered, F5 does not keep that mode and the list returns to Normal.
    m_frame->log.showFiltered({});
    KeyClick(m_frame->list, Qt::Key_F5);
    QCOMPARE(m_frame->log.mode(), MainListMode::Normal);
}

void TestMainListView::enterAndDoubleClickEdit()
{
    int edits = 0;
    // A counting handler stands in for the edit command; cleanup's clearForTesting removes it
    // again.
    Commands::registerCommand(Commands::mmUpravitZaznam, [&] { ++edits; });
    m_frame->list->AktualizujSeznamVST();
    // Return on the list runs the edit command once.
    KeyClick(m_frame->list, Qt::Key_Return);
    QCOMPARE(edits, 1);
    const QRect row = m_frame->list->visualRect(m_frame->list->listModel()->index(1, 0));
    // A single click comes first, as a real mouse gives before a double click, and makes row 1
    // current. The double click then runs the command a second time.
    QTest::mouseClick(m_frame->list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(m_frame->list->viewport(), Qt::LeftButton, {}, row.center());
    QCOMPARE(edits, 2);
}

void TestMainListView::columnsHideAndShowFromTheHeader()
{
    QHeaderView* header = m_frame->list->header();
    // A width different from the default, so the test can check that it is restored after hiding
    // and showing.
    header->resizeSection(MainListModel::Note, 222);
    // The menu has one checkable action per column, in column order. The caller owns the menu,
    // hence the unique_ptr.
    std::unique_ptr<QMenu> menu(m_frame->list->columnLayout().columnMenu(nullptr));
    QCOMPARE(menu->actions().size(), int(MainListModel::ColumnCount));
    QCOMPARE(menu->actions().at(MainListModel::Note)->text(), QStringLiteral("Note"));
    menu->actions().at(MainListModel::Note)->trigger();
    QVERIFY(header->isSectionHidden(MainListModel::Note));

    // A fresh menu reflects the hidden state: Note is unchecked, and triggering it shows the
    // column again at 222 pixels.
    menu.reset(m_frame->list->columnLayout().columnMenu(nullptr));
    QVERIFY(!menu->actions().at(MainListModel::Note)->isChecked());
    menu->actions().at(MainListModel::Note)->trigger();
    QVERIFY(!header->isSectionHidden(MainListModel::Note));
    QCOMPARE(header->sectionSize(MainListModel::Note), 222);

    // The last column shown stays.
    for (int c = 1; c < MainListModel::ColumnCount; ++c)
        header->setSectionHidden(c, true);
    // With only column 0 visible, its action is disabled so the last shown column cannot be
    // hidden; the hidden columns' actions stay enabled.
    menu.reset(m_frame->list->columnLayout().columnMenu(nullptr));
    QVERIFY(!menu->actions().at(0)->isEnabled());
    QVERIFY(menu->actions().at(1)->isEnabled());
}

void TestMainListView::focusedAndSelectedRows()
{
    m_frame->list->AktualizujSeznamVST();
    // With no current row the focused id is 0, and nothing is selected.
    QCOMPARE(m_frame->list->focusedId(), 0);
    QVERIFY(m_frame->list->selectedIds().isEmpty());
    m_frame->clickHeader(MainListModel::Odometer);
    m_frame->clickHeader(MainListModel::Odometer); // newest first
    MainListModel* model = m_frame->list->listModel();
    QItemSelectionModel* selection = m_frame->list->selectionModel();
    // Row 3 is selected first and row 1 is made current and selected after it. selectedIds lists
    // them in row order, 1 before 3, not in the order they were picked.
    selection->select(model->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->setCurrentIndex(model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(m_frame->list->focusedId(), m_frame->rows().at(1).Id);
    QCOMPARE(m_frame->list->selectedIds(), (QList<int>{m_frame->rows().at(1).Id, m_frame->rows().at(3).Id}));
}

void TestMainListView::replacementGreysOlderRows()
{
    // The change on 2021-03-05 falls between the refuellings of 2021-03-01 and 2021-03-10.
    Fixture::AddOdometerChange(m_car, QDate(2021, 3, 5), 10300, 0);
    m_frame->list->AktualizujSeznamVST();
    MainListModel* model = m_frame->list->listModel();
    QCOMPARE(m_frame->log.vehicleStatus().lastOdometerChangeDate, QDate(2021, 3, 5));
    QCOMPARE(m_frame->log.vehicleStatus().odometerChangeOffset, -10300);
    // Rows 0 and 1, dated before the change, get grey text in column 7; the later rows have no
    // foreground of their own.
    for (int r = 0; r < model->rowCount(); ++r) {
        const QVariant colour = model->data(model->index(r, 7), Qt::ForegroundRole);
        QCOMPARE(colour.isValid(), r < 2);
        if (colour.isValid())
            QCOMPARE(colour.value<QColor>(), QColor(0x80, 0x80, 0x80));
    }
}

// Sums of nine digits and more stay in full in the status bar, with the locale's separators.
void TestMainListView::largeTotalInFull_data()
{
    // Each row gives the locale for one reload and the total it must print: US commas and a point,
    // or Czech no-break spaces and a decimal comma.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("total");
    const QString nbsp = QStringLiteral("\u00A0");
    QTest::newRow("English") << "en_US"
                             << "121,304,340.87";
    QTest::newRow("Czech") << "cs_CZ"
                           << "121" + nbsp + "304" + nbsp + "340,87";
}

void TestMainListView::largeTotalInFull()
{
    QFETCH(QString, locale);
    QFETCH(QString, total);
    // 1,213 refuellings of 99,999.99 each beside the four of 4,353.00: 121,304,340.87 in all.
    Transaction tx(Database::main());
    // One statement inserts all the rows on the server, with dates a day apart from 2022-01-01 and
    // odometers 100 apart from 20000.
    Exec(Database::main(),
         QStringLiteral("EXECUTE BLOCK (car INTEGER = ?, n INTEGER = ?) AS DECLARE i INTEGER = 0; BEGIN "
                        "WHILE (i < n) DO BEGIN INSERT INTO tankovani (id, aid, datum, tachometr, litru, "
                        "cena_za_l, celkova_cena, plna) VALUES (gen_id(gid_tankovani, 1), :car, "
                        "DATEADD(:i DAY TO DATE '2022-01-01'), 20000 + :i * 100, 50, 99.999, 99999.99, 'p'); "
                        "i = i + 1; END END"),
         {m_car, 1213});
    tx.commit();
    // Only the reload runs under the row's locale. US English is restored at once, so the rest of
    // the run keeps its usual locale.
    QLocale::setDefault(QLocale(locale));
    m_frame->list->AktualizujSeznamVST();
    // The total is 1213 × 99,999.99 = 121,299,987.87, plus 4,353.00 from init's four rows (750 +
    // 1395 + 1218 + 990).
    const QString summary = m_frame->panels[0]->text();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY2(summary.endsWith(Preloz(QStringLiteral("Other"), QStringLiteral("Total")) +
                              QStringLiteral(": ") + total + QLatin1Char(' ') + Settings::CurrencySymbol()),
             qPrintable(summary));
    // A total printed in exponent form would contain E8, so the sum must stay in plain digits.
    QVERIFY2(!summary.contains(QStringLiteral("E8")), qPrintable(summary));
}

// A stored price per litre with a 5 in its third decimal, shown with two: the stored decimal is
// rounded half up, as written, not the double just below it.
void TestMainListView::storedPriceRoundsAsItsDecimal()
{
    // 20 l at 37.275 makes 745.5, and 20 l at 34.315 makes 686.3. At two decimals these give 37.28
    // and 34.32.
    Fixture::AddRefuelling(
        m_car, {QDate(2021, 5, 1), 11700, 20, 37.275, QStringLiteral("p"), {}, {}, {}, {}, {}, {}, 745.5});
    Fixture::AddRefuelling(
        m_car, {QDate(2021, 6, 1), 12200, 20, 34.315, QStringLiteral("p"), {}, {}, {}, {}, {}, {}, 686.3});
    m_frame->list->AktualizujSeznamVST();
    MainListModel* model = m_frame->list->listModel();
    QStringList prices;
    for (int r = 0; r < model->rowCount(); ++r)
        prices << model->data(model->index(r, MainListModel::PricePerVolume)).toString();
    // Checked with contains, because the rows' order is not part of this test.
    QVERIFY2(prices.contains(QStringLiteral("37.28")), qPrintable(prices.join(QLatin1Char('|'))));
    QVERIFY2(prices.contains(QStringLiteral("34.32")), qPrintable(prices.join(QLatin1Char('|'))));
}

QTEST_MAIN(TestMainListView)
#include "test_main_list_view.moc"
