/*
 * Turns a vehicle's maintenance rows into an INI template and back, then fits imported items to
 * the receiving vehicle before inserting them. Export runs ReadVehicleItems and then
 * WriteTemplate. Import runs ReadTemplate, ReadVehicleBase, BoughtStart or MadeStart, Rebase for
 * each item, CheckRebased and InsertTemplateItems, in that order. Every number read from a file is
 * bounded by checked against the range of its column, so the int casts in the insert cannot
 * truncate. An out-of-range value throws TemplateError naming its section and key.
 */
#include "maintenance/MaintenanceTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include "core/AppContext.h"
#include "core/DateFormat.h"
#include "core/FileNames.h"
#include "core/Ini.h"
#include "core/LongOperation.h"
#include "core/TextAid.h"
#include "maintenance/MaintenanceData.h"
#include "maintenance/MaintenanceDates.h"
#include "store/Database.h"
#include "store/RowValues.h"

namespace Maintenance
{

namespace
{

// Key names shared by the writer and the reader; a change here makes older template files
// unreadable.
const QString kTachometr = QStringLiteral("tachometr");
const QString kDatum = QStringLiteral("datum");
const QString kOddelData = QStringLiteral("oddel-data");
const QString kHlidat = QStringLiteral("hlidat");
const QString kOpakovat = QStringLiteral("opakovat");
const QString kOpakovatKm = QStringLiteral("opakovat-km");
const QString kOpakovatMesice = QStringLiteral("opakovat-mesice");
const QString kPopis = QStringLiteral("popis");

// The 32-bit minimum, written as -2147483647 - 1 so that no literal exceeds the int range.
constexpr qint64 kIntegerMin = -2147483647 - 1;
constexpr qint64 kSmallintMin = -32768;
constexpr int kDescriptionLength = 500;

// Never returns; every range failure in the file goes through here, so each message has the same
// form.
[[noreturn]] void refuse(const QString& section, const QString& key)
{
    throw TemplateError(FillPlaceholders(Preloz("Dialogs", "dlgMntTmplValueOutOfRange"), {section, key}));
}

// A whole number as the profile functions read it: text that is no number gives the default,
// a number too long for 64 bits counts as beyond every column.
qint64 readNumber(const Ini& ini, const QString& section, const QString& key)
{
    // Text that is not a plain signed run of digits (empty, "12a", "1.5") gives 0, as the profile
    // reader's default would; only a digit run too long for toLongLong reaches refuse.
    static const QRegularExpression digits(QStringLiteral("^[+-]?\\d+$"));
    const QString text = ini.ReadString(section, key).trimmed();
    if (!digits.match(text).hasMatch())
        return 0;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        refuse(section, key);
    return value;
}

qint64 checked(qint64 value, qint64 minimum, qint64 maximum, const QString& section, const QString& key)
{
    // Both bounds are inclusive: for hlidat, with the range 0..2, a value of 2 passes and 3
    // throws.
    if (value < minimum || value > maximum)
        refuse(section, key);
    return value;
}

QString oneLine(QString text)
{
    // "\r\n" must be replaced before the lone '\r' and '\n', or each Windows line break would
    // become two blanks instead of one.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// The reader trims a value and drops one pair of enclosing quotes; one more pair around a value
// that starts or ends with a quote or a blank makes it read back exactly as written.
QString readableAsWritten(const QString& value)
{
    const auto guarded = [](QChar c) {
        return c == QLatin1Char('"') || c == QLatin1Char('\'') || c.isSpace();
    };
    // Example: " oil" is written as "\" oil\"", and the reader's trim and unquote give back "
    // oil"; "oil" and "" are written unchanged.
    if (value.isEmpty() || (!guarded(value.front()) && !guarded(value.back())))
        return value;
    return QLatin1Char('"') + value + QLatin1Char('"');
}

} // namespace

QString TemplateFolder()
{
    return JoinPath(appContext().DataFolder, QStringLiteral("templates"));
}

QString TemplatePath(const QString& vehicleText)
{
    // The ".vlu" extension is the filter that ImportTemplate offers in its open dialog.
    return JoinPath(TemplateFolder(), SanitizeFileName(vehicleText) + QStringLiteral(".vlu"));
}

QList<TemplateItem> ReadVehicleItems(Database& db, int vehicleId)
{
    QList<TemplateItem> items;
    // The row maps are keyed by upper-case column names, so the reads below use "TACHOMETR" and so
    // on. A NULL DATUM gives an invalid QDate, which WriteTemplate writes as an empty date.
    for (const QVariantMap& row :
         Rows(db, QStringLiteral("SELECT * FROM udrzba WHERE aid=? ORDER BY tachometr"), {vehicleId})) {
        TemplateItem item;
        item.tachometr = row.value(QStringLiteral("TACHOMETR")).toLongLong();
        item.datum = row.value(QStringLiteral("DATUM")).toDate();
        item.hlidat = row.value(QStringLiteral("HLIDAT")).toLongLong();
        item.opakovat = row.value(QStringLiteral("OPAKOVAT")).toLongLong();
        item.opakovatKm = row.value(QStringLiteral("OPAKOVAT_KM")).toLongLong();
        item.opakovatMesice = row.value(QStringLiteral("OPAKOVAT_MESICE")).toLongLong();
        item.popis = row.value(QStringLiteral("POPIS")).toString();
        items << item;
    }
    return items;
}

void WriteTemplate(const QString& path, const QList<TemplateItem>& items)
{
    Ini ini(path);
    // Clear inside the batch drops the sections of an older file, so the commit replaces it in one
    // save rather than merging into it.
    ini.beginBatch();
    ini.Clear();
    const QString separator = DateFormat::DateSeparator();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TemplateItem& item = items.at(i);
        // A skipped item keeps index i, so sections can have gaps, such as "0" and "2". The reader
        // does not depend on consecutive numbers.
        if (item.opakovat != 0 && item.opakovat != 1)
            continue;
        const QString section = QString::number(i);
        // Example: a repeating item with opakovatKm 15000 and tachometr 87000 writes
        // tachometr=15000. The absolute alert point belongs to the old vehicle, and Rebase
        // rebuilds it from the interval.
        const qint64 odometer = item.opakovat == 1 ? item.opakovatKm : item.tachometr;
        ini.WriteString(section, kTachometr, QString::number(odometer));
        ini.WriteString(section, kDatum,
                        item.datum.isValid() ? DateFormat::FormatShortDate(item.datum) : QString());
        // The current locale's separator is stored with every item so that ReadTemplate can parse
        // the date with it.
        ini.WriteString(section, kOddelData, readableAsWritten(separator)); // a blank too
        ini.WriteString(section, kHlidat, QString::number(item.hlidat));
        ini.WriteString(section, kOpakovat, QString::number(item.opakovat));
        ini.WriteString(section, kOpakovatKm, QString::number(item.opakovatKm));
        ini.WriteString(section, kOpakovatMesice, QString::number(item.opakovatMesice));
        ini.WriteString(section, kPopis, readableAsWritten(oneLine(item.popis)));
    }
    if (!ini.commitBatch())
        throw FileError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), ini.lastError()));
}

QList<TemplateItem> ReadTemplate(const QString& path, const QDate& today)
{
    const QString shownPath = QDir::toNativeSeparators(path);
    // Checked before the parse so that a missing file gets its own message rather than the generic
    // read failure.
    if (!QFileInfo(path).isFile())
        throw FileError(FillPlaceholders(Preloz("Dialogs", "dlgMntTmplNotFound"), {shownPath}));
    const Ini ini(path, Ini::Access::ReadOnly);
    if (!ini.loaded()) {
        QFile file(path); // asked again only for the file system's reason
        // The QFile is opened only to obtain errorString; if it opens, the reason stays empty and
        // the message is still thrown.
        const QString reason = file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
        throw FileError(FillPlaceholders(Preloz("Dialogs", "CantReadFile"), {shownPath, reason}));
    }
    const QStringList keys{kTachometr, kDatum,      kOddelData,      kHlidat,
                           kOpakovat,  kOpakovatKm, kOpakovatMesice, kPopis};
    QList<TemplateItem> items;
    bool anyKey = false;
    for (const QString& section : ini.ReadSections()) {
        // This is only a guard for the whole file: a section with none of the keys still becomes
        // an item with zero numbers and today's date.
        for (const QString& key : keys)
            anyKey = anyKey || ini.ValueExists(section, key);
        TemplateItem item;
        item.section = section;
        item.tachometr =
            checked(readNumber(ini, section, kTachometr), kIntegerMin, kIntegerMax, section, kTachometr);
        // Read with the writer's separator too, so files move between locales that share the
        // order of day, month and year.
        const QString separator = ini.ReadString(section, kOddelData, QStringLiteral("."));
        // Example: "5/3/2021" with oddel-data "/" still reads when the current separator is ".";
        // if neither reading gives a valid date, the item falls back to today.
        item.datum = DateFormat::ParseShortDate(ini.ReadString(section, kDatum), separator);
        if (!item.datum.isValid())
            item.datum = today;
        // Each key is read and checked in turn, so the first bad value in a section is the one
        // reported.
        item.hlidat = checked(readNumber(ini, section, kHlidat), 0, 2, section, kHlidat);
        item.opakovat = checked(readNumber(ini, section, kOpakovat), 0, 1, section, kOpakovat);
        item.opakovatKm =
            checked(readNumber(ini, section, kOpakovatKm), kIntegerMin, kIntegerMax, section, kOpakovatKm);
        item.opakovatMesice = checked(readNumber(ini, section, kOpakovatMesice), kSmallintMin, kSmallintMax,
                                      section, kOpakovatMesice);
        item.popis = ini.ReadString(section, kPopis);
        // The length is counted in UTF-16 code units, as QString::size reports it, not in bytes.
        if (item.popis.size() > kDescriptionLength)
            refuse(section, kPopis);
        items << item;
    }
    // An empty file or one without sections also ends here, since the loop never sets anyKey.
    if (!anyKey)
        throw TemplateError(Preloz("Dialogs", "dlgMntTmplNoItems"));
    return items;
}

VehicleBase ReadVehicleBase(Database& db, int vehicleId)
{
    VehicleBase base;
    const QList<QVariantMap> rows =
        Rows(db, QStringLiteral("SELECT koupeno, vyrobeno, tachometr FROM auta WHERE id=?"), {vehicleId});
    // A vehicle that is not found gives an empty base, so both start functions then return
    // nullopt.
    if (rows.isEmpty())
        return base;
    const QVariantMap& row = rows.first();
    base.koupeno = row.value(QStringLiteral("KOUPENO")).toDate();
    for (const auto& [name, target] :
         {std::pair{"VYROBENO", &base.vyrobeno}, std::pair{"TACHOMETR", &base.tachometr}}) {
        const QVariant value = row.value(QString::fromLatin1(name));
        // A NULL column leaves the optional empty, so 0 stays distinct from "not entered" for
        // BaseTexts and for the start functions.
        if (!value.isNull())
            *target = value.toLongLong();
    }
    return base;
}

VehicleBaseTexts BaseTexts(const VehicleBase& base)
{
    const auto number = [](const std::optional<qint64>& value) {
        return value ? QString::number(*value) : QString();
    };
    return {base.koupeno.isValid() ? DateFormat::FormatShortDate(base.koupeno) : QString(),
            number(base.tachometr), number(base.vyrobeno)};
}

std::optional<RebaseStart> BoughtStart(const VehicleBase& base)
{
    // The zero date of the old date type counts as no date, as an empty one does.
    if (!base.koupeno.isValid() || base.koupeno == QDate(1899, 12, 30))
        return std::nullopt;
    // A purchase date without a stored odometer starts the count at 0.
    return RebaseStart{base.koupeno, base.tachometr.value_or(0)};
}

std::optional<RebaseStart> MadeStart(const VehicleBase& base, const QDate& today)
{
    // Years outside 1..9999 count as no model year.
    if (!base.vyrobeno || *base.vyrobeno <= 0 || *base.vyrobeno > 9999)
        return std::nullopt;
    const int year = int(*base.vyrobeno);
    QDate date(year, today.month(), today.day());
    // Only February can fail here, because today itself is a valid date. For example, model year
    // 2019 with today 2024-02-29 gives 2019-02-28.
    if (!date.isValid()) // 29 February of a year without it
        date = QDate(year, today.month(), 28);
    return RebaseStart{date, 0};
}

TemplateItem Rebase(const TemplateItem& item, const RebaseStart& start, qint64 lastRefuelOdometer,
                    const QDate& today)
{
    TemplateItem out = item;
    const bool repeats = item.opakovat == 1;
    // The odometer moves only when the latest refuelling is past the start and the item watches
    // the odometer (hlidat 0 or 2) with a positive interval. Otherwise the tachometr from the
    // file, which for a repeating item is its interval, stays.
    if (lastRefuelOdometer > start.odometer && (item.hlidat == 0 || item.hlidat == 2) && repeats &&
        item.opakovatKm > 0)
        out.tachometr = advanceOdometer(start.odometer, lastRefuelOdometer, item.opakovatKm);
    if (item.hlidat == 1 || item.hlidat == 2) {
        // A start after today leaves the date as read. A start equal to today adds the months even
        // for a non-repeating item, and with 0 months the result is the start date itself.
        if (start.date < today) {
            if (repeats && item.opakovatMesice > 0)
                out.datum = advanceUntilNotBefore(start.date, int(item.opakovatMesice), today);
        } else if (start.date == today) {
            out.datum = addMonthsClamped(start.date, int(item.opakovatMesice));
        }
    }
    return out;
}

void CheckRebased(const QList<TemplateItem>& items)
{
    // Only tachometr can change in Rebase; the other numbers were already checked by ReadTemplate.
    for (const TemplateItem& item : items)
        checked(item.tachometr, kIntegerMin, kIntegerMax, item.section, kTachometr);
}

void InsertTemplateItems(Database& db, int vehicleId, const QList<TemplateItem>& items)
{
    Transaction tx(db);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TemplateItem& item = items.at(i);
        // The progress is reported before each insert, so a cancel seen here stops the run before
        // that row is added.
        LongOperation::Part().atRow(i, items.size());
        RowValues row;
        row.add(QStringLiteral("aid"), vehicleId);
        row.add(QStringLiteral("tachometr"), int(item.tachometr));
        row.add(QStringLiteral("datum"), item.datum);
        row.add(QStringLiteral("hlidat"), int(item.hlidat));
        row.add(QStringLiteral("opakovat"), int(item.opakovat));
        row.add(QStringLiteral("opakovat_km"), int(item.opakovatKm));
        row.add(QStringLiteral("opakovat_mesice"), int(item.opakovatMesice));
        row.add(QStringLiteral("popis"), item.popis);
        row.insert(db, QStringLiteral("udrzba"));
    }
    // The final step comes before the commit, so a stop there still leaves nothing committed.
    LongOperation::step();
    tx.commit();
}

} // namespace Maintenance
