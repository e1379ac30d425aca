// The Word document of a ledger's page, from snapshots made by hand for both ledgers and read back
// with python-docx: the page header and footer, the heading of each kind of page, the rows and
// their formatting, the tree's categories, the busy notice's steps and the file's name.

#include <QTemporaryDir>
#include <QtTest>

#include "DocxReader.h"
#include "FinanceFixtures.h"
#include "TestSupport.h"
#include "core/DateFormat.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "finance/LedgerWordExport.h"

using namespace Finance;

namespace
{

// Builds one expected row. A default QDate is invalid and gets empty date text, which is how the
// rows without a date are made below. Amounts are in cents: 1000 shows as "10.00 Kč" in the
// expected texts.
SnapshotRow row(const QDate& date, const QString& description, Cents amount, const QString& category = {})
{
    return {date,
            date.isValid() ? DateFormat::FormatShortDate(date) : QString(),
            description,
            amount,
            FormatAmount(amount),
            category};
}

// Stores the kind's address, so the kind must outlive the snapshot. The moment 2022-03-01 09:05:03
// is what the header and file name checks expect. totalText is set directly and not summed from
// rows, so the total line reads "30.00 Kč" whatever rows a test sets.
LedgerSnapshot snapshotOf(const LedgerKind& kind)
{
    LedgerSnapshot s;
    s.kind = &kind;
    s.vehicle = QStringLiteral("Car [AB123]");
    s.currency = QStringLiteral("Kč");
    s.now = QDateTime(QDate(2022, 3, 1), QTime(9, 5, 3));
    s.yearText = QStringLiteral("2022");
    s.monthText = QStringLiteral("All");
    s.categoryText = QStringLiteral("All");
    s.totalText = QStringLiteral("30.00 Kč");
    return s;
}

// The expected heading: the kind's translated title, then the vehicle that snapshotOf sets.
QString title(const LedgerKind& kind)
{
    return Preloz(kind.titleKey) + QStringLiteral(" Car [AB123]");
}

// The expected grey category line: the kind's translated caption, a colon and a space, then the
// value.
QString categoryLine(const LedgerKind& kind, const QString& value)
{
    return Preloz(kind.categoryCaptionKey) + QStringLiteral(": ") + value;
}

} // namespace

class TestLedgerWordExport : public QObject
{
    Q_OBJECT

private slots:
    // Fills the global data table, and each test takes its ledger from LedgerOfRow, so every test
    // function runs once for each ledger row added here.
    void initTestCase_data()
    {
        AddLedgers();
        AddLedgerRows();
    }
    void init();
    void cleanup();

    void listPage();
    void filteredHeading_data();
    void filteredHeading();
    void treePage();
    void progress_data();
    void progress();
    void fileName();

private:
    DocxReadDocument written(const LedgerSnapshot& snapshot, QStringList* progress = nullptr);

    std::unique_ptr<TestEnvironment> m_env;
};

// US English makes dates print as 3/1/2022 and times as 9:05:03 AM, as the expected texts assume.
// A fresh environment per test gives the data folder that written saves into.
void TestLedgerWordExport::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_env = std::make_unique<TestEnvironment>();
}

// The environment goes first, then the default locale returns to C, so the next test starts from
// the same state.
void TestLedgerWordExport::cleanup()
{
    m_env.reset();
    QLocale::setDefault(QLocale::c());
}

// Every call writes the same ledger.docx, replacing the last one, then reads it back. The progress
// callback drops the fraction and keeps only the text, and only when a list is given.
DocxReadDocument TestLedgerWordExport::written(const LedgerSnapshot& snapshot, QStringList* progress)
{
    const QString path = m_env->dataFolder() + QStringLiteral("ledger.docx");
    // The pointer is captured by value, and a null one means the steps are discarded.
    LedgerDocument(snapshot, [progress](const QString& text, double) {
        if (progress)
            *progress << text;
    }).save(path);
    DocxReadDocument document = ReadDocx(path);
    // Read failures are only warned about here, so the caller's own check shows the reason. Each
    // caller still checks error and problems itself.
    if (!document.error.isEmpty() || !document.problems.isEmpty())
        qWarning() << document.error << document.problems;
    return document;
}

void TestLedgerWordExport::listPage()
{
    const LedgerKind& kind = LedgerOfRow();
    LedgerSnapshot s = snapshotOf(kind);
    // Three rows: one with a category, one without a date, and one whose description has leading,
    // inner and trailing spaces and XML-special characters, which must come back unchanged.
    s.rows = {row(QDate(2022, 3, 1), QStringLiteral("oil"), 1000, QStringLiteral("Car")),
              row({}, QStringLiteral("no date"), 500),
              row(QDate(2022, 3, 2), QStringLiteral(" tyres & <rims> "), 2000)};
    // The same snapshot is written twice, without and with the category cell. The expected texts
    // differ only by each row's suffix.
    for (const bool categoryCell : {false, true}) {
        s.categoryCell = categoryCell;
        const DocxReadDocument d = written(s);
        QVERIFY(d.error.isEmpty() && d.problems.isEmpty());
        // With the cell, a row ends in two spaces and its category in parentheses. A row with no
        // category gets empty parentheses.
        const QString cat = categoryCell ? QStringLiteral("  (Car)") : QString();
        const QString cat2 = categoryCell ? QStringLiteral("  ()") : QString();
        // The heading, year, month and category lines come first, then an empty paragraph. Each
        // dated row is followed by an empty paragraph, and the total comes last. The dateless "no
        // date" row is not written at all.
        QCOMPARE(DocxReadDocument::texts(d.body),
                 (QStringList{title(kind), "Year: 2022", "Month: All", categoryLine(kind, "All"), "",
                              "3/1/2022  oil  10.00 Kč" + cat, "",
                              "3/2/2022   tyres & <rims>   20.00 Kč" + cat2, "", "Total: 30.00 Kč"}));
        // The file's own title is its heading.
        QCOMPARE(d.title, title(kind));
        // The title and the amounts bold, the category line grey, everything Arial 10.
        const DocxReadParagraph& first = d.body.at(0);
        QVERIFY(first.runs.first().bold);
        QCOMPARE(first.runs.first().font, QStringLiteral("Arial"));
        QCOMPARE(first.runs.first().size, 10.0);
        QCOMPARE(d.body.at(3).runs.first().color, QStringLiteral("808080"));
        QVERIFY(!d.body.at(3).runs.first().bold);
        // A row is two runs: the date and description with their separating spaces, not bold, then
        // the amount, bold.
        const DocxReadParagraph& oil = d.body.at(5);
        QCOMPARE(oil.runs.at(0).text, QStringLiteral("3/1/2022  oil  "));
        QVERIFY(!oil.runs.at(0).bold);
        QCOMPARE(oil.runs.at(1).text, QStringLiteral("10.00 Kč"));
        QVERIFY(oil.runs.at(1).bold);
        QVERIFY(d.body.last().runs.first().bold);
    }
    // The header holds the moment, the footer the program and its home page (http for
    // expenditures, https for incomes), all right-aligned.
    const DocxReadDocument d = written(s);
    // The header is the snapshot's moment in the US format that init sets.
    QCOMPARE(DocxReadDocument::texts(d.header), QStringList{"3/1/2022 9:05:03 AM"});
    // The kind's wordFooterSecure flag chooses which of the two home page addresses the second
    // footer line holds.
    const QString& language = WebLanguage();
    QCOMPARE(DocxReadDocument::texts(d.footer),
             (QStringList{"Vozlog " + VersionText(), kind.wordFooterSecure
                                                         ? WebAddresses::HomePage(language)
                                                         : WebAddresses::PlainHomePage(language)}));
    // The program line is bold, and the address line is plain and right-aligned.
    QVERIFY(d.footer.at(0).runs.first().bold);
    QVERIFY(!d.footer.at(1).runs.first().bold);
    QCOMPARE(d.footer.at(1).alignment, QStringLiteral("right"));
    // The header is 8 points, against 10 in the body.
    QCOMPARE(d.header.at(0).runs.first().size, 8.0);
    // The width rounds to 210 and the left margin to 25 in the units the reader reports.
    QCOMPARE(d.page.orientation, QStringLiteral("portrait"));
    QCOMPARE(qRound(d.page.width), 210);
    QCOMPARE(qRound(d.page.left), 25);
}

// Each row gives the filter's text and amount and the grey third line they should produce.
void TestLedgerWordExport::filteredHeading_data()
{
    QTest::addColumn<bool>("byDate");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("criteria"); // the grey line, typed even when empty
    QTest::newRow("no criteria") << false << ""
                                 << ""
                                 << "";
    // Text and amount made only of spaces count as no criteria, so the line is empty.
    QTest::newRow("blank criteria") << false << "  "
                                    << "  "
                                    << "";
    // Values are written as typed. "Text: " plus " oil" gives two spaces, the amount is preceded
    // by the filter's ">" operator, and each criterion ends in "; ".
    QTest::newRow("both, spaces kept") << true << " oil"
                                       << "12.5"
                                       << "Text:  oil; Price > 12.5; ";
}

void TestLedgerWordExport::filteredHeading()
{
    QFETCH(bool, byDate);
    QFETCH(QString, text);
    QFETCH(QString, amount);
    QFETCH(QString, criteria);
    const LedgerKind& kind = LedgerOfRow();
    LedgerSnapshot s = snapshotOf(kind);
    // The filter spans March 1 to 31 of 2022, with the ">" operator and the category "Fuel".
    s.filtered = true;
    s.filter = {byDate, QDate(2022, 3, 1),     QDate(2022, 3, 31), text, QStringLiteral(">"),
                amount, QStringLiteral("Fuel")};
    const DocxReadDocument d = written(s);
    QVERIFY(d.problems.isEmpty());
    // The period line shows the range only when byDate is set, otherwise the translated
    // "Undefined".
    const QString period = Preloz("Other", "Period") + QStringLiteral(": ") +
                           (byDate ? QStringLiteral("3/1/2022 - 3/31/2022") : Preloz("Other", "Undefined"));
    // Only the first five paragraphs are checked: the heading with " / " and the filtered-list
    // suffix, the period, the criteria, the category line with the filter's category instead of
    // categoryText, and an empty paragraph.
    QCOMPARE(DocxReadDocument::texts(d.body).mid(0, 5),
             (QStringList{title(kind) + " / " + Preloz("Other", "FilteredList"), period, criteria,
                          categoryLine(kind, "Fuel"), ""}));
    QCOMPARE(d.title, d.body.at(0).text);
    // An empty criteria paragraph may have no runs, and then the check passes. Otherwise its first
    // run must be grey.
    QCOMPARE(d.body.at(2).runs.isEmpty() ? QStringLiteral("808080") : d.body.at(2).runs.first().color,
             QStringLiteral("808080"));
}

void TestLedgerWordExport::treePage()
{
    const LedgerKind& kind = LedgerOfRow();
    LedgerSnapshot s = snapshotOf(kind);
    s.page = LedgerPage::Tree;
    // The expected heading has no filtered suffix and no period or criteria lines, although
    // filtered is set.
    s.filtered = true; // the tree is never filtered
    // Each node gives a name, a total in cents, a count and its rows: two dated rows, none, and
    // one undated row.
    s.tree = {{QStringLiteral("Fuel"),
               3000,
               2,
               {row(QDate(2022, 3, 1), "a", 1000), row(QDate(2022, 3, 2), "b", 2000)}},
              {QStringLiteral("Empty"), 0, 0, {}},
              {QStringLiteral("Dateless"), 700, 1, {row({}, "c", 700)}}};
    const DocxReadDocument d = written(s);
    QVERIFY(d.problems.isEmpty());
    // After two empty paragraphs, each category is "name / total", then its dated rows, then an
    // empty paragraph. The empty "Empty" node is left out, and "Dateless" keeps its line but not
    // its undated row. The total still reads 30.00 from totalText, although the nodes sum to
    // 37.00.
    QCOMPARE(DocxReadDocument::texts(d.body),
             (QStringList{title(kind), "Year: 2022", "Month: All", categoryLine(kind, "All"), "", "",
                          "Fuel / 30.00 Kč", "3/1/2022  a  10.00 Kč", "3/2/2022  b  20.00 Kč", "",
                          "Dateless / 7.00 Kč", "", "Total: 30.00 Kč"}));
    // A category line is bold.
    QVERIFY(d.body.at(6).runs.first().bold);
}

void TestLedgerWordExport::progress_data()
{
    QTest::addColumn<bool>("tree");
    QTest::addColumn<QStringList>("steps");
    // Each of three rows reports its share rounded down: 1/3 gives 33, 2/3 gives 66 and 3/3 gives
    // 100.
    QTest::newRow("list of 3") << false << QStringList{"(33%)", "(66%)", "(100%)"};
    // Six nodes: a category with two rows, one without rows, one with a row without a date; a
    // category is shown with its first row, and nodes without a date take no step.
    QTest::newRow("tree") << true << QStringList{"(16%)", "(50%)", "(66%)", "(66%)"};
}

void TestLedgerWordExport::progress()
{
    QFETCH(bool, tree);
    QFETCH(QStringList, steps);
    LedgerSnapshot s = snapshotOf(LedgerOfRow());
    if (tree) {
        s.page = LedgerPage::Tree;
        s.tree = {{QStringLiteral("A"),
                   3000,
                   2,
                   {row(QDate(2022, 3, 1), "a", 1000), row(QDate(2022, 3, 2), "b", 2000)}},
                  {QStringLiteral("B"), 0, 0, {}},
                  {QStringLiteral("C"), 0, 1, {row({}, "c", 0)}}};
    } else {
        // Amounts of 1, 2 and 3 cents; only the number of rows sets the steps.
        s.rows = {row(QDate(2022, 3, 1), "a", 1), row(QDate(2022, 3, 2), "b", 2),
                  row(QDate(2022, 3, 3), "c", 3)};
    }
    QStringList shown;
    written(s, &shown);
    QStringList expected;
    // A step's text is the translated "ExportingData" text with the percentage appended, with no
    // space between.
    for (const QString& step : steps)
        expected << Preloz("Dialogs", "ExportingData") + step;
    // Order and count both count, so the repeated "(66%)" must be reported twice.
    QCOMPARE(shown, expected);
}

void TestLedgerWordExport::fileName()
{
    const LedgerKind& kind = LedgerOfRow();
    // The name is the heading, then the snapshot's moment as day-month-year and hour-minute-second
    // with dashes, in parentheses, then ".docx".
    QCOMPARE(ExportFileName(LedgerWordName(snapshotOf(kind))),
             title(kind) + QStringLiteral(" (01-03-2022 09-05-03).docx"));
}

QTEST_MAIN(TestLedgerWordExport)
#include "test_ledger_word_export.moc"
