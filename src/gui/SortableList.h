#pragma once

#include <QDate>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QTreeWidgetItem>
#include <QVariant>

#include "gui/ColumnLayout.h"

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

// Texts compared as the user's language orders them (the default locale's collation), without
// regard to case: "čaj" after "Cesta", "apple" beside "Apple".
int CompareLocaleText(const QString& a, const QString& b);
// The fill of a row of a model's list or tree: BarvaRadku for a row whose place among its
// siblings is odd (second, fourth, ...) while [obecne] BarevneRadky is on, so the shading starts
// again under each parent; nothing otherwise. For a model's Qt::BackgroundRole.
QVariant ShadedRowBackground(const QModelIndex& index);

// The pictures of the sort arrow in the header of the sorted column, by image number.
struct SortArrows {
    int ascending;
    int descending;
};
inline constexpr SortArrows kOfficeSortArrows{83, 82};
inline constexpr SortArrows kLedgerSortArrows{4, 5};

// A report list of rows of texts sorted by header clicks: a click on a header sorts by that
// column ascending, a click on the sorted column reverses it; the sorted column's header shows
// the arrow picture, the others none. Until the first click (and after reset) the rows keep the
// order they were added in. The sort is stable. Each row can carry its record's hidden id, and
// each cell a value to sort by (a date, a number) beside its text. Rows must be SortableListItem.
class SortableList : public QObject
{
    Q_OBJECT

public:
    static constexpr int IdRole = Qt::UserRole + 1;        // the record id, in column 0
    static constexpr int SortValueRole = Qt::UserRole + 2; // a cell's date or number

    // Layout keys with an empty section: widths are kept only in memory.
    SortableList(QTreeWidget* list, SortArrows arrows, ColumnLayoutKeys keys = {});

    QTreeWidget* list() const { return m_list; }
    ColumnLayout& layout() { return m_layout; }

    // Columns not named compare as text.
    void setColumnKinds(const QList<SortKind>& kinds);
    SortKind columnKind(int column) const { return m_kinds.value(column, SortKind::Text); }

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

    // What a click on the header of the column does; nothing while the list is empty.
    void clickHeader(int column);
    // Forgets the sorted column and removes the arrows; the rows stay as they are and the next
    // click sorts ascending.
    void resetSort();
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

    int sortColumn() const { return m_column; } // -1: not sorted
    bool sortReversed() const { return m_reversed; }
    // The arrow image number shown in the column's header, -1 for none.
    int arrowImage(int column) const;

    // The column widths kept for a reload that keeps them (a reload that rebuilds the columns
    // calls keepWidths() before and restoreKeptWidths() after).
    void keepWidths() { m_keptWidths = m_layout.widths(); }
    void restoreKeptWidths() { m_layout.setWidths(m_keptWidths); }

private:
    void showArrows();
    void sortRows();

    QTreeWidget* m_list;
    SortArrows m_arrows;
    ColumnLayout m_layout;
    QList<SortKind> m_kinds;
    QList<int> m_keptWidths;
    int m_column = -1;
    bool m_reversed = false;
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

// A click on a list's column header: the sort column reverses its direction, another column
// becomes the sort column, ascending.
void ToggleSortColumn(int column, int& sortColumn, bool& sortReverse);
