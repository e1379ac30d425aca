/*
 * Builds what a snapshot's prints and exports say about themselves: the title and heading, the
 * lines of a filtered list, tree category headings, selector labels, the amount caption, export
 * progress and the file name. SnapshotEntry turns a database row into a snapshot row with the
 * tree's own texts. A tree's unread categories are completed in two steps: ReadTreeRows reads and
 * sorts their rows in one pass, then FillTreeEntries puts them into the snapshot's tree at the
 * stored places; without the read first, each of those categories ends with no entries.
 */
#include "finance/LedgerSnapshot.h"

#include <algorithm>

#include "core/DateFormat.h"
#include "core/FilterPeriod.h"
#include "core/TextAid.h"

namespace Finance
{

// Only the amount text follows `locale`; the date text is always the short date. FillTreeEntries
// passes one locale for all its rows.
SnapshotRow SnapshotEntry(const LedgerRow& row, const QString& category, const QLocale& locale)
{
    SnapshotRow entry;
    entry.date = row.date;
    entry.dateText = DateFormat::FormatShortDate(row.date);
    entry.description = row.description;
    entry.amount = row.amount;
    entry.amountText = FormatAmount(row.amount, locale);
    entry.category = category;
    return entry;
}

QString LedgerTitle(const LedgerSnapshot& snapshot)
{
    return Preloz(snapshot.kind->titleKey) + QLatin1Char(' ') + snapshot.vehicle;
}

QString LedgerHeading(const LedgerSnapshot& snapshot)
{
    QString heading = LedgerTitle(snapshot);
    // Only a filtered list page gets the suffix; the filtered flag on the tree page changes
    // nothing here.
    if (snapshot.isFilteredList())
        heading += QStringLiteral(" / ") + Preloz("Other", "FilteredList");
    return heading;
}

QString FilterPeriodText(const SnapshotFilter& filter)
{
    // The leading :: is needed: inside Finance, unqualified lookup stops at this function's own
    // name, and the three-argument call would not resolve.
    return ::FilterPeriodText(filter.byDate, filter.from, filter.to);
}

QString FilterCriteriaText(const SnapshotFilter& filter)
{
    QString text;
    // The test trims, but the text goes in as typed, so " abc " gives "Text:  abc ; ".
    if (!filter.text.trimmed().isEmpty())
        text += Preloz("Other", "Text") + QStringLiteral(": ") + filter.text + QStringLiteral("; ");
    // Each part ends in "; ", so both together read like "Text: abc; Price > 100; ".
    if (!filter.amount.trimmed().isEmpty())
        text += Preloz("Other", "Price") + QLatin1Char(' ') + filter.comparison + QLatin1Char(' ') +
                filter.amount + QStringLiteral("; ");
    return text;
}

QString FilterCategoryText(const LedgerSnapshot& snapshot)
{
    return Preloz(snapshot.kind->categoryCaptionKey) + QStringLiteral(": ") + snapshot.filter.category;
}

QString TreeCategoryHeading(const SnapshotCategory& category, const QString& currency)
{
    return category.name + QStringLiteral(" / ") + FormatAmount(category.sum) + QLatin1Char(' ') + currency;
}

QString ExportProgressText(qint64 percent)
{
    return Preloz("Dialogs", "ExportingData") + QLatin1Char('(') +
           QString::number(std::min<qint64>(percent, 100)) + QStringLiteral("%)");
}

void TellExportProgress(const ExportProgress& progress, qint64 percent)
{
    // Nothing is told without a callback; a percent of 150 gives the text "(100%)" and the share
    // 1.0.
    if (progress)
        progress(ExportProgressText(percent), std::min<qint64>(percent, 100) / 100.0);
}

void ReadTreeRows(Database& db, const LedgerKind& kind, UnreadTreeRows& unread)
{
    if (!unread.categories.isEmpty()) {
        // One read covers every category of the vehicle and period; take() hands each category its
        // list, or an empty one for an id without rows.
        QHash<int, QList<LedgerRow>> all = LoadAllTreeChildren(db, kind, unread.vehicleId, unread.period);
        for (const auto& [place, id] : std::as_const(unread.categories)) {
            QList<LedgerRow> rows = all.take(id);
            // Sorted like the tree, so the output matches it; with sortColumn -1, SortTreeRows
            // keeps the read's newest-first order.
            SortTreeRows(rows, unread.sortColumn, unread.sortReverse);
            unread.rows.insert(id, std::move(rows));
        }
    }
    unread.read = true;
}

void FillTreeEntries(LedgerSnapshot& snapshot, const UnreadTreeRows& unread)
{
    const QLocale locale;
    for (const auto& [place, id] : unread.categories) {
        SnapshotCategory& category = snapshot.tree[place];
        // Cleared first, so filling twice does not double the entries; value() gives an empty list
        // for an id that was never read.
        category.entries.clear();
        for (const LedgerRow& row : unread.rows.value(id))
            category.entries.append(SnapshotEntry(row, category.name, locale));
    }
}

qsizetype LedgerSnapshot::treeNodeCount() const
{
    // Three categories with 2, 0 and 5 entries give 3 + 7 = 10 nodes.
    qsizetype nodes = tree.size();
    for (const SnapshotCategory& category : tree)
        nodes += category.entries.size();
    return nodes;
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
    return CaptionWithUnit(Preloz("Other", "ColAmount"), currency);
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
