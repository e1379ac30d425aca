#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "gui/ColumnLayout.h"
#include "trips/BookExport.h"
#include "trips/RouteMenu.h"
#include "trips/TripBook.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeView;
class QWidget;
class SortableList;

// The window both books (the trip book and the trip documents) are shown in, and what it reads
// from its pages for the print and the exports.
namespace Trips
{

class BookTree;
class TfmFiltrJizdy;
class TripBookListModel;
class TripBookTreeModel;

// The search button's state: a search result is showing (Back) or not (Search).
enum class BookSearchState { Search, Back };

// The controls both book windows' forms have.
struct BookControls {
    QTabWidget* pages = nullptr; // page 0 the list, page 1 the tree
    QTreeView *listView = nullptr, *treeView = nullptr;
    QComboBox* vehicles = nullptr;
    QToolButton *add = nullptr, *edit = nullptr, *remove = nullptr, *refresh = nullptr, *filter = nullptr,
                *exportButton = nullptr, *refreshVehicles = nullptr;
    QLabel* searchLabel = nullptr;
    QLineEdit* searchBox = nullptr;
    QPushButton *search = nullptr, *close = nullptr;
};

template <class Ui> BookControls BookControlsOf(Ui* ui, QTreeView* listView)
{
    return {ui->PageControl1,  listView,      ui->VST,       ui->cboAuto,  ui->btPridat,
            ui->btUpravit,     ui->btSmazat,  ui->btRefresh, ui->btFiltr,  ui->btExport,
            ui->btRefreshAuta, ui->lblHledat, ui->ledHledat, ui->btHledat, ui->btZavrit};
}

// The record Copy remembers for Paste and the source of the last return trip, with the book it
// came from. Both books share one, as the user sees one Copy: a copy in one book replaces that of
// the other, and Paste in the other book then takes nothing.
class BookClipboard
{
public:
    void copy(int id, RecordKind kind)
    {
        m_id = id;
        m_kind = kind;
    }
    void clear() { copy(0, RecordKind::Trip); }
    // The record copied last, whichever book it came from; 0 when none.
    int copiedId() const { return m_id; }
    // The record Paste in `kind`'s book takes; 0 when nothing of that book is copied.
    int pasteId(RecordKind kind) const { return m_kind == kind && m_id > 0 ? m_id : 0; }

private:
    int m_id = 0;
    RecordKind m_kind = RecordKind::Trip;
};

// What sets one book's window apart from the other's.
struct BookWindowSetup {
    const BookKind* kind = nullptr;
    QList<TJizda> (*readList)(Database& db, int vehicleId) = nullptr;
    RouteMenuKind routes = RouteMenuKind::Trips;
    // The list's route links take its first selected record instead of the focused one.
    bool listRoutesFromFirstSelected = false;
    bool copyInList = false; // Copy and Paste in the list's menu, not only in the tree's
    // The list stays sorted by its column (the first, descending, at first) over rebuilt columns.
    bool listKeepsSort = false;
    // The exports refuse only when both pages are empty, not when the page on top is.
    bool exportsNeedBothEmpty = false;
};

// What the trip book and the trip documents windows share: the list and tree pages with their
// models and column layouts, the vehicle choice, the filter and the search, the pop-up menus,
// the tool buttons, the keys and the file exports. The window derives from its
// widget class first and from this, and lends its widget and its form's controls.
class BookWindow
{
public:
    using SearchState = BookSearchState;

    virtual ~BookWindow();

    int AutoID() const { return m_autoId; } // -1: all vehicles
    const QString& AutoJmeno() const { return m_autoJmeno; }
    bool Filtrovano = false;
    bool FiltrovanoStrom = false;
    bool Neaktualizovat = false;
    SearchState searchState() const { return m_search; }
    void setSearchState(SearchState state);
    // New is allowed for one vehicle only.
    bool newAllowed() const { return m_autoId >= 0; }

    // The page on top read again; a search that is showing ends.
    void btRefreshClick();
    void expandWholeTree();
    void collapseWholeTree();
    // Filter and search of the page on top: the list is refilled from one bound statement, the
    // tree is built whole from one (and expands without reading). A filter clears the other
    // page's flag, a search leaves it; a filter ends a search that is showing (at once on the tree
    // page, on the list page when the button reads "Back").
    // The places read (a failure is told and no dialog shows), the dialog shown, and on OK the
    // page filtered; a failure is told and the page reloaded.
    void btFiltrClick();
    // Leaves a search that is showing, or searches the page for the box's text as typed; a text
    // of blanks only is refused. A failure on the list page reloads it; on the tree page the tree
    // stays as it was.
    void btHledatClick();
    // The search box's label back to regular.
    void ledHledatChange();
    // What the print and the exports write: the page on top (the tree read whole and expanded
    // first, and left so; the filter dialog's controls read only for a filtered page). None when
    // the tree could not be read (the failure was shown; the export then ends without a file).
    std::optional<BookExportPage> exportPage();
    // The page on top has no row (the trip book's print and exports then do nothing).
    bool pageOnTopEmpty() const;
    // Neither page has a row (the trip documents' exports then do nothing).
    bool bothPagesEmpty() const;
    QMenu* exportMenu() const { return m_exportMenu; }
    // The CSV and HTML files of the page on top; nothing when the book refuses (empty pages).
    void CSV1Click();
    void HTML1Click();
    // The page on top as an Excel workbook in the export folder, then opened.
    void Excel1Click();

    // The clipboard both book windows share, for the program's run.
    static BookClipboard& clipboard();

    virtual void btUpravitClick() = 0;
    virtual void btSmazatClick() = 0;
    virtual void pmKopirovatClick() = 0;
    virtual void pmVlozitClick() = 0;

    QTreeView* VST() const { return m_controls.treeView; }
    TripBookListModel* listModel() const { return m_list; }
    TripBookTreeModel* treeModel() const { return m_tree; }
    QMenu* listMenu() const { return m_listMenu; }
    QMenu* treeMenu() const { return m_treeMenu; }

protected:
    BookWindow(QWidget* window, const BookWindowSetup& setup);

    // Called once the form is set up: the views, models, layouts, menus, icons and connections.
    void setUpBook(const BookControls& controls);
    // The new record of the menus' New record item.
    virtual void newRecord() = 0;
    // The items a book puts after Delete in its pop-up menus (before Copy and Paste).
    virtual void addRecordItems(QMenu* menu, bool tree);
    // The filter dialog of the book.
    virtual TfmFiltrJizdy& filterDialog() = 0;

    // The captions both windows have; then the search button's.
    void setCaptions();
    // New follows newAllowed(); the rest is enabled.
    void updateCommands();
    // Before showing: no search, the list on top, the list look, the columns designed.
    void prepareShow();
    // The vehicles read into the choice; false when the read failed (the choice stays).
    bool readVehicles();
    // The choice set to `index` without acting on it.
    void setChoice(int index);
    void cboAutoSelect(int index);
    // The list and the tree of the vehicle chosen.
    void loadList();
    void loadTree();
    QTreeView* activeView() const;
    BookPage pageOnTop() const;
    // The keys both windows act on, on their release where they were pressed (Delete, F5, Enter,
    // F2; Insert as `insert`, Esc outside the search box as `escape` when given), wherever the
    // focus is in the window: the window sees them before its controls, as the search box keeps
    // every release it gets. Called once the form is set up.
    void previewBookKeys(const std::function<void()>& insert, const std::function<void()>& escape);
    // Esc in the search box ends a search that is showing and never closes the window. True when
    // it was taken.
    bool bookKeyPressed(QKeyEvent* event);

    QWidget* m_window;
    BookWindowSetup m_setup;
    BookControls m_controls;
    TripBookListModel* m_list;
    TripBookTreeModel* m_tree;
    BookTree* m_bookTree = nullptr;
    std::unique_ptr<ColumnLayout> m_listLayout;
    std::unique_ptr<ColumnLayout> m_treeLayout;
    SortableList* m_listSorting = nullptr;
    QList<BookVehicle> m_vehicles; // parallel to the vehicle choice
    int m_autoId = -1;
    QString m_autoJmeno;
    bool m_filling = false; // the choice is being filled: no vehicle chosen
    bool m_listAll = false; // the list's columns are built for all vehicles
    SearchState m_search = SearchState::Search;
    QMenu* m_listMenu = nullptr;
    QMenu* m_treeMenu = nullptr;
    QMenu* m_exportMenu = nullptr;

private:
    void buildMenus();
    void fillMenu(QMenu* menu, bool tree);
    bool exportRefused() const;
    // A key's release as previewBookKeys answers it; false when the key is none of them.
    bool bookKeyReleased(QKeyEvent* event, const std::function<void()>& insert,
                         const std::function<void()>& escape);
    // The page's records in one transaction; false after a failure, told with the operation's
    // text.
    bool readPage(const BookSelection& selection, const QString& operationKey, QList<TJizda>& rows) const;
    // The records shown on the page on top for the vehicle chosen.
    void showRows(QList<TJizda> rows);
    void endSearch();
};

} // namespace Trips
