/*
 * Tests the HTML checker that the export tests use. Each test writes a page with a fixed HTML 4.01
 * head and a chosen body and charset into a temporary folder, passes the path to CheckHtml and
 * inspects the HtmlDocument it returns. A sound page must come back with an empty error, its
 * title, and its table rows with their attributes, tags and cell texts. Each faulty page must give
 * an error that contains a given finding.
 */
#include <QTemporaryDir>
#include <QTest>

#include "HtmlChecker.h"

// The checker that the HTML export tests rely on: it passes a sound document and catches each
// fault it is there for.
class TestHtmlChecker : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Wraps the body in a head with CRLF line ends and declares the given charset in the meta tag,
    // so the declared charset can be made to disagree with the body's bytes.
    QString file(const QByteArray& body, const QByteArray& charset = "utf-8")
    {
        const QString path = m_dir.filePath(QStringLiteral("page.htm"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        f.write("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n"
                "\t<head>\r\n\t\t<meta http-equiv=\"content-type\" content=\"text/html; charset=" +
                charset + "\">\r\n\t\t<title>T</title>\r\n\t</head>\r\n<body>\r\n" + body +
                "\r\n</body>\r\n</html>\r\n");
        return path;
    }

private slots:
    void soundDocumentReadsBack()
    {
        // The body mixes an entity, non-ASCII bytes, a row style, a colspan, a th with a br
        // inside, and hr and font elements outside the table.
        const HtmlDocument document =
            CheckHtml(file("<table><tr style=\"color: red\"><td colspan=\"2\">a &amp; \xC5\xBE</td>"
                           "<th>x<br />y</th></tr></table><hr><font size=\"-1\">f</font>"));
        QCOMPARE(document.error, QString());
        QCOMPARE(document.title, QStringLiteral("T"));
        QCOMPARE(document.rows.size(), 1);
        QCOMPARE(document.rows.at(0).attributes.value(QStringLiteral("style")), QStringLiteral("color: red"));
        // Cell texts come back with the entity decoded and the br dropped, so x<br />y reads as
        // xy.
        QCOMPARE(document.rows.at(0).texts(), (QStringList{QStringLiteral("a & ž"), QStringLiteral("xy")}));
        QCOMPARE(document.rows.at(0).cells.at(0).attributes.value(QStringLiteral("colspan")),
                 QStringLiteral("2"));
        QCOMPARE(document.rows.at(0).cells.at(1).tag, QStringLiteral("th"));
    }

    void faultsAreCaught_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QString>("finding");
        QTest::newRow("mismatched end tag") << QByteArray("<table><tr><td>a</th></tr></table>")
                                            << QByteArray("utf-8") << "</th> where </td> belongs";
        QTest::newRow("unclosed element")
            << QByteArray("<div>a") << QByteArray("utf-8") << "</body> where </div> belongs";
        QTest::newRow("unknown element")
            << QByteArray("<blink>a</blink>") << QByteArray("utf-8") << "unknown element <blink>";
        QTest::newRow("bytes not in the charset")
            << QByteArray("<p>\xE8</p>") << QByteArray("utf-8") << "the bytes are not utf-8";
        QTest::newRow("unescaped ampersand")
            << QByteArray("<p>a & b</p>") << QByteArray("utf-8") << "xmllint";
        QTest::newRow("unknown charset")
            << QByteArray("<p>a</p>") << QByteArray("nonsense-8") << "unknown charset nonsense-8";
    }
    void faultsAreCaught()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, charset);
        QFETCH(QString, finding);
        const HtmlDocument document = CheckHtml(file(body, charset));
        // The error only has to contain the finding, so it may carry more context around it; when
        // it does not, the whole error is printed.
        QVERIFY2(document.error.contains(finding), qPrintable(document.error));
    }
};

QTEST_GUILESS_MAIN(TestHtmlChecker)
#include "test_html_checker.moc"
