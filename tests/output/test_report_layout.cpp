/*
 * Checks that LayoutReport turns a report definition, a table of rows and a variable callback into
 * pages of primitives, covering page breaks, band kinds, groups, aggregates, formats, conditional
 * styles, errors and text that overflows its item. Most cases start from genericDefinition, whose
 * bands are title, data, summary and page footer in that order, and change one band or item. The
 * expected geometry rests on a 12 mm title, 6 mm bands and a 6 mm page footer at the bottom of
 * 259.4 printable millimetres. Each test function and data row gets its own ReportWorld through
 * init and cleanup. The anonymous helpers pick primitives by kind and top edge so that checks can
 * address one band's output.
 */
#include <QLocale>
#include <QTest>

#include "ReportFixtures.h"
#include "TestEnvironment.h"
#include "core/SysAid.h"
#include "output/ReportLayout.h"

using namespace ReportFixtures;

namespace
{

// The primitives of one kind on a page whose rectangle starts at `top` (mm).
QList<ReportPrimitive> primitivesAt(const ReportPage& page, ReportPrimitive::Kind kind, double top)
{
    // Compares tops within 1e-6 mm rather than exactly, since tops are sums of fractional
    // millimetres such as 12 + 4 * 6 + 0.5.
    QList<ReportPrimitive> out;
    for (const ReportPrimitive& p : page.primitives)
        if (p.kind == kind && qAbs(p.rect.top() - top) < 1e-6)
            out << p;
    return out;
}

// The texts of the data band at row `line` (from 1) of the first page, below the 12 mm title.
QStringList rowTexts(const ReportPage& page, int line)
{
    QStringList out;
    // Texts sit 0.5 mm below their band's top, so row 3 is looked for at 12 + 2 * 6 + 0.5 = 24.5.
    for (const ReportPrimitive& p :
         primitivesAt(page, ReportPrimitive::Kind::Text, 12 + (line - 1) * 6 + 0.5))
        out << p.text;
    return out;
}

// Replaces the items of every data band, leaving the title, summary and footer of the generic
// definition as they are.
ReportDefinition withDataItems(QList<ReportItem> items)
{
    ReportDefinition d = genericDefinition();
    for (ReportBand& band : d.bands)
        if (band.kind == ReportBand::Kind::Data)
            band.items = items;
    return d;
}

} // namespace

class TestReportLayout : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before and cleanup after each test function and each data row, so no
    // ReportWorld state carries over between cases.
    void init() { m_world = std::make_unique<ReportWorld>(); }
    void cleanup() { m_world.reset(); }

    // Title, rows, summary and page footer fill pages as the band heights allow.
    void pagesFollowBandHeights()
    {
        const ReportDefinition d = genericDefinition();
        const Table table = numberedRows(100);
        // Rows per page: the footer starts at 253.4, so page 1 holds 12 + 40 * 6 = 252 (41 rows
        // would end at 258), later pages hold 42 * 6 = 252, and the last holds the remaining 100 -
        // 40 - 42 = 18.
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        QCOMPARE(doc.pages.size(), 3);
        const QList<int> rowsPerPage{40, 42, 18};
        int row = 0;
        for (int p = 0; p < 3; ++p) {
            // Each page's texts are checked for its row count, its first row's number, the
            // footer's page number as the last text, and the creation line.
            const QStringList texts = doc.pages.at(p).texts();
            QCOMPARE(texts.filter(QRegularExpression(QStringLiteral("^Row \\d+$"))).size(),
                     rowsPerPage.at(p));
            QVERIFY(texts.contains(QStringLiteral("Row %1").arg(row + 1)));
            row += rowsPerPage.at(p);
            QCOMPARE(texts.last(), QStringLiteral("Page: %1 / 3").arg(p + 1));
            QVERIFY(texts.contains(QStringLiteral("Created on 3/14/2026 9:26:53 AM")));
        }
        QCOMPARE(doc.pages.at(0).texts().first(), QStringLiteral("Test report"));
        QVERIFY(!doc.pages.at(1).texts().contains(QStringLiteral("Test report")));
        // The summary follows the last row: the row count and the sum 1 + ... + 100.
        const QStringList last = doc.pages.at(2).texts();
        // Skips the last row's name and its amount to reach the summary's two texts, the count and
        // the sum 100 * 101 / 2 = 5050.
        QCOMPARE(last.mid(last.indexOf(QStringLiteral("Row 100")) + 2, 2), (QStringList{"100", "5,050.00"}));
        // The page footer sits at the bottom of the printable area: 259.4 - 6 mm.
        QCOMPARE(primitivesAt(doc.pages.at(1), ReportPrimitive::Kind::Line, 253.4).size(), 1);
    }

    // A summary that does not fit under the last row goes to a page of its own; no rows at all
    // leave the title, the summary and the footer.
    void summaryAndEmptyReport_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("lastPageTexts");
        QTest::newRow("no rows") << 0 << 1
                                 << "Test report|All rows|0|0.00|Created on 3/14/2026 9:26:53 AM|Page: 1 / 1";
        QTest::newRow("summary fits")
            << 39 << 1 << "Row 39|39.00|39|780.00|Created on 3/14/2026 9:26:53 AM|Page: 1 / 1";
        QTest::newRow("summary moves on")
            << 40 << 2 << "40|820.00|Created on 3/14/2026 9:26:53 AM|Page: 2 / 2";
    }
    void summaryAndEmptyReport()
    {
        QFETCH(int, rows);
        const ReportDefinition d = genericDefinition();
        const Table table = numberedRows(rows);
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        QTEST(int(doc.pages.size()), "pages");
        QFETCH(QString, lastPageTexts);
        const QStringList expected = lastPageTexts.split(QLatin1Char('|'));
        const QStringList texts = doc.pages.last().texts();
        // Compares only the tail of the last page, as many texts as the row expects, so the rows
        // above it do not matter.
        QCOMPARE(texts.mid(texts.size() - expected.size()), expected);
    }

    // The column header comes once above the first row, or on every page that rows continue on.
    void columnHeader_data()
    {
        QTest::addColumn<bool>("eachPage");
        QTest::addColumn<QList<int>>("rowsPerPage");
        QTest::addColumn<QList<int>>("headersPerPage");
        // With the header once: 39 rows under title and header, then 42, then 19.
        QTest::newRow("once") << false << QList<int>{39, 42, 19} << QList<int>{1, 0, 0};
        // Repeated: 39, then 41 under the header on every later page, then 20.
        QTest::newRow("each page") << true << QList<int>{39, 41, 20} << QList<int>{1, 1, 1};
    }
    void columnHeader()
    {
        QFETCH(bool, eachPage);
        ReportDefinition d = genericDefinition();
        // The fourth field is the flag that repeats the header on every page that rows continue
        // on, taken from the data row.
        ReportBand header{
            ReportBand::Kind::ColumnHeader, 6, {}, eachPage, {text(1, 50, QStringLiteral("Name"), true)}};
        // Inserted at 1 so the header stands between the title and the data band.
        d.bands.insert(1, header);
        const Table table = numberedRows(100);
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        QFETCH(QList<int>, rowsPerPage);
        QFETCH(QList<int>, headersPerPage);
        QCOMPARE(doc.pages.size(), rowsPerPage.size());
        for (int p = 0; p < doc.pages.size(); ++p) {
            const QStringList texts = doc.pages.at(p).texts();
            QCOMPARE(texts.filter(QRegularExpression(QStringLiteral("^Row \\d+$"))).size(),
                     rowsPerPage.at(p));
            QCOMPARE(texts.count(QStringLiteral("Name")), headersPerPage.at(p));
        }
    }

    // Group headers open on a change of their field, footers close with the group's aggregates,
    // inner groups close before outer ones, and the summary covers every row.
    void groups()
    {
        ReportDefinition d = genericDefinition();
        ReportBand outerHeader{ReportBand::Kind::GroupHeader,
                               6,
                               QStringLiteral("rok"),
                               false,
                               {text(1, 50, QStringLiteral("Year [dsTest.\"rok\"]"))}};
        ReportBand innerHeader{ReportBand::Kind::GroupHeader,
                               6,
                               QStringLiteral("mesic"),
                               false,
                               {text(1, 50, QStringLiteral("Month [dsTest.\"mesic\"]"))}};
        ReportItem innerSum = text(1, 50, {});
        // The fourth aggregate field is the divisor, 1 here, so the sum is not divided.
        innerSum.aggregate =
            ReportAggregate{ReportAggregate::Function::Sum, QStringLiteral("castka"), {}, 1, {}};
        ReportBand innerFooter{ReportBand::Kind::GroupFooter, 6, QStringLiteral("mesic"), false, {innerSum}};
        ReportItem outerCount = text(1, 50, {});
        // A default aggregate; the expected counts 1 for 2025 and 3 for 2026 show it counts the
        // group's rows.
        outerCount.aggregate = ReportAggregate{};
        ReportBand outerFooter{ReportBand::Kind::GroupFooter, 6, QStringLiteral("rok"), false, {outerCount}};
        // The inserts keep order as they go: title, outer header, inner header, data, inner
        // footer, outer footer, summary, page footer.
        d.bands.insert(1, outerHeader);
        d.bands.insert(2, innerHeader);
        d.bands.insert(4, innerFooter);
        d.bands.insert(5, outerFooter);
        for (ReportBand& band : d.bands)
            if (band.kind == ReportBand::Kind::Data)
                band.items = {text(1, 50, QStringLiteral("[dsTest.\"castka\"]"))};
        Table table;
        const QList<std::tuple<int, int, double>> rows{
            {2025, 12, 1}, {2026, 1, 2}, {2026, 1, 3}, {2026, 2, 4}};
        for (const auto& [year, month, amount] : rows)
            table.rows.append({{QStringLiteral("rok"), year},
                               {QStringLiteral("mesic"), month},
                               {QStringLiteral("castka"), amount}});
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        QCOMPARE(doc.pages.size(), 1);
        const QStringList texts = doc.pages.at(0).texts();
        // For 2025: headers, the row's 1, the month sum 1 and the year count 1; for 2026 month 1
        // closes with 2 + 3 = 5, month 2 with 4, then the year count 3, and the summary ends with
        // the count 4 and the sum 10.00.
        const QStringList expected{"Year 2025", "Month 12", "1", "1", "1", "Year 2026", "Month 1", "2", "3",
                                   "5",         "Month 2",  "4", "4", "3", "4",         "10.00"};
        // Starts at index 2 to skip the title band's two texts.
        QCOMPARE(texts.mid(2, expected.size()), expected);
    }

    // Count, sum and average over all rows or the matching ones, with a divisor under a
    // condition; unset values are left out of sums and averages, zeros are not.
    void aggregates_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<QString>("whereField");
        QTest::addColumn<QString>("whereValue");
        QTest::addColumn<QString>("divideField");
        QTest::addColumn<QString>("divideValue");
        QTest::addColumn<QString>("expected");
        const int count = int(ReportAggregate::Function::Count);
        const int sum = int(ReportAggregate::Function::Sum);
        const int average = int(ReportAggregate::Function::Average);
        // Rows: 10 (strom 1), 0 (strom 1), unset (strom 1), 20 (strom 0).
        QTest::newRow("count") << count << ""
                               << ""
                               << ""
                               << ""
                               << "4.00";
        // 10 + 0 + 20 = 30; the unset row adds nothing.
        QTest::newRow("sum") << sum << ""
                             << ""
                             << ""
                             << ""
                             << "30.00";
        // The zero is counted but the unset row is not: 30 / 3 = 10.
        QTest::newRow("average counts zeros, not unset") << average << ""
                                                         << ""
                                                         << ""
                                                         << ""
                                                         << "10.00";
        // Three rows have strom 1; the count still includes the one whose castka is unset.
        QTest::newRow("count of matching") << count << "strom"
                                           << "1"
                                           << ""
                                           << ""
                                           << "3.00";
        QTest::newRow("sum of matching") << sum << "strom"
                                         << "1"
                                         << ""
                                         << ""
                                         << "10.00";
        // Over the strom 1 rows only 10 and 0 are set, so the average is 10 / 2 = 5.
        QTest::newRow("average of matching") << average << "strom"
                                             << "1"
                                             << ""
                                             << ""
                                             << "5.00";
        // One row having strom 1 is enough to divide the sum of all rows by the divisor 2 set
        // below: 30 / 2 = 15.
        QTest::newRow("halved when a row has strom 1") << sum << ""
                                                       << ""
                                                       << "strom"
                                                       << "1"
                                                       << "15.00";
        QTest::newRow("not halved without such a row") << sum << ""
                                                       << ""
                                                       << "strom"
                                                       << "7"
                                                       << "30.00";
    }
    void aggregates()
    {
        QFETCH(int, function);
        QFETCH(QString, whereField);
        QFETCH(QString, whereValue);
        QFETCH(QString, divideField);
        QFETCH(QString, divideValue);
        ReportDefinition d = genericDefinition();
        ReportAggregate aggregate{ReportAggregate::Function(function), QStringLiteral("castka"), {}, 1, {}};
        // An empty field name in the data row means no where-condition, so every row takes part.
        if (!whereField.isEmpty())
            aggregate.where = {equals(whereField, whereValue)};
        // The divisor 2 only applies when divideWhen holds for some row; otherwise the item keeps
        // the plain total.
        if (!divideField.isEmpty()) {
            aggregate.divisor = 2;
            aggregate.divideWhen = {equals(divideField, divideValue)};
        }
        ReportItem item = text(1, 50, {});
        item.aggregate = aggregate;
        item.format = {ReportFormat::Kind::Number, 2, false};
        for (ReportBand& band : d.bands)
            if (band.kind == ReportBand::Kind::Summary)
                band.items = {item};
        Table table;
        table.rows = {{{"castka", 10.0}, {"strom", 1}},
                      {{"castka", 0.0}, {"strom", 1}},
                      {{"strom", 1}},
                      {{"castka", 20}, {"strom", 0}}};
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        const QList<ReportPrimitive> summary =
            primitivesAt(doc.pages.at(0), ReportPrimitive::Kind::Text, 12 + 4 * 6 + 0.5);
        QCOMPARE(summary.size(), 1);
        QTEST(summary.at(0).text, "expected");
    }

    // Values print by the item's format; texts print as they are whatever the format; unset
    // values, unknown fields and fields of another data set print nothing.
    void formats_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("hideZero");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        const QString field = QStringLiteral("[dsTest.\"v\"]");
        const int plain = int(ReportFormat::Kind::Plain);
        const int number = int(ReportFormat::Kind::Number);
        const int general = int(ReportFormat::Kind::General);
        const int whole = int(ReportFormat::Kind::Whole);
        QTest::newRow("grouped, 2 decimals")
            << field << number << 2 << false << QVariant(1234.5) << "1,234.50";
        // Rounds to the nearest whole number as well as grouping: 12345.6 becomes 12,346.
        QTest::newRow("grouped, no decimals")
            << field << number << 0 << false << QVariant(12345.6) << "12,346";
        QTest::newRow("general") << field << general << 0 << false << QVariant(2.5) << "2.5";
        // The general format drops a zero fraction and does not group thousands.
        QTest::newRow("general whole") << field << general << 0 << false << QVariant(1500.0) << "1500";
        // Whole rounds 2.6 up to 3 rather than cutting it to 2.
        QTest::newRow("whole") << field << whole << 0 << false << QVariant(2.6) << "3";
        QTest::newRow("plain double") << field << plain << 0 << false << QVariant(0.25) << "0.25";
        QTest::newRow("plain int") << field << plain << 0 << false << QVariant(12345) << "12345";
        QTest::newRow("zero shown") << field << general << 0 << false << QVariant(0) << "0";
        // hideZero blanks a value of zero, while a zero with hideZero off still prints as "0".
        QTest::newRow("zero hidden") << field << general << 0 << true << QVariant(0.0) << "";
        QTest::newRow("non-zero not hidden") << field << general << 0 << true << QVariant(7) << "7";
        // A string value is printed as given, even with a number format and hideZero set.
        QTest::newRow("text keeps its form")
            << field << number << 2 << true << QVariant("12 345") << "12 345";
        QTest::newRow("date") << field << plain << 0 << false << QVariant(QDate(2026, 2, 1)) << "2/1/2026";
        QTest::newRow("unset") << field << number << 2 << false << QVariant() << "";
        // Only the bracketed reference is replaced; the text around it stays, and 3 takes the
        // format's one decimal.
        QTest::newRow("around text") << "<" + field + ">" << number << 1 << false << QVariant(3) << "<3.0>";
        QTest::newRow("unknown field")
            << "[dsTest.\"nothing\"]!" << plain << 0 << false << QVariant(1) << "!";
        QTest::newRow("other data set") << "[dsOther.\"v\"]!" << plain << 0 << false << QVariant(1) << "!";
        // The data set name is matched without regard to case, while another data set's name
        // yields nothing.
        QTest::newRow("data set name in other case")
            << "[DSTEST.\"v\"]" << plain << 0 << false << QVariant(4) << "4";
        QTest::newRow("unknown variable") << "[nothing]!" << plain << 0 << false << QVariant(1) << "!";
        // Variable names are matched without regard to case: NADPIS gives the title text from
        // genericVariables.
        QTest::newRow("variable in other case")
            << "[NADPIS]" << plain << 0 << false << QVariant(1) << "Test report";
        // A bracket with no closing one is not a reference, so the text prints unchanged.
        QTest::newRow("unclosed bracket") << "a [b" << plain << 0 << false << QVariant(1) << "a [b";
    }
    void formats()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, decimals);
        QFETCH(bool, hideZero);
        QFETCH(QVariant, value);
        ReportItem item = ReportFixtures::text(1, 100, text);
        item.format = {ReportFormat::Kind(kind), decimals, hideZero};
        const ReportDefinition d = withDataItems({item});
        Table table;
        // One empty row, so the item is laid out once on the first data line even when no value is
        // set.
        table.rows = {{}};
        if (value.isValid())
            table.rows[0].insert(QStringLiteral("v"), value);
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        QFETCH(QString, expected);
        // An empty expected string means the item prints no text primitive at all, not an empty
        // one.
        QCOMPARE(rowTexts(doc.pages.at(0), 1), expected.isEmpty() ? QStringList() : QStringList{expected});
    }

    // The first style whose conditions all hold wins; an unset field fails every condition.
    void conditions_data()
    {
        QTest::addColumn<QVariant>("barva");
        QTest::addColumn<QVariant>("odliseneradky");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("fill");
        // Both barva 50 and the odd-line shading hold here; the barva style comes first and wins.
        QTest::newRow("50 before the odd line") << QVariant(50) << QVariant(1) << 1 << "#fff0f5";
        QTest::newRow("18") << QVariant(18) << QVariant(0) << 2 << "#ffe4e1";
        // A text value compares equal to the number 18 in the condition.
        QTest::newRow("text 18 equals number 18") << QVariant("18") << QVariant(0) << 2 << "#ffe4e1";
        // The expected fill uses the button face system colour rather than a fixed RGB value.
        QTest::newRow("odd line, shading on") << QVariant(0) << QVariant(1) << 1 << "button";
        QTest::newRow("odd line, shading off") << QVariant(0) << QVariant(0) << 1 << "";
        QTest::newRow("even line, shading on") << QVariant(0) << QVariant(1) << 2 << "";
        // With barva and odliseneradky both unset, no condition holds and the line gets no fill.
        QTest::newRow("odd line, shading unset") << QVariant() << QVariant() << 1 << "";
    }
    void conditions()
    {
        QFETCH(QVariant, barva);
        QFETCH(QVariant, odliseneradky);
        QFETCH(int, line);
        const ReportDefinition d = genericDefinition();
        Table table;
        for (int i = 1; i <= 2; ++i) {
            QHash<QString, QVariant> row{{QStringLiteral("nazev"), QStringLiteral("x")}};
            if (i == line && barva.isValid())
                row.insert(QStringLiteral("barva"), barva);
            if (i == line && odliseneradky.isValid())
                row.insert(QStringLiteral("odliseneradky"), odliseneradky);
            table.rows << row;
        }
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        const QList<ReportPrimitive> fills =
            primitivesAt(doc.pages.at(0), ReportPrimitive::Kind::Fill, 12 + (line - 1) * 6);
        QFETCH(QString, fill);
        if (fill.isEmpty()) {
            QVERIFY(fills.isEmpty());
        } else {
            QCOMPARE(fills.size(), 1);
            if (fill == QLatin1String("button"))
                QCOMPARE(fills.at(0).color.kind, ReportColor::Kind::ButtonFace);
            else
                QCOMPARE(fills.at(0).color.resolved().name(), fill);
        }
    }

    // "=", "<>" and "empty" on set, empty and unset values, and their "and".
    void conditionOperators_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QVariant>("field");
        QTest::addColumn<bool>("holds");
        const int eq = int(ReportCondition::Op::Equals);
        const int ne = int(ReportCondition::Op::NotEquals);
        const int empty = int(ReportCondition::Op::Empty);
        QTest::newRow("= number") << eq << "0" << QVariant(0.0) << true;
        QTest::newRow("= text") << eq << "abc" << QVariant("abc") << true;
        QTest::newRow("= other text") << eq << "abc" << QVariant("abd") << false;
        QTest::newRow("<> other") << ne << "1" << QVariant(2) << true;
        QTest::newRow("<> same") << ne << "2" << QVariant(2) << false;
        QTest::newRow("<> unset") << ne << "2" << QVariant() << false;
        // Even "=" against an empty value fails on an unset field.
        QTest::newRow("= unset") << eq << "" << QVariant() << false;
        // An empty string counts as empty, but zero and an unset field do not.
        QTest::newRow("empty text") << empty << "" << QVariant(QString()) << true;
        QTest::newRow("empty on text") << empty << "" << QVariant("x") << false;
        QTest::newRow("empty on zero") << empty << "" << QVariant(0) << false;
        QTest::newRow("empty on unset") << empty << "" << QVariant() << false;
    }
    void conditionOperators()
    {
        QFETCH(int, op);
        QFETCH(QString, value);
        QFETCH(QVariant, field);
        ReportItem item = text(1, 50, QStringLiteral("x"));
        ReportStyle style;
        // The style holds only when both conditions do, since the second condition needs g equal
        // to 1.
        style.when = {{ReportCondition::Op(op), QStringLiteral("f"), value},
                      equals(QStringLiteral("g"), QStringLiteral("1"))};
        style.bold = true;
        item.styles = {style};
        const ReportDefinition d = withDataItems({item});
        Table table;
        // Row 1 has g = 1 and shows whether the tested condition holds; row 2 has g = 0 and must
        // never turn bold.
        table.rows = {{{QStringLiteral("g"), 1}}, {{QStringLiteral("g"), 0}}};
        // The field under test is set on both rows, or on neither when the data row leaves it
        // unset.
        if (field.isValid())
            for (auto& row : table.rows)
                row.insert(QStringLiteral("f"), field);
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        QFETCH(bool, holds);
        // value(0) yields a default primitive if no text is found, whose bold must then equal the
        // expected value.
        QCOMPARE(primitivesAt(doc.pages.at(0), ReportPrimitive::Kind::Text, 12.5).value(0).bold, holds);
        // The second row fails the "and".
        QCOMPARE(primitivesAt(doc.pages.at(0), ReportPrimitive::Kind::Text, 18.5).value(0).bold, false);
    }

    // Each kind of highlight: fill, horizontal gradient, weight, colour, bottom border; what a
    // style leaves unset keeps the item's own.
    void styleKinds()
    {
        ReportItem item = text(1, 50, QStringLiteral("[dsTest.\"v\"]"));
        item.font.bold = true;
        item.font.color = ReportColor::rgbColor(0, 0, 0xFF);
        ReportStyle gradient;
        gradient.when = {equals(QStringLiteral("k"), QStringLiteral("gradient"))};
        gradient.gradientFrom = ReportColor::rgbColor(240, 240, 240);
        gradient.gradientTo = ReportColor::rgbColor(255, 255, 255);
        ReportStyle red;
        red.when = {equals(QStringLiteral("k"), QStringLiteral("red"))};
        red.bold = false;
        red.textColor = ReportColor::rgbColor(0xFF, 0, 0);
        ReportStyle border;
        border.when = {equals(QStringLiteral("k"), QStringLiteral("border"))};
        border.bottomBorder = {ReportColor::rgbColor(0xE4, 0xE4, 0xE4), 0.3};
        // Styles are tried in this order, and each row's k selects exactly one of them, or none
        // for the last row.
        item.styles = {gradient, red, border};
        const ReportDefinition d = withDataItems({item});
        Table table;
        // Rows land at 12, 18, 24 and 30 mm, their texts 0.5 mm lower.
        for (const char* kind : {"gradient", "red", "border", "none"})
            table.rows.append({{QStringLiteral("k"), QString::fromLatin1(kind)}, {QStringLiteral("v"), 1}});
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        const ReportPage& page = doc.pages.at(0);

        const QList<ReportPrimitive> gradients = primitivesAt(page, ReportPrimitive::Kind::Gradient, 12.5);
        QCOMPARE(gradients.size(), 1);
        QCOMPARE(gradients.at(0).color.resolved(), QColor(240, 240, 240));
        QCOMPARE(gradients.at(0).color2.resolved(), QColor(Qt::white));
        // The gradient style sets no weight, so the text keeps the item's own bold.
        QCOMPARE(primitivesAt(page, ReportPrimitive::Kind::Text, 12.5).at(0).bold, true);

        const ReportPrimitive redText = primitivesAt(page, ReportPrimitive::Kind::Text, 18.5).at(0);
        QCOMPARE(redText.bold, false);
        QCOMPARE(redText.color.resolved(), QColor(Qt::red));

        // The border row's item spans 24.5 to 29.5, so its bottom border is drawn along 29.5, from
        // x 1 to 51 across the item's 50 mm width.
        const QList<ReportPrimitive> lines = primitivesAt(page, ReportPrimitive::Kind::Line, 24.5 + 5);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.at(0).rect, QRectF(QPointF(1, 29.5), QPointF(51, 29.5)));
        QCOMPARE(lines.at(0).lineWidth, 0.3);

        const ReportPrimitive plain = primitivesAt(page, ReportPrimitive::Kind::Text, 30.5).at(0);
        // The row that no style matches keeps the item's bold and blue text and gets no border at
        // its bottom, 35.5.
        QCOMPARE(plain.bold, true);
        QCOMPARE(plain.color.resolved(), QColor(Qt::blue));
        QCOMPARE(primitivesAt(page, ReportPrimitive::Kind::Line, 35.5).size(), 0);
    }

    // A hidden item prints nothing; a frame and a line print at their places.
    void hiddenFrameAndLine()
    {
        const ReportDefinition d =
            withDataItems({hiddenItem(1, 20, QStringLiteral("[dsTest.\"v\"]")), frameItem(190, 5, 5)});
        Table table;
        table.rows = {{{QStringLiteral("v"), QStringLiteral("secret")}}};
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());
        QVERIFY(!doc.pages.at(0).texts().contains(QStringLiteral("secret")));
        const QList<ReportPrimitive> frames = primitivesAt(doc.pages.at(0), ReportPrimitive::Kind::Frame, 12);
        QCOMPARE(frames.size(), 1);
        // The frame's top equals the band's top 12, so it keeps its own position within the band.
        QCOMPARE(frames.at(0).rect, QRectF(190, 12, 5, 5));
    }

    // The variable callback is asked once per name and run, and by the name as written.
    void variablesAskedOnce()
    {
        QStringList asked;
        // Records every name the layout asks for and answers with the name in upper case.
        const ReportVariables variables = [&asked](const QString& name) {
            asked << name;
            return QVariant(name.toUpper());
        };
        const ReportDefinition d = withDataItems({text(1, 50, QStringLiteral("[Slovo] [slovo]"))});
        const Table table = numberedRows(3);
        const ReportDocument doc = LayoutReport(d, table.data(), variables);
        // Both references on row 3 print SLOVO, but the callback was asked only for Slovo, as
        // written first; the lower-case one reuses that answer.
        QCOMPARE(rowTexts(doc.pages.at(0), 3), QStringList{"SLOVO SLOVO"});
        QCOMPARE(asked.count(QStringLiteral("Slovo")), 1);
        QVERIFY(!asked.contains(QStringLiteral("slovo")));
        // The page number is resolved by the layout itself and never goes through the callback.
        QVERIFY(!asked.contains(QStringLiteral("Page#")));
    }

    // The built-in reports' title texts and page footer: the program's own words in the footer,
    // silver and small, the page number on the right of every page.
    void sharedTitleAndPageFooter()
    {
        ReportDefinition d = genericDefinition();
        // Replaces the generic page footer with a 6 mm band 195.9 mm wide, whose two texts are at
        // the rects given.
        d.bands.last() = CreatedAndPageFooter(6, 195.9, QRectF(1, 1, 78, 4), QRectF(142, 1, 52, 4));
        ReportVariableTable variables;
        variables.setTitleTexts(QStringLiteral("Heading"), QStringLiteral("Filter"),
                                QStringLiteral("Filter 2"));
        variables.setPageFooterTexts();
        // setTitleTexts also stores the third text under FILTR2.
        QCOMPARE(variables.value(QStringLiteral("FILTR2")).toString(), QStringLiteral("Filter 2"));
        // 50 rows take two pages: 40 on the first, the rest on the second.
        const Table table = numberedRows(50);
        const ReportDocument doc = LayoutReport(d, table.data(), variables.callback());
        QCOMPARE(doc.pages.size(), 2);
        QCOMPARE(doc.pages.at(0).texts().mid(0, 2), (QStringList{"Heading", "Filter"}));
        const QString created =
            QStringLiteral("Created on 3/14/2026 9:26:53 AM with the program Vozlog ") + VersionText();
        for (int p = 0; p < 2; ++p) {
            const QList<ReportPrimitive> footer =
                primitivesAt(doc.pages.at(p), ReportPrimitive::Kind::Text, 254.4);
            QCOMPARE(footer.size(), 2);
            QCOMPARE(footer.at(0).text, created);
            QCOMPARE(footer.at(0).rect, QRectF(1, 254.4, 78, 4));
            QCOMPARE(footer.at(1).text, QStringLiteral("Page: %1 / 2").arg(p + 1));
            QCOMPARE(footer.at(1).align, Qt::AlignRight);
            for (const ReportPrimitive& text : footer) {
                QCOMPARE(text.font->size, 7.0);
                QCOMPARE(text.color, ReportColor::rgbColor(0xC0, 0xC0, 0xC0));
            }
            const QList<ReportPrimitive> rule =
                primitivesAt(doc.pages.at(p), ReportPrimitive::Kind::Line, 253.4);
            QCOMPARE(rule.size(), 1);
            QVERIFY(rule.at(0).dotted);
            // The dotted rule spans the footer band's full 195.9 mm width.
            QCOMPARE(rule.at(0).rect.width(), 195.9);
            QCOMPARE(rule.at(0).color, ReportColor::rgbColor(0xC0, 0xC0, 0xC0));
        }
    }

    // A definition that cannot be laid out is refused with the place named.
    void invalidDefinition_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("place");
        QTest::newRow("band taller than the page") << 0 << "bands[1].height";
        QTest::newRow("item past the right edge") << 1 << "bands[1].items[2]";
        QTest::newRow("item below its band") << 2 << "bands[0].items[1]";
        QTest::newRow("margins leave no room") << 3 << "page.margins";
        QTest::newRow("second summary") << 4 << "bands[4].kind";
    }
    void invalidDefinition()
    {
        QFETCH(int, fault);
        ReportDefinition d = genericDefinition();
        switch (fault) {
        case 0:
            // The printable height is 259.4 mm and the page footer takes 6 of it, so 254 mm leaves
            // no room for a data band.
            d.bands[1].height = 254; // 259.4 printable, 6 of it the page footer
            break;
        case 1:
            d.bands[1].items[2].x = 160; // 160 + 40 > 195.9
            break;
        case 2:
            // Band 0 is the 12 mm title, so an item 5 mm high at y 8 ends at 13.
            d.bands[0].items[1].y = 8; // 8 + 5 > 12
            break;
        case 3:
            d.marginLeft = 120;
            d.marginRight = 100;
            break;
        case 4:
            // Band 2 is the summary, so the copy becomes a second summary at index 4.
            d.bands.append(d.bands.at(2));
            break;
        }
        const Table table = numberedRows(1);
        QFETCH(QString, place);
        try {
            LayoutReport(d, table.data(), genericVariables());
            // Reached only if LayoutReport returns normally instead of throwing ReportError.
            QFAIL("no error");
        } catch (const ReportError& error) {
            // The message must start with the offending path followed by a colon, and is shown in
            // full when it does not.
            QVERIFY2(error.message().startsWith(place + QLatin1Char(':')), qPrintable(error.message()));
        }
    }

    // A text too long for its item is cut short with "…" or, when the item says so, wraps: its
    // band grows so that every line shows, the band's other items keep their places, a fill
    // spanning the band spans the grown band, a line along its bottom edge stays at the bottom,
    // and pages break at the grown heights.
    void longTextsElideOrWrap()
    {
        ReportDefinition d = genericDefinition();
        ReportBand& data = d.bands[1];
        // Item 0 is the line's background fill, which must follow the band when it grows.
        data.items[0].fill = ReportColor::rgbColor(0xEE, 0xEE, 0xEE); // the line's background
        data.items[1].overflow = ReportItem::Overflow::Wrap;          // the name, 100 mm wide
        ReportItem note = text(155, 40, QStringLiteral("[dsTest.\"nazev\"]"));
        // The note shows the same name unwrapped in 40 mm at x 155, so it must be elided; the line
        // at y 6 marks the band's bottom edge.
        data.items << note << ReportItem::horizontalLine(0, 6, 195.9);
        const QString name =
            QStringLiteral("Nové Město na Moravě – Horní Kounice u Brna, ").repeated(4).trimmed();
        Table table = numberedRows(45);
        // Only the first three rows get the long name; the others keep their short "Row n".
        for (int row : {0, 1, 2})
            table.rows[row][QStringLiteral("nazev")] = name;
        const ReportDocument doc = LayoutReport(d, table.data(), genericVariables());

        const QList<ReportPrimitive>& first = doc.pages.at(0).primitives;
        QList<const ReportPrimitive*> nameLines;
        const ReportPrimitive* fill = nullptr;
        const ReportPrimitive* elided = nullptr;
        const ReportPrimitive* amount = nullptr;
        const ReportPrimitive* rule = nullptr;
        // Each pointer takes the first matching primitive only, so all of them refer to the first
        // row.
        for (const ReportPrimitive& p : first) {
            // The first row's name lines come before its amount, in paint order.
            if (p.kind == ReportPrimitive::Kind::Text && p.rect.x() == 1 && p.rect.y() >= 12 && !amount)
                nameLines << &p;
            if (p.kind == ReportPrimitive::Kind::Text && p.rect.x() == 155 && !elided)
                elided = &p;
            if (p.kind == ReportPrimitive::Kind::Text && p.rect.x() == 110 && !amount)
                amount = &p;
            if (p.kind == ReportPrimitive::Kind::Fill && !fill)
                fill = &p;
            if (p.kind == ReportPrimitive::Kind::Line && p.rect.width() > 190 && !rule)
                rule = &p;
        }
        QVERIFY(nameLines.size() >= 3);
        QStringList words;
        for (const ReportPrimitive* line : nameLines) {
            QVERIFY2(!line->text.contains(QChar(0x2026)), qPrintable(line->text));
            words << line->text;
        }
        // Joining the wrapped lines with single spaces must give back the name, so the wrap breaks
        // at spaces and drops them.
        QCOMPARE(words.join(QLatin1Char(' ')), name);
        // The elided text ends in an ellipsis, and what precedes it is a prefix of the name.
        QVERIFY(elided && elided->text.endsWith(QChar(0x2026)) && name.startsWith(elided->text.chopped(1)));
        QVERIFY(amount);
        // The amount keeps its place at 12.5 even though its band grew.
        QCOMPARE(amount->rect, QRectF(110, 12.5, 40, 5)); // where it stood
        QVERIFY(fill);
        // The grown height is measured from the band top 12 to the last name line's bottom plus
        // the 0.5 mm offset texts have inside their band.
        const double grown = nameLines.last()->rect.bottom() + 0.5 - 12;
        QVERIFY2(grown > 6 * 2.5, qPrintable(QString::number(grown)));
        QCOMPARE(fill->rect.top(), 12.0);
        // The fill spans the grown band, give or take 0.6 mm.
        QVERIFY(qAbs(fill->rect.height() - grown) < 0.6);
        // The bottom line follows the grown band: its top is the band's top plus the fill's
        // height.
        QVERIFY(rule && qAbs(rule->rect.top() - (12 + fill->rect.height())) < 1e-6);

        // Pages break at the grown heights: nothing runs into the page footer, and the rows take
        // more pages than 45 rows of 6 mm would.
        QCOMPARE(doc.pages.size(), 2);
        // Any primitive that starts above the footer's top at 253.4 must also end above it, so no
        // grown row runs into the footer.
        for (const ReportPage& page : doc.pages)
            for (const ReportPrimitive& p : page.primitives)
                if (p.rect.top() < 259.4 - 6 - 1e-6)
                    QVERIFY2(p.rect.bottom() <= 259.4 - 6 + 1e-6, qPrintable(p.text));
        // Row 45 is short, so both its wrapped name and its note print in full on the second page.
        QCOMPARE(doc.pages.at(1).texts().count(QStringLiteral("Row 45")), 2); // name and note
    }

private:
    std::unique_ptr<ReportWorld> m_world;
};

// Builds a main that runs every private slot above; the moc include that follows is needed because
// the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestReportLayout)
#include "test_report_layout.moc"
