/*
 * Sets up the customer picker on the shared RecordPicker by passing its form and list names, the
 * Contacts section, sixteen caption keys, their widths, 760 and the function that reads its rows.
 * ChooseCustomer runs the one program-wide picker and joins the first two cells into a name.
 */
#include "trips/TfmVyberZakaznika.h"

#include "gui/ProgramWindow.h"
#include "office/Contacts.h"
#include "store/Database.h"

namespace
{

QList<QString> captionKeys()
{
    return {QStringLiteral("ColName(Person)"),
            QStringLiteral("ColSurName"),
            QStringLiteral("ColCompany"),
            QStringLiteral("ColPosition"),
            QStringLiteral("ColPhoneMobile"),
            QStringLiteral("ColPhoneHome"),
            QStringLiteral("ColPhoneWork"),
            QStringLiteral("ColFax"),
            QStringLiteral("ColEmailHome"),
            QStringLiteral("ColEmailWork"),
            QStringLiteral("ColWeb"),
            QStringLiteral("ColAddressStreet"),
            QStringLiteral("ColAddressCity"),
            QStringLiteral("ColAddressZIPCode"),
            QStringLiteral("ColAddressCountry"),
            QStringLiteral("ColNote")};
}

QList<int> columnWidths()
{
    // All 16 columns are 100 wide, except the first two, first name and surname, which are 150.
    QList<int> widths(TfmVyberZakaznika::ColumnCount, 100);
    widths[0] = widths[1] = 150;
    return widths;
}

QList<PickerRow> readCustomers()
{
    QList<PickerRow> rows;
    // Each contact's cells go in with its id, in the order Contacts::ReadList gives them.
    for (const OfficeListRow& c : Contacts::ReadList(Database::main()))
        rows.append({c.cells, c.id});
    return rows;
}

} // namespace

TfmVyberZakaznika::TfmVyberZakaznika(QWidget* parent)
    : RecordPicker({QStringLiteral("fmVyberZakaznika"), QStringLiteral("lvKontakty"),
                    QStringLiteral("Contacts"), captionKeys(), columnWidths(), 760, readCustomers},
                   parent)
{
}

TfmVyberZakaznika& CustomerPicker()
{
    return ProgramWindow<TfmVyberZakaznika>();
}

bool ChooseCustomer(int* id, QString* name)
{
    QStringList cells;
    // On Cancel, or with no row selected, this returns false and leaves id and name as they were.
    // Cells 0 and 1 are the first name and surname.
    if (!CustomerPicker().choose(id, &cells))
        return false;
    *name = cells.at(0) + QLatin1Char(' ') + cells.at(1);
    return true;
}

void ChooseCustomerInto(PickedId* id, QLineEdit* nameField)
{
    ChooseInto(ChooseCustomer, id, nameField);
}
