#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "output/CsvWriter.h"

namespace
{

// The rows of a CSV file as Python's csv module reads it, or an error text.
QList<QStringList> readWithPython(const QString& path, QString* error)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        *error = QStringLiteral("python3 not found");
        return {};
    }
    const QString script = QStringLiteral("import csv, json, sys\n"
                                          "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                                          "    print(json.dumps(list(csv.reader(f, delimiter=';'))))\n");
    QProcess process;
    process.start(python, {QStringLiteral("-c"), script, path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *error = QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    QList<QStringList> rows;
    for (const QJsonValue& row : QJsonDocument::fromJson(process.readAllStandardOutput()).array()) {
        QStringList fields;
        for (const QJsonValue& field : row.toArray())
            fields << field.toString();
        rows << fields;
    }
    return rows;
}

} // namespace

class TestCsvWriter : public QObject
{
    Q_OBJECT

private slots:
    void layout_data()
    {
        QTest::addColumn<int>("lastSeparator");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("separator after every field")
            << int(CsvWriter::LastSeparator::Written)
            << QByteArray("\xEF\xBB\xBF\"Note\";\"Driver\";\r\n\"a \"\"b\"\"\";\"\";\r\n");
        QTest::newRow("separators between fields")
            << int(CsvWriter::LastSeparator::Omitted)
            << QByteArray("\xEF\xBB\xBF\"Note\";\"Driver\"\r\n\"a \"\"b\"\"\";\"\"\r\n");
    }
    void layout()
    {
        QFETCH(int, lastSeparator);
        CsvWriter writer{CsvWriter::LastSeparator(lastSeparator)};
        writer.writeRow({QStringLiteral("Note"), QStringLiteral("Driver")});
        writer.writeRow({QStringLiteral("a \"b\""), QString()});
        QTEST(writer.bytes(), "expected");
    }

    void nothingWrittenIsJustTheMark() { QCOMPARE(CsvWriter().bytes(), QByteArray("\xEF\xBB\xBF")); }

    // Whatever a note holds, a standard reader gets it back unchanged in its own field. The file
    // holds every case, so that the reader starts once.
    void notesReadBackUnchanged()
    {
        const QStringList notes{
            QStringLiteral("Full tank"),
            QStringLiteral("He said \"hi\""),
            QStringLiteral("\""),
            QStringLiteral("a;b;"),
            QStringLiteral("first\nsecond"),
            QStringLiteral("first\r\nsecond"),
            QStringLiteral("a\tb"),
            QStringLiteral("=1+1"),
            QStringLiteral("Žluťoučký kůň, € 5"),
            QStringLiteral("  padded  "),
            QString(),
            QStringLiteral("\"=1+1\";\n\t\"\""),
        };
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("notes.csv"));
        CsvWriter writer;
        QList<QStringList> written{
            {QStringLiteral("ColOdometer"), QStringLiteral("ColNote"), QStringLiteral("ColDriver")}};
        for (const QString& note : notes)
            written.append({QStringLiteral("12500"), note, QStringLiteral("Jan Novák")});
        for (const QStringList& row : written)
            writer.writeRow(row);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(writer.bytes()), writer.bytes().size());
        file.close();

        QString error;
        const QList<QStringList> rows = readWithPython(path, &error);
        if (error == QLatin1String("python3 not found"))
            QSKIP("python3 is needed to read the file back");
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(rows.size(), written.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // Every line ends with ";", so each row has one empty field more.
            QCOMPARE(rows.at(i), written.at(i) + QStringList{QString()});
        }
    }
};

QTEST_GUILESS_MAIN(TestCsvWriter)
#include "test_csv_writer.moc"
