// The licence groups, positions and company categories: names stored as typed, the duplicate
// test on the engine, the usage tests in order with the name in the refusal, on new and upgraded
// databases.

#include <memory>

#include <QtTest>

#include "OfficeFixtures.h"
#include "TestSupport.h"
#include "store/CodeLists.h"

using List = CodeList;
using Outcome = CodeListOutcome::Kind;

// Checks the office code lists through SaveCodeListEntry, ReadCodeList, ReadCodeListEntry and
// DeleteCodeListEntry, with every test function running once per database shape that AddShapes
// adds. init opens a fresh shaped database for each test function, and cleanup closes the main
// database before it drops the environment, so rows never carry over from one test to the next.
// The data-driven tests name the list in a List column. tableOf maps that list to the table that
// RowCount, AddRow and the generator query read directly, outside the store's functions.
// Registering Outcome as a metatype lets the outcome enum travel through QTest data columns.
Q_DECLARE_METATYPE(Outcome)

namespace
{

// Maps a list to the table the tests query directly. Any value other than the two named cases
// falls through to the company categories table, so any further kind would map there too.
QString tableOf(List list)
{
    switch (list) {
    case List::LicenceGroups:
        return QStringLiteral("ridicaky");
    case List::Positions:
        return QStringLiteral("pozice");
    default: // the company categories
        break;
    }
    return QStringLiteral("kategorie_firem");
}

} // namespace

class TestOfficeCodeLists : public QObject
{
    Q_OBJECT

private slots:
    // Makes each test function below run once for every global data row that AddShapes adds.
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    // AddOfficeLists supplies the List column that the test reads with QFETCH(List, list).
    void namesAndNotesAreStoredAsTyped_data() { AddOfficeLists(); }
    void namesAndNotesAreStoredAsTyped();
    void blankNameIsIgnored_data() { AddOfficeLists(); }
    void blankNameIsIgnored();
    void duplicates_data();
    void duplicates();
    void longStoredNoteSurvivesEditAndSave();
    void deletion_data();
    void deletion();

private:
    // Every store call goes through the main database that OpenShapedDatabase prepared in init.
    Database& db() { return Database::main(); }
    // Keeps only the kind of the outcome. Tests that check the refusal message and its arguments
    // call the store directly instead.
    Outcome save(List list, int id, const QString& name, const QString& note)
    {
        return SaveCodeListEntry(db(), list, id, name, note).kind;
    }
    // Holds the shaped database's environment for one test function. cleanup resets it only after
    // the database is closed.
    std::unique_ptr<TestEnvironment> m_env;
};

void TestOfficeCodeLists::init()
{
    // A new environment for each test function, so rows added by one test never reach the next.
    m_env = OpenShapedDatabase();
}

void TestOfficeCodeLists::cleanup()
{
    // Closes the main database first, which releases its connection before the environment behind
    // it is destroyed.
    db().close();
    m_env.reset();
}

void TestOfficeCodeLists::namesAndNotesAreStoredAsTyped()
{
    QFETCH(List, list);
    // Leading spaces and both kinds of quote let the test confirm that save neither trims nor
    // alters the name. Licence groups get a shorter name than the other lists.
    const QString name =
        list == List::LicenceGroups ? QStringLiteral(" O'") : QStringLiteral(" Chief \"O'Neil\"");
    const QString note = QStringLiteral("it's \"quoted\"");
    QCOMPARE(save(list, 0, name, note), CodeListOutcome::Done);
    // A second row with an empty note, read back below as an empty string.
    QCOMPARE(save(list, 0, QStringLiteral("Zz"), QString()), CodeListOutcome::Done);

    const QList<CodeListEntry> entries = ReadCodeList(db(), list);
    // The shape may already hold rows of its own, so only the last two entries belong to this
    // test.
    QVERIFY(entries.size() >= 2);
    // Database order: the two new rows come last, in the order they were added.
    const CodeListEntry first = entries.at(entries.size() - 2);
    QCOMPARE(first.name, name);
    QCOMPARE(first.note, note);
    QCOMPARE(entries.last().name, QStringLiteral("Zz"));
    QCOMPARE(entries.last().note, QString());
    // Increment 0 reads the generator's current value without advancing it. That value belongs to
    // the later row Zz, so the quoted row must hold one less: a generator at 12 means Zz got 12
    // and the first row got 11.
    QCOMPARE(first.id,
             Scalar(db(), QStringLiteral("SELECT gen_id(gid_%1, 0) FROM rdb$database").arg(tableOf(list)))
                     .toInt() -
                 1);

    // A rename of the row keeps its id.
    QCOMPARE(save(list, first.id, QStringLiteral("X"), QStringLiteral("n")), CodeListOutcome::Done);
    // Reading back by the same id shows that the update landed on the existing row and did not add
    // a new one.
    const std::optional<CodeListEntry> renamed = ReadCodeListEntry(db(), list, first.id);
    QVERIFY(renamed);
    QCOMPARE(renamed->name, QStringLiteral("X"));
    QCOMPARE(renamed->note, QStringLiteral("n"));
}

void TestOfficeCodeLists::blankNameIsIgnored()
{
    QFETCH(List, list);
    // Counted from the table itself; both blank saves must leave this count unchanged.
    const int before = RowCount(tableOf(list));
    // A name of spaces only counts as blank and is ignored, while the first test shows that a real
    // name keeps its leading spaces.
    QCOMPARE(save(list, 0, QStringLiteral("   "), QStringLiteral("note")), CodeListOutcome::Ignored);
    // A null name with a null note is also ignored rather than refused.
    QCOMPARE(save(list, 0, QString(), QString()), CodeListOutcome::Ignored);
    QCOMPARE(RowCount(tableOf(list)), before);
}

void TestOfficeCodeLists::duplicates_data()
{
    QTest::addColumn<List>("list");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("typed");
    // When set, the typed name is saved onto the existing row's id instead of into a new row, so
    // matching its own name is no conflict.
    QTest::addColumn<bool>("renameOwnRow");
    QTest::addColumn<Outcome>("outcome");

    // The duplicate test ignores case, including Czech capitals, but it does not ignore
    // diacritics: Ucetni and Účetní are both accepted.
    QTest::newRow("group in another case") << List::LicenceGroups << "b1"
                                           << "B1" << false << CodeListOutcome::Duplicate;
    QTest::newRow("group's own name in another case") << List::LicenceGroups << "b1"
                                                      << "B1" << true << CodeListOutcome::Done;
    QTest::newRow("group with a Czech capital") << List::LicenceGroups << "č"
                                                << "Č" << false << CodeListOutcome::Duplicate;
    QTest::newRow("position with Czech capitals") << List::Positions << "účetní"
                                                  << "ÚČETNÍ" << false << CodeListOutcome::Duplicate;
    QTest::newRow("position differing by a diacritic") << List::Positions << "Ucetni"
                                                       << "Účetní" << false << CodeListOutcome::Done;
    QTest::newRow("category in another case") << List::CompanyCategories << "Servis"
                                              << "SERVIS" << false << CodeListOutcome::Duplicate;
    // A trailing space does not make a name new.
    QTest::newRow("category with a trailing space") << List::CompanyCategories << "Servis"
                                                    << "Servis " << false << CodeListOutcome::Duplicate;
}

void TestOfficeCodeLists::duplicates()
{
    QFETCH(List, list);
    QFETCH(QString, existing);
    QFETCH(QString, typed);
    QFETCH(bool, renameOwnRow);
    QFETCH(Outcome, outcome);

    QCOMPARE(save(list, 0, existing, QString()), CodeListOutcome::Done);
    // Takes the new row's id from the last entry, relying on new rows listing last, as
    // namesAndNotesAreStoredAsTyped checks.
    const int id = ReadCodeList(db(), list).last().id;
    const int before = RowCount(tableOf(list));

    // Id 0 adds a new row, and the existing id renames that row.
    QCOMPARE(save(list, renameOwnRow ? id : 0, typed, QString()), outcome);
    const bool written = outcome == CodeListOutcome::Done;
    // The count grows only when a new row was written. For example, Done with renameOwnRow false
    // gives before + 1, while a rename or a refusal gives before.
    QCOMPARE(RowCount(tableOf(list)), before + (written && !renameOwnRow ? 1 : 0));
    // The existing row keeps its name unless it was the row being renamed and the save succeeded.
    QCOMPARE(ReadCodeListEntry(db(), list, id)->name, written && renameOwnRow ? typed : existing);
}

void TestOfficeCodeLists::longStoredNoteSurvivesEditAndSave()
{
    // The memo limits only typing: a stored description longer than it is kept whole.
    const QString note =
        QStringLiteral("Motocykly s výkonem nepřesahujícím 35 kW a poměrem výkonu k hmotnosti "
                       "nepřesahujícím 0,2 kW/kg, nepocházející z vozidla s dvojnásobným výkonem.");
    // The note must stay over 130 characters for this test to cover a note longer than typing
    // allows.
    QVERIFY(note.size() > 130);
    // Written straight into the table, so the long note exists before any store call touches it.
    const int id = AddRow(QStringLiteral("ridicaky"), {QStringLiteral("skupina"), QStringLiteral("popis")},
                          {QStringLiteral("A2"), note});
    const CodeListEntry entry = *ReadCodeListEntry(db(), List::LicenceGroups, id);
    // Saves the read values back unchanged; the note must come back whole afterwards.
    QCOMPARE(save(List::LicenceGroups, id, entry.name, entry.note), CodeListOutcome::Done);
    QCOMPARE(ReadCodeListEntry(db(), List::LicenceGroups, id)->note, note);
}

void TestOfficeCodeLists::deletion_data()
{
    QTest::addColumn<List>("list");
    QTest::addColumn<QStringList>("users"); // "table.column" rows that refer to the row
    QTest::addColumn<QString>("refusal");   // empty: deleted

    QTest::newRow("group held by a driver")
        << List::LicenceGroups << QStringList{"ridici_ridicaky.ridicak_id"} << "dlgDLGroupsCantDelUsedGroup";
    QTest::newRow("unused group") << List::LicenceGroups << QStringList{} << "";
    // With both a contact and a driver using the position, the contacts message is expected, so
    // contacts are checked before drivers.
    QTest::newRow("position of a contact and a driver")
        << List::Positions << QStringList{"ridici.pozice", "kontakty.pozice"}
        << "dlgCtgPosCantDelUsedPositionContacts";
    QTest::newRow("position of a driver only")
        << List::Positions << QStringList{"ridici.pozice"} << "dlgCtgPosCantDelUsedPositionDrivers";
    QTest::newRow("unused position") << List::Positions << QStringList{} << "";
    QTest::newRow("category of a company")
        << List::CompanyCategories << QStringList{"firmy.ktgid"} << "dlgCtgPosCantDelUsedCategory";
    QTest::newRow("unused category") << List::CompanyCategories << QStringList{} << "";
}

void TestOfficeCodeLists::deletion()
{
    QFETCH(List, list);
    QFETCH(QStringList, users);
    QFETCH(QString, refusal);

    // The apostrophe checks that the name reaches the refusal text unchanged.
    const QString name = QStringLiteral("O'K");
    QCOMPARE(save(list, 0, name, QString()), CodeListOutcome::Done);
    const int id = ReadCodeList(db(), list).last().id;
    // Each user entry is split at its dot into a table and a column. A row pointing at the new id
    // is then added there, together with the other columns that table needs.
    for (const QString& user : users) {
        const QString table = user.section(QLatin1Char('.'), 0, 0);
        const QString column = user.section(QLatin1Char('.'), 1, 1);
        QStringList columns{column};
        QVariantList values{id};
        // Drivers and contacts also need a first and a last name.
        if (table == QLatin1String("ridici") || table == QLatin1String("kontakty")) {
            columns << QStringLiteral("jmeno") << QStringLiteral("prijmeni");
            values << QStringLiteral("Jan") << QStringLiteral("Novak");
        } else if (table == QLatin1String("ridici_ridicaky")) {
            columns << QStringLiteral("ridic_id");
            values << AddRow(QStringLiteral("ridici"), {QStringLiteral("jmeno"), QStringLiteral("prijmeni")},
                             {QStringLiteral("Jan"), QStringLiteral("Novak")});
        } else if (table == QLatin1String("firmy")) {
            // A company also needs a name.
            columns << QStringLiteral("nazev");
            values << QStringLiteral("Firma");
        }
        AddRow(table, columns, values);
    }

    // The whole outcome is kept here because its message key and arguments are checked.
    const CodeListOutcome used = DeleteCodeListEntry(db(), list, id);
    // The row must still exist exactly when a refusal was expected.
    QCOMPARE(RowCount(tableOf(list), QStringLiteral("id = ?"), {id}), refusal.isEmpty() ? 0 : 1);
    if (refusal.isEmpty()) {
        QCOMPARE(used.kind, CodeListOutcome::Done);
        return;
    }
    QCOMPARE(used.kind, CodeListOutcome::InUse);
    QCOMPARE(QString::fromLatin1(used.message.key), refusal);
    // The entry's name is the message's first argument.
    QCOMPARE(used.args.value(0).toString(), name);
    QVERIFY2(used.text().contains(name), qPrintable(used.text()));
    // text() fills the argument in, so no %s placeholder may remain.
    QVERIFY(!used.text().contains(QStringLiteral("%s")));
}

// A GUI-less main is enough, since these tests open no windows.
QTEST_GUILESS_MAIN(TestOfficeCodeLists)
#include "test_office_code_lists.moc"
