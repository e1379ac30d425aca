#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/TextAid.h"
#include "store/Database.h"

// The contacts (kontakty) and the companies (firmy). Each action runs in one transaction of its
// own; statements throw DatabaseError and leave nothing written.

// A row of the office list: the record's id and its cells in the list's column order.
struct OfficeListRow {
    int id = 0;
    QStringList cells; // a missing value is an empty text
};

// An id and a name, for the choice lists of the edit dialogs.
struct NamedId {
    int id = 0;
    QString name;
};

namespace Contacts
{

// Cells: first name, surname, company, position, mobile, home and work phone, fax, home and work
// e-mail, web, street, city, postal code, country, note; in the order the database returns them.
QList<OfficeListRow> ReadList(Database& db);

struct Contact {
    int id = 0; // 0 for a new contact
    QString title, firstName, surname;
    int company = 0;  // firmy.id; 0 for none
    int position = 0; // pozice.id; 0 for none
    QString phoneHome, phoneWork, mobile, fax, emailHome, emailWork, web;
    QString street, city, zipCode, country, note;
    QDateTime savedAt; // pridan_dne: the time of the last save (read only)
};

std::optional<Contact> Read(Database& db, int id);

// "dlgContEditEnterNameSurname" when the first name or the surname is blank.
std::optional<LangKey> Check(const Contact& contact);

// Saves the contact as typed with the database's time stamp; returns its id.
int Save(Database& db, const Contact& contact);

// Deletes the contact unless a trip of any vehicle names him ("dlgOfcCantDelUsedContactTrips");
// trip documents that name him lose the name in the same transaction.
std::optional<LangKey> Delete(Database& db, int id);

} // namespace Contacts

namespace Companies
{

// Cells: name, category, phone, fax, e-mail, web, street, city, postal code, country, note; in
// the order the database returns them.
QList<OfficeListRow> ReadList(Database& db);

// Every company's id and name in database order; names may repeat.
QList<NamedId> ReadNames(Database& db);

struct Company {
    int id = 0; // 0 for a new company
    QString name;
    int category = 0; // kategorie_firem.id; 0 for none
    QString phone, fax, email, web, street, city, zipCode, country, note;
    QDateTime savedAt; // pridana_dne: the time of the last save (read only)
};

std::optional<Company> Read(Database& db, int id);

// "dlgCompEditEnterName" when the name is blank. Names may repeat.
std::optional<LangKey> Check(const Company& company);

// Saves the company as typed with the database's time stamp; returns its id.
int Save(Database& db, const Company& company);

// Deletes the company unless a contact names it ("dlgOfcCantDelUsedCompanyContacts").
std::optional<LangKey> Delete(Database& db, int id);

} // namespace Companies
