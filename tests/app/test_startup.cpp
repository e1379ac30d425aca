// The main window's creation, first showing and destruction, driven as the program runs them
// but without an event loop: a first start in an empty data folder, a second start on saved
// settings, the no-database choices and settings or files that are not as they should be.

#include <memory>
#include <optional>

#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "TestDatabase.h"
#include "TestServer.h"
#include "TestSupport.h"
#include "UnwritableSettings.h"
#include "app/CommandRegistration.h"
#include "app/EntrySequence.h"
#include "app/NoDatabaseStartup.h"
#include "app/ProgramEnd.h"
#include "app/SearchIndexStart.h"
#include "app/TfmMain.h"
#include "app/TfmSplash.h"
#include "app/VisualStyle.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/CryptAid.h"
#include "core/FirstShowSteps.h"
#include "core/Ini.h"
#include "core/Leftovers.h"
#include "core/LongOperation.h"
#include "core/QtTranslations.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "gui/ColumnLayout.h"
#include "gui/DesktopPrograms.h"
#include "gui/DocumentSlotControls.h"
#include "gui/MainWindowApi.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramPhase.h"
#include "maintenance/MaintenanceCommands.h"
#include "refuelling/MainList.h"
#include "refuelling/MainListView.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/VehicleLogState.h"
#include "store/Backup.h"
#include "store/Connection.h"
#include "store/Database.h"
#include "store/DatabaseCreation.h"
#include "store/LocalDatabase.h"
#include "store/SearchIndexes.h"
#include "trips/TripBookCommands.h"

namespace
{

// Works the language choice: picks the file and presses Continue.
std::function<int(QDialog*)> chooseLanguage(const QString& file)
{
    return [file](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>("FileListBox1");
        if (!list) // another window than the one expected
            return int(QDialog::Rejected);
        const auto items = list->findItems(file, Qt::MatchExactly);
        if (!items.isEmpty())
            list->setCurrentItem(items.first());
        dialog->findChild<QPushButton*>("btPokracovat")->click();
        return int(QDialog::Accepted);
    };
}

// Presses one of the no-database window's buttons.
std::function<int(QDialog*)> press(const QString& button)
{
    return [button](QDialog* dialog) {
        auto* pressed = dialog->findChild<QToolButton*>(button);
        if (!pressed) // another window than the one expected
            return int(QDialog::Rejected);
        pressed->click();
        return int(QDialog::Accepted);
    };
}

QStringList classesShown(const ScriptedDialogs& dialogs)
{
    QStringList out;
    for (const ShownDialog& d : dialogs.shown)
        out << d.className;
    return out;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The width the main list designs for a column, as a fresh list makes it.
int designedMainListWidth(int column)
{
    Refuelling::VehicleLogState log;
    Refuelling::MainListView list(log);
    list.VytvorSloupceVST();
    return list.header()->sectionSize(column);
}

// Sets a flag as the window gets its first paint.
class FirstPaintSeen : public QObject
{
public:
    FirstPaintSeen(QWidget* window, bool* painted) : m_painted(painted) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            *m_painted = true;
        return false;
    }

private:
    bool* m_painted;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStartCreatesDatabase();
    void leavingAtNoDatabaseWindow_data();
    void leavingAtNoDatabaseWindow();
    void firstStartSpeaksTheChosenLanguage();
    void secondStartRestoresLayout();
    void firstShowingRunsItsStepsInOrder();
    void captionsFollowTheLanguageThroughTheInterface();
    void savedVehicle_data();
    void savedVehicle();
    void vehicleComboKeepsItsVehicle();
    void listShowsTheChosenVehicleAfterStart_data();
    void listShowsTheChosenVehicleAfterStart();
    void storedPlacement_data();
    void storedPlacement();
    void remoteWithoutLocationFallsBack();
    void useDatabaseInAnotherFolder();
    void useFileThatIsNoDatabase_data();
    void useFileThatIsNoDatabase();
    void useRefusedThenLeave();
    void takeOverDatabase();
    void takeOverRefusesNonDatabase();
    void unknownLanguageEndsCleanly();
    void dataFolderCannotBeCreated();
    void databaseFileCannotBeOpened();
    void databaseTheUserMayNotRead();
    void serverDatabaseTheUserMayNotRead_data();
    void serverDatabaseTheUserMayNotRead();
    void statusBarAndBusyNotice();
    void documentCopiesLastAsLongAsTheProgram();
    void leftoversGoAtStart_data();
    void leftoversGoAtStart();
    void leftoverBackupStateEndsAtStart_data();
    void leftoverBackupStateEndsAtStart();
    void languageChoiceThatCannotBeSaved();
    void automaticSettingsSavesToldOnce_data();
    void automaticSettingsSavesToldOnce();
    void bringToFrontRestoresMinimised();
    void unknownStyleFallsBack();
    void closingDuringLongWorkStopsItFirst();
    void searchIndexesBuiltAfterTheFirstPaint();
    void desktopAskedOnlyAfterTheFirstPaint();

private:
    QString dataFolder() const { return m_home->path() + "/data/Vozlog/"; }
    QString iniPath() const { return dataFolder() + "vozlog.ini"; }
    // A database with two vehicles at path; returns the vehicles' ids.
    QStringList prepareDatabase(const QString& path);
    // A later start: the database where the program looks for it and English chosen, with more
    // settings; returns the vehicles' ids.
    QStringList prepareSecondStart(const QList<std::tuple<QString, QString, QString>>& values = {});
    void writeSettings(const QList<std::tuple<QString, QString, QString>>& values);
    // A file where the program looks for a database that is none.
    static void writeNoDatabase(const QString& path);
    // The answers of a first start that chooses English and "use a database file" at `file`.
    void answerUseDatabaseIn(const QString& file);

    QString templatePath() const { return m_template->filePath("template.fdb"); }

    std::unique_ptr<QTemporaryDir> m_template;
    QStringList m_templateIds;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
};

void TestStartup::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    UseHomeFolder(m_home->path());
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
}

void TestStartup::cleanup()
{
    Database::main().close();
    m_desktop.reset();
    m_dialogs.reset();
    m_env.reset();
    m_home.reset();
}

void TestStartup::initTestCase()
{
    // One database with two vehicles, copied wherever a test needs one.
    TestEnvironment env;
    m_template = std::make_unique<QTemporaryDir>();
    InstallNewDatabase(templatePath());
    Database fixture("fixture");
    fixture.open(ParamsFor(templatePath()));
    {
        Transaction transaction(fixture);
        for (const char* name : {"Octavia", "Berlingo"})
            m_templateIds
                << Scalar(fixture,
                          "INSERT INTO auta (id, nazev, spz) VALUES (gen_id(gid_auta, 1), ?, ?) RETURNING id",
                          {QString::fromLatin1(name), QStringLiteral("1A2 3456")})
                       .toString();
        transaction.commit();
    }
    fixture.close();
}

QStringList TestStartup::prepareDatabase(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFile::copy(templatePath(), path))
        qFatal("Cannot copy the test database to %s", qPrintable(path));
    return m_templateIds;
}

QStringList TestStartup::prepareSecondStart(const QList<std::tuple<QString, QString, QString>>& values)
{
    const QStringList ids = prepareDatabase(dataFolder() + "vozlog.fdb");
    writeSettings(QList<std::tuple<QString, QString, QString>>{{"lokalizace", "jazyk", "english"}} + values);
    return ids;
}

void TestStartup::writeSettings(const QList<std::tuple<QString, QString, QString>>& values)
{
    QDir().mkpath(dataFolder());
    Ini ini(iniPath());
    for (const auto& [section, key, value] : values)
        QVERIFY(ini.WriteString(section, key, value));
}

void TestStartup::writeNoDatabase(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile garbage(path);
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
}

void TestStartup::answerUseDatabaseIn(const QString& file)
{
    m_dialogs->answer(chooseLanguage("english.lng"));
    m_dialogs->answer(chooseLanguage("english.lng"));
    m_dialogs->answer(press("btPouzitDB"));
    m_desktop->openFileAnswers << file;
}

void TestStartup::firstStartCreatesDatabase()
{
    m_dialogs->answer(chooseLanguage("czech.lng"));
    m_dialogs->answer(chooseLanguage("english.lng"));
    m_dialogs->answer(press("btNovaDB"));
    int odometerWidth = 0;
    {
        TfmMain window;
        QVERIFY(window.FormCreate({"vozlog"}));
        QCOMPARE(classesShown(*m_dialogs), (QStringList{"TfmVyberJazyka", "TfmVyberJazyka", "TfmNeniDB"}));
        // Asked before the no-database window: the second choice is the one in force.
        QCOMPARE(LanguageInForce(), QString("english"));
        QCOMPARE(DatabaseCharsetInForce(), QString("UTF8"));
        for (const char* folder : {"", "export", "backup"})
            QVERIFY2(QFileInfo(dataFolder() + folder).isDir(), folder);
        QVERIFY(QFileInfo::exists(dataFolder() + "vozlog.fdb"));
        QVERIFY(Database::main().isOpen());
        // Created in this run: no version check yet, so it stays at 2.10.
        QCOMPARE(Scalar(Database::main(), "SELECT verze_db_2 FROM verinfo").toInt(), 10);
        QVERIFY(window.noDatabaseChoice().isEmpty());

        window.show();
        QCOMPARE(window.windowTitle(), QString("Vozlog ") + VersionText());
        QVERIFY(window.menuBar()->findChild<QMenu*>() != nullptr);
        QCOMPARE(window.findChild<QComboBox*>("cboMesic")->itemText(0), Preloz("Other", "All_Vsechny"));
        QCOMPARE(window.findChild<QComboBox*>("cboAuto")->count(), 0);
        QCOMPARE(window.findChild<QTreeView*>("VSTS")->header()->count(), 9);
        QVERIFY(!ProgramPhase::starting());
        odometerWidth = designedMainListWidth(0);
    }
    QVERIFY(!Database::main().isOpen());
    const Ini saved(iniPath());
    QCOMPARE(saved.ReadString("lokalizace", "jazyk"), QString("english"));
    QCOMPARE(saved.ReadInteger("SloupceTankovani", "PocetSloupcu", -1), 9);
    // Columns without a stored width keep their designed widths, and so they are stored.
    QCOMPARE(saved.ReadInteger("SloupceTankovani", "SirkaSloupec0", -1), odometerWidth);
    QVERIFY(saved.ValueExists("panely", "panel6Visible"));
    QCOMPARE(saved.ReadString("okno", "stav"), QString("normal"));
    QVERIFY(!saved.ValueExists("vozidla", "ZvoleneVozidlo")); // no vehicle selected
}

void TestStartup::leavingAtNoDatabaseWindow_data()
{
    QTest::addColumn<QString>("button"); // empty: the window is closed with Esc
    QTest::newRow("konec") << "btKonec";
    QTest::newRow("closed") << "";
}

void TestStartup::leavingAtNoDatabaseWindow()
{
    QFETCH(QString, button);
    m_dialogs->answer(chooseLanguage("english.lng"));
    m_dialogs->answer(chooseLanguage("english.lng"));
    if (!button.isEmpty())
        m_dialogs->answer(press(button));
    {
        TfmMain window;
        QVERIFY(!window.FormCreate({"vozlog"}));
        QVERIFY(window.programEnded());
        QCOMPARE(window.exitCode(), 0);
        QCOMPARE(window.noDatabaseChoice(), QString("konec"));
        QVERIFY(!Database::main().isOpen());
    }
    QVERIFY(!QFileInfo::exists(dataFolder() + "vozlog.fdb"));
    const Ini saved(iniPath());
    QCOMPARE(saved.ReadSections(), QStringList{"lokalizace"}); // only the language choice
}

void TestStartup::firstStartSpeaksTheChosenLanguage()
{
    // The splash window was made, and Qt's texts put in force, before a language was chosen.
    const auto englishQt = qScopeGuard([] { InstallQtTranslations(QStringLiteral("en")); });
    TfmSplash splash;
    splash.showStatus("CreatingForms");
    splash.show();
    QCOMPARE(splash.status(), Preloz("Splash", "CreatingForms", "english"));
    auto* notice = splash.findChild<QLabel*>("Label2");
    QCOMPARE(notice->text(), Preloz("Splash", "Notice", "english"));

    // Seen while the no-database window, the first to follow the choice, is up.
    QString status, noticeText, lookIn, folder;
    m_dialogs->answer(chooseLanguage("czech.lng"));
    m_dialogs->answer(chooseLanguage("czech.lng"));
    m_dialogs->answer([&](QDialog* dialog) {
        status = splash.status();
        noticeText = notice->text();
        // What the file dialogs of that window show: their own texts and the Type column's name
        // of a folder (a text Qt 6 keeps apart from the file dialog's).
        lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
        folder = QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms");
        return press("btKonec")(dialog);
    });
    {
        TfmMain window;
        QVERIFY(!window.FormCreate({"vozlog"}));
    }
    QCOMPARE(classesShown(*m_dialogs), (QStringList{"TfmVyberJazyka", "TfmVyberJazyka", "TfmNeniDB"}));
    QCOMPARE(status, Preloz("Splash", "CreatingForms", "czech"));
    QCOMPARE(noticeText, Preloz("Splash", "Notice", "czech"));
    QCOMPARE(lookIn, QString("Hledat v:"));
    QCOMPARE(folder, QString("Složka"));
}

void TestStartup::secondStartRestoresLayout()
{
    prepareSecondStart({{"okno", "stav", "normal"},
                        {"okno", "left", "40"},
                        {"okno", "top", "30"},
                        {"okno", "width", "700"},
                        {"okno", "height", "540"},
                        {"SloupceTankovani", "PocetSloupcu", "9"},
                        {"SloupceTankovani", "PoziceSloupec0", "1"},
                        {"SloupceTankovani", "PoziceSloupec1", "0"},
                        {"SloupceTankovani", "SirkaSloupec0", "111"},
                        {"SloupceTankovani", "SirkaSloupec7", "222"},
                        {"SloupceTankovani", "SirkaSloupec2", "-5"},
                        {"SloupceTankovani", "SirkaSloupec3", "2"},
                        {"SloupceTankovani", "ViditelnostSloupec7", "0"},
                        {"panely", "panel0Top", "26"},
                        {"panely", "panel1Top", "26"},
                        {"panely", "panel1Left", "200"},
                        {"panely", "panel2Visible", "0"},
                        {"panely", "panel5Left", "300"}});
    {
        TfmMain window;
        QVERIFY(window.FormCreate({"vozlog"}));
        QVERIFY(m_dialogs->shown.isEmpty());
        window.show();
        QCOMPARE(window.geometry().size(), QSize(700, 540));
        QCOMPARE(window.pos(), QPoint(40, 30));

        const QHeaderView* header = window.findChild<QTreeView*>("VSTS")->header();
        QCOMPARE(header->visualIndex(0), 1);
        QCOMPARE(header->visualIndex(1), 0);
        QCOMPARE(header->visualIndex(8), 8);
        QCOMPARE(header->sectionSize(0), 111);
        QCOMPARE(header->sectionSize(1), designedMainListWidth(1));
        // No width hides a column: none at all is the designed one, a tiny one the least restored.
        QCOMPARE(header->sectionSize(2), designedMainListWidth(2));
        QVERIFY(header->sectionSize(3) >= ColumnLayout::kLeastWidth);
        QVERIFY(header->isSectionHidden(7));

        const auto& bars = window.controlBarItems();
        QVERIFY(bars[2]->isHidden());
        QVERIFY(!bars[3]->isHidden());
        // Two rows: the four button bars (panel5 last) above the two vehicle and month combos.
        QVERIFY(window.toolBarBreak(bars[0]));
        QVERIFY(bars[0]->y() > bars[3]->y());
        QVERIFY(bars[1]->x() > bars[0]->x());
        QVERIFY(bars[5]->x() > bars[6]->x());
        QCOMPARE(window.findChild<QComboBox*>("cboAuto")->count(), 2);
    }
    const Ini saved(iniPath());
    QCOMPARE(saved.ReadInteger("okno", "left", -1), 40);
    QCOMPARE(saved.ReadInteger("okno", "width", -1), 700);
    QCOMPARE(saved.ReadInteger("SloupceTankovani", "PoziceSloupec0", -1), 1);
    QCOMPARE(saved.ReadInteger("SloupceTankovani", "SirkaSloupec7", -1), 222); // hidden, width kept
    QVERIFY(!saved.ReadBool("SloupceTankovani", "ViditelnostSloupec7", true));
    QVERIFY(!saved.ReadBool("panely", "panel2Visible", true));
    QVERIFY(saved.ReadInteger("panely", "panel0Top", 0) > saved.ReadInteger("panely", "panel3Top", 0));
    QVERIFY(saved.ReadInteger("panely", "panel5Left", 0) > saved.ReadInteger("panely", "panel6Left", 0));
}

void TestStartup::firstShowingRunsItsStepsInOrder()
{
    // The places of other subsystems, filled as they fill them, around the main window's own.
    prepareSecondStart({{"obecne", "ZalohaDB", "1"},
                        {"SloupceTankovaniRazeni", "SloupecRazeni", "1"},
                        {"SloupceTankovaniRazeni", "ZpusobRazeni", "1"}});
    QStringList ran;
    TfmMain window;
    QVERIFY(window.FormCreate({"vozlog"}));
    // What no subsystem has filled yet is known by name, not passed over unnoticed.
    QCOMPARE(FirstShow::missingSteps(), QStringList{Trips::TripBookStep});
    QCOMPARE(FirstShow::missingVehicleChecks(),
             (QStringList{Refuelling::QuickConsumptionCheck, Maintenance::DueItemsCheck}));

    auto vehicle = [&window] { return window.currentVehicleText(); };
    FirstShow::setVehicleCheck(Maintenance::DueItemsCheck, [&] { ran << "due " + vehicle(); });
    FirstShow::setVehicleCheck(Refuelling::QuickConsumptionCheck, [&] {
        QVERIFY(ProgramPhase::starting());
        ran << "consumption " + vehicle();
    });
    FirstShow::setStep(Trips::TripBookStep, [&] {
        QVERIFY(ProgramPhase::starting());
        ran << "trip book";
    });
    window.show();
    FirstShow::setVehicleCheck(Maintenance::DueItemsCheck, {});
    FirstShow::setVehicleCheck(Refuelling::QuickConsumptionCheck, {});
    FirstShow::setStep(Trips::TripBookStep, {});

    QCOMPARE(ran, (QStringList{"consumption Berlingo", "due Berlingo", "consumption Octavia", "due Octavia",
                               "trip book"}));
    QVERIFY(!ProgramPhase::starting());
    // The walk through the vehicles is no choice: the first stays chosen.
    QCOMPARE(window.currentVehicleText(), QString("Berlingo"));
    QCOMPARE(ListBackups(false).size(), 1); // the start-up backup
    const QHeaderView* header = window.findChild<QTreeView*>("VSTS")->header();
    QCOMPARE(header->sortIndicatorSection(), 1);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(window.findChild<QComboBox*>("cboMesic")->count(), 13);
}

void TestStartup::captionsFollowTheLanguageThroughTheInterface()
{
    // The settings window changes the language and asks the main window for new captions.
    prepareSecondStart();
    TfmMain window;
    QVERIFY(window.FormCreate({"vozlog"}));
    window.show();
    QAction* expenditures = window.mainMenu()->action("mmVydaje");
    QCOMPARE(expenditures->text(), Preloz("MenuTools", "Expenditures", "english"));
    QVERIFY(settings().WriteString("lokalizace", "jazyk", "czech"));
    mainWindow()->NastavJazykExecute();
    QCOMPARE(expenditures->text(), Preloz("MenuTools", "Expenditures", "czech"));
}

void TestStartup::savedVehicle_data()
{
    QTest::addColumn<int>("stored"); // index of the stored vehicle; -1 a deleted one
    QTest::addColumn<bool>("lastUsed");
    QTest::addColumn<int>("selected");
    // Vehicles are listed by name: Berlingo (index 0) before Octavia (index 1).
    QTest::newRow("last used") << 0 << true << 1;
    QTest::newRow("deleted vehicle") << -1 << true << -1;
    QTest::newRow("not asked for") << 0 << false << 0;
}

void TestStartup::savedVehicle()
{
    QFETCH(int, stored);
    QFETCH(bool, lastUsed);
    QFETCH(int, selected);
    prepareSecondStart({{"vozidla", "NaposledyPouziteVozidlo", lastUsed ? "1" : "0"},
                        {"vozidla", "ZvoleneVozidlo", stored < 0 ? "9999" : m_templateIds.at(stored)}});
    QString chosenId;
    {
        TfmMain window;
        QVERIFY(window.FormCreate({"vozlog"}));
        QCOMPARE(window.vehicleCount(), 2);
        window.show();
        QCOMPARE(window.currentVehicleIndex(), selected);
        chosenId = QString::number(window.currentVehicleId());
    }
    const Ini saved(iniPath());
    QCOMPARE(saved.ReadString("vozidla", "ZvoleneVozidlo"), selected < 0 ? QString("9999") : chosenId);
}

void TestStartup::vehicleComboKeepsItsVehicle()
{
    const QStringList ids = prepareSecondStart({{"vozidla", "SPZvSeznamuVozidel", "1"}});
    TfmMain window;
    QVERIFY(window.FormCreate({"vozlog"}));
    window.show();
    auto* combo = window.findChild<QComboBox*>("cboAuto");
    QCOMPARE(combo->itemText(0), QString("Berlingo [1A2 3456]"));
    QCOMPARE(combo->itemText(1), QString("Octavia [1A2 3456]"));
    QSignalSpy changes(window.events(), &MainWindowEvents::currentVehicleChanged);
    window.setCurrentVehicleIndex(1);
    const int chosen = window.currentVehicleId();
    // The windows that follow the vehicle hear of the choice, with the chosen vehicle's id.
    QVERIFY(chosen > 0);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().first().toInt(), chosen);
    {
        Transaction transaction(Database::main());
        for (const QString& name :
             {QStringLiteral("Zkouška"), QStringLiteral("Škoda"), QStringLiteral("Arosa")})
            Exec(Database::main(), "INSERT INTO auta (id, nazev, spz) VALUES (gen_id(gid_auta, 1), ?, '-')",
                 {name});
        transaction.commit();
    }
    // Names in the order of the language in use, not of their bytes (which put "Zkouška" before
    // "Škoda").
    const QLocale before;
    const auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    window.NactiVozidlaExecute();
    QStringList names;
    for (int i = 0; i < combo->count(); ++i)
        names << combo->itemText(i);
    QCOMPARE(names, (QStringList{"Arosa [-]", "Berlingo [1A2 3456]", "Octavia [1A2 3456]", "Škoda [-]",
                                 "Zkouška [-]"}));
    QCOMPARE(window.currentVehicleId(), chosen);
    QCOMPARE(combo->currentText(), QString("Octavia [1A2 3456]"));
    QCOMPARE(changes.size(), 1); // the reload kept the vehicle: nothing changed
}

void TestStartup::listShowsTheChosenVehicleAfterStart_data()
{
    QTest::addColumn<bool>("lastUsed");     // [vozidla] NaposledyPouziteVozidlo
    QTest::addColumn<bool>("dueCheck");     // [vozidla] UpozornitPriStartu
    QTest::addColumn<bool>("storedExists"); // [vozidla] ZvoleneVozidlo names an existing vehicle
    QTest::addColumn<int>("selected");      // -1: none
    // By name: Berlingo (0, one refuelling), Fabia (1, two, the remembered one), Octavia (2, three).
    QTest::newRow("remembered, due check") << true << true << true << 1;
    QTest::newRow("remembered, no due check") << true << false << true << 1;
    QTest::newRow("not remembered, due check walks all, the first stays") << false << true << true << 0;
    QTest::newRow("not remembered, no due check") << false << false << true << 0;
    QTest::newRow("remembered vehicle deleted") << true << true << false << -1;
}

void TestStartup::listShowsTheChosenVehicleAfterStart()
{
    QFETCH(bool, lastUsed);
    QFETCH(bool, dueCheck);
    QFETCH(bool, storedExists);
    QFETCH(int, selected);
    // The program's own commands and start-up checks, as it registers them at start.
    Commands::clearForTesting();
    RegisterCommands();
    const auto unregister = qScopeGuard([] {
        Commands::clearForTesting();
        FirstShow::setVehicleCheck(Refuelling::QuickConsumptionCheck, {});
        FirstShow::setVehicleCheck(Maintenance::DueItemsCheck, {});
        FirstShow::setStep(Trips::TripBookStep, {});
        NoDatabaseStartup::databaseFinder() = {};
    });

    QStringList ids = prepareSecondStart({{"vozidla", "NaposledyPouziteVozidlo", lastUsed ? "1" : "0"},
                                          {"vozidla", "UpozornitPriStartu", dueCheck ? "1" : "0"}});
    {
        Database setup("setup");
        setup.open(ParamsFor(dataFolder() + "vozlog.fdb"));
        Transaction transaction(setup);
        ids.insert(1, Scalar(setup,
                             "INSERT INTO auta (id, nazev, spz) VALUES (gen_id(gid_auta, 1), 'Fabia', '-') "
                             "RETURNING id")
                          .toString());
        ids.swapItemsAt(0, 2); // by name: Berlingo, Fabia, Octavia
        for (int vehicle = 0; vehicle < 3; ++vehicle)
            for (int n = 0; n <= vehicle; ++n)
                Exec(
                    setup,
                    "INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l, plna) "
                    "VALUES (gen_id(gid_tankovani, 1), ?, ?, ?, 400, 40, 10, 'p')",
                    {ids.at(vehicle).toInt(), QDate(2024, 1, 1).addMonths(n),
                     1000 * (vehicle + 1) + 500 * n});
        transaction.commit();
    }
    writeSettings({{"vozidla", "ZvoleneVozidlo", storedExists ? ids.at(1) : QString("9999")}});

    TfmMain window;
    QVERIFY(window.FormCreate({"vozlog"}));
    window.show();
    QVERIFY(m_dialogs->shown.isEmpty()); // nothing is due, nothing to tell

    auto* combo = window.findChild<QComboBox*>("cboAuto");
    QCOMPARE(combo->currentIndex(), selected);
    const QAbstractItemModel* rows = window.findChild<QTreeView*>("VSTS")->model();
    const auto* bar = window.findChild<QStatusBar*>("StatusBar1");
    const QString summary = bar->findChild<QLabel*>("StatusPanel0")->text();
    const QString count = bar->findChild<QLabel*>("StatusPanel2")->text();
    if (selected < 0) {
        QCOMPARE(rows->rowCount(), 0);
        QVERIFY(summary.isEmpty());
        return;
    }
    QCOMPARE(QString::number(window.currentVehicleId()), ids.at(selected));
    // The status is the shown vehicle's whole one, its average over every refuelling included,
    // whatever the start's checks of each vehicle read.
    const Refuelling::OdometerStatus whole =
        Refuelling::ReadOdometerStatus(Database::main(), window.currentVehicleId(), {});
    QCOMPARE(CurrentVehicleStatus().currentOdometer, whole.currentOdometer);
    QCOMPARE(CurrentVehicleStatus().quickConsumption, whole.quickConsumption);
    QCOMPARE(whole.quickConsumption > 0, selected > 0);
    // The vehicle with index i has i + 1 refuellings.
    QCOMPARE(rows->rowCount(), selected + 1);
    QVERIFY2(summary.startsWith(Preloz("Other", "AverCons") + ": "), qPrintable(summary));
    QCOMPARE(count,
             QString::number(selected + 1) + " " + Preloz("Other", selected == 0 ? "1_item" : "2_4_Items"));
}

void TestStartup::storedPlacement_data()
{
    QTest::addColumn<QString>("stav");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QPoint>("placed"); // x or y of -1: the screen's far edge less the window
    const QSize size(640, 520);
    QTest::newRow("inside") << "normal" << 40 << 30 << size << false << QPoint(40, 30);
    QTest::newRow("huge") << "normal" << 99999 << 88888 << size << false << QPoint(-1, -1);
    QTest::newRow("negative") << "normal" << -500 << -1 << size << false << QPoint(0, 0);
    // Larger than the screen: as large as the screen, all of it on the screen.
    QTest::newRow("huge size, far above")
        << "normal" << 40 << -2000 << QSize(99999, 88888) << false << QPoint(0, 0);
    QTest::newRow("min opens normal") << "min" << 40 << 30 << size << false << QPoint(40, 30);
    QTest::newRow("unknown state") << "foo" << 40 << 30 << size << false << QPoint(40, 30);
    QTest::newRow("max") << "max" << 40 << 30 << size << true << QPoint();
}

void TestStartup::storedPlacement()
{
    QFETCH(QString, stav);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(QSize, size);
    QFETCH(bool, maximized);
    QFETCH(QPoint, placed);
    prepareSecondStart({{"okno", "stav", stav},
                        {"okno", "left", QString::number(left)},
                        {"okno", "top", QString::number(top)},
                        {"okno", "width", QString::number(size.width())},
                        {"okno", "height", QString::number(size.height())}});
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QSize shown = size.boundedTo(screen);
    int shownLeft = left;
    {
        TfmMain window;
        QVERIFY(window.FormCreate({"vozlog"}));
        window.show();
        QCOMPARE(window.isMaximized(), maximized);
        if (!maximized) {
            QCOMPARE(window.size(), shown);
            QCOMPARE(window.x(), placed.x() < 0 ? screen.width() - shown.width() : placed.x());
            QCOMPARE(window.y(), placed.y() < 0 ? screen.height() - shown.height() : placed.y());
            shownLeft = window.x();
        }
    }
    const Ini saved(iniPath());
    QCOMPARE(saved.ReadString("okno", "stav"), QString(maximized ? "max" : "normal"));
    // A maximised window leaves its normal place as it was stored.
    QCOMPARE(saved.ReadInteger("okno", "left", -1), shownLeft);
    QCOMPARE(saved.ReadInteger("okno", "width", -1), maximized ? size.width() : shown.width());
}

void TestStartup::remoteWithoutLocationFallsBack()
{
    prepareSecondStart();
    TfmMain window;
    QVERIFY(window.FormCreate({"vozlog", "-diag", "-net"}));
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().className, QString("TfmWarn"));
    QCOMPARE(m_dialogs->shown.first().text, Preloz("Dialogs", "NoRemoteDBUseLocal"));
    QCOMPARE(m_dialogs->shown.first().caption, "Vozlog - " + Preloz("Other", "Warning"));
    QVERIFY(!RemoteDatabaseChosen());
    QVERIFY(Database::main().isOpen());
}

void TestStartup::useDatabaseInAnotherFolder()
{
    const QString other = m_home->path() + "/elsewhere/";
    const QStringList ids = prepareDatabase(other + "vozlog.fdb");
    answerUseDatabaseIn(other + "vozlog.fdb");
    {
        TfmMain window;
        QVERIFY(window.FormCreate({"vozlog"}));
        QCOMPARE(m_dialogs->shown.last().className, QString("TfmInfo"));
        QCOMPARE(m_dialogs->shown.last().text, Preloz("Dialogs", "DBOpenedSetAndChangedDirs"));
        QCOMPARE(appContext().DataFolder, other);
        QVERIFY(Database::main().isOpen());
        QCOMPARE(window.vehicleCount(), ids.size());
        QVERIFY(QFileInfo(other + "export").isDir());
        QVERIFY(QFileInfo(other + "backup").isDir());
    }
    const Ini saved(iniPath());
    QCOMPARE(saved.ReadString("adresare", "export"), other + "export/");
    QCOMPARE(saved.ReadString("adresare", "databaze"), other);
    QCOMPARE(saved.ReadString("adresare", "zalohy"), other + "backup/");
    QVERIFY(!QFileInfo::exists(dataFolder() + "vozlog.fdb"));
}

void TestStartup::useFileThatIsNoDatabase_data()
{
    QTest::addColumn<bool>("foreign");
    QTest::newRow("no database") << false;
    QTest::newRow("another program's database") << true;
}

void TestStartup::useFileThatIsNoDatabase()
{
    // A file named like the database that is none of this program's: refused for what it is,
    // before anything is written, and nothing may point later starts at it. The four choices
    // show again, and a database chosen then is used.
    QFETCH(bool, foreign);
    const QString other = m_home->path() + "/elsewhere/";
    if (foreign) {
        QDir().mkpath(other);
        InstallForeignDatabase(other + "vozlog.fdb");
    } else {
        writeNoDatabase(other + "vozlog.fdb");
    }
    const QString good = m_home->path() + "/good/";
    const QStringList ids = prepareDatabase(good + "vozlog.fdb");
    answerUseDatabaseIn(other + "vozlog.fdb");
    m_dialogs->answer(QDialog::Accepted); // the refusal read
    QStringList offeredAgain;
    m_dialogs->answer([&offeredAgain](QDialog* dialog) {
        for (QToolButton* button : dialog->findChildren<QToolButton*>())
            if (button->isVisible() && button->isEnabled() && !button->text().isEmpty())
                offeredAgain << button->objectName();
        return press("btPouzitDB")(dialog);
    });
    m_desktop->openFileAnswers << good + "vozlog.fdb";
    {
        TfmMain window;
        QVERIFY(window.FormCreate({"vozlog"}));
        const QStringList classes = classesShown(*m_dialogs);
        QCOMPARE(classes.mid(0, 5),
                 (QStringList{"TfmVyberJazyka", "TfmVyberJazyka", "TfmNeniDB", "TfmError", "TfmNeniDB"}));
        const QString refusal = m_dialogs->shown.at(3).text;
        QVERIFY2(refusal.startsWith(Preloz("Dialogs", "CantOpenDB")), qPrintable(refusal));
        if (foreign) {
            QVERIFY2(refusal.contains(Preloz("Dialogs", "NotVozlogDatabase")), qPrintable(refusal));
            // The one box: neither the version check's nor the list's on tables it does not have.
            QCOMPARE(classes.count("TfmError"), 1);
        }
        offeredAgain.sort();
        QCOMPARE(offeredAgain, (QStringList{"btKonec", "btNovaDB", "btPouzitDB", "btPrevzitDB"}));
        QCOMPARE(m_dialogs->shown.last().text, Preloz("Dialogs", "DBOpenedSetAndChangedDirs"));
        QVERIFY(window.noDatabaseChoice().isEmpty());
        QVERIFY(Database::main().isOpen());
        QCOMPARE(appContext().DataFolder, good);
        window.show();
        QVERIFY(window.menuBar()->findChild<QMenu*>() != nullptr);
        QCOMPARE(window.vehicleCount(), ids.size());
        QCOMPARE(window.currentVehicleIndex(), 0);
    }
    QCOMPARE(Ini(iniPath()).ReadString("adresare", "databaze"), good);
}

void TestStartup::useRefusedThenLeave()
{
    // Leaving at the choices shown again ends the program, and nothing points at the file.
    const QString other = m_home->path() + "/elsewhere/";
    writeNoDatabase(other + "vozlog.fdb");
    answerUseDatabaseIn(other + "vozlog.fdb");
    m_dialogs->answer(QDialog::Accepted); // the refusal read
    m_dialogs->answer(press("btKonec"));
    {
        TfmMain window;
        QVERIFY(!window.FormCreate({"vozlog"}));
        QVERIFY(window.programEnded());
        QCOMPARE(window.exitCode(), 0);
        QCOMPARE(window.noDatabaseChoice(), QString("konec"));
        QVERIFY(!Database::main().isOpen());
        QCOMPARE(appContext().DataFolder, dataFolder());
    }
    QVERIFY(!Ini(iniPath()).SectionExists("adresare"));
    QVERIFY(!Ini(iniPath()).SectionExists("okno"));

    // The next start asks again instead of failing on the file for good.
    m_dialogs->shown.clear();
    m_dialogs->answer(chooseLanguage("english.lng"));
    m_dialogs->answer(press("btKonec"));
    TfmMain again;
    QVERIFY(!again.FormCreate({"vozlog"}));
    QCOMPARE(again.exitCode(), 0);
    QVERIFY(classesShown(*m_dialogs).contains("TfmNeniDB"));
}

void TestStartup::takeOverDatabase()
{
    const QString source = m_home->path() + "/stick/vozlog-old.fdb";
    const QStringList ids = prepareDatabase(source);
    m_dialogs->answer(chooseLanguage("english.lng"));
    m_dialogs->answer(chooseLanguage("english.lng"));
    m_dialogs->answer(press("btPrevzitDB"));
    m_desktop->openFileAnswers << source;
    TfmMain window;
    QVERIFY(window.FormCreate({"vozlog"}));
    QCOMPARE(m_dialogs->shown.last().text, Preloz("Dialogs", "DBCopiedSet"));
    QVERIFY(QFileInfo::exists(dataFolder() + "vozlog.fdb"));
    QVERIFY(QFileInfo::exists(source));
    QVERIFY(Database::main().isOpen());
    QCOMPARE(window.vehicleCount(), ids.size());
    QVERIFY(window.noDatabaseChoice().isEmpty());
}

void TestStartup::takeOverRefusesNonDatabase()
{
    const QString source = m_home->path() + "/stick/vozlog.fdb";
    QDir().mkpath(m_home->path() + "/stick");
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a database");
    file.close();
    m_dialogs->answer(chooseLanguage("english.lng"));
    m_dialogs->answer(chooseLanguage("english.lng"));
    m_dialogs->answer(press("btPrevzitDB"));
    m_desktop->openFileAnswers << source;
    m_dialogs->answer(QDialog::Accepted); // the refusal read
    m_dialogs->answer(press("btKonec"));
    {
        TfmMain window;
        // Nobody is told that the copy worked; the choices show again, and leaving there ends.
        QVERIFY(!window.FormCreate({"vozlog"}));
        QVERIFY(!m_dialogs->anyContains(Preloz("Dialogs", "DBCopiedSet")));
        QVERIFY(m_dialogs->anyContains(Preloz("Dialogs", "CantGetDB")));
        QCOMPARE(classesShown(*m_dialogs).mid(2), (QStringList{"TfmNeniDB", "TfmError", "TfmNeniDB"}));
        // A file the user named is refused under the warning's caption.
        QCOMPARE(m_dialogs->shown.at(3).caption, "Vozlog - " + Preloz("Other", "Warning"));
        QVERIFY(!QFileInfo::exists(dataFolder() + "vozlog.fdb"));
        QCOMPARE(window.noDatabaseChoice(), QString("konec"));
        QVERIFY(!Database::main().isOpen());
    }
    const Ini saved(iniPath());
    QVERIFY(!saved.SectionExists("SloupceTankovani"));
    QVERIFY(!saved.SectionExists("panely"));
    QVERIFY(!saved.SectionExists("okno"));
}

void TestStartup::unknownLanguageEndsCleanly()
{
    prepareSecondStart({{"lokalizace", "jazyk", "klingon"}, {"okno", "left", "10"}});
    const QByteArray before = fileBytes(iniPath());
    {
        TfmMain window;
        // The version check needs the language file; without it the program ends with the reason.
        QVERIFY(!window.FormCreate({"vozlog"}));
        QCOMPARE(window.exitCode(), 1);
        QVERIFY(m_dialogs->anyContains(Preloz("Dialogs", "CantOpenLangFile", "english")));
    }
    QCOMPARE(fileBytes(iniPath()), before);
}

void TestStartup::dataFolderCannotBeCreated()
{
    // The data path lies below a plain file, so no folder can be made there.
    QFile blocker(m_home->path() + "/data");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TfmMain window;
    QVERIFY(!window.FormCreate({"vozlog"}));
    QCOMPARE(window.exitCode(), 1);
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().className, QString("TfmError"));
    QVERIFY(m_dialogs->shown.first().text.contains(dataFolder()));
}

void TestStartup::databaseFileCannotBeOpened()
{
    writeSettings({{"lokalizace", "jazyk", "english"}});
    writeNoDatabase(dataFolder() + "vozlog.fdb");
    const QByteArray before = fileBytes(iniPath());
    {
        TfmMain window;
        QVERIFY(!window.FormCreate({"vozlog"}));
        QCOMPARE(window.exitCode(), 1);
        QVERIFY(m_dialogs->anyContains(Preloz("Dialogs", "CantConnectToDBW")));
    }
    QCOMPARE(fileBytes(iniPath()), before);
    QCOMPARE(fileBytes(dataFolder() + "vozlog.fdb"), QByteArray(4096, 'x'));
}

void TestStartup::databaseTheUserMayNotRead()
{
    // A local database made by another user, who granted nothing: the program's user gets in but
    // may read nothing. One message says so, then the choices follow as after a refused file.
    writeSettings({{"lokalizace", "jazyk", "english"}});
    const QString location = dataFolder() + "vozlog.fdb";
    InstallDatabaseOf(QStringLiteral("SOMEONE_ELSE"), location);
    const QString elsewhere = m_home->path() + "/elsewhere/vozlog.fdb";
    const QStringList ids = prepareDatabase(elsewhere);
    m_dialogs->answer(QDialog::Accepted); // the message read
    m_dialogs->answer(press("btPouzitDB"));
    m_desktop->openFileAnswers << elsewhere;
    TfmMain window;
    QVERIFY(window.FormCreate({"vozlog"}));
    const QStringList classes = classesShown(*m_dialogs);
    QCOMPARE(classes.mid(0, 2), (QStringList{"TfmError", "TfmNeniDB"}));
    const QString message = m_dialogs->shown.at(0).text;
    QVERIFY2(message.startsWith(FillPlaceholders(Preloz("Dialogs", "CantReadDBUserRights"),
                                                 {LocalDatabaseCredentials().user, location})),
             qPrintable(message));
    // Neither the version check's nor the list's refusal follows it.
    QCOMPARE(classes.count("TfmError"), 1);
    QVERIFY(!m_dialogs->anyContains(Preloz("Dialogs", "CantTransferDB")));
    QVERIFY(!m_dialogs->anyContains(Preloz("Dialogs", "CantObtainData")));
    // Goes on with the database chosen.
    QVERIFY(window.noDatabaseChoice().isEmpty());
    QCOMPARE(Database::main().params().databaseName, elsewhere);
    QCOMPARE(window.vehicleCount(), ids.size());
}

void TestStartup::serverDatabaseTheUserMayNotRead_data()
{
    // The buttons pressed in the server's choices, in turn: "btKonec" ends; "btPripojeniDB" opens
    // the connection window, which the next step answers ("cancel", or "readable": another
    // database of the server that the user may read).
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("leave") << QStringList{"btKonec"};
    QTest::newRow("connection left unchanged, then leave")
        << QStringList{"btPripojeniDB", "cancel", "btKonec"};
    QTest::newRow("connection to a database the user may read") << QStringList{"btPripojeniDB", "readable"};
}

void TestStartup::serverDatabaseTheUserMayNotRead()
{
    // A server database made by another user, who granted nothing. After the message, only what
    // fits a server is offered: change the connection or end; never a database on this computer.
    QFETCH(QStringList, steps);
    const TestServer testServer = FindTestServer();
    if (!testServer.missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("No test server: ") + testServer.missing));
    ServerDatabaseOfAnotherUser other(testServer, m_home->path() + "/other.fdb",
                                      QStringLiteral("SOMEONE_ELSE"));
    if (!other.failure().isEmpty())
        QSKIP(qPrintable(QStringLiteral("No database of another user on the server: ") + other.failure()));
    std::optional<ForwardedServerDatabase> readable;
    if (steps.contains("readable")) {
        readable.emplace(testServer);
        QVERIFY2(readable->failure().isEmpty(), qPrintable(readable->failure()));
    }
    writeSettings({{"lokalizace", "jazyk", "english"},
                   {"pripojeni", "RemDBLocation", other.location()},
                   {"pripojeni", "RemDBUser", testServer.user},
                   {"pripojeni", "RemDBPwd", Encrypt(testServer.password)}});
    const QByteArray settingsBefore = fileBytes(iniPath());

    QStringList offered;                  // the buttons each showing of the choices offers
    m_dialogs->answer(QDialog::Accepted); // the message read
    for (const QString& step : steps) {
        if (step.startsWith("bt")) {
            m_dialogs->answer([step, &offered](QDialog* dialog) {
                QStringList shown;
                for (const QToolButton* button : dialog->findChildren<QToolButton*>())
                    if (!button->isHidden())
                        shown << button->objectName();
                shown.sort();
                offered << shown.join(' ');
                return press(step)(dialog);
            });
        } else {
            const ConnectionParams target = readable ? readable->params() : ConnectionParams{};
            const bool change = step == "readable";
            m_dialogs->answer([change, target](QDialog* dialog) {
                auto* location = dialog->findChild<QLineEdit*>("ledRemDBLocation");
                if (!location)
                    return int(QDialog::Rejected);
                if (!change) {
                    location->setText("typed but not saved");
                    dialog->findChild<QPushButton*>("btCancel")->click();
                } else {
                    location->setText(target.databaseName);
                    dialog->findChild<QLineEdit*>("ledRemDBUser")->setText(target.user);
                    dialog->findChild<QLineEdit*>("ledRemDBPwd")->setText(target.password);
                    dialog->findChild<QPushButton*>("btOk")->click();
                }
                return dialog->result();
            });
        }
    }
    const bool connects = steps.contains("readable");
    {
        TfmMain window;
        QCOMPARE(window.FormCreate({"vozlog", "-net"}), connects);
        const QStringList classes = classesShown(*m_dialogs);
        QStringList expected{"TfmError", "TfmNeniDB"};
        if (steps.contains("cancel"))
            expected << "ServerConnectionDialog"
                     << "TfmNeniDB";
        if (connects)
            expected << "ServerConnectionDialog";
        QCOMPARE(classes.mid(0, expected.size()), expected);
        QVERIFY2(m_dialogs->shown.at(0).text.startsWith(FillPlaceholders(
                     Preloz("Dialogs", "CantReadDBUserRights"), {testServer.user, other.location()})),
                 qPrintable(m_dialogs->shown.at(0).text));
        QCOMPARE(classes.count("TfmError"), 1);
        // Nothing on this computer is offered in the server database's place.
        for (const QString& buttons : offered)
            QCOMPARE(buttons, QStringLiteral("btKonec btPripojeniDB"));
        QVERIFY(!QFileInfo::exists(dataFolder() + "vozlog.fdb"));
        QVERIFY(RemoteDatabaseChosen());
        if (connects) {
            QVERIFY(window.noDatabaseChoice().isEmpty());
            QVERIFY(Database::main().isOpen());
            QCOMPARE(Database::main().params().databaseName, readable->params().databaseName);
            QCOMPARE(window.vehicleCount(), 1);
        } else {
            QCOMPARE(window.exitCode(), 0);
            QCOMPARE(window.noDatabaseChoice(), QString("konec"));
            QVERIFY(!Database::main().isOpen());
        }
        Database::main().close();
    }
    Ini saved(iniPath());
    if (connects) {
        // The connection as typed, the password enciphered.
        QCOMPARE(saved.ReadString("pripojeni", "RemDBLocation"), readable->params().databaseName);
        QCOMPARE(saved.ReadString("pripojeni", "RemDBUser"), readable->params().user);
        QString password;
        QVERIFY(Decrypt(saved.ReadString("pripojeni", "RemDBPwd"), &password));
        QCOMPARE(password, readable->params().password);
    } else {
        QCOMPARE(fileBytes(iniPath()), settingsBefore); // nothing the user did not choose
    }
}

void TestStartup::statusBarAndBusyNotice()
{
    prepareSecondStart();
    TfmMain window;
    QVERIFY(window.FormCreate({"vozlog"}));
    window.show();
    // Sized so that the outer frame is 1000 × 700.
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    window.resize(QSize(1000, 700) - frame);
    QCoreApplication::processEvents();
    QCOMPARE(window.frameGeometry().size(), QSize(1000, 700));
    const auto* bar = window.findChild<QStatusBar*>("StatusBar1");
    // Texts shorter than their shares: the panels share the bar 70:15:15 (to a pixel of rounding).
    const int summary = bar->findChild<QLabel*>("StatusPanel0")->width();
    const int points = bar->findChild<QLabel*>("StatusPanel1")->width();
    const int count = bar->findChild<QLabel*>("StatusPanel2")->width();
    QVERIFY2(qAbs(points - count) <= 1 && qAbs(summary * 15 - points * 70) <= 70,
             qPrintable(QStringLiteral("%1, %2, %3").arg(summary).arg(points).arg(count)));
    QVERIFY(summary + points + count > 950);
    // The list fills the space between the control bar and the status bar.
    const auto* list = window.findChild<QTreeView*>("VSTS");
    QCOMPARE(list->geometry().bottom() + 1, bar->geometry().top());
    int barsBottom = 0; // the first start puts as many bars in a row as the screen holds
    for (const QToolBar* item : window.controlBarItems())
        if (item->isVisible())
            barsBottom = std::max(barsBottom, item->geometry().bottom());
    QCOMPARE(list->geometry().top(), barsBottom + 1);

    window.ZobrazPanel("Working");
    const auto* notice = window.findChild<QLabel*>("InfoPanel");
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->geometry(), QRect(350, 330, 300, 40));
    QCOMPARE(notice->text(), QString("Working"));
    window.Text = "Step 2";
    window.VypisNaPanel();
    window.VypisNaStatusBar();
    QCOMPARE(notice->text(), QString("Step 2"));
    QCOMPARE(bar->findChild<QLabel*>("StatusPanel0")->text(), QString("Step 2"));
    window.SkryjPanel();
    QVERIFY(!notice->isVisible());
}

void TestStartup::documentCopiesLastAsLongAsTheProgram()
{
    const QStringList ids = prepareSecondStart();
    const QString temp = m_home->path() + "/runtime/vozlog/";
    const auto plant = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // No process can have this id (above the kernel's largest); the parent of the test runs.
    const QString gone = temp + "copies-4194305/";
    const QString running = temp + QStringLiteral("copies-%1/").arg(::getppid());
    const QString outside = m_home->path() + "/outside/";
    QVERIFY(plant(gone + "old.pdf", "old"));
    QVERIFY(plant(running + "shown.pdf", "shown"));
    QVERIFY(plant(temp + "vozlog-2.3.deb", "package"));
    QVERIFY(plant(outside + "keep.txt", "keep"));
    QVERIFY(QFile::link(outside + "keep.txt", gone + "link.txt"));
    QVERIFY(QFile::link(m_home->path() + "/outside", temp + "copies-4194306"));

    auto window = std::make_unique<TfmMain>();
    QVERIFY(window->FormCreate({"vozlog"}));
    QCOMPARE(appContext().TempFolder, temp);
    // What a process that ended left is gone; nothing it pointed at, nor the copy another running
    // process shows, nor anything else in the folder.
    QVERIFY(!QFileInfo::exists(gone));
    QCOMPARE(fileBytes(outside + "keep.txt"), QByteArray("keep"));
    QVERIFY(QFileInfo(temp + "copies-4194306").isSymLink());
    QCOMPARE(fileBytes(running + "shown.pdf"), QByteArray("shown"));
    QCOMPARE(fileBytes(temp + "vozlog-2.3.deb"), QByteArray("package"));

    Exec(Database::main(), "UPDATE auta SET dokument1 = ?, dokument1_nazev = ? WHERE id = ?",
         {QByteArray("%PDF"), QStringLiteral("C:\\docs\\bill.pdf"), ids.first().toInt()});
    QVERIFY(ShowStoredDocument(nullptr, Documents::DocumentTable::Vehicles, ids.first().toInt(), 1));
    QCOMPARE(m_desktop->openedUrls.size(), 1);
    const QString copy = m_desktop->openedUrls.first().toLocalFile();
    QVERIFY2(copy.startsWith(temp), qPrintable(copy));
    QCOMPARE(fileBytes(copy), QByteArray("%PDF"));

    window.reset();
    QVERIFY(!QFileInfo::exists(copy));
    QVERIFY(!QFileInfo::exists(QFileInfo(copy).absolutePath()));
    QCOMPARE(fileBytes(running + "shown.pdf"), QByteArray("shown"));
    QCOMPARE(fileBytes(temp + "vozlog-2.3.deb"), QByteArray("package"));
}

void TestStartup::leftoversGoAtStart_data()
{
    QTest::addColumn<bool>("otherRunning"); // another program claims the folders
    QTest::addColumn<bool>("blocked");      // one leftover folder holds what no save puts there
    QTest::newRow("alone") << false << false;
    QTest::newRow("another program runs") << true << false;
    QTest::newRow("one cannot be removed") << false << true;
}

// A program killed in a backup, a restore or the maintenance left its temporary files beside
// the database, in the backup folders and in its private temporary folder; the next start
// removes exactly those, unless another program still uses the folders.
void TestStartup::leftoversGoAtStart()
{
    QFETCH(bool, otherRunning);
    QFETCH(bool, blocked);
    const QString backups = m_home->path() + "/backups/";
    prepareSecondStart({{"adresare", "zalohy", backups}});
    const QString temp = m_home->path() + "/runtime/vozlog/";
    const QStringList folders{dataFolder(), dataFolder() + "backup/", backups, dataFolder() + "export/",
                              temp};
    for (const QString& folder : folders)
        QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    std::optional<TemporaryFilesClaims> other;
    if (otherRunning) {
        // As the other program claimed them at its start.
        other.emplace();
        QVERIFY(other->claimAndClean(dataFolder(), {}).isEmpty());
        QVERIFY(other->claimAndClean(temp, {}).isEmpty());
    }

    const auto plant = [](const QString& path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
    };
    const QString outside = m_home->path() + "/outside.txt";
    QVERIFY(plant(outside));
    QStringList leftovers;
    QStringList foreign;
    for (const QString& folder : folders) {
        leftovers << folder + ".vozlog-bt67csc1.tmp" << folder + ".vozlog-Xq3zP9/vozlog.fdb";
        foreign << folder + ".vozlog-notes.txt" << folder + "other.tmp" << folder + ".vozlog-bt67csc.tmp"
                << folder + ".vozlog-BT67CSC1.tmp" << folder + "vozlog-bt67csc1.tmp"
                << folder + ".vozlog-Xq3zP/keep.fdb";
        for (const QString& path : leftovers.mid(leftovers.size() - 2) + foreign.mid(foreign.size() - 6))
            QVERIFY2(plant(path), qPrintable(path));
        // A link under a leftover's name is no leftover; what it points at stays too.
        QVERIFY(QFile::link(outside, folder + ".vozlog-link0001.tmp"));
        foreign << folder + ".vozlog-link0001.tmp";
    }
    // The maintenance's backup and the Excel writer's workbook, only where they are made.
    for (const QString name : {"vl.fbk", "workbook-aZ09qR.xlsx", "vl_temp_file.tmp"}) {
        leftovers << temp + name;
        foreign << dataFolder() + name;
        QVERIFY(plant(temp + name) && plant(dataFolder() + name));
    }
    foreign << temp + "workbook.xlsx";
    QVERIFY(plant(temp + "workbook.xlsx"));
    const QString stuck = backups + ".vozlog-Ab12Cd";
    if (blocked)
        QVERIFY(QDir().mkpath(stuck + "/inner"));

    TfmMain window;
    QVERIFY(window.FormCreate({"vozlog"}));

    for (const QString& path : std::as_const(leftovers))
        QVERIFY2(QFileInfo::exists(path) == otherRunning, qPrintable(path));
    if (!otherRunning) {
        // The leftover folders went with their files.
        for (const QString& folder : folders)
            QVERIFY(!QFileInfo::exists(folder + ".vozlog-Xq3zP9"));
    }
    for (const QString& path : std::as_const(foreign))
        QVERIFY2(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), qPrintable(path));
    QVERIFY(QFileInfo::exists(outside));
    QVERIFY(Database::main().isOpen());
    if (blocked) {
        // Only what stays is told, naming it and why.
        QVERIFY(QFileInfo::exists(stuck + "/inner"));
        QCOMPARE(classesShown(*m_dialogs), QStringList{"TfmWarn"});
        const QString text = m_dialogs->shown.first().text;
        QVERIFY2(text.startsWith(Preloz("Dialogs", "CantRemoveLeftovers").section("%s", 0, 0)),
                 qPrintable(text));
        QVERIFY2(text.contains(QFileInfo(stuck).canonicalFilePath() + ": "), qPrintable(text));
        QCOMPARE(text.count(".vozlog-"), 1);
    } else {
        QVERIFY(m_dialogs->shown.isEmpty());
    }
}

void TestStartup::leftoverBackupStateEndsAtStart_data()
{
    QTest::addColumn<bool>("otherRunning"); // another program claims the data folder
    QTest::newRow("alone") << false;
    QTest::newRow("another program runs") << true;
}

// A program killed during "Back up database" left the database in the engine's backup state. The
// next start ends it before it connects, unless another program (which may be making a copy of
// its own) runs.
void TestStartup::leftoverBackupStateEndsAtStart()
{
    QFETCH(bool, otherRunning);
    prepareSecondStart();
    const QString delta = dataFolder() + "vozlog.fdb.delta";
    {
        Database killed(QStringLiteral("killed"));
        killed.open(LocalConnectionParams(Ini(iniPath(), Ini::Access::ReadOnly), dataFolder()));
        Exec(killed, QStringLiteral("ALTER DATABASE BEGIN BACKUP"));
        Exec(killed, QStringLiteral("INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta,1), 'Held')"));
    }
    QVERIFY(QFileInfo::exists(delta));
    std::optional<TemporaryFilesClaims> other;
    if (otherRunning) {
        other.emplace();
        QVERIFY(other->claimAndClean(dataFolder(), {}).isEmpty());
    }

    TfmMain window;
    QVERIFY(window.FormCreate({"vozlog"}));

    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(Scalar(Database::main(), "SELECT mon$backup_state FROM mon$database").toInt(),
             otherRunning ? 1 : 0);
    QCOMPARE(QFileInfo::exists(delta), otherRunning);
    QCOMPARE(Scalar(Database::main(), "SELECT COUNT(*) FROM auta WHERE nazev = 'Held'").toInt(), 1);
}

void TestStartup::languageChoiceThatCannotBeSaved()
{
    // A folder in the place of the settings file: nothing can be saved, not even by root.
    QVERIFY(QDir().mkpath(iniPath()));
    m_dialogs->answer(chooseLanguage("czech.lng"));
    m_dialogs->answer(ResultOk);
    m_dialogs->answer(chooseLanguage("czech.lng"));
    m_dialogs->answer(ResultOk);
    m_dialogs->answer(press("btKonec"));
    {
        TfmMain window;
        QVERIFY(!window.FormCreate({"vozlog"}));
        QCOMPARE(classesShown(*m_dialogs),
                 (QStringList{"TfmVyberJazyka", "TfmError", "TfmVyberJazyka", "TfmError", "TfmNeniDB"}));
        // The choice serves the run all the same.
        QCOMPARE(LanguageInForce(), QString("czech"));
        const QString error = m_dialogs->shown.at(1).text;
        QVERIFY2(error.startsWith(Preloz("Dialogs", "CantSaveData")), qPrintable(error));
        QVERIFY2(error.contains(iniPath()), qPrintable(error));
        QVERIFY(!settings().lastError().isEmpty());
        QVERIFY2(error.contains(settings().lastError()), qPrintable(error));
    }
    QVERIFY(QFileInfo(iniPath()).isDir());
}

void TestStartup::automaticSettingsSavesToldOnce_data()
{
    QTest::addColumn<int>("sorts"); // header clicks while the program runs
    QTest::newRow("only at the end") << 0;
    QTest::newRow("while running") << 3;
}

// Saves the program makes by itself (here the main list's sort) tell a failure once in the run;
// the end of the program only logs it.
void TestStartup::automaticSettingsSavesToldOnce()
{
    QFETCH(int, sorts);
    prepareSecondStart();
    auto window = std::make_unique<TfmMain>();
    QVERIFY(window->FormCreate({"vozlog"}));
    window->show();
    const QByteArray before = fileBytes(iniPath());
    {
        UnwritableSettings unwritable(settings());
        QVERIFY(unwritable.ready());
        QHeaderView* header = window->findChild<QTreeView*>("VSTS")->header();
        for (int i = 0; i < sorts; ++i)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        if (sorts) {
            QCOMPARE(header->sortIndicatorSection(), 1);
            QCOMPARE(classesShown(*m_dialogs), QStringList{"TfmWarn"});
            const QString notice = m_dialogs->shown.first().text;
            QVERIFY2(notice.contains(iniPath()), qPrintable(notice));
            QVERIFY2(notice.contains(settings().lastError()), qPrintable(notice));
        }
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QRegularExpression::escape(iniPath()) + ".*" +
                                                QRegularExpression::escape(settings().lastError())));
        window.reset();
        QCOMPARE(m_dialogs->shown.size(), sorts ? 1 : 0);
    }
    QCOMPARE(fileBytes(iniPath()), before);
}

void TestStartup::bringToFrontRestoresMinimised()
{
    prepareSecondStart();
    TfmMain window;
    QVERIFY(window.FormCreate({"vozlog"}));
    window.show();
    window.showMinimized();
    window.bringToFront();
    QVERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
}

void TestStartup::unknownStyleFallsBack()
{
    const QString before = QApplication::style()->name();
    QVERIFY(!ApplyVisualStyle("NoSuchStyle"));
    QCOMPARE(QApplication::style()->name(), before);
    QVERIFY(ApplyVisualStyle("Fusion"));
    QCOMPARE(QApplication::style()->name().toLower(), QString("fusion"));
    QVERIFY(ApplyVisualStyle("Windows")); // the platform's own style again
    QCOMPARE(QApplication::style()->name(), before);
}

QTEST_MAIN(TestStartup)
// The window manager's close reaches the main window also while long work runs: the work is asked
// to stop, and the window closes (saving and detaching) only once the work has returned.
void TestStartup::closingDuringLongWorkStopsItFirst()
{
    prepareSecondStart();
    ProgramEnd::resetForTesting();
    const auto reset = qScopeGuard([] { ProgramEnd::resetForTesting(); });
    TfmMain window;
    QVERIFY(window.FormCreate({"vozlog"}));
    window.show();
    ProgramEnd::setWindow(&window);
    // Work still open when the window closes is rolled back by the detach, not committed.
    std::optional<Transaction> work;
    {
        const LongOperation::Scope operation;
        work.emplace(Database::main());
        Exec(Database::main(), "INSERT INTO auta (id, nazev) VALUES (gen_id(gid_auta, 1), 'Half done')");
        window.close();
        QVERIFY(window.isVisible());
        QVERIFY(Database::main().isOpen());
        QVERIFY(ProgramEnd::requested());
        QVERIFY_THROWS_EXCEPTION(LongOperation::Cancelled, LongOperation::step());
        QTest::qWait(200); // the end waits meanwhile
        QVERIFY(window.isVisible());
    }
    QTRY_VERIFY(ProgramEnd::finished());
    QVERIFY(!window.isVisible());
    QVERIFY(!Database::main().isOpen());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, work->commit());
    work.reset();
    QVERIFY(Ini(iniPath()).SectionExists("okno")); // the shut-down saved as usual
    Database reopened("reopened");
    reopened.open(ParamsFor(dataFolder() + "vozlog.fdb"));
    QCOMPARE(Scalar(reopened, "SELECT COUNT(*) FROM auta WHERE nazev = 'Half done'").toInt(), 0);
    reopened.close();
}

void TestStartup::searchIndexesBuiltAfterTheFirstPaint()
{
    // A database upgraded from a version without the search indexes, large enough that building
    // them takes a while.
    constexpr int kRefuellings = 5000;
    const QStringList ids = prepareSecondStart({{"vozidla", "UpozornitPriStartu", "0"}});
    {
        Database setup("setup");
        setup.open(ParamsFor(dataFolder() + "vozlog.fdb"));
        Transaction transaction(setup);
        Exec(
            setup,
            "EXECUTE BLOCK (aid INTEGER = ?, n INTEGER = ?) AS DECLARE i INTEGER = 0; BEGIN WHILE (i < n) DO "
            "BEGIN INSERT INTO tankovani (id, aid, datum, tachometr, celkova_cena, litru, cena_za_l, plna) "
            "VALUES (gen_id(gid_tankovani, 1), :aid, DATEADD(:i DAY TO DATE '1990-01-01'), 1000 + :i * 500, "
            "400, 40, 10, 'p'); i = i + 1; END END",
            {ids.first().toInt(), kRefuellings});
        transaction.commit();
    }
    writeSettings({{"vozidla", "NaposledyPouziteVozidlo", "1"}, {"vozidla", "ZvoleneVozidlo", ids.first()}});
    const auto indexes = [] {
        return Scalar(Database::main(),
                      "SELECT COUNT(*) FROM rdb$indices WHERE rdb$index_name STARTING WITH 'IX_'")
            .toInt();
    };
    const auto ended = qScopeGuard([] {
        OdpojDBExecute();
        SearchIndexes::ReleaseBackgroundBuilds();
    });

    // As the start runs: held while the window is made and shows, released by its first paint.
    SearchIndexes::HoldBackgroundBuilds();
    TfmMain window;
    QVERIFY(window.FormCreate({"vozlog"}));
    BuildSearchIndexesAfterFirstPaint(&window);
    window.show();
    QCOMPARE(indexes(), 0);
    QVERIFY(SearchIndexes::BackgroundBuildPending());
    // The list reads its rows without them.
    QCOMPARE(window.findChild<QTreeView*>("VSTS")->model()->rowCount(), kRefuellings);

    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(!SearchIndexes::BackgroundBuildPending(), 60000);
    QCOMPARE(indexes(), SearchIndexes::All().size());
    QVERIFY(m_dialogs->shown.isEmpty());
}

void TestStartup::desktopAskedOnlyAfterTheFirstPaint()
{
    // The desktop's answer takes a couple of dozen short processes: none may compete with the
    // start's first paint. Its menus are made, filled and shown without asking; the look-ahead
    // asks once the window has painted, and a menu opened before the answer offers the item
    // when the answer comes.
    prepareSecondStart({{"vozidla", "UpozornitPriStartu", "0"}});
    Commands::registerCommand(QStringLiteral("mmAlkoholmetrExcel"), [] {});
    const auto unregister = qScopeGuard([] { Commands::clearForTesting(); });
    const QString sheet = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    bool painted = false;
    bool answered = false;
    QStringList beforePaint, afterPaint;
    platform().hasAssociatedProgramWithoutWaiting = [&](const QString& mimeType) {
        (painted ? afterPaint : beforePaint) << mimeType;
        return answered && mimeType == sheet;
    };

    TfmMain window;
    const FirstPaintSeen seen(&window, &painted);
    QVERIFY(window.FormCreate({"vozlog"}));
    AskDesktopAheadAfterFirstPaint(&window, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(afterPaint, QStringList{sheet});
    QCOMPARE(beforePaint, QStringList());

    auto* utilities = window.menuBar()->findChild<QMenu*>("mmPomucky");
    QAction* alcoholmeter = utilities->findChild<QAction*>("mmAlkoholmetrExcel");
    utilities->popup(window.mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(utilities));
    QVERIFY(!alcoholmeter->isEnabled());
    answered = true;
    emit DesktopAnswers::instance().programFound();
    QVERIFY(alcoholmeter->isEnabled());
    utilities->close();
}

#include "test_startup.moc"
