/*
 * Sets up the list and tree views of both book windows and reads their year/month tree as it is
 * expanded. The free functions configure a view and its header, build the export and pop-up menus,
 * size the designed columns and fill the list page in one guarded transaction. Pop-up captions are
 * not fixed when an item is made: they are stored as section/key properties and looked up each
 * time the menu opens. BookTree follows the view's expanded and collapsed signals, so a year reads
 * its months, a month reads its records, and a collapse drops them again. While the shared frozen
 * flag is set, the tree was built whole, and neither signal touches the database.
 */
#include "trips/BookWindowParts.h"

#include <algorithm>

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>

#include "core/DateFormat.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/ColumnLayout.h"
#include "gui/IconTable.h"
#include "gui/ListLook.h"
#include "gui/SortableList.h"
#include "trips/TripBookModels.h"

namespace Trips
{

void OfferBookMenu(QTreeView* view, QMenu* menu)
{
    // The point comes in viewport coordinates, so it is mapped through the viewport to global
    // before the popup; the menu is the connection's context, so the connection ends with the
    // menu.
    QObject::connect(view, &QWidget::customContextMenuRequested, menu,
                     [view, menu](const QPoint& p) { menu->popup(view->viewport()->mapToGlobal(p)); });
}

void EnableNewRecordItems(const QList<QMenu*>& menus, bool enabled)
{
    // Items are recognized by an object name prefix, so an item whose name only starts with
    // "pmNovyZaznam" follows too, in every menu given.
    for (QMenu* menu : menus)
        for (QAction* action : menu->actions())
            if (action->objectName().startsWith(QStringLiteral("pmNovyZaznam")))
                action->setEnabled(enabled);
}

void FillVehicleChoice(QComboBox* combo, const QList<BookVehicle>& vehicles)
{
    // Cleared first, so a refill replaces the entries instead of appending to them, and the
    // combo's indexes line up with the list given.
    combo->clear();
    for (const BookVehicle& v : vehicles)
        combo->addItem(v.text);
}

SortableList* PrepareBookView(QTreeView* view, QAbstractItemModel* model, bool tree)
{
    view->setModel(model);
    view->setRootIsDecorated(tree);
    view->setUniformRowHeights(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With a custom policy the view emits customContextMenuRequested, which OfferBookMenu answers.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setAllColumnsShowFocus(true);
    QHeaderView* header = view->header();
    // Not stretched, so each column keeps the width its layout gives it.
    header->setStretchLastSection(false);
    header->setSectionsMovable(true);
    // Unsorted until the user clicks a header: the rows keep the order they were read in; the
    // model keeps the sort for its next rows, so a click on an empty book chooses it too.
    auto* sorting = new SortableList(view, kHeaderIndicatorArrows);
    sorting->setSortsEmptyList(true);
    return sorting;
}

QMenu* NewExportMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("PopupMenu2"));
    menu->addAction(AppIcon(25), QStringLiteral("Excel"))->setObjectName(QStringLiteral("Excel1"));
    menu->addAction(AppIcon(26), QStringLiteral("CSV"))->setObjectName(QStringLiteral("CSV1"));
    menu->addAction(AppIcon(29), QStringLiteral("HTML"))->setObjectName(QStringLiteral("HTML1"));
    return menu;
}

QAction* AddBookMenuItem(QMenu* menu, const QString& name, const char* section, const char* key)
{
    // The text stays empty until BookMenuCaptions reads the two properties when the menu opens.
    QAction* action = menu->addAction(QString());
    action->setObjectName(name);
    action->setProperty("captionSection", QString::fromLatin1(section));
    action->setProperty("captionKey", QString::fromLatin1(key));
    return action;
}

QAction* AddBookShortcutItem(QMenu* menu, QTreeView* view, const QString& name, const char* section,
                             const char* key, const char* shortcut)
{
    QAction* action = AddBookMenuItem(menu, name, section, key);
    action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    // The action is also added to the view, so its shortcut fires while the focus is in the view
    // or its children, with the menu closed.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view->addAction(action);
    return action;
}

void BookMenuCaptions(QMenu* menu, const QTreeView* view, QAction* edit)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, view, edit] {
        // Separators are skipped, as they carry no caption properties; the edit override comes
        // after the loop, which would otherwise overwrite it.
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                action->setText(Preloz(action->property("captionSection").toString(),
                                       action->property("captionKey").toString()));
        // The main list's text names refuellings: the trips' own names the edit of several trips.
        if (view->selectionModel()->selectedRows().size() > 1)
            edit->setText(Preloz(QStringLiteral("Dialogs"), QStringLiteral("dlgRBEditTrips")));
    });
}

void DesignBookColumns(ColumnLayout& layout, const QTreeView* view, RecordKind kind)
{
    QList<int> widths = DesignedWidths();
    const int dateWidth = DateCellWidth(view, DateFormat::LongTimeFormat());
    // The tree's records (PrepareBookView decorates only the tree) sit below their year and month.
    const int recordIndent = view->rootIsDecorated() ? view->indentation() * 3 : 0;
    widths[ColDepDate] = std::max(widths.at(ColDepDate), dateWidth + recordIndent);
    layout.setDefaultWidth(ColDepDate, widths.at(ColDepDate));
    // A document's second column is its evidence number.
    if (kind == RecordKind::Trip) {
        widths[ColArrDate] = std::max(widths.at(ColArrDate), dateWidth);
        layout.setDefaultWidth(ColArrDate, widths.at(ColArrDate));
    }
    layout.setDesigned(widths);
}

void ShowVehicleColumn(QTreeView* view, bool allVehicles)
{
    // Already in the wanted state: nothing changes, so a width the user set stays.
    if (view->isColumnHidden(ColVehicle) == !allVehicles)
        return;
    view->setColumnHidden(ColVehicle, !allVehicles);
    // A column a stored layout left at width 0 gets its designed width back when it is shown.
    if (allVehicles && view->columnWidth(ColVehicle) == 0)
        view->setColumnWidth(ColVehicle, DesignedWidths().at(ColVehicle));
}

void LoadBookList(QTreeView* view, TripBookListModel* model, bool allVehicles,
                  const std::function<QList<TJizda>(Database&)>& read)
{
    ShowVehicleColumn(view, allVehicles);
    QList<TJizda> rows;
    // Rows filled before a failure are cleared, so a failed read leaves the page empty rather than
    // showing part of a list.
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) { rows = read(db); }))
        rows.clear();
    model->setRows(std::move(rows));
}

// m_kind is a reference, so the BookKind must outlive the tree; the vehicle function and the
// frozen pointer are read at each use, so the owner can change them without telling the tree.
BookTree::BookTree(QTreeView* view, TripBookTreeModel* model, const BookKind& kind,
                   std::function<int()> vehicle, const bool* frozen, QObject* parent)
    : QObject(parent), m_view(view), m_model(model), m_kind(kind), m_vehicle(std::move(vehicle)),
      m_frozen(frozen)
{
    connect(view, &QTreeView::expanded, this, &BookTree::expanding);
    connect(view, &QTreeView::collapsed, this, &BookTree::collapsed);
}

void BookTree::loadYears()
{
    // Cleared before the read, so a failed read leaves the tree empty.
    m_model->clear();
    QList<TJizda> years;
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"),
                               [&](Database& db) { years = ReadYearRows(db, m_kind, m_vehicle()); }))
        return;
    if (!years.isEmpty())
        m_model->setYears(years);
}

void BookTree::expanding(const QModelIndex& index)
{
    // A row whose children are there (a tree read whole) is not read again; a collapse drops them.
    const TJizda* row = m_model->rowAt(index);
    // Trip rows are leaves; a null row, from an index the model does not know, reads nothing.
    if (*m_frozen || !row || row->isTrip() || m_model->childrenRead(index))
        return;
    QList<TJizda> children;
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) {
            children = row->kind == TJizda::Kind::Year
                           ? ReadMonthRows(db, m_kind, m_vehicle(), row->Rok)
                           : ReadMonthRecords(db, m_kind, m_vehicle(), row->Rok, row->Mesic);
        })) {
        // Collapsed after a failure, so the row is not left open with no children and a later
        // expansion tries again.
        m_view->collapse(index);
        return;
    }
    m_model->setChildren(index, children);
}

void BookTree::collapsed(const QModelIndex& index)
{
    // Dropped, so the next expansion reads the database again; a tree built whole stays.
    if (!*m_frozen)
        m_model->dropChildren(index);
}

bool BookTree::expandWhole()
{
    // Every record in one statement rather than one per month: a long book expands in time
    // proportional to its records.
    if (!*m_frozen && m_model->rowCount() > 0) {
        // On a failed read the function returns before expandAll, so the tree keeps its rows and
        // its expansion.
        QList<TJizda> records;
        if (!Acting::InTransaction(QStringLiteral("CantObtainData"),
                                   [&](Database& db) { records = ReadTreeRecords(db, m_kind, m_vehicle()); }))
            return false;
        m_model->fillWhole(std::move(records));
    }
    m_view->expandAll();
    return true;
}

void BookTree::collapseWhole()
{
    // Only the year rows are collapsed; their months and records hide with them, and on a tree
    // that is not frozen, collapsed() drops each year's children.
    for (int y = m_model->rowCount() - 1; y >= 0; --y)
        m_view->collapse(m_model->index(y, 0));
}

} // namespace Trips
