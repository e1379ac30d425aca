/*
 * Writes and reads the rows of tankovani and checks the typed figures before a write. recordValues
 * turns a Record into bound column values, replacing the three code-list names by their ids;
 * Insert and Update add the document slots to them and write within one Transaction that is
 * committed only after every step. BulkUpdate builds one set of values from the options given and
 * writes it to each id in turn. For the range checks, StoredValue converts a shown value to its
 * stored unit, inRange compares it with ColumnRange, and OutOfRangeStored converts the bounds back
 * to the shown unit for the message.
 */
#include "refuelling/Refuellings.h"

#include <cmath>

#include <QHash>
#include <QSqlQuery>
#include <QVariantList>

#include "core/DisplayUnits.h"
#include "core/TextAid.h"
#include "store/CodeLists.h"
#include "store/RowValues.h"

namespace Refuelling
{

namespace
{

// The decimals of the columns that hold decimals.
int columnDecimals(EntryColumn column)
{
    // Only Volume and PricePerVolume reach this in this file; the price per unit keeps
    // thousandths, the volume hundredths.
    return column == EntryColumn::PricePerVolume ? 3 : 2;
}

// A stored value back in the shown unit, for messages.
double shownValue(EntryColumn column, double stored)
{
    // Only the volume and the price per unit depend on the display unit; the odometer and the
    // total price are shown as stored.
    switch (column) {
    case EntryColumn::Volume:
        return ConvertVolume(stored);
    case EntryColumn::PricePerVolume:
        return ConvertPricePerVolume(stored);
    case EntryColumn::Odometer:
    case EntryColumn::TotalPrice:
        break;
    }
    return stored;
}

bool inRange(EntryColumn column, double stored)
{
    const Range range = ColumnRange(column);
    // Both bounds are included: a volume of 0.01 passes, 0 does not.
    return stored >= range.min && stored <= range.max;
}

RowValues recordValues(Database& db, const Record& r)
{
    RowValues v;
    v.add(QStringLiteral("aid"), r.vehicleId);
    v.add(QStringLiteral("datum"), r.date);
    v.add(QStringLiteral("tachometr"), r.odometer);
    v.add(QStringLiteral("celkova_cena"), r.totalPrice);
    v.add(QStringLiteral("litru"), r.volume);
    v.add(QStringLiteral("cena_za_l"), r.pricePerVolume);
    // Written as "p" or "n"; Read also takes an older "a" as full.
    v.add(QStringLiteral("plna"), r.full ? QStringLiteral("p") : QStringLiteral("n"));
    // These lookups run inside the caller's transaction, which Insert and Update open before
    // calling this.
    v.add(QStringLiteral("phm"), RequireCodeListId(db, CodeList::FuelNames, r.fuel));
    v.add(QStringLiteral("pumpa"), RequireCodeListId(db, CodeList::PetrolStations, r.station));
    v.add(QStringLiteral("zpusob_platby"), RequireCodeListId(db, CodeList::PaymentTypes, r.payment));
    v.add(QStringLiteral("misto_jizdy"), r.kindOfDriving);
    // A driver id of 0 or below is written as null.
    v.add(QStringLiteral("rid"), r.driverId > 0 ? QVariant(r.driverId) : QVariant());
    v.addText(QStringLiteral("poznamky"), r.note);
    return v;
}

QStringList firstColumn(Database& db, const QString& sql)
{
    QStringList texts;
    QSqlQuery query = Exec(db, sql);
    while (query.next())
        texts << ColumnText(query.value(0));
    return texts;
}

const QString kTable = QStringLiteral("tankovani");

} // namespace

Range ColumnRange(EntryColumn column)
{
    switch (column) {
    case EntryColumn::Odometer:
        // The largest 32-bit int, the most that Record::odometer holds.
        return {0, 2147483647};
    case EntryColumn::TotalPrice:
        return {0, 99999.99};
    case EntryColumn::Volume:
        return {0.01, 999.99};
    case EntryColumn::PricePerVolume:
        break;
    }
    // PricePerVolume falls through to here.
    return {0, 99.999};
}

double StoredValue(EntryColumn column, double shown, std::optional<double> exact)
{
    // Gallons: the full figure, converted and then rounded. Litres: the figure as shown.
    const double value = exact && CurrentDisplayUnits().volumeFactor != 1 ? *exact : shown;
    switch (column) {
    case EntryColumn::Volume:
        return RoundDecimals(VolumeFromShown(value), columnDecimals(column));
    case EntryColumn::PricePerVolume:
        return RoundDecimals(PricePerVolumeFromShown(value), columnDecimals(column));
    case EntryColumn::Odometer:
    case EntryColumn::TotalPrice:
        break;
    }
    // The odometer and the total price come back unconverted and unrounded.
    return shown;
}

std::optional<QStringList> OutOfRange(EntryColumn column, double shown, std::optional<double> exact)
{
    // In litres, a shown volume of 1000 stores as 1000.00, above 999.99, so the texts are 1000,
    // 0.01 and 999.99.
    return OutOfRangeStored(column, shown, StoredValue(column, shown, exact));
}

std::optional<QStringList> OutOfRangeStored(EntryColumn column, double shown, double stored)
{
    if (inRange(column, stored))
        return std::nullopt;
    // The bounds in the shown unit, inside the range at the column's decimals.
    const Range range = ColumnRange(column);
    double low = shownValue(column, range.min);
    double high = shownValue(column, range.max);
    if (column == EntryColumn::Volume || column == EntryColumn::PricePerVolume) {
        const double scale = std::pow(10.0, columnDecimals(column));
        // Rounding to six places first removes floating noise: 999.99 × 100 may come out as
        // 99998.99999999, which would floor to 99998 instead of 99999, a bound of 999.98.
        low = std::ceil(RoundDecimals(low * scale, 6)) / scale;
        high = std::floor(RoundDecimals(high * scale, 6)) / scale;
    }
    // Value first, then low and high, the order in which the message's placeholders are filled.
    return QStringList{FormatGeneral(shown), FormatGeneral(low), FormatGeneral(high)};
}

QString OutOfRangeText(EntryColumn column, double shown, std::optional<double> exact)
{
    const std::optional<QStringList> args = OutOfRange(column, shown, exact);
    // Empty text inside the range, so a caller can test the result with isEmpty.
    return args ? FillPlaceholders(Preloz("Dialogs", "dlgRefValueOutOfRange"), *args) : QString();
}

int Insert(Database& db, const Record& record, const Points& points)
{
    // The code-list lookups, the documents and both inserts share this transaction, so the points
    // row never stays without its refuelling.
    Transaction tx(db);
    RowValues v = recordValues(db, record);
    // The document slots join the same values, so the refuelling and its documents are one insert.
    Documents::AppendInsertedSlots(record.documents, v);
    const int id = v.insert(db, kTable);
    // With the refuelling, so that a programme name the column cannot take stores neither.
    if (points.points > 0) {
        RowValues row;
        row.add(QStringLiteral("datum"), record.date);
        row.add(QStringLiteral("nazev"), points.programme);
        row.add(QStringLiteral("body"), points.points);
        row.insert(db, QStringLiteral("body"));
    }
    tx.commit();
    return id;
}

void Update(Database& db, int id, const Record& record)
{
    Transaction tx(db);
    RowValues v = recordValues(db, record);
    Documents::AppendUpdatedSlots(record.documents, v);
    v.update(db, kTable, {id});
    tx.commit();
}

void BulkUpdate(Database& db, const QList<int>& ids, const BulkChange& change,
                const LongOperation::RowProgress& progress)
{
    Transaction tx(db);
    RowValues v;
    if (change.payment)
        v.add(QStringLiteral("zpusob_platby"),
              RequireCodeListId(db, CodeList::PaymentTypes, *change.payment));
    if (change.fuel)
        v.add(QStringLiteral("phm"), RequireCodeListId(db, CodeList::FuelNames, *change.fuel));
    if (change.station)
        v.add(QStringLiteral("pumpa"), RequireCodeListId(db, CodeList::PetrolStations, *change.station));
    if (change.kindOfDriving)
        v.add(QStringLiteral("misto_jizdy"), *change.kindOfDriving);
    if (change.driverId)
        v.add(QStringLiteral("rid"), *change.driverId > 0 ? QVariant(*change.driverId) : QVariant());
    if (change.note)
        v.addText(QStringLiteral("poznamky"), *change.note);
    if (change.full)
        v.add(QStringLiteral("plna"), *change.full ? QStringLiteral("p") : QStringLiteral("n"));
    // Three ids give the progress calls (0, 3), (1, 3) and (2, 3); no call reports all done.
    for (qsizetype done = 0; done < ids.size(); ++done) {
        if (progress)
            progress(done, ids.size());
        // Every row gets the same values, built once above the loop.
        v.update(db, kTable, {ids.at(done)});
    }
    tx.commit();
}

void Delete(Database& db, int id)
{
    // The refuelling's fidelity points stay: body has no link to it.
    Transaction tx(db);
    Exec(db, QStringLiteral("DELETE FROM tankovani WHERE id = ?"), {id});
    tx.commit();
}

void ReadAsAWriteWould(Database& db)
{
    // No refuelling has id 0, so nothing is found; the results of Read and of the lookups are
    // dropped, only the reads matter.
    Read(db, 0);
    for (const CodeList list : {CodeList::FuelNames, CodeList::PetrolStations, CodeList::PaymentTypes})
        FindCodeListId(db, list, QString());
}

std::optional<Record> Read(Database& db, int id)
{
    // Columns 0 to 6 are the figures, 7 to 12 the three document name and description pairs, 13
    // the note, 14 to 16 the code-list names, 17 to 19 the driver, 20 the vehicle; the left joins
    // keep the row when a link points nowhere.
    QSqlQuery query = Exec(
        db,
        QStringLiteral(
            "SELECT t.datum, t.tachometr, t.celkova_cena, t.litru, t.cena_za_l, t.plna, t.misto_jizdy, "
            "t.dokument1_nazev, t.dokument1_popis, t.dokument2_nazev, t.dokument2_popis, t.dokument3_nazev, "
            "t.dokument3_popis, t.poznamky, p.typ_platby, f.nazev, s.nazev, r.jmeno, r.prijmeni, r.id, t.aid "
            "FROM tankovani t LEFT JOIN typy_plateb p ON p.id = t.zpusob_platby "
            "LEFT JOIN nazvy_paliv f ON f.id = t.phm LEFT JOIN pumpy s ON s.id = t.pumpa "
            "LEFT JOIN ridici r ON r.id = t.rid WHERE t.id = ?"),
        {id});
    if (!query.next())
        return std::nullopt;
    Record s;
    s.vehicleId = query.value(20).toInt();
    s.date = query.value(0).toDate();
    s.odometer = query.value(1).toInt();
    s.totalPrice = query.value(2).toDouble();
    s.volume = query.value(3).toDouble();
    s.pricePerVolume = query.value(4).toDouble();
    const QString full = ColumnText(query.value(5)).trimmed();
    // Trimmed so that padding around the stored letter does not hide it; any other letter means
    // not full.
    s.full = full == QLatin1String("p") || full == QLatin1String("a");
    // A null misto_jizdy reads as 3, the same as Record's default.
    s.kindOfDriving = query.value(6).isNull() ? 3 : query.value(6).toInt();
    for (int slot = 0; slot < Documents::kDocumentSlots; ++slot) {
        // Slot 0 takes columns 7 and 8, slot 1 columns 9 and 10.
        s.documents[slot].name = ColumnText(query.value(7 + 2 * slot));
        s.documents[slot].description = ColumnText(query.value(8 + 2 * slot));
    }
    s.note = ColumnText(query.value(13));
    s.payment = ColumnText(query.value(14));
    s.fuel = ColumnText(query.value(15));
    s.station = ColumnText(query.value(16));
    // Taken from the joined r.id, so a rid without a driver row reads as 0 and gets no name.
    s.driverId = query.value(19).toInt();
    if (s.driverId > 0)
        s.driverName = ColumnText(query.value(17)) + QLatin1Char(' ') + ColumnText(query.value(18));
    return s;
}

QStringList FuelNamesByName(Database& db)
{
    return firstColumn(db, QStringLiteral("SELECT nazev FROM nazvy_paliv ORDER BY nazev"));
}

QList<Driver> ReadDrivers(Database& db)
{
    // The drivers and their groups as one moment saw them.
    Transaction tx(db);
    // Every driver's groups in one statement rather than one per driver.
    QHash<int, QStringList> groups;
    // Ordered by the link's id so that each driver's groups join in the order stored.
    QSqlQuery licences = Exec(db, QStringLiteral("SELECT rr.ridic_id, r.skupina FROM ridici_ridicaky rr "
                                                 "JOIN ridicaky r ON r.id = rr.ridicak_id ORDER BY rr.id"));
    while (licences.next())
        groups[licences.value(0).toInt()] << ColumnText(licences.value(1));
    QList<Driver> drivers;
    // No ORDER BY: the drivers come in whatever order the engine returns them.
    QSqlQuery query = Exec(db, QStringLiteral("SELECT id, jmeno, prijmeni, narozen FROM ridici"));
    while (query.next()) {
        const int id = query.value(0).toInt();
        drivers.append({id, ColumnText(query.value(1)), ColumnText(query.value(2)),
                        groups.value(id).join(QStringLiteral(", ")), query.value(3).toDate()});
    }
    tx.commit();
    return drivers;
}

} // namespace Refuelling
