// The ledgers' Excel workbook from hand-made snapshots of either page, written and read back as a
// spreadsheet program reads it: the title block's variants, the header, the rows with real dates
// and exact amounts, the tree's category rows, the sum and the closing lines, the busy notice's
// percentages, and the file as the export writes it.
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QtTest>

#include "TestSupport.h"
#include "XlsxReader.h"
#include "core/DateFormat.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "finance/LedgerExcelExport.h"
#include "finance/LedgerKind.h"
#include "gui/ExportWriting.h"
#include "output/XlsxWriter.h"

using namespace Finance;

Q_DECLARE_METATYPE(Finance::Ledger)
Q_DECLARE_METATYPE(Finance::LedgerSnapshot)

namespace
{

const QDateTime kNow(QDate(2021, 3, 13), QTime(14, 5, 9));
const QString kVehicle = QStringLiteral("Car [AB 123]");

const char* ledgerName(Ledger ledger)
{
    return ledger == Ledger::Expenditures ? "expenditures" : "incomes";
}

SnapshotRow row(const QDate& date, const QString& description, Cents amount, const QString& category = {})
{
    SnapshotRow r;
    r.date = date;
    r.dateText = date.toString(QStringLiteral("M/d/yyyy"));
    r.description = description;
    r.amount = amount;
    r.amountText = QStringLiteral("(not read)"); // the workbook takes the exact amount, never this
    r.category = category;
    return r;
}

LedgerSnapshot snapshotOf(Ledger ledger, LedgerPage page)
{
    LedgerSnapshot s;
    s.kind = &Kind(ledger);
    s.page = page;
    s.yearText = QStringLiteral("2021");
    s.monthText = QStringLiteral("March");
    s.categoryText = QStringLiteral("All");
    s.vehicle = kVehicle;
    s.currency = QStringLiteral("Kč");
    s.now = kNow;
    return s;
}

// Three rows: 1,234.50 + 100,000.01 + 12,345,678.90 = 12,446,913.41.
LedgerSnapshot listOf(Ledger ledger, bool categoryColumn = false)
{
    LedgerSnapshot s = snapshotOf(ledger, LedgerPage::List);
    s.categoryCell = categoryColumn;
    s.columns = QStringList{"Date", "Note", "Amount (Kč)"};
    if (categoryColumn)
        s.columns << QStringLiteral("Category");
    s.rows = {row(QDate(2021, 3, 1), "Oil", 123450, "Service"), row(QDate(2021, 3, 15), "Tyres", 10000001),
              row(QDate(2021, 4, 2), "Toll", 1234567890, "Road")};
    return s;
}

SnapshotCategory category(const QString& name, const QList<SnapshotRow>& entries)
{
    SnapshotCategory c;
    c.name = name;
    for (const SnapshotRow& entry : entries)
        c.sum += entry.amount;
    c.count = entries.size();
    c.entries = entries;
    return c;
}

// Two categories of two rows each: 1,234.50 + 0.29 and 100,000.01 + 10.00.
LedgerSnapshot treeOf(Ledger ledger)
{
    LedgerSnapshot s = snapshotOf(ledger, LedgerPage::Tree);
    s.tree = {
        category("Fuel", {row(QDate(2021, 1, 5), "Diesel", 123450), row(QDate(2021, 2, 5), "AdBlue", 29)}),
        category("Service",
                 {row(QDate(2021, 3, 1), "Brakes", 10000001), row(QDate(2021, 3, 2), "Wipers", 1000)})};
    return s;
}

// A text as the reader shows it: the file keeps a control character (other than tab and line
// break) in its own "_xHHHH_" escape, which a spreadsheet program turns back into the character.
QString asRead(const QString& text)
{
    QString out;
    for (const QChar c : text)
        out += c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n')
                   ? QStringLiteral("_x%1_").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                   : QString(c);
    return out;
}

QString created()
{
    return QStringLiteral("Created on ") + DateFormat::FormatDateTime(kNow) +
           QStringLiteral(" with the program Vozlog v.") + VersionText();
}

} // namespace

class TestLedgerExcelExport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listPage_data();
    void listPage();
    void titleBlock_data();
    void titleBlock();
    void treePage_data();
    void treePage();
    void emptyPage_data();
    void emptyPage();
    void amountsInTheLocale_data();
    void amountsInTheLocale();
    void progress_data();
    void progress();
    void awkwardTexts_data();
    void awkwardTexts();
    void writtenAsExport();
    void failureWhileFillingIsReported();

private:
    XlsxReadSheet writeAndRead(const LedgerSnapshot& snapshot, const ExcelProgress& progress = {});
    void compareFooter(const XlsxReadSheet& sheet, int last, double sum, const QString& address);

    std::unique_ptr<TestEnvironment> m_env;
};

void TestLedgerExcelExport::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestLedgerExcelExport::cleanup()
{
    QLocale::setDefault(QLocale::c());
    m_env.reset();
}

XlsxReadSheet TestLedgerExcelExport::writeAndRead(const LedgerSnapshot& snapshot,
                                                  const ExcelProgress& progress)
{
    const QString path = m_env->dataFolder() + QStringLiteral("ledger.xlsx");
    LedgerWorkbook(snapshot, progress)->save(path);
    const XlsxReadBook book = ReadXlsx(path);
    if (!book.error.isEmpty() || book.sheets.size() != 1)
        qWarning("%s", qPrintable(book.error));
    return book.sheets.value(0);
}

// The total two rows below the last data row, then an empty row and the three small closing
// lines.
void TestLedgerExcelExport::compareFooter(const XlsxReadSheet& sheet, int last, double sum,
                                          const QString& address)
{
    const XlsxReadCell label = sheet.cell(last + 2, 1);
    QCOMPARE(label.value.toString(), QStringLiteral("Total"));
    QVERIFY(label.bold);
    const XlsxReadCell total = sheet.cell(last + 2, 3);
    QCOMPARE(total.type, QStringLiteral("formula"));
    QCOMPARE(total.value.toString(), QStringLiteral("=SUM(C7:C%1)").arg(last));
    QCOMPARE(total.cached.toDouble(), sum);
    QVERIFY(total.bold);
    // On either page the total reads as the amounts above it.
    QCOMPARE(total.numberFormat, QStringLiteral("#,##0.00 \"Kč\""));
    QCOMPARE(sheet.cell(last + 3, 1).type, QStringLiteral("none"));
    QCOMPARE(sheet.cell(last + 4, 1).type, QStringLiteral("none"));
    const QStringList lines{"---", created(), address};
    for (int k = 0; k < 3; ++k) {
        const XlsxReadCell line = sheet.cell(last + 5 + k, 1);
        QCOMPARE(line.value.toString(), lines.at(k));
        QCOMPARE(line.fontSize, 8.0);
    }
    int lastRow = 0;
    for (auto it = sheet.cells.cbegin(); it != sheet.cells.cend(); ++it)
        lastRow = qMax(lastRow, it.key().first);
    QCOMPARE(lastRow, last + 7);
}

void TestLedgerExcelExport::listPage_data()
{
    QTest::addColumn<Ledger>("ledger");
    QTest::addColumn<bool>("categoryColumn");
    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes})
        for (const bool on : {false, true})
            QTest::addRow("%s, category column %s", ledgerName(ledger), on ? "on" : "off") << ledger << on;
}

// Three rows fill rows 7 to 9, the sum stands in row 11 and the footer in rows 13 to 16.
void TestLedgerExcelExport::listPage()
{
    QFETCH(Ledger, ledger);
    QFETCH(bool, categoryColumn);
    const XlsxReadSheet sheet = writeAndRead(listOf(ledger, categoryColumn));

    QCOMPARE(sheet.name, QStringLiteral("Car (AB 123)"));
    // Each header cell's caption and look: bold, the fill, left and centred, a thin bottom line.
    QStringList header;
    for (int column = 1; column <= 5; ++column) {
        const XlsxReadCell cell = sheet.cell(6, column);
        header << QStringList{cell.value.toString(), cell.bold ? "bold" : "", cell.fill,
                              cell.horizontal,       cell.vertical,           cell.bottomBorder}
                      .join(QLatin1Char(' '));
    }
    const QString look = QStringLiteral(" bold FFFFE4C4 left center thin");
    QStringList captions{"Date" + look, "Note" + look, "Amount (Kč)" + look, "     "};
    if (categoryColumn)
        captions.insert(3, "Category" + look);
    else
        captions << QStringLiteral("     ");
    QCOMPARE(header, captions);
    QCOMPARE(sheet.row(6).height, 30.0);
    // Widths as stored: 20 is stored as 20.71, 70 as 70.71, 15 as 15.71.
    QMap<int, int> widths{{1, 2071}, {2, 7071}, {3, 1571}};
    if (categoryColumn)
        widths.insert(4, 2071);
    QMap<int, int> stored;
    for (auto it = sheet.columnWidths.cbegin(); it != sheet.columnWidths.cend(); ++it)
        stored.insert(it.key(), qRound(it.value() * 100));
    QCOMPARE(stored, widths);

    const QList<QDate> dates{QDate(2021, 3, 1), QDate(2021, 3, 15), QDate(2021, 4, 2)};
    const QStringList notes{"Oil", "Tyres", "Toll"};
    const QList<double> amounts{1234.50, 100000.01, 12345678.90};
    const QStringList categories{"Service", "", "Road"};
    for (int i = 0; i < 3; ++i) {
        const int r = 7 + i;
        QCOMPARE(sheet.cell(r, 1).type, QStringLiteral("date"));
        QCOMPARE(sheet.cell(r, 1).value.toDateTime(), QDateTime(dates.at(i), QTime(0, 0)));
        QCOMPARE(sheet.cell(r, 1).numberFormat, QStringLiteral("m/d/yyyy"));
        QCOMPARE(sheet.cell(r, 2).value.toString(), notes.at(i));
        QCOMPARE(sheet.cell(r, 3).type, QStringLiteral("number"));
        QCOMPARE(sheet.cell(r, 3).value.toDouble(), amounts.at(i));
        QCOMPARE(sheet.cell(r, 3).numberFormat, QStringLiteral("#,##0.00 \"Kč\""));
        QCOMPARE(sheet.cell(r, 4).value.toString(), categoryColumn ? categories.at(i) : QString());
    }
    compareFooter(sheet, 9, 12446913.41, QStringLiteral("http://www.vozlog.org/vozlog-en/"));
}

void TestLedgerExcelExport::titleBlock_data()
{
    QTest::addColumn<LedgerSnapshot>("snapshot");
    QTest::addColumn<QStringList>("title"); // A1, A2, B2, A3, B3, A4, B4

    const QStringList selectors{"Year:", "2021", "Month:", "March"};
    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        const bool expenditures = ledger == Ledger::Expenditures;
        const QString heading = QString(expenditures ? "Expenditures for " : "Incomes for ") + kVehicle;
        const QString categoryCaption = expenditures ? "Expenditure category" : "Income category";
        const char* name = ledgerName(ledger);

        QTest::addRow("%s, list", name)
            << listOf(ledger) << QStringList{heading} + selectors + QStringList{categoryCaption + ":", "All"};

        // The tree is never filtered, whatever the flag says, and shows the tree's selectors.
        LedgerSnapshot tree = treeOf(ledger);
        tree.filtered = true;
        tree.yearText = QStringLiteral("All");
        tree.monthText = QStringLiteral("All");
        tree.categoryText = QStringLiteral("Fuel");
        QTest::addRow("%s, tree", name)
            << tree << QStringList{heading, "Year:", "All", "Month:", "All", categoryCaption + ":", "Fuel"};

        LedgerSnapshot every = listOf(ledger);
        every.filtered = true;
        every.filter.byDate = true;
        every.filter.from = QDate(2021, 1, 1);
        every.filter.to = QDate(2021, 6, 30);
        every.filter.text = QStringLiteral(" oil ");
        every.filter.comparison = QStringLiteral(">=");
        every.filter.amount = QStringLiteral("100");
        every.filter.category = QStringLiteral("Service");
        QTest::addRow("%s, filtered by everything", name) << every
                                                          << QStringList{heading + " / filtered list",
                                                                         "Period: 1/1/2021 - 6/30/2021",
                                                                         "",
                                                                         "Text:  oil ; Price >= 100; ",
                                                                         "",
                                                                         categoryCaption + ": Service",
                                                                         ""};

        // Neither a text nor an amount: A3 stays empty.
        LedgerSnapshot bare = listOf(ledger);
        bare.filtered = true;
        bare.filter.text = QStringLiteral("  ");
        bare.filter.category = QStringLiteral("All");
        QTest::addRow("%s, filtered without criteria", name)
            << bare << QStringList{heading + " / filtered list",
                                   "Period: undefined",
                                   "",
                                   "",
                                   "",
                                   categoryCaption + ": All",
                                   ""};
    }
}

void TestLedgerExcelExport::titleBlock()
{
    QFETCH(LedgerSnapshot, snapshot);
    QFETCH(QStringList, title);
    const XlsxReadSheet sheet = writeAndRead(snapshot);

    QStringList got; // A1, then A and B of rows 2 to 4
    for (int r = 1; r <= 4; ++r)
        for (int column = 1; column <= (r == 1 ? 1 : 2); ++column)
            got << sheet.cell(r, column).value.toString();
    QCOMPARE(got, title);
    QCOMPARE(sheet.cell(1, 2).type, QStringLiteral("none"));
    QVERIFY(sheet.cell(1, 1).bold);
    QCOMPARE(sheet.cell(1, 1).fontColor, QStringLiteral("FF000000"));
    QCOMPARE(sheet.cell(2, 2).horizontal, snapshot.isFilteredList() ? QString() : QStringLiteral("left"));
    QCOMPARE(sheet.cell(5, 1).type, QStringLiteral("none"));
}

void TestLedgerExcelExport::treePage_data()
{
    QTest::addColumn<LedgerSnapshot>("snapshot");
    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        QTest::addRow("%s, two categories of two rows", ledgerName(ledger)) << treeOf(ledger);
        // Neither a category without rows nor a row without a date takes a row.
        LedgerSnapshot gaps = treeOf(ledger);
        gaps.tree.insert(0, category("Empty", {}));
        gaps.tree.insert(2, category("Also empty", {}));
        gaps.tree[1].entries.insert(1, row(QDate(), "Undated", 99999));
        gaps.tree[3].entries.append(row(QDate(), "Undated too", 55));
        QTest::addRow("%s, with empty categories and undated rows", ledgerName(ledger)) << gaps;
    }
}

// B7 the first category, rows 8 and 9 its rows, B10 the second, rows 11 and 12 its rows; the
// sum in row 14 carries the amount format.
void TestLedgerExcelExport::treePage()
{
    QFETCH(LedgerSnapshot, snapshot);
    const XlsxReadSheet sheet = writeAndRead(snapshot);

    QCOMPARE(sheet.name, QStringLiteral("Car (AB 123)"));
    const QStringList captions{"Date", "Note", "Amount"};
    for (int column = 1; column <= 3; ++column) {
        QCOMPARE(sheet.cell(6, column).value.toString(), captions.at(column - 1));
        QCOMPARE(sheet.cell(6, column).fill, QStringLiteral("FFFFE4C4"));
    }
    QCOMPARE(sheet.cell(6, 4).type, QStringLiteral("none"));

    const QString money = QStringLiteral("#,##0.00 \"Kč\"");
    for (const auto& [r, text] :
         {std::pair{7, "Fuel / 1,234.79 Kč"}, std::pair{10, "Service / 100,010.01 Kč"}}) {
        QCOMPARE(sheet.cell(r, 1).type, QStringLiteral("none"));
        QCOMPARE(sheet.cell(r, 2).value.toString(), QString::fromUtf8(text));
        QVERIFY(sheet.cell(r, 2).bold);
        QCOMPARE(sheet.cell(r, 3).type, QStringLiteral("none"));
    }
    const struct {
        int r;
        QDate date;
        const char* note;
        double amount;
    } entries[] = {{8, QDate(2021, 1, 5), "Diesel", 1234.50},
                   {9, QDate(2021, 2, 5), "AdBlue", 0.29},
                   {11, QDate(2021, 3, 1), "Brakes", 100000.01},
                   {12, QDate(2021, 3, 2), "Wipers", 10.00}};
    for (const auto& e : entries) {
        QCOMPARE(sheet.cell(e.r, 1).value.toDateTime(), QDateTime(e.date, QTime(0, 0)));
        QCOMPARE(sheet.cell(e.r, 1).numberFormat, QStringLiteral("m/d/yyyy"));
        QCOMPARE(sheet.cell(e.r, 2).value.toString(), QString::fromUtf8(e.note));
        QVERIFY(!sheet.cell(e.r, 2).bold);
        QCOMPARE(sheet.cell(e.r, 3).value.toDouble(), e.amount);
        QCOMPARE(sheet.cell(e.r, 3).numberFormat, money);
    }
    QCOMPARE(sheet.cell(13, 2).type, QStringLiteral("none"));
    QCOMPARE(qRound(sheet.columnWidths.value(2) * 100), 7071);
    QCOMPARE(qRound(sheet.columnWidths.value(3) * 100), 1571);
    compareFooter(sheet, 12, 101244.80, QStringLiteral("https://www.vozlog.org/vozlog-en/"));
}

void TestLedgerExcelExport::emptyPage_data()
{
    QTest::addColumn<LedgerSnapshot>("snapshot");
    QTest::addColumn<QString>("address");
    const QString http = QStringLiteral("http://www.vozlog.org/vozlog-en/");
    const QString https = QStringLiteral("https://www.vozlog.org/vozlog-en/");
    LedgerSnapshot list = listOf(Ledger::Incomes);
    list.rows.clear();
    QTest::newRow("incomes, empty list") << list << http;
    LedgerSnapshot tree = treeOf(Ledger::Incomes);
    tree.tree.clear();
    QTest::newRow("incomes, tree without categories") << tree << https;
    tree.tree = {category("Empty", {}), category("Undated", {row(QDate(), "x", 100)})};
    QTest::newRow("tree of categories without dated rows")
        << tree << https; // the category with a row keeps its own row, alone
}

// An empty page puts the sum right below the header: L = 6, unless a category row stands there.
void TestLedgerExcelExport::emptyPage()
{
    QFETCH(LedgerSnapshot, snapshot);
    QFETCH(QString, address);
    const XlsxReadSheet sheet = writeAndRead(snapshot);
    const bool categoryRow = !snapshot.isList() && !snapshot.tree.isEmpty();
    if (categoryRow)
        QCOMPARE(sheet.cell(7, 2).value.toString(), QStringLiteral("Undated / 1.00 Kč"));
    QCOMPARE(sheet.cell(6, 1).value.toString(), QStringLiteral("Date"));
    compareFooter(sheet, categoryRow ? 7 : 6, 0, address);
}

void TestLedgerExcelExport::amountsInTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("category"); // B7 of the tree
    QTest::addColumn<QString>("dateFormat");
    const QString nbsp(QChar(0x00A0));
    QTest::newRow("Czech") << QLocale(QLocale::Czech, QLocale::CzechRepublic) << "Kč"
                           << "#,##0.00 \"Kč\""
                           << "Fuel / 1" + nbsp + "234,79 Kč"
                           << "dd.mm.yyyy";
    QTest::newRow("a quote in the symbol") << QLocale(QLocale::English, QLocale::UnitedStates) << "E\"R"
                                           << "#,##0.00 \"E\"\\\"\"R\""
                                           << "Fuel / 1,234.79 E\"R"
                                           << "m/d/yyyy";
    QTest::newRow("no symbol") << QLocale(QLocale::German, QLocale::Germany) << ""
                               << "#,##0.00"
                               << "Fuel / 1.234,79 "
                               << "dd.mm.yyyy";
}

// Amounts are numbers whatever the locale shows ("1 234,50" is 1234.5), formats are the file's
// neutral codes, and the tree's category line is in the locale's own notation.
void TestLedgerExcelExport::amountsInTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, currency);
    QLocale::setDefault(locale);
    for (const LedgerPage page : {LedgerPage::List, LedgerPage::Tree}) {
        LedgerSnapshot s =
            page == LedgerPage::List ? listOf(Ledger::Expenditures) : treeOf(Ledger::Expenditures);
        s.currency = currency;
        if (s.isList())
            s.rows[0].amountText = QStringLiteral("1 234,50");
        const XlsxReadSheet sheet = writeAndRead(s);
        const int r = s.isList() ? 7 : 8;
        QCOMPARE(sheet.cell(r, 3).value.toDouble(), 1234.5);
        QTEST(sheet.cell(r, 3).numberFormat, "format");
        QTEST(sheet.cell(r, 1).numberFormat, "dateFormat");
        if (!s.isList())
            QTEST(sheet.cell(7, 2).value.toString(), "category");
    }
}

void TestLedgerExcelExport::progress_data()
{
    QTest::addColumn<LedgerSnapshot>("snapshot");
    QTest::addColumn<QStringList>("texts");
    const QString e = QStringLiteral("Exporting data...");

    LedgerSnapshot two = listOf(Ledger::Expenditures);
    two.rows.removeLast();
    QTest::newRow("list of two") << two << QStringList{e + "(50%)", e + "(100%)"};
    QTest::newRow("list of three") << listOf(Ledger::Incomes)
                                   << QStringList{e + "(33%)", e + "(66%)", e + "(100%)"};
    // Six nodes, counted from row 5: rows 7 (a category with its first row), 9, 10 and 12.
    QTest::newRow("tree of two by two")
        << treeOf(Ledger::Expenditures) << QStringList{e + "33%", e + "66%", e + "83%", e + "100%"};
    // Ten nodes; an empty category is visited without taking a row.
    LedgerSnapshot gaps = treeOf(Ledger::Incomes);
    gaps.tree.insert(1, category("Empty", {}));
    gaps.tree.append(category("Last", {row(QDate(2021, 5, 1), "x", 1), row(QDate(2021, 5, 2), "y", 2)}));
    QTest::newRow("tree with an empty category")
        << gaps << QStringList{e + "20%", e + "40%", e + "50%", e + "50%", e + "70%", e + "80%", e + "100%"};
}

void TestLedgerExcelExport::progress()
{
    QFETCH(LedgerSnapshot, snapshot);
    QStringList texts;
    // The progress bar shows what the text names, also where the count passes 100 %.
    QStringList shares;
    LedgerWorkbook(snapshot, [&](const QString& text, double share) {
        texts << text;
        shares << QStringLiteral("%1%").arg(qRound(share * 100));
    });
    QTEST(texts, "texts");
    for (qsizetype i = 0; i < texts.size(); ++i)
        QVERIFY2(texts.at(i).endsWith(shares.at(i)) || texts.at(i).endsWith(shares.at(i) + QLatin1Char(')')),
                 qPrintable(texts.at(i) + QLatin1Char(' ') + shares.at(i)));
    QCOMPARE(ExcelBusyText(), QStringLiteral("Exporting data..."));
}

void TestLedgerExcelExport::awkwardTexts_data()
{
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<QString>("sheetName");
    QTest::addColumn<QString>("text"); // description and category

    QTest::newRow("plate in brackets") << kVehicle << "Car (AB 123)"
                                       << "Žluťoučký kůň";
    QTest::newRow("characters a sheet and a path refuse") << "A/B\\C:D*E?F [G] 'H'"
                                                          << "A_B_C_D_E_F (G) 'H"
                                                          << "& < > \" ]]> '";
    QTest::newRow("a formula's look") << "=1+1"
                                      << "=1+1"
                                      << "=SUM(A1:A2)";
    QTest::newRow("over 31 characters") << "Škoda Octavia Combi 2.0 TDI [1AB 2345] služební"
                                        << "Škoda Octavia Combi 2.0 TDI (1A"
                                        << "tab\there, line\nbreak";
    QTest::newRow("emoji") << QString::fromUtf8("Auto \U0001F697") << QString::fromUtf8("Auto \U0001F697")
                           << QString::fromUtf8("\U0001F697 trip");
    QTest::newRow("a control character") << "Car\x01"
                                         << "Car_"
                                         << "bell\x07here";
}

// The export's own file: named from the vehicle with its brackets as parentheses and a stamp,
// always inside the export folder; the sheet takes a name a spreadsheet program accepts while A1
// and the cells keep the texts as they are.
void TestLedgerExcelExport::awkwardTexts()
{
    QFETCH(QString, vehicle);
    QFETCH(QString, text);
    DesktopRecorder desktop;
    ScriptedDialogs dialogs;
    const QString folder = m_env->dataFolder() + QStringLiteral("export/");
    QVERIFY(Settings::AdresarExport.write(m_env->settings(), folder));
    LedgerSnapshot s = listOf(Ledger::Expenditures, true);
    s.vehicle = vehicle;
    s.rows[1].description = text;
    s.rows[1].category = text;

    const QString path = WriteExport(
        nullptr, LedgerExcelName(s), [&](QIODevice& device) { LedgerWorkbook(s)->write(device); },
        LedgerExcelOutcome());
    QVERIFY2(dialogs.shown.isEmpty(), qPrintable(dialogs.texts().join('\n')));
    QCOMPARE(QFileInfo(path).absolutePath() + QLatin1Char('/'), folder);
    QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("Expenditures for ")));
    QVERIFY(QFileInfo(path).fileName().endsWith(QStringLiteral(" (13-03-2021 14-05-09).xlsx")));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});

    const XlsxReadBook book = ReadXlsx(path);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QTEST(book.sheets.value(0).name, "sheetName");
    const XlsxReadSheet sheet = book.sheets.value(0);
    QCOMPARE(sheet.cell(1, 1).value.toString(), asRead(QStringLiteral("Expenditures for ") + vehicle));
    QCOMPARE(sheet.cell(8, 2).type, QStringLiteral("text"));
    QCOMPARE(sheet.cell(8, 2).value.toString(), asRead(text));
    QCOMPARE(sheet.cell(8, 4).value.toString(), asRead(text));
}

// The Part's own example: "Car [AB 123]" gives a file whose name holds "Car (AB 123)" and the
// stamp, in an export folder made for it, and the workbook is opened.
void TestLedgerExcelExport::writtenAsExport()
{
    DesktopRecorder desktop;
    ScriptedDialogs dialogs;
    const QString folder = m_env->dataFolder() + QStringLiteral("not/yet/there/");
    QVERIFY(Settings::AdresarExport.write(m_env->settings(), folder));
    for (const Ledger ledger : {Ledger::Expenditures, Ledger::Incomes}) {
        const LedgerSnapshot s = treeOf(ledger);
        const QString path = WriteExport(
            nullptr, LedgerExcelName(s), [&](QIODevice& device) { LedgerWorkbook(s)->write(device); },
            LedgerExcelOutcome());
        const QString name = QString(ledger == Ledger::Expenditures ? "Expenditures" : "Incomes") +
                             QStringLiteral(" for Car (AB 123) (13-03-2021 14-05-09).xlsx");
        QCOMPARE(path, folder + name);
        QCOMPARE(desktop.openedUrls.last(), QUrl::fromLocalFile(path));
        QCOMPARE(ReadXlsx(path).sheets.value(0).cell(12, 2).value.toString(), QStringLiteral("Wipers"));
    }
    QVERIFY(dialogs.shown.isEmpty());
}

// A failure while the sheet is filled is reported as the workbook's failure; no file is left and
// nothing is opened.
void TestLedgerExcelExport::failureWhileFillingIsReported()
{
    DesktopRecorder desktop;
    ScriptedDialogs dialogs;
    const QString folder = m_env->dataFolder() + QStringLiteral("export/");
    QVERIFY(Settings::AdresarExport.write(m_env->settings(), folder));
    const LedgerSnapshot s = listOf(Ledger::Incomes);
    const FileError failure(QStringLiteral("The disk is full."));
    int rows = 0;
    const auto failing = [&](const QString&, double) {
        if (++rows == 2)
            throw failure;
    };
    const QString path = WriteExport(
        nullptr, LedgerExcelName(s), [&](QIODevice& device) { LedgerWorkbook(s, failing)->write(device); },
        LedgerExcelOutcome());
    QCOMPARE(path, QString());
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.at(0).text, StandardErrorText(QStringLiteral("CantCreateXLSFile"), failure));
    QVERIFY(dialogs.shown.at(0).text.startsWith(QStringLiteral("The Excel file cannot be created.")));
    QVERIFY(desktop.openedUrls.isEmpty());
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TestLedgerExcelExport)
#include "test_ledger_excel_export.moc"
