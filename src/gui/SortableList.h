#pragma once

#include <functional>

#include <QDate>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QTreeWidgetItem>
#include <QVariant>

#include "gui/ColumnLayout.h"

class Ini;
class QAbstractItemView;
class QHeaderView;
class QTreeWidget;

// How the cells of one column compare when the list is sorted by it.
enum class SortKind {
    Text,       // only a–z and A–Z fold together; every other character by its code
    Number,     // the number kept in the cell's sort value (whole numbers exactly, decimals as
                // doubles), else read from the text with the locale
    Date,       // the QDate kept in the cell's sort value; an empty date comes first
    LocaleText, // the user's language's order without regard to case (CompareLocaleText)
};

// The comparisons of two cells, negative, zero or positive; usable by any list or model.
int CompareFoldedText(const QString& a, const QString& b);
int CompareCells(SortKind kind, const QString& textA, const QVariant& valueA, const QString& textB,
                 const QVariant& valueB);

// The fill of a row of a model's list or tree: BarvaRadku for a row whose place among its
// siblings is odd (second, fourth, ...) while [obecne] BarevneRadky is on, so the shading starts
// again under each parent; nothing otherwise. For a model's Qt::BackgroundRole.
QVariant ShadedRowBackground(const QModelIndex& index);

// The sort arrow in the header of the sorted column: pictures by image number, or the header's
// own indicator.
struct SortArrows {
    int ascending;
    int descending;
    bool headerIndicator() const { return ascending < 0; }
};
inline constexpr SortArrows kOfficeSortArrows{83, 82};
inline constexpr SortArrows kLedgerSortArrows{4, 5};
inline constexpr SortArrows kHeaderIndicatorArrows{-1, -1};

// The one way the program's lists are sorted by header clicks: a click on a header sorts by that
// column ascending, a click on the sorted column reverses it; the sorted column's header shows
// the arrow, the others none. Until the first click (and after reset) the rows keep the order
// they were added in. The sort is stable.
//
// The rows are ordered by the view's kind: the rows of a tree widget by the list's column kinds
// (SortableListItem rows; each row can carry its record's hidden id, and each cell a value to
// sort by, a date or a number, beside its text); a model's rows by the model's sort(); or by
// the sorter a window sets for rows it keeps itself. When the layout keys name a sort section,
// the sort is stored there at each click and read back by applyStoredSort().
class SortableList : public QObject
{
    Q_OBJECT

public:
    static constexpr int IdRole = Qt::UserRole + 1;        // the record id, in column 0
    static constexpr int SortValueRole = Qt::UserRole + 2; // a cell's date or number

    // Layout keys with an empty section: widths are kept only in memory.
    // A tree view's header or a table view's horizontal one.
    SortableList(QAbstractItemView* view, SortArrows arrows, ColumnLayoutKeys keys = {});

    ColumnLayout& layout() { return m_layout; }

    // Columns not named compare as text.
    void setColumnKinds(const QList<SortKind>& kinds);
    SortKind columnKind(int column) const { return m_kinds.value(column, SortKind::Text); }

    // Rows the window keeps itself are ordered by this (the column, reversed), not by the view.
    using Sorter = std::function<void(int column, bool reversed)>;
    void setSorter(Sorter sorter) { m_sorter = std::move(sorter); }
    // Whether a click on an empty list still chooses the sort (a list whose sort outlives its rows,
    // such as a stored one); by default it does nothing.
    void setSortsEmptyList(bool sorts) { m_sortsEmpty = sorts; }

    // A new row at the end with these texts and the record id (none when the id is null).
    QTreeWidgetItem* addRow(const QStringList& texts, const QVariant& id = {});
    // A row made but not yet in the list, and rows added together: a long list fills several times
    // faster when its rows come complete and at once.
    QTreeWidgetItem* makeRow(const QStringList& texts, const QVariant& id = {});
    void addRows(const QList<QTreeWidgetItem*>& rows);
    static QVariant rowId(const QTreeWidgetItem* row) { return row->data(0, IdRole); }
    static void setSortValue(QTreeWidgetItem* row, int column, const QVariant& value)
    {
        row->setData(column, SortValueRole, value);
    }

    // What a click on the header of the column does; nothing while the list is empty (unless
    // setSortsEmptyList). With a sort section the sort is stored.
    void clickHeader(int column);
    // Forgets the sorted column and removes the arrows; the rows stay as they are and the next
    // click sorts ascending.
    void resetSort();
    // The sort a first click on the column turns, while the rows keep their order and no arrow
    // shows (a list shown in its stored order that counts as sorted by its first column).
    void presetSort(int column, bool reversed);
    // The sort the rows are in already (a model that keeps its sort over reloads), shown; a column
    // below 0 shows none. The next click turns it.
    void showSort(int column, bool reversed);
    // Makes the column the sorted one, in that direction, as if clicked; the rows are sorted when
    // there are any, else by the next sort().
    void setSort(int column, bool reversed);
    // Sorts the rows again as the current sort says (after a reload that keeps the sort).
    void sort();
    // The same without touching the header: arrows that show stay, none appears.
    void sortKeepingArrows();
    // Removes the arrows from the header and keeps the sort (a header made afresh, whose arrows
    // show again at the next header click or sort()).
    void hideArrows();
    // The sort as the sort section stores it: sorted so, or unsorted without arrows.
    void applyStoredSort(const Ini& ini);

    int sortColumn() const { return m_column; } // -1: not sorted
    bool sortReversed() const { return m_reversed; }
    Qt::SortOrder sortOrder() const { return m_reversed ? Qt::DescendingOrder : Qt::AscendingOrder; }
    // The arrow image number shown in the column's header, -1 for none (and for the header's
    // own indicator).
    int arrowImage(int column) const;

private:
    int rowCount() const;
    int columnCount() const;
    void paintArrows();
    void sortRows();
    void sortTreeWidgetRows();

    QAbstractItemView* m_view;
    QHeaderView* m_header;
    QTreeWidget* m_list; // the tree widget sorted, or null for a view of another model
    SortArrows m_arrows;
    ColumnLayout m_layout;
    QList<SortKind> m_kinds;
    Sorter m_sorter;
    int m_column = -1;
    bool m_reversed = false;
    bool m_sortsEmpty = false;
    bool m_arrowsShown = false;
};

// A row of a SortableList: compares by the list's column kinds.
class SortableListItem : public QTreeWidgetItem
{
public:
    explicit SortableListItem(const SortableList* owner) : QTreeWidgetItem(UserType), m_owner(owner) {}
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    const SortableList* m_owner;
};
