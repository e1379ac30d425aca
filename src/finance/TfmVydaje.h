#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDialog>
#include <QList>

#include "finance/Categories.h"
#include "finance/LedgerChoice.h"
#include "finance/LedgerKind.h"
#include "finance/LedgerList.h"
#include "finance/LedgerSnapshot.h"
#include "finance/LedgerState.h"

class ColumnLayout;
class DropDownCombo;
class QAction;
class QIODevice;
class QLabel;
class QMenu;
class QModelIndex;
class QPushButton;
class QTabWidget;
class QTreeView;
class SortableList;
class TfmFiltrVydaje;

namespace Finance
{
class LedgerListModel;
class LedgerTreeModel;
} // namespace Finance

namespace Ui
{
class TfmVydaje;
}

// A ledger's window: the current vehicle's rows of a period and category as a sortable list with
// the sums of the period, the filter, delete and, for expenditures, choose mode; and the same rows
// grouped by category on the tree page. The program keeps one for the run; what the ledger
// remembers between showings is its LedgerState.
class TfmVydaje : public QDialog
{
    Q_OBJECT

public:
    explicit TfmVydaje(QWidget* parent = nullptr,
                       const Finance::LedgerKind& kind = Finance::ExpenditureKind());
    ~TfmVydaje() override;

    const Finance::LedgerKind& kind() const { return m_kind; }
    Finance::LedgerState& state() const;
    SortableList& sorting() const { return *m_sorting; }
    TfmFiltrVydaje& filterWindow();
    Finance::LedgerTreeModel& treeModel() const { return *m_treeModel; }
    Finance::LedgerListModel& listModel() const { return *m_listModel; }

    // Browse mode, or choose mode (Choose shown, several rows selectable, no pop-up menu, no
    // tree page); set before each showing.
    void setChooseMode(bool choose, bool hideImport);
    bool chooseMode() const;
    // What the last Choose read; none after Close, Esc or a read failure.
    std::optional<Finance::ChosenEntries> takeChosen();

    // The period and category of the list page's selectors, and of the tree page's.
    Finance::ListSelection selection() const;
    Finance::ListSelection treeSelection() const;
    // The selected rows' ids in list order.
    QList<int> selectedIds() const;
    bool treePageActive() const;
    // The tree's focused row node's id, and its focused category node's id; 0 for none.
    int focusedTreeEntryId() const;
    int focusedTreeCategoryId() const;

    void VytvorSloupce();
    void VytvorSloupceStromu();
    void cboVydajeSelect();
    void cboMesicSelect();
    void cboRokSelect();
    void cboVydajeStromSelect();
    void cboMesicStromSelect();
    void cboRokStromSelect();
    void btPridatClick();
    void btUpravitClick();
    void btKategorieClick();
    void btFiltrClick();
    void btSmazatClick();
    void btZvolitClick();
    void btRefreshClick();
    void btImportClick();
    void btNapovedaClick();
    void pmKategorieClick();
    void pmRozbalitVseClick();
    void pmSbalitVseClick();
    void btTiskClick();
    void btExportClick();
    void PopupMenu1Popup();
    void Excel1Click();
    void Word1Click();
    void CSV1Click();
    void HTML1Click();
    void PDF1Click();
    void pmAttDoc1Click();
    void pmAttDoc1TreeClick();

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    DropDownCombo* cboVydaje;
    DropDownCombo* cboMesic;
    DropDownCombo* cboRok;
    QTreeView* lvVydaje;
    QLabel* Label1; // category
    QLabel* Label3; // period
    QLabel* Label2;
    // The incomes and balance and their captions, of both pages: none without them.
    QLabel* Label5;
    QLabel* Label6;
    QLabel* lblSoucet;
    QLabel* lblPrijmy;
    QLabel* lblZustatek;
    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label4; // the list is filtered; a click ends the filter
    DropDownCombo* cboVydajeStrom;
    DropDownCombo* cboMesicStrom;
    DropDownCombo* cboRokStrom;
    QTreeView* VST;
    QLabel* lblSoucetStrom;
    QLabel* lblPrijmyStrom;
    QLabel* lblZustatekStrom;
    QPushButton* btPridat;
    QPushButton* btUpravit;
    QPushButton* btSmazat;
    QPushButton* btTisk;
    QPushButton* btExport;
    QPushButton* btImport;
    QPushButton* btKategorie;
    QPushButton* btFiltr;
    QPushButton* btRefresh;
    QPushButton* btNapoveda;
    QPushButton* btZavrit;
    QPushButton* btZvolit; // none without choose mode
    QMenu* PopupMenu3;
    QMenu* pmAttDocs; // none without documents, nor its item; the same on the tree's menu
    QAction* pmAttDoc1;
    QMenu* pmSloupce;
    QAction* pmKategorie;
    QMenu* PopupMenu2;
    QAction* pmNovyZaznam2;
    QAction* pmUpravitZaznam2;
    QAction* pmSmazatZaznam2;
    QMenu* pmAttDocsTree;
    QAction* pmAttDoc1Tree;
    QAction* pmRozbalitVse;
    QAction* pmSbalitVse;
    QMenu* PopupMenu1; // the export menu
    QAction* Excel1;
    QAction* Word1;
    QAction* CSV1;
    QAction* HTML1;
    QAction* PDF1;

public slots:
    // Saves the tree's column layout at every close, whichever way the window ends.
    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One page's selectors and sums; both pages fill and read theirs the same way.
    struct PageSelectors {
        DropDownCombo* category;
        DropDownCombo* month;
        DropDownCombo* year;
        QLabel* total;
        QLabel* incomes;
        QLabel* balance;
        QLabel* incomesCaption;
        QLabel* balanceCaption;
        QList<Finance::Category> categories;
    };

    void removeAbsentControls();
    void setUpWindow();
    void setUpMenus();
    void setUpTree();
    void translate();
    void fillMonths(PageSelectors& page);
    void fillCategories(PageSelectors& page);
    void fillYears(PageSelectors& page);
    Finance::ListSelection selectionOf(const PageSelectors& page) const;
    // False when a month was chosen without a year (refused, the month set back).
    bool monthChosen(PageSelectors& page);
    void yearChosen(PageSelectors& page);
    void showSums(PageSelectors& page, Finance::Cents total, std::optional<Finance::Cents> incomes);
    void showRows(QList<Finance::LedgerRow> rows, bool markSeries);
    void applySort();
    void limitChosenRows();
    void setFiltered(bool filtered);
    void pageChanged();
    void reloadActivePage();
    // What New copies from: the active page's one selected or focused row, the focused category.
    void updateNewSource();
    int targetId() const;
    // A header click on the tree chose its sort (SortableList turns it).
    void treeHeaderClick(int column, bool reversed);
    void showTreeSort();
    void widenTreeColumns();
    void loadTreeChildren(const QModelIndex& category);
    // Reads the rows of every category not yet expanded and expands them all; throws
    // DatabaseError.
    void expandWholeTree();
    // Every category expanded, those not yet read with the rows read for them.
    void expandTree(const Finance::UnreadTreeRows& unread);
    // What a print or an export needs before it starts: the active page holds rows or categories
    // (for the file exports of incomes, either page does).
    bool activePageHasContent() const;
    bool fileExportAllowed() const;
    // What a print or an export takes of the active page before its work: the list's rows in the
    // list's order, or the tree's categories with the rows of those it has read; the work reads
    // the others' rows.
    struct PageCopy {
        Finance::LedgerSnapshot snapshot;
        Finance::UnreadTreeRows unread;
    };
    PageCopy copyPage() const;
    // The tree's categories as it shows them into `tree`, with the rows of those it has read; the
    // others are left to read.
    Finance::UnreadTreeRows copyTree(QList<Finance::SnapshotCategory>& tree) const;
    // On the work's thread: the rows of the tree's categories not read yet, read into the copy
    // (nothing for the list). Throws DatabaseError, and Cancelled once they are read when stopped.
    static void readRestOfTree(PageCopy& page);
    // Afterwards, however the work ended: the tree shows every category expanded once the work has
    // read their rows.
    void showTreeRead(const PageCopy& page);
    // Runs `work` on the whole page as long work, its progress first showing `text`, the rest of
    // the tree read into the copy before it (readRestOfTree, then showTreeRead). False when
    // stopped; throws what the work threw.
    bool runOnPage(const QString& text, PageCopy& page,
                   const std::function<void(const Finance::LedgerSnapshot&)>& work);
    // The print (a preview to print from) or the PDF file of the active page.
    void runReport(bool pdf);
    void setUpExportMenu();
    // A file export of the active page: the file, named from the page, is begun in the export
    // folder and filled by `write` as long work; stopped, it is removed. A failure shows the
    // outcome's message.
    using PageName = std::function<ExportName(const Finance::LedgerSnapshot&)>;
    using PageWriter = std::function<void(const Finance::LedgerSnapshot&, QIODevice&)>;
    void exportPage(const ExportOutcome& outcome, const PageName& name, const PageWriter& write);
    // The document item of a pop-up menu for a row (0: none): its description, or "NoDocument".
    void prepareDocumentItem(QAction* item, int id);
    void openDocument(int id);
    int vehicleId() const;

    std::unique_ptr<Ui::TfmVydaje> m_ui;
    const Finance::LedgerKind& m_kind;
    SortableList* m_sorting = nullptr;
    TfmFiltrVydaje* m_filter = nullptr;
    Finance::LedgerListModel* m_listModel = nullptr;
    Finance::LedgerTreeModel* m_treeModel = nullptr;
    std::unique_ptr<ColumnLayout> m_treeLayout;
    SortableList* m_treeSorting = nullptr;
    PageSelectors m_list;
    PageSelectors m_tree;
    int m_documentId = 0;     // the row whose document the list's menu offers
    int m_treeDocumentId = 0; // the same for the tree's menu
    std::optional<Finance::ChosenEntries> m_chosen;
};

// The expenditures, or the incomes, of the current vehicle in browse mode.
void ShowExpenditures();
void ShowIncomes();
// Choose mode for a repair: none after Close, Esc or a read failure, else what was chosen.
std::optional<Finance::ChosenEntries> ChooseExpenditures(bool hideImport);
