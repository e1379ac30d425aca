#include "gui/SortableList.h"

#include <algorithm>
#include <vector>

#include <QBrush>
#include <QHeaderView>
#include <QLocale>
#include <QTableView>
#include <QTreeWidget>

#include "core/AppContext.h"
#include "core/FieldText.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "gui/StoredColor.h"

namespace
{

char32_t folded(char32_t c)
{
    return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}

// The code point at i, moving i past it; a lone surrogate stands for itself.
char32_t nextCodePoint(const QString& s, qsizetype& i)
{
    const QChar c = s.at(i++);
    if (c.isHighSurrogate() && i < s.size() && s.at(i).isLowSurrogate())
        return QChar::surrogateToUcs4(c, s.at(i++));
    return c.unicode();
}

int sign(double d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

bool isWholeNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return true;
    default:
        return false;
    }
}

double numberOf(const QString& text, const QVariant& value)
{
    if (value.isValid())
        return value.toDouble();
    return ReadShownNumber(text).value_or(0.0); // a text that is no number counts as 0
}

} // namespace

int CompareFoldedText(const QString& a, const QString& b)
{
    // By code points (not UTF-16 units, which put characters beyond U+FFFF before U+E000), and
    // without copying: this runs for every pair a sort compares.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t x = folded(nextCodePoint(a, i));
        const char32_t y = folded(nextCodePoint(b, j));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

int CompareCells(SortKind kind, const QString& textA, const QVariant& valueA, const QString& textB,
                 const QVariant& valueB)
{
    switch (kind) {
    case SortKind::Text:
        return CompareFoldedText(textA, textB);
    case SortKind::LocaleText:
        return CompareLocaleText(textA, textB);
    case SortKind::Number:
        // Whole numbers compare exactly, also beyond a double's 53 bits; decimals as doubles.
        if (isWholeNumber(valueA) && isWholeNumber(valueB)) {
            const qint64 a = valueA.toLongLong();
            const qint64 b = valueB.toLongLong();
            return a < b ? -1 : (b < a ? 1 : 0);
        }
        return sign(numberOf(textA, valueA) - numberOf(textB, valueB));
    case SortKind::Date: {
        const QDate a = valueA.toDate();
        const QDate b = valueB.toDate();
        if (!a.isValid() || !b.isValid())
            return int(a.isValid()) - int(b.isValid());
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    }
    return 0;
}

QVariant ShadedRowBackground(const QModelIndex& index)
{
    if (!index.isValid() || index.row() % 2 == 0 || !Settings::BarevneRadky.read())
        return {};
    return QBrush(ColorFromStored(Settings::BarvaRadku.read()));
}

namespace
{

QHeaderView* columnHeader(QAbstractItemView* view)
{
    if (auto* table = qobject_cast<QTableView*>(view))
        return table->horizontalHeader();
    return qobject_cast<QTreeView*>(view)->header();
}

} // namespace

SortableList::SortableList(QAbstractItemView* view, SortArrows arrows, ColumnLayoutKeys keys)
    : QObject(view), m_view(view), m_header(columnHeader(view)), m_list(qobject_cast<QTreeWidget*>(view)),
      m_arrows(arrows), m_layout(m_header, std::move(keys))
{
    // The rows are sorted only here, on a click or when asked; the view never sorts by itself.
    if (auto* table = qobject_cast<QTableView*>(view))
        table->setSortingEnabled(false);
    else
        qobject_cast<QTreeView*>(view)->setSortingEnabled(false);
    m_header->setSortIndicatorShown(false);
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    m_header->setSectionsClickable(true);
    connect(m_header, &QHeaderView::sectionClicked, this, &SortableList::clickHeader);
}

void SortableList::setColumnKinds(const QList<SortKind>& kinds)
{
    m_kinds = kinds;
}

QTreeWidgetItem* SortableList::addRow(const QStringList& texts, const QVariant& id)
{
    QTreeWidgetItem* row = makeRow(texts, id);
    m_list->addTopLevelItem(row);
    return row;
}

QTreeWidgetItem* SortableList::makeRow(const QStringList& texts, const QVariant& id)
{
    auto* row = new SortableListItem(this);
    for (int i = 0; i < texts.size(); ++i)
        row->setText(i, texts.at(i));
    if (!id.isNull())
        row->setData(0, IdRole, id);
    return row;
}

void SortableList::addRows(const QList<QTreeWidgetItem*>& rows)
{
    m_list->addTopLevelItems(rows);
}

int SortableList::rowCount() const
{
    if (m_list)
        return m_list->topLevelItemCount();
    return m_view->model() ? m_view->model()->rowCount() : 0;
}

int SortableList::columnCount() const
{
    return m_header->count();
}

void SortableList::clickHeader(int column)
{
    if ((!m_sortsEmpty && rowCount() == 0) || column < 0 || column >= columnCount()) {
        if (m_arrows.headerIndicator())
            paintArrows(); // the header's own click handling may have turned its indicator
        return;
    }
    const bool stored = !m_layout.keys().sortSection.isEmpty();
    if (stored) {
        // The stored sort is the one the click turns, whatever this list showed last.
        const ColumnLayout::Sort was = m_layout.storedSort(settings());
        m_column = was.sorted ? was.column : -1;
        m_reversed = was.order == Qt::DescendingOrder;
    }
    if (column == m_column) {
        m_reversed = !m_reversed;
    } else {
        m_column = column;
        m_reversed = false;
    }
    sort();
    if (stored) {
        SettingsBatch batch(settings());
        m_layout.saveSort(batch.ini(), {true, m_column, sortOrder()});
        if (!batch.commit())
            NoteSettingsNotSaved(batch.ini());
    }
}

void SortableList::presetSort(int column, bool reversed)
{
    m_column = column;
    m_reversed = reversed;
    m_arrowsShown = false;
    paintArrows();
}

void SortableList::showSort(int column, bool reversed)
{
    m_column = column;
    m_reversed = reversed;
    m_arrowsShown = column >= 0;
    paintArrows();
}

void SortableList::resetSort()
{
    m_column = -1;
    m_arrowsShown = false;
    // A model that keeps its sort over reloads forgets it too.
    if (!m_list && !m_sorter && m_view->model())
        m_view->model()->sort(-1, Qt::AscendingOrder);
    paintArrows();
}

void SortableList::setSort(int column, bool reversed)
{
    m_column = column;
    m_reversed = reversed;
    sort();
}

void SortableList::applyStoredSort(const Ini& ini)
{
    const ColumnLayout::Sort stored = m_layout.storedSort(ini);
    if (stored.sorted)
        setSort(stored.column, stored.order == Qt::DescendingOrder);
    else
        resetSort();
}

void SortableList::sort()
{
    sortKeepingArrows();
    m_arrowsShown = m_column >= 0;
    paintArrows();
}

void SortableList::sortKeepingArrows()
{
    if (m_column >= 0 && m_column < columnCount())
        sortRows();
}

void SortableList::hideArrows()
{
    m_arrowsShown = false;
    paintArrows();
}

void SortableList::sortRows()
{
    if (m_sorter)
        m_sorter(m_column, m_reversed);
    else if (m_list)
        sortTreeWidgetRows();
    else if (m_view->model())
        m_view->model()->sort(m_column, sortOrder());
}

void SortableList::sortTreeWidgetRows()
{
    if (m_list->topLevelItemCount() < 2)
        return;
    // The rows are taken out, sorted on their cells read once, and put back: the tree widget's
    // own sort reads each cell again for every comparison and moves the rows one by one, which
    // makes a header click on a long list several times slower than the sort itself.
    struct Row {
        QString text;
        QVariant value;
        QTreeWidgetItem* item;
    };
    const SortKind kind = columnKind(m_column);
    // Stable both ways: rows that compare equal keep their order, also when reversed.
    const bool reversed = m_reversed;
    const auto before = [kind, reversed](const Row& a, const Row& b) {
        return reversed ? CompareCells(kind, b.text, b.value, a.text, a.value) < 0
                        : CompareCells(kind, a.text, a.value, b.text, b.value) < 0;
    };
    std::vector<Row> rows;
    rows.reserve(size_t(m_list->topLevelItemCount()));
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        rows.push_back({item->text(m_column), item->data(m_column, SortValueRole), item});
    }
    // A list read in the order it is sorted by (the date, mostly) stays as it is.
    if (std::is_sorted(rows.begin(), rows.end(), before))
        return;
    QTreeWidgetItem* current = m_list->currentItem();
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    QList<QTreeWidgetItem*> items = m_list->invisibleRootItem()->takeChildren();
    std::stable_sort(rows.begin(), rows.end(), before);
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i] = rows[size_t(i)].item;
    m_list->addTopLevelItems(items);
    if (current)
        m_list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : selected)
        item->setSelected(true);
}

void SortableList::paintArrows()
{
    const int shownColumn = m_arrowsShown ? m_column : -1;
    if (m_arrows.headerIndicator()) {
        m_header->setSortIndicator(shownColumn, sortOrder());
        m_header->setSortIndicatorShown(shownColumn >= 0);
        return;
    }
    for (int i = 0; i < columnCount(); ++i) {
        const int image = i == shownColumn ? (m_reversed ? m_arrows.descending : m_arrows.ascending) : -1;
        const QIcon icon = image < 0 ? QIcon() : AppIcon(image);
        if (m_list)
            m_list->headerItem()->setIcon(i, icon);
        else if (m_view->model())
            m_view->model()->setHeaderData(i, Qt::Horizontal, icon, Qt::DecorationRole);
    }
}

int SortableList::arrowImage(int column) const
{
    if (column != m_column || m_arrows.headerIndicator())
        return -1;
    // What the header shows: a list that gave its header new captions shows no arrow.
    const bool shown = m_list
                           ? !m_list->headerItem()->icon(column).isNull()
                           : m_view->model() && !m_view->model()
                                                     ->headerData(column, Qt::Horizontal, Qt::DecorationRole)
                                                     .value<QIcon>()
                                                     .isNull();
    if (!shown)
        return -1;
    return m_reversed ? m_arrows.descending : m_arrows.ascending;
}

bool SortableListItem::operator<(const QTreeWidgetItem& other) const
{
    const int column = m_owner->sortColumn();
    if (column < 0)
        return false;
    return CompareCells(m_owner->columnKind(column), text(column), data(column, SortableList::SortValueRole),
                        other.text(column), other.data(column, SortableList::SortValueRole)) < 0;
}
