// The contacts and companies: the list rows, saves as typed with the links by id and the time
// stamp of every save, the checks, and deletions with their refusals, on new and upgraded
// databases.

#include <memory>

#include <QtTest>

#include "OfficeFixtures.h"
#include "TestSupport.h"
#include "office/Contacts.h"

using Companies::Company;
using Contacts::Contact;

namespace
{

// Adds a row to firmy and returns the id that AddRow gives back. The default category is a null
// int QVariant, so ktgid is stored as NULL unless a category id is passed.
int addCompany(const QString& name, const QVariant& category = QVariant(QMetaType::fromType<int>()))
{
    return AddRow(QStringLiteral("firmy"), {QStringLiteral("nazev"), QStringLiteral("ktgid")},
                  {name, category});
}

// Builds a Contact with only the two names set and every other member left at its default. Tests
// then set just the members they check.
Contact contactNamed(const QString& firstName, const QString& surname)
{
    Contact contact;
    contact.firstName = firstName;
    contact.surname = surname;
    return contact;
}

// Makes the stored time stamp old, so a later save shows whether it set it again.
void ageStamp(const QString& table, const QString& column, int id)
{
    // The table and column names are spliced into the SQL text with arg, so only the fixed names
    // the tests pass belong here. The date and the id are bound as parameters. The stamp is set to
    // 2001-01-01 12:00, the same value the tests compare against.
    Exec(Database::main(), QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(table, column),
         {QDateTime(QDate(2001, 1, 1), QTime(12, 0)), id});
}

} // namespace

// initTestCase_data runs each test function once for every global data row that AddShapes adds.
// Each run gets its own database from init.
class TestContactsCompanies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase_data() { AddShapes(); }
    void init();
    void cleanup();

    void contactIsStoredAsTypedAndListed();
    void contactWithoutCompanyOrPositionStoresNull();
    void everySaveStampsTheTime();
    void checks_data();
    void checks();
    void failedSaveLeavesTheRowUnchanged();
    void contactDeletion_data();
    void contactDeletion();
    void companyIsStoredAndListedWithItsCategory();
    void companyNamedByAContactIsKept();

private:
    Database& db() { return Database::main(); }
    std::unique_ptr<TestEnvironment> m_env;
};

// A freshly shaped database is opened for every test function and kept alive through m_env until
// cleanup.
void TestContactsCompanies::init()
{
    m_env = OpenShapedDatabase();
}

void TestContactsCompanies::cleanup()
{
    // The main database is closed before the environment that holds it is released.
    db().close();
    m_env.reset();
}

void TestContactsCompanies::contactIsStoredAsTypedAndListed()
{
    // Two companies share a name: the contact keeps the one chosen, by its id.
    addCompany(QStringLiteral("X"));
    // Only the second of the two same-named companies is kept. Reading back its id proves the link
    // was stored by id, not looked up by the shared name "X".
    const int second = addCompany(QStringLiteral("X"));
    const int position =
        AddRow(QStringLiteral("pozice"), {QStringLiteral("nazev")}, {QStringLiteral("Chief")});

    // The leading space and the apostrophe must survive, so Save neither trims nor mangles quotes.
    Contact typed = contactNamed(QStringLiteral(" Jan"), QStringLiteral("O'Neil"));
    typed.title = QStringLiteral("Ing.");
    typed.company = second;
    typed.position = position;
    typed.mobile = QStringLiteral("1");
    typed.phoneHome = QStringLiteral("2");
    typed.phoneWork = QStringLiteral("3");
    typed.fax = QStringLiteral("4");
    typed.emailHome = QStringLiteral("a@b.cz?cc=c@d.cz");
    typed.emailWork = QStringLiteral("w@b.cz");
    typed.web = QStringLiteral("javascript:alert('x')");
    typed.street = QStringLiteral("Main \"Street\"");
    typed.city = QStringLiteral("Brno");
    // Ten characters is the column's full width: failedSaveLeavesTheRowUnchanged shows that eleven
    // is refused.
    typed.zipCode = QStringLiteral("1234567890");
    typed.country = QStringLiteral("CZ");
    typed.note = QStringLiteral("it's");
    // The id is left unset, so Save inserts the row and returns its new id.
    const int id = Contacts::Save(db(), typed);

    // The row was just written, so the result of Read is dereferenced without a check.
    const Contact stored = *Contacts::Read(db(), id);
    QCOMPARE(stored.company, second);
    QCOMPARE(stored.position, position);
    QCOMPARE(stored.title, typed.title);
    QCOMPARE(stored.firstName, typed.firstName);
    QCOMPARE(stored.phoneWork, typed.phoneWork);
    QCOMPARE(stored.emailHome, typed.emailHome);
    QCOMPARE(stored.web, typed.web);
    QCOMPARE(stored.street, typed.street);
    QCOMPARE(stored.note, typed.note);

    const QList<OfficeListRow> rows = Contacts::ReadList(db());
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().id, id);
    // The list row holds 16 cells. The company and position are shown by name ("X", "Chief")
    // rather than by id, and the title is not among the cells.
    QCOMPARE(rows.first().cells,
             (QStringList{" Jan", "O'Neil", "X", "Chief", "1", "2", "3", "4", "a@b.cz?cc=c@d.cz", "w@b.cz",
                          "javascript:alert('x')", "Main \"Street\"", "Brno", "1234567890", "CZ", "it's"}));
}

void TestContactsCompanies::contactWithoutCompanyOrPositionStoresNull()
{
    const int id = Contacts::Save(db(), contactNamed(QStringLiteral("Jan"), QStringLiteral("Novak")));
    // The contact has no company or position, so both link columns must be stored as NULL rather
    // than as 0.
    QCOMPARE(RowCount(QStringLiteral("kontakty"),
                      QStringLiteral("id = ? AND firma IS NULL AND pozice IS NULL"), {id}),
             1);
    // Cells 2 and 3 are the company and position names. With NULL links both come out as empty
    // strings.
    QCOMPARE(Contacts::ReadList(db()).first().cells.mid(2, 2), (QStringList{"", ""}));
}

void TestContactsCompanies::everySaveStampsTheTime()
{
    const QDateTime old(QDate(2001, 1, 1), QTime(12, 0));
    const int contact = Contacts::Save(db(), contactNamed(QStringLiteral("Jan"), QStringLiteral("Novak")));
    // A fresh save stamps the current time, which is later than the 2001 value used below.
    QVERIFY(Contacts::Read(db(), contact)->savedAt > old);
    ageStamp(QStringLiteral("kontakty"), QStringLiteral("pridan_dne"), contact);
    // Read hands back the aged stamp unchanged, so the comparison after the next save measures
    // only that save.
    QCOMPARE(Contacts::Read(db(), contact)->savedAt, old);
    // Nothing in the contact changes, yet the save must still move the stamp forward.
    Contacts::Save(db(), *Contacts::Read(db(), contact)); // unchanged
    QVERIFY(Contacts::Read(db(), contact)->savedAt > old);

    Company company;
    company.name = QStringLiteral("Firma");
    // Storing the returned id makes the second Save update the same company row. Companies use the
    // pridana_dne column for the stamp.
    company.id = Companies::Save(db(), company);
    ageStamp(QStringLiteral("firmy"), QStringLiteral("pridana_dne"), company.id);
    Companies::Save(db(), company);
    QVERIFY(Companies::Read(db(), company.id)->savedAt > old);
}

// An empty refusal column means Check returns no key. Leading blanks are accepted, while names
// made only of spaces count as empty.
void TestContactsCompanies::checks_data()
{
    QTest::addColumn<QString>("firstName");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("companyName");
    QTest::addColumn<QString>("contactRefusal");
    QTest::addColumn<QString>("companyRefusal");

    QTest::newRow("all filled") << "Jan"
                                << "Novak"
                                << "X"
                                << ""
                                << "";
    QTest::newRow("blank-led names") << " Jan"
                                     << " Novak"
                                     << " X"
                                     << ""
                                     << "";
    // The contact is refused for its empty surname, and the company for a name of three spaces.
    QTest::newRow("no surname, spaces for a name") << "Jan"
                                                   << ""
                                                   << "   "
                                                   << "dlgContEditEnterNameSurname"
                                                   << "dlgCompEditEnterName";
    // The contact is refused even though it has a surname, because its first name is only spaces.
    // The empty company name is refused too.
    QTest::newRow("first name of spaces") << "  "
                                          << "Novak"
                                          << ""
                                          << "dlgContEditEnterNameSurname"
                                          << "dlgCompEditEnterName";
}

void TestContactsCompanies::checks()
{
    QFETCH(QString, firstName);
    QFETCH(QString, surname);
    QFETCH(QString, companyName);
    QFETCH(QString, contactRefusal);
    QFETCH(QString, companyRefusal);

    const std::optional<LangKey> contact = Contacts::Check(contactNamed(firstName, surname));
    // A missing optional maps to a null QString, which compares equal to the empty refusal in the
    // data row.
    QCOMPARE(contact ? QString::fromLatin1(contact->key) : QString(), contactRefusal);
    Company company;
    company.name = companyName;
    const std::optional<LangKey> refused = Companies::Check(company);
    QCOMPARE(refused ? QString::fromLatin1(refused->key) : QString(), companyRefusal);
}

void TestContactsCompanies::failedSaveLeavesTheRowUnchanged()
{
    Contact contact = contactNamed(QStringLiteral("Jan"), QStringLiteral("Novak"));
    contact.id = Contacts::Save(db(), contact);
    ageStamp(QStringLiteral("kontakty"), QStringLiteral("pridan_dne"), contact.id);

    Contact changed = contact;
    changed.surname = QStringLiteral("Svoboda");
    // The eleven characters are one more than the zip column holds, so the engine rejects the
    // update.
    changed.zipCode = QString(11, QLatin1Char('1')); // one more than the column holds: a pasted text
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Contacts::Save(db(), changed));
    // The failed save must not leave a transaction open on the shared connection.
    QVERIFY(!db().inTransaction());
    const Contact stored = *Contacts::Read(db(), contact.id);
    QCOMPARE(stored.surname, QStringLiteral("Novak"));
    // The stamp also keeps its aged value, so a refused update does not move it.
    QCOMPARE(stored.savedAt, QDateTime(QDate(2001, 1, 1), QTime(12, 0)));

    // With id 0 the same values take the insert path, which fails as well and adds no row.
    changed.id = 0;
    QVERIFY_THROWS_EXCEPTION(DatabaseError, Contacts::Save(db(), changed));
    QCOMPARE(RowCount(QStringLiteral("kontakty")), 1);
}

void TestContactsCompanies::contactDeletion_data()
{
    QTest::addColumn<bool>("onTrip");
    QTest::newRow("customer of a trip") << true;
    QTest::newRow("only on trip documents") << false;
}

void TestContactsCompanies::contactDeletion()
{
    QFETCH(bool, onTrip);
    const int id = Contacts::Save(db(), contactNamed(QStringLiteral("Jan"), QStringLiteral("Novak")));
    // The vehicle supplies the aid that both the trip and the trip document need.
    const int vehicle = AddVehicle(QStringLiteral("Second"));
    if (onTrip)
        AddRow(QStringLiteral("jizdy"), {QStringLiteral("aid"), QStringLiteral("kid")}, {vehicle, id});
    const int document = AddRow(QStringLiteral("doklady_jizdy"),
                                {QStringLiteral("aid"), QStringLiteral("kid")}, {vehicle, id});

    // With a trip row naming the contact, Delete refuses and deletes nothing. Without one, the
    // contact goes and its trip document is kept with kid set to NULL.
    const std::optional<LangKey> refusal = Contacts::Delete(db(), id);
    QCOMPARE(refusal ? QString::fromLatin1(refusal->key) : QString(),
             onTrip ? QStringLiteral("dlgOfcCantDelUsedContactTrips") : QString());
    QCOMPARE(RowCount(QStringLiteral("kontakty"), QStringLiteral("id = ?"), {id}), onTrip ? 1 : 0);
    // When the delete is refused, the document still names the contact, so no row matches kid IS
    // NULL.
    QCOMPARE(RowCount(QStringLiteral("doklady_jizdy"), QStringLiteral("id = ? AND kid IS NULL"), {document}),
             onTrip ? 0 : 1);
}

void TestContactsCompanies::companyIsStoredAndListedWithItsCategory()
{
    const int category =
        AddRow(QStringLiteral("kategorie_firem"), {QStringLiteral("nazev")}, {QStringLiteral("Servis")});
    Company typed;
    typed.name = QStringLiteral("O'Brien \"s.r.o.\"");
    typed.category = category;
    typed.email = QStringLiteral("info@x.cz");
    typed.web = QStringLiteral("file:///etc/passwd");
    typed.note = QStringLiteral("note");
    const int id = Companies::Save(db(), typed);
    Company bare;
    bare.name = QStringLiteral("Bare");
    const int bareId = Companies::Save(db(), bare);

    // The bare company reads back category 0 while its ktgid column holds NULL.
    QCOMPARE(Companies::Read(db(), id)->category, category);
    QCOMPARE(Companies::Read(db(), bareId)->category, 0);
    QCOMPARE(RowCount(QStringLiteral("firmy"), QStringLiteral("id = ? AND ktgid IS NULL"), {bareId}), 1);

    const QList<OfficeListRow> rows = Companies::ReadList(db());
    QCOMPARE(rows.size(), 2);
    // The category is shown by its name. The company row has 11 cells, including the empty ones
    // for the members not set.
    QCOMPARE(rows.at(0).cells, (QStringList{"O'Brien \"s.r.o.\"", "Servis", "", "", "info@x.cz",
                                            "file:///etc/passwd", "", "", "", "", "note"}));
    QCOMPARE(rows.at(1).cells.size(), 11);
    QCOMPARE(Companies::ReadNames(db()).size(), 2);
    // ReadNames does not sort by name here: Bare, which would come first alphabetically, is
    // second.
    QCOMPARE(Companies::ReadNames(db()).at(1).id, bareId);
}

void TestContactsCompanies::companyNamedByAContactIsKept()
{
    const int company = addCompany(QStringLiteral("X"));
    Contact contact = contactNamed(QStringLiteral("Jan"), QStringLiteral("Novak"));
    contact.company = company;
    // The returned id is kept so the later Save updates this contact instead of adding a second
    // one.
    contact.id = Contacts::Save(db(), contact);

    const std::optional<LangKey> refusal = Companies::Delete(db(), company);
    // A contact linked to the company makes Delete refuse with the contacts key and keep the row.
    QVERIFY(refusal);
    QCOMPARE(QString::fromLatin1(refusal->key), QStringLiteral("dlgOfcCantDelUsedCompanyContacts"));
    QCOMPARE(RowCount(QStringLiteral("firmy"), QStringLiteral("id = ?"), {company}), 1);

    contact.company = 0;
    // Setting company to 0 and saving again unlinks the contact, after which Delete returns no
    // refusal and removes the company.
    Contacts::Save(db(), contact);
    QVERIFY(!Companies::Delete(db(), company));
    QCOMPARE(RowCount(QStringLiteral("firmy"), QStringLiteral("id = ?"), {company}), 0);
}

QTEST_GUILESS_MAIN(TestContactsCompanies)
#include "test_contacts_companies.moc"
