// Every window of the refuelling log opened as the program opens it, in English and Czech, on a
// database with long Czech names, large amounts and late dates: no text is cut at the window's
// default size nor at its minimum size; the main list's columns take their designed widths, and
// the import preview shows its cells whole.

#include <functional>
#include <memory>

#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "MainListWindow.h"
#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "gui/ListLook.h"
#include "gui/ProgramWindow.h"
#include "refuelling/MainListColumns.h"
#include "refuelling/MainListModel.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/TfmBody.h"
#include "refuelling/TfmFiltrHlavni.h"
#include "refuelling/TfmImportCSV.h"
#include "refuelling/TfmJizdyFloat.h"
#include "refuelling/TfmPaliva.h"
#include "refuelling/TfmPumpy.h"
#include "refuelling/TfmTankovani.h"
#include "refuelling/TfmVozidla.h"
#include "store/Connection.h"

namespace
{

// A long vehicle name with accented letters and a dash, so window widths are tested against real
// text; the same constant goes to AddVehicle and to ShowVehicleList, so the list opens on this
// vehicle.
const QString kVehicle = QStringLiteral("Škoda Octavia Combi 2.0 TDI – služební");

// The main window around the real list, answering with the rows a test chose.
class ListWindow : public Fixture::MainListWindow
{
public:
    // Commands that act on the focused row read it here; open() points it at the second
    // refuelling, and the TfmJizdyFloat row moves it to the last one.
    int focusedRefuellingId() const override { return focusedRefuelling; }
    // The ids the commands treat as selected; the "TfmTankovani multiple" row widens it to all
    // three refuellings before the edit command runs.
    QList<int> selectedRefuellingIds() const override { return selectedRefuellings; }
};

} // namespace

// Each test function and data row builds a new environment in init(), fills a new database in
// open() and has everything torn down in cleanup(), so no language carries its windows or settings
// into the next row.
class TestRefuellingWindowsFit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Tears down in reverse order of building: windows first, then the list world, the dialog and
    // desktop helpers, the environment, and last the import folder.
    void cleanup();

    // The rows come from the same windows() list that windowsFit walks, so row names and the
    // windows checked always match.
    void windowsFit_data();
    void windowsFit();
    void mainListColumnsTakeTheirDesignedWidths_data();
    void mainListColumnsTakeTheirDesignedWidths();
    void storedWidthsShowTheCaptionsOfTheOtherLanguage_data();
    void storedWidthsShowTheCaptionsOfTheOtherLanguage();
    void importPreviewShowsItsCellsWhole_data();
    void importPreviewShowsItsCellsWhole();
    void importCheckButtonLeavesRoomBesideItsText_data();
    void importCheckButtonLeavesRoomBesideItsText();

private:
    // Opens the world in `language`: the locale of its users, the fixture, the main list shown.
    void open(const QString& language);
    // Writes a one-row CSV into a fresh short temporary folder, replacing any folder an earlier
    // call made, and returns the file's path.
    QString writeImportFile();
    // Chooses the file in an import window and assigns its columns.
    void loadImportFile(QDialog* window);

    // One entry per window to check: a row name and a routine that opens the window and hands it
    // to the check.
    QList<FitWindow> windows();

    // Owns the settings and the data folder that the database file is created in.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Answers file-open questions from openFileAnswers; loadImportFile queues the CSV path here.
    std::unique_ptr<DesktopRecorder> m_desktop;
    std::unique_ptr<ListWindow> m_main;
    // Id of the vehicle the list shows; the refuellings and the trip belong to it.
    int m_car = 0;
    // Refuelling ids in insertion order: the second has the large amounts, and the last comes
    // after the trip.
    QList<int> m_refuellings;
    // Kept alive until cleanup, so the CSV file stays on disk while the import window reads it.
    std::unique_ptr<QTemporaryDir> m_importFolder;
};

void TestRefuellingWindowsFit::init()
{
    // Built anew for each data row, so settings written by one language's row never reach the
    // next.
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
}

void TestRefuellingWindowsFit::cleanup()
{
    // The program's windows are made again in the next language.
    delete ExistingProgramWindow<TfmJizdyFloat>();
    // The list window must go before CloseListWorld, since the windows it owns still use the
    // world.
    m_main.reset(); // the other program windows with it
    Fixture::CloseListWorld();
    m_desktop.reset();
    m_dialogs.reset();
    m_env.reset();
    m_importFolder.reset();
    // Sets the default locale back to C, so the locale a row chose does not shape the next row's
    // dates and numbers.
    QLocale::setDefault(QLocale::c());
}

void TestRefuellingWindowsFit::open(const QString& language)
{
    // The language is chosen before any window exists, so every window is built with its captions.
    UseWindowFitLanguage(*m_env, language);
    // Late enough for the fixture dated at the end of 2026.
    setNow(QDateTime(QDate(2027, 1, 15), QTime(9, 30)));
    // QVERIFY returns from open() on failure; windowsFit checks currentTestFailed() afterwards so
    // it does not carry on with a half-built world.
    QVERIFY(Settings::Mena.write(QStringLiteral("Kč")));
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());

    // Only this vehicle is kept in m_car; the second one exists to put a long name into the
    // vehicle lists.
    m_car = Fixture::AddVehicle(kVehicle, 70, 8.5, QStringLiteral("4B7 1234"));
    Fixture::AddVehicle(QStringLiteral("Mercedes-Benz Actros 1845 LS – tahač návěsů"), 1200);
    // Both drivers get long names with diacritics; the first also gets three licence groups and a
    // birth date, so those driver columns have text to show.
    const int jaroslava = Fixture::AddDriver(QStringLiteral("Jaroslava"), QStringLiteral("Nováková-Šťastná"));
    const int bartolomej = Fixture::AddDriver(QStringLiteral("Bartoloměj"), QStringLiteral("Křižanovský"));
    for (const char* group : {"B", "C1", "C1E"})
        Fixture::AddLicence(jaroslava, QLatin1String(group));
    Exec(Database::main(), QStringLiteral("UPDATE ridici SET narozen = ? WHERE id = ?"),
         {QDate(1978, 12, 28), jaroslava});
    const int station = Fixture::AddName(QStringLiteral("pumpy"),
                                         QStringLiteral("Benzina Plus – Hradec Králové, Pražská třída"));
    const int fuel =
        Fixture::AddName(QStringLiteral("nazvy_paliv"), QStringLiteral("Natural 95 s přísadami"));
    const int payment = Fixture::AddPaymentType(QStringLiteral("Karta CCS Business"));
    // The points are dated on the day of the last refuelling.
    Fixture::AddPoints(12345, QStringLiteral("Benzina Klub Plus"), QDate(2026, 12, 28));

    using Fixture::Refuel;
    const QString note = QStringLiteral("Tankováno před dálnicí D11 směr Hradec Králové, účtenka přiložena");
    // "p" marks a full tank and "n" a partial one, as test_refuellings checks; the second
    // refuelling carries the largest volume and the extra trailing amount, to make the number
    // columns as wide as possible.
    m_refuellings = {
        Fixture::AddRefuelling(m_car, Refuel{QDate(2026, 10, 30), 1234567, 68.45, 42.9, "p", note, jaroslava,
                                             station, fuel, payment, 2}),
        Fixture::AddRefuelling(m_car, Refuel{QDate(2026, 11, 28), 1238888, 612.5, 38.9, "p",
                                             QStringLiteral("Přívěs"), bartolomej, station, fuel, payment, 3,
                                             23826.25}),
        Fixture::AddRefuelling(m_car, Refuel{QDate(2026, 12, 28), 1240008, 55.27, 41.37, "n", QString(),
                                             jaroslava, station, fuel, payment, 1}),
    };
    // Starts two minutes before midnight and arrives the next morning; its odometer range 1239000
    // to 1240000 lies between the second refuelling (1238888) and the third (1240008).
    Fixture::Trip trip{QDateTime(QDate(2026, 12, 28), QTime(23, 58)), 1239000, 1240000};
    trip.arrival = QDateTime(QDate(2026, 12, 29), QTime(8, 5));
    trip.from = QStringLiteral("Hradec Králové");
    trip.to = QStringLiteral("Ústí nad Labem – Střekov");
    trip.via = QStringLiteral("Jaroměř, Trutnov");
    trip.driver = bartolomej;
    trip.type = 1;
    trip.purpose = QStringLiteral("Jednání se zákazníkem o dodávce");
    Fixture::AddTrip(m_car, trip);

    m_main = std::make_unique<ListWindow>();
    // Registered before any row calls Commands::run on the list's commands.
    Refuelling::registerCommands();
    QVERIFY(Fixture::ShowVehicleList(*m_main, m_car, kVehicle, 0, 0));
    // The second refuelling, the one with the widest numbers, is what the edit command opens.
    m_main->focusedRefuelling = m_refuellings.at(1);
    m_main->selectedRefuellings = {m_refuellings.at(1)};
}

QString TestRefuellingWindowsFit::writeImportFile()
{
    // In a folder of a length a user's has (the tests' own folders are far longer).
    m_importFolder = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/vozlog-XXXXXX"));
    // The file name has a non-ASCII letter, so the path shown in the window is not only ASCII.
    const QString path = m_importFolder->filePath(QStringLiteral("tankování.csv"));
    QFile file(path);
    // A fatal error ends the whole run, since no import row can mean anything without its file.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("The test file cannot be written");
    // Written in the default locale's short format, the one the row's language set, so the date
    // field reads like that language's own dates.
    const QString date = QLocale().toString(QDate(2026, 12, 28), QLocale::ShortFormat);
    // A header line of field names, then one row separated by ';' as loadImportFile sets; 1240008
    // km and 55.27 l match the third refuelling, and 55.27 × 41.37 gives the price of 2286.52.
    file.write(QStringLiteral("Datum;Tachometr;Cena;Litry;Poznámka\n%1;1240008;2286.52;55.27;"
                              "Tankováno před dálnicí D11 směr Hradec Králové\n")
                   .arg(date)
                   .toUtf8());
    return path;
}

void TestRefuellingWindowsFit::loadImportFile(QDialog* window)
{
    // The separator and the checkbox are set first; only then is the file chosen and loaded.
    window->findChild<QComboBox*>(QStringLiteral("cboOddelovac"))->setEditText(QStringLiteral(";"));
    window->findChild<QCheckBox*>(QStringLiteral("cbBez1Radku"))->click();
    // BitBtn1 asks the desktop for a file, and the recorder answers with this path.
    m_desktop->openFileAnswers << writeImportFile();
    window->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    auto* grid = window->findChild<QTableView*>(QStringLiteral("SG1"));
    // The cast holds because this is only reached for TfmImportCSV windows.
    auto* import = static_cast<CsvImportDialog*>(window);
    // Listed in the order of the CSV's columns, so column i is assigned field i.
    const char* fields[] = {"Datum1", "Tachometr1", "Cena1", "Litry1", "Poznamka1"};
    for (int column = 0; column < 5; ++column) {
        // Row 1 of each column becomes the current cell before the popup opens; the action
        // triggered there assigns that column's field.
        grid->setCurrentIndex(grid->model()->index(1, column));
        import->PopupMenu1Popup();
        import->PopupMenu1()->findChild<QAction*>(QLatin1String(fields[column]))->trigger();
    }
}

QList<FitWindow> TestRefuellingWindowsFit::windows()
{
    using namespace Commands;
    // Clicks the editor's BitBtn1 so the driver picker, the next name in the chain, opens from
    // inside the editor.
    const auto pickDriver = [](QDialog* editor) {
        editor->findChild<QToolButton*>(QStringLiteral("BitBtn1"))->click();
    };
    // CommandWindow runs a command and expects the named dialogs in turn; where an action stands
    // beside a name, it runs in that dialog, as pickDriver does.
    return {
        {"main list",
         [this](ScriptedDialogs&, const WindowCheck& check) {
             // The list itself; the main window around it is the application's.
             check(m_main->view);
         }},
        CommandWindow("TfmTankovani new", mmNovyZaznam, {{"TfmTankovani"}}),
        CommandWindow("TfmTankovani edit", mmUpravitZaznam, {{"TfmTankovani"}}),
        {"TfmTankovani multiple",
         [this](ScriptedDialogs& dialogs, const WindowCheck& check) {
             // open() resets the selection to one row for every data row, so widening it here does
             // not leak into other rows.
             m_main->selectedRefuellings = m_refuellings;
             CheckModalChain(dialogs, {{"TfmTankovani"}}, check, [] { Commands::run(mmUpravitZaznam); });
         }},
        CommandWindow("TfmVyberRidice from TfmTankovani", mmNovyZaznam,
                      {{"TfmTankovani", pickDriver}, {"TfmVyberRidice"}}),
        CommandWindow("TfmVozidla", mmSpravaVozidel, {{"TfmVozidla"}}),
        CommandWindow("TfmFiltrHlavni", mmFiltr, {{"TfmFiltrHlavni"}}),
        CommandWindow("TfmBody", mmVernostniBody, {{"TfmBody"}}),
        CommandWindow("TfmPaliva", mmPaliva, {{"TfmPaliva"}}),
        CommandWindow("TfmPumpy", mmPumpy, {{"TfmPumpy"}}),
        CommandWindow("TfmExtExcelExport", mmExportExcelExtended, {{"TfmExtExcelExport"}}),
        CommandWindow("TfmImportCSV", mmImportCSV, {{"TfmImportCSV"}}),
        CommandWindow("TfmImportCSV with a file", mmImportCSV,
                      {{"TfmImportCSV", [this](QDialog* window) { loadImportFile(window); }}}),
        {"TfmJizdyFloat",
         [this](ScriptedDialogs&, const WindowCheck& check) {
             // The latest refuelling, after the trip.
             m_main->focusedRefuelling = m_refuellings.last();
             // This window is not modal, so it is looked up among the existing program windows
             // rather than through the dialog chain; if none opened, nothing is checked. cleanup()
             // deletes it.
             Commands::run(pmJizdyKZaznamu);
             if (TfmJizdyFloat* window = ExistingProgramWindow<TfmJizdyFloat>())
                 check(window);
         }},
    };
}

void TestRefuellingWindowsFit::windowsFit_data()
{
    AddWindowFitRows(windows());
}

void TestRefuellingWindowsFit::windowsFit()
{
    QFETCH(QString, language);
    open(language);
    // open() returns early when a QVERIFY inside it fails; the row stops here, before any window
    // is checked.
    if (QTest::currentTestFailed())
        return;
    VerifyWindowFitRow(*m_env, windows());
}

void TestRefuellingWindowsFit::mainListColumnsTakeTheirDesignedWidths_data()
{
    // One row per language in kWindowFitLanguages; the two import tests reuse these rows.
    QTest::addColumn<QString>("language");
    for (const QString& language : kWindowFitLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

void TestRefuellingWindowsFit::mainListColumnsTakeTheirDesignedWidths()
{
    QFETCH(QString, language);
    open(language);
    Refuelling::MainListView* view = m_main->view;
    QHeaderView* header = view->header();
    // As the main window builds them: the columns, then the stored layout, here none.
    view->VytvorSloupceVST();
    view->columnLayout().restore(m_env->settings());
    // One designed width per model column, as the next comparison requires.
    const QList<int> designed = Refuelling::MainListWidths();
    QCOMPARE(designed.size(), int(Refuelling::MainListModel::ColumnCount));
    for (int column = 0; column < designed.size(); ++column) {
        const int width = header->sectionSize(column);
        // No column may be narrower than its design; the column number is shown on failure.
        QVERIFY2(width >= designed.at(column), qPrintable(QString::number(column)));
        // The columns of texts keep their design; those of dates and numbers fit their widest.
        const QString widest =
            column == Refuelling::MainListModel::Date ? QString() : Refuelling::MainListWidestValue(column);
        if (column != Refuelling::MainListModel::Date && widest.isEmpty())
            QCOMPARE(width, designed.at(column));
        if (!widest.isEmpty())
            QVERIFY2(width >= CellWidthFor(view, widest), qPrintable(widest));
    }
    QVERIFY(header->sectionSize(Refuelling::MainListModel::Date) >= DateCellWidth(view));
    // CutTexts reports every cell whose text does not fit; an empty list means none is cut.
    QStringList problems = CutTexts(view);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));

    // A width the user left stays as stored, a wide one and a narrow one that still shows its
    // caption; the others keep their design.
    Ini& ini = m_env->settings();
    // The width Date's caption needs; storing one pixel more gives a narrow width that still shows
    // the caption whole.
    const int dateCaption = header->sectionSizeHint(Refuelling::MainListModel::Date);
    // The assertions below expect SirkaSloupec1 to hold the Date column and SirkaSloupec7 the Note
    // column.
    ini.WriteInteger(QStringLiteral("SloupceTankovani"), QStringLiteral("SirkaSloupec1"), dateCaption + 1);
    ini.WriteInteger(QStringLiteral("SloupceTankovani"), QStringLiteral("SirkaSloupec7"), 400);
    // Taken before the rebuild, so a column with no stored width can be shown to come back at the
    // same size.
    const int odometer = header->sectionSize(Refuelling::MainListModel::Odometer);
    view->VytvorSloupceVST();
    view->columnLayout().restore(ini);
    QCOMPARE(header->sectionSize(Refuelling::MainListModel::Date), dateCaption + 1);
    QCOMPARE(header->sectionSize(Refuelling::MainListModel::Note), 400);
    QCOMPARE(header->sectionSize(Refuelling::MainListModel::Odometer), odometer);
}

void TestRefuellingWindowsFit::storedWidthsShowTheCaptionsOfTheOtherLanguage_data()
{
    QTest::addColumn<QString>("stored"); // the language the widths were stored under
    QTest::addColumn<QString>("shown");
    QTest::newRow("english, then czech") << "english"
                                         << "czech";
    QTest::newRow("czech, then english") << "czech"
                                         << "english";
}

void TestRefuellingWindowsFit::storedWidthsShowTheCaptionsOfTheOtherLanguage()
{
    // The program ends in one language and stores its columns as they were; the next start in
    // the other language shows every caption whole.
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // Building, restoring (nothing is stored yet) and saving leaves the first language's fitted
    // widths in the settings.
    open(stored);
    Refuelling::MainListView* view = m_main->view;
    view->VytvorSloupceVST();
    view->columnLayout().restore(m_env->settings());
    view->columnLayout().save(m_env->settings());
    // Only the language changes; the same settings and stored widths are read when the columns are
    // rebuilt.
    UseWindowFitLanguage(*m_env, shown);
    view->VytvorSloupceVST();
    view->columnLayout().restore(m_env->settings());
    const QHeaderView* header = view->header();
    QStringList cut;
    for (int column = 0; column < header->count(); ++column) {
        const QString caption = view->model()->headerData(column, Qt::Horizontal).toString();
        // A caption is cut when the header's size hint is larger than the section's width.
        if (header->sectionSizeHint(column) > header->sectionSize(column))
            cut << QStringLiteral("\"%1\" needs %2 px, has %3")
                       .arg(caption)
                       .arg(header->sectionSizeHint(column))
                       .arg(header->sectionSize(column));
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void TestRefuellingWindowsFit::importPreviewShowsItsCellsWhole_data()
{
    mainListColumnsTakeTheirDesignedWidths_data();
}

void TestRefuellingWindowsFit::importPreviewShowsItsCellsWhole()
{
    QFETCH(QString, language);
    open(language);
    QStringList cut;
    // Runs inside the import dialog while it is open, so the grid is measured with its file
    // loaded.
    const auto measure = [&](QDialog* window) {
        loadImportFile(window);
        auto* grid = window->findChild<QTableView*>(QStringLiteral("SG1"));
        // Every cell, the field captions and the texts alike, within its column.
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            for (int column = 0; column < grid->model()->columnCount(); ++column) {
                const QModelIndex index = grid->model()->index(row, column);
                // The grid's font unless the cell gives its own through FontRole, so field
                // captions in another font are measured in that font.
                QFont font = grid->font();
                if (const QVariant cellFont = index.data(Qt::FontRole); cellFont.isValid())
                    font = cellFont.value<QFont>();
                const QString text = index.data().toString();
                // A cell counts as cut when its text plus 4 px is wider than its column: text 96
                // px wide needs 100 and is cut in a 99 px column.
                const int needs = QFontMetrics(font).horizontalAdvance(text) + 4;
                if (needs > grid->columnWidth(column))
                    cut << QStringLiteral("%1: needs %2, has %3")
                               .arg(text)
                               .arg(needs)
                               .arg(grid->columnWidth(column));
            }
        }
    };
    // The per-window check does nothing; all measuring happens in measure, which collects into
    // cut.
    CheckModalChain(
        *m_dialogs, {{"TfmImportCSV", measure}}, [](QWidget*) {},
        [] { Commands::run(Commands::mmImportCSV); });
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
}

void TestRefuellingWindowsFit::importCheckButtonLeavesRoomBesideItsText_data()
{
    mainListColumnsTakeTheirDesignedWidths_data();
}

void TestRefuellingWindowsFit::importCheckButtonLeavesRoomBesideItsText()
{
    // "Zkontrolovat" has no picture beside it: the button still keeps room each side of its text.
    QFETCH(QString, language);
    open(language);
    // Starts at -1 and least at 0, so the test fails if the check callback never ran.
    int room = -1;
    int least = 0;
    CheckModalChain(
        *m_dialogs, {{"TfmImportCSV"}},
        [&](QWidget* window) {
            const auto* check = window->findChild<QPushButton*>(QStringLiteral("btTest"));
            // Room on each side is half of what the text leaves free: a 100 px button with 70 px
            // of text leaves 15 px each side.
            room = (check->width() - check->fontMetrics().horizontalAdvance(check->text())) / 2;
            // At least one average character width is wanted on each side.
            least = check->fontMetrics().averageCharWidth();
        },
        [] { Commands::run(Commands::mmImportCSV); });
    QVERIFY2(room >= least, qPrintable(QStringLiteral("%1 px each side, %2 wanted").arg(room).arg(least)));
}

// QTEST_MAIN makes a full application object, which the widgets need.
QTEST_MAIN(TestRefuellingWindowsFit)
#include "test_refuelling_windows_fit.moc"
