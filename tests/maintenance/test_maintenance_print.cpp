// Print and PDF of the maintenance window's list offscreen: the rows as the list shows them
// (sorted, searched), the repairs' prices and sum, the PDF's name and properties read back with
// poppler, templates picked with Shift and the built-in one kept on Cancel, a user template
// naming every field and variable in mixed case, the shading painted, the progress of the long
// work, and failures reported.

#include <memory>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QTreeWidget>
#include <QtTest>

#include "../output/PdfTools.h"
#include "LongWorkRecord.h"
#include "MaintenanceFixtures.h"
#include "core/AppContext.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "gui/FileTypeNames.h"
#include "gui/Platform.h"
#include "maintenance/MaintenanceReport.h"
#include "maintenance/TfmUdrzba.h"
#include "output/ReportRenderer.h"
#include "output/ReportTemplateFile.h"

using namespace Maintenance;
using namespace Mnt;

Q_DECLARE_METATYPE(Maintenance::PrintKind)

namespace
{

const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 26, 53));
const QString kVehicle = QStringLiteral("Octa [1AB 2345]");

QString dialogText(const char* key)
{
    return Preloz("Dialogs", key);
}

// Positions in millimetres from the sheet's top left corner, painted at 300 dpi.
constexpr int kDpi = 300;
constexpr double kMargin = 10;
constexpr double kFirstLineTop = kMargin + 7 + 6; // under the title and the column header

QPoint pixelAt(double xMm, double yMm)
{
    return {int(xMm / 25.4 * kDpi), int(yMm / 25.4 * kDpi)};
}

// The darkest pixel of a short vertical stretch around the bottom edge of a line's cells.
QColor underLine(const QImage& page, int line, double x)
{
    const double bottom = kFirstLineTop + 6 * (line - 1) + 5.5;
    const QPoint from = pixelAt(kMargin + x, bottom - 0.4);
    const QPoint to = pixelAt(kMargin + x, bottom + 0.4);
    QColor darkest(Qt::white);
    for (int y = from.y(); y <= to.y(); ++y)
        if (page.pixelColor(from.x(), y).lightness() < darkest.lightness())
            darkest = page.pixelColor(from.x(), y);
    return darkest;
}

bool near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 && qAbs(a.blue() - b.blue()) <= 3;
}

void click(QWidget& window, const char* name)
{
    window.findChild<QAbstractButton*>(QString::fromLatin1(name))->click();
}

// The lines of a text that hold one of the texts, in their order.
QStringList linesWith(const QString& text, const QStringList& wanted)
{
    QStringList found;
    for (const QString& line : text.split(QLatin1Char('\n')))
        for (const QString& w : wanted)
            if (line.contains(w))
                found << w;
    return found;
}

} // namespace

class TestMaintenancePrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void pdfNameAndProperties();
    void pdfThatDoesNotOpenIsExplained();
    void rowsAsTheListShowsThem_data();
    void rowsAsTheListShowsThem();
    void itemWatchedByDateAloneHasNoOdometer();
    void repairsPricesAndSum();
    void printShowsThePreview();
    void templatesChosenWithShift();
    void shadingPainted_data();
    void shadingPainted();
    void failuresAreShownWithoutFile_data();
    void failuresAreShownWithoutFile();
    void shiftAsksInTheReportsFolder_data();
    void shiftAsksInTheReportsFolder();
    // Last: the repairs keep the template it loads until the end.
    void repairsUserTemplate();

private:
    // Shows the window in browse mode and runs `work` while it is shown.
    void withWindow(const std::function<void(TfmUdrzba&)>& work);
    // The PDF written by PDF1 after `prepare` has worked the window.
    QString exportPdf(const std::function<void(TfmUdrzba&)>& prepare = {});

    std::unique_ptr<World> m_world;
    std::unique_ptr<TfmUdrzba> m_window;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    QTemporaryDir m_files;
    int m_car = 0;
    QString m_webLanguage;
};

void TestMaintenancePrint::initTestCase()
{
    m_world = std::make_unique<World>(1);
    m_world->window.names[0] = kVehicle;
    m_car = m_world->vehicles.first();
    m_window = std::make_unique<TfmUdrzba>();
    m_webLanguage = WebLanguage();
}

void TestMaintenancePrint::cleanupTestCase()
{
    m_window.reset();
    m_world.reset();
}

void TestMaintenancePrint::init()
{
    ClearRecords();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setNow(kNow);
    setModifiers(Qt::NoModifier);
    QVERIFY(Settings::BarevneRadky.write(false));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_desktop = std::make_unique<DesktopRecorder>();
    QDir(m_world->env.dataFolder() + QStringLiteral("export")).removeRecursively();
}

void TestMaintenancePrint::cleanup()
{
    m_desktop.reset();
    m_dialogs.reset();
    setModifiers(Qt::NoModifier);
    QLocale::setDefault(QLocale::c());
    SetWebLanguage(m_webLanguage);
}

void TestMaintenancePrint::withWindow(const std::function<void(TfmUdrzba&)>& work)
{
    m_dialogs->answer([work](QDialog* dialog) {
        work(*qobject_cast<TfmUdrzba*>(dialog));
        return int(QDialog::Accepted);
    });
    m_window->showBrowse();
}

QString TestMaintenancePrint::exportPdf(const std::function<void(TfmUdrzba&)>& prepare)
{
    withWindow([prepare](TfmUdrzba& w) {
        if (prepare)
            prepare(w);
        w.findChild<QAction*>(QStringLiteral("PDF1"))->trigger();
    });
    const QStringList files = QDir(m_world->env.dataFolder() + QStringLiteral("export"))
                                  .entryList({QStringLiteral("*.pdf")}, QDir::Files);
    return files.size() == 1 ? m_world->env.dataFolder() + QStringLiteral("export/") + files.first()
                             : QString();
}

// The file named by the title, the vehicle with parentheses and the stamp; Letter landscape;
// the heading as Title and Subject, the program as Author and Creator; opened when written.
void TestMaintenancePrint::pdfNameAndProperties()
{
    AddItem(m_car, 0, 15000, QDate(2026, 5, 1), QStringLiteral("Oil"));
    const LongWorkRecord watch;
    const QString path = exportPdf();
    QVERIFY(!path.isEmpty());
    QCOMPARE(watch.texts(), QStringList{dialogText("ExportingData")});
    QCOMPARE(QFileInfo(path).fileName(),
             dialogText("dlgMntMaintIntervals") + " Octa (1AB 2345) (14-03-2026 09-26-53).pdf");
    const QString heading = dialogText("dlgMntMaintIntervals") + " " + kVehicle;
    QCOMPARE(PdfTools::info(path, QStringLiteral("Page size")), QStringLiteral("792 x 612 pts (letter)"));
    QCOMPARE(PdfTools::info(path, QStringLiteral("Title")), heading);
    QCOMPARE(PdfTools::info(path, QStringLiteral("Creator")), "Vozlog " + VersionText());
    const QString meta = PdfTools::metadata(path);
    QVERIFY2(meta.contains("<rdf:li>Vozlog " + VersionText() + "</rdf:li>"), qPrintable(meta));
    QVERIFY2(meta.contains("<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + heading),
             qPrintable(meta));
    QCOMPARE(m_desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
    const QString text = PdfTools::text(path);
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("5/1/2026\\s+15,000\\s+Oil"))),
             qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Records:\\s+1\\b"))), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Page: 1 / 1")), qPrintable(text));
}

void TestMaintenancePrint::pdfThatDoesNotOpenIsExplained()
{
    // Without a program for PDF files the file stays, and the user is told where it is and why
    // it did not open.
    AddItem(m_car, 0, 15000, QDate(2026, 5, 1), QStringLiteral("Oil"));
    m_desktop->opens = false;
    const QString path = exportPdf();
    QVERIFY(!path.isEmpty());
    QCOMPARE(m_desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(m_dialogs->shown.last().className, QStringLiteral("TfmError"));
    QCOMPARE(m_dialogs->shown.last().text,
             FillPlaceholders(dialogText("ExportNoProgram"),
                              {QDir::toNativeSeparators(path), FileTypeText(path)}));
}

void TestMaintenancePrint::rowsAsTheListShowsThem_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<bool>("filtered");
    QTest::newRow("as loaded: by odometer")
        << "loaded" << QStringList{"Wipers", "Brakes", "Air filter"} << false;
    QTest::newRow("sorted by description")
        << "sorted" << QStringList{"Air filter", "Brakes", "Wipers"} << false;
    QTest::newRow("a search result") << "search" << QStringList{"Air filter", "Wipers"} << true;
}

void TestMaintenancePrint::rowsAsTheListShowsThem()
{
    QFETCH(QString, how);
    QFETCH(QStringList, order);
    QFETCH(bool, filtered);
    AddItem(m_car, 0, 1000, QDate(2026, 5, 1), QStringLiteral("Wipers"));
    AddItem(m_car, 0, 2000, QDate(2026, 5, 1), QStringLiteral("Brakes"));
    AddItem(m_car, 0, 3000, QDate(2026, 5, 1), QStringLiteral("Air filter"));
    const QString path = exportPdf([this, how](TfmUdrzba& w) {
        auto* list = w.findChild<QTreeWidget*>(QStringLiteral("lvSeznamUdr"));
        if (how == "sorted")
            emit list->header()->sectionClicked(2);
        if (how == "search") {
            m_dialogs->answer([](QDialog* box) {
                box->findChild<QLineEdit*>(QStringLiteral("edValue"))->setText(QStringLiteral("eR"));
                return int(QDialog::Accepted);
            });
            click(w, "btHledat");
            QVERIFY(w.searchShown());
        }
    });
    QVERIFY(!path.isEmpty());
    QCOMPARE(QFileInfo(path).fileName(),
             dialogText("dlgMntMaintIntervals") + " Octa (1AB 2345) (14-03-2026 09-26-53).pdf");
    QString heading = dialogText("dlgMntMaintIntervals") + " " + kVehicle;
    if (filtered)
        heading += " / " + Preloz("Other", "FilteredList");
    QCOMPARE(PdfTools::info(path, QStringLiteral("Title")), heading);
    const QString text = PdfTools::text(path);
    QVERIFY2(text.contains(heading), qPrintable(text));
    QStringList printed = linesWith(text, {"Wipers", "Brakes", "Air filter"});
    if (filtered) // the engine's order
        printed.sort();
    QCOMPARE(printed, order);
    // The search result shows its odometer as the list does: plain digits.
    QVERIFY2(text.contains(filtered ? "3000" : "3,000"), qPrintable(text));
}

// An item watched by its date alone has no odometer to reach: the list and the print leave its
// odometer blank instead of the 0 it stores; items that watch the odometer show theirs.
void TestMaintenancePrint::itemWatchedByDateAloneHasNoOdometer()
{
    AddItem(m_car, 1, 0, QDate(2026, 6, 1), QStringLiteral("Wash"));
    AddItem(m_car, 0, 1500, QDate(2026, 5, 1), QStringLiteral("Oil"));
    AddItem(m_car, 2, 0, QDate(2026, 7, 1), QStringLiteral("Belt"));
    QStringList listed;
    const QString path = exportPdf([&listed](TfmUdrzba& w) {
        auto* list = w.findChild<QTreeWidget*>(QStringLiteral("lvSeznamUdr"));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            listed << list->topLevelItem(i)->text(2) + QLatin1Char('=') + list->topLevelItem(i)->text(0);
    });
    listed.sort();
    QCOMPARE(listed, (QStringList{"Belt=0", "Oil=1,500", "Wash="}));
    const QString text = PdfTools::text(path);
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("6/1/2026[ \\t]+Wash"))), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("5/1/2026\\s+1,500\\s+Oil"))), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("7/1/2026\\s+0\\s+Belt"))), qPrintable(text));
}

// A repair without linked expenditures prints no price and adds nothing to the sum.
void TestMaintenancePrint::repairsPricesAndSum()
{
    AddRepair(m_car, QDate(2026, 1, 10), QStringLiteral("Unlinked"));
    AddRepair(m_car, QDate(2026, 1, 20), QStringLiteral("Clutch"),
              {AddExpenditure(m_car, 150.5), AddExpenditure(m_car, 249.5)});
    const QString path = exportPdf([](TfmUdrzba& w) { click(w, "btOpravy"); });
    QVERIFY(!path.isEmpty());
    QVERIFY(QFileInfo(path).fileName().startsWith(dialogText("dlgMntRepairs") + " Octa (1AB 2345) ("));
    QCOMPARE(PdfTools::info(path, QStringLiteral("Title")), dialogText("dlgMntRepairs") + " " + kVehicle);
    const QString text = PdfTools::text(path);
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Unlinked\\s*\\n"))), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("0.00 ")) && !text.contains(QStringLiteral(" 0.00")),
             qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Clutch\\s+400.00"))), qPrintable(text));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("Records:\\s+2\\s+400.00"))), qPrintable(text));
    QVERIFY2(text.contains(Preloz("Other", "ColPrice")), qPrintable(text));
}

// The list laid out as long work, then the preview, once the work has ended.
void TestMaintenancePrint::printShowsThePreview()
{
    const LongWorkRecord watch;
    withWindow([](TfmUdrzba& w) { click(w, "btTisk"); }); // an empty list: nothing
    QCOMPARE(m_dialogs->shown.size(), 1);
    QCOMPARE(watch.texts(), QStringList());
    AddItem(m_car, 0, 15000, QDate(2026, 5, 1), QStringLiteral("Oil"));
    bool workingAtPreview = true;
    withWindow([&](TfmUdrzba& w) {
        m_dialogs->answer([&](QDialog*) {
            workingAtPreview = LongOperation::running();
            return int(QDialog::Rejected);
        });
        click(w, "btTisk");
    });
    QCOMPARE(m_dialogs->shown.size(), 3);
    QCOMPARE(m_dialogs->shown.last().className, QStringLiteral("QPrintPreviewDialog"));
    QCOMPARE(watch.texts(), QStringList{dialogText("Printing")});
    QVERIFY(!workingAtPreview);
}

// Shift asks for a template in the reports folder with the masks of the web language; Cancel
// keeps the current one; a user template that names the data set, its fields and the variables
// in any case fills them all; the slot keeps it for later reports, Shift or not.
void TestMaintenancePrint::templatesChosenWithShift()
{
    AddItem(m_car, 0, 15000, QDate(2026, 5, 1), QStringLiteral("Oil"));
    setModifiers(Qt::ShiftModifier);
    m_desktop->openFileAnswers << QString(); // cancelled
    QString path = exportPdf();
    QVERIFY(PdfTools::text(path).contains(Preloz("Other", "ColOdometer")));
    QFile::remove(path);

    ReportDefinition custom = MaintenanceReportDefinition(PrintKind::Maintenance);
    custom.dataSet = QStringLiteral("DSudrzba");
    ReportBand& data = custom.bands[2];
    data.items.clear();
    data.items << ReportItem::textItem(0, 0.5, 250, 5,
                                       QStringLiteral("R:[dsUDRZBA.\"Tachometr\"]|[dsudrzba.\"DATUM\"]|"
                                                      "[DsUdrzba.\"Popis\"]|[dsUdrzba.\"OdliseneRadky\"]|"
                                                      "[dsUdrzba.\"BARVA\"]|"));
    ReportBand& title = custom.bands[0];
    title.height = 40;
    title.items.clear();
    const QStringList variables{"NADPIS",       "Filtr",     "FILTR2",         "sltachometr",
                                "SLDATUM",      "SlPopis",   "slok",           "POLOZEK",
                                "vytvorenodne", "PROGRAMEM", "NazevVerzeProg", "STRANA"};
    for (int i = 0; i < variables.size(); ++i)
        title.items << ReportItem::textItem(0, i * 3, 250, 3, variables[i] + "=[" + variables[i] + "]");
    for (ReportItem& item : title.items)
        item.font.size = 6;
    const QString file = m_files.filePath(QStringLiteral("maintenance-mine.vrep"));
    ReportTemplateFile::save(custom, file);
    m_desktop->openFileAnswers << file;
    path = exportPdf();
    QString text = PdfTools::text(path);
    QVERIFY2(text.contains(QStringLiteral("R:15,000|5/1/2026|Oil|0||")), qPrintable(text));
    const QStringList values{dialogText("dlgMntMaintIntervals") + " " + kVehicle,
                             "",
                             "",
                             Preloz("Other", "ColOdometer"),
                             Preloz("Other", "ColDate"),
                             Preloz("Other", "ColDescription"),
                             "OK",
                             PrvniVelke(Preloz("Other", "5_More_Items")) + ":",
                             Preloz("Other", "CreatedOn"),
                             Preloz("Other", "WithProg"),
                             "Vozlog " + VersionText(),
                             Preloz("Other", "Page")};
    for (int i = 0; i < variables.size(); ++i)
        QVERIFY2(text.contains(variables[i] + "=" + values[i]), qPrintable(variables[i] + " in " + text));
    QFile::remove(path);

    // Cancel keeps the loaded template; without Shift nothing is asked and it stays too.
    m_desktop->openFileAnswers << QString();
    path = exportPdf();
    QVERIFY(PdfTools::text(path).contains(QStringLiteral("R:15,000|")));
    QFile::remove(path);
    setModifiers(Qt::NoModifier);
    path = exportPdf();
    QVERIFY(PdfTools::text(path).contains(QStringLiteral("R:15,000|")));
    QVERIFY(m_desktop->openFileAnswers.isEmpty());
    QFile::remove(path);
    // The repairs keep their own, built-in template.
    AddRepair(m_car, QDate(2026, 1, 10), QStringLiteral("Clutch"));
    path = exportPdf([](TfmUdrzba& w) { click(w, "btOpravy"); });
    text = PdfTools::text(path);
    QVERIFY2(text.contains(QStringLiteral("Clutch")) && !text.contains(QStringLiteral("R:")),
             qPrintable(text));
}

void TestMaintenancePrint::shadingPainted_data()
{
    QTest::addColumn<PrintKind>("kind");
    QTest::addColumn<bool>("shade");
    QTest::newRow("maintenance shaded") << PrintKind::Maintenance << true;
    QTest::newRow("maintenance with lines") << PrintKind::Maintenance << false;
    QTest::newRow("repairs shaded") << PrintKind::Repairs << true;
    QTest::newRow("repairs plain") << PrintKind::Repairs << false;
}

// Odd lines: the button face while rows are shaded; otherwise thin lines under the maintenance
// cells (lighter under the date). Even lines stay plain.
void TestMaintenancePrint::shadingPainted()
{
    QFETCH(PrintKind, kind);
    QFETCH(bool, shade);
    PrintSnapshot snapshot;
    snapshot.kind = kind;
    snapshot.vehicle = kVehicle;
    snapshot.shadeRows = shade;
    // Empty texts: nothing but the shading. The fourth keeps the summary's rule away from the third.
    snapshot.rows = {PrintRow{}, PrintRow{}, PrintRow{}, PrintRow{}};
    const ReportDefinition definition = MaintenanceReportDefinition(kind);
    const QImage page = ReportRenderer::renderPage(LayoutMaintenanceReport(definition, snapshot), 0, kDpi);
    const QColor face = ReportColor::buttonFace().resolved();
    QVERIFY(face != QColor(Qt::white));
    for (int line = 1; line <= 3; ++line) {
        const bool odd = line % 2 == 1;
        const QColor background = page.pixelColor(pixelAt(kMargin + 100, kFirstLineTop + 6 * (line - 1) + 3));
        QCOMPARE(background, shade && odd ? face : QColor(Qt::white));
        const bool lines = kind == PrintKind::Maintenance && !shade && odd;
        const QColor underDate = underLine(page, line, 10);
        const QColor underDescription = underLine(page, line, 100);
        QVERIFY2(near(underDate, lines ? QColor(0xE4, 0xE4, 0xE4) : background),
                 qPrintable(underDate.name()));
        QVERIFY2(near(underDescription, lines ? QColor(0xCC, 0xCC, 0xCC) : background),
                 qPrintable(underDescription.name()));
    }
}

void TestMaintenancePrint::failuresAreShownWithoutFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");
    QTest::newRow("print with a bad template") << "print bad" << dialogText("CantPrintRecords");
    QTest::newRow("PDF with a bad template") << "pdf bad" << dialogText("CantExportPDF");
    QTest::newRow("PDF into a blocked folder") << "pdf blocked" << dialogText("CantExportPDF");
}

// A template that does not load, or a file that cannot be written: the standard error with the
// reason, nothing opened, no file, the current template kept.
void TestMaintenancePrint::failuresAreShownWithoutFile()
{
    QFETCH(QString, how);
    QFETCH(QString, message);
    AddRepair(m_car, QDate(2026, 1, 10), QStringLiteral("Clutch"));
    const QString exportFolder = m_world->env.dataFolder() + QStringLiteral("export");
    if (how.endsWith("bad")) {
        const QString bad = m_files.filePath(QStringLiteral("repairs-bad.vrep"));
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\"version\": 1, \"nonsense\": true}");
        file.close();
        setModifiers(Qt::ShiftModifier);
        m_desktop->openFileAnswers << bad;
    } else {
        QFile blocker(exportFolder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    withWindow([how](TfmUdrzba& w) {
        click(w, "btOpravy");
        if (how.startsWith("print"))
            click(w, "btTisk");
        else
            w.findChild<QAction*>(QStringLiteral("PDF1"))->trigger();
    });
    QFile::remove(exportFolder);
    QCOMPARE(m_dialogs->shown.size(), 2);
    QVERIFY2(m_dialogs->shown.last().text.startsWith(message), qPrintable(m_dialogs->shown.last().text));
    QVERIFY(m_desktop->openedUrls.isEmpty());
    QVERIFY(!QDir(exportFolder).exists() || QDir(exportFolder).isEmpty());
    // The built-in template still serves.
    setModifiers(Qt::NoModifier);
    const QString path = exportPdf([](TfmUdrzba& w) { click(w, "btOpravy"); });
    QVERIFY2(PdfTools::text(path).contains(QStringLiteral("Clutch")), qPrintable(path));
}

// With Shift each report asks for its own templates in the program's reports folder, with the
// masks of the web language.
void TestMaintenancePrint::shiftAsksInTheReportsFolder_data()
{
    QTest::addColumn<bool>("repairs");
    QTest::addColumn<QString>("webLanguage");
    QTest::addColumn<QString>("mask");
    QTest::newRow("maintenance, en") << false << "en"
                                     << "maintenance*.vrep";
    QTest::newRow("maintenance, cz") << false << "cz"
                                     << "udrzba*.vrep";
    QTest::newRow("repairs, en") << true << "en"
                                 << "repairs*.vrep";
    QTest::newRow("repairs, cz") << true << "cz"
                                 << "opravy*.vrep";
}

void TestMaintenancePrint::shiftAsksInTheReportsFolder()
{
    QFETCH(bool, repairs);
    QFETCH(QString, webLanguage);
    QFETCH(QString, mask);
    AddItem(m_car, 0, 15000, QDate(2026, 5, 1), QStringLiteral("Oil"));
    AddRepair(m_car, QDate(2026, 1, 10), QStringLiteral("Clutch"));
    SetWebLanguage(webLanguage);
    setModifiers(Qt::ShiftModifier);
    m_desktop->openFileAnswers << QString(); // cancelled
    const QString path = exportPdf([repairs](TfmUdrzba& w) {
        if (repairs)
            click(w, "btOpravy");
    });
    QVERIFY(!path.isEmpty());
    QCOMPARE(m_desktop->openFileDialogs.size(), 1);
    const DesktopRecorder::FileDialog& asked = m_desktop->openFileDialogs.first();
    QCOMPARE(asked.caption, dialogText("ChooseFile"));
    QCOMPARE(asked.folder, appContext().ResourceFolder + QStringLiteral("reports"));
    QCOMPARE(asked.filter, Preloz("Other", "ReportTemplate") + " (" + mask + ")");
}

// A repairs template of the user's naming the data set, the price and its caption in any case.
void TestMaintenancePrint::repairsUserTemplate()
{
    AddRepair(m_car, QDate(2026, 1, 20), QStringLiteral("Clutch"), {AddExpenditure(m_car, 1234.5)});
    ReportDefinition custom = MaintenanceReportDefinition(PrintKind::Repairs);
    custom.dataSet = QStringLiteral("DSopravy");
    ReportBand& data = custom.bands[2];
    data.items.clear();
    data.items << ReportItem::textItem(0, 0.5, 250, 5,
                                       QStringLiteral("P:[DSopravy.\"CENA\"]|[dsOPRAVY.\"Popis\"]|"));
    ReportBand& title = custom.bands[0];
    title.items.clear();
    title.items << ReportItem::textItem(0, 0, 250, 5, QStringLiteral("SLcena=[SLcena]"));
    const QString file = m_files.filePath(QStringLiteral("repairs-mine.vrep"));
    ReportTemplateFile::save(custom, file);
    setModifiers(Qt::ShiftModifier);
    m_desktop->openFileAnswers << file;
    const QString path = exportPdf([](TfmUdrzba& w) { click(w, "btOpravy"); });
    QVERIFY(!path.isEmpty());
    const QString text = PdfTools::text(path);
    QVERIFY2(text.contains(QStringLiteral("P:1234.5|Clutch|")), qPrintable(text));
    QVERIFY2(text.contains("SLcena=" + Preloz("Other", "ColPrice")), qPrintable(text));
}

QTEST_MAIN(TestMaintenancePrint)
#include "test_maintenance_print.moc"
