// The trip book's report without windows: the data set's fields by row kind, the heading and the
// filter lines by the page's flags, the variables, the built-in report laid out from a tree page
// (rows in order, highlights, the footer that counts trips), its template file round trip and the
// PDF's name, also for vehicle names that are no good as file names.
#include <QDir>
#include <QtTest>

#include "TestSupport.h"
#include "core/DateFormat.h"
#include "core/MonthCaption.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "output/ReportTemplateFile.h"
#include "trips/TripReport.h"

using namespace Trips;

namespace
{

// Expected texts go through Preloz, as the report's do, so they follow whatever the "Other"
// section holds, not fixed English.
QString other(const char* key)
{
    return Preloz(QStringLiteral("Other"), QString::fromLatin1(key));
}

// The same lookup in the "Dialogs" section, used for the heading's "TripsFor" text.
QString dialogs(const char* key)
{
    return Preloz(QStringLiteral("Dialogs"), QString::fromLatin1(key));
}

// A year or month row: only the kind, year, month and item count are set, and every other field
// keeps its default.
TJizda group(TJizda::Kind kind, int year, int month, int count)
{
    TJizda row;
    row.kind = kind;
    row.Rok = year;
    row.Mesic = month;
    row.Polozek = count;
    return row;
}

// A trip row with fixed destination, via point and driver. The customer is a single space, and the
// note holds markup and quote characters, so the tests can show that values come out exactly as
// stored.
TJizda trip(const QDateTime& departure, const QDateTime& arrival, int start, int end, const QString& from)
{
    TJizda row;
    row.Odjezd = departure;
    row.Prijezd = arrival;
    row.TachoStart = start;
    row.TachoCil = end;
    row.Odkud = from;
    row.Kam = QStringLiteral("Praha");
    row.Pres = QStringLiteral("Jihlava");
    row.Ucel = QStringLiteral("visit");
    row.Ridic = QStringLiteral("Jan Novak");
    row.Kontakt = QStringLiteral(" ");
    row.Vozidlo = QStringLiteral("A");
    row.Typ = other("BusinessTrip");
    row.Poznamka = QStringLiteral("<script>\"a\";b&=1+1");
    return row;
}

// A tree read whole: 2021 with April (two trips, one at midnight) and March (one trip).
QList<TJizda> treeRows()
{
    // Builds a 2021 date and time in the given month and day; the minutes default to 0.
    const auto at = [](int m, int d, int h, int min = 0) {
        return QDateTime(QDate(2021, m, d), QTime(h, min));
    };
    // Index 0 is the year (3 items), 1 is April (2), 2 and 3 are April's trips, 4 is March (1) and
    // 5 is March's trip. Row 5 crosses midnight into 1 April but stays under March.
    return {group(TJizda::Kind::Year, 2021, 0, 3),
            group(TJizda::Kind::Month, 2021, 4, 2),
            trip(at(4, 10, 8), at(4, 10, 9, 30), 12100, 12250, QStringLiteral("Brno")),
            trip(at(4, 30, 0), at(4, 30, 1), 12250, 12260, QStringLiteral("Kolin")),
            group(TJizda::Kind::Month, 2021, 3, 1),
            trip(at(3, 31, 23, 30), at(4, 1, 0, 30), 12000, 12100, QStringLiteral("Zbraslav"))};
}

// Counts fills in the button face colour on all pages, the colour of the shading style, so the
// tests can count shaded lines.
int buttonFaceFills(const ReportDocument& document)
{
    int fills = 0;
    for (const ReportPage& page : document.pages)
        for (const ReportPrimitive& primitive : page.primitives)
            fills += primitive.kind == ReportPrimitive::Kind::Fill &&
                     primitive.color.kind == ReportColor::Kind::ButtonFace;
    return fills;
}

} // namespace

class TestTripReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void fieldsByRowKind_data();
    void fieldsByRowKind();
    void headingAndFilterLines_data();
    void headingAndFilterLines();
    void variablesMatchWithoutCase();
    void treePageLaidOutInOrder();
    void shadingOnlyOnOddTripLines();
    void builtInTemplateSurvivesItsFile();
    void pdfNameShowsParentheses();
    void pdfNameOfAnyVehicleName_data();
    void pdfNameOfAnyVehicleName();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestTripReport::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    // en_US gives the expected "4/10/2021 8:00 AM" dates and the "12,100" thousands separator.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestTripReport::cleanupTestCase()
{
    m_env.reset();
    QLocale::setDefault(QLocale::c());
}

void TestTripReport::fieldsByRowKind_data()
{
    QTest::addColumn<int>("row"); // in treeRows()
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value"); // invalid: unset

    // Two kinds of expected blank. An invalid QVariant means the row kind does not set the field
    // at all; an empty string means the field is set but holds nothing. fieldsByRowKind() compares
    // validity first, so the two cannot be confused.
    const QVariant none;
    const QString empty;
    // Counts of two to four take "2_4_Items" and a count of one takes "1_Item". The year's 3 is
    // the sum of its months' 2 and 1.
    const QString yearCount = QStringLiteral("3 ") + other("2_4_Items");
    QTest::newRow("year: departure empty") << 0 << "odjezd" << QVariant(empty);
    QTest::newRow("year: item count in arrival") << 0 << "prijezd" << QVariant(yearCount);
    QTest::newRow("year: odometer empty") << 0 << "tachostart" << QVariant(empty);
    QTest::newRow("year: note empty") << 0 << "poznamka" << QVariant(empty);
    // Group rows carry a distance of 0; treePageLaidOutInOrder() shows that the layout does not
    // print it.
    QTest::newRow("year: distance 0") << 0 << "vzdalenost" << QVariant(0);
    QTest::newRow("year: rok") << 0 << "rok" << QVariant(2021);
    QTest::newRow("year: no mesic") << 0 << "mesic" << none;
    QTest::newRow("year: no shading") << 0 << "odliseneradky" << none;
    QTest::newRow("year: no barva") << 0 << "barva" << none;
    QTest::newRow("month: count of 2")
        << 1 << "prijezd" << QVariant(QStringLiteral("2 ") + other("2_4_Items"));
    QTest::newRow("month: count of 1") << 4 << "prijezd" << QVariant(QStringLiteral("1 ") + other("1_Item"));
    QTest::newRow("month: mesic") << 1 << "mesic" << QVariant(MonthCaption(4));
    QTest::newRow("month: no rok") << 1 << "rok" << none;
    QTest::newRow("month: from empty") << 1 << "odkud" << QVariant(empty);
    // The short time, not the list's long time.
    QTest::newRow("trip: departure") << 2 << "odjezd" << QVariant(QStringLiteral("4/10/2021 8:00 AM"));
    QTest::newRow("trip: arrival") << 2 << "prijezd" << QVariant(QStringLiteral("4/10/2021 9:30 AM"));
    QTest::newRow("trip: midnight keeps its time")
        << 3 << "odjezd" << QVariant(QStringLiteral("4/30/2021 12:00 AM"));
    QTest::newRow("trip: odometer separators") << 2 << "tachostart" << QVariant(QStringLiteral("12,100"));
    QTest::newRow("trip: end odometer") << 2 << "tachocil" << QVariant(QStringLiteral("12,250"));
    QTest::newRow("trip: distance") << 2 << "vzdalenost" << QVariant(150);
    QTest::newRow("trip: over") << 2 << "pres" << QVariant(QStringLiteral("Jihlava"));
    QTest::newRow("trip: customer") << 2 << "kontakt" << QVariant(QStringLiteral(" "));
    QTest::newRow("trip: category") << 2 << "typ" << QVariant(other("BusinessTrip"));
    QTest::newRow("trip: vehicle") << 2 << "vozidlo" << QVariant(QStringLiteral("A"));
    QTest::newRow("trip: note as stored")
        << 2 << "poznamka" << QVariant(QStringLiteral("<script>\"a\";b&=1+1"));
    // Row 2 is the first trip line. Shading is set only because estimate-style data is built with
    // shading on (TripReportData's second argument).
    QTest::newRow("trip: shading on") << 2 << "odliseneradky" << QVariant(1);
    QTest::newRow("trip: no rok") << 2 << "rok" << none;
    QTest::newRow("trip: no mesic") << 2 << "mesic" << none;
    QTest::newRow("trip: no barva") << 2 << "barva" << none;
    // Data field names are matched exactly in lower case. "Odjezd" finds nothing, unlike the
    // report variables, which ignore case.
    QTest::newRow("names are exact") << 2 << "Odjezd" << none;
}

void TestTripReport::fieldsByRowKind()
{
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    const QList<TJizda> rows = treeRows();
    const ReportData data = TripReportData(rows, true);
    // Group rows count as data rows: three groups plus three trips make 6.
    QCOMPARE(data.rowCount, 6);
    const QVariant got = data.value(row, field);
    // A mismatch in validity fails before any text is compared. Valid values are compared as
    // strings, so the int 150 matches the expected QVariant(150).
    QCOMPARE(got.isValid(), value.isValid());
    if (value.isValid())
        QCOMPARE(got.toString(), value.toString());
}

void TestTripReport::headingAndFilterLines_data()
{
    QTest::addColumn<bool>("allVehicles");
    QTest::addColumn<bool>("pageFiltered");
    QTest::addColumn<bool>("eitherFiltered");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<bool>("lines");

    const QString forA = dialogs("TripsFor") + QStringLiteral(" Octavia [1AB 2345]");
    const QString filtered = QStringLiteral(" / ") + other("FilteredList");
    QTest::newRow("unfiltered") << false << false << false << forA << false;
    QTest::newRow("page on top filtered") << false << true << true << forA + filtered << true;
    // The heading says the list is filtered whenever either page is, but the filter lines print
    // only for the page on top.
    QTest::newRow("only the other page filtered") << false << false << true << forA + filtered << false;
    QTest::newRow("all vehicles: the choice's text")
        << true << false << false << dialogs("TripsFor") + QStringLiteral(" All vehicles") << false;
}

void TestTripReport::headingAndFilterLines()
{
    QFETCH(bool, allVehicles);
    QFETCH(bool, lines);
    BookExportPage page;
    page.allVehicles = allVehicles;
    page.vehicle = allVehicles ? QStringLiteral("All vehicles") : QStringLiteral("Octavia [1AB 2345]");
    QFETCH(bool, pageFiltered);
    QFETCH(bool, eitherFiltered);
    page.pageFiltered = pageFiltered;
    page.eitherFiltered = eitherFiltered;
    // What the window leaves in the description of a page that is not the filtered one.
    page.filter = {QStringLiteral("Period: Undefined"), QStringLiteral("From: Brno; ")};
    const TripReportTexts texts = TripReportHeading(page);
    QTEST(texts.heading, "heading");
    // When lines is false, both filter texts must be empty, not merely different.
    QCOMPARE(texts.filter, lines ? page.filter.period : QString());
    QCOMPARE(texts.filter2, lines ? page.filter.criteria : QString());
}

void TestTripReport::variablesMatchWithoutCase()
{
    // "mi" is set only while the variables are built and is back to "km" before the compares.
    // slujeto still shows "(mi)", which proves the unit is taken when TripReportVariables runs.
    QVERIFY(Settings::Delka.write(QStringLiteral("mi")));
    // The three strings fill, in order, the heading and the two filter lines; NADPIS returns the
    // first and Filtr2 the third.
    const ReportVariables variables =
        TripReportVariables({QStringLiteral("H"), QStringLiteral("F"), QStringLiteral("G")});
    QVERIFY(Settings::Delka.write(QStringLiteral("km")));
    // Upper, mixed and lower case names all resolve, so variable lookup ignores case.
    QCOMPARE(variables(QStringLiteral("NADPIS")).toString(), QStringLiteral("H"));
    QCOMPARE(variables(QStringLiteral("Filtr2")).toString(), QStringLiteral("G"));
    QCOMPARE(variables(QStringLiteral("slujeto")).toString(),
             other("ColDistanceShort") + QStringLiteral(" (mi)"));
    QCOMPARE(variables(QStringLiteral("polozek")).toString(),
             PrvniVelke(other("5_More_Items")) + QLatin1Char(':'));
    QCOMPARE(variables(QStringLiteral("slKontakt")).toString(), other("ColCustomer"));
    QCOMPARE(variables(QStringLiteral("slCil")).toString(), other("ColOdoEnd"));
    QCOMPARE(variables(QStringLiteral("NazevVerzeProg")).toString(),
             QStringLiteral("Vozlog ") + VersionText());
    QCOMPARE(variables(QStringLiteral("strana")).toString(), other("Page"));
    // An unknown name gives an invalid QVariant rather than an empty string.
    QVERIFY(!variables(QStringLiteral("slNothing")).isValid());
}

void TestTripReport::treePageLaidOutInOrder()
{
    BookExportPage page;
    page.page = BookPage::Tree;
    page.vehicle = QStringLiteral("A");
    page.rows = treeRows();
    const ReportDefinition definition = TripReportDefinition();
    // Lays out the tree page with the built-in definition, as the window would.
    const ReportDocument document = LayoutTripReport(definition, page);
    QCOMPARE(document.pages.size(), 1);
    const QStringList texts = document.pages.first().texts();
    const QString heading = dialogs("TripsFor") + QStringLiteral(" A");
    // The page's texts come in layout order, and the first of them is the heading.
    QVERIFY2(texts.startsWith(heading), qPrintable(texts.join(QLatin1Char('|'))));
    // Each row in view order: the year and the months with their counts (the distance 0 hidden),
    // then their trips.
    const QStringList rows{QStringLiteral("3 ") + other("2_4_Items"), QStringLiteral("2021"),
                           QStringLiteral("2 ") + other("2_4_Items"), MonthCaption(4),
                           QStringLiteral("4/10/2021 8:00 AM"),       QStringLiteral("4/30/2021 12:00 AM"),
                           QStringLiteral("1 ") + other("1_Item"),    MonthCaption(3),
                           QStringLiteral("3/31/2021 11:30 PM")};
    // Each search starts one past the last match, so the rows must appear in this order, each
    // group's count before its caption. Row 5's date, 3/31, comes after March even though it
    // arrives in April.
    qsizetype from = 0;
    for (const QString& row : rows) {
        const qsizetype at = texts.indexOf(row, from);
        QVERIFY2(at >= 0,
                 qPrintable(row + QStringLiteral(" not after ") + texts.mid(from).join(QLatin1Char('|'))));
        from = at + 1;
    }
    // No text is exactly "0": the three group rows' zero distances are hidden.
    QCOMPARE(texts.count(QStringLiteral("0")), 0);
    QVERIFY(texts.contains(QStringLiteral("150")));
    // The footer: three trips (not the six rows) and the sum of their distances.
    const QString items = PrvniVelke(other("5_More_Items")) + QLatin1Char(':');
    const qsizetype footer = texts.indexOf(items);
    QVERIFY2(footer > 0, qPrintable(texts.join(QLatin1Char('|'))));
    // The footer counts trips, not rows: 3. Its sum is 150 + 10 + 100 = 260, leaving out the group
    // rows.
    QCOMPARE(texts.at(footer + 1), QStringLiteral("3"));
    QCOMPARE(texts.at(footer + 2), QStringLiteral("260"));
    // The last text on the page is the page number, here 1 of 1.
    QVERIFY(texts.last().endsWith(QStringLiteral(": 1 / 1")));
}

void TestTripReport::shadingOnlyOnOddTripLines()
{
    const QList<TJizda> rows = treeRows();
    const ReportDefinition definition = TripReportDefinition();
    const ReportVariables variables = TripReportVariables({});
    // Line 3 is the one odd trip line: line 1, the year, and line 5, a month, are never shaded.
    QCOMPARE(buttonFaceFills(LayoutReport(definition, TripReportData(rows, true), variables)), 1);
    QCOMPARE(buttonFaceFills(LayoutReport(definition, TripReportData(rows, false), variables)), 0);
}

void TestTripReport::builtInTemplateSurvivesItsFile()
{
    // The built-in report as a user's starting point: saved and loaded unchanged, with the dead
    // highlights of "barva" in their place before the shading.
    const ReportDefinition definition = TripReportDefinition();
    const QString path = m_env->dataFolder() + QStringLiteral("trips-mine.vrep");
    ReportTemplateFile::save(definition, path);
    // Saved and loaded back, the definition compares equal to the built-in one as a whole.
    QCOMPARE(ReportTemplateFile::load(path), definition);
    const ReportBand* data = definition.band(ReportBand::Kind::Data);
    QVERIFY(data);
    // The first item of the data band carries three styles. The two "barva" fills come first, then
    // the button face shading, so the shading comes last in the list.
    const QList<ReportStyle>& styles = data->items.first().styles;
    QCOMPARE(styles.size(), 3);
    QCOMPARE(styles.at(0).when.first().field, QStringLiteral("barva"));
    QCOMPARE(styles.at(0).fill, ReportColor::rgbColor(0xFF, 0xF0, 0xF5));
    QCOMPARE(styles.at(1).fill, ReportColor::rgbColor(0xFF, 0xE4, 0xE1));
    QCOMPARE(styles.at(2).fill, ReportColor::buttonFace());
    // 279 × 216 mm is US letter landscape, matching the 792 × 612 pt page the window's PDF
    // reports.
    QCOMPARE(definition.pageSizeMm().toSize(), QSize(279, 216));
}

void TestTripReport::pdfNameShowsParentheses()
{
    // The clock is fixed, and the stamp shows it day-month-year with dashes in place of colons.
    setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
    BookExportPage page;
    page.vehicle = QStringLiteral("Octavia [1AB 2345]");
    // In the file name the brackets around the plate become parentheses.
    QCOMPARE(ExportFileName(TripPdfName(page)),
             dialogs("TripsFor") + QStringLiteral(" Octavia (1AB 2345) (14-12-2026 09-05-07).pdf"));
    page.allVehicles = true;
    page.vehicle = QStringLiteral("All vehicles");
    // For all vehicles, the choice's text stands in the name where a vehicle name would.
    QCOMPARE(ExportFileName(TripPdfName(page)),
             dialogs("TripsFor") + QStringLiteral(" All vehicles (14-12-2026 09-05-07).pdf"));
}

void TestTripReport::pdfNameOfAnyVehicleName_data()
{
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<QString>("shown"); // the vehicle in the name; empty: cut to fit, not checked whole
    // A slash becomes an underscore, so "a/b" names one file rather than a folder and a file.
    QTest::newRow("slash") << QStringLiteral("a/b") << "a_b";
    // "../x" keeps its dots, but with the slash replaced it no longer climbs out of the export
    // folder.
    QTest::newRow("parent folder") << QStringLiteral("../x") << ".._x";
    // Characters that only other systems refuse pass through unchanged on this one.
    QTest::newRow("marks other systems refuse") << QStringLiteral(":*?") << ":*?";
    // 300 characters of 2 bytes each are 600 bytes, more than a name can hold, so the test only
    // checks the name is cut from the start of the vehicle name.
    QTest::newRow("too long for a name") << QString(300, QChar(0x17D)) << QString(); // "Ž", two bytes each
    QTest::newRow("plate in brackets") << QStringLiteral("Octavia [1AB 2345]") << "Octavia (1AB 2345)";
}

void TestTripReport::pdfNameOfAnyVehicleName()
{
    QFETCH(QString, vehicle);
    QFETCH(QString, shown);
    setNow(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
    BookExportPage page;
    page.vehicle = vehicle;
    const QString suffix = QStringLiteral(" (14-12-2026 09-05-07).pdf");
    const QString name = ExportFileName(TripPdfName(page));
    const QString start = dialogs("TripsFor") + QLatin1Char(' ');
    QVERIFY2(name.startsWith(start) && name.endsWith(suffix), qPrintable(name));
    // Only a name starting with '.' would be hidden; the heading prefix checked above already
    // keeps it from starting with one.
    QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(name));
    // 255 bytes of UTF-8 is the usual limit for one file name.
    QVERIFY2(name.toUtf8().size() <= 255, qPrintable(name));
    // The vehicle part is what lies between the "TripsFor " prefix and the time stamp suffix.
    const QString middle = name.mid(start.size(), name.size() - start.size() - suffix.size());
    if (shown.isEmpty())
        QVERIFY2(!middle.isEmpty() && vehicle.startsWith(middle), qPrintable(middle));
    else
        QCOMPARE(middle, shown);

    // A file of that name is one file in the export folder.
    const QString path = ExportFilePath(TripPdfName(page));
    QCOMPARE(QFileInfo(path).fileName(), name);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    file.close();
    const QDir folder(Settings::ExportFolder());
    // The folder holds just this one file, hidden files included. Each row removes its file
    // afterwards, so the next row starts from an empty folder.
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{name});
    QVERIFY(file.remove());
}

QTEST_MAIN(TestTripReport)
#include "test_trip_report.moc"
