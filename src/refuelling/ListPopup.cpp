/*
 * Prepares the main list's popup menu and answers its document commands for the focused refuelling
 * and the chosen vehicle. PreparePopupMenu reads both records' stored document names in one
 * transaction and captions the items through captionItems. It also records which slots hold a
 * document in a function-local static. ListDocumentHeld later answers from that record, so it
 * reflects the menu as last prepared. ShowListDocument opens a stored document of either record,
 * doing nothing without a chosen vehicle or a record id.
 */
#include "refuelling/ListPopup.h"

#include <array>

#include <QAction>
#include <QMenu>

#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/CommandRules.h"
#include "gui/DocumentSlotControls.h"
#include "gui/MainWindowApi.h"
#include "refuelling/RefuellingCommands.h"
#include "store/Database.h"

using Documents::DocumentTable;

namespace Refuelling
{

namespace
{

using SlotFlags = std::array<bool, Documents::kDocumentSlots>;

// Which slots held a document when the menu was last prepared.
struct PopupDocuments {
    // Indexed from 0, while the slot arguments of ListDocumentHeld count from 1.
    SlotFlags refuelling{};
    SlotFlags vehicle{};
};

PopupDocuments& popupDocuments()
{
    // Written by PreparePopupMenu and read by ListDocumentHeld; it is shared across every call.
    static PopupDocuments documents;
    return documents;
}

const std::array<QString, Documents::kDocumentSlots>& refuellingItems()
{
    static const std::array<QString, Documents::kDocumentSlots> names = {
        Commands::pmAttDoc1, Commands::pmAttDoc2, Commands::pmAttDoc3};
    return names;
}

const std::array<QString, Documents::kDocumentSlots>& vehicleItems()
{
    static const std::array<QString, Documents::kDocumentSlots> names = {
        Commands::pmVehAttDoc1, Commands::pmVehAttDoc2, Commands::pmVehAttDoc3};
    return names;
}

// Captions one record's document items; returns which of them hold a document.
SlotFlags captionItems(QMenu* popup, const std::array<QString, Documents::kDocumentSlots>& names,
                       const QList<Documents::StoredDocument>& stored)
{
    SlotFlags held{};
    for (int slot = 0; slot < Documents::kDocumentSlots; ++slot) {
        // A slot beyond the stored list, or with an empty stored entry, counts as not held, and
        // its item is captioned from a null entry.
        held[slot] = slot < stored.size() && !stored[slot].isEmpty();
        // Items are found by object name; a menu without one of them just skips its caption.
        if (QAction* item = popup->findChild<QAction*>(names[slot]))
            CaptionDocumentItem(item, slot < stored.size() ? &stored[slot] : nullptr);
    }
    return held;
}

} // namespace

void ShowListDocument(DocumentTable table, int slot)
{
    MainWindowApi* main = mainWindow();
    // No chosen vehicle (index below 0) means there is nothing to show.
    if (!main || main->currentVehicleIndex() < 0)
        return;
    const int id =
        table == DocumentTable::Refuellings ? main->focusedRefuellingId() : main->currentVehicleId();
    // An id below 1 means no record is focused or chosen.
    if (id < 1)
        return;
    ShowStoredDocument(main->widget(), table, id, slot);
}

bool ListDocumentHeld(DocumentTable table, int slot)
{
    const SlotFlags& held =
        table == DocumentTable::Refuellings ? popupDocuments().refuelling : popupDocuments().vehicle;
    // slot counts from 1 here, so slot 1 reads index 0.
    return held[slot - 1];
}

bool PreparePopupMenu(QMenu* popup, int refuellingId, int selectedCount, int vehicleId)
{
    if (QAction* edit = popup->findChild<QAction*>(QStringLiteral("pmUpravitZaznam")))
        edit->setText(Preloz("MenuEdit", selectedCount > 1 ? "MultipleEditing" : "EditRecord"));
    QList<Documents::StoredDocument> refuelling, vehicle;
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) {
            refuelling = Documents::ReadStoredNames(db, DocumentTable::Refuellings, refuellingId);
            vehicle = Documents::ReadStoredNames(db, DocumentTable::Vehicles, vehicleId);
        })) {
        // A failed read clears every flag, so ListDocumentHeld reports no slot as held; the items
        // keep their old captions.
        popupDocuments() = {};
        return false;
    }
    popupDocuments().refuelling = captionItems(popup, refuellingItems(), refuelling);
    popupDocuments().vehicle = captionItems(popup, vehicleItems(), vehicle);
    return true;
}

} // namespace Refuelling
