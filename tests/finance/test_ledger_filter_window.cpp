// The filter dialog of the ledgers' list pages, offscreen: its first use, its captions for either
// ledger, what the amount field takes from the keyboard, and Enter and Esc.

#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "FinanceFixtures.h"
#include "KeyInput.h"
#include "TestSupport.h"
#include "core/TextAid.h"
#include "finance/LedgerFilter.h"
#include "finance/TfmFiltrPrijmy.h"
#include "finance/TfmFiltrVydaje.h"

using namespace Finance;

class TestLedgerFilterWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstUse_data()
    {
        AddLedgers();
        AddLedgerRows();
    }
    void firstUse();
    void amountTyping_data();
    void amountTyping();
    void enterAndEsc();

private:
    // A new dialog of the ledger with two categories, shown.
    TfmFiltrVydaje& open(Ledger ledger = Ledger::Expenditures)
    {
        if (ledger == Ledger::Incomes)
            m_dialog = std::make_unique<TfmFiltrPrijmy>();
        else
            m_dialog = std::make_unique<TfmFiltrVydaje>();
        m_dialog->prepare({{1, QStringLiteral("Fuel"), {}}, {2, QStringLiteral("Service"), {}}});
        m_dialog->show();
        return *m_dialog;
    }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TfmFiltrVydaje> m_dialog;
};

void TestLedgerFilterWindow::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void TestLedgerFilterWindow::cleanup()
{
    m_dialog.reset();
    m_dialogs.reset();
    m_env.reset();
}

void TestLedgerFilterWindow::firstUse()
{
    QFETCH(Ledger, ledger);
    const LedgerKind& kind = Kind(ledger);
    TfmFiltrVydaje& d = open(ledger);
    // Named as the ledger names them, with the ledger's texts.
    QCOMPARE(d.objectName(), kind.names.filter);
    QCOMPARE(d.cboTypVydaje->objectName(), kind.names.filterCategoryCombo);
    QCOMPARE(d.lbTypVydaje->objectName(), kind.names.filterCategoryIndex);
    QCOMPARE(d.windowTitle(), Preloz("Dialogs", kind.filterKeys + QStringLiteral("Caption")));
    QCOMPARE(d.cbDatum->text(), Preloz("Dialogs", kind.filterKeys + QStringLiteral("DateBetween")));
    QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblCategory"))->text(), Preloz(kind.filterCategoryKey));
    QCOMPARE(d.btOK->text(), Preloz("Buttons", "OK"));
    QCOMPARE(d.cboTypVydaje->count(), 3);
    QCOMPARE(d.cboTypVydaje->currentText(), Preloz("Other", "All_Vse"));
    QCOMPARE(d.cboPorovnani->currentText(), QStringLiteral("="));
    QCOMPARE(d.cboPorovnani->count(), AmountComparisons().size());
    QVERIFY(!d.cbDatum->isChecked());
    QVERIFY(!d.dtpDatumOd->isEnabled());
    QVERIFY(!d.dtpDatumDo->isEnabled());
    QVERIFY(d.lbTypVydaje->isHidden());
    d.cbDatum->setChecked(true);
    QVERIFY(d.dtpDatumOd->isEnabled());
    QVERIFY(d.dtpDatumDo->isEnabled());
}

void TestLedgerFilterWindow::amountTyping_data()
{
    // '#' stands for the locale's decimal separator.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("digits and one separator") << "12#5#0"
                                              << "12#50";
    QTest::newRow("signs, letters and blanks") << "-1 a2+"
                                               << "12";
    QTest::newRow("separator first") << "#5"
                                     << "#5";
}

void TestLedgerFilterWindow::amountTyping()
{
    QFETCH(QString, keys);
    QFETCH(QString, text);
    const QString separator = QLocale().decimalPoint();
    keys.replace(QLatin1Char('#'), separator);
    text.replace(QLatin1Char('#'), separator);
    TfmFiltrVydaje& d = open();
    KeyClicks(d.edCena, keys);
    QCOMPARE(d.edCena->text(), text);
    KeyClick(d.edCena, Qt::Key_Backspace);
    QCOMPARE(d.edCena->text(), text.chopped(1));
}

void TestLedgerFilterWindow::enterAndEsc()
{
    // Enter anywhere is OK: the chosen category's index is kept for the print.
    TfmFiltrVydaje& d = open();
    d.cboTypVydaje->setCurrentIndex(2);
    KeyClick(d.cboTypVydaje, Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(d.isHidden());
    QCOMPARE(d.lbTypVydaje->text(), QStringLiteral("2"));

    // A pasted amount that is no number: OK says so and the dialog stays open.
    d.show();
    d.setResult(QDialog::Rejected);
    d.edCena->setText(QStringLiteral("1.2.3"));
    KeyClick(d.edPoznamka, Qt::Key_Enter);
    QVERIFY(d.isVisible());
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().className, QStringLiteral("TfmWarn"));

    KeyClick(d.edCena, Qt::Key_Escape);
    QVERIFY(d.isHidden());
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(d.filter().amount, QStringLiteral("1.2.3")); // kept for the next use
}

QTEST_MAIN(TestLedgerFilterWindow)
#include "test_ledger_filter_window.moc"
