/*
 * Checks that SanitizeFileName turns any text into one safe file name within a length limit, and
 * that JoinPath joins a folder and a name with exactly one slash.
 */
#include <QTest>

#include "core/FileNames.h"

class TestFileNames : public QObject
{
    Q_OBJECT

private slots:
    void sanitize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ordinary") << "Škoda Octavia 2019" << 120 << "Škoda Octavia 2019";
        QTest::newRow("separators") << "a/b\\c" << 120 << "a_b_c";
        QTest::newRow("control characters") << QStringLiteral("a\tb\nc") + QChar(0) << 120 << "a_b_c_";
        // Slashes become underscores first, giving ".._.._etc_passwd". The leading dots are then
        // stripped, which leaves "_.._etc_passwd".
        QTest::newRow("climbing out") << "../../etc/passwd" << 120 << "_.._etc_passwd";
        QTest::newRow("leading dot") << ".profile" << 120 << "profile";
        QTest::newRow("blank before the dot") << " .profile" << 120 << "profile";
        QTest::newRow("dots and blanks") << ". . .x" << 120 << "x";
        // Text that is empty after stripping becomes a single underscore, never an empty name.
        QTest::newRow("only dots") << "..." << 120 << "_";
        QTest::newRow("empty") << "" << 120 << "_";
        QTest::newRow("bounded") << "abcdefghij" << 4 << "abcd";
        // At a limit of 3 the cut would fall inside the character after "ab", so that character is
        // dropped whole.
        QTest::newRow("no half character at the cut") << QString::fromUtf8("ab\xf0\x9f\x9a\x97") << 3 << "ab";
    }
    void sanitize()
    {
        QFETCH(QString, text);
        QFETCH(int, maxLength);
        QTEST(SanitizeFileName(text, maxLength), "expected");
    }

    void join_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // A slash is added only when the folder does not already end in one. An empty folder gives
        // the name alone.
        QTest::newRow("with slash") << "/data/"
                                    << "a.csv"
                                    << "/data/a.csv";
        QTest::newRow("without slash") << "/data"
                                       << "a.csv"
                                       << "/data/a.csv";
        QTest::newRow("no folder") << ""
                                   << "a.csv"
                                   << "a.csv";
    }
    void join()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QTEST(JoinPath(folder, name), "expected");
    }
};

QTEST_GUILESS_MAIN(TestFileNames)
#include "test_filenames.moc"
