#pragma once

#include <memory>

#include "finance/Money.h"
#include "maintenance/MaintenanceEditDialog.h"
#include "maintenance/RepairRecords.h"

class QAction;
class QMenu;

namespace Ui
{
class TfmOprLekEdit;
}

// The repair and first-aid kit dialog. A first-aid kit item is an expiry date with a description;
// a repair a date with a description and up to five links to expenditures, chosen in the
// expenditures window, whose summed price it shows. The same window can instead only copy an
// expenditure's date, description and price into the dialog (copy mode). Made once for both.
class TfmOprLekEdit : public MaintenanceEditDialog
{
    Q_OBJECT

public:
    explicit TfmOprLekEdit(QWidget* parent = nullptr);
    ~TfmOprLekEdit() override;

    // Before showing: a new record starts empty (today, no links); an edited one is read by its
    // id. False, after "CantObtainData", when the read fails (the dialog is not to be shown).
    bool prepare(Maintenance::Category category, Maintenance::EditMode mode, qint64 id);
    const Maintenance::RepairLinks& links() const { return m_links; }
    // Whether the showing changed the stored repair without OK (a Disconnect commits at once).
    bool storedChanged() const { return m_storedChanged; }

    void btOkClick() override;
    // Connect to expenditures, or Disconnect them, by the link state.
    void PropojitSVydajemClick();
    // Copies date, description and price of an expenditure without linking it.
    void NacistZVydajeClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool isRepair() const { return m_category == Maintenance::Category::Opravy; }
    // The connect item, the copy item and the hidden slot labels follow the links.
    void showLinks();
    // A sum as the price label shows it: number format, a blank and the currency.
    QString amountText(Finance::Cents sum) const;
    // A stored repair's price: "Price: " and the sum.
    void showPrice(Finance::Cents sum);
    // What the expenditures window handed back: the links (unless copying), the price and, for
    // one expenditure, its date and the description when none but blanks is typed.
    void takeChoice(bool copy);

    std::unique_ptr<Ui::TfmOprLekEdit> m_ui;
    QMenu* m_menu = nullptr;
    QAction* m_connect = nullptr;
    QAction* m_copy = nullptr;
    Maintenance::Category m_category = Maintenance::Category::Opravy;
    Maintenance::RepairLinks m_links;
    bool m_storedChanged = false;
};
