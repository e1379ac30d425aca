// The first rows of a new database: the Czech or the international set as the language file
// says, with their exact texts and ids in order, and a new database that cannot be filled is
// dropped with the message to show.

#include <QTest>

#include "TestDatabase.h"
#include "TestEnvironment.h"
#include "core/AppContext.h"
#include "core/TextAid.h"
#include "store/DatabaseCreation.h"
#include "store/DefaultRows.h"
#include "store/LocalDatabase.h"

namespace
{

// "@Key" stands for the text of key Key of section Other in the language.
QStringList resolved(const QStringList& texts, const QString& language)
{
    // Builds the expected column in the same order as the list: a text starting with '@' becomes
    // the language's text for that key in section Other, and any other text is kept as written.
    // For example, {"@Other", "Electro"} gives the translated Other followed by "Electro"
    // unchanged.
    QStringList out;
    for (const QString& t : texts)
        out << (t.startsWith('@') ? Preloz("Other", t.mid(1), language) : t);
    return out;
}

// The texts of a column in id order, after checking that the ids run 1, 2, 3 …
QStringList columnTexts(Database& db, const QString& table, const QString& column)
{
    // The ids must start at 1 and rise by one per row, so the list order is the id order. A gap
    // such as 1, 3 fails on the second row.
    QStringList texts;
    int expectedId = 1;
    for (const QVariantMap& row :
         Rows(db, QStringLiteral("SELECT id, %1 AS T FROM %2 ORDER BY id").arg(column, table))) {
        // On the first wrong id, the whole result becomes one message naming the table. The
        // caller's QCOMPARE then fails and shows the table instead of a partial list.
        if (row.value("ID").toInt() != expectedId++)
            return {QStringLiteral("ids out of order in ") + table};
        texts << row.value("T").toString();
    }
    return texts;
}

// 24 names, which is the count ownLanguage expects in nazvy_paliv whenever the Czech set is
// chosen.
const QStringList kCzechFuelNames = {"Special",
                                     "Natural 95",
                                     "Diesel",
                                     "LPG",
                                     "CNG",
                                     "E85",
                                     "Shell FuelSave 95",
                                     "Shell FuelSave Diesel",
                                     "Shell V-Power 95",
                                     "Shell V-Power Diesel",
                                     "Shell V-Power Racing 100",
                                     "Evo 100 Plus",
                                     "Evo Diesel Plus",
                                     "MaxxMotion 100plus",
                                     "MaxxMotion Diesel",
                                     "Verva 100",
                                     "Verva Diesel",
                                     "Optimal BA 95",
                                     "Super BA 98 Plus",
                                     "Optimal Diesel",
                                     "Optimal Diesel +",
                                     "Bionafta",
                                     "Efecta 95",
                                     "Efecta Diesel"};
// 20 entries. The first is a key resolved in the language, and the rest are stored exactly as
// written.
const QStringList kCzechStations = {"@UnknownPetrolStation",
                                    "Shell",
                                    "Aral",
                                    "OMV",
                                    "Benzina",
                                    "Agip",
                                    "Mol",
                                    "Jet",
                                    "Esso",
                                    "ETK",
                                    "Kontakt",
                                    "Pap Oil",
                                    "Luk Oil",
                                    "Euro Oil",
                                    "Robin Oil",
                                    "Slovnaft",
                                    "Hypernova",
                                    "Makro",
                                    "Globus",
                                    "Tesco"};
// Also 20 entries with the same key first, so the generator check in lists expects 20 for pumpy in
// either set.
const QStringList kInternationalStations = {"@UnknownPetrolStation",
                                            "Shell",
                                            "Aral",
                                            "OMV",
                                            "Texaco",
                                            "Agip",
                                            "Jet",
                                            "Esso",
                                            "Exxon",
                                            "Hess",
                                            "Citgo",
                                            "Chevron",
                                            "Mobil",
                                            "Sinclair",
                                            "BP",
                                            "Petrobras",
                                            "XTR Energy",
                                            "Petro-Canada",
                                            "Pemex",
                                            "Tesco"};

// A language folder of the test's own: English as shipped plus "test.lng" with `content`
// (no test.lng when content is null).
struct OwnLanguage {
    // The folder and its files are written first. Only then are the resource folder and language
    // switched, and the cache reset. The reset comes last so texts read afterwards come from
    // test.lng, not from what was read before the switch.
    explicit OwnLanguage(const char* content)
    {
        QDir().mkpath(dir.filePath("lang"));
        // The shipped English file sits beside test.lng in the test's own folder.
        QFile::copy(LanguageFilePath("english"), dir.filePath("lang/english.lng"));
        if (content) {
            QFile file(dir.filePath("lang/test.lng"));
            if (file.open(QIODevice::WriteOnly))
                file.write(content);
        }
        // The path gets a trailing separator appended before it is handed over as the resource
        // folder.
        UseResourceFolder(dir.path() + "/");
        SetLanguageInForce("test");
        ResetLanguageCache();
    }
    // The folder and both language files are removed when the OwnLanguage object goes out of
    // scope, so they exist only for one test function.
    QTemporaryDir dir;
};

} // namespace

class TestDefaultRows : public QObject
{
    Q_OBJECT

private slots:
    // A new TestEnvironment is made for every test function and every data row.
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }
    // Filled databases are kept across all test functions and released only here. Each language
    // and character set is therefore created at most once per run.
    void cleanupTestCase() { m_filled.clear(); }

    // Every row gives a language, a table, the column whose texts are read in id order, and the
    // expected texts in '@' form.
    void lists_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("texts");
        for (const char* language : {"english", "czech"}) {
            // Only nazvy_paliv and pumpy switch lists with the language. The other tables use the
            // same keys in both languages and differ only through their translation.
            const bool czech = QLatin1String(language) == QLatin1String("czech");
            QTest::addRow("%s majitele", language)
                << language << "majitele"
                << "majitel" << QStringList{"@Private", "@Company", "@LeasingCompany", "@Other"};
            QTest::addRow("%s typy_vozidel", language)
                << language << "typy_vozidel"
                << "typ_vozidla" << QStringList{"@Private", "@Commercial", "@Lorry", "@Other"};
            QTest::addRow("%s paliva", language)
                << language << "paliva"
                << "palivo" << QStringList{"@Petrol", "@Diesel", "@Gas", "@Hybrid", "Electro", "@Other"};
            QTest::addRow("%s nazvy_paliv", language)
                << language << "nazvy_paliv"
                << "nazev"
                << (czech ? kCzechFuelNames
                          : QStringList{"Special", "Normal", "Diesel", "Super (Special 95)", "Super Plus",
                                        "LPG", "CNG"});
            QTest::addRow("%s pumpy", language)
                << language << "pumpy"
                << "nazev" << (czech ? kCzechStations : kInternationalStations);
            QTest::addRow("%s typy_plateb", language) << language << "typy_plateb"
                                                      << "typ_platby" << QStringList{"@Cash", "@CreditCard"};
            QTest::addRow("%s typy_vydaju", language) << language << "typy_vydaju"
                                                      << "popis" << QStringList{"@Other"};
            QTest::addRow("%s typy_prijmu", language) << language << "typy_prijmu"
                                                      << "popis" << QStringList{"@Other"};
        }
        // English stores no groups. columnTexts then returns an empty list, and lists expects the
        // generator at 0.
        QTest::newRow("english ridicaky") << "english"
                                          << "ridicaky"
                                          << "skupina" << QStringList();
        // 16 groups, which is the count ownLanguage expects for the Czech set.
        QTest::newRow("czech ridicaky")
            << "czech"
            << "ridicaky"
            << "skupina" << QStringList{"AM", "A1",  "AO", "A",  "B1", "B",   "BE", "C1",
                                        "C",  "C1E", "CE", "D1", "D",  "D1E", "DE", "T"};
    }

    void lists()
    {
        QFETCH(QString, language);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QStringList, texts);
        // The first call for a language creates and fills its database, and later rows reuse it.
        Database& db = database(language);
        QCOMPARE(columnTexts(db, table, column), resolved(texts, language));
        // The generator stands at the last id, so the user's first own row follows.
        QCOMPARE(Scalar(db, QStringLiteral("SELECT gen_id(gid_%1,0) FROM rdb$database").arg(table)).toInt(),
                 texts.size());
    }

    // Both languages must hold exactly one verinfo row: id 1, with 2 and 10 in its two version
    // columns.
    void versionRow()
    {
        for (const QString& language : {QStringLiteral("english"), QStringLiteral("czech")}) {
            const auto rows = Rows(database(language), "SELECT id, verze_db_1, verze_db_2 FROM verinfo");
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.first().value("ID").toInt(), 1);
            QCOMPARE(rows.first().value("VERZE_DB_1").toInt(), 2);
            QCOMPARE(rows.first().value("VERZE_DB_2").toInt(), 10);
        }
    }

    // The driving-licence descriptions as issued, including what looks like a slip.
    void licenceGroupTexts()
    {
        // The stored texts are compared with the UTF-8 texts of DrivingLicenceGroups.
        Database& db = database("czech");
        QStringList stored = columnTexts(db, "ridicaky", "popis");
        QStringList expected;
        for (const LicenceGroup& g : DrivingLicenceGroups())
            expected << QString::fromUtf8(g.popis);
        // Because the stored texts match the source, the literal checks at fixed indexes pin the
        // source too. An edit to DrivingLicenceGroups alone therefore still fails here.
        QCOMPARE(stored, expected);
        QCOMPARE(stored.at(2), QStringLiteral("Motocykl do výkonu 25 kW nebo do poměru 0,16 kW/kg."));
        QCOMPARE(stored.at(3), QStringLiteral("Motocykl o výkonu > 25 kW nebo o poměru > 0,16 W/kg."));
        QCOMPARE(stored.at(7),
                 QStringLiteral("Motorová vozidla, s výjimkou vozidel skupiny D1 a D, jejichž maximální "
                                "přípustná hmotnost > 3500 kg, avšak nepřevyšuje 7500 kg"));
        // Only a fragment is pinned at index 9, including the missing blank in "750kg".
        QVERIFY(stored.at(9).contains("> 750kg, ale"));
        QCOMPARE(stored.at(15),
                 QStringLiteral("Traktory a samojízdné pracovní stroje, k motorovému vozidlu smí být "
                                "připojeno přípojné vozidlo."));
    }

    // Every shipped language fills a database, also one in a single-byte character set, and
    // its texts come back unchanged.
    void everyShippedLanguage_data()
    {
        // Each .lng file in the language folder gives one UTF8 row named by its complete base
        // name; for example, czech.lng becomes "czech". Czech is added once more in WIN1250.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("charset");
        const QStringList files = QDir(LanguageFolder()).entryList({"*.lng"}, QDir::Files);
        // A QVERIFY here aborts the test when no language file is found, so it cannot pass with
        // zero rows.
        QVERIFY(!files.isEmpty());
        for (const QString& file : files) {
            const QString language = QFileInfo(file).completeBaseName();
            QTest::addRow("%s UTF8", qPrintable(language)) << language << "UTF8";
        }
        QTest::newRow("czech WIN1250") << "czech"
                                       << "WIN1250";
    }

    void everyShippedLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, charset);
        // The cache key includes the character set, so "czech-WIN1250" is a separate database from
        // "czech-UTF8".
        Database& db = database(language, charset);
        QCOMPARE(columnTexts(db, "majitele", "majitel"),
                 resolved({"@Private", "@Company", "@LeasingCompany", "@Other"}, language));
        // value(0) yields an empty string on an empty table, so a missing row fails the comparison
        // instead of reading out of range.
        QCOMPARE(columnTexts(db, "pumpy", "nazev").value(0),
                 Preloz("Other", "UnknownPetrolStation", language));
        // Only as many groups as were stored are checked. For a language whose set has no groups,
        // such as english in lists, the loop checks nothing.
        const QStringList groups = columnTexts(db, "ridicaky", "popis");
        for (int i = 0; i < groups.size(); ++i)
            QCOMPARE(groups.at(i), QString::fromUtf8(DrivingLicenceGroups().at(i).popis));
    }

    // Language files of the test's own: what they hold is stored as it stands, cs decides the
    // set, and a text that does not fit its column stops the creation.
    void ownLanguage_data()
    {
        // The counts 24 and 16 are those of the Czech set; 7 and 0 are those of the international
        // set.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("fuelNames");
        QTest::addColumn<int>("licenceGroups");
        QTest::newRow("apostrophe kept")
            << QByteArray("[Translation]\ncs=1\n[Other]\nOther=Ostatní's\n") << 24 << 16;
        // Without a Translation section there is no cs, and the counts show the international set.
        QTest::newRow("cs missing") << QByteArray("[Other]\nOther=Jiné\n") << 7 << 0;
        // cs=2 still yields the Czech counts, so any non-zero value selects that set.
        QTest::newRow("cs as any non-zero number") << QByteArray("[Translation]\ncs=2\n") << 24 << 16;
    }

    void ownLanguage()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, fuelNames);
        QFETCH(int, licenceGroups);
        // The language must be in force before TestDatabase fills the database, because the rows
        // are filled from it.
        OwnLanguage own(content.constData());
        TestDatabase db("own", QString(), TestDatabase::Fill::DefaultRows);
        QCOMPARE(Scalar(db.db(), "SELECT COUNT(*) FROM nazvy_paliv").toInt(), fuelNames);
        QCOMPARE(Scalar(db.db(), "SELECT COUNT(*) FROM ridicaky").toInt(), licenceGroups);
        // No language is passed, so the lookup uses the language in force, test. The expected text
        // is whatever that lookup returns for Other.
        const QString other = Preloz("Other", "Other");
        // Ids 1, 4 and 6 are where @Other stands in the typy_vydaju, majitele and paliva lists of
        // lists_data.
        QCOMPARE(Scalar(db.db(), "SELECT popis FROM typy_vydaju WHERE id = 1").toString(), other);
        QCOMPARE(Scalar(db.db(), "SELECT majitel FROM majitele WHERE id = 4").toString(), other);
        QCOMPARE(Scalar(db.db(), "SELECT palivo FROM paliva WHERE id = 6").toString(), other);
    }

    void cannotFill_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no language file at all
        QTest::addColumn<QString>("notice");
        // Empty content means no test.lng at all, and only the one message is expected.
        QTest::newRow("no language file") << QByteArray() << "Cannot open the language file.";
        QTest::newRow("owner kind too long") << QByteArray("[Other]\nLeasingCompany=Leasingová společnost\n")
                                             << "Cannot fill the table majitele with its first rows.";
        // 51 characters is a length the test expects not to fit the pumpy column.
        QTest::newRow("petrol station too long")
            << QByteArray("[Other]\nUnknownPetrolStation=" + QByteArray(51, 'x') + "\n")
            << "Cannot fill the table pumpy with its first rows.";
        // The notice names the table with a blank, typy plateb, not by its name typy_plateb.
        QTest::newRow("payment type too long, label with a blank")
            << QByteArray("[Other]\nCreditCard=Kreditní nebo debetní karta\n")
            << "Cannot fill the table typy plateb with its first rows.";
    }

    void cannotFill()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, notice);
        // Empty content becomes null, so OwnLanguage writes no test.lng at all, rather than
        // writing an empty file.
        OwnLanguage own(content.isEmpty() ? nullptr : content.constData());
        // The database is created directly in a fresh temporary folder, so the failing creation
        // itself can be watched.
        QTemporaryDir dir;
        const LocalCredentials credentials = LocalDatabaseCredentials();
        const ConnectionParams params{dir.filePath("vozlog.fdb"), credentials.user, credentials.password};
        Database db("unfilled");
        try {
            CreateDatabase(db, params, "UTF8");
            // Reaching this line means CreateDatabase returned normally, which fails the row.
            QFAIL("the database was filled");
        } catch (const DatabaseCreationError& e) {
            const QStringList messages = e.messages();
            QCOMPARE(messages.value(0), notice + "\nThe program will now be terminated.");
            if (content.isEmpty()) {
                QCOMPARE(messages.size(), 1);
            } else {
                // With a language file present, a second message carries the database error: its
                // first line is EIBInterBaseError, and it mentions truncation.
                QCOMPARE(messages.size(), 2);
                QVERIFY2(messages.at(1).startsWith("EIBInterBaseError\n") &&
                             messages.at(1).contains("truncation"),
                         qPrintable(messages.at(1)));
            }
        }
        // After the failure, the connection is closed and the database file is gone.
        QVERIFY(!db.isOpen());
        QVERIFY(!QFile::exists(params.databaseName));
    }

private:
    // One database per language and character set for the read-only checks, made on first use.
    Database& database(const QString& language, const QString& charset = QStringLiteral("UTF8"))
    {
        // The key joins language and character set, for example "czech-UTF8".
        const QString name = language + "-" + charset;
        // operator[] inserts an empty pointer on the first lookup, so a null slot means that
        // database has not been made yet.
        auto& slot = m_filled[name];
        if (!slot) {
            // The language is set only when the database is first made. Reusing it later leaves
            // m_env's language as it is.
            m_env->setLanguage(language);
            slot = std::make_shared<TestDatabase>(name, QString(), TestDatabase::Fill::DefaultRows, charset);
        }
        // The reference stays valid while m_filled keeps the entry, which is until
        // cleanupTestCase.
        return slot->db();
    }

    std::unique_ptr<TestEnvironment> m_env;
    std::map<QString, std::shared_ptr<TestDatabase>> m_filled;
};

// The test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestDefaultRows)
#include "test_default_rows.moc"
