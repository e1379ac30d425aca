// Every window of the program's frame and every shared dialog shows its texts whole, in each
// language, at the size it opens with and at its least size; the lists show their names and dates
// whole while they have room; the first main window opens large enough for its tool bars.

#include <functional>
#include <memory>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include "../core/FolderTrees.h"
#include "FakeMainWindow.h"
#include "FirstMainWindow.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "WindowFit.h"
#include "app/CommandRegistration.h"
#include "app/TfmAbout.h"
#include "app/TfmDiag.h"
#include "app/TfmHledatDB.h"
#include "app/TfmHledatNastaveni.h"
#include "app/TfmMain.h"
#include "app/TfmNastaveni.h"
#include "app/TfmNeniDB.h"
#include "app/TfmSplash.h"
#include "app/TfmVyberJazyka.h"
#include "app/TfmZaloha.h"
#include "app/update/TfmNovinkyMailem.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/Errors.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/MessageBoxes.h"
#include "gui/TfmNevybranoVozidlo.h"
#include "gui/WindowPlacement.h"
#include "store/Backup.h"
#include "store/Database.h"

namespace
{

// The widest values a user meets: long Czech names, large amounts, a date late in the year.
const QDateTime kLateDate(QDate(2026, 12, 28), QTime(23, 58, 57));
const QString kLongVehicle = QStringLiteral("Škoda Octavia Combi 2.0 TDI – služební");
const QString kLongStation = QStringLiteral("Čerpací stanice Hradec Králové – Pražská třída");
// Both backupList and searchedFinder create a file with this name, so each list's name column is
// measured on its longest text.
const QString kBackupName = QStringLiteral("Vozlog (28-12-2026 23-58-57) -u- před převodem měny.bkp");

// Vehicles, refuellings (unless `refuellings` is false) and a petrol station with the widest
// values; `db` is open.
void addFixtureRows(Database& db, bool refuellings = true)
{
    // All fixture rows go in under one transaction, and it is committed only after every row is
    // in.
    Transaction transaction(db);
    // The long-named vehicle's id is read back through RETURNING so that the refuellings below
    // belong to it. The second vehicle gets no refuellings.
    const int vehicle =
        Scalar(db, "INSERT INTO auta (id, nazev, spz) VALUES (gen_id(gid_auta, 1), ?, ?) RETURNING id",
               {kLongVehicle, QStringLiteral("1AB 2345")})
            .toInt();
    Exec(db, "INSERT INTO auta (id, nazev, spz) VALUES (gen_id(gid_auta, 1), ?, ?)",
         {QStringLiteral("Berlingo"), QStringLiteral("2CD 6789")});
    Exec(db, "INSERT INTO pumpy (id, nazev) VALUES (gen_id(gid_pumpy, 1), ?)", {kLongStation});
    // The odometer grows by 1'234 per refuelling, from 187'654 on the first to 188'888 on the
    // second, so every reading has six digits.
    int odometer = 187'654;
    for (const QDate& date : {QDate(2026, 11, 30), kLateDate.date()}) {
        // With refuellings false, the loop breaks before its first insert. Only the vehicles and
        // the station are left, which gives the main window its empty list.
        if (!refuellings)
            break;
        // The price and litre values are large, and the second date is kLateDate, so the amount
        // and date cells take their widest form.
        Exec(db,
             "INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l, plna) "
             "VALUES (gen_id(gid_tankovani, 1), ?, ?, ?, ?, ?, ?, 'p')",
             {vehicle, date, odometer, 12'345.67, 68.88, 179.25});
        odometer += 1'234;
    }
    transaction.commit();
}

// Three rounds of event processing also handle events that were posted while earlier ones ran,
// such as layout and show events, before any size is measured.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Returns the column header of a tree view or a table view. A view of any other kind goes through
// a null table cast, so callers pass only these two kinds.
const QHeaderView* headerOf(const QAbstractItemView* view)
{
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->header();
    return qobject_cast<const QTableView*>(view)->horizontalHeader();
}

// The cells of the columns of `view` whose text does not fit, as "column: text needs N px, has M".
QStringList cutColumns(const QAbstractItemView* view, const QList<int>& columns)
{
    // Measures each row of each listed column with CellWidthFor against that column's section size
    // in the header. Every cell that needs more adds one message, so an empty result means
    // everything fits. For example, a name needing 310 px in a 280 px section adds "... needs 310
    // px, has 280".
    const QAbstractItemModel* model = view->model();
    const QHeaderView* header = headerOf(view);
    QStringList cut;
    for (int column : columns) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->index(row, column).data().toString();
            const int needs = CellWidthFor(view, text);
            if (needs > header->sectionSize(column))
                cut << QStringLiteral("%1 column %2: \"%3\" needs %4 px, has %5")
                           .arg(view->objectName())
                           .arg(column)
                           .arg(text)
                           .arg(needs)
                           .arg(header->sectionSize(column));
        }
    }
    return cut;
}

} // namespace

// A data-driven test. Each window named in windows(), or a chosen few, is opened in each of
// kWindowFitLanguages and checked for cut texts and cut list cells. The first main window's tool
// bars are also checked, as is the row flow of bars.
class TestAppWindowsFit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textsShowWhole_data();
    void textsShowWhole();
    void listsShowNamesAndDatesWhole_data();
    void listsShowNamesAndDatesWhole();
    void settingsKeepOneWidthAndShowWholePaths_data();
    void settingsKeepOneWidthAndShowWholePaths();
    void firstMainWindowShowsItsToolBars_data();
    void firstMainWindowShowsItsToolBars();
    void barsOfAFirstStartFlowIntoRows_data();
    void barsOfAFirstStartFlowIntoRows();

private:
    using Opener = std::function<std::unique_ptr<QWidget>(TestAppWindowsFit&)>;
    // This is the table of window names and their openers, which textsShowWhole_data and
    // textsShowWhole both walk.
    static const QList<QPair<QString, Opener>>& windows();
    static void addLanguageRows();
    void useLanguage(const QString& language);
    void openDatabase();
    void useUsersFolders();
    std::unique_ptr<TfmMain> openFirstMainWindow(bool refuellings = true);
    std::unique_ptr<FileFinderWindow> searchedFinder(const QString& kind);
    std::unique_ptr<TfmZaloha> backupList();
    QString dataFolder() const { return m_home->path() + QStringLiteral("/data/Vozlog/"); }

    // A new home folder is made for each test function; dataFolder and the first main window's
    // files live under it.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FakeMainWindow> m_fakeMain;
    // This folder is separate from the home folder and holds the files that the finders search.
    std::unique_ptr<QTemporaryDir> m_files;
    QLocale m_locale;
};

// Every test function gets a new home folder, environment, scripted dialogs, desktop recorder and
// file folder, so no settings or files from one row reach the next. The default locale is saved
// here so that cleanup can put it back after a language row.
void TestAppWindowsFit::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    UseHomeFolder(m_home->path());
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    m_files = std::make_unique<QTemporaryDir>();
    m_locale = QLocale();
    Commands::clearForTesting();
}

// Teardown releases the fake main window and the test database before closing the main connection.
// It then clears the command table, and the home folder goes last, after everything made while it
// was in use.
void TestAppWindowsFit::cleanup()
{
    m_fakeMain.reset();
    m_db.reset();
    Database::main().close();
    Commands::clearForTesting();
    m_files.reset();
    m_desktop.reset();
    m_dialogs.reset();
    m_env.reset();
    m_home.reset();
    QLocale::setDefault(m_locale);
}

void TestAppWindowsFit::useLanguage(const QString& language)
{
    UseWindowFitLanguage(*m_env, language);
}

// Writes long folder paths into the adresare section of the settings, so that the settings
// window's path fields hold realistic widths. The databaze key gets the bare home path because its
// folder part is empty.
void TestAppWindowsFit::useUsersFolders()
{
    // Folders as a user has them (their length, not the test's own temporary folders).
    const QString home = QStringLiteral("/home/jaroslava.novakova/.local/share/Vozlog/");
    for (const auto& [key, folder] :
         {std::pair{"export", QStringLiteral("Exporty tankování/")}, std::pair{"databaze", QString()},
          std::pair{"zalohy", QStringLiteral("Záložní kopie/")}})
        m_env->settings().WriteString(QStringLiteral("adresare"), QLatin1String(key), home + folder);
}

// Opens a test database with the fixture rows, plus a fake main window marked connected, for
// windows that read the database.
void TestAppWindowsFit::openDatabase()
{
    m_db = std::make_unique<TestDatabase>();
    addFixtureRows(m_db->db());
    m_fakeMain = std::make_unique<FakeMainWindow>();
    m_fakeMain->connected = true;
}

// Makes four files of 87'654 bytes, each dated kLateDate, in a folder with a long accented name.
// It then opens the finder of the given kind, searches that folder and waits for the search to
// end. If the search never ends, qFatal stops the whole run, since every later check would see an
// empty list.
std::unique_ptr<FileFinderWindow> TestAppWindowsFit::searchedFinder(const QString& kind)
{
    const QString root = m_files->path() + QStringLiteral("/Dokumenty/Záložní kopie/");
    for (const QString& name : {QStringLiteral("vozlog.fdb"), kBackupName, QStringLiteral("vozlog.ini"),
                                QStringLiteral("vozlog-kopie-před-převodem-měny.bak")}) {
        FolderTrees::makeFile(root, name, 87'654);
        // The file is opened again only so that its modification time can be set, and the date
        // column then shows kLateDate.
        QFile file(root + name);
        file.open(QIODevice::ReadWrite);
        file.setFileTime(kLateDate, QFileDevice::FileModificationTime);
    }
    std::unique_ptr<FileFinderWindow> finder;
    // Any kind other than "database" opens the settings finder.
    if (kind == QLatin1String("database"))
        finder = std::make_unique<TfmHledatDB>();
    else
        finder = std::make_unique<TfmHledatNastaveni>();
    finder->show();
    // The database finder with the backups, whose names are the longest.
    if (auto* backupsToo = finder->findChild<QCheckBox*>(QStringLiteral("cbZalohy")))
        backupsToo->setChecked(true);
    // The search runs only after the backups box has been checked, so backup files are included in
    // the results.
    finder->setSearchFolder(root);
    finder->btHledat->click();
    if (!QTest::qWaitFor([&finder] { return !finder->searching(); }))
        qFatal("the finder's search did not end");
    settle();
    return finder;
}

std::unique_ptr<TfmZaloha> TestAppWindowsFit::backupList()
{
    // Makes sure BackupFolder exists before the two backup files are written into it.
    QDir().mkpath(BackupFolder());
    for (const QString& name : {kBackupName, QStringLiteral("Vozlog (01-02-2026 08-00-00) -a-.bkp")}) {
        QFile file(BackupFolder() + name);
        file.open(QIODevice::WriteOnly);
        file.write("copy");
        // The bytes are flushed before the time is set, so a later write on close cannot move the
        // modification time past kLateDate.
        file.flush();
        file.setFileTime(kLateDate, QFileDevice::FileModificationTime);
    }
    auto window = std::make_unique<TfmZaloha>();
    // listsShowNamesAndDatesWhole expects at least one row in lvBkp once this call has run.
    window->NactiZalohy(true);
    return window;
}

std::unique_ptr<TfmMain> TestAppWindowsFit::openFirstMainWindow(bool refuellings)
{
    return OpenFirstMainWindow(dataFolder(),
                               [refuellings](Database& setup) { addFixtureRows(setup, refuellings); });
}

// This is a function-local static, built once. textsShowWhole looks an opener up by its name, so
// if two rows shared a name, the opener of the later row would be used.
const QList<QPair<QString, TestAppWindowsFit::Opener>>& TestAppWindowsFit::windows()
{
    // Each window opened the way the program opens it; adding a window is one row.
    static const QList<QPair<QString, Opener>> list{
        {"TfmMain", [](TestAppWindowsFit& t) -> std::unique_ptr<QWidget> { return t.openFirstMainWindow(); }},
        // The status bar of a vehicle without refuellings.
        {"TfmMain empty list",
         [](TestAppWindowsFit& t) -> std::unique_ptr<QWidget> { return t.openFirstMainWindow(false); }},
        {"TfmNastaveni",
         [](TestAppWindowsFit& t) -> std::unique_ptr<QWidget> {
             // The settings window needs the database, and it needs the long user folders so that
             // its path fields are full.
             t.openDatabase();
             t.useUsersFolders();
             auto window = std::make_unique<TfmNastaveni>();
             window->setPage(TfmNastaveni::General);
             return window;
         }},
        {"TfmZaloha", [](TestAppWindowsFit& t) -> std::unique_ptr<QWidget> { return t.backupList(); }},
        {"TfmHledatDB",
         [](TestAppWindowsFit& t) -> std::unique_ptr<QWidget> { return t.searchedFinder("database"); }},
        {"TfmHledatNastaveni",
         [](TestAppWindowsFit& t) -> std::unique_ptr<QWidget> { return t.searchedFinder("settings"); }},
        {"TfmAbout",
         [](TestAppWindowsFit& t) -> std::unique_ptr<QWidget> {
             // The about window is given a version text and an open database.
             t.openDatabase();
             return std::make_unique<TfmAbout>(QStringLiteral("2.1"));
         }},
        {"TfmDiag",
         [](TestAppWindowsFit& t) -> std::unique_ptr<QWidget> {
             // The console is filled as a user would fill it. BitBtn1 is clicked, a query over the
             // fixture's refuellings is typed into moSQL, and BitBtn3 is clicked, so the texts are
             // checked in that state.
             t.openDatabase();
             auto console = std::make_unique<TfmDiag>();
             console->show();
             console->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
             console->findChild<QPlainTextEdit*>(QStringLiteral("moSQL"))
                 ->setPlainText(QStringLiteral("SELECT id, datum, tachometr, celkova_cena FROM tankovani"));
             console->findChild<QPushButton*>(QStringLiteral("BitBtn3"))->click();
             return console;
         }},
        {"TfmNeniDB",
         [](TestAppWindowsFit&) -> std::unique_ptr<QWidget> { return std::make_unique<TfmNeniDB>(); }},
        {"TfmSplash",
         [](TestAppWindowsFit&) -> std::unique_ptr<QWidget> {
             auto splash = std::make_unique<TfmSplash>();
             // The splash screen is checked with a status text set, as well as its fixed texts.
             splash->setStatus(Preloz("Splash", "UpdateCheck"));
             return splash;
         }},
        {"TfmVyberJazyka",
         [](TestAppWindowsFit&) -> std::unique_ptr<QWidget> { return std::make_unique<TfmVyberJazyka>(); }},
        {"TfmNovinkyMailem",
         [](TestAppWindowsFit&) -> std::unique_ptr<QWidget> {
             auto window = std::make_unique<TfmNovinkyMailem>();
             // The prompt gets a trailing colon, which makes it one character longer than the
             // translation alone.
             window->setPrompt(Preloz("Dialogs", "EnterMailToUnsub") + QLatin1Char(':'));
             window->setAddress(QStringLiteral("jaroslava.novakova@example.cz"));
             return window;
         }},
        {"TfmNevybranoVozidlo",
         [](TestAppWindowsFit&) -> std::unique_ptr<QWidget> {
             return std::make_unique<TfmNevybranoVozidlo>();
         }},
        {"TfmAnoNe deletion",
         [](TestAppWindowsFit&) -> std::unique_ptr<QWidget> {
             // As ConfirmDeletion asks.
             auto box = std::make_unique<TfmAnoNe>();
             // These are the same title, question and icons that the deletion confirmation uses.
             box->setWindowTitle(Preloz("Dialogs", "ConfirmRecordDeletion"));
             box->lblDotaz->setText(Preloz("Dialogs", "DeleteRecordQuestion"));
             box->btAno->setIcon(AppIcon(14));
             box->btNe->setIcon(AppIcon(12));
             return box;
         }},
        {"TfmAnoNe series",
         [](TestAppWindowsFit&) -> std::unique_ptr<QWidget> {
             // A recurring expenditure's "only this or the whole series" question.
             auto box = std::make_unique<TfmAnoNe>();
             box->setWindowTitle(Preloz("Dialogs", "ChooseNextAction"));
             box->lblDotaz->setText(Preloz("Dialogs", "DeleteRecordQuestion"));
             // The icons are cleared, so both buttons carry only the longer action texts.
             box->btAno->setIcon(QIcon());
             box->btNe->setIcon(QIcon());
             box->btAno->setText(Preloz("Buttons", "OnlyThisRecord"));
             box->btNe->setText(Preloz("Other", "All_Vsechny"));
             return box;
         }},
        {"TfmInfo",
         [](TestAppWindowsFit&) -> std::unique_ptr<QWidget> {
             auto box = std::make_unique<TfmInfo>();
             box->lblZprava->setText(Preloz("Dialogs", "DBCopiedSet"));
             return box;
         }},
        {"TfmWarn",
         [](TestAppWindowsFit&) -> std::unique_ptr<QWidget> {
             auto box = std::make_unique<TfmWarn>();
             box->lblZprava->setText(Preloz("Dialogs", "CharsetDBReconnect"));
             return box;
         }},
        {"TfmError",
         [](TestAppWindowsFit&) -> std::unique_ptr<QWidget> {
             auto box = std::make_unique<TfmError>();
             // The error text is built from three parts: a reason key, an exception class and a
             // server message. This gives the box a long text of several parts.
             box->lblZprava->setText(
                 StandardErrorText(QStringLiteral("CantSaveData"), QStringLiteral("EIBInterBaseError"),
                                   QStringLiteral("lock conflict on no wait transaction")));
             return box;
         }},
    };
    // Returns the same list on every call.
    return list;
}

void TestAppWindowsFit::textsShowWhole_data()
{
    // One row per window and language, named "window, language". Each row opens its window afresh,
    // after useLanguage.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("language");
    for (const auto& [name, open] : windows())
        for (const QString& language : kWindowFitLanguages)
            QTest::addRow("%s, %s", qPrintable(name), qPrintable(language)) << name << language;
}

void TestAppWindowsFit::textsShowWhole()
{
    QFETCH(QString, window);
    QFETCH(QString, language);
    useLanguage(language);
    std::unique_ptr<QWidget> opened;
    // No opener is run unless its name matches the row's name.
    for (const auto& [name, open] : windows())
        if (name == window)
            opened = open(*this);
    // Fails when no row had that name, or when the opener returned none. For the main window,
    // OpenFirstMainWindow returns none when the start ended.
    QVERIFY(opened);
    const QStringList problems = CutTextsAtDefaultAndMinimum(opened.get(), window, language);
    // An empty list passes. Otherwise each problem becomes one line of the failure message.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestAppWindowsFit::listsShowNamesAndDatesWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("language");
    // Only these three windows have lists of file names and dates.
    for (const char* window : {"TfmZaloha", "TfmHledatDB", "TfmHledatNastaveni"})
        for (const QString& language : kWindowFitLanguages)
            QTest::addRow("%s, %s", window, qPrintable(language)) << window << language;
}

void TestAppWindowsFit::listsShowNamesAndDatesWhole()
{
    // Names are texts, which the general check leaves alone: a list with room shows them whole.
    QFETCH(QString, window);
    // The lists are the backup window's lvBkp and each finder's result list. Columns 0 and 1 are
    // checked.
    QFETCH(QString, language);
    useLanguage(language);
    std::unique_ptr<QWidget> opened;
    QAbstractItemView* list = nullptr;
    if (window == QLatin1String("TfmZaloha")) {
        opened = backupList();
        list = opened->findChild<QTableWidget*>(QStringLiteral("lvBkp"));
    } else {
        // list is taken before the move, because after the move finder no longer holds the window.
        auto finder = searchedFinder(window == QLatin1String("TfmHledatDB") ? "database" : "settings");
        list = finder->list();
        opened = std::move(finder);
    }
    opened->show();
    settle();
    // At least one row is required, or the column check would pass on an empty list.
    QVERIFY(list->model()->rowCount() >= 1);
    const QStringList cut = cutColumns(list, {0, 1});
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    // The window opens wide enough to show the name and date columns beside each other.
    const int columnsRight = headerOf(list)->sectionViewportPosition(1) + headerOf(list)->sectionSize(1);
    QVERIFY2(columnsRight <= list->viewport()->width(),
             qPrintable(QStringLiteral("%1 of %2 px").arg(columnsRight).arg(list->viewport()->width())));
}

// Adds the "language" column with one row per language, named after it. Tests that check only the
// language share it.
void TestAppWindowsFit::addLanguageRows()
{
    QTest::addColumn<QString>("language");
    for (const QString& language : kWindowFitLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

void TestAppWindowsFit::settingsKeepOneWidthAndShowWholePaths_data()
{
    addLanguageRows();
}

// Records the window width on the General page, then shows each page in turn through lbNastaveni.
// Each page must keep that same width and show the stacked page of the same index, so switching
// pages never resizes the window and the list always matches the pages.
void TestAppWindowsFit::settingsKeepOneWidthAndShowWholePaths()
{
    QFETCH(QString, language);
    useLanguage(language);
    openDatabase();
    useUsersFolders();
    TfmNastaveni window;
    window.setPage(TfmNastaveni::General);
    window.show();
    settle();
    const int width = window.width();
    auto* pages = window.findChild<QListWidget*>(QStringLiteral("lbNastaveni"));
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentRow(page);
        settle();
        QCOMPARE(window.width(), width);
        QCOMPARE(window.findChild<QStackedWidget*>(QStringLiteral("PageControl1"))->currentIndex(), page);
    }
    // The directories page holds the three path fields that useUsersFolders filled.
    pages->setCurrentRow(TfmNastaveni::Directories);
    settle();
    for (const char* name : {"ledExportCesta", "ledDBCesta", "ledBkpCesta"}) {
        const auto* field = window.findChild<QLineEdit*>(QLatin1String(name));
        // The room is the field's contents rectangle minus its text margins, which is the width
        // the text itself can use.
        const QRect room = field->contentsRect().marginsRemoved(field->textMargins());
        // A line edit keeps a couple of pixels each side of its text.
        const int needs = field->fontMetrics().horizontalAdvance(field->text()) + 4;
        QVERIFY2(needs <= room.width(), qPrintable(QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                                                       .arg(QLatin1String(name), field->text())
                                                       .arg(needs)
                                                       .arg(room.width())));
    }
}

void TestAppWindowsFit::firstMainWindowShowsItsToolBars_data()
{
    addLanguageRows();
}

// Requires the whole frame of the first main window to lie inside the screen's available area.
// Each control bar must be visible with no overflow button showing, and the bars and the menu bar
// must fit in one row of 1280 px.
void TestAppWindowsFit::firstMainWindowShowsItsToolBars()
{
    QFETCH(QString, language);
    useLanguage(language);
    std::unique_ptr<TfmMain> window = openFirstMainWindow();
    QVERIFY(window);
    const QRect available = window->screen()->availableGeometry();
    QVERIFY2(available.contains(window->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                            .arg(window->frameGeometry().x())
                            .arg(window->frameGeometry().y())
                            .arg(window->frameGeometry().width())
                            .arg(window->frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height())));
    QList<WindowPlacement::Band> bands;
    QList<int> widths;
    for (QToolBar* bar : window->controlBarItems()) {
        QVERIFY(bar->isVisible());
        // Shown only when a bar's buttons do not all fit. Passing requires it to be absent or
        // hidden.
        const auto* overflow = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY2(!overflow || !overflow->isVisible(), qPrintable(bar->objectName()));
        // One visible band per bar, indexed in bar order, with the bar's size hint as its width.
        bands.append({int(bands.size()), true, 0, 0});
        widths << bar->sizeHint().width();
    }
    // On a screen 1280 pixels wide every bar and the whole menu bar have room in one row.
    QCOMPARE(WindowPlacement::BandRows(WindowPlacement::FlowBands(bands, widths, 1280, 0)).size(), 1);
    QVERIFY(window->menuBar()->sizeHint().width() <= 1280);
}

void TestAppWindowsFit::barsOfAFirstStartFlowIntoRows_data()
{
    // Each row gives bar widths, the indexes of hidden bars, the row width, the spacing, and the
    // expected rows as lists of bar indexes.
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<int>("rowWidth");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QList<QList<int>>>("rows");
    using Rows = QList<QList<int>>;
    QTest::newRow("all in one row") << QList<int>{100, 100, 100} << QList<int>{} << 300 << 0
                                    << Rows{{0, 1, 2}};
    // 200 fits, but 200+150=350 is over 300, so 150 starts a second row, where 150+100=250 still
    // fits.
    QTest::newRow("a row as full as it goes")
        << QList<int>{200, 150, 100} << QList<int>{} << 300 << 0 << Rows{{0}, {1, 2}};
    // 500 is wider than the 300 px row, so that bar takes a row of its own, and 100 cannot join
    // it.
    QTest::newRow("a bar wider than the screen alone")
        << QList<int>{100, 500, 100} << QList<int>{} << 300 << 0 << Rows{{0}, {1}, {2}};
    // Bar 1 is hidden and still listed in its row, while the visible bars sum to 200+100=300,
    // which fits exactly.
    QTest::newRow("a hidden bar takes no room")
        << QList<int>{200, 200, 100} << QList<int>{1} << 300 << 0 << Rows{{0, 1, 2}};
    // 100+6+100=206 is over 205 by one pixel, so the spacing alone pushes the second bar into a
    // new row.
    QTest::newRow("spacing counts") << QList<int>{100, 100} << QList<int>{} << 205 << 6 << Rows{{0}, {1}};
}

void TestAppWindowsFit::barsOfAFirstStartFlowIntoRows()
{
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, hidden);
    QFETCH(int, rowWidth);
    QFETCH(int, spacing);
    QList<WindowPlacement::Band> bands;
    for (int i = 0; i < widths.size(); ++i)
        bands.append({i, !hidden.contains(i), 0, 0});
    // QTEST compares the rows from BandRows with the row's "rows" column.
    QTEST(WindowPlacement::BandRows(WindowPlacement::FlowBands(bands, widths, rowWidth, spacing)), "rows");
}

// Runs every test slot of TestAppWindowsFit under a Qt application object.
QTEST_MAIN(TestAppWindowsFit)
#include "test_app_windows_fit.moc"
