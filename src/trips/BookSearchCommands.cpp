/*
 * Runs a book window's filter and search on whichever page is on top, using the widgets, flags and
 * callbacks the window lends through BookPages. Each command first reads its rows in one
 * transaction through ReadSelection. showRows then gives them to the list model, or builds the
 * tree model whole. Last, the command sets the window's filter flags and the search button's state
 * through the pointers and callbacks in BookPages.
 */
#include "trips/BookSearchCommands.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeView>

#include "core/TextAid.h"
#include "gui/FieldAids.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/ProgramWindow.h"
#include "store/Database.h"
#include "trips/BookRecords.h"
#include "trips/BookWindowParts.h"
#include "trips/TfmFiltrJizdy.h"
#include "trips/TripBookModels.h"

namespace Trips
{

namespace
{

// Tab index 0 is the list; any other index counts as the tree.
BookPage pageOnTop(const BookPages& book)
{
    return book.pages->currentIndex() == 0 ? BookPage::List : BookPage::Tree;
}

// The page's records in one transaction; false after a failure, told with the operation's text.
bool readPage(const BookPages& book, const BookSelection& selection, const char* operationKey,
              QList<TJizda>& rows)
{
    // `rows` is assigned only after ReadSelection returns, so when it throws, the caller's list
    // keeps what it held and InTransaction returns false.
    return InTransaction(operationKey, [&](Database& db) {
        rows = ReadSelection(db, *book.kind, book.vehicle(), selection, pageOnTop(book));
    });
}

void showRows(const BookPages& book, QList<TJizda> rows)
{
    // A vehicle() below zero means all vehicles, and only then is the vehicle column shown.
    const bool allVehicles = book.vehicle() < 0;
    if (pageOnTop(book) == BookPage::List) {
        ShowVehicleColumn(book.listView, allVehicles);
        book.list->setRows(std::move(rows));
    } else {
        // Built whole: expanding and collapsing read nothing until the page is loaded again.
        *book.neaktualizovat = true;
        ShowVehicleColumn(book.treeView, allVehicles);
        book.tree->fillWhole(rows);
    }
}

void endSearch(const BookPages& book)
{
    book.searchBox->clear();
    book.setSearchShowing(false);
}

} // namespace

void RunBookFilter(const BookPages& book, TfmFiltrJizdy& dialog)
{
    PlaceLists places;
    // The place lists are read before the dialog opens so that its lists can offer them; when that
    // read fails, no dialog is shown.
    if (!InTransaction("CantObtainData",
                       [&](Database& db) { places = ReadPlaceLists(db, book.kind->record); }))
        return;
    dialog.prepare(places);
    if (execModal(&dialog) != QDialog::Accepted)
        return;

    QList<TJizda> rows;
    if (!readPage(book, BookSelection::filtered(dialog.filter()), "CantObtainData", rows)) {
        book.refresh();
        return;
    }
    showRows(book, std::move(rows));
    // Filtering one page clears the other page's flag. For example, a filter on the list sets
    // filtrovano true and filtrovanoStrom false.
    const bool list = pageOnTop(book) == BookPage::List;
    *book.filtrovano = list;
    *book.filtrovanoStrom = !list;
    // On the tree, a search always ends. On the list, it ends only when the button reads "Back".
    if (!list || book.searchShowing())
        endSearch(book);
}

void RunBookSearch(const BookPages& book, TfmFiltrJizdy& dialog)
{
    if (book.searchShowing()) {
        book.refresh(); // ends the search: the box emptied, the button reads "Search"
        return;
    }
    const QString text = book.searchBox->text();
    // The text is refused when it holds only blanks, but a valid text is searched as typed, blanks
    // included.
    if (text.trimmed().isEmpty()) {
        ShowInfo(Preloz(QStringLiteral("Dialogs"), QStringLiteral("dlgRBEnterText")));
        SetBold(book.searchLabel, true);
        book.searchBox->setFocus();
        return;
    }
    dialog.resetForSearch();
    QList<TJizda> rows;
    if (!readPage(book, BookSelection::searched(text), "dlgRBCantFindData", rows)) {
        // The list is loaded again; the tree stays as it was.
        if (pageOnTop(book) == BookPage::List)
            book.refresh();
        return;
    }
    showRows(book, std::move(rows));
    // A search sets only the flag of the page on top and leaves the other page's flag as it was.
    if (pageOnTop(book) == BookPage::List)
        *book.filtrovano = true;
    else
        *book.filtrovanoStrom = true;
    book.setSearchShowing(true);
}

void SearchTextChanged(const BookPages& book)
{
    SetBold(book.searchLabel, false);
}

} // namespace Trips
