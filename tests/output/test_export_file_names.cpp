// The names of export files (the stamp, brackets, unsafe characters, the byte limit of a name)
// and the export folder made when missing. Writing, showing and opening an export:
// tests/gui/test_export_files.cpp.
#include <memory>

#include <QFileInfo>
#include <QTest>

#include "TestEnvironment.h"
#include "core/Settings.h"
#include "output/ExportFiles.h"

namespace
{

// A fixed moment whose day cannot be a month and whose minute differs from its month, so any wrong
// field in the stamp format changes the expected names.
const QDateTime kStamp(QDate(2021, 3, 13), QTime(14, 5, 9));

} // namespace

class TestExportFileNames : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets a new TestEnvironment, with the export-folder setting pointed at a subfolder
    // of its data folder that missingFolderIsCreated expects not to exist yet, slash at the end
    // included.
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_folder = m_env->dataFolder() + QStringLiteral("out/export/");
        QVERIFY(Settings::AdresarExport.write(m_env->settings(), m_folder));
    }
    void cleanup() { m_env.reset(); }

    void names_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("vehicle");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("parentheses");
        QTest::addColumn<bool>("stamped");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("expected");
        // Qt's "mm" is minutes and "MM" months: 14:05 on 13 March must not read 14-03.
        QTest::newRow("stamp: months and minutes") << "Log of"
                                                   << "Car"
                                                   << " " << false << true << "csv"
                                                   << "Log of Car (13-03-2021 14-05-09).csv";
        // With parentheses false, square brackets in the vehicle text pass through unchanged.
        QTest::newRow("brackets kept") << "Log of"
                                       << "Car [AB 123]"
                                       << " " << false << true << "txt"
                                       << "Log of Car [AB 123] (13-03-2021 14-05-09).txt";
        // With parentheses true, [AB 123] becomes (AB 123), and the stamp keeps its own
        // parentheses after it.
        QTest::newRow("brackets as parentheses") << "Log of"
                                                 << "Car [AB 123]"
                                                 << " " << true << true << "pdf"
                                                 << "Log of Car (AB 123) (13-03-2021 14-05-09).pdf";
        // The separator goes only between title and vehicle; a null stamp adds nothing, not even
        // empty parentheses.
        QTest::newRow("dash separator, no stamp") << "Brief report"
                                                  << "Car [X]"
                                                  << " - " << false << false << "txt"
                                                  << "Brief report - Car [X].txt";
        // An empty vehicle brings no separator, so the title is followed by a single space and the
        // stamp.
        QTest::newRow("no vehicle") << "Trips of all vehicles"
                                    << ""
                                    << " " << false << true << "csv"
                                    << "Trips of all vehicles (13-03-2021 14-05-09).csv";
        // A slash would make part of the name a folder, so it becomes an underscore.
        QTest::newRow("slash") << "Log of"
                               << "a/b"
                               << " " << false << false << "csv"
                               << "Log of a_b.csv";
        // Only the slash is replaced; the dots stay, so .._x is one plain name inside the export
        // folder.
        QTest::newRow("climbing out") << "Log of"
                                      << "../x"
                                      << " " << false << false << "csv"
                                      << "Log of .._x.csv";
        QTest::newRow("backslash and line break") << "Log of"
                                                  << "a\\b\nc"
                                                  << " " << false << false << "csv"
                                                  << "Log of a_b_c.csv";
        // With no title there is no separator, and the leading dot of the vehicle is removed so
        // the name does not start with a dot.
        QTest::newRow("leading dot without title") << ""
                                                   << ".x"
                                                   << " " << false << false << "csv"
                                                   << "x.csv";
        // When title and vehicle are both empty the name is a lone underscore, so the file is not
        // named just .csv.
        QTest::newRow("nothing at all") << ""
                                        << ""
                                        << " " << false << false << "csv"
                                        << "_.csv";
    }
    void names()
    {
        QFETCH(QString, title);
        QFETCH(QString, vehicle);
        QFETCH(QString, separator);
        QFETCH(bool, parentheses);
        QFETCH(bool, stamped);
        QFETCH(QString, extension);
        // A row without a stamp passes a null QDateTime; the stamp part is then left out of the
        // name.
        const ExportName name{title,    vehicle, separator, parentheses, stamped ? kStamp : QDateTime(),
                              extension};
        QTEST(ExportFileName(name), "expected");
    }

    // Long vehicle texts are cut to fit 255 bytes of UTF-8, between whole characters, while the
    // stamp and the extension stay whole.
    void longNamesFitTheByteLimit_data()
    {
        QTest::addColumn<QString>("vehicle");
        QTest::addColumn<int>("unitsPerCharacter"); // UTF-16 units of one repeated character
        QTest::newRow("two-byte letters") << QString(300, QChar(0x017D)) << 1;              // Ž
        QTest::newRow("three-byte letters") << QString(300, QChar(0x20AC)) << 1;            // €
        QTest::newRow("four-byte characters") << QString::fromUtf8("🚗").repeated(100) << 2; // surrogate pairs
        // Each e is followed by a combining accent, so a whole character here is two UTF-16 units
        // and the cut must not part them.
        QTest::newRow("letters with accents")
            << QStringLiteral("e\u0301").repeated(150) << 2; // e + combining acute
        QTest::newRow("ascii") << QString(300, QLatin1Char('a')) << 1;
    }
    void longNamesFitTheByteLimit()
    {
        QFETCH(QString, vehicle);
        QFETCH(int, unitsPerCharacter);
        // The stamp and extension that every long name must still end with, in full.
        const QString suffix = QStringLiteral(" (13-03-2021 14-05-09).csv");
        const QString name = ExportFileName(
            {QStringLiteral("Log of"), vehicle, QStringLiteral(" "), false, kStamp, QStringLiteral("csv")});
        QVERIFY(name.toUtf8().size() <= MaxFileNameBytes);
        QVERIFY2(name.endsWith(suffix), qPrintable(name));
        const QString kept = name.chopped(suffix.size());
        QVERIFY(kept.startsWith(QStringLiteral("Log of ")));
        // Skips the seven characters of "Log of ", leaving only what was kept of the vehicle.
        const QString vehiclePart = kept.mid(7);
        // A cut between whole characters leaves a multiple of the units per character, whereas a
        // cut inside a surrogate pair or between an e and its accent would leave an odd count.
        QCOMPARE(vehiclePart.size() % unitsPerCharacter, 0);
        QVERIFY(vehicle.startsWith(vehiclePart));
        QVERIFY(!vehiclePart.isEmpty());
        // Nothing more would have fitted: the next whole character makes the name too long.
        const QString oneMore = vehicle.left(vehiclePart.size() + unitsPerCharacter);
        QVERIFY((QStringLiteral("Log of ") + oneMore + suffix).toUtf8().size() > MaxFileNameBytes);
        QCOMPARE(QString::fromUtf8(name.toUtf8()), name); // no broken character
    }

    void missingFolderIsCreated()
    {
        // The folder set in init must not exist yet, or this test would prove nothing.
        QVERIFY(!QFileInfo::exists(m_folder));
        QCOMPARE(PrepareExportFolder(), m_folder);
        QVERIFY(QFileInfo(m_folder).isDir());
    }

private:
    std::unique_ptr<TestEnvironment> m_env;
    QString m_folder;
};

QTEST_GUILESS_MAIN(TestExportFileNames)
#include "test_export_file_names.moc"
