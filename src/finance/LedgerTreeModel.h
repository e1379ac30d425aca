#pragma once

#include <optional>

#include <QAbstractItemModel>
#include <QColor>
#include <QList>
#include <QStringList>

#include "finance/LedgerTree.h"

namespace Finance
{

// How the tree's cells look; read from the settings at each load of the tree.
struct TreeLook {
    QString currency;
    bool categoryBold = true; // [ostatni] KnihaJizdRokTucne
    QColor categoryColor;     // [ostatni] KnihaJizdBarvaRoku
    // The description of a recurring row while [ostatni] OdlisitOpakovaneVydaje; none otherwise.
    std::optional<QColor> seriesColor;
};
TreeLook ReadTreeLook();

// The summary a category node shows, "<  count word / sum currency  >".
QString CategorySummary(qint64 count, Cents sum, const QString& currency);

// The category tree of a ledger for a QTreeView: the categories at the top level, each with its
// count and sum, and below an expanded one its rows. The rows of a category are handed in when
// it is expanded and dropped when it collapses, so each expansion shows them afresh. The sort
// orders the rows under each category, also those handed in later; the categories keep their
// order.
class LedgerTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    using QAbstractItemModel::QAbstractItemModel;

    void setCaptions(const QStringList& captions);
    // A new tree, every category without its rows.
    void setCategories(const QList<TreeCategory>& categories, const TreeLook& look);
    // The rows of a category, in the current sort.
    void setChildren(const QModelIndex& category, QList<LedgerRow> rows);
    void dropChildren(const QModelIndex& category);
    bool childrenLoaded(const QModelIndex& category) const;

    // Column -1: the order the rows were handed in.
    void sortChildren(int column, bool reverse);

    // What a node holds: a category node, or a row node; null for the other kind.
    const TreeCategory* category(const QModelIndex& index) const;
    const LedgerRow* entry(const QModelIndex& index) const;
    // The summary of a category node, "<  count word / sum currency  >".
    QString summary(const TreeCategory& category) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node {
        TreeCategory category;
        bool loaded = false;
        QList<LedgerRow> rows;
    };
    // A row node's internal id is its category's row + 1; a category node's is 0.
    const Node* parentNode(const QModelIndex& index) const;
    QVariant categoryData(const TreeCategory& category, int column, int role) const;
    QVariant entryData(const LedgerRow& row, int column, int role) const;

    QList<Node> m_nodes;
    QStringList m_captions;
    TreeLook m_look;
    int m_sortColumn = -1;
    bool m_sortReverse = false;
};

} // namespace Finance
