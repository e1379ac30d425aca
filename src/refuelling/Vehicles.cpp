/*
 * Reads and writes the vehicles of table auta and prepares typed fields for a save. Prepare first
 * writes defaults into the caller's Fields, then check converts each numeric text once into a
 * CheckedVehicle, stopping at the first failure; only after that is the reserve proposed and read.
 * Save turns the CheckedVehicle into a RowValues through vehicleValues, which looks up the three
 * code-list ids before it checks the reserve, and inserts or updates the row with its document
 * slots in one transaction. Delete removes the vehicle's rows from every RecordTables table before
 * the vehicle itself.
 */
#include "refuelling/Vehicles.h"

#include <QSqlQuery>
#include <QVariantList>

#include "core/DisplayUnits.h"
#include "core/Errors.h"
#include "core/FieldText.h"
#include "core/TextAid.h"
#include "store/RowValues.h"

namespace Vehicles
{

namespace
{

// The table that insert and update write; the statements elsewhere in this file name it in their
// SQL text.
const QString kTable = QStringLiteral("auta");

RowValues vehicleValues(Database& db, const CheckedVehicle& v)
{
    // The look-ups in the order type, fuel, owner, before anything is written.
    const int type = RequireCodeListId(db, CodeList::VehicleTypes, v.vehicleType);
    const int fuel = RequireCodeListId(db, CodeList::Fuels, v.fuel);
    const int owner = RequireCodeListId(db, CodeList::Owners, v.owner);
    // The reserve as the database stores it: typed with the locale's separator, read with either.
    if (!v.reserve)
        throw VozlogError(QStringLiteral("EConvertError"),
                          FillPlaceholders(Preloz("Dialogs", "NotANumber"), {v.reserveText}));

    // Texts go through addText, numbers and code-list ids through add; Save appends the document
    // columns afterwards.
    RowValues row;
    row.addText(QStringLiteral("nazev"), v.name);
    row.addText(QStringLiteral("spz"), v.plate);
    row.add(QStringLiteral("vyrobeno"), v.modelYear);
    row.add(QStringLiteral("koupeno"), v.bought);
    row.add(QStringLiteral("cena"), v.price);
    row.add(QStringLiteral("nadrz"), v.tank);
    // The dereference relies on the throw above for an empty reserve.
    row.add(QStringLiteral("rezerva"), *v.reserve);
    row.add(QStringLiteral("tachometr"), v.odometer);
    row.add(QStringLiteral("motorizace"), v.engine);
    row.add(QStringLiteral("typ_vozidla"), type);
    row.add(QStringLiteral("palivo"), fuel);
    row.add(QStringLiteral("majitel"), owner);
    row.addText(QStringLiteral("spotreba"), v.consumption);
    row.addText(QStringLiteral("vin"), v.vin);
    return row;
}

void applyDefaults(Fields& f)
{
    // A field holding only spaces counts as empty and takes the default text.
    const auto orDefault = [](QString& field, const char* value) {
        if (field.trimmed().isEmpty())
            field = QLatin1String(value);
    };
    orDefault(f.plate, "-");
    // A blank model year becomes "0000", which the check reads as 0, so the later
    // model-year-against-purchase check always passes for it.
    orDefault(f.modelYear, "0000");
    orDefault(f.price, "0");
    orDefault(f.tank, "0");
    orDefault(f.odometer, "0");
    orDefault(f.engine, "0");
}

// The checks in their order, each field's number read once into the vehicle; the reserve is
// left to Prepare.
std::variant<CheckedVehicle, CheckFailure> check(const Fields& f)
{
    // The name is checked before any number, so an empty name is reported even when numbers are
    // also wrong.
    if (f.name.trimmed().isEmpty())
        return CheckFailure{Field::Name, LangKey{"Dialogs", "dlgVMNoName"}};
    CheckedVehicle v;
    // Each entry binds a field's text to the CheckedVehicle member it fills, so the loop writes
    // the number through the reference.
    const struct {
        const QString& text;
        int& value;
        Field field;
        LangKey message;
    } numbers[] = {
        {f.modelYear, v.modelYear, Field::ModelYear, LangKey{"Dialogs", "dlgVMModelYearIsntNumber"}},
        {f.price, v.price, Field::Price, LangKey{"Dialogs", "dlgVMPriceIsntNumber"}},
        {f.tank, v.tank, Field::Tank, LangKey{"Dialogs", "dlgVMTankIsntNumber"}},
        {f.odometer, v.odometer, Field::Odometer, LangKey{"Dialogs", "dlgVMOdometerIsntNumber"}},
        {f.engine, v.engine, Field::Engine, LangKey{"Dialogs", "dlgVMCubatureIsntNumber"}}};
    // The array order is the check order: the first text that ReadTypedWholeNumber rejects ends
    // the check with that field and message.
    for (const auto& number : numbers) {
        const std::optional<int> value = ReadTypedWholeNumber(number.text);
        if (!value)
            return CheckFailure{number.field, number.message};
        number.value = *value;
    }
    // A vehicle loaded without a purchase date has year 1899 from NoPurchaseDate, so any model
    // year above 1899 fails here until a date is chosen.
    if (v.modelYear > f.bought.year())
        return CheckFailure{Field::PurchaseDate, LangKey{"Dialogs", "dlgVMBoughtBeforeMade"}};
    // The plain fields are copied last through the base-class slice; the numbers already written
    // live only in CheckedVehicle and stay.
    static_cast<PlainFields&>(v) = f;
    return v;
}

} // namespace

QList<ListItem> ReadList(Database& db)
{
    QList<ListItem> items;
    // Columns come in the order of ListItem's members, the id last.
    QSqlQuery query = Exec(db, QStringLiteral("SELECT nazev, spz, vyrobeno, id FROM auta ORDER BY nazev"));
    while (query.next())
        items.append({ColumnText(query.value(0)), ColumnText(query.value(1)), ColumnText(query.value(2)),
                      query.value(3).toInt()});
    return items;
}

QDate NoPurchaseDate()
{
    // Also used for a vehicle whose koupeno column is null.
    return QDate(1899, 12, 30);
}

std::optional<Fields> ReadVehicle(Database& db, int id)
{
    // Outer joins: a vehicle whose type, owner or fuel is not set still loads.
    QSqlQuery query = Exec(
        db,
        QStringLiteral("SELECT a.nazev, a.spz, a.vyrobeno, a.koupeno, a.cena, a.motorizace, a.nadrz, "
                       "a.rezerva, a.tachometr, a.spotreba, a.vin, a.dokument1_nazev, a.dokument1_popis, "
                       "a.dokument2_nazev, a.dokument2_popis, a.dokument3_nazev, a.dokument3_popis, "
                       "t.typ_vozidla, m.majitel, p.palivo FROM auta a "
                       "LEFT JOIN typy_vozidel t ON t.id = a.typ_vozidla "
                       "LEFT JOIN majitele m ON m.id = a.majitel "
                       "LEFT JOIN paliva p ON p.id = a.palivo WHERE a.id = ?"),
        {id});
    // An id with no row gives nullopt rather than empty fields.
    if (!query.next())
        return std::nullopt;
    Fields f;
    f.name = ColumnText(query.value(0));
    f.plate = ColumnText(query.value(1));
    f.modelYear = ColumnText(query.value(2));
    f.bought = query.value(3).isNull() ? NoPurchaseDate() : query.value(3).toDate();
    f.price = ColumnText(query.value(4));
    f.engine = ColumnText(query.value(5));
    f.tank = ColumnText(query.value(6));
    // A stored reserve is formatted with FormatGeneral; a null one stays empty, so Prepare later
    // proposes one from the tank.
    f.reserve = query.value(7).isNull() ? QString() : FormatGeneral(query.value(7).toDouble());
    f.odometer = ColumnText(query.value(8));
    f.consumption = ColumnText(query.value(9));
    f.vin = ColumnText(query.value(10)).trimmed();
    // Document columns are name/description pairs from column 11 on: slot 0 reads 11 and 12, slot
    // 1 reads 13 and 14.
    for (int slot = 0; slot < kDocumentSlots; ++slot) {
        f.documents[slot].name = ColumnText(query.value(11 + 2 * slot));
        f.documents[slot].description = ColumnText(query.value(12 + 2 * slot));
    }
    f.vehicleType = ColumnText(query.value(17));
    f.owner = ColumnText(query.value(18));
    f.fuel = ColumnText(query.value(19));
    return f;
}

std::variant<CheckedVehicle, CheckFailure> Prepare(Fields& fields)
{
    applyDefaults(fields);
    std::variant<CheckedVehicle, CheckFailure> checked = check(fields);
    auto* vehicle = std::get_if<CheckedVehicle>(&checked);
    if (!vehicle)
        return checked;
    // The reserve is proposed only after the checks pass, since it needs the tank as a number; a
    // failed check leaves the reserve field as typed.
    if (fields.reserve.trimmed().isEmpty())
        fields.reserve = ProposedReserve(vehicle->tank);
    vehicle->reserveText = fields.reserve;
    // An unreadable reserve leaves reserve empty; Prepare still returns the vehicle and Save
    // refuses it later.
    vehicle->reserve = ReadTypedNumber(fields.reserve);
    return checked;
}

QString ProposedReserve(int tank)
{
    return FormatGeneral(tank * 0.1);
}

void Save(Database& db, int id, const CheckedVehicle& vehicle)
{
    Transaction tx(db);
    RowValues row = vehicleValues(db, vehicle);
    // An id of 0, for a vehicle not yet stored, inserts; ids of 1 or more update that row.
    if (id < 1) {
        Documents::AppendInsertedSlots(vehicle.documents, row);
        row.insert(db, kTable);
    } else {
        Documents::AppendUpdatedSlots(vehicle.documents, row);
        row.update(db, kTable, {id});
    }
    tx.commit();
}

const QStringList& RecordTables()
{
    static const QStringList tables = {
        QStringLiteral("udrzba"),     QStringLiteral("prohlidky"),    QStringLiteral("opravy"),
        QStringLiteral("lekarnicky"), QStringLiteral("vydaje"),       QStringLiteral("prijmy"),
        QStringLiteral("poznamky"),   QStringLiteral("jizdy"),        QStringLiteral("doklady_jizdy"),
        QStringLiteral("pneu"),       QStringLiteral("vymena_tacho"), QStringLiteral("tankovani")};
    return tables;
}

void Delete(Database& db, int id)
{
    // Every table by itself, so that a database without cascading links (upgraded from the first
    // program generation) keeps no rows of a deleted vehicle; all or nothing.
    Transaction tx(db);
    for (const QString& table : RecordTables())
        Exec(db, QStringLiteral("DELETE FROM %1 WHERE aid = ?").arg(table), {id});
    // The vehicle's own row goes last, after every row that refers to it through aid.
    Exec(db, QStringLiteral("DELETE FROM auta WHERE id = ?"), {id});
    tx.commit();
}

} // namespace Vehicles
