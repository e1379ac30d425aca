#include <cmath>
#include <limits>

#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include "XlsxReader.h"
#include "core/Errors.h"
#include "output/XlsxWriter.h"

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
