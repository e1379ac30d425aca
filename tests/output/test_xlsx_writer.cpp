#include <cmath>
#include <limits>

#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include "XlsxReader.h"
#include "core/Errors.h"
#include "output/XlsxWriter.h"

namespace
{

// The look of a cell read back, in one line; parts at their defaults are left out.
QString look(const XlsxReadCell& cell)
{
    QStringList parts{cell.type};
    if (cell.numberFormat != QLatin1String("General"))
        parts << QStringLiteral("format ") + cell.numberFormat;
    if (cell.bold)
        parts << QStringLiteral("bold");
    if (cell.fontColor != QLatin1String("theme:1"))
        parts << QStringLiteral("colour ") + cell.fontColor;
    if (cell.fontSize != 11)
        parts << QStringLiteral("size ") + QString::number(cell.fontSize);
    if (!cell.fill.isEmpty())
        parts << QStringLiteral("fill ") + cell.fill;
    if (!cell.horizontal.isEmpty())
        parts << cell.horizontal;
    if (!cell.vertical.isEmpty())
        parts << QStringLiteral("vertical ") + cell.vertical;
    if (!cell.bottomBorder.isEmpty())
        parts << QStringLiteral("bottom %1 %2").arg(cell.bottomBorder, cell.bottomBorderColor);
    return parts.join(QStringLiteral(", "));
}

} // namespace

// Workbooks are written to a temporary folder and read back with openpyxl, as a spreadsheet
// program would read them.
class TestXlsxWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    XlsxReadBook saveAndRead(const XlsxWorkbook& book, const QString& name = QStringLiteral("book.xlsx"))
    {
        const QString path = m_dir.filePath(name);
        book.save(path);
        return ReadXlsx(path);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // Each kind of value, read back with its type, its value and the format it shows in.
    void values_data()
    {
        QTest::addColumn<std::function<void(XlsxCell&)>>("write");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("cached");
        QTest::addColumn<QString>("numberFormat");

        using Write = std::function<void(XlsxCell&)>;
        const QVariant none;
        QTest::newRow("number") << Write([](XlsxCell& c) { c.setNumber(1234.5); }) << "number"
                                << QVariant(1234.5) << QVariant(1234.5) << "General";
        QTest::newRow("number with a format set first")
            << Write([](XlsxCell& c) { c.setNumberFormat(QStringLiteral("#,##0")).setNumber(-98765); })
            << "number" << QVariant(-98765.0) << QVariant(-98765.0) << "#,##0";
        QTest::newRow("text") << Write([](XlsxCell& c) { c.setText(QStringLiteral("Žluťoučký kůň; \"x\"")); })
                              << "text" << QVariant(QStringLiteral("Žluťoučký kůň; \"x\""))
                              << QVariant(QStringLiteral("Žluťoučký kůň; \"x\"")) << "General";
        QTest::newRow("text that looks like a formula")
            << Write([](XlsxCell& c) { c.setText(QStringLiteral("=1+1")); }) << "text"
            << QVariant(QStringLiteral("=1+1")) << QVariant(QStringLiteral("=1+1")) << "General";
        QTest::newRow("text that looks like a number")
            << Write([](XlsxCell& c) { c.setText(QStringLiteral("0012")); }) << "text"
            << QVariant(QStringLiteral("0012")) << QVariant(QStringLiteral("0012")) << "General";
        QTest::newRow("date in its format") << Write([](XlsxCell& c) {
            c.setNumberFormat(QStringLiteral("dd.mm.yyyy")).setDate(QDate(2021, 3, 13));
        }) << "date" << QVariant(QDateTime(QDate(2021, 3, 13), QTime(0, 0)))
                                            << none << "dd.mm.yyyy";
        QTest::newRow("date and time, format set after") << Write([](XlsxCell& c) {
            c.setDateTime(QDateTime(QDate(2020, 2, 29), QTime(23, 59, 30)))
                .setNumberFormat(QStringLiteral("m/d/yyyy h:mm:ss"));
        }) << "date" << QVariant(QDateTime(QDate(2020, 2, 29), QTime(23, 59, 30)))
                                                         << none << "m/d/yyyy h:mm:ss";
        QTest::newRow("date without a format shows the program's short date")
            << Write([](XlsxCell& c) { c.setDate(QDate(1999, 12, 31)); }) << "date"
            << QVariant(QDateTime(QDate(1999, 12, 31), QTime(0, 0))) << none << "dd.mm.yyyy";
        QTest::newRow("date and time without a format")
            << Write([](XlsxCell& c) { c.setDateTime(QDateTime(QDate(2022, 1, 2), QTime(7, 5, 0))); })
            << "date" << QVariant(QDateTime(QDate(2022, 1, 2), QTime(7, 5, 0))) << none
            << "dd.mm.yyyy h:mm:ss";
        QTest::newRow("formula with its result")
            << Write([](XlsxCell& c) { c.setFormula(QStringLiteral("=SUM(C7:C9)"), 1506.25); }) << "formula"
            << QVariant(QStringLiteral("=SUM(C7:C9)")) << QVariant(1506.25) << "General";
        QTest::newRow("the last value wins")
            << Write([](XlsxCell& c) { c.setText(QStringLiteral("first")).setNumber(2); }) << "number"
            << QVariant(2.0) << QVariant(2.0) << "General";
        QTest::newRow("no number for a value that is none")
            << Write([](XlsxCell& c) { c.setNumber(std::numeric_limits<double>::quiet_NaN()); }) << "none"
            << none << none << "";
        QTest::newRow("an empty text leaves no cell")
            << Write([](XlsxCell& c) { c.setText(QString()); }) << "none" << none << none << "";
    }
    void values()
    {
        QFETCH(std::function<void(XlsxCell&)>, write);
        QFETCH(QString, type);
        XlsxWorkbook book;
        write(book.addSheet(QStringLiteral("Values")).cell(2, 3));
        const XlsxReadBook read = saveAndRead(book);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.sheetNames(), QStringList{QStringLiteral("Values")});
        const XlsxReadCell cell = read.sheets.at(0).cell(2, 3);
        QCOMPARE(cell.type, type);
        QCOMPARE(read.sheets.at(0).cells.size(), type == QLatin1String("none") ? 0 : 1);
        if (type == QLatin1String("none"))
            return;
        QTEST(cell.value, "value");
        QTEST(cell.numberFormat, "numberFormat");
        if (type != QLatin1String("date"))
            QTEST(cell.cached, "cached");
    }

    // Each style part, alone and together, set before or after the value.
    void styles_data()
    {
        using Align = XlsxStyle::Alignment;
        QTest::addColumn<std::function<void(XlsxCell&)>>("write");
        QTest::addColumn<QString>("look");
        using Write = std::function<void(XlsxCell&)>;
        const QString text = QStringLiteral("x");
        QTest::newRow("no style") << Write([=](XlsxCell& c) { c.setText(text); }) << "text";
        QTest::newRow("bold") << Write([=](XlsxCell& c) { c.setBold().setText(text); }) << "text, bold";
        QTest::newRow("not bold") << Write([=](XlsxCell& c) { c.setBold(false).setText(text); }) << "text";
        QTest::newRow("red font") << Write([=](XlsxCell& c) { c.setText(text).setFontColor(Qt::red); })
                                  << "text, colour FFFF0000";
        QTest::newRow("black font is written")
            << Write([=](XlsxCell& c) { c.setFontColor(QColor(0, 0, 0)).setText(text); })
            << "text, colour FF000000";
        QTest::newRow("year label colour")
            << Write([=](XlsxCell& c) { c.setFontColor(QColor(255, 69, 0)).setNumber(2022); })
            << "number, colour FFFF4500";
        QTest::newRow("small font") << Write([=](XlsxCell& c) { c.setText(text).setFontSize(8); })
                                    << "text, size 8";
        QTest::newRow("the lists' header cell") << Write([=](XlsxCell& c) {
            c.setHorizontalAlignment(Align::Left)
                .setBold()
                .setVerticalCentre()
                .setFill(QColor(255, 228, 196))
                .setBottomBorder()
                .setText(text);
        }) << "text, bold, fill FFFFE4C4, left, vertical center, bottom thin auto";
        QTest::newRow("centred on a palette fill") << Write([=](XlsxCell& c) {
            c.setText(text).setHorizontalAlignment(Align::Centre).setFill(QColor(0xFF, 0xCC, 0x00));
        }) << "text, fill FFFFCC00, center";
        QTest::newRow("right") << Write([=](XlsxCell& c) {
            c.setHorizontalAlignment(Align::Right).setText(text);
        }) << "text, right";
        QTest::newRow("highlighted number, parts around the value") << Write([](XlsxCell& c) {
            c.setNumberFormat(XlsxFormat::Decimals(2)).setNumber(61.5).setFontColor(Qt::red).setBold();
        }) << "number, format 0.00, bold, colour FFFF0000";
        QTest::newRow("a part undone")
            << Write([=](XlsxCell& c) { c.setBold().setText(text).setBold(false); }) << "text";
        QTest::newRow("styled empty text")
            << Write([](XlsxCell& c) { c.setBold().setText(QString()); }) << "blank, bold";
        QTest::newRow("style without a value")
            << Write([](XlsxCell& c) { c.setFontSize(8); }) << "blank, size 8";
        QTest::newRow("amount in a currency") << Write([](XlsxCell& c) {
            c.setNumberFormat(XlsxFormat::Money(QStringLiteral("Kč"))).setNumber(1);
        }) << "number, format #,##0.00 \"Kč\"";
        QTest::newRow("a quote in the currency symbol") << Write([](XlsxCell& c) {
            c.setNumberFormat(XlsxFormat::Money(QStringLiteral("K\"č"))).setNumber(1);
        }) << "number, format #,##0.00 \"K\"\\\"\"č\"";
    }
    void styles()
    {
        QFETCH(std::function<void(XlsxCell&)>, write);
        XlsxWorkbook book;
        XlsxSheet& sheet = book.addSheet(QStringLiteral("Styles"));
        write(sheet.cell(4, 2));
        // A neighbour of another style keeps its own.
        sheet.cell(4, 3).setText(QStringLiteral("plain"));
        const XlsxReadBook read = saveAndRead(book);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QTEST(look(read.sheets.at(0).cell(4, 2)), "look");
        QCOMPARE(look(read.sheets.at(0).cell(4, 3)), QStringLiteral("text"));
    }

    // Column widths as a spreadsheet program shows them (stored with its padding of 0.71), the
    // last width set for a column winning; row heights in points.
    void widthsAndHeights()
    {
        XlsxWorkbook book;
        XlsxSheet& sheet = book.addSheet(QStringLiteral("Sizes"));
        sheet.setColumnWidth(1, 20);
        sheet.setColumnWidth(2, 20);
        sheet.setColumnWidth(2, 70);
        sheet.setColumnWidth(4, 40);
        sheet.setRowHeight(6, 30);
        sheet.setRowHeight(7, 12.75);
        sheet.cell(6, 1).setText(QStringLiteral("header"));
        const XlsxReadBook read = saveAndRead(book);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        const XlsxReadSheet& s = read.sheets.at(0);
        QCOMPARE(s.columnWidths.keys(), (QList<int>{1, 2, 4}));
        const QList<double> shown{20, 70, 40};
        for (int i = 0; i < shown.size(); ++i)
            QVERIFY2(qAbs(s.columnWidths.values().at(i) - shown.at(i) - 0.71) < 0.01,
                     qPrintable(QString::number(s.columnWidths.values().at(i))));
        QCOMPARE(s.rows.keys(), (QList<int>{6, 7}));
        QCOMPARE(s.row(6).height, 30.0);
        QCOMPARE(s.row(7).height, 12.75);
    }

    // A year collapsed to its label, as the trip tree is written: months on level 1, trips on
    // level 2, all hidden, the label after the group marked collapsed.
    void outline()
    {
        struct Row {
            int row, level;
            bool hidden, collapsed;
        };
        const QList<Row> rows{{7, 0, false, false}, {8, 1, true, false},  {9, 2, true, false},
                              {10, 2, true, false}, {11, 1, true, false}, {12, 2, true, false},
                              {13, 2, true, false}, {14, 0, false, true}, {15, 0, false, false}};
        XlsxWorkbook book;
        XlsxSheet& sheet = book.addSheet(QStringLiteral("Trips"));
        for (const Row& r : rows) {
            sheet.cell(r.row, 1).setNumber(r.row);
            if (r.level || r.hidden || r.collapsed)
                sheet.setRowOutline(r.row, r.level, r.hidden, r.collapsed);
        }
        sheet.setRowHeight(8, 20); // a height keeps the outline, and the outline the height
        const XlsxReadBook read = saveAndRead(book);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        const XlsxReadSheet& s = read.sheets.at(0);
        for (const Row& r : rows) {
            const XlsxReadRow got = s.row(r.row);
            QVERIFY2(got.outlineLevel == r.level && got.hidden == r.hidden && got.collapsed == r.collapsed,
                     qPrintable(QStringLiteral("row %1: level %2, hidden %3, collapsed %4")
                                    .arg(r.row)
                                    .arg(got.outlineLevel)
                                    .arg(got.hidden)
                                    .arg(got.collapsed)));
        }
        QCOMPARE(s.row(8).height, 20.0);
        QCOMPARE(s.row(9).height, 0.0);
    }

    // Sheets keep their order and their own cells.
    void severalSheets()
    {
        XlsxWorkbook book;
        const QStringList names{QStringLiteral("Car (AB1)"), QStringLiteral("Truck"),
                                QStringLiteral("Other data")};
        for (int i = 0; i < names.size(); ++i) {
            XlsxSheet& sheet = book.addSheet(names.at(i));
            sheet.cell(1, 1).setText(names.at(i));
            sheet.cell(5 + i, 2 + i).setNumber(i + 1);
        }
        QCOMPARE(book.sheetNames(), names);
        const XlsxReadBook read = saveAndRead(book);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.sheetNames(), names);
        for (int i = 0; i < names.size(); ++i) {
            const XlsxReadSheet& sheet = read.sheets.at(i);
            QCOMPARE(sheet.cells.size(), 2);
            QCOMPARE(sheet.cell(1, 1).value.toString(), names.at(i));
            QCOMPARE(sheet.cell(5 + i, 2 + i).value.toDouble(), double(i + 1));
        }
    }
};

QTEST_GUILESS_MAIN(TestXlsxWriter)
#include "test_xlsx_writer.moc"
