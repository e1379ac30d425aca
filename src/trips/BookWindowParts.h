#pragma once

#include <functional>

#include <QObject>

#include "store/Database.h"
#include "trips/TripBook.h"

class ColumnLayout;
class QAbstractItemModel;
class QAction;
class QComboBox;
class QMenu;
class QModelIndex;
class QTreeView;
class QWidget;
class SortableList;

// What the windows of both books (the trip book and the trip documents) share around their
// views: the views' setup and the year/month tree read as it is expanded.
namespace Trips
{

class TripBookTreeModel;

// A book's list or tree view: rows selected whole, several at once, read-only, movable columns,
// unsorted until a header is clicked, with the pop-up menu of the window. The view's sort, which
// the model keeps over reloads, is the one given back.
SortableList* PrepareBookView(QTreeView* view, QAbstractItemModel* model, bool tree);

// The designed columns of a book's view (PrepareBookView): the widths of DesignedWidths(), the
// columns of dates and times at least as wide as their widest value in the view's font (in the
// tree with the indentation of a record, two levels down); they are also the widths a restored
// layout gives the columns it holds no width for.
void DesignBookColumns(ColumnLayout& layout, const QTreeView* view, RecordKind kind);

// The export menu (Excel, CSV, HTML) of a book window.
QMenu* NewExportMenu(QWidget* parent);

// A pop-up menu item named `name` whose caption is the text of section/key, set each time the
// menu opens (BookMenuCaptions).
QAction* AddBookMenuItem(QMenu* menu, const QString& name, const char* section, const char* key);
// The same, with its shortcut working in the view itself, not only in the open menu.
QAction* AddBookShortcutItem(QMenu* menu, QTreeView* view, const QString& name, const char* section,
                             const char* key, const char* shortcut);
// Sets the menu's captions whenever it opens; `edit` reads "dlgRBEditTrips" (the caption of the
// trip editor for several records) while the view has several rows selected.
void BookMenuCaptions(QMenu* menu, const QTreeView* view, QAction* edit);

// Pops the menu up where the view asks for its pop-up menu.
void OfferBookMenu(QTreeView* view, QMenu* menu);
// The menus' New record items follow whether a new record may be made.
void EnableNewRecordItems(const QList<QMenu*>& menus, bool enabled);
// The vehicle choice of a book window, the entries in the order given.
void FillVehicleChoice(QComboBox* combo, const QList<BookVehicle>& vehicles);

// The vehicle column only for all vehicles, over what a stored layout says.
void ShowVehicleColumn(QTreeView* view, bool allVehicles);

class TripBookListModel;
// Loads a book's list page: the vehicle column for all vehicles only, the rows read in one
// guarded transaction (none after a failure).
void LoadBookList(QTreeView* view, TripBookListModel* model, bool allVehicles,
                  const std::function<QList<TJizda>(Database&)>& read);

// The tree page of a book: year rows read at once, a year's months and a month's records read
// when the row is expanded and dropped when it collapses, unless the tree was built whole
// (`frozen`, a filter's or a search's result).
class BookTree : public QObject
{
    Q_OBJECT

public:
    BookTree(QTreeView* view, TripBookTreeModel* model, const BookKind& kind, std::function<int()> vehicle,
             const bool* frozen, QObject* parent);

    // The year rows of the vehicle (all vehicles for -1).
    void loadYears();
    // Every record read in one statement and every row expanded. False when the read failed
    // (the failure was shown and the tree stays as it was).
    bool expandWhole();
    void collapseWhole();

private:
    void expanding(const QModelIndex& index);
    void collapsed(const QModelIndex& index);

    QTreeView* m_view;
    TripBookTreeModel* m_model;
    const BookKind& m_kind;
    std::function<int()> m_vehicle;
    const bool* m_frozen;
};

} // namespace Trips
