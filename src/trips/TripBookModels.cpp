/*
 * Builds the trip book's two Qt item models, a flat list and a three-level year/month/trip tree,
 * and shares their sorting and cell-role helpers. The list holds its rows in a QList and reorders
 * them in place on sort, moving persistent indexes through a table of new places. The tree holds
 * heap nodes whose addresses ride in each index's internal pointer, so an index stays tied to its
 * node while the trips within a month are sorted. The tree is filled either level by level
 * (setYears, then setChildren and dropChildren as rows expand and collapse, tracked by each node's
 * read flag) or at once by fillWhole. Both models remember the last sort column and order, so rows
 * loaded later arrive already sorted. PageRows walks either model depth first to hand back its
 * rows.
 */
#include "trips/TripBookModels.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include <QBrush>
#include <QColor>
#include <QFont>

#include "core/Ini.h"
#include "core/MonthCaption.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/SortableList.h"
#include "gui/StoredColor.h"

namespace Trips
{

namespace
{

// Three-way result built from operator< alone: (3, 7) gives -1, (7, 3) gives 1 and equal values
// give 0.
int compareValues(qint64 a, qint64 b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareTimes(const TripTime& a, const TripTime& b)
{
    // Times are ordered only by their key(), so two times with the same key compare as equal.
    return compareValues(a.key(), b.key());
}

// The places of the rows in the column's order; stable both ways, so rows that compare as equal
// keep their order.
std::vector<int> sortedPlaces(const QList<TJizda>& rows, int column, Qt::SortOrder order, RecordKind kind)
{
    // Starts as the identity 0..n-1; after sorting, entry i is the old place of the row that
    // belongs at place i.
    std::vector<int> places(size_t(rows.size()));
    std::iota(places.begin(), places.end(), 0);
    const bool reversed = order == Qt::DescendingOrder;
    // A time column compares each row's key made once.
    const bool timeColumn = column == ColDepDate || (column == ColArrDate && kind == RecordKind::Trip);
    // ColArrDate counts as a time column only for trips, because for documents that column holds
    // Doklad and goes through CompareRows instead. Each key is made once per row here rather than
    // twice in every comparison.
    if (timeColumn) {
        std::vector<qint64> keys(places.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            const TripTime& t = column == ColDepDate ? rows[qsizetype(i)].Odjezd : rows[qsizetype(i)].Prijezd;
            keys[i] = t.key();
        }
        // Descending swaps the operands instead of negating the test, so stable_sort still gets a
        // strict ordering and equal keys keep their order. With keys {5, 2, 5} descending, places
        // become {0, 2, 1}.
        std::stable_sort(places.begin(), places.end(), [&](int a, int b) {
            return reversed ? keys[size_t(b)] < keys[size_t(a)] : keys[size_t(a)] < keys[size_t(b)];
        });
        return places;
    }
    // The other columns compare through CompareRows, with the same operand swap for descending.
    std::stable_sort(places.begin(), places.end(), [&](int a, int b) {
        return reversed ? CompareRows(rows[b], rows[a], column, kind) < 0
                        : CompareRows(rows[a], rows[b], column, kind) < 0;
    });
    return places;
}

// Gives the roles that list rows and tree trip rows share. The display text comes from CellText.
// Right alignment applies to the columns from ColOdoStart on, and to column 1 for documents, where
// it holds a number. Any other role is empty.
QVariant tripRowRole(const TJizda& row, int column, int role, RecordKind kind)
{
    if (role == Qt::DisplayRole)
        return CellText(row, column, kind);
    if (role == Qt::TextAlignmentRole &&
        (column >= ColOdoStart || (column == 1 && kind == RecordKind::Document)))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// Works on either model through its own index and rowAt, which the base class lacks. It recurses
// only into rows that are not trips, and only children already in the model are visited, because
// an unread tree node has a rowCount of 0.
template <class Model> void collectRows(const Model& model, const QModelIndex& parent, QList<TJizda>& rows)
{
    const int count = model.rowCount(parent);
    for (int r = 0; r < count; ++r) {
        const QModelIndex index = model.index(r, 0, parent);
        const TJizda* row = model.rowAt(index);
        // rowAt gives null for an index it does not accept; such a row is skipped together with
        // anything below it.
        if (row == nullptr)
            continue;
        rows.append(*row);
        if (!row->isTrip())
            collectRows(model, index, rows);
    }
}

} // namespace

// Rows that are not trips compare as equal to any row, so a stable sort leaves them where they
// are. A column outside 0..ColumnCount-1 also compares as equal.
int CompareRows(const TJizda& a, const TJizda& b, int column, RecordKind kind)
{
    if (!a.isTrip() || !b.isTrip())
        return 0;
    // For documents the second column holds Doklad, which is compared as a number before the
    // switch would treat it as a time.
    if (kind == RecordKind::Document && column == ColArrDate)
        return compareValues(a.Doklad, b.Doklad);
    switch (column) {
    case ColDepDate:
        return compareTimes(a.Odjezd, b.Odjezd);
    case ColArrDate:
        return compareTimes(a.Prijezd, b.Prijezd);
    case ColOdoStart:
        return compareValues(a.TachoStart, b.TachoStart);
    case ColOdoEnd:
        return compareValues(a.TachoCil, b.TachoCil);
    case ColDistance:
        return compareValues(a.distance(), b.distance());
    default:
        return column >= 0 && column < ColumnCount
                   ? CompareLocaleText(ColumnTextOf(a, column), ColumnTextOf(b, column))
                   : 0;
    }
}

QList<TJizda> PageRows(const QAbstractItemModel& model)
{
    QList<TJizda> rows;
    // qobject_cast picks the concrete model; any other model yields an empty list.
    if (const auto* tree = qobject_cast<const TripBookTreeModel*>(&model))
        collectRows(*tree, {}, rows);
    else if (const auto* list = qobject_cast<const TripBookListModel*>(&model))
        collectRows(*list, {}, rows);
    return rows;
}

// The list.

TripBookListModel::TripBookListModel(QObject* parent) : QAbstractItemModel(parent) {}

void TripBookListModel::setRows(QList<TJizda> rows)
{
    // A reset rather than row inserts, since every row may change. The sort runs inside the reset
    // bracket, so views only ever see the sorted rows.
    beginResetModel();
    m_rows = std::move(rows);
    if (m_sortColumn >= 0)
        applySort();
    endResetModel();
}

// Inverts places into newPlace[old] = new, which sort() needs to move persistent indexes. With
// places {2, 0, 1}, newPlace is {1, 2, 0}. The rows are moved out of m_rows, which is why m_rows
// is replaced right after the loop.
std::vector<int> TripBookListModel::applySort()
{
    const std::vector<int> places = sortedPlaces(m_rows, m_sortColumn, m_order, m_kind);
    std::vector<int> newPlace(places.size());
    QList<TJizda> sorted;
    sorted.reserve(m_rows.size());
    for (size_t i = 0; i < places.size(); ++i) {
        newPlace[size_t(places[i])] = int(i);
        sorted.append(std::move(m_rows[places[i]]));
    }
    m_rows = std::move(sorted);
    return newPlace;
}

const TJizda* TripBookListModel::rowAt(const QModelIndex& index) const
{
    // A valid index always has a row of 0 or more, so only the upper bound is checked. Indexes of
    // other models are rejected.
    if (!index.isValid() || index.model() != this || index.row() >= m_rows.size())
        return nullptr;
    return &m_rows.at(index.row());
}

QModelIndex TripBookListModel::index(int row, int column, const QModelIndex& parent) const
{
    // Flat: only the invisible root has children, so any valid parent yields an invalid index.
    if (parent.isValid() || row < 0 || row >= m_rows.size() || column < 0 || column >= ColumnCount)
        return {};
    return createIndex(row, column);
}

QModelIndex TripBookListModel::parent(const QModelIndex&) const
{
    return {};
}

int TripBookListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TripBookListModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

QVariant TripBookListModel::data(const QModelIndex& index, int role) const
{
    const TJizda* row = rowAt(index);
    if (!row)
        return {};
    // The background depends on the index alone and is answered before any row-specific role.
    if (role == Qt::BackgroundRole)
        return ShadedRowBackground(index);
    return tripRowRole(*row, index.column(), role, m_kind);
}

QVariant TripBookListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return ColumnCaption(section, m_kind);
    if (role == Qt::InitialSortOrderRole) // another column sorts ascending first
        return int(Qt::AscendingOrder);
    return {};
}

void TripBookListModel::sort(int column, Qt::SortOrder order)
{
    // No column (the header's indicator removed): unsorted from the next load on, so the header
    // and the rows cannot disagree.
    if (column < 0)
        m_sortColumn = -1;
    // A column at or past ColumnCount changes nothing. A negative one only clears the remembered
    // column and leaves the rows and the order as they are, with no layout signals.
    if (column < 0 || column >= ColumnCount)
        return;
    m_sortColumn = column;
    m_order = order;
    // A layout change rather than a reset keeps the selection and the current index. The hint
    // tells views that only the vertical order moves.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The persistent indexes (focus, selection) follow their rows.
    const QModelIndexList before = persistentIndexList();
    const std::vector<int> newPlace = applySort();
    QModelIndexList after;
    for (const QModelIndex& index : before)
        after.append(index.isValid() ? createIndex(newPlace[size_t(index.row())], index.column()) : index);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// The tree.

struct TripBookTreeModel::Node {
    TJizda row;
    // Null only for the root.
    Node* parent = nullptr;
    // Each node owns its children through unique_ptr, so sorting moves only the pointers. Node
    // addresses stay fixed, and the internal pointers in model indexes depend on that.
    std::vector<std::unique_ptr<Node>> children;
    bool read = false; // the children are there (or there are none)

    // A linear search of the parent's children, run for every parent() call and after each sort.
    // The root, and a node not found among its parent's children, give 0.
    int place() const
    {
        if (!parent)
            return 0;
        for (size_t i = 0; i < parent->children.size(); ++i)
            if (parent->children[i].get() == this)
                return int(i);
        return 0;
    }
    // Trips are marked read because they never get children; years and months start unread. The
    // returned pointer is owned by this node's children.
    Node* add(TJizda r)
    {
        // Default-initialised: a tree built whole makes one node per record.
        std::unique_ptr<Node> node(new Node);
        node->read = r.isTrip();
        node->row = std::move(r);
        node->parent = this;
        children.push_back(std::move(node));
        return children.back().get();
    }
};

TripBookTreeModel::TripBookTreeModel(QObject* parent)
    : QAbstractItemModel(parent), m_root(std::make_unique<Node>())
{
    // The root counts as read, so an empty model reports no children instead of a pending
    // expansion.
    m_root->read = true;
}

TripBookTreeModel::~TripBookTreeModel() = default;

TripBookTreeModel::Node* TripBookTreeModel::nodeOf(const QModelIndex& index) const
{
    // An invalid index stands for the root. A valid one carries its node, which index() and
    // parent() store in the internal pointer.
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : m_root.get();
}

void TripBookTreeModel::clear()
{
    beginResetModel();
    m_root->children.clear();
    endResetModel();
}

// Each year goes in through add, which leaves it unread, so every year shows an expand button
// until setChildren fills it.
void TripBookTreeModel::setYears(const QList<TJizda>& years)
{
    beginResetModel();
    m_root->children.clear();
    m_root->children.reserve(size_t(years.size()));
    for (const TJizda& year : years)
        m_root->add(year);
    endResetModel();
}

void TripBookTreeModel::setChildren(const QModelIndex& parent, const QList<TJizda>& rows)
{
    Node* node = nodeOf(parent);
    // Only a valid year or month row accepts children; the root and trips are ignored.
    if (!parent.isValid() || node->row.isTrip())
        return;
    // The old children are removed first, so the view sees a removal followed by an insertion,
    // never a replacement.
    dropChildren(parent);
    if (!rows.isEmpty()) {
        beginInsertRows(parent, 0, int(rows.size()) - 1);
        node->children.reserve(size_t(rows.size()));
        for (const TJizda& r : rows)
            node->add(r);
        // Trips in a month are sorted before endInsertRows, so the view never sees them unsorted.
        // A year's months keep the order they were given in.
        if (node->row.kind == TJizda::Kind::Month)
            sortChildren(node);
        node->read = true;
        endInsertRows();
    }
    // Also set when rows is empty, so an emptied year or month reports no children and shows no
    // expand button.
    node->read = true;
}

void TripBookTreeModel::dropChildren(const QModelIndex& parent)
{
    Node* node = nodeOf(parent);
    if (!parent.isValid() || node->row.isTrip())
        return;
    if (!node->children.empty()) {
        beginRemoveRows(parent, 0, int(node->children.size()) - 1);
        node->children.clear();
        node->read = false;
        endRemoveRows();
    }
    // Set even when there were no children, so hasChildren offers the expand button again and the
    // next expansion reads them anew.
    node->read = false;
}

void TripBookTreeModel::fillWhole(QList<TJizda> trips)
{
    beginResetModel();
    m_root->children.clear();
    Node* year = nullptr;
    Node* month = nullptr;
    for (TJizda& trip : trips) {
        const QDate date = trip.Odjezd.date();
        // Consecutive trips in the same year of their Odjezd date share a year node; a new year
        // starts a fresh month. Trips dated January 2023, January 2023, March 2023 and January
        // 2024 give 2023 with three items (January 2, March 1) and 2024 with January 1. A year
        // that comes back after another year gets a second node.
        if (!year || year->row.Rok != date.year()) {
            TJizda y;
            y.kind = TJizda::Kind::Year;
            y.Rok = date.year();
            year = m_root->add(y);
            // Marked read because the trips fill this node completely here; nothing is left to
            // read on expansion.
            year->read = true;
            month = nullptr;
        }
        if (!month || month->row.Mesic != date.month()) {
            TJizda m;
            m.kind = TJizda::Kind::Month;
            m.Rok = date.year();
            m.Mesic = date.month();
            month = year->add(m);
            month->read = true;
        }
        month->add(std::move(trip));
        // The counts shown in the count column grow by one per trip, on both the month and its
        // year.
        ++month->row.Polozek;
        ++year->row.Polozek;
    }
    // Trips were moved in input order, so they are sorted per month only if the view is sorted.
    if (m_sortColumn >= 0)
        for (auto& y : m_root->children)
            for (auto& m : y->children)
                sortChildren(m.get());
    endResetModel();
}

const TJizda* TripBookTreeModel::rowAt(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    // Any valid index of this model has a node, so the result is null only for foreign or invalid
    // indexes.
    return &nodeOf(index)->row;
}

bool TripBookTreeModel::childrenRead(const QModelIndex& index) const
{
    // An invalid index asks the root, which is always read.
    return nodeOf(index)->read;
}

QModelIndex TripBookTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    if (row < 0 || row >= int(node->children.size()) || column < 0 || column >= ColumnCount)
        return {};
    // The child node goes into the index itself, so nodeOf recovers it without a search.
    return createIndex(row, column, node->children[size_t(row)].get());
}

QModelIndex TripBookTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    Node* parent = nodeOf(child)->parent;
    // Years sit directly under the root and report an invalid parent, as Qt expects for top-level
    // rows.
    if (!parent || parent == m_root.get())
        return {};
    return createIndex(parent->place(), 0, parent);
}

int TripBookTreeModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children, as Qt's tree views expect.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(nodeOf(parent)->children.size());
}

int TripBookTreeModel::columnCount(const QModelIndex&) const
{
    return ColumnCount;
}

bool TripBookTreeModel::hasChildren(const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    // A trip never has children, and neither does a cell outside column 0.
    if (parent.isValid() && (parent.column() != 0 || node->row.isTrip()))
        return false;
    // A year or month not read yet shows its expand button.
    return !node->read || !node->children.empty();
}

QVariant TripBookTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const TJizda& row = nodeOf(index)->row;
    const int column = index.column();
    // Answered before splitting by row kind, so trips, months and years are shaded the same way.
    if (role == Qt::BackgroundRole)
        return ShadedRowBackground(index);
    if (row.isTrip()) {
        // The vehicle cell of a trip gets a fixed colour; every other role matches the list model.
        if (role == Qt::ForegroundRole && column == ColVehicle)
            return QBrush(QColor(0x80, 0, 0));
        return tripRowRole(row, column, role, m_kind);
    }
    const bool year = row.kind == TJizda::Kind::Year;
    switch (role) {
    case Qt::DisplayRole:
        // A year row shows its number and a month row its caption in column 0. Column 1 shows the
        // item count, and the other columns are empty.
        if (column == 0)
            return year ? QString::number(row.Rok) : MonthCaption(row.Mesic);
        return column == 1 ? CountText(row.Polozek) : QString();
    case Qt::FontRole:
        if (column == 0) {
            QFont font;
            // Bold is read from the settings on each call, so a changed setting shows the next
            // time the view asks, without a reset.
            font.setBold(year ? Settings::KnihaJizdRokTucne.read() : Settings::KnihaJizdMesicTucne.read());
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        if (column == 0)
            return QBrush(ColorFromStored(year ? Settings::KnihaJizdBarvaRoku.read()
                                               : Settings::KnihaJizdBarvaMesice.read()));
        if (column == 1 && !year)
            return QBrush(QColor(0x80, 0x80, 0x80));
        return {};
    default:
        return {};
    }
}

QVariant TripBookTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return ColumnCaption(section, m_kind);
    if (role == Qt::InitialSortOrderRole)
        return int(Qt::AscendingOrder);
    return {};
}

// Sorts only the direct children of the given node, the trips of a month. It does nothing while no
// column is chosen, and it reorders only the owning pointers.
void TripBookTreeModel::sortChildren(Node* month)
{
    if (m_sortColumn < 0)
        return;
    const int column = m_sortColumn;
    const bool reversed = m_order == Qt::DescendingOrder;
    const RecordKind kind = m_kind;
    std::stable_sort(month->children.begin(), month->children.end(),
                     [column, reversed, kind](const auto& a, const auto& b) {
                         return reversed ? CompareRows(b->row, a->row, column, kind) < 0
                                         : CompareRows(a->row, b->row, column, kind) < 0;
                     });
}

void TripBookTreeModel::sort(int column, Qt::SortOrder order)
{
    // Unlike the list, a negative column is ignored entirely and the last sort stays in force.
    if (column < 0 || column >= ColumnCount)
        return;
    m_sortColumn = column;
    m_order = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Nodes keep their identity while moving, so each persistent index is found again by its node.
    const QModelIndexList before = persistentIndexList();
    // Only months present in the tree are sorted. Months read later are sorted by setChildren, and
    // fillWhole sorts the months it builds.
    for (auto& year : m_root->children)
        for (auto& month : year->children)
            sortChildren(month.get());
    QModelIndexList after;
    for (const QModelIndex& index : before) {
        Node* node = nodeOf(index);
        // place() finds each node's row again after the move; the column is kept.
        after.append(index.isValid() ? createIndex(node->place(), index.column(), node) : index);
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace Trips
