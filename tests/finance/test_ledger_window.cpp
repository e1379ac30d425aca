// The window of either ledger shown offscreen on real databases, new and upgraded: the period and
// category selectors with the sums (and, for expenditures, the incomes), the header sort kept for
// the run, the shared category column, the filter, the category tree page with its words,
// colours, lazy rows, sort and saved column layout; New, Edit, Delete and Manage categories from
// both pages. Expenditures only: the document columns repaired on show, the series mark, delete
// with its series question and repair links, choose mode as the repair dialog calls it and the
// attached document of both pop-up menus. Incomes only: what the window does not have, the
// category tree in the table's order and a delete that touches nothing else.

#include <memory>

#include <QComboBox>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include "FinanceFixtures.h"
#include "KeyInput.h"
#include "TestSupport.h"
#include "WindowTestWorld.h"
#include "core/AppContext.h"
#include "core/Errors.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "finance/ExpenditureChoice.h"
#include "finance/LedgerTreeModel.h"
#include "finance/TfmFiltrVydaje.h"
#include "finance/TfmKategorie.h"
#include "finance/TfmPrijmy.h"
#include "finance/TfmPrijmyEdit.h"
#include "finance/TfmVydaje.h"
#include "finance/TfmVydajeEdit.h"
#include "gui/ColumnLayout.h"
#include "gui/DropDownCombo.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "gui/ProgramWindow.h"
#include "gui/SortableList.h"

using namespace Finance;

namespace
{

// Builds the expected text of an amount label: FormatAmount of the cents, a space, then the
// currency symbol from the settings.
QString moneyCents(Cents cents)
{
    return FormatAmount(cents) + QLatin1Char(' ') + Settings::CurrencySymbol(settings());
}

// Parses the decimal text to cents first and dereferences the result, so only texts that parse may
// be passed here. For example, money("12.50") equals moneyCents(1250).
QString money(const char* decimal)
{
    return moneyCents(*CentsFromDecimalText(QLatin1String(decimal)));
}

// QIcon has no equality operator, so icons are compared as the 16×16 images they render.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage();
}

// Builds the expected text of a tree category's second column. For example, summary(3,
// "2_4_Items", 450) gives five spaces, "<  3 ", the word translated from the "Other" section, " /
// ", moneyCents(450) and "  >".
QString summary(qint64 count, const QString& word, Cents sum)
{
    return QStringLiteral("     <  %1 %2 / %3  >").arg(count).arg(Preloz("Other", word), moneyCents(sum));
}

// An index with no foreground value yields an invalid QColor; the tests check this with isValid,
// meaning no colour is set.
QColor foreground(const QModelIndex& index)
{
    return index.data(Qt::ForegroundRole).value<QColor>();
}

} // namespace

class TestLedgerWindow : public QObject
{
    Q_OBJECT

private slots:
    // Adds global rows for the database shapes and both ledgers; every test below runs once for
    // each of them.
    void initTestCase_data() { AddShapesAndLedgers(); }
    void init();
    void cleanup();

    void documentColumnsRepairedOnShow();
    void browseButtons();
    void unreadableDatabaseSaysSoOnce();
    void periodsAndSums_data();
    void periodsAndSums();
    void monthWithoutYearIsRefused();
    void seriesRowsMarked_data();
    void seriesRowsMarked();
    void amountSortKeptForTheRun();
    void selectionFollowsItsRowThroughSorts();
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
    void treeWords_data();
    void treeWords();
    void treeCategoriesOfPeriod();
    void zeroSumCategoryExpands();
    void collapseDropsRows();
    void treeSortKept();
    void treeLayoutSaved();
    void commandsReloadActivePage_data();
    void commandsReloadActivePage();
    void newFromFocusedCategory();
    void documentItems_data();
    void documentItems();
    void categoriesReload();
    void controlsOfTheLedger();
    void treeOfIncomesInTableOrder();
    void incomeDeletionTouchesNothingElse();

private:
    void open();
    void openTree();
    void chooseYear(int year, int month = 0, bool tree = false);
    // The tree's category node of that name, and texts of its rows in a column.
    QModelIndex node(const QString& name);
    QStringList rowTexts(const QString& name, int column);
    // An absent name makes node return an invalid index, whose sibling and data are invalid too,
    // so the text is then empty.
    QString summaryOf(const QString& name) { return node(name).siblingAtColumn(1).data().toString(); }
    void clearCategories()
    {
        // Empties the ledger's category table, so the tree shows only the categories the test
        // adds.
        Exec(Database::main(), QStringLiteral("DELETE FROM %1").arg(LedgerOfRow().categoryTable));
    }
    QStringList categoryNames();
    QStringList column(int c);
    void selectRow(int row);

    // m_world is where the tests read the boxes shown and the URLs opened. m_window is one window
    // that open() reuses until a test resets it.
    std::unique_ptr<WindowTestWorld> m_world;
    std::unique_ptr<TfmVydaje> m_window;
    int m_vehicle = 0;
};

void TestLedgerWindow::init()
{
    // Each case gets a new world, a database opened in it and a newly chosen vehicle "Car".
    m_world = std::make_unique<WindowTestWorld>();
    OpenShapedDatabase(m_world->env);
    m_vehicle = ChooseNewVehicle(*m_world, QStringLiteral("Car"));
    // Both ledgers' State is reset, so a filter or focused category kept by an earlier case does
    // not carry over into this one.
    State(Ledger::Expenditures) = {};
    State(Ledger::Incomes) = {};
}

void TestLedgerWindow::cleanup()
{
    // The test's own window goes first, then any window ExistingProgramWindow still finds, such as
    // those left by ChooseExpenditures or the editors. Deleting a null pointer does nothing, so
    // windows that were never opened cost nothing here.
    m_window.reset();
    delete ExistingProgramWindow<TfmVydaje>();
    delete ExistingProgramWindow<TfmVydajeEdit>();
    delete ExistingProgramWindow<TfmPrijmyEdit>();
    delete ExistingProgramWindow<TfmKategorie>();
    m_world.reset();
}

void TestLedgerWindow::open()
{
    // Creates the window once per case. For incomes a TfmPrijmy is held through the TfmVydaje
    // pointer, so the tests reach both ledgers' controls through the same members.
    if (!m_window)
        m_window =
            LedgerOfRow().isExpenditures() ? std::make_unique<TfmVydaje>() : std::make_unique<TfmPrijmy>();
    // show() on a visible widget does nothing, so hiding first makes every open() a new showing
    // with its reads; choose mode is switched off before it.
    m_window->hide();
    m_window->setChooseMode(false, false);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestLedgerWindow::openTree()
{
    open();
    // TabSheet2 is the page holding the category tree VST.
    m_window->PageControl1->setCurrentWidget(m_window->TabSheet2);
}

void TestLedgerWindow::chooseYear(int year, int month, bool tree)
{
    // The tree page has its own year and month selectors, picked by the tree flag.
    DropDownCombo* years = tree ? m_window->cboRokStrom : m_window->cboRok;
    DropDownCombo* months = tree ? m_window->cboMesicStrom : m_window->cboMesic;
    // The drop-down signal is emitted first so the combo has its years before findText looks for
    // one. Index 0 is "all", hence the check that a found year lies above it.
    emit years->aboutToDropDown();
    const int index = years->findText(QString::number(year));
    QVERIFY(index > 0);
    years->setCurrentIndex(index);
    // The select handlers are called directly after setCurrentIndex. The year is set before the
    // month, because a month without a year is refused.
    tree ? m_window->cboRokStromSelect() : m_window->cboRokSelect();
    months->setCurrentIndex(month);
    tree ? m_window->cboMesicStromSelect() : m_window->cboMesicSelect();
}

// Scans the top-level rows' first column and returns an invalid index when no category has that
// name.
QModelIndex TestLedgerWindow::node(const QString& name)
{
    const QAbstractItemModel* model = m_window->VST->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == name)
            return model->index(row, 0);
    return {};
}

// Reads one column of the category node's child rows, in the model's order.
QStringList TestLedgerWindow::rowTexts(const QString& name, int column)
{
    const QModelIndex category = node(name);
    QStringList texts;
    for (int row = 0; row < m_window->VST->model()->rowCount(category); ++row)
        texts << m_window->VST->model()->index(row, column, category).data().toString();
    return texts;
}

// Returns the texts of one list column in the model's row order, which follows the header sort;
// column 1 is the description.
QStringList TestLedgerWindow::column(int c)
{
    QStringList texts;
    for (int i = 0; i < m_window->lvVydaje->model()->rowCount(); ++i)
        texts << m_window->lvVydaje->model()->index(i, c).data().toString();
    return texts;
}

// Gives the category names in the order ReadCategories returns them; the income tree is compared
// against this table order.
QStringList TestLedgerWindow::categoryNames()
{
    QStringList names;
    for (const Category& c : ReadCategories(Database::main(), LedgerOfRow()))
        names << c.name;
    return names;
}

void TestLedgerWindow::selectRow(int row)
{
    // Uses Select rather than ClearAndSelect, so repeated calls add rows to the selection instead
    // of replacing it.
    m_window->lvVydaje->selectionModel()->select(m_window->lvVydaje->model()->index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TestLedgerWindow::documentColumnsRepairedOnShow()
{
    EXPENDITURES_ONLY();
    // The showing adds the document columns on shapes that lack them, so the SELECT runs only
    // after open().
    open();
    // Every shape has the document slot after a showing.
    Exec(Database::main(), QStringLiteral("SELECT dokument1, dokument1_nazev, dokument1_popis FROM vydaje"));
}

void TestLedgerWindow::browseButtons()
{
    open();
    // In browse mode Print, Export and Import are all shown and enabled.
    for (QPushButton* button : {m_window->btTisk, m_window->btExport, m_window->btImport}) {
        QVERIFY(!button->isHidden());
        QVERIFY(button->isEnabled());
    }
    QVERIFY(!m_window->chooseMode());
    QVERIFY(m_window->btFiltr->isEnabled());
    // A vehicle without rows: zeros everywhere and an empty list.
    QCOMPARE(m_window->lvVydaje->model()->rowCount(), 0);
    // With no rows, every sum label shows zero with the currency symbol.
    QCOMPARE(m_window->lblSoucet->text(), money("0"));
    if (LedgerOfRow().showsIncomesAndBalance) {
        QCOMPARE(m_window->lblPrijmy->text(), money("0"));
        QCOMPARE(m_window->lblZustatek->text(), money("0"));
    }
    // Help opens exactly one URL through the test world's desktop.
    m_window->btNapoveda->click();
    QCOMPARE(m_world->desktop.openedUrls.size(), 1);
}

void TestLedgerWindow::unreadableDatabaseSaysSoOnce()
{
    // With the main connection closed before the showing, every read the window makes fails.
    Database::main().close();
    open();
    // The document columns' repair is one step, the showing's reads are another: not a box for
    // each read.
    const QString error =
        StandardErrorText(QStringLiteral("CantObtainData"), QStringLiteral("EIBClientError"),
                          Preloz("Dialogs", "DatabaseNotConnected"));
    // One error box per step: two when the ledger repairs document columns, one when it does not.
    QCOMPARE(m_world->dialogs.texts(), QStringList(LedgerOfRow().repairsDocumentColumns ? 2 : 1, error));
}

void TestLedgerWindow::periodsAndSums_data()
{
    QTest::addColumn<bool>("byCategory");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("incomes"); // empty: hidden
    QTest::addColumn<QString>("balance");
    QTest::addColumn<int>("rows");
    // All dates: 10.10 + 10.10 + 1234540.69 + 2.00 + 5.00 = 1234567.89 over five rows; the other
    // vehicle's 7.00 is left out. Incomes of 100.00 + 50.00 = 150.00 give a balance of 150.00 −
    // 1234567.89 = −1234417.89.
    QTest::newRow("all dates") << false << 0 << 0 << "1234567.89"
                               << "150.00"
                               << "-1234417.89" << 5;
    // February 2024 takes the rows of 1 and 29 February (20.20) and the 100.00 income of 10
    // February, for a balance of 79.80.
    QTest::newRow("leap February") << false << 2024 << 2 << "20.20"
                                   << "100.00"
                                   << "79.80" << 2;
    // The year drops the 2023 row, 1234567.89 − 5.00 = 1234562.89, and the 2022 income, leaving
    // 100.00 of incomes.
    QTest::newRow("a year") << false << 2024 << 0 << "1234562.89"
                            << "100.00"
                            << "-1234462.89" << 4;
    // With Fuel chosen only row "a" counts. The incomes and balance labels are hidden, which the
    // data gives as empty texts.
    QTest::newRow("a category hides incomes") << true << 2024 << 0 << "10.10"
                                              << ""
                                              << "" << 1;
}

void TestLedgerWindow::periodsAndSums()
{
    QFETCH(bool, byCategory);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, total);
    QFETCH(QString, incomes);
    QFETCH(QString, balance);
    QFETCH(int, rows);
    const int fuel = AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 2, 1), QStringLiteral("10.10"), fuel, QStringLiteral("a"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 2, 29), QStringLiteral("10.10"), 0, QStringLiteral("b"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 3, 1), QStringLiteral("1234540.69"), 0,
             QStringLiteral("c"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 12, 31), QStringLiteral("2.00"), 0, QStringLiteral("d"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2023, 5, 5), QStringLiteral("5.00"), 0, QStringLiteral("e"));
    // This row belongs to another vehicle, so no sum or list of this vehicle may include it.
    AddEntry(LedgerOfRow(), AddVehicle(QStringLiteral("Other")), QDate(2024, 2, 2), QStringLiteral("7.00"));
    // Rows of the other ledger; they feed the incomes and balance labels where the ledger shows
    // them.
    AddEntry(OtherLedgerOfRow(), m_vehicle, QDate(2024, 2, 10), QStringLiteral("100.00"));
    AddEntry(OtherLedgerOfRow(), m_vehicle, QDate(2022, 1, 1), QStringLiteral("50.00"));
    open();
    if (year > 0)
        chooseYear(year, month);
    if (byCategory) {
        // The category combo is also filled on its drop-down signal before findText looks for
        // Fuel.
        emit m_window->cboVydaje->aboutToDropDown();
        m_window->cboVydaje->setCurrentIndex(m_window->cboVydaje->findText(QStringLiteral("Fuel")));
        m_window->cboVydajeSelect();
    }
    QCOMPARE(m_window->lvVydaje->model()->rowCount(), rows);
    QCOMPARE(m_window->lblSoucet->text(), money(total.toLatin1()));
    // The total is the sum of the rows shown.
    Cents shown = 0;
    for (int i = 0; i < m_window->lvVydaje->model()->rowCount(); ++i)
        shown += m_window->lvVydaje->model()->index(i, 2).data(SortableList::SortValueRole).value<Cents>();
    QCOMPARE(money(total.toLatin1()), moneyCents(shown));
    // The incomes and balance checks only apply to a kind that shows those labels.
    if (!LedgerOfRow().showsIncomesAndBalance)
        return;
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

void TestLedgerWindow::monthWithoutYearIsRefused()
{
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 2, 1), QStringLiteral("1.00"));
    open();
    // Index 2 is a month, chosen while the year is still "all".
    m_window->cboMesic->setCurrentIndex(2);
    m_window->cboMesicSelect();
    // The refusal shows a box with the FilterNoYear text, puts the month back to "all" and leaves
    // the one row listed.
    QVERIFY(m_world->dialogs.anyContains(Preloz("Dialogs", "FilterNoYear")));
    QCOMPARE(m_window->cboMesic->currentIndex(), 0);
    QCOMPARE(m_window->lvVydaje->model()->rowCount(), 1);
    // The year's "all" resets the month.
    chooseYear(2024, 2);
    m_window->cboRok->setCurrentIndex(0);
    m_window->cboRokSelect();
    QCOMPARE(m_window->cboMesic->currentIndex(), 0);
}

void TestLedgerWindow::seriesRowsMarked_data()
{
    QTest::addColumn<bool>("distinguish");
    QTest::newRow("marked") << true;
    QTest::newRow("plain") << false;
}

void TestLedgerWindow::seriesRowsMarked()
{
    EXPENDITURES_ONLY();
    QFETCH(bool, distinguish);
    // This setting decides whether series rows get their own icon.
    settings().WriteBool(QStringLiteral("ostatni"), QStringLiteral("OdlisitOpakovaneVydaje"), distinguish);
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1.00"), 0,
             QStringLiteral("single"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 2), QStringLiteral("1.00"), 0, QStringLiteral("series"),
             3);
    open();
    // Rows come by date, so row 0 is "single", which always has AppIcon(0), and row 1 is "series",
    // which has AppIcon(80) only while the setting is on.
    QCOMPARE(iconImage(m_window->lvVydaje->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>()),
             iconImage(AppIcon(0)));
    QCOMPARE(iconImage(m_window->lvVydaje->model()->index(1, 0).data(Qt::DecorationRole).value<QIcon>()),
             iconImage(AppIcon(distinguish ? 80 : 0)));
}

void TestLedgerWindow::amountSortKeptForTheRun()
{
    // The amounts are chosen so that text order and number order differ: as text "1000.00" sorts
    // before "999.00".
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1000.00"), 0,
             QStringLiteral("thousand"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 2), QStringLiteral("999.00"), 0,
             QStringLiteral("nine"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2023, 1, 2), QStringLiteral("5.00"), 0, QStringLiteral("five"));
    open();
    // Before any click the list is by date: five (2023), thousand, nine.
    QCOMPARE(column(1), (QStringList{"five", "thousand", "nine"}));
    QCOMPARE(m_window->sorting().arrowImage(0), 4);
    // The first click on the amount header sorts ascending by exact amount, 5 < 999 < 1000; the
    // second click on it reverses the order.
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

void TestLedgerWindow::selectionFollowsItsRowThroughSorts()
{
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1000.00"), 0,
             QStringLiteral("thousand"));
    const int nine = AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 2), QStringLiteral("999.00"), 0,
                              QStringLiteral("nine"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2023, 1, 2), QStringLiteral("5.00"), 0, QStringLiteral("five"));
    open();
    // In date order, row 2 is "nine"; it is both selected and made current.
    selectRow(2);
    m_window->lvVydaje->setCurrentIndex(m_window->lvVydaje->model()->index(2, 1));
    // Edit and Delete act on the row chosen, wherever a sort moves it.
    for (const int header : {2, 2, 1, 0}) {
        // The header is clicked on amount twice, then on description, then on date. After each
        // click selectedIds, the selected row and the current index must still point at "nine".
        m_window->lvVydaje->header()->sectionClicked(header);
        QCOMPARE(m_window->selectedIds(), QList<int>{nine});
        const QModelIndexList selected = m_window->lvVydaje->selectionModel()->selectedRows(1);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().data().toString(), QStringLiteral("nine"));
        QCOMPARE(m_window->lvVydaje->currentIndex().data().toString(), QStringLiteral("nine"));
    }
}

void TestLedgerWindow::categoryColumn()
{
    const int fuel = AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1.00"), fuel);
    open();
    // Three columns by default, and the amount header carries the currency symbol.
    QCOMPARE(m_window->lvVydaje->model()->columnCount(), 3);
    QVERIFY(m_window->lvVydaje->model()
                ->headerData(2, Qt::Horizontal)
                .toString()
                .contains(Settings::CurrencySymbol(settings())));
    // The click toggles a fourth column holding the category name and writes the setting under
    // "sloupce".
    m_window->pmKategorieClick();
    QCOMPARE(m_window->lvVydaje->model()->columnCount(), 4);
    QCOMPARE(column(3), QStringList{"Fuel"});
    QVERIFY(settings().ReadBool(QStringLiteral("sloupce"), QStringLiteral("ZobrazitKategorii"), false));
    // One key for both ledgers: the other window shows the column too.
    {
        // A TfmVydaje built with the other ledger's kind reads the same key. It is destroyed at
        // the end of the block, before the column is switched off again.
        TfmVydaje other(nullptr, OtherLedgerOfRow());
        other.show();
        QCOMPARE(other.lvVydaje->model()->columnCount(), 4);
    }
    m_window->pmKategorieClick();
    QCOMPARE(m_window->lvVydaje->model()->columnCount(), 3);
}

void TestLedgerWindow::filter()
{
    const int fuel = AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("12.50"), fuel,
             QStringLiteral("50% off"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 2), QStringLiteral("3.00"), 0,
             QStringLiteral("500 off"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 3), QStringLiteral("4.00"), 0, QStringLiteral("other"));
    open();
    // The note "% OFF" is matched literally and without case: if "%" stood for any text, "500 off"
    // would match as well.
    m_world->dialogs.answer([](QDialog* d) {
        auto* f = static_cast<TfmFiltrVydaje*>(d);
        f->edPoznamka->setText(QStringLiteral("% OFF"));
        f->btOK->click();
        return f->result();
    });
    m_window->btFiltrClick();
    // Taken literally, in any case, rows without a category too.
    QCOMPARE(column(1), QStringList{"50% off"});
    QCOMPARE(m_window->lblSoucet->text(), money("12.50"));
    // While a filter is active, the incomes label is hidden.
    if (LedgerOfRow().showsIncomesAndBalance)
        QVERIFY(m_window->lblPrijmy->isHidden());
    // Label4 is the filter notice; its width and word wrap come from the ledger's kind.
    QVERIFY(!m_window->Label4->isHidden());
    QCOMPARE(m_window->Label4->width(), LedgerOfRow().filterLabelWidth);
    QCOMPARE(m_window->Label4->wordWrap(), LedgerOfRow().filterLabelWordWrap);
    QVERIFY(State(LedgerOfRow().ledger).filtered);
    QCOMPARE(State(LedgerOfRow().ledger).filter.note, QStringLiteral("% OFF"));
    // The dialog keeps its fields; a cancel leaves the list as it was.
    QString kept;
    m_world->dialogs.answer([&kept](QDialog* d) {
        kept = static_cast<TfmFiltrVydaje*>(d)->edPoznamka->text();
        return int(QDialog::Rejected);
    });
    m_window->btFiltrClick();
    QCOMPARE(kept, QStringLiteral("% OFF"));
    QCOMPARE(column(1), QStringList{"50% off"});
    // An amount that is no number keeps the dialog open.
    m_world->dialogs.answer([](QDialog* d) {
        auto* f = static_cast<TfmFiltrVydaje*>(d);
        f->edPoznamka->clear();
        f->edCena->setText(QStringLiteral("1.2.3"));
        f->btOK->click();
        // Returns Rejected when OK left the dialog visible. So the list stays filtered as before
        // only if the bad amount kept the dialog open.
        return f->isVisible() ? int(QDialog::Rejected) : int(QDialog::Accepted);
    });
    m_window->btFiltrClick();
    QCOMPARE(column(1), QStringList{"50% off"});
    // With every category, rows without one are found too; an amount typed with the locale's
    // separator is a number.
    m_world->dialogs.answer([](QDialog* d) {
        auto* f = static_cast<TfmFiltrVydaje*>(d);
        f->edPoznamka->setText(QStringLiteral("OFF"));
        f->cboPorovnani->setCurrentText(QStringLiteral(">"));
        // "2", the locale's decimal point and "5" make 2.5. Rows at 12.50 and 3.00 pass "> 2.5"
        // and contain "off", while "other" at 4.00 has no "off", so the sum is 15.50.
        f->edCena->setText(QStringLiteral("2") + QLocale().decimalPoint() + QStringLiteral("5"));
        f->btOK->click();
        return f->result();
    });
    m_window->btFiltrClick();
    QCOMPARE(column(1), (QStringList{"50% off", "500 off"}));
    QCOMPARE(m_window->lblSoucet->text(), money("15.50"));
    // A click on the notice shows the selectors' rows again.
    QTest::mouseClick(m_window->Label4, Qt::LeftButton);
    QCOMPARE(m_window->lvVydaje->model()->rowCount(), 3);
    QVERIFY(m_window->Label4->isHidden());
    QVERIFY(!State(LedgerOfRow().ledger).filtered);
}

void TestLedgerWindow::deletion_data()
{
    QTest::addColumn<QList<int>>("answers"); // confirmation, then the series question
    QTest::addColumn<bool>("inSeries");
    QTest::addColumn<QStringList>("left");
    // The first answer confirms and the second answers the series question. Yes deletes only this
    // row, No deletes the whole series. "Esc cancels" queues only the confirmation, and then
    // nothing is deleted.
    QTest::newRow("single") << QList<int>{ResultYes} << false << QStringList{"b1", "b2", "c"};
    QTest::newRow("not confirmed") << QList<int>{ResultNo} << false << QStringList{"a", "b1", "b2", "c"};
    QTest::newRow("only this of a series")
        << QList<int>{ResultYes, ResultYes} << true << QStringList{"a", "b2", "c"};
    QTest::newRow("whole series") << QList<int>{ResultYes, ResultNo} << true << QStringList{"a", "c"};
    QTest::newRow("Esc cancels") << QList<int>{ResultYes} << true << QStringList{"a", "b1", "b2", "c"};
}

void TestLedgerWindow::deletion()
{
    EXPENDITURES_ONLY();
    QFETCH(QList<int>, answers);
    QFETCH(bool, inSeries);
    QFETCH(QStringList, left);
    const int a =
        AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1.00"), 0, QStringLiteral("a"));
    const int b1 = AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 2), QStringLiteral("1.00"), 0,
                            QStringLiteral("b1"), 7);
    const int b2 = AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 2, 2), QStringLiteral("1.00"), 0,
                            QStringLiteral("b2"), 7);
    const int c =
        AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 3, 1), QStringLiteral("1.00"), 0, QStringLiteral("c"));
    // The repair links all four rows, and its fifth link is empty; the first four links are read
    // back below as vid to vid4.
    const int repair = AddRepair(m_vehicle, {a, b1, b2, c, QVariant()});
    open();
    // In date order, row 0 is "a" and row 1 is "b1" of series 7.
    selectRow(inSeries ? 1 : 0);
    for (int answer : answers)
        m_world->dialogs.answer(answer);
    m_window->btSmazatClick();
    QCOMPARE(column(1), left);
    // Links to the deleted rows are gone, the others stay.
    QSqlQuery q = Exec(Database::main(),
                       QStringLiteral("SELECT vid, vid2, vid3, vid4 FROM opravy WHERE id = ?"), {repair});
    QVERIFY(q.next());
    const QStringList names{"a", "b1", "b2", "c"};
    // Each link must be null exactly when its row is no longer listed.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(q.value(i).isNull(), !left.contains(names.at(i)));
}

void TestLedgerWindow::choose_data()
{
    QTest::addColumn<QList<int>>("rows"); // selected, in list order; empty: Close
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("description");
    // Closing gives no value at all, so the sum, date and description are not checked.
    QTest::newRow("close") << QList<int>{} << false << "" << QDate() << "";
    // A single row gives its own amount, date and description.
    QTest::newRow("one row") << QList<int>{1} << true << "0.29" << QDate(2024, 1, 2) << "filter";
    // Two rows: 1234567.00 + 0.89 = 1234567.89, with no date and no description.
    QTest::newRow("two rows") << QList<int>{0, 2} << true << "1234567.89" << QDate() << "";
}

void TestLedgerWindow::choose()
{
    EXPENDITURES_ONLY();
    QFETCH(QList<int>, rows);
    QFETCH(bool, chosen);
    QFETCH(QString, sum);
    QFETCH(QDate, date);
    QFETCH(QString, description);
    const QList<int> ids{AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1234567.00"),
                                  0, QStringLiteral("car")),
                         AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 2), QStringLiteral("0.29"), 0,
                                  QStringLiteral("filter")),
                         AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 3), QStringLiteral("0.89"), 0,
                                  QStringLiteral("oil"))};
    bool chooseShown = false;
    bool browseHidden = false;
    // The answer runs while the window is shown as the choosing dialog, and it records what that
    // dialog shows.
    m_world->dialogs.answer([&](QDialog* d) {
        auto* w = static_cast<TfmVydaje*>(d);
        // In choose mode the Choose button is shown and the title is the ExpendituresFor text
        // followed by the vehicle's name.
        chooseShown =
            !w->btZvolit->isHidden() && w->windowTitle() == Preloz("Dialogs", "ExpendituresFor") + " Car";
        // New, Delete, Import and the pop-up menu are gone, and only one page is left, without the
        // tree.
        browseHidden = w->btPridat->isHidden() && w->btSmazat->isHidden() && w->btImport->isHidden() &&
                       w->lvVydaje->contextMenuPolicy() == Qt::NoContextMenu && w->PageControl1->count() == 1;
        // Picked from the last to the first: the list's order counts.
        for (int i = int(rows.size()) - 1; i >= 0; --i)
            w->lvVydaje->selectionModel()->select(w->lvVydaje->model()->index(rows.at(i), 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        (rows.isEmpty() ? w->btZavrit : w->btZvolit)->click();
        return w->result();
    });
    const std::optional<ChosenEntries> result = ChooseExpenditures(true);
    QVERIFY(chooseShown);
    QVERIFY(browseHidden);
    QCOMPARE(result.has_value(), chosen);
    if (!chosen)
        return;
    QList<int> expected;
    // The expected ids follow the data row's list order, not the order in which the rows were
    // picked.
    for (int row : rows)
        expected << ids.at(row);
    QCOMPARE(result->ids, expected);
    QCOMPARE(result->sum, *CentsFromDecimalText(sum));
    QCOMPARE(result->date, date);
    QCOMPARE(result->description, description);
    // The next browse showing has its buttons back.
    QVERIFY(ExistingProgramWindow<TfmVydaje>()->btZvolit->isHidden());
}

void TestLedgerWindow::sixthSelectionDropsTheFirst()
{
    EXPENDITURES_ONLY();
    QList<int> ids;
    for (int day = 1; day <= 6; ++day)
        ids << AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, day), QStringLiteral("1.00"));
    open();
    // Choose mode lets several rows be selected. Selecting a sixth drops the first, so ids 2 to 6
    // remain.
    m_window->setChooseMode(true, false);
    for (int row = 0; row < 6; ++row)
        selectRow(row);
    QCOMPARE(m_window->selectedIds(), ids.mid(1));
}

void TestLedgerWindow::keys_data()
{
    QTest::addColumn<bool>("choose");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("pressed"); // false: only the release reaches the list
    QTest::addColumn<QString>("outcome");
    QTest::newRow("Del") << false << int(Qt::Key_Delete) << true << "deleted";
    QTest::newRow("Del, choose mode: Delete is hidden") << true << int(Qt::Key_Delete) << true << "nothing";
    QTest::newRow("Del released alone") << false << int(Qt::Key_Delete) << false << "nothing";
    QTest::newRow("Ins") << false << int(Qt::Key_Insert) << true << "editor";
    QTest::newRow("Ins, choose mode: New is hidden") << true << int(Qt::Key_Insert) << true << "nothing";
    QTest::newRow("F14") << false << int(Qt::Key_F14) << true << "editor";
    QTest::newRow("F5") << false << int(Qt::Key_F5) << true << "reloaded";
    QTest::newRow("F1") << false << int(Qt::Key_F1) << true << "help";
    QTest::newRow("F1, choose mode") << true << int(Qt::Key_F1) << true << "help";
}

void TestLedgerWindow::keys()
{
    QFETCH(bool, choose);
    QFETCH(int, key);
    QFETCH(bool, pressed);
    QFETCH(QString, outcome);
    // Only kinds with a choose mode run the choose-mode rows.
    if (choose && !LedgerOfRow().hasChooseMode)
        QSKIP("no choose mode");
    // Confirmation is off, so Del deletes without showing a box in dialogs.shown.
    settings().WriteBool(QStringLiteral("obecne"), QStringLiteral("PotvrzovatSmazani"), false);
    AddCategory(LedgerOfRow(), QStringLiteral("Fuel")); // New needs one
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1.00"));
    open();
    m_window->setChooseMode(choose, false);
    // Row 0 is selected so Del and Ins have a row to act on.
    selectRow(0);
    // A row the list does not show until it reloads.
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 2), QStringLiteral("2.00"));
    // The keys act on their release, wherever the focus is in the window.
    if (pressed)
        KeyPress(m_window->lvVydaje, Qt::Key(key));
    // After the press alone nothing has happened: both rows remain and no box is shown.
    QCOMPARE(RowCount(LedgerOfRow().table), 2);
    QVERIFY(m_world->dialogs.shown.isEmpty());
    KeyRelease(m_window->lvVydaje, Qt::Key(key));

    // Del removes one of the two rows; F5 makes the list show the row added after opening; Ins and
    // F14 open the ledger's editor; F1 opens help. In choose mode, Del and Ins do nothing.
    QCOMPARE(RowCount(LedgerOfRow().table), outcome == QLatin1String("deleted") ? 1 : 2);
    QCOMPARE(m_window->lvVydaje->model()->rowCount(), outcome == QLatin1String("reloaded") ? 2 : 1);
    QStringList shown;
    for (const ShownDialog& dialog : std::as_const(m_world->dialogs.shown))
        shown << dialog.className;
    const QString editor = QLatin1String(LedgerOfRow().isExpenditures() ? "TfmVydajeEdit" : "TfmPrijmyEdit");
    // Only the editor's class name may appear among the dialogs shown, and only for the editor
    // outcomes.
    QCOMPARE(shown, outcome == QLatin1String("editor") ? QStringList{editor} : QStringList());
    QCOMPARE(m_world->desktop.openedUrls.size(), outcome == QLatin1String("help") ? 1 : 0);
    // Esc closes in both modes, on its press.
    KeyPress(m_window->lvVydaje, Qt::Key_Escape);
    QVERIFY(!m_window->isVisible());
}

void TestLedgerWindow::chooseReadFailureGivesNothing()
{
    EXPENDITURES_ONLY();
    const int id = AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1.00"));
    m_world->dialogs.answer([id](QDialog* d) {
        auto* w = static_cast<TfmVydaje*>(d);
        // The row is selected and then deleted from the table before Choose is clicked, so reading
        // the chosen row fails.
        w->lvVydaje->selectionModel()->select(w->lvVydaje->model()->index(0, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        Transaction tx(Database::main());
        Exec(Database::main(), QStringLiteral("DELETE FROM vydaje WHERE id = ?"), {id});
        tx.commit();
        w->btZvolit->click();
        return w->result();
    });
    // No value comes back, and a box containing the start of the CantObtainData text is shown;
    // only its first ten characters are matched.
    QVERIFY(!ChooseExpenditures(false).has_value());
    QVERIFY(m_world->dialogs.anyContains(Preloz("Dialogs", "CantObtainData").left(10)));
}

void TestLedgerWindow::treeWords_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("word");
    // 0 and 5 or more take the 5_More_Items word, 1 takes 1_Item, and 2 to 4 take 2_4_Items.
    QTest::newRow("none") << 0 << "5_More_Items";
    QTest::newRow("one") << 1 << "1_Item";
    QTest::newRow("three") << 3 << "2_4_Items";
    QTest::newRow("five") << 5 << "5_More_Items";
}

void TestLedgerWindow::treeWords()
{
    QFETCH(int, rows);
    QFETCH(QString, word);
    // Only Fuel is in the tree, with its rows at 1.50 each; three rows, for example, give 450
    // cents.
    clearCategories();
    const int fuel = AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    for (int day = 1; day <= rows; ++day)
        AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, day), QStringLiteral("1.50"), fuel);
    openTree();
    QCOMPARE(summaryOf(QStringLiteral("Fuel")), summary(rows, word, rows * 150));
    // Only a category with rows opens.
    QCOMPARE(m_window->VST->model()->hasChildren(node(QStringLiteral("Fuel"))), rows > 0);
}

void TestLedgerWindow::treeCategoriesOfPeriod()
{
    clearCategories();
    const int toll = AddCategory(LedgerOfRow(), QStringLiteral("Toll"));
    const int empty = AddCategory(LedgerOfRow(), QStringLiteral("Empty"));
    const int fuel = AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    // Car rows: Toll 1.15 (2023) and 0.29 (2024), and Fuel 10.00 (2024). Empty has a row of the
    // van only.
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2023, 12, 31), QStringLiteral("1.15"), toll);
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 10), QStringLiteral("0.29"), toll);
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 3, 1), QStringLiteral("10.00"), fuel);
    AddEntry(LedgerOfRow(), AddVehicle(QStringLiteral("Van")), QDate(2024, 2, 2), QStringLiteral("5.00"),
             empty);
    // This 100.00 income feeds the tree's balance.
    AddEntry(OtherLedgerOfRow(), m_vehicle, QDate(2024, 2, 10), QStringLiteral("100.00"));
    openTree();
    // The filter button is disabled while the tree page is shown and enabled again on the list
    // page.
    QVERIFY(!m_window->btFiltr->isEnabled());
    const auto names = [this] {
        QStringList n;
        for (int row = 0; row < m_window->VST->model()->rowCount(); ++row)
            n << m_window->VST->model()->index(row, 0).data().toString();
        return n;
    };
    // Every category (expenditure ones by name, income ones in the table's order), an empty one
    // grey and closed; names bold in the year rows' colour.
    const QStringList all =
        LedgerOfRow().treeAllCategoriesByName ? QStringList{"Empty", "Fuel", "Toll"} : categoryNames();
    QCOMPARE(names(), all);
    const QModelIndex emptyNode = node(QStringLiteral("Empty"));
    // Empty has no car rows: count 0 with the 5_More_Items word and a sum of 0.
    QCOMPARE(summaryOf(QStringLiteral("Empty")), summary(0, "5_More_Items", 0));
    QCOMPARE(foreground(emptyNode.siblingAtColumn(1)), QColor(0x80, 0x80, 0x80));
    QVERIFY(!m_window->VST->model()->hasChildren(emptyNode));
    // A category with rows has no foreground colour on its summary.
    QVERIFY(!foreground(node(QStringLiteral("Toll")).siblingAtColumn(1)).isValid());
    QCOMPARE(foreground(emptyNode), QColor(255, 69, 0));
    QVERIFY(emptyNode.data(Qt::FontRole).value<QFont>().bold());
    // The car's total over all dates is 1.15 + 0.29 + 10.00 = 11.44, and the balance is 100.00 −
    // 11.44 = 88.56.
    QCOMPARE(m_window->lblSoucetStrom->text(), money("11.44"));
    if (LedgerOfRow().showsIncomesAndBalance)
        QCOMPARE(m_window->lblZustatekStrom->text(), money("88.56"));
    // A year: only its categories, with its counts and sums.
    chooseYear(2024, 0, true);
    // 2024 leaves Fuel at 10.00 and Toll with one row of 0.29, a total of 10.29; Empty and the
    // 2023 toll drop out.
    QCOMPARE(names(), (QStringList{"Fuel", "Toll"}));
    QCOMPARE(summaryOf(QStringLiteral("Toll")), summary(1, "1_Item", 29));
    QCOMPARE(m_window->lblSoucetStrom->text(), money("10.29"));
    // A category hides the incomes and the balance.
    emit m_window->cboVydajeStrom->aboutToDropDown();
    // The tree's category combo is filled on its drop-down signal too.
    m_window->cboVydajeStrom->setCurrentIndex(m_window->cboVydajeStrom->findText(QStringLiteral("Toll")));
    m_window->cboVydajeStromSelect();
    QCOMPARE(names(), QStringList{"Toll"});
    if (LedgerOfRow().showsIncomesAndBalance) {
        QVERIFY(m_window->lblPrijmyStrom->isHidden());
        QVERIFY(m_window->lblZustatekStrom->isHidden());
    }
    // A month without a year is refused here too.
    m_window->cboRokStrom->setCurrentIndex(0);
    m_window->cboRokStromSelect();
    // Index 3 is a month, chosen while the tree's year is "all".
    m_window->cboMesicStrom->setCurrentIndex(3);
    m_window->cboMesicStromSelect();
    QVERIFY(m_world->dialogs.anyContains(Preloz("Dialogs", "FilterNoYear")));
    QCOMPARE(m_window->cboMesicStrom->currentIndex(), 0);
    m_window->PageControl1->setCurrentWidget(m_window->TabSheet1);
    QVERIFY(m_window->btFiltr->isEnabled());
}

void TestLedgerWindow::zeroSumCategoryExpands()
{
    clearCategories();
    // Series rows are distinguished, for the colour check on "b" below.
    settings().WriteBool(QStringLiteral("ostatni"), QStringLiteral("OdlisitOpakovaneVydaje"), true);
    const int free = AddCategory(LedgerOfRow(), QStringLiteral("Free"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 2, 1), QStringLiteral("0.00"), free, QStringLiteral("a"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 2, 2), QStringLiteral("0.00"), free, QStringLiteral("b"),
             3);
    openTree();
    const QModelIndex freeNode = node(QStringLiteral("Free"));
    // Two rows summing to 0: the summary is grey, yet the node has children, because a count above
    // 0 decides that.
    QCOMPARE(summaryOf(QStringLiteral("Free")), summary(2, "2_4_Items", 0));
    QCOMPARE(foreground(freeNode.siblingAtColumn(1)), QColor(0x80, 0x80, 0x80));
    QVERIFY(m_window->VST->model()->hasChildren(freeNode));
    m_window->VST->expand(freeNode);
    // Newest first: "b" of 2 February comes before "a".
    QCOMPARE(rowTexts(QStringLiteral("Free"), 1), (QStringList{"b", "a"}));
    QCOMPARE(rowTexts(QStringLiteral("Free"), 2), (QStringList{money("0.00"), money("0.00")}));
    // A recurring expenditure's description in the colour the settings window shows for it when the
    // file has none, amounts in maroon.
    const QModelIndex b = m_window->VST->model()->index(0, 1, freeNode);
    QCOMPARE(foreground(b), LedgerOfRow().marksSeriesRows ? QColor(0xFF, 0x45, 0x00) : QColor());
    // "a" is not a series row, so it has no colour.
    QVERIFY(!foreground(b.siblingAtRow(1)).isValid());
    QCOMPARE(foreground(b.siblingAtColumn(2)), QColor(0x80, 0, 0));
}

void TestLedgerWindow::collapseDropsRows()
{
    clearCategories();
    const int fuel = AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    const int toll = AddCategory(LedgerOfRow(), QStringLiteral("Toll"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1.00"), fuel,
             QStringLiteral("first"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1.00"), toll,
             QStringLiteral("toll"));
    openTree();
    const QAbstractItemModel* model = m_window->VST->model();
    m_window->VST->expand(node(QStringLiteral("Fuel")));
    QCOMPARE(rowTexts(QStringLiteral("Fuel"), 1), QStringList{"first"});
    // A row added after expanding is not among the loaded children until the category is read
    // again.
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 2), QStringLiteral("1.00"), fuel,
             QStringLiteral("second"));
    // Collapsing drops the children. Expanding reads them again, newest first, with the new row on
    // top.
    m_window->VST->collapse(node(QStringLiteral("Fuel")));
    QCOMPARE(model->rowCount(node(QStringLiteral("Fuel"))), 0);
    m_window->VST->expand(node(QStringLiteral("Fuel")));
    QCOMPARE(rowTexts(QStringLiteral("Fuel"), 1), (QStringList{"second", "first"}));
    // Expand all reads every category; collapse all drops them all.
    m_window->pmSbalitVse->trigger();
    m_window->pmRozbalitVse->trigger();
    QVERIFY(m_window->VST->isExpanded(node(QStringLiteral("Toll"))));
    QCOMPARE(rowTexts(QStringLiteral("Toll"), 1), QStringList{"toll"});
    QCOMPARE(model->rowCount(node(QStringLiteral("Fuel"))), 2);
    m_window->pmSbalitVse->trigger();
    QCOMPARE(model->rowCount(node(QStringLiteral("Fuel"))) + model->rowCount(node(QStringLiteral("Toll"))),
             0);
}

void TestLedgerWindow::treeSortKept()
{
    clearCategories();
    const int fuel = AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    const int toll = AddCategory(LedgerOfRow(), QStringLiteral("Toll"));
    // The descriptions differ in case, so the description sort can be seen to ignore it.
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2023, 1, 1), QStringLiteral("3.00"), fuel,
             QStringLiteral("f-old"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1.00"), fuel,
             QStringLiteral("F-new"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2023, 6, 1), QStringLiteral("2.00"), toll,
             QStringLiteral("t-mid"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 2, 1), QStringLiteral("5.00"), toll,
             QStringLiteral("T-a"));
    openTree();
    QHeaderView* header = m_window->VST->header();
    m_window->VST->expand(node(QStringLiteral("Fuel")));
    // Newest first before any header click.
    QCOMPARE(rowTexts(QStringLiteral("Fuel"), 1), (QStringList{"F-new", "f-old"}));
    m_window->VST->setCurrentIndex(m_window->VST->model()->index(0, 1, node(QStringLiteral("Fuel"))));
    // The first click on the date header sorts ascending: f-old (2023) before F-new (2024).
    emit header->sectionClicked(0);
    QCOMPARE(rowTexts(QStringLiteral("Fuel"), 1), (QStringList{"f-old", "F-new"}));
    // The focus stays on its row.
    QCOMPARE(m_window->VST->currentIndex().data().toString(), QStringLiteral("F-new"));
    // A category opened later comes in the same order.
    m_window->VST->expand(node(QStringLiteral("Toll")));
    QCOMPARE(rowTexts(QStringLiteral("Toll"), 1), (QStringList{"t-mid", "T-a"}));
    // A second click on the same header reverses that order.
    emit header->sectionClicked(0);
    QCOMPARE(rowTexts(QStringLiteral("Fuel"), 1), (QStringList{"F-new", "f-old"}));
    // The description header sorts ascending without case: "T-a" before "t-mid".
    emit header->sectionClicked(1);
    QCOMPARE(rowTexts(QStringLiteral("Toll"), 1), (QStringList{"T-a", "t-mid"}));
    // The categories keep their own order.
    const QString first =
        LedgerOfRow().treeAllCategoriesByName ? QStringLiteral("Fuel") : categoryNames().first();
    QCOMPARE(m_window->VST->model()->index(0, 0).data().toString(), first);
    // The next showing of the run keeps the sort.
    m_window.reset();
    openTree();
    // Column 1, ascending, is what the last click left.
    QCOMPARE(m_window->VST->header()->sortIndicatorSection(), 1);
    QCOMPARE(m_window->VST->header()->sortIndicatorOrder(), Qt::AscendingOrder);
    m_window->VST->expand(node(QStringLiteral("Fuel")));
    QCOMPARE(rowTexts(QStringLiteral("Fuel"), 1), (QStringList{"F-new", "f-old"}));
}

void TestLedgerWindow::treeLayoutSaved()
{
    const QString section = LedgerOfRow().treeLayoutSection;
    // The section name comes from the ledger's kind. It is given a column count of 3, column 2
    // hidden, column 1 220 wide, and a key "Stale" that closing does not write back.
    Ini& ini = settings();
    ini.WriteInteger(section, QStringLiteral("PocetSloupcu"), 3);
    ini.WriteBool(section, QStringLiteral("ViditelnostSloupec2"), false);
    ini.WriteInteger(section, QStringLiteral("SirkaSloupec1"), 220);
    ini.WriteString(section, QStringLiteral("Stale"), QStringLiteral("x"));
    openTree();
    QHeaderView* header = m_window->VST->header();
    QVERIFY(header->isSectionHidden(2));
    QCOMPARE(header->sectionSize(1), 220);
    // Column 0 has no saved width and comes up at 150.
    QCOMPARE(header->sectionSize(0), 150);
    // Moving the section swaps the visual positions of columns 0 and 1, which closing saves as
    // PoziceSloupec0 = 1 and PoziceSloupec1 = 0.
    header->moveSection(1, 0);
    m_window->btZavrit->click();
    QCOMPARE(ini.ReadInteger(section, QStringLiteral("PocetSloupcu"), 0), 3);
    QVERIFY(!ini.ReadBool(section, QStringLiteral("ViditelnostSloupec2"), true));
    QCOMPARE(ini.ReadInteger(section, QStringLiteral("SirkaSloupec1"), 0), 220);
    QCOMPARE(ini.ReadInteger(section, QStringLiteral("PoziceSloupec0"), -1), 1);
    QCOMPARE(ini.ReadInteger(section, QStringLiteral("PoziceSloupec1"), -1), 0);
    // Closing rewrites the section whole, so the unknown key is gone.
    QVERIFY(!ini.ValueExists(section, QStringLiteral("Stale")));
    // The next showing comes back as closed, the amount still hidden.
    open();
    m_window->PageControl1->setCurrentWidget(m_window->TabSheet2);
    QVERIFY(m_window->VST->header()->isSectionHidden(2));
    QCOMPARE(m_window->VST->header()->visualIndex(1), 0);
}

void TestLedgerWindow::commandsReloadActivePage_data()
{
    QTest::addColumn<bool>("tree");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("count");
    QTest::addColumn<Cents>("total");
    for (const bool tree : {false, true}) {
        const char* page = tree ? "tree" : "list";
        // Each starts from one Fuel row of 5.00. New adds 7.00 (two rows, 12.00); edit and double
        // click set it to 8.00; delete removes it; refresh shows a 1.00 row written after opening
        // (two rows, 6.00).
        QTest::addRow("%s new", page) << tree << "new" << 2 << Cents(1200);
        QTest::addRow("%s edit", page) << tree << "edit" << 1 << Cents(800);
        QTest::addRow("%s double click", page) << tree << "double click" << 1 << Cents(800);
        QTest::addRow("%s delete", page) << tree << "delete" << 0 << Cents(0);
        QTest::addRow("%s refresh", page) << tree << "refresh" << 2 << Cents(600);
    }
}

void TestLedgerWindow::commandsReloadActivePage()
{
    QFETCH(bool, tree);
    QFETCH(QString, command);
    QFETCH(int, count);
    QFETCH(Cents, total);
    clearCategories();
    // Confirmation is off, so Delete removes the row without a question.
    settings().WriteBool(QStringLiteral("obecne"), QStringLiteral("PotvrzovatSmazani"), false);
    const int fuel = AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("5.00"), fuel,
             QStringLiteral("first"));
    tree ? openTree() : open();
    if (tree) {
        m_window->VST->expand(node(QStringLiteral("Fuel")));
        // On the tree the first Fuel row is made current, and on the list row 0 is selected, so
        // Edit, Delete and double click each have a row.
        m_window->VST->setCurrentIndex(m_window->VST->model()->index(0, 0, node(QStringLiteral("Fuel"))));
    } else {
        selectRow(0);
    }
    const QString decimal = QLocale().decimalPoint();
    // Queues an answer that types the amount into the expenditure editor and clicks OK; any other
    // dialog is rejected unchanged.
    const auto typeAmount = [this](const QString& amount) {
        m_world->dialogs.answer([amount](QDialog* d) {
            auto* editor = qobject_cast<TfmVydajeEdit*>(d);
            if (!editor)
                return int(QDialog::Rejected);
            editor->ledCena->setText(amount);
            editor->btOk->click();
            return editor->result();
        });
    };
    if (command == QLatin1String("new")) {
        // The amount is typed with the locale's decimal point, so it reads as 7.00 in any locale.
        typeAmount(QStringLiteral("7") + decimal + QStringLiteral("00"));
        m_window->btPridat->click();
    } else if (command == QLatin1String("edit")) {
        typeAmount(QStringLiteral("8") + decimal + QStringLiteral("00"));
        m_window->btUpravit->click();
    } else if (command == QLatin1String("double click")) {
        typeAmount(QStringLiteral("8") + decimal + QStringLiteral("00"));
        if (tree)
            emit m_window->VST->doubleClicked(m_window->VST->currentIndex());
        else
            emit m_window->lvVydaje->doubleClicked(m_window->lvVydaje->model()->index(0, 0));
    } else if (command == QLatin1String("delete")) {
        m_window->btSmazat->click();
    } else {
        AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 2), QStringLiteral("1.00"), fuel);
        // F5 goes to the active page's own view.
        QWidget* view = tree ? static_cast<QWidget*>(m_window->VST) : m_window->lvVydaje;
        KeyClick(view, Qt::Key_F5);
    }
    // Every command leaves the page it started on active, and it is that page whose counts and
    // sums are checked.
    QCOMPARE(m_window->treePageActive(), tree);
    if (tree) {
        // The word here is the one TreeCountWordKey gives for the expected count.
        QCOMPARE(summaryOf(QStringLiteral("Fuel")), summary(count, TreeCountWordKey(count), total));
        QCOMPARE(m_window->lblSoucetStrom->text(), moneyCents(total));
    } else {
        QCOMPARE(m_window->lvVydaje->model()->rowCount(), count);
        QCOMPARE(m_window->lblSoucet->text(), moneyCents(total));
    }
}

void TestLedgerWindow::newFromFocusedCategory()
{
    clearCategories();
    // Alpha is added so that Fuel is not the only category the editor could start on.
    AddCategory(LedgerOfRow(), QStringLiteral("Alpha"));
    const int fuel = AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("5.00"), fuel);
    openTree();
    m_window->VST->setCurrentIndex(node(QStringLiteral("Fuel")));
    // Focusing a category node records that category's id in the ledger's State.
    QCOMPARE(State(LedgerOfRow().ledger).focusedCategoryId, fuel);
    // Edit and Delete have no row to act on.
    m_window->btUpravit->click();
    m_window->btSmazat->click();
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QString chosen;
    m_world->dialogs.answer([&chosen](QDialog* d) {
        auto* editor = qobject_cast<TfmVydajeEdit*>(d);
        chosen = editor ? editor->cboTyp->currentText() : QString();
        return int(QDialog::Rejected);
    });
    // The editor opened from the pop-up's New item starts on the focused category; rejecting it
    // adds no row.
    m_window->pmNovyZaznam2->trigger();
    QCOMPARE(chosen, QStringLiteral("Fuel"));
    QCOMPARE(RowCount(LedgerOfRow().table), 1);
}

void TestLedgerWindow::documentItems_data()
{
    QTest::addColumn<bool>("tree");
    QTest::newRow("list") << false;
    QTest::newRow("tree") << true;
}

void TestLedgerWindow::documentItems()
{
    EXPENDITURES_ONLY();
    QFETCH(bool, tree);
    clearCategories();
    const int fuel = AddCategory(LedgerOfRow(), QStringLiteral("Fuel"));
    const int with = AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 2), QStringLiteral("1.00"), fuel,
                              QStringLiteral("with"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("2.00"), fuel,
             QStringLiteral("without"));
    const int nulled = AddEntry(LedgerOfRow(), m_vehicle, QDate(2023, 12, 31), QStringLiteral("3.00"), fuel,
                                QStringLiteral("nulled"));
    open(); // adds the document columns to an old database
    // Ten bytes with a NUL inside; the explicit length keeps the bytes after it.
    const QByteArray bytes("bill\0bytes", 10);
    const QString update = QStringLiteral(
        "UPDATE vydaje SET dokument1 = ?, dokument1_nazev = ?, dokument1_popis = ? WHERE id = ?");
    Exec(Database::main(), update,
         {bytes, QStringLiteral("C:\\docs\\bill.pdf"), QStringLiteral("Bill"), with});
    // The "nulled" row has bytes but the name text "NULL", and the menu item treats it as having
    // no document.
    Exec(Database::main(), update, {bytes, QStringLiteral("NULL"), QStringLiteral("x"), nulled});
    if (tree) {
        m_window->PageControl1->setCurrentWidget(m_window->TabSheet2);
        m_window->VST->expand(node(QStringLiteral("Fuel")));
    }
    // PopupMenu2 is the tree's menu and PopupMenu3 the list's, and each has its own
    // attached-document item.
    QMenu* menu = tree ? m_window->PopupMenu2 : m_window->PopupMenu3;
    QAction* item = tree ? m_window->pmAttDoc1Tree : m_window->pmAttDoc1;
    // Focuses the row of that description (none for an empty one) and opens the menu.
    const auto openOn = [&](const QString& description) {
        if (tree) {
            const int row = int(rowTexts(QStringLiteral("Fuel"), 1).indexOf(description));
            const QModelIndex category = node(QStringLiteral("Fuel"));
            m_window->VST->setCurrentIndex(row < 0 ? category
                                                   : m_window->VST->model()->index(row, 0, category));
        } else {
            m_window->lvVydaje->clearSelection();
            const int row = int(column(1).indexOf(description));
            if (row >= 0)
                selectRow(row);
        }
        // The item is checked after aboutToShow, which is when the window sets it up.
        emit menu->aboutToShow();
    };
    // No focused row, a row without a document and the "nulled" row each give the disabled
    // NoDocument item.
    for (const QString& none : {QString(), QStringLiteral("without"), QStringLiteral("nulled")}) {
        openOn(none);
        QVERIFY2(!item->isEnabled(), qPrintable(none));
        QCOMPARE(item->text(), Preloz("Other", "NoDocument"));
    }
    // A description is plain text in the menu: "&" makes no shortcut.
    Exec(Database::main(), QStringLiteral("UPDATE vydaje SET dokument1_popis = ? WHERE id = ?"),
         {QStringLiteral("Bill & receipt"), with});
    openOn(QStringLiteral("with"));
    QCOMPARE(item->text(), QStringLiteral("Bill && receipt"));
    Exec(Database::main(), QStringLiteral("UPDATE vydaje SET dokument1_popis = ? WHERE id = ?"),
         {QStringLiteral("Bill"), with});
    openOn(QStringLiteral("with"));
    QVERIFY(item->isEnabled());
    QCOMPARE(item->text(), QStringLiteral("Bill"));
    // Triggering writes the bytes into the temporary copy folder as a file named after the last
    // part of the stored path, bill.pdf from C:\docs\bill.pdf, and opens it.
    item->trigger();
    QCOMPARE(m_world->desktop.openedUrls.size(), 1);
    const QString copy = m_world->desktop.openedUrls.first().toLocalFile();
    QCOMPARE(QFileInfo(copy).absolutePath() + QLatin1Char('/'),
             QFileInfo(SysAid::TemporaryCopyFolder(appContext().TempFolder)).absoluteFilePath());
    QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("bill.pdf"));
    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

void TestLedgerWindow::categoriesReload()
{
    clearCategories();
    openTree();
    // With every category deleted, the tree has no nodes.
    QCOMPARE(m_window->VST->model()->rowCount(), 0);
    bool categoriesShown = false;
    // The answer adds a category while the categories dialog of this ledger is open. After
    // Accepted, the tree reloads and shows it, and the tree page stays active.
    m_world->dialogs.answer([&categoriesShown](QDialog* d) {
        auto* categories = qobject_cast<TfmKategorie*>(d);
        categoriesShown = categories && categories->ledger() == LedgerOfRow().ledger;
        AddCategory(LedgerOfRow(), QStringLiteral("Added"));
        return int(QDialog::Accepted);
    });
    m_window->btKategorie->click();
    QVERIFY(categoriesShown);
    QVERIFY(node(QStringLiteral("Added")).isValid());
    QVERIFY(m_window->treePageActive());
}

void TestLedgerWindow::controlsOfTheLedger()
{
    open();
    const LedgerKind& k = LedgerOfRow();
    // The object names of the window and its lists and combos come from the ledger's kind.
    QCOMPARE(m_window->objectName(), k.names.window);
    QCOMPARE(m_window->lvVydaje->objectName(), k.names.list);
    QCOMPARE(m_window->cboVydaje->objectName(), k.names.categoryCombo);
    QCOMPARE(m_window->cboVydajeStrom->objectName(), k.names.treeCategoryCombo);
    // The category label's caption is the kind's translated caption key followed by a colon.
    QCOMPARE(m_window->Label1->text(), Preloz(k.categoryCaptionKey) + QLatin1Char(':'));
    // What the ledger lacks is not there at all.
    const struct {
        const char* name;
        bool present;
    } controls[] = {{"btZvolit", k.hasChooseMode},
                    {"Label5", k.showsIncomesAndBalance},
                    {"Label6", k.showsIncomesAndBalance},
                    {"Label13", k.showsIncomesAndBalance},
                    {"Label14", k.showsIncomesAndBalance},
                    {"lblPrijmy", k.showsIncomesAndBalance},
                    {"lblZustatek", k.showsIncomesAndBalance},
                    {"lblPrijmyStrom", k.showsIncomesAndBalance},
                    {"lblZustatekStrom", k.showsIncomesAndBalance},
                    {"pmAttDocs", k.hasDocument},
                    {"pmAttDocsTree", k.hasDocument},
                    {"pmAttDoc1", k.hasDocument},
                    {"Label2", true},
                    {"lblSoucet", true},
                    {"Label10", true},
                    {"lblSoucetStrom", true}};
    // findChild returns null for a control that was never created, so a control that is only
    // hidden would fail the absent cases.
    for (const auto& c : controls)
        QVERIFY2((m_window->findChild<QObject*>(QLatin1String(c.name)) != nullptr) == c.present, c.name);
    // Browse mode only: one row at a time, with its pop-up menu, and the tree page.
    QCOMPARE(m_window->lvVydaje->selectionMode(), QAbstractItemView::SingleSelection);
    // Two pages: the list and the tree.
    QCOMPARE(m_window->PageControl1->count(), 2);
    // The tree's pop-up has one more item where the ledger has documents.
    QCOMPARE(m_window->PopupMenu2->actions().size(), k.hasDocument ? 7 : 6);
}

void TestLedgerWindow::treeOfIncomesInTableOrder()
{
    INCOMES_ONLY();
    // Added in an order that is neither by name nor the reverse of it.
    const int zeta = AddCategory(LedgerOfRow(), QStringLiteral("Zeta"));
    const int alpha = AddCategory(LedgerOfRow(), QStringLiteral("Alpha"));
    AddCategory(LedgerOfRow(), QStringLiteral("Mid"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1.00"), zeta);
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 2), QStringLiteral("2.00"), alpha);
    openTree();
    QStringList names;
    for (int row = 0; row < m_window->VST->model()->rowCount(); ++row)
        names << m_window->VST->model()->index(row, 0).data().toString();
    QCOMPARE(names, categoryNames());
    // The three added categories come last, in the order they were added; any category the
    // database already had comes before them.
    QCOMPARE(names.mid(names.size() - 3), (QStringList{"Zeta", "Alpha", "Mid"}));
    // A year lists its categories by name.
    chooseYear(2024, 0, true);
    // Mid has no row in 2024, which leaves two categories.
    QCOMPARE(m_window->VST->model()->rowCount(), 2);
    QCOMPARE(m_window->VST->model()->index(0, 0).data().toString(), QStringLiteral("Alpha"));
    QCOMPARE(m_window->VST->model()->index(1, 0).data().toString(), QStringLiteral("Zeta"));
}

void TestLedgerWindow::incomeDeletionTouchesNothingElse()
{
    INCOMES_ONLY();
    const int id =
        AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1.00"), 0, QStringLiteral("a"));
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 1, 2), QStringLiteral("2.00"), 0, QStringLiteral("b"));
    const int expenditure =
        AddEntry(OtherLedgerOfRow(), m_vehicle, QDate(2024, 1, 1), QStringLiteral("1.00"));
    // A repair links the income and an expenditure, and deleting the income must leave it as it
    // was.
    AddRepair(m_vehicle, {id, expenditure, QVariant(), QVariant(), QVariant()});
    // Every row of the other tables, as text.
    const auto others = [] {
        QStringList rows;
        for (const char* table : {"vydaje", "opravy", "typy_prijmu", "typy_vydaju", "auta", "body"}) {
            // ORDER BY 1 sorts by the first column, so two reads of unchanged tables give equal
            // lists.
            QSqlQuery q = Exec(Database::main(), QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
            while (q.next()) {
                QStringList values{QLatin1String(table)};
                for (int i = 0; i < q.record().count(); ++i)
                    values << q.value(i).toString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows;
    };
    const QStringList before = others();
    open();
    selectRow(0);
    // One Yes answers the only question.
    m_world->dialogs.answer(ResultYes);
    m_window->btSmazatClick();
    // One question, the plain one; no series question follows.
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown[0].text, Preloz("Dialogs", "DeleteRecordQuestion"));
    QCOMPARE(column(1), QStringList{"b"});
    QCOMPARE(RowCount(LedgerOfRow().table), 1);
    // Every row of the other tables is as it was before the delete.
    QCOMPARE(others(), before);
}

// QTEST_MAIN creates a full application object, which the widgets shown here need.
QTEST_MAIN(TestLedgerWindow)
#include "test_ledger_window.moc"
