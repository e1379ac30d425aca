#pragma once

#include <memory>
#include <vector>

#include <QAbstractItemModel>
#include <QList>

#include "trips/TripBook.h"
#include "trips/TripColumns.h"

// The trip book's two views as models: a flat list and the lazy year/month tree. Both draw
// their texts (trips/TripColumns.h), colours and shading from the rows as data roles and sort as
// the columns say.
namespace Trips
{

// Trip rows compared by a column: dates and the three numbers by value, texts as the user's
// language orders them without regard to case. Rows that are no trips compare as equal.
int CompareRows(const TJizda& a, const TJizda& b, int column, RecordKind kind = RecordKind::Trip);

// The rows of a list or tree model of a book in the order the model holds them, depth first.
// Only rows already read are walked: the tree is read whole before (BookTree::expandWhole).
QList<TJizda> PageRows(const QAbstractItemModel& model);

class TripBookListModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit TripBookListModel(QObject* parent = nullptr);
    // The kind of record the rows are (trips until told).
    void setRecordKind(RecordKind kind) { m_kind = kind; }

    // Replaces every row, in this order (then sorted again when the view is sorted).
    void setRows(QList<TJizda> rows);
    const QList<TJizda>& rows() const { return m_rows; }
    const TJizda* rowAt(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // A column below 0 keeps the rows as they are.
    void sort(int column, Qt::SortOrder order) override;

private:
    // Sorts the rows as the view is sorted; each row's new place by its old one.
    std::vector<int> applySort();

    QList<TJizda> m_rows;
    RecordKind m_kind = RecordKind::Trip;
    int m_sortColumn = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};

// Years, their months and the months' trips. Read lazily: the window gives a year's months or a
// month's trips when the row is expanded and drops them when it collapses; or the whole tree at
// once from the trips in tree order (a filter or a search result).
class TripBookTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit TripBookTreeModel(QObject* parent = nullptr);
    // The kind of record the rows are (trips until told).
    void setRecordKind(RecordKind kind) { m_kind = kind; }
    ~TripBookTreeModel() override;

    void clear();
    // The year rows, with their children still to be read.
    void setYears(const QList<TJizda>& years);
    // Replaces the children of a year or month row (trips are sorted as the view is).
    void setChildren(const QModelIndex& parent, const QList<TJizda>& rows);
    // Drops them, to be read again at the next expansion.
    void dropChildren(const QModelIndex& parent);
    // The whole tree from trips in tree order: years and months as they come, with their counts.
    void fillWhole(QList<TJizda> trips);

    const TJizda* rowAt(const QModelIndex& index) const;
    bool childrenRead(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Orders the trips within each month; years and months keep their order.
    void sort(int column, Qt::SortOrder order) override;

private:
    struct Node;
    Node* nodeOf(const QModelIndex& index) const;
    void sortChildren(Node* month);

    std::unique_ptr<Node> m_root;
    RecordKind m_kind = RecordKind::Trip;
    int m_sortColumn = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};

} // namespace Trips
