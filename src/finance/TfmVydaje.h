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
#include "finance/LedgerListPage.h"
#include "finance/LedgerPageExports.h"
#include "finance/LedgerSnapshot.h"
#include "finance/LedgerState.h"
#include "finance/LedgerTreePage.h"
#include "finance/LedgerWindowChooseMode.h"

class DropDownCombo;
class QAction;
class QLabel;
class QMenu;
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
// remembers between showings is its LedgerState. The window holds its form, its reactions and the
// order of their steps; its pages (LedgerListPage, LedgerTreePage), their print and exports
// (LedgerPageExports), its pop-up menus (LedgerMenus, LedgerDocumentMenuItem) and choose mode
// (LedgerWindowChooseMode) are parts of their own.
class TfmVydaje : public QDialog
{
    Q_OBJECT

public:
    explicit TfmVydaje(QWidget* parent = nullptr,
                       const Finance::LedgerKind& kind = Finance::ExpenditureKind());
    ~TfmVydaje() override;

    const Finance::LedgerKind& kind() const { return m_kind; }
    Finance::LedgerState& state() const { return Finance::State(m_kind.ledger); }
    SortableList& sorting() const { return m_listPage->sorting(); }
    TfmFiltrVydaje& filterWindow();
    Finance::LedgerTreeModel& treeModel() const { return m_treePage->model(); }
    Finance::LedgerListModel& listModel() const { return m_listPage->model(); }

    // Browse mode, or choose mode (Choose shown, several rows selectable, no pop-up menu, no
    // tree page); set before each showing.
    void setChooseMode(bool choose, bool hideImport) { m_choose->set(choose, hideImport); }
    bool chooseMode() const { return m_choose->active(); }
    // What the last Choose read; none after Close, Esc or a read failure.
    std::optional<Finance::ChosenEntries> takeChosen() { return m_choose->take(); }

    // The period and category of the list page's selectors, and of the tree page's.
    Finance::ListSelection selection() const { return m_listPage->selectors().selection(); }
    // The selected rows' ids in list order.
    QList<int> selectedIds() const { return m_listPage->selectedIds(); }
    bool treePageActive() const;
    // The tree's focused row node's id, and its focused category node's id; 0 for none.
    int focusedTreeEntryId() const { return m_treePage->focusedEntryId(); }
    int focusedTreeCategoryId() const { return m_treePage->focusedCategoryId(); }

    void VytvorSloupce() { m_listPage->createColumns(); }
    void VytvorSloupceStromu() { m_treePage->createColumns(); }
    void cboVydajeSelect() { m_listPage->load(); }
    void cboMesicSelect()
    {
        m_listPage->selectors().monthChosen([this] { cboVydajeSelect(); });
    }
    void cboRokSelect()
    {
        m_listPage->selectors().yearChosen([this] { cboVydajeSelect(); });
    }
    void cboVydajeStromSelect() { m_treePage->load(); }
    void cboMesicStromSelect()
    {
        m_treePage->selectors().monthChosen([this] { cboVydajeStromSelect(); });
    }
    void cboRokStromSelect()
    {
        m_treePage->selectors().yearChosen([this] { cboVydajeStromSelect(); });
    }
    void btPridatClick();
    void btUpravitClick();
    void btKategorieClick();
    void btFiltrClick();
    void btSmazatClick();
    void btZvolitClick();
    void btRefreshClick() { reloadActivePage(); }
    void btImportClick();
    void btNapovedaClick();
    void pmKategorieClick();
    void pmRozbalitVseClick() { m_treePage->expandAll(); }
    void pmSbalitVseClick() { m_treePage->collapseAll(); }
    void btTiskClick() { m_exports->print(); }
    void PopupMenu1Popup() { m_exports->updateMenu(); }
    void Excel1Click() { m_exports->excel(); }
    void Word1Click() { m_exports->word(); }
    void CSV1Click() { m_exports->csv(); }
    void HTML1Click() { m_exports->html(); }
    void PDF1Click() { m_exports->pdf(); }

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

private:
    void removeAbsentControls();
    void setUpWindow();
    void setUpMenus();
    void translate();
    void pageChanged();
    void reloadActivePage();
    // What New copies from: the active page's one selected or focused row, the focused category.
    void updateNewSource();
    int targetId() const;
    int vehicleId() const;

    std::unique_ptr<Ui::TfmVydaje> m_ui;
    const Finance::LedgerKind& m_kind;
    TfmFiltrVydaje* m_filter = nullptr;
    Finance::LedgerListPage* m_listPage = nullptr;
    Finance::LedgerTreePage* m_treePage = nullptr;
    std::unique_ptr<Finance::LedgerWindowChooseMode> m_choose;
    std::unique_ptr<Finance::LedgerPageExports> m_exports;
};

// The expenditures, or the incomes, of the current vehicle in browse mode (LedgerWindows.cpp).
void ShowExpenditures();
void ShowIncomes();
