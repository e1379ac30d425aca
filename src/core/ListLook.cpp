#include "core/ListLook.h"

#include <algorithm>
#include <array>
#include <optional>

#include <QApplication>
#include <QDate>
#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QTreeWidget>

#include "core/DateFormat.h"
#include "core/Ini.h"
#include "core/Settings.h"

namespace
{

// Draws each cell as usual, then its right and bottom edge while grid lines are on. A delegate
// that follows the settings reads them at every drawing; otherwise it keeps what it was given.
class ListLookDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool grid = false;
    bool follow = false;
    bool colouredRows = false;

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
        if (!follow)
            return;
        option->font.setPointSize(std::max(1, Settings::VelikostPisma.read()));
        option->fontMetrics = QFontMetrics(option->font);
        if (colouredRows && index.row() % 2 == 1 && Settings::BarevneRadky.read())
            option->backgroundBrush = ColorFromStored(Settings::BarvaRadku.read());
    }
};

ListLookDelegate* lookDelegate(QTreeView* view)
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

    QFont font = view->font();
    font.setPointSize(std::max(1, Settings::VelikostPisma.read()));
    view->setFont(font);

    const bool coloured = colouredRows && Settings::BarevneRadky.read();
    view->setAlternatingRowColors(coloured);
    if (coloured) {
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

int WidestCellWidth(const QTreeWidget* list, int column)
{
    // A list may hold tens of thousands of rows, too many to shape every text. A text's
    // characters' advances added up are its width without kerning, which only narrows a text:
    // the column is then at most a little wider than its widest text, never narrower.
    const QFont metricsFont = ListCellFont(list);
    const QFontMetrics metrics(metricsFont);
    std::array<int, 256> latin;
    latin.fill(-1);
    const auto width = [&](const QString& text) {
        int sum = 0;
        for (const QChar c : text) {
            if (c.unicode() >= latin.size()) {
                sum += metrics.horizontalAdvance(c);
                continue;
            }
            int& advance = latin[c.unicode()];
            if (advance < 0)
                advance = metrics.horizontalAdvance(c);
            sum += advance;
        }
        return sum;
    };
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
