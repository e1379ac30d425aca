/*
 * Reads, checks, saves and deletes the contacts (kontakty) and the companies (firmy) shown in the
 * office window. Each namespace keeps a kFields table that ties the text columns to struct
 * members. Read builds its column list from that table and reads the values back in the same order
 * from a fixed offset, and Save writes them from it. Every database function opens a Transaction
 * and commits only after its last statement.
 */
#include "office/Contacts.h"

#include <QSqlQuery>

#include "office/RecordFields.h"

namespace Contacts
{

namespace
{

using Field = TextField<Contact>;

// In the order of the columns of kontakty.
const Field kFields[] = {
    {"titul", &Contact::title},
    {"jmeno", &Contact::firstName},
    {"prijmeni", &Contact::surname},
    {"telefon_domu", &Contact::phoneHome},
    {"telefon_prace", &Contact::phoneWork},
    {"telefon_mobilni", &Contact::mobile},
    {"fax", &Contact::fax},
    {"email_domu", &Contact::emailHome},
    {"email_prace", &Contact::emailWork},
    {"web", &Contact::web},
    {"adresa_ulice", &Contact::street},
    {"adresa_mesto", &Contact::city},
    {"adresa_psc", &Contact::zipCode},
    {"adresa_stat", &Contact::country},
    {"poznamka", &Contact::note},
};

} // namespace

// Column 0 is the id and columns 1 to 16 become the cells. The LEFT JOINs keep contacts that have
// no company or no position. The title column is not part of the list.
QList<OfficeListRow> ReadList(Database& db)
{
    static const QString sql = QStringLiteral("SELECT k.id, k.jmeno, k.prijmeni, f.nazev, p.nazev, "
                                              "k.telefon_mobilni, k.telefon_domu, k.telefon_prace, "
                                              "k.fax, k.email_domu, k.email_prace, k.web, k.adresa_ulice, "
                                              "k.adresa_mesto, k.adresa_psc, k.adresa_stat, "
                                              "k.poznamka FROM kontakty k LEFT JOIN pozice p ON p.id = "
                                              "k.pozice LEFT JOIN firmy f ON f.id = k.firma");
    Transaction tx(db);
    QList<OfficeListRow> rows;
    QSqlQuery query = Exec(db, sql);
    while (query.next()) {
        OfficeListRow row{query.value(0).toInt(), {}};
        // The bound 16 is the number of columns after the id in the SELECT above; a column added
        // to the query needs this bound raised with it.
        for (int column = 1; column <= 16; ++column)
            row.cells << ColumnText(query.value(column));
        rows.append(row);
    }
    tx.commit();
    return rows;
}

std::optional<Contact> Read(Database& db, int id)
{
    Transaction tx(db);
    // The first three columns are fixed, and the kFields columns follow from index 3, which is the
    // offset ReadFields is given below.
    QSqlQuery query = Exec(db,
                           QStringLiteral("SELECT firma, pozice, pridan_dne, %1 FROM kontakty WHERE id = ?")
                               .arg(ColumnList(kFields)),
                           {id});
    std::optional<Contact> contact;
    // No row gives an empty optional rather than an error, so a contact deleted meanwhile reads as
    // none.
    if (query.next()) {
        contact = Contact{};
        contact->id = id;
        contact->company = IdOf(query.value(0));
        contact->position = IdOf(query.value(1));
        contact->savedAt = query.value(2).toDateTime();
        ReadFields(query, 3, kFields, *contact);
    }
    tx.commit();
    return contact;
}

std::optional<LangKey> Check(const Contact& contact)
{
    // Trimming only affects the test: a name of spaces alone is refused, but a valid name is saved
    // untrimmed.
    if (contact.firstName.trimmed().isEmpty() || contact.surname.trimmed().isEmpty())
        return LangKey{"Dialogs", "dlgContEditEnterNameSurname"};
    return std::nullopt;
}

// An id of 0 asks SaveStamped for a new row. The company and position references are added after
// the text fields, and pridan_dne is named as the stamp column.
int Save(Database& db, const Contact& contact)
{
    RowValues row;
    AddFields(row, kFields, contact);
    row.add(QStringLiteral("firma"), NullableId(contact.company));
    row.add(QStringLiteral("pozice"), NullableId(contact.position));
    return SaveStamped(db, QStringLiteral("kontakty"), contact.id, row, QStringLiteral("pridan_dne"));
}

std::optional<LangKey> Delete(Database& db, int id)
{
    Transaction tx(db);
    // FIRST 1 stops at the first trip that names the contact. A valid scalar means one exists, and
    // the refusal returns before anything is written or committed.
    if (Scalar(db, QStringLiteral("SELECT FIRST 1 id FROM jizdy WHERE kid = ?"), {id}).isValid())
        return LangKey{"Dialogs", "dlgOfcCantDelUsedContactTrips"};
    // Upgraded databases have no foreign keys: the documents are cleared here.
    Exec(db, QStringLiteral("UPDATE doklady_jizdy SET kid = NULL WHERE kid = ?"), {id});
    // The contact row is deleted only after the documents no longer name it, both in this one
    // transaction.
    Exec(db, QStringLiteral("DELETE FROM kontakty WHERE id = ?"), {id});
    tx.commit();
    return std::nullopt;
}

} // namespace Contacts

namespace Companies
{

namespace
{

using Field = TextField<Company>;

// The same table serves ColumnList, ReadFields and AddFields, so its order is the order in which
// Read takes the values from offset 2.
const Field kFields[] = {
    {"nazev", &Company::name},
    {"telefon", &Company::phone},
    {"fax", &Company::fax},
    {"email", &Company::email},
    {"web", &Company::web},
    {"adresa_ulice", &Company::street},
    {"adresa_mesto", &Company::city},
    {"adresa_psc", &Company::zipCode},
    {"adresa_stat", &Company::country},
    {"poznamka", &Company::note},
};

} // namespace

// Column 0 is the id and columns 1 to 11 become the cells. The LEFT JOIN keeps companies that have
// no category.
QList<OfficeListRow> ReadList(Database& db)
{
    static const QString sql = QStringLiteral(
        "SELECT f.id, f.nazev, c.nazev, f.telefon, f.fax, f.email, f.web, f.adresa_ulice, f.adresa_mesto, "
        "f.adresa_psc, f.adresa_stat, f.poznamka FROM firmy f LEFT JOIN kategorie_firem c ON c.id = f.ktgid");
    Transaction tx(db);
    QList<OfficeListRow> rows;
    QSqlQuery query = Exec(db, sql);
    while (query.next()) {
        OfficeListRow row{query.value(0).toInt(), {}};
        // The bound 11 is the number of columns after the id in the SELECT above.
        for (int column = 1; column <= 11; ++column)
            row.cells << ColumnText(query.value(column));
        rows.append(row);
    }
    tx.commit();
    return rows;
}

// There is no ORDER BY and no DISTINCT, so two companies with one name both appear, each with its
// own id.
QList<NamedId> ReadNames(Database& db)
{
    Transaction tx(db);
    QList<NamedId> names;
    QSqlQuery query = Exec(db, QStringLiteral("SELECT id, nazev FROM firmy"));
    while (query.next())
        names.append({query.value(0).toInt(), ColumnText(query.value(1))});
    tx.commit();
    return names;
}

std::optional<Company> Read(Database& db, int id)
{
    Transaction tx(db);
    // ktgid and pridana_dne take indexes 0 and 1, so the kFields columns start at 2.
    QSqlQuery query = Exec(
        db, QStringLiteral("SELECT ktgid, pridana_dne, %1 FROM firmy WHERE id = ?").arg(ColumnList(kFields)),
        {id});
    std::optional<Company> company;
    if (query.next()) {
        company = Company{};
        company->id = id;
        company->category = IdOf(query.value(0));
        company->savedAt = query.value(1).toDateTime();
        ReadFields(query, 2, kFields, *company);
    }
    tx.commit();
    return company;
}

std::optional<LangKey> Check(const Company& company)
{
    if (company.name.trimmed().isEmpty())
        return LangKey{"Dialogs", "dlgCompEditEnterName"};
    return std::nullopt;
}

int Save(Database& db, const Company& company)
{
    RowValues row;
    AddFields(row, kFields, company);
    row.add(QStringLiteral("ktgid"), NullableId(company.category));
    return SaveStamped(db, QStringLiteral("firmy"), company.id, row, QStringLiteral("pridana_dne"));
}

std::optional<LangKey> Delete(Database& db, int id)
{
    Transaction tx(db);
    // Only contacts are tested. A company named by no contact is deleted even if other tables
    // refer to it.
    if (Scalar(db, QStringLiteral("SELECT FIRST 1 id FROM kontakty WHERE firma = ?"), {id}).isValid())
        return LangKey{"Dialogs", "dlgOfcCantDelUsedCompanyContacts"};
    Exec(db, QStringLiteral("DELETE FROM firmy WHERE id = ?"), {id});
    tx.commit();
    return std::nullopt;
}

} // namespace Companies
