// The statistics exports without the window, from rows made by hand as the builders make them:
// the row classifier and the report's data set, the TXT files against golden files, the HTML file
// checked and read back, the PDF read by poppler and sampled on a rendered page, the workbook and
// the Word documents read back, and the files' names, in English and Czech with a fixed clock.

#include <QBuffer>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include "../output/PdfTools.h"
#include "DocxReader.h"
#include "HtmlChecker.h"
#include "LongWorkRecord.h"
#include "TestSupport.h"
#include "XlsxReader.h"
#include "core/LongOperation.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "output/DocxWriter.h"
#include "output/ExportFiles.h"
#include "output/ReportRenderer.h"
#include "output/TextExport.h"
#include "output/XlsxWriter.h"
#include "statistics/StatOfficeExports.h"
#include "statistics/StatReport.h"

using namespace Statistics;

// Registers StatRow as a metatype so the data tables can hold it as a column type;
// addColumn<StatRow> and QFETCH(StatRow, ...) need this.
Q_DECLARE_METATYPE(Statistics::StatRow)

namespace
{

// The fixed clock that every built content carries as its moment of creation, so file names,
// creation lines and page headers come out the same on each run and can match golden files.
const QDateTime kNow(QDate(2024, 3, 15), QTime(12, 0, 0));

// The unit defaults to empty, which is how the "no unit" rows of the classifier and report data
// tables are made.
StatRow value(const QString& label, const QString& value, const QString& unit = {})
{
    return {RowKind::Value, label, value, unit};
}

// Every content gets the same period bounds and the fixed clock; its brief lines stay empty unless
// the caller sets them.
StatExportContent contentOf(StatList list, const QString& vehicle, std::vector<StatRow> rows)
{
    StatExportContent c;
    c.list = list;
    c.vehicle = vehicle;
    c.rows = std::move(rows);
    c.from = QDate(2021, 3, 5);
    c.to = QDate(2024, 3, 15);
    c.now = kNow;
    return c;
}

// One vehicle: its block header, a plain row, a strongly highlighted, a highlighted row, a row
// without a unit, and the brief report with two "\n" lines in a row and its last line.
StatExportContent vehicleContent(const QString& vehicle = QStringLiteral("Octavia [AB 1]"))
{
    StatExportContent c =
        contentOf(StatList::Vehicle, vehicle,
                  {HeaderRow(vehicle), SeparatorRow(), value("Distance covered", "1 400", "km"),
                   value("Inspection STK", "01/04/2024", "! ! !"), value("Oil change", "in 20 days", "!"),
                   value("Drivers", "2"), SeparatorRow()});
    // Each "\\n" entry is the two-character text of a backslash and an n, not a newline. The
    // exports turn each one into a blank line: textGolden checks that the text never reaches the
    // written bytes, and documentBrief reads both back as empty paragraphs.
    c.brief = QStringList{"Distance covered: 1 400 km",
                          "\\n",
                          "\\n",
                          "Inspection STK: 01/04/2024 ! ! !",
                          "Oil change: in 20 days !",
                          "Balance including fuel: -3 000 CZK"};
    return c;
}

// Two vehicles and the block of other data.
StatExportContent overallContent(const QString& first = QStringLiteral("Octavia [AB 1]"),
                                 const QString& second = QStringLiteral("Fabia [XY 2]"))
{
    // Three header rows make three blocks: two vehicles and the translated other-data caption. The
    // HTML test counts on these three headers, and the workbook gives one sheet per header.
    return contentOf(StatList::Overall, first,
                     {HeaderRow(first), SeparatorRow(), value("Distance covered", "1 400", "km"),
                      SeparatorRow(), HeaderRow(second), SeparatorRow(),
                      value("Distance covered", "800", "km"), value("Inspection STK", "01/04/2024", "! ! !"),
                      SeparatorRow(), HeaderRow(Dlg("dlgStatOtherData")), SeparatorRow(),
                      value("Total distance of all vehicles", "2 200", "km")});
}

// Both headers carry kBlockMark as their value and an empty unit. The workbook test expects two
// sheets named from these titles and no cell in column C of the header row, because the unit is
// empty.
StatExportContent historyContent()
{
    const QString title = Dlg("dlgStatDriversHistory") + QStringLiteral(" - ");
    return contentOf(StatList::History, QStringLiteral("Octavia [AB 1]"),
                     {{RowKind::Header, title + Dlg("dlgStatRefuelings"), kBlockMark, {}},
                      SeparatorRow(),
                      value("05/03/2021", "John Smith"),
                      SeparatorRow(),
                      {RowKind::Header, title + Dlg("dlgStatTrips"), kBlockMark, {}},
                      SeparatorRow(),
                      value("06/03/2021 08:00:00 - 06/03/2021 09:30:00", "Jane Doe")});
}

// Gives empty bytes when the file cannot be opened, so a missing fixture fails the isEmpty check
// in textGolden.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Golden files hold "@VERSION@" where the program's version text goes, so they stay valid across
// versions. The replace works on the by-value copy.
QString withVersion(QByteArray golden)
{
    return QString::fromUtf8(golden.replace("@VERSION@", VersionText().toUtf8()));
}

} // namespace

class TestStatExports : public QObject
{
    Q_OBJECT

private slots:
    // Each test function starts from a fresh environment with English web texts and the British
    // locale, which formats dates as day/month/year with slashes.
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        SetWebLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QStringLiteral("en_GB")));
    }
    // Restores the system locale before dropping the environment, so later tests do not inherit
    // the British default.
    void cleanup()
    {
        QLocale::setDefault(QLocale::system());
        m_env.reset();
    }

    void classifier_data();
    void classifier();
    void reportData_data();
    void reportData();
    void textGolden_data();
    void textGolden();
    void fileNames_data();
    void fileNames();
    void html();
    void pdfPages();
    void pdfLook();
    void workbookOverall_data() { localeTable(); }
    void workbookOverall();
    void workbookHistoryAndEmpty();
    void workbookNamesAndTexts();
    void documentOverall_data() { localeTable(); }
    void documentOverall();
    void documentBrief();

private:
    // Switches three settings together: the environment language for the translated texts, the web
    // language for the home link, and the default locale for date formats (dots for Czech, slashes
    // for British). Changing only one of them would give mixed output.
    void useLanguage(const QString& language)
    {
        const bool czech = language == QLatin1String("czech");
        m_env->setLanguage(language);
        SetWebLanguage(czech ? QStringLiteral("cz") : QStringLiteral("en"));
        QLocale::setDefault(QLocale(czech ? QStringLiteral("cs_CZ") : QStringLiteral("en_GB")));
    }
    // Joins the folder and the name by plain concatenation, with no separator added here.
    QString path(const QString& name) { return m_env->dataFolder() + name; }
    // The texts and formats of the workbook and the document in each language and its locale.
    void localeTable()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title"); // of the first block
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("created"); // the creation line's start, before the program
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("otherData"); // the last block's caption and sheet name
        QTest::addColumn<QString>("moment");    // the document's page header
        // The values follow the column order above. Both workbookOverall and documentOverall use
        // this table; documentOverall never fetches the created column.
        QTest::newRow("en_GB") << "english"
                               << "Overall statistics Octavia [AB 1]"
                               << "Period: 05/03/2021 - 15/03/2024"
                               << "Created on 15/03/2024 12:00:00 with the program"
                               << "https://www.vozlog.org/vozlog-en/"
                               << "Other data"
                               << "15/03/2024 12:00:00";
        QTest::newRow("cs_CZ") << "czech"
                               << "Celkové statistiky Octavia [AB 1]"
                               << "Období: 05.03.2021 - 15.03.2024"
                               << "Vytvořeno 15.03.2024 12:00:00 programem"
                               << "https://www.vozlog.org/vozlog/"
                               << "Ostatní údaje"
                               << "15.03.2024 12:00:00";
    }

    std::unique_ptr<TestEnvironment> m_env;
};

void TestStatExports::classifier_data()
{
    // The expected kind is stored as an int because classifier compares the enum through an int
    // cast.
    QTest::addColumn<StatRow>("row");
    QTest::addColumn<int>("kind");
    using K = ExportRowKind;
    QTest::newRow("blank") << SeparatorRow() << int(K::Blank);
    // An empty caption gives Blank even when the value holds the block mark and the unit holds
    // strong marks, so the caption test decides first.
    QTest::newRow("empty caption wins over the marks")
        << StatRow{RowKind::Value, {}, kBlockMark, "! ! !"} << int(K::Blank);
    QTest::newRow("block header") << HeaderRow("Octavia [AB 1]") << int(K::BlockHeader);
    QTest::newRow("header with one sub-item")
        << StatRow{RowKind::Header, "History", kBlockMark, {}} << int(K::BlockHeader);
    // A Value row whose value is kBlockMark is a block header whatever its RowKind. That test also
    // comes before the highlight marks in the unit.
    QTest::newRow("header before highlights")
        << StatRow{RowKind::Value, "X", kBlockMark, "! ! !"} << int(K::BlockHeader);
    // A Header row whose value is not kBlockMark is plain: the classification goes by the value
    // text, not by RowKind, and a block mark in the unit counts for nothing.
    QTest::newRow("marks only by value text")
        << StatRow{RowKind::Header, "X", "---------- ", kBlockMark} << int(K::Plain);
    QTest::newRow("strong") << value("STK", "1", "! ! !") << int(K::Strong);
    // Strong is found by the "! ! !" text anywhere inside the unit, not only when the unit is
    // exactly that text.
    QTest::newRow("strong inside text") << value("STK", "1", "late ! ! ! now") << int(K::Strong);
    QTest::newRow("highlighted") << value("Oil", "1", "!") << int(K::Highlighted);
    // "! !" holds no "! ! !" but does hold a "!", so it falls through to Highlighted.
    QTest::newRow("two marks are not strong") << value("Oil", "1", "! !") << int(K::Highlighted);
    // Only the unit is searched for marks; a "!" in the value leaves the row plain.
    QTest::newRow("mark in the value only") << value("Oil", "1 !", "km") << int(K::Plain);
    QTest::newRow("no unit") << value("Drivers", "2") << int(K::Plain);
    QTest::newRow("plain") << value("Distance", "1 400", "km") << int(K::Plain);
}

void TestStatExports::classifier()
{
    QFETCH(StatRow, row);
    // The cast lets QTEST compare against the int column.
    QTEST(int(ClassifyRow(row)), "kind");
}

void TestStatExports::reportData_data()
{
    QTest::addColumn<StatRow>("row");
    QTest::addColumn<QString>("udaj");
    // The columns are named after the data set's fields as they stand. An invalid QVariant means
    // the field holds no value for that row.
    QTest::addColumn<QVariant>("noveauto"); // invalid: not answered
    QTest::addColumn<QVariant>("zvyraznit");
    // A blank row gives a single space as its text, and both flags have no value.
    QTest::newRow("blank") << SeparatorRow() << " " << QVariant() << QVariant();
    // A header's text is its caption, a colon and two spaces; the block mark is not shown. Its
    // "noveauto" flag is 1, while value rows carry 0.
    QTest::newRow("header") << HeaderRow("Octavia [AB 1]") << "Octavia [AB 1]:  " << QVariant(1)
                            << QVariant(0);
    // "zvyraznit" is 2 for strong, 1 for highlighted and 0 for plain rows, following the
    // classifier.
    QTest::newRow("strong") << value("STK", "01/04/2024", "! ! !") << "STK: 01/04/2024 ! ! !" << QVariant(0)
                            << QVariant(2);
    QTest::newRow("highlighted") << value("Oil", "in 20 days", "!") << "Oil: in 20 days !" << QVariant(0)
                                 << QVariant(1);
    // The text is caption, ": ", value, a space and the unit. An empty unit therefore leaves the
    // trailing space, as in "Drivers: 2 ".
    QTest::newRow("no unit keeps its blank")
        << value("Drivers", "2") << "Drivers: 2 " << QVariant(0) << QVariant(0);
    // The data set keeps markup as raw text; nothing is escaped at this stage.
    QTest::newRow("markup stays text") << value("<b>[nadpis]</b>", "&amp;", "km")
                                       << "<b>[nadpis]</b>: &amp; km" << QVariant(0) << QVariant(0);
}

void TestStatExports::reportData()
{
    QFETCH(StatRow, row);
    const std::vector<StatRow> rows{row};
    const ReportData data = StatReportData(rows);
    QCOMPARE(data.rowCount, 1);
    QTEST(data.value(0, "udaj").toString(), "udaj");
    QTEST(data.value(0, "noveauto"), "noveauto");
    QTEST(data.value(0, "zvyraznit"), "zvyraznit");

    // The brief report's lines: the line itself, " " for "\n", its highlight, no new-vehicle flag.
    const QStringList lines{"a: 1 km", "\\n", "b ! ! !", "c !"};
    // Brief lines need no rows. A "\\n" line becomes " ", the highlight comes from the marks in
    // the line itself, and "noveauto" has no value for any line (checked on row 0).
    const ReportData brief = BriefReportData(lines);
    QCOMPARE(brief.rowCount, 4);
    QCOMPARE(brief.value(1, "udaj").toString(), QStringLiteral(" "));
    QCOMPARE(brief.value(0, "udaj").toString(), QStringLiteral("a: 1 km"));
    QCOMPARE(brief.value(2, "zvyraznit"), QVariant(2));
    QCOMPARE(brief.value(3, "zvyraznit"), QVariant(1));
    QCOMPARE(brief.value(0, "zvyraznit"), QVariant(0));
    QCOMPARE(brief.value(0, "noveauto"), QVariant());
}

void TestStatExports::textGolden_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("golden");
    // Fixtures sit under tests/fixtures/statistics. The "empty" row uses the vehicle content with
    // its rows cleared; the brief rows take only the brief lines.
    QTest::newRow("one vehicle") << "english"
                                 << "vehicle"
                                 << "vehicle-en.txt";
    QTest::newRow("two vehicles, Czech") << "czech"
                                         << "overall"
                                         << "overall-cs.txt";
    QTest::newRow("empty list") << "english"
                                << "empty"
                                << "empty-en.txt";
    QTest::newRow("brief report") << "english"
                                  << "brief"
                                  << "brief-en.txt";
    QTest::newRow("brief report, Czech") << "czech"
                                         << "brief"
                                         << "brief-cs.txt";
}

void TestStatExports::textGolden()
{
    QFETCH(QString, language);
    QFETCH(QString, content);
    QFETCH(QString, golden);
    useLanguage(language);
    // Only "overall" picks the two-vehicle content; "vehicle", "empty" and "brief" all start from
    // the one-vehicle content.
    StatExportContent c = content == QLatin1String("overall") ? overallContent() : vehicleContent();
    if (content == QLatin1String("empty"))
        c.rows.clear();
    // Brief output is built from c.brief and ignores the rows; every other case is built from the
    // rows.
    const QStringList lines = content == QLatin1String("brief") ? BriefTextLines(c) : StatTextLines(c);
    const QByteArray written = TextFileBytes(lines);
    // StatTextBytes builds only the list's file, so the whole-file comparison is skipped for the
    // brief report.
    if (content != QLatin1String("brief"))
        QCOMPARE(StatTextBytes(c), written); // what the command writes: the same bytes, built whole
    const QString expected =
        withVersion(fileBytes(sourceDir() + QStringLiteral("/tests/fixtures/statistics/") + golden));
    // A missing or unreadable fixture fails here, since fileBytes returns empty bytes.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(QString::fromUtf8(written), expected);
    // No "\\n" text may survive into the file; each one must have become a line break.
    QVERIFY(!written.contains("\\n"));
}

void TestStatExports::fileNames_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<QString>("name");
    const QString v = QStringLiteral("Octavia [AB 1]");
    // Rules seen across the rows: TXT, HTM and DOCX names keep the brackets, while PDF and XLSX
    // names turn them into parentheses. PDF names add the clock with dashes in place of slashes
    // and colons. Lists of all vehicles leave the vehicle out.
    QTest::newRow("txt") << "txt" << v << "Overall statistics Octavia [AB 1].txt";
    QTest::newRow("htm of all") << "htm all" << v << "Overall statistics of all vehicles.htm";
    QTest::newRow("brief txt") << "brief txt" << v << "Brief report - Octavia [AB 1].txt";
    QTest::newRow("pdf") << "pdf" << v << "Overall statistics Octavia (AB 1) (15-03-2024 12-00-00).pdf";
    QTest::newRow("pdf of all") << "pdf all" << v << "Overall statistics of all vehicles.pdf";
    QTest::newRow("brief pdf") << "brief pdf" << v << "Brief report Octavia (AB 1) (15-03-2024 12-00-00).pdf";
    QTest::newRow("xlsx") << "xlsx" << v << "Overall statistics - Octavia (AB 1).xlsx";
    QTest::newRow("xlsx of all") << "xlsx all" << v << "Overall statistics of all vehicles.xlsx";
    QTest::newRow("xlsx of history") << "xlsx history" << v << "Drivers' history - Octavia (AB 1).xlsx";
    QTest::newRow("docx") << "docx" << v << "Overall statistics Octavia [AB 1].docx";
    QTest::newRow("docx of all") << "docx all" << v << "Overall statistics of all vehicles.docx";
    QTest::newRow("brief docx") << "brief docx" << v << "Brief report - Octavia [AB 1].docx";
    // A slash in the vehicle becomes an underscore, so the name cannot reach into a subfolder.
    QTest::newRow("slash") << "txt"
                           << "a/b"
                           << "Overall statistics a_b.txt";
    // Only the slash is replaced. The dots stay, but with no separator left the name stays one
    // file in the chosen folder.
    QTest::newRow("parent folder") << "brief txt"
                                   << "../x"
                                   << "Brief report - .._x.txt";
    // Ampersands and angle brackets are kept unchanged in file names.
    QTest::newRow("markup") << "txt"
                            << "A&B <x>"
                            << "Overall statistics A&B <x>.txt";
}

void TestStatExports::fileNames()
{
    QFETCH(QString, kind);
    QFETCH(QString, vehicle);
    // format is the last word, which names the file kind only in the brief rows (for example
    // "brief txt" gives "txt"). base is the first word, which is the kind in every other row ("htm
    // all" gives "htm").
    const QString format = kind.section(' ', -1);
    StatExportContent c = vehicleContent(vehicle);
    // Without one of these suffixes the list stays Vehicle, as vehicleContent sets it.
    if (kind.endsWith(QLatin1String(" all")))
        c.list = StatList::Overall;
    if (kind.endsWith(QLatin1String(" history")))
        c.list = StatList::History;
    const QString base = kind.section(' ', 0, 0);
    ExportName name;
    if (kind.startsWith(QLatin1String("brief")))
        name = format == QLatin1String("txt")   ? BriefTextName(c)
               : format == QLatin1String("pdf") ? BriefPdfName(c)
                                                : BriefWordName(c);
    else if (base == QLatin1String("txt") || base == QLatin1String("htm"))
        name = StatTextName(c, base);
    else if (base == QLatin1String("pdf"))
        name = StatPdfName(c);
    else if (base == QLatin1String("xlsx"))
        name = StatExcelName(c);
    else
        name = StatWordName(c);
    QTEST(ExportFileName(name), "name");

    // A very long vehicle text still names one file of a length the file system takes.
    c.vehicle = QString(300, QChar(0x17D));
    // Names without a vehicle (lists of all vehicles) are used as they are. Otherwise the comma
    // expression first stores the long text in name.vehicle, then passes the changed name.
    const QString longName = ExportFileName(name.vehicle.isEmpty() ? name : (name.vehicle = c.vehicle, name));
    QVERIFY(longName.toUtf8().size() <= MaxFileNameBytes);
    // Cutting the name to fit must keep the extension intact.
    QVERIFY(longName.endsWith(QLatin1Char('.') + name.extension));
}

void TestStatExports::html()
{
    // The first caption holds markup and the second only brackets. The pushed row adds a tab,
    // quotes, formula-like text and a control character.
    StatExportContent c = overallContent(QStringLiteral("A&B <x>"), QStringLiteral("[AB 1]"));
    c.rows.push_back(value("Tab\there \"q\"", "=1+1", "ctl\x01"));
    // With the list set to Vehicle, the title names the first vehicle instead of all vehicles.
    c.list = StatList::Vehicle;
    const QString file = path(QStringLiteral("stat.htm"));
    SaveFileWhole(file, [&c](QIODevice& device) { WriteStatHtml(c, device); });

    const HtmlDocument read = CheckHtml(file);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.title, QStringLiteral("Overall statistics A&B <x>"));
    // Per block header its title cell and an empty row before the header's own row.
    QStringList firstCells;
    for (const HtmlRow& row : read.rows)
        firstCells << row.cells.value(0).text;
    // Each block header adds two rows before its own: a title row and an empty row. That gives 13
    // content rows plus 3 × 2 = 19 rows.
    QCOMPARE(read.rows.size(), int(c.rows.size()) + 3 * 2);
    QVERIFY(firstCells.at(0).startsWith(QStringLiteral("Overall statistics A&B <x>")));
    QVERIFY(firstCells.at(0).contains(QStringLiteral("Period: 05/03/2021 - 15/03/2024")));
    QCOMPARE(read.rows.at(0).cells.value(0).attributes.value("colspan"), QStringLiteral("2"));
    // Row 2 is the first header's own row, after the title (0) and the empty row (1). Its value
    // and unit cells show dashes. The caption reads back as "A&B <x>" once parsed.
    QCOMPARE(read.rows.at(2).texts(), (QStringList{"A&B <x>", "----------", "----------"}));
    QCOMPARE(read.rows.at(4).texts(), (QStringList{"Distance covered", "1 400", "km"}));
    // Counting rows: 3 separator, 4 distance, 5 separator, 6 second title, 7 empty, 8 second
    // header, 9 separator, 10 distance, 11 the strong row.
    const HtmlRow& strong = read.rows.at(11);
    QCOMPARE(strong.texts(), (QStringList{"Inspection STK", "01/04/2024", "! ! !"}));
    // The strong style sits on the row element, not on its cells.
    QCOMPARE(strong.attributes.value("style"), QStringLiteral("color: red; font-weight: bold"));
    // The control character is dropped: an HTML document cannot hold it.
    QCOMPARE(read.rows.last().texts(), (QStringList{"Tab\there \"q\"", "=1+1", "ctl"}));

    const QByteArray bytes = fileBytes(file);
    const QList<QByteArray> lines = bytes.split('\n');
    // Lines end in CR LF, so splitting on '\n' leaves a '\r' at the end of each piece.
    QCOMPARE(lines.first(),
             QByteArray("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r"));
    QVERIFY(
        bytes.contains("\t\t<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">\r\n"));
    QVERIFY(bytes.contains("\t<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"800\">\r\n"));
    QVERIFY(bytes.contains("\t</table><br><br>\r\n<hr><font size=\"-1\" face=\"Verdana, Tahoma, Arial\">"
                           "Created on 15/03/2024 12:00:00 with the program <b>Vozlog " +
                           VersionText().toUtf8() +
                           "</b><br>\r\n<a href=\"https://www.vozlog.org/vozlog-en/\">"));
    QVERIFY(bytes.endsWith("</a></font>\r\n</body>\r\n</html>\r\n"));
    // The raw bytes never hold the caption unescaped, though the parsed text does, so markup is
    // escaped in the file.
    QVERIFY(!bytes.contains("A&B <x>"));

    // An empty list gives an empty table.
    c.rows.clear();
    SaveFileWhole(file, [&c](QIODevice& device) { WriteStatHtml(c, device); });
    const HtmlDocument empty = CheckHtml(file);
    QVERIFY2(empty.error.isEmpty(), qPrintable(empty.error));
    QVERIFY(empty.rows.isEmpty());
}

void TestStatExports::pdfPages()
{
    StatExportContent c = contentOf(StatList::Vehicle, QStringLiteral("Octavia [AB 1]"), {});
    // 100 value rows and no headers, enough to fill three pages.
    for (int i = 1; i <= 100; ++i)
        c.rows.push_back(value(QStringLiteral("Row %1").arg(i), QString::number(i), "km"));
    const ReportDefinition definition = StatReportDefinition();
    // false lays out the list; true, as in pdfLook, lays out the brief report.
    const ReportDocument document = LayoutStatReport(definition, c, false);
    const QString file = path(QStringLiteral("stat.pdf"));
    const QString heading = StatListReportTexts(c).heading;
    // The heading passed here becomes the document's Subject, which the checks below read back.
    ReportRenderer::writePdf(document, file, heading);

    QCOMPARE(PdfTools::info(file, "Pages"), QStringLiteral("3"));
    // 612 x 792 points is the Letter page size.
    QVERIFY(PdfTools::info(file, "Page size").startsWith(QStringLiteral("612 x 792 pts")));
    QCOMPARE(PdfTools::info(file, "Title"), QStringLiteral("Overall statistics Octavia [AB 1]"));
    QCOMPARE(PdfTools::info(file, "Creator"), QStringLiteral("Vozlog ") + VersionText());
    QCOMPARE(PdfTools::info(file, "Author"), QStringLiteral("Vozlog ") + VersionText());
    QCOMPARE(PdfTools::info(file, "Subject"), heading);
    const QString meta = PdfTools::metadata(file);
    QVERIFY(meta.contains(QStringLiteral("Vozlog ") + VersionText()));
    QVERIFY(meta.contains(heading));

    // Each row prints as a whole line "Row n: n km"; MultilineOption makes ^ and $ match at each
    // line of the page text.
    const QRegularExpression rowLine(QStringLiteral("^\\s*Row \\d+: \\d+ km\\s*$"),
                                     QRegularExpression::MultilineOption);
    // 40 + 42 + 18 = 100, so every row lands on exactly one page, and only page 1 shows the
    // heading.
    const int perPage[] = {40, 42, 18};
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfTools::text(file, page);
        int rows = 0;
        for (auto it = rowLine.globalMatch(text); it.hasNext(); it.next())
            ++rows;
        QCOMPARE(rows, perPage[page - 1]);
        QVERIFY(text.contains(QStringLiteral("Page: %1 / 3").arg(page)));
        QCOMPARE(text.contains(heading), page == 1);
    }
    QVERIFY(PdfTools::text(file, 1).contains(QStringLiteral("From: 05/03/2021 To: 15/03/2024")));
    QVERIFY(PdfTools::text(file, 1).contains(QStringLiteral("Created on")));
}

void TestStatExports::pdfLook()
{
    const StatExportContent c = vehicleContent();
    const ReportDefinition definition = StatReportDefinition();
    const ReportDocument document = LayoutStatReport(definition, c, false);
    constexpr int dpi = 96;
    const QImage page = ReportRenderer::renderPage(document, 0, dpi);
    // Converts millimetres to whole pixels, truncating: 10 mm gives int(37.8) = 37.
    const auto px = [](double mm) { return int(mm * dpi / 25.4); };
    // Record n is 6 mm high under the 12 mm title, inside 10 mm margins.
    const auto band = [&](int record) { return QRect(px(11), px(22 + 6 * record + 1), px(190), px(5)); };
    const auto count = [&page](const QRect& r, const std::function<bool(QColor)>& test) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += test(page.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    // A light grey has a red channel between 236 and 246 and a blue channel equal to the red; pure
    // white (255) does not count.
    const auto light = [](QColor c) { return c.red() >= 236 && c.red() <= 246 && c.red() == c.blue(); };
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    // The block header's gradient starts grey at its left end and ends white.
    QVERIFY(count(QRect(band(0).topLeft(), QSize(px(3), px(1))), light) > 0);
    QCOMPARE(count(QRect(band(0).topRight() - QPoint(px(3), 0), QSize(px(3), px(1))), light), 0);
    // The strongly highlighted record is red, the others are not.
    QVERIFY(count(band(3), red) > 0);
    QCOMPARE(count(band(2), red), 0);
    QCOMPARE(count(band(4), red), 0);
    QCOMPARE(count(band(1), light), 0);

    // The brief report prints every line, a "\n" line as a blank record.
    const ReportDocument brief = LayoutStatReport(definition, c, true);
    // Only the first page's texts are checked; the short brief fits on it.
    const QStringList texts = brief.pages.first().texts();
    QVERIFY(texts.contains(QStringLiteral("Brief report - Octavia [AB 1]")));
    QVERIFY(texts.contains(QStringLiteral("Balance including fuel: -3 000 CZK")));
    QVERIFY(!texts.contains(QStringLiteral("\\n")));
}

void TestStatExports::workbookOverall()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, period);
    QFETCH(QString, created);
    QFETCH(QString, home);
    QFETCH(QString, otherData);
    useLanguage(language);
    // The progress text each row's step reports, once per change.
    QStringList progress;
    const StatExportContent c = overallContent();
    const QString file = path(QStringLiteral("stat.xlsx"));
    {
        // The scope and the record must live while the workbook saves, and the texts are read
        // before either is destroyed.
        const LongOperation::Scope operation;
        const LongWorkRecord record;
        StatWorkbook(c)->save(file);
        progress = record.texts();
    }
    QCOMPARE(progress.first(), Dlg("ExportingData") + QStringLiteral("0%"));
    // One report per row: 12 rows give i·100/12 truncated, that is 0, 8, 16, 25 … 83, 91. The last
    // step is 11·100/12 = 91, and no two steps repeat.
    QCOMPARE(progress.last(), Dlg("ExportingData") + QStringLiteral("91%"));
    QCOMPARE(progress.size(), int(c.rows.size()));
    QCOMPARE(progress.removeDuplicates(), 0);

    const XlsxReadBook book = ReadXlsx(file);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    // One sheet per block header, with brackets in the names turned into parentheses.
    QCOMPARE(book.sheetNames(), (QStringList{"Octavia (AB 1)", "Fabia (XY 2)", otherData}));
    const XlsxReadSheet& first = book.sheets.at(0);
    QCOMPARE(first.cell(1, 1).value.toString(), title);
    QVERIFY(first.cell(1, 1).bold);
    QCOMPARE(first.cell(2, 1).value.toString(), period);
    QVERIFY(!first.cell(2, 1).bold);
    // Rows 1 and 2 hold the title and period; the block header lands on row 5, with the caption
    // and a colon in A and the block mark in B and C.
    QCOMPARE(first.cell(5, 1).value.toString(), QStringLiteral("Octavia [AB 1]:"));
    QCOMPARE(first.cell(5, 2).value.toString(), kBlockMark);
    QCOMPARE(first.cell(5, 3).value.toString(), kBlockMark);
    // The separator row after a header has a bold cell with no value.
    QCOMPARE(first.cell(6, 1).type, QStringLiteral("blank"));
    QVERIFY(first.cell(6, 1).bold);
    QCOMPARE(first.cell(7, 2).type, QStringLiteral("text")); // values are texts, never numbers
    QCOMPARE(first.cell(7, 2).value.toString(), QStringLiteral("1 400"));
    // Widths are checked in open ranges because the stored values are fractional.
    QVERIFY(first.columnWidths.value(1) > 80 && first.columnWidths.value(1) < 81);
    QVERIFY(first.columnWidths.value(2) > 40 && first.columnWidths.value(2) < 41);
    // Closing lines under the block's last row (sheet row 8), the last three in size 8.
    QCOMPARE(first.cell(10, 1).value.toString(), QStringLiteral("---"));
    QCOMPARE(first.cell(11, 1).value.toString(), created + QStringLiteral(" Vozlog v.") + VersionText());
    QCOMPARE(first.cell(12, 1).value.toString(), home);
    for (int row = 10; row <= 12; ++row)
        QCOMPARE(first.cell(row, 1).fontSize, 8.0);
    QCOMPARE(first.cell(13, 1).type, QStringLiteral("none"));

    const XlsxReadSheet& second = book.sheets.at(1);
    QCOMPARE(second.cell(1, 1).value.toString(), BlockTitlePrefix() + QStringLiteral("Fabia [XY 2]"));
    // The strongly highlighted row: A, B and C bold and red.
    for (int column = 1; column <= 3; ++column) {
        QVERIFY(second.cell(8, column).bold);
        // The colour is read as ARGB, opaque red.
        QCOMPARE(second.cell(8, column).fontColor, QStringLiteral("FFFF0000"));
    }
    QVERIFY(!second.cell(7, 1).bold);
    QCOMPARE(second.cell(11, 1).value.toString(), QStringLiteral("---"));
    const XlsxReadSheet& third = book.sheets.at(2);
    QCOMPARE(third.cell(1, 1).value.toString(), BlockTitlePrefix() + otherData);
    QCOMPARE(third.cell(7, 1).value.toString(), QStringLiteral("Total distance of all vehicles:"));
    QCOMPARE(third.cell(9, 1).value.toString(), QStringLiteral("---"));
}

void TestStatExports::workbookHistoryAndEmpty()
{
    const QString file = path(QStringLiteral("history.xlsx"));
    StatWorkbook(historyContent())->save(file);
    const XlsxReadBook book = ReadXlsx(file);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    QCOMPARE(book.sheetNames(), (QStringList{"Drivers' history - Refuellings", "Drivers' history - Trips"}));
    for (const XlsxReadSheet& sheet : book.sheets) {
        QCOMPARE(sheet.cell(1, 1).value.toString(), QStringLiteral("Drivers' history"));
        // History sheets have a first column of about 40, half the overall sheets' width.
        QVERIFY(sheet.columnWidths.value(1) > 40 && sheet.columnWidths.value(1) < 41);
        QVERIFY(sheet.cell(5, 1).value.toString().startsWith(QStringLiteral("Drivers' history - ")));
        // The header's empty unit leaves no cell in column C.
        QCOMPARE(sheet.cell(5, 3).type, QStringLiteral("none"));
        QVERIFY(!sheet.cell(7, 1).bold);
        QVERIFY(!sheet.cell(7, 2).bold);
    }
    QCOMPARE(book.sheets.at(0).cell(7, 1).value.toString(), QStringLiteral("05/03/2021"));
    QCOMPARE(book.sheets.at(0).cell(7, 2).value.toString(), QStringLiteral("John Smith"));
    QCOMPARE(book.sheets.at(1).cell(7, 2).value.toString(), QStringLiteral("Jane Doe"));

    // An empty list: the one sheet named after the vehicle with only the closing lines.
    StatExportContent empty = vehicleContent();
    empty.rows.clear();
    StatWorkbook(empty)->save(file);
    const XlsxReadBook emptyBook = ReadXlsx(file);
    QVERIFY2(emptyBook.error.isEmpty(), qPrintable(emptyBook.error));
    QCOMPARE(emptyBook.sheetNames(), QStringList{"Octavia (AB 1)"});
    const XlsxReadSheet& sheet = emptyBook.sheets.first();
    // With no rows there is no title, and the closing lines start at row 6.
    QCOMPARE(sheet.cell(1, 1).type, QStringLiteral("none"));
    QCOMPARE(sheet.cell(6, 1).value.toString(), QStringLiteral("---"));
    QVERIFY(sheet.cell(7, 1).value.toString().startsWith(QStringLiteral("Created on ")));
    QCOMPARE(sheet.cell(8, 1).value.toString(), QStringLiteral("https://www.vozlog.org/vozlog-en/"));
}

void TestStatExports::workbookNamesAndTexts()
{
    // Two vehicles of one name and plate, and captions no sheet name may hold.
    StatExportContent c = overallContent(QStringLiteral("Car [AB 1]"), QStringLiteral("Car [AB 1]"));
    c.rows.push_back(HeaderRow(QStringLiteral("a: * ? / \\ b")));
    c.rows.push_back(value("=1+1", "=2*3", "\tx\x02y"));
    c.rows.push_back(HeaderRow(QString(40, QChar(0x17D))));
    const QString file = path(QStringLiteral("names.xlsx"));
    StatWorkbook(c)->save(file);
    const XlsxReadBook book = ReadXlsx(file);
    QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
    const QStringList names = book.sheetNames();
    // Five blocks: two cars, other data, the pushed caption and the long caption.
    QCOMPARE(names.size(), 5);
    QCOMPARE(names.at(0), QStringLiteral("Car (AB 1)"));
    QCOMPARE(names.at(1), QStringLiteral("Car (AB 1) (2)"));
    QCOMPARE(names.at(3), QStringLiteral("a_ _ _ _ _ b"));
    // 40 characters are cut to 31, the sheet-name limit of spreadsheet files.
    QCOMPARE(names.at(4).size(), 31);
    const XlsxReadSheet& sheet = book.sheets.at(3);
    // The cell keeps the original caption; only the sheet name is cleaned.
    QCOMPARE(sheet.cell(1, 1).value.toString(), QStringLiteral("Overall statistics a: * ? / \\ b"));
    QCOMPARE(sheet.cell(6, 1).type, QStringLiteral("text"));
    // Formula-like text is stored as a text cell, never as a formula.
    QCOMPARE(sheet.cell(6, 1).value.toString(), QStringLiteral("=1+1:"));
    QCOMPARE(sheet.cell(6, 2).value.toString(), QStringLiteral("=2*3"));
    // The control character in the workbook's own escape, which a spreadsheet program reads back.
    QCOMPARE(sheet.cell(6, 3).value.toString(), QStringLiteral("\tx_x0002_y"));
}

void TestStatExports::documentOverall()
{
    QFETCH(QString, language);
    QFETCH(QString, title);
    QFETCH(QString, period);
    QFETCH(QString, home);
    QFETCH(QString, otherData);
    useLanguage(language);
    // A caption with a tab and a control character: the tab stays, the control character, which
    // XML cannot hold, is dropped.
    StatExportContent c =
        overallContent(QStringLiteral("Octavia [AB 1]"), QStringLiteral("Fabia\t[XY\x01 2]"));
    // Leading and trailing spaces must survive into the paragraph text, as checked below.
    c.rows.push_back(value(" edge ", " spaced ", ""));
    const QString file = path(QStringLiteral("stat.docx"));
    StatDocument(c).save(file);
    const DocxReadDocument doc = ReadDocx(file);
    QVERIFY2(doc.error.isEmpty(), qPrintable(doc.error));
    QVERIFY2(doc.problems.isEmpty(), qPrintable(doc.problems.join('\n')));

    int breaks = 0;
    QStringList underlined;
    for (const DocxReadParagraph& p : doc.body) {
        breaks += p.pageBreaks;
        for (const DocxReadRun& run : p.runs)
            if (run.underline && !run.text.isEmpty())
                underlined << p.text;
    }
    // Three blocks give two page breaks, one before each block after the first.
    QCOMPARE(breaks, 2);
    // Only block header paragraphs have underlined runs. The second shows the tab kept and the
    // \x01 dropped.
    QCOMPARE(underlined, (QStringList{"Octavia [AB 1]:  ", "Fabia\t[XY 2]:  ", otherData + ":  "}));

    const QStringList texts = DocxReadDocument::texts(doc.body);
    QCOMPARE(texts.mid(0, 5), (QStringList{title, period, "", "Octavia [AB 1]:  ", ""}));
    // The file's own title is the report's heading, the statistics of all vehicles.
    QCOMPARE(doc.title, Dlg("dlgStatOverallStatisticsAllVehicles"));
    QVERIFY(texts.contains(BlockTitlePrefix() + QStringLiteral("Fabia\t[XY 2]")));
    QVERIFY(texts.contains(QStringLiteral("Distance covered:  1 400 km")));
    // The text is caption, ":  ", value, a space and the unit: " edge " + ":  " + " spaced " + " "
    // + "".
    QVERIFY(texts.contains(QStringLiteral(" edge :   spaced  ")));

    // The period stays bold in grey; the strong row's caption is bold red, its value red only.
    const DocxReadRun& periodRun = doc.body.at(1).runs.first();
    QCOMPARE(periodRun.color, QStringLiteral("808080"));
    QVERIFY(periodRun.bold);
    QVERIFY(doc.body.at(0).runs.first().bold);
    for (const DocxReadParagraph& p : doc.body) {
        if (!p.text.startsWith(QStringLiteral("Inspection STK")))
            continue;
        // The first run is the caption and the last is the value; both are red, but only the
        // caption is bold.
        QCOMPARE(p.runs.first().color, QStringLiteral("FF0000"));
        QVERIFY(p.runs.first().bold);
        QCOMPARE(p.runs.last().color, QStringLiteral("FF0000"));
        QVERIFY(!p.runs.last().bold);
        QCOMPARE(p.runs.first().font, QStringLiteral("Arial"));
        QCOMPARE(p.runs.first().size, 10.0);
    }

    QFETCH(QString, moment);
    // The page header holds the fixed clock in the locale's format.
    QCOMPARE(DocxReadDocument::texts(doc.header).first(), moment);
    QCOMPARE(DocxReadDocument::texts(doc.footer).mid(0, 2),
             (QStringList{QStringLiteral("Vozlog ") + VersionText(), home}));

    // One vehicle: one block and no page break, titled as its block.
    StatDocument(vehicleContent()).save(file);
    const DocxReadDocument vehicleDoc = ReadDocx(file);
    int vehicleBreaks = 0;
    for (const DocxReadParagraph& p : vehicleDoc.body)
        vehicleBreaks += p.pageBreaks;
    QCOMPARE(vehicleBreaks, 0);
    // With one vehicle, the file's title equals the block title in the first paragraph.
    QCOMPARE(vehicleDoc.title, vehicleDoc.body.at(0).text);
}

void TestStatExports::documentBrief()
{
    useLanguage(QStringLiteral("czech"));
    StatExportContent c = vehicleContent(QStringLiteral("A&B <x>"));
    // Adds a line with a control character to test that it is dropped in the document.
    c.brief << QStringLiteral("ctl\x01 end");
    const QString file = path(QStringLiteral("brief.docx"));
    BriefDocument(c).save(file);
    const DocxReadDocument doc = ReadDocx(file);
    QVERIFY2(doc.error.isEmpty(), qPrintable(doc.error));
    QVERIFY2(doc.problems.isEmpty(), qPrintable(doc.problems.join('\n')));
    // Expected paragraphs: the title and period are translated, but the brief lines themselves are
    // not. Each "\\n" gives an empty paragraph, and \x01 is removed from "ctl end". A closing
    // empty paragraph ends the body.
    QCOMPARE(DocxReadDocument::texts(doc.body),
             (QStringList{"Stručná zpráva - A&B <x>", "Období: 05.03.2021 - 15.03.2024", "",
                          "Distance covered: 1 400 km", "", "", "Inspection STK: 01/04/2024 ! ! !",
                          "Oil change: in 20 days !", "Balance including fuel: -3 000 CZK", "ctl end", ""}));
    QCOMPARE(doc.title, QStringLiteral("Stručná zpráva - A&B <x>"));
    // Paragraph 6 is the strong line: red and bold. Paragraph 7, the highlighted line, is bold but
    // black, and paragraph 8 is plain.
    QCOMPARE(doc.body.at(6).runs.first().color, QStringLiteral("FF0000"));
    QVERIFY(doc.body.at(6).runs.first().bold);
    QCOMPARE(doc.body.at(7).runs.first().color, QStringLiteral("000000"));
    QVERIFY(doc.body.at(7).runs.first().bold);
    QVERIFY(!doc.body.at(8).runs.first().bold);
    QCOMPARE(DocxReadDocument::texts(doc.header).first(), QStringLiteral("15.03.2024 12:00:00"));
    QCOMPARE(DocxReadDocument::texts(doc.footer).value(1), QStringLiteral("https://www.vozlog.org/vozlog/"));
}

QTEST_MAIN(TestStatExports)
#include "test_stat_exports.moc"
