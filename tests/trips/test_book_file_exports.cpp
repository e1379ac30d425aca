// The CSV and HTML files of both books: pages built by hand written and read back (the CSV by
// Python's csv module, the HTML by the html.parser checker, one page byte for byte), and both
// windows' CSV and HTML commands offscreen on a real database, their start conditions, names,
// messages and failures.
#include <memory>

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeType>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include "../output/CsvTools.h"
#include "BookWindowSteps.h"
#include "BookWindowWorld.h"
#include "HtmlChecker.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "core/DateFormat.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "gui/FileTypeNames.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "output/ExportFiles.h"
#include "output/TextExport.h"
#include "trips/BookFileExports.h"
#include "trips/TfmDokladyJizdy.h"
#include "trips/TfmFiltrJizdy.h"
#include "trips/TfmJizdy.h"
#include "trips/TripBookModels.h"

using namespace Trips;

namespace
{

const QDateTime kNow(QDate(2026, 12, 14), QTime(9, 5, 7));
const QString kEmptiedList = QStringLiteral("(emptied list)");
const QString kStamp = QStringLiteral(" (14-12-2026 09-05-07).");
// A note that a reader, a browser or a spreadsheet could take for something else.
const QString kBadNote = QStringLiteral("a\"b;c<d&e <script>x</script> =1+1\nsecond line");

TJizda record(int id, const QDateTime& departure, const QDateTime& arrival, int start, int end)
{
    TJizda r;
    r.Index = id;
    r.Odjezd = departure;
    r.Prijezd = arrival;
    r.TachoStart = start;
    r.TachoCil = end;
    r.Odkud = QStringLiteral("Praha");
    r.Kam = QStringLiteral("Brno");
    r.Ridic = QStringLiteral("Jan Novák");
    r.Kontakt = QStringLiteral(" ");
    r.Vozidlo = QStringLiteral("Octavia");
    r.Ucel = QStringLiteral("Jednání");
    r.Typ = QStringLiteral("Business");
    return r;
}

TJizda yearRow(int year)
{
    TJizda r;
    r.kind = TJizda::Kind::Year;
    r.Rok = year;
    return r;
}

TJizda monthRow(int year, int month)
{
    TJizda r = yearRow(year);
    r.kind = TJizda::Kind::Month;
    r.Mesic = month;
    return r;
}

// Three records of 2022: t2 at 5 Mar 8:00, one at midnight of 7 Feb with the bad note, one with a
// large evidence number and odometers. A tree page puts a year row and month rows around them:
// March with t2 alone, so that February's second record is shaded only when the count restarts.
BookExportPage handPage(RecordKind kind, BookPage pageKind)
{
    BookExportPage page;
    page.kind = kind;
    page.page = pageKind;
    page.vehicle = QStringLiteral("Octavia");
    TJizda t2 = record(2, QDateTime(QDate(2022, 3, 5), QTime(8, 0)),
                       QDateTime(QDate(2022, 3, 5), QTime(9, 30)), 1040, 1090);
    t2.Doklad = 12;
    TJizda midnight = record(3, QDateTime(QDate(2022, 2, 7), QTime(0, 0)),
                             QDateTime(QDate(2022, 2, 8), QTime(1, 0)), 1090, 1100);
    midnight.Poznamka = kBadNote;
    midnight.Doklad = 7;
    TJizda large = record(4, QDateTime(QDate(2022, 2, 1), QTime(23, 59, 59)), QDateTime(), 1234567, 2345678);
    large.Doklad = 2147483647;
    if (pageKind == BookPage::List)
        page.rows = {t2, midnight, large};
    else
        page.rows = {yearRow(2022), monthRow(2022, 3), t2, monthRow(2022, 2), midnight, large};
    page.shownColumns = {ColNote, ColDepDate, ColArrDate, ColFrom, ColOdoEnd};
    return page;
}

BookHtmlLook handLook(bool shadeTrips)
{
    return BookHtmlLook{shadeTrips, QStringLiteral("#FF4500"), QStringLiteral("#FFA500"), kNow};
}

QString other(const char* key)
{
    return Preloz(QStringLiteral("Other"), QString::fromLatin1(key));
}

QString dialogs(const char* key)
{
    return Preloz(QStringLiteral("Dialogs"), QString::fromLatin1(key));
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList fourteenCaptions(RecordKind kind)
{
    QStringList captions;
    for (int column = 0; column < ColumnCount; ++column)
        captions << ColumnCaption(column, kind);
    return captions;
}

template <class T> T* in(QObject* w, const char* name)
{
    return w->findChild<T*>(QLatin1String(name));
}

// Each table row of a checked HTML file in short: "H<n>" a header of n cells, "Y <colour>
// <text>" or "M …" a coloured row across 14 columns (Y for a number), "T<n>" a record of n cells
// and "S<n>" a shaded one.
QStringList htmlShape(const HtmlDocument& doc)
{
    QStringList out;
    for (const HtmlRow& row : doc.rows) {
        const QString n = QString::number(row.cells.size());
        if (!row.cells.isEmpty() && row.cells.first().tag == QLatin1String("th")) {
            out << QStringLiteral("H") + n;
            continue;
        }
        const QString style = row.attributes.value(QStringLiteral("style"));
        if (row.cells.size() == 1 && row.cells.first().attributes.value(QStringLiteral("colspan")) == "14") {
            bool number = false;
            row.cells.first().text.toInt(&number);
            const QString colour = style.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(' '), 1);
            const bool white = style.endsWith(QLatin1String("color: white"));
            out << QStringLiteral("%1 %2 %3%4")
                       .arg(number ? "Y" : "M", colour, row.cells.first().text, white ? "" : " (not white)");
            continue;
        }
        if (style == QLatin1String("background-color: #f5f5f5"))
            out << QStringLiteral("S") + n;
        else
            out << (style.isEmpty() ? QStringLiteral("T") + n : QStringLiteral("?") + style);
    }
    return out;
}

// Both windows, each with both formats.
void addWindowsAndFormats()
{
    QTest::addColumn<bool>("documents");
    QTest::addColumn<bool>("html");
    for (const bool documents : {false, true})
        for (const bool html : {false, true})
            QTest::addRow("%s %s", documents ? "documents" : "trip book", html ? "html" : "csv")
                << documents << html;
}

} // namespace

class TestBookFileExports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void fieldTexts_data();
    void fieldTexts();
    void csvReadsBack_data();
    void csvReadsBack();
    void htmlRowsAndShading_data();
    void htmlRowsAndShading();
    void htmlFileWhole();
    void refusingDeviceIsAnError();
    void lookFollowsTheSettings();

    void windowExports_data();
    void windowExports();
    void exportThatDoesNotOpenIsExplained();
    void filteredHeadingInTheFile_data();
    void filteredHeadingInTheFile();
    void nothingOnEmptyPages_data();
    void nothingOnEmptyPages();
    void failureShowsItsMessage_data();
    void failureShowsItsMessage();

private:
    TfmJizdy& book() { return ProgramWindow<TfmJizdy>(); }
    // The documents window or the trip book, shown for the main window's vehicle.
    QWidget* openWindow(bool documents);
    QString exportFolder() const { return m_w.exportFolder(); }
    QStringList exportFiles() const
    {
        return QDir(exportFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    BookWindowWorld m_w;
    int m_octavia = 0; // "Octavia [1AB 2345]": one trip at midnight with the bad note
    int m_empty = 0;   // a vehicle without trips or documents
};

void TestBookFileExports::initTestCase()
{
    QVERIFY(m_w.open());
    m_octavia = Fixture::AddVehicle(QStringLiteral("Octavia [1AB 2345]"));
    Fixture::Trip t{QDateTime(QDate(2022, 3, 7), QTime(0, 0)),
                    1090,
                    1100,
                    QDateTime(QDate(2022, 3, 7), QTime(1, 0)),
                    QStringLiteral("Praha"),
                    QStringLiteral("Brno")};
    t.note = kBadNote;
    Fixture::AddTrip(m_octavia, t);
    m_empty = Fixture::AddVehicle(QStringLiteral("Empty"));
}

void TestBookFileExports::init()
{
    m_w.start();
    setNow(kNow);
}

void TestBookFileExports::cleanup()
{
    m_w.stop();
    QVERIFY(Settings::BarevneRadky.write(false));
    QDir(exportFolder()).removeRecursively();
}

void TestBookFileExports::cleanupTestCase()
{
    m_w.close();
}

QWidget* TestBookFileExports::openWindow(bool documents)
{
    return BookWindowSteps::OpenWindow(documents);
}

// The values of the fourteen columns: dates alone in the trip book, a document's issue time with
// the time left out at midnight, its number without grouping, the numbers with it.
void TestBookFileExports::fieldTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("row");           // of the list page
    QTest::addColumn<QStringList>("first"); // the first two and the last three values
    const QString mar5 = DateFormat::FormatShortDate(QDate(2022, 3, 5));
    const QString feb7 = DateFormat::FormatShortDate(QDate(2022, 2, 7));
    const QString feb8 = DateFormat::FormatShortDate(QDate(2022, 2, 8));
    const QString feb1 = DateFormat::FormatShortDate(QDate(2022, 2, 1));
    const int trip = int(RecordKind::Trip);
    const int document = int(RecordKind::Document);
    QTest::newRow("trip: dates without times")
        << trip << 0 << QStringList{mar5, mar5, "1,040", "1,090", "50"};
    QTest::newRow("trip at midnight") << trip << 1 << QStringList{feb7, feb8, "1,090", "1,100", "10"};
    QTest::newRow("trip without arrival, large odometers")
        << trip << 2 << QStringList{feb1, "", "1,234,567", "2,345,678", "1,111,111"};
    QTest::newRow("document: issue time")
        << document << 0
        << QStringList{DateFormat::FormatDateTime(QDateTime(QDate(2022, 3, 5), QTime(8, 0))), "12", "1,040",
                       "1,090", "50"};
    QTest::newRow("document at midnight: the date alone")
        << document << 1 << QStringList{feb7, "7", "1,090", "1,100", "10"};
    QTest::newRow("document: the largest number plain")
        << document << 2
        << QStringList{DateFormat::FormatDateTime(QDateTime(QDate(2022, 2, 1), QTime(23, 59, 59))),
                       "2147483647", "1,234,567", "2,345,678", "1,111,111"};
}

void TestBookFileExports::fieldTexts()
{
    QFETCH(int, kind);
    QFETCH(int, row);
    QFETCH(QStringList, first);
    const RecordKind k = RecordKind(kind);
    const TJizda& r = handPage(k, BookPage::List).rows.at(row);
    QCOMPARE((QStringList{BookFieldText(r, ColDepDate, k), BookFieldText(r, ColArrDate, k),
                          BookFieldText(r, ColOdoStart, k), BookFieldText(r, ColOdoEnd, k),
                          BookFieldText(r, ColDistance, k)}),
             first);
    QCOMPARE(BookFieldText(r, ColNote, k), r.Poznamka);
    QCOMPARE(BookFieldText(r, ColTripCtg, k), QStringLiteral("Business"));
    QCOMPARE(BookFieldText(yearRow(2022), ColDepDate, k), QString());
}

// Read back by Python's csv module: the captions and one line per record (no year or month
// lines), the bad note whole in one field; every line but the documents' list ends with ";".
void TestBookFileExports::csvReadsBack_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("page");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("trip book list") << int(RecordKind::Trip) << int(BookPage::List) << QByteArray("\";\r\n");
    QTest::newRow("trip book tree") << int(RecordKind::Trip) << int(BookPage::Tree) << QByteArray("\";\r\n");
    QTest::newRow("documents tree") << int(RecordKind::Document) << int(BookPage::Tree)
                                    << QByteArray("\";\r\n");
    QTest::newRow("documents list as shown")
        << int(RecordKind::Document) << int(BookPage::List) << QByteArray("\"\r\n");
}

void TestBookFileExports::csvReadsBack()
{
    QFETCH(int, kind);
    QFETCH(int, page);
    QFETCH(QByteArray, lineEnd);
    const RecordKind k = RecordKind(kind);
    const BookExportPage p = handPage(k, BookPage(page));
    const bool shown = k == RecordKind::Document && BookPage(page) == BookPage::List;
    const QString path = m_w.env->dataFolder() + QStringLiteral("book.csv");
    SaveFileWhole(path, [&](QIODevice& device) { WriteBookCsv(p, device); });

    QList<QStringList> expected;
    if (shown) {
        // Note, issue time, number and odometer as the list shows them; the trailing field is
        // the origin.
        expected << QStringList{ColumnCaption(ColNote, k), ColumnCaption(ColDepDate, k),
                                ColumnCaption(ColArrDate, k), ColumnCaption(ColFrom, k),
                                ColumnCaption(ColOdoEnd, k)};
        for (const TJizda& r : p.rows)
            expected << QStringList{r.Poznamka, BookFieldText(r, ColDepDate, k), QString::number(r.Doklad),
                                    r.Odkud, BookFieldText(r, ColOdoEnd, k)};
        QCOMPARE(expected.last().at(2), QStringLiteral("2147483647")); // a number, not a quantity: ungrouped
    } else {
        expected << fourteenCaptions(k);
        for (const TJizda& r : p.rows) {
            if (!r.isTrip())
                continue;
            QStringList fields;
            for (int column = 0; column < ColumnCount; ++column)
                fields << BookFieldText(r, column, k);
            expected << fields + QStringList{QString()}; // the ";" after the last field
        }
        expected.first() << QString();
        QCOMPARE(expected.at(1).at(ColVehicle), QStringLiteral("Octavia"));
        QCOMPARE(expected.first().at(ColDistance), other("ColDistance") + QStringLiteral(" (km)"));
    }
    QCOMPARE(expected.size(), 4);
    QVERIFY(expected.at(2).contains(kBadNote));

    QString error;
    const QList<QStringList> read = CsvTools::readWithPython(path, &error);
    QCOMPARE(error, QString());
    QCOMPARE(read, expected);

    const QByteArray bytes = contents(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF\""));
    QVERIFY(bytes.endsWith(lineEnd));
    QVERIFY(bytes.contains("\"a\"\"b;c<d&e <script>x</script> =1+1\nsecond line\""));
    // Four lines of CR LF; the note's own line break stays a bare line feed in its field.
    QCOMPARE(bytes.count("\r\n"), 4);
    QCOMPARE(bytes.count(lineEnd), 4);
}

// Read back by the html.parser checker: a header row, a tree's year and month rows across the
// table in the settings' colours, records shaded at odd counts (restarting after each year or
// month row) where shading applies, "Items" counting records only, texts unchanged.
void TestBookFileExports::htmlRowsAndShading_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("shadeTrips");
    QTest::addColumn<QStringList>("shape");
    QTest::addColumn<QByteArray>("tableStart");

    const QByteArray frames =
        R"( border="1" frames="void" rules="cols" style="border-collapse: collapse; border-color: gray">)";
    const QByteArray tripTable = R"(<table width="100%")" + frames;
    const QByteArray documentTree = R"(<table width="1500")" + frames;
    const QByteArray documentList =
        R"(<table width="1500" border="1" cellpadding="3" cellspacing="0" style="border-collapse: collapse; border-color: gray">)";
    const QString march = QStringLiteral("M #FFA500 March");
    const QString february = QStringLiteral("M #FFA500 February");
    const QString year = QStringLiteral("Y #FF4500 2022");
    const int trip = int(RecordKind::Trip);
    const int document = int(RecordKind::Document);
    const int list = int(BookPage::List);
    const int tree = int(BookPage::Tree);

    QTest::newRow("trip list, no shading")
        << trip << list << false << QStringList{"H14", "T14", "T14", "T14"} << tripTable;
    QTest::newRow("trip list, shaded")
        << trip << list << true << QStringList{"H14", "T14", "S14", "T14"} << tripTable;
    QTest::newRow("trip tree, no shading")
        << trip << tree << false << QStringList{"H14", year, march, "T14", february, "T14", "T14"}
        << tripTable;
    QTest::newRow("trip tree, shaded, counted anew under each month")
        << trip << tree << true << QStringList{"H14", year, march, "T14", february, "T14", "S14"}
        << tripTable;
    QTest::newRow("documents tree, shaded whatever the setting")
        << document << tree << false << QStringList{"H14", year, march, "T14", february, "T14", "S14"}
        << documentTree;
    QTest::newRow("documents list as shown, shaded")
        << document << list << false << QStringList{"H5", "T5", "S5", "T5"} << documentList;
}

void TestBookFileExports::htmlRowsAndShading()
{
    QFETCH(int, kind);
    QFETCH(int, page);
    QFETCH(bool, shadeTrips);
    QFETCH(QStringList, shape);
    QFETCH(QByteArray, tableStart);
    const RecordKind k = RecordKind(kind);
    const BookExportPage p = handPage(k, BookPage(page));
    const QString path = m_w.env->dataFolder() + QStringLiteral("book.htm");
    SaveFileWhole(path, [&](QIODevice& device) { WriteBookHtml(p, handLook(shadeTrips), device); });

    const HtmlDocument doc = CheckHtml(path);
    QCOMPARE(doc.error, QString());
    QCOMPARE(doc.title, dialogs("TripsFor") + QStringLiteral(" Octavia"));
    QCOMPARE(htmlShape(doc), shape);

    const bool shown = k == RecordKind::Document && BookPage(page) == BookPage::List;
    const QStringList captions = shown ? QStringList{ColumnCaption(ColNote, k), ColumnCaption(ColDepDate, k),
                                                     ColumnCaption(ColArrDate, k), ColumnCaption(ColFrom, k),
                                                     ColumnCaption(ColOdoEnd, k)}
                                       : fourteenCaptions(k);
    QCOMPARE(doc.rows.first().texts(), captions);
    // The record with the bad note: the note reaches the reader as it is.
    // Every page row is one table row, after the header.
    qsizetype at = 0;
    while (p.rows.at(at).Poznamka != kBadNote)
        ++at;
    const HtmlRow& bad = doc.rows.at(at + 1);
    QCOMPARE(bad.cells.at(shown ? 0 : int(ColNote)).text, kBadNote);
    QStringList values;
    for (int column : shown ? p.shownColumns : QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
        values << (shown ? CellText(p.rows.at(at), column, k) : BookFieldText(p.rows.at(at), column, k));
    QCOMPARE(bad.texts(), values);

    const QByteArray bytes = contents(path);
    QVERIFY(bytes.contains("\r\n\t" + tableStart + "\r\n"));
    QVERIFY(bytes.contains("\r\n\tItems: <strong>3</strong>\r\n"));
    QVERIFY(bytes.contains("charset=utf-8"));
    QVERIFY(bytes.contains("a&quot;b;c&lt;d&amp;e &lt;script&gt;x&lt;/script&gt; =1+1"));
    QVERIFY(!bytes.contains("<script>"));
}

// One filtered trip tree whole, line by line with its tabs: the head, the three heading lines with
// the filter's description, the table, the count and the footer with the plain home page; the
// documents end with the secure home page shown as the host.
void TestBookFileExports::htmlFileWhole()
{
    BookExportPage p = handPage(RecordKind::Trip, BookPage::Tree);
    p.rows = {yearRow(2022), monthRow(2022, 3), p.rows.at(2)};
    p.vehicle = QStringLiteral("A <&> [B]");
    p.pageFiltered = true;
    FilterControls controls;
    controls.filter.odkud = QStringLiteral("<Brno>");
    p.filter = DescribeFilter(controls);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    WriteBookHtml(p, handLook(true), buffer);

    const QString version = ProgramNameAndVersion();
    const QString created = CreatedWithText(kNow);
    const QString date = DateFormat::FormatShortDate(QDate(2022, 3, 5));
    const QString expected =
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
                       "<html>\r\n"
                       "\t<head>\r\n"
                       "\t\t<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">\r\n"
                       "\t\t<meta http-equiv=\"author\" content=\"%1\">\r\n"
                       "\t\t<title>Trips for A &lt;&amp;&gt; [B]</title>\r\n"
                       "\t</head>\r\n"
                       "<body>\r\n"
                       "<h1>Trips for A &lt;&amp;&gt; [B] / filtered list</h1><br />\r\n"
                       "Period: undefined<br />\r\n"
                       "%2 &lt;Brno&gt;; <br /><br />\r\n"
                       "\t<table width=\"100%\" border=\"1\" frames=\"void\" rules=\"cols\" "
                       "style=\"border-collapse: collapse; border-color: gray\">\r\n"
                       "\t\t<tr>")
            .arg(version, dialogs("dlgRBEFrom"));
    QString header;
    for (int column = 0; column < ColumnCount; ++column)
        header += QStringLiteral("<th>") + ColumnCaption(column) + QStringLiteral("</th>");
    const QString rest =
        QStringLiteral(
            "</tr>\r\n"
            "\t\t<tr style=\"background-color: #FF4500; color: white\"><td colspan=\"14\">2022</td></tr>\r\n"
            "\t\t<tr style=\"background-color: #FFA500; color: white\"><td colspan=\"14\">March</td></tr>\r\n"
            "\t\t<tr><td>%1</td><td>%1</td><td>Praha</td><td>Brno</td><td></td><td>Jan Novák</td>"
            "<td>Octavia</td><td> </td><td>Jednání</td><td>Business</td><td></td><td>1,040</td>"
            "<td>1,090</td><td>50</td></tr>\r\n"
            "\t</table><br /><br />\r\n"
            "\tItems: <strong>1</strong>\r\n"
            "\t<br /><br />\r\n"
            "<hr><font size=\"-1\" face=\"Arial\">%2 <strong>%3</strong><br />\r\n"
            "<a href=\"http://www.vozlog.org/vozlog-en/\">http://www.vozlog.org/vozlog-en/</a></font>\r\n"
            "</body>\r\n"
            "</html>\r\n")
            .arg(date, created, version);
    QCOMPARE(QString::fromUtf8(bytes), expected + header + rest);

    // The documents link the secure home page and show the host.
    p.kind = RecordKind::Document;
    QByteArray documentBytes;
    QBuffer documentBuffer(&documentBytes);
    QVERIFY(documentBuffer.open(QIODevice::WriteOnly));
    WriteBookHtml(p, handLook(false), documentBuffer);
    QVERIFY(documentBytes.endsWith(
        "\r\n<a href=\"https://www.vozlog.org/vozlog-en/\">www.vozlog.org</a></font>\r\n"
        "</body>\r\n</html>\r\n"));
}

void TestBookFileExports::refusingDeviceIsAnError()
{
    const BookExportPage p = handPage(RecordKind::Trip, BookPage::Tree);
    for (const bool html : {false, true}) {
        QByteArray data;
        QBuffer buffer(&data);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QVERIFY_THROWS_EXCEPTION(FileError,
                                 html ? WriteBookHtml(p, handLook(false), buffer) : WriteBookCsv(p, buffer));
        QVERIFY(data.isEmpty());
    }
}

// The shading and the colours come from the settings, the footer's moment from the clock.
void TestBookFileExports::lookFollowsTheSettings()
{
    BookHtmlLook look = BookHtmlLook::current();
    QVERIFY(!look.shadeTrips);
    QCOMPARE(look.yearColor, QStringLiteral("#FF4500"));
    QCOMPARE(look.monthColor, QStringLiteral("#FFA500"));
    QCOMPARE(look.now, kNow);
    QVERIFY(Settings::BarevneRadky.write(true));
    QVERIFY(Settings::KnihaJizdBarvaRoku.write(0x0000FF));
    QVERIFY(Settings::KnihaJizdBarvaMesice.write(0x804020));
    look = BookHtmlLook::current();
    QVERIFY(Settings::KnihaJizdBarvaRoku.write(Settings::KnihaJizdBarvaRoku.defaultValue));
    QVERIFY(Settings::KnihaJizdBarvaMesice.write(Settings::KnihaJizdBarvaMesice.defaultValue));
    QVERIFY(look.shadeTrips);
    QCOMPARE(look.yearColor, QStringLiteral("#FF0000"));
    QCOMPARE(look.monthColor, QStringLiteral("#204080"));
}

// The windows' commands on the page on top: the file in the export folder named after the title,
// the vehicle (brackets kept) or all vehicles and the moment; the CSV tells so and opens the folder,
// the HTML opens itself without a word.
void TestBookFileExports::windowExports_data()
{
    QTest::addColumn<bool>("documents");
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("vehicle"); // "octavia", "A" or "all"
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("search"); // typed and searched first, when not empty
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("lines");     // CSV lines, or HTML table rows
    QTest::addColumn<QString>("items"); // the HTML's count

    const QString tripsFor = dialogs("TripsFor") + QLatin1Char(' ');
    const QString octavia = tripsFor + QStringLiteral("Octavia [1AB 2345]");
    const QString all = dialogs("TripsAllVehicles");
    const int list = int(BookPage::List);
    const int tree = int(BookPage::Tree);
    for (const bool html : {false, true}) {
        const char* f = html ? "html" : "csv";
        // Octavia's one trip: a header and a line; on the tree a year and a month row more.
        QTest::addRow("%s trip list, brackets kept", f)
            << false << html << "octavia" << list << "" << octavia << 2 << "1";
        QTest::addRow("%s trip tree", f)
            << false << html << "octavia" << tree << "" << octavia << (html ? 4 : 2) << "1";
        QTest::addRow("%s trip list of all vehicles", f)
            << false << html << "all" << list << "" << all << 8 << "7";
        QTest::addRow("%s trip list after a search", f)
            << false << html << "A" << list << "Ostrava" << tripsFor + "A" << 2 << "1";
        // Vehicle A's four documents, all in June 2021.
        QTest::addRow("%s documents list", f)
            << true << html << "A" << list << "" << tripsFor + "A" << 5 << "4";
        QTest::addRow("%s documents tree", f)
            << true << html << "A" << tree << "" << tripsFor + "A" << (html ? 7 : 5) << "4";
        // The documents move away after the tree was read: the list shows none.
        QTest::addRow("%s documents: the empty list on top of a full tree", f)
            << true << html << "A" << list << kEmptiedList << tripsFor + "A" << 1 << "0";
    }
}

void TestBookFileExports::windowExports()
{
    QFETCH(bool, documents);
    QFETCH(bool, html);
    QFETCH(QString, vehicle);
    QFETCH(int, page);
    QFETCH(QString, search);
    QFETCH(QString, title);
    QFETCH(int, lines);
    QFETCH(QString, items);

    if (vehicle == QLatin1String("octavia")) {
        m_w.main->vehicleId = m_octavia;
        m_w.main->vehicleText = QStringLiteral("Octavia [1AB 2345]");
    }
    QWidget* window = openWindow(documents);
    if (vehicle == QLatin1String("all"))
        in<QComboBox>(window, "cboAuto")->setCurrentIndex(0);
    in<QTabWidget>(window, "PageControl1")->setCurrentIndex(page);
    if (search == kEmptiedList) {
        in<QTabWidget>(window, "PageControl1")->setCurrentIndex(int(BookPage::Tree));
        Exec(Database::main(), QStringLiteral("UPDATE doklady_jizdy SET aid = ? WHERE aid = ?"),
             {m_empty, m_w.f.a});
        in<QTabWidget>(window, "PageControl1")->setCurrentIndex(page);
        Exec(Database::main(), QStringLiteral("UPDATE doklady_jizdy SET aid = ? WHERE aid = ?"),
             {m_w.f.a, m_empty});
        QVERIFY(static_cast<TfmDokladyJizdy*>(window)->lvDokladyJizdy()->model()->rowCount() == 0);
    } else if (!search.isEmpty()) {
        in<QLineEdit>(window, "ledHledat")->setText(search);
        documents ? static_cast<TfmDokladyJizdy*>(window)->btHledatClick() : book().btHledatClick();
    }
    QVERIFY(in<QWidget>(window, "btExport")->isEnabled());

    QMenu* menu = in<QMenu>(window, "PopupMenu2");
    menu->findChild<QAction*>(html ? QStringLiteral("HTML1") : QStringLiteral("CSV1"))->trigger();

    const QString name = title + kStamp + (html ? QStringLiteral("htm") : QStringLiteral("csv"));
    QCOMPARE(exportFiles(), QStringList{name});
    const QString path = exportFolder() + name;
    if (html) {
        QCOMPARE(m_w.dialogs->shown.size(), 0);
        QCOMPARE(m_w.desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
        const HtmlDocument doc = CheckHtml(path);
        QCOMPARE(doc.error, QString());
        QCOMPARE(doc.title, title);
        QCOMPARE(doc.rows.size(), lines);
        QVERIFY(contents(path).contains("Items: <strong>" + items.toUtf8() + "</strong>"));
    } else {
        QCOMPARE(m_w.dialogs->texts(), QStringList{dialogs("CSVCreatedSaved")});
        QCOMPARE(m_w.desktop->openedUrls.size(), 1);
        QCOMPARE(QDir(m_w.desktop->openedUrls.first().toLocalFile()).canonicalPath(),
                 QDir(exportFolder()).canonicalPath());
        QString error;
        const QList<QStringList> read = CsvTools::readWithPython(path, &error);
        QCOMPARE(error, QString());
        QCOMPARE(read.size(), lines);
        if (vehicle == QLatin1String("octavia"))
            QCOMPARE(read.at(1).at(ColNote), kBadNote);
    }
}

void TestBookFileExports::exportThatDoesNotOpenIsExplained()
{
    // Without a program for HTML files the file stays, and the user is told where it is and why
    // it did not open.
    m_w.main->vehicleId = m_octavia;
    m_w.main->vehicleText = QStringLiteral("Octavia [1AB 2345]");
    QWidget* window = openWindow(false);
    m_w.desktop->opens = false;
    in<QMenu>(window, "PopupMenu2")->findChild<QAction*>(QStringLiteral("HTML1"))->trigger();
    QCOMPARE(exportFiles().size(), 1);
    const QString path = exportFolder() + exportFiles().first();
    QCOMPARE(m_w.desktop->openedUrls, QList<QUrl>{QUrl::fromLocalFile(path)});
    QCOMPARE(m_w.dialogs->texts(),
             QStringList{FillPlaceholders(dialogs("ExportNoProgram"),
                                          {QDir::toNativeSeparators(path), FileTypeText(path)})});
}

// The heading of the HTML written by a window: the filter's three lines only for a filtered page
// on top (filtered by the dialog or showing a search), read from the window's own filter dialog.
void TestBookFileExports::filteredHeadingInTheFile_data()
{
    QTest::addColumn<bool>("documents");
    QTest::addColumn<int>("filteredPage"); // the page the filter or search ran on
    QTest::addColumn<int>("page");         // the page on top at the export
    QTest::addColumn<bool>("search");
    QTest::addColumn<bool>("filtered"); // the heading is the filtered one
    const int list = int(BookPage::List);
    const int tree = int(BookPage::Tree);
    QTest::newRow("trip list filtered") << false << list << list << false << true;
    QTest::newRow("only the tree filtered, tree on top") << false << tree << tree << false << true;
    QTest::newRow("only the tree filtered, list on top") << false << tree << list << false << false;
    QTest::newRow("trip list after a search") << false << list << list << true << true;
    QTest::newRow("documents list filtered") << true << list << list << false << true;
    QTest::newRow("documents tree filtered") << true << tree << tree << false << true;
}

void TestBookFileExports::filteredHeadingInTheFile()
{
    QFETCH(bool, documents);
    QFETCH(int, filteredPage);
    QFETCH(int, page);
    QFETCH(bool, search);
    QFETCH(bool, filtered);
    QWidget* window = openWindow(documents);
    auto* trips = qobject_cast<TfmJizdy*>(window);
    auto* docs = qobject_cast<TfmDokladyJizdy*>(window);
    in<QTabWidget>(window, "PageControl1")->setCurrentIndex(filteredPage);
    const QDate from(2021, 1, 1);
    const QDate to(2021, 12, 31);
    // Trips of A from Brno: apr; every document is from Jihlava. The search finds newYear.
    const QString place = documents ? QStringLiteral("Jihlava") : QStringLiteral("Brno");
    if (search) {
        in<QLineEdit>(window, "ledHledat")->setText(QStringLiteral("Ostrava"));
        trips ? trips->btHledatClick() : docs->btHledatClick();
    } else {
        BookWindowSteps::AnswerFilter(*m_w.dialogs, from, to, place);
        trips ? trips->btFiltrClick() : docs->btFiltrClick();
    }
    in<QTabWidget>(window, "PageControl1")->setCurrentIndex(page);
    m_w.dialogs->shown.clear();
    in<QMenu>(window, "PopupMenu2")->findChild<QAction*>(QStringLiteral("HTML1"))->trigger();
    QCOMPARE(exportFiles().size(), 1);
    const QByteArray html = contents(exportFolder() + exportFiles().first());

    const QString title = dialogs("TripsFor") + QStringLiteral(" A");
    const QString period = Preloz("Other", "Period") + QStringLiteral(": ") +
                           (search ? Preloz("Other", "Undefined")
                                   : DateFormat::FormatShortDate(from) + QStringLiteral(" - ") +
                                         DateFormat::FormatShortDate(to));
    const QString criteria =
        search ? QString() : dialogs("dlgRBEFrom") + QLatin1Char(' ') + place + QStringLiteral("; ");
    const QString heading = filtered
                                ? QStringLiteral("<h1>%1 / %2</h1><br />\r\n%3<br />\r\n%4<br /><br />\r\n")
                                      .arg(title, Preloz("Other", "FilteredList"), period, criteria)
                                : QStringLiteral("<h1>%1</h1><br /><br />\r\n").arg(title);
    QVERIFY2(html.contains(heading.toUtf8()), html.constData());
}

// The trip book does nothing on an empty page on top, the documents only when both pages are.
void TestBookFileExports::nothingOnEmptyPages_data()
{
    addWindowsAndFormats();
}

void TestBookFileExports::nothingOnEmptyPages()
{
    QFETCH(bool, documents);
    QFETCH(bool, html);
    m_w.main->vehicleId = m_empty;
    m_w.main->vehicleText = QStringLiteral("Empty");
    QWidget* window = openWindow(documents);
    in<QMenu>(window, "PopupMenu2")
        ->findChild<QAction*>(html ? QStringLiteral("HTML1") : QStringLiteral("CSV1"))
        ->trigger();
    QCOMPARE(m_w.dialogs->shown.size(), 0);
    QCOMPARE(m_w.desktop->openedUrls, QList<QUrl>());
    QCOMPARE(exportFiles(), QStringList());
}

// An export folder that is a file: the format's error with its reason, no file, nothing opened.
void TestBookFileExports::failureShowsItsMessage_data()
{
    addWindowsAndFormats();
}

void TestBookFileExports::failureShowsItsMessage()
{
    QFETCH(bool, documents);
    QFETCH(bool, html);
    QFile plain(m_w.env->dataFolder() + QStringLiteral("export"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("not a folder");
    plain.close();
    QWidget* window = openWindow(documents);
    in<QMenu>(window, "PopupMenu2")
        ->findChild<QAction*>(html ? QStringLiteral("HTML1") : QStringLiteral("CSV1"))
        ->trigger();
    QCOMPARE(m_w.dialogs->shown.size(), 1);
    const QString text = m_w.dialogs->shown.first().text;
    QVERIFY2(text.startsWith(dialogs(html ? "CantCreateHTMFile" : "CantCreateCSVFile")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Reason")), qPrintable(text));
    QCOMPARE(m_w.desktop->openedUrls, QList<QUrl>());
    QCOMPARE(contents(m_w.env->dataFolder() + QStringLiteral("export")), QByteArray("not a folder"));
}

QTEST_MAIN(TestBookFileExports)
#include "test_book_file_exports.moc"
