/*
 * Tests HtmlWriter, which writes an HTML page line by line to a QIODevice. Text parts are escaped
 * and Markup parts pass as written; each line starts with the given number of tabs and ends in
 * CRLF; writeHead and writeClosing emit the fixed head and the closing link, whose address follows
 * the web language. Small cases capture the bytes through written(), a whole export document is
 * saved with SaveFileWhole and read back by CheckHtml, and writes are made to fail through a file
 * in place of the folder, a read-only folder or a file-size limit, after which no file may remain.
 */
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QBuffer>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include "FileSizeLimit.h"
#include "HtmlChecker.h"
#include "TestEnvironment.h"
#include "core/Errors.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "output/ExportFiles.h"
#include "output/HtmlWriter.h"
#include "output/TextExport.h"

namespace
{

// The writer is flushed and destroyed inside the inner scope, so everything it wrote is in the
// buffer before the bytes are taken.
QByteArray written(const std::function<void(HtmlWriter&)>& write)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        HtmlWriter writer(buffer);
        write(writer);
        writer.flush();
    }
    return buffer.data();
}

// Takes away, for the calling thread while it lives, root's right to write where the
// permissions forbid it, so that a read-only folder refuses root too.
class WithoutAccessOverride
{
public:
    // Only the effective set loses CAP_DAC_OVERRIDE while the permitted set is kept, which is what
    // lets the destructor raise it again; if reading or setting fails, m_changed stays false and
    // nothing is restored.
    WithoutAccessOverride()
    {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        // Version 3 uses two data structs, the first for capabilities 0 to 31; CAP_DAC_OVERRIDE
        // falls in the first, so only it is changed.
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        m_changed = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutAccessOverride()
    {
        if (m_changed)
            syscall(SYS_capset, &m_header, m_saved);
    }

private:
    // Pid 0 in the header selects the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_changed = false;
};

} // namespace

class TestHtmlWriter : public QObject
{
    Q_OBJECT

private slots:
    // English texts, English web links and the en_US locale fix the bytes the tests compare, such
    // as the US date and 12-hour time in the created-on line.
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_env->setLanguage(QStringLiteral("english"));
        // Set again in every init because headAndClosingLines switches it to cz.
        SetWebLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        QVERIFY(m_dir.isValid());
    }
    // The default locale is process-wide, so it is put back before the next test.
    void cleanup()
    {
        QLocale::setDefault(QLocale::system());
        m_env.reset();
    }

    // Text is escaped wherever it stands (content, attribute value, title, link), markup is not,
    // and a bare literal counts as text.
    void textIsEscapedAndMarkupIsNot_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("escaped");
        QTest::newRow("quotes and tags")
            << QStringLiteral("He said \"hi\"; <b>&") << QByteArray("He said &quot;hi&quot;; &lt;b&gt;&amp;");
        QTest::newRow("script") << QStringLiteral("<script>alert(1)</script>")
                                << QByteArray("&lt;script&gt;alert(1)&lt;/script&gt;");
        // An entity in the text is escaped once more, so it shows literally.
        QTest::newRow("an entity stays text") << QStringLiteral("&amp;") << QByteArray("&amp;amp;");
        QTest::newRow("line break and tab")
            << QStringLiteral("first\nsecond\tthird") << QByteArray("first\nsecond\tthird");
        QTest::newRow("czech letters")
            << QStringLiteral("Žluťoučký kůň úpěl")
            << QByteArray("\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88 "
                          "\xC3\xBAp\xC4\x9Bl");
        QTest::newRow("currency &") << QStringLiteral("&") << QByteArray("&amp;");
        QTest::newRow("four-byte letter beside markup")
            << QStringLiteral("<\U0001F697>") << QByteArray("&lt;\xF0\x9F\x9A\x97&gt;");
        // The apostrophe is left as it is; among quotes only the double quote is escaped.
        QTest::newRow("apostrophe") << QStringLiteral("it's") << QByteArray("it's");
        // Control characters below 0x20 are dropped except carriage return, line feed and tab,
        // while 0x7F is kept.
        QTest::newRow("control characters dropped") << QStringLiteral("a\x01"
                                                                      "b\x1F\rc\x7F")
                                                    << QByteArray("ab\rc\x7F");
    }
    void textIsEscapedAndMarkupIsNot()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, escaped);
        // The same text stands in an attribute value and in content, and the bare literal "<i>"
        // counts as text, so all of them must come out escaped.
        const QByteArray bytes = written([&](HtmlWriter& w) {
            w.line(2, {Markup("<tr><td title=\""), text, Markup("\">"), text, Markup("</td><td>"), "<i>",
                       Markup("</td></tr>")});
        });
        QCOMPARE(bytes,
                 "\t\t<tr><td title=\"" + escaped + "\">" + escaped + "</td><td>&lt;i&gt;</td></tr>\r\n");

        const QByteArray head = written([&](HtmlWriter& w) { w.writeHead(text); });
        QVERIFY(head.contains("\t\t<title>" + escaped + "</title>\r\n"));
        const QByteArray closing =
            written([&](HtmlWriter& w) { w.writeClosing(Markup("</div>"), text, text); });
        // The two texts given to writeClosing after the markup appear as the link address and the
        // link text, both escaped; only the bytes before the first CRLF are compared.
        QCOMPARE(closing.left(closing.indexOf("\r\n")),
                 "<a href=\"" + escaped + "\">" + escaped + "</a></div>");
    }

    // Level 0 gives no tab, an empty part list still gives its tabs and CRLF, and parts are joined
    // with nothing between them.
    void linesHaveTheirTabsAndEndInCrLf()
    {
        const QByteArray bytes = written([](HtmlWriter& w) {
            w.line(0, {Markup("<body>")});
            w.line(1, {});
            w.line(3, {"a", "b", Markup("<br>")});
        });
        QCOMPARE(bytes, QByteArray("<body>\r\n\t\r\n\t\t\tab<br>\r\n"));
    }

    void headAndClosingLines()
    {
        const QByteArray version = VersionText().toUtf8();
        QCOMPARE(written([](HtmlWriter& w) { w.writeHead(QStringLiteral("Expenditures for Car [AB 123]")); }),
                 "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
                 "<html>\r\n"
                 "\t<head>\r\n"
                 "\t\t<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">\r\n"
                 "\t\t<meta http-equiv=\"author\" content=\"Vozlog " +
                     version +
                     "\">\r\n"
                     "\t\t<title>Expenditures for Car [AB 123]</title>\r\n"
                     "\t</head>\r\n"
                     "<body>\r\n");
        QCOMPARE(written([](HtmlWriter& w) { w.writeClosing(Markup("</font>")); }),
                 QByteArray("<a href=\"https://www.vozlog.org/vozlog-en/\">https://www.vozlog.org/vozlog-en/"
                            "</a></font>\r\n</body>\r\n</html>\r\n"));
        // With the web language cz the closing link takes the other address; only the start of the
        // output is checked.
        SetWebLanguage(QStringLiteral("cz"));
        QVERIFY(
            written([](HtmlWriter& w) { w.writeClosing(Markup("</div>")); })
                .startsWith("<a href=\"https://www.vozlog.org/vozlog/\">https://www.vozlog.org/vozlog/</a>"
                            "</div>\r\n"));
    }

    // A whole document, as an export writes it, passes the checker, and its cells read back as
    // the texts they came from.
    void documentReadsBackAsItsSources()
    {
        const QString title = QStringLiteral("Expenditures for A&B <x> [AB 123]");
        const QList<QStringList> records = {
            {"13.03.2021", "He said \"hi\"; <b>&", "1,250.00 &"},
            {"14.03.2021", "<script>alert(1)</script>", "0.50 &"},
            {"15.03.2021", "&amp; and a\nline break", "12.00 &"},
            {"16.03.2021", "Žluťoučký kůň úpěl ďábelské ódy", "3.00 &"},
        };
        const QString path = m_dir.filePath(QStringLiteral("document.htm"));
        SaveFileWhole(path, [&](QIODevice& device) {
            HtmlWriter w(device);
            w.writeHead(title);
            w.line(0, {Markup("<h1>"), title, Markup("</h1><br /><br />")});
            w.line(1, {Markup("<table width=\"900\" style=\"border: none; border-collapse: collapse\">")});
            // Odd rows get the grey background, which the read-back below expects.
            for (int i = 0; i < records.size(); ++i) {
                const QStringList& r = records.at(i);
                w.line(2,
                       {i % 2 ? Markup("<tr style=\"background-color: #cbcbcb\"><td>") : Markup("<tr><td>"),
                        r.at(0), Markup("</td><td>"), r.at(1), Markup("</td><td style=\"color: maroon\">"),
                        r.at(2), Markup("</td></tr>")});
            }
            // Each &nbsp; is markup here and reads back as U+00A0, making a fourth row of three
            // such cells.
            w.line(2, {Markup("<tr><td>&nbsp;</td><td>&nbsp;</td><td>&nbsp;</td></tr>")});
            w.line(1, {Markup("</table><br /><br />")});
            w.line(0, {Markup("<div style=\"font-size: 80%; border-top: 1px dotted gray\">"),
                       CreatedWithText(QDateTime(QDate(2021, 3, 13), QTime(14, 5, 9))), Markup(" <strong>"),
                       ProgramNameAndVersion(), Markup("</strong><br />")});
            w.writeClosing(Markup("</div>"));
            w.flush();
        });

        const HtmlDocument document = CheckHtml(path);
        QCOMPARE(document.error, QString());
        QCOMPARE(document.title, title);
        // One more row than records, for the row of non-breaking spaces.
        QCOMPARE(document.rows.size(), records.size() + 1);
        for (int i = 0; i < records.size(); ++i) {
            const HtmlRow& row = document.rows.at(i);
            QCOMPARE(row.texts(), records.at(i));
            QCOMPARE(row.attributes.value(QStringLiteral("style")),
                     i % 2 ? QStringLiteral("background-color: #cbcbcb") : QString());
            QCOMPARE(row.cells.at(2).attributes.value(QStringLiteral("style")),
                     QStringLiteral("color: maroon"));
        }
        QCOMPARE(document.rows.last().texts(), QStringList(3, QStringLiteral("\u00A0")));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("<!DOCTYPE"));
        // Each line the writer ends gets CRLF, and the one bare line feed comes from the line
        // break inside the third record, so there is exactly one more \n than \r\n.
        QCOMPARE(bytes.count("\r\n"), bytes.count("\n") - 1); // the one bare line break is the data's
        QVERIFY(bytes.contains("Created on 3/13/2021 2:05:09 PM with the program <strong>Vozlog "));
    }

    // A file that cannot be written is reported, and no file, whole or partial, is left.
    void failedWriteLeavesNoFile_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("the folder is a file") << QStringLiteral("folder is a file");
        QTest::newRow("read-only folder") << QStringLiteral("read-only");
        QTest::newRow("the file system refuses part way") << QStringLiteral("size limit");
    }
    void failedWriteLeavesNoFile()
    {
        QFETCH(QString, why);
        // A separate temporary folder, since these cases change permissions and limit file sizes.
        QTemporaryDir dir;
        QString folder = dir.filePath(QStringLiteral("export"));
        QVERIFY(QDir().mkpath(folder));
        // Each guard is made only in its own case and is ended before the checks.
        std::optional<WithoutAccessOverride> readOnly;
        std::optional<FileSizeLimit> limit;
        if (why == QLatin1String("folder is a file")) {
            // The target folder is a plain file, so no file can be made beneath it.
            folder = dir.filePath(QStringLiteral("plain"));
            QFile plain(folder);
            QVERIFY(plain.open(QIODevice::WriteOnly));
        } else if (why == QLatin1String("read-only")) {
            // The owner may read and enter but not write; WithoutAccessOverride makes root keep to
            // this as well.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            readOnly.emplace();
        } else {
            // The 2000 rows written below go well past this limit, so the refusal comes part way
            // through the write.
            limit.emplace(4096);
        }
        const QString path = folder + QStringLiteral("/Expenditures for Car.htm");
        QString error;
        try {
            SaveFileWhole(path, [](QIODevice& device) {
                HtmlWriter w(device);
                w.writeHead(QStringLiteral("Expenditures for Car"));
                for (int i = 0; i < 2000; ++i)
                    w.line(2, {Markup("<tr><td>"), QString::number(i), Markup("</td></tr>")});
                w.writeClosing(Markup("</div>"));
                w.flush();
            });
        } catch (const FileError& e) {
            error = e.message();
        }
        // The guards end and write permission comes back before the checks, so the folder can be
        // listed and the temporary folder removed.
        readOnly.reset();
        limit.reset();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!error.isEmpty());
        // Neither the target file nor any leftover file beside it may remain.
        QVERIFY(!QFileInfo::exists(path));
        // In the folder-is-a-file case there is no folder to list.
        if (QFileInfo(folder).isDir())
            QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                     QStringList());
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestHtmlWriter)
#include "test_html_writer.moc"
