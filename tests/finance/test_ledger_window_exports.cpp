// The print, PDF, CSV and HTML of either ledger window, offscreen on a real database: the export
// menu, what each item writes and opens from the page that is shown, the empty pages that give
// nothing (and the incomes' files that run when the other page has content), the preview, the
// template picked with Shift and kept for the ledger after its window is gone, and failures.

#include <algorithm>
#include <memory>
#include <utility>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeType>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

#include "../output/CsvTools.h"
#include "../output/PdfTools.h"
#include "DocxReader.h"
#include "FinanceFixtures.h"
#include "LongWorkRecord.h"
#include "PrintPreview.h"
#include "ProgressWindow.h"
#include "TestSupport.h"
#include "WindowTestWorld.h"
#include "XlsxReader.h"
#include "core/AppContext.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "finance/LedgerImport.h"
#include "finance/LedgerReport.h"
#include "finance/LedgerState.h"
#include "finance/TfmPrijmy.h"
#include "finance/TfmVydaje.h"
#include "gui/DropDownCombo.h"
#include "gui/FileTypeNames.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "gui/ReportTemplateSlot.h"
#include "output/ReportTemplateFile.h"

using namespace Finance;

namespace
{

// Drives the expenditure and income ledger windows offscreen on a new vehicle database and checks
// what the print button and each export menu item produce. QtTest runs init before each test: it
// builds a fresh world and database with one vehicle named kVehicle, empties both category tables,
// fixes the clock, clears ledger state and resets the built-in templates. Most tests add rows,
// call open, then trigger an action. They then inspect the export folder, the dialogs the world
// recorded and the URLs the desktop stub was asked to open. cleanup undoes all of this in reverse
// order.
const QString kVehicle = QStringLiteral("Car [AB 123]");
// Suffix every export name ends with, matching the time init passes to setNow (13 March 2021,
// 14:05:09); exportFile puts it after the vehicle text.
const QString kStamp = QStringLiteral(" (13-03-2021 14-05-09)");

// Menu actions in menu order with separators dropped, so exportMenu can compare object names
// without counting dividers.
QList<QAction*> namedActions(QMenu* menu)
{
    QList<QAction*> actions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            actions << a;
    return actions;
}

} // namespace

// Each private slot is a test or its _data table, run by QTEST_MAIN with init and cleanup around
// every data row.
class TestLedgerWindowExports : public QObject
{
    Q_OBJECT

private slots:
    // Global data for QtTest, which repeats every test once for each row AddLedgers and
    // AddLedgerRows add here.
    void initTestCase_data()
    {
        AddLedgers();
        AddLedgerRows();
    }
    void init();
    void cleanup();

    void exportMenu();
    void filesOfTheListPage_data();
    void filesOfTheListPage();
    void pdfThatDoesNotOpenIsExplained();
    void treeExportsExpandTheWholeTree();
    void csvImportsBackAsTheSameRows_data();
    void csvImportsBackAsTheSameRows();
    void emptyPageGivesNothing_data();
    void emptyPageGivesNothing();
    void wordOfIncomesFollowsTheList();
    void amountCaptionWithoutCurrency();
    void previewPrintsThePage();
    void shiftTemplateKeptForTheLedger();
    void failuresAreShownAndOpenNothing_data();
    void failuresAreShownAndOpenNothing();

private:
    void open();
    void addRows();
    // All exports are expected here; init creates the folder and failuresAreShownAndOpenNothing
    // replaces it with a file.
    QString exportFolder() const { return m_world->env.dataFolder() + QStringLiteral("export/"); }
    // Expected path: translated ledger title, a space, the vehicle text as the format writes it,
    // the fixed stamp and the extension, e.g. a CSV name ending in "Car [AB 123] (13-03-2021
    // 14-05-09).csv".
    QString exportFile(const QString& vehicle, const QString& extension) const
    {
        return exportFolder() + Preloz(LedgerOfRow().titleKey) + QLatin1Char(' ') + vehicle + kStamp +
               QLatin1Char('.') + extension;
    }
    // Plain files only, so checks for "nothing written" or "exactly one file" ignore directory
    // entries.
    QStringList exportedFiles() const { return QDir(exportFolder()).entryList(QDir::Files); }
    // A template slot outlives the window, so both ledgers' slots go back to the built-in
    // definition with no file; otherwise a picked template would reach the next test.
    void resetTemplates()
    {
        for (const LedgerKind* kind : {&ExpenditureKind(), &IncomeKind()})
            LedgerTemplateSlot(*kind) = ReportTemplateSlot(LedgerReportDefinition(*kind), {}, {});
    }

    // Fresh for each test: data folder, settings, recorded dialogs, and the desktop stub whose
    // opened URLs and file answers the tests read and queue.
    std::unique_ptr<WindowTestWorld> m_world;
    // Holds a TfmVydaje, or a TfmPrijmy for incomes through the same pointer; open creates it once
    // and cleanup destroys it before the world.
    std::unique_ptr<TfmVydaje> m_window;
    // Id of the vehicle init creates; every entry is added under it.
    int m_vehicle = 0;
};

void TestLedgerWindowExports::init()
{
    // English (US) so expected texts read 3/1/2021 and 10.00; cleanup restores the C locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_world = std::make_unique<WindowTestWorld>();
    // Shape::New starts a new database file inside this test's data folder.
    OpenVehicleDatabase(Shape::New, m_world->env.dataFolder() + QStringLiteral("ledger.fdb"));
    m_vehicle = ChooseNewVehicle(*m_world, kVehicle);
    // Without a year the tree shows every category: only the tests' own are there.
    for (const LedgerKind* kind : {&ExpenditureKind(), &IncomeKind()})
        Exec(Database::main(), QStringLiteral("DELETE FROM %1").arg(kind->categoryTable));
    // The clock that the export names' stamp is built from.
    setNow(QDateTime(QDate(2021, 3, 13), QTime(14, 5, 9)));
    // Both ledgers are cleared so nothing remembered by an earlier test's window carries over.
    State(Ledger::Expenditures) = {};
    State(Ledger::Incomes) = {};
    resetTemplates();
    // Exports need the folder to exist, and exportedFiles lists it.
    QDir().mkpath(exportFolder());
}

void TestLedgerWindowExports::cleanup()
{
    // A Shift left set by a test would otherwise reach the next test's clicks.
    setModifiers(Qt::NoModifier);
    // The window goes before the world and database it was built on.
    m_window.reset();
    // Reset again after the window is gone, so a template picked during the test does not survive
    // into the next one.
    resetTemplates();
    m_world.reset();
    QLocale::setDefault(QLocale::c());
}

// Builds the window for the current ledger only on the first call, so a later call re-shows the
// same window. Hiding first makes show and activation happen anew, and the wait fails the test if
// the window never becomes active.
void TestLedgerWindowExports::open()
{
    if (!m_window)
        m_window =
            LedgerOfRow().isExpenditures() ? std::make_unique<TfmVydaje>() : std::make_unique<TfmPrijmy>();
    m_window->hide();
    m_window->setChooseMode(false, false);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// Two categories and three entries for the current ledger: Fuel 10.00 and 20.00, Oil 5.00, giving
// two tree rows and a total of 35.00. The first description holds a quote, a semicolon, angle
// brackets and an ampersand, so each format's quoting or escaping shows.
void TestLedgerWindowExports::addRows()
{
    const LedgerKind& kind = LedgerOfRow();
    const int fuel = AddCategory(kind, QStringLiteral("Fuel"));
    const int oil = AddCategory(kind, QStringLiteral("Oil"));
    AddEntry(kind, m_vehicle, QDate(2021, 3, 1), QStringLiteral("10.00"), fuel,
             QStringLiteral("He said \"hi\"; <b>&"));
    AddEntry(kind, m_vehicle, QDate(2021, 3, 2), QStringLiteral("20.00"), fuel, QStringLiteral("second"));
    AddEntry(kind, m_vehicle, QDate(2021, 3, 3), QStringLiteral("5.00"), oil, QStringLiteral("oil"));
}

void TestLedgerWindowExports::exportMenu()
{
    open();
    QVERIFY(m_window->btTisk->isEnabled());
    QVERIFY(m_window->btExport->isEnabled());
    // Object names matter because the tests find the actions with findChild by name.
    QCOMPARE(m_window->PopupMenu1->objectName(), QStringLiteral("PopupMenu1"));
    QStringList names;
    for (QAction* a : namedActions(m_window->PopupMenu1))
        names << a->objectName();
    // Menu order, separators excluded.
    QCOMPARE(names, (QStringList{"Excel1", "Word1", "CSV1", "HTML1", "PDF1"}));

    // Excel and Word are offered while a program opens their files, asked at each opening.
    const struct {
        QStringList associated;
        bool excel;
        bool word;
    } openings[] = {
        {{}, false, false}, {{kSpreadsheetType}, true, false}, {{kWordProcessorType}, false, true}};
    // Each pass sets which file types have a program, opens the menu from the button and checks
    // which items are enabled. The menu is then hidden so the next click opens it again.
    for (const auto& opening : openings) {
        setAssociatedPrograms(opening.associated);
        QTest::mouseClick(m_window->btExport, Qt::LeftButton);
        QTRY_VERIFY(m_window->PopupMenu1->isVisible());
        // At the button's lower left corner, three pixels down.
        QCOMPARE(m_window->PopupMenu1->pos(),
                 m_window->btExport->mapToGlobal(QPoint(0, m_window->btExport->height() + 3)));
        QCOMPARE(m_window->Excel1->isEnabled(), opening.excel);
        QCOMPARE(m_window->Word1->isEnabled(), opening.word);
        for (QAction* always : {m_window->CSV1, m_window->HTML1, m_window->PDF1})
            QVERIFY(always->isEnabled());
        m_window->PopupMenu1->hide();
    }
}

// Every export item with its extension. Only CSV shows a message and opens the containing folder;
// the others open the written file.
void TestLedgerWindowExports::filesOfTheListPage_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("file"); // its extension and vehicle text
    QTest::addColumn<bool>("folderOpened");
    QTest::newRow("CSV") << "CSV1"
                         << "csv" << true;
    QTest::newRow("HTML") << "HTML1"
                          << "htm" << false;
    QTest::newRow("PDF") << "PDF1"
                         << "pdf" << false;
    QTest::newRow("Excel") << "Excel1"
                           << "xlsx" << false;
    QTest::newRow("Word") << "Word1"
                          << "docx" << false;
}

void TestLedgerWindowExports::filesOfTheListPage()
{
    QFETCH(QString, item);
    QFETCH(QString, file);
    QFETCH(bool, folderOpened);
    addRows();
    open();
    // The export has finished when trigger returns, so the file is checked right away.
    m_window->findChild<QAction*>(item)->trigger();

    // A PDF shows the plate in parentheses; the other files keep its brackets.
    const bool parentheses = file == QLatin1String("pdf") || file == QLatin1String("xlsx");
    // PDF and xlsx names use "Car (AB 123)"; CSV, HTML and docx keep "Car [AB 123]".
    const QString path = exportFile(parentheses ? QStringLiteral("Car (AB 123)") : kVehicle, file);
    // Exactly one file, so no second or leftover file is accepted.
    QCOMPARE(exportedFiles(), QStringList{QFileInfo(path).fileName()});
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    if (file == QLatin1String("xlsx")) {
        const XlsxReadBook book = ReadXlsx(path);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        // Cell (7, 2) of the first sheet holds the first entry's description unchanged.
        QCOMPARE(book.sheets.first().cell(7, 2).value.toString(), QStringLiteral("He said \"hi\"; <b>&"));
    } else if (file == QLatin1String("docx")) {
        const DocxReadDocument document = ReadDocx(path);
        QVERIFY2(document.error.isEmpty() && document.problems.isEmpty(),
                 qPrintable(document.error + document.problems.join(QLatin1Char('\n'))));
        // One Word text run: date, two spaces, description, two spaces, amount, a space and the
        // currency symbol from settings.
        QVERIFY2(DocxReadDocument::texts(document.body)
                     .contains(QStringLiteral("3/1/2021  He said \"hi\"; <b>&  10.00 ") +
                               Settings::CurrencySymbol(settings())),
                 qPrintable(DocxReadDocument::texts(document.body).join(QLatin1Char('|'))));
    } else if (file == QLatin1String("pdf")) {
        const QString text = PdfTools::text(path);
        // The PDF's text keeps the brackets in its title even though its file name uses
        // parentheses.
        QVERIFY2(text.contains(Preloz(LedgerOfRow().titleKey) + QLatin1Char(' ') + kVehicle),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("He said \"hi\"; <b>&")), qPrintable(text));
    } else {
        // The description as it is stored, quoted or escaped.
        QVERIFY2(bytes.contains(file == QLatin1String("csv") ? "\"He said \"\"hi\"\"; <b>&\""
                                                             : "He said &quot;hi&quot;; &lt;b&gt;&amp;"),
                 bytes.constData());
    }
    // CSV reports CSVCreatedSaved and opens the folder. The other formats open the file itself and
    // show no dialog.
    if (folderOpened) {
        QCOMPARE(m_world->dialogs.texts(), QStringList{Preloz("Dialogs", "CSVCreatedSaved")});
        QCOMPARE(m_world->desktop.openedUrls,
                 QList<QUrl>{QUrl::fromLocalFile(QFileInfo(path).absolutePath())});
    } else {
        QVERIFY(m_world->dialogs.shown.isEmpty());
        QCOMPARE(m_world->desktop.openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
    }
    // The progress window shown during the export is gone again.
    QVERIFY(!VisibleProgressWindow());
}

void TestLedgerWindowExports::pdfThatDoesNotOpenIsExplained()
{
    // Without a program for PDF files the file stays, and the user is told where it is and why
    // it did not open.
    addRows();
    open();
    // The desktop stub now reports that opening failed.
    m_world->desktop.opens = false;
    m_window->PDF1->trigger();
    const QString path = exportFile(QStringLiteral("Car (AB 123)"), QStringLiteral("pdf"));
    QVERIFY(QFileInfo(path).isFile());
    // The open is still attempted on the written file.
    QCOMPARE(m_world->desktop.openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
    // The message gives the native path and the file type text.
    QCOMPARE(m_world->dialogs.texts(),
             QStringList{FillPlaceholders(Preloz("Dialogs", "ExportNoProgram"),
                                          {QDir::toNativeSeparators(path), FileTypeText(path)})});
}

void TestLedgerWindowExports::treeExportsExpandTheWholeTree()
{
    addRows();
    open();
    // TabSheet2 holds the tree; with two categories it has two top rows, Fuel and Oil.
    m_window->PageControl1->setCurrentWidget(m_window->TabSheet2);
    QCOMPARE(m_window->VST->model()->rowCount(), 2);
    // Called directly; it exports the page that is shown.
    m_window->CSV1Click();

    const QString path = exportFile(kVehicle, QStringLiteral("csv"));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    // The header, the three rows with their categories, and nothing after the last CR LF.
    QCOMPARE(lines.size(), 5);
    // Each row with its own category (incomes list their categories in the table's order).
    QList<QByteArray> rows = lines.mid(1, 3);
    // Sorted because the category order differs between ledgers; the date leads each line, so
    // sorting orders them by day.
    std::sort(rows.begin(), rows.end());
    // Every field is quoted, fields are separated by semicolons, and each line keeps its CR before
    // the split LF.
    QCOMPARE(rows, (QList<QByteArray>{"\"3/1/2021\";\"He said \"\"hi\"\"; <b>&\";\"10.00\";\"Fuel\"\r",
                                      "\"3/2/2021\";\"second\";\"20.00\";\"Fuel\"\r",
                                      "\"3/3/2021\";\"oil\";\"5.00\";\"Oil\"\r"}));
    // The tree stays expanded.
    for (int row = 0; row < 2; ++row)
        QVERIFY(m_window->VST->isExpanded(m_window->VST->model()->index(row, 0)));
}

// The CSV file of either page, imported into another vehicle's ledger with its date, description
// and amount columns, stores the same rows, in any locale's short date and amounts: blanks
// ("12 03 2021"), year first, decimal commas, grouped thousands.
void TestLedgerWindowExports::csvImportsBackAsTheSameRows_data()
{
    // Three locales times two pages gives six rows, each repeated for every global ledger row.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("tree");
    for (const char* locale : {"C", "cs_CZ", "hu_HU"})
        for (const bool tree : {false, true})
            QTest::addRow("%s, %s page", locale, tree ? "tree" : "list")
                << QString::fromLatin1(locale) << tree;
}

void TestLedgerWindowExports::csvImportsBackAsTheSameRows()
{
    QFETCH(QString, locale);
    QFETCH(bool, tree);
    // Set before both export and import, so both use the locale under test.
    QLocale::setDefault(QLocale(locale));
    const LedgerKind& kind = LedgerOfRow();
    addRows();
    // A fourth entry, 1234.50 under its own category, large enough to carry a thousands separator.
    AddEntry(kind, m_vehicle, QDate(2021, 3, 12), QStringLiteral("1234.50"),
             AddCategory(kind, QStringLiteral("Tyres")), QStringLiteral("grouped"));
    open();
    if (tree)
        m_window->PageControl1->setCurrentWidget(m_window->TabSheet2);
    m_window->CSV1Click();
    const QString path = exportFile(kVehicle, QStringLiteral("csv"));
    QVERIFY(QFileInfo::exists(path));

    // The import goes to a new vehicle and a new category so its rows can be picked out by vehicle
    // and compared with the originals.
    const int other = AddVehicle(QStringLiteral("Other car"));
    const int category = AddCategory(kind, QStringLiteral("Imported"));
    LedgerCsvRules rules(kind, other, category, QDate(2021, 12, 31));
    // Only date, description and amount are mapped; other columns, such as the tree file's
    // category, are not read.
    const CsvTable table = CsvTools::readForImport(
        path, rules.fields(),
        {int(ImportField::Date), int(ImportField::Description), int(ImportField::Amount)});
    // The import's check and store (its backup is another test's business).
    QList<QVariantList> bound;
    // An empty problems text means every row passed; bound receives the values to insert.
    QCOMPARE(CsvProblemsText(CheckAll(Database::main(), table, rules, {}, &bound)), QString());
    const CsvImportResult result =
        StoreCheckedRows(Database::main(), rules.insertStatement(), bound, {}, &rules);
    QCOMPARE(CsvProblemsText(result.problems), QString());
    // Four: the three from addRows plus the grouped one.
    QCOMPARE(result.imported, 4);

    // Each vehicle's rows as "date|amount|description" ordered by date. The amount is converted to
    // text in SQL so both sides compare alike; categories differ and are left out.
    const auto stored = [&kind](int vehicle) {
        QStringList rows;
        for (const QVariantMap& row :
             Rows(Database::main(),
                  QStringLiteral("SELECT datum, %1 AS amount, popis FROM %2 WHERE aid = ? ORDER BY datum")
                      .arg(AmountAsText(QStringLiteral("cena")), kind.table),
                  {vehicle}))
            rows << row.value("DATUM").toDate().toString(Qt::ISODate) + QLatin1Char('|') +
                        row.value("AMOUNT").toString() + QLatin1Char('|') + row.value("POPIS").toString();
        return rows;
    };
    QCOMPARE(stored(other), stored(m_vehicle));
}

void TestLedgerWindowExports::emptyPageGivesNothing_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("treeActive");
    QTest::addColumn<bool>("otherPageHasContent");
    // Print, PDF, CSV and HTML each get three cases: empty list shown, empty tree shown, and empty
    // list shown while the tree has a category.
    for (const char* item : {"btTisk", "PDF1", "CSV1", "HTML1"}) {
        QTest::addRow("%s, empty list", item) << item << false << false;
        QTest::addRow("%s, empty tree", item) << item << true << false;
        QTest::addRow("%s, empty list, tree with categories", item) << item << false << true;
    }
    // Excel has no empty-tree case.
    QTest::addRow("Excel1, empty list") << "Excel1" << false << false;
    QTest::addRow("Excel1, empty list, tree with categories") << "Excel1" << false << true;
    // Word looks at the active page, or for incomes at the list whichever page is shown.
    QTest::addRow("Word1, empty list") << "Word1" << false << false;
    QTest::addRow("Word1, empty tree") << "Word1" << true << false;
    QTest::addRow("Word1, empty list, tree with categories") << "Word1" << false << true;
}

void TestLedgerWindowExports::emptyPageGivesNothing()
{
    QFETCH(QString, item);
    QFETCH(bool, treeActive);
    QFETCH(bool, otherPageHasContent);
    const LedgerKind& kind = LedgerOfRow();
    open();
    // Entries in 2021 and 2022 make the year box offer 2022, and the tree shows the Fuel category
    // from 2021.
    if (otherPageHasContent) {
        // The list shows 2022, the tree every year.
        AddEntry(kind, m_vehicle, QDate(2021, 3, 1), QStringLiteral("10.00"),
                 AddCategory(kind, QStringLiteral("Fuel")));
        // No category, so this entry adds nothing to the tree's count of 1.
        AddEntry(kind, m_vehicle, QDate(2022, 3, 1), QStringLiteral("1.00"));
        m_window->PageControl1->setCurrentWidget(m_window->TabSheet2);
        QCOMPARE(m_window->VST->model()->rowCount(), 1);
        m_window->PageControl1->setCurrentWidget(m_window->TabSheet1);
        // Emitted so the combo fills its years before 2022 is looked up.
        emit m_window->cboRok->aboutToDropDown();
        m_window->cboRok->setCurrentIndex(m_window->cboRok->findText(QStringLiteral("2022")));
        m_window->cboRokSelect();
        // With the 2022 entry deleted, the list reload below leaves the list empty while the tree
        // keeps its category.
        Exec(Database::main(), QStringLiteral("DELETE FROM %1 WHERE datum > ?").arg(kind.table),
             {QDate(2022, 1, 1)});
        m_window->cboRokSelect();
        QCOMPARE(m_window->lvVydaje->model()->rowCount(), 0);
    } else if (treeActive) {
        m_window->PageControl1->setCurrentWidget(m_window->TabSheet2);
    }

    if (item == QLatin1String("btTisk"))
        m_window->btTisk->click();
    else
        m_window->findChild<QAction*>(item)->trigger();

    // The incomes' CSV and HTML run when either page has content; the empty list's file then has
    // no rows.
    const bool fileExport =
        item == QLatin1String("CSV1") || item == QLatin1String("HTML1") || item == QLatin1String("Excel1");
    // Only ledgers whose kind sets exportsWhenEitherPageHasContent write and open one file here;
    // Word is never among these items.
    if (otherPageHasContent && fileExport && kind.exportsWhenEitherPageHasContent) {
        QCOMPARE(exportedFiles().size(), 1);
        QCOMPARE(m_world->desktop.openedUrls.size(), 1);
        return;
    }
    // In every other case: no message, no file, nothing opened.
    QVERIFY(m_world->dialogs.shown.isEmpty());
    QVERIFY(exportedFiles().isEmpty());
    QVERIFY(m_world->desktop.openedUrls.isEmpty());
}

// With the currency text cleared in the settings the amount column is captioned "Amount", in
// the list, the tree and the export, never "Amount ()".
void TestLedgerWindowExports::amountCaptionWithoutCurrency()
{
    // The currency text lokalizace/Mena is cleared in the world's settings before the window is
    // built.
    m_world->env.settings().WriteString(QStringLiteral("lokalizace"), QStringLiteral("Mena"), QString());
    addRows();
    open();
    const QString amount = Preloz("Other", "ColAmount");
    // Column 2 is the amount column in both the list and the tree.
    QCOMPARE(m_window->lvVydaje->model()->headerData(2, Qt::Horizontal).toString(), amount);
    QCOMPARE(m_window->VST->model()->headerData(2, Qt::Horizontal).toString(), amount);

    m_window->findChild<QAction*>(QStringLiteral("CSV1"))->trigger();
    QFile written(exportFile(kVehicle, QStringLiteral("csv")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray header = written.readLine();
    // The caption appears quoted in the CSV header, with no empty parentheses anywhere in it.
    QVERIFY2(header.contains("\"" + amount.toUtf8() + "\""), header.constData());
    QVERIFY2(!header.contains("()"), header.constData());
}

void TestLedgerWindowExports::wordOfIncomesFollowsTheList()
{
    // The incomes' Word export runs while the list has rows, also from an empty tree page, whose
    // document then has its heading and total only; expenditures give nothing then.
    const LedgerKind& kind = LedgerOfRow();
    // No category, so the list gets a row and the tree none.
    AddEntry(kind, m_vehicle, QDate(2021, 3, 1), QStringLiteral("10.00"));
    open();
    m_window->PageControl1->setCurrentWidget(m_window->TabSheet2);
    QCOMPARE(m_window->VST->model()->rowCount(), 0);
    m_window->Word1Click();
    // Without wordNeedsListRows, the empty tree gives no file.
    if (!kind.wordNeedsListRows) {
        QVERIFY(exportedFiles().isEmpty());
        return;
    }
    const QString path = exportFile(kVehicle, QStringLiteral("docx"));
    const QStringList body = DocxReadDocument::texts(ReadDocx(path).body);
    QCOMPARE(body.size(), 7); // four heading lines, an empty one, an empty one and the total
    // The document's total equals the tree's total label.
    QCOMPARE(body.last(), QStringLiteral("Total: ") + m_window->lblSoucetStrom->text());
    QCOMPARE(m_world->desktop.openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
}

void TestLedgerWindowExports::previewPrintsThePage()
{
    addRows();
    open();
    const QString printed = m_world->env.dataFolder() + QStringLiteral("printed.pdf");
    bool busyAtPreview = true;
    // The preview handler records whether a progress window is still visible or the print button
    // still disabled when the preview appears, then prints the preview to a PDF.
    m_world->dialogs.answer([&](QDialog* dialog) {
        busyAtPreview = VisibleProgressWindow() || !m_window->btTisk->isEnabled();
        return PrintPreviewToPdf(dialog, printed);
    });
    m_window->btTisk->click();

    QVERIFY(!busyAtPreview);
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    const QString text = PdfTools::text(printed);
    // The title, the description as stored, and 35.00, the total of the three rows.
    for (const QString& expected : {Preloz(LedgerOfRow().titleKey) + QLatin1Char(' ') + kVehicle,
                                    QStringLiteral("He said \"hi\"; <b>&"), QStringLiteral("35.00")})
        QVERIFY2(text.contains(expected), qPrintable(text));
    // Printing writes nothing to the export folder and opens nothing.
    QVERIFY(exportedFiles().isEmpty());
    QVERIFY(m_world->desktop.openedUrls.isEmpty());
}

void TestLedgerWindowExports::shiftTemplateKeptForTheLedger()
{
    const LedgerKind& kind = LedgerOfRow();
    addRows();
    ReportDefinition custom = LedgerReportDefinition(kind);
    // The first item's text is changed and [NADPIS] kept, which the check below shows is filled
    // with the ledger title.
    custom.bands.first().items.first().text = QStringLiteral("MY TEMPLATE [NADPIS]");
    const QString templateFile = m_world->env.dataFolder() + QStringLiteral("mine.vrep");
    // Saved outside the export folder, so the PDF export below still finds exactly its own file.
    ReportTemplateFile::save(custom, templateFile);

    // Shift and Cancel: the built-in template prints.
    open();
    // Shift with the print click asks for a template file; no file answer is queued yet, so no
    // file is taken.
    setModifiers(Qt::ShiftModifier);
    m_world->dialogs.answer(int(QDialog::Rejected)); // the preview closed
    m_window->btTisk->click();
    QCOMPARE(LedgerTemplateSlot(kind).currentFile(), QString());

    // Shift and a file: kept for the ledger after its window is gone.
    m_world->desktop.openFileAnswers << templateFile;
    // Shift is still held, and this click takes templateFile from the queued answer.
    m_window->btTisk->click();
    // The window is destroyed and a new one is built without Shift, so the template can only come
    // from the ledger's slot.
    m_window.reset();
    setModifiers(Qt::NoModifier);
    open();
    // The PDF export uses the kept template too, not only the print.
    m_window->PDF1Click();
    const QString text = PdfTools::text(exportFile(QStringLiteral("Car (AB 123)"), QStringLiteral("pdf")));
    QVERIFY2(text.contains(QStringLiteral("MY TEMPLATE ") + Preloz(kind.titleKey)), qPrintable(text));
    // The other ledger keeps its own.
    const LedgerKind& other = OtherLedgerOfRow();
    QCOMPARE(LedgerTemplateSlot(other).currentFile(), QString());
}

// Each action with the key whose translated text the failure message starts with.
void TestLedgerWindowExports::failuresAreShownAndOpenNothing_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("operationKey");
    QTest::newRow("CSV") << "CSV1"
                         << "CantCreateCSVFile";
    QTest::newRow("HTML") << "HTML1"
                          << "CantCreateHTMFile";
    QTest::newRow("PDF") << "PDF1"
                         << "CantExportPDF";
    QTest::newRow("Excel") << "Excel1"
                           << "CantCreateXLSFile";
    QTest::newRow("Word") << "Word1"
                          << "CantCreateDOCFile";
    QTest::newRow("print") << "btTisk"
                           << "CantPrintRecords";
}

void TestLedgerWindowExports::failuresAreShownAndOpenNothing()
{
    QFETCH(QString, item);
    QFETCH(QString, operationKey);
    addRows();
    open();
    // The export folder is a file; the print gets a template file that is no template.
    QDir(exportFolder()).removeRecursively();
    QFile blocker(m_world->env.dataFolder() + QStringLiteral("export"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString broken = m_world->env.dataFolder() + QStringLiteral("broken.vrep");
    QFile brokenFile(broken);
    QVERIFY(brokenFile.open(QIODevice::WriteOnly));
    // Content that cannot be read as a template.
    brokenFile.write("{ not json");
    brokenFile.close();
    // The print fails through Shift and the broken template; the exports fail on the blocked
    // folder.
    if (item == QLatin1String("btTisk")) {
        setModifiers(Qt::ShiftModifier);
        m_world->desktop.openFileAnswers << broken;
        m_window->btTisk->click();
    } else {
        m_window->findChild<QAction*>(item)->trigger();
    }

    // Exactly one message, starting with the operation's text, whatever detail follows.
    QCOMPARE(m_world->dialogs.shown.size(), 1);
    QVERIFY2(m_world->dialogs.texts().first().startsWith(Preloz("Dialogs", operationKey)),
             qPrintable(m_world->dialogs.texts().first()));
    QVERIFY(m_world->desktop.openedUrls.isEmpty());
    QVERIFY(!VisibleProgressWindow());
    // The built-in template stays after the bad file.
    QCOMPARE(LedgerTemplateSlot(LedgerOfRow()).currentFile(), QString());
}

QTEST_MAIN(TestLedgerWindowExports)
#include "test_ledger_window_exports.moc"
