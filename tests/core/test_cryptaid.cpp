/*
 * Checks the Encrypt/Decrypt pair and CipherKey against a fresh TestEnvironment for each test.
 * Ciphertext must pass through the settings file as a single value, and the key must follow a
 * settings entry. Every failed decryption must return false and leave the output string empty.
 * init builds the env fixture and cleanup drops it, so the settings each test writes, including
 * the key change in keyComesFromTheSettings, do not carry into the next one.
 */
#include <memory>

#include <QTest>

#include "TestEnvironment.h"
#include "core/CryptAid.h"
#include "core/Ini.h"

class TestCryptAid : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for every test; keyComesFromTheSettings expects CipherKey to start at its default,
    // which only a fresh environment gives.
    std::unique_ptr<TestEnvironment> env;

private slots:
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("empty") << "";
        QTest::newRow("password") << "heslo";
        QTest::newRow("Czech letters") << "žluťoučký kůň";
        // Positions 7 to 11 get a non-Latin letter, '=', a newline, ';' and a quote, characters
        // that could break an ini line if the cipher let them through.
        QTest::newRow("200 characters")
            << QString(200, QLatin1Char('x')).replace(7, 5, QStringLiteral("Ř=\n;\""));
    }
    void roundTrip()
    {
        QFETCH(QString, plain);
        const QString cipher = Encrypt(plain);
        QVERIFY(!cipher.isEmpty());
        QVERIFY(!cipher.contains(QLatin1Char('\n')) && !cipher.contains(QLatin1Char('\r')));
        // Skipped for the empty row, because every string contains the empty string.
        QVERIFY(!plain.size() || !cipher.contains(plain));
        // A settings file keeps it as one value.
        QVERIFY(env->settings().WriteString(QStringLiteral("pripojeni"), QStringLiteral("RemDBPwd"), cipher));
        Ini reread(env->settings().fileName());
        // Starts non-empty so the comparison proves Decrypt overwrote it.
        QString back = QStringLiteral("stale");
        QVERIFY(Decrypt(reread.ReadString(QStringLiteral("pripojeni"), QStringLiteral("RemDBPwd")), &back));
        QCOMPARE(back, plain);
        QVERIFY(Encrypt(plain) != cipher); // a fresh salt and IV every time
    }

    void keyComesFromTheSettings()
    {
        QCOMPARE(CipherKey(), QStringLiteral("Hb5mWr2N"));
        const QString withDefault = Encrypt(QStringLiteral("heslo"));
        QString plain;
        QVERIFY(Decrypt(withDefault, QStringLiteral("Hb5mWr2N"), &plain));
        QCOMPARE(plain, QStringLiteral("heslo"));

        env->settings().WriteString(QStringLiteral("PRIPOJENI"), QStringLiteral("klicsifrovani"),
                                    QStringLiteral("jiny"));
        QCOMPARE(CipherKey(), QStringLiteral("jiny"));
        // Decrypt without a key uses the current CipherKey, which is now the settings value, so
        // text encrypted under the default key no longer opens.
        QVERIFY(!Decrypt(withDefault, &plain)); // written under the old key
        QVERIFY(plain.isEmpty());
        QVERIFY(Decrypt(Encrypt(QStringLiteral("heslo")), QStringLiteral("jiny"), &plain));
        QCOMPARE(plain, QStringLiteral("heslo"));
    }

    void failsCleanly_data()
    {
        const QString good = Encrypt(QStringLiteral("heslo"), QStringLiteral("k1"));
        QString flipped = good;
        // Swaps the character at index 20 for another base64 letter, so the text keeps its length
        // but its content no longer matches what was encrypted.
        flipped[20] = flipped[20] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
        QTest::addColumn<QString>("cipher");
        QTest::addColumn<QString>("key");
        QTest::newRow("wrong key") << good << "k2";
        QTest::newRow("one character changed") << flipped << "k1";
        QTest::newRow("cut short") << good.left(good.size() - 8) << "k1";
        QTest::newRow("only the header") << good.left(40) << "k1";
        QTest::newRow("not base64") << "!!!not a cipher***"
                                    << "k1";
        QTest::newRow("plain password of an older file") << "heslo"
                                                         << "k1";
        QTest::newRow("other format in base64")
            << QString::fromLatin1(QByteArray(80, 'z').toBase64()) << "k1";
        QTest::newRow("non-Latin text") << "žluťoučký"
                                        << "k1";
    }
    void failsCleanly()
    {
        QFETCH(QString, cipher);
        QFETCH(QString, key);
        QString plain = QStringLiteral("stale");
        QVERIFY(!Decrypt(cipher, key, &plain));
        QVERIFY(plain.isEmpty());
    }

    void emptyStoredValueIsNoSecret()
    {
        QString plain = QStringLiteral("stale");
        // An empty stored value decrypts to empty with success, so a settings entry with no
        // password is not reported as a failure.
        QVERIFY(Decrypt(QString(), &plain));
        QVERIFY(plain.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCryptAid)
#include "test_cryptaid.moc"
