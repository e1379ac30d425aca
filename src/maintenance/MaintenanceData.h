#pragma once

#include <functional>
#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class Database;
class RowValues;

// The maintenance records of a vehicle without widgets: the due limits and the due test, the
// category loads, Done, Delete, the description search, and the reads, rules and writes of the
// item and inspection dialogs. Everything throws DatabaseError.
namespace Maintenance
{

enum class Category { Udrzba, Prohlidky, Opravy, Lekarnicka };

// A date column's value to bind: NULL for a null date.
QVariant dateValue(const QDate& date);

// The one row that `sql` reads for the bound `id`, in a transaction of its own, column names
// upper-case; throws DatabaseError naming the id when the record is gone.
QVariantMap ReadRecordById(Database& db, const QString& sql, qint64 id);
// Throws that DatabaseError: the record `id` no longer exists.
[[noreturn]] void ThrowRecordGone(qint64 id);

// Due when the date is on or before `date`, or the odometer at or below `odometer`.
struct DueLimits {
    QDate date;
    qint64 odometer = 0;
};
// D = today + months (clamped), O = current odometer + km.
DueLimits dueLimitsFor(const QDate& today, int months, qint64 currentOdometer, qint64 km);

// The first category with a due row, trying in turn the odometer-watched, the date-watched and
// the doubly watched maintenance items, the inspections and the first-aid kit; none when nothing
// of the vehicle is due. Runs in the caller's transaction, if any.
std::optional<Category> FirstDueCategory(Database& db, int vehicleId, const DueLimits& limits);

// One row of the maintenance window's list, with its typed values.
struct ListRow {
    qint64 id = 0;
    qint64 odometer = 0; // maintenance items
    int watch = 0;       // maintenance items: hlidat, 0 the odometer, 1 the date, 2 both
    QDate date;          // null when the stored date is NULL
    QString description;
    double price = 0; // repairs: the sum of the linked expenditures
};

// The rows of a category: in due mode only the due ones (the three maintenance statements
// appended in their order), else all of them. Rows are appended to `rows` as they are read, so a
// failure part way leaves those read so far. Repairs have no due mode.
void LoadCategory(Database& db, Category category, int vehicleId, bool due, const DueLimits& limits,
                  QList<ListRow>& rows);
// The maintenance items whose description contains the text (upper-cased, as typed; % and _ keep
// their LIKE meaning), in the engine's order.
void SearchMaintenance(Database& db, int vehicleId, const QString& text, QList<ListRow>& rows);

// --- Done -------------------------------------------------------------------------------------

struct DonePlan {
    enum Kind { Reschedule, AskThenDelete, Delete } kind = Delete;
    qint64 newOdometer = 0; // maintenance items that repeat
    QDate newDate;          // the items and inspections that repeat
};
// What Done does with the record: a repeating maintenance item gets the last refuelling's
// odometer + its km and today + its months; a repeating inspection today + its months; a single
// item or inspection is deleted after the question; a first-aid kit item is deleted. Throws
// DatabaseError also when the record is gone, and when the new odometer is beyond the column.
DonePlan PlanDone(Database& db, Category category, qint64 id, qint64 lastRefuelOdometer, const QDate& today);
// Carries the plan out in one transaction.
void ApplyDone(Database& db, Category category, qint64 id, const DonePlan& plan);

// --- Delete -----------------------------------------------------------------------------------

// Deletes the record; false (and nothing deleted) for a repair linked to any expenditure.
bool DeleteRecord(Database& db, Category category, qint64 id);

// --- the item and inspection dialogs ----------------------------------------------------------

enum class EditMode { New, Edit };

// Inserts the row into `table` (returns its new id) or writes it over the record `id`, in one
// transaction; throws the record's DatabaseError when an edited record is gone, so that the
// dialog keeps its input rather than taking a save of nothing for done.
qint64 SaveRow(Database& db, const QString& table, EditMode mode, qint64 id, const RowValues& row);

inline constexpr qint64 kIntegerMax = 2147483647; // INTEGER columns
inline constexpr qint64 kSmallintMax = 32767;     // SMALLINT columns

struct MaintenanceItem {
    qint64 tachometr = 0;
    QDate datum;
    int hlidat = 0; // 0 odometer, 1 date, 2 both
    bool opakovat = false;
    qint64 opakovatKm = 0;
    qint64 opakovatMesice = 0;
    QString popis;
};
MaintenanceItem ReadMaintenanceItem(Database& db, qint64 id); // throws when the record is gone
// SaveRow of the item.
qint64 SaveMaintenanceItem(Database& db, EditMode mode, qint64 id, int vehicleId,
                           const MaintenanceItem& item);

struct Inspection {
    QDate datum;
    qint64 opakovatMesice = 0;
    QString popis;
    bool statistiky = false; // only a stored 1 counts
};
Inspection ReadInspection(Database& db, qint64 id);
qint64 SaveInspection(Database& db, EditMode mode, qint64 id, int vehicleId, const Inspection& inspection);

// The outcome of the OK rules: Ok, or the refusal to show.
struct RuleResult {
    enum Outcome { Ok, NeedInterval, PastOdometer, PastDate, TooLarge } outcome = Ok;
    qint64 value = 0; // PastOdometer: the current odometer; TooLarge: the largest allowed value
    bool ok() const { return outcome == Ok; }
};

// The OK rules of the item dialog in their order; the catch-up changes are written into `item`
// (also when a later rule refuses). `currentOdometer` is asked once, after the interval checks.
RuleResult ApplyItemRules(MaintenanceItem& item, const std::function<qint64()>& currentOdometer,
                          const QDate& today, bool shiftHeld);
// The inspection's OK rule: a past date moves on by its months, or is refused without them.
RuleResult ApplyInspectionRules(Inspection& inspection, const QDate& today);

} // namespace Maintenance
