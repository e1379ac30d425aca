#pragma once

#include <memory>

#include <QList>
#include <QWidget>

#include "gui/ColumnLayout.h"
#include "trips/BookSearchCommands.h"
#include "trips/BookWindow.h"
#include "trips/TripBook.h"

class QAction;
class QLabel;
class QMenu;
class QTreeView;

class SortableList;

namespace Ui
{
class TfmJizdy;
}

namespace Trips
{

class BookTree;
class TripBookListModel;
class TripBookTreeModel;

// The trip book: the trips of one vehicle or of all vehicles in a flat list (page 0) and a
// year/month tree read as it is expanded (page 1). Not modal; one for the run. It saves its
// column layout and placement only when the user closes it, never when the program ends with it
// open, so that it opens again at the next start.
class TfmJizdy : public QWidget
{
    Q_OBJECT

public:
    // The search button's state: a search result is showing (Back) or not (Search).
    enum class SearchState { Search, Back };

    explicit TfmJizdy(QWidget* parent = nullptr);
    ~TfmJizdy() override;

    // Shows the book for the main window's current vehicle (all vehicles without one): builds and
    // restores the columns, fills the vehicle choice, writes [oknoJizd] zobrazit and loads the list.
    void showBook();

    // The window's state, for the Parts that build on it.
    int AutoID() const { return m_autoId; } // -1: all vehicles
    const QString& AutoJmeno() const { return m_autoJmeno; }
    bool Filtrovano = false;
    bool FiltrovanoStrom = false;
    bool Neaktualizovat = false;
    SearchState searchState() const { return m_search; }
    void setSearchState(SearchState state);
    // New is allowed for one vehicle only; Print always.
    bool newAllowed() const { return m_autoId >= 0; }

    void btRefreshClick();
    void AktualizujJizdy();
    void AktualizujJizdyStrom();
    void NactiVozidla();
    void btSmazatClick();
    // New trip: for the book's vehicle, its start odometer from the focused row; started from
    // the main window, for the main window's vehicle and nothing reloaded after it.
    void pmJednaJizdaClick(bool fromMainWindow = false);
    void btUpravitClick();
    void pmKopirovatClick();
    void pmVlozitClick();
    void pmCestaZpetClick();
    void expandWholeTree();
    void collapseWholeTree();
    // Filter and search of the page on top.
    void btFiltrClick();
    void btHledatClick();
    void ledHledatChange();
    void ZobrazPanel(const QString& text);
    void SkryjPanel();
    // What the print and the exports write: the page on top (the tree read whole and expanded).
    // None when the tree could not be read (the failure was shown).
    std::optional<BookExportPage> exportPage();
    bool pageOnTopEmpty();
    // The export pop-up: Excel only where a spreadsheet program is registered.
    void PopupMenu2Popup();
    QMenu* exportMenu() const { return m_exportMenu; }
    // The CSV and HTML files of the page on top; nothing when it has no row.
    void CSV1Click();
    void HTML1Click();
    // The page on top as an Excel workbook in the export folder, then opened.
    void Excel1Click();
    // Print: the page on top previewed through the report; PDF: the same report as a file in
    // the export folder, then opened. Both do nothing on an empty page.
    void btTiskClick();
    void PDF1Click();

    QTreeView* VSTS() const;
    QTreeView* VST() const;
    TripBookListModel* listModel() const { return m_list; }
    TripBookTreeModel* treeModel() const { return m_tree; }
    ColumnLayout& listLayout() { return *m_listLayout; }
    ColumnLayout& treeLayout() { return *m_treeLayout; }
    QMenu* listMenu() const { return m_listMenu; }
    QMenu* treeMenu() const { return m_treeMenu; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void setCaptions();
    void buildMenus();
    void cboAutoSelect(int index);
    void buildListColumns();
    void updateCommands();
    void saveOnClose();
    QTreeView* activeView() const;
    // The focused row of the active page when it is a trip.
    const TJizda* focusedTrip() const;
    void popUpNewMenu();
    BookPages bookPages();

    std::unique_ptr<Ui::TfmJizdy> m_ui;
    TripBookListModel* m_list;
    TripBookTreeModel* m_tree;
    BookTree* m_bookTree;
    std::unique_ptr<ColumnLayout> m_listLayout;
    std::unique_ptr<ColumnLayout> m_treeLayout;
    SortableList* m_listSorting = nullptr;
    QList<BookVehicle> m_vehicles; // parallel to cboAuto
    int m_autoId = -1;
    QString m_autoJmeno;
    bool m_filling = false; // cboAuto is being filled: no vehicle choice
    bool m_listAll = false; // the list's columns are built for all vehicles
    SearchState m_search = SearchState::Search;
    QMenu* m_listMenu = nullptr;
    QMenu* m_treeMenu = nullptr;
    QMenu* m_newMenu = nullptr;
    QMenu* m_exportMenu = nullptr;
    QLabel* m_infoPanel = nullptr;
};

} // namespace Trips
