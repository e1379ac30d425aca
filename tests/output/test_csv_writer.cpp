#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "CsvTools.h"
#include "core/Errors.h"
#include "output/CsvWriter.h"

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
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        {
            CsvWriter writer{buffer, CsvWriter::LastSeparator(lastSeparator)};
            writer.writeRow({QStringLiteral("Note"), QStringLiteral("Driver")});
            writer.writeRow({QStringLiteral("a \"b\""), QString()});
        }
        QTEST(bytes, "expected");
    }

    // The writer encodes UTF-8 itself: every kind of character comes out as Qt's encoder writes
    // it, and half a surrogate pair as the replacement character.
    void encodesUtf8()
    {
        const QString valid = QStringLiteral("a Ž € ") + QString::fromUtf8("🚗 ") + QChar(0x07FF) +
                              QChar(0x0800) + QChar(0xFFFF);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        {
            CsvWriter writer(buffer);
            writer.writeRow({valid + QChar(0xD800) + QStringLiteral("x") + QChar(0xDC00)});
        }
        QCOMPARE(bytes, "\xEF\xBB\xBF\"" + valid.toUtf8() + "\xEF\xBF\xBDx\xEF\xBF\xBD\";\r\n");
    }

    // Rows pass through to the device in pieces as they gather; a device that takes no more is
    // an error, not a shorter file.
    void refusedWriteIsAnError()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("read-only.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QFile, \"" + file.fileName().toUtf8() +
                                               "\"): ReadOnly device");
        CsvWriter writer(file);
        writer.writeRow({QStringLiteral("x")});
        QVERIFY_THROWS_EXCEPTION(FileError, writer.flush());
    }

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
            QString::fromUtf8("🚗 \"jízda\""),
            QStringLiteral("  padded  "),
            QString(),
            QStringLiteral("\"=1+1\";\n\t\"\""),
        };
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("notes.csv"));
        QList<QStringList> written{
            {QStringLiteral("ColOdometer"), QStringLiteral("ColNote"), QStringLiteral("ColDriver")}};
        for (const QString& note : notes)
            written.append({QStringLiteral("12500"), note, QStringLiteral("Jan Novák")});
        // Enough rows that the file is handed over in several pieces.
        for (int i = 0; i < 2000; ++i)
            written.append({QString::number(i), QStringLiteral("Tankování \"%1\"").arg(i), QString()});
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        {
            CsvWriter writer(file);
            for (const QStringList& row : written)
                writer.writeRow(row);
            writer.flush();
        }
        file.close();

        QString error;
        const QList<QStringList> rows = CsvTools::readWithPython(path, &error);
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
