/*
 * Tests Preloz, ReadLanguageFileInfo, FillPlaceholders and PrvniVelke. init makes a fresh
 * TestEnvironment, points UseResourceFolder at a temporary folder, writes an english and a czech
 * file there, and resets the language cache so that look-ups read those files. cleanup deletes the
 * lang folder and puts the C locale back. cacheUntilReset shows that files are read once and kept
 * until ResetLanguageCache, so any test that rewrites or removes a file must reset before looking
 * up.
 */
#include <memory>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

#include "TestEnvironment.h"
#include "core/AppContext.h"
#include "core/TextAid.h"

// Language look-up over small language files of the test's own, so the checks do not depend on
// the shipped texts.
class TestTextAid : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestEnvironment> env;
    // Lives as long as the test object and is shared by every test function; only its lang
    // subfolder is removed after each one.
    QTemporaryDir resources;

    void writeLanguage(const QString& name, const QByteArray& content)
    {
        // A file lands at <resources>/lang/<name>.lng, and its name is the language name that
        // Preloz and setLanguage take.
        QFile f(resources.filePath(QStringLiteral("lang/") + name + QStringLiteral(".lng")));
        // On failure QVERIFY marks the test failed and returns from this helper.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

private slots:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        QDir(resources.path()).mkpath(QStringLiteral("lang"));
        UseResourceFolder(resources.path() + QLatin1Char('/'));
        // The C++ text \\n writes a backslash and n into the file, which look-up turns into a real
        // line break (the "line break" row), and Empty= gives a key with empty text.
        writeLanguage(QStringLiteral("english"),
                      "[Dialogs]\nCantSaveData=Cannot save the data.\nOnlyEnglish=Only in English\n"
                      "TwoLines=First\\nSecond\nEmpty=\n"
                      "[Other]\nWarning=Warning\n");
        // Czech lacks OnlyEnglish and TwoLines, so the rows asking for those keys in czech
        // exercise the fallback to english.
        writeLanguage(QStringLiteral("czech"),
                      "[Dialogs]\nCantSaveData=Data nelze uložit.\nEmpty=\n[Other]\nWarning=Upozornění\n");
        // Runs after both files are written, so texts cached by an earlier test function are not
        // served.
        ResetLanguageCache();
    }
    void cleanup()
    {
        env.reset();
        QLocale::setDefault(QLocale::c());
        // Removing the folder after each test keeps a rewritten or deleted file from reaching the
        // next one; init recreates it with mkpath.
        QDir(resources.filePath(QStringLiteral("lang"))).removeRecursively();
    }

    void lookUp_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("czech") << "czech"
                               << "Dialogs"
                               << "CantSaveData"
                               << "Data nelze uložit.";
        QTest::newRow("names without regard to case") << "czech"
                                                      << "DIALOGS"
                                                      << "cantsavedata"
                                                      << "Data nelze uložit.";
        // "Czech" finds czech.lng, so language names are matched without regard to case, as
        // section and key names are in the row above.
        QTest::newRow("language name case") << "Czech"
                                            << "Other"
                                            << "Warning"
                                            << "Upozornění";
        QTest::newRow("missing key falls back to English") << "czech"
                                                           << "Dialogs"
                                                           << "OnlyEnglish"
                                                           << "Only in English";
        // The chain is the chosen language, then english, then the key itself, e.g. NoSuchKey
        // found in neither file comes back as "NoSuchKey".
        QTest::newRow("missing everywhere gives the key") << "czech"
                                                          << "Dialogs"
                                                          << "NoSuchKey"
                                                          << "NoSuchKey";
        QTest::newRow("missing section gives the key") << "english"
                                                       << "Hints"
                                                       << "DelRecord"
                                                       << "DelRecord";
        // An unknown language name reads the english file, just as an empty name does in the next
        // row.
        QTest::newRow("missing language file is English") << "klingon"
                                                          << "Other"
                                                          << "Warning"
                                                          << "Warning";
        QTest::newRow("empty language name is English") << ""
                                                        << "Dialogs"
                                                        << "CantSaveData"
                                                        << "Cannot save the data.";
        QTest::newRow("line break") << "english"
                                    << "Dialogs"
                                    << "TwoLines"
                                    << "First\nSecond";
        // An empty text counts as found: were it treated as missing, english also has Empty empty
        // and the result would be the key "Empty".
        QTest::newRow("an empty text stays empty") << "czech"
                                                   << "Dialogs"
                                                   << "Empty"
                                                   << "";
    }
    void lookUp()
    {
        QFETCH(QString, language);
        QFETCH(QString, section);
        QFETCH(QString, key);
        // Three ways to reach the same text: the language passed explicitly, the language taken
        // from the environment's setting, and a LangKey; all must agree.
        QTEST(Preloz(section, key, language), "expected");
        env->setLanguage(language);
        QTEST(Preloz(section, key), "expected");
        QTEST(Preloz(LangKey{qPrintable(section), qPrintable(key)}), "expected");
    }

    void noLanguageFilesAtAll()
    {
        QDir(resources.filePath(QStringLiteral("lang"))).removeRecursively();
        ResetLanguageCache();
        // With no file at all, not even english, the key itself is returned.
        QCOMPARE(Preloz(QStringLiteral("Dialogs"), QStringLiteral("CantSaveData"), QStringLiteral("czech")),
                 QStringLiteral("CantSaveData"));
    }

    void cacheUntilReset()
    {
        QCOMPARE(Preloz(QStringLiteral("Other"), QStringLiteral("Warning"), QStringLiteral("czech")),
                 QStringLiteral("Upozornění"));
        // The czech file has no [Translation] WebLng entry, so the web language reads as "en".
        QCOMPARE(ReadLanguageFileInfo(QStringLiteral("czech")).webLanguage, QStringLiteral("en"));
        // The rewritten file has a new Warning text and WebLng=cz, yet until ResetLanguageCache
        // both Preloz and ReadLanguageFileInfo keep returning the values they read first.
        writeLanguage(QStringLiteral("czech"), "[Translation]\nWebLng=cz\n[Other]\nWarning=Pozor\n");
        QCOMPARE(Preloz(QStringLiteral("Other"), QStringLiteral("Warning"), QStringLiteral("czech")),
                 QStringLiteral("Upozornění"));
        QCOMPARE(ReadLanguageFileInfo(QStringLiteral("czech")).webLanguage, QStringLiteral("en"));
        ResetLanguageCache();
        QCOMPARE(Preloz(QStringLiteral("Other"), QStringLiteral("Warning"), QStringLiteral("czech")),
                 QStringLiteral("Pozor"));
        QCOMPARE(ReadLanguageFileInfo(QStringLiteral("czech")).webLanguage, QStringLiteral("cz"));
    }

    void windows1250LanguageFile()
    {
        // The file holds the text in a single-byte encoding instead of UTF-8, and the look-up must
        // still return the same text as the UTF-8 czech file gave.
        writeLanguage(QStringLiteral("czech"), QByteArray("[Other]\nWarning=Upozorn\xec"
                                                          "n\xed\n"));
        ResetLanguageCache();
        QCOMPARE(Preloz(QStringLiteral("Other"), QStringLiteral("Warning"), QStringLiteral("czech")),
                 QStringLiteral("Upozornění"));
    }

    void fillPlaceholders_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("texts in order")
            << "C"
            << "%s: %s" << QVariantList{"EInOutError", "disk full"} << "EInOutError: disk full";
        QTest::newRow("whole number") << "C"
                                      << "%d rows" << QVariantList{42} << "42 rows";
        // Precision pads the digits with zeros and the sign stays in front: -7 becomes -007.
        QTest::newRow("zero padded") << "C"
                                     << "%.3d" << QVariantList{-7} << "-007";
        QTest::newRow("decimals point") << "en_US"
                                        << "%.2f l" << QVariantList{1234.567} << "1234.57 l";
        // The decimal separator comes from the default locale set in fillPlaceholders, so the same
        // format gives a point in en_US and a comma in cs_CZ.
        QTest::newRow("decimals comma") << "cs_CZ"
                                        << "%.2f l" << QVariantList{1234.567} << "1234,57 l";
        // %n adds the locale's group separators; %f does not, as the 1234.57 in the en_US row
        // shows.
        QTest::newRow("number with thousands") << "en_US"
                                               << "%.1n" << QVariantList{1234.56} << "1,234.6";
        // The test expects a half at the third decimal, as written in 37.275, to round up to
        // 37,28.
        QTest::newRow("stored half rounds up") << "cs_CZ"
                                               << "%.2f Kč" << QVariantList{37.275} << "37,28 Kč";
        // All nine whole digits are kept with groups and two rounded decimals, not an exponent
        // form.
        QTest::newRow("large number in full") << "en_US"
                                              << "%.2n" << QVariantList{121218951.235} << "121,218,951.24";
        QTest::newRow("percent sign") << "C"
                                      << "100%% of %s" << QVariantList{"it"} << "100% of it";
        // A placeholder with no argument left stays in the text as written.
        QTest::newRow("missing argument stays") << "C"
                                                << "%s and %s" << QVariantList{"one"} << "one and %s";
        // The number before the colon picks the argument, counted from zero: %1:s takes "b" and
        // %0:s takes "a".
        QTest::newRow("indexed") << "C"
                                 << "%1:s before %0:s" << QVariantList{"a", "b"} << "b before a";
        // A width pads on the left with spaces, and a minus pads on the right: "ab" and "cd" both
        // become five characters.
        QTest::newRow("width") << "C"
                               << "[%5s][%-5s]" << QVariantList{"ab", "cd"} << "[   ab][cd   ]";
        // Hexadecimal digits come out in capitals: 255 gives FF.
        QTest::newRow("hex") << "C"
                             << "%x" << QVariantList{255} << "FF";
        // %s given a number writes its text.
        QTest::newRow("text of a number") << "C"
                                          << "%s km" << QVariantList{120} << "120 km";
        // Arguments beyond the placeholders are ignored.
        QTest::newRow("no placeholders") << "C"
                                         << "plain" << QVariantList{"x"} << "plain";
    }
    void fillPlaceholders()
    {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QFETCH(QVariantList, args);
        // Each row's locale becomes the default, and cleanup puts the C locale back.
        QLocale::setDefault(QLocale(locale));
        QTEST(FillPlaceholders(format, args), "expected");
    }

    void prvniVelke_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("month") << "leden"
                               << "Leden";
        QTest::newRow("háček") << "čtvrtek"
                               << "Čtvrtek";
        // A letter that is already capital, accented or not, stays as it is.
        QTest::newRow("already") << "Únor"
                                 << "Únor";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("only the first") << "ab cd"
                                        << "Ab cd";
        // Only a letter is capitalised; a leading digit leaves the text unchanged, including the
        // later word.
        QTest::newRow("digit first") << "1. leden"
                                     << "1. leden";
        // The first character lies outside the Basic Multilingual Plane and is held as a surrogate
        // pair; the pair must become its capital form as one character, and the "x" after it stays
        // small.
        QTest::newRow("outside the basic plane")
            << QString::fromUtf8("\xf0\x90\x90\xa8x") << QString::fromUtf8("\xf0\x90\x90\x80x");
    }
    void prvniVelke()
    {
        QFETCH(QString, text);
        QTEST(PrvniVelke(text), "expected");
    }
};

QTEST_GUILESS_MAIN(TestTextAid)
#include "test_textaid.moc"
