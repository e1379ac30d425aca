/*
 * Gathers what the report tests share: a ReportWorld that fixes locale and clock for a test's
 * lifetime, small builders for items and conditions, the generic definition assembled from them, a
 * Table that serves rows to a report through a lambda, and the variables that fill the bracketed
 * placeholders. A test can combine genericDefinition(), numberedRows(n).data() and
 * genericVariables() to lay out the report the namespace comment measures.
 */
#pragma once

#include <memory>

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include "TestEnvironment.h"
#include "output/ReportDefinition.h"
#include "output/ReportLayout.h"

// A generic report the tests share: portrait Letter (215.9 x 279.4 mm), 10 mm margins, a 12 mm
// title, 6 mm rows and a 6 mm page footer. The printable height is 259.4 mm, so the first page
// holds (259.4 - 12 - 6) / 6 = 40.2 -> 40 rows, every later one (259.4 - 6) / 6 = 42.2 -> 42:
// 100 rows take 40, 42 and 18, and the 6 mm summary fits under the last 18.
namespace ReportFixtures
{

// A test's world for reports: a TestEnvironment, US English numbers and dates, and a fixed now
// (14 March 2026, 9:26:53).
class ReportWorld
{
public:
    ReportWorld()
    {
        // US English makes numbers and dates format the same on every machine; the destructor sets
        // the C locale back, not whatever default was set before.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The fixed now makes the footer's [DATE] and [TIME] come out the same on every run.
        setNow(QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
    }
    ~ReportWorld() { QLocale::setDefault(QLocale::c()); }

    // A file of the test's own temporary folder.
    QString file(const QString& name) const { return m_files.filePath(name); }

    // Declared before m_files, so it is constructed before the folder and destroyed after it.
    TestEnvironment env;

private:
    QTemporaryDir m_files;
};

// A sample template file of tests/fixtures/reports.
inline QString fixture(const QString& name)
{
    return sourceDir() + QStringLiteral("/tests/fixtures/reports/") + name;
}

// A 5 mm item at y 0.5 leaves 0.5 mm above and below inside the 6 mm data, summary and footer
// bands (0.5 + 5 = 5.5).
inline ReportItem text(double x, double width, const QString& content, bool bold = false)
{
    ReportItem item;
    item.x = x;
    item.y = 0.5;
    item.width = width;
    item.height = 5;
    item.text = content;
    item.font.bold = bold;
    return item;
}

inline ReportItem hiddenItem(double x, double width, const QString& content)
{
    ReportItem item = text(x, width, content);
    item.visible = false;
    return item;
}

inline ReportItem frameItem(double x, double width, double height)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Frame;
    item.x = x;
    item.width = width;
    item.height = height;
    return item;
}

inline ReportCondition equals(const QString& field, const QString& value)
{
    return {ReportCondition::Op::Equals, field, value};
}

inline ReportDefinition genericDefinition()
{
    ReportDefinition d;
    d.dataSet = QStringLiteral("dsTest");
    d.pageSize = QPageSize::Letter;
    d.orientation = QPageLayout::Portrait;

    ReportBand title{ReportBand::Kind::Title, 12, {}, false, {}};
    title.items << text(1, 190, QStringLiteral("[nadpis]"), true) << text(1, 190, QStringLiteral("[filtr]"));
    // The second title line starts at 6 mm, under the first (0.5 to 5.5), and ends at 11 mm,
    // inside the 12 mm title band.
    title.items.last().y = 6;

    ReportBand data{ReportBand::Kind::Data, 6, {}, false, {}};
    ReportItem background;
    // 195.9 mm is the Letter width less both margins: 215.9 - 2 × 10.
    background.width = 195.9;
    background.height = 6;
    ReportStyle red;
    red.when = {equals(QStringLiteral("barva"), QStringLiteral("50"))};
    red.fill = ReportColor::rgbColor(0xFF, 0xF0, 0xF5);
    ReportStyle pink;
    pink.when = {equals(QStringLiteral("barva"), QStringLiteral("18"))};
    pink.fill = ReportColor::rgbColor(0xFF, 0xE4, 0xE1);
    ReportStyle odd;
    odd.when = {{ReportCondition::Op::OddLine, {}, {}},
                equals(QStringLiteral("odliseneradky"), QStringLiteral("1"))};
    odd.fill = ReportColor::buttonFace();
    background.styles = {red, pink, odd};
    data.items << background << text(1, 100, QStringLiteral("[dsTest.\"nazev\"]"));
    ReportItem amount = text(110, 40, QStringLiteral("[dsTest.\"castka\"]"));
    amount.align = Qt::AlignRight;
    amount.format = {ReportFormat::Kind::Number, 2, false};
    data.items << amount;

    ReportBand summary{ReportBand::Kind::Summary, 6, {}, false, {}};
    ReportItem count = text(1, 40, {}, true);
    count.aggregate = ReportAggregate{};
    ReportItem sum = text(110, 40, {}, true);
    sum.align = Qt::AlignRight;
    sum.format = {ReportFormat::Kind::Number, 2, false};
    // Sums "castka" over the rows; over numberedRows(100) that is 1 + 2 + ... + 100 = 100 × 101 /
    // 2 = 5050.
    sum.aggregate = ReportAggregate{ReportAggregate::Function::Sum, QStringLiteral("castka"), {}, 1, {}};
    summary.items << count << sum;

    ReportBand footer{ReportBand::Kind::PageFooter, 6, {}, false, {}};
    ReportItem rule;
    rule.kind = ReportItem::Kind::Line;
    rule.width = 195.9;
    rule.dotted = true;
    rule.lineColor = ReportColor::rgbColor(0xC0, 0xC0, 0xC0);
    ReportItem created = text(1, 100, QStringLiteral("[VytvorenoDne] [DATE] [TIME]"));
    ReportItem page = text(120, 75, QStringLiteral("[strana]: [Page#] / [TotalPages#]"));
    page.align = Qt::AlignRight;
    for (ReportItem* item : {&created, &page}) {
        item->font.size = 7;
        item->font.color = ReportColor::rgbColor(0xC0, 0xC0, 0xC0);
    }
    footer.items << rule << created << page;

    d.bands << title << data << summary << footer;
    return d;
}

// Rows of named fields; a field a row lacks is unset (an invalid QVariant).
struct Table {
    QList<QHash<QString, QVariant>> rows;

    ReportData data() const
    {
        // The lambda reads rows through this Table, so the Table must outlive the returned
        // ReportData; row must lie in 0 .. size - 1 for at().
        return {int(rows.size()),
                [this](int row, const QString& field) { return rows.at(row).value(field); }};
    }
};

// `count` rows "Row 1" ... with amounts 1, 2, 3 ...
inline Table numberedRows(int count)
{
    Table table;
    // Row i gets "Row i" and amount i; a count of 0 or less gives an empty table.
    for (int i = 1; i <= count; ++i)
        table.rows.append({{QStringLiteral("nazev"), QStringLiteral("Row %1").arg(i)},
                           {QStringLiteral("castka"), double(i)}});
    return table;
}

inline ReportVariables genericVariables()
{
    ReportVariableTable table;
    table.set(QStringLiteral("nadpis"), QStringLiteral("Test report"));
    table.set(QStringLiteral("filtr"), QStringLiteral("All rows"));
    table.set(QStringLiteral("VytvorenoDne"), QStringLiteral("Created on"));
    table.set(QStringLiteral("strana"), QStringLiteral("Page"));
    return table.callback();
}

} // namespace ReportFixtures
