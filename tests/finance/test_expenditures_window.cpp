// The expenditures window shown offscreen on real databases, new and upgraded: the document
// columns repaired on show, the period and category selectors with the sums and the incomes, the
// series mark, the header sort kept for the run, the category column, the filter, delete with
// its series question, and choose mode as the repair dialog calls it.

#include <memory>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "FakeMainWindow.h"
#include "FinanceFixtures.h"
#include "TestSupport.h"
#include "core/DropDownCombo.h"
#include "core/IconTable.h"
#include "core/Ini.h"
#include "core/MessageBoxes.h"
#include "core/ProgramWindow.h"
#include "core/Settings.h"
#include "core/SortableList.h"
#include "core/TextAid.h"
#include "finance/TfmFiltrVydaje.h"
#include "finance/TfmVydaje.h"

using namespace Finance;

namespace
{

// Runs the expenditures window TfmVydaje against each database shape that AddShapes lists.
// Fixtures fill expenditures, incomes and repairs, and the tests read back the list rows, the sum
// labels, the settings, the per-ledger State and the database. open() shows one reused window in
// browse mode. Choose mode is reached either through setChooseMode on that window or through
// ChooseExpenditures, which shows a TfmVydaje as a dialog answered by ScriptedDialogs.
// State(Ledger::Expenditures) outlives each window, so init resets it, and dialog answers must be
// queued before the action that shows the dialog.
const LedgerKind& exp()
{
    return ExpenditureKind();
}

// Builds an expected label from decimal text in the same way the window does: parsed to cents,
// formatted, then followed by the currency symbol. The parse is assumed to succeed.
QString money(const char* decimal)
{
    return FormatAmount(*CentsFromDecimalText(QLatin1String(decimal))) + QLatin1Char(' ') +
           Settings::CurrencySymbol(settings());
}

// Compares icons by their 16x16 pixels, because QIcon has no equality of its own.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

} // namespace

// Every test runs once for each database shape; the members are rebuilt in init and torn down in
// cleanup.
class TestExpendituresWindow : public QObject
{
    Q_OBJECT

private slots:
    // Global test data: each test function runs once per row that AddShapes adds, and init opens
    // the database of that row's shape.
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void documentColumnsRepairedOnShow();
    void browseButtons();
    void periodsAndSums_data();
    void periodsAndSums();
    void monthWithoutYearIsRefused();
    void seriesRowsMarked_data();
    void seriesRowsMarked();
    void amountSortKeptForTheRun();
    void categoryColumn();
    void filter();
    void deletion_data();
    void deletion();
    void choose_data();
    void choose();
    void sixthSelectionDropsTheFirst();
    void keys_data();
    void keys();
    void chooseReadFailureGivesNothing();

private:
    void open();
    void chooseYear(int year, int month = 0);
    QStringList column(int c);
    void selectRow(int row);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeMainWindow> m_main;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    std::unique_ptr<TfmVydaje> m_window;
    int m_vehicle = 0;
};

void TestExpendituresWindow::init()
{
    // Opens the database of the current shape and adds one vehicle, which becomes current in the
    // fake main window with its id and list text.
    m_env = OpenShapedDatabase();
    m_main = std::make_unique<FakeMainWindow>();
    m_main->connected = true;
    m_vehicle = AddVehicle(QStringLiteral("Car"));
    m_main->vehicleIndex = 0;
    m_main->vehicleId = QString::number(m_vehicle);
    m_main->vehicleText = QStringLiteral("Car");
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    // The ledger's state outlives windows, so it is reset here; otherwise a filter set in one test
    // would still be in force in the next.
    State(Ledger::Expenditures) = {};
}

void TestExpendituresWindow::cleanup()
{
    // m_window goes first, then any window that ChooseExpenditures created and m_window does not
    // own, all before the database is closed.
    m_window.reset();
    delete ExistingProgramWindow<TfmVydaje>();
    m_desktop.reset();
    m_dialogs.reset();
    m_main.reset();
    Database::main().close();
    m_env.reset();
}

void TestExpendituresWindow::open()
{
    // Later calls reuse the same window. It is hidden, set to browse mode and shown again, so a
    // window left in choose mode comes back in browse mode.
    if (!m_window)
        m_window = std::make_unique<TfmVydaje>();
    m_window->hide();
    m_window->setChooseMode(false, false);
    m_window->show();
    m_window->activateWindow();
    // Waits until the window is active so that key clicks reach it; a failure here ends only
    // open(), not the calling test.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestExpendituresWindow::chooseYear(int year, int month)
{
    // Emitted before the year is looked up, as a real drop-down does.
    emit m_window->cboRok->aboutToDropDown();
    const int index = m_window->cboRok->findText(QString::number(year));
    // Index 0 is the all-years entry, so a found year must have a higher index.
    QVERIFY(index > 0);
    m_window->cboRok->setCurrentIndex(index);
    m_window->cboRokSelect();
    // The month index is the month number and 0 means all months; each select handler is called
    // directly after its combo changes.
    m_window->cboMesic->setCurrentIndex(month);
    m_window->cboMesicSelect();
}

QStringList TestExpendituresWindow::column(int c)
{
    // Texts of column c for every top-level row in displayed order, so tests can check sorting and
    // filtering.
    QStringList texts;
    for (int i = 0; i < m_window->lvVydaje->topLevelItemCount(); ++i)
        texts << m_window->lvVydaje->topLevelItem(i)->text(c);
    return texts;
}

void TestExpendituresWindow::selectRow(int row)
{
    // Adds the row to the selection without clearing rows already selected.
    m_window->lvVydaje->topLevelItem(row)->setSelected(true);
}

void TestExpendituresWindow::documentColumnsRepairedOnShow()
{
    open();
    // Every shape has the document slot after a showing.
    Exec(Database::main(), QStringLiteral("SELECT dokument1, dokument1_nazev, dokument1_popis FROM vydaje"));
}

void TestExpendituresWindow::browseButtons()
{
    open();
    // Print, export and import are visible but disabled in browse mode; the choose button is
    // hidden and the filter is enabled.
    for (QPushButton* later : {m_window->btTisk, m_window->btExport, m_window->btImport}) {
        QVERIFY(!later->isHidden());
        QVERIFY(!later->isEnabled());
    }
    QVERIFY(m_window->btZvolit->isHidden());
    QVERIFY(m_window->btFiltr->isEnabled());
    // A vehicle without rows: zeros everywhere and an empty list.
    QCOMPARE(m_window->lvVydaje->topLevelItemCount(), 0);
    QCOMPARE(m_window->lblSoucet->text(), money("0"));
    QCOMPARE(m_window->lblPrijmy->text(), money("0"));
    QCOMPARE(m_window->lblZustatek->text(), money("0"));
    // Help goes through the desktop recorder, which collects the URL instead of opening it.
    m_window->btNapoveda->click();
    QCOMPARE(m_desktop->openedUrls.size(), 1);
}

void TestExpendituresWindow::periodsAndSums_data()
{
    QTest::addColumn<bool>("byCategory");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("incomes"); // empty: hidden
    QTest::addColumn<QString>("balance");
    QTest::addColumn<int>("rows");
    // Only m_vehicle's rows count, and the balance is incomes minus total. For all dates: 10.10 +
    // 10.10 + 1234540.69 + 2.00 + 5.00 = 1234567.89, incomes 100 + 50 = 150, and 150 - 1234567.89
    // = -1234417.89.
    QTest::newRow("all dates") << false << 0 << 0 << "1234567.89"
                               << "150.00"
                               << "-1234417.89" << 5;
    // February 2024 includes the 29th: 10.10 + 10.10 = 20.20, with an income of 100.00 and a
    // balance of 79.80.
    QTest::newRow("leap February") << false << 2024 << 2 << "20.20"
                                   << "100.00"
                                   << "79.80" << 2;
    // The year 2024 leaves out the 2023 expenditure of 5.00 and the 2022 income of 50.00.
    QTest::newRow("a year") << false << 2024 << 0 << "1234562.89"
                            << "100.00"
                            << "-1234462.89" << 4;
    // Fuel in 2024 is the single 10.10 row; with a category chosen, incomes and balance are
    // hidden.
    QTest::newRow("a category hides incomes") << true << 2024 << 0 << "10.10"
                                              << ""
                                              << "" << 1;
}

void TestExpendituresWindow::periodsAndSums()
{
    QFETCH(bool, byCategory);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, total);
    QFETCH(QString, incomes);
    QFETCH(QString, balance);
    QFETCH(int, rows);
    const int fuel = AddCategory(exp(), QStringLiteral("Fuel"));
    AddEntry(exp(), m_vehicle, QDate(2024, 2, 1), QStringLiteral("10.10"), fuel, QStringLiteral("a"));
    AddEntry(exp(), m_vehicle, QDate(2024, 2, 29), QStringLiteral("10.10"), 0, QStringLiteral("b"));
    AddEntry(exp(), m_vehicle, QDate(2024, 3, 1), QStringLiteral("1234540.69"), 0, QStringLiteral("c"));
    AddEntry(exp(), m_vehicle, QDate(2024, 12, 31), QStringLiteral("2.00"), 0, QStringLiteral("d"));
    AddEntry(exp(), m_vehicle, QDate(2023, 5, 5), QStringLiteral("5.00"), 0, QStringLiteral("e"));
    // A row of another vehicle, dated inside every period tested, which no sum may include.
    AddEntry(exp(), AddVehicle(QStringLiteral("Other")), QDate(2024, 2, 2), QStringLiteral("7.00"));
    AddEntry(IncomeKind(), m_vehicle, QDate(2024, 2, 10), QStringLiteral("100.00"));
    AddEntry(IncomeKind(), m_vehicle, QDate(2022, 1, 1), QStringLiteral("50.00"));
    open();
    if (year > 0)
        chooseYear(year, month);
    if (byCategory) {
        emit m_window->cboVydaje->aboutToDropDown();
        // Emitted before Fuel is looked up, as a real drop-down does.
        m_window->cboVydaje->setCurrentIndex(m_window->cboVydaje->findText(QStringLiteral("Fuel")));
        m_window->cboVydajeSelect();
    }
    QCOMPARE(m_window->lvVydaje->topLevelItemCount(), rows);
    QCOMPARE(m_window->lblSoucet->text(), money(total.toLatin1()));
    // Incomes and balance are hidden together, and only when a category is selected.
    QCOMPARE(m_window->lblPrijmy->isHidden(), incomes.isEmpty());
    QCOMPARE(m_window->lblZustatek->isHidden(), incomes.isEmpty());
    if (!incomes.isEmpty()) {
        QCOMPARE(m_window->lblPrijmy->text(), money(incomes.toLatin1()));
        QCOMPARE(m_window->lblZustatek->text(), money(balance.toLatin1()));
    }
    // Back to every category: the incomes of the period show again.
    m_window->cboVydaje->setCurrentIndex(0);
    m_window->cboVydajeSelect();
    QVERIFY(!m_window->lblPrijmy->isHidden());
}

void TestExpendituresWindow::monthWithoutYearIsRefused()
{
    AddEntry(exp(), m_vehicle, QDate(2024, 2, 1), QStringLiteral("1.00"));
    open();
    // Index 2 is February, chosen while the year is still set to all.
    m_window->cboMesic->setCurrentIndex(2);
    m_window->cboMesicSelect();
    QVERIFY(m_dialogs->anyContains(Preloz("Dialogs", "FilterNoYear")));
    // The refused month goes back to all, and the list keeps its one row.
    QCOMPARE(m_window->cboMesic->currentIndex(), 0);
    QCOMPARE(m_window->lvVydaje->topLevelItemCount(), 1);
    // The year's "all" resets the month.
    chooseYear(2024, 2);
    // Going back to all years also resets the February chosen just before.
    m_window->cboRok->setCurrentIndex(0);
    m_window->cboRokSelect();
    QCOMPARE(m_window->cboMesic->currentIndex(), 0);
}

void TestExpendituresWindow::seriesRowsMarked_data()
{
    QTest::addColumn<bool>("distinguish");
    QTest::newRow("marked") << true;
    QTest::newRow("plain") << false;
}

void TestExpendituresWindow::seriesRowsMarked()
{
    QFETCH(bool, distinguish);
    // This setting decides whether rows that belong to a series get their own icon.
    settings().WriteBool(QStringLiteral("ostatni"), QStringLiteral("OdlisitOpakovaneVydaje"), distinguish);
    AddEntry(exp(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1.00"), 0, QStringLiteral("single"));
    // The extra argument places this row in a series; the single row sorts first by date.
    AddEntry(exp(), m_vehicle, QDate(2024, 1, 2), QStringLiteral("1.00"), 0, QStringLiteral("series"), 3);
    open();
    // The plain row keeps AppIcon(0); the series row shows AppIcon(80) only when the setting is
    // on.
    QCOMPARE(iconImage(m_window->lvVydaje->topLevelItem(0)->icon(0)), iconImage(AppIcon(0)));
    QCOMPARE(iconImage(m_window->lvVydaje->topLevelItem(1)->icon(0)),
             iconImage(AppIcon(distinguish ? 80 : 0)));
}

void TestExpendituresWindow::amountSortKeptForTheRun()
{
    // Amounts chosen so that text order differs from numeric order: as text, "1000.00" sorts
    // before "999.00".
    AddEntry(exp(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1000.00"), 0, QStringLiteral("thousand"));
    AddEntry(exp(), m_vehicle, QDate(2024, 1, 2), QStringLiteral("999.00"), 0, QStringLiteral("nine"));
    AddEntry(exp(), m_vehicle, QDate(2023, 1, 2), QStringLiteral("5.00"), 0, QStringLiteral("five"));
    open();
    // The default order is by date, ascending, on column 0.
    QCOMPARE(column(1), (QStringList{"five", "thousand", "nine"}));
    QCOMPARE(m_window->sorting().arrowImage(0), 4);
    // The first click sorts the amount column ascending by value (5, 999, 1000); the second click
    // reverses it.
    m_window->lvVydaje->header()->sectionClicked(2);
    QCOMPARE(column(1), (QStringList{"five", "nine", "thousand"}));
    m_window->lvVydaje->header()->sectionClicked(2);
    QCOMPARE(column(1), (QStringList{"thousand", "nine", "five"}));
    QCOMPARE(m_window->sorting().arrowImage(2), 5);
    // Another window of the same run, and a reload, keep the sort.
    m_window.reset();
    open();
    QCOMPARE(column(1), (QStringList{"thousand", "nine", "five"}));
    m_window->btRefreshClick();
    QCOMPARE(column(1), (QStringList{"thousand", "nine", "five"}));
    QCOMPARE(m_window->sorting().arrowImage(2), 5);
}

void TestExpendituresWindow::categoryColumn()
{
    const int fuel = AddCategory(exp(), QStringLiteral("Fuel"));
    AddEntry(exp(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1.00"), fuel);
    open();
    // Three columns by default, with the amount header showing the currency symbol.
    QCOMPARE(m_window->lvVydaje->columnCount(), 3);
    QVERIFY(m_window->lvVydaje->headerItem()->text(2).contains(Settings::CurrencySymbol(settings())));
    // The menu item toggles the category column and stores the choice in the settings, which are
    // read back below.
    m_window->pmKategorieClick();
    QCOMPARE(m_window->lvVydaje->columnCount(), 4);
    QCOMPARE(column(3), QStringList{"Fuel"});
    QVERIFY(settings().ReadBool(QStringLiteral("sloupce"), QStringLiteral("ZobrazitKategorii"), false));
    m_window->pmKategorieClick();
    QCOMPARE(m_window->lvVydaje->columnCount(), 3);
}

void TestExpendituresWindow::filter()
{
    const int fuel = AddCategory(exp(), QStringLiteral("Fuel"));
    // Notes chosen so that a "%" treated as a wildcard would also match "500 off"; only the first
    // row has a category.
    AddEntry(exp(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("12.50"), fuel, QStringLiteral("50% off"));
    AddEntry(exp(), m_vehicle, QDate(2024, 1, 2), QStringLiteral("3.00"), 0, QStringLiteral("500 off"));
    AddEntry(exp(), m_vehicle, QDate(2024, 1, 3), QStringLiteral("4.00"), 0, QStringLiteral("other"));
    open();
    // The dialog is answered by typing the note and pressing OK.
    m_dialogs->answer([](QDialog* d) {
        auto* f = static_cast<TfmFiltrVydaje*>(d);
        f->edPoznamka->setText(QStringLiteral("% OFF"));
        f->btOK->click();
        return f->result();
    });
    m_window->btFiltrClick();
    // Taken literally, in any case, rows without a category too.
    QCOMPARE(column(1), QStringList{"50% off"});
    // Only the matching row is summed; while the list is filtered, incomes are hidden and the
    // filter notice Label4 is shown.
    QCOMPARE(m_window->lblSoucet->text(), money("12.50"));
    QVERIFY(m_window->lblPrijmy->isHidden());
    QVERIFY(!m_window->Label4->isHidden());
    // The filter and its note are kept in the ledger state, not in the window.
    QVERIFY(State(Ledger::Expenditures).filtered);
    QCOMPARE(State(Ledger::Expenditures).filter.note, QStringLiteral("% OFF"));
    // The dialog keeps its fields; a cancel leaves the list as it was.
    QString kept;
    m_dialogs->answer([&kept](QDialog* d) {
        kept = static_cast<TfmFiltrVydaje*>(d)->edPoznamka->text();
        return int(QDialog::Rejected);
    });
    m_window->btFiltrClick();
    QCOMPARE(kept, QStringLiteral("% OFF"));
    QCOMPARE(column(1), QStringList{"50% off"});
    // An amount that is no number keeps the dialog open.
    m_dialogs->answer([](QDialog* d) {
        auto* f = static_cast<TfmFiltrVydaje*>(d);
        f->edPoznamka->clear();
        f->edCena->setText(QStringLiteral("1.2.3"));
        f->btOK->click();
        // Returns Rejected when OK left the dialog open, which is how the refused amount shows;
        // the list must stay as it was.
        return f->isVisible() ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    m_window->btFiltrClick();
    QCOMPARE(column(1), QStringList{"50% off"});
    // A click on the notice shows the selectors' rows again.
    QTest::mouseClick(m_window->Label4, Qt::LeftButton);
    // All three rows are back, since the selectors were left on all dates and categories.
    QCOMPARE(m_window->lvVydaje->topLevelItemCount(), 3);
    QVERIFY(m_window->Label4->isHidden());
    QVERIFY(!State(Ledger::Expenditures).filtered);
}

void TestExpendituresWindow::deletion_data()
{
    QTest::addColumn<QList<int>>("answers"); // confirmation, then the series question
    QTest::addColumn<bool>("inSeries");
    QTest::addColumn<QStringList>("left");
    // Row 0 is a, and rows 1 and 2 are b1 and b2 of the series.
    QTest::newRow("single") << QList<int>{ResultYes} << false << QStringList{"b1", "b2", "c"};
    QTest::newRow("not confirmed") << QList<int>{ResultNo} << false << QStringList{"a", "b1", "b2", "c"};
    // A Yes to the series question deletes only the selected row; a No deletes the whole series.
    QTest::newRow("only this of a series")
        << QList<int>{ResultYes, ResultYes} << true << QStringList{"a", "b2", "c"};
    QTest::newRow("whole series") << QList<int>{ResultYes, ResultNo} << true << QStringList{"a", "c"};
    // The series question gets no scripted answer, and the test expects nothing to be deleted
    // then.
    QTest::newRow("Esc cancels") << QList<int>{ResultYes} << true << QStringList{"a", "b1", "b2", "c"};
}

void TestExpendituresWindow::deletion()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, inSeries);
    QFETCH(QStringList, left);
    const int a =
        AddEntry(exp(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1.00"), 0, QStringLiteral("a"));
    // b1 and b2 are given the same series argument, while a and c are single.
    const int b1 =
        AddEntry(exp(), m_vehicle, QDate(2024, 1, 2), QStringLiteral("1.00"), 0, QStringLiteral("b1"), 7);
    const int b2 =
        AddEntry(exp(), m_vehicle, QDate(2024, 2, 2), QStringLiteral("1.00"), 0, QStringLiteral("b2"), 7);
    const int c =
        AddEntry(exp(), m_vehicle, QDate(2024, 3, 1), QStringLiteral("1.00"), 0, QStringLiteral("c"));
    // A repair links all four rows plus an empty fifth slot, so deleting rows must clear exactly
    // their links.
    const int repair = AddRepair(m_vehicle, {a, b1, b2, c, QVariant()});
    open();
    // Row 1 is b1, the first row of the series.
    selectRow(inSeries ? 1 : 0);
    for (int answer : answers)
        m_dialogs->answer(answer);
    // The queued answers are used in order: first by the confirmation, then by the series
    // question.
    m_window->btSmazatClick();
    QCOMPARE(column(1), left);
    // Links to the deleted rows are gone, the others stay.
    QSqlQuery q = Exec(Database::main(),
                       QStringLiteral("SELECT vid, vid2, vid3, vid4 FROM opravy WHERE id = ?"), {repair});
    QVERIFY(q.next());
    const QStringList names{"a", "b1", "b2", "c"};
    // Each link column must be null exactly when its row was deleted.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(q.value(i).isNull(), !left.contains(names.at(i)));
}

void TestExpendituresWindow::choose_data()
{
    QTest::addColumn<QList<int>>("rows"); // selected, in list order; empty: Close
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("description");
    QTest::newRow("close") << QList<int>{} << false << "" << QDate() << "";
    // One row gives its own amount, date and note.
    QTest::newRow("one row") << QList<int>{1} << true << "0.29" << QDate(2024, 1, 2) << "filter";
    // Two rows give the sum 1234567.00 + 0.89 = 1234567.89, with no date and no description.
    QTest::newRow("two rows") << QList<int>{0, 2} << true << "1234567.89" << QDate() << "";
}

void TestExpendituresWindow::choose()
{
    QFETCH(QList<int>, rows);
    QFETCH(bool, chosen);
    QFETCH(QString, sum);
    QFETCH(QDate, date);
    QFETCH(QString, description);
    const QList<int> ids{
        AddEntry(exp(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1234567.00"), 0, QStringLiteral("car")),
        AddEntry(exp(), m_vehicle, QDate(2024, 1, 2), QStringLiteral("0.29"), 0, QStringLiteral("filter")),
        AddEntry(exp(), m_vehicle, QDate(2024, 1, 3), QStringLiteral("0.89"), 0, QStringLiteral("oil"))};
    bool chooseShown = false;
    bool browseHidden = false;
    // Runs when ChooseExpenditures shows the window as a dialog.
    m_dialogs->answer([&](QDialog* d) {
        auto* w = static_cast<TfmVydaje*>(d);
        // Choose mode shows the choose button and a title that ends with the vehicle's name.
        chooseShown =
            !w->btZvolit->isHidden() && w->windowTitle() == Preloz("Dialogs", "ExpendituresFor") + " Car";
        // Choose mode also hides adding, deleting, import, the context menu and every tab page but
        // one.
        browseHidden = w->btPridat->isHidden() && w->btSmazat->isHidden() && w->btImport->isHidden() &&
                       w->lvVydaje->contextMenuPolicy() == Qt::NoContextMenu && w->PageControl1->count() == 1;
        // Picked from the last to the first: the list's order counts.
        for (int i = int(rows.size()) - 1; i >= 0; --i)
            w->lvVydaje->topLevelItem(rows.at(i))->setSelected(true);
        (rows.isEmpty() ? w->btZavrit : w->btZvolit)->click();
        return w->result();
    });
    // Has no value when the window was closed without choosing.
    const std::optional<ChosenEntries> result = ChooseExpenditures(true);
    QVERIFY(chooseShown);
    QVERIFY(browseHidden);
    QCOMPARE(result.has_value(), chosen);
    if (!chosen)
        return;
    QList<int> expected;
    // The expected ids follow the rows' list order, not the order in which they were selected.
    for (int row : rows)
        expected << ids.at(row);
    QCOMPARE(result->ids, expected);
    QCOMPARE(result->sum, *CentsFromDecimalText(sum));
    QCOMPARE(result->date, date);
    QCOMPARE(result->description, description);
    // The next browse showing has its buttons back.
    QVERIFY(ExistingProgramWindow<TfmVydaje>()->btZvolit->isHidden());
}

void TestExpendituresWindow::sixthSelectionDropsTheFirst()
{
    // In choose mode, selecting a sixth row drops the one selected first, so ids 2 to 6 remain.
    QList<int> ids;
    for (int day = 1; day <= 6; ++day)
        ids << AddEntry(exp(), m_vehicle, QDate(2024, 1, day), QStringLiteral("1.00"));
    open();
    m_window->setChooseMode(true, false);
    for (int row = 0; row < 6; ++row)
        selectRow(row);
    QCOMPARE(m_window->selectedIds(), ids.mid(1));
}

void TestExpendituresWindow::keys_data()
{
    QTest::addColumn<bool>("choose");
    QTest::addColumn<int>("left");
    QTest::newRow("browse") << false << 0;
    QTest::newRow("choose: Delete is hidden") << true << 1;
}

void TestExpendituresWindow::keys()
{
    QFETCH(bool, choose);
    QFETCH(int, left);
    // With confirmation turned off, Delete removes the row at once, without a dialog.
    settings().WriteBool(QStringLiteral("obecne"), QStringLiteral("PotvrzovatSmazani"), false);
    AddEntry(exp(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1.00"));
    open();
    // In choose mode, Delete leaves the row in place.
    m_window->setChooseMode(choose, false);
    m_window->lvVydaje->setFocus();
    selectRow(0);
    QTest::keyClick(m_window->lvVydaje, Qt::Key_Delete);
    // Counted in the table, not in the list.
    QCOMPARE(RowCount(QStringLiteral("vydaje")), left);
    // Esc closes in both modes.
    QTest::keyClick(m_window->lvVydaje, Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
}

void TestExpendituresWindow::chooseReadFailureGivesNothing()
{
    // The selected row is deleted and committed before Zvolit is pressed, so reading the chosen
    // rows fails.
    const int id = AddEntry(exp(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1.00"));
    m_dialogs->answer([id](QDialog* d) {
        auto* w = static_cast<TfmVydaje*>(d);
        w->lvVydaje->topLevelItem(0)->setSelected(true);
        Transaction tx(Database::main());
        Exec(Database::main(), QStringLiteral("DELETE FROM vydaje WHERE id = ?"), {id});
        tx.commit();
        w->btZvolit->click();
        return w->result();
    });
    // The failed read gives no result at all.
    QVERIFY(!ChooseExpenditures(false).has_value());
    // Only the first ten characters of the translated message are compared.
    QVERIFY(m_dialogs->anyContains(Preloz("Dialogs", "CantObtainData").left(10)));
}

QTEST_MAIN(TestExpendituresWindow)
#include "test_expenditures_window.moc"
