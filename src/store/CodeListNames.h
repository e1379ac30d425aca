#pragma once

#include <QStringList>

#include "store/Database.h"

// The names of the small code lists: those a new refuelling starts with (payment types, fuel
// names, petrol stations) and those of a vehicle (its type, owner and kind of fuel), read in the
// running transaction, if any; they throw DatabaseError.
enum class CodeList { PaymentTypes, FuelNames, PetrolStations, VehicleTypes, Owners, Fuels };

// Every name of the list, in the order the database returns them.
QStringList ReadCodeListNames(Database& db, CodeList list);
// The name of the row with this id; empty when there is none.
QString ReadCodeListName(Database& db, CodeList list, int id);
// The id of the first row with this name; 0 when there is none.
int FindCodeListId(Database& db, CodeList list, const QString& name);
// The same for a row that must exist: a name without a row throws DatabaseError
// ("NoSuchCodeListEntry"), since a link to it would point nowhere.
int RequireCodeListId(Database& db, CodeList list, const QString& name);

// Whether a row of the table other than row ownId (0: none) has this name in any letter case.
// The engine upper-cases both sides, so letters are folded as the database's collation folds
// them. Table and column are the program's own names, never input.
bool NameTakenByAnotherRow(Database& db, const QString& table, const QString& column, const QString& name,
                           int ownId);
