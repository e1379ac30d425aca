/*
 * Tests the version handling in Update: parsing "major.minor.release" text into a VersionNumber,
 * comparing versions field by field, reading the version file through Ini with its defaults, and
 * formatting a package size. On malformed text ParseVersion returns false and leaves its output
 * untouched. The version-file test fixes the clock with setNow so that the default date is known,
 * and undoes that with resetPlatform at its end.
 */
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"
#include "app/update/VersionFile.h"
#include "core/DateFormat.h"
#include "core/Ini.h"
#include "gui/Platform.h"

using Update::VersionNumber;

class TestUpdateVersion : public QObject
{
    Q_OBJECT

private slots:
    void comparesFieldByField_data()
    {
        QTest::addColumn<QString>("offered");
        // The sign that CompareVersions(offered, 2.2.2) must give: 1 newer, 0 equal, -1 older. An
        // earlier field decides before any later one.
        QTest::addColumn<int>("expected"); // against a running 2.2.2
        QTest::newRow("equal") << "2.2.2" << 0;
        QTest::newRow("newer release") << "2.2.3" << 1;
        QTest::newRow("newer minor, lower release") << "2.3.0" << 1;
        QTest::newRow("newer major, lower rest") << "3.0.0" << 1;
        QTest::newRow("older release") << "2.2.1" << -1;
        QTest::newRow("older minor, higher release") << "2.1.9" << -1;
        QTest::newRow("older major, higher rest") << "1.9.9" << -1;
        // Fields compare as numbers: 10 > 2, although "10" sorts before "2" as text.
        QTest::newRow("two-digit minor is a number, not text") << "2.10.0" << 1;
        // Blanks around each field are accepted.
        QTest::newRow("blanks around the numbers") << " 2 . 2 . 3 " << 1;
        // A fourth field is accepted by the parser but plays no part in the comparison.
        QTest::newRow("fields after the third are ignored") << "2.2.2.9" << 0;
    }
    void comparesFieldByField()
    {
        QFETCH(QString, offered);
        QFETCH(int, expected);
        VersionNumber version;
        QVERIFY(Update::ParseVersion(offered, &version));
        const VersionNumber running{2, 2, 2};
        QCOMPARE(Update::CompareVersions(version, running), expected);
        QCOMPARE(Update::IsNewer(version, running), expected > 0);
        // Swapping the arguments must flip the sign, and IsNewer must agree with a positive
        // result.
        QCOMPARE(Update::CompareVersions(running, version), -expected);
    }

    void refusesMalformedVersions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("two fields") << "2.3";
        QTest::newRow("letter in a field") << "2.x.1";
        // Any field that is empty, or holds a letter or a comma, makes the whole text refused. A
        // comma is not a separator, so "2,5" is one field that is not a number.
        QTest::newRow("empty field") << "2..1";
        QTest::newRow("empty") << "";
        QTest::newRow("decimal field") << "2.2,5.1";
    }
    void refusesMalformedVersions()
    {
        QFETCH(QString, text);
        // Sevens mark the value, so that a refused parse can be seen to leave it untouched.
        VersionNumber version{7, 7, 7};
        QVERIFY(!Update::ParseVersion(text, &version));
        QCOMPARE(version.major, 7); // untouched
    }

    void readsTheVersionFileWithDefaults()
    {
        // A fixed "now" makes the default date predictable: with no date in the file, datum is
        // today's short date.
        setNow(QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a_verze.txt"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[posledniverze]\nVERZE=2.3.0\nsha256=  " + QByteArray(64, 'A') + "  \n");
        }
        const Update::VersionFile read = Update::ReadVersionFile(Ini(path));
        QCOMPARE(read.verze, QStringLiteral("2.3.0"));
        QCOMPARE(read.datum, DateFormat::FormatShortDate(QDate(2026, 3, 4)));
        // With no instalace key, a full installation with the default package name is assumed.
        QCOMPARE(read.instalace, QStringLiteral("ano")); // missing: a full installation
        QVERIFY(read.installationNeeded());
        QCOMPARE(read.package, QStringLiteral("vozlog 2 setup.exe"));
        QCOMPARE(read.sha256, QString(64, QLatin1Char('a')));

        // With no file at all, verze becomes "0.0.0". That still parses, and it is not newer than
        // the running version, so a missing file offers no update.
        const Update::VersionFile empty =
            Update::ReadVersionFile(Ini(dir.filePath(QStringLiteral("none.txt"))));
        QCOMPARE(empty.verze, QStringLiteral("0.0.0"));
        VersionNumber zero;
        QVERIFY(Update::ParseVersion(empty.verze, &zero));
        QVERIFY(!Update::IsNewer(zero, Update::RunningVersion()));
        resetPlatform();
    }

    void readsThePackageAndItsDigest_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("package");
        QTest::addColumn<bool>("hasDigest");
        // 64 hexadecimal characters, the length of a SHA-256 digest.
        const QByteArray digest = QByteArray(63, '0') + "f";
        // instalace=ne picks the update archive "upd.7z". A balicek key names the package
        // outright.
        QTest::newRow("update package") << QByteArray("instalace=ne\nsha256=" + digest) << "upd.7z" << true;
        QTest::newRow("named package")
            << QByteArray("instalace=ano\nbalicek=vozlog_2.3.0_amd64.deb\nsha256=" + digest)
            << "vozlog_2.3.0_amd64.deb" << true;
        // A digest that is short (60 characters) or not hexadecimal leaves sha256 empty, while the
        // package keeps its default name.
        QTest::newRow("short digest")
            << QByteArray("sha256=" + digest.left(60)) << "vozlog 2 setup.exe" << false;
        QTest::newRow("digest not hex")
            << QByteArray("sha256=" + QByteArray(64, 'g')) << "vozlog 2 setup.exe" << false;
    }
    void readsThePackageAndItsDigest()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, package);
        QFETCH(bool, hasDigest);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a_verze.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[PosledniVerze]\nverze=3.0.0\n" + content + "\n");
        file.close();
        const Update::VersionFile read = Update::ReadVersionFile(Ini(path));
        QCOMPARE(read.package, package);
        QCOMPARE(read.sha256.isEmpty(), !hasDigest);
    }

    // The size is shown in units of 1048576 bytes, with the fraction cut, not rounded, to at most
    // two places. For example, 1048575 gives 0.99999…, shown as "0.99", not "1.00", and 52428800
    // gives exactly 50, shown without decimals. Zero and -1 both show "0 MB". The decimal
    // separator follows the locale, and no group separator appears, as in "2000 MB".
    void sizeTextIsCutNotRounded_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole megabytes") << qint64(52428800) << "en_US"
                                         << "50 MB";
        QTest::newRow("just under one") << qint64(1048575) << "en_US"
                                        << "0.99 MB";
        QTest::newRow("Czech separator") << qint64(1048575) << "cs_CZ"
                                         << "0,99 MB";
        QTest::newRow("nothing announced counts as one byte") << qint64(0) << "en_US"
                                                              << "0 MB";
        QTest::newRow("unknown length") << qint64(-1) << "en_US"
                                        << "0 MB";
        QTest::newRow("no group separator") << qint64(2000) * 1048576 << "en_US"
                                            << "2000 MB";
    }
    void sizeTextIsCutNotRounded()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(Update::PackageSizeText(bytes, QLocale(locale)), expected);
    }
};

// No widgets are used, so no GUI application is created.
QTEST_GUILESS_MAIN(TestUpdateVersion)
#include "test_update_version.moc"
