// Every text the program looks up must exist in every shipped language file. The program's
// sources are read and every look-up written with literal names is collected:
//   Preloz("Section", "Key"…)                 the text look-up itself
//   LangKey{"Section", "Key"}                 a table entry chosen at run time (core/TextAid.h)
//   StandardErrorText("Key"…)                 the operation text of the standard error, in "Dialogs"
//   ShowStandardError("Key"…)                 the same, shown in the error box
// A name may be written as "x", u"x", QStringLiteral("x") or QLatin1String("x"). Comments are
// ignored. A new look-up helper that takes literal names is added to lookUpForms() below.

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include "TestEnvironment.h"
#include "core/Ini.h"

namespace
{

// One literal look-up found in the sources. The existence check names it in its failure message by
// section, key and where.
struct Reference {
    QString section;
    QString key;
    QString where; // file:line
};

// One way of writing a look-up. scan tries each form over the whole text, one form after another.
struct LookUpForm {
    QString pattern;      // regular expression with LIT standing for a literal name
    QString fixedSection; // the section when the form names only the key
};

// Matches one literal. It may have QStringLiteral(, QLatin1String(, QLatin1StringView( or u before
// it and a closing parenthesis after it. The only capture group is the raw text between the
// quotes, so escapes are kept as written and an escaped quote does not end the literal early.
const QString kLiteral = QString::fromUtf8(
    R"re((?:QStringLiteral\s*\(\s*|QLatin1String(?:View)?\s*\(\s*|u)?"((?:[^"\\]|\\.)*)"\s*\)?)re");

QList<LookUpForm> lookUpForms()
{
    // An empty fixedSection means the form has two literals, section then key. The forms' order
    // here is the order in which scan reports references, and the test rows rely on it.
    return {
        {QString::fromUtf8(R"re(\bPreloz\s*\(\s*LIT\s*,\s*LIT)re"), QString()},
        {QString::fromUtf8(R"re(\bLangKey\s*\{\s*LIT\s*,\s*LIT\s*\})re"), QString()},
        {QString::fromUtf8(R"re(\bStandardErrorText\s*\(\s*LIT)re"), QStringLiteral("Dialogs")},
        {QString::fromUtf8(R"re(\bShowStandardError\s*\(\s*LIT)re"), QStringLiteral("Dialogs")},
    };
}

// Blanks out comments (keeping line breaks, so line numbers stay right) but not string contents.
QString withoutComments(const QString& source)
{
    // The copy is edited in place and never changes length, so match offsets in the result equal
    // offsets in the source.
    QString out = source;
    enum { Code, String, Char, Line, Block } state = Code;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out.at(i);
        const QChar next = i + 1 < out.size() ? out.at(i + 1) : QChar();
        switch (state) {
        case Code:
            if (c == QLatin1Char('"'))
                state = String;
            else if (c == QLatin1Char('\''))
                state = Char;
            else if (c == QLatin1Char('/') && next == QLatin1Char('/'))
                state = Line;
            else if (c == QLatin1Char('/') && next == QLatin1Char('*'))
                state = Block;
            if (state == Line || state == Block) {
                out[i] = QLatin1Char(' ');
                out[++i] = QLatin1Char(' ');
            }
            break;
        case String:
        case Char:
            // A backslash skips the next character, so an escaped quote or apostrophe does not end
            // the literal.
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char(state == String ? '"' : '\''))
                state = Code;
            break;
        case Line:
            // The newline itself stays, which ends the line comment and keeps the count of lines.
            if (c == QLatin1Char('\n'))
                state = Code;
            else
                out[i] = QLatin1Char(' ');
            break;
        case Block:
            // The closing pair is blanked too, then skipped. Newlines inside the block are kept.
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                out[i] = out[i + 1] = QLatin1Char(' ');
                ++i;
                state = Code;
            } else if (c != QLatin1Char('\n')) {
                out[i] = QLatin1Char(' ');
            }
            break;
        }
    }
    return out;
}

QList<Reference> scan(const QString& source, const QString& fileName)
{
    // Comments are blanked first so look-ups written inside them are not collected.
    const QString code = withoutComments(source);
    QList<Reference> found;
    for (const LookUpForm& form : lookUpForms()) {
        QString pattern = form.pattern;
        // Each LIT becomes one capture group, so a two-literal form yields groups 1 and 2 and a
        // one-literal form yields group 1.
        pattern.replace(QLatin1String("LIT"), kLiteral);
        const QRegularExpression re(pattern);
        auto it = re.globalMatch(code);
        while (it.hasNext()) {
            const auto m = it.next();
            const int line = int(code.left(m.capturedStart()).count(QLatin1Char('\n'))) + 1;
            const QString where = fileName + QLatin1Char(':') + QString::number(line);
            // Two-literal forms take the section from group 1 and the key from group 2.
            // One-literal forms use the fixed section and take the key from group 1.
            if (form.fixedSection.isEmpty())
                found.append({m.captured(1), m.captured(2), where});
            else
                found.append({form.fixedSection, m.captured(1), where});
        }
    }
    return found;
}

// Walks every .h and .cpp file below src in all subfolders. A file that cannot be opened is
// skipped without a message.
QList<Reference> scanSources()
{
    QList<Reference> found;
    const QString root = sourceDir() + QStringLiteral("/src");
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The name kept starts at "src". For root "/p/src" (6 characters), mid(3) turns
        // "/p/src/core/a.cpp" into "src/core/a.cpp".
        found += scan(QString::fromUtf8(f.readAll()), path.mid(root.size() - 3));
    }
    return found;
}

QString langFolder()
{
    // The trailing slash lets callers append the language name and ".lng" directly.
    return sourceDir() + QStringLiteral("/resources/lang/");
}

// Only the existence check loops over this list. The two comparison tests open english.lng and
// czech.lng by name.
const QStringList kLanguages = {QStringLiteral("english"), QStringLiteral("czech")};

using KeySet = QSet<QString>; // "section/key", lower case

// Lower-casing both parts makes the comparison between files ignore case. For example, section
// "Dialogs" and key "CantSaveData" become "dialogs/cantsavedata".
KeySet keysOf(const Ini& ini)
{
    KeySet keys;
    for (const QString& section : ini.ReadSections())
        for (const QString& key : ini.ReadSection(section))
            keys.insert(section.toLower() + QLatin1Char('/') + key.toLower());
    return keys;
}

// The placeholders of a text by argument index ("0:s", "1:d"), in the formatter's reading.
QStringList placeholders(const QString& text)
{
    // A placeholder is % followed by an optional "index:", an optional minus, a width, an optional
    // ".precision" and a type letter in either case. "%%" also matches so that it can be skipped.
    static const QRegularExpression placeholder(
        QStringLiteral("%(?:(\\d+):)?-?\\d*(?:\\.\\d+)?([sdufgexnmSDUFGEXNM%])"));
    QStringList out;
    int next = 0;
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // "%%" is a literal percent sign, not a placeholder, and does not move the running index.
        if (m.captured(2) == QLatin1String("%"))
            continue;
        // A placeholder without an index takes the one after the previous placeholder, indexed or
        // not. In "%1:s %s" the second reads as 2.
        const int index = m.captured(1).isEmpty() ? next : m.captured(1).toInt();
        next = index + 1;
        // The type is lower-cased, so %S and %s read the same.
        out << QString::number(index) + QLatin1Char(':') + m.captured(2).toLower();
    }
    // Sorting makes the order of appearance irrelevant. "%1:s a %0:d" reads as "0:d","1:s", so a
    // translation may reorder indexed placeholders.
    out.sort();
    return out;
}

} // namespace

class TestLanguageKeys : public QObject
{
    Q_OBJECT

private slots:
    // The reader must find every written form, or the completeness check would pass vacuously.
    void scannerFindsEveryForm_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("expected"); // "Section/Key" in the order of the forms
        QTest::newRow("plain literals")
            << R"re(x = Preloz("Dialogs", "CantSaveData");)re" << QStringList{"Dialogs/CantSaveData"};
        QTest::newRow("with language argument")
            << R"re(Preloz( "Other" ,"Warning", lang))re" << QStringList{"Other/Warning"};
        QTest::newRow("wrapped literals")
            << R"re(Preloz(QStringLiteral("Dialogs"), QLatin1String("RepeatOrContactAuthor")))re"
            << QStringList{"Dialogs/RepeatOrContactAuthor"};
        // One form matching twice in a text gives its references in order of appearance.
        QTest::newRow("table entry") << "const LangKey items[] = {LangKey{\"MenuMain\", \"mmSoubor\"},\n "
                                        "LangKey{ \"MenuHelp\" , \"mmO\" }};"
                                     << QStringList{"MenuMain/mmSoubor", "MenuHelp/mmO"};
        QTest::newRow("standard error forms")
            << R"re(StandardErrorText("CantSaveData", e); ShowStandardError(u"CantObtainData", e);)re"
            << QStringList{"Dialogs/CantSaveData", "Dialogs/CantObtainData"};
        // A form matches only when every LIT position holds a literal, so a variable in any of
        // them drops the look-up.
        QTest::newRow("run-time names are not literal look-ups")
            << R"re(Preloz(section, key); Preloz("Dialogs", key); StandardErrorText(operationKey, e);)re"
            << QStringList{};
        QTest::newRow("comments are ignored")
            << "// Preloz(\"A\", \"B\")\n/* LangKey{\"C\", \"D\"} */ Preloz(\"E\", \"F\"); // x"
            << QStringList{"E/F"};
        QTest::newRow("comment markers inside a string")
            << R"re(s = "http://x"; Preloz("G", "H");)re" << QStringList{"G/H"};
    }
    // The file name only goes into where, which this test does not compare.
    void scannerFindsEveryForm()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, expected);
        QStringList got;
        for (const Reference& r : scan(source, QStringLiteral("t.cpp")))
            got << r.section + QLatin1Char('/') + r.key;
        // Comparing lists also compares order, so the order of forms and of matches within a form
        // is checked too.
        QCOMPARE(got, expected);
    }

    // The reading of placeholders that the translation check compares.
    void placeholderReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // "\\n" is a backslash and an n, not a line break, and neither affects the reading.
        QTest::newRow("two texts") << "\\n\\nReason: %s: %s" << QStringList{"0:s", "1:s"};
        QTest::newRow("number with decimals") << "%d km, %.2f l" << QStringList{"0:d", "1:f"};
        QTest::newRow("indexed in another order") << "%1:s a %0:d" << QStringList{"0:d", "1:s"};
        QTest::newRow("percent sign is none") << "100%% hotovo" << QStringList{};
        QTest::newRow("none") << "Hotovo." << QStringList{};
    }
    void placeholderReading()
    {
        QFETCH(QString, text);
        QTEST(placeholders(text), "expected");
    }

    // Checks that a block comment spanning lines leaves the line count intact, so the look-up is
    // reported on the fourth line.
    void scannerReportsLines()
    {
        const auto refs =
            scan(QStringLiteral("a\n/* x\n y */\nPreloz(\"S\", \"K\");"), QStringLiteral("f.cpp"));
        QCOMPARE(refs.size(), 1);
        QCOMPARE(refs.first().where, QStringLiteral("f.cpp:4"));
    }

    void everyLookedUpKeyExistsInEveryLanguage()
    {
        const QList<Reference> refs = scanSources();
        // With no references, the loop below would find nothing missing and pass.
        QVERIFY2(!refs.isEmpty(), "no look-ups found in the sources; is the source folder right?");
        QStringList missing;
        for (const QString& language : kLanguages) {
            const Ini ini(langFolder() + language + QStringLiteral(".lng"));
            QVERIFY2(ini.loaded(), qPrintable(language + QStringLiteral(".lng cannot be read")));
            // Lower-cased names collapse repeated uses of one key, even with different case, into
            // one line per language. That line names the first use found.
            QSet<QString> reported;
            for (const Reference& r : refs) {
                if (ini.ValueExists(r.section, r.key))
                    continue;
                const QString name = QStringLiteral("[%1] %2").arg(r.section, r.key);
                if (!reported.contains(name.toLower())) {
                    reported.insert(name.toLower());
                    missing << QStringLiteral("%1.lng lacks %2 (used in %3)").arg(language, name, r.where);
                }
            }
        }
        // Every language is checked before failing, so one run lists all missing keys.
        QVERIFY2(missing.isEmpty(), qPrintable(QLatin1Char('\n') + missing.join(QLatin1Char('\n'))));
    }

    void languagesHaveTheSameKeys()
    {
        const Ini english(langFolder() + QStringLiteral("english.lng"));
        const Ini czech(langFolder() + QStringLiteral("czech.lng"));
        const KeySet en = keysOf(english);
        const KeySet cs = keysOf(czech);
        QStringList problems;
        // Set differences in both directions find the keys present in only one file.
        for (const QString& k : en - cs)
            problems << QStringLiteral("only in english.lng: ") + k;
        for (const QString& k : cs - en)
            problems << QStringLiteral("only in czech.lng: ") + k;
        // QSet has no fixed order, so sorting keeps the message the same from run to run.
        problems.sort();
        QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
    }

    // A translation that drops or changes a placeholder shows a raw "%s" or loses a value.
    void translationsKeepThePlaceholders()
    {
        const Ini english(langFolder() + QStringLiteral("english.lng"));
        const Ini czech(langFolder() + QStringLiteral("czech.lng"));
        QStringList problems;
        for (const QString& section : english.ReadSections()) {
            // The two header sections are skipped here; headers checks them.
            if (section.compare(QLatin1String("Translation"), Qt::CaseInsensitive) == 0 ||
                section.compare(QLatin1String("Author"), Qt::CaseInsensitive) == 0)
                continue;
            // Keys are taken from english.lng only, so keys found only in czech.lng are not
            // visited here.
            for (const QString& key : english.ReadSection(section)) {
                if (!czech.ValueExists(section, key))
                    continue; // reported by languagesHaveTheSameKeys
                // Both readings are sorted lists, so equality means the same indices with the same
                // types. English "%d km" against czech "%s km" gives "0:d" against "0:s" and is
                // reported.
                const QStringList en = placeholders(english.ReadString(section, key));
                const QStringList cs = placeholders(czech.ReadString(section, key));
                if (en != cs)
                    problems << QStringLiteral("[%1] %2: english %3, czech %4")
                                    .arg(section, key, en.join(QLatin1Char(',')), cs.join(QLatin1Char(',')));
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
    }

    void headers_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("webLanguage");
        QTest::addColumn<QString>("czechRows");
        // english expects WebLng "en" and cs "0"; czech expects "cz" and "1".
        QTest::newRow("english") << "english"
                                 << "en"
                                 << "0";
        QTest::newRow("czech") << "czech"
                               << "cz"
                               << "1";
    }
    void headers()
    {
        QFETCH(QString, language);
        const Ini ini(langFolder() + language + QStringLiteral(".lng"));
        QStringList missing;
        const QList<QPair<QString, QStringList>> required = {
            {QStringLiteral("Translation"),
             {QStringLiteral("Description"), QStringLiteral("Date"), QStringLiteral("ProgVersion"),
              QStringLiteral("WebLng"), QStringLiteral("Charset"), QStringLiteral("cs")}},
            {QStringLiteral("Author"),
             {QStringLiteral("Name"), QStringLiteral("Web"), QStringLiteral("Email")}},
        };
        // Each required key must hold something other than whitespace.
        for (const auto& [section, keys] : required)
            for (const QString& key : keys)
                if (ini.ReadString(section, key).trimmed().isEmpty())
                    missing << section + QLatin1Char('/') + key;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1String(", "))));
        QTEST(ini.ReadString(QStringLiteral("Translation"), QStringLiteral("WebLng")), "webLanguage");
        QTEST(ini.ReadString(QStringLiteral("Translation"), QStringLiteral("cs")), "czechRows");
        // The Charset value must be exactly "UTF8", in capitals and with no dash.
        QCOMPARE(ini.ReadString(QStringLiteral("Translation"), QStringLiteral("Charset")),
                 QStringLiteral("UTF8"));
    }
};

// Runs the tests with a core application only, without a GUI.
QTEST_GUILESS_MAIN(TestLanguageKeys)
#include "test_language_keys.moc"
