#pragma once

#include <optional>

#include <QDialog>
#include <QList>

#include "finance/Categories.h"
#include "finance/LedgerChoice.h"
#include "finance/LedgerKind.h"
#include "finance/LedgerList.h"
#include "finance/LedgerState.h"

class DropDownCombo;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class SortableList;
class TfmFiltrVydaje;

// A ledger's window: the current vehicle's rows of a period and category as a sortable list with
// the sums of the period, the filter, delete and, for expenditures, choose mode. The program keeps
// one for the run; what the ledger remembers between showings is its LedgerState.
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

    // Browse mode, or choose mode (Choose shown, several rows selectable, no pop-up menu); set
    // before each showing.
    void setChooseMode(bool choose, bool hideImport);
    bool chooseMode() const;
    // What the last Choose read; none after Close, Esc or a read failure.
    std::optional<Finance::ChosenEntries> takeChosen();

    // The period and category of the selectors.
    Finance::ListSelection selection() const;
    // The selected rows' ids in list order.
    QList<int> selectedIds() const;

    void VytvorSloupce();
    void cboVydajeSelect();
    void cboMesicSelect();
    void cboRokSelect();
    void btFiltrClick();
    void btSmazatClick();
    void btZvolitClick();
    void btRefreshClick();
    void btNapovedaClick();
    void pmKategorieClick();

    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    DropDownCombo* cboVydaje;
    DropDownCombo* cboMesic;
    DropDownCombo* cboRok;
    QTreeWidget* lvVydaje;
    QLabel* Label1; // period
    QLabel* Label3; // category
    QLabel* Label2;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* lblSoucet;
    QLabel* lblPrijmy;
    QLabel* lblZustatek;
    QLabel* Label4; // the list is filtered; a click ends the filter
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
    QPushButton* btZvolit;
    QMenu* PopupMenu3;
    QMenu* pmSloupce;
    QAction* pmKategorie;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void translate();
    void fillMonths();
    void fillCategories();
    void fillYears();
    void showRows(const QList<Finance::LedgerRow>& rows, bool markSeries);
    void showSums(Finance::Cents total, std::optional<Finance::Cents> incomes);
    void applySort();
    void limitChosenRows();
    void setFiltered(bool filtered);
    int vehicleId() const;

    const Finance::LedgerKind& m_kind;
    SortableList* m_sorting = nullptr;
    TfmFiltrVydaje* m_filter = nullptr;
    QList<Finance::Category> m_categories;
    std::optional<Finance::ChosenEntries> m_chosen;
};

// The expenditures of the current vehicle in browse mode.
void ShowExpenditures();
// Choose mode for a repair: none after Close, Esc or a read failure, else what was chosen.
std::optional<Finance::ChosenEntries> ChooseExpenditures(bool hideImport);
