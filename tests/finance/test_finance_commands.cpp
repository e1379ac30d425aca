// The ledger commands the main window runs, for both ledgers: the ledger's window in browse mode
// under the vehicle's caption, and a new row that copies what the closed window had selected.

#include <memory>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "FinanceFixtures.h"
#include "TestSupport.h"
#include "WindowTestWorld.h"
#include "core/Commands.h"
#include "core/TextAid.h"
#include "finance/FinanceCommands.h"
#include "finance/LedgerState.h"
#include "finance/TfmPrijmy.h"
#include "finance/TfmPrijmyEdit.h"
#include "finance/TfmVydaje.h"
#include "finance/TfmVydajeEdit.h"
#include "gui/ProgramWindow.h"

using namespace Finance;

namespace
{

// The main window's commands of a ledger: its window, and New.
const QString& windowCommand(Ledger ledger)
{
    // The choice rests on the ledger alone: Expenditures picks the expenditure commands and any
    // other value the income ones, so each data row drives the same test through its own ledger's
    // commands.
    return ledger == Ledger::Expenditures ? Commands::mmVydaje : Commands::mmPrijmy;
}
const QString& newCommand(Ledger ledger)
{
    return ledger == Ledger::Expenditures ? Commands::mmNovyVydaj : Commands::mmNovyPrijem;
}

} // namespace

class TestFinanceCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void windowOpensInBrowseMode_data()
    {
        AddLedgers();
        AddLedgerRows();
    }
    void windowOpensInBrowseMode();
    void newCopiesTheClosedWindowsSelection_data();
    void newCopiesTheClosedWindowsSelection();
    void newAfterTheWindowClosed_data()
    {
        AddLedgers();
        AddLedgerRows();
    }
    void newAfterTheWindowClosed();

private:
    // A new world per test, owned here so cleanup can drop it after the windows it hosted are
    // deleted.
    std::unique_ptr<WindowTestWorld> m_world;
    // Id of the vehicle init creates; its name "Car" ends the ledger window's caption.
    int m_vehicle = 0;
};

void TestFinanceCommands::init()
{
    m_world = std::make_unique<WindowTestWorld>();
    // The database is opened in the world's environment before a vehicle is chosen;
    // ChooseNewVehicle returns the id the entries are filed under.
    OpenShapedDatabase(m_world->env);
    m_vehicle = ChooseNewVehicle(*m_world, QStringLiteral("Car"));
    // State is assigned to, so it holds between tests; resetting both ledgers keeps a selection
    // left by one data row from being copied by New in the next.
    State(Ledger::Expenditures) = {};
    State(Ledger::Incomes) = {};
    // Clearing before registering leaves exactly the finance commands, registered once, whatever
    // an earlier test left.
    Commands::clearForTesting();
    Finance::registerCommands();
}

void TestFinanceCommands::cleanup()
{
    // Commands go first, then any ledger and editor windows the test left alive, and only then the
    // world.
    Commands::clearForTesting();
    delete ExistingProgramWindow<TfmVydaje>();
    delete ExistingProgramWindow<TfmPrijmy>();
    delete ExistingProgramWindow<TfmVydajeEdit>();
    delete ExistingProgramWindow<TfmPrijmyEdit>();
    m_world.reset();
}

// Each test runs once per ledger row and, through initTestCase_data, once per database shape that
// AddShapes adds, in a fresh world built by init.
void TestFinanceCommands::windowOpensInBrowseMode()
{
    QFETCH(Ledger, ledger);
    const LedgerKind& kind = Kind(ledger);
    // One entry of this ledger for the vehicle, so the opened window's list is expected to hold
    // exactly one row.
    AddEntry(kind, m_vehicle, QDate(2024, 5, 1), QStringLiteral("12.50"), 0, QStringLiteral("wash"));
    // With the main window not connected both commands must be disabled; they must be enabled only
    // once connected is set back to true.
    m_world->main.connected = false;
    QVERIFY(!Commands::enabled(windowCommand(ledger)));
    QVERIFY(!Commands::enabled(newCommand(ledger)));
    m_world->main.connected = true;
    QVERIFY(Commands::enabled(windowCommand(ledger)));
    QVERIFY(Commands::enabled(newCommand(ledger)));

    bool browse = false;
    int rows = -1;
    // The answer runs on the window the command shows: it reads the mode and the list, closes the
    // window through btZavrit and returns the result the window ends with.
    m_world->dialogs.answer([&](QDialog* d) {
        auto* w = qobject_cast<TfmVydaje*>(d);
        // Browse mode means not in choose mode, with the add, delete and edit buttons all shown.
        browse = !w->chooseMode() && !w->btPridat->isHidden() && !w->btSmazat->isHidden() &&
                 !w->btUpravit->isHidden();
        rows = w->lvVydaje->model()->rowCount();
        w->btZavrit->click();
        return w->result();
    });
    // The run must succeed and show exactly one dialog, under the window's registered object name.
    QVERIFY(Commands::run(windowCommand(ledger)));
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown[0].objectName, kind.names.window);
    // The caption is the translated title, a space and the vehicle's name, e.g. the title followed
    // by " Car".
    QCOMPARE(m_world->dialogs.shown[0].caption, Preloz(kind.titleKey) + QStringLiteral(" Car"));
    QVERIFY(browse);
    QCOMPARE(rows, 1);
}

void TestFinanceCommands::newCopiesTheClosedWindowsSelection_data()
{
    QTest::addColumn<Ledger>("ledger");
    QTest::addColumn<bool>("fromEntry");    // the list's selected row
    QTest::addColumn<bool>("fromCategory"); // the tree's focused category
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("category"); // the chosen category's name
    // Three rows per ledger: a selected entry gives its amount, description and category; a
    // focused category gives only the category; with neither, amount and description stay empty.
    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        const QByteArray name = LedgerName(ledger);
        QTest::newRow(name + " selected row") << ledger << true << false << "12.50"
                                              << "wash"
                                              << "Care";
        QTest::newRow(name + " focused category") << ledger << false << true << ""
                                                  << ""
                                                  << "Tolls";
        QTest::newRow(name + " nothing") << ledger << false << false << ""
                                         << ""
                                         << "";
    }
}

void TestFinanceCommands::newCopiesTheClosedWindowsSelection()
{
    QFETCH(Ledger, ledger);
    QFETCH(bool, fromEntry);
    QFETCH(bool, fromCategory);
    QFETCH(QString, amount);
    QFETCH(QString, description);
    QFETCH(QString, category);
    const LedgerKind& kind = Kind(ledger);
    // Two categories, so the entry's category (Care) and the focused one (Tolls) can be told apart
    // in the combo box.
    const int care = AddCategory(kind, QStringLiteral("Care"));
    const int tolls = AddCategory(kind, QStringLiteral("Tolls"));
    const int entry =
        AddEntry(kind, m_vehicle, QDate(2024, 5, 1), QStringLiteral("12.50"), care, QStringLiteral("wash"));
    // Zero stands for nothing selected; e.g. the "selected row" rows set selectedEntryId to the
    // entry and focusedCategoryId to 0, so the editor must show "12.50", "wash" and "Care".
    State(ledger).selectedEntryId = fromEntry ? entry : 0;
    State(ledger).focusedCategoryId = fromCategory ? tolls : 0;

    QString shownAmount;
    QString shownDescription;
    QString shownCategory;
    // The editor is read while shown and dismissed with btStorno, so nothing is saved.
    m_world->dialogs.answer([&](QDialog* d) {
        auto* editor = qobject_cast<TfmVydajeEdit*>(d);
        shownAmount = editor->ledCena->text();
        shownDescription = editor->moPopis->toPlainText();
        shownCategory = editor->cboTyp->currentText();
        editor->btStorno->click();
        return editor->result();
    });
    QVERIFY(Commands::run(newCommand(ledger)));
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QCOMPARE(m_world->dialogs.shown[0].objectName, kind.names.editor);
    // The new-entry caption is the new title alone, without the vehicle's name.
    QCOMPARE(m_world->dialogs.shown[0].caption, Preloz(kind.newTitleKey));
    QCOMPARE(shownAmount, amount);
    QCOMPARE(shownDescription, description);
    // Without anything to copy the dialog offers the first category of the list.
    if (category.isEmpty())
        QVERIFY(!shownCategory.isEmpty());
    else
        QCOMPARE(shownCategory, category);
    // Only the fixture's entry is left, so the cancelled editor wrote no row.
    QCOMPARE(RowCount(kind.table), 1);
}

void TestFinanceCommands::newAfterTheWindowClosed()
{
    // The row left selected in the ledger's window is what New of the main window copies.
    QFETCH(Ledger, ledger);
    const LedgerKind& kind = Kind(ledger);
    const int care = AddCategory(kind, QStringLiteral("Care"));
    // Two entries in one category; the test picks the second row of the list.
    AddEntry(kind, m_vehicle, QDate(2024, 5, 1), QStringLiteral("3.00"), care, QStringLiteral("first"));
    AddEntry(kind, m_vehicle, QDate(2024, 5, 2), QStringLiteral("7.25"), care, QStringLiteral("second"));
    m_world->dialogs.answer([](QDialog* d) {
        auto* w = qobject_cast<TfmVydaje*>(d);
        // Row 1 is selected as a whole row before the window closes; the test expects it to be the
        // row described "second".
        w->lvVydaje->selectionModel()->select(w->lvVydaje->model()->index(1, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w->btZavrit->click();
        return w->result();
    });
    // Opening the window through its command and closing it is what leaves that selection behind
    // for New.
    QVERIFY(Commands::run(windowCommand(ledger)));
    QString description;
    m_world->dialogs.answer([&description](QDialog* d) {
        auto* editor = qobject_cast<TfmVydajeEdit*>(d);
        description = editor->moPopis->toPlainText();
        editor->btStorno->click();
        return editor->result();
    });
    QVERIFY(Commands::run(newCommand(ledger)));
    // New copies the closed window's selection, so its editor shows "second"; after the cancel the
    // table still holds just the two entries.
    QCOMPARE(description, QStringLiteral("second"));
    QCOMPARE(RowCount(kind.table), 2);
}

// QTEST_MAIN builds the application object the dialogs need and runs every slot above.
QTEST_MAIN(TestFinanceCommands)
#include "test_finance_commands.moc"
