#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>

#include "core/TextAid.h"
#include "store/Database.h"

// The drivers (ridici) and the driving-licence groups each holds (ridici_ridicaky). Each action
// runs in one transaction of its own; statements throw DatabaseError and leave nothing written.
namespace Drivers
{

// One row of the office list.
struct ListRow {
    int id = 0;
    QString firstName; // jmeno
    QString surname;   // prijmeni
    QString groups;    // the names of his groups joined by ", ", in the order the links are stored
    QDate birthDate;   // invalid when none is stored
};

// Every driver with his groups, read by one statement in the order the database returns them.
QList<ListRow> ReadList(Database& db);

// A group the driver holds: the group's id, name and description.
struct Group {
    int id = 0;
    QString name;
    QString description;
};

// One driver as his edit dialog shows him.
struct Driver {
    int id = 0; // 0 for a new driver
    QString firstName;
    QString surname;
    int position = 0; // pozice.id; 0 for none
    QDate birthDate;  // invalid for none; stored as NULL
    QString note;
    QList<Group> groups;
};

// The driver with this id and his groups; none when there is no such driver.
std::optional<Driver> Read(Database& db, int id);

// The first reason not to save the driver, in the order the dialog checks them: a birth date
// after today ("dlgDrvEditFutureDate"), a blank first name or surname
// ("dlgDrvEditEnterNameSurname"), no group ("dlgDrvEditChooseDLGroups").
std::optional<LangKey> Check(const Driver& driver, const QDate& today);

// Adds groups to a list of the driver's groups in the order given, skipping those whose name the
// list already holds in any letter case.
void MergeGroups(QList<Group>& groups, const QList<Group>& added);

// Saves the driver as typed (texts untrimmed) and replaces all his links by one per group, in one
// transaction; returns his id (a new driver's from the insert itself). The caller checks first.
int Save(Database& db, const Driver& driver);

// Deletes the driver unless a trip ("dlgOfcCantDelUsedDriverTrips") or a refuelling
// ("dlgOfcCantDelUsedDriverRefuelings") of any vehicle names him, tested in that order. His links
// go and trip documents that name him lose the name, in the same transaction.
std::optional<LangKey> Delete(Database& db, int id);

} // namespace Drivers
