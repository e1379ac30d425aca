/*
 * Switches a ledger window between browse and choose mode. It shows or hides the buttons, sets the
 * list's selection mode and context menu, and removes or reinserts the tree tab. It also holds the
 * entries a Choose read until take hands them out. active is derived from Choose's visibility, so
 * it follows the last call to set.
 */
#include "finance/LedgerWindowChooseMode.h"

#include <utility>

#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTreeView>

#include "core/TextAid.h"
#include "finance/LedgerListPage.h"
#include "finance/LedgerTreePage.h"
#include "gui/Acting.h"
#include "gui/IconTable.h"
#include "store/Database.h"

namespace Finance
{

LedgerWindowChooseMode::LedgerWindowChooseMode(const LedgerKind& kind, const Controls& controls,
                                               LedgerListPage& list)
    : m_kind(kind), m_controls(controls), m_list(list)
{
}

void LedgerWindowChooseMode::set(bool choose, bool hideImport)
{
    // A ledger without choose mode is always set to browse mode, whatever the caller asks.
    const bool chooseFeature = choose && m_kind.hasChooseMode;
    for (QPushButton* b : m_controls.browse)
        b->setVisible(!chooseFeature);
    m_controls.import->setVisible(!(chooseFeature && hideImport));
    if (m_controls.choose)
        m_controls.choose->setVisible(chooseFeature);
    m_controls.close->setVisible(true);
    QTreeView* list = m_controls.list;
    list->setSelectionMode(chooseFeature ? QAbstractItemView::ExtendedSelection
                                         : QAbstractItemView::SingleSelection);
    list->setContextMenuPolicy(chooseFeature ? Qt::NoContextMenu : Qt::CustomContextMenu);
    {
        // The tree page is no page of choose mode; the page shown is set at the showing.
        QTabWidget* pages = m_controls.pages;
        // Signals are blocked so that removing or inserting the tab does not report a page change
        // while the mode is switching.
        const QSignalBlocker blocker(pages);
        const int treeTab = pages->indexOf(m_controls.treePage);
        // The tab is removed only when present and inserted at index 1 only when absent, so
        // repeated calls to set leave exactly one or no tree tab.
        if (chooseFeature && treeTab >= 0)
            pages->removeTab(treeTab);
        else if (!chooseFeature && treeTab < 0)
            pages->insertTab(1, m_controls.treePage, AppIcon(kTreePageImage), Preloz("Other", "Tree"));
    }
    m_chosen.reset();
}

bool LedgerWindowChooseMode::active() const
{
    // isHidden is used instead of isVisible because it depends only on the button's own hide
    // state, which holds even before the window is shown.
    return m_controls.choose && !m_controls.choose->isHidden();
}

void LedgerWindowChooseMode::selectionChanged()
{
    if (active())
        m_list.limitSelection(kMaxChosen);
}

bool LedgerWindowChooseMode::readChosen()
{
    const QList<int> ids = m_list.selectedIds();
    if (ids.isEmpty())
        return false;
    // True is returned even after a failed read; m_chosen is then empty, so take gives none.
    if (!Acting::Run(QStringLiteral("CantObtainData"),
                     [&] { m_chosen = ReadChosen(Database::main(), m_kind, ids); }))
        m_chosen.reset();
    return true;
}

std::optional<ChosenEntries> LedgerWindowChooseMode::take()
{
    // The value is moved out and reset, so a second take returns none.
    std::optional<ChosenEntries> chosen = std::move(m_chosen);
    m_chosen.reset();
    return chosen;
}

} // namespace Finance
