/*
 * Drives a book window's two pages, a sortable list on tab 0 and a tree on tab 1, from the
 * controls handed to setUpBook. It connects the buttons, menus, vehicle choice, search box and
 * keys to handlers, each of which reloads, filters, searches or exports the page on top. The
 * handlers share m_autoId (the chosen vehicle, negative for all), m_search, and the Filtrovano,
 * FiltrovanoStrom and Neaktualizovat flags, which exports and the tree also read. setUpBook must
 * run before prepareShow, readVehicles and the key handlers, because they use the controls,
 * layouts and menus it stores and builds.
 */
#include "trips/BookWindow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/FieldAids.h"
#include "gui/IconTable.h"
#include "gui/KeyRelease.h"
#include "gui/ListLook.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "gui/SortableList.h"
#include "gui/WindowKeys.h"
#include "trips/BookExcelExport.h"
#include "trips/BookFileExports.h"
#include "trips/BookRecords.h"
#include "trips/BookWindowParts.h"
#include "trips/TfmFiltrJizdy.h"
#include "trips/TripBookModels.h"

namespace Trips
{

namespace
{

// Both the section and the key are taken as Latin-1 literals.
QString bookText(const char* section, const char* key)
{
    return Preloz(QString::fromLatin1(section), QString::fromLatin1(key));
}

// The view's shown columns (not hidden) in the order the user sees them.
QList<int> shownColumns(const QTreeView& view)
{
    const QHeaderView* header = view.header();
    QList<int> columns;
    // Visual positions are walked so that the columns follow the user's drag order. For example,
    // if column 3 was dragged to the front, visual 0 yields logical 3.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !header->isSectionHidden(logical))
            columns.append(logical);
    }
    return columns;
}

} // namespace

// Both models are parented to the window, so Qt deletes them with it. Each is given the book's
// record kind before any rows arrive.
BookWindow::BookWindow(QWidget* window, const BookWindowSetup& setup)
    : m_window(window), m_setup(setup), m_list(new TripBookListModel(window)),
      m_tree(new TripBookTreeModel(window))
{
    m_list->setRecordKind(setup.kind->record);
    m_tree->setRecordKind(setup.kind->record);
}

// A function-local static, created on first use and shared by every BookWindow.
BookClipboard& BookWindow::clipboard()
{
    static BookClipboard shared;
    return shared;
}

BookWindow::~BookWindow() = default;

void BookWindow::setUpBook(const BookControls& controls)
{
    // The controls are copied in first, because every lambda below and every later handler reads
    // m_controls, not the argument.
    m_controls = controls;
    const BookControls& c = m_controls;
    m_listSorting = PrepareBookView(c.listView, m_list, false);
    PrepareBookView(c.treeView, m_tree, true);
    // BookTree reads the vehicle through a lambda at the time it needs it, so it follows later
    // choices. It also shares the Neaktualizovat flag by pointer.
    m_bookTree = new BookTree(
        c.treeView, m_tree, *m_setup.kind, [this] { return m_autoId; }, &Neaktualizovat, m_window);
    // A list without a section of its own is built, never stored.
    m_listLayout =
        std::make_unique<ColumnLayout>(c.listView->header(), ColumnLayoutKeys{m_setup.kind->listSection});
    m_treeLayout =
        std::make_unique<ColumnLayout>(c.treeView->header(), ColumnLayoutKeys{m_setup.kind->treeSection});
    m_listLayout->offerColumnMenu();
    m_treeLayout->offerColumnMenu();
    // With listKeepsSort, the list's sort is set once here, and loadList never resets it.
    if (m_setup.listKeepsSort)
        m_listSorting->setSort(0, false);

    buildMenus();
    c.add->setIcon(AppIcon(7));
    c.edit->setIcon(AppIcon(8));
    c.remove->setIcon(AppIcon(9));
    c.refresh->setIcon(AppIcon(35));
    c.filter->setIcon(AppIcon(40));
    c.exportButton->setIcon(AppIcon(5));
    c.search->setIcon(AppIcon(32));
    c.refreshVehicles->setIcon(AppIcon(35));
    // The two refresh buttons show the same picture: their tooltips tell them apart.
    c.refresh->setToolTip(Preloz("Hints", "RefreshList"));
    c.refreshVehicles->setToolTip(Preloz("Hints", "RefreshVehicles"));

    QWidget* w = m_window;
    QObject::connect(c.edit, &QToolButton::clicked, w, [this] { btUpravitClick(); });
    QObject::connect(c.remove, &QToolButton::clicked, w, [this] { btSmazatClick(); });
    for (QTreeView* view : {c.listView, c.treeView})
        QObject::connect(view, &QTreeView::doubleClicked, w, [this] { btUpravitClick(); });
    QObject::connect(c.refresh, &QToolButton::clicked, w, [this] { btRefreshClick(); });
    // Switching tabs reloads the newly shown page through btRefreshClick, which also ends a search
    // that is showing.
    QObject::connect(c.pages, &QTabWidget::currentChanged, w, [this] { btRefreshClick(); });
    // Filling or setting the combo also emits currentIndexChanged. m_filling keeps those
    // programmatic changes from loading a page.
    QObject::connect(c.vehicles, &QComboBox::currentIndexChanged, w, [this](int index) {
        if (!m_filling)
            cboAutoSelect(index);
    });
    QObject::connect(c.filter, &QToolButton::clicked, w, [this] { btFiltrClick(); });
    QObject::connect(c.search, &QAbstractButton::clicked, w, [this] { btHledatClick(); });
    QObject::connect(c.searchBox, &QLineEdit::textChanged, w, [this] { ledHledatChange(); });
    // Enter in the box runs the button's command, so a second Enter while the button reads "Back"
    // leaves the search.
    QObject::connect(c.searchBox, &QLineEdit::returnPressed, w, [this] { btHledatClick(); });
    OfferBookMenu(c.listView, m_listMenu);
    OfferBookMenu(c.treeView, m_treeMenu);
    updateCommands();
    // Export actions are found by object name, so these names must match the ones NewExportMenu
    // gives its actions.
    const auto exportItem = [this](const char* name) {
        return m_exportMenu->findChild<QAction*>(QString::fromLatin1(name));
    };
    QObject::connect(exportItem("CSV1"), &QAction::triggered, w, [this] { CSV1Click(); });
    QObject::connect(exportItem("HTML1"), &QAction::triggered, w, [this] { HTML1Click(); });
    QObject::connect(exportItem("Excel1"), &QAction::triggered, w, [this] { Excel1Click(); });
}

void BookWindow::buildMenus()
{
    m_exportMenu = NewExportMenu(m_window);
    m_controls.exportButton->setMenu(m_exportMenu);
    // InstantPopup makes a click on the export button open its menu and nothing else.
    m_controls.exportButton->setPopupMode(QToolButton::InstantPopup);
    m_listMenu = new QMenu(m_window);
    m_listMenu->setObjectName(QStringLiteral("PopupMenu1"));
    fillMenu(m_listMenu, false);
    m_treeMenu = new QMenu(m_window);
    m_treeMenu->setObjectName(QStringLiteral("PopupMenu3"));
    fillMenu(m_treeMenu, true);
}

// Adds nothing. fillMenu calls it after the delete item, before Copy and Paste.
void BookWindow::addRecordItems(QMenu*, bool) {}

void BookWindow::fillMenu(QMenu* menu, bool tree)
{
    // Tree items get the suffix "Strom", so pmKopirovat becomes pmKopirovatStrom, and the two
    // menus' actions keep distinct names.
    const QString suffix = tree ? QStringLiteral("Strom") : QString();
    const auto item = [&](const char* name, const char* section, const char* key) {
        return AddBookMenuItem(menu, QString::fromLatin1(name) + suffix, section, key);
    };
    QWidget* w = m_window;
    QTreeView* view = tree ? m_controls.treeView : m_controls.listView;
    QObject::connect(item("pmNovyZaznam", "MenuEdit", "NewRecord"), &QAction::triggered, w,
                     [this] { newRecord(); });
    QAction* edit = item("pmUpravitZaznam", "MenuEdit", "EditRecord");
    QObject::connect(edit, &QAction::triggered, w, [this] { btUpravitClick(); });
    QObject::connect(item("pmSmazatZaznam", "MenuEdit", "DeleteRecord"), &QAction::triggered, w,
                     [this] { btSmazatClick(); });
    addRecordItems(menu, tree);
    // Copy and Paste are always on the tree menu, and on the list menu only with copyInList. Their
    // Ctrl+C and Ctrl+V shortcuts are attached to that page's view.
    if (tree || m_setup.copyInList) {
        QObject::connect(AddBookShortcutItem(menu, view, QStringLiteral("pmKopirovat") + suffix, "Other",
                                             "Copy", "Ctrl+C"),
                         &QAction::triggered, w, [this] { pmKopirovatClick(); });
        QObject::connect(
            AddBookShortcutItem(menu, view, QStringLiteral("pmVlozit") + suffix, "Other", "Paste", "Ctrl+V"),
            &QAction::triggered, w, [this] { pmVlozitClick(); });
    }
    // The route links take the page on top, whichever menu they were chosen from.
    AddRouteSubMenu(
        menu, tree ? QStringLiteral("pmVyletInfo2") : QStringLiteral("pmVyletInfo"), m_setup.routes,
        [this] {
            // The list with listRoutesFromFirstSelected takes its places from the first selected
            // row. Every other case takes them from the focused row.
            QTreeView* active = activeView();
            return active == m_controls.listView && m_setup.listRoutesFromFirstSelected
                       ? FirstSelectedRoutePlaces(active)
                       : FocusedRoutePlaces(active);
        },
        tree ? QStringLiteral("2") : QString());
    if (tree) {
        menu->addSeparator();
        QObject::connect(item("pmRozbalitVse", "Other", "ExpandAll"), &QAction::triggered, w,
                         [this] { expandWholeTree(); });
        QObject::connect(item("pmSbalitVse", "Other", "CollapseAll"), &QAction::triggered, w,
                         [this] { collapseWholeTree(); });
    }
    BookMenuCaptions(menu, view, edit);
}

void BookWindow::setCaptions()
{
    const BookControls& c = m_controls;
    c.pages->setTabText(0, bookText("Other", "List"));
    c.pages->setTabText(1, bookText("Other", "Tree"));
    c.searchLabel->setText(bookText("Dialogs", "dlgRBSearchFor"));
    c.filter->setText(bookText("Buttons", "Filter"));
    c.exportButton->setText(bookText("Buttons", "Export"));
    c.edit->setText(bookText("Buttons", "Edit"));
    c.remove->setText(bookText("Buttons", "Delete"));
    c.close->setText(bookText("Buttons", "Close"));
    setSearchState(m_search);
}

void BookWindow::setSearchState(SearchState state)
{
    // m_search and the button's caption are set together, so the two cannot drift apart.
    m_search = state;
    m_controls.search->setText(bookText("Buttons", state == SearchState::Back ? "Back" : "Search"));
}

void BookWindow::updateCommands()
{
    // New needs one vehicle; the rest works for all vehicles too.
    const BookControls& c = m_controls;
    c.add->setEnabled(newAllowed());
    EnableNewRecordItems({m_listMenu, m_treeMenu}, newAllowed());
    // These commands are enabled unconditionally, even before a vehicle is chosen.
    for (QWidget* control :
         std::initializer_list<QWidget*>{c.edit, c.remove, c.filter, c.exportButton, c.search, c.searchBox})
        control->setEnabled(true);
}

void BookWindow::prepareShow()
{
    const BookControls& c = m_controls;
    // The state is reset before setCaptions, which applies it to the button.
    m_search = SearchState::Search;
    setCaptions();
    c.searchLabel->setFont(QFont());
    c.searchBox->clear();
    // With signals blocked, switching to the list does not fire currentChanged, and so does not
    // load a page before a vehicle is chosen.
    c.pages->blockSignals(true);
    c.pages->setCurrentIndex(0);
    c.pages->blockSignals(false);
    for (QTreeView* view : {c.listView, c.treeView})
        FollowListLook(view, false); // grid and font; the models shade the rows themselves
    DesignBookColumns(*m_listLayout, c.listView, m_setup.kind->record);
    DesignBookColumns(*m_treeLayout, c.treeView, m_setup.kind->record);
}

bool BookWindow::readVehicles()
{
    QList<BookVehicle> vehicles;
    // m_vehicles and the combo are replaced only after a successful read. On failure both keep
    // their old contents and false is returned.
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"),
                               [&](Database& db) { vehicles = ReadBookVehicles(db); }))
        return false;
    m_vehicles = vehicles;
    m_filling = true;
    FillVehicleChoice(m_controls.vehicles, m_vehicles);
    m_filling = false;
    return true;
}

void BookWindow::setChoice(int index)
{
    // This selects an item without loading anything, so the caller must load the page itself.
    m_filling = true;
    m_controls.vehicles->setCurrentIndex(index);
    m_filling = false;
}

void BookWindow::cboAutoSelect(int index)
{
    // An index outside m_vehicles, such as -1 when the combo is emptied, is ignored. The combo's
    // positions are taken as positions in m_vehicles.
    if (index < 0 || index >= m_vehicles.size())
        return;
    m_autoJmeno = m_controls.vehicles->itemText(index);
    m_autoId = m_vehicles.at(index).id;
    if (m_controls.pages->currentIndex() == 0)
        loadList();
    else
        loadTree();
    updateCommands();
    m_window->setWindowTitle(bookText("Dialogs", "RideBookOf") + QLatin1Char(' ') + m_autoJmeno);
}

void BookWindow::loadList()
{
    // A switch between all vehicles and one vehicle builds the list's columns anew, also after a
    // switch made on the tree page.
    if (m_listAll != (m_autoId < 0)) {
        DesignBookColumns(*m_listLayout, m_controls.listView, m_setup.kind->record);
        if (!m_setup.listKeepsSort)
            m_listSorting->resetSort();
        m_listAll = m_autoId < 0;
    }
    // A reload shows the unfiltered list. readList receives m_autoId as it stands when the
    // transaction runs.
    Filtrovano = false;
    LoadBookList(m_controls.listView, m_list, m_autoId < 0,
                 [this](Database& db) { return m_setup.readList(db, m_autoId); });
}

void BookWindow::loadTree()
{
    // Clearing Neaktualizovat lets BookTree read again on expanding, after showRows built the tree
    // whole.
    Neaktualizovat = false;
    FiltrovanoStrom = false;
    ShowVehicleColumn(m_controls.treeView, m_autoId < 0);
    m_bookTree->loadYears();
}

void BookWindow::expandWholeTree()
{
    m_bookTree->expandWhole();
}

void BookWindow::collapseWholeTree()
{
    m_bookTree->collapseWhole();
}

QTreeView* BookWindow::activeView() const
{
    return m_controls.pages->currentIndex() == 0 ? m_controls.listView : m_controls.treeView;
}

BookPage BookWindow::pageOnTop() const
{
    return m_controls.pages->currentIndex() == 0 ? BookPage::List : BookPage::Tree;
}

bool BookWindow::readPage(const BookSelection& selection, const QString& operationKey,
                          QList<TJizda>& rows) const
{
    // `rows` is written only when ReadSelection returns, so a failed read leaves the caller's list
    // untouched.
    return Acting::InTransaction(operationKey, [&](Database& db) {
        rows = ReadSelection(db, *m_setup.kind, m_autoId, selection, pageOnTop());
    });
}

void BookWindow::showRows(QList<TJizda> rows)
{
    const bool allVehicles = m_autoId < 0;
    if (pageOnTop() == BookPage::List) {
        ShowVehicleColumn(m_controls.listView, allVehicles);
        m_list->setRows(std::move(rows));
    } else {
        // Built whole: expanding and collapsing read nothing until the page is loaded again.
        Neaktualizovat = true;
        ShowVehicleColumn(m_controls.treeView, allVehicles);
        m_tree->fillWhole(std::move(rows));
    }
}

void BookWindow::endSearch()
{
    m_controls.searchBox->clear();
    setSearchState(SearchState::Search);
}

void BookWindow::btFiltrClick()
{
    TfmFiltrJizdy& dialog = filterDialog();
    PlaceLists places;
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"),
                               [&](Database& db) { places = ReadPlaceLists(db, m_setup.kind->record); }))
        return;
    dialog.prepare(places);
    if (execModal(&dialog) != QDialog::Accepted)
        return;

    QList<TJizda> rows;
    if (!readPage(BookSelection::filtered(dialog.filter()), QStringLiteral("CantObtainData"), rows)) {
        // A failed read reloads the page through btRefreshClick, which also ends a search that is
        // showing.
        btRefreshClick();
        return;
    }
    showRows(std::move(rows));
    const bool list = pageOnTop() == BookPage::List;
    Filtrovano = list;
    FiltrovanoStrom = !list;
    // Filtering the tree always ends a search. Filtering the list ends one only when the button
    // reads "Back".
    if (!list || m_search == SearchState::Back)
        endSearch();
}

void BookWindow::btHledatClick()
{
    TfmFiltrJizdy& dialog = filterDialog();
    if (m_search == SearchState::Back) {
        btRefreshClick(); // ends the search: the box emptied, the button reads "Search"
        return;
    }
    const QString text = m_controls.searchBox->text();
    if (text.trimmed().isEmpty()) {
        ShowInfo(bookText("Dialogs", "dlgRBEnterText"));
        SetBold(m_controls.searchLabel, true);
        m_controls.searchBox->setFocus();
        return;
    }
    dialog.resetForSearch();
    QList<TJizda> rows;
    if (!readPage(BookSelection::searched(text), QStringLiteral("dlgRBCantFindData"), rows)) {
        // The list is loaded again; the tree stays as it was.
        if (pageOnTop() == BookPage::List)
            btRefreshClick();
        return;
    }
    showRows(std::move(rows));
    // A search marks only the page on top as filtered.
    if (pageOnTop() == BookPage::List)
        Filtrovano = true;
    else
        FiltrovanoStrom = true;
    setSearchState(SearchState::Back);
}

void BookWindow::ledHledatChange()
{
    SetBold(m_controls.searchLabel, false);
}

void BookWindow::btRefreshClick()
{
    // The search ends before the reload. loadList and loadTree then clear the filter flags of the
    // page they load.
    if (m_search == SearchState::Back) {
        m_controls.searchBox->clear();
        setSearchState(SearchState::Search);
    }
    if (m_controls.pages->currentIndex() == 0)
        loadList();
    else
        loadTree();
}

std::optional<BookExportPage> BookWindow::exportPage()
{
    BookExportPage page;
    page.kind = m_setup.kind->record;
    const bool onTree = pageOnTop() == BookPage::Tree;
    page.page = pageOnTop();
    page.allVehicles = m_autoId < 0;
    page.vehicle = m_autoJmeno;
    // pageFiltered belongs to the page on top, and eitherFiltered to both pages. The filter text
    // is described only for a filtered page.
    page.pageFiltered = onTree ? FiltrovanoStrom : Filtrovano;
    page.eitherFiltered = Filtrovano || FiltrovanoStrom;
    if (page.pageFiltered)
        page.filter = DescribeFilter(filterDialog().controls());
    if (onTree) {
        // The tree is expanded whole first, so that PageRows sees every row. If expanding fails,
        // no page is returned and the export stops.
        if (!m_bookTree->expandWhole())
            return std::nullopt;
        page.rows = PageRows(*m_tree);
    } else {
        page.rows = PageRows(*m_list);
        // Shown columns are passed only for the list, in the order the user arranged them.
        page.shownColumns = shownColumns(*m_controls.listView);
    }
    return page;
}

bool BookWindow::pageOnTopEmpty() const
{
    return pageOnTop() == BookPage::Tree ? m_tree->rowCount() == 0 : m_list->rowCount() == 0;
}

bool BookWindow::bothPagesEmpty() const
{
    return m_tree->rowCount() == 0 && m_list->rowCount() == 0;
}

bool BookWindow::exportRefused() const
{
    // Example: the list has 0 rows, the tree has 12, and the list is on top. With
    // exportsNeedBothEmpty the export goes on; without it the export is refused.
    return m_setup.exportsNeedBothEmpty ? bothPagesEmpty() : pageOnTopEmpty();
}

void BookWindow::CSV1Click()
{
    // A refused export does nothing; nothing is shown to the user.
    if (!exportRefused())
        if (const std::optional<BookExportPage> page = exportPage())
            ExportBookCsv(m_window, *page);
}

void BookWindow::HTML1Click()
{
    if (!exportRefused())
        if (const std::optional<BookExportPage> page = exportPage())
            ExportBookHtml(m_window, *page);
}

void BookWindow::Excel1Click()
{
    if (exportRefused())
        return;
    // ExportBookExcel is handed a function rather than a page, so it decides when exportPage, and
    // with it the tree's expansion, runs.
    ExportBookExcel(m_window, [this] { return exportPage(); });
}

void BookWindow::previewBookKeys(const std::function<void()>& insert, const std::function<void()>& escape)
{
    QWidget* window = m_window;
    // Only key releases on widgets are looked at. Every other event passes on untouched.
    PreviewKeys(window, [this, window, insert, escape](QObject* watched, QEvent* event) {
        if (event->type() != QEvent::KeyRelease || !watched->isWidgetType())
            return false;
        // An open drop-down list or pop-up menu is a window of its own and keeps its keys. A
        // release the focused control leaves unused travels on to its parents: it is answered
        // once, where it arrives first.
        const auto* widget = static_cast<QWidget*>(watched);
        const QWidget* focus = window->focusWidget();
        // Only widgets of this window count. Among them, only the focused widget's release counts,
        // or the window's own release when nothing has focus.
        if (widget->window() != window || (widget != focus && !(widget == window && !focus)))
            return false;
        return bookKeyReleased(static_cast<QKeyEvent*>(event), insert, escape);
    });
}

bool BookWindow::bookKeyReleased(QKeyEvent* event, const std::function<void()>& insert,
                                 const std::function<void()>& escape)
{
    // The keys act on their release where they were pressed, never on the release of a key that
    // closed a dialog, a message box, a drop-down list or a pop-up menu. A key held down acts once,
    // as it is let go: the releases of its repeats are not its release (the first would open the
    // editor, and the next repeat of Enter would save and close it).
    if (event->isAutoRepeat() || !ReleasedWherePressed(event))
        return false;
    // Delete, Escape, Enter and F2 are left to the search box while it has focus. F5 and Insert
    // act from anywhere.
    const bool inSearch = m_controls.searchBox->hasFocus();
    switch (event->key()) {
    case Qt::Key_Delete:
        if (!inSearch)
            btSmazatClick();
        break;
    case Qt::Key_Escape:
        // Without an escape action, false is returned, so Escape passes on unhandled.
        if (!escape)
            return false;
        if (!inSearch)
            escape();
        break;
    case Qt::Key_F5:
        btRefreshClick();
        break;
    case Qt::Key_Insert:
        insert();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (!inSearch)
            btUpravitClick();
        break;
    default:
        return false;
    }
    // A handled key is accepted and returns true, so it goes no further.
    event->accept();
    return true;
}

bool BookWindow::bookKeyPressed(QKeyEvent* event)
{
    // Escape pressed in the search box leaves a search that is showing. The key is accepted even
    // when no search is showing.
    if (event->key() != Qt::Key_Escape || !m_controls.searchBox->hasFocus())
        return false;
    if (m_search == SearchState::Back)
        btHledatClick();
    event->accept();
    return true;
}

} // namespace Trips
