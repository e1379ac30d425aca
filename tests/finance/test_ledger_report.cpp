// The ledgers' print and PDF from hand-made snapshots of either ledger: the data set, the heading
// and filter lines, the variables, the built-in report laid out, painted and written to PDFs
// that are read back, and the template each ledger keeps for the run.
#include <QFile>
#include <QImage>
#include <QtTest>

#include "../output/PdfTools.h"
#include "../output/ReportFixtures.h"
#include "TestSupport.h"
#include "core/SysAid.h"
#include "finance/LedgerReport.h"
#include "gui/Platform.h"
#include "output/ExportFiles.h"
#include "output/ReportRenderer.h"
#include "output/ReportTemplateFile.h"

using namespace Finance;

// Registers Ledger and LedgerPage so that they can be data columns and be fetched.
Q_DECLARE_METATYPE(Finance::Ledger)
Q_DECLARE_METATYPE(Finance::LedgerPage)

namespace
{

// Builds one snapshot row. dateText is month/day/year without leading zeros (month 3, day 2 gives
// "3/2/" and the year) and is empty for an invalid date.
SnapshotRow entry(const QDate& date, const QString& description, Cents amount, const QString& category)
{
    SnapshotRow row;
    row.date = date;
    row.dateText = date.isValid()
                       ? QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year())
                       : QString();
    row.description = description;
    row.amount = amount;
    // Display text that does not read as the amount: the report must use the cents.
    row.amountText = QStringLiteral("#") + QString::number(amount);
    row.category = category;
    return row;
}

// Fills every field that the heading, footer, variables and file name read, with fixed texts and a
// fixed clock so that all of them are predictable. rows and tree stay empty for the caller to
// fill.
LedgerSnapshot baseSnapshot(Ledger ledger, LedgerPage page)
{
    LedgerSnapshot s;
    s.kind = &Kind(ledger);
    s.page = page;
    s.yearText = QStringLiteral("2026");
    s.monthText = QStringLiteral("March");
    s.categoryText = QStringLiteral("All");
    s.columns =
        QStringList{QStringLiteral("Date"), QStringLiteral("Description"), QStringLiteral("Amount (EUR)")};
    s.vehicle = QStringLiteral("Car [AB 123]");
    s.currency = QStringLiteral("EUR");
    s.now = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53));
    return s;
}

// The tree: A with 10.00 and 20.00, B with 5.00.
LedgerSnapshot treeSnapshot(Ledger ledger)
{
    LedgerSnapshot s = baseSnapshot(ledger, LedgerPage::Tree);
    const QString a = QStringLiteral("A");
    const QString b = QStringLiteral("B");
    // Each category gives its name, its sum in cents, its entry count and its entries. The sums
    // 3000 and 500 are written by hand to match the entries, and totalText separately.
    s.tree = {
        {a, 3000, 2, {entry(QDate(2026, 3, 1), "Oil", 1000, a), entry(QDate(2026, 3, 2), "Wash", 2000, a)}},
        {b, 500, 1, {entry(QDate(2026, 3, 3), "Toll", 500, b)}}};
    s.totalText = QStringLiteral("35.00 EUR");
    return s;
}

// `count` rows "Row 1" ... of 1.00, 2.00 ...
LedgerSnapshot listSnapshot(Ledger ledger, int count)
{
    LedgerSnapshot s = baseSnapshot(ledger, LedgerPage::List);
    // Row i is dated i days after the start and costs i times 100 cents. With 100 rows the amounts
    // run from 1.00 to 100.00 and sum to 5,050.00.
    for (int i = 1; i <= count; ++i)
        s.rows << entry(QDate(2026, 1, 1).addDays(i), QStringLiteral("Row %1").arg(i), i * 100,
                        QStringLiteral("Fuel"));
    return s;
}

// The first words of the report's heading for each ledger.
QString titleOf(Ledger ledger)
{
    return ledger == Ledger::Expenditures ? QStringLiteral("Expenditures for")
                                          : QStringLiteral("Incomes for");
}

// The caption in front of the category filter line for each ledger.
QString categoryCaptionOf(Ledger ledger)
{
    return ledger == Ledger::Expenditures ? QStringLiteral("Expenditure category")
                                          : QStringLiteral("Income category");
}

// A row named after the ledger, with the ledger as its first column.
QTestData& newKindRow(Ledger ledger, const char* name)
{
    // The prefix gives the two ledgers' rows of one case distinct names, so one case name can
    // serve both.
    const QString kind =
        ledger == Ledger::Expenditures ? QStringLiteral("expenditures: ") : QStringLiteral("incomes: ");
    return QTest::newRow(qPrintable(kind + QLatin1String(name))) << ledger;
}

// For tests whose only column is the ledger: one row per ledger, with nothing after the ledger.
void addKindRows(const char* name)
{
    newKindRow(Ledger::Expenditures, name);
    newKindRow(Ledger::Incomes, name);
}

// The expected created line: the fixture's clock in US English, then the program name and
// VersionText().
QString createdText()
{
    return QStringLiteral("Created on 3/14/2026 9:26:53 AM with the program Vozlog ") + VersionText();
}

// Paint of the first page at 150 dpi; positions in millimetres from the sheet's top left corner.
constexpr int kDpi = 150;
constexpr double kMargin = 10;
constexpr double kFirstLineTop = kMargin + 19 + 6; // under the title and the column header

// Converts millimetres to pixels at kDpi and truncates: 110 mm gives 110 / 25.4 × 150 = 649.6, so
// pixel 649.
QPoint pixelAt(double xMm, double yMm)
{
    return {int(xMm / 25.4 * kDpi), int(yMm / 25.4 * kDpi)};
}

// The background of data line `line` (from 1), sampled where no text stands.
QColor lineBackground(const QImage& page, int line)
{
    return page.pixelColor(pixelAt(kMargin + 100, kFirstLineTop + 6 * (line - 1) + 3));
}

// The darkest pixel of a column (x, width in mm from the printable area's left) on line `line`.
QColor darkestText(const QImage& page, int line, double x, double width)
{
    // The box runs from 0.5 mm to 5.5 mm into the line, so the neighbouring lines and their
    // shading are not sampled.
    const QPoint from = pixelAt(kMargin + x, kFirstLineTop + 6 * (line - 1) + 0.5);
    const QPoint to = pixelAt(kMargin + x + width, kFirstLineTop + 6 * (line - 1) + 5.5);
    // Starts from white and keeps the lowest lightness found, so a column with no text returns
    // white.
    QColor darkest(Qt::white);
    for (int y = from.y(); y < to.y(); ++y)
        for (int x = from.x(); x < to.x(); ++x)
            if (page.pixelColor(x, y).lightness() < darkest.lightness())
                darkest = page.pixelColor(x, y);
    return darkest;
}

} // namespace

class TestLedgerReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dataSetFields_data();
    void dataSetFields();
    void treeLinesAndFooter_data();
    void treeLinesAndFooter();
    void headingAndFilterLines_data();
    void headingAndFilterLines();
    void variables_data();
    void variables();
    void sumsOverTenMillionExact_data();
    void sumsOverTenMillionExact();
    void pdfPagesHeaderOnceAndProperties_data();
    void pdfPagesHeaderOnceAndProperties();
    void shadingAndCategoryGrey_data();
    void shadingAndCategoryGrey();
    void templateKeptPerLedger_data();
    void templateKeptPerLedger();
    void layoutTellsEachLineOnce_data();
    void layoutTellsEachLineOnce();

private:
    // Created fresh in init and dropped in cleanup. Its file() gives the paths where PDFs and
    // templates are written.
    std::unique_ptr<ReportFixtures::ReportWorld> m_world;
};

void TestLedgerReport::init()
{
    m_world = std::make_unique<ReportFixtures::ReportWorld>(); // US English, 14 March 2026 9:26:53
}

void TestLedgerReport::cleanup()
{
    // The modifiers are reset first, so a Shift left by a template test that failed midway cannot
    // reach the next test.
    setModifiers(Qt::NoModifier);
    m_world.reset();
}

void TestLedgerReport::dataSetFields_data()
{
    // line counts data-set lines from 0. List lines are the rows in order. The tree lines are A,
    // Oil, Wash, B, Toll and the dateless entry added in the test.
    QTest::addColumn<Ledger>("ledger");
    QTest::addColumn<bool>("tree");
    QTest::addColumn<bool>("shade");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");

    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        const auto row = [ledger](const char* name) -> QTestData& { return newKindRow(ledger, name); };
        row("list datum: the text shown") << false << false << 1 << "datum" << QVariant("1/3/2026");
        row("list popis") << false << false << 1 << "popis" << QVariant("Row 2");
        // castka is the cents as a double: 200 cents gives 2.0, never the "#200" display text.
        row("list castka from cents") << false << false << 1 << "castka" << QVariant(2.0);
        row("list kategorie") << false << false << 0 << "kategorie" << QVariant("Fuel");
        row("list odliseneradky off") << false << false << 0 << "odliseneradky" << QVariant(0);
        row("list odliseneradky on") << false << true << 0 << "odliseneradky" << QVariant(1);
        row("list strom") << false << false << 0 << "strom" << QVariant(0);
        row("list rok unset") << false << false << 0 << "rok" << QVariant();
        row("list mesic unset") << false << false << 0 << "mesic" << QVariant();
        row("list barva unset") << false << false << 0 << "barva" << QVariant();
        // Field lookup is case-sensitive: "Datum" is not a field and gives an unset value.
        row("field names are exact") << false << false << 0 << "Datum" << QVariant();

        // A category line holds empty strings for datum and kategorie, unlike the unset values of
        // the dateless entry.
        row("category datum empty") << true << true << 0 << "datum" << QVariant(QString());
        row("category popis") << true << true << 0 << "popis" << QVariant("A");
        // A category's castka is its own sum, 3000 cents giving 30.0.
        row("category castka: its sum") << true << true << 0 << "castka" << QVariant(30.0);
        row("category kategorie empty") << true << true << 0 << "kategorie" << QVariant(QString());
        row("category strom") << true << true << 0 << "strom" << QVariant(1);
        row("category never shaded") << true << true << 0 << "odliseneradky" << QVariant();
        row("entry datum: short date") << true << true << 2 << "datum" << QVariant("3/2/2026");
        row("entry castka") << true << true << 2 << "castka" << QVariant(20.0);
        row("entry kategorie") << true << true << 4 << "kategorie" << QVariant("B");
        row("entry odliseneradky") << true << true << 4 << "odliseneradky" << QVariant(1);
        row("entry strom") << true << true << 4 << "strom" << QVariant(1);
        row("entry barva unset") << true << true << 4 << "barva" << QVariant();
        // The entry without a date leaves datum, popis, castka and strom unset, although it was
        // given a description and 700 cents.
        row("dateless entry: no datum") << true << true << 5 << "datum" << QVariant();
        row("dateless entry: no popis") << true << true << 5 << "popis" << QVariant();
        row("dateless entry: no castka") << true << true << 5 << "castka" << QVariant();
        row("dateless entry: no strom") << true << true << 5 << "strom" << QVariant();
    }
}

void TestLedgerReport::dataSetFields()
{
    QFETCH(Ledger, ledger);
    QFETCH(bool, tree);
    QFETCH(bool, shade);
    QFETCH(int, line);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    // A list of three rows gives three lines. The tree gains a dateless entry in B, so two
    // categories and four entries make six lines. B's sum and count are left as they were.
    LedgerSnapshot snapshot = tree ? treeSnapshot(ledger) : listSnapshot(ledger, 3);
    if (tree)
        snapshot.tree[1].entries << entry(QDate(), QStringLiteral("No date"), 700, QStringLiteral("B"));
    snapshot.shadeRows = shade;
    const ReportData data = LedgerReportData(snapshot);
    QCOMPARE(data.rowCount, tree ? 6 : 3);
    const QVariant got = data.value(line, field);
    // The types are compared first, because the value comparison alone would not tell an unset
    // value from an empty string, or 2.0 from a string.
    QCOMPARE(got.typeId(), value.typeId()); // an unset value has none
    QCOMPARE(got, value);
}

void TestLedgerReport::treeLinesAndFooter_data()
{
    QTest::addColumn<Ledger>("ledger");
    addKindRows("A 10 + 20, B 5");
}

// The category lines carry their sums, the footer counts the entries only and halves the sum of
// all lines.
void TestLedgerReport::treeLinesAndFooter()
{
    QFETCH(Ledger, ledger);
    const LedgerSnapshot snapshot = treeSnapshot(ledger);
    const ReportDefinition definition = LedgerReportDefinition(Kind(ledger));
    // Each ledger names its data set. The names are used as they stand.
    QCOMPARE(definition.dataSet,
             ledger == Ledger::Expenditures ? QStringLiteral("dsVydaje") : QStringLiteral("dsPrijmy"));
    // 215.9 × 279.4 mm is US Letter.
    QCOMPARE(definition.pageSizeMm(), QSizeF(215.9, 279.4));
    // A user may start a template from it: it saves and reads back unchanged.
    QCOMPARE(ReportTemplateFile::fromJson(ReportTemplateFile::toJson(definition)), definition);

    // The footer's 35.00 is half of all lines: 3000 + 1000 + 2000 + 500 + 500 = 7000 cents, halved
    // to 3500. Records counts only the three entries.
    const ReportDocument document = LayoutLedgerReport(definition, snapshot);
    QCOMPARE(document.pages.size(), 1);
    // Texts in paint order: the heading, two filter lines, the column header, the lines, then the
    // footer and page number.
    QCOMPARE(document.pages.first().texts(),
             (QStringList{titleOf(ledger) + " Car [AB 123]", "Year: 2026 / Month: March",
                          categoryCaptionOf(ledger) + ": All",
                          // the column header
                          "Date", "Description", "Amount (EUR)", "Category",
                          // the lines; a category's empty date and category print nothing
                          "A", "30.00",                     //
                          "3/1/2026", "Oil", "10.00", "A",  //
                          "3/2/2026", "Wash", "20.00", "A", //
                          "B", "5.00",                      //
                          "3/3/2026", "Toll", "5.00", "B",  //
                          "Records:", "3", "35.00",         // the footer
                          createdText(), "Page: 1 / 1"}));
}

void TestLedgerReport::headingAndFilterLines_data()
{
    // Every row fills the same filter. Only the page, the filtered flag, byDate, text and amount
    // vary.
    QTest::addColumn<Ledger>("ledger");
    QTest::addColumn<LedgerPage>("page");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<bool>("byDate");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("filter1");
    QTest::addColumn<QString>("filter2");

    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        const auto row = [ledger](const char* name) -> QTestData& { return newKindRow(ledger, name); };
        const QString title = titleOf(ledger) + " Car [AB 123]";
        const QString filteredTitle = title + " / filtered list";
        const QString selectors = QStringLiteral("Year: 2026 / Month: March");
        const QString category = categoryCaptionOf(ledger) + ": All";
        row("list") << LedgerPage::List << false << false << ""
                    << "" << title << selectors << category;
        row("tree") << LedgerPage::Tree << false << false << ""
                    << "" << title << selectors << category;
        // The tree ignores the filter even when the list is filtered: it keeps the title and the
        // year and month selectors.
        row("tree after a filtered list: the tree's selectors") << LedgerPage::Tree << true << true << "oil"
                                                                << "100" << title << selectors << category;
        // A filtered list appends " / filtered list" to the title. Every criterion ends in "; ",
        // and the second line names the filter's category.
        row("filtered with every criterion")
            << LedgerPage::List << true << true << "oil"
            << "100" << filteredTitle << "Period: 1/1/2024 - 1/31/2024; Text: oil; Price >= 100; "
            << categoryCaptionOf(ledger) + ": Fuel";
        // A text of blanks adds no criterion, and neither does an empty amount. With byDate off
        // the period reads "undefined".
        row("filtered without criteria")
            << LedgerPage::List << true << false << "  "
            << "" << filteredTitle << "Period: undefined; " << categoryCaptionOf(ledger) + ": Fuel";
    }
}

void TestLedgerReport::headingAndFilterLines()
{
    QFETCH(Ledger, ledger);
    QFETCH(LedgerPage, page);
    QFETCH(bool, filtered);
    LedgerSnapshot snapshot = baseSnapshot(ledger, page);
    snapshot.filtered = filtered;
    QFETCH(bool, byDate);
    snapshot.filter.byDate = byDate;
    snapshot.filter.from = QDate(2024, 1, 1);
    snapshot.filter.to = QDate(2024, 1, 31);
    QFETCH(QString, text);
    QFETCH(QString, amount);
    snapshot.filter.text = text;
    snapshot.filter.comparison = QStringLiteral(">=");
    snapshot.filter.amount = amount;
    snapshot.filter.category = QStringLiteral("Fuel");

    // Heading and filter texts come from the snapshot alone. LedgerReportVariables then exposes
    // them to the report under the names nadpis, filtr and filtr2.
    const LedgerReportTexts texts = LedgerReportHeading(snapshot);
    QTEST(texts.heading, "heading");
    QTEST(texts.filter, "filter1");
    QTEST(texts.filter2, "filter2");
    // The report prints them as its title.
    const ReportVariables variables = LedgerReportVariables(texts, snapshot);
    QTEST(variables(QStringLiteral("nadpis")).toString(), "heading");
    QTEST(variables(QStringLiteral("filtr")).toString(), "filter1");
    QTEST(variables(QStringLiteral("filtr2")).toString(), "filter2");
}

void TestLedgerReport::variables_data()
{
    // The names are read case-insensitively: SLPOPIS, slkategorie and Polozek all resolve.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("slDatum") << "slDatum"
                             << "Date";
    QTest::newRow("slPopis, any case") << "SLPOPIS"
                                       << "Description";
    QTest::newRow("slKategorie") << "slkategorie"
                                 << "Category";
    // slCastka puts the snapshot's currency in the caption, so setting CZK gives "Amount (CZK)".
    QTest::newRow("slCastka with the currency") << "slCastka"
                                                << "Amount (CZK)";
    QTest::newRow("polozek") << "Polozek"
                             << "Records:";
    QTest::newRow("VytvorenoDne") << "VytvorenoDne"
                                  << "Created on";
    QTest::newRow("programem") << "programem"
                               << "with the program";
    QTest::newRow("nazevverzeprog") << "NAZEVVERZEPROG" << QString("Vozlog " + VersionText());
    QTest::newRow("strana") << "strana"
                            << "Page";
}

void TestLedgerReport::variables()
{
    QFETCH(QString, name);
    LedgerSnapshot snapshot = listSnapshot(Ledger::Expenditures, 1);
    snapshot.currency = QStringLiteral("CZK");
    // Built from empty texts. nadpis2 is not a variable at all, so it gives an invalid QVariant
    // rather than an empty string.
    const ReportVariables variables = LedgerReportVariables({}, snapshot);
    QTEST(variables(name).toString(), "value");
    QVERIFY(!variables(QStringLiteral("nadpis2")).isValid());
}

void TestLedgerReport::sumsOverTenMillionExact_data()
{
    QTest::addColumn<Ledger>("ledger");
    QTest::addColumn<LedgerPage>("page");
    QTest::newRow("expenditures list") << Ledger::Expenditures << LedgerPage::List;
    QTest::newRow("expenditures tree") << Ledger::Expenditures << LedgerPage::Tree;
    QTest::newRow("incomes list") << Ledger::Incomes << LedgerPage::List;
    QTest::newRow("incomes tree") << Ledger::Incomes << LedgerPage::Tree;
}

// Fifteen rows of 999,999.99 and one of 0.29: every cent survives, the tree's halving too.
void TestLedgerReport::sumsOverTenMillionExact()
{
    QFETCH(Ledger, ledger);
    QFETCH(LedgerPage, page);
    // 15 × 99999999 + 29 = 1500000014 cents, that is 15,000,000.14.
    LedgerSnapshot snapshot = baseSnapshot(ledger, page);
    QList<SnapshotRow> rows;
    for (int i = 0; i < 15; ++i)
        rows << entry(QDate(2026, 3, 1), QStringLiteral("Big"), 99999999, QStringLiteral("X"));
    rows << entry(QDate(2026, 3, 2), QStringLiteral("Small"), 29, QStringLiteral("X"));
    // The list gets the rows flat. The tree puts all 16 under one category whose sum, 1500000014,
    // is given by hand.
    if (page == LedgerPage::List)
        snapshot.rows = rows;
    else
        snapshot.tree = {{QStringLiteral("X"), 1500000014, 16, rows}};

    // In the tree the footer sums the category line and its entries, 3000000028 cents, which is
    // past 2^31 − 1, then halves it back to 1500000014.
    const ReportDefinition definition = LedgerReportDefinition(Kind(ledger));
    const QStringList texts = LayoutLedgerReport(definition, snapshot).pages.last().texts();
    // The footer is found by its caption on the last page, since the lines before it differ
    // between list and tree.
    const qsizetype footer = texts.indexOf(QStringLiteral("Records:"));
    QVERIFY2(footer >= 0, qPrintable(texts.join(QLatin1Char('|'))));
    // The caption is followed by the count and the sum, with no rounding of the cents.
    QCOMPARE(texts.mid(footer, 3), (QStringList{"Records:", "16", "15,000,000.14"}));
    if (page == LedgerPage::Tree)
        QVERIFY(texts.contains(QStringLiteral("15,000,000.14"))); // the category line
}

void TestLedgerReport::pdfPagesHeaderOnceAndProperties_data()
{
    QTest::addColumn<Ledger>("ledger");
    addKindRows("100 rows");
}

// 100 lines: 38 under the title and the header, 42 on the next page, 20 and the footer on the
// last; the column header only above the first line.
void TestLedgerReport::pdfPagesHeaderOnceAndProperties()
{
    QFETCH(Ledger, ledger);
    const LedgerSnapshot snapshot = listSnapshot(ledger, 100);
    const ReportDefinition definition = LedgerReportDefinition(Kind(ledger));
    const ReportDocument document = LayoutLedgerReport(definition, snapshot);
    const LedgerReportTexts texts = LedgerReportHeading(snapshot);
    // In the expected name the vehicle's brackets become parentheses and the clock reads
    // day-month-year hours-minutes-seconds.
    const QString name = ExportFileName(LedgerExportName(snapshot, QStringLiteral("pdf"), true));
    QCOMPARE(name, titleOf(ledger) + " Car (AB 123) (14-03-2026 09-26-53).pdf");
    const QString path = m_world->file(name);
    ReportRenderer::writePdf(document, path, texts.heading);

    const QString heading = titleOf(ledger) + " Car [AB 123]";
    // 612 × 792 points is the same Letter sheet as the 215.9 × 279.4 mm definition.
    QCOMPARE(PdfTools::info(path, QStringLiteral("Pages")), QStringLiteral("3"));
    QCOMPARE(PdfTools::info(path, QStringLiteral("Page size")), QStringLiteral("612 x 792 pts (letter)"));
    QCOMPARE(PdfTools::info(path, QStringLiteral("Title")), heading);
    QCOMPARE(PdfTools::info(path, QStringLiteral("Creator")), "Vozlog " + VersionText());
    const QString meta = PdfTools::metadata(path);
    // The XMP metadata carries the Author as the program name with VersionText(), and a Subject
    // that starts with the heading.
    QVERIFY2(meta.contains("<rdf:li>Vozlog " + VersionText() + "</rdf:li>"), qPrintable(meta));   // Author
    QVERIFY2(meta.contains("<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + heading), // Subject
             qPrintable(meta));

    const QStringList pages{PdfTools::text(path, 1), PdfTools::text(path, 2), PdfTools::text(path, 3)};
    const QRegularExpression caption(QStringLiteral("\\bDescription\\b"));
    // First and last row of each page: 1–38, 39–80 and 81–100. The trailing blank keeps "Row 1 "
    // from matching "Row 10".
    const QStringList firstAndLastRow{"Row 1 ", "Row 38 ", "Row 39 ", "Row 80 ", "Row 81 ", "Row 100 "};
    for (int p = 0; p < 3; ++p) {
        const QString& text = pages.at(p);
        QCOMPARE(text.contains(heading), p == 0);
        // The whole word "Description" appears only on page 1, where the single column header is.
        QCOMPARE(caption.match(text).hasMatch(), p == 0);
        QVERIFY2(text.contains(firstAndLastRow.at(2 * p)) && text.contains(firstAndLastRow.at(2 * p + 1)),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Page: %1 / 3").arg(p + 1)), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("Records:")), p == 2);
    }
    // Row 39 must start page 2, so the first page's last line is exactly row 38.
    QVERIFY2(!pages.at(0).contains(QStringLiteral("Row 39 ")), qPrintable(pages.at(0)));
    // 1 + 2 + ... + 100
    QVERIFY2(pages.at(2).contains(QRegularExpression(QStringLiteral("Records:\\s+100\\s+5,050.00"))),
             qPrintable(pages.at(2)));
}

void TestLedgerReport::shadingAndCategoryGrey_data()
{
    QTest::addColumn<Ledger>("ledger");
    QTest::addColumn<LedgerPage>("page");
    QTest::addColumn<bool>("shade");
    // shadedLines counts lines from 1, matching lineBackground.
    QTest::addColumn<QList<int>>("shadedLines");
    const QList<Ledger> ledgers{Ledger::Expenditures, Ledger::Incomes};
    for (const Ledger ledger : ledgers) {
        const auto row = [ledger](const char* name) -> QTestData& { return newKindRow(ledger, name); };
        row("list, shading off") << LedgerPage::List << false << QList<int>{};
        row("list, shading on: lines 1, 3, 5") << LedgerPage::List << true << QList<int>{1, 3, 5};
        // A, 10, 20, B, 5, Empty: lines 1 and 4 are categories, never shaded.
        row("tree, shading on: odd entry lines") << LedgerPage::Tree << true << QList<int>{3, 5};
    }
}

// Painted as the preview and the PDF paint it: the shaded lines, and the tree's category lines
// with their names bold black, grey while they sum to nothing, their amounts grey.
void TestLedgerReport::shadingAndCategoryGrey()
{
    QFETCH(Ledger, ledger);
    QFETCH(LedgerPage, page);
    QFETCH(bool, shade);
    QFETCH(QList<int>, shadedLines);
    LedgerSnapshot snapshot = page == LedgerPage::List ? listSnapshot(ledger, 5) : treeSnapshot(ledger);
    if (page == LedgerPage::Tree)
        snapshot.tree << SnapshotCategory{QStringLiteral("Empty"), 0, 0, {}};
    snapshot.shadeRows = shade;
    const ReportDefinition definition = LedgerReportDefinition(Kind(ledger));
    // Only the first page is rendered, at the same 150 dpi that the millimetre helpers assume.
    const QImage image = ReportRenderer::renderPage(LayoutLedgerReport(definition, snapshot), 0, kDpi);

    const QColor face = ReportColor::buttonFace().resolved();
    // The shaded face must differ from white, or shaded and plain lines could not be told apart.
    QVERIFY(face != QColor(Qt::white));
    const int lines = page == LedgerPage::List ? 5 : 6;
    for (int line = 1; line <= lines; ++line)
        QCOMPARE(lineBackground(image, line), shadedLines.contains(line) ? face : QColor(Qt::white));
    if (page == LedgerPage::List)
        return;

    // Black means lightness below 70. Grey means lightness 90–170 with red and blue within 16 of
    // each other, so a tinted colour does not pass.
    const auto isBlack = [](const QColor& c) { return c.lightness() < 70; };
    const auto isGrey = [](const QColor& c) {
        return c.lightness() >= 90 && c.lightness() <= 170 && qAbs(c.red() - c.blue()) < 16;
    };
    // The name column starts 28 mm and the amount column 111 mm from the printable area's left.
    const QColor categoryName = darkestText(image, 1, 28, 81);
    const QColor categoryAmount = darkestText(image, 1, 111, 32);
    const QColor entryAmount = darkestText(image, 2, 111, 32);
    const QColor emptyCategoryName = darkestText(image, 6, 28, 81);
    QVERIFY2(isBlack(categoryName), qPrintable(categoryName.name()));
    QVERIFY2(isGrey(categoryAmount), qPrintable(categoryAmount.name()));
    QVERIFY2(isBlack(entryAmount), qPrintable(entryAmount.name()));
    QVERIFY2(isGrey(emptyCategoryName), qPrintable(emptyCategoryName.name()));
}

void TestLedgerReport::templateKeptPerLedger_data()
{
    QTest::addColumn<Ledger>("ledger");
    QTest::addColumn<QString>("mask");
    QTest::newRow("expenditures") << Ledger::Expenditures << "expenses*.vrep";
    QTest::newRow("incomes") << Ledger::Incomes << "incomes*.vrep";
}

// Shift asks for a template: Cancel and a file that does not load keep the template in use; a
// picked one serves every later report of its ledger, Shift or not, and never the other ledger.
void TestLedgerReport::templateKeptPerLedger()
{
    QFETCH(Ledger, ledger);
    QFETCH(QString, mask);
    const Ledger other = ledger == Ledger::Expenditures ? Ledger::Incomes : Ledger::Expenditures;
    // Each ledger has one slot: asking twice gives the same object, and the other ledger's is
    // distinct.
    ReportTemplateSlot& slot = LedgerTemplateSlot(Kind(ledger));
    QCOMPARE(&LedgerTemplateSlot(Kind(ledger)), &slot);
    QVERIFY(&LedgerTemplateSlot(Kind(other)) != &slot);

    DesktopRecorder desktop;
    QString askedFilter;
    // Replaces the open-file hook. It records the filter offered and answers from a queue. An
    // empty queue returns an empty path, which acts as Cancel.
    platform().getOpenFileName = [&desktop, &askedFilter](QWidget*, const QString&, const QString&,
                                                          const QString& filter) {
        askedFilter = filter;
        return desktop.openFileAnswers.isEmpty() ? QString() : desktop.openFileAnswers.takeFirst();
    };

    const ReportDefinition before = slot.current();
    // Without Shift, choose returns the current definition by reference and shows no dialog, so no
    // filter is recorded.
    QCOMPARE(&slot.choose(nullptr), &slot.current()); // no Shift: no question
    QVERIFY(askedFilter.isEmpty());

    setModifiers(Qt::ShiftModifier);
    // Shift with an empty queue cancels, and the definition in use stays as it was.
    QCOMPARE(slot.choose(nullptr), before); // cancelled
    QVERIFY2(askedFilter.contains(mask), qPrintable(askedFilter));

    ReportDefinition own = LedgerReportDefinition(Kind(ledger));
    // Font size 14 marks the picked template so that it can be told apart from the built-in one.
    own.bands.first().items.first().font.size = 14;
    // The ledger number in the file name keeps the two ledgers' files apart.
    const QString ownPath = m_world->file(QStringLiteral("own-%1.vrep").arg(int(ledger)));
    ReportTemplateFile::save(own, ownPath);
    desktop.openFileAnswers << ownPath;
    QCOMPARE(slot.choose(nullptr), own);
    QCOMPARE(slot.currentFile(), ownPath);

    setModifiers(Qt::NoModifier);
    // The other ledger's slot never yields this template, and without Shift this ledger's slot
    // keeps it.
    QVERIFY(LedgerTemplateSlot(Kind(other)).choose(nullptr) != own);
    QCOMPARE(slot.choose(nullptr), own);

    const QString badPath = m_world->file(QStringLiteral("bad.vrep"));
    QFile bad(badPath);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // Truncated JSON, so the load fails partway.
    bad.write("{\"version\": 1, \"bands\": [");
    bad.close();
    setModifiers(Qt::ShiftModifier);
    desktop.openFileAnswers << badPath;
    // The failed load throws ReportError and leaves both current() and currentFile() untouched.
    QVERIFY_THROWS_EXCEPTION(ReportError, slot.choose(nullptr));
    QCOMPARE(slot.current(), own);
    QCOMPARE(slot.currentFile(), ownPath);
    // The report made after the failure still uses the picked one.
    setModifiers(Qt::NoModifier);
    const ReportDocument document = LayoutLedgerReport(slot.choose(nullptr), treeSnapshot(ledger));
    // The first primitive painted belongs to the first band's first item, so its size shows which
    // template was laid out.
    QCOMPARE(document.pages.first().primitives.first().font->size, 14.0);
}

void TestLedgerReport::layoutTellsEachLineOnce_data()
{
    // lines is the number of data-set lines the progress must report, which is also the total it
    // gives.
    QTest::addColumn<LedgerPage>("page");
    QTest::addColumn<int>("lines");
    QTest::newRow("list") << LedgerPage::List << 3;
    // Two categories with three entries.
    QTest::newRow("tree") << LedgerPage::Tree << 5;
}

// The progress of the layout goes once through the lines of the data set, in order, also though the
// footer's count and sum read every line again.
void TestLedgerReport::layoutTellsEachLineOnce()
{
    QFETCH(LedgerPage, page);
    QFETCH(int, lines);
    const LedgerSnapshot s =
        page == LedgerPage::List ? listSnapshot(Ledger::Expenditures, 3) : treeSnapshot(Ledger::Expenditures);
    const ReportDefinition definition = LedgerReportDefinition(ExpenditureKind());
    QStringList told;
    // The callback receives lines done and the line total. Expected: 1/N up to N/N, each once and
    // in order.
    const ReportDocument document = LayoutLedgerReport(definition, s, [&told](qint64 done, qint64 total) {
        told << QStringLiteral("%1/%2").arg(done).arg(total);
    });
    QStringList expected;
    for (int done = 1; done <= lines; ++done)
        expected << QStringLiteral("%1/%2").arg(done).arg(lines);
    QCOMPARE(told, expected);
    // The same report as without a progress.
    QCOMPARE(document.pages.first().texts(), LayoutLedgerReport(definition, s).pages.first().texts());
}

// QTEST_MAIN builds an application object that suits the linked Qt modules, here for painting
// pages and the file-dialog hook.
QTEST_MAIN(TestLedgerReport)
#include "test_ledger_report.moc"
