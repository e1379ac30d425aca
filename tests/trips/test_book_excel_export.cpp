// The Excel workbooks of both books, read back with the xlsx reader: the title block by the
// page's state, the header row, typed cells (real date-times, the date alone at midnight, whole
// numbers, literal texts), the trip book tree's outline opening collapsed to its years, the
// documents' tree without one, the progress, and the commands of both windows offscreen.
#include <memory>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QtTest>

#include "BookWindowSteps.h"
#include "BookWindowWorld.h"
#include "LongWorkRecord.h"
#include "UnusableTempFolder.h"
#include "XlsxReader.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/DateFormat.h"
#include "core/LongOperation.h"
#include "core/MonthCaption.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "gui/ProgramWindow.h"
#include "output/XlsxWriter.h"
#include "trips/BookExcelExport.h"
#include "trips/TfmDokladyJizdy.h"
#include "trips/TfmFiltrJizdy.h"
#include "trips/TfmJizdy.h"
#include "trips/TripBookModels.h"

using namespace Trips;

Q_DECLARE_METATYPE(Trips::BookExportPage)

namespace
{

const QString kVehicle = QStringLiteral("Octavia [1AB 2345]");
const QDateTime kNow(QDate(2026, 12, 14), QTime(9, 5, 7));

QString dialogs(const char* key)
{
    return Preloz(QStringLiteral("Dialogs"), QString::fromLatin1(key));
}

TJizda record(const QDateTime& departure, int start, int end, const QString& note = QStringLiteral("note"))
{
    TJizda r;
    r.Odjezd = departure;
    r.Prijezd = departure.addSecs(3600);
    r.Odkud = QStringLiteral("Brno");
    r.Kam = QStringLiteral("Praha");
    r.Ridic = QStringLiteral("Jan Novak");
    r.Poznamka = note;
    r.TachoStart = start;
    r.TachoCil = end;
    r.Doklad = start;
    return r;
}

TJizda label(TJizda::Kind kind, int value)
{
    TJizda r;
    r.kind = kind;
    (kind == TJizda::Kind::Year ? r.Rok : r.Mesic) = value;
    return r;
}

BookExportPage pageOf(RecordKind kind, BookPage shown, QList<TJizda> rows)
{
    BookExportPage page;
    page.kind = kind;
    page.page = shown;
    page.vehicle = kVehicle;
    page.rows = std::move(rows);
    return page;
}

// 2022: January with two records, March with one; 2021: December with one.
QList<TJizda> twoYears()
{
    return {label(TJizda::Kind::Year, 2022),
            label(TJizda::Kind::Month, 1),
            record(QDateTime(QDate(2022, 1, 20), QTime(8, 0)), 2000, 2100),
            record(QDateTime(QDate(2022, 1, 5), QTime(8, 0)), 1900, 2000),
            label(TJizda::Kind::Month, 3),
            record(QDateTime(QDate(2022, 3, 1), QTime(8, 0)), 2100, 2150),
            label(TJizda::Kind::Year, 2021),
            label(TJizda::Kind::Month, 12),
            record(QDateTime(QDate(2021, 12, 1), QTime(8, 0)), 1000, 1900)};
}

template <class T> T* in(QObject* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

QString dateTimeCode()
{
    return XlsxFormat::FromQtDateFormat(DateFormat::ShortDateFormat() + QLatin1Char(' ') +
                                        DateFormat::ShortTimeFormat());
}

} // namespace

class TestBookExcelExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void titleBlock_data();
    void titleBlock();
    void tripListCells();
    void treeRowsAndOutline_data();
    void treeRowsAndOutline();
    void documentsListTypedByColumn();
    void emptyTreeHasHeaderAndFooter();
    void progressIsCapped_data();
    void progressIsCapped();
    void progressRisesOncePerPercent();
    void tripBookCommand();
    void documentsCommand();
    void windowExports_data();
    void windowExports();
    void writerThatCannotStart_data();
    void writerThatCannotStart();
    void stopDuringTheWriteKeepsNoFile();
    void failureOpensNothing_data();
    void failureOpensNothing();

private:
    XlsxReadSheet writeAndRead(const BookExportPage& page);
    void compareFooter(const XlsxReadSheet& sheet, int last);
    TfmJizdy& book() { return ProgramWindow<TfmJizdy>(); }
    QString exportFolder() const { return m_w.exportFolder(); }
    QStringList exportedFiles() const { return QDir(exportFolder()).entryList(QDir::Files); }

    BookWindowWorld m_w;
    int m_empty = 0; // a vehicle without trips or documents
};

void TestBookExcelExport::initTestCase()
{
    QVERIFY(m_w.open());
    m_empty = Fixture::AddVehicle(QStringLiteral("Empty"));
}

void TestBookExcelExport::init()
{
    m_w.start();
    setNow(kNow);
    QVERIFY(Settings::AdresarExport.write(m_w.env->settings(), exportFolder()));
}

void TestBookExcelExport::cleanup()
{
    m_w.stop();
}

void TestBookExcelExport::cleanupTestCase()
{
    m_w.close();
}

XlsxReadSheet TestBookExcelExport::writeAndRead(const BookExportPage& page)
{
    const QString path = m_w.env->dataFolder() + QStringLiteral("book.xlsx");
    BookWorkbook(page, kNow)->save(path);
    const XlsxReadBook read = ReadXlsx(path);
    if (!read.error.isEmpty() || read.sheets.size() != 1)
        qWarning("%s", qPrintable(read.error));
    return read.sheets.value(0);
}

// An empty value two rows below the last row, then "---", the creation line and the home page
// in size 8.
void TestBookExcelExport::compareFooter(const XlsxReadSheet& sheet, int last)
{
    QCOMPARE(sheet.cell(last + 1, 1).type, QStringLiteral("none"));
    QVERIFY(sheet.cell(last + 2, 1).value.toString().isEmpty());
    const QStringList lines{QStringLiteral("---"),
                            Preloz("Other", "CreatedOn") + QStringLiteral(" 12/14/2026 9:05:07 AM ") +
                                Preloz("Other", "WithProg") + QStringLiteral(" Vozlog ") + VersionText(),
                            WebAddresses::HomePage(WebLanguage())};
    for (int k = 0; k < 3; ++k) {
        const XlsxReadCell cell = sheet.cell(last + 3 + k, 1);
        QCOMPARE(cell.type, QStringLiteral("text"));
        QCOMPARE(cell.value.toString(), lines.at(k));
        QCOMPARE(cell.fontSize, 8.0);
    }
    QCOMPARE(sheet.cell(last + 6, 1).type, QStringLiteral("none"));
}

void TestBookExcelExport::titleBlock_data()
{
    QTest::addColumn<BookExportPage>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("sheetName");

    const QList<TJizda> rows{record(QDateTime(QDate(2022, 1, 5), QTime(8, 0)), 1, 2)};
    const QList<TJizda> tree{label(TJizda::Kind::Year, 2022), label(TJizda::Kind::Month, 1), rows.first()};
    const QString forVehicle = dialogs("TripsFor") + QLatin1Char(' ') + kVehicle;
    const QString filtered = QStringLiteral(" / ") + Preloz("Other", "FilteredList");
    const QString sheet = QStringLiteral("Octavia (1AB 2345)");

    QTest::newRow("list, one vehicle")
        << pageOf(RecordKind::Trip, BookPage::List, rows) << forVehicle << sheet;
    BookExportPage filteredList = pageOf(RecordKind::Trip, BookPage::List, rows);
    filteredList.pageFiltered = true;
    filteredList.filter = {QStringLiteral("Period: 1/1/2022 - 1/31/2022"), QStringLiteral("From Brno; ")};
    QTest::newRow("filtered list, one vehicle: brackets kept")
        << filteredList << forVehicle + filtered << sheet;
    BookExportPage allTree = pageOf(RecordKind::Trip, BookPage::Tree, tree);
    allTree.allVehicles = true;
    allTree.vehicle = QStringLiteral("All vehicles");
    QTest::newRow("unfiltered, all vehicles")
        << allTree << dialogs("TripsAllVehicles") << dialogs("TripsAllVehicles");
    // Only the trip book's unfiltered tree of one vehicle shows the plate in parentheses.
    QTest::newRow("tree, one vehicle")
        << pageOf(RecordKind::Trip, BookPage::Tree, tree)
        << dialogs("TripsFor") + QStringLiteral(" Octavia (1AB 2345)") << sheet;
    QTest::newRow("documents tree, one vehicle")
        << pageOf(RecordKind::Document, BookPage::Tree, tree) << forVehicle << sheet;

    BookExportPage filteredTree = pageOf(RecordKind::Trip, BookPage::Tree, tree);
    filteredTree.pageFiltered = true;
    filteredTree.filter = {QStringLiteral("Period: 1/1/2022 - 1/31/2022"), QStringLiteral("Driver  ; ")};
    QTest::newRow("filtered tree") << filteredTree << forVehicle + filtered << sheet;

    BookExportPage all = pageOf(RecordKind::Trip, BookPage::List, rows);
    all.allVehicles = true;
    all.vehicle = QStringLiteral("All vehicles");
    all.pageFiltered = true;
    all.filter = {Preloz("Other", "Period") + QStringLiteral(": ") + Preloz("Other", "Undefined"), QString()};
    QTest::newRow("filtered list, all vehicles, no criteria")
        << all << dialogs("TripsAllVehicles") + filtered << dialogs("TripsAllVehicles");

    BookExportPage awkward = pageOf(RecordKind::Trip, BookPage::List, rows);
    awkward.vehicle = QStringLiteral(":*?/a\\b");
    QTest::newRow("sheet name sanitised")
        << awkward << dialogs("TripsFor") + QStringLiteral(" :*?/a\\b") << QStringLiteral("____a_b");
}

void TestBookExcelExport::titleBlock()
{
    QFETCH(BookExportPage, page);
    const XlsxReadSheet sheet = writeAndRead(page);
    QTEST(sheet.name, "sheetName");
    const XlsxReadCell a1 = sheet.cell(1, 1);
    QTEST(a1.value.toString(), "title");
    QVERIFY(a1.bold);
    QCOMPARE(a1.fontColor, QStringLiteral("FF000000"));
    if (page.pageFiltered) {
        QCOMPARE(sheet.cell(2, 1).value.toString(), page.filter.period);
        QCOMPARE(sheet.cell(3, 1).value.toString(), page.filter.criteria);
        QVERIFY(!sheet.cell(2, 1).bold);
        QCOMPARE(sheet.cell(3, 1).fontColor, QStringLiteral("FF000000"));
    } else {
        QCOMPARE(sheet.cell(2, 1).type, QStringLiteral("none"));
        QCOMPARE(sheet.cell(3, 1).type, QStringLiteral("none"));
    }
    QCOMPARE(sheet.cell(4, 1).type, QStringLiteral("none"));
}

void TestBookExcelExport::tripListCells()
{
    TJizda midnight = record(QDateTime(QDate(2022, 3, 10), QTime(0, 0)), 1090, 1390, QStringLiteral("=1+1"));
    midnight.Ucel = QStringLiteral("0012");
    midnight.Kontakt = QStringLiteral("<script>\"a;b\"\r\n&");
    midnight.Typ = QStringLiteral("BusinessTrip");
    const TJizda later = record(QDateTime(QDate(2022, 3, 5), QTime(8, 30)), 1040, 1090);
    const BookExportPage page = pageOf(RecordKind::Trip, BookPage::List, {midnight, later});
    const XlsxReadSheet sheet = writeAndRead(page);

    // Header: 14 columns, the last with the distance unit.
    for (int c = 1; c <= ColumnCount; ++c) {
        const XlsxReadCell h = sheet.cell(5, c);
        QCOMPARE(h.value.toString(), ColumnCaption(c - 1));
        QVERIFY(h.bold);
        QCOMPARE(h.fill, QStringLiteral("FFFFE4C4"));
        QCOMPARE(h.horizontal, QStringLiteral("left"));
        QCOMPARE(h.vertical, QStringLiteral("center"));
        QCOMPARE(h.bottomBorder, QStringLiteral("thin"));
        QVERIFY(qAbs(sheet.columnWidths.value(c) - 20) < 1);
    }
    QCOMPARE(sheet.cell(5, 15).type, QStringLiteral("none"));
    QVERIFY(sheet.cell(5, 14).value.toString().endsWith(QStringLiteral(" (km)")));
    QCOMPARE(sheet.row(5).height, 30.0);

    // A midnight departure is the date alone; the other times are real date-times.
    const XlsxReadCell a6 = sheet.cell(6, 1);
    QCOMPARE(a6.type, QStringLiteral("date"));
    QCOMPARE(a6.numberFormat, dateTimeCode());
    QCOMPARE(a6.value.toDateTime(), midnight.Odjezd.toDateTime());
    QCOMPARE(sheet.cell(6, 2).value.toDateTime(), midnight.Prijezd.toDateTime());
    QCOMPARE(sheet.cell(7, 1).value.toDateTime(), later.Odjezd.toDateTime());
    QCOMPARE(dateTimeCode(), QStringLiteral("m/d/yyyy h:mm AM/PM"));

    // Texts stay texts as they are.
    const QStringList texts{midnight.Odkud,
                            midnight.Kam,
                            QString(),
                            midnight.Ridic,
                            QString(),
                            midnight.Kontakt,
                            QStringLiteral("0012"),
                            CellText(midnight, ColTripCtg),
                            QStringLiteral("=1+1")};
    for (int c = 3; c <= 11; ++c) {
        const XlsxReadCell cell = sheet.cell(6, c);
        if (texts.at(c - 3).isEmpty())
            continue;
        QCOMPARE(cell.type, QStringLiteral("text"));
        QCOMPARE(cell.value.toString(),
                 QString(texts.at(c - 3)).replace(QStringLiteral("\r"), QStringLiteral("_x000D_")));
        QVERIFY(cell.numberFormat.isEmpty() || cell.numberFormat == QStringLiteral("General"));
    }
    // The odometers and the distance are whole numbers.
    const double numbers[] = {1090, 1390, 300};
    for (int c = 12; c <= 14; ++c) {
        const XlsxReadCell cell = sheet.cell(6, c);
        QCOMPARE(cell.type, QStringLiteral("number"));
        QCOMPARE(cell.value.toDouble(), numbers[c - 12]);
        QCOMPARE(cell.numberFormat, QStringLiteral("#,##0"));
    }
    compareFooter(sheet, 7);
}

void TestBookExcelExport::treeRowsAndOutline_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("trip book") << int(RecordKind::Trip);
    QTest::newRow("documents") << int(RecordKind::Document);
}

// Row 6 empty, each year after one empty row, its months and records without gaps; the trip
// book groups each year from its first month label to its last record and each month over its
// records (the last month of a year also over the empty row), and opens collapsed to the years.
void TestBookExcelExport::treeRowsAndOutline()
{
    QFETCH(int, kind);
    const bool trips = RecordKind(kind) == RecordKind::Trip;
    const XlsxReadSheet sheet = writeAndRead(pageOf(RecordKind(kind), BookPage::Tree, twoYears()));

    QCOMPARE(sheet.cell(6, 1).type, QStringLiteral("none"));
    for (const auto& [row, year] : {std::pair{7, 2022}, std::pair{14, 2021}}) {
        const XlsxReadCell cell = sheet.cell(row, 1);
        QCOMPARE(cell.value.toDouble(), double(year));
        QVERIFY(cell.bold);
        QCOMPARE(cell.fontColor, QStringLiteral("FFFF4500"));
        QCOMPARE(cell.horizontal, QStringLiteral("left"));
    }
    for (const auto& [row, month] : {std::pair{8, 1}, std::pair{11, 3}, std::pair{15, 12}}) {
        const XlsxReadCell cell = sheet.cell(row, 1);
        QCOMPARE(cell.value.toString(), MonthCaption(month));
        QVERIFY(cell.bold);
        QCOMPARE(cell.fontColor, QStringLiteral("FFFFA500"));
    }
    const QList<int> recordRows{9, 10, 12, 16};
    const double starts[] = {2000, 1900, 2100, 1000};
    for (int k = 0; k < 4; ++k)
        QCOMPARE(sheet.cell(recordRows.at(k), 12).value.toDouble(), starts[k]);
    QCOMPARE(sheet.cell(13, 1).type, QStringLiteral("none"));
    QCOMPARE(sheet.cell(9, 1).type, QStringLiteral("date"));
    // The documents' second column is the evidence number.
    const XlsxReadCell b9 = sheet.cell(9, 2);
    QCOMPARE(b9.type, trips ? QStringLiteral("date") : QStringLiteral("number"));
    if (!trips) {
        QCOMPARE(b9.value.toDouble(), 2000.0);
        QCOMPARE(b9.numberFormat, QStringLiteral("0")); // a document number, ungrouped
        QCOMPARE(sheet.cell(5, 1).value.toString(), ColumnCaption(ColDepDate, RecordKind::Document));
    }

    const QMap<int, int> levels{{8, 1}, {9, 2}, {10, 2}, {11, 1}, {12, 2}, {13, 1}, {15, 1}, {16, 2}};
    for (int r = 1; r <= 21; ++r) {
        const XlsxReadRow row = sheet.row(r);
        QCOMPARE(row.outlineLevel, trips ? levels.value(r) : 0);
        QCOMPARE(row.hidden, trips && levels.contains(r));
    }
    if (trips) {
        QVERIFY(sheet.row(14).collapsed);
        QVERIFY(sheet.row(17).collapsed);
    }
    compareFooter(sheet, 16);
}

// The documents' list writes its shown columns in their order, each cell typed by its column:
// never the currency format, and a text of digits stays a text.
void TestBookExcelExport::documentsListTypedByColumn()
{
    TJizda document = record(QDateTime(QDate(2022, 1, 5), QTime(14, 5)), 1000, 2234, QStringLiteral("0012"));
    document.Doklad = 2147483647;
    BookExportPage page = pageOf(RecordKind::Document, BookPage::List, {document});
    page.shownColumns = {ColNote, ColArrDate, ColDepDate, ColDistance, ColFrom};
    const XlsxReadSheet sheet = writeAndRead(page);

    for (int k = 0; k < 5; ++k)
        QCOMPARE(sheet.cell(5, k + 1).value.toString(),
                 ColumnCaption(page.shownColumns.at(k), RecordKind::Document));
    QCOMPARE(sheet.cell(5, 6).type, QStringLiteral("none"));

    QCOMPARE(sheet.cell(6, 1).type, QStringLiteral("text"));
    QCOMPARE(sheet.cell(6, 1).value.toString(), QStringLiteral("0012"));
    QCOMPARE(sheet.cell(6, 2).type, QStringLiteral("number"));
    QCOMPARE(sheet.cell(6, 2).value.toDouble(), 2147483647.0);
    QCOMPARE(sheet.cell(6, 2).numberFormat, QStringLiteral("0")); // a document number, ungrouped
    QCOMPARE(sheet.cell(6, 3).type, QStringLiteral("date"));
    QCOMPARE(sheet.cell(6, 3).value.toDateTime(), document.Odjezd.toDateTime());
    QCOMPARE(sheet.cell(6, 4).value.toDouble(), 1234.0);
    QCOMPARE(sheet.cell(6, 4).numberFormat, QStringLiteral("#,##0"));
    QCOMPARE(sheet.cell(6, 5).value.toString(), QStringLiteral("Brno"));
    compareFooter(sheet, 6);
}

void TestBookExcelExport::emptyTreeHasHeaderAndFooter()
{
    const XlsxReadSheet sheet = writeAndRead(pageOf(RecordKind::Document, BookPage::Tree, {}));
    QCOMPARE(sheet.cell(5, 2).value.toString(), ColumnCaption(ColArrDate, RecordKind::Document));
    QCOMPARE(sheet.cell(6, 1).type, QStringLiteral("none"));
    compareFooter(sheet, 5);
}

void TestBookExcelExport::progressIsCapped_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QStringList>("percents");
    // The list counts its records. The tree is told once before each step of its walk (a year
    // label, a month label and a record; a month label and a record; or a record), at the row the
    // step starts on, counted from row 6 with the empty rows, over the nine nodes: steps at rows
    // 6, 10, 11 and 13.
    QTest::newRow("trip list") << int(RecordKind::Trip) << int(BookPage::List)
                               << QStringList{"16%", "33%", "50%", "66%", "83%", "100%"};
    QTest::newRow("trip tree") << int(RecordKind::Trip) << int(BookPage::Tree)
                               << QStringList{"11%", "55%", "66%", "88%"};
    QTest::newRow("documents tree") << int(RecordKind::Document) << int(BookPage::Tree)
                                    << QStringList{"(11%)", "(55%)", "(66%)", "(88%)"};
}

void TestBookExcelExport::progressIsCapped()
{
    QFETCH(int, kind);
    QFETCH(int, shown);
    QList<TJizda> rows = twoYears();
    if (BookPage(shown) == BookPage::List) {
        rows.removeIf([](const TJizda& r) { return !r.isTrip(); });
        rows += rows.mid(0, 2);
    }
    const LongWorkRecord watch;
    BookWorkbook(pageOf(RecordKind(kind), BookPage(shown), rows), kNow);
    QStringList expected;
    QFETCH(QStringList, percents);
    for (const QString& percent : percents)
        expected << dialogs("ExportingData") + percent;
    QCOMPARE(watch.texts(), expected);
}

// A long page's progress goes through each percentage once, rising, the last 100 (the list all of
// 0 to 100; the tree, whose row count runs past its node count, none after 100).
void TestBookExcelExport::progressRisesOncePerPercent()
{
    const TJizda trip = record(QDateTime(QDate(2022, 1, 5), QTime(8, 0)), 1, 2);
    QList<TJizda> tree;
    for (int year = 2000; year < 2100; ++year)
        tree << label(TJizda::Kind::Year, year) << label(TJizda::Kind::Month, 1) << trip;
    for (const auto& [shown, rows] :
         {std::pair{BookPage::List, QList<TJizda>(1000, trip)}, std::pair{BookPage::Tree, tree}}) {
        const LongWorkRecord watch;
        BookWorkbook(pageOf(RecordKind::Trip, shown, rows), kNow);
        QList<int> percents;
        for (const QString& text : watch.texts())
            percents << text.mid(dialogs("ExportingData").size()).chopped(1).toInt();
        QVERIFY(!percents.isEmpty());
        QCOMPARE(percents.last(), 100);
        for (int k = 1; k < int(percents.size()); ++k)
            QVERIFY2(percents.at(k) > percents.at(k - 1), qPrintable(QString::number(k)));
        if (shown == BookPage::List)
            QCOMPARE(percents.size(), 101);
    }
}

// Through the pop-up's item: the page on top of the trip book laid out as long work into the export
// folder, opened; an empty page on top does nothing.
void TestBookExcelExport::tripBookCommand()
{
    book().showBook();
    auto* pages = book().findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    pages->setCurrentIndex(1);
    QAction* excel = book().exportMenu()->findChild<QAction*>(QStringLiteral("Excel1"));
    {
        const LongWorkRecord watch;
        excel->trigger();
        // Laid out as long work, its progress the Part's texts, up to 100.
        QVERIFY(!watch.texts().isEmpty());
        QCOMPARE(watch.texts().last(), dialogs("ExportingData") + QStringLiteral("100%"));
    }

    const QString name = dialogs("TripsFor") + QStringLiteral(" A (14-12-2026 09-05-07).xlsx");
    QCOMPARE(exportedFiles(), QStringList{name});
    QCOMPARE(m_w.desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(exportFolder() + name)});
    QVERIFY2(m_w.dialogs->shown.isEmpty(), qPrintable(m_w.dialogs->texts().join('\n')));
    const XlsxReadSheet sheet = ReadXlsx(exportFolder() + name).sheets.value(0);
    QCOMPARE(sheet.name, QStringLiteral("A"));
    QCOMPARE(sheet.cell(7, 1).value.toDouble(), 2022.0);
    QVERIFY(sheet.row(8).hidden);

    // A search that finds nothing leaves the list on top empty.
    QFile::remove(exportFolder() + name);
    pages->setCurrentIndex(0);
    book().findChild<QLineEdit*>(QStringLiteral("ledHledat"))->setText(QStringLiteral("nowhere at all"));
    book().btHledatClick();
    QVERIFY(book().pageOnTopEmpty());
    excel->trigger();
    QCOMPARE(exportedFiles(), QStringList());
    QCOMPARE(m_w.desktop->openedUrls.size(), 1);
    QVERIFY(m_w.dialogs->shown.isEmpty());
}

void TestBookExcelExport::documentsCommand()
{
    auto* documents = new TfmDokladyJizdy;
    ProgramWindowSlot<TfmDokladyJizdy>() = documents;
    documents->FormShow();
    documents->exportMenu()->findChild<QAction*>(QStringLiteral("Excel1"))->trigger();
    QCOMPARE(exportedFiles().size(), 1);
    QCOMPARE(m_w.desktop->openedUrls.size(), 1);
    QVERIFY2(m_w.dialogs->shown.isEmpty(), qPrintable(m_w.dialogs->texts().join('\n')));
    const XlsxReadSheet sheet = ReadXlsx(exportFolder() + exportedFiles().first()).sheets.value(0);
    QCOMPARE(sheet.cell(1, 1).value.toString(), dialogs("TripsFor") + QStringLiteral(" A"));
    QCOMPARE(sheet.cell(5, 1).value.toString(),
             ColumnCaption(documents->exportPage().value().shownColumns.first(), RecordKind::Document));
    const int last = 5 + documents->exportPage().value().recordCount();
    QCOMPARE(sheet.cell(last + 3, 1).value.toString(), QStringLiteral("---"));
}

// The windows' commands by object name: the page on top (its filter read from the window's own
// filter dialog as the user left it) into the export folder under the title's name, opened.
void TestBookExcelExport::windowExports_data()
{
    QTest::addColumn<bool>("documents");
    QTest::addColumn<QString>("vehicle");   // "A", "all" or "empty"
    QTest::addColumn<QString>("before");    // "", "filter", "search" or "empty the other page"
    QTest::addColumn<int>("beforeOn");      // the page that is on top for `before`
    QTest::addColumn<int>("page");          // the page on top at the export
    QTest::addColumn<QString>("title");     // the file's and A1's title; empty: no file
    QTest::addColumn<bool>("filtered");     // A1 with " / FilteredList", A2 and A3 written
    QTest::addColumn<bool>("filterPeriod"); // A2 and A3 those of the filter dialog's filter
    QTest::addColumn<int>("dashes");        // the row of "---"; 0: after the page's list rows

    const int list = int(BookPage::List);
    const int tree = int(BookPage::Tree);
    const QString forA = dialogs("TripsFor") + QStringLiteral(" A");
    const QString all = dialogs("TripsAllVehicles");
    for (const bool documents : {false, true}) {
        const char* w = documents ? "documents" : "trip book";
        QTest::addRow("%s: filtered list", w) << documents << "A"
                                              << "filter" << list << list << forA << true << true << 0;
        QTest::addRow("%s: all vehicles", w) << documents << "all"
                                             << "" << list << list << all << false << false << 0;
    }
    QTest::newRow("trip book: only the tree filtered, list on top")
        << false << "A"
        << "filter" << tree << list << forA << false << false << 0;
    QTest::newRow("trip book: only the tree filtered, tree on top")
        << false << "A"
        << "filter" << tree << tree << forA << true << true << -1;
    // A search empties the filter dialog's controls, also those the tree's filter had set: A2 and
    // A3 read them as they are then.
    QTest::newRow("trip book: a search") << false << "A"
                                         << "search" << list << list << forA << true << false << 0;
    QTest::newRow("trip book: a search after the tree's filter")
        << false << "A"
        << "filter+search" << tree << list << forA << true << false << 0;
    QTest::newRow("trip book: an empty tree on top, the list full")
        << false << "A"
        << "empty the other page" << list << tree << "" << false << false << 0;
    QTest::newRow("documents: both pages empty") << true << "empty"
                                                 << "" << list << list << "" << false << false << 0;
    // Rows 7 to 10: the empty value, "---", the creation line and the home page.
    QTest::newRow("documents: an empty tree on top, the list full")
        << true << "A"
        << "empty the other page" << list << tree << forA << false << false << 8;
}

void TestBookExcelExport::windowExports()
{
    QFETCH(bool, documents);
    QFETCH(QString, vehicle);
    QFETCH(QString, before);
    QFETCH(int, beforeOn);
    QFETCH(int, page);
    QFETCH(QString, title);
    QFETCH(bool, filtered);
    QFETCH(bool, filterPeriod);
    QFETCH(int, dashes);

    if (vehicle == QLatin1String("empty")) {
        m_w.main->vehicleId = m_empty;
        m_w.main->vehicleText = QStringLiteral("Empty");
    }
    QWidget* window = BookWindowSteps::OpenWindow(documents);
    auto* trips = qobject_cast<TfmJizdy*>(window);
    auto* docs = qobject_cast<TfmDokladyJizdy*>(window);
    auto* pages = in<QTabWidget>(window, "PageControl1");
    if (vehicle == QLatin1String("all"))
        in<QComboBox>(window, "cboAuto")->setCurrentIndex(0);
    pages->setCurrentIndex(beforeOn);
    const QDate from(2021, 1, 1);
    const QDate to(2021, 12, 31);
    const QString place = documents ? QStringLiteral("Jihlava") : QStringLiteral("Brno");
    if (before.startsWith(QLatin1String("filter"))) {
        BookWindowSteps::AnswerFilter(*m_w.dialogs, from, to, place);
        trips ? trips->btFiltrClick() : docs->btFiltrClick();
    }
    if (before.endsWith(QLatin1String("search"))) {
        pages->setCurrentIndex(page);
        in<QLineEdit>(window, "ledHledat")->setText(QStringLiteral("Ostrava"));
        trips->btHledatClick();
    }
    if (before == QLatin1String("empty the other page")) {
        // The records move away while the tree is read; the list read before keeps them.
        const char* table = documents ? "doklady_jizdy" : "jizdy";
        const auto move = [table](int from, int to) {
            Exec(Database::main(),
                 QStringLiteral("UPDATE %1 SET aid = ? WHERE aid = ?").arg(QLatin1String(table)), {to, from});
        };
        move(m_w.f.a, m_empty);
        pages->setCurrentIndex(page);
        move(m_empty, m_w.f.a);
    }
    pages->setCurrentIndex(page);
    m_w.dialogs->shown.clear();
    const LongWorkRecord watch;
    in<QMenu>(window, "PopupMenu2")->findChild<QAction*>(QStringLiteral("Excel1"))->trigger();
    QVERIFY2(m_w.dialogs->shown.isEmpty(), qPrintable(m_w.dialogs->texts().join('\n')));
    if (title.isEmpty()) {
        QCOMPARE(exportedFiles(), QStringList());
        QCOMPARE(m_w.desktop->openedUrls, QList<QUrl>());
        QCOMPARE(watch.texts(), QStringList()); // no long work either
        return;
    }
    // The progress tells the percentage of the rows laid out, the documents' in parentheses.
    for (const QString& text : watch.texts()) {
        QVERIFY2(text.startsWith(dialogs("ExportingData")), qPrintable(text));
        const QString percent = text.mid(dialogs("ExportingData").size());
        if (!percent.isEmpty())
            QVERIFY2(documents ? percent.startsWith('(') && percent.endsWith(QStringLiteral("%)"))
                               : !percent.startsWith('(') && percent.endsWith('%'),
                     qPrintable(text));
    }

    const QString name = title + QStringLiteral(" (14-12-2026 09-05-07).xlsx");
    QCOMPARE(exportedFiles(), QStringList{name});
    QCOMPARE(m_w.desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(exportFolder() + name)});
    const XlsxReadSheet sheet = ReadXlsx(exportFolder() + name).sheets.value(0);
    QCOMPARE(sheet.name, vehicle == QLatin1String("all") ? title : QStringLiteral("A"));
    QCOMPARE(sheet.cell(1, 1).value.toString(),
             filtered ? title + QStringLiteral(" / ") + Preloz("Other", "FilteredList") : title);
    if (filtered) {
        const QString period = Preloz("Other", "Period") + QStringLiteral(": ") +
                               (filterPeriod ? DateFormat::FormatShortDate(from) + QStringLiteral(" - ") +
                                                   DateFormat::FormatShortDate(to)
                                             : Preloz("Other", "Undefined"));
        QCOMPARE(sheet.cell(2, 1).value.toString(), period);
        QCOMPARE(sheet.cell(3, 1).value.toString(),
                 filterPeriod ? dialogs("dlgRBEFrom") + QLatin1Char(' ') + place + QStringLiteral("; ")
                              : QString());
    } else {
        QCOMPARE(sheet.cell(2, 1).type, QStringLiteral("none"));
        QCOMPARE(sheet.cell(3, 1).type, QStringLiteral("none"));
    }
    if (dashes == 0) {
        const std::optional<BookExportPage> shown = trips ? trips->exportPage() : docs->exportPage();
        QVERIFY(shown && shown->recordCount() > 0);
        dashes = 5 + int(shown->recordCount()) + 3;
    }
    if (dashes > 0) {
        QCOMPARE(sheet.cell(dashes - 1, 1).value.toString(), QString());
        QCOMPARE(sheet.cell(dashes, 1).value.toString(), QStringLiteral("---"));
        QVERIFY(sheet.cell(dashes + 1, 1).value.toString().startsWith(Preloz("Other", "CreatedOn")));
        QCOMPARE(sheet.cell(dashes + 3, 1).type, QStringLiteral("none"));
    }
}

void TestBookExcelExport::writerThatCannotStart_data()
{
    QTest::addColumn<bool>("documents");
    QTest::newRow("trip book") << false;
    QTest::newRow("documents") << true;
}

// Without a private temporary folder the workbook writer cannot start: "CantStartExcel" with its
// reason before anything is read or shown, no file, nothing opened.
void TestBookExcelExport::writerThatCannotStart()
{
    QFETCH(bool, documents);
    QWidget* window = BookWindowSteps::OpenWindow(documents);
    UnusableTempFolder unusable;
    QVERIFY(unusable.ready());
    in<QMenu>(window, "PopupMenu2")->findChild<QAction*>(QStringLiteral("Excel1"))->trigger();
    QCOMPARE(m_w.dialogs->shown.size(), 1);
    const QString text = m_w.dialogs->shown.first().text;
    QVERIFY2(text.startsWith(dialogs("CantStartExcel")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("no private temporary folder")), qPrintable(text));
    QCOMPARE(exportedFiles(), QStringList());
    QCOMPARE(m_w.desktop->openedUrls, QList<QUrl>());

    const LongWorkRecord watch;
    bool read = false;
    const QString written = ExportBookExcel(window, [&] {
        read = true;
        return std::optional<BookExportPage>(pageOf(RecordKind::Trip, BookPage::List, {}));
    });
    QVERIFY(written.isEmpty());
    QVERIFY(!read);
    QCOMPARE(watch.texts(), QStringList()); // no long work began
}

// A stop asked for at the work's last step, once the workbook is written, keeps no file and opens
// nothing: the file is put in place only after that step.
void TestBookExcelExport::stopDuringTheWriteKeepsNoFile()
{
    const TJizda trip = record(QDateTime(QDate(2022, 1, 5), QTime(8, 0)), 1, 2);
    const auto page = [&] {
        return std::optional<BookExportPage>(pageOf(RecordKind::Trip, BookPage::List, {trip, trip}));
    };
    int steps = 0;
    {
        const LongWorkRecord whole;
        QVERIFY(!ExportBookExcel(&book(), page).isEmpty());
        steps = whole.steps();
    }
    QVERIFY(steps > 1);
    QDir(exportFolder()).removeRecursively();
    m_w.desktop->openedUrls.clear();

    int step = 0;
    const LongWorkRecord stopAtLast([&] {
        if (++step == steps)
            LongOperation::requestStop();
    });
    const QString written = ExportBookExcel(&book(), page);
    QCOMPARE(step, steps);
    QVERIFY(written.isEmpty());
    QCOMPARE(QDir(exportFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(m_w.desktop->openedUrls, QList<QUrl>());
    QVERIFY(m_w.dialogs->shown.isEmpty());
}

// An export folder that is a file: the message with its reason, no file, nothing opened.
void TestBookExcelExport::failureOpensNothing_data()
{
    writerThatCannotStart_data();
}

void TestBookExcelExport::failureOpensNothing()
{
    QFETCH(bool, documents);
    QFile blocker(m_w.env->dataFolder() + QStringLiteral("export"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(
        Settings::AdresarExport.write(m_w.env->settings(), m_w.env->dataFolder() + QStringLiteral("export")));
    QWidget* window = BookWindowSteps::OpenWindow(documents);
    in<QMenu>(window, "PopupMenu2")->findChild<QAction*>(QStringLiteral("Excel1"))->trigger();
    QCOMPARE(m_w.dialogs->shown.size(), 1);
    const QString text = m_w.dialogs->shown.at(0).text;
    QVERIFY2(text.startsWith(dialogs("CantCreateFile")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Reason")), qPrintable(text));
    QVERIFY(m_w.desktop->openedUrls.isEmpty());
    QVERIFY(QFileInfo(blocker.fileName()).isFile());
}

QTEST_MAIN(TestBookExcelExport)
#include "test_book_excel_export.moc"
