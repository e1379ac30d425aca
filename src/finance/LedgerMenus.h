#pragma once

#include <array>
#include <functional>

#include <QList>

#include "finance/LedgerKind.h"

class QAction;
class QMenu;
class QPushButton;
class QTreeView;
class QWidget;

namespace Finance
{

class LedgerDocumentMenuItem;

// The buttons whose commands the pop-up menus of a ledger's window repeat: New, Edit and Delete.
using LedgerRecordButtons = std::array<QPushButton*, 3>;

// The pop-up menus of a ledger's window: the list's (New, Edit, Delete and the document), the list
// header's (the category column, offered where the header asks for its menu, checked while the
// column shows) and the tree's (the same record items and document, then Expand all and Collapse
// all). New, Edit and Delete do what their buttons do, and are enabled while the buttons are;
// their texts are set as their menu opens. Made on the window; it connects the rest.
struct LedgerMenus {
    QMenu* list = nullptr;                          // PopupMenu3
    LedgerDocumentMenuItem* listDocument = nullptr; // none without documents
    QMenu* columns = nullptr;                       // pmSloupce
    QAction* categoryColumn = nullptr;              // pmKategorie, checkable
    QMenu* tree = nullptr;                          // PopupMenu2
    QList<QAction*> treeRecordItems;                // New, Edit, Delete
    LedgerDocumentMenuItem* treeDocument = nullptr;
    QAction* expandAll = nullptr;   // pmRozbalitVse
    QAction* collapseAll = nullptr; // pmSbalitVse

    // `listRow` and `treeRow` give the id of the row a menu's document item is for.
    static LedgerMenus add(QWidget* window, const LedgerKind& kind, const LedgerRecordButtons& buttons,
                           QTreeView* list, std::function<int()> listRow, std::function<int()> treeRow);
};

} // namespace Finance
