#pragma once

#include <functional>
#include <optional>

#include <QList>

#include "trips/BookExport.h"

class QTreeView;

// What the book windows (the trip book and the trip documents) read from their pages for the
// print and the exports.
namespace Trips
{

struct BookPages;
class BookTree;

// The view's shown columns (not hidden) in the order the user sees them.
QList<int> ShownColumns(const QTreeView& view);

// The page on top of a book window as the exports write it. The tree is read whole and expanded
// first (and left so); the filter dialog's controls are read only for a filtered page. None when
// the tree could not be read (the failure was shown; the export then ends without a file).
std::optional<BookExportPage> ExportPageOf(const BookPages& book, BookTree& tree, const QString& vehicleText,
                                           const std::function<FilterControls()>& filterControls);
// The page on top has no row (the trip book's print and exports then do nothing).
bool PageOnTopEmpty(const BookPages& book);
// Neither page has a row (the trip documents' exports then do nothing).
bool BothPagesEmpty(const BookPages& book);

} // namespace Trips
