#include "gui/ListLook.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

#include <QApplication>
#include <QDate>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QTreeWidget>

#include "core/DateFormat.h"
#include "core/Ini.h"
#include "core/Settings.h"
#include "gui/StoredColor.h"

namespace
{

// Kept below the guidelines' 4.5 for the platform's own look, so the program's designed marks
// (grey rows, coloured amounts) stay as they are there; the palettes ask for more.
constexpr double kDefaultListTextContrast = 3.0;
double listTextContrast = kDefaultListTextContrast;

double relativeLuminance(const QColor& color)
{
    const auto channel = [](float value) {
        return value <= 0.04045f ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// The colour a cell's text is drawn on: its own fill laid over the list's base.
QColor cellFill(const QStyleOptionViewItem& option, QPalette::ColorGroup group)
{
    const QColor base = option.palette.color(
        group, option.features & QStyleOptionViewItem::Alternate ? QPalette::AlternateBase : QPalette::Base);
    if (option.backgroundBrush.style() == Qt::NoBrush)
        return base;
    const QColor fill = option.backgroundBrush.color().toRgb();
    const float alpha = fill.alphaF();
    return QColor::fromRgbF(fill.redF() * alpha + base.redF() * (1 - alpha),
                            fill.greenF() * alpha + base.greenF() * (1 - alpha),
                            fill.blueF() * alpha + base.blueF() * (1 - alpha));
}

void keepTextReadable(QStyleOptionViewItem* option)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = option->palette.color(group, QPalette::Text);
        const QColor readable = ReadableOn(text, cellFill(*option, group), listTextContrast);
        if (readable != text)
            option->palette.setColor(group, QPalette::Text, readable);
    }
}

// Draws each cell as usual, then its right and bottom edge while grid lines are on. A delegate
// that follows the settings reads them at every drawing; otherwise it keeps what it was given.
class ListLookDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool grid = false;
    bool follow = false;
    bool colouredRows = false;
    qint32 rowColour = 0;        // as stored; resolved at each drawing, so system colours follow the palette
    bool wrapLastColumn = false; // the last column's texts wrap at its width (WrapLastColumn)

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* tree = wrapLastColumn ? qobject_cast<const QTreeView*>(parent()) : nullptr;
        if (!tree || index.column() != tree->header()->count() - 1)
            return QStyledItemDelegate::sizeHint(option, index);
        // The view asks without a width; the text wraps at the column's.
        QStyleOptionViewItem wrapped = option;
        initStyleOption(&wrapped, index);
        wrapped.rect = QRect(0, 0, tree->columnWidth(index.column()), 1);
        wrapped.features |= QStyleOptionViewItem::WrapText;
        const QWidget* widget = option.widget ? option.widget : tree;
        return widget->style()->sizeFromContents(QStyle::CT_ItemViewItem, &wrapped, QSize(), widget);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!(follow ? Settings::Mrizka.read() : grid))
            return;
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        const QRect r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (follow) {
            option->font.setPointSize(std::max(1, Settings::VelikostPisma.read()));
            option->fontMetrics = QFontMetrics(option->font);
            if (colouredRows && index.row() % 2 == 1 && Settings::BarevneRadky.read())
                option->backgroundBrush = ColorFromStored(Settings::BarvaRadku.read());
        } else if (colouredRows && (option->features & QStyleOptionViewItem::Alternate) &&
                   option->backgroundBrush.style() == Qt::NoBrush) {
            option->backgroundBrush = ColorFromStored(rowColour);
        }
        keepTextReadable(option);
    }
};

// Calls its function after every resize of the object it watches.
class ResizeWatcher : public QObject
{
public:
    ResizeWatcher(QObject* parent, std::function<void()> resized)
        : QObject(parent), m_resized(std::move(resized))
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_resized();
        return false;
    }

private:
    std::function<void()> m_resized;
};

ListLookDelegate* lookDelegate(QAbstractItemView* view)
{
    auto* delegate = dynamic_cast<ListLookDelegate*>(view->itemDelegate());
    if (!delegate) {
        delegate = new ListLookDelegate(view);
        view->setItemDelegate(delegate);
    }
    return delegate;
}

} // namespace

void ApplyListLook(QTreeView* view, bool colouredRows)
{
    ListLookDelegate* delegate = lookDelegate(view);
    delegate->follow = false;
    delegate->grid = Settings::Mrizka.read();
    delegate->colouredRows = colouredRows && Settings::BarevneRadky.read();
    delegate->rowColour = Settings::BarvaRadku.read();

    QFont font = view->font();
    font.setPointSize(std::max(1, Settings::VelikostPisma.read()));
    view->setFont(font);

    const bool coloured = delegate->colouredRows;
    view->setAlternatingRowColors(coloured);
    if (coloured) { // the rows beside the cells; the cells resolve the colour as they are drawn
        QPalette palette = view->palette();
        palette.setColor(QPalette::AlternateBase, ColorFromStored(Settings::BarvaRadku.read()));
        view->setPalette(palette);
    }
    view->viewport()->update();
}

void FollowListLook(QTreeView* view, bool colouredRows)
{
    ListLookDelegate* delegate = lookDelegate(view);
    delegate->follow = true;
    delegate->colouredRows = colouredRows;
    // The delegate paints the odd rows itself; the view's own alternation would paint over it.
    view->setAlternatingRowColors(false);
    view->viewport()->update();
}

double ListTextContrast()
{
    return listTextContrast;
}

void SetListTextContrast(double ratio)
{
    listTextContrast = ratio > 0 ? ratio : kDefaultListTextContrast;
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& text, const QColor& background, double minimum)
{
    if (ContrastRatio(text, background) >= minimum)
        return text;
    const bool lighter = ContrastRatio(Qt::white, background) >= ContrastRatio(Qt::black, background);
    const QColor extreme = lighter ? QColor(Qt::white) : QColor(Qt::black);
    if (ContrastRatio(extreme, background) < minimum)
        return extreme;
    // Luminance grows with lightness at a fixed hue and saturation: halve the step between the
    // text's lightness (too little contrast) and the extreme's (enough).
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    float alpha = 1;
    text.toHsl().getHslF(&hue, &saturation, &lightness, &alpha);
    float failing = lightness;
    float passing = lighter ? 1.0f : 0.0f;
    for (int step = 0; step < 16; ++step) {
        const float middle = (failing + passing) / 2;
        if (ContrastRatio(QColor::fromHslF(hue, saturation, middle), background) >= minimum)
            passing = middle;
        else
            failing = middle;
    }
    return QColor::fromHslF(hue, saturation, passing, alpha).toRgb();
}

QFont ListCellFont(const QAbstractItemView* view)
{
    QFont font = view->font();
    const auto* delegate = dynamic_cast<const ListLookDelegate*>(view->itemDelegate());
    if (delegate && delegate->follow)
        font.setPointSize(std::max(1, Settings::VelikostPisma.read()));
    return font;
}

int CellWidthFor(const QAbstractItemView* view, const QString& text)
{
    const QStyle* style = view->style() ? view->style() : QApplication::style();
    // The item delegate's text margin on each side, and a pixel each side that the grid takes.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return QFontMetrics(ListCellFont(view)).horizontalAdvance(text) + 2 * margin + 2;
}

void FitListLeastWidthToCaptions(QTreeView* view)
{
    const QHeaderView* header = view->header();
    const QFontMetrics metrics(header->font());
    // A header section keeps a margin each side of its caption and room for the sort mark.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    int captions = 0;
    for (int column = 0; column < header->count(); ++column)
        if (!header->isSectionHidden(column))
            captions +=
                metrics.horizontalAdvance(header->model()->headerData(column, Qt::Horizontal).toString()) +
                4 * margin;
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    view->setMinimumWidth(std::min(captions, kLeastListWidth) + 2 * view->frameWidth() + bar);
}

void KeepFirstColumnsInView(QTreeView* view, int columns)
{
    int width = 0;
    for (int visual = 0; visual < std::min(columns, view->header()->count()); ++visual)
        width += view->header()->sectionSize(view->header()->logicalIndex(visual));
    const int bar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    view->setMinimumWidth(width + 2 * view->frameWidth() + bar);
}

namespace
{

// A list may hold tens of thousands of rows, too many to shape every text. A text's characters'
// advances added up are its width without kerning, which only narrows a text: the column is then
// at most a little wider than its widest text, never narrower.
class AdvanceSum
{
public:
    explicit AdvanceSum(const QFont& font) : m_metrics(font) { m_latin.fill(-1); }
    int operator()(const QString& text)
    {
        int sum = 0;
        for (const QChar c : text) {
            if (c.unicode() >= m_latin.size()) {
                sum += m_metrics.horizontalAdvance(c);
                continue;
            }
            int& advance = m_latin[c.unicode()];
            if (advance < 0)
                advance = m_metrics.horizontalAdvance(c);
            sum += advance;
        }
        return sum;
    }

private:
    QFontMetrics m_metrics;
    std::array<int, 256> m_latin;
};

} // namespace

int WidestCellWidth(const QTreeWidget* list, int column)
{
    const QFont metricsFont = ListCellFont(list);
    AdvanceSum width(metricsFont);
    const int margins = CellWidthFor(list, QString());
    // Cells in a font of their own (bold totals) are measured in it; they mostly share one.
    QFont ownFont;
    std::optional<QFontMetrics> ownMetrics;
    int widest = margins;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        const QVariant own = item->data(column, Qt::FontRole);
        if (!own.isValid()) {
            widest = std::max(widest, width(item->text(column)) + margins);
            continue;
        }
        const QFont font = own.value<QFont>().resolve(metricsFont);
        if (!ownMetrics || font != ownFont) {
            ownFont = font;
            ownMetrics.emplace(font);
        }
        widest = std::max(widest, ownMetrics->horizontalAdvance(item->text(column)) + margins);
    }
    return widest;
}

int WidestTextWidth(const QAbstractItemView* view, qsizetype count,
                    const std::function<QString(qsizetype)>& text)
{
    AdvanceSum width(ListCellFont(view));
    int widest = 0;
    for (qsizetype i = 0; i < count; ++i)
        widest = std::max(widest, width(text(i)));
    return widest + CellWidthFor(view, QString());
}

int DateCellWidth(const QAbstractItemView* view, const QString& timeFormat)
{
    // Digits are not equally wide in every font: the widest of dates and times made of
    // different digits stands for all.
    const QLocale locale;
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        for (const int day : {8, 10, 28, 30}) {
            const QDate date(2000 + month * 7, month, day);
            QString text = DateFormat::FormatShortDate(date);
            if (!timeFormat.isEmpty())
                text += QLatin1Char(' ') + locale.toString(QTime(month + 10, day + 20), timeFormat);
            widest = std::max(widest, CellWidthFor(view, text));
        }
    }
    return widest;
}

void WrapLastColumn(QTreeView* view)
{
    lookDelegate(view)->wrapLastColumn = true;
    view->setWordWrap(true);
    view->setUniformRowHeights(false);
    view->setTextElideMode(Qt::ElideNone);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    // The last column always takes what the others leave of the list's width, at once, whoever
    // sets widths (a list's own defaults, a reload, the user) and whenever the list changes size.
    const auto fit = [view, header] {
        const int count = header->count();
        if (count == 0)
            return;
        int others = 0;
        for (int column = 0; column < count - 1; ++column)
            if (!header->isSectionHidden(column))
                others += header->sectionSize(column);
        const int width = std::max(header->minimumSectionSize(), view->viewport()->width() - others);
        if (header->sectionSize(count - 1) != width)
            header->resizeSection(count - 1, width);
    };
    view->viewport()->installEventFilter(new ResizeWatcher(view->viewport(), fit));
    QObject::connect(header, &QHeaderView::sectionCountChanged, view, fit);
    QObject::connect(header, &QHeaderView::sectionResized, view, [view, header, fit](int column) {
        fit();
        // Row heights are measured at the column's width; a new width measures them again.
        if (column == header->count() - 1)
            view->doItemsLayout();
    });
    fit();
}

void FitColumnToCaption(QTreeView* view, int column)
{
    QHeaderView* header = view->header();
    const int needed = header->sectionSizeHint(column);
    if (view->columnWidth(column) < needed)
        view->setColumnWidth(column, needed);
}
