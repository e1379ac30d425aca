// The condition a filter's text sets on a column, run on a real embedded database: each wildcard,
// extent and letter-case policy against a handful of names, blanks asking nothing, and texts
// that would break a statement built by hand.

#include <memory>

#include <QSqlQuery>
#include <QTest>

#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "store/TextCondition.h"

using W = TextMatch::Wildcards;
using E = TextMatch::Extent;
using L = TextMatch::LetterCase;

// Registers TextMatch as a metatype so that matches_data can keep it in a QTest column and matches
// can read it back with QFETCH.
Q_DECLARE_METATYPE(TextMatch)

class TestTextCondition : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void matches_data();
    void matches();
    void blankTextAsksNothing_data();
    void blankTextAsksNothing();

private:
    // Each row runs against the one main connection, which initTestCase opens and cleanupTestCase
    // closes.
    Database& db() { return Database::main(); }
    std::unique_ptr<TestEnvironment> m_env;
};

void TestTextCondition::initTestCase()
{
    // The environment supplies the data folder that holds the database file, so it has to exist
    // before the install and open below.
    m_env = std::make_unique<TestEnvironment>();
    const QString path = m_env->dataFolder() + QStringLiteral("text.fdb");
    InstallNewDatabase(path);
    db().open(ParamsFor(path));
    // The table is emptied so that the nine names inserted next are its only rows, with ids
    // counting up from 1.
    Exec(db(), QStringLiteral("DELETE FROM pumpy"));
    int id = 1;
    // Each name serves some of the rows: "100% oil" and "A_B"/"AxB" for wildcard characters, "abc"
    // against "abc " for a trailing blank, the two Czech names for folding of letters outside
    // ASCII, and "C:\\fuel" for a backslash.
    for (const char* name :
         {"Motor oil", "100% oil", "A_B", "AxB", "abc", "abc ", "Čerpací", "ČERPADLO", "C:\\fuel"})
        Exec(db(), QStringLiteral("INSERT INTO pumpy (id, nazev) VALUES (?, ?)"),
             {id++, QString::fromUtf8(name)});
}

void TestTextCondition::cleanupTestCase()
{
    // The connection is closed before the environment whose folder holds the database file is
    // released.
    db().close();
    m_env.reset();
}

void TestTextCondition::matches_data()
{
    QTest::addColumn<TextMatch>("match");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");

    // These three policies cover most of the rows; the last two rows build their own combination.
    const TextMatch literal{W::Literal, E::Contains, L::FoldedByEngine};
    const TextMatch wildcards{W::Honoured, E::Contains, L::FoldedByLocale};
    const TextMatch whole{W::Literal, E::Whole, L::AsTyped};

    QTest::newRow("literal: any case") << literal << "OIL" << QStringList{"100% oil", "Motor oil"};
    QTest::newRow("literal: percent") << literal << "%" << QStringList{"100% oil"};
    QTest::newRow("literal: underscore") << literal << "a_b" << QStringList{"A_B"};
    QTest::newRow("literal: backslash") << literal << "\\" << QStringList{"C:\\fuel"};
    QTest::newRow("literal: Czech letters folded")
        << literal << QStringLiteral("čerp")
        << QStringList{QStringLiteral("Čerpací"), QStringLiteral("ČERPADLO")};
    // A quoted text finds no row here and leaves the statement intact, because the text is passed
    // as a bound value.
    QTest::newRow("literal: apostrophe") << literal << "x' OR '1'='1" << QStringList{};

    QTest::newRow("wildcards: underscore") << wildcards << "a_b" << QStringList{"A_B", "AxB"};
    QTest::newRow("wildcards: percent") << wildcards << "m%l" << QStringList{"Motor oil"};
    QTest::newRow("wildcards: Czech letters folded")
        << wildcards << QStringLiteral("čerpa")
        << QStringList{QStringLiteral("Čerpací"), QStringLiteral("ČERPADLO")};
    // Longer than the column: found nowhere rather than failing as a truncated parameter.
    QTest::newRow("wildcards: longer than the column")
        << wildcards << QString(300, QLatin1Char('a')) << QStringList{};

    QTest::newRow("whole: as typed") << whole << "abc" << QStringList{"abc"};
    QTest::newRow("whole: trailing blank counts") << whole << "abc " << QStringList{"abc "};
    QTest::newRow("whole: case counts") << whole << "ABC" << QStringList{};
    QTest::newRow("whole: part finds nothing") << whole << "ab" << QStringList{};
    QTest::newRow("whole: percent taken literally") << whole << "%" << QStringList{};
    QTest::newRow("whole: folded by the engine")
        << TextMatch{W::Literal, E::Whole, L::FoldedByEngine} << "ABC" << QStringList{"abc"};
    QTest::newRow("whole with wildcards")
        << TextMatch{W::Honoured, E::Whole, L::AsTyped} << "A_B" << QStringList{"A_B", "AxB"};
}

void TestTextCondition::matches()
{
    QFETCH(TextMatch, match);
    QFETCH(QString, text);
    QFETCH(QStringList, found);

    const BoundCondition condition = MatchText(QStringLiteral("nazev"), text, match);
    // Single characters are left out of this check, because a text such as "%" could occur in the
    // statement's own text.
    if (text.size() > 1)
        QVERIFY(!condition.sql.contains(text)); // bound, never part of the statement
    // The condition's values are bound in the order that its placeholders appear in condition.sql.
    QSqlQuery query =
        Exec(db(), QStringLiteral("SELECT nazev FROM pumpy WHERE ") + condition.sql, condition.values);
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    // The SELECT has no ORDER BY and the expected lists are not in order, so both sides are sorted
    // before comparing.
    names.sort();
    found.sort();
    QCOMPARE(names, found);
}

void TestTextCondition::blankTextAsksNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("tab") << "\t";
}

void TestTextCondition::blankTextAsksNothing()
{
    QFETCH(QString, text);
    // Each blank text yields no condition under both policies, whatever the extent or letter case.
    for (const TextMatch& match :
         {TextMatch{W::Literal, E::Contains, L::FoldedByEngine}, TextMatch{W::Literal, E::Whole, L::AsTyped}})
        QVERIFY(!FilterTextCondition(QStringLiteral("nazev"), text, match));
    // A default TextMatch still yields a condition for " a ", so only text that is entirely blank
    // asks nothing.
    QVERIFY(FilterTextCondition(QStringLiteral("nazev"), QStringLiteral(" a "), {}));
}

QTEST_GUILESS_MAIN(TestTextCondition)
#include "test_text_condition.moc"
