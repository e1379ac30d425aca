// The long work of the ledgers and of the currency conversion, cancelled once half of it is done,
// each through its real window or command: the caller returns quietly (no box, nothing opened,
// no preview), no file is left in the export folder, every stored row is as it was, and the main
// window's line says so (and where the conversion's backup stays).

#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include "../gui/CsvImportDriver.h"
#include "FinanceFixtures.h"
#include "LongWorkRecord.h"
#include "ProgressWindow.h"
#include "TestSupport.h"
#include "WindowTestWorld.h"
#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "finance/TfmImportPrijmu.h"
#include "finance/TfmImportVydaju.h"
#include "finance/TfmNaEuro.h"
#include "finance/TfmPrijmy.h"
#include "finance/TfmVydaje.h"
#include "gui/ProgramWindow.h"

using namespace Finance;
using namespace ImportDriver;

namespace
{

// Enough rows that the work has steps well past its half.
constexpr int kRows = 40;
// The import engine tells its progress every thousand rows.
constexpr int kImportRows = 2500;

// Every ledger row and every stored amount, in a fixed order.
QStringList Stored()
{
    QStringList stored;
    for (const char* sql :
         {"SELECT id, aid, datum, CAST(cena AS VARCHAR(20)) AS cena, popis, typ FROM vydaje ORDER BY id",
          "SELECT id, aid, datum, CAST(cena AS VARCHAR(20)) AS cena, popis, typ FROM prijmy ORDER BY id",
          "SELECT id, CAST(cena AS VARCHAR(20)) AS cena FROM auta ORDER BY id",
          "SELECT id, CAST(celkova_cena AS VARCHAR(20)) AS total, CAST(cena_za_l AS VARCHAR(20)) AS litre "
          "FROM tankovani ORDER BY id"}) {
        for (const QVariantMap& row : Rows(Database::main(), QString::fromLatin1(sql))) {
            QStringList cells;
            for (const QVariant& cell : row)
                cells << cell.toString();
            stored << cells.join(QLatin1Char('|'));
        }
    }
    return stored;
}

} // namespace

class TestCancelledWork : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cancelHalfWayLeavesDataAndFiles_data();
    void cancelHalfWayLeavesDataAndFiles();

private:
    QString exportFolder() const { return m_world->env.dataFolder() + QStringLiteral("export/"); }
    QStringList exported() const { return EntriesOf(exportFolder()); }
    // A file of kImportRows good lines (date, text, amount) after a header.
    QString importFile() const;
    // Works the import window: the file, ";", its header skipped, the three columns, Import.
    void answerImport(const LedgerKind& kind, bool* stayedOpen);

    std::unique_ptr<WindowTestWorld> m_world;
    std::unique_ptr<TfmVydaje> m_window;
    int m_vehicle = 0;
};

void TestCancelledWork::init()
{
    m_world = std::make_unique<WindowTestWorld>();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setNow(QDateTime(QDate(2021, 6, 30), QTime(12, 0)));
    // The program's own database file, which the backups before the import and the conversion copy.
    OpenVehicleDatabase(Shape::New, m_world->env.dataFolder() + QStringLiteral("vozlog.fdb"));
    m_vehicle = ChooseNewVehicle(*m_world, QStringLiteral("Car [AB 123]"));
    Exec(Database::main(), QStringLiteral("UPDATE auta SET cena = 100000"));
    Exec(Database::main(),
         QStringLiteral(
             "INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l, plna) "
             "VALUES (gen_id(gid_tankovani, 1), ?, ?, 1000, 400, 40, 10, 'p')"),
         {m_vehicle, QDate(2021, 1, 2)});
    for (const LedgerKind* kind : {&ExpenditureKind(), &IncomeKind()}) {
        Exec(Database::main(), QStringLiteral("DELETE FROM %1").arg(kind->categoryTable));
        const int categories[] = {AddCategory(*kind, QStringLiteral("Fuel")),
                                  AddCategory(*kind, QStringLiteral("Oil"))};
        for (int i = 0; i < kRows; ++i)
            AddEntry(*kind, m_vehicle, QDate(2021, 1, 1).addDays(i), QStringLiteral("%1.50").arg(10 + i),
                     categories[i % 2], QStringLiteral("row %1").arg(i));
    }
    QDir().mkpath(exportFolder());
}

void TestCancelledWork::cleanup()
{
    m_window.reset();
    delete ExistingProgramWindow<TfmImportVydaju>();
    delete ExistingProgramWindow<TfmImportPrijmu>();
    delete ExistingProgramWindow<TfmNaEuro>();
    m_world.reset();
    QLocale::setDefault(QLocale::c());
}

QString TestCancelledWork::importFile() const
{
    QStringList lines{QStringLiteral("Date;Text;Amount")};
    for (int i = 0; i < kImportRows; ++i)
        lines << QStringLiteral("%1;imported %2;12.50")
                     .arg(QDate(2010, 1, 1).addDays(i).toString("M/d/yyyy"))
                     .arg(i);
    const QString path = m_world->env.dataFolder() + QStringLiteral("ledger.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("The test file cannot be written");
    file.write(lines.join(QLatin1Char('\n')).toUtf8());
    return path;
}

void TestCancelledWork::answerImport(const LedgerKind& kind, bool* stayedOpen)
{
    const QString file = importFile();
    m_world->dialogs.answer([this, file, &kind, stayedOpen](QDialog* dialog) {
        auto* window = qobject_cast<TfmImportVydaju*>(dialog);
        if (!window || &window->kind() != &kind)
            qFatal("not the ledger's import window");
        child<QComboBox>(window, QStringLiteral("cboOddelovac"))->setEditText(QStringLiteral(";"));
        auto* skip = child<QCheckBox>(window, QStringLiteral("cbBez1Radku"));
        if (!skip->isChecked())
            skip->click();
        m_world->desktop.openFileAnswers << file;
        child<QPushButton>(window, QStringLiteral("BitBtn1"))->click();
        if (!assign(window, 0, "Datum1") || !assign(window, 1, "Popis1") || !assign(window, 2, "Cena1"))
            qFatal("an item is disabled");
        child<QPushButton>(window, QStringLiteral("btImport"))->click();
        *stayedOpen = window->isVisible();
        return int(QDialog::Rejected);
    });
}

void TestCancelledWork::cancelHalfWayLeavesDataAndFiles_data()
{
    QTest::addColumn<Ledger>("ledger");
    QTest::addColumn<QString>("operation"); // a control of the ledger window, or the conversion
    QTest::addColumn<bool>("tree");         // the tree page is shown
    QTest::addColumn<QString>("text");      // what the progress said when it stopped begins so
    QTest::addColumn<double>("stopAt");     // the share done from which the work is asked to stop
    QTest::addColumn<bool>("backupKept");   // a backup was made before the stop, and stays
    for (const char* item : {"btTisk", "PDF1", "CSV1", "HTML1", "Excel1", "Word1"}) {
        const QString text = Preloz("Dialogs", qstrcmp(item, "btTisk") == 0 ? "Printing" : "ExportingData");
        QTest::addRow("%s, list", item) << Ledger::Expenditures << item << false << text << 0.5 << false;
        QTest::addRow("%s, tree", item) << Ledger::Expenditures << item << true << text << 0.5 << false;
    }
    const QString saving = Preloz("Dialogs", "SavingData");
    QTest::addRow("Excel1, incomes' tree")
        << Ledger::Incomes << "Excel1" << true << Preloz("Dialogs", "ExportingData") << 0.5 << false;
    // The import checks every row in the first half of its storing part, then backs up and stores.
    QTest::addRow("expenditure import, checking")
        << Ledger::Expenditures << "btImport" << false << saving << 0.5 << false;
    QTest::addRow("income import, checking")
        << Ledger::Incomes << "btImport" << false << saving << 0.5 << false;
    QTest::addRow("expenditure import, storing")
        << Ledger::Expenditures << "btImport" << false << saving << 0.8 << true;
    QTest::addRow("currency conversion")
        << Ledger::Expenditures << "conversion" << false << saving << 0.5 << true;
}

void TestCancelledWork::cancelHalfWayLeavesDataAndFiles()
{
    QFETCH(Ledger, ledger);
    QFETCH(QString, operation);
    QFETCH(bool, tree);
    QFETCH(QString, text);
    QFETCH(double, stopAt);
    QFETCH(bool, backupKept);
    const LedgerKind& kind = Kind(ledger);
    m_window = kind.isExpenditures() ? std::make_unique<TfmVydaje>() : std::make_unique<TfmPrijmy>();
    m_window->setChooseMode(false, false);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    if (tree)
        m_window->PageControl1->setCurrentWidget(m_window->TabSheet2);
    QCOMPARE(m_window->lvVydaje->model()->rowCount(), kRows);
    const QStringList before = Stored();

    const LongWorkRecord record([stopAt] {
        if (LongOperation::fraction() >= stopAt)
            LongOperation::requestStop();
    });
    bool importStayedOpen = false;
    if (operation == QLatin1String("conversion")) {
        m_world->dialogs.answer([](QDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("ledKurz"))->setText(QStringLiteral("25"));
            dialog->findChild<QComboBox*>(QStringLiteral("cboRozsah"))->setCurrentIndex(1); // every vehicle
            dialog->findChild<QPushButton*>(QStringLiteral("btPrepocitat"))->click();
            return dialog->result();
        });
        mmPrepocetMenyClick();
    } else if (operation == QLatin1String("btImport")) {
        answerImport(kind, &importStayedOpen);
        m_window->btImport->click();
    } else if (operation == QLatin1String("btTisk")) {
        m_window->btTisk->click();
    } else {
        m_window->findChild<QAction*>(operation)->trigger();
    }

    QVERIFY2(record.stopped(), qPrintable(m_world->dialogs.texts().join(QLatin1Char('\n'))));
    QVERIFY2(record.textAtStop().startsWith(text), qPrintable(record.textAtStop()));
    // A stop is no failure: no error and nothing shown after it (no preview, no box); the import
    // window stays open. The conversion's and the import's own windows and the notice of their
    // backup, made before the stop, may have shown.
    if (operation == QLatin1String("conversion") || operation == QLatin1String("btImport")) {
        for (const ShownDialog& shown : std::as_const(m_world->dialogs.shown))
            QVERIFY2(shown.className != QLatin1String("TfmError"), qPrintable(shown.text));
    } else {
        QVERIFY2(m_world->dialogs.shown.isEmpty(), qPrintable(m_world->dialogs.texts().join('\n')));
    }
    if (operation == QLatin1String("btImport"))
        QVERIFY(importStayedOpen);
    QVERIFY(m_world->desktop.openedUrls.isEmpty());
    QCOMPARE(m_world->main.listReloads, 0);
    QCOMPARE(exported(), QStringList());
    QCOMPARE(Stored(), before);
    QVERIFY(!VisibleProgressWindow());
    QVERIFY(m_window->btTisk->isEnabled());
    QVERIFY(!LongOperation::running());
    // The main window's line: nothing was changed, and the backups made before the stop stay
    // where the line says.
    QString line = Preloz("Dialogs", "WorkStoppedNothingChanged");
    const QFileInfoList backups = QDir(m_world->env.dataFolder() + QStringLiteral("backup"))
                                      .entryInfoList({QStringLiteral("*.bkp")}, QDir::Files);
    QCOMPARE(backups.size(), backupKept ? 1 : 0);
    if (backupKept)
        line = FillPlaceholders(Preloz("Dialogs", "WorkStoppedBackupKept"),
                                {QDir::toNativeSeparators(backups.first().absoluteFilePath())});
    QCOMPARE(m_world->main.notices, QStringList{line});
}

QTEST_MAIN(TestCancelledWork)
#include "test_cancelled_work.moc"
