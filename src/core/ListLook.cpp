#include "core/ListLook.h"

#include <algorithm>

#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>

#include "core/Ini.h"
#include "core/Settings.h"

namespace
{

// Draws each cell as usual, then its right and bottom edge while grid lines are on.
class GridLineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool grid = false;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        if (!grid)
            return;
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        const QRect r = option.rect;
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
};

} // namespace

void ApplyListLook(QTreeView* view, bool colouredRows)
{
    auto* delegate = dynamic_cast<GridLineDelegate*>(view->itemDelegate());
    if (!delegate) {
        delegate = new GridLineDelegate(view);
        view->setItemDelegate(delegate);
    }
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
