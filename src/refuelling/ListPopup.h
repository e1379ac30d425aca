#pragma once

#include "store/DocumentSlots.h"

class QMenu;

// The main list's pop-up menu PopupMenu1 as far as it concerns the focused refuelling: the edit
// item's caption and the documents of the refuelling and of the current vehicle.
namespace Refuelling
{

// Runs each time the menu is about to open, before it opens: captions the edit item for one or
// several selected rows, reads the document slots of the refuelling and of the vehicle and
// captions their items with the stored descriptions. Whether an item holds a document is what
// its command's enabled rule says when the menu asks. False when the menu must not open: a
// database error, which has been shown.
bool PreparePopupMenu(QMenu* popup, int refuellingId, int selectedCount, int vehicleId);

// The document items' commands pmAttDoc1 to pmAttDoc3 (the focused refuelling's documents, table
// Refuellings) and pmVehAttDoc1 to pmVehAttDoc3 (the current vehicle's, table Vehicles): each
// shows its stored document (slot 1 to 3), and is enabled while the slot held a document when
// the menu was last prepared.
void ShowListDocument(Documents::DocumentTable table, int slot);
bool ListDocumentHeld(Documents::DocumentTable table, int slot);

} // namespace Refuelling
