#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>

#include "core/Errors.h"

class Database;

// Maintenance templates without widgets: the file of a vehicle, its writer and strict reader, the
// base of the receiving vehicle and the re-basing of the items on it, and the insert of a whole
// template. A template is an INI file, one section per item ("0", "1", ...), with the keys
// tachometr, datum, oddel-data, hlidat, opakovat, opakovat-km, opakovat-mesice and popis.
namespace Maintenance
{

// A template file that cannot be used; the message names the section and the key at fault.
class TemplateError : public VozlogError
{
public:
    explicit TemplateError(QString message)
        : VozlogError(QStringLiteral("ETemplateError"), std::move(message))
    {
    }
};

// One maintenance item as the table holds it (export) or as a template section gives it (import).
struct TemplateItem {
    QString section; // the section it was read from
    qint64 tachometr = 0;
    QDate datum; // null: a stored NULL
    qint64 hlidat = 0;
    qint64 opakovat = 0;
    qint64 opakovatKm = 0;
    qint64 opakovatMesice = 0;
    QString popis;
};

// DataFolder + "templates/" and the vehicle text as a safe file name + ".vlu".
QString TemplateFolder();
QString TemplatePath(const QString& vehicleText);

// Every maintenance item of the vehicle, ordered by the alert odometer. Throws DatabaseError.
QList<TemplateItem> ReadVehicleItems(Database& db, int vehicleId);

// Writes the items afresh into the file, in one save: section i for item i; an item whose
// `opakovat` is neither 0 nor 1 writes nothing but uses up its number. A repeating item writes
// its interval as `tachometr`; dates in the program's short format, line breaks of a description
// as blanks. Throws FileError with the file system's reason; an older file then stays whole.
void WriteTemplate(const QString& path, const QList<TemplateItem>& items);

// Reads every section in file order: `datum` read as the program reads any short date, with the
// file's separator (`oddel-data`) besides, today when it does not read; numbers that do not read
// take 0. Throws TemplateError for a value beyond its column (hlidat 0-2, opakovat 0-1,
// the integer and smallint columns, a description over 500 characters), naming its section, and
// for a file without any template key; FileError when the file cannot be read.
QList<TemplateItem> ReadTemplate(const QString& path, const QDate& today);

// The purchase data of the receiving vehicle.
struct VehicleBase {
    QDate koupeno; // null when not entered
    std::optional<qint64> vyrobeno;
    std::optional<qint64> tachometr;
};
VehicleBase ReadVehicleBase(Database& db, int vehicleId); // throws DatabaseError

// The texts of the base question: koupeno, tachometr and vyrobeno as text, empty when not set.
struct VehicleBaseTexts {
    QString koupeno, tachometr, vyrobeno;
};
VehicleBaseTexts BaseTexts(const VehicleBase& base);

// Where the repeating items are counted from: a date and an odometer.
struct RebaseStart {
    QDate date;
    qint64 odometer = 0;
};
// Bought: the purchase date and odometer; none without a purchase date.
std::optional<RebaseStart> BoughtStart(const VehicleBase& base);
// Made: the model year with today's month and day (29 February of a year without it becomes the
// 28th), odometer 0; none without a model year.
std::optional<RebaseStart> MadeStart(const VehicleBase& base, const QDate& today);

// The item moved on to its next due point from the start, with L the latest refuelling's
// odometer: a repeating odometer item to the first whole interval that reaches L; a date item to
// the first date of its series from the start that is today or later (or start + months when
// the start is today). Other values stay as read.
TemplateItem Rebase(const TemplateItem& item, const RebaseStart& start, qint64 lastRefuelOdometer,
                    const QDate& today);
// Throws TemplateError when a re-based odometer does not fit its column.
void CheckRebased(const QList<TemplateItem>& items);

// Inserts the items for the vehicle in one transaction: all of them or none. Tells the running long
// work how many are inserted; its Cancel rolls them all back. Throws DatabaseError.
void InsertTemplateItems(Database& db, int vehicleId, const QList<TemplateItem>& items);

} // namespace Maintenance
