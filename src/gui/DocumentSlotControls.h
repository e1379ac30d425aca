#pragma once

#include <array>
#include <functional>

#include "store/DocumentSlots.h"

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// The controls of one document slot, alike in every editor that has slots: the name and
// description fields and the four buttons.
struct DocumentSlotControls {
    QLineEdit* name;
    QLineEdit* description;
    QToolButton* choose;
    QToolButton* clear;
    QToolButton* show;
    QToolButton* exportTo;
};
using DocumentSlotControlSet = std::array<DocumentSlotControls, Documents::kDocumentSlots>;

// Which of an editor's slots (1 to kDocumentSlots) had their name field changed since the editor
// loaded its record, so the save writes their files again. Each editor owns its own.
class DocumentChanges
{
public:
    void mark(int slot) { m_changed.at(size_t(slot - 1)) = true; }
    bool changed(int slot) const { return m_changed.at(size_t(slot - 1)); }
    void clear() { m_changed.fill(false); }

private:
    std::array<bool, Documents::kDocumentSlots> m_changed{};
};

// Where an editor's slots act: the window that owns their dialogs, the editor's change flags, the
// table and the stored record whose documents Show and Export open (0 while there is none: they
// then do nothing).
struct DocumentSlotHost {
    QWidget* window = nullptr;
    DocumentChanges* changes = nullptr; // the editor's own, living as long as the slots' controls
    Documents::DocumentTable table = Documents::DocumentTable::Vehicles;
    std::function<int()> storedId;
};

// Wires one slot (its number in the table): any change of the name marks the slot in the host's
// change flags, so the save writes its file again; Choose puts a file's path
// and description in the fields, Clear empties them, Show and Export act on the stored document.
void SetUpDocumentSlot(const DocumentSlotControls& controls, int slot, const DocumentSlotHost& host);
void SetUpDocumentSlots(const DocumentSlotControlSet& controls, const DocumentSlotHost& host);
// The four buttons of every slot on or off (off while several records are edited at once).
void EnableDocumentSlotButtons(const DocumentSlotControlSet& controls, bool enabled);
// The buttons' pictures and hints in the current language.
void TranslateDocumentSlot(const DocumentSlotControls& controls);
void TranslateDocumentSlots(const DocumentSlotControlSet& controls);
// Puts a record's slots into the fields (which marks them as changed; an editor that loaded a
// stored record clears its flags afterwards).
void ShowDocumentSlots(const DocumentSlotControlSet& controls, const Documents::DocumentSlots& documents);
// What the fields and the editor's change flags hold.
Documents::DocumentSlots ReadDocumentSlots(const DocumentSlotControlSet& controls,
                                           const DocumentChanges& changes);

// Opens a stored document with its associated program, from a copy in the private temporary
// folder; reading it and writing the copy are long work of `owner` (a document may be large). An
// empty slot does nothing; a failure is shown, also a copy that no program opens (with the
// reason). True when the copy was handed over.
bool ShowStoredDocument(QWidget* owner, Documents::DocumentTable table, int id, int slot);
// Writes a stored document to a file the user chooses and tells so, as long work of `parent`. An
// empty slot does nothing.
void ExportStoredDocument(QWidget* parent, Documents::DocumentTable table, int id, int slot);

// A pop-up menu's item for a stored document: its description (as plain text) and enabled, or
// "NoDocument" and disabled when there is none. True when it holds a document.
bool CaptionDocumentItem(QAction* item, const Documents::StoredDocument* stored);
