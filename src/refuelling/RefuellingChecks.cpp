#include "refuelling/RefuellingChecks.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include <QDateTime>
#include <QSqlQuery>

#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/FieldText.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "refuelling/RefuellingEntry.h"
#include "refuelling/Refuellings.h"
#include "store/CodeLists.h"

namespace Refuelling
{

namespace
{

// The date the checks take for "no odometer replacement": day 0 of the stored dates.
const QDate kNoChange(1899, 12, 30);

QDate changeOrZero(const QDate& change)
{
    return change.isValid() ? change : kNoChange;
}

CheckMessage message(const char* key, QStringList args = {})
{
    return {QString::fromLatin1(key), std::move(args)};
}

struct TripRow {
    QDateTime departure;
    QDateTime arrival;
    int start = 0;
    int end = 0;
};

// Midnight starting the day: a day's rows lie in [dayStart(d), dayStart(d + 1)). The bounds are
// ranges on the stored timestamps, not the timestamps cast to dates, so that the vehicle's index
// on the column finds them instead of the engine reading every trip of the vehicle.
QDateTime dayStart(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

QList<TripRow> dayTrips(Database& db, const QString& dateColumn, const QString& order, int vehicleId,
                        const QDate& day)
{
    QSqlQuery query =
        Exec(db,
             QStringLiteral("SELECT datum_odjezdu, datum_prijezdu, tachometr_start, tachometr_cil "
                            "FROM jizdy WHERE aid=? AND %1 >= ? AND %1 < ? ORDER BY aid %2, %1 %2")
                 .arg(dateColumn, order),
             {vehicleId, dayStart(day), dayStart(day.addDays(1))});
    QList<TripRow> rows;
    while (query.next())
        rows.append({query.value(0).toDateTime(), query.value(1).toDateTime(), query.value(2).toInt(),
                     query.value(3).toInt()});
    throwIfFetchFailed(db, query);
    return rows;
}

// The trips of the latest day with a departure on the date or before it (not before the
// odometer's change), latest departure first.
QList<TripRow> tripsBefore(Database& db, int vehicleId, const QDate& date, const QDate& change)
{
    const QVariant nearest = Scalar(db,
                                    QStringLiteral("SELECT FIRST 1 datum_odjezdu FROM jizdy WHERE aid=? AND "
                                                   "datum_odjezdu < ? AND datum_odjezdu >= ? "
                                                   "ORDER BY aid DESC, datum_odjezdu DESC"),
                                    {vehicleId, dayStart(date.addDays(1)), dayStart(changeOrZero(change))});
    if (nearest.isNull())
        return {};
    return dayTrips(db, QStringLiteral("datum_odjezdu"), QStringLiteral("DESC"), vehicleId,
                    nearest.toDateTime().date());
}

// The trips of the earliest day with an arrival on the date or after it (and not before the
// odometer's change), earliest arrival first.
QList<TripRow> tripsAfter(Database& db, int vehicleId, const QDate& date, const QDate& change)
{
    const QVariant nearest = Scalar(db,
                                    QStringLiteral("SELECT FIRST 1 datum_prijezdu FROM jizdy WHERE aid=? AND "
                                                   "datum_prijezdu >= ? ORDER BY aid, datum_prijezdu"),
                                    {vehicleId, dayStart(std::max(date, changeOrZero(change)))});
    if (nearest.isNull())
        return {};
    return dayTrips(db, QStringLiteral("datum_prijezdu"), QStringLiteral("ASC"), vehicleId,
                    nearest.toDateTime().date());
}

struct Neighbour {
    QDate date;
    int odometer = 0;
};

std::optional<Neighbour> neighbour(Database& db, const NeighbourInput& input, const QString& comparison,
                                   const QString& order)
{
    QString sql =
        QStringLiteral("SELECT FIRST 1 datum, tachometr FROM tankovani WHERE aid=? AND tachometr %1 ? "
                       "AND datum >= ?")
            .arg(comparison);
    QVariantList values{input.vehicleId, input.odometer, changeOrZero(input.lastOdometerChange)};
    // The refuelling being edited is not its own neighbour.
    if (input.editedId > 0) {
        sql += QStringLiteral(" AND id <> ?");
        values << input.editedId;
    }
    sql += QStringLiteral(" ORDER BY datum %1, tachometr %1").arg(order);
    QSqlQuery query = Exec(db, sql, values);
    if (!query.next())
        return std::nullopt;
    return Neighbour{query.value(0).toDate(), query.value(1).toInt()};
}

} // namespace

QString CheckMessage::text() const
{
    return FillPlaceholders(Preloz(QStringLiteral("Dialogs"), key), args);
}

std::variant<CheckedEntry, FieldFailure> CheckEntry(const EntryTexts& entry, const EntryLimits& limits)
{
    if (entry.date > limits.today)
        return FieldFailure{EntryField::Date, message("dlgRefFutureDate")};
    const struct {
        EntryField field;
        const QString& text;
        const char* blankKey;
    } fields[] = {
        {EntryField::Odometer, entry.odometer, "dlgRefNoOdometer"},
        {EntryField::TotalPrice, entry.totalPrice, "dlgRefNoTotalPrice"},
        {EntryField::Volume, entry.volume, "dlgRefNoFuelVolume"},
        {EntryField::PricePerVolume, entry.pricePerVolume, "dlgRefNoPricePerL"},
    };
    for (const auto& f : fields)
        if (f.text.trimmed().isEmpty())
            return FieldFailure{f.field, f.field == EntryField::PricePerVolume
                                             ? message(f.blankKey, {Settings::Objem.read()})
                                             : message(f.blankKey)};
    // Pasted texts pass the typing filters: what is no number, or a negative one, or no volume
    // at all, cannot be a refuelling. A whole number is within the odometer column's range.
    CheckedEntry checked;
    checked.date = entry.date;
    const std::optional<int> odometer = ReadTypedWholeNumber(entry.odometer);
    if (!odometer)
        return FieldFailure{EntryField::Odometer, message("NotANumber", {entry.odometer.trimmed()})};
    if (*odometer < 0)
        return FieldFailure{EntryField::Odometer, message("dlgRefNotPositive")};
    checked.odometer = *odometer;
    const struct {
        EntryField field;
        const QString& text;
        EntryColumn column;
        std::optional<double> exact;
        double& stored;
    } figures[] = {
        {EntryField::TotalPrice, entry.totalPrice, EntryColumn::TotalPrice, std::nullopt, checked.totalPrice},
        {EntryField::Volume, entry.volume, EntryColumn::Volume, entry.exactVolume, checked.volume},
        {EntryField::PricePerVolume, entry.pricePerVolume, EntryColumn::PricePerVolume,
         entry.exactPricePerVolume, checked.pricePerVolume},
    };
    std::optional<double> shown[std::size(figures)];
    for (std::size_t i = 0; i < std::size(figures); ++i) {
        const auto& f = figures[i];
        shown[i] = ReadTypedNumber(f.text);
        if (!shown[i])
            return FieldFailure{f.field, message("NotANumber", {f.text.trimmed()})};
        if (*shown[i] < 0 || (f.field == EntryField::Volume && *shown[i] == 0))
            return FieldFailure{f.field, message("dlgRefNotPositive")};
    }
    // The columns' ranges once every field is a number: as each column stores the value (litres,
    // price per litre), told in the typed unit.
    for (std::size_t i = 0; i < std::size(figures); ++i) {
        const auto& f = figures[i];
        f.stored = StoredValue(f.column, *shown[i], f.exact);
        if (std::optional<QStringList> args = OutOfRangeStored(f.column, *shown[i], f.stored))
            return FieldFailure{f.field,
                                CheckMessage{QStringLiteral("dlgRefValueOutOfRange"), std::move(*args)}};
    }
    // The tank is kept in litres.
    checked.overTank = limits.tankVolume > 0 && checked.volume > limits.tankVolume;
    if (checked.overTank && limits.refuseOverTank)
        return FieldFailure{EntryField::Volume, message("dlgRefWrongRefueling")};
    return checked;
}

OdometerBounds TripBookBounds(Database& db, int vehicleId, const QDate& date, const QDate& lastOdometerChange)
{
    OdometerBounds bounds;
    const QList<TripRow> before = tripsBefore(db, vehicleId, date, lastOdometerChange);
    if (!before.isEmpty())
        // On the day itself the day's first departure; on an earlier day that day's last arrival.
        bounds.lower = before.first().departure.date() == date ? before.last().start : before.first().end;
    const QList<TripRow> after = tripsAfter(db, vehicleId, date, lastOdometerChange);
    if (!after.isEmpty())
        bounds.upper = after.first().arrival.date() == date ? after.last().end : after.first().start;
    return bounds;
}

std::optional<CheckMessage> CheckTripBook(const OdometerBounds& bounds, int odometer)
{
    if (odometer >= bounds.lower && odometer <= bounds.upper)
        return std::nullopt;
    // Only the bounds a trip sets are named. A lower bound of 0 allows any reading (which is never
    // negative), so it is named only when the reading is below it.
    const bool withLower = bounds.lower > 0 || odometer < bounds.lower;
    const bool withUpper = bounds.upper != OdometerBounds::kNoUpper;
    if (!withUpper)
        return message("dlgRefOdometerLogBookErrorNoUpper", {QString::number(bounds.lower)});
    if (!withLower)
        return message("dlgRefOdometerLogBookErrorNoLower", {QString::number(bounds.upper)});
    return message("dlgRefOdometerLogBookError",
                   {QString::number(bounds.lower), QString::number(bounds.upper)});
}

EntryIds LookUpEntryIds(Database& db, const QString& fuel, const QString& payment, const QString& station)
{
    return {FindCodeListId(db, CodeList::FuelNames, fuel),
            FindCodeListId(db, CodeList::PaymentTypes, payment),
            FindCodeListId(db, CodeList::PetrolStations, station)};
}

bool RememberEntry(Ini& ini, const QDate& date, int odometer, double exchangeRate, const QString& note)
{
    const QString notes = QStringLiteral("PosledniTextyTankovani");
    const bool withNote = !note.trimmed().isEmpty();
    // The note joins the date and the odometer only when the file takes it, so that a note it
    // refuses never takes them with it; so the file is saved once (each save waits for the disk).
    const bool noteTaken = withNote && ini.Takes(notes, note, note);
    SettingsBatch batch(ini);
    batch.set(Settings::Naposledy, DateFormat::FormatShortDate(date))
        .set(Settings::NaposledyOddelData, QString(DateFormat::DateSeparator()))
        .set(Settings::NaposledyTacho, odometer);
    if (exchangeRate > 0)
        batch.set(Settings::NaposledyKurz, exchangeRate);
    if (noteTaken)
        static_cast<void>(ini.WriteExactString(notes, note, note));
    const bool kept = batch.commit();
    if (withNote && !noteTaken)
        return ini.WriteExactString(notes, note, note) && kept; // refused: tells why
    return kept;
}

namespace
{

// The answer from the neighbours found: a repeated reading (a new refuelling only), the lower and
// the upper neighbour.
std::optional<CheckMessage> judgeNeighbours(const NeighbourInput& input, const std::optional<Neighbour>& same,
                                            const std::optional<Neighbour>& lower,
                                            const std::optional<Neighbour>& upper)
{
    if (same)
        return message("dlgRefOdometerExists",
                       {DateFormat::FormatShortDate(same->date), QString::number(same->odometer)});
    const QDate change = changeOrZero(input.lastOdometerChange);
    const Neighbour low = lower.value_or(Neighbour{change, input.newOdometerReading});
    const Neighbour high = upper.value_or(Neighbour{input.today, input.tripUpper});
    const bool passes = change <= input.date && input.odometer >= input.newOdometerReading &&
                        low.date <= input.date && high.date >= input.date;
    if (passes)
        return std::nullopt;
    // Only the neighbours there are: without a smaller reading the bound is the odometer
    // replacement, if there was one; without a greater reading the bounds stand in for one that
    // does not exist and are left out.
    const bool withLow = lower || input.lastOdometerChange.isValid();
    QStringList args;
    if (withLow)
        args << DateFormat::FormatShortDate(low.date) << QString::number(low.odometer);
    if (upper)
        args << DateFormat::FormatShortDate(high.date) << QString::number(high.odometer);
    args << DateFormat::FormatShortDate(input.date) << QString::number(input.odometer);
    const char* key =
        withLow ? (upper ? "dlgRefOdometerDateExcluded" : "dlgRefOdometerDateExcludedNoNext")
                : (upper ? "dlgRefOdometerDateExcludedNoPrevious" : "dlgRefOdometerDateExcludedNoNeighbour");
    return message(key, std::move(args));
}

} // namespace

std::optional<CheckMessage> CheckNeighbours(Database& db, const NeighbourInput& input)
{
    std::optional<Neighbour> same;
    if (input.newRecord) {
        QSqlQuery found =
            Exec(db,
                 QStringLiteral("SELECT FIRST 1 datum, tachometr FROM tankovani WHERE aid=? AND "
                                "tachometr = ? AND datum >= ? ORDER BY tachometr"),
                 {input.vehicleId, input.odometer, changeOrZero(input.lastOdometerChange)});
        if (found.next())
            same = Neighbour{found.value(0).toDate(), found.value(1).toInt()};
    }
    if (same)
        return judgeNeighbours(input, same, {}, {});
    return judgeNeighbours(input, {}, neighbour(db, input, QStringLiteral("<"), QStringLiteral("DESC")),
                           neighbour(db, input, QStringLiteral(">"), QStringLiteral("ASC")));
}

std::optional<CheckMessage> CheckNeighbours(const Course& course, const NeighbourInput& input)
{
    const QDate change = changeOrZero(input.lastOdometerChange);
    std::optional<Neighbour> same, lower, upper;
    const auto before = [](const Neighbour& a, const CourseRow& b) {
        return std::tie(a.date, a.odometer) < std::tie(b.datum, b.tachometr);
    };
    for (const CourseRow& row : course) {
        if (row.datum < change)
            continue;
        if (input.newRecord && !same && row.tachometr == input.odometer)
            same = Neighbour{row.datum, row.tachometr};
        if (row.id == input.editedId && input.editedId > 0)
            continue;
        // The latest by date and reading below the reading, the earliest above it.
        if (row.tachometr < input.odometer && (!lower || before(*lower, row)))
            lower = Neighbour{row.datum, row.tachometr};
        if (row.tachometr > input.odometer && (!upper || !before(*upper, row)))
            upper = Neighbour{row.datum, row.tachometr};
    }
    return judgeNeighbours(input, same, lower, upper);
}

} // namespace Refuelling
