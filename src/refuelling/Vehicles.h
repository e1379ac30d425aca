#pragma once

#include <array>
#include <optional>
#include <variant>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/TextAid.h"
#include "store/CodeLists.h"
#include "store/Database.h"
#include "store/DocumentSlots.h"

// The vehicles of table auta as the vehicle window keeps them: the list, one vehicle's fields,
// the checks and defaults of a save, the save with its document slots, and the delete with the
// vehicle's records. Reads and writes throw DatabaseError; a save also FileError (a document
// that cannot be read) and VozlogError (a value the columns cannot take). The texts of the three
// drop-down fields come from ReadCodeListNames (CodeList::VehicleTypes, Owners, Fuels).
namespace Vehicles
{

// One row of the vehicle list.
struct ListItem {
    QString name;
    QString plate;
    QString modelYear;
    int id = 0;
};

// Every vehicle, ordered by name.
QList<ListItem> ReadList(Database& db);

// The document slots, shared with the refuellings.
using Documents::DocumentSlot;
using Documents::kDescriptionLength;
using Documents::kDocumentSlots;

// The fields a save stores as they are: texts, the purchase date, the three code-list fields'
// chosen texts and the document slots.
struct PlainFields {
    QString name;
    QString plate;
    QDate bought;
    QString consumption;
    QString vin;
    QString vehicleType;
    QString owner;
    QString fuel;
    std::array<DocumentSlot, kDocumentSlots> documents;
};

// A vehicle's fields as texts, as typed or as loaded.
struct Fields : PlainFields {
    QString modelYear;
    QString price;
    QString tank;
    QString reserve;
    QString odometer;
    QString engine;
};

// The purchase date that a vehicle without one shows (the date picker's zero date).
QDate NoPurchaseDate();

// The stored vehicle; none when no vehicle has that id. A code-list link that is empty, or that
// points to no row, gives an empty text. The VIN comes without the column's padding.
std::optional<Fields> ReadVehicle(Database& db, int id);

// The field a failed check points at.
enum class Field { Name, ModelYear, Price, Tank, Odometer, Engine, PurchaseDate };

struct CheckFailure {
    Field field;
    LangKey message;
};

// A vehicle as Save stores it: the checked fields with their numbers read once.
struct CheckedVehicle : PlainFields {
    int modelYear = 0;
    int price = 0;
    int tank = 0;
    // The reserve's number; none when its text (kept for the message) is no number, which Save
    // refuses after the code-list look-ups.
    std::optional<double> reserve;
    QString reserveText;
    int odometer = 0;
    int engine = 0;
};

// Readies the fields for Save, as the save of the window does it: empty fields (after trimming)
// take their defaults (plate "-", model year "0000", price, tank, odometer and engine size "0"),
// then the checks run in their order; when they pass, an empty reserve takes the proposal for
// the tank. Returns the vehicle to store, or the first failed check (the defaults stay filled in).
// A whole number is what ReadTypedWholeNumber reads (a sign taken); the reserve is read with ReadTypedNumber.
std::variant<CheckedVehicle, CheckFailure> Prepare(Fields& fields);

// The reserve proposed for a tank: a tenth of it in the shortest form, with the locale's decimal
// separator (55 gives "5.5", 60 gives "6").
QString ProposedReserve(int tank);

using Documents::DocumentFileName;

// Saves the checked vehicle in one transaction: a new vehicle when id is below 1, else vehicle
// id. A reserve that is no number throws VozlogError once the code lists are looked up. Document
// slots: a new vehicle gets every slot with a name, its file read from the path in the name
// field; an existing one gets name and description of every slot with a name, the file only for a
// changed slot, and an emptied slot loses all three columns. An empty description takes the
// file-name part of the name, cut to the column's length.
void Save(Database& db, int id, const CheckedVehicle& vehicle);

// Deletes the vehicle with every record that belongs to it, in one transaction.
void Delete(Database& db, int id);

// The tables whose rows belong to one vehicle (column aid), in the order they are deleted.
const QStringList& RecordTables();

} // namespace Vehicles
