/*
 * Builds the texts of the main list's exports: the nine column captions and a row's nine field
 * texts, both in ExportColumn order, and the lines describing the list's mode, period, filter and
 * check. TxtExportLines puts these together into the TXT file: a title block chosen by the mode, a
 * separator and a blank line, a header line and one line per row. Each call reads the current
 * settings again, so the volume unit, distance unit and price decimals always match the moment of
 * the export.
 */
#include "refuelling/RefuellingListExport.h"

#include "core/DateFormat.h"
#include "core/DisplayUnits.h"
#include "core/FilterPeriod.h"
#include "core/Settings.h"
#include "core/TextAid.h"

namespace Refuelling
{

namespace
{

// These are indexes into the lists returned by ListExportCaptions and ListExportFields, so their
// order must match the order of those lists' entries; for example, XVolume is 2, the third entry
// of each.
enum ExportColumn { XOdometer, XDate, XVolume, XPricePerVolume, XPrice, XAverage, XDistance, XNote, XDriver };

} // namespace

QStringList ListExportCaptions()
{
    // The unit is read once so that the volume caption and the price-per-volume caption show the
    // same unit.
    const QString volume = Settings::Objem.read();
    return {Preloz("Other", "ColOdometer"),
            Preloz("Other", "ColDate"),
            CaptionWithUnit(Preloz("Other", "ColVolume"), volume),
            Preloz("Other", "ColPrice") + QLatin1Char('/') + volume,
            Preloz("Other", "ColPrice"),
            Preloz("Other", "ColAverage"),
            CaptionWithUnit(Preloz("Other", "ColDistance"), Settings::Delka.read()),
            Preloz("Other", "ColNote"),
            Preloz("Other", "ColDriver")};
}

QStringList ListExportFields(const TTankovani& row)
{
    // The average consumption gets two decimals and stays empty when the row has none. The price
    // per volume uses the DesMistaCenaL decimals, and the other numbers use the general format.
    return {FormatGeneral(row.Tachometr),
            DateFormat::FormatShortDate(row.Datum),
            FormatGeneral(ShownVolume(row.CerpanoL)),
            FormatPricePerVolume(row.CenaZaL, Settings::DesMistaCenaL.read()),
            FormatGeneral(row.Cena),
            row.PrumernaSpotrebaNo ? FormatNumber(*row.PrumernaSpotrebaNo, 2) : QString(),
            FormatGeneral(ShownDistance(row.VzdalenostNo)),
            row.Poznamka,
            row.Ridic};
}

QString FilterPeriodRange(const FilterConditions& filter)
{
    // The leading :: selects the global function of the same name, which this namespace's function
    // would otherwise hide.
    return ::FilterPeriodRange(filter.useDates, filter.from, filter.to);
}

QString FilterPeriodText(const FilterConditions& filter)
{
    return ::FilterPeriodText(filter.useDates, filter.from, filter.to);
}

QString FilterConditionsText(const FilterConditions& filter, bool withPayment)
{
    QString text;
    // Every condition is followed by "; ", so a non-empty result ends with it; with a fuel and a
    // note set, the text reads "<FuelType>: <fuel>; <NoteText>: <note>; ".
    const auto add = [&text](const QString& condition) { text += condition + QStringLiteral("; "); };
    if (filter.fuel.chosen())
        add(Preloz("Other", "FuelType") + QStringLiteral(": ") + filter.fuel.text);
    if (withPayment && filter.payment.chosen())
        add(Preloz("Dialogs", "dlgRefPaymentType") + QLatin1Char(' ') + filter.payment.text);
    if (filter.station.chosen())
        add(Preloz("Other", "PetrolStation") + QStringLiteral(": ") + filter.station.text);
    // The note and the price count as set only when they are not blank after trimming, but their
    // untrimmed text is written; the driver's name is checked without trimming.
    if (!filter.note.trimmed().isEmpty())
        add(Preloz("Other", "NoteText") + QStringLiteral(": ") + filter.note);
    if (!filter.price.trimmed().isEmpty())
        add(Preloz("Other", "Price") + QLatin1Char(' ') + filter.comparison + QLatin1Char(' ') +
            filter.price);
    if (filter.kind.chosen())
        add(Preloz("Dialogs", "dlgRefConsumptionType") + QLatin1Char(' ') + filter.kind.text);
    if (!filter.driverName.isEmpty())
        add(Preloz("Dialogs", "dlgRefDriver") + QLatin1Char(' ') + filter.driverName);
    return text;
}

QString ListHeading(const ListExportContext& context)
{
    QString heading = Preloz("Other", "RefuelingLogOf") + QLatin1Char(' ') + context.vehicle;
    // Only the two check modes get this suffix here; the filtered mode's suffix is added by
    // TxtExportLines.
    if (context.mode == MainListMode::TankVolumeCheck || context.mode == MainListMode::SuspiciousCheck)
        heading += QStringLiteral(" / ") + Preloz("Other", "FilteredList") + QStringLiteral(" (") +
                   (context.mode == MainListMode::TankVolumeCheck ? Preloz("Other", "WrongRefuelings")
                                                                  : Preloz("Other", "SuspRefuelings")) +
                   QLatin1Char(')');
    return heading;
}

QString ListYearText(const ListExportContext& context)
{
    return PrvniVelke(Preloz("Other", "Year")) + QLatin1Char(':') + context.year;
}

QString ListMonthText(const ListExportContext& context)
{
    return PrvniVelke(Preloz("Other", "Month")) + QLatin1Char(':') + context.month;
}

QString ListCheckLabel(const ListExportContext& context)
{
    if (context.mode == MainListMode::TankVolumeCheck)
        return Preloz("Other", "Refueled");
    if (context.mode == MainListMode::SuspiciousCheck)
        return Preloz("Other", "AverageCons");
    return QString();
}

QString ListCheckValue(const ListExportContext& context)
{
    // The tank check gives "> <tank> <unit>"; the suspicious check gives "<average> <unit>
    // +-<n>%", for example "+-30%" with the default deviation.
    if (context.mode == MainListMode::TankVolumeCheck)
        return QStringLiteral("> ") + FormatGeneral(ShownVolume(context.tankVolume)) + QLatin1Char(' ') +
               Settings::Objem.read();
    if (context.mode == MainListMode::SuspiciousCheck)
        return FormatConsumption(context.quickConsumption) + QLatin1Char(' ') + ConsumptionUnitLabel() +
               QStringLiteral(" +-") + QString::number(context.suspiciousDeviation) + QLatin1Char('%');
    return QString();
}

QString ListCheckText(const ListExportContext& context)
{
    const QString label = ListCheckLabel(context);
    // An empty label means the mode has no check, so the whole text is empty and TxtExportLines
    // leaves the line out.
    return label.isEmpty() ? QString() : label + QStringLiteral(": ") + ListCheckValue(context);
}

QStringList TxtExportLines(const ListExportContext& context, const std::vector<TTankovani>& rows,
                           const LongOperation::RowProgress& progress)
{
    const QString separator = QStringLiteral("---");
    QStringList lines;
    // The filtered mode shows the heading with the filtered-list suffix, a separator, the period
    // and the conditions without the payment; the other modes show the heading, year and month,
    // and a check line only in the two check modes.
    if (context.mode == MainListMode::Filtered) {
        lines << ListHeading(context) + QStringLiteral(" / ") + Preloz("Other", "FilteredList") << separator
              << FilterPeriodText(context.filter) << FilterConditionsText(context.filter, false);
    } else {
        lines << ListHeading(context) << ListYearText(context) << ListMonthText(context);
        if (const QString check = ListCheckText(context); !check.isEmpty())
            lines << check;
    }
    lines << separator << QString();

    // The header and the rows differ in their tabs after some columns; files read by other
    // programs keep that layout.
    const QStringList captions = ListExportCaptions();
    const QString tab = QStringLiteral("\t");
    const QString tabs = QStringLiteral("\t\t");
    lines << captions[XOdometer] + tab + captions[XDate] + tabs + captions[XVolume] + tab +
                 captions[XPricePerVolume] + tab + captions[XPrice] + tab + captions[XAverage] + tab +
                 captions[XDistance] + tab + captions[XNote] + tab + captions[XDriver];
    const qint64 total = qint64(rows.size());
    qint64 done = 0;
    for (const TTankovani& row : rows) {
        // The callback runs before each row with the number of rows already written, from 0 to
        // total - 1, so it never reports total itself.
        if (progress)
            progress(done++, total);
        QStringList f = ListExportFields(row);
        // A row marked MarkChecked gets an arrow before the value its check looks at: the volume
        // in the tank check and the average in the suspicious check. The other modes mark nothing.
        if (row.Ikona == MarkChecked && context.mode == MainListMode::TankVolumeCheck)
            f[XVolume].prepend(QStringLiteral("--> "));
        if (row.Ikona == MarkChecked && context.mode == MainListMode::SuspiciousCheck)
            f[XAverage].prepend(QStringLiteral("-->"));
        lines << f[XOdometer] + tabs + f[XDate] + tab + f[XVolume] + tabs + f[XPricePerVolume] + tab +
                     f[XPrice] + tab + f[XAverage] + tab + f[XDistance] + tabs + f[XNote] + tabs + f[XDriver];
    }
    return lines;
}

} // namespace Refuelling
