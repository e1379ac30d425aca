/*
 * Works on four per-vehicle tables (udrzba, prohlidky, opravy, lekarnicky), whose rows belong to a
 * vehicle through aid. The due check builds one EXISTS statement from the DueQuery constants, and
 * LoadCategory runs the same conditions as SELECTs, so the check and the due list agree on what is
 * due. The loads, saves and deletes each open and commit their own Transaction, and a throw leaves
 * it uncommitted. PlanDone only decides what Done will do and ApplyDone carries it out, so the
 * caller can ask the user in between. The rule functions check values, or move them forward,
 * before a save.
 */
#include "maintenance/MaintenanceData.h"

#include <initializer_list>
#include <limits>
#include <utility>

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "core/TextAid.h"
#include "maintenance/EditTexts.h"
#include "maintenance/MaintenanceDates.h"
#include "store/Database.h"
#include "store/RowValues.h"
#include "store/TextCondition.h"

namespace Maintenance
{

namespace
{

// The due items of each kind: a table and the condition on "?" for the vehicle and the limits
// (the date, the odometer), with the order their list shows them in.
struct DueQuery {
    const char* table;
    // The placeholders come in a fixed order, the vehicle id first and then the limits in the
    // order the text names them, and callers must bind them in exactly that order.
    const char* condition;
    const char* order;

    QString select() const
    {
        return QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
            .arg(QLatin1String(table), QLatin1String(condition), QLatin1String(order));
    }
    QString exists() const
    {
        return QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2)")
            .arg(QLatin1String(table), QLatin1String(condition));
    }
};

// hlidat picks what is watched: 0 the odometer, 1 the date, 2 both. With 2, reaching either limit
// makes the item due.
constexpr DueQuery kDueOdometer{"udrzba", "aid=? AND hlidat=0 AND tachometr<=?", "tachometr"};
constexpr DueQuery kDueDate{"udrzba", "aid=? AND hlidat=1 AND datum<=?", "datum"};
// Bound as vehicle, date, odometer, so here the date limit comes before the odometer.
constexpr DueQuery kDueBoth{"udrzba", "aid=? AND hlidat=2 AND (datum<=? OR tachometr<=?)",
                            "tachometr, datum"};
constexpr DueQuery kDueInspections{"prohlidky", "aid=? AND datum<=?", "datum"};
constexpr DueQuery kDueFirstAid{"lekarnicky", "aid=? AND datum<=?", "datum"};

// The odometer limit as the INTEGER column compares it: nothing stored lies above the column's
// largest value, so a larger limit means the same.
QVariant odometerLimit(qint64 odometer)
{
    // The cast to int comes after the clamp, so a 64-bit limit cannot wrap negative and make
    // nothing due.
    return QVariant(int(std::min(odometer, kIntegerMax)));
}

QString tableOf(Category category)
{
    switch (category) {
    case Category::Udrzba:
        return QStringLiteral("udrzba");
    case Category::Prohlidky:
        return QStringLiteral("prohlidky");
    case Category::Opravy:
        return QStringLiteral("opravy");
    case Category::Lekarnicka:
        return QStringLiteral("lekarnicky");
    }
    // Only a value outside the enum reaches this line.
    return {};
}

// Appends the rows of a SELECT * (or of the repairs statement) as they are read.
void appendRows(QSqlQuery& q, QList<ListRow>& rows)
{
    const QSqlRecord record = q.record();
    // Each column is looked up by name once, not once per row, and an absent column gives -1. Only
    // the odometer, watch and price columns may be absent. The repairs statement, for example, has
    // only id, datum, popis and price.
    const int id = record.indexOf(QStringLiteral("ID"));
    const int odometer = record.indexOf(QStringLiteral("TACHOMETR"));
    const int watch = record.indexOf(QStringLiteral("HLIDAT"));
    const int date = record.indexOf(QStringLiteral("DATUM"));
    const int description = record.indexOf(QStringLiteral("POPIS"));
    const int price = record.indexOf(QStringLiteral("PRICE"));
    while (q.next()) {
        ListRow row;
        row.id = q.value(id).toLongLong();
        if (odometer >= 0)
            row.odometer = q.value(odometer).toLongLong();
        if (watch >= 0)
            row.watch = q.value(watch).toInt();
        row.date = q.value(date).toDate();
        row.description = q.value(description).toString();
        if (price >= 0)
            row.price = q.value(price).toDouble(); // NULL (no linked expenditure) is 0
        rows.append(row);
    }
    // The driver ends the rows quietly when a fetch fails.
    if (q.lastError().isValid())
        throw DatabaseError(q.lastError().text());
}

void run(Database& db, const QString& sql, const QVariantList& values, QList<ListRow>& rows)
{
    QSqlQuery q = Exec(db, sql, values);
    appendRows(q, rows);
}

// The row of these columns, in their order, and their values.
RowValues rowOf(std::initializer_list<std::pair<const char*, QVariant>> columns)
{
    RowValues row;
    for (const auto& [column, value] : columns)
        row.add(QLatin1String(column), value);
    return row;
}

QVariantMap readRecord(Database& db, Category category, qint64 id)
{
    // The table name is inserted into the text because a placeholder cannot name a table; the id
    // is bound as a value.
    return ReadRecordById(db, QStringLiteral("SELECT * FROM %1 WHERE id=?").arg(tableOf(category)), id);
}

} // namespace

QVariant dateValue(const QDate& date)
{
    // An invalid date becomes a NULL typed as a date. The column is then written as NULL, and a
    // comparison against it matches no row.
    return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
}

QVariantMap ReadRecordById(Database& db, const QString& sql, qint64 id)
{
    Transaction tx(db);
    // The transaction is committed before the empty check, so a missing row throws after the read
    // has already ended.
    const QList<QVariantMap> rows = Rows(db, sql, {id});
    tx.commit();
    if (rows.isEmpty())
        ThrowRecordGone(id);
    return rows.first();
}

qint64 SaveRow(Database& db, const QString& table, EditMode mode, qint64 id, const RowValues& row)
{
    Transaction tx(db);
    if (mode == EditMode::New)
        id = row.insert(db, table);
    else if (row.update(db, table, {int(id)}) == 0)
        ThrowRecordGone(id); // deleted meanwhile: the dialog keeps its input
    tx.commit();
    return id;
}

void ThrowRecordGone(qint64 id)
{
    throw DatabaseError(FillPlaceholders(DialogText("dlgMntRecordGone"), {QString::number(id)}),
                        QStringLiteral("EDatabaseError"));
}

DueLimits dueLimitsFor(const QDate& today, int months, qint64 currentOdometer, qint64 km)
{
    // An odometer of 50000 with a km setting of 1000 gives an odometer limit of 51000. The date
    // limit is today moved months ahead by addMonthsClamped. Rows at or below these limits count
    // as due, so items coming up within the margins are reported.
    return {addMonthsClamped(today, months), currentOdometer + km};
}

std::optional<Category> FirstDueCategory(Database& db, int vehicleId, const DueLimits& limits)
{
    const QVariant o = odometerLimit(limits.odometer);
    // The eleven values follow the five EXISTS clauses in order: vehicle and odometer; vehicle and
    // date; vehicle, date and odometer; vehicle and date; vehicle and date.
    const QVariant d = dateValue(limits.date);
    // One statement, as the start asks it for every vehicle: the first kind with a due item, in
    // the order maintenance, inspections, first-aid kit.
    const int first =
        Scalar(
            db,
            QStringLiteral("SELECT CASE WHEN %1 OR %2 OR %3 THEN 1 WHEN %4 THEN 2 WHEN %5 THEN 3 ELSE 0 END "
                           "FROM rdb$database")
                .arg(kDueOdometer.exists(), kDueDate.exists(), kDueBoth.exists(), kDueInspections.exists(),
                     kDueFirstAid.exists()),
            {vehicleId, o, vehicleId, d, vehicleId, d, o, vehicleId, d, vehicleId, d})
            .toInt();
    // CASE gives 0 when no kind has a due row, and that maps to none. The opravy table is never
    // due.
    switch (first) {
    case 1:
        return Category::Udrzba;
    case 2:
        return Category::Prohlidky;
    case 3:
        return Category::Lekarnicka;
    default:
        return std::nullopt;
    }
}

void LoadCategory(Database& db, Category category, int vehicleId, bool due, const DueLimits& limits,
                  QList<ListRow>& rows)
{
    Transaction tx(db);
    const QVariant o = odometerLimit(limits.odometer);
    const QVariant d = dateValue(limits.date);
    switch (category) {
    case Category::Udrzba:
        // Due rows come from three statements, each with its own order, so the list shows
        // odometer-watched items first, then date-watched items, then those watching both.
        if (due) {
            run(db, kDueOdometer.select(), {vehicleId, o}, rows);
            run(db, kDueDate.select(), {vehicleId, d}, rows);
            run(db, kDueBoth.select(), {vehicleId, d, o}, rows);
        } else {
            run(db, QStringLiteral("SELECT * FROM udrzba WHERE aid=? ORDER BY tachometr"), {vehicleId}, rows);
        }
        break;
    case Category::Prohlidky:
        run(db,
            due ? kDueInspections.select()
                : QStringLiteral("SELECT * FROM prohlidky WHERE aid=? ORDER BY datum"),
            due ? QVariantList{vehicleId, d} : QVariantList{vehicleId}, rows);
        break;
    case Category::Lekarnicka:
        run(db,
            due ? kDueFirstAid.select()
                : QStringLiteral("SELECT * FROM lekarnicky WHERE aid=? ORDER BY datum"),
            due ? QVariantList{vehicleId, d} : QVariantList{vehicleId}, rows);
        break;
    case Category::Opravy:
        // price sums the vydaje rows linked in any of the five slots. A vydaje row that fills two
        // slots is counted once, and with no link SUM gives NULL. This list, unlike the others,
        // shows the newest rows first.
        run(db,
            QStringLiteral(
                "SELECT opravy.id, opravy.datum, opravy.popis, (SELECT SUM(vydaje.cena) FROM vydaje "
                "WHERE vydaje.id = opravy.vid OR vydaje.id = opravy.vid2 OR vydaje.id = opravy.vid3 "
                "OR vydaje.id = opravy.vid4 OR vydaje.id = opravy.vid5) AS price FROM opravy WHERE "
                "opravy.aid=? ORDER BY datum DESC"),
            {vehicleId}, rows);
        break;
    }
    tx.commit();
}

void SearchMaintenance(Database& db, int vehicleId, const QString& text, QList<ListRow>& rows)
{
    Transaction tx(db);
    // The user's "%" and "_" stay wildcards, as they always were in this search.
    const BoundCondition match = MatchText(
        QStringLiteral("popis"), text,
        {TextMatch::Wildcards::Honoured, TextMatch::Extent::Contains, TextMatch::LetterCase::FoldedByLocale});
    // match.sql carries its own placeholders, so its values are bound after the vehicle id.
    run(db, QStringLiteral("SELECT * FROM udrzba WHERE aid=? AND ") + match.sql,
        QVariantList{vehicleId} + match.values, rows);
    tx.commit();
}

DonePlan PlanDone(Database& db, Category category, qint64 id, qint64 lastRefuelOdometer, const QDate& today)
{
    // The record is read in its own transaction, and a record deleted in the meantime throws
    // through ThrowRecordGone.
    const QVariantMap record = readRecord(db, category, id);
    DonePlan plan;
    // Months are read for every category. A table without OPAKOVAT_MESICE gives an invalid value,
    // which reads as 0.
    const int months = record.value(QStringLiteral("OPAKOVAT_MESICE")).toInt();
    switch (category) {
    case Category::Udrzba:
        if (record.value(QStringLiteral("OPAKOVAT")).toInt() == 1) {
            plan.kind = DonePlan::Reschedule;
            // The next odometer counts from the last refuel's odometer, not from the item's old
            // one. For example, an interval of 15000 with a last refuel at 120000 gives 135000.
            plan.newOdometer = record.value(QStringLiteral("OPAKOVAT_KM")).toLongLong() + lastRefuelOdometer;
            // The 64-bit sum is checked here, before ApplyDone narrows it to int.
            if (plan.newOdometer > kIntegerMax)
                throw DatabaseError(TooLargeText(kIntegerMax), QStringLiteral("ERangeError"));
            plan.newDate = addMonthsClamped(today, months);
        } else {
            plan.kind = DonePlan::AskThenDelete;
        }
        break;
    case Category::Prohlidky:
        // An inspection that does not repeat (months below 1) is offered for deletion instead of
        // being rescheduled.
        if (months < 1) {
            plan.kind = DonePlan::AskThenDelete;
        } else {
            plan.kind = DonePlan::Reschedule;
            plan.newDate = addMonthsClamped(today, months);
        }
        break;
    case Category::Lekarnicka:
    case Category::Opravy:
        plan.kind = DonePlan::Delete;
        break;
    }
    return plan;
}

void ApplyDone(Database& db, Category category, qint64 id, const DonePlan& plan)
{
    Transaction tx(db);
    // Delete and AskThenDelete both delete here; any question to the user is asked before this
    // call.
    if (plan.kind != DonePlan::Reschedule)
        Exec(db, QStringLiteral("DELETE FROM %1 WHERE id=?").arg(tableOf(category)), {id});
    else if (category == Category::Udrzba)
        Exec(db, QStringLiteral("UPDATE udrzba SET tachometr=?, datum=? WHERE id=?"),
             {int(plan.newOdometer), plan.newDate, id});
    else
        Exec(db, QStringLiteral("UPDATE prohlidky SET datum=? WHERE id=?"), {plan.newDate, id});
    tx.commit();
}

bool DeleteRecord(Database& db, Category category, qint64 id)
{
    Transaction tx(db);
    if (category == Category::Opravy) {
        // Deleting an expenditure clears each link on its own, so any slot may hold one.
        const QList<QVariantMap> links =
            Rows(db, QStringLiteral("SELECT vid, vid2, vid3, vid4, vid5 FROM opravy WHERE id=?"), {id});
        // A record that is already gone has no link rows, so the DELETE below simply matches
        // nothing.
        if (!links.isEmpty())
            for (const QVariant& link : links.first())
                if (!link.isNull())
                    return false; // rolled back
    }
    Exec(db, QStringLiteral("DELETE FROM %1 WHERE id=?").arg(tableOf(category)), {id});
    tx.commit();
    return true;
}

MaintenanceItem ReadMaintenanceItem(Database& db, qint64 id)
{
    const QVariantMap r = readRecord(db, Category::Udrzba, id);
    MaintenanceItem item;
    item.tachometr = r.value(QStringLiteral("TACHOMETR")).toLongLong();
    item.datum = r.value(QStringLiteral("DATUM")).toDate();
    // A stored value outside 0 to 2 is forced into that range, so the watch flags in the rules
    // stay meaningful.
    item.hlidat = std::clamp(r.value(QStringLiteral("HLIDAT")).toInt(), 0, 2);
    // Only 1 counts as repeating; every other value, NULL included, counts as no.
    item.opakovat = r.value(QStringLiteral("OPAKOVAT")).toInt() == 1;
    item.opakovatKm = r.value(QStringLiteral("OPAKOVAT_KM")).toLongLong();
    item.opakovatMesice = r.value(QStringLiteral("OPAKOVAT_MESICE")).toLongLong();
    item.popis = r.value(QStringLiteral("POPIS")).toString();
    return item;
}

qint64 SaveMaintenanceItem(Database& db, EditMode mode, qint64 id, int vehicleId, const MaintenanceItem& item)
{
    // The int() casts narrow 64-bit fields, and ApplyItemRules is what checks those fields against
    // the columns' maximums.
    return SaveRow(db, QStringLiteral("udrzba"), mode, id,
                   rowOf({{"aid", vehicleId},
                          {"tachometr", int(item.tachometr)},
                          {"datum", dateValue(item.datum)},
                          {"hlidat", item.hlidat},
                          {"opakovat", item.opakovat ? 1 : 0},
                          {"opakovat_km", int(item.opakovatKm)},
                          {"opakovat_mesice", int(item.opakovatMesice)},
                          {"popis", item.popis}}));
}

Inspection ReadInspection(Database& db, qint64 id)
{
    const QVariantMap r = readRecord(db, Category::Prohlidky, id);
    Inspection inspection;
    inspection.datum = r.value(QStringLiteral("DATUM")).toDate();
    inspection.opakovatMesice = r.value(QStringLiteral("OPAKOVAT_MESICE")).toLongLong();
    inspection.popis = r.value(QStringLiteral("POPIS")).toString();
    const QVariant statistiky = r.value(QStringLiteral("STATISTIKY"));
    // NULL counts as off, and so does every value other than 1.
    inspection.statistiky = !statistiky.isNull() && statistiky.toInt() == 1;
    return inspection;
}

qint64 SaveInspection(Database& db, EditMode mode, qint64 id, int vehicleId, const Inspection& inspection)
{
    return SaveRow(db, QStringLiteral("prohlidky"), mode, id,
                   rowOf({{"aid", vehicleId},
                          {"datum", dateValue(inspection.datum)},
                          {"opakovat_mesice", int(inspection.opakovatMesice)},
                          {"popis", inspection.popis},
                          {"statistiky", inspection.statistiky ? 1 : 0}}));
}

RuleResult ApplyItemRules(MaintenanceItem& item, const std::function<qint64()>& currentOdometer,
                          const QDate& today, bool shiftHeld)
{
    // With hlidat 2 both flags are set, and both past checks below apply.
    const bool watchOdometer = item.hlidat == 0 || item.hlidat == 2;
    const bool watchDate = item.hlidat == 1 || item.hlidat == 2;
    // The range checks come first, so no later arithmetic works on values the columns cannot hold.
    // The result carries the maximum, for the message.
    if (item.tachometr > kIntegerMax || item.opakovatKm > kIntegerMax)
        return {RuleResult::TooLarge, kIntegerMax};
    if (item.opakovatMesice > kSmallintMax)
        return {RuleResult::TooLarge, kSmallintMax};
    // A repeating item needs a positive interval for each measure it watches. For example, hlidat
    // 2 with 0 months fails even when km is set.
    if (item.opakovat && ((watchOdometer && item.opakovatKm <= 0) || (watchDate && item.opakovatMesice <= 0)))
        return {RuleResult::NeedInterval, 0};
    const qint64 c = currentOdometer();
    // Holding Shift skips both past checks, so a past odometer or date is saved as entered.
    if (!shiftHeld && watchOdometer && item.tachometr < c) {
        // An item that does not repeat cannot be moved forward, so the current odometer is
        // returned for the message.
        if (!item.opakovat || item.opakovatKm < 1)
            return {RuleResult::PastOdometer, c};
        const qint64 moved = advanceOdometer(item.tachometr, c, item.opakovatKm);
        // The moved value is checked against the column before it replaces the entered one.
        if (moved > kIntegerMax)
            return {RuleResult::TooLarge, kIntegerMax};
        item.tachometr = moved;
    }
    if (!shiftHeld && watchDate && item.datum < today) {
        if (!item.opakovat || item.opakovatMesice <= 0)
            return {RuleResult::PastDate, 0};
        // A repeating item's past date is moved on by its interval in months, starting from its
        // old value, instead of being refused.
        item.datum = advanceUntilNotBefore(item.datum, int(item.opakovatMesice), today);
    }
    return {};
}

RuleResult ApplyInspectionRules(Inspection& inspection, const QDate& today)
{
    if (inspection.opakovatMesice > kSmallintMax)
        return {RuleResult::TooLarge, kSmallintMax};
    // Inspections always watch the date, and Shift plays no part in their rules.
    if (inspection.datum < today) {
        if (inspection.opakovatMesice <= 0)
            return {RuleResult::PastDate, 0};
        inspection.datum = advanceUntilNotBefore(inspection.datum, int(inspection.opakovatMesice), today);
    }
    return {};
}

} // namespace Maintenance
