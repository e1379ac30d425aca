// The ledgers' CSV import windows, offscreen, driven by the controls' names on a real database,
// from the ledger window's Import button: the file through the file dialog, the columns through
// the pop-up menu, the category box, Enter in the separator box, the check's list of bad rows,
// what a window keeps between showings, Esc, help, a missing category and a failed backup.

#include <memory>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

#include "../gui/CsvImportDriver.h"
#include "FinanceFixtures.h"
#include "KeyInput.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "WindowTestWorld.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "finance/TfmImportPrijmu.h"
#include "finance/TfmImportVydaju.h"
#include "finance/TfmPrijmy.h"
#include "gui/ProgramWindow.h"
#include "output/CsvImportModel.h"
#include "store/Backup.h"
#include "store/Connection.h"

using namespace Finance;
using namespace ImportDriver;

namespace
{

// Fixed "today": init sets the clock to noon of this day, so 6/15/2024 in the first test is
// accepted and 6/16/2024 in checkListsEveryBadRow counts as a future date.
const QDate kToday(2024, 6, 15);

// The separator box is edited through its text, and Enter is sent to its line edit, so the tests
// rely on this combo being editable.
QComboBox* separatorBox(QWidget* window)
{
    return child<QComboBox>(window, QStringLiteral("cboOddelovac"));
}

} // namespace

// Each test runs the ledger window of one ledger kind with a fresh database, and works its import
// window from inside the modal answer registered by clickImport.
class TestLedgerImportWindow : public QObject
{
    Q_OBJECT

private slots:
    // Global data: every test function runs once for each row added here, so each test covers the
    // ledger kind that LedgerOfRow returns for the current row.
    void initTestCase_data()
    {
        AddLedgers();
        AddLedgerRows();
    }
    void init();
    void cleanup();

    void importFromTheLedgerWindow();
    void checkListsEveryBadRow();
    void windowKeepsSeparatorAndSkipBox();
    void escCancelsAndF1OpensHelp();
    void noCategoryIsRefused();
    void failedBackupClosesAndReloads();

private:
    // Always writes the same path with the "Date;Text;Amount" header first, so each call replaces
    // the previous file.
    QString writeFile(const QStringList& rows);
    // Clicks the ledger window's Import with the import window worked by `handler`.
    void clickImport(std::function<int(TfmImportVydaju*)> handler);
    // Chooses the file, skips its header, separates by ";" and assigns date, description and
    // amount to columns 0 to 2.
    void prepare(TfmImportVydaju* window, const QString& file);
    // The two ledgers' import windows name their category combo differently, so lookups must go
    // through this.
    QString windowCategoryComboName() const
    {
        return LedgerOfRow().isExpenditures() ? QStringLiteral("cboTypVydaje")
                                              : QStringLiteral("cboTypPrijmu");
    }
    // Counts every row of the current ledger's table, whatever the vehicle, so rows added with
    // AddEntry count as well.
    int storedCount() const
    {
        return Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(LedgerOfRow().table))
            .toInt();
    }

    std::unique_ptr<WindowTestWorld> m_world;
    // For incomes this holds a TfmPrijmy, created through the TfmVydaje type.
    std::unique_ptr<TfmVydaje> m_ledger;
    int m_vehicle = 0;
    // Id of the second of the two "Twin" categories, so a pick by name alone could choose the
    // wrong one.
    int m_category = 0;
};

// US English makes the file's m/d/yyyy dates and "1,234.50" amounts readable, and makes the
// expected message texts match.
void TestLedgerImportWindow::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_world = std::make_unique<WindowTestWorld>();
    setNow(QDateTime(kToday, QTime(12, 0)));
    InstallNewDatabase(m_world->env.dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
    m_vehicle = ChooseNewVehicle(*m_world, QStringLiteral("Car"));
    // Emptied first so the category combo lists exactly the three categories added below.
    Exec(Database::main(), QStringLiteral("DELETE FROM %1").arg(LedgerOfRow().categoryTable));
    AddCategory(LedgerOfRow(), QStringLiteral("Twin"));
    m_category = AddCategory(LedgerOfRow(), QStringLiteral("Twin"));
    AddCategory(LedgerOfRow(), QStringLiteral("Another"));

    m_ledger = LedgerOfRow().isExpenditures() ? std::make_unique<TfmVydaje>() : std::make_unique<TfmPrijmy>();
    m_ledger->setChooseMode(false, false);
    m_ledger->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ledger.get()));
}

// The ledger window and both kept import windows are destroyed before the database is disconnected
// and before the world they were made in goes; the default locale is restored last.
void TestLedgerImportWindow::cleanup()
{
    m_ledger.reset();
    delete ExistingProgramWindow<TfmImportVydaju>();
    delete ExistingProgramWindow<TfmImportPrijmu>();
    OdpojDBExecute();
    m_world.reset();
    QLocale::setDefault(QLocale::c());
}

QString TestLedgerImportWindow::writeFile(const QStringList& rows)
{
    const QString path = m_world->env.dataFolder() + QStringLiteral("ledger.csv");
    QFile file(path);
    // qFatal ends the whole run, since a failure here cannot be reported through QVERIFY in a
    // helper returning a value.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("The test file cannot be written");
    // Rows are joined by "\n" with no final newline, and the header is only dropped because
    // prepare turns the skip box on.
    file.write((QStringList{QStringLiteral("Date;Text;Amount")} + rows).join('\n').toUtf8());
    return path;
}

// The answer is consumed by the next dialog shown; whatever the handler returns becomes that
// dialog's result, and checks inside it can only qFatal.
void TestLedgerImportWindow::clickImport(std::function<int(TfmImportVydaju*)> handler)
{
    const LedgerKind& kind = LedgerOfRow();
    m_world->dialogs.answer([handler, &kind](QDialog* dialog) {
        auto* window = qobject_cast<TfmImportVydaju*>(dialog);
        // The window must belong to the same LedgerKind object as the row, and must be a
        // TfmImportPrijmu exactly when the ledger is incomes.
        if (!window || &window->kind() != &kind ||
            (qobject_cast<TfmImportPrijmu*>(dialog) == nullptr) != kind.isExpenditures())
            qFatal("not the ledger's import window");
        return handler(window);
    });
    QVERIFY(m_ledger->btImport->isEnabled());
    m_ledger->btImport->click();
}

// The separator and skip box are set before the file button, which takes its path from the queued
// openFileAnswers entry.
void TestLedgerImportWindow::prepare(TfmImportVydaju* window, const QString& file)
{
    separatorBox(window)->setEditText(QStringLiteral(";"));
    auto* skip = child<QCheckBox>(window, QStringLiteral("cbBez1Radku"));
    if (!skip->isChecked()) // it stays from an earlier showing
        skip->click();
    m_world->desktop.openFileAnswers << file;
    child<QPushButton>(window, QStringLiteral("BitBtn1"))->click();
    // assign returns false when the menu item is disabled; column 0 gets the date, 1 the
    // description and 2 the amount.
    if (!assign(window, 0, "Datum1") || !assign(window, 1, "Popis1") || !assign(window, 2, "Cena1"))
        qFatal("an item is disabled");
}

void TestLedgerImportWindow::importFromTheLedgerWindow()
{
    // The first row hides the separator inside a quoted description and a thousands comma inside a
    // quoted amount, which should give 123450 cents. The second has an apostrophe and 0.29, which
    // binary floating point cannot hold exactly.
    const QString file = writeFile({"6/1/2024;\"Oil; filter\";\"1,234.50\"", "6/15/2024;it's;0.29"});
    QString fileShown;
    QStringList categories;
    QVariantList ids;
    bool usedItemsDisabled = false;
    QSize size;
    // Values are only recorded here and checked after the modal run, where QCOMPARE can report
    // them.
    clickImport([&](TfmImportVydaju* window) {
        size = window->size();
        auto* combo = child<QComboBox>(window, windowCategoryComboName());
        for (int i = 0; i < combo->count(); ++i) {
            categories << combo->itemText(i);
            ids << combo->itemData(i);
        }
        if (combo->currentIndex() != 0)
            qFatal("the first category is not selected");
        prepare(window, file);
        fileShown = child<QLineEdit>(window, QStringLiteral("ledSouborCSV"))->text();
        // Opening the popup refreshes its items: after the three assignments, Datum1, Popis1 and
        // Cena1 must be disabled while Neprevzit1 stays enabled.
        window->PopupMenu1Popup();
        usedItemsDisabled = !item(window, "Datum1")->isEnabled() && !item(window, "Popis1")->isEnabled() &&
                            !item(window, "Cena1")->isEnabled() && item(window, "Neprevzit1")->isEnabled();
        // The second of the twin names, chosen by its id (the list has the table's order, which
        // the engine does not promise to keep).
        combo->setCurrentIndex(combo->findData(m_category));
        // Enter in the separator box starts the import.
        KeyClick(separatorBox(window)->lineEdit(), Qt::Key_Return);
        // If Enter closed the window, its own result is passed on; a window still open counts as
        // rejected.
        return window->isVisible() ? int(QDialog::Rejected) : window->result();
    });
    // The two ledgers' import windows are expected to open at different sizes.
    QCOMPARE(size, LedgerOfRow().isExpenditures() ? QSize(587, 406) : QSize(611, 428));
    categories.sort();
    QCOMPARE(categories, (QStringList{"Another", "Twin", "Twin"}));
    // Only the id can tell the chosen "Twin" apart from the other one.
    QVERIFY(ids.contains(QVariant(m_category)));
    QCOMPARE(fileShown, file);
    QVERIFY(usedItemsDisabled);
    // One box at the end, after the work: the backup made, then the import's own end.
    QCOMPARE(m_world->dialogs.texts().mid(1),
             QStringList{QStringLiteral(
                 "The database backup has been made.\nThe import is complete. Rows imported: 2.")});
    // The amount is read as text, so it can be compared in exact cents; ordering by date puts the
    // 6/1 row first.
    const QList<QVariantMap> rows = Rows(
        Database::main(), QStringLiteral("SELECT aid, typ, datum, popis, %1 AS cena FROM %2 ORDER BY datum")
                              .arg(AmountAsText(QStringLiteral("cena")), LedgerOfRow().table));
    QCOMPARE(rows.size(), 2);
    // Imported rows belong to the vehicle chosen in init, and to the category picked by id.
    QCOMPARE(rows.at(0).value("AID").toInt(), m_vehicle);
    QCOMPARE(rows.at(0).value("TYP").toInt(), m_category);
    QCOMPARE(rows.at(0).value("POPIS").toString(), QStringLiteral("Oil; filter"));
    QCOMPARE(CentsFromColumn(rows.at(0).value("CENA")), Cents(123450));
    QCOMPARE(CentsFromColumn(rows.at(1).value("CENA")), Cents(29));
    // The ledger window shows them: its page was reloaded.
    QCOMPARE(m_ledger->lvVydaje->model()->rowCount(), 2);
}

// The file has one good row and three bad ones: 6/31 does not exist, 6/16 lies after kToday, and
// -5 carries a sign. Both Test and Import must report all three.
void TestLedgerImportWindow::checkListsEveryBadRow()
{
    // Messages name the file's lines: the header is line 1, the first row's quoted description
    // spans lines 2 and 3.
    const QString file =
        writeFile({"6/1/2024;\"two\nlines\";1", "6/31/2024;b;1", "6/16/2024;c;1", "6/2/2024;d;-5"});
    int selectedRow = -1;
    clickImport([&](TfmImportVydaju* window) {
        prepare(window, file);
        child<QPushButton>(window, QStringLiteral("btTest"))->click();
        // Records which grid row the check leaves current; it is compared with 2 below.
        selectedRow = child<QTableView>(window, QStringLiteral("SG1"))->currentIndex().row();
        // The import finds the same and stays open.
        child<QPushButton>(window, QStringLiteral("btImport"))->click();
        if (!window->isVisible())
            qFatal("the window closed");
        return int(QDialog::Rejected);
    });
    const QString problems =
        "Line 4: \"6/31/2024\" in the column Date is not a date; write it as 12/31/2022.\n"
        "Line 5: The date cannot lie in the future.\n"
        "Line 6: The amount \"-5\" is not a number: write it in digits without a sign, with at most one "
        "decimal separator, as 1234.56 or 1,234.56.";
    QCOMPARE(m_world->dialogs.texts().mid(1), (QStringList{problems, problems}));
    QCOMPARE(selectedRow, 2);
    // Refusing the file stores nothing and makes no backup, so the import stops before the backup
    // step.
    QCOMPARE(storedCount(), 0);
    QCOMPARE(ListBackups(true).size(), 0);

    // A file without problems gets the success message from Test, and Test alone still stores
    // nothing.
    const QString good = writeFile({"6/1/2024;a;1"});
    clickImport([&](TfmImportVydaju* window) {
        prepare(window, good);
        child<QPushButton>(window, QStringLiteral("btTest"))->click();
        return int(QDialog::Rejected);
    });
    QCOMPARE(m_world->dialogs.texts().last(), QStringLiteral("Every row of the file can be imported."));
    QCOMPARE(storedCount(), 0);
}

// Import windows are kept between showings: the separator and skip box persist, while the file,
// the grid and the column assignments are reset.
void TestLedgerImportWindow::windowKeepsSeparatorAndSkipBox()
{
    const QString file = writeFile({"6/1/2024;a;1"});
    clickImport([&](TfmImportVydaju* window) {
        // The first showing's defaults are "," as separator and the skip box off.
        if (separatorBox(window)->currentText() != QStringLiteral(",") ||
            child<QCheckBox>(window, QStringLiteral("cbBez1Radku"))->isChecked())
            qFatal("the first showing does not start with \",\" and the skip box off");
        prepare(window, file);
        return int(QDialog::Rejected);
    });
    clickImport([&](TfmImportVydaju* window) {
        if (separatorBox(window)->currentText() != QStringLiteral(";") ||
            !child<QCheckBox>(window, QStringLiteral("cbBez1Radku"))->isChecked())
            qFatal("the separator or the skip box is lost");
        // A new showing starts without a file, with an empty grid and no assignment.
        if (!window->fileName().isEmpty() ||
            !child<QLineEdit>(window, QStringLiteral("ledSouborCSV"))->text().isEmpty() ||
            window->model().rowCount() != 1 || window->model().columnCount() != 1)
            qFatal("the grid or the file stays");
        window->PopupMenu1Popup();
        if (!item(window, "Datum1")->isEnabled())
            qFatal("an assignment stays");
        return int(QDialog::Rejected);
    });
    // The other ledger's window is a window of its own with its own values.
    TfmImportVydaju* other = LedgerOfRow().isExpenditures()
                                 ? static_cast<TfmImportVydaju*>(&ProgramWindow<TfmImportPrijmu>())
                                 : &ProgramWindow<TfmImportVydaju>();
    // The other ledger's window never had prepare applied, so it still shows the default
    // separator.
    QCOMPARE(separatorBox(other)->currentText(), QStringLiteral(","));
}

// The row is added after the ledger window loaded, so it only shows if that window reloads.
void TestLedgerImportWindow::escCancelsAndF1OpensHelp()
{
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 6, 1), QStringLiteral("1.00"), m_category);
    const QString expected = QStringLiteral("https://www.vozlog.org/vozlog-napoveda/import-csv/");
    // Help is opened once per web language, in this order, and each opened URL is recorded.
    for (const QString& language : {QStringLiteral("cz"), QStringLiteral("en")}) {
        SetWebLanguage(language);
        bool closedByEsc = false;
        clickImport([&](TfmImportVydaju* window) {
            // F1 must open help and leave the window open; Esc must then close it as rejected.
            KeyClick(child<QTableView>(window, QStringLiteral("SG1")), Qt::Key_F1);
            if (!window->isVisible())
                qFatal("F1 closed the window");
            KeyClick(child<QTableView>(window, QStringLiteral("SG1")), Qt::Key_Escape);
            closedByEsc = !window->isVisible() && window->result() == QDialog::Rejected;
            return window->result();
        });
        QVERIFY(closedByEsc);
    }
    // Leaves the web language at "en" after the loop.
    SetWebLanguage(QStringLiteral("en"));
    QCOMPARE(m_world->desktop.openedUrls,
             (QList<QUrl>{QUrl(expected), QUrl(QStringLiteral("https://www.vozlog.org/vozlog-en/"))}));
    // Without OK the ledger is not reloaded: the row added behind its back is not shown.
    QCOMPARE(m_ledger->lvVydaje->model()->rowCount(), 0);
}

// With no category in the table, the combo is empty and Import must warn, keep the window open,
// store nothing and make no backup.
void TestLedgerImportWindow::noCategoryIsRefused()
{
    Exec(Database::main(), QStringLiteral("DELETE FROM %1").arg(LedgerOfRow().categoryTable));
    const QString file = writeFile({"6/1/2024;a;1"});
    bool stayedOpen = false;
    clickImport([&](TfmImportVydaju* window) {
        if (child<QComboBox>(window, windowCategoryComboName())->count() != 0)
            qFatal("categories are listed");
        prepare(window, file);
        child<QPushButton>(window, QStringLiteral("btImport"))->click();
        stayedOpen = window->isVisible();
        return int(QDialog::Rejected);
    });
    QVERIFY(stayedOpen);
    // The warning names the ledger kind in its text.
    const QString ledger =
        LedgerOfRow().isExpenditures() ? QStringLiteral("expenditure") : QStringLiteral("income");
    QCOMPARE(m_world->dialogs.texts().mid(1),
             QStringList{QStringLiteral("There is no %1 category yet. Create one first "
                                        "with the button \"Manage categories\".")
                             .arg(ledger)});
    // The message must come as a TfmWarn warning dialog.
    QCOMPARE(m_world->dialogs.shown.last().className, QStringLiteral("TfmWarn"));
    QCOMPARE(storedCount(), 0);
    QCOMPARE(ListBackups(true).size(), 0);
}

void TestLedgerImportWindow::failedBackupClosesAndReloads()
{
    // A plain file stands where the backup folder's parent should be, so the backup path beneath
    // it cannot be created and the backup fails.
    const QString blocker = m_world->env.dataFolder() + QStringLiteral("blocker");
    // The temporary QFile closes on destruction, leaving an empty file.
    QFile(blocker).open(QIODevice::WriteOnly);
    QVERIFY(Settings::AdresarZalohy.write(blocker + QStringLiteral("/backup")));
    const QString file = writeFile({"6/1/2024;a;1"});
    // A row stored meanwhile shows once the ledger reloads.
    AddEntry(LedgerOfRow(), m_vehicle, QDate(2024, 6, 2), QStringLiteral("2.00"), m_category);
    bool closed = false;
    clickImport([&](TfmImportVydaju* window) {
        prepare(window, file);
        child<QPushButton>(window, QStringLiteral("btImport"))->click();
        // A failed backup ends the import and closes the window.
        closed = !window->isVisible();
        return window->result();
    });
    QVERIFY(closed);
    QCOMPARE(WithReasonsMarked(m_world->dialogs.texts().mid(1)),
             QStringList{StandardErrorMarked("CantBackupDBActionTerminate")});
    // Only the row added before the import remains; nothing from the file was stored.
    QCOMPARE(storedCount(), 1);
    // The ledger reloaded although the import failed, so it now shows the row added behind its
    // back.
    QCOMPARE(m_ledger->lvVydaje->model()->rowCount(), 1);
}

QTEST_MAIN(TestLedgerImportWindow)
#include "test_ledger_import_window.moc"
