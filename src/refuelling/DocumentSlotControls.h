#pragma once

#include <array>

#include "refuelling/DocumentSlots.h"

class QLineEdit;
class QToolButton;

// The controls of the three document slots, alike in the vehicle window and the refuelling
// window: the name and description fields and the four buttons of each slot.
struct DocumentSlotControls {
    QLineEdit* name;
    QLineEdit* description;
    QToolButton* choose;
    QToolButton* clear;
    QToolButton* show;
    QToolButton* exportTo;
};
using DocumentSlotControlSet = std::array<DocumentSlotControls, Documents::kDocumentSlots>;

// Wires the slots once: any change of a name marks its slot as changed (AppContext::
// DocumentChanged), so the save writes its file again. The slots' commands are not offered yet:
// their buttons stay disabled.
void SetUpDocumentSlots(const DocumentSlotControlSet& controls);
// The buttons' pictures and hints in the current language.
void TranslateDocumentSlots(const DocumentSlotControlSet& controls);
// Puts a record's slots into the fields (which marks them as changed; an editor that loaded a
// stored record clears the flags afterwards).
void ShowDocumentSlots(const DocumentSlotControlSet& controls, const Documents::DocumentSlots& documents);
// What the fields and the change flags hold.
Documents::DocumentSlots ReadDocumentSlots(const DocumentSlotControlSet& controls);
