/*
 * Checks the rows of a refuelling CSV import and turns each one into the values of one insert into
 * tankovani. RefuellingCsvRules is the import's side of the CSV machinery. fields lists the
 * columns the user assigns, and prepare must run before checkRow because it creates the
 * RefuellingImportRules used there. checkRow passes each row to check and either binds its values
 * or appends the problem message. RefuellingImportRules starts from every stored odometer reading
 * of the vehicle and adds each accepted row, so later rows in the file are checked against earlier
 * ones as well as against the database.
 */
#include "refuelling/RefuellingImport.h"

#include <cmath>

#include <QRegularExpression>

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/DisplayUnits.h"
#include "core/FieldText.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "output/CsvReader.h"
#include "refuelling/Refuellings.h"
#include "store/RowValues.h"

namespace Refuelling
{

namespace
{

constexpr int kNoteLength = 100; // tankovani.poznamky

QString dialogText(const char* key)
{
    return Preloz(QStringLiteral("Dialogs"), QString::fromLatin1(key));
}

// A value outside its column's range, led by the column's caption.
std::optional<QString> outOfRange(EntryColumn column, const QString& caption, double value,
                                  std::optional<double> exact = std::nullopt)
{
    const QString failure = OutOfRangeText(column, value, exact);
    if (failure.isEmpty())
        return std::nullopt;
    return caption + QStringLiteral(": ") + failure;
}

QString noteOnOneLine(const QString& note)
{
    // The pattern is built once. CRLF is tried first, so a Windows line break becomes one space,
    // not two.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    QString out = note;
    out.replace(lineBreak, QStringLiteral(" "));
    return out;
}

} // namespace

QString AssignmentText(ImportField field, const QString& volumeUnit)
{
    // ImportField::Note, and any value the switch does not name, falls through to ColNote.
    switch (field) {
    case ImportField::Date:
        return Preloz(QStringLiteral("Other"), QStringLiteral("ColDate"));
    case ImportField::Odometer:
        return Preloz(QStringLiteral("Other"), QStringLiteral("ColOdometer"));
    case ImportField::TotalPrice:
        return Preloz(QStringLiteral("Other"), QStringLiteral("ColTotalPrice"));
    case ImportField::PricePerUnit:
        return Preloz(QStringLiteral("Other"), QStringLiteral("ColPrice")) + QLatin1Char('/') + volumeUnit;
    case ImportField::Volume:
        return Preloz(QStringLiteral("Other"), QStringLiteral("ColVolume"));
    case ImportField::Note:
        break;
    }
    return Preloz(QStringLiteral("Other"), QStringLiteral("ColNote"));
}

QList<CsvField> ImportFields(const QString& volumeUnit)
{
    // Only the date and the odometer need a column of their own: one of the three money and
    // volume values may be computed from the other two.
    QList<CsvField> list;
    // The third value marks a field as required, and it is true only for the date and the
    // odometer.
    for (ImportField f : {ImportField::Date, ImportField::Odometer, ImportField::TotalPrice,
                          ImportField::PricePerUnit, ImportField::Volume, ImportField::Note})
        list.append(
            {int(f), AssignmentText(f, volumeUnit), f == ImportField::Date || f == ImportField::Odometer});
    return list;
}

ImportOptions ImportOptions::current(int vehicleId, const VehicleStatus& status)
{
    ImportOptions o;
    o.vehicleId = vehicleId;
    o.today = Today();
    o.tankVolume = status.tankVolume;
    o.checkTank = Settings::OverovatNadrz.read();
    o.priceDecimals = Settings::DesMistaCenaL.read();
    o.volumeUnit = Settings::Objem.read();
    return o;
}

RefuellingImportRules::RefuellingImportRules(Database& db, const ImportOptions& options) : m_options(options)
{
    QSqlQuery q =
        Exec(db, QStringLiteral("SELECT datum, tachometr FROM tankovani WHERE aid = ?"), {options.vehicleId});
    while (q.next())
        m_readings.emplace(q.value(1).toInt(), Reading{q.value(0).toDate(), 0});
}

std::variant<ImportedRefuelling, QString> RefuellingImportRules::check(int line, const ImportCells& cells)
{
    const QString dateText = cells.date.trimmed();
    const QString odometerText = cells.odometer.trimmed();
    QString totalText = cells.totalPrice.trimmed();
    QString priceText = cells.pricePerUnit.trimmed();
    QString volumeText = cells.volume.trimmed();

    // The numbers the file gives, each read in the locale's form.
    std::optional<double> total, price, volume, odometer;
    const struct {
        const QString& text;
        std::optional<double>& value;
        ImportField field;
    } numbers[] = {{odometerText, odometer, ImportField::Odometer},
                   {totalText, total, ImportField::TotalPrice},
                   {priceText, price, ImportField::PricePerUnit},
                   {volumeText, volume, ImportField::Volume}};
    // Empty text leaves its value unset. Text that is present but cannot be read stops the row
    // with the field's caption and the text.
    for (const auto& n : numbers) {
        if (n.text.isEmpty())
            continue;
        n.value = ReadShownNumber(n.text);
        if (!n.value)
            return CsvBadNumberMessage(caption(n.field), n.text);
    }

    // Exactly one of the three money and volume values missing: computed from the other two,
    // cut (not rounded) to the decimals its column shows. A computed price or volume keeps its
    // full quotient too, which the conversion from gallons takes.
    std::optional<double> exactPrice, exactVolume;
    // Example with two price decimals: a total of 100 and a volume of 40 give an exactPrice of 2.5
    // and a price of 2.5. A total of 100 and a price of 3 give an exactVolume of 33.333… and a
    // volume of 33.33. With two or three of these values missing, nothing is computed, and the
    // checks below report the first gap.
    const int missing = int(!total) + int(!price) + int(!volume);
    if (missing == 1) {
        if (!total) {
            // For example, 40.5 × 1.999 = 80.9595 is cut to 80.95.
            total = TruncateToDecimals(*volume * *price, 2);
        } else if (!price) {
            if (*volume == 0)
                return dialogText("dlgICSVZeroDivisor");
            exactPrice = *total / *volume;
            price = TruncateToDecimals(*exactPrice, m_options.priceDecimals);
        } else {
            if (*price == 0)
                return dialogText("dlgICSVZeroDivisor");
            exactVolume = *total / *price;
            volume = TruncateToDecimals(*exactVolume, 2);
        }
    }

    // The missing-value checks run in a fixed order: date, odometer, total, price, then volume. A
    // row missing several values reports only the first.
    if (dateText.isEmpty())
        return dialogText("dlgICSVMissingDate");
    if (!odometer)
        return dialogText("dlgICSVMissingOdometer");
    if (!total)
        return dialogText("dlgICSVMissingTotalPrice");
    if (!price)
        return FillPlaceholders(dialogText("dlgICSVMissingPricePerL"), QStringList{m_options.volumeUnit});
    if (!volume)
        return dialogText("dlgICSVMissingFuelVolume");

    ImportedRefuelling r;
    // The date is parsed only after every number has been read, so a row with both a bad number
    // and a bad date reports the number.
    r.date = DateFormat::ParseShortDate(dateText);
    if (!r.date.isValid())
        return CsvBadDateMessage(caption(ImportField::Date), dateText);
    // "Today" is the date captured when the options were built, not the moment each row is
    // checked.
    if (r.date > m_options.today)
        return dialogText("dlgICSVFutureDate");

    // An odometer with a fraction, such as 12345.5, is rejected before the range checks.
    if (*odometer != std::trunc(*odometer))
        return FillPlaceholders(dialogText("dlgICSVNotWholeNumber"),
                                QStringList{odometerText, caption(ImportField::Odometer)});
    // The range checks run in column order. The computed exact quotient, when there is one, is
    // passed along with the cut value.
    if (auto failure = outOfRange(EntryColumn::Odometer, caption(ImportField::Odometer), *odometer))
        return *failure;
    if (auto failure = outOfRange(EntryColumn::TotalPrice, caption(ImportField::TotalPrice), *total))
        return *failure;
    if (auto failure =
            outOfRange(EntryColumn::PricePerVolume, caption(ImportField::PricePerUnit), *price, exactPrice))
        return *failure;
    if (auto failure = outOfRange(EntryColumn::Volume, caption(ImportField::Volume), *volume, exactVolume))
        return *failure;
    r.odometer = int(*odometer);
    r.totalPrice = *total;
    // The file gives the shown unit, as the export writes it; the table holds litres.
    r.pricePerUnit = StoredValue(EntryColumn::PricePerVolume, *price, exactPrice);
    r.volume = StoredValue(EntryColumn::Volume, *volume, exactVolume);
    r.note = noteOnOneLine(cells.note.trimmed());
    // The length is measured after trimming and after line breaks have become spaces.
    if (r.note.size() > kNoteLength)
        return FillPlaceholders(dialogText("dlgICSVNoteTooLong"), QStringList{QString::number(kNoteLength)});

    // The tank check runs only when it is turned on and the vehicle has a positive tank volume,
    // and it compares the converted stored volume.
    if (m_options.checkTank && m_options.tankVolume > 0 && r.volume > m_options.tankVolume)
        return dialogText("dlgICSVWrongRefueling");

    if (auto failure = checkNeighbours(r, dateText, odometerText))
        return *failure;

    // Only accepted rows are recorded, each with its file line. A row rejected earlier never
    // blocks a later one.
    m_readings.emplace(r.odometer, Reading{r.date, line});
    return r;
}

std::optional<QString> RefuellingImportRules::checkNeighbours(const ImportedRefuelling& r,
                                                              const QString& dateText,
                                                              const QString& odometerText) const
{
    // A reading with the same odometer rejects the row. One from an earlier file row names that
    // row's line; a stored one names its date.
    const auto same = m_readings.find(r.odometer);
    if (same != m_readings.end()) {
        if (same->second.fileLine > 0)
            return FillPlaceholders(dialogText("dlgICSVDuplicateRow"),
                                    QStringList{QString::number(same->second.fileLine)});
        return FillPlaceholders(
            dialogText("dlgICSVOdometerExists"),
            QStringList{DateFormat::FormatShortDate(same->second.date), QString::number(r.odometer)});
    }

    // The previous refuelling has the greatest odometer below the row's, the next the smallest
    // above; without a next one the row may be dated up to today. Equal dates pass.
    const auto next = m_readings.upper_bound(r.odometer);
    const bool hasPrevious = next != m_readings.begin();
    const bool hasNext = next != m_readings.end();
    const QDate upper = hasNext ? next->second.date : m_options.today;
    const bool beforePrevious = hasPrevious && r.date < std::prev(next)->second.date;
    if (!beforePrevious && r.date <= upper)
        return std::nullopt;
    // With no previous reading, the message is filled with this fixed date and odometer 0. With no
    // next reading, it shows today and odometer 0.
    const QDate previousDate = hasPrevious ? std::prev(next)->second.date : QDate(1899, 12, 30);
    const int previousOdometer = hasPrevious ? std::prev(next)->first : 0;
    return FillPlaceholders(dialogText("dlgICSVDateOdometerExcluded"),
                            QStringList{DateFormat::FormatShortDate(previousDate),
                                        QString::number(previousOdometer), DateFormat::FormatShortDate(upper),
                                        QString::number(hasNext ? next->first : 0), dateText, odometerText});
}

RefuellingCsvRules::RefuellingCsvRules(const ImportOptions& options, int fuelId, int paymentId)
    : m_options(options), m_fuelId(fuelId), m_paymentId(paymentId)
{
}

RefuellingCsvRules::~RefuellingCsvRules() = default;

QList<CsvField> RefuellingCsvRules::fields() const
{
    return ImportFields(m_options.volumeUnit);
}

void RefuellingCsvRules::prepare(Database& db)
{
    // The old rules and their readings are dropped first, so each prepare starts again from what
    // the database holds.
    m_rules.reset();
    m_rules.emplace(db, m_options);
}

bool RefuellingCsvRules::checkRow(int line, const CsvRowValues& values, QVariantList* bound,
                                  QStringList* problems)
{
    const auto value = [&values](ImportField f) { return values.value(int(f)); };
    const auto result = m_rules->check(
        line, {value(ImportField::Date), value(ImportField::Odometer), value(ImportField::TotalPrice),
               value(ImportField::PricePerUnit), value(ImportField::Volume), value(ImportField::Note)});
    if (const auto* message = std::get_if<QString>(&result)) {
        problems->append(*message);
        return false;
    }
    // These bound values follow the order of the bound columns in insertStatement: aid, datum,
    // tachometr, celkova_cena, litru, cena_za_l, phm, zpusob_platby and poznamky. The fixed
    // columns take no bound value.
    const auto& r = std::get<ImportedRefuelling>(result);
    *bound = {m_options.vehicleId, r.date,   r.odometer,  r.totalPrice, r.volume,
              r.pricePerUnit,      m_fuelId, m_paymentId, r.note};
    return true;
}

QString RefuellingCsvRules::insertStatement() const
{
    // The values of each row are bound in this order; what an import does not read is fixed: not
    // a full tank, the first station, driven mixed.
    RowValues row;
    // add with an empty value makes a bound column. addFixed puts its text into the statement as
    // given.
    for (const char* column : {"aid", "datum", "tachometr", "celkova_cena", "litru", "cena_za_l"})
        row.add(QLatin1String(column), {});
    row.addFixed(QStringLiteral("plna"), QStringLiteral("'n'"));
    row.add(QStringLiteral("phm"), {});
    row.addFixed(QStringLiteral("pumpa"), QStringLiteral("1"));
    row.add(QStringLiteral("zpusob_platby"), {});
    row.addFixed(QStringLiteral("misto_jizdy"), QStringLiteral("3"));
    row.add(QStringLiteral("poznamky"), {});
    return row.insertStatement(QStringLiteral("tankovani"));
}

} // namespace Refuelling
