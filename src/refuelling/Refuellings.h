#pragma once

#include <functional>
#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/LongOperation.h"
#include "store/Database.h"
#include "store/DocumentSlots.h"

// The rows of table tankovani as the refuelling commands write them: a new refuelling with its
// fidelity points, the edit of one, the change of chosen columns of several, and the delete of
// one; and what the editor reads to fill its lists and fields. Every value is bound; each write
// runs in one transaction, so a failure stores nothing. Reads and writes throw DatabaseError, a
// write also FileError (a document that cannot be read).
namespace Refuelling
{

// The values the columns can hold: the odometer a whole number from 0, the total price
// decimal(7,2), the volume decimal(5,2) above 0, the price per unit decimal(5,3). The engine
// stores these decimals as whole numbers of their smallest unit and would take larger values
// without a word, so what is typed or imported is checked against them before it is written
// (the editor's CheckEntry, the import's own checks).
enum class EntryColumn { Odometer, TotalPrice, Volume, PricePerVolume };
struct Range {
    double min;
    double max;
};
Range ColumnRange(EntryColumn column);
// A value as typed or imported, in the shown unit, as its column stores it: the volume in litres
// and the price per litre, rounded to the column's decimals; the odometer and the total price
// as they are.
//
// `exact`, for a value computed from others (a quotient, a price converted from a foreign
// currency) and then cut or rounded to the decimals it is shown with, is the computation's full
// result. In gallons that result is converted instead, so the value is rounded once, to the
// column's decimals: a price per gallon cut to hundredths is further off than the thousandths
// that a price per litre keeps. In litres the value as shown is stored.
double StoredValue(EntryColumn column, double shown, std::optional<double> exact = std::nullopt);
// A shown value whose stored value is outside its column's range: the texts that fill
// "dlgRefValueOutOfRange" (the value, and the range in the shown unit); none inside it.
std::optional<QStringList> OutOfRange(EntryColumn column, double shown,
                                      std::optional<double> exact = std::nullopt);
// The same for a shown value whose stored value (StoredValue) is at hand.
std::optional<QStringList> OutOfRangeStored(EntryColumn column, double shown, double stored);
// That message filled; empty inside the range.
QString OutOfRangeText(EntryColumn column, double shown, std::optional<double> exact = std::nullopt);

// A refuelling as the editor shows and saves it; the code lists by their names, whose ids the
// write looks up (a name without a row refuses the save). The write takes the four figures as
// they are: those of the editor's entry check (CheckEntry), which refuses what their columns
// cannot hold.
struct Record {
    int vehicleId = 0;
    QDate date;
    int odometer = 0;
    double totalPrice = 0;
    double volume = 0;         // litres
    double pricePerVolume = 0; // per litre
    bool full = false;         // stored 'p'; read also from the older 'a'
    QString payment;
    QString fuel;
    QString station;
    int kindOfDriving = 3; // misto_jizdy: 0 town, 1 out of town, 2 motorway, 3 combined
    int driverId = 0;      // 0: no driver
    QString driverName;    // as read, for the editor: first name, a blank, surname; not written
    QString note;
    Documents::DocumentSlots documents;
};

// The fidelity points that come with a new refuelling; a row of body only for points above 0.
struct Points {
    QString programme;
    int points = 0;
};

// Inserts the refuelling, and its points row dated like it; returns the new refuelling's id.
int Insert(Database& db, const Record& record, const Points& points = {});
// Writes every column of refuelling id (documents as Documents::AppendUpdatedSlots says).
void Update(Database& db, int id, const Record& record);

// The columns a multiple edit changes; an empty optional leaves a column as each row has it.
struct BulkChange {
    std::optional<QString> payment; // names, looked up once
    std::optional<QString> fuel;
    std::optional<QString> station;
    std::optional<int> kindOfDriving;
    std::optional<int> driverId; // 0: no driver
    std::optional<QString> note;
    std::optional<bool> full;
};
// Changes those columns of every refuelling in ids, in one transaction. `progress`, when given, is
// told before each row how many are done of all.
void BulkUpdate(Database& db, const QList<int>& ids, const BulkChange& change,
                const LongOperation::RowProgress& progress = {});

void Delete(Database& db, int id);

// A stored refuelling for the editor; an empty name where its link points nowhere.
std::optional<Record> Read(Database& db, int id);

// Reads what a write of a refuelling reads (the refuelling with its linked names, the code lists
// by name), finding nothing: on an attachment that is to write one soon, so that the write does
// not wait for the engine to read the descriptions of those tables first.
void ReadAsAWriteWould(Database& db);

// The fuel names ordered by name, as a new refuelling offers them.
QStringList FuelNamesByName(Database& db);

// The drivers with their licence groups (joined by ", " in the order stored).
struct Driver {
    int id = 0;
    QString firstName;
    QString surname;
    QString groups;
    QDate born;
};
// Every driver with the groups of their licences, read in one transaction (the running one, if
// any); throws DatabaseError.
QList<Driver> ReadDrivers(Database& db);

} // namespace Refuelling
