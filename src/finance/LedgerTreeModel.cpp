/*
 * Serves a ledger's category tree to a Qt view. There is one top-level node per category, and its
 * rows stay unread until setChildren supplies them. An index's internal id encodes its place: 0
 * for a category, and the parent category's row plus 1 for an entry; index, parent, category and
 * entry all rely on this. setCategories resets the whole tree, and setChildren and dropChildren
 * insert or remove one category's rows with matching signals. sortChildren reorders every loaded
 * category and carries the view's persistent indexes along.
 */
#include "finance/LedgerTreeModel.h"

#include <QFont>
#include <QHash>

#include "core/DateFormat.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/StoredColor.h"

namespace Finance
{

namespace
{

constexpr qint32 kZeroSumColor = 0x808080;
constexpr qint32 kAmountColor = 0x000080;

} // namespace

TreeLook ReadTreeLook()
{
    TreeLook look;
    look.currency = Settings::CurrencySymbol(settings());
    look.categoryBold = Settings::KnihaJizdRokTucne.read();
    look.categoryColor = ColorFromStored(Settings::KnihaJizdBarvaRoku.read());
    // Without this setting seriesColor stays empty, and entryData leaves series rows uncoloured.
    if (Settings::OdlisitOpakovaneVydaje.read())
        look.seriesColor = ColorFromStored(Settings::OpakVydajeBarva.read());
    return look;
}

void LedgerTreeModel::setCaptions(const QStringList& captions)
{
    m_captions = captions;
    // Only the header is refreshed; a caption missing from the list shows as empty through
    // headerData's value().
    emit headerDataChanged(Qt::Horizontal, 0, TreeColumnCount - 1);
}

void LedgerTreeModel::setCategories(const QList<TreeCategory>& categories, const TreeLook& look)
{
    // A reset drops every category's rows and loaded flag; the current sort stays in place for
    // later setChildren calls.
    beginResetModel();
    m_look = look;
    m_nodes.clear();
    for (const TreeCategory& c : categories)
        m_nodes.append({c, false, {}});
    endResetModel();
}

void LedgerTreeModel::setChildren(const QModelIndex& category, QList<LedgerRow> rows)
{
    if (!this->category(category))
        return;
    // The old rows go first, with their own removal signals, so a second load replaces the rows
    // rather than appending to them.
    dropChildren(category);
    Node& node = m_nodes[category.row()];
    SortTreeRows(rows, m_sortColumn, m_sortReverse);
    // Qt's insert range needs first ≤ last, so an empty list sends no signals, yet the category
    // still counts as loaded.
    if (!rows.isEmpty())
        beginInsertRows(category, 0, int(rows.size()) - 1);
    node.rows = std::move(rows);
    node.loaded = true;
    if (!node.rows.isEmpty())
        endInsertRows();
}

void LedgerTreeModel::dropChildren(const QModelIndex& category)
{
    if (!this->category(category))
        return;
    Node& node = m_nodes[category.row()];
    if (!node.rows.isEmpty()) {
        beginRemoveRows(category, 0, int(node.rows.size()) - 1);
        node.rows.clear();
        endRemoveRows();
    }
    // Unloaded, so childrenLoaded reports false until setChildren runs again.
    node.loaded = false;
}

bool LedgerTreeModel::childrenLoaded(const QModelIndex& category) const
{
    return this->category(category) && m_nodes.at(category.row()).loaded;
}

void LedgerTreeModel::sortChildren(int column, bool reverse)
{
    m_sortColumn = column;
    m_sortReverse = reverse;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Indexes kept by the view follow their rows, known by their ids (unique within a ledger).
    const QModelIndexList persistent = persistentIndexList();
    QList<int> persistentIds;
    for (const QModelIndex& old : persistent) {
        const LedgerRow* row = entry(old);
        // Category indexes map to 0 and keep their place; entry ids are taken to be non-zero.
        persistentIds << (row ? row->id : 0);
    }
    // For each category, every row's id is mapped to its new row after the sort.
    QList<QHash<int, int>> places(m_nodes.size());
    for (int n = 0; n < m_nodes.size(); ++n) {
        Node& node = m_nodes[n];
        SortTreeRows(node.rows, column, reverse);
        for (int r = 0; r < node.rows.size(); ++r)
            places[n].insert(node.rows.at(r).id, r);
    }
    QModelIndexList to;
    for (int i = 0; i < persistent.size(); ++i) {
        const QModelIndex& old = persistent.at(i);
        if (persistentIds.at(i) == 0) {
            to << old;
            continue;
        }
        // internalId minus 1 is the parent category's row. For example, entry id 42 under category
        // row 2 (internal id 3) that moves from row 0 to row 4 becomes createIndex(4, column, 3).
        const int n = int(old.internalId()) - 1;
        to << createIndex(places.at(n).value(persistentIds.at(i)), old.column(), old.internalId());
    }
    changePersistentIndexList(persistent, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

const LedgerTreeModel::Node* LedgerTreeModel::parentNode(const QModelIndex& index) const
{
    // An internal id of 0 marks a category, which has no parent node.
    if (!index.isValid() || index.model() != this || index.internalId() == 0)
        return nullptr;
    const int n = int(index.internalId()) - 1;
    return n < m_nodes.size() ? &m_nodes.at(n) : nullptr;
}

const TreeCategory* LedgerTreeModel::category(const QModelIndex& index) const
{
    // Only a category index of this model whose row is within range passes.
    if (!index.isValid() || index.model() != this || index.internalId() != 0 || index.row() >= m_nodes.size())
        return nullptr;
    return &m_nodes.at(index.row()).category;
}

const LedgerRow* LedgerTreeModel::entry(const QModelIndex& index) const
{
    const Node* node = parentNode(index);
    if (!node || index.row() >= node->rows.size())
        return nullptr;
    return &node->rows.at(index.row());
}

QString CategorySummary(qint64 count, Cents sum, const QString& currency)
{
    // A count of 3, for example, reads "     <  3 <word> / <sum> <currency>  >", with the count in
    // the locale's digits and the word picked through TreeCountWordKey.
    return QStringLiteral("     <  ") + QLocale().toString(count) + QLatin1Char(' ') +
           Preloz("Other", TreeCountWordKey(count)) + QStringLiteral(" / ") + FormatAmount(sum) +
           QLatin1Char(' ') + currency + QStringLiteral("  >");
}

QString LedgerTreeModel::summary(const TreeCategory& category) const
{
    return CategorySummary(category.count, category.sum, m_look.currency);
}

QModelIndex LedgerTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= TreeColumnCount)
        return {};
    if (!parent.isValid())
        return row < m_nodes.size() ? createIndex(row, column, quintptr(0)) : QModelIndex();
    // Rows exist only under a category, and only once loaded, so an unread category has no child
    // indexes.
    if (!category(parent) || row >= m_nodes.at(parent.row()).rows.size())
        return {};
    // Adding 1 to the row leaves 0 free to mark categories.
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex LedgerTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    // An entry's parent is its category, in column 0.
    return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int LedgerTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_nodes.size());
    // Only column 0 of a category has rows; an entry fails category() and gets 0.
    if (parent.column() > 0 || !category(parent))
        return 0;
    return int(m_nodes.at(parent.row()).rows.size());
}

int LedgerTreeModel::columnCount(const QModelIndex&) const
{
    return TreeColumnCount;
}

bool LedgerTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return !m_nodes.isEmpty();
    const TreeCategory* c = category(parent);
    // A category shows its expander before its rows are read.
    return c && parent.column() == 0 && c->expandable();
}

Qt::ItemFlags LedgerTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Entries are flagged ItemNeverHasChildren, so the view need not ask about them.
    if (index.internalId() != 0)
        f |= Qt::ItemNeverHasChildren;
    return f;
}

QVariant LedgerTreeModel::data(const QModelIndex& index, int role) const
{
    if (const TreeCategory* c = category(index))
        return categoryData(*c, index.column(), role);
    if (const LedgerRow* r = entry(index))
        return entryData(*r, index.column(), role);
    return {};
}

QVariant LedgerTreeModel::categoryData(const TreeCategory& category, int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        // The category's name sits in the date column and the summary in the description column;
        // the amount column stays empty.
        if (column == TreeDate)
            return category.name;
        if (column == TreeDescription)
            return summary(category);
        return QString();
    case Qt::FontRole:
        if (column == TreeDate) {
            QFont font;
            font.setBold(m_look.categoryBold);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        if (column == TreeDate && m_look.categoryColor.isValid())
            return m_look.categoryColor;
        // A zero sum greys the summary.
        if (column == TreeDescription && category.sum == 0)
            return ColorFromStored(kZeroSumColor);
        return {};
    default:
        return {};
    }
}

QVariant LedgerTreeModel::entryData(const LedgerRow& row, int column, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        if (column == TreeDate)
            return DateFormat::FormatShortDate(row.date);
        if (column == TreeDescription)
            return row.description;
        // Only the amount column is left here, since index() allows columns 0 to 2 only.
        return FormatAmount(row.amount) + QLatin1Char(' ') + m_look.currency;
    case Qt::ForegroundRole:
        // Series rows are coloured only when ReadTreeLook set a series colour.
        if (column == TreeDescription && row.seriesId > 0 && m_look.seriesColor)
            return *m_look.seriesColor;
        if (column == TreeAmount)
            return ColorFromStored(kAmountColor);
        return {};
    case Qt::TextAlignmentRole:
        if (column == TreeAmount)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant LedgerTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // value() gives an empty caption for a section that has none.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_captions.value(section);
    return QAbstractItemModel::headerData(section, orientation, role);
}

} // namespace Finance
