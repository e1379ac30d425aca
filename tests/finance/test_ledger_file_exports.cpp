// The ledgers' CSV and HTML files, made from snapshots built by hand: the HTML against golden
// files of tests/fixtures/finance and read back cell by cell, the CSV read back by Python's csv
// module, and failing writes that leave no file.

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QtTest>

#include "../output/CsvTools.h"
#include "../output/FileSizeLimit.h"
#include "HtmlChecker.h"
#include "TestSupport.h"
#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "finance/LedgerFileExports.h"
#include "gui/ExportWriting.h"
#include "output/ExportFiles.h"

Q_DECLARE_METATYPE(const Finance::LedgerKind*)

using namespace Finance;

namespace
{

const QDateTime kNow(QDate(2021, 3, 13), QTime(14, 5, 9));
const QString kNbsp = QStringLiteral("\u00A0");

// Texts that must reach the files as they are, whatever a reader or a browser makes of them.
const QStringList kBadTexts = {
    QStringLiteral("He said \"hi\"; <b>&"),
    QStringLiteral("<script>alert(1)</script>"),
    QStringLiteral("&amp;"),
    QStringLiteral("first line\nsecond line"),
    QString(200, QChar(u'ř')),
};

SnapshotRow row(QDate date, const QString& description, Cents amount, const QString& category)
{
    SnapshotRow r;
    r.date = date;
    r.dateText = date.isValid() ? DateFormat::FormatShortDate(date) : QString();
    r.description = description;
    r.amount = amount;
    r.amountText = FormatAmount(amount);
    r.category = category;
    return r;
}

SnapshotCategory category(const QString& name, const QList<SnapshotRow>& entries)
{
    SnapshotCategory c{name, 0, entries.size(), entries};
    for (const SnapshotRow& entry : entries)
        c.sum += entry.amount;
    return c;
}

LedgerSnapshot snapshot(const LedgerKind* kind, LedgerPage page)
{
    LedgerSnapshot s;
    s.kind = kind;
    s.page = page;
    s.vehicle = QStringLiteral("Octavia [AB 123]");
    s.currency = QStringLiteral("CZK");
    s.now = kNow;
    s.yearText = QStringLiteral("2021");
    s.monthText = page == LedgerPage::List ? QStringLiteral("March") : QStringLiteral("All");
    s.categoryText = QStringLiteral("All");
    s.columns = {QStringLiteral("Date"), QStringLiteral("Description"), QStringLiteral("Amount (CZK)")};
    return s;
}

void setTotal(LedgerSnapshot& s)
{
    Cents sum = 0;
    for (const SnapshotRow& r : s.rows)
        sum += r.amount;
    for (const SnapshotCategory& c : s.tree)
        sum += c.sum;
    s.totalText = FormatAmount(sum) + QLatin1Char(' ') + s.currency;
}

// The golden files' snapshots.
LedgerSnapshot goldenSnapshot(const LedgerKind* kind, const QString& name)
{
    if (name.startsWith(QLatin1String("tree"))) {
        LedgerSnapshot s = snapshot(kind, LedgerPage::Tree);
        if (name == QLatin1String("tree")) {
            s.shadeRows = true;
            s.tree = {
                category(QStringLiteral("Service"),
                         {row(QDate(2021, 1, 4), QStringLiteral("Oil change"), 125000, QString()),
                          row(QDate(), QStringLiteral("without a date"), 1000, QString()),
                          row(QDate(2021, 2, 11), QStringLiteral("Brake pads"), 312050, QString()),
                          row(QDate(2021, 3, 2), QStringLiteral("Inspection"), 99999999, QString())}),
                category(QStringLiteral("Parking"), {}),
                category(QStringLiteral("Tyres"),
                         {row(QDate(2021, 3, 20), QStringLiteral("Summer tyres"), 1234567891, QString())})};
        }
        setTotal(s);
        return s;
    }
    LedgerSnapshot s = snapshot(kind, LedgerPage::List);
    s.rows = {row(QDate(2021, 3, 1), QStringLiteral("Oil change"), 125000, QStringLiteral("Service")),
              row(QDate(2021, 3, 5), QStringLiteral("Summer tyres"), 480000, QStringLiteral("Tyres")),
              row(QDate(2021, 3, 10), QStringLiteral("Car wash"), 25050, QString())};
    if (name == QLatin1String("list-shaded")) {
        s.shadeRows = true;
        s.categoryCell = true;
        s.columns << QStringLiteral("Category");
    } else {
        s.filtered = true;
        s.rows.removeLast();
        s.filter.category = QStringLiteral("All");
        if (name == QLatin1String("list-filtered")) {
            s.filter.byDate = true;
            s.filter.from = QDate(2021, 3, 1);
            s.filter.to = QDate(2021, 3, 31);
            s.filter.text = QStringLiteral(" oil");
            s.filter.comparison = QStringLiteral(">");
            s.filter.amount = QStringLiteral("100");
        }
    }
    setTotal(s);
    return s;
}

// Snapshots whose every text is a bad one: vehicle, selectors, rows, categories, currency, total.
LedgerSnapshot badSnapshot(const LedgerKind* kind, const QString& layout)
{
    const bool tree = layout == QLatin1String("tree");
    LedgerSnapshot s = snapshot(kind, tree ? LedgerPage::Tree : LedgerPage::List);
    s.vehicle = QStringLiteral("A&B <x> [AB 123]");
    s.currency = QStringLiteral("&");
    s.yearText = kBadTexts.at(0);
    s.monthText = kBadTexts.at(1);
    s.categoryText = kBadTexts.at(2);
    s.shadeRows = true;
    s.columns = {kBadTexts.at(0), kBadTexts.at(1), kBadTexts.at(3)};
    if (layout == QLatin1String("list4") || layout == QLatin1String("filtered")) {
        s.columns << kBadTexts.at(4);
        s.categoryCell = true;
    }
    if (layout == QLatin1String("filtered")) {
        s.filtered = true;
        s.filter.text = kBadTexts.at(0);
        s.filter.comparison = QStringLiteral("<");
        s.filter.amount = QStringLiteral("<b>");
        s.filter.category = kBadTexts.at(1);
    }
    QList<SnapshotRow> rows;
    for (int i = 0; i < kBadTexts.size(); ++i)
        rows << row(QDate(2020, 12, 31).addDays(i), kBadTexts.at(i), 100 + i,
                    kBadTexts.at((i + 1) % kBadTexts.size()));
    rows << row(QDate(2021, 2, 1), QStringLiteral("uncategorised"), 1234567891, QString());
    if (tree) {
        s.tree = {category(kBadTexts.at(0), rows.mid(0, 3)), category(QString(), rows.mid(3)),
                  category(kBadTexts.at(1), {})};
    } else {
        s.rows = rows;
    }
    s.totalText = kBadTexts.at(0) + QStringLiteral(" &");
    return s;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void addKinds(const char* column = "kind")
{
    QTest::addColumn<const LedgerKind*>(column);
}

} // namespace

class TestLedgerFileExports : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_env->setLanguage(QStringLiteral("english"));
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_desktop = std::make_unique<DesktopRecorder>();
        SetWebLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        setNow(kNow);
        m_folder = m_env->dataFolder() + QStringLiteral("export/");
        QVERIFY(Settings::AdresarExport.write(m_env->settings(), m_folder));
    }
    void cleanup()
    {
        QLocale::setDefault(QLocale::system());
        m_desktop.reset();
        m_dialogs.reset();
        m_env.reset();
    }

    // The whole document, byte for byte: lines, tabs, CR LF, markup and texts. In the golden files
    // the program's version stands as @VERSION@, the ledger's heading text as @LEDGER@ and its
    // category caption as @CATEGORY@.
    void htmlEqualsGoldenFile_data()
    {
        addKinds();
        QTest::addColumn<QString>("name");
        for (const LedgerKind* kind : {&ExpenditureKind(), &IncomeKind()})
            for (const char* name :
                 {"list-shaded", "list-filtered", "list-filtered-no-criteria", "tree", "tree-empty"})
                QTest::addRow("%s %s", kind->isExpenditures() ? "expenditures" : "incomes", name)
                    << kind << QString::fromLatin1(name);
    }
    void htmlEqualsGoldenFile()
    {
        QFETCH(const LedgerKind*, kind);
        QFETCH(QString, name);
        const QString path = m_env->dataFolder() + QStringLiteral("golden.htm");
        SaveFileWhole(path, [&](QIODevice& device) { WriteLedgerHtml(goldenSnapshot(kind, name), device); });
        QByteArray golden =
            contents(sourceDir() + QStringLiteral("/tests/fixtures/finance/") + name + ".htm");
        golden.replace("@VERSION@", VersionText().toUtf8());
        golden.replace("@LEDGER@", kind->isExpenditures() ? "Expenditures for" : "Incomes for");
        golden.replace("@CATEGORY@", kind->isExpenditures() ? "Expenditure category" : "Income category");
        QCOMPARE(QString::fromUtf8(contents(path)), QString::fromUtf8(golden));
        QCOMPARE(CheckHtml(path).error, QString());
    }

    // Every text the document shows reads back in a browser as it came, the bad ones included, and
    // none of them becomes markup.
    void htmlCellsReadBackAsTheirSources_data()
    {
        addKinds();
        QTest::addColumn<QString>("layout");
        for (const LedgerKind* kind : {&ExpenditureKind(), &IncomeKind()})
            for (const char* layout : {"list3", "list4", "filtered", "tree"})
                QTest::addRow("%s %s", kind->isExpenditures() ? "expenditures" : "incomes", layout)
                    << kind << QString::fromLatin1(layout);
    }
    void htmlCellsReadBackAsTheirSources()
    {
        QFETCH(const LedgerKind*, kind);
        QFETCH(QString, layout);
        const LedgerSnapshot s = badSnapshot(kind, layout);
        const QString path = m_env->dataFolder() + QStringLiteral("bad.htm");
        SaveFileWhole(path, [&](QIODevice& device) { WriteLedgerHtml(s, device); });

        const HtmlDocument document = CheckHtml(path);
        QCOMPARE(document.error, QString());
        const QString title =
            (kind->isExpenditures() ? QStringLiteral("Expenditures for ") : QStringLiteral("Incomes for ")) +
            QStringLiteral("A&B <x> [AB 123]");
        QCOMPARE(document.title, title);

        QList<QStringList> expected;
        QStringList tags; // of each row's first cell
        QStringList styles;
        int dataTable = 0;
        if (!s.filtered) {
            const QString category = kind->isExpenditures() ? QStringLiteral("Expenditure category")
                                                            : QStringLiteral("Income category");
            expected << QStringList{"Year:", s.yearText} << QStringList{"Month:", s.monthText}
                     << QStringList{category + ":", s.categoryText};
            tags << "td"
                 << "td"
                 << "td";
            styles << QString() << QString() << QString();
            dataTable = 1;
        }
        const QString shaded = QStringLiteral("background-color: #cbcbcb");
        if (s.isList()) {
            for (int i = 0; i < s.rows.size(); ++i) {
                const SnapshotRow& r = s.rows.at(i);
                QStringList cells{r.dateText, r.description, r.amountText + " &"};
                if (layout != QLatin1String("list3"))
                    cells << r.category;
                expected << cells;
                tags << "td";
                styles << (i % 2 ? shaded : QString());
            }
        } else {
            for (const SnapshotCategory& c : s.tree) {
                if (c.entries.isEmpty())
                    continue;
                expected << QStringList{c.name, QString(), FormatAmount(c.sum) + " &"};
                tags << "th";
                styles << QStringLiteral("background-color: black; color: white");
                for (int i = 0; i < c.entries.size(); ++i) {
                    const SnapshotRow& e = c.entries.at(i);
                    expected << QStringList{e.dateText, e.description, e.amountText + " &"};
                    tags << "td";
                    styles << (i % 2 ? shaded : QString());
                }
            }
        }
        expected << QStringList(3, kNbsp) << QStringList{"Total: ", kNbsp, s.totalText};
        tags << "td"
             << "td";
        styles << QString() << QString();

        QCOMPARE(document.rows.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const HtmlRow& r = document.rows.at(i);
            QCOMPARE(r.texts(), expected.at(i));
            QCOMPARE(r.cells.first().tag, tags.at(i));
            QCOMPARE(r.attributes.value(QStringLiteral("style")), styles.at(i));
            QCOMPARE(r.table, i < 3 && !s.filtered ? 0 : dataTable);
        }

        const QByteArray bytes = contents(path);
        QVERIFY(bytes.contains("He said &quot;hi&quot;; &lt;b&gt;&amp;"));
        QVERIFY(bytes.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
        QVERIFY(bytes.contains("&amp;amp;"));
        QVERIFY(!bytes.contains("<script>"));
        QVERIFY(!bytes.contains("<b>"));
        QVERIFY(bytes.contains(">12,345,678.91 &amp;</td>"));
        if (s.filtered) {
            const QByteArray category = kind->isExpenditures() ? "Expenditure category" : "Income category";
            QVERIFY(bytes.contains(
                "\r\nPeriod: undefined<br />\r\n"
                "Text: He said &quot;hi&quot;; &lt;b&gt;&amp;; Price &lt; &lt;b&gt;; <br />\r\n" +
                category + ": &lt;script&gt;alert(1)&lt;/script&gt;<br /><br />\r\n"));
        }
    }

    // Read back by Python's csv module: the same fields, the bad texts included; the file is
    // UTF-8 with a byte-order mark and its lines end in CR LF.
    void csvReadsBackAsItsSources_data()
    {
        addKinds();
        QTest::addColumn<QString>("layout");
        for (const LedgerKind* kind : {&ExpenditureKind(), &IncomeKind()})
            for (const char* layout : {"list3", "list4", "tree"})
                QTest::addRow("%s %s", kind->isExpenditures() ? "expenditures" : "incomes", layout)
                    << kind << QString::fromLatin1(layout);
    }
    void csvReadsBackAsItsSources()
    {
        QFETCH(const LedgerKind*, kind);
        QFETCH(QString, layout);
        const LedgerSnapshot s = badSnapshot(kind, layout);
        const QString path = m_env->dataFolder() + QStringLiteral("bad.csv");
        SaveFileWhole(path, [&](QIODevice& device) { WriteLedgerCsv(s, device); });

        QList<QStringList> expected;
        QByteArray header;
        if (s.isList()) {
            expected << s.columns;
            for (const SnapshotRow& r : s.rows) {
                expected << QStringList{r.dateText, r.description, r.amountText};
                if (layout == QLatin1String("list4"))
                    expected.last() << r.category;
            }
            header = "\"He said \"\"hi\"\"; <b>&\";\"<script>alert(1)</script>\";\"first line\nsecond line\"";
            if (layout == QLatin1String("list4"))
                header += ";\"" + kBadTexts.at(4).toUtf8() + "\"";
        } else {
            // The tree's own captions; an entry takes its category's name, and dateless entries and
            // categories without entries leave no line.
            expected << QStringList{"Date", "Description", "Amount (&)", "Category"};
            for (const SnapshotCategory& c : s.tree)
                for (const SnapshotRow& e : c.entries)
                    if (e.date.isValid())
                        expected << QStringList{e.dateText, e.description, e.amountText, c.name};
            header = "\"Date\";\"Description\";\"Amount (&)\";\"Category\"";
        }
        QVERIFY(expected.last().contains(QStringLiteral("12,345,678.91")));

        QString error;
        const QList<QStringList> read = CsvTools::readWithPython(path, &error);
        QCOMPARE(error, QString());
        QCOMPARE(read, expected);

        const QByteArray bytes = contents(path);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF" + header + "\r\n"));
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count("\r\n"), expected.size());
        QVERIFY(bytes.contains("\"He said \"\"hi\"\"; <b>&\""));
    }

    // A device that takes nothing: both writers report it.
    void refusingDeviceIsAnError_data()
    {
        QTest::addColumn<bool>("html");
        QTest::newRow("csv") << false;
        QTest::newRow("html") << true;
    }
    void refusingDeviceIsAnError()
    {
        QFETCH(bool, html);
        QByteArray data;
        QBuffer buffer(&data);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        const LedgerSnapshot s = goldenSnapshot(&ExpenditureKind(), QStringLiteral("list-shaded"));
        QVERIFY_THROWS_EXCEPTION(FileError, html ? WriteLedgerHtml(s, buffer) : WriteLedgerCsv(s, buffer));
        QVERIFY(data.isEmpty());
    }

    // The progress counts every row of the list, or every entry of the tree (one without a date
    // too, a category without entries not), once and in order, up to the whole.
    void progressCountsEveryRowOnce_data()
    {
        QTest::addColumn<bool>("html");
        QTest::addColumn<QString>("snapshot");
        QTest::addColumn<int>("rows");
        for (bool html : {false, true}) {
            const char* format = html ? "html" : "csv";
            QTest::addRow("%s list", format) << html << QStringLiteral("list-shaded") << 3;
            QTest::addRow("%s tree", format) << html << QStringLiteral("tree") << 5;
        }
    }
    void progressCountsEveryRowOnce()
    {
        QFETCH(bool, html);
        QFETCH(QString, snapshot);
        QFETCH(int, rows);
        const LedgerSnapshot s = goldenSnapshot(&ExpenditureKind(), snapshot);
        QStringList told;
        const LongOperation::RowProgress progress = [&told](qint64 done, qint64 total) {
            told << QStringLiteral("%1/%2").arg(done).arg(total);
        };
        QByteArray data;
        QBuffer buffer(&data);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        html ? WriteLedgerHtml(s, buffer, progress) : WriteLedgerCsv(s, buffer, progress);
        QStringList expected;
        for (int done = 1; done <= rows; ++done)
            expected << QStringLiteral("%1/%2").arg(done).arg(rows);
        QCOMPARE(told, expected);
    }

    // The window runs an export through WriteExport: a good one names the file after the ledger and
    // the vehicle (brackets kept, a slash made harmless) and opens it; a failed one shows the
    // ledger export's own error text, leaves no file, whole or partial, and opens nothing.
    void exportThroughWriteExport_data()
    {
        QTest::addColumn<bool>("html");
        QTest::addColumn<QString>("why"); // empty: nothing fails
        for (bool html : {false, true}) {
            const char* format = html ? "html" : "csv";
            QTest::addRow("%s written", format) << html << QString();
            QTest::addRow("%s: the folder is a file", format) << html << QStringLiteral("folder is a file");
            QTest::addRow("%s: the file system refuses part way", format)
                << html << QStringLiteral("size limit");
        }
    }
    void exportThroughWriteExport()
    {
        QFETCH(bool, html);
        QFETCH(QString, why);
        LedgerSnapshot s = goldenSnapshot(&IncomeKind(), QStringLiteral("list-shaded"));
        s.vehicle = QStringLiteral("Octavia [AB/123]");
        const QString extension = html ? QStringLiteral("htm") : QStringLiteral("csv");
        std::optional<FileSizeLimit> limit;
        if (why == QLatin1String("folder is a file")) {
            QFile plain(m_env->dataFolder() + QStringLiteral("export"));
            QVERIFY(plain.open(QIODevice::WriteOnly));
        } else if (why == QLatin1String("size limit")) {
            QVERIFY(QDir().mkpath(m_folder));
            const SnapshotRow first = s.rows.first();
            for (int i = 0; i < 2000; ++i)
                s.rows << first;
            limit.emplace(4096);
        }
        const QString written = WriteExport(
            nullptr, LedgerExportName(s, extension),
            [&](QIODevice& device) { html ? WriteLedgerHtml(s, device) : WriteLedgerCsv(s, device); },
            {html ? ExportOpens::File : ExportOpens::Folder,
             html ? std::nullopt : std::optional<LangKey>(LangKey{"Dialogs", "CSVCreatedSaved"}),
             html ? LangKey{"Dialogs", "CantCreateHTMFile"} : LangKey{"Dialogs", "CantCreateCSVFile"}});
        limit.reset();

        if (why.isEmpty()) {
            QCOMPARE(written, m_folder + "Incomes for Octavia [AB_123] (13-03-2021 14-05-09)." + extension);
            QCOMPARE(m_desktop->openedUrls.size(), 1);
            QByteArray data;
            QBuffer buffer(&data);
            QVERIFY(buffer.open(QIODevice::WriteOnly));
            html ? WriteLedgerHtml(s, buffer) : WriteLedgerCsv(s, buffer);
            QCOMPARE(contents(written), data);
            return;
        }
        QCOMPARE(written, QString());
        QCOMPARE(m_dialogs->shown.size(), 1);
        QVERIFY(m_dialogs->shown.first().text.startsWith(
            html ? QStringLiteral("The HTML file cannot be created.")
                 : QStringLiteral("The CSV file cannot be created.")));
        QCOMPARE(m_desktop->openedUrls, QList<QUrl>());
        if (QFileInfo(m_folder).isDir())
            QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList());
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<DesktopRecorder> m_desktop;
    QString m_folder;
};

QTEST_MAIN(TestLedgerFileExports)
#include "test_ledger_file_exports.moc"
