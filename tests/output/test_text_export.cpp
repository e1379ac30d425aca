/*
 * Checks the bytes of plain-text exports and the closing lines added to them. TextFileBytes must
 * end every line, the last one included, with CR LF and write UTF-8 with no byte order mark.
 * ClosingLines must build its footer in the language set on the TestEnvironment, with dates and
 * times in the default QLocale and the web address that belongs to the web language. cleanup
 * restores the default locale before dropping the environment, because QLocale::setDefault changes
 * the whole process and would otherwise reach later tests.
 */
#include <QLocale>
#include <QTest>

#include "TestEnvironment.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"
#include "output/TextExport.h"

class TestTextExport : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        QLocale::setDefault(QLocale::system());
        m_env.reset();
    }

    void linesEndInCrLfWithoutMark_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("expected");
        // Ž is written as the two UTF-8 bytes C5 BD, and every line, including the empty one and
        // the last one, gets its own CR LF.
        QTest::newRow("lines") << QStringList{"Log of Car [AB 123]", "", "12500\t\t13.03.2021\tŽ"}
                               << QByteArray("Log of Car [AB 123]\r\n\r\n12500\t\t13.03.2021\t\xC5\xBD\r\n");
        // A single empty line still yields CR LF while no lines yield no bytes at all, so the
        // ending belongs to each line and is not a separator between lines.
        QTest::newRow("one empty line") << QStringList{""} << QByteArray("\r\n");
        QTest::newRow("no lines") << QStringList{} << QByteArray();
    }
    void linesEndInCrLfWithoutMark()
    {
        QFETCH(QStringList, lines);
        QTEST(TextFileBytes(lines), "expected");
    }

    // The closing lines in the language and the date and time forms of the user.
    void closingLines_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("webLanguage");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("createdLine"); // %1 is the version
        QTest::addColumn<QString>("address");
        QTest::newRow("english") << "english"
                                 << "en"
                                 << "en_US"
                                 << "Created on 3/13/2021 2:05:09 PM with the program Vozlog %1"
                                 << "https://www.vozlog.org/vozlog-en/";
        QTest::newRow("czech") << "czech"
                               << "cz"
                               << "cs_CZ"
                               << "Vytvořeno 13.03.2021 14:05:09 programem Vozlog %1"
                               << "https://www.vozlog.org/vozlog/";
    }
    void closingLines()
    {
        QFETCH(QString, language);
        QFETCH(QString, webLanguage);
        QFETCH(QString, locale);
        QFETCH(QString, createdLine);
        QFETCH(QString, address);
        m_env->setLanguage(language);
        SetWebLanguage(webLanguage);
        QLocale::setDefault(QLocale(locale));
        // A fixed time is used so the created line can be matched exactly: 14:05:09 shows as
        // 2:05:09 PM under en_US and 14:05:09 under cs_CZ.
        const QStringList lines = ClosingLines(QDateTime(QDate(2021, 3, 13), QTime(14, 5, 9)));
        QCOMPARE(lines, (QStringList{QString(), QString(), QStringLiteral("---"),
                                     createdLine.arg(VersionText()), address}));
        // The unencrypted home page of some footers changes only the last line.
        const QString plain = WebAddresses::PlainHomePage(webLanguage);
        QVERIFY(plain.startsWith(QStringLiteral("http://")));
        // Passing an address replaces only the fifth line; the two empty lines, the dashes and the
        // created line stay the same.
        QCOMPARE(ClosingLines(QDateTime(QDate(2021, 3, 13), QTime(14, 5, 9)), plain),
                 lines.mid(0, 4) + QStringList{plain});
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
};

QTEST_GUILESS_MAIN(TestTextExport)
#include "test_text_export.moc"
