/*
 * Shows a ledger's rows in a table view and makes each cell's text, picture or sort value only
 * when the view asks for it. setCaptions sets the columns, sizes the header pictures to them and
 * drops the rows; setRows then replaces the rows. Captions therefore come first, and setHeaderData
 * on a section beyond them fails. sort reorders the rows in place and moves the persistent indexes
 * with them, so a view's selection and current row stay on their rows.
 */
#include "finance/LedgerListModel.h"

#include <algorithm>
#include <functional>

#include "core/DateFormat.h"
#include "gui/SortableList.h"

namespace Finance
{

LedgerListModel::LedgerListModel(const QIcon& rowIcon, const QIcon& seriesIcon, QObject* parent)
    : QAbstractTableModel(parent), m_rowIcon(rowIcon), m_seriesIcon(seriesIcon)
{
}

void LedgerListModel::setCaptions(const QStringList& captions)
{
    beginResetModel();
    m_captions = captions;
    // One empty picture per caption, so a header section indexes it directly; earlier sort arrows
    // go.
    m_headerIcons = QList<QIcon>(captions.size());
    m_rows.clear();
    endResetModel();
}

void LedgerListModel::setRows(QList<LedgerRow> rows, bool markSeries)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_markSeries = markSeries;
    endResetModel();
}

int LedgerListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LedgerListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_captions.size());
}

QString LedgerListModel::text(const LedgerRow& row, int column) const
{
    switch (column) {
    case Date:
        return DateFormat::FormatShortDate(row.date);
    case Description:
        return row.description;
    case Amount:
        return FormatAmount(row.amount);
    case Category:
        return row.category;
    default:
        return {};
    }
}

QVariant LedgerListModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes of other models, indexes out of range and indexes with a valid parent.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LedgerRow& row = m_rows.at(index.row());
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return text(row, column);
    case Qt::DecorationRole:
        if (column == Date)
            return m_markSeries && row.seriesId > 0 ? m_seriesIcon : m_rowIcon;
        return {};
    case Qt::TextAlignmentRole:
        if (column == Amount)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case SortableList::IdRole:
        return column == Date ? QVariant(row.id) : QVariant();
    // Only the date and the amount have a sort value; the text columns give none.
    case SortableList::SortValueRole:
        if (column == Date)
            return row.date;
        if (column == Amount)
            return QVariant::fromValue(row.amount);
        return {};
    default:
        return {};
    }
}

QVariant LedgerListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_captions.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_captions.at(section);
    // A section whose picture was never set, or was cleared, returns no decoration.
    if (role == Qt::DecorationRole && !m_headerIcons.at(section).isNull())
        return m_headerIcons.at(section);
    return {};
}

bool LedgerListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Only the pictures can be set; the captions come from setCaptions alone.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_captions.size() ||
        role != Qt::DecorationRole)
        return false;
    m_headerIcons[section] = value.value<QIcon>();
    emit headerDataChanged(orientation, section, section);
    return true;
}

void LedgerListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_captions.size())
        return;
    std::function<int(const LedgerRow&, const LedgerRow&)> compare;
    switch (column) {
    case Date:
        compare = [](const LedgerRow& a, const LedgerRow& b) { return CompareRowDates(a.date, b.date); };
        break;
    case Description:
        compare = [](const LedgerRow& a, const LedgerRow& b) {
            return CompareFoldedText(a.description, b.description);
        };
        break;
    case Amount:
        compare = [](const LedgerRow& a, const LedgerRow& b) {
            return a.amount < b.amount ? -1 : (b.amount < a.amount ? 1 : 0);
        };
        break;
    // The bounds check leaves only the category column for the default.
    default:
        compare = [](const LedgerRow& a, const LedgerRow& b) {
            return CompareFoldedText(a.category, b.category);
        };
        break;
    }
    const bool reversed = order == Qt::DescendingOrder;
    const auto before = [&compare, reversed](const LedgerRow& a, const LedgerRow& b) {
        // A descending sort swaps the arguments rather than negating the result, so rows that
        // compare equal keep their order both ways. Two rows of one date in the order ids 5, 7
        // stay 5, 7 either way.
        return reversed ? compare(b, a) < 0 : compare(a, b) < 0;
    };
    // A list read in the order it is sorted by (the date, mostly) stays as it is.
    if (std::is_sorted(m_rows.cbegin(), m_rows.cend(), before))
        return;
    // This must come before the rows change; the persistent indexes hold the old row numbers until
    // changePersistentIndexList.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The rows' places before and after, so that the selection and the current row follow them.
    QList<int> places(m_rows.size());
    for (int i = 0; i < places.size(); ++i)
        places[i] = i;
    // Sorting positions rather than rows moves each row only once; places[i] ends as the old row
    // that goes to place i.
    std::stable_sort(places.begin(), places.end(),
                     [this, &before](int a, int b) { return before(m_rows.at(a), m_rows.at(b)); });
    QList<LedgerRow> sorted;
    sorted.reserve(m_rows.size());
    QList<int> placeOf(m_rows.size());
    for (int i = 0; i < places.size(); ++i) {
        sorted.append(std::move(m_rows[places.at(i)]));
        // placeOf is the inverse of places: with places {2, 0, 1}, placeOf is {1, 2, 0}.
        placeOf[places.at(i)] = i;
    }
    m_rows = std::move(sorted);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
        to.append(index.isValid() ? this->index(placeOf.at(index.row()), index.column()) : QModelIndex());
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace Finance
