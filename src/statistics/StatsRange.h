#pragma once

#include <optional>

#include <QDate>
#include <QString>

class Database;

// What the statistics look up before they read a range of refuellings: the fuel and station
// filters by name, and where the vehicle's log begins.
namespace Statistics
{

// The id of a fuel name or station name; none when no row has it. Throw DatabaseError.
std::optional<int> FuelIdByName(Database& db, const QString& name);
std::optional<int> StationIdByName(Database& db, const QString& name);
// The date of the vehicle's first refuelling; none without refuellings. Throws DatabaseError.
std::optional<QDate> FirstRefuellingDate(Database& db, int vehicleId);

} // namespace Statistics
