/*
 * A RecordPicker of drivers read from the main database, showing first name, surname, licence
 * groups and birth date, with the id kept in a hidden fifth column. ChooseDriver turns a pick into
 * the driver's id and a name made of first name and surname.
 */
#include "refuelling/TfmVyberRidice.h"

#include <QTreeWidget>

#include "core/DateFormat.h"
#include "gui/ProgramWindow.h"
#include "gui/WindowPlacement.h"
#include "refuelling/Refuellings.h"
#include "store/Database.h"

namespace
{

QList<PickerRow> readDrivers()
{
    const QList<Refuelling::Driver> drivers = Refuelling::ReadDrivers(Database::main());
    QList<PickerRow> rows;
    for (const Refuelling::Driver& d : drivers)
        rows.append(
            {{d.firstName, d.surname, d.groups,
              d.born.isValid() ? DateFormat::FormatShortDate(d.born) : QString(), QString::number(d.id)},
             d.id});
    return rows;
}

} // namespace

TfmVyberRidice::TfmVyberRidice(QWidget* parent)
    : RecordPicker({QStringLiteral("fmVyberRidice"),
                    QStringLiteral("lvRidici"),
                    QStringLiteral("Drivers"),
                    {QStringLiteral("ColName(Person)"), QStringLiteral("ColSurName"),
                     QStringLiteral("ColDLGroups"), QStringLiteral("ColDateOfBirth")},
                    {150, 150, 150, 150},
                    640,
                    readDrivers},
                   parent)
{
    // The id travels with each row as a fifth, hidden column too.
    list()->setColumnCount(5);
    // Hidden rather than left out, so the id stays among the row's cells.
    list()->setColumnHidden(ColumnId, true);
}

TfmVyberRidice& DriverPicker()
{
    return ProgramWindow<TfmVyberRidice>();
}

bool ChooseDriver(int* id, QString* name)
{
    QStringList cells;
    // When nothing is picked, false is returned and id and name are left as they were.
    if (!DriverPicker().choose(id, &cells))
        return false;
    *name = cells.at(TfmVyberRidice::ColumnFirstName) + QLatin1Char(' ') +
            cells.at(TfmVyberRidice::ColumnSurname);
    return true;
}

void ChooseDriverInto(PickedId* id, QLineEdit* nameField)
{
    ChooseInto(ChooseDriver, id, nameField);
}
