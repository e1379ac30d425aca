// The pictures of the program's windows: each button and menu item shows the picture of what it
// does (a delete button a waste bin, never the tick of OK or the sign of Cancel), and every
// picture a window or a command shows is one of the shipped theme's, never the drawn stand-in.

#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>
#include <QtTest>

#include "FakeMainWindow.h"
#include "FirstMainWindow.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "ThemeIcons.h"
#include "app/CommandRegistration.h"
#include "app/TfmHledatDB.h"
#include "app/TfmHledatNastaveni.h"
#include "app/TfmMain.h"
#include "app/TfmNastaveni.h"
#include "app/TfmNeniDB.h"
#include "app/TfmZaloha.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/Ini.h"
#include "finance/TfmKategorie.h"
#include "finance/TfmNaEuro.h"
#include "finance/TfmVydaje.h"
#include "finance/TfmVydajeEdit.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "maintenance/TfmOprLekEdit.h"
#include "maintenance/TfmPneu.h"
#include "maintenance/TfmPoznamky.h"
#include "maintenance/TfmUdrzba.h"
#include "maintenance/TfmVymenaTacho.h"
#include "office/TfmFirmyEdit.h"
#include "office/TfmKancelar.h"
#include "office/TfmKatgPozice.h"
#include "office/TfmKontaktyEdit.h"
#include "office/TfmRidiciEdit.h"
#include "office/TfmSkupinyRO.h"
#include "refuelling/TfmBody.h"
#include "refuelling/TfmFiltrHlavni.h"
#include "refuelling/TfmImportCSV.h"
#include "refuelling/TfmPaliva.h"
#include "refuelling/TfmPumpy.h"
#include "refuelling/TfmTankovani.h"
#include "refuelling/TfmVozidla.h"
#include "statistics/TfmStatistiky.h"
#include "store/Database.h"
#include "trips/TfmDokladyJizdy.h"
#include "trips/TfmFiltrJizdy.h"
#include "trips/TfmJizdy.h"
#include "trips/TfmJizdyEdit.h"
#include "trips/TfmNaklady.h"

namespace
{

// What each kind of button shows.
const QString kDelete = QStringLiteral("edit-delete");
// The names compared against QIcon::name(), which holds a name only for icons made from the theme
// by name.
const QString kOk = QStringLiteral("dialog-ok");
const QString kCancel = QStringLiteral("dialog-cancel");

// Runs three rounds of queued events so that work posted while a window is shown, and events
// posted while that work is handled, are done before the test reads any icon.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The picture of the button or menu item of that object name in `window`; null when it has none.
QIcon iconOf(QWidget* window, const QString& name)
{
    // Buttons are searched before actions, so a button and an action with the same object name
    // yield the button's icon; both searches look through all descendants, not only direct
    // children.
    if (auto* button = window->findChild<QAbstractButton*>(name))
        return button->icon();
    if (auto* action = window->findChild<QAction*>(name))
        return action->icon();
    return QIcon();
}

// Kept apart from iconOf so a test can fail on a missing control, naming it, instead of on a null
// icon that looks the same as a control without a picture.
bool hasControl(QWidget* window, const QString& name)
{
    return window->findChild<QAbstractButton*>(name) || window->findChild<QAction*>(name);
}

} // namespace

// Each test function opens windows through a name-keyed table of openers; the members below hold
// one temporary home, environment, scripted dialogs, desktop recorder, database and FakeMainWindow
// per test run, made in init and torn down in cleanup.
class TestWindowIcons : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonsShowWhatTheyDo_data();
    void buttonsShowWhatTheyDo();
    void everyPictureOfAWindowIsTheThemes_data();
    void everyPictureOfAWindowIsTheThemes();
    void everyCommandShowsAThemePicture();
    void deletionQuestionAnswersWithDelete();

private:
    using Opener = std::function<std::unique_ptr<QWidget>(TestWindowIcons&)>;
    // Built once and kept; buttonsShowWhatTheyDo and deletionQuestionAnswersWithDelete look
    // windows up in it by name, and everyPictureOfAWindowIsTheThemes_data makes one test row per
    // entry.
    static const QList<QPair<QString, Opener>>& windows();
    // Returns null for a name that is not in the table; callers check this with QVERIFY before
    // using the window.
    std::unique_ptr<QWidget> open(const QString& window);
    // Fills m_db and m_fakeMain, so any opener that calls it must run after init, which resets
    // neither.
    void openDatabase();
    std::unique_ptr<TfmMain> openMainWindow();
    // Makes an opener for a window class that needs nothing but the database and a plain show().
    template <class Window> static Opener shown();

    // Destroyed last in cleanup, so the temporary folder is removed only after the database and
    // everything else that may use files under it are gone.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<FakeMainWindow> m_fakeMain;
};

// QtTest calls this before each test function and before each data row, so every row gets an empty
// home folder and fresh scripted dialogs and desktop recorder.
void TestWindowIcons::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    // The home folder is set before the environment and the objects after it are made.
    UseHomeFolder(m_home->path());
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    // Windows can register commands; clearing here means no registrations are left over from a
    // previous row.
    Commands::clearForTesting();
}

// Tears down in the reverse order of init, after the test has already destroyed its own window,
// which is a local unique_ptr.
void TestWindowIcons::cleanup()
{
    m_fakeMain.reset();
    m_db.reset();
    // m_db is reset and then the main database connection is closed, before the home folder that
    // holds the files goes.
    Database::main().close();
    Commands::clearForTesting();
    m_desktop.reset();
    m_dialogs.reset();
    m_env.reset();
    m_home.reset();
}

// A database with one vehicle and one note, the vehicle chosen in a stand-in main window.
void TestWindowIcons::openDatabase()
{
    // Called once per opened window. Inside open() each test opens a single window, so only one
    // TestDatabase exists at a time.
    m_db = std::make_unique<TestDatabase>();
    // RETURNING id hands back the generated key, so the note and the FakeMainWindow refer to this
    // vehicle whatever the generator's current value is.
    const int vehicle =
        Scalar(m_db->db(),
               "INSERT INTO auta (id, nazev, spz) VALUES (gen_id(gid_auta, 1), 'Test car', '1AB 2345') "
               "RETURNING id")
            .toInt();
    // This single note is the one row that deletionQuestionAnswersWithDelete expects in
    // lvPoznamky.
    Exec(m_db->db(),
         "INSERT INTO poznamky (id, aid, datum, poznamka) VALUES (gen_id(gid_poznamky, 1), ?, ?, 'Tyres')",
         {vehicle, QDate(2026, 1, 5)});
    // Configured as connected, with one vehicle at index 0 whose id is the row inserted above.
    m_fakeMain = std::make_unique<FakeMainWindow>();
    m_fakeMain->connected = true;
    m_fakeMain->vehicles = 1;
    m_fakeMain->vehicleIndex = 0;
    m_fakeMain->vehicleId = vehicle;
    m_fakeMain->vehicleText = QStringLiteral("Test car");
}

std::unique_ptr<TfmMain> TestWindowIcons::openMainWindow()
{
    // Unlike the other openers, this does not call openDatabase; the window is opened with a data
    // path under the temporary home.
    return OpenFirstMainWindow(m_home->path() + QStringLiteral("/data/Vozlog/"));
}

template <class Window> TestWindowIcons::Opener TestWindowIcons::shown()
{
    // The lambda captures nothing. It receives the test object so that it can fill the database
    // before the window is constructed.
    return [](TestWindowIcons& t) -> std::unique_ptr<QWidget> {
        t.openDatabase();
        auto window = std::make_unique<Window>();
        window->show();
        settle();
        return window;
    };
}

// A function-local static, built on the first call and shared by every later call and row.
const QList<QPair<QString, TestWindowIcons::Opener>>& TestWindowIcons::windows()
{
    // Each window as its command shows it; another window is one more row.
    static const QList<QPair<QString, Opener>> list{
        {"TfmMain", [](TestWindowIcons& t) -> std::unique_ptr<QWidget> { return t.openMainWindow(); }},
        {"TfmVozidla", shown<TfmVozidla>()},
        {"TfmHledatDB", shown<TfmHledatDB>()},
        {"TfmHledatNastaveni", shown<TfmHledatNastaveni>()},
        {"TfmNastaveni", shown<TfmNastaveni>()},
        {"TfmFiltrHlavni", shown<TfmFiltrHlavni>()},
        {"TfmPumpy", shown<TfmPumpy>()},
        {"TfmKategorie",
         [](TestWindowIcons& t) -> std::unique_ptr<QWidget> {
             t.openDatabase();
             auto window = std::make_unique<TfmKategorie>();
             // The label's text is set before show(), so that anything the window does when it is
             // shown sees this text; findChild returns null if the label is missing.
             window->findChild<QLabel*>(QStringLiteral("Label1"))->setText(QStringLiteral("vydaje"));
             window->show();
             settle();
             return window;
         }},
        {"TfmKatgPozice",
         [](TestWindowIcons& t) -> std::unique_ptr<QWidget> {
             t.openDatabase();
             auto window = std::make_unique<TfmKatgPozice>();
             window->findChild<QLabel*>(QStringLiteral("lblCo"))->setText(QStringLiteral("pozice"));
             window->show();
             settle();
             return window;
         }},
        {"TfmKancelar", shown<TfmKancelar>()},
        {"TfmVydajeEdit",
         [](TestWindowIcons& t) -> std::unique_ptr<QWidget> {
             t.openDatabase();
             auto window = std::make_unique<TfmVydajeEdit>();
             // The editor is prepared with the FakeMainWindow's vehicle id; the two other
             // arguments are left empty.
             window->prepareNew(t.m_fakeMain->vehicleId, {}, {});
             window->show();
             settle();
             return window;
         }},
        {"TfmUdrzba", shown<TfmUdrzba>()},
        {"TfmPneu", shown<TfmPneu>()},
        {"TfmVymenaTacho", shown<TfmVymenaTacho>()},
        {"TfmPoznamky", shown<TfmPoznamky>()},
        {"TfmJizdy", shown<Trips::TfmJizdy>()},
        {"TfmJizdyEdit", shown<TfmJizdyEdit>()},
        {"TfmNaklady",
         [](TestWindowIcons& t) -> std::unique_ptr<QWidget> {
             t.openDatabase();
             auto window = std::make_unique<Trips::TfmNaklady>();
             // FormShow is called explicitly before show().
             window->FormShow();
             window->show();
             settle();
             return window;
         }},
        {"TfmDokladyJizdy", shown<Trips::TfmDokladyJizdy>()},
        {"TfmFiltrJizdy", shown<Trips::TfmFiltrJizdy>()},
        {"TfmVydaje", shown<TfmVydaje>()},
        {"TfmNaEuro", shown<TfmNaEuro>()},
        {"TfmStatistiky", shown<TfmStatistiky>()},
        {"TfmZaloha", shown<TfmZaloha>()},
        {"TfmNeniDB", shown<TfmNeniDB>()},
        {"TfmSkupinyRO", shown<TfmSkupinyRO>()},
        {"TfmRidiciEdit", shown<TfmRidiciEdit>()},
        {"TfmKontaktyEdit", shown<TfmKontaktyEdit>()},
        {"TfmFirmyEdit", shown<TfmFirmyEdit>()},
        {"TfmBody", shown<TfmBody>()},
        {"TfmPaliva", shown<TfmPaliva>()},
        {"TfmImportCSV", shown<TfmImportCSV>()},
        {"TfmTankovani", shown<TfmTankovani>()},
        {"TfmOprLekEdit", shown<TfmOprLekEdit>()},
    };
    return list;
}

std::unique_ptr<QWidget> TestWindowIcons::open(const QString& window)
{
    // The first entry with the given name wins; names are compared exactly, including case.
    for (const auto& [name, opener] : windows())
        if (name == window)
            return opener(*this);
    return nullptr;
}

void TestWindowIcons::buttonsShowWhatTheyDo_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("icon");
    // Each row is named "window.control", for example "TfmVozidla.btSmazat", so a failure names
    // both.
    const auto row = [](const char* window, const char* control, const QString& icon) {
        QTest::addRow("%s.%s", window, control)
            << QString::fromLatin1(window) << QString::fromLatin1(control) << icon;
    };
    // Delete buttons, whichever window they are in.
    row("TfmVozidla", "btSmazat", kDelete);
    row("TfmHledatDB", "btSmazat", kDelete);
    row("TfmHledatNastaveni", "btSmazat", kDelete);
    row("TfmKategorie", "btSmazat", kDelete);
    row("TfmKatgPozice", "btSmazat", kDelete);
    row("TfmPumpy", "btSmazat", kDelete);
    row("TfmPneu", "btSmazat", kDelete);
    row("TfmVymenaTacho", "btSmazat", kDelete);
    row("TfmPoznamky", "btSmazat", kDelete);
    row("TfmUdrzba", "btSmazat", kDelete);
    row("TfmKancelar", "btSmazat", kDelete);
    row("TfmNastaveni", "btSmazatPosledniTextyTankovani", kDelete);
    // A menu command, not a button; iconOf finds it as a QAction.
    row("TfmMain", "mmSmazatZaznam", kDelete);
    // Removing an attached document.
    row("TfmVozidla", "btSmazat1", kDelete);
    row("TfmVozidla", "btSmazat3", kDelete);
    row("TfmVydajeEdit", "btSmazat1", kDelete);
    // OK, done and cancel keep their own pictures.
    row("TfmNastaveni", "btOk", kOk);
    row("TfmFiltrHlavni", "btOk", kOk);
    row("TfmUdrzba", "btSplneno", kOk);
    row("TfmNastaveni", "btStorno", kCancel);
    row("TfmFiltrHlavni", "btStorno", kCancel);
    row("TfmVydajeEdit", "btStorno", kCancel);
    row("TfmFiltrHlavni", "BitBtn2", kCancel); // clears the driver
    // The maintenance window's pages, each its own.
    row("TfmUdrzba", "btUdrzba", QStringLiteral("view-task"));
    row("TfmUdrzba", "btProhlidky", QStringLiteral("document-preview"));
    row("TfmUdrzba", "btOpravy", QStringLiteral("tools"));
    row("TfmUdrzba", "btLekarnicka", QStringLiteral("cross-shape"));
    // Buttons that drop a menu down show the arrow.
    row("TfmUdrzba", "btSablony", QStringLiteral("arrow-down"));
    row("TfmJizdyEdit", "btVyletInfo", QStringLiteral("arrow-down"));
    row("TfmJizdy", "HTML1", QStringLiteral("text-html"));
    row("TfmVydaje", "HTML1", QStringLiteral("text-html"));
    row("TfmStatistiky", "HTML1", QStringLiteral("text-html"));
    // The trip editor's quick times: a clock for a time of day, a stopwatch for the duration.
    row("TfmJizdyEdit", "btCasOdjezdu", QStringLiteral("clock"));
    row("TfmJizdyEdit", "btCasPrijezdu", QStringLiteral("clock"));
    row("TfmJizdyEdit", "btTrvaniCesty", QStringLiteral("chronometer"));
    // The reserve is computed.
    row("TfmVozidla", "BitBtn1", QStringLiteral("accessories-calculator"));
    // New trip beside new expenditure and income, drivers beside contacts and companies.
    row("TfmMain", "mmNovaJizda", QStringLiteral("map-flat"));
    row("TfmMain", "pmNovaJizda", QStringLiteral("map-flat"));
    row("TfmMain", "mmRidici", QStringLiteral("user-identity"));
    row("TfmKancelar", "btRidici", QStringLiteral("user-identity"));
    row("TfmKancelar", "btKontakty", QStringLiteral("view-pim-contacts"));
}

// Checks three things in turn: the control exists, its icon was loaded from the theme by the
// expected name, and NotAThemePicture finds nothing wrong with it.
void TestWindowIcons::buttonsShowWhatTheyDo()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, icon);
    const std::unique_ptr<QWidget> opened = open(window);
    QVERIFY(opened);
    // The control's name is the failure message.
    QVERIFY2(hasControl(opened.get(), control), qPrintable(control));
    const QIcon shown = iconOf(opened.get(), control);
    QCOMPARE(shown.name(), icon);
    // An empty string means no problem was found; any other text describes the problem and is
    // printed.
    const QString problem = NotAThemePicture(shown);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestWindowIcons::everyPictureOfAWindowIsTheThemes_data()
{
    QTest::addColumn<QString>("window");
    // One row per table entry, named after the window, so a window added to the table is checked
    // here automatically.
    for (const auto& [name, opener] : windows())
        QTest::newRow(qPrintable(name)) << name;
}

void TestWindowIcons::everyPictureOfAWindowIsTheThemes()
{
    QFETCH(QString, window);
    const std::unique_ptr<QWidget> opened = open(window);
    QVERIFY(opened);
    QStringList problems;
    int pictures = 0;
    // Null icons are skipped and not counted, so only the pictures actually shown are judged.
    const auto check = [&](const QString& name, const QIcon& icon) {
        if (icon.isNull())
            return;
        ++pictures;
        const QString problem = NotAThemePicture(icon);
        if (!problem.isEmpty())
            problems << name + QStringLiteral(": ") + problem;
    };
    for (QAbstractButton* button : opened->findChildren<QAbstractButton*>())
        if (!button->objectName().startsWith(QLatin1String("qt_"))) // Qt's own, drawn by the style
            check(button->objectName(), button->icon());
    for (QAction* action : opened->findChildren<QAction*>())
        check(action->objectName().isEmpty() ? action->text() : action->objectName(), action->icon());
    // Guards against a pass with nothing checked, for example if the window built no controls.
    QVERIFY(pictures > 0);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestWindowIcons::everyCommandShowsAThemePicture()
{
    // init has cleared the registry, so only what RegisterCommands adds is walked here.
    RegisterCommands();
    QStringList problems;
    for (const QString& name : Commands::registeredNames()) {
        const int image = Commands::registered(name).icon;
        // A negative image number means the command has no picture, so it is skipped.
        if (image < 0)
            continue;
        const QString problem = NotAThemePicture(AppIcon(image));
        if (!problem.isEmpty())
            problems << QStringLiteral("%1 (image %2): %3").arg(name).arg(image).arg(problem);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestWindowIcons::deletionQuestionAnswersWithDelete()
{
    // The question before a deletion: Yes deletes, so it shows what a delete button shows.
    const std::unique_ptr<QWidget> notes = open(QStringLiteral("TfmPoznamky"));
    // findChild returns null if the list is renamed, and the next line would then crash rather
    // than fail.
    auto* list = notes->findChild<QTreeWidget*>(QStringLiteral("lvPoznamky"));
    // The one note inserted by openDatabase; it is selected so that btSmazat has something to act
    // on.
    QCOMPARE(list->topLevelItemCount(), 1);
    list->setCurrentItem(list->topLevelItem(0));
    QString yes;
    QString no;
    // The scripted answer runs while the question is open. It records the icon names of btAno and
    // btNe and answers ResultNo, so nothing is deleted.
    m_dialogs->answer([&](QDialog* dialog) {
        yes = dialog->findChild<QAbstractButton*>(QStringLiteral("btAno"))->icon().name();
        no = dialog->findChild<QAbstractButton*>(QStringLiteral("btNe"))->icon().name();
        return int(ResultNo);
    });
    // The click asks the question synchronously, so yes and no are already filled when the
    // comparisons below run.
    notes->findChild<QAbstractButton*>(QStringLiteral("btSmazat"))->click();
    QCOMPARE(yes, kDelete);
    QCOMPARE(no, kCancel);
    // Still one item, which shows the ResultNo answer was obeyed and the note was not deleted.
    QCOMPARE(list->topLevelItemCount(), 1);
}

// QTEST_MAIN gives a full GUI application, which the windows need; the placement test runs without
// one.
QTEST_MAIN(TestWindowIcons)
#include "test_window_icons.moc"
