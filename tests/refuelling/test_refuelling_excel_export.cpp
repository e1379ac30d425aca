// The main list's Excel workbook without widgets, written and read back as a spreadsheet program
// reads it: the title block of each list mode, the header, the values and formats of the rows,
// the marks, the progress percentages and the closing lines.
#include <memory>

#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include "RefuellingFixtures.h"
#include "TestSupport.h"
#include "XlsxReader.h"
#include "core/DisplayUnits.h"
#include "core/MainListMode.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "output/XlsxWriter.h"
#include "refuelling/RefuellingExcelExport.h"

using namespace Refuelling;

// These types are registered so QFETCH can carry them in data rows.
Q_DECLARE_METATYPE(Refuelling::FilterConditions)
Q_DECLARE_METATYPE(MainListMode)

namespace
{

// This is passed as the creation time. Under the US locale it appears in the footer as "3/13/2021
// 2:05:09 PM".
const QDateTime kCreated(QDate(2021, 3, 13), QTime(14, 5, 9));
// Red as an ARGB hex string, the colour that marked rows are expected to have.
const QString kRed = QStringLiteral("FFFF0000");

// The tank of 40 gives " > 40 l" in the tank check. The quick consumption of 6.5 with a deviation
// of 30 gives "6.50 l/100 km +-30%" in the suspicious check.
ListExportContext contextIn(MainListMode mode)
{
    ListExportContext context;
    context.mode = mode;
    context.vehicle = QStringLiteral("Car [AB1]");
    context.year = QStringLiteral("2021");
    context.month = QStringLiteral("March");
    context.tankVolume = 40;
    context.quickConsumption = 6.5;
    context.suspiciousDeviation = 30;
    return context;
}

} // namespace

class TestRefuellingExcelExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titleBlockByMode_data();
    void titleBlockByMode();
    void headerAndRows();
    void pricePerVolumeDecimals_data();
    void pricePerVolumeDecimals();
    void marksByMode_data();
    void marksByMode();
    void oneRowCloses();
    void awkwardNames_data();
    void awkwardNames();
    void progressPassesAHundred();

private:
    XlsxReadSheet writeAndRead(const ListExportContext& context, const std::vector<TTankovani>& rows,
                               const ExcelProgress& progress = {});

    std::unique_ptr<TestEnvironment> m_env;
};

void TestRefuellingExcelExport::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SetDisplayUnits(0);
    // The currency stored here appears as a quoted suffix in the price column's number format.
    QVERIFY(Settings::Mena.write(QStringLiteral("Kč")));
}

void TestRefuellingExcelExport::cleanup()
{
    QLocale::setDefault(QLocale::c());
    m_env.reset();
}

XlsxReadSheet TestRefuellingExcelExport::writeAndRead(const ListExportContext& context,
                                                      const std::vector<TTankovani>& rows,
                                                      const ExcelProgress& progress)
{
    // Every call writes the same path, so each workbook overwrites the one before it.
    const QString path = m_env->dataFolder() + QStringLiteral("list.xlsx");
    ListWorkbook(context, rows, kCreated, progress)->save(path);
    const XlsxReadBook book = ReadXlsx(path);
    // A read error or a sheet count other than one is logged, but the first sheet, or an empty
    // one, is still returned so the comparisons report the mismatch.
    if (!book.error.isEmpty() || book.sheets.size() != 1)
        qWarning("%s", qPrintable(book.error));
    return book.sheets.value(0);
}

void TestRefuellingExcelExport::titleBlockByMode_data()
{
    QTest::addColumn<MainListMode>("mode");
    QTest::addColumn<QStringList>("title"); // A1, A2, B2, A3, B3, A4, B4
    QTest::addColumn<QString>("b2Alignment");
    QTest::addColumn<int>("header");
    QTest::addColumn<Refuelling::FilterConditions>("filter");

    const QString log = QStringLiteral("Refuelling log of Car [AB1]");
    const QStringList yearMonth{"Year:", "2021", "Month:", "March"};
    // Normal mode leaves A4 and B4 empty and puts the header on row 5. The tank and suspicious
    // checks fill row 4 and push the header to row 6.
    QTest::newRow("normal") << MainListMode::Normal << QStringList{log} + yearMonth + QStringList{"", ""}
                            << "left" << 5 << FilterConditions{};
    QTest::newRow("tank check") << MainListMode::TankVolumeCheck
                                << QStringList{log + " / filtered list (refuellings above the tank volume)"} +
                                       yearMonth + QStringList{"Refuelled:", " > 40 l"}
                                << "left" << 6 << FilterConditions{};
    QTest::newRow("suspicious") << MainListMode::SuspiciousCheck
                                << QStringList{log + " / filtered list (suspicious refuellings)"} +
                                       yearMonth + QStringList{"Average consumption:", "6.50 l/100 km +-30%"}
                                << "left" << 6 << FilterConditions{};

    // The payment is never described; with only dates A3 stays empty.
    FilterConditions onlyDates;
    onlyDates.useDates = true;
    onlyDates.from = QDate(2021, 1, 1);
    onlyDates.to = QDate(2021, 6, 30);
    onlyDates.payment = {1, QStringLiteral("Card")};
    // In filtered mode B2 holds the date range in US short dates, and its alignment comes back
    // empty rather than "left".
    QTest::newRow("filtered, only dates")
        << MainListMode::Filtered
        << QStringList{log + " / filtered list", "Period: ", "1/1/2021 - 6/30/2021", "", "", "", ""} << ""
        << 5 << onlyDates;
    QTest::newRow("filtered, every condition")
        << MainListMode::Filtered
        << QStringList{log + " / filtered list",
                       "Period: ",
                       "1/1/2021 - 6/30/2021",
                       "Fuel: Diesel; Petrol station: Shell; Note contains: tank; Price >= 1000; Kind of "
                       "driving: "
                       "Town; Driver: Jan Novak; ",
                       "",
                       "",
                       ""}
        << "" << 5 << Fixture::FilterWithEveryCondition();
}

void TestRefuellingExcelExport::titleBlockByMode()
{
    QFETCH(MainListMode, mode);
    QFETCH(QStringList, title);
    QFETCH(int, header);
    QFETCH(FilterConditions, filter);
    ListExportContext context = contextIn(mode);
    context.filter = filter;
    const XlsxReadSheet sheet = writeAndRead(context, Fixture::ExportRows());

    QCOMPARE(sheet.name, QStringLiteral("Car (AB1)"));
    // These cells are read in the same order as the expected title list: A1, A2, B2, A3, B3, A4,
    // B4.
    const QList<QPair<int, int>> places{{1, 1}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {4, 1}, {4, 2}};
    QStringList got;
    for (const auto& [row, column] : places)
        got << sheet.cell(row, column).value.toString();
    QCOMPARE(got, title);
    QVERIFY(sheet.cell(1, 1).bold);
    QCOMPARE(sheet.cell(1, 1).fontColor, QStringLiteral("FF000000"));
    QCOMPARE(sheet.cell(3, 1).fontColor, QStringLiteral("FF000000"));
    QTEST(sheet.cell(2, 2).horizontal, "b2Alignment");
    QCOMPARE(sheet.cell(header, 1).value.toString(), QStringLiteral("Odometer"));
    // The first data row sits directly below the header, with odometer 10000.
    QCOMPARE(sheet.cell(header + 1, 1).value.toDouble(), 10000.0);
}

void TestRefuellingExcelExport::headerAndRows()
{
    std::vector<TTankovani> rows = Fixture::ExportRows();
    // A note that looks like a formula goes into the second row, row 7 in normal mode, and must
    // come back as text.
    rows[1].Poznamka = QStringLiteral("=1+1");
    const XlsxReadSheet sheet = writeAndRead(contextIn(MainListMode::Normal), rows);

    const QStringList captions{"Odometer",    "Date",          "Volume (l)", "Price/l", "Price",
                               "Consumption", "Distance (km)", "Note",       "Driver"};
    for (int column = 1; column <= 9; ++column) {
        const XlsxReadCell cell = sheet.cell(5, column);
        QCOMPARE(cell.value.toString(), captions.at(column - 1));
        QVERIFY(cell.bold);
        QCOMPARE(cell.fill, QStringLiteral("FFFFE4C4"));
        QCOMPARE(cell.horizontal, QStringLiteral("left"));
        QCOMPARE(cell.vertical, QStringLiteral("center"));
        QCOMPARE(cell.bottomBorder, QStringLiteral("thin"));
        // Widths are compared as integers after scaling by 100 (20.71 becomes 2071), which avoids
        // an exact floating-point match.
        QCOMPARE(qRound(sheet.columnWidths.value(column) * 100), 2071);
    }
    // The header row is set to height 30.
    QCOMPARE(sheet.row(5).height, 30.0);

    // The third row: real numbers and a real date, each with its format.
    const struct {
        int column;
        const char* type;
        QVariant value;
        const char* format;
    } expected[] = {
        {1, "number", 11200.0, "#,##0"},
        {2, "date", QDateTime(QDate(2021, 4, 20), QTime(0, 0)), "m/d/yyyy"},
        {3, "number", 30.25, "0.00"},
        {4, "number", 1234.5678, "0.00"},
        {5, "number", 37345.68, "#,##0.00 \"Kč\""},
        {6, "number", 5.0416666, "0.00"},
        {7, "number", 600.0, "#,##0"},
        {9, "text", QStringLiteral("Eva Mala"), "General"},
    };
    // The values trace from the third row's data: price 30.25 × 1234.5678 = 37345.676, stored as
    // 37345.68, and consumption 30.25 / 600 km × 100 = 5.0416666.
    for (const auto& e : expected) {
        const XlsxReadCell cell = sheet.cell(8, e.column);
        QCOMPARE(cell.type, QString::fromLatin1(e.type));
        QCOMPARE(cell.value, e.value);
        QCOMPARE(cell.numberFormat, QString::fromUtf8(e.format));
        QVERIFY(cell.fontColor != kRed);
    }
    QCOMPARE(sheet.cell(7, 8).type, QStringLiteral("text"));
    QCOMPARE(sheet.cell(7, 8).value.toString(), QStringLiteral("=1+1"));
    // The first row has no consumption: its cell holds no value but keeps the column's format.
    QCOMPARE(sheet.cell(6, 6).type, QStringLiteral("blank"));
    QCOMPARE(sheet.cell(6, 6).numberFormat, QStringLiteral("0.00"));
}

void TestRefuellingExcelExport::pricePerVolumeDecimals_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("format");
    // Settings of 0 to 3 decimals give "0" followed by that many zeros after a dot. A setting of 4
    // gives no explicit format, so the cell reads as General.
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("1") << 1 << "0.0";
    QTest::newRow("2") << 2 << "0.00";
    QTest::newRow("3") << 3 << "0.000";
    QTest::newRow("4 leaves it unset") << 4 << "General";
}

void TestRefuellingExcelExport::pricePerVolumeDecimals()
{
    QFETCH(int, decimals);
    QVERIFY(Settings::DesMistaCenaL.write(decimals));
    const XlsxReadSheet sheet = writeAndRead(contextIn(MainListMode::Normal), Fixture::ExportRows());
    // Rows 6 to 8 are the three data rows in normal mode.
    for (int row = 6; row <= 8; ++row) {
        QTEST(sheet.cell(row, 4).numberFormat, "format");
        QCOMPARE(sheet.cell(row, 4).type, QStringLiteral("number"));
    }
}

void TestRefuellingExcelExport::marksByMode_data()
{
    QTest::addColumn<MainListMode>("mode");
    QTest::addColumn<int>("boldColumn"); // of the marked row; 0 none
    QTest::newRow("normal") << MainListMode::Normal << 0;
    QTest::newRow("tank check: volume") << MainListMode::TankVolumeCheck << 3;
    QTest::newRow("suspicious: consumption") << MainListMode::SuspiciousCheck << 6;
}

void TestRefuellingExcelExport::marksByMode()
{
    QFETCH(MainListMode, mode);
    QFETCH(int, boldColumn);
    const XlsxReadSheet sheet = writeAndRead(contextIn(mode), Fixture::ExportRows());
    // Modes with a fourth title line start their data one row lower, on row 7.
    const int first = mode == MainListMode::Normal ? 6 : 7;
    const int marked = first + 1; // the second row carries MarkChecked, the others other marks
    for (int column = 1; column <= 9; ++column) {
        if (column == 8)
            continue; // no note: an empty cell
        QCOMPARE(sheet.cell(marked, column).fontColor, kRed);
        // The whole marked row is red, but only the column chosen by the mode is bold.
        QCOMPARE(sheet.cell(marked, column).bold, column == boldColumn);
        // The rows on either side carry other marks and must be neither red nor bold.
        QVERIFY(sheet.cell(first, column).fontColor != kRed);
        QVERIFY(!sheet.cell(first + 2, column).bold);
    }
}

void TestRefuellingExcelExport::oneRowCloses()
{
    // With a single data row on row 6, rows 7 and 8 stay empty. Row 9 holds "---", row 10 the
    // creation line and row 11 the home page, all in 8-point type.
    const std::vector<TTankovani> rows{Fixture::ExportRows().front()};
    const XlsxReadSheet sheet = writeAndRead(contextIn(MainListMode::Normal), rows);
    QCOMPARE(sheet.cell(6, 1).value.toDouble(), 10000.0);
    QVERIFY(sheet.cell(8, 1).value.toString().isEmpty());
    QCOMPARE(sheet.cell(9, 1).value.toString(), QStringLiteral("---"));
    QCOMPARE(sheet.cell(10, 1).value.toString(),
             QStringLiteral("Created on 3/13/2021 2:05:09 PM with the program Vozlog ") + VersionText());
    QCOMPARE(sheet.cell(11, 1).value.toString(), WebAddresses::HomePage(WebLanguage()));
    for (int row = 9; row <= 11; ++row)
        QCOMPARE(sheet.cell(row, 1).fontSize, 8.0);
}

void TestRefuellingExcelExport::awkwardNames_data()
{
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("moneyFormat");
    // Forbidden sheet-name characters become "_", brackets become parentheses and the outer quotes
    // are dropped. The quote in the currency is escaped inside the number format's quoted suffix.
    QTest::newRow("forbidden characters, a quote in the currency") << "'A/B\\C: x*y? [Z]'"
                                                                   << "K\"č"
                                                                   << "A_B_C_ x_y_ (Z)"
                                                                   << "#,##0.00 \"K\"\\\"\"č\"";
    // A 40-character name is cut to 31 characters for the sheet. An empty currency leaves the
    // money format without a suffix.
    QTest::newRow("over 31 characters")
        << QString(40, QLatin1Char('v')) << "" << QString(31, QLatin1Char('v')) << "#,##0.00";
}

void TestRefuellingExcelExport::awkwardNames()
{
    QFETCH(QString, vehicle);
    QFETCH(QString, currency);
    QVERIFY(Settings::Mena.write(currency));
    ListExportContext context = contextIn(MainListMode::Normal);
    context.vehicle = vehicle;
    const XlsxReadSheet sheet = writeAndRead(context, Fixture::ExportRows());
    QTEST(sheet.name, "sheet");
    // The title keeps the vehicle text exactly as given, unlike the sheet name.
    QCOMPARE(sheet.cell(1, 1).value.toString(), QStringLiteral("Refuelling log of ") + vehicle);
    QTEST(sheet.cell(6, 5).numberFormat, "moneyFormat");
    QCOMPARE(sheet.cell(6, 5).value.toDouble(), 1395.0);
}

void TestRefuellingExcelExport::progressPassesAHundred()
{
    // Normal mode gives 33%, 66%, 100% for three rows. With the header a row lower, the tank check
    // starts at 66% and the last two texts both read 100%, so no text goes above 100%.
    QStringList normal, checked;
    writeAndRead(contextIn(MainListMode::Normal), Fixture::ExportRows(),
                 [&](const QString& t) { normal << t; });
    writeAndRead(contextIn(MainListMode::TankVolumeCheck), Fixture::ExportRows(),
                 [&](const QString& t) { checked << t; });
    QCOMPARE(normal, (QStringList{"Exporting data...33%", "Exporting data...66%", "Exporting data...100%"}));
    QCOMPARE(checked,
             (QStringList{"Exporting data...66%", "Exporting data...100%", "Exporting data...100%"}));
}

QTEST_GUILESS_MAIN(TestRefuellingExcelExport)
#include "test_refuelling_excel_export.moc"
