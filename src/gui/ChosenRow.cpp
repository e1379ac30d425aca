#include "gui/ChosenRow.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

void KeepCurrentRowChosen(QAbstractItemView* view)
{
    QItemSelectionModel* selection = view->selectionModel();
    QObject::connect(selection, &QItemSelectionModel::currentChanged, view,
                     [view, selection](const QModelIndex& current) {
                         if (!current.isValid() || selection->isSelected(current))
                             return;
                         if (view->selectionMode() != QAbstractItemView::SingleSelection) {
                             // Of several choices none is made for the user: a row the view made current by
                             // itself (as it got the keyboard) stops showing as current while none is chosen.
                             if (!selection->hasSelection())
                                 selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
                             return;
                         }
                         QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
                         if (view->selectionBehavior() == QAbstractItemView::SelectRows)
                             flags |= QItemSelectionModel::Rows;
                         selection->select(current, flags);
                     });
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, view, [selection] {
        if (!selection->hasSelection() && selection->currentIndex().isValid())
            selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    });
}
