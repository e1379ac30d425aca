#pragma once

#include <functional>

#include <QObject>

#include "finance/LedgerKind.h"

class QAction;
class QMenu;
class QWidget;

namespace Finance
{

// The document submenu of a ledger's pop-up menu: one item naming the stored document of the row
// the menu is for (its description, or "NoDocument" and disabled), which opens it. The row is
// taken as the menu opens; a ledger without documents has no submenu.
class LedgerDocumentMenuItem : public QObject
{
    Q_OBJECT

public:
    // Adds the submenu to `menu`, `row` giving the id of the row it is for (0: none); none for a
    // ledger without documents. The document opens with `owner` as its long work's window.
    static LedgerDocumentMenuItem* add(QMenu* menu, const LedgerKind& kind, const char* submenuName,
                                       const char* itemName, std::function<int()> row, QWidget* owner);

    QMenu* submenu() const { return m_submenu; }
    QAction* item() const { return m_item; }
    // Opens the document of the row taken at the last opening of the menu.
    void open();

private:
    LedgerDocumentMenuItem(QMenu* submenu, QAction* item, std::function<int()> row, QWidget* owner);
    void prepare();

    QMenu* m_submenu;
    QAction* m_item;
    std::function<int()> m_row;
    QWidget* m_owner;
    int m_id = 0;
};

} // namespace Finance
