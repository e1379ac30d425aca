/*
 * Checks the xlsx writer as a builder: cells are filled through chained XlsxCell setters, saved
 * with XlsxWorkbook::save and read back with ReadXlsx to compare types, values, number formats,
 * styles, sizes, outline levels and sheet names. The XlsxFormat helpers that turn Qt date forms
 * and amounts into format codes are checked both as strings and by how a reader classifies the
 * cells written with them. Failed saves must throw FileError with the reason and leave the folder
 * as it was, and a missing private temporary folder must show up as XlsxStartError. All saves
 * share one temporary folder, and the default locale is Czech from initTestCase until
 * cleanupTestCase.
 */
#include <cmath>
#include <limits>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <xlsxwriter.h>

#include "UnusableTempFolder.h"
#include "XlsxReader.h"
#include "core/Errors.h"
#include "output/XlsxWriter.h"

namespace
{

// The look of a cell read back, in one line; parts at their defaults are left out.
QString look(const XlsxReadCell& cell)
{
    // Parts are added in a fixed order and only when they differ from the default, so a bold red
    // text reads "text, bold, colour FFFF0000" whatever order the setters were called in; the
    // expected looks in styles_data must follow this order.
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

// An older file that a save of that name meets.
bool writeOlder(const QString& path)
{
    QFile older(path);
    // True only if the file opens and all five bytes are written.
    return older.open(QIODevice::WriteOnly) && older.write("older") == 5;
}

} // namespace

// Workbooks are written to a temporary folder and read back with openpyxl, as a spreadsheet
// program would read them.
class TestXlsxWriter : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every call without a name writes book.xlsx, so each test replaces the file of the previous
    // one; a FileError thrown by save fails the calling test.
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
        // The date rows written without a format expect dd.mm.yyyy and dd.mm.yyyy h:mm:ss, the
        // Czech short forms, which depend on this default.
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // Each kind of value, read back with its type, its value and the format it shows in.
    void values_data()
    {
        // cached is the value stored with the cell for a reader that does not calculate; for dates
        // it is none and is not compared.
        QTest::addColumn<std::function<void(XlsxCell&)>>("write");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("cached");
        QTest::addColumn<QString>("numberFormat");

        using Write = std::function<void(XlsxCell&)>;
        const QVariant none;
        QTest::newRow("number") << Write([](XlsxCell& c) { c.setNumber(1234.5); }) << "number"
                                << QVariant(1234.5) << QVariant(1234.5) << "General";
        // The format is set before the value and still applies; the whole number is read back as a
        // double.
        QTest::newRow("number with a format set first")
            << Write([](XlsxCell& c) { c.setNumberFormat(QStringLiteral("#,##0")).setNumber(-98765); })
            << "number" << QVariant(-98765.0) << QVariant(-98765.0) << "#,##0";
        QTest::newRow("text") << Write([](XlsxCell& c) { c.setText(QStringLiteral("Žluťoučký kůň; \"x\"")); })
                              << "text" << QVariant(QStringLiteral("Žluťoučký kůň; \"x\""))
                              << QVariant(QStringLiteral("Žluťoučký kůň; \"x\"")) << "General";
        // Text starting with "=" stays text and is not turned into a formula.
        QTest::newRow("text that looks like a formula")
            << Write([](XlsxCell& c) { c.setText(QStringLiteral("=1+1")); }) << "text"
            << QVariant(QStringLiteral("=1+1")) << QVariant(QStringLiteral("=1+1")) << "General";
        // Leading zeros survive because the value is stored as text, not as a number.
        QTest::newRow("text that looks like a number")
            << Write([](XlsxCell& c) { c.setText(QStringLiteral("0012")); }) << "text"
            << QVariant(QStringLiteral("0012")) << QVariant(QStringLiteral("0012")) << "General";
        // A date is read back as a QDateTime at midnight.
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
        // The formula is stored with its result, 1506.25, which is what the cached column checks.
        QTest::newRow("formula with its result")
            << Write([](XlsxCell& c) { c.setFormula(QStringLiteral("=SUM(C7:C9)"), 1506.25); }) << "formula"
            << QVariant(QStringLiteral("=SUM(C7:C9)")) << QVariant(1506.25) << "General";
        // A later setter replaces both the type and the value of an earlier one.
        QTest::newRow("the last value wins")
            << Write([](XlsxCell& c) { c.setText(QStringLiteral("first")).setNumber(2); }) << "number"
            << QVariant(2.0) << QVariant(2.0) << "General";
        // NaN writes no cell at all, and values() checks that the sheet then has no cells.
        QTest::newRow("no number for a value that is none")
            << Write([](XlsxCell& c) { c.setNumber(std::numeric_limits<double>::quiet_NaN()); }) << "none"
            << none << none << "";
        // An empty text without a style leaves nothing, unlike the styled empty text in
        // styles_data, which leaves a blank cell.
        QTest::newRow("an empty text leaves no cell")
            << Write([](XlsxCell& c) { c.setText(QString()); }) << "none" << none << none << "";
    }
    void values()
    {
        QFETCH(std::function<void(XlsxCell&)>, write);
        QFETCH(QString, type);
        XlsxWorkbook book;
        // The cell is at row 2, column 3, the same order of arguments that cell() takes on the
        // read side.
        write(book.addSheet(QStringLiteral("Values")).cell(2, 3));
        const XlsxReadBook read = saveAndRead(book);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.sheetNames(), QStringList{QStringLiteral("Values")});
        const XlsxReadCell cell = read.sheets.at(0).cell(2, 3);
        QCOMPARE(cell.type, type);
        // Exactly one cell must exist, so a setter never leaves a stray second cell behind.
        QCOMPARE(read.sheets.at(0).cells.size(), type == QLatin1String("none") ? 0 : 1);
        if (type == QLatin1String("none"))
            return;
        QTEST(cell.value, "value");
        QTEST(cell.numberFormat, "numberFormat");
        // Date rows give none as cached, so only the other types compare it.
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
        // The lambdas capture text by value because they run later in styles(), after the local
        // variable of this function is gone.
        QTest::newRow("no style") << Write([=](XlsxCell& c) { c.setText(text); }) << "text";
        QTest::newRow("bold") << Write([=](XlsxCell& c) { c.setBold().setText(text); }) << "text, bold";
        QTest::newRow("not bold") << Write([=](XlsxCell& c) { c.setBold(false).setText(text); }) << "text";
        QTest::newRow("red font") << Write([=](XlsxCell& c) { c.setText(text).setFontColor(Qt::red); })
                                  << "text, colour FFFF0000";
        // Black is written as an explicit colour, so it reads back as FF000000 and not as the
        // default theme:1 that look() leaves out.
        QTest::newRow("black font is written")
            << Write([=](XlsxCell& c) { c.setFontColor(QColor(0, 0, 0)).setText(text); })
            << "text, colour FF000000";
        QTest::newRow("year label colour")
            << Write([=](XlsxCell& c) { c.setFontColor(QColor(255, 69, 0)).setNumber(2022); })
            << "number, colour FFFF4500";
        QTest::newRow("small font") << Write([=](XlsxCell& c) { c.setText(text).setFontSize(8); })
                                    << "text, size 8";
        // Five style setters before the value; look() lists them in its own order, not in the
        // order they were called.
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
        // Setters before and after the value all apply to the same cell.
        QTest::newRow("highlighted number, parts around the value") << Write([](XlsxCell& c) {
            c.setNumberFormat(XlsxFormat::Decimals(2)).setNumber(61.5).setFontColor(Qt::red).setBold();
        }) << "number, format 0.00, bold, colour FFFF0000";
        // Turning bold off after the value leaves the plain look, so undoing a part is not lost
        // when the value is written in between.
        QTest::newRow("a part undone")
            << Write([=](XlsxCell& c) { c.setBold().setText(text).setBold(false); }) << "text";
        // A style with an empty text or no value at all leaves a cell of type blank that keeps its
        // style.
        QTest::newRow("styled empty text")
            << Write([](XlsxCell& c) { c.setBold().setText(QString()); }) << "blank, bold";
        QTest::newRow("style without a value")
            << Write([](XlsxCell& c) { c.setFontSize(8); }) << "blank, size 8";
        QTest::newRow("amount in a currency") << Write([](XlsxCell& c) {
            c.setNumberFormat(XlsxFormat::Money(QStringLiteral("Kč"))).setNumber(1);
        }) << "number, format #,##0.00 \"Kč\"";
        // A quote inside the symbol closes the quoted part, is escaped with a backslash and opens
        // a new quoted part.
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
        // Column 2 is set twice; the later 70 must win, as the expected widths show.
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
        // Each stored width should be its set width plus 0.71 within 0.01; for example, 20 is
        // stored as about 20.71.
        for (int i = 0; i < shown.size(); ++i)
            QVERIFY2(qAbs(s.columnWidths.values().at(i) - shown.at(i) - 0.71) < 0.01,
                     qPrintable(QString::number(s.columnWidths.values().at(i))));
        // Only rows 6 and 7 get row entries: the cell in row 6 does not add another, and no other
        // row has a height.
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
        // Rows 8 to 13 are the hidden months and trips under the year label in row 7; row 14 is
        // the collapsed label after the group; rows 7 and 15 are plain.
        const QList<Row> rows{{7, 0, false, false}, {8, 1, true, false},  {9, 2, true, false},
                              {10, 2, true, false}, {11, 1, true, false}, {12, 2, true, false},
                              {13, 2, true, false}, {14, 0, false, true}, {15, 0, false, false}};
        XlsxWorkbook book;
        XlsxSheet& sheet = book.addSheet(QStringLiteral("Trips"));
        for (const Row& r : rows) {
            sheet.cell(r.row, 1).setNumber(r.row);
            // Rows with nothing to mark skip setRowOutline, so the plain rows test what a row
            // reads as by default.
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
        // Row 9 got no height and reads back 0, so the height given to row 8 does not spread to
        // the next row of its group.
        QCOMPARE(s.row(9).height, 0.0);
    }

    // Names a spreadsheet program takes, as they are read back from the file.
    void sheetNames_data()
    {
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QStringList>("names");
        // Names of 30 and 31 characters, the latter at the length limit that the rows below imply.
        const QString x30(30, QLatin1Char('x'));
        const QString a31(31, QLatin1Char('A'));
        QTest::newRow("plate in brackets") << QStringList{"Car [AB1]"} << QStringList{"Car (AB1)"};
        QTest::newRow("forbidden characters") << QStringList{"a/b\\c:d*e?f"} << QStringList{"a_b_c_d_e_f"};
        QTest::newRow("a control character") << QStringList{"tab\there"} << QStringList{"tab_here"};
        QTest::newRow("apostrophes at the ends") << QStringList{"''quoted'"} << QStringList{"quoted"};
        QTest::newRow("an apostrophe inside") << QStringList{"Jim's car"} << QStringList{"Jim's car"};
        // The name is cut to its first 31 characters.
        QTest::newRow("too long") << QStringList{"Celková statistika všech vozidel a ostatních údajů"}
                                  << QStringList{"Celková statistika všech vozide"};
        // The cut at 31 leaves a trailing apostrophe, which is then removed like any apostrophe at
        // the ends.
        QTest::newRow("the cut leaves an apostrophe at the end")
            << QStringList{x30 + "'s"} << QStringList{x30};
        // The car is a surrogate pair, so 30 characters plus it come to 32 code units; cutting at
        // 31 would split it, and the whole character is dropped instead.
        QTest::newRow("the cut keeps a character whole")
            << QStringList{x30 + QString::fromUtf8("\U0001F697")} << QStringList{x30};
        QTest::newRow("empty") << QStringList{""} << QStringList{"Sheet1"};
        QTest::newRow("only apostrophes") << QStringList{"'''"} << QStringList{"Sheet1"};
        // Names are compared without regard to case after brackets are replaced, and each later
        // duplicate gets the next free number.
        QTest::newRow("the same name in any case")
            << QStringList{"Car (AB1)", "car [ab1]", "CAR (AB1)"}
            << QStringList{"Car (AB1)", "car (ab1) (2)", "CAR (AB1) (3)"};
        // The suffix " (2)" takes 4 characters, so the name is cut to 27 to stay within 31.
        QTest::newRow("a long duplicate stays within 31")
            << QStringList{a31, a31} << QStringList{a31, QString(27, QLatin1Char('A')) + " (2)"};
        // The third x skips (2), which the first sheet has already taken, and becomes x (3).
        QTest::newRow("a numbered name already taken")
            << QStringList{"x (2)", "x", "x"} << QStringList{"x (2)", "x", "x (3)"};
        QTest::newRow("two empty names") << QStringList{"", ""} << QStringList{"Sheet1", "Sheet1 (2)"};
    }
    void sheetNames()
    {
        QFETCH(QStringList, wanted);
        XlsxWorkbook book;
        // Each sheet gets its index in A1, so the loop at the end proves the sheets came back in
        // the order they were added.
        for (int i = 0; i < wanted.size(); ++i)
            book.addSheet(wanted.at(i)).cell(1, 1).setNumber(i);
        const XlsxReadBook read = saveAndRead(book);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QTEST(read.sheetNames(), "names");
        // The names the workbook reports before reading must match the file, so callers can rely
        // on them.
        QCOMPARE(book.sheetNames(), read.sheetNames());
        for (int i = 0; i < wanted.size(); ++i)
            QCOMPARE(read.sheets.at(i).cell(1, 1).value.toDouble(), double(i));
    }

    // A sheet filled first and named afterwards, as the statistics name theirs; a new name is
    // unique against the other sheets only.
    void renameBeforeSaving()
    {
        XlsxWorkbook book;
        XlsxSheet& first = book.addSheet(QStringLiteral("Sheet"));
        first.cell(1, 1).setText(QStringLiteral("first"));
        XlsxSheet& second = book.addSheet(QStringLiteral("Car [AB1]"));
        second.cell(1, 1).setText(QStringLiteral("second"));
        // car [ab1] matches the second sheet's Car (AB1) regardless of case, so the first sheet
        // gets (2).
        first.rename(QStringLiteral("car [ab1]"));
        QCOMPARE(first.name(), QStringLiteral("car (ab1) (2)"));
        // CAR [AB1] conflicts only with the second sheet's own name, which is not counted, so no
        // number is added.
        second.rename(QStringLiteral("CAR [AB1]"));
        QCOMPARE(second.name(), QStringLiteral("CAR (AB1)"));
        // The colon and both slashes become underscores, and the read-back names show the renames
        // reach the file.
        first.rename(QStringLiteral("Other data: 2021/2022"));
        const XlsxReadBook read = saveAndRead(book);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.sheetNames(), (QStringList{"Other data_ 2021_2022", "CAR (AB1)"}));
        QCOMPARE(read.sheets.at(0).cell(1, 1).value.toString(), QStringLiteral("first"));
        QCOMPARE(read.sheets.at(1).cell(1, 1).value.toString(), QStringLiteral("second"));
    }

    // The program's Qt formats as format codes, each of which a reader takes for a date format.
    void dateFormats_data()
    {
        QTest::addColumn<QString>("qt");
        QTest::addColumn<QString>("code");
        // Qt uses M for months and m for minutes while the codes use m for both, so months and
        // minutes are told apart by where they stand, and hours H become h.
        QTest::newRow("Czech date") << "dd.MM.yyyy"
                                    << "dd.mm.yyyy";
        QTest::newRow("Czech date, spaced") << "d. M. yyyy"
                                            << "d. m. yyyy";
        QTest::newRow("US date") << "M/d/yyyy"
                                 << "m/d/yyyy";
        QTest::newRow("US date and time: months, then minutes after the hour") << "M/d/yyyy H:mm"
                                                                               << "m/d/yyyy h:mm";
        QTest::newRow("ISO date and time") << "yyyy-MM-dd HH:mm:ss"
                                           << "yyyy-mm-dd hh:mm:ss";
        QTest::newRow("two-digit year") << "dd.MM.yy"
                                        << "dd.mm.yy";
        // AP becomes AM/PM and ap becomes am/pm, the forms that switch the reader to twelve hours.
        QTest::newRow("twelve hours") << "M/d/yyyy h:mm:ss AP"
                                      << "m/d/yyyy h:mm:ss AM/PM";
        QTest::newRow("twelve hours, small") << "h:mm ap"
                                             << "h:mm am/pm";
        QTest::newRow("names of day and month") << "dddd d MMMM yyyy"
                                                << "dddd d mmmm yyyy";
        // zzz milliseconds become .000, and the time zone t has no code and is left out together
        // with the space before it.
        QTest::newRow("milliseconds") << "dd.MM.yyyy HH:mm:ss.zzz"
                                      << "dd.mm.yyyy hh:mm:ss.000";
        QTest::newRow("time zone left out") << "dd.MM.yyyy H:mm:ss t"
                                            << "dd.mm.yyyy h:mm:ss";
        // Qt's quoted text in apostrophes becomes text in double quotes, a doubled apostrophe
        // becomes one apostrophe, and other characters such as # and _ are escaped with a
        // backslash.
        QTest::newRow("quoted text") << "d 'de' MMMM 'de' yyyy"
                                     << "d \"de\" mmmm \"de\" yyyy";
        QTest::newRow("an apostrophe") << "dd.MM.yyyy 'o''clock'"
                                       << "dd.mm.yyyy \"o'clock\"";
        QTest::newRow("other characters escaped") << "yyyy#MM_dd"
                                                  << "yyyy\\#mm\\_dd";
    }
    void dateFormats()
    {
        QFETCH(QString, qt);
        QFETCH(QString, code);
        // The code is checked as a string and then written and read back, where it must make the
        // cell a date and keep the code unchanged.
        QCOMPARE(XlsxFormat::FromQtDateFormat(qt), code);
        XlsxWorkbook book;
        book.addSheet(QStringLiteral("Dates"))
            .cell(1, 1)
            .setNumberFormat(code)
            .setDateTime(QDateTime(QDate(2021, 3, 13), QTime(14, 5, 9)));
        const XlsxReadBook read = saveAndRead(book);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.sheets.at(0).cell(1, 1).type, QStringLiteral("date"));
        QCOMPARE(read.sheets.at(0).cell(1, 1).numberFormat, code);
    }

    void numberFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("code");
        // Integer is a constant, while Decimals and Money build codes; Decimals(0) gives 0 with no
        // separator.
        QTest::newRow("whole") << XlsxFormat::Integer << "#,##0";
        QTest::newRow("no decimals") << XlsxFormat::Decimals(0) << "0";
        QTest::newRow("three decimals") << XlsxFormat::Decimals(3) << "0.000";
        QTest::newRow("money") << XlsxFormat::Money("Kč") << "#,##0.00 \"Kč\"";
        // With no symbol, the space and the quoted part are both left out.
        QTest::newRow("money without a symbol") << XlsxFormat::Money("") << "#,##0.00";
        // Quotes around the symbol are written as backslash-escaped quotes outside the quoted
        // part.
        QTest::newRow("quotes in the symbol") << XlsxFormat::Money("\"$\"") << "#,##0.00 \\\"\"$\"\\\"";
    }
    void numberFormats()
    {
        QFETCH(QString, format);
        QTEST(format, "code");
    }

    // A save that fails throws FileError with its reason, leaves no file of its own and keeps an
    // older file of that name.
    void failedSave_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("libraryRefuses");
        QTest::addColumn<QString>("reason");
        // A missing folder two levels deep, a path whose folder is a plain file, and a row beyond
        // the sheet's range that the library refuses; only the last has a reason to find in the
        // message, since an empty reason matches any message.
        QTest::newRow("a missing folder") << "missing/deeper" << false << "";
        QTest::newRow("the folder is a file") << "file" << false << "";
        QTest::newRow("the library refuses a cell")
            << "" << true << QString::fromUtf8(lxw_strerror(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE));
    }
    void failedSave()
    {
        QFETCH(QString, folder);
        QFETCH(bool, libraryRefuses);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The plain file named file is what makes the path file/book.xlsx of the second row fail.
        QFile file(dir.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString path = QDir(dir.filePath(folder)).filePath(QStringLiteral("book.xlsx"));
        // Only in the library case can the folder hold an older file, so only there is keeping it
        // checked.
        if (libraryRefuses)
            QVERIFY(writeOlder(path));
        const auto entries = [&] {
            return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        // The listing includes hidden entries, so a temporary file left by a failed save would
        // make the comparison after the save fail.
        const QStringList before = entries();

        XlsxWorkbook book;
        XlsxSheet& sheet = book.addSheet(QStringLiteral("Sheet"));
        sheet.cell(1, 1).setText(QStringLiteral("text"));
        if (libraryRefuses)
            sheet.cell(2000000, 1).setNumber(1); // beyond the last row of a sheet
        QString message;
        try {
            book.save(path);
        } catch (const FileError& e) {
            message = e.message();
            // The writer had started, so this must be a plain FileError and not the start failure
            // tested below.
            QVERIFY(!dynamic_cast<const XlsxStartError*>(&e)); // the writer itself had started
        }
        QVERIFY(!message.isEmpty());
        QVERIFY2(message.contains(reason), qPrintable(message));
        // Nothing new in the folder, and in the failing folder cases no book.xlsx either.
        QCOMPARE(entries(), before);
        if (libraryRefuses) {
            QFile older(path);
            QVERIFY(older.open(QIODevice::ReadOnly));
            QCOMPARE(older.readAll(), QByteArray("older"));
        } else {
            QVERIFY(!QFileInfo::exists(path));
        }
    }

    // Without a private temporary folder the writer cannot start: the check says so before any
    // workbook is built, and a save says so as a start failure, leaving no file.
    void startFailure()
    {
        // With the normal temporary folder the check must pass; an exception here would fail the
        // test.
        XlsxWorkbook::checkStart();
        const QString path = m_dir.filePath(QStringLiteral("unstarted.xlsx"));
        XlsxWorkbook book;
        book.addSheet(QStringLiteral("Sheet")).cell(1, 1).setText(QStringLiteral("text"));
        // The unusable temporary folder applies only while this object lives, so the rest of the
        // test runs with the writer unable to start.
        UnusableTempFolder unusable;
        QVERIFY(unusable.ready());
        for (const bool saving : {false, true}) {
            QString message;
            try {
                // The first pass checks before any save, the second saves; if neither throws,
                // message stays empty and the check below fails.
                saving ? book.save(path) : XlsxWorkbook::checkStart();
            } catch (const XlsxStartError& e) {
                message = e.message();
            }
            QVERIFY2(message.contains(QStringLiteral("no private temporary folder")), qPrintable(message));
        }
        QVERIFY(!QFileInfo::exists(path));
    }

    // A good save replaces an older file of that name.
    void saveReplaces()
    {
        // The older five-byte file must be replaced, and reading back the new cell proves it.
        QVERIFY(writeOlder(m_dir.filePath(QStringLiteral("replaced.xlsx"))));
        XlsxWorkbook book;
        book.addSheet(QStringLiteral("New")).cell(1, 1).setText(QStringLiteral("new"));
        const XlsxReadBook read = saveAndRead(book, QStringLiteral("replaced.xlsx"));
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.sheets.at(0).cell(1, 1).value.toString(), QStringLiteral("new"));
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
            // Each sheet puts its number in a different place, (5, 2), (6, 3) and (7, 4), so a
            // cell written to the wrong sheet would show up.
            sheet.cell(5 + i, 2 + i).setNumber(i + 1);
        }
        QCOMPARE(book.sheetNames(), names);
        const XlsxReadBook read = saveAndRead(book);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QCOMPARE(read.sheetNames(), names);
        for (int i = 0; i < names.size(); ++i) {
            const XlsxReadSheet& sheet = read.sheets.at(i);
            // Exactly two cells per sheet, so no cell from another sheet is mixed in.
            QCOMPARE(sheet.cells.size(), 2);
            QCOMPARE(sheet.cell(1, 1).value.toString(), names.at(i));
            QCOMPARE(sheet.cell(5 + i, 2 + i).value.toDouble(), double(i + 1));
        }
    }
};

QTEST_GUILESS_MAIN(TestXlsxWriter)
#include "test_xlsx_writer.moc"
