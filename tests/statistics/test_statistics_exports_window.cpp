// The statistics window's export and print menus, driven offscreen through their object names on
// a real database: the items' states by page and by the programs associated, the print captions,
// every command's file in the export folder and its opening, and the error boxes.

#include <cerrno>
#include <cstring>

#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "DocxReader.h"
#include "LongWorkRecord.h"
#include "ProgressWindow.h"
#include "StatsFixtures.h"
#include "TestSupport.h"
#include "XlsxReader.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/LongWork.h"
#include "output/ExportFiles.h"
#include "statistics/StatExportMenus.h"
#include "statistics/TfmStatistiky.h"

using namespace Statistics;

namespace
{

// The fixed date of "now": with the 12:00 set in init it gives the " (15-03-2024 12-00-00)" stamp
// in PDF names and the end date 15/03/2024 of the brief report's period.
const QDate kToday(2024, 3, 15);

// Reads the whole file as UTF-8 and splits it only on CRLF, so a first-line check passes only for
// files written with CRLF line ends. A trailing CRLF leaves an empty last element, and a file that
// cannot be opened gives an empty list.
QStringList fileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
}

} // namespace

class TestStatisticsExportsWindow : public QObject
{
    Q_OBJECT

private slots:
    // Opens the database world once, for every test function of the class.
    void initTestCase() { QVERIFY(m_world.open()); }
    void init();
    void cleanup();
    void cleanupTestCase() { m_world.close(); }

    void exportMenu_data();
    void exportMenu();
    void printMenu_data();
    void printMenu();
    void commands_data();
    void commands();
    void failures_data();
    void failures();
    void failedSaveKeepsOlderFile_data();
    void failedSaveKeepsOlderFile();
    void textsInCzech();
    void briefPrintOnOtherPages();

private:
    // Finds a widget of the window by its object name; the tests reach the window's parts only
    // through such names.
    template <typename T> T* child(const char* name) { return StatsFixture::Child<T>(m_window.get(), name); }
    QTabWidget* pages() { return child<QTabWidget>("PageControl1"); }
    StatExportMenus& exportMenus() { return m_window->exportMenus(); }
    // Searches the whole object tree under the window, so it finds a menu action only if that
    // action is a descendant of the window.
    QAction* action(const QString& name) { return m_window->findChild<QAction*>(name); }
    // The folder every export writes into; init removes it before each test, and failures() puts a
    // plain file in its place.
    QString exportFolder() { return m_world.env().dataFolder() + QStringLiteral("export/"); }

    StatsFixture::World m_world;
    // The fakes recording the dialogs shown and the URLs opened; each test reads them after
    // triggering a command.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    std::unique_ptr<FakeMainWindow> m_main;
    std::unique_ptr<TfmStatistiky> m_window;
};

// Rebuilds the same state before every test function and every data row, so no row sees files,
// settings or records left by another.
void TestStatisticsExportsWindow::init()
{
    // Dates, times and texts of the files follow the locale: the same one on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Empties the tables so the vehicles and refuellings below are the only rows.
    StatsFixture::ClearTables();
    QDir(exportFolder()).removeRecursively();
    // Removes "export" when it is a plain file, as failures() leaves it; removeRecursively above
    // handles only the folder.
    QFile::remove(m_world.env().dataFolder() + QStringLiteral("export"));
    // Fixes the clock at noon of kToday, so the timestamps in the expected PDF names are known in
    // advance.
    setNow(QDateTime(kToday, QTime(12, 0)));
    // Starts with no program associated, so only the rows that set programs enable the Excel and
    // Word items.
    setAssociatedPrograms({});
    // The fakes are created before the window below.
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    m_main = std::make_unique<FakeMainWindow>();
    const int octavia = Fixture::AddVehicle(QStringLiteral("Octavia"), 50, 6);
    const int fabia = Fixture::AddVehicle(QStringLiteral("Fabia"), 45, 5);
    // The main window reports a connection with Octavia selected; vehicleText is the name that
    // appears in the file names, as in "Overall statistics Octavia [AB123].txt".
    m_main->connected = true;
    m_main->vehicleIndex = 0;
    m_main->vehicleId = octavia;
    m_main->vehicleText = QStringLiteral("Octavia [AB123]");
    // Octavia's earliest refuelling, on 5 March 2021, is the start of the brief report's "Period:
    // 05/03/2021 - 15/03/2024" line.
    Fixture::AddRefuelling(octavia, {QDate(2021, 3, 5), 1000, 40});
    Fixture::AddRefuelling(octavia, {QDate(2021, 4, 5), 1600, 40});
    Fixture::AddRefuelling(fabia, {QDate(2021, 3, 6), 500, 30});
    Fixture::AddRefuelling(fabia, {QDate(2021, 5, 6), 900, 30});
    // An inspection due three days before kToday.
    StatsFixture::AddInspection(octavia, QStringLiteral("STK <due>"), kToday.addDays(-3));
    m_window = std::make_unique<TfmStatistiky>();
    // A fixed size, so the same layout comes out on every machine.
    m_window->resize(743, 572);
    m_window->setStartPage(TfmStatistiky::StartPage::Statistics);
    QVERIFY(StatsFixture::ShowWithFigures(m_window.get()));
    // The progress shows at once, as it does for long work.
    LongWork::setShowDelayForTesting(0);
}

// Puts back the default progress delay that init set to zero, then destroys the window before the
// fakes it was created with.
void TestStatisticsExportsWindow::cleanup()
{
    LongWork::setShowDelayForTesting(LongWork::kShowDelayMilliseconds);
    m_window.reset();
    m_main.reset();
    m_desktop.reset();
    m_dialogs.reset();
}

// Each character of "enabled" is one item's state, in the order of the column comment. For
// example, "00111011" on Statistics with nothing associated means Excel1 and Word1 are off, TXT1,
// HTML1 and PDF1 are on, Word2 is off, and TXT2 and PDF2 are on.
void TestStatisticsExportsWindow::exportMenu_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("associated");
    QTest::addColumn<QString>("enabled"); // Excel1 Word1 TXT1 HTML1 PDF1 Word2 TXT2 PDF2
    const QStringList none;
    const QStringList both{kSpreadsheetType, kWordProcessorType};
    QTest::newRow("statistics, nothing associated") << 0 << none << "00111011";
    QTest::newRow("statistics, both") << 0 << both << "11111111";
    QTest::newRow("statistics, Word only") << 0 << QStringList{kWordProcessorType} << "01111111";
    // On the overall page all three brief report items are off whatever is associated.
    QTest::newRow("overall, both") << 1 << both << "11111000";
    QTest::newRow("overall, spreadsheet only") << 1 << QStringList{kSpreadsheetType} << "10111000";
    // On the history page (index 5) only Excel1 can be on, and only when a spreadsheet program is
    // associated.
    QTest::newRow("history, both") << 5 << both << "10000000";
    QTest::newRow("history, nothing") << 5 << none << "00000000";
}

// Opens the menu twice and reads the states only after the second opening, with the row's
// programs. This shows that the states are recomputed at every opening and not kept from the
// first.
void TestStatisticsExportsWindow::exportMenu()
{
    QFETCH(int, page);
    QFETCH(QStringList, associated);
    pages()->setCurrentIndex(page);
    // Small and at the top of the screen, so the menu fits under its button.
    m_window->move(0, 0);
    m_window->resize(m_window->minimumSizeHint());
    // Asked at every opening: first without, then with the programs of the row.
    for (const QStringList& programs : {QStringList(), associated}) {
        setAssociatedPrograms(programs);
        QPushButton* button = child<QPushButton>("btExport");
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_VERIFY(exportMenus().PopupMenu1->isVisible());
        // The menu must open at the button's bottom-left corner, 3 pixels lower.
        QCOMPARE(exportMenus().PopupMenu1->pos(), button->mapToGlobal(QPoint(0, button->height() + 3)));
        exportMenus().PopupMenu1->hide();
    }
    QString enabled;
    for (const char* name : {"Excel1", "Word1", "TXT1", "HTML1", "PDF1", "Word2", "TXT2", "PDF2"})
        enabled += action(QString::fromLatin1(name))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    QTEST(enabled, "enabled");
    // The list's items, then the brief report's under their header, separators between the groups.
    QStringList order;
    // A separator is written as "-"; any other item is written as its object name.
    for (const QAction* item : exportMenus().PopupMenu1->actions())
        order << (item->isSeparator() ? QStringLiteral("-") : item->objectName());
    QCOMPARE(
        order.join(QLatin1Char(' ')),
        QStringLiteral("pmStatistiky - Excel1 Word1 TXT1 HTML1 PDF1 - pmStrucnaZprava - Word2 TXT2 PDF2"));
}

// Pages 2 and 4 share the caption key dlgStatChart; the list pages 0 and 1 each have their own
// key.
void TestStatisticsExportsWindow::printMenu_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("captionKey");
    QTest::newRow("statistics") << 0 << "dlgStatStatistics";
    QTest::newRow("overall") << 1 << "dlgStatOverallStatisticsAllVehicles";
    QTest::newRow("charts") << 2 << "dlgStatChart";
    QTest::newRow("driver comparison") << 4 << "dlgStatChart";
}

// Checks where the print menu opens and its caption for the page, then checks which dialog the
// print command shows.
void TestStatisticsExportsWindow::printMenu()
{
    QFETCH(int, page);
    QFETCH(QString, captionKey);
    pages()->setCurrentIndex(page);
    QPushButton* button = child<QPushButton>("btTisk");
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(exportMenus().PopupMenu3->isVisible());
    QCOMPARE(exportMenus().PopupMenu3->pos(), button->mapToGlobal(QPoint(0, button->height() + 3)));
    // The caption is looked up through Dlg with the row's key, so the check follows the language
    // in force.
    QCOMPARE(exportMenus().pmTiskStatistiky->text(), Dlg(captionKey.toLatin1().constData()));
    exportMenus().PopupMenu3->hide();

    // On a list page the print shows the report's preview; on a chart page the print dialog.
    m_dialogs->answer(QDialog::Rejected);
    exportMenus().pmTiskStatistiky->trigger();
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().className,
             page <= 1 ? QStringLiteral("QPrintPreviewDialog") : QStringLiteral("QPrintDialog"));
    // A print never opens a file on the desktop.
    QVERIFY(m_desktop->openedUrls.isEmpty());
}

// "file" is the name expected inside the export folder. The PDF names write the vehicle as
// "Octavia (AB123)" followed by the clock's stamp, while the all-vehicles names carry no vehicle.
// "firstText" is empty for the PDFs, which are not read back.
void TestStatisticsExportsWindow::commands_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("firstText"); // the first line or paragraph, or the first sheet's name
    const QString v = QStringLiteral("Octavia [AB123]");
    const QString title = QStringLiteral("Overall statistics Octavia [AB123]");
    const QString stamp = QStringLiteral(" (15-03-2024 12-00-00)");
    QTest::newRow("TXT of one vehicle") << "TXT1" << 0 << "Overall statistics " + v + ".txt" << title;
    QTest::newRow("TXT of all vehicles") << "TXT1" << 1 << "Overall statistics of all vehicles.txt" << title;
    QTest::newRow("HTML") << "HTML1" << 0 << "Overall statistics " + v + ".htm"
                          << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
    QTest::newRow("PDF of one vehicle")
        << "PDF1" << 0 << "Overall statistics Octavia (AB123)" + stamp + ".pdf" << QString();
    QTest::newRow("PDF of all vehicles")
        << "PDF1" << 1 << "Overall statistics of all vehicles.pdf" << QString();
    QTest::newRow("brief TXT") << "TXT2" << 0 << "Brief report - " + v + ".txt"
                               << "Period: 05/03/2021 - 15/03/2024";
    QTest::newRow("brief PDF") << "PDF2" << 0 << "Brief report Octavia (AB123)" + stamp + ".pdf" << QString();
    QTest::newRow("Excel of one vehicle") << "Excel1" << 0 << "Overall statistics - Octavia (AB123).xlsx"
                                          << "Octavia (AB123)";
    QTest::newRow("Excel of all vehicles") << "Excel1" << 1 << "Overall statistics of all vehicles.xlsx"
                                           << "Octavia (AB123)";
    QTest::newRow("Excel of the history") << "Excel1" << 5 << "Drivers' history - Octavia (AB123).xlsx"
                                          << "Drivers' history - Refuellings";
    QTest::newRow("Word of one vehicle") << "Word1" << 0 << "Overall statistics " + v + ".docx" << title;
    QTest::newRow("Word of all vehicles")
        << "Word1" << 1 << "Overall statistics of all vehicles.docx" << title;
    QTest::newRow("brief Word") << "Word2" << 0 << "Brief report - " + v + ".docx"
                                << "Brief report - " + v;
}

// Triggers one export directly and checks the whole run: no dialog, one opening of exactly the
// expected file, progress text at every step, and the file written only after the work ended.
void TestStatisticsExportsWindow::commands()
{
    QFETCH(QString, item);
    QFETCH(int, page);
    QFETCH(QString, file);
    QFETCH(QString, firstText);
    pages()->setCurrentIndex(page);
    const QString path = exportFolder() + file;
    // At every step of the work, its progress text and whether the file was still unwritten and
    // unopened then.
    QList<bool> unwrittenAtStep;
    // At each progress step, stores whether the file was still absent and nothing had been opened
    // yet. One false entry means the file appeared or was opened during the work.
    const LongWorkRecord steps(
        [&] { unwrittenAtStep << (!QFileInfo::exists(path) && m_desktop->openedUrls.isEmpty()); },
        LongWorkRecord::Texts::EveryStep);
    action(item)->trigger();
    // On failure, the message lists the texts of the dialogs that were shown.
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->texts().join('\n')));
    // The list holds exactly this one URL, so a second opening or a different name fails.
    QCOMPARE(m_desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
    // Every export shows its progress with the exporting text while it writes, and the file is
    // there whole and opens only once the work has ended.
    QVERIFY(!steps.texts().isEmpty());
    for (const QString& text : steps.texts())
        QVERIFY2(text.startsWith(Dlg("ExportingData")), qPrintable(text));
    QVERIFY(!unwrittenAtStep.contains(false));
    QVERIFY(QFileInfo(path).size() > 0);
    // The progress window is gone once the command returns.
    QVERIFY(!VisibleProgressWindow());
    if (file.endsWith(QLatin1String(".txt")) || file.endsWith(QLatin1String(".htm")))
        QCOMPARE(fileLines(path).first(), firstText);
    if (file.endsWith(QLatin1String(".xlsx")))
        QCOMPARE(ReadXlsx(path).sheetNames().first(), firstText);
    if (file.endsWith(QLatin1String(".docx")))
        QCOMPARE(DocxReadDocument::texts(ReadDocx(path).body).first(), firstText);
    // For the brief TXT, each line of the report except the literal "\n" markers must appear
    // somewhere in the file; the order of the lines is not checked.
    if (item == QLatin1String("TXT2")) {
        // Every line of the brief report, the last too, none a literal "\n".
        const QStringList lines = fileLines(path);
        QVERIFY(!lines.contains(QStringLiteral("\\n")));
        for (const QString& line : m_window->briefReport())
            if (line != QLatin1String("\\n"))
                QVERIFY2(lines.contains(line), qPrintable(line));
    }
}

// The expected key of the error box for each command. The PDF of one vehicle reports
// CantPrintRecords, while all vehicles and the brief report report CantExportPDF.
void TestStatisticsExportsWindow::failures_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("key");
    QTest::newRow("TXT") << "TXT1" << 0 << "CantCreateTXTFile";
    QTest::newRow("HTML") << "HTML1" << 1 << "CantCreateHTMFile";
    QTest::newRow("PDF of one vehicle") << "PDF1" << 0 << "CantPrintRecords";
    QTest::newRow("PDF of all vehicles") << "PDF1" << 1 << "CantExportPDF";
    QTest::newRow("brief TXT") << "TXT2" << 0 << "CantCreateTXTFile";
    QTest::newRow("brief PDF") << "PDF2" << 0 << "CantExportPDF";
    QTest::newRow("Excel") << "Excel1" << 5 << "CantCreateXLSFile";
    QTest::newRow("Word") << "Word1" << 0 << "CantCreateDOCFile";
    QTest::newRow("brief Word") << "Word2" << 0 << "CantCreateDOCFile";
}

// Makes the export folder impossible to create, then checks that exactly one error box with the
// command's key appears, after the work has ended.
void TestStatisticsExportsWindow::failures()
{
    QFETCH(QString, item);
    QFETCH(int, page);
    QFETCH(QString, key);
    pages()->setCurrentIndex(page);
    // The export folder is a file.
    QFile plain(m_world.env().dataFolder() + QStringLiteral("export"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Starts as true, so the check below also fails if the answer function is never called.
    bool busyAtBox = true;
    m_dialogs->answer([&](QDialog*) {
        // Records whether the progress window or a long operation was still active when the box
        // appeared; both must be over by then.
        busyAtBox = VisibleProgressWindow() || LongOperation::running();
        return int(QDialog::Rejected);
    });
    action(item)->trigger();
    QCOMPARE(m_dialogs->shown.size(), 1);
    QVERIFY(!busyAtBox);
    QVERIFY2(m_dialogs->shown.first().text.startsWith(Dlg(key.toLatin1().constData())),
             qPrintable(m_dialogs->shown.first().text));
    QVERIFY(m_desktop->openedUrls.isEmpty());
    QVERIFY(!VisibleProgressWindow());
    // The failing command leaves the plain file in place and does not replace it.
    QVERIFY(QFileInfo(plain.fileName()).isFile());
}

// "head" and "tail" together with the vehicle text make the exact file name the command writes.
// For the PDFs the tail starts with the clock's stamp.
void TestStatisticsExportsWindow::failedSaveKeepsOlderFile_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("head"); // the file name before the vehicle
    QTest::addColumn<QString>("tail"); // and after it
    const QString stamp = QStringLiteral(" (15-03-2024 12-00-00)");
    QTest::newRow("TXT") << "TXT1"
                         << "CantCreateTXTFile"
                         << "Overall statistics "
                         << ".txt";
    QTest::newRow("HTML") << "HTML1"
                          << "CantCreateHTMFile"
                          << "Overall statistics "
                          << ".htm";
    QTest::newRow("PDF") << "PDF1"
                         << "CantPrintRecords"
                         << "Overall statistics " << stamp + ".pdf";
    QTest::newRow("brief TXT") << "TXT2"
                               << "CantCreateTXTFile"
                               << "Brief report - "
                               << ".txt";
    QTest::newRow("brief PDF") << "PDF2"
                               << "CantExportPDF"
                               << "Brief report " << stamp + ".pdf";
    QTest::newRow("Excel") << "Excel1"
                           << "CantCreateXLSFile"
                           << "Overall statistics - "
                           << ".xlsx";
    QTest::newRow("Word") << "Word1"
                          << "CantCreateDOCFile"
                          << "Overall statistics "
                          << ".docx";
    QTest::newRow("brief Word") << "Word2"
                                << "CantCreateDOCFile"
                                << "Brief report - "
                                << ".docx";
}

// A save that fails on a full disk keeps the older file of the same name as it was, says why,
// opens nothing and leaves no temporary file; also for a name as long as a file name may be.
void TestStatisticsExportsWindow::failedSaveKeepsOlderFile()
{
    QFETCH(QString, item);
    QFETCH(QString, key);
    QFETCH(QString, head);
    QFETCH(QString, tail);
    // A vehicle name of x's chosen to make the whole name five bytes shorter than
    // MaxFileNameBytes. With MaxFileNameBytes at 255, the TXT row gets 255 - 5 - 19 - 4 = 227 x's.
    // Sizes are counted in UTF-16 units, which equal bytes here because these heads and tails are
    // ASCII, and plain x's also leave the PDF's bracket rewriting nothing to change.
    const QString vehicle(MaxFileNameBytes - 5 - head.size() - tail.size(), QLatin1Char('x'));
    m_main->vehicleText = vehicle;
    const QString name = head + vehicle + tail;
    QVERIFY(QDir().mkpath(exportFolder()));
    // Writes an older file under the very name the command will use, so the failed save has
    // something to overwrite.
    QFile older(exportFolder() + name);
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    pages()->setCurrentIndex(TfmStatistiky::PageStatistics);
    {
        // The full disk lasts only for this block, so the checks below run with normal space.
        const FullDisk disk(100);
        action(item)->trigger();
    }
    QCOMPARE(m_dialogs->shown.size(), 1);
    QVERIFY2(m_dialogs->shown.first().text.startsWith(Dlg(key.toLatin1().constData())),
             qPrintable(m_dialogs->shown.first().text));
    // The box must also carry the system's own text for ENOSPC.
    QVERIFY2(m_dialogs->shown.first().text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
             qPrintable(m_dialogs->shown.first().text));
    QVERIFY(m_desktop->openedUrls.isEmpty());
    QVERIFY(!VisibleProgressWindow());
    // The folder holds only the older file afterwards, with no temporary or partial file beside
    // it.
    QCOMPARE(EntriesOf(exportFolder()), QStringList{name});
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("older"));
}

// The TXT export in Czech: the file's name and its first lines in the language's texts and the
// locale's dates.
void TestStatisticsExportsWindow::textsInCzech()
{
    // The Czech locale gives the dd.MM.yyyy dates expected in the period line.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    // Saves the language in force so it can be put back right after the export. Restoring it
    // before the checks means a failing check cannot leave Czech set for the tests that follow.
    const QString language = LanguageInForce();
    m_world.env().setLanguage(QStringLiteral("czech"));
    pages()->setCurrentIndex(TfmStatistiky::PageStatistics);
    action(QStringLiteral("TXT1"))->trigger();
    m_world.env().setLanguage(language);
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->texts().join('\n')));
    QCOMPARE(m_desktop->openedUrls.size(), 1);
    const QString path = m_desktop->openedUrls.first().toLocalFile();
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Celkové statistiky Octavia [AB123].txt"));
    // The first three lines: the title, the period, and an empty line.
    QCOMPARE(fileLines(path).mid(0, 3),
             (QStringList{QStringLiteral("Celkové statistiky Octavia [AB123]"),
                          QStringLiteral("Období: 05.03.2021 - 15.03.2024"), QString()}));
}

// The brief report's print asks its page itself: off the page Statistics it does nothing, even
// when called directly (the page rules disable its item there, see the window's page test).
void TestStatisticsExportsWindow::briefPrintOnOtherPages()
{
    // Calls the click handler directly on each of the other pages, bypassing the disabled menu
    // item.
    for (int page : {1, 2, 3, 4, 5}) {
        pages()->setCurrentIndex(page);
        exportMenus().pmTiskStrucnaZpravaClick();
        QVERIFY(m_dialogs->shown.isEmpty());
    }
    // On its page the preview opens at 100 %.
    pages()->setCurrentIndex(0);
    // Stays 0 if the preview never opens, so the final comparison fails in that case too.
    qreal zoom = 0;
    m_dialogs->answer([&zoom](QDialog* dialog) {
        // Reads the zoom from the preview widget inside the shown dialog, before the dialog is
        // rejected.
        zoom = dialog->findChild<QPrintPreviewWidget*>()->zoomFactor();
        return int(QDialog::Rejected);
    });
    exportMenus().pmTiskStrucnaZpravaClick();
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(m_dialogs->shown.first().className, QStringLiteral("QPrintPreviewDialog"));
    QCOMPARE(zoom, 1.0);
}

// Creates the full application object that the window and its widgets need.
QTEST_MAIN(TestStatisticsExportsWindow)
#include "test_statistics_exports_window.moc"
