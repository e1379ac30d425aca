// The ledger commands the main window runs: the expenditures window in browse mode under the
// vehicle's caption, and a new expenditure that copies what the closed window had selected.

#include <memory>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "FakeMainWindow.h"
#include "FinanceFixtures.h"
#include "TestSupport.h"
#include "core/Commands.h"
#include "core/ProgramWindow.h"
#include "core/TextAid.h"
#include "finance/FinanceCommands.h"
#include "finance/LedgerState.h"
#include "finance/TfmVydaje.h"
#include "finance/TfmVydajeEdit.h"

using namespace Finance;

class TestFinanceCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void expendituresOpenInBrowseMode();
    void newCopiesTheClosedWindowsSelection_data();
    void newCopiesTheClosedWindowsSelection();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeMainWindow> m_main;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    int m_vehicle = 0;
};

void TestFinanceCommands::init()
{
    m_env = OpenShapedDatabase();
    m_main = ChooseNewVehicle(QStringLiteral("Car"), &m_vehicle);
    m_dialogs = std::make_unique<ScriptedDialogs>();
    State(Ledger::Expenditures) = {};
    Commands::clearForTesting();
    Finance::registerCommands();
}

void TestFinanceCommands::cleanup()
{
    Commands::clearForTesting();
    delete ExistingProgramWindow<TfmVydaje>();
    m_dialogs.reset();
    m_main.reset();
    Database::main().close();
    m_env.reset();
}

void TestFinanceCommands::expendituresOpenInBrowseMode()
{
    AddEntry(ExpenditureKind(), m_vehicle, QDate(2024, 5, 1), QStringLiteral("12.50"), 0,
             QStringLiteral("wash"));
    m_main->connected = false;
    QVERIFY(!Commands::enabled(Commands::mmVydaje));
    QVERIFY(!Commands::enabled(Commands::mmNovyVydaj));
    m_main->connected = true;
    QVERIFY(Commands::enabled(Commands::mmVydaje));
    QVERIFY(Commands::enabled(Commands::mmNovyVydaj));

    bool browse = false;
    int rows = -1;
    m_dialogs->answer([&](QDialog* d) {
        auto* w = static_cast<TfmVydaje*>(d);
        browse = w->btZvolit->isHidden() && !w->btPridat->isHidden() && !w->btSmazat->isHidden();
        rows = w->lvVydaje->topLevelItemCount();
        w->btZavrit->click();
        return w->result();
    });
    QVERIFY(Commands::run(Commands::mmVydaje));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown[0].objectName, QStringLiteral("TfmVydaje"));
    QCOMPARE(m_dialogs->shown[0].caption, Preloz("Dialogs", "ExpendituresFor") + QStringLiteral(" Car"));
    QVERIFY(browse);
    QCOMPARE(rows, 1);
}

void TestFinanceCommands::newCopiesTheClosedWindowsSelection_data()
{
    QTest::addColumn<bool>("fromEntry");    // the list's selected row
    QTest::addColumn<bool>("fromCategory"); // the tree's focused category
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("category"); // the chosen category's name
    QTest::newRow("selected row") << true << false << "12.50"
                                  << "wash"
                                  << "Care";
    QTest::newRow("focused category") << false << true << ""
                                      << ""
                                      << "Tolls";
    QTest::newRow("nothing") << false << false << ""
                             << ""
                             << "";
}

void TestFinanceCommands::newCopiesTheClosedWindowsSelection()
{
    QFETCH(bool, fromEntry);
    QFETCH(bool, fromCategory);
    QFETCH(QString, amount);
    QFETCH(QString, description);
    QFETCH(QString, category);
    const LedgerKind& kind = ExpenditureKind();
    const int care = AddCategory(kind, QStringLiteral("Care"));
    const int tolls = AddCategory(kind, QStringLiteral("Tolls"));
    const int entry =
        AddEntry(kind, m_vehicle, QDate(2024, 5, 1), QStringLiteral("12.50"), care, QStringLiteral("wash"));
    State(Ledger::Expenditures).selectedEntryId = fromEntry ? entry : 0;
    State(Ledger::Expenditures).focusedCategoryId = fromCategory ? tolls : 0;

    QString shownAmount;
    QString shownDescription;
    QString shownCategory;
    m_dialogs->answer([&](QDialog* d) {
        auto* editor = static_cast<TfmVydajeEdit*>(d);
        shownAmount = editor->ledCena->text();
        shownDescription = editor->moPopis->toPlainText();
        shownCategory = editor->cboTyp->currentText();
        editor->btStorno->click();
        return editor->result();
    });
    QVERIFY(Commands::run(Commands::mmNovyVydaj));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown[0].objectName, QStringLiteral("fmVydajeEdit"));
    QCOMPARE(shownAmount, amount);
    QCOMPARE(shownDescription, description);
    // Without anything to copy the dialog offers the first category of the list.
    if (category.isEmpty())
        QVERIFY(!shownCategory.isEmpty());
    else
        QCOMPARE(shownCategory, category);
    QCOMPARE(RowCount(QStringLiteral("vydaje")), 1);
}

QTEST_MAIN(TestFinanceCommands)
#include "test_finance_commands.moc"
