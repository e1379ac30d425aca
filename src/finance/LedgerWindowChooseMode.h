#pragma once

#include <optional>

#include <QList>

#include "finance/LedgerChoice.h"
#include "finance/LedgerKind.h"

class QPushButton;
class QTabWidget;
class QTreeView;
class QWidget;

namespace Finance
{

class LedgerListPage;

// Choose mode of a ledger's window, in which a repair picks up to kMaxChosen rows: Choose shown,
// the buttons that change or leave the list hidden, several rows selectable, no pop-up menu and no
// tree page. Only a ledger with choose mode enters it; in any other it stays in browse mode.
class LedgerWindowChooseMode
{
public:
    struct Controls {
        QPushButton* choose = nullptr; // none for a ledger without choose mode
        QPushButton* close = nullptr;
        QPushButton* import = nullptr;
        QList<QPushButton*> browse; // shown in browse mode only
        QTreeView* list = nullptr;
        QTabWidget* pages = nullptr;
        QWidget* treePage = nullptr;
    };

    LedgerWindowChooseMode(const LedgerKind& kind, const Controls& controls, LedgerListPage& list);

    // Browse mode, or choose mode (Import hidden too when asked); what was chosen is forgotten.
    void set(bool choose, bool hideImport);
    bool active() const;
    // The list's selection changed: in choose mode only the last kMaxChosen rows stay selected.
    void selectionChanged();
    // Choose: the selected rows read; a read that fails is shown and nothing is chosen. False
    // when no row is selected (the window stays).
    bool readChosen();
    void forget() { m_chosen.reset(); }
    // What the last Choose read; none after Close, Esc or a read failure.
    std::optional<ChosenEntries> take();

private:
    const LedgerKind& m_kind;
    Controls m_controls;
    LedgerListPage& m_list;
    std::optional<ChosenEntries> m_chosen;
};

} // namespace Finance
