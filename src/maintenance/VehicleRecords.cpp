/*
 * Reads and writes the per-vehicle tables pneu, vymena_tacho and poznamky through the Database
 * helpers Rows, Scalar, Exec, RowValues and SaveRow. Reads go through readRows and single
 * statements through write, each in a Transaction of its own, and the returned row maps are turned
 * into records by tyreChangeOf or noteOf. TyreChangeEntry and ReplacementEntry check typed input
 * before any save. SaveOdometerReplacement keeps its existence read, conflict checks and write in
 * one transaction and reports its progress through step.
 */
#include "maintenance/VehicleRecords.h"

#include <algorithm>

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantMap>

#include "core/FieldText.h"
#include "maintenance/MaintenanceData.h"
#include "store/Database.h"
#include "store/RowValues.h"
#include "store/TextCondition.h"

namespace Maintenance
{

namespace
{

// Rows of a statement read in a transaction of their own.
QList<QVariantMap> readRows(Database& db, const QString& sql, const QVariantList& values)
{
    // The commit is reached only when Rows returns; a throw leaves the transaction uncommitted.
    Transaction tx(db);
    QList<QVariantMap> rows = Rows(db, sql, values);
    tx.commit();
    return rows;
}

// One statement in a transaction of its own.
void write(Database& db, const QString& sql, const QVariantList& values)
{
    Transaction tx(db);
    Exec(db, sql, values);
    tx.commit();
}

// Map keys are the column names in upper case; a missing key gives 0, an invalid date or an empty
// text, as QVariant's conversions do for an empty value.
TyreChange tyreChangeOf(const QVariantMap& r)
{
    return TyreChange{r.value(QStringLiteral("ID")).toLongLong(), r.value(QStringLiteral("DATUM")).toDate(),
                      r.value(QStringLiteral("TACHOMETR")).toLongLong(),
                      r.value(QStringLiteral("TYP_PNEU")).toInt(),
                      r.value(QStringLiteral("POZNAMKA")).toString()};
}

VehicleNote noteOf(const QVariantMap& r)
{
    return VehicleNote{r.value(QStringLiteral("ID")).toLongLong(), r.value(QStringLiteral("DATUM")).toDate(),
                       r.value(QStringLiteral("POZNAMKA")).toString()};
}

// Converts each row in order, keeping the query's ORDER BY; Record is named at the call because it
// cannot be deduced from Convert.
template <class Record, class Convert>
QList<Record> convertAll(const QList<QVariantMap>& rows, Convert convert)
{
    QList<Record> records;
    records.reserve(rows.size());
    for (const QVariantMap& row : rows)
        records << convert(row);
    return records;
}

// A typed reading; none for an empty field, and for a text that is no reading the column holds
// (which the field does not let in) rather than a made-up 0.
std::optional<qint64> readingOf(const QString& text)
{
    return ReadTypedWholeNumber(text, TypedSign::Refused);
}

} // namespace

// --- tyre changes -----------------------------------------------------------------------------

std::optional<TyreChange> TyreChangeEntry(const QDate& datum, const QString& odometer, int kind,
                                          const QString& note)
{
    // An empty or unreadable odometer stops the entry, whatever the other fields hold.
    const std::optional<qint64> reading = readingOf(odometer);
    if (!reading)
        return std::nullopt;
    // The id stays 0 so the save inserts; a negative kind, e.g. -1 for no selection, becomes 0.
    return TyreChange{0, datum, *reading, std::max(0, kind), note};
}

QList<TyreChange> LoadTyreChanges(Database& db, int vehicleId)
{
    return convertAll<TyreChange>(
        readRows(db, QStringLiteral("SELECT * FROM pneu WHERE aid=? ORDER BY datum"), {vehicleId}),
        tyreChangeOf);
}

TyreChange ReadTyreChange(Database& db, qint64 id)
{
    return tyreChangeOf(ReadRecordById(db, QStringLiteral("SELECT * FROM pneu WHERE id=?"), id));
}

void SaveTyreChange(Database& db, int vehicleId, qint64 id, const TyreChange& change)
{
    RowValues row;
    // An edit keeps the change with the vehicle it was written for.
    if (id <= 0)
        row.add(QStringLiteral("aid"), vehicleId);
    row.add(QStringLiteral("datum"), dateValue(change.datum));
    row.add(QStringLiteral("tachometr"), change.tachometr);
    row.add(QStringLiteral("typ_pneu"), change.typPneu);
    row.add(QStringLiteral("poznamka"), change.poznamka);
    // An id above 0 edits the existing row; 0 or a negative id inserts a new one.
    SaveRow(db, QStringLiteral("pneu"), id > 0 ? EditMode::Edit : EditMode::New, id, row);
}

void DeleteTyreChange(Database& db, qint64 id)
{
    write(db, QStringLiteral("DELETE FROM pneu WHERE id=?"), {id});
}

void DeleteAllTyreChanges(Database& db, int vehicleId)
{
    // Removes every tyre change of the vehicle in one statement.
    write(db, QStringLiteral("DELETE FROM pneu WHERE aid=?"), {vehicleId});
}

// --- odometer replacement ---------------------------------------------------------------------

std::optional<OdometerReplacement> ReplacementEntry(const QDate& datum, const QString& oldReading,
                                                    const QString& newReading)
{
    const std::optional<qint64> oldValue = readingOf(oldReading);
    const std::optional<qint64> newValue = readingOf(newReading);
    // Both readings must parse; one bad reading drops the whole entry.
    if (!oldValue || !newValue)
        return std::nullopt;
    return OdometerReplacement{datum, *oldValue, *newValue};
}

bool ReadOdometerReplacement(Database& db, int vehicleId, OdometerReplacement& replacement)
{
    const QList<QVariantMap> rows =
        readRows(db, QStringLiteral("SELECT * FROM vymena_tacho WHERE aid=?"), {vehicleId});
    if (rows.isEmpty())
        return false;
    // If the vehicle has several rows, the first one the engine returns is taken.
    const QVariantMap& r = rows.first();
    replacement = OdometerReplacement{r.value(QStringLiteral("DATUM")).toDate(),
                                      r.value(QStringLiteral("TACHO_STARE")).toLongLong(),
                                      r.value(QStringLiteral("TACHO_NOVE")).toLongLong()};
    return true;
}

ReplacementOutcome SaveOdometerReplacement(Database& db, int vehicleId,
                                           const OdometerReplacement& replacement, bool skipChecks,
                                           const QDate& today, ReplacementStep& step)
{
    // The reads, the checks and the write share this transaction; the early returns come before
    // any write, so nothing is left half written.
    Transaction tx(db);
    step = ReplacementStep::Existence;
    // The vehicle's replacement, as a list: the update writes every row the vehicle has.
    QList<int> ids;
    for (const QVariantMap& r :
         Rows(db, QStringLiteral("SELECT id FROM vymena_tacho WHERE aid=?"), {vehicleId}))
        ids << r.value(QStringLiteral("ID")).toInt();
    step = ReplacementStep::Checks;
    // Example: a replacement on the 10th with a new reading of 500 fails on a refuelling dated the
    // 12th at 300, but not on one dated the 10th at 300. Each query only asks whether such a row
    // exists; its order does not change the answer.
    if (!skipChecks) {
        // Refuellings of the replacement day itself are not tested; trips of that day are, as
        // their departure is compared with the day's midnight.
        if (Scalar(db,
                   QStringLiteral("SELECT FIRST 1 tachometr FROM tankovani WHERE datum > ? AND tachometr < ? "
                                  "AND aid=? ORDER BY datum DESC, tachometr DESC"),
                   {dateValue(replacement.datum), replacement.tachoNove, vehicleId})
                .isValid())
            return ReplacementOutcome::FuelingConflict;
        // The departure is a date-time compared with midnight of the replacement day, so a trip
        // leaving at 08:00 that day at a reading below the new one is a conflict.
        if (Scalar(db,
                   QStringLiteral("SELECT FIRST 1 tachometr_start FROM jizdy WHERE datum_odjezdu > ? AND "
                                  "tachometr_start < ? AND aid=? ORDER BY datum_odjezdu DESC, "
                                  "tachometr_start DESC"),
                   {QDateTime(replacement.datum, QTime(0, 0)), replacement.tachoNove, vehicleId})
                .isValid())
            return ReplacementOutcome::TripConflict;
    }
    // The future date is tested after the conflicts, so a future day with a conflict reports the
    // conflict; with skipChecks it is still tested.
    if (replacement.datum > today)
        return ReplacementOutcome::FutureDate;
    RowValues row;
    // aid is written only for an insert; an update leaves the rows with their vehicle.
    if (ids.isEmpty())
        row.add(QStringLiteral("aid"), vehicleId);
    row.add(QStringLiteral("datum"), dateValue(replacement.datum));
    row.add(QStringLiteral("tacho_stare"), replacement.tachoStare);
    row.add(QStringLiteral("tacho_nove"), replacement.tachoNove);
    if (ids.isEmpty()) {
        step = ReplacementStep::Insert;
        row.insert(db, QStringLiteral("vymena_tacho"));
    } else {
        step = ReplacementStep::Update;
        // The update sets the same values on every id collected above.
        row.update(db, QStringLiteral("vymena_tacho"), ids);
    }
    tx.commit();
    return ReplacementOutcome::Saved;
}

void DeleteOdometerReplacement(Database& db, int vehicleId)
{
    // Removes all of the vehicle's replacement rows.
    write(db, QStringLiteral("DELETE FROM vymena_tacho WHERE aid=?"), {vehicleId});
}

// --- notes ------------------------------------------------------------------------------------

QList<VehicleNote> LoadNotes(Database& db, int vehicleId)
{
    return convertAll<VehicleNote>(
        readRows(db, QStringLiteral("SELECT * FROM poznamky WHERE aid=? ORDER BY datum DESC"), {vehicleId}),
        noteOf);
}

QList<VehicleNote> SearchNotes(Database& db, int vehicleId, const QString& text)
{
    // MatchText supplies the condition's SQL and its bound values; they are appended after
    // vehicleId because aid's placeholder comes first in the statement.
    const BoundCondition match = MatchText(
        QStringLiteral("poznamka"), text,
        {TextMatch::Wildcards::Honoured, TextMatch::Extent::Contains, TextMatch::LetterCase::FoldedByEngine});
    return convertAll<VehicleNote>(
        readRows(db, QStringLiteral("SELECT * FROM poznamky WHERE aid=? AND ") + match.sql,
                 QVariantList{vehicleId} + match.values),
        noteOf);
}

VehicleNote ReadNote(Database& db, qint64 id)
{
    return noteOf(ReadRecordById(db, QStringLiteral("SELECT * FROM poznamky WHERE id=?"), id));
}

void SaveNote(Database& db, int vehicleId, qint64 id, const QDate& datum, const QString& text)
{
    RowValues row;
    // Unlike SaveTyreChange, aid is written on edits too, so an edited note is stored under the
    // vehicleId passed in.
    row.add(QStringLiteral("aid"), vehicleId);
    row.add(QStringLiteral("datum"), dateValue(datum));
    row.add(QStringLiteral("poznamka"), text);
    SaveRow(db, QStringLiteral("poznamky"), id > 0 ? EditMode::Edit : EditMode::New, id, row);
}

void DeleteNote(Database& db, qint64 id)
{
    write(db, QStringLiteral("DELETE FROM poznamky WHERE id=?"), {id});
}

} // namespace Maintenance
