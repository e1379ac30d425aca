/*
 * Restores and saves one header's column order, widths, visibility and sort in the settings file.
 * m_hiddenWidths keeps the widths of hidden columns, since a hidden section reports none.
 * setDesigned resets to the built layout, restore applies stored keys over it and sets m_restored,
 * save writes all back, and the column menu toggles visibility while keeping widths.
 */
#include "gui/ColumnLayout.h"

#include <algorithm>

#include <QHeaderView>
#include <QMenu>

#include "core/Ini.h"

namespace
{

const QString kCount = QStringLiteral("PocetSloupcu");
const QString kPosition = QStringLiteral("PoziceSloupec");
const QString kWidth = QStringLiteral("SirkaSloupec");
const QString kVisible = QStringLiteral("ViditelnostSloupec");
const QString kSortColumn = QStringLiteral("SloupecRazeni");
const QString kSortOrder = QStringLiteral("ZpusobRazeni");

} // namespace

ColumnLayout::ColumnLayout(QHeaderView* header, ColumnLayoutKeys keys)
    : m_header(header), m_keys(std::move(keys))
{
}

void ColumnLayout::setDesigned(const QList<int>& widths)
{
    m_hiddenWidths.clear();
    m_restored = false;
    // Columns are placed left to right in ascending order, so each move leaves those already
    // placed untouched; only columns both given a width and present are set.
    for (int i = 0; i < widths.size() && i < m_header->count(); ++i) {
        m_header->moveSection(m_header->visualIndex(i), i);
        m_header->setSectionHidden(i, false);
        m_header->resizeSection(i, widths.at(i));
    }
}

void ColumnLayout::setDefaultWidth(int column, int width)
{
    m_defaultWidths.insert(column, width);
}

void ColumnLayout::setLeastWidth(int column, int width)
{
    m_leastWidths.insert(column, width);
}

void ColumnLayout::restore(const Ini& ini)
{
    const int columns = m_header->count();
    // Extra stored columns are ignored; columns beyond the stored count keep the designed layout.
    const int count = std::clamp(ini.ReadInteger(m_keys.section, kCount, columns), 0, columns);
    struct Stored {
        int column;
        int position;
    };
    QList<Stored> order;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        order.append({i, ini.ReadInteger(m_keys.section, kPosition + n, i)});
        const int width = usableWidth(i, ini.ReadInteger(m_keys.section, kWidth + n, 0));
        m_header->resizeSection(i, width);
        const bool visible = ini.ReadBool(m_keys.section, kVisible + n, true);
        m_header->setSectionHidden(i, !visible);
        if (!visible)
            m_hiddenWidths.insert(i, width);
    }
    // Stable sort by stored place, then placed from the left: places 2, 2, 0 for columns 0, 1, 2
    // give the screen order 2, 0, 1, ties keeping their column order.
    std::stable_sort(order.begin(), order.end(),
                     [](const Stored& a, const Stored& b) { return a.position < b.position; });
    for (int k = 0; k < order.size(); ++k)
        m_header->moveSection(m_header->visualIndex(order.at(k).column), k);
    m_restored = true;
}

void ColumnLayout::save(Ini& ini) const
{
    // Erasing first drops keys of columns the list no longer has.
    ini.EraseSection(m_keys.section);
    const int columns = m_header->count();
    ini.WriteInteger(m_keys.section, kCount, columns);
    for (int i = 0; i < columns; ++i) {
        const QString n = QString::number(i);
        const bool hidden = m_header->isSectionHidden(i);
        ini.WriteInteger(m_keys.section, kPosition + n, m_header->visualIndex(i));
        ini.WriteInteger(m_keys.section, kWidth + n, width(i));
        ini.WriteBool(m_keys.section, kVisible + n, !hidden);
    }
}

int ColumnLayout::usableWidth(int column, int width) const
{
    // Example: stored 10 with a least width of 60 gives 60; stored 0 gives the unstored width, at
    // least 20.
    if (width <= 0)
        return unstoredWidth(column);
    return std::max({width, ColumnLayout::kLeastWidth, m_leastWidths.value(column, 0)});
}

int ColumnLayout::unstoredWidth(int column) const
{
    return std::max(m_defaultWidths.value(column, m_keys.defaultWidth), ColumnLayout::kLeastWidth);
}

int ColumnLayout::width(int column) const
{
    // A hidden column answers with the width it had when shown, or the unstored width.
    return m_header->isSectionHidden(column) ? m_hiddenWidths.value(column, unstoredWidth(column))
                                             : m_header->sectionSize(column);
}

QList<int> ColumnLayout::widths() const
{
    QList<int> result;
    for (int i = 0; i < m_header->count(); ++i)
        result.append(width(i));
    return result;
}

ColumnLayout::Sort ColumnLayout::storedSort(const Ini& ini) const
{
    Sort sort;
    if (m_keys.sortSection.isEmpty())
        return sort;
    const int direction = ini.ReadInteger(m_keys.sortSection, kSortOrder, 0);
    // A missing ZpusobRazeni reads as 0, so a sort section without it sorts ascending.
    sort.sorted = direction == 0 || direction == 1;
    sort.order = direction == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
    sort.column = ini.ReadInteger(m_keys.sortSection, kSortColumn, 0);
    // A column the list no longer has cannot sort it.
    if (sort.column < 0 || sort.column >= m_header->count())
        sort.sorted = false;
    return sort;
}

void ColumnLayout::saveSort(Ini& ini, const Sort& sort) const
{
    if (m_keys.sortSection.isEmpty())
        return;
    // Writes the order as 0 or 1 whatever sort.sorted says.
    ini.WriteInteger(m_keys.sortSection, kSortColumn, sort.column);
    ini.WriteInteger(m_keys.sortSection, kSortOrder, sort.order == Qt::DescendingOrder ? 1 : 0);
}

void ColumnLayout::offerColumnMenu()
{
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_header, &QWidget::customContextMenuRequested, m_header, [this](const QPoint& pos) {
        QMenu* menu = columnMenu(m_header);
        // A fresh menu per request, deleted when it closes; the handler uses this, so the layout
        // must live while the header can ask.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_header->mapToGlobal(pos));
    });
}

QMenu* ColumnLayout::columnMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("HeaderMenu"));
    // Counted once per build, and a menu is built per opening; an item is enabled when its column
    // is hidden or another stays shown, so the last shown column cannot be unchecked.
    const int shown = m_header->count() - m_header->hiddenSectionCount();
    QAbstractItemModel* model = m_header->model();
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int column = m_header->logicalIndex(visual);
        const QString caption = model ? model->headerData(column, Qt::Horizontal).toString() : QString();
        QAction* action = menu->addAction(caption);
        action->setCheckable(true);
        action->setChecked(!m_header->isSectionHidden(column));
        action->setEnabled(m_header->isSectionHidden(column) || shown > 1);
        QObject::connect(action, &QAction::toggled, m_header, [this, column](bool show) {
            if (show) {
                m_header->setSectionHidden(column, false);
                // take removes the remembered width; 0 means none was kept, so the unstored width
                // is used.
                const int width = m_hiddenWidths.take(column);
                m_header->resizeSection(column, width > 0 ? width : unstoredWidth(column));
            } else {
                // The size is read before hiding, because a hidden section reports 0.
                m_hiddenWidths.insert(column, m_header->sectionSize(column));
                m_header->setSectionHidden(column, true);
            }
        });
    }
    return menu;
}
