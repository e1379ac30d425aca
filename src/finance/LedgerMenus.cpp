/*
 * Builds the pop-up menus of a ledger's window on the window. Each New, Edit and Delete item
 * repeats its button: as its menu is about to show, the item takes its text and the button's
 * enabled state, and triggering it clicks the button. The header's menu offers the category
 * column, checked from ZobrazitKategorii each time it opens. The document items come from
 * LedgerDocumentMenuItem, for the row each menu's function gives.
 */
#include "finance/LedgerMenus.h"

#include <utility>

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

#include "core/TextAid.h"
#include "finance/LedgerDocumentMenuItem.h"
#include "finance/LedgerListPage.h"
#include "gui/IconTable.h"

namespace Finance
{

namespace
{

QList<QAction*> addRecordItems(QMenu* menu, const char* suffix, const LedgerRecordButtons& buttons)
{
    // The items follow the order of LedgerRecordButtons: New, Edit, Delete.
    const struct {
        const char* name;
        const char* key;
        int image;
        QPushButton* button;
    } items[] = {{"pmNovyZaznam", "NewRecord", 7, buttons.at(0)},
                 {"pmUpravitZaznam", "EditRecord", 8, buttons.at(1)},
                 {"pmSmazatZaznam", "DeleteRecord", 9, buttons.at(2)}};
    QList<QAction*> actions;
    for (const auto& item : items) {
        QAction* action = menu->addAction(AppIcon(item.image), QString());
        // The suffix keeps the tree menu's item names apart from the list menu's: "2" for the
        // tree.
        action->setObjectName(QLatin1String(item.name) + QLatin1String(suffix));
        QPushButton* button = item.button;
        const char* key = item.key;
        // Connected with the action as context, so the update ends with the action; the text is
        // read anew at each opening.
        QObject::connect(menu, &QMenu::aboutToShow, action, [action, button, key] {
            action->setText(Preloz("MenuEdit", key));
            action->setEnabled(button->isEnabled());
        });
        QObject::connect(action, &QAction::triggered, button, &QPushButton::click);
        actions << action;
    }
    return actions;
}

} // namespace

LedgerMenus LedgerMenus::add(QWidget* window, const LedgerKind& kind, const LedgerRecordButtons& buttons,
                             QTreeView* list, std::function<int()> listRow, std::function<int()> treeRow)
{
    LedgerMenus m;
    m.list = new QMenu(window);
    m.list->setObjectName(QStringLiteral("PopupMenu3"));
    addRecordItems(m.list, "", buttons);
    m.listDocument =
        LedgerDocumentMenuItem::add(m.list, kind, "pmAttDocs", "pmAttDoc1", std::move(listRow), window);

    m.columns = new QMenu(window);
    m.columns->setObjectName(QStringLiteral("pmSloupce"));
    m.categoryColumn = m.columns->addAction(QString());
    m.categoryColumn->setObjectName(QStringLiteral("pmKategorie"));
    m.categoryColumn->setCheckable(true);
    QHeaderView* header = list->header();
    // Without a custom policy, the header would not emit customContextMenuRequested.
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(header, &QWidget::customContextMenuRequested, m.columns,
                     [header, columns = m.columns, item = m.categoryColumn](const QPoint& pos) {
                         item->setText(Preloz("Other", "ColCategory"));
                         item->setChecked(ZobrazitKategorii.read());
                         // pos is in the header's coordinates.
                         columns->popup(header->mapToGlobal(pos));
                     });

    m.tree = new QMenu(window);
    m.tree->setObjectName(QStringLiteral("PopupMenu2"));
    m.treeRecordItems = addRecordItems(m.tree, "2", buttons);
    m.treeDocument = LedgerDocumentMenuItem::add(m.tree, kind, "pmAttDocsTree", "pmAttDoc1Tree",
                                                 std::move(treeRow), window);
    m.tree->addSeparator();
    m.expandAll = m.tree->addAction(QString());
    m.expandAll->setObjectName(QStringLiteral("pmRozbalitVse"));
    m.collapseAll = m.tree->addAction(QString());
    m.collapseAll->setObjectName(QStringLiteral("pmSbalitVse"));
    return m;
}

} // namespace Finance
