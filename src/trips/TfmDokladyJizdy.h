#pragma once

#include <memory>

#include <QDialog>
#include <QList>

#include "gui/ColumnLayout.h"
#include "trips/BookSearchCommands.h"
#include "trips/BookWindow.h"
#include "trips/TripBook.h"

class QLabel;
class QMenu;
class QTreeView;

class SortableList;

namespace Ui
{
class TfmDokladyJizdy;
}

namespace Trips
{

class BookTree;
class TripBookListModel;
class TripBookTreeModel;

// The book of trip documents, modal: the documents of one vehicle or of all vehicles in a flat
// list (page 0) sorted by the column the user chose, and a year/month tree (page 1) read as it
// is expanded, months ascending. It stores only the tree's column layout, when it closes.
class TfmDokladyJizdy : public QDialog
{
    Q_OBJECT

public:
    explicit TfmDokladyJizdy(QWidget* parent = nullptr);
    ~TfmDokladyJizdy() override;

    // Prepares the window for the main window's current vehicle (all vehicles without one):
    // captions, columns, the tree's stored layout, the vehicle choice and the list.
    void FormShow();

    int AutoID() const { return m_autoId; } // -1: all vehicles
    const QString& AutoJmeno() const { return m_autoJmeno; }
    // The search button's state: a search result is showing (Back) or not (Search).
    enum class SearchState { Search, Back };
    SearchState searchState() const { return m_search; }
    void setSearchState(SearchState state);
    bool Filtrovano = false;
    bool FiltrovanoStrom = false;
    bool Neaktualizovat = false;
    bool newAllowed() const { return m_autoId >= 0; }

    void btRefreshClick();
    void AktualizujDokladyJizd();
    void AktualizujDokladyJizdStrom();
    void NactiVozidla();
    void btPridatClick();
    void btUpravitClick();
    void btSmazatClick();
    void pmKopirovatClick();
    void pmVlozitClick();
    void expandWholeTree();
    void collapseWholeTree();
    // Filter and search of the page on top.
    void btFiltrClick();
    void btHledatClick();
    void ledHledatChange();

    // The busy notice over the window.
    void ZobrazPanel(const QString& text);
    void SkryjPanel();
    // What the exports write: the page on top (the tree read whole and expanded).
    // None when the tree could not be read (the failure was shown).
    std::optional<BookExportPage> exportPage();
    bool bothPagesEmpty();
    QMenu* exportMenu() const { return m_exportMenu; }
    // The CSV and HTML files of the page on top, also an empty one; nothing when both pages
    // are empty.
    void CSV1Click();
    void HTML1Click();
    // The page on top as an Excel workbook in the export folder, then opened.
    void Excel1Click();

    QTreeView* lvDokladyJizdy() const;
    QTreeView* VST() const;
    TripBookListModel* listModel() const { return m_list; }
    TripBookTreeModel* treeModel() const { return m_tree; }
    QMenu* listMenu() const { return m_listMenu; }
    QMenu* treeMenu() const { return m_treeMenu; }

protected:
    void done(int result) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setCaptions();
    void buildMenus();
    void cboAutoSelect(int index);
    void fillVehicles();
    void choose(int index);
    void updateCommands();
    QTreeView* activeView() const;
    const TDokladJizdy* focusedDocument() const;
    void saveOnClose();
    BookPages bookPages();

    std::unique_ptr<Ui::TfmDokladyJizdy> m_ui;
    TripBookListModel* m_list;
    TripBookTreeModel* m_tree;
    BookTree* m_bookTree;
    std::unique_ptr<ColumnLayout> m_listLayout; // built, never stored
    SortableList* m_listSorting = nullptr;
    std::unique_ptr<ColumnLayout> m_treeLayout;
    QList<BookVehicle> m_vehicles; // parallel to cboAuto
    int m_autoId = -1;
    QString m_autoJmeno;
    bool m_filling = false;
    bool m_listAll = false; // the list's columns are built for all vehicles
    QMenu* m_listMenu = nullptr;
    QMenu* m_treeMenu = nullptr;
    QMenu* m_exportMenu = nullptr;
    QLabel* m_infoPanel = nullptr;
    SearchState m_search = SearchState::Search;
};

// The main window's Trip evidence command: the book of trip documents for the main window's
// vehicle, modal.
void mmDokladyJizdClick();

} // namespace Trips
