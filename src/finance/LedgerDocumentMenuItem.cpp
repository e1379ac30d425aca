/*
 * Builds and drives the document submenu of a ledger's pop-up menu. The menu's aboutToShow runs
 * prepare(), which takes the row id from the callback and captions the item from the row's first
 * stored document. Triggering the item runs open() with that same stored id, so open() depends on
 * prepare() having run at the last opening.
 */
#include "finance/LedgerDocumentMenuItem.h"

#include <utility>

#include <QMenu>

#include "gui/Acting.h"
#include "gui/DocumentSlotControls.h"
#include "store/Database.h"
#include "store/DocumentSlots.h"

namespace Finance
{

LedgerDocumentMenuItem* LedgerDocumentMenuItem::add(QMenu* menu, const LedgerKind& kind,
                                                    const char* submenuName, const char* itemName,
                                                    std::function<int()> row, QWidget* owner)
{
    if (!kind.hasDocument)
        return nullptr;
    QMenu* submenu = menu->addMenu(QString());
    submenu->setObjectName(QLatin1String(submenuName));
    QAction* item = submenu->addAction(QString());
    item->setObjectName(QLatin1String(itemName));
    // The constructor makes the submenu this object's Qt parent, so the object is deleted together
    // with the submenu.
    auto* document = new LedgerDocumentMenuItem(submenu, item, std::move(row), owner);
    connect(menu, &QMenu::aboutToShow, document, &LedgerDocumentMenuItem::prepare);
    connect(item, &QAction::triggered, document, &LedgerDocumentMenuItem::open);
    return document;
}

LedgerDocumentMenuItem::LedgerDocumentMenuItem(QMenu* submenu, QAction* item, std::function<int()> row,
                                               QWidget* owner)
    : QObject(submenu), m_submenu(submenu), m_item(item), m_row(std::move(row)), m_owner(owner)
{
}

void LedgerDocumentMenuItem::prepare()
{
    m_id = m_row();
    // The item is first captioned as having no document. An id of 0, a row without documents or a
    // failed read therefore never leaves the previous row's caption.
    CaptionDocumentItem(m_item, nullptr);
    if (m_id <= 0)
        return;
    QList<Documents::StoredDocument> names;
    if (!Acting::Run(QStringLiteral("CantObtainData"), [&] {
            names =
                Documents::ReadStoredNames(Database::main(), Documents::DocumentTable::Expenditures, m_id);
        }))
        return;
    CaptionDocumentItem(m_item, names.isEmpty() ? nullptr : &names.first());
}

void LedgerDocumentMenuItem::open()
{
    if (m_id > 0)
        ShowStoredDocument(m_owner, Documents::DocumentTable::Expenditures, m_id, 1);
}

} // namespace Finance
