/*
 * A table model over a vector of refuelling rows fed by a VehicleLogState. Whole loads arrive
 * through setRows as a model reset; single changes arrive through updateRows with row-level
 * insert, remove and dataChanged signals. data() derives the cell text from cellText, and takes
 * the tints and bold cells from each row's mark and the list's mode. sort() reorders the rows and
 * moves the persistent indexes with them. It remembers the last column and order, plus the rows
 * changed since, so it can skip the work when nothing is out of order. The model lends its row
 * vector to the log and withdraws it on destruction.
 */
#include "refuelling/MainListModel.h"

#include <algorithm>
#include <numeric>

#include <QCollator>
#include <QColor>
#include <QFont>

#include "core/DateFormat.h"
#include "core/DisplayUnits.h"
#include "refuelling/VehicleLogState.h"

namespace Refuelling
{

namespace
{

// Light red tints behind a checked row and a row over the consumption limit.
const QColor kCheckedBackground(255, 228, 225);
const QColor kOverLimitBackground(255, 240, 245);
// Grey text for rows whose PredVymenouTacho flag is set.
const QColor kBeforeReplacement(0x80, 0x80, 0x80);

// A three-way comparison built on operator< alone, so dates and doubles work alike; e.g. 3 and 5
// give -1, 5 and 5 give 0.
template <typename T> int compareValues(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

MainListModel::~MainListModel()
{
    // m_log is a QPointer, so a log destroyed first is skipped. Otherwise the log must stop
    // pointing at rows that are about to be freed.
    if (m_log)
        m_log->setShownRows(nullptr);
}

void MainListModel::observe(VehicleLogState& log)
{
    m_log = &log;
    // The log reads m_rows through this pointer, which is why the destructor unsets it.
    log.setShownRows(&m_rows);
    // A full change takes the log's rows by move and resets the whole model.
    connect(&log, &VehicleLogState::changed, this, [this] { setRows(m_log->takeRows(), m_log->mode()); });
    connect(&log, &VehicleLogState::rowChanged, this, [this] {
        const MainListChange& change = m_log->changedRows();
        // Only the changed and removed rows are applied; the rest, the selection and the order
        // stay.
        updateRows(change.rows, change.removed);
    });
}

void MainListModel::setRows(std::vector<TTankovani> rows, MainListMode mode)
{
    beginResetModel();
    m_rows = std::move(rows);
    // A new load has no known order, so the remembered sort is forgotten and the next sort()
    // checks the whole list.
    m_sortedBy.reset();
    m_changedSinceSort.clear();
    m_mode = mode;
    endResetModel();
}

void MainListModel::clear()
{
    setRows({}, m_mode);
}

void MainListModel::updateRows(const std::vector<TTankovani>& rows, const QList<int>& removed)
{
    // A linear search by refuelling id that returns rowCount() when the id is absent; both loops
    // below treat that value as "not shown".
    const auto rowOf = [this](int id) {
        return int(
            std::find_if(m_rows.begin(), m_rows.end(), [id](const TTankovani& t) { return t.Id == id; }) -
            m_rows.begin());
    };
    for (int id : removed) {
        const int at = rowOf(id);
        // An id the list does not show is ignored.
        if (at == rowCount())
            continue;
        beginRemoveRows({}, at, at);
        m_rows.erase(m_rows.begin() + at);
        endRemoveRows();
        // A removal shifts the rows after it, so recorded indexes no longer point at their rows.
        // Forgetting the sort makes the next sort() check the whole list instead.
        m_sortedBy.reset();
    }
    for (const TTankovani& row : rows) {
        const int at = rowOf(row.Id);
        // A known id is replaced in place and its index recorded, so sort() later checks only
        // around it.
        if (at < rowCount()) {
            m_rows[size_t(at)] = row;
            m_changedSinceSort.push_back(size_t(at));
            emit dataChanged(index(at, 0), index(at, ColumnCount - 1));
        } else {
            // Here at equals rowCount(), so the insert range names exactly the appended last row.
            beginInsertRows({}, at, at);
            m_rows.push_back(row);
            m_changedSinceSort.push_back(m_rows.size() - 1);
            endInsertRows();
        }
    }
}

void MainListModel::setCaptions(const QStringList& captions)
{
    m_captions = captions;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void MainListModel::setPriceDecimals(int decimals)
{
    if (decimals == m_priceDecimals)
        return;
    m_priceDecimals = decimals;
    // Only the price-per-volume text depends on the decimals, so only that column is refreshed. An
    // empty model has no valid index range to name.
    if (!m_rows.empty())
        emit dataChanged(index(0, PricePerVolume), index(rowCount() - 1, PricePerVolume));
}

int MainListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MainListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString MainListModel::cellText(const TTankovani& row, int column) const
{
    switch (column) {
    case Odometer:
        return FormatNumber(row.Tachometr, 0);
    case Date:
        return DateFormat::FormatShortDate(row.Datum);
    case Volume:
        return FormatGeneral(ShownVolume(row.CerpanoL));
    case PricePerVolume:
        return FormatPricePerVolume(row.CenaZaL, m_priceDecimals);
    case Price:
        return FormatNumber(row.Cena, 2);
    case Consumption:
        return row.PrumernaSpotreba;
    case Distance:
        return row.Vzdalenost;
    case Note: {
        // One line per row: a note's line breaks show as blanks.
        QString note = row.Poznamka;
        // \r\n is replaced first so a Windows line break becomes one blank, not two.
        note.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return note;
    }
    case Driver:
        return row.Ridic;
    default:
        return QString();
    }
}

QVariant MainListModel::data(const QModelIndex& index, int role) const
{
    // Indexes beyond the rows, e.g. stale ones after a removal, yield no data.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TTankovani& row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return cellText(row, index.column());
    case Qt::BackgroundRole:
        // A checked row's tint wins over the over-limit tint.
        if (row.Ikona == MarkChecked)
            return kCheckedBackground;
        if (row.Ikona == MarkOverLimit)
            return kOverLimitBackground;
        return {};
    case Qt::ForegroundRole:
        return row.PredVymenouTacho ? QVariant(kBeforeReplacement) : QVariant();
    case Qt::FontRole: {
        // Only the weight is set, so the list's own font and size stay.
        const bool bold = row.Ikona == MarkChecked &&
                          ((m_mode == MainListMode::SuspiciousCheck && index.column() == Consumption) ||
                           (m_mode == MainListMode::TankVolumeCheck && index.column() == Volume));
        // Bold marks only a checked row's tested cell: consumption in a suspicious-refuellings
        // check, volume in a tank-volume check. Normal mode makes no cell bold.
        if (!bold)
            return {};
        QFont font;
        font.setBold(true);
        return font;
    }
    default:
        return {};
    }
}

QVariant MainListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Sections without a caption from setCaptions, e.g. before it is first called, fall back to
    // the base class's header.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_captions.size())
        return m_captions.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void MainListModel::sort(int column, Qt::SortOrder order)
{
    // Out-of-range columns, including -1 for no sort, leave the rows untouched.
    if (column < 0 || column >= ColumnCount)
        return;
    QCollator collator;
    // Case-insensitive collation in the default locale serves the two text columns.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto compare = [&](const TTankovani& a, const TTankovani& b) {
        switch (column) {
        case Odometer:
            return compareValues(a.Tachometr, b.Tachometr);
        case Date:
            return compareValues(a.Datum, b.Datum);
        case Volume:
            return compareValues(a.CerpanoL, b.CerpanoL);
        case PricePerVolume:
            return compareValues(a.CenaZaL, b.CenaZaL);
        case Price:
            return compareValues(a.Cena, b.Cena);
        case Consumption:
            return compareValues(a.PrumernaSpotrebaNo, b.PrumernaSpotrebaNo);
        case Distance:
            return compareValues(a.VzdalenostNo, b.VzdalenostNo);
        case Note:
            return collator.compare(a.Poznamka, b.Poznamka);
        default:
            // Driver is the only column that falls through to here.
            return collator.compare(a.Ridic, b.Ridic);
        }
    };

    const auto before = [&](const TTankovani& a, const TTankovani& b) {
        const int c = compare(a, b);
        // Descending just flips the sign test, so equal rows are never before each other in either
        // direction and the stable sort keeps their order.
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    };
    // Rows already in that order stay as they are (a stable sort would not move one): a load
    // comes in date order, and the stored sort is applied after each load and each change.
    const auto inOrderAround = [&](size_t i) {
        // A changed row is in order when neither neighbour sits on its wrong side. E.g. odometers
        // 1, 5, 3 ascending with index 2 changed: 3 is before 5, so a sort is needed. An index
        // past the end counts as in order.
        return i >= m_rows.size() || ((i == 0 || !before(m_rows[i], m_rows[i - 1])) &&
                                      (i + 1 == m_rows.size() || !before(m_rows[i + 1], m_rows[i])));
    };
    // With the same column and order as last time, only the changed rows' neighbours are compared;
    // otherwise the whole list is checked once.
    const bool inOrder =
        m_sortedBy == std::pair{column, order}
            ? std::all_of(m_changedSinceSort.begin(), m_changedSinceSort.end(), inOrderAround)
            : std::is_sorted(m_rows.begin(), m_rows.end(), before);
    m_sortedBy = std::pair{column, order};
    // After this call the whole list is in the remembered order, so no row counts as changed.
    m_changedSinceSort.clear();
    if (inOrder)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Sorting row numbers rather than rows yields the old-to-new map that the persistent indexes
    // need.
    std::vector<int> order_(m_rows.size());
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(),
                     [&](int a, int b) { return before(m_rows[size_t(a)], m_rows[size_t(b)]); });
    std::vector<TTankovani> sorted;
    sorted.reserve(m_rows.size());
    std::vector<int> newRowOf(m_rows.size());
    for (size_t i = 0; i < order_.size(); ++i) {
        sorted.push_back(std::move(m_rows[size_t(order_[i])]));
        // E.g. order_ {2, 0, 1} puts old row 2 first, so newRowOf becomes {1, 2, 0}.
        newRowOf[size_t(order_[i])] = int(i);
    }
    m_rows = std::move(sorted);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from)
        to.append(index(newRowOf[size_t(old.row())], old.column()));
    // The selection and the current row are persistent indexes, so they follow their rows to the
    // new places.
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace Refuelling
