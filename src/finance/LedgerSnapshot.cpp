#include "finance/LedgerSnapshot.h"

#include "core/DateFormat.h"
#include "core/TextAid.h"

namespace Finance
{

QString LedgerTitle(const LedgerSnapshot& snapshot)
{
    return Preloz(snapshot.kind->titleKey) + QLatin1Char(' ') + snapshot.vehicle;
}

QString LedgerHeading(const LedgerSnapshot& snapshot)
{
    QString heading = LedgerTitle(snapshot);
    if (snapshot.isFilteredList())
        heading += QStringLiteral(" / ") + Preloz("Other", "FilteredList");
    return heading;
}

QString FilterPeriodText(const SnapshotFilter& filter)
{
    QString text = Preloz("Other", "Period") + QStringLiteral(": ");
    if (filter.byDate)
        text += DateFormat::FormatShortDate(filter.from) + QStringLiteral(" - ") +
                DateFormat::FormatShortDate(filter.to);
    else
        text += Preloz("Other", "Undefined");
    return text;
}

QString FilterCriteriaText(const SnapshotFilter& filter)
{
    QString text;
    if (!filter.text.trimmed().isEmpty())
        text += Preloz("Other", "Text") + QStringLiteral(": ") + filter.text + QStringLiteral("; ");
    if (!filter.amount.trimmed().isEmpty())
        text += Preloz("Other", "Price") + QLatin1Char(' ') + filter.comparison + QLatin1Char(' ') +
                filter.amount + QStringLiteral("; ");
    return text;
}

QString YearLabel()
{
    return PrvniVelke(Preloz("Other", "Year"));
}

QString MonthLabel()
{
    return PrvniVelke(Preloz("Other", "Month"));
}

QString CategoryLabel(const LedgerKind& kind)
{
    return PrvniVelke(Preloz(kind.categoryCaptionKey));
}

QString AmountCaption(const QString& currency)
{
    return Preloz("Other", "ColAmount") + QStringLiteral(" (") + currency + QLatin1Char(')');
}

ExportName LedgerExportName(const LedgerSnapshot& snapshot, const QString& extension,
                            bool bracketsAsParentheses)
{
    ExportName name;
    name.title = Preloz(snapshot.kind->titleKey);
    name.vehicle = snapshot.vehicle;
    name.bracketsAsParentheses = bracketsAsParentheses;
    name.stamp = snapshot.now;
    name.extension = extension;
    return name;
}

} // namespace Finance
