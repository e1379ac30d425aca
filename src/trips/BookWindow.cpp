#include "trips/BookWindow.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTreeView>

#include "trips/BookSearchCommands.h"
#include "trips/BookWindowParts.h"
#include "trips/TripBookModels.h"

namespace Trips
{

QList<int> ShownColumns(const QTreeView& view)
{
    const QHeaderView* header = view.header();
    QList<int> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !header->isSectionHidden(logical))
            columns.append(logical);
    }
    return columns;
}

std::optional<BookExportPage> ExportPageOf(const BookPages& book, BookTree& tree, const QString& vehicleText,
                                           const std::function<FilterControls()>& filterControls)
{
    BookExportPage page;
    page.kind = book.kind->record;
    const bool onTree = book.pages->currentIndex() == 1;
    page.page = onTree ? BookPage::Tree : BookPage::List;
    page.allVehicles = book.vehicle() < 0;
    page.vehicle = vehicleText;
    page.pageFiltered = onTree ? *book.filtrovanoStrom : *book.filtrovano;
    page.eitherFiltered = *book.filtrovano || *book.filtrovanoStrom;
    if (page.pageFiltered)
        page.filter = DescribeFilter(filterControls());
    if (onTree) {
        if (!tree.expandWhole())
            return std::nullopt;
        page.rows = PageRows(*book.tree);
    } else {
        page.rows = PageRows(*book.list);
        page.shownColumns = ShownColumns(*book.listView);
    }
    return page;
}

bool PageOnTopEmpty(const BookPages& book)
{
    return book.pages->currentIndex() == 1 ? book.tree->rowCount() == 0 : book.list->rowCount() == 0;
}

bool BothPagesEmpty(const BookPages& book)
{
    return book.tree->rowCount() == 0 && book.list->rowCount() == 0;
}

} // namespace Trips
