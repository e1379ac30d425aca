#pragma once

#include <functional>

#include "trips/BookFilter.h"

class QLabel;
class QLineEdit;
class QTabWidget;
class QTreeView;

// The filter and search commands of both book windows. Each acts on the page on top: the list is
// refilled from one bound statement, the tree is built whole from one (and expands without
// reading). A filter clears the other page's flag, a search leaves it; a filter ends a search
// that is showing (at once on the tree page, on the list page when the button reads "Back").
namespace Trips
{

class TfmFiltrJizdy;
class TripBookListModel;
class TripBookTreeModel;

// What a book window lends its filter and search.
struct BookPages {
    const BookKind* kind = nullptr;
    QTabWidget* pages = nullptr; // page 0 the list, page 1 the tree
    QTreeView* listView = nullptr;
    TripBookListModel* list = nullptr;
    QTreeView* treeView = nullptr;
    TripBookTreeModel* tree = nullptr;
    QLineEdit* searchBox = nullptr;
    QLabel* searchLabel = nullptr;
    bool* filtrovano = nullptr;
    bool* filtrovanoStrom = nullptr;
    bool* neaktualizovat = nullptr;
    std::function<int()> vehicle;               // -1: all vehicles
    std::function<bool()> searchShowing;        // the search button reads "Back"
    std::function<void(bool)> setSearchShowing; // and its caption follows
    std::function<void()> refresh;              // btRefreshClick
};

// btFiltrClick: the places read (a failure is told and no dialog shows), the dialog shown, and
// on OK the page filtered; a failure is told and the page reloaded.
void RunBookFilter(const BookPages& book, TfmFiltrJizdy& dialog);
// btHledatClick: leaves a search that is showing, or searches the page for the box's text as
// typed; a text of blanks only is refused. A failure on the list page reloads it; on the tree page
// the tree stays as it was.
void RunBookSearch(const BookPages& book, TfmFiltrJizdy& dialog);
// ledHledatChange: the search box's label back to regular.
void SearchTextChanged(const BookPages& book);

} // namespace Trips
