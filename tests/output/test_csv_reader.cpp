/*
 * Exercises the CSV reading functions CsvSeparatorFromText, ReadCsvText, ReadCsvFile and
 * LoadPreview through data-driven Qt Test cases. Most cases fill CsvReadOptions (separator,
 * skipFirstRow, maxRows, progress) and compare the returned CsvRow list, which the helpers flatten
 * into cells and into line numbers. Round-trip cases write files through a Python helper script or
 * through CsvWriter and read them back. The reader is therefore checked against output it did not
 * produce itself. One TestEnvironment lives for the whole run, and the default locale is reset to
 * C after each test function.
 */
#include <memory>

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "PythonScript.h"
#include "TestEnvironment.h"
#include "core/TextAid.h"
#include "core/TextDecoding.h"
#include "output/CsvReader.h"
#include "output/CsvWriter.h"

namespace
{

// Drops the line numbers so QCOMPARE can check a whole read against a plain list of string lists;
// linesOf keeps the other half.
QList<QStringList> cellsOf(const QList<CsvRow>& rows)
{
    QList<QStringList> cells;
    for (const CsvRow& row : rows)
        cells << row.cells;
    return cells;
}

// The line each row starts on in the source text, counted from 1; a row whose quoted cell spans
// several lines reports its first line.
QList<int> linesOf(const QList<CsvRow>& rows)
{
    QList<int> lines;
    for (const CsvRow& row : rows)
        lines << row.line;
    return lines;
}

// Fixtures are resolved under the source tree, not the build folder, so the test reads them in
// place.
QString fixture(const QString& name)
{
    return sourceDir() + QStringLiteral("/tests/fixtures/csv/") + name;
}

// Writes the rows with Python's csv module (tests/support/write_csv.py); an error text on failure.
QString writeWithPython(const QString& path, const QList<QStringList>& rows, const QString& quoting,
                        const QString& delimiter, const QString& terminator, const QString& encoding)
{
    // An empty result means no interpreter was found; that case returns a fixed text without
    // running anything.
    const QString python = SystemPython();
    if (python.isEmpty())
        return QStringLiteral("python3 not found");
    // The rows go to the script as one JSON array of string arrays on standard input, which keeps
    // line breaks, quotes and tabs inside cells intact.
    QJsonArray json;
    for (const QStringList& row : rows)
        json.append(QJsonArray::fromStringList(row));
    QProcess process;
    // Arguments are path, quoting mode, delimiter, terminator and encoding, in that order; the
    // delimiter is text such as TAB, the same text CsvSeparatorFromText parses on the reading
    // side.
    process.start(python, {sourceDir() + QStringLiteral("/tests/support/write_csv.py"), path, quoting,
                           delimiter, terminator, encoding});
    process.write(QJsonDocument(json).toJson());
    // Closing the write channel ends the script's input; a script that reads to the end of its
    // input would otherwise keep waiting until the timeout.
    process.closeWriteChannel();
    // A run still going after 60 seconds, or a nonzero exit code, returns the script's standard
    // error as the message.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString::fromUtf8(process.readAllStandardError());
    return QString();
}

} // namespace

class TestCsvReader : public QObject
{
    Q_OBJECT

private slots:
    // Created before the first test function and destroyed after the last, so all functions share
    // one environment.
    void initTestCase() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanupTestCase() { m_env.reset(); }
    // Runs after every test function, so a default locale set during one function does not reach
    // the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void separatorFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator"); // empty: refused
        QTest::newRow("semicolon") << ";"
                                   << ";";
        QTest::newRow("comma") << ","
                               << ",";
        // Only the exact upper-case word TAB maps to a tab; lower-case "tab" is taken character by
        // character below.
        QTest::newRow("TAB is the tab") << "TAB"
                                        << "\t";
        // A longer text contributes its first character only, so ";," gives ";".
        QTest::newRow("only the first character of ;,") << ";,"
                                                        << ";";
        QTest::newRow("tab in lower case is a t") << "tab"
                                                  << "t";
        QTest::newRow("blank") << ""
                               << "";
        // A leading space is refused rather than skipped, and a double quote is refused because it
        // is the quoting character.
        QTest::newRow("a space") << " ;"
                                 << "";
        QTest::newRow("a double quote") << "\""
                                        << "";
    }
    void separatorFromText()
    {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        // An empty expected separator marks a case where CsvSeparatorFromText must throw CsvError
        // instead of returning a character.
        if (separator.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(CsvError, CsvSeparatorFromText(text));
            return;
        }
        // The result is a single character; wrapping it in QString lets it compare with the
        // expected text.
        QCOMPARE(QString(CsvSeparatorFromText(text)), separator);
    }

    void splitLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("cells");
        // Each line is read as a whole CSV text. Quotes keep separators inside a cell, and a
        // doubled quote inside quotes stands for one quote.
        QTest::newRow("separator inside quotes") << "\"a;b\";c"
                                                 << ";" << QStringList{"a;b", "c"};
        QTest::newRow("doubled quote is one quote") << "\"a\"\"b\";c"
                                                    << ";" << QStringList{"a\"b", "c"};
        QTest::newRow("two separators in a row") << "a;;b"
                                                 << ";" << QStringList{"a", "", "b"};
        QTest::newRow("separator at the end") << "a;"
                                              << ";" << QStringList{"a", ""};
        QTest::newRow("no separator") << "abc"
                                      << ";" << QStringList{"abc"};
        // Blanks around unquoted fields are trimmed. Blanks inside quotes are kept, while blanks
        // outside the quotes of the same field are still dropped.
        QTest::newRow("blanks around fields") << "  a  ; b "
                                              << ";" << QStringList{"a", "b"};
        QTest::newRow("blanks inside quotes stay") << " \" a \" ;b"
                                                   << ";" << QStringList{" a ", "b"};
        // A quote in the middle of an unquoted field is plain text, not the start of a quoted
        // section.
        QTest::newRow("quote inside an unquoted field") << "a\"b;c"
                                                        << ";" << QStringList{"a\"b", "c"};
        // Text after a closing quote joins the same cell until the next separator. With a comma as
        // separator, "1,5" in quotes followed by ;x becomes the one cell 1,5;x.
        QTest::newRow("comma separator, semicolon is text") << "\"1,5\";x,2"
                                                            << "," << QStringList{"1,5;x", "2"};
        // With the tab as separator, tabs are not trimmed as blanks, so the empty fields between
        // them survive.
        QTest::newRow("tabs keep empty fields") << "a\t\tb"
                                                << "\t" << QStringList{"a", "", "b"};
        QTest::newRow("leading and trailing tab") << "\ta\t"
                                                  << "\t" << QStringList{"", "a", ""};
        // Spaces next to a tab separator are still trimmed.
        QTest::newRow("blanks beside tabs") << "a \t b"
                                            << "\t" << QStringList{"a", "b"};
        // With ";" as separator, a tab after a closing quote is ordinary text and joins the cell.
        QTest::newRow("tab after a closing quote") << "\"a\"\tb;c"
                                                   << ";" << QStringList{"a\tb", "c"};
        QTest::newRow("tab inside quotes") << "\"x\ty\"\tz"
                                           << "\t" << QStringList{"x\ty", "z"};
    }
    void splitLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, separator);
        CsvReadOptions options;
        // Every case uses a one-character separator, so its first character is the whole
        // separator.
        options.separator = separator.at(0);
        const QList<CsvRow> rows = ReadCsvText(line, options);
        // A line without any line break must always give exactly one row.
        QCOMPARE(rows.size(), 1);
        QTEST(rows.first().cells, "cells");
    }

    void readText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("skipFirstRow");
        QTest::addColumn<int>("maxRows");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QList<int>>("lines");
        // A final line break ends the last row without opening an empty one, so the lines are 1
        // and 2.
        QTest::newRow("CR LF, final break makes no row")
            << "a;b\r\nc;d\r\n"
            << false << -1 << QList<QStringList>{{"a", "b"}, {"c", "d"}} << QList<int>{1, 2};
        QTest::newRow("LF, no final break")
            << "a;b\nc;d" << false << -1 << QList<QStringList>{{"a", "b"}, {"c", "d"}} << QList<int>{1, 2};
        // A lone CR also ends a row, including the final one.
        QTest::newRow("CR alone") << "a\rb\r" << false << -1 << QList<QStringList>{{"a"}, {"b"}}
                                  << QList<int>{1, 2};
        QTest::newRow("quoted line breaks stay in the cell")
            << "a;\"x\r\ny\";\"p\nq\rr\"\r\nb;c\r\n"
            << false << -1 << QList<QStringList>{{"a", "x\r\ny", "p\nq\rr"}, {"b", "c"}} << QList<int>{1, 5};
        // An empty line in the middle is kept as a row of one empty cell, unlike the final break.
        QTest::newRow("an empty line is a row of one empty cell")
            << "a\n\nb\n"
            << false << -1 << QList<QStringList>{{"a"}, {""}, {"b"}} << QList<int>{1, 2, 3};
        QTest::newRow("first row skipped")
            << "Date;Note\n1.1.2022;x\n"
            << true << -1 << QList<QStringList>{{"1.1.2022", "x"}} << QList<int>{2};
        QTest::newRow("skipped header with a line break")
            << "\"Da\nte\";Note\nx;y" << true << -1 << QList<QStringList>{{"x", "y"}} << QList<int>{3};
        QTest::newRow("only the header") << "Date;Note\r\n"
                                         << true << -1 << QList<QStringList>{} << QList<int>{};
        QTest::newRow("empty text") << "" << false << -1 << QList<QStringList>{} << QList<int>{};
        // maxRows counts rows after the skipped header. Two rows come back, the quoted cell with
        // an empty line inside stays whole, and row e is not returned.
        QTest::newRow("first rows only")
            << "h\na\n\"b\n\nc\";d\ne\n"
            << true << 2 << QList<QStringList>{{"a"}, {"b\n\nc", "d"}} << QList<int>{2, 3};
    }
    void readText()
    {
        QFETCH(QString, text);
        QFETCH(bool, skipFirstRow);
        QFETCH(int, maxRows);
        CsvReadOptions options;
        options.separator = QLatin1Char(';');
        options.skipFirstRow = skipFirstRow;
        options.maxRows = maxRows;
        const QList<CsvRow> rows = ReadCsvText(text, options);
        QTEST(cellsOf(rows), "rows");
        QTEST(linesOf(rows), "lines");
    }

    // A quote that is never closed would swallow the rest of the file: it is an error naming the
    // row it opens in, not a last giant cell.
    void unclosedQuote_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("skipFirstRow");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("message");
        // The row number counts data rows, and the message also names the file line where the
        // quote opens.
        QTest::newRow("in the second row") << "a;b\n\"c;d\ne;f\n"
                                           << false << 2 << "row 2 (line 2 of the file)";
        QTest::newRow("after a skipped header") << "h\na\nb;\"c\n"
                                                << true << 2 << "row 2 (line 3 of the file)";
        // When the quote opens in the skipped header there is no data row, so row is 0 and the
        // message names only the line.
        QTest::newRow("in the skipped header") << "\"h\na\n" << true << 0 << "line 1 of the file";
    }
    void unclosedQuote()
    {
        QFETCH(QString, text);
        QFETCH(bool, skipFirstRow);
        CsvReadOptions options;
        options.separator = QLatin1Char(';');
        options.skipFirstRow = skipFirstRow;
        try {
            ReadCsvText(text, options);
            // Reached only if no exception was thrown; a CsvError jumps past it into the catch.
            QFAIL("no error");
        } catch (const CsvError& error) {
            QTEST(error.row(), "row");
            QFETCH(QString, message);
            // The message is matched by containment only, and on a mismatch the full message is
            // printed.
            QVERIFY2(error.message().contains(message), qPrintable(error.message()));
        }
    }

    void encodings_data()
    {
        QTest::addColumn<QString>("file");
        // Every fixture holds the same two rows in a different encoding, and the options name
        // none. The reader must therefore work each one out from the bytes, including the
        // windows-1250 file, which has no byte order mark.
        QTest::newRow("windows-1250") << "skoda-cp1250.csv";
        QTest::newRow("UTF-8") << "skoda-utf8.csv";
        QTest::newRow("UTF-8 with BOM") << "skoda-utf8-bom.csv";
        QTest::newRow("UTF-16 LE with BOM") << "skoda-utf16le-bom.csv";
        QTest::newRow("UTF-16 BE with BOM") << "skoda-utf16be-bom.csv";
    }
    void encodings()
    {
        QFETCH(QString, file);
        CsvReadOptions options;
        options.separator = QLatin1Char(';');
        // The second data cell contains the separator, so a wrong split would show here as well as
        // a wrong decoding.
        const QList<QStringList> expected{{QStringLiteral("Značka"), QStringLiteral("Model")},
                                          {QStringLiteral("Škoda"), QStringLiteral("Octavia; combi")}};
        QCOMPARE(cellsOf(ReadCsvFile(fixture(file), options)), expected);
        // LoadPreview with these arguments must return only the data row, the same rows as the
        // full read without the header.
        QCOMPARE(cellsOf(LoadPreview(fixture(file), QLatin1Char(';'), true, 1)), expected.mid(1));
    }

    void unreadableFiles()
    {
        CsvReadOptions options;
        options.separator = QLatin1Char(';');
        try {
            // A binary file is refused with the translated not-text message instead of being read
            // as cells.
            ReadCsvFile(fixture(QStringLiteral("binary.csv")), options);
            QFAIL("a binary file was read");
        } catch (const CsvError& error) {
            QCOMPARE(error.message(), Preloz("Dialogs", "dlgICSVNotText"));
        }
        // A missing file throws FileError, a different type from the CsvError used for unreadable
        // content.
        QVERIFY_THROWS_EXCEPTION(FileError, ReadCsvFile(fixture(QStringLiteral("missing.csv")), options));

        QTemporaryDir dir;
        const QString empty = dir.filePath(QStringLiteral("empty.csv"));
        QFile file(empty);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // A zero-byte file is not an error: it reads as no rows.
        QVERIFY(ReadCsvFile(empty, options).isEmpty());
    }

    // Files as other programs write them read back cell for cell. Python's minimal quoting
    // leaves blanks at a field's edges unquoted, and blanks there are trimmed, so the rows have
    // none.
    void pythonFiles_data()
    {
        QTest::addColumn<QString>("quoting");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("terminator");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("all quoted, semicolon, CR LF, BOM") << "all"
                                                           << ";"
                                                           << "CRLF"
                                                           << "utf-8-sig";
        QTest::newRow("minimal, semicolon, CR LF") << "minimal"
                                                   << ";"
                                                   << "CRLF"
                                                   << "utf-8";
        QTest::newRow("minimal, comma, LF") << "minimal"
                                            << ","
                                            << "LF"
                                            << "utf-8";
        QTest::newRow("minimal, tab, CR LF, windows-1250") << "minimal"
                                                           << "TAB"
                                                           << "CRLF"
                                                           << "cp1250";
        QTest::newRow("all quoted, tab, CR, UTF-16") << "all"
                                                     << "TAB"
                                                     << "CR"
                                                     << "utf-16";
        QTest::newRow("non-numeric, comma, CR LF") << "nonnumeric"
                                                   << ","
                                                   << "CRLF"
                                                   << "utf-8";
    }
    void pythonFiles()
    {
        QFETCH(QString, quoting);
        QFETCH(QString, delimiter);
        QFETCH(QString, terminator);
        QFETCH(QString, encoding);
        // The rows hold both separators, quotes, every kind of line break, a tab, empty cells, a
        // lone quote and non-ASCII letters, so each quoting mode has something to quote.
        const QList<QStringList> rows{
            {"Date", "Note", "Amount"},
            {"05.03.2022", "Oil; filter, \"premium\"", "1 234,50"},
            {"06.03.2022", "two\r\nlines", ""},
            {"07.03.2022", "", "x\ty"},
            {"", "Škoda \"\" žluťoučký", "cr\rlf\n"},
            {"\"", ",;", "end"},
        };
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("python.csv"));
        const QString error = writeWithPython(path, rows, quoting, delimiter, terminator, encoding);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        CsvReadOptions options;
        // The same delimiter text given to the script is parsed here, so TAB means a tab on both
        // sides.
        options.separator = CsvSeparatorFromText(delimiter);
        QCOMPARE(cellsOf(ReadCsvFile(path, options)), rows);
    }

    // What the list exports write reads back, with the empty last field the writer's closing
    // separator makes.
    void writerFiles()
    {
        const QList<QStringList> rows{{"a \"b\"", "", "x;y"}, {"two\r\nlines", "Škoda", "\t"}};
        // Both writer modes are checked, each with a fresh buffer.
        for (const auto last : {CsvWriter::LastSeparator::Written, CsvWriter::LastSeparator::Omitted}) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::WriteOnly));
            {
                // The writer is destroyed at the end of this block, before the bytes are read.
                CsvWriter writer(buffer, last);
                for (const QStringList& row : rows)
                    writer.writeRow(row);
            }
            CsvReadOptions options;
            options.separator = QLatin1Char(';');
            QList<QStringList> expected = rows;
            // With the closing separator written, each row reads back with one extra empty cell at
            // its end.
            if (last == CsvWriter::LastSeparator::Written)
                for (QStringList& row : expected)
                    row << QString();
            // DecodeTextFile turns the writer's bytes, byte order mark included, into text before
            // the reader sees them.
            QCOMPARE(cellsOf(ReadCsvText(DecodeTextFile(bytes).text, options)), expected);
        }
    }

    // Reading a long text reports how far it is, in characters, up to the end.
    void readingReportsProgress()
    {
        // 300000 lines of 8 characters make 2400000 characters.
        const QString text = QStringLiteral("abc;def\n").repeated(300000);
        QList<qint64> done;
        CsvReadOptions options;
        options.separator = QLatin1Char(';');
        // Every call must report the full text length as the total.
        options.progress = [&](qint64 position, qint64 total) {
            QCOMPARE(total, text.size());
            done.append(position);
        };
        QCOMPARE(ReadCsvText(text, options).size(), 300000);
        // Exactly two calls are expected for this text. The first must be at or past 1 << 20 =
        // 1048576 characters and before the second.
        QCOMPARE(done.size(), 2);
        QVERIFY(done.first() >= 1 << 20 && done.first() < done.last());
    }

private:
    // Owned here so that initTestCase and cleanupTestCase control its lifetime.
    std::unique_ptr<TestEnvironment> m_env;
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestCsvReader)
#include "test_csv_reader.moc"
