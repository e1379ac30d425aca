// The CSV import command and its window, offscreen, driven by the controls' names on a real
// database with the main list the command reloads: the file through the file dialog, the column
// assignments through the pop-up menu, Enter, the check's list of bad rows, what the window keeps
// between showings, help and a failed backup.

#include <memory>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "../gui/CsvImportDriver.h"
#include "MainListWindow.h"
#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "core/Commands.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/ProgramWindow.h"
#include "output/CsvImportModel.h"
#include "refuelling/MainListModel.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/TfmImportCSV.h"
#include "store/Backup.h"
#include "store/Connection.h"

using namespace ImportDriver;

namespace
{

const QDate kToday(2021, 7, 1);

int refuellingCount()
{
    return Scalar(Database::main(), QStringLiteral("SELECT COUNT(*) FROM tankovani")).toInt();
}

} // namespace

class TestImportWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void importThroughTheCommand();
    void checkListsEveryBadRow();
    void faultsBeforeAnUnclosedQuoteAreNamedWithIt_data();
    void faultsBeforeAnUnclosedQuoteAreNamedWithIt();
    void checkPassesAGoodFile();
    void cellsPastTheFirstRowAreLeftOutAndNamed();
    void noFileChosen();
    void windowKeepsSeparatorAndSkipBox();
    void escCancelsAndF1OpensHelp();
    void failedBackupClosesSilently();

private:
    // A file with a header line and these rows (";" between cells).
    QString writeFile(const QStringList& rows);
    // Runs the command with the window worked by `handler`.
    void importCommand(std::function<int(TfmImportCSV*)> handler);
    // Chooses the file, skips its header, separates by ";" and assigns date, odometer, total,
    // volume and note to columns 0 to 4.
    void prepare(TfmImportCSV* window, const QString& file);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    std::unique_ptr<Fixture::MainListWindow> m_main;
    int m_car = 0;
};

void TestImportWindow::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_env = std::make_unique<TestEnvironment>();
    setNow(QDateTime(kToday, QTime(12, 0)));
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
    m_car = Fixture::AddVehicle(QStringLiteral("Car"), 50);
    Fixture::AddRefuelling(m_car, {QDate(2021, 1, 10), 1000, 40});

    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    m_main = std::make_unique<Fixture::MainListWindow>();
    QVERIFY(Fixture::ShowVehicleList(*m_main, m_car, QStringLiteral("Car"), 0, 0));
    Refuelling::registerCommands();
}

void TestImportWindow::cleanup()
{
    m_main.reset(); // the import window with it
    QVERIFY(!ExistingProgramWindow<TfmImportCSV>());
    m_desktop.reset();
    m_dialogs.reset();
    Fixture::CloseListWorld();
    m_env.reset();
}

QString TestImportWindow::writeFile(const QStringList& rows)
{
    const QString path = m_env->dataFolder() + QStringLiteral("refuellings.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("The test file cannot be written");
    file.write((QStringList{QStringLiteral("Date;Odometer;Total;Litres;Note")} + rows).join('\n').toUtf8());
    return path;
}

void TestImportWindow::importCommand(std::function<int(TfmImportCSV*)> handler)
{
    m_dialogs->answer([handler](QDialog* dialog) {
        auto* window = qobject_cast<TfmImportCSV*>(dialog);
        if (!window)
            qFatal("not the import window");
        return handler(window);
    });
    QVERIFY(Commands::run(Commands::mmImportCSV));
}

void TestImportWindow::prepare(TfmImportCSV* window, const QString& file)
{
    child<QComboBox>(window, "cboOddelovac")->setEditText(QStringLiteral(";"));
    child<QCheckBox>(window, "cbBez1Radku")->click();
    m_desktop->openFileAnswers << file;
    child<QPushButton>(window, "BitBtn1")->click();
    QVERIFY(assign(window, 0, "Datum1"));
    QVERIFY(assign(window, 1, "Tachometr1"));
    QVERIFY(assign(window, 2, "Cena1"));
    QVERIFY(assign(window, 3, "Litry1"));
    QVERIFY(assign(window, 4, "Poznamka1"));
}

void TestImportWindow::importThroughTheCommand()
{
    QVERIFY(Commands::enabled(Commands::mmImportCSV));
    const QString file = writeFile({"2/1/2021;1500;100;30;it's mine", "3/1/2021;2000;60;20;"});
    const int reloads = m_main->listReloads;
    importCommand([&](TfmImportCSV* window) {
        prepare(window, file);
        // The preview is the first data row under the assignments.
        const CsvImportModel& grid = window->model();
        if (grid.rowCount() != 2 || grid.columnCount() != 5 ||
            grid.index(1, 1).data().toString() != QStringLiteral("1500"))
            qFatal("no preview of the first row");
        if (child<QLineEdit>(window, "ledSouborCSV")->text() != file)
            qFatal("the file is not shown");
        // Each field stands above one column: its item is disabled, the others are not.
        window->PopupMenu1Popup();
        for (const char* name : {"Datum1", "Tachometr1", "Cena1", "Litry1", "Poznamka1"})
            if (item(window, name)->isEnabled())
                qFatal("%s is still enabled", name);
        if (!item(window, "CenaZaL1")->isEnabled() || !item(window, "Neprevzit1")->isEnabled())
            qFatal("a free item is disabled");
        return press(window, Qt::Key_Return);
    });
    QCOMPARE(m_main->listReloads, reloads + 1);
    QCOMPARE(refuellingCount(), 3);
    QCOMPARE(Fixture::RefuellingColumn(
                 Scalar(Database::main(), QStringLiteral("SELECT id FROM tankovani WHERE tachometr = 1500"))
                     .toInt(),
                 QStringLiteral("cena_za_l"))
                 .toDouble(),
             3.33);
    QCOMPARE(m_main->view->listModel()->rows().size(), 3);
    QCOMPARE(ListBackups(false).size(), 1);
}

void TestImportWindow::checkListsEveryBadRow()
{
    // Messages name the file's lines: the header is line 1, the first row's quoted note spans
    // lines 2 and 3.
    const QString file = writeFile({"2/1/2021;1500;100;30;\"full\ntank\"", "7/2/2021;1600;100;30;",
                                    "3/1/2021;1000;100;30;", "4/1/2021;25x0;100;30;"});
    int selectedRow = -1;
    importCommand([&](TfmImportCSV* window) {
        prepare(window, file);
        child<QPushButton>(window, "btTest")->click();
        selectedRow = child<QTableView>(window, "SG1")->currentIndex().row();
        return int(QDialog::Rejected);
    });
    const QStringList texts = m_dialogs->texts();
    QCOMPARE(texts.size(), 2); // the window, then one error box
    QCOMPARE(texts.at(1), QStringLiteral("Line 4: The date of the refuelling cannot lie in the future.\n"
                                         "Line 5: A refuelling with this odometer reading is already stored "
                                         "(date 1/10/2021, odometer 1000).\n"
                                         "Line 6: \"25x0\" in the column Odometer is not a number; write it "
                                         "as -1,234.56."));
    QCOMPARE(selectedRow, 2);
    QCOMPARE(refuellingCount(), 1);
    QCOMPARE(ListBackups(true).size(), 0);
}

// A tab inside an unquoted note of a tab-separated file splits it: the row is imported with the
// note's first part, and the check and the import name the cell left out by its line.
void TestImportWindow::cellsPastTheFirstRowAreLeftOutAndNamed()
{
    const QString file = writeFile({"2/1/2021\t1500\t100\t30\tShell", "2/5/2021\t1600\t100\t30\tfull\ttank"});
    int result = -1;
    importCommand([&](TfmImportCSV* window) {
        // As prepare() does, read by tabs.
        child<QComboBox>(window, "cboOddelovac")->setEditText(QStringLiteral("TAB"));
        child<QCheckBox>(window, "cbBez1Radku")->click();
        m_desktop->openFileAnswers << file;
        child<QPushButton>(window, "BitBtn1")->click();
        for (const auto& [column, name] :
             {std::pair{0, "Datum1"}, std::pair{1, "Tachometr1"}, std::pair{2, "Cena1"},
              std::pair{3, "Litry1"}, std::pair{4, "Poznamka1"}})
            if (!assign(window, column, name))
                qFatal("%s is disabled", name);
        child<QPushButton>(window, "btTest")->click();
        result = press(window, Qt::Key_Return);
        return result;
    });
    const QString leftOut =
        QStringLiteral("Line 3: Left out: column 6 (\"tank\") (the first row has only 5 columns).");
    const QStringList texts = m_dialogs->texts();
    QCOMPARE(texts.size(), 3); // the window, the check, the import's end with the backup made
    QCOMPARE(texts.at(1), QStringLiteral("Every row of the file can be imported.\n\n"
                                         "Values past the columns of the first row will be left out:\n") +
                              leftOut);
    QCOMPARE(texts.at(2), QStringLiteral("The database backup has been made.\nThe import is complete. Rows "
                                         "imported: 2.\n\nThe file was imported. Values past the columns of "
                                         "its first row were left out:\n") +
                              leftOut);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(refuellingCount(), 3);
    QCOMPARE(Scalar(Database::main(), QStringLiteral("SELECT poznamky FROM tankovani WHERE tachometr = 1600"))
                 .toString(),
             QStringLiteral("full"));
}

// A quote the file never closes is named after the faults of the rows before it, by the check and
// by the import alike; nothing is stored and no backup is made.
void TestImportWindow::faultsBeforeAnUnclosedQuoteAreNamedWithIt_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("check") << "btTest";
    QTest::newRow("import") << "btImport";
}

void TestImportWindow::faultsBeforeAnUnclosedQuoteAreNamedWithIt()
{
    QFETCH(QString, button);
    const QString file = writeFile({"2/1/2021;1500;100;30;", "3/1/2021;16x0;100;30;",
                                    "4/1/2021;1700;100;30;\"full", "5/1/2021;1800;100;30;"});
    bool stayedOpen = false;
    importCommand([&](TfmImportCSV* window) {
        prepare(window, file);
        child<QPushButton>(window, qPrintable(button))->click();
        stayedOpen = window->isVisible();
        return int(QDialog::Rejected);
    });
    QVERIFY(stayedOpen);
    QCOMPARE(
        m_dialogs->texts().mid(1),
        QStringList{QStringLiteral("Line 3: \"16x0\" in the column Odometer is not a number; write it as "
                                   "-1,234.56.\nLine 4: The quote opened in row 3 (line 4 of the file) "
                                   "is never closed.")});
    QCOMPARE(refuellingCount(), 1);
    QCOMPARE(ListBackups(true).size(), 0);
}

void TestImportWindow::checkPassesAGoodFile()
{
    const QString file = writeFile({"2/1/2021;1500;100;30;"});
    importCommand([&](TfmImportCSV* window) {
        prepare(window, file);
        child<QPushButton>(window, "btTest")->click();
        return int(QDialog::Rejected);
    });
    QCOMPARE(m_dialogs->texts().value(1), QStringLiteral("Every row of the file can be imported."));
    QCOMPARE(refuellingCount(), 1);
}

void TestImportWindow::noFileChosen()
{
    importCommand([&](TfmImportCSV* window) {
        child<QPushButton>(window, "btTest")->click();
        return press(window, Qt::Key_Enter);
    });
    QCOMPARE(m_dialogs->texts().mid(1), QStringList(2, QStringLiteral("Choose the file to import first.")));
    QCOMPARE(ListBackups(true).size(), 0);
}

void TestImportWindow::windowKeepsSeparatorAndSkipBox()
{
    const QString file = writeFile({"2/1/2021;1500;100;30;"});
    importCommand([&](TfmImportCSV* window) {
        prepare(window, file);
        return int(QDialog::Rejected);
    });
    importCommand([&](TfmImportCSV* window) {
        if (child<QComboBox>(window, "cboOddelovac")->currentText() != QStringLiteral(";") ||
            !child<QCheckBox>(window, "cbBez1Radku")->isChecked())
            qFatal("the separator or the skip box is lost");
        // A new showing starts without a file, with an empty grid and no assignment.
        if (!window->fileName().isEmpty() || !child<QLineEdit>(window, "ledSouborCSV")->text().isEmpty() ||
            window->model().rowCount() != 1 || window->model().columnCount() != 1)
            qFatal("the grid or the file stays");
        window->PopupMenu1Popup();
        if (!item(window, "Datum1")->isEnabled())
            qFatal("an assignment stays");
        return int(QDialog::Rejected);
    });
    QCOMPARE(m_main->listReloads, 1); // only the showing of the list
}

void TestImportWindow::escCancelsAndF1OpensHelp()
{
    SetWebLanguage(QStringLiteral("cz"));
    const int reloads = m_main->listReloads;
    importCommand([&](TfmImportCSV* window) {
        press(window, Qt::Key_F1);
        if (!window->isVisible())
            qFatal("F1 closed the window");
        return press(window, Qt::Key_Escape);
    });
    QCOMPARE(m_desktop->openedUrls.size(), 1);
    QVERIFY(m_desktop->openedUrls.at(0).toString().endsWith(QStringLiteral("/vozlog-napoveda/import-csv/")));
    QCOMPARE(m_main->listReloads, reloads);
    SetWebLanguage(QStringLiteral("en"));
}

void TestImportWindow::failedBackupClosesSilently()
{
    // A backup folder that cannot be made: a file stands where it should be.
    const QString blocker = m_env->dataFolder() + QStringLiteral("blocker");
    QFile(blocker).open(QIODevice::WriteOnly);
    QVERIFY(Settings::AdresarZalohy.write(blocker + QStringLiteral("/backup")));
    const QString file = writeFile({"2/1/2021;1500;100;30;"});
    const int reloads = m_main->listReloads;
    bool closed = false;
    importCommand([&](TfmImportCSV* window) {
        prepare(window, file);
        const int result = press(window, Qt::Key_Return);
        closed = !window->isVisible();
        return result;
    });
    QVERIFY(closed);
    QCOMPARE(WithReasonsMarked(m_dialogs->texts().mid(1)),
             QStringList{StandardErrorMarked("CantBackupDBActionTerminate")});
    QCOMPARE(refuellingCount(), 1);
    QCOMPARE(m_main->listReloads, reloads);
}

QTEST_MAIN(TestImportWindow)
#include "test_import_window.moc"
