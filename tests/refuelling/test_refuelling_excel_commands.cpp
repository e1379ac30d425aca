// The main list's Excel commands, offscreen, on a real database with the list the main window
// shows: the file they write and read back, its name, what they open, the busy notice, and
// their failures.
#include <memory>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "MainListWindow.h"
#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "XlsxReader.h"
#include "core/AppContext.h"
#include "core/CommandNames.h"
#include "core/Commands.h"
#include "core/DisplayUnits.h"
#include "core/Platform.h"
#include "core/TextAid.h"
#include "refuelling/MainListModel.h"
#include "refuelling/MainListView.h"
#include "refuelling/RefuellingCommands.h"
#include "store/Connection.h"

using namespace Refuelling;
using Fixture::Refuel;

namespace
{

const QString kVehicle = QStringLiteral("Car [AB123]");
// 14:05:09 on 13 March: the minutes (05) apart from the month (03).
const QString kStamp = QStringLiteral("(13-03-2021 14-05-09)");

// The main window with its list; the year choices offer 2021.
class ListWindow : public Fixture::MainListWindow
{
public:
    ListWindow() { cboRok->addItem(QStringLiteral("2021")); }
};

} // namespace

class TestRefuellingExcelCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandsEnabledWhenConnected();
    void listExportReadsBack();
    void nothingWithoutRowsOrVehicle_data();
    void nothingWithoutRowsOrVehicle();
    void failedSaveIsShownAndOpensNothing_data();
    void failedSaveIsShownAndOpensNothing();
    void spreadsheetProgramNamed_data();
    void spreadsheetProgramNamed();

private:
    QString exportFolder() const { return m_env->dataFolder() + QStringLiteral("export/"); }
    QString listFile() const
    {
        return exportFolder() + QStringLiteral("Refuelling log of Car (AB123) ") + kStamp +
               QStringLiteral(".xlsx");
    }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    std::unique_ptr<ListWindow> m_main;
    int m_car = 0;
};

void TestRefuellingExcelCommands::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    setNow(QDateTime(QDate(2021, 3, 13), QTime(14, 5, 9)));
    SetDisplayUnits(0);
    AppContext& ctx = appContext();
    ctx.MainListMode = QLatin1Char(' ');
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
    m_car = Fixture::AddVehicle(QStringLiteral("Car"), 40);
    const int jan = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novák"));
    Fixture::AddRefuelling(m_car, {QDate(2021, 3, 1), 10000, 38, 30, "p", QStringLiteral("=1+1"), jan});
    Fixture::AddRefuelling(m_car, {QDate(2021, 3, 10), 10600, 45, 31});
    Fixture::AddRefuelling(m_car, {QDate(2021, 3, 20), 11200, 30, 29.5});

    m_main = std::make_unique<ListWindow>();
    ctx.VehicleIds = {QString::number(m_car)};
    m_main->cboAuto->addItem(kVehicle);
    m_main->cboAuto->setCurrentIndex(0);
    m_main->cboRok->setCurrentIndex(1);
    m_main->cboMesic->setCurrentIndex(3);
    Refuelling::registerCommands();
    m_main->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_main->window));
    m_main->AktualizujSeznamVST(false, false);
    QCOMPARE(m_main->view->listModel()->rowCount(), 3);
}

void TestRefuellingExcelCommands::cleanup()
{
    m_main.reset();
    OdpojDBExecute();
    Commands::clearForTesting();
    appContext().VehicleIds.clear();
    appContext().MainListMode = QLatin1Char(' ');
    m_desktop.reset();
    m_dialogs.reset();
    m_env.reset();
    QLocale::setDefault(QLocale::c());
}

void TestRefuellingExcelCommands::commandsEnabledWhenConnected()
{
    for (const QString& name : {Commands::mmExportExcel, Commands::mmMamExcel})
        QVERIFY2(Commands::enabled(name), qPrintable(name));
    m_main->connected = false;
    QVERIFY(!Commands::enabled(Commands::mmExportExcel));
    QVERIFY(Commands::enabled(Commands::mmMamExcel));
}

void TestRefuellingExcelCommands::listExportReadsBack()
{
    // The tank check: the header on row 6, the 45 litres marked.
    m_main->AktualizujSeznamVST(true, false);
    QVERIFY(Commands::run(Commands::mmExportExcel));

    QCOMPARE(QDir(exportFolder()).entryList(QDir::Files), QStringList{QFileInfo(listFile()).fileName()});
    const XlsxReadBook book = ReadXlsx(listFile());
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QCOMPARE(book.sheetNames(), QStringList{"Car (AB123)"});
    const XlsxReadSheet& sheet = book.sheets.first();
    QCOMPARE(
        sheet.cell(1, 1).value.toString(),
        QStringLiteral("Refuelling log of Car [AB123] / filtered list (refuellings above the tank volume)"));
    QCOMPARE(sheet.cell(2, 2).value.toString(), QStringLiteral("2021"));
    QCOMPARE(sheet.cell(3, 2).value.toString(), QStringLiteral("March"));
    QCOMPARE(sheet.cell(4, 2).value.toString(), QStringLiteral(" > 40 l"));
    QCOMPARE(sheet.cell(6, 1).value.toString(), QStringLiteral("Odometer"));
    QCOMPARE(sheet.cell(7, 2).value, QVariant(QDateTime(QDate(2021, 3, 1), QTime(0, 0))));
    QCOMPARE(sheet.cell(7, 8).value.toString(), QStringLiteral("=1+1"));
    QCOMPARE(sheet.cell(7, 9).value.toString(), QStringLiteral("Jan Novák"));
    QCOMPARE(sheet.cell(8, 3).value.toDouble(), 45.0);
    QVERIFY(sheet.cell(8, 3).bold);
    QCOMPARE(sheet.cell(8, 3).fontColor, QStringLiteral("FFFF0000"));

    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(m_desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(listFile())});
    QCOMPARE(m_main->busy, (QStringList{"+Exporting data...", "+Exporting data...66%",
                                        "+Exporting data...100%", "+Exporting data...100%", "-"}));
}

void TestRefuellingExcelCommands::nothingWithoutRowsOrVehicle_data()
{
    QTest::addColumn<bool>("noVehicleText");
    QTest::newRow("empty list") << false;
    QTest::newRow("no vehicle text") << true;
}

void TestRefuellingExcelCommands::nothingWithoutRowsOrVehicle()
{
    QFETCH(bool, noVehicleText);
    if (noVehicleText)
        m_main->cboAuto->setItemText(0, QString());
    else
        m_main->view->listModel()->clear();
    QVERIFY(Commands::run(Commands::mmExportExcel));
    QVERIFY(m_dialogs->shown.isEmpty());
    QVERIFY(m_desktop->openedUrls.isEmpty());
    QVERIFY(m_main->busy.isEmpty());
    QVERIFY(!QFileInfo::exists(exportFolder()));
}

void TestRefuellingExcelCommands::failedSaveIsShownAndOpensNothing_data()
{
    QTest::addColumn<bool>("folderIsAFile");
    QTest::newRow("export folder is a file") << true;
    QTest::newRow("file name taken by a folder") << false;
}

void TestRefuellingExcelCommands::failedSaveIsShownAndOpensNothing()
{
    QFETCH(bool, folderIsAFile);
    if (folderIsAFile) {
        QFile blocker(m_env->dataFolder() + QStringLiteral("export"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(listFile()));
    }
    QVERIFY(Commands::run(Commands::mmExportExcel));
    QCOMPARE(m_dialogs->shown.size(), 1);
    const QString text = m_dialogs->shown.first().text;
    QVERIFY2(text.startsWith(Preloz("Dialogs", "CantCreateFile")) && text.contains(QStringLiteral("Reason:")),
             qPrintable(text));
    QVERIFY(m_desktop->openedUrls.isEmpty());
    QCOMPARE(m_main->busy.last(), QStringLiteral("-"));
    if (!folderIsAFile)
        QVERIFY(QFileInfo(listFile()).isDir());
}

void TestRefuellingExcelCommands::spreadsheetProgramNamed_data()
{
    QTest::addColumn<QString>("answer"); // what xdg-mime prints ("" = no program)
    QTest::addColumn<QString>("entry");  // the desktop entry's Name; none without it
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << ""
                          << ""
                          << "TfmWarn"
                          << "No spreadsheet program is associated with Excel files on this computer.";
    QTest::newRow("with its entry") << "sheets.desktop"
                                    << "Sheets Pro"
                                    << "TfmInfo"
                                    << "Excel files open on this computer in: Sheets Pro";
    QTest::newRow("without an entry") << "gone.desktop"
                                      << ""
                                      << "TfmInfo"
                                      << "Excel files open on this computer in: gone.desktop";
}

void TestRefuellingExcelCommands::spreadsheetProgramNamed()
{
    QFETCH(QString, answer);
    QFETCH(QString, entry);
    // xdg-mime and the applications folder stand in for the desktop's.
    QTemporaryDir desktop;
    QVERIFY(QDir().mkpath(desktop.filePath(QStringLiteral("bin"))));
    QVERIFY(QDir().mkpath(desktop.filePath(QStringLiteral("share/applications"))));
    QFile script(desktop.filePath(QStringLiteral("bin/xdg-mime")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\n[ -n '%1' ] && echo '%1'\nexit 0\n").arg(answer).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!entry.isEmpty()) {
        QFile file(desktop.filePath(QStringLiteral("share/applications/") + answer));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=sheets %f\n")
                       .arg(entry)
                       .toUtf8());
    }
    const QByteArray savedPath = qgetenv("PATH");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("PATH", desktop.filePath(QStringLiteral("bin")).toUtf8());
    qputenv("XDG_DATA_HOME", desktop.filePath(QStringLiteral("share")).toUtf8());
    const Platform recorded = platform();
    resetPlatform();
    platform().execDialog = recorded.execDialog;
    const bool ran = Commands::run(Commands::mmMamExcel);
    platform() = recorded;
    qputenv("PATH", savedPath);
    qputenv("XDG_DATA_HOME", savedData);
    QVERIFY(ran);
    QCOMPARE(m_dialogs->shown.size(), 1);
    QTEST(m_dialogs->shown.first().className, "box");
    QTEST(m_dialogs->shown.first().text, "text");
}

QTEST_MAIN(TestRefuellingExcelCommands)
#include "test_refuelling_excel_commands.moc"
