// The print of the main list without its commands: the data set "dsTankovani", the heading and
// filter texts of each list mode, the variables, and the built-in report laid out, highlighted and
// written to a PDF that is read back.
#include <QLocale>
#include <QtTest>

#include "../output/PdfTools.h"
#include "../output/ReportFixtures.h"
#include "RefuellingFixtures.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/DisplayUnits.h"
#include "core/MainListMode.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "output/ReportRenderer.h"
#include "output/ReportTemplateFile.h"
#include "refuelling/RefuellingReport.h"

using namespace Refuelling;

Q_DECLARE_METATYPE(Refuelling::FilterConditions)
Q_DECLARE_METATYPE(MainListMode)

namespace
{

// Builds the export context every heading and variables test shares. The tank volume of 50 becomes
// "Refuelled: > 50 l" in the tank check mode, and 6.5 with a deviation of 25 becomes "Average
// consumption: 6.50 l/100 km +-25%" in the suspicious mode. The vehicle, year and month fill the
// heading and the "Year:2021 / Month:March" filter text.
ListExportContext contextOf(MainListMode mode, const FilterConditions& filter = {})
{
    ListExportContext context;
    context.mode = mode;
    context.vehicle = QStringLiteral("Octavia [AB123]");
    context.year = QStringLiteral("2021");
    context.month = QStringLiteral("March");
    context.filter = filter;
    context.tankVolume = 50;
    context.quickConsumption = 6.5;
    context.suspiciousDeviation = 25;
    return context;
}

// The colour behind each data line of the first page, from the top: "" none, "face" the button
// face, else "#rrggbb".
QStringList lineFills(const ReportDocument& document)
{
    QStringList fills;
    const ReportPage& page = document.pages.first();
    // The top edge of each data line, in page order, taken from its date text.
    QList<double> lineTops;
    // Every data line begins with its date.
    static const QRegularExpression date(QStringLiteral("^\\d+/\\d+/\\d{4}$"));
    for (const ReportPrimitive& p : page.primitives)
        if (p.kind == ReportPrimitive::Kind::Text && date.match(p.text).hasMatch())
            lineTops << p.rect.top();
    // For each line, the fill whose rectangle spans the line's top edge is reported. When several
    // fills span it, the one that comes last among the primitives wins.
    for (double top : lineTops) {
        QString fill;
        for (const ReportPrimitive& p : page.primitives)
            if (p.kind == ReportPrimitive::Kind::Fill && p.rect.top() <= top && p.rect.bottom() > top)
                fill = p.color.kind == ReportColor::Kind::ButtonFace ? QStringLiteral("face")
                                                                     : QColor(p.color.rgb).name();
        // The entry stays empty when no fill spans the line, so the list has one entry per data
        // line.
        fills << fill;
    }
    return fills;
}

} // namespace

// Each slot gets its own ReportWorld from init, which cleanup drops. Many slots write settings or
// units, so a fresh world keeps one test from leaking into the next.
class TestRefuellingReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dataSetFields_data();
    void dataSetFields();
    void headingByMode_data();
    void headingByMode();
    void polozekCountsItsRows_data();
    void polozekCountsItsRows();
    void variablesIgnoreLetterCase();
    void builtInReportOnePage();
    void lineHighlights_data();
    void lineHighlights();
    void pdfPagesAndPageNumbers();
    void summaryCountOnOneLine_data();
    void summaryCountOnOneLine();
    void builtInSavedAsTemplatePrintsTheSame();

private:
    std::unique_ptr<ReportFixtures::ReportWorld> m_world;
};

void TestRefuellingReport::init()
{
    m_world = std::make_unique<ReportFixtures::ReportWorld>(); // US English, 14 March 2026 9:26:53
    // Every test starts in unit 0, which the expected captions show as "Vol. (l)" and "Dist.
    // (km)". summaryCountOnOneLine switches to UK gallons.
    SetDisplayUnits(0);
}

void TestRefuellingReport::cleanup()
{
    m_world.reset();
}

void TestRefuellingReport::dataSetFields_data()
{
    // The value column is a QVariant so the type can be checked as well. Some fields come already
    // formatted as text with grouping, such as "10,000", and others as numbers, such as 1239.0.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("datum") << 0 << "datum" << QVariant(QStringLiteral("3/1/2021"));
    QTest::newRow("tachometr grouped") << 0 << "tachometr" << QVariant(QStringLiteral("10,000"));
    QTest::newRow("cena") << 1 << "cena" << QVariant(1239.0);
    QTest::newRow("cerpano") << 2 << "cerpano" << QVariant(30.25);
    QTest::newRow("cena/l grouped") << 2 << "cena/l" << QVariant(QStringLiteral("1,234.57"));
    // An invalid QVariant means no value is expected. Here it covers the first row's consumption
    // shown as "---".
    QTest::newRow("spotreba of ---, no value") << 0 << "spotreba" << QVariant();
    QTest::newRow("spotreba") << 1 << "spotreba" << QVariant(7.0);
    QTest::newRow("ujeto in the shown unit") << 1 << "ujeto" << QVariant(600.0);
    QTest::newRow("poznamka") << 1 << "poznamka" << QVariant(QStringLiteral("Say \"hi\"; ok"));
    QTest::newRow("ridic") << 2 << "ridic" << QVariant(QStringLiteral("Eva Mala"));
    QTest::newRow("barva") << 1 << "barva" << QVariant(18);
    QTest::newRow("odliseneradky off") << 1 << "odliseneradky" << QVariant(0);
    // Field names are matched with their letter case: "Datum" finds nothing, although "datum"
    // does. Report variables behave differently.
    QTest::newRow("unknown field") << 1 << "Datum" << QVariant();
}

void TestRefuellingReport::dataSetFields()
{
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    const std::vector<TTankovani> rows = Fixture::ExportRows();
    const ReportData data = RefuellingReportData(rows);
    QCOMPARE(data.rowCount, 3);
    const QVariant got = data.value(row, field);
    // Validity is compared first, so an expected "no value" passes only when the data set also
    // returns an invalid QVariant.
    QCOMPARE(got.isValid(), value.isValid());
    if (value.isValid()) {
        // The type must match before the value, so 1239.0 as a double would not pass as the string
        // "1,239.00".
        QCOMPARE(got.typeId(), value.typeId());
        QCOMPARE(got, value);
    }
}

void TestRefuellingReport::headingByMode_data()
{
    QTest::addColumn<MainListMode>("mode");
    QTest::addColumn<FilterConditions>("filter");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("filter1");
    QTest::addColumn<QString>("filter2");

    const QString title = QStringLiteral("Refuelling log of Octavia [AB123]");
    // Normal and Filtered keep the bare title. The two check modes append a suffix naming the
    // filtered list.
    QTest::newRow("normal") << MainListMode::Normal << FilterConditions{} << title
                            << "Year:2021 / Month:March"
                            << "";
    QTest::newRow("tank check") << MainListMode::TankVolumeCheck << FilterConditions{}
                                << title + " / filtered list (refuellings above the tank volume)"
                                << "Year:2021 / Month:March"
                                << "Refuelled: > 50 l";
    QTest::newRow("suspicious") << MainListMode::SuspiciousCheck << FilterConditions{}
                                << title + " / filtered list (suspicious refuellings)"
                                << "Year:2021 / Month:March"
                                << "Average consumption: 6.50 l/100 km +-25%";

    // In Filtered mode the first filter text is the period. The second lists every condition, each
    // ended by "; ", with the payment among them.
    QTest::newRow("filtered: no suffix, the payment among the conditions")
        << MainListMode::Filtered << Fixture::FilterWithEveryCondition() << title
        << "Period: 1/1/2021 - 6/30/2021"
        << "Fuel: Diesel; Payment: Card; Petrol station: Shell; Note contains: tank; Price >= 1000; "
           "Kind of driving: Town; Driver: Jan Novak; ";
    // With no conditions, the period reads "undefined" and the second filter text is empty.
    QTest::newRow("filtered without conditions")
        << MainListMode::Filtered << FilterConditions{} << title << "Period: undefined"
        << "";
}

void TestRefuellingReport::headingByMode()
{
    QFETCH(MainListMode, mode);
    QFETCH(FilterConditions, filter);
    const RefuellingReportTexts texts = RefuellingReportHeading(contextOf(mode, filter));
    // QTEST compares each field with the data column of the same name.
    QTEST(texts.heading, "heading");
    QTEST(texts.filter, "filter1");
    QTEST(texts.filter2, "filter2");
}

void TestRefuellingReport::polozekCountsItsRows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("wordKey");
    // The word key follows the row count: 1 gives "1_Item", 2 to 4 give "2_4_Items", and 5 or more
    // give "5_More_Items". The row of 12 checks that the last group is open-ended.
    QTest::newRow("1") << 1 << "1_Item";
    QTest::newRow("2") << 2 << "2_4_Items";
    QTest::newRow("3") << 3 << "2_4_Items";
    QTest::newRow("4") << 4 << "2_4_Items";
    QTest::newRow("5") << 5 << "5_More_Items";
    QTest::newRow("12") << 12 << "5_More_Items";
}

void TestRefuellingReport::polozekCountsItsRows()
{
    QFETCH(int, rows);
    QFETCH(QString, wordKey);
    // The Czech words differ for each group, so a wrong choice shows.
    m_world->env.setLanguage(QStringLiteral("czech"));
    // The expected word is looked up under the same key in the active language, so it must match
    // the one the variable picks.
    const QString word = Preloz(QStringLiteral("Other"), wordKey);
    // Default-constructed rows are enough here because only their count matters. The 6.5 is the
    // vehicle average printed after the count; with 3 rows the text is "3 <word> / <average
    // label>: 6.50 l/100 km".
    const ReportVariables variables =
        RefuellingReportVariables({}, std::vector<TTankovani>(size_t(rows)), 6.5);
    // The vehicle's average consumption named: the figure under the consumption column is another.
    QCOMPARE(variables(QStringLiteral("polozek")).toString(),
             QStringLiteral("%1 %2 / %3: 6.50 l/100 km").arg(rows).arg(word, Preloz("Other", "AverageCons")));
}

void TestRefuellingReport::variablesIgnoreLetterCase()
{
    // Volume in gallons and length in miles show in the column captions: "Price/gal", "Vol. (gal)"
    // and "Dist. (mi)".
    QVERIFY(Settings::Objem.write(QStringLiteral("gal")));
    QVERIFY(Settings::Delka.write(QStringLiteral("mi")));
    // The three texts map in order to NADPIS, Filtr and filtr2. An average of 0 prints as " - " in
    // the count text.
    const ReportVariables variables = RefuellingReportVariables(
        {QStringLiteral("H"), QStringLiteral("F1"), QStringLiteral("F2")}, std::vector<TTankovani>(3), 0);
    const QList<QPair<QString, QString>> expected = {
        {"NADPIS", "H"},
        {"Filtr", "F1"},
        {"filtr2", "F2"},
        {"sloupecdatum", "Date"},
        {"SLOUPECTACHOMETR", "Odometer"},
        {"sloupecCena", "Price"},
        {"SloupecCena/L", "Price/gal"},
        {"sloupecCerpano", "Vol. (gal)"},
        {"sloupecUjeto", "Dist. (mi)"},
        {"sloupecSpotreba", "Consumption"},
        {"sloupecPoznamka", "Note"},
        {"sloupecRidic", "Driver"},
        {"polozek", "3 records / Average consumption:  -  l/100 km"},
        {"PRUMERSPOTREB", ""}, // no row shows a consumption
        {"vytvorenodne", "Created on"},
        {"Programem", "with the program"},
        {"NAZEVVERZEPROG", "Vozlog " + VersionText()},
        {"strana", "Page"},
    };
    // Each name is written in a different letter case from the others, yet every one must resolve.
    for (const auto& [name, value] : expected)
        QCOMPARE(variables(name).toString(), value);
    // A name that is not a variable gives an invalid QVariant, not an empty string.
    QVERIFY(!variables(QStringLiteral("nadpis2")).isValid());
}

void TestRefuellingReport::builtInReportOnePage()
{
    const ReportDefinition definition = RefuellingReportDefinition();
    QCOMPARE(definition.dataSet, QStringLiteral("dsTankovani"));
    // 279.4 by 215.9 mm is US Letter in landscape. The printable area is 20 mm smaller in each
    // dimension.
    QCOMPARE(definition.pageSizeMm(), QSizeF(279.4, 215.9));
    QCOMPARE(definition.printableSizeMm(), QSizeF(259.4, 195.9));
    definition.validate();
    // A user may start a template from it: it saves and reads back unchanged.
    QCOMPARE(ReportTemplateFile::fromJson(ReportTemplateFile::toJson(definition)), definition);

    const std::vector<TTankovani> rows = Fixture::ExportRows();
    const RefuellingReportTexts texts = RefuellingReportHeading(contextOf(MainListMode::TankVolumeCheck));
    const ReportDocument document =
        LayoutReport(definition, RefuellingReportData(rows), RefuellingReportVariables(texts, rows, 6.5));
    QCOMPARE(document.pages.size(), 1);
    // The creation stamp comes from the world's fixed clock, formatted for US English.
    const QString created =
        QStringLiteral("Created on 3/14/2026 9:26:53 AM with the program Vozlog ") + VersionText();
    // The price total is 1,395.00 + 1,239.00 + 37,345.68 = 39,979.68 and the volume total is 45 +
    // 42 + 30.25 = 117.25. The consumption column averages only 7.00 and 5.04, giving 6.02. The
    // 6.50 in the count text is the average passed in, not that column.
    QCOMPARE(
        document.pages.first().texts(),
        (QStringList{texts.heading, "Year:2021 / Month:March", "Refuelled: > 50 l",
                     // the column header
                     "Date", "Odometer", "Price", "Vol. (l)", "Price/l", "Consumption", "Dist. (km)",
                     "Driver", "Note",
                     // the lines; empty texts print nothing
                     // the volumes with two decimals each, as their sum
                     "3/1/2021", "10,000", "1,395.00", "45.00", "31.00", "0", "Jan Novak", "Full tank",
                     "3/10/2021", "10,600", "1,239.00", "42.00", "29.50", "7.00", "600", "Say \"hi\"; ok",
                     "4/20/2021", "11,200", "37,345.68", "30.25", "1,234.57", "5.04", "600", "Eva Mala",
                     // the summary: the average leaves out the line without consumption
                     "3 records / Average consumption: 6.50 l/100 km", "39,979.68", "117.25", "6.02", "1,200",
                     // the page footer
                     created, "Page: 1 / 1"}));
}

void TestRefuellingReport::lineHighlights_data()
{
    QTest::addColumn<bool>("oddLines");
    QTest::addColumn<QStringList>("fills");
    // Lines: no mark, 18, 50, no mark, no mark.
    QTest::newRow("BarevneRadky off: only the marks")
        << false << QStringList{"", "#ffe4e1", "#fff0f5", "", ""};
    QTest::newRow("BarevneRadky on: odd lines too, the marks first")
        << true << QStringList{"face", "#ffe4e1", "#fff0f5", "", "face"};
}

void TestRefuellingReport::lineHighlights()
{
    QFETCH(bool, oddLines);
    // The odd-line shading follows this setting, so it is written before LayoutReport runs.
    QVERIFY(Settings::BarevneRadky.write(oddLines));
    std::vector<TTankovani> rows = Fixture::ExportRows();
    // The two copies are taken before row 0's mark is cleared, so they keep whatever mark the
    // fixture gave row 0.
    rows.push_back(rows[0]);
    rows.push_back(rows[0]);
    rows[0].Ikona = MarkNone;
    const ReportDefinition definition = RefuellingReportDefinition();
    const ReportDocument document =
        LayoutReport(definition, RefuellingReportData(rows), RefuellingReportVariables({}, rows, 6.5));
    QTEST(lineFills(document), "fills");
}

void TestRefuellingReport::pdfPagesAndPageNumbers()
{
    std::vector<TTankovani> rows;
    // Forty rows are too many for one landscape page, so the report runs to a second page.
    for (int i = 1; i <= 40; ++i)
        rows.push_back(Fixture::ListRow(QDate(2021, 1, 1).addDays(i), 10000 + 500 * i, 40, 30, 1200, 6, 500,
                                        QStringLiteral("Row %1").arg(i), QStringLiteral("Jan Novak"),
                                        MarkNone));
    const ReportDefinition definition = RefuellingReportDefinition();
    const RefuellingReportTexts texts = RefuellingReportHeading(contextOf(MainListMode::Normal));
    const ReportDocument document =
        LayoutReport(definition, RefuellingReportData(rows), RefuellingReportVariables(texts, rows, 6.5));
    const QString path = m_world->file(QStringLiteral("list.pdf"));
    ReportRenderer::writePdf(document, path, texts.heading);

    QCOMPARE(PdfTools::info(path, QStringLiteral("Pages")), QStringLiteral("2"));
    // 792 by 612 points is Letter in landscape, matching the definition's 279.4 by 215.9 mm.
    QCOMPARE(PdfTools::info(path, QStringLiteral("Page size")), QStringLiteral("792 x 612 pts (letter)"));
    QCOMPARE(PdfTools::info(path, QStringLiteral("Title")), texts.heading);
    const QString first = PdfTools::text(path, 1);
    const QString second = PdfTools::text(path, 2);
    QVERIFY2(first.contains(texts.heading) && first.contains(QStringLiteral("Year:2021 / Month:March")),
             qPrintable(first));
    // The trailing space or newline is required so that "Row 10" to "Row 19" cannot satisfy the
    // check for "Row 1".
    QVERIFY2(first.contains(QStringLiteral("Row 1 ")) || first.contains(QStringLiteral("Row 1\n")),
             qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("Page: 1 / 2")), qPrintable(first));
    // Row 40 must appear only on page two, after the break.
    QVERIFY2(!first.contains(QStringLiteral("Row 40")), qPrintable(first));
    QVERIFY2(second.contains(QStringLiteral("Row 40")), qPrintable(second));
    QVERIFY2(second.contains(QStringLiteral("40 records / Average consumption: 6.50 l/100 km")),
             qPrintable(second));
    // The price total is 40 rows × 1,200 = 48,000.00, and it is printed with the summary on the
    // last page.
    QVERIFY2(second.contains(QStringLiteral("48,000.00")), qPrintable(second));
    QVERIFY2(second.contains(QStringLiteral("Page: 2 / 2")), qPrintable(second));
}

void TestRefuellingReport::summaryCountOnOneLine_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("rows");
    // Each language runs with its own locale, for 12 rows in litres and 1,234 rows in UK gallons.
    // The four-digit count adds a group separator, which makes the count text longer.
    for (const auto& [language, locale] : {std::pair{"english", "en_US"}, std::pair{"czech", "cs_CZ"}}) {
        QTest::addRow("%s, litres, 12 rows", language) << language << locale << 0 << 12;
        QTest::addRow("%s, UK gallons, 1,234 rows", language) << language << locale << 1 << 1234;
    }
}

// The footer's count of rows and average consumption is printed on one line whole, the unit last.
void TestRefuellingReport::summaryCountOnOneLine()
{
    QFETCH(QString, language);
    QFETCH(QString, locale);
    QFETCH(int, unit);
    QFETCH(int, rows);
    // The default locale drives number formatting, including the separator in the count.
    QLocale::setDefault(QLocale(locale));
    m_world->env.setLanguage(language);
    SetDisplayUnits(unit);
    std::vector<TTankovani> list;
    for (int i = 0; i < rows; ++i)
        list.push_back(Fixture::ListRow(QDate(2021, 1, 1).addDays(i), 10000 + 500 * i, 40, 30, 1200, 6, 500,
                                        QString(), QString(), MarkNone));
    const RefuellingReportTexts texts = RefuellingReportHeading(contextOf(MainListMode::Normal));
    const ReportVariables variables = RefuellingReportVariables(texts, list, 6.5);
    // The count text is taken from the variables themselves, so the check holds for any language
    // and unit.
    const QString count = variables(QStringLiteral("polozek")).toString();
    const ReportDefinition definition = RefuellingReportDefinition();
    const ReportDocument document = LayoutReport(definition, RefuellingReportData(list), variables);
    const QString path = m_world->file(QStringLiteral("count.pdf"));
    ReportRenderer::writePdf(document, path, texts.heading);
    // The summary sits on the last page, whose number is read from the PDF's page count.
    const QString last = PdfTools::text(path, PdfTools::info(path, QStringLiteral("Pages")).toInt());
    // The units are reset before QVERIFY2, because that macro returns on failure and would skip
    // anything after it.
    SetDisplayUnits(0);
    // Finding the whole text in the extracted page shows it was not wrapped across lines.
    QVERIFY2(last.contains(count), qPrintable(count + QStringLiteral(" not on one line in:\n") + last));
}

// The built-in report written out as a template file is a template a user can start from: read
// back, it is the same report and prints the same texts.
void TestRefuellingReport::builtInSavedAsTemplatePrintsTheSame()
{
    std::vector<TTankovani> rows;
    // Three rows on 1 to 3 March. The second row is marked, so a mark highlight is printed too.
    for (int i = 1; i <= 3; ++i)
        rows.push_back(Fixture::ListRow(QDate(2021, 3, i), 10000 + 500 * i, 40, 30, 1200, 6, 500,
                                        QStringLiteral("Row %1").arg(i), QStringLiteral("Jan Novak"),
                                        i == 2 ? MarkChecked : MarkNone));
    const ReportDefinition builtIn = RefuellingReportDefinition();
    const QString templatePath = m_world->file(QStringLiteral("refueling-own.vrep"));
    // This time the template goes through a file on disk, as a user's own template would.
    ReportTemplateFile::save(builtIn, templatePath);
    const ReportDefinition reloaded = ReportTemplateFile::load(templatePath);
    QVERIFY(reloaded == builtIn);

    const RefuellingReportTexts texts = RefuellingReportHeading(contextOf(MainListMode::TankVolumeCheck));
    QStringList printed;
    // Both definitions are laid out with the same rows and texts. Each is written to its own file,
    // list-0.pdf and list-1.pdf, named by how many prints are done so far.
    for (const ReportDefinition* definition : {&builtIn, &reloaded}) {
        const ReportDocument document = LayoutReport(*definition, RefuellingReportData(rows),
                                                     RefuellingReportVariables(texts, rows, 6.5));
        const QString path = m_world->file(QStringLiteral("list-%1.pdf").arg(printed.size()));
        ReportRenderer::writePdf(document, path, texts.heading);
        printed << PdfTools::text(path);
    }
    // This check ensures the output actually holds the rows, so the equality below cannot pass on
    // two empty prints.
    QVERIFY2(printed.at(0).contains(QStringLiteral("Row 2")), qPrintable(printed.at(0)));
    QCOMPARE(printed.at(1), printed.at(0));
}

QTEST_MAIN(TestRefuellingReport)
#include "test_refuelling_report.moc"
