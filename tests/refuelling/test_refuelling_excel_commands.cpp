// The main list's Excel commands, offscreen, on a real database with the list the main window
// shows: the file they write and read back, its name, what they open, their progress, and their
// failures.
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "LongWorkRecord.h"
#include "MainListWindow.h"
#include "RefuellingFixtures.h"
#include "TestDatabase.h"
#include "TestSupport.h"
#include "XlsxReader.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/DisplayUnits.h"
#include "core/Ini.h"
#include "core/TextAid.h"
#include "gui/Platform.h"
#include "refuelling/MainListModel.h"
#include "refuelling/MainListView.h"
#include "refuelling/RefuellingCommands.h"
#include "refuelling/TfmExtExcelExport.h"
#include "store/Connection.h"

using namespace Refuelling;
using Fixture::Refuel;

namespace
{

// The vehicle box shows this text, but the expected file names differ: the list export's name and
// its sheet use "Car (AB123)", while the extended export's name keeps the brackets as shown.
const QString kVehicle = QStringLiteral("Car [AB123]");
// 14:05:09 on 13 March: the minutes (05) apart from the month (03).
const QString kStamp = QStringLiteral("(13-03-2021 14-05-09)");

// The main window with its list; the year choices offer 2021.
class ListWindow : public Fixture::MainListWindow
{
public:
    // extendedPeriod treats year index 0 as every year and index 1 as 2021, so this entry must
    // land after the item the base window already puts first.
    ListWindow() { cboRok->addItem(QStringLiteral("2021")); }
};

} // namespace

// Each slot gets a fresh environment, database, dialog and desktop recorders and window from
// init(). cleanup() tears them down in reverse order, so no test sees another's files or settings.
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
    void extendedOptions_data();
    void extendedOptions();
    void extendedReadsBack();
    void extendedPeriod_data();
    void extendedPeriod();
    void extendedEmptyPeriod();
    void extendedDatabaseError();

private:
    // The export folder sits inside the test data folder. Tests that stop early check that it was
    // never created.
    QString exportFolder() const { return m_env->dataFolder() + QStringLiteral("export/"); }
    QString listFile() const
    {
        // The expected list file name is built from the vehicle text with brackets turned to
        // parentheses, plus kStamp. That stamp only matches because init() fixes the clock with
        // setNow.
        return exportFolder() + QStringLiteral("Refuelling log of Car (AB123) ") + kStamp +
               QStringLiteral(".xlsx");
    }

    QString extendedFile() const
    {
        // The expected extended file name keeps the vehicle text unchanged, brackets included,
        // followed by the same stamp.
        return exportFolder() + QStringLiteral("Extended refuelling log of Car [AB123] ") + kStamp +
               QStringLiteral(".xlsx");
    }
    // Runs the extended export with OK in its options window; the sheet read back.
    XlsxReadSheet runExtended();

    // This owns the data folder and the settings file. The database file is installed inside it,
    // so it must outlive the window and the connection.
    std::unique_ptr<TestEnvironment> m_env;
    // This records every dialog shown and answers scripted ones. runExtended and extendedOptions
    // queue the answer for the options window through it.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // This records the URLs the commands open instead of launching them, so tests can check that
    // exactly one file, or none, was opened.
    std::unique_ptr<DesktopRecorder> m_desktop;
    std::unique_ptr<ListWindow> m_main;
    // This holds the id of the vehicle added in init(). Refuellings added by later tests attach to
    // it.
    int m_car = 0;
};

void TestRefuellingExcelCommands::init()
{
    // The English (US) locale fixes the month name "March" and the number formats that the tests
    // compare. cleanup() puts back the C locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_env = std::make_unique<TestEnvironment>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    // A fixed clock gives the stamp in kStamp: 13 March 2021 at 14:05:09 becomes "(13-03-2021
    // 14-05-09)" in both expected file names.
    setNow(QDateTime(QDate(2021, 3, 13), QTime(14, 5, 9)));
    SetDisplayUnits(0);
    // The database is created and then connected. A failing QVERIFY returns from init(), so no
    // fixture rows are added to a missing database.
    InstallNewDatabase(m_env->dataFolder() + QStringLiteral("vozlog.fdb"));
    QVERIFY(PripojDBExecute());
    m_car = Fixture::AddVehicle(QStringLiteral("Car"), 40);
    const int jan = Fixture::AddDriver(QStringLiteral("Jan"), QStringLiteral("Novák"));
    // The first refuelling carries a note that looks like a formula and the driver Jan. Both
    // exports must write that note back as plain text and show the driver's full name.
    Fixture::AddRefuelling(m_car, {QDate(2021, 3, 1), 10000, 38, 30, "p", QStringLiteral("=1+1"), jan});
    // 45 litres is over the 40-litre tank of the vehicle added above, so the tank check lists and
    // marks this row.
    Fixture::AddRefuelling(m_car, {QDate(2021, 3, 10), 10600, 45, 31});
    Fixture::AddRefuelling(m_car, {QDate(2021, 3, 20), 11200, 30, 29.5});

    m_main = std::make_unique<ListWindow>();
    // Commands must be registered before Commands::enabled or Commands::run can find them by name.
    Refuelling::registerCommands();
    // The window lists the three refuellings for m_car. Every test starts from this known
    // three-row list.
    QVERIFY(Fixture::ShowVehicleList(*m_main, m_car, kVehicle, 1, 3));
    QCOMPARE(m_main->view->listModel()->rowCount(), 3);
}

void TestRefuellingExcelCommands::cleanup()
{
    // The window goes first, then the list world, then the recorders. The environment goes last,
    // because the database file lives in its data folder.
    m_main.reset();
    Fixture::CloseListWorld();
    m_desktop.reset();
    m_dialogs.reset();
    m_env.reset();
    QLocale::setDefault(QLocale::c());
}

void TestRefuellingExcelCommands::commandsEnabledWhenConnected()
{
    // While connected, both export commands and the spreadsheet-program command are enabled.
    for (const QString& name :
         {Commands::mmExportExcel, Commands::mmExportExcelExtended, Commands::mmMamExcel})
        QVERIFY2(Commands::enabled(name), qPrintable(name));
    // Only the two export commands follow the connection flag. Naming the spreadsheet program
    // still works without a database.
    m_main->connected = false;
    QVERIFY(!Commands::enabled(Commands::mmExportExcel));
    QVERIFY(!Commands::enabled(Commands::mmExportExcelExtended));
    QVERIFY(Commands::enabled(Commands::mmMamExcel));
}

void TestRefuellingExcelCommands::listExportReadsBack()
{
    // The tank check: the header on row 6, the 45 litres marked.
    m_main->AktualizujSeznamVST(MainListMode::TankVolumeCheck);
    // The progress recorder must exist before the command runs so that it captures every step
    // text.
    const LongWorkRecord progress;
    QVERIFY(Commands::run(Commands::mmExportExcel));

    // Exactly one file is written, and it carries the expected stamped name.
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
    // The date comes back as a real date-time value, not as text.
    QCOMPARE(sheet.cell(7, 2).value, QVariant(QDateTime(QDate(2021, 3, 1), QTime(0, 0))));
    QCOMPARE(sheet.cell(7, 8).value.toString(), QStringLiteral("=1+1"));
    QCOMPARE(sheet.cell(7, 9).value.toString(), QStringLiteral("Jan Novák"));
    // Row 8 is the 45-litre refuelling. The volume cell is bold red because it exceeds the
    // 40-litre tank.
    QCOMPARE(sheet.cell(8, 3).value.toDouble(), 45.0);
    QVERIFY(sheet.cell(8, 3).bold);
    QCOMPARE(sheet.cell(8, 3).fontColor, QStringLiteral("FFFF0000"));

    // A successful export shows no dialog and opens only the file it wrote.
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(m_desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(listFile())});
    // The percentage counts from row 5: below a header on row 6 it would pass 100.
    QCOMPARE(progress.texts(), (QStringList{"Exporting data...66%", "Exporting data...100%"}));
}

void TestRefuellingExcelCommands::nothingWithoutRowsOrVehicle_data()
{
    // One case empties the list. The other keeps the rows but blanks the vehicle text. Either one
    // must stop the export before anything happens.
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
    const LongWorkRecord progress;
    // The command reports true even when it does nothing. The checks below prove that no dialog,
    // no opened file, no progress step and no export folder appeared.
    QVERIFY(Commands::run(Commands::mmExportExcel));
    QVERIFY(m_dialogs->shown.isEmpty());
    QVERIFY(m_desktop->openedUrls.isEmpty());
    QCOMPARE(progress.steps(), 0);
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
        // A plain file named "export" takes the place of the folder, so the folder can't be
        // created. The file stays on disk after the QFile goes out of scope.
        QFile blocker(m_env->dataFolder() + QStringLiteral("export"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else {
        // A directory created at the exact target path makes the workbook file impossible to
        // write.
        QVERIFY(QDir().mkpath(listFile()));
    }
    const LongWorkRecord progress;
    QVERIFY(Commands::run(Commands::mmExportExcel));
    // Exactly one error box is shown, carrying the translated cannot-create text and a reason.
    QCOMPARE(m_dialogs->shown.size(), 1);
    const QString text = m_dialogs->shown.first().text;
    QVERIFY2(text.startsWith(Preloz("Dialogs", "CantCreateFile")) && text.contains(QStringLiteral("Reason:")),
             qPrintable(text));
    QVERIFY(m_desktop->openedUrls.isEmpty());
    // The unusable target is found before the workbook is made.
    QCOMPARE(progress.texts(), QStringList());
    // The directory that blocked the file is left as it was.
    if (!folderIsAFile)
        QVERIFY(QFileInfo(listFile()).isDir());
}

void TestRefuellingExcelCommands::spreadsheetProgramNamed_data()
{
    QTest::addColumn<QString>("answer"); // what xdg-mime prints ("" = no program)
    QTest::addColumn<QString>("entry");  // the desktop entry's Name; none without it
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    // With no answer the command warns. With an answer it informs, naming the entry's Name when a
    // desktop entry exists, and the raw desktop file name when none does.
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
    // The script prints the answer only when it is non-empty and always exits 0. The "none" case
    // is therefore empty output from a successful run, not a failed one.
    script.write(QStringLiteral("#!/bin/sh\n[ -n '%1' ] && echo '%1'\nexit 0\n").arg(answer).toUtf8());
    script.close();
    // The owner execute bit is needed for the script to run from PATH.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The desktop entry is written only when it has a name, so "without an entry" leaves the
    // applications folder empty.
    if (!entry.isEmpty()) {
        QFile file(desktop.filePath(QStringLiteral("share/applications/") + answer));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=sheets %f\n")
                       .arg(entry)
                       .toUtf8());
    }
    // Both variables are restored right after the run and before any check. A failing QVERIFY then
    // can't leave the next test with the temporary PATH.
    const QByteArray savedPath = qgetenv("PATH");
    const QByteArray savedData = qgetenv("XDG_DATA_HOME");
    qputenv("PATH", desktop.filePath(QStringLiteral("bin")).toUtf8());
    qputenv("XDG_DATA_HOME", desktop.filePath(QStringLiteral("share")).toUtf8());
    // The real platform is restored so the lookup runs the script. Only execDialog is copied from
    // the recorded platform, so the message box still goes through the same dialog hook the other
    // tests use.
    const Platform recorded = platform();
    resetPlatform();
    platform().execDialog = recorded.execDialog;
    const bool ran = Commands::run(Commands::mmMamExcel);
    // The recorded platform is put back in full before any check can return.
    platform() = recorded;
    qputenv("PATH", savedPath);
    qputenv("XDG_DATA_HOME", savedData);
    QVERIFY(ran);
    QCOMPARE(m_dialogs->shown.size(), 1);
    QTEST(m_dialogs->shown.first().className, "box");
    QTEST(m_dialogs->shown.first().text, "text");
}

XlsxReadSheet TestRefuellingExcelCommands::runExtended()
{
    // OK is scripted for the options window. A failed run yields an empty sheet. A read error is
    // only logged, and value(0) returns an empty sheet when none was read.
    m_dialogs->answer(int(QDialog::Accepted));
    if (!Commands::run(Commands::mmExportExcelExtended))
        return {};
    const XlsxReadBook book = ReadXlsx(extendedFile());
    if (!book.error.isEmpty())
        qWarning("%s", qPrintable(book.error));
    return book.sheets.value(0);
}

void TestRefuellingExcelCommands::extendedOptions_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("Cancel") << false;
    QTest::newRow("OK") << true;
}

void TestRefuellingExcelCommands::extendedOptions()
{
    QFETCH(bool, ok);
    // Jizdy is stored as true before the run, so the options window must open with that box
    // checked.
    m_env->settings().WriteBool(QStringLiteral("ExtExportExcel"), QStringLiteral("Jizdy"), true);
    bool shownJizdy = false;
    // The callback notes how Jizdy was shown, ticks Vydaje, unticks Jizdy, then presses OK or
    // Cancel. It returns the window's result as its answer.
    m_dialogs->answer([&](QDialog* dialog) {
        auto* options = qobject_cast<TfmExtExcelExport*>(dialog);
        const auto box = [options](const char* name) { return options->findChild<QCheckBox*>(name); };
        shownJizdy = box("cbZahrnoutJizdy")->isChecked();
        box("cbZahrnoutVydaje")->setChecked(true);
        box("cbZahrnoutJizdy")->setChecked(false);
        options->findChild<QPushButton*>(ok ? "btOK" : "btStorno")->click();
        return options->result();
    });
    QVERIFY(Commands::run(Commands::mmExportExcelExtended));

    QVERIFY(shownJizdy);
    QCOMPARE(m_dialogs->shown.first().caption, QStringLiteral("Extended export to Excel"));
    const Ini stored(m_env->settings().fileName(), Ini::Access::ReadOnly);
    // The choices are stored only on OK. After Cancel, Vydaje is still absent (the "none" default
    // comes back) and Jizdy keeps "1".
    QCOMPARE(
        stored.ReadString(QStringLiteral("ExtExportExcel"), QStringLiteral("Vydaje"), QStringLiteral("none")),
        ok ? QStringLiteral("1") : QStringLiteral("none"));
    QCOMPARE(stored.ReadString(QStringLiteral("ExtExportExcel"), QStringLiteral("Jizdy")),
             ok ? QStringLiteral("0") : QStringLiteral("1"));
    // Cancel writes no file and opens nothing. OK writes and opens exactly one file.
    QCOMPARE(QFileInfo::exists(extendedFile()), ok);
    QCOMPARE(m_desktop->openedUrls.size(), ok ? 1 : 0);
    // The options add nothing to the workbook.
    if (ok)
        QCOMPARE(ReadXlsx(extendedFile()).sheetNames(), QStringList{"Car (AB123)"});
}

void TestRefuellingExcelCommands::extendedReadsBack()
{
    // A fourth refuelling, with a payment type "Card", a note that looks like a formula and no
    // driver, becomes row 9 after data rows 6 to 8.
    const int card = Fixture::AddPaymentType(QStringLiteral("Card"));
    Fixture::AddRefuelling(
        m_car, {QDate(2021, 3, 25), 11700, 20.5, 30.25, "p", QStringLiteral("=A1"), {}, {}, {}, card});
    const LongWorkRecord progress;
    const XlsxReadSheet sheet = runExtended();
    QCOMPARE(sheet.name, QStringLiteral("Car (AB123)"));
    QCOMPARE(sheet.cell(1, 1).value.toString(), QStringLiteral("Extended refuelling log of Car [AB123]"));
    QVERIFY(sheet.cell(1, 1).bold);
    QCOMPARE(sheet.cell(2, 1).value.toString(), QStringLiteral("Year: 2021"));
    QCOMPARE(sheet.cell(3, 1).value.toString(), QStringLiteral("Month: March"));
    const QStringList captions{"Date",         "Odometer", "Volume (l)", "Price (l)",      "Price/Amount",
                               "Payment type", "Driver",   "Fuel",       "Petrol station", "Note"};
    for (int column = 1; column <= 10; ++column) {
        const XlsxReadCell cell = sheet.cell(5, column);
        QCOMPARE(cell.value.toString(), captions.at(column - 1));
        QVERIFY(cell.bold);
        QCOMPARE(cell.horizontal, QStringLiteral("center"));
        QCOMPARE(cell.fill, QStringLiteral("FFFFCC00"));
        QCOMPARE(cell.bottomBorder, QStringLiteral("thin"));
    }

    // The first row has a driver; the fourth a payment and a note that looks like a formula.
    QCOMPARE(sheet.cell(6, 1).type, QStringLiteral("date"));
    QCOMPARE(sheet.cell(6, 1).value, QVariant(QDateTime(QDate(2021, 3, 1), QTime(0, 0))));
    QCOMPARE(sheet.cell(6, 2).numberFormat, QStringLiteral("#,##0"));
    QCOMPARE(sheet.cell(6, 7).value.toString(), QStringLiteral("Jan Novák"));
    QCOMPARE(sheet.cell(6, 7).horizontal, QStringLiteral("right"));
    const double numbers[] = {20.5, 30.25, 620.13}; // the total as stored, to the cent
    // Columns 3 to 5 hold the volume, the price per litre and the total: 20.5 × 30.25 = 620.125,
    // which reads back as 620.13.
    for (int column = 3; column <= 5; ++column) {
        const XlsxReadCell cell = sheet.cell(9, column);
        QCOMPARE(cell.type, QStringLiteral("number"));
        QCOMPARE(cell.value.toDouble(), numbers[column - 3]);
        QCOMPARE(cell.numberFormat, QStringLiteral("0.00"));
    }
    QCOMPARE(sheet.cell(9, 6).value.toString(), QStringLiteral("Card"));
    // A refuelling without a driver writes a single space, not an empty cell.
    QCOMPARE(sheet.cell(9, 7).value.toString(), QStringLiteral(" "));
    QCOMPARE(sheet.cell(9, 10).type, QStringLiteral("text"));
    QCOMPARE(sheet.cell(9, 10).value.toString(), QStringLiteral("=A1"));
    QCOMPARE(sheet.cell(9, 10).horizontal, QStringLiteral("right"));
    // After the last data row (9), two rows stay empty before the closing "---" on row 12.
    QCOMPARE(sheet.cell(12, 1).value.toString(), QStringLiteral("---"));

    QCOMPARE(m_desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(extendedFile())});
    // Four rows give progress in 25% steps. The extended export puts the percentage in
    // parentheses, unlike the list export.
    QCOMPARE(progress.texts(), (QStringList{"Exporting data...(25%)", "Exporting data...(50%)",
                                            "Exporting data...(75%)", "Exporting data...(100%)"}));
}

void TestRefuellingExcelCommands::extendedPeriod_data()
{
    QTest::addColumn<int>("yearIndex");
    QTest::addColumn<int>("monthIndex");
    QTest::addColumn<QList<double>>("odometers");
    // Year index 0 keeps every refuelling of the car. Month indexes 3 and 4 pick March and April.
    // The Van's refuelling never appears in any case.
    QTest::newRow("every refuelling") << 0 << 0 << QList<double>{9000, 10000, 10600, 11200, 11800};
    QTest::newRow("2021") << 1 << 0 << QList<double>{10000, 10600, 11200, 11800};
    QTest::newRow("March 2021") << 1 << 3 << QList<double>{10000, 10600, 11200};
    QTest::newRow("April 2021") << 1 << 4 << QList<double>{11800};
}

void TestRefuellingExcelCommands::extendedPeriod()
{
    QFETCH(int, yearIndex);
    QFETCH(int, monthIndex);
    // A 2020 refuelling and an April 2021 one lie outside March. A second vehicle's March
    // refuelling must be left out because the export covers only the shown vehicle.
    Fixture::AddRefuelling(m_car, {QDate(2020, 3, 5), 9000, 30, 28});
    Fixture::AddRefuelling(m_car, {QDate(2021, 4, 2), 11800, 30, 28});
    const int other = Fixture::AddVehicle(QStringLiteral("Van"), 60, {}, QStringLiteral("XY1"));
    Fixture::AddRefuelling(other, {QDate(2021, 3, 2), 500, 30, 28});
    m_main->cboRok->setCurrentIndex(yearIndex);
    m_main->cboMesic->setCurrentIndex(monthIndex);

    const XlsxReadSheet sheet = runExtended();
    QList<double> odometers;
    // Column 2 is read from row 6 until a cell is not a number, so the closing lines end the loop.
    for (int row = 6; sheet.cell(row, 2).type == QLatin1String("number"); ++row)
        odometers << sheet.cell(row, 2).value.toDouble();
    QTEST(odometers, "odometers");
}

void TestRefuellingExcelCommands::extendedEmptyPeriod()
{
    m_main->cboMesic->setCurrentIndex(5); // May 2021: none
    const LongWorkRecord progress;
    const XlsxReadSheet sheet = runExtended();
    QCOMPARE(sheet.cell(5, 1).value.toString(), QStringLiteral("Date"));
    // An empty period still writes the header on row 5. Row 6 stays empty, "---" closes on row 8,
    // and the small-font footer starts on row 10.
    QCOMPARE(sheet.cell(6, 1).type, QStringLiteral("none"));
    QCOMPARE(sheet.cell(8, 1).value.toString(), QStringLiteral("---"));
    QCOMPARE(sheet.cell(10, 1).fontSize, 8.0);
    QCOMPARE(m_desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(extendedFile())});
    // With no rows there is one progress text, and it has no percentage.
    QCOMPARE(progress.texts(), QStringList{"Exporting data..."});
}

void TestRefuellingExcelCommands::extendedDatabaseError()
{
    OdpojDBExecute(); // the main window still offers the command
    // The scripted OK answers the options window, the first of the two dialogs. The second is the
    // database error.
    m_dialogs->answer(int(QDialog::Accepted));
    const LongWorkRecord progress;
    QVERIFY(Commands::run(Commands::mmExportExcelExtended));
    QCOMPARE(m_dialogs->shown.size(), 2);
    const QString text = m_dialogs->shown.last().text;
    QVERIFY2(text.startsWith(Preloz("Dialogs", "CantObtainData")) && text.contains(QStringLiteral("Reason:")),
             qPrintable(text));
    // The failure comes before any file work: no export folder, nothing opened.
    QVERIFY(!QFileInfo::exists(exportFolder()));
    QVERIFY(m_desktop->openedUrls.isEmpty());
    QCOMPARE(progress.steps(), 0); // failed before its first row
}

QTEST_MAIN(TestRefuellingExcelCommands)
#include "test_refuelling_excel_commands.moc"
