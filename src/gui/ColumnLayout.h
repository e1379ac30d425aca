#pragma once

#include <QHash>
#include <QList>
#include <QString>

class Ini;
class QHeaderView;
class QMenu;
class QWidget;

// Where a list keeps its column layout in the settings file: a section with PocetSloupcu (the
// number of columns stored) and for each column n PoziceSloupec<n> (its place), SirkaSloupec<n>
// (its width) and ViditelnostSloupec<n> (shown or not); optionally the sort in a section of its
// own: the column in SloupecRazeni and the direction in ZpusobRazeni (0 ascending, 1
// descending, any other value unsorted).
struct ColumnLayoutKeys {
    QString section;
    int defaultWidth = 150;   // a stored column without a width (unless setDefaultWidth says)
    QString sortSection = {}; // empty: the sort is not stored
};

// The column layout of one list: the designed columns, the stored layout applied over them and
// saved back, and the stored sort. Every list with stored columns goes through here (the main
// list, the ledgers, the trip book).
class ColumnLayout
{
public:
    // The narrowest a column is restored: still there to see and to drag wider.
    static constexpr int kLeastWidth = 20;

    ColumnLayout(QHeaderView* header, ColumnLayoutKeys keys);

    const ColumnLayoutKeys& keys() const { return m_keys; }

    // The designed layout for freshly built columns: in their own order, all shown, these widths.
    void setDesigned(const QList<int>& widths);

    // The width restore() gives a column that has no stored width of its own, in place of
    // keys.defaultWidth: room for the widest value of a column of dates or sums, or the designed
    // width where a list's design sizes every column.
    void setDefaultWidth(int column, int width);
    // The narrowest restore() gives a column with a stored width: its caption whole, where the
    // list asks for it. A width stored under another language or font would cut the caption.
    void setLeastWidth(int column, int width);

    // Applies the stored layout over the designed one: only as many columns as are stored and the
    // list has; stored places are applied from the left, so places that collide or lie outside
    // the list keep their relative order; a width of 0 or less counts as not stored (the
    // default width), a narrower one than kLeastWidth grows to it.
    void restore(const Ini& ini);
    // Whether restore() ran since the columns were built (only a restored layout is saved back,
    // so a window that never showed its list leaves the stored one alone).
    bool restored() const { return m_restored; }
    // Replaces the stored layout with the current one (the section is erased first). Several
    // lists' layouts or other keys saved together go into one settings batch.
    void save(Ini& ini) const;

    // The widths of all columns by their number (a hidden column by the width it had when shown).
    QList<int> widths() const;

    struct Sort {
        bool sorted = false;
        int column = 0;
        Qt::SortOrder order = Qt::AscendingOrder;
    };
    // The sort is never implied by restoring the columns: SortableList applies it.
    Sort storedSort(const Ini& ini) const;
    void saveSort(Ini& ini, const Sort& sort) const;

    // Lets the user hide and show columns through the header's pop-up menu.
    void offerColumnMenu();
    // That menu ("HeaderMenu"): one checkable item per column, in the columns' order on screen;
    // the last column shown cannot be hidden. The caller owns it.
    QMenu* columnMenu(QWidget* parent);

private:
    int width(int column) const;
    // A width as restore() reads it, so that no column disappears by its width alone.
    int usableWidth(int column, int width) const;
    // The width of a column that has none stored.
    int unstoredWidth(int column) const;

    QHeaderView* m_header;
    ColumnLayoutKeys m_keys;
    QHash<int, int> m_hiddenWidths; // a hidden column reports no width of its own
    QHash<int, int> m_defaultWidths;
    QHash<int, int> m_leastWidths;
    bool m_restored = false;
};
