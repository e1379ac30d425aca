/*
 * Wires each document slot's name, description and four buttons in a record editor, and reads,
 * opens and exports the documents stored in a slot. Slot numbers passed between functions
 * (SetUpDocumentSlot, DocumentChanges, the stored reads) count from 1, while the control arrays
 * and DocumentSlots are indexed from 0. Show and Export go through withStored, which reads the
 * slot inside long work of the owning window and then runs the write. Export first reads only the
 * stored name, so that it can propose a target before the file itself is read. Changes to a name
 * field mark the slot in the editor's DocumentChanges, which ReadDocumentSlots hands on with the
 * fields.
 */
#include "gui/DocumentSlotControls.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "core/AppContext.h"
#include "core/Errors.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "gui/Acting.h"
#include "gui/FileOpening.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "store/Database.h"

using Documents::DocumentTable;
using Documents::StoredDocument;

namespace
{

// The filter the file dialogs use: every file, under the translated caption.
QString fileFilter()
{
    return Preloz("Dialogs", "AllFiles") + QStringLiteral(" (*)");
}

void chooseFile(const DocumentSlotControls& c, int slot, QWidget* window, DocumentChanges* changes)
{
    const QString path =
        platform().getOpenFileName(window, Preloz("Dialogs", "ChooseFile"), QString(), fileFilter());
    // An empty path means the dialog was cancelled, and the fields stay as they were.
    if (path.isEmpty())
        return;
    // The stored name holds the whole path; a longer one could not be saved.
    if (path.size() > Documents::kNameLength) {
        // The placeholder is filled with the limit, so the message names the longest path allowed.
        ShowError(FillPlaceholders(Preloz("Dialogs", "DocumentPathTooLong"), {Documents::kNameLength}));
        return;
    }
    c.name->setText(path);
    // The description is derived from the path and replaces whatever was typed there before.
    c.description->setText(Documents::DescriptionOf(path));
    if (changes)
        changes->mark(slot); // also when the same path is chosen again
}

// Runs `work` on the stored slot as long work of `owner`: the slot is read on the work's own
// connection first. False, the failure shown, when the slot cannot be read or `work` throws a
// VozlogError (its message shown); false also when the work was stopped or the slot is empty.
bool withStored(QWidget* owner, DocumentTable table, int id, int slot, const char* textKey,
                const std::function<void(const StoredDocument&)>& work)
{
    // These are filled inside the long work and read after Run returns. A false `read` means the
    // transaction failed, `empty` means a slot with no document, and `failure` holds an error
    // thrown by `work`.
    Acting::Failure failure;
    bool read = false;
    bool empty = false;
    const bool done = Acting::Run(
        QStringLiteral("CantObtainData"),
        [&] {
            StoredDocument document;
            read = Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) {
                document = Documents::ReadStoredDocument(db, table, id, slot);
            });
            // This is set before the check, so an empty slot reaches the caller as false with no
            // error.
            empty = document.isEmpty();
            if (!read || empty)
                return;
            LongOperation::step();
            // The work's error is caught and kept here, so it is told below by its own kind rather
            // than under the read's operation.
            failure = Acting::Try([&] { work(document); }).failure;
        },
        Acting::AsLongWork{owner, Preloz("Dialogs", textKey)});
    // A stopped run or a failed read ends with false, and nothing more is told here.
    if (!done || !read)
        return false;
    if (failure) {
        // A document that cannot be written or opened is told by its own message, not as a failed
        // read.
        if (dynamic_cast<const VozlogError*>(&failure.error()))
            ShowError(failure.message());
        else
            failure.tell(QStringLiteral("CantObtainData"));
        return false;
    }
    // An empty slot gives false with no message, because `work` never ran.
    return !empty;
}

// The stored record a slot button acts on; 0 when the slot or the editor has none.
int storedRecord(const DocumentSlotControls& c, const DocumentSlotHost& host)
{
    // An emptied name field counts as no document even when the record still has one stored. Show
    // and Export therefore act only on a slot that still shows a name.
    if (c.name->text().isEmpty() || !host.storedId)
        return 0;
    return host.storedId();
}

} // namespace

// Each lambda captures the controls and the host by value (pointers and a copy of storedId), so
// the caller's structs may go once this returns.
void SetUpDocumentSlot(const DocumentSlotControls& c, int slot, const DocumentSlotHost& host)
{
    if (DocumentChanges* changes = host.changes)
        QObject::connect(c.name, &QLineEdit::textChanged, c.name, [slot, changes] { changes->mark(slot); });
    QObject::connect(
        c.choose, &QToolButton::clicked, c.choose,
        [c, slot, window = host.window, changes = host.changes] { chooseFile(c, slot, window, changes); });
    // Clearing a non-empty name emits textChanged, so where change flags are wired the cleared
    // slot is marked as well.
    QObject::connect(c.clear, &QToolButton::clicked, c.clear, [c] {
        c.name->clear();
        c.description->clear();
    });
    QObject::connect(c.show, &QToolButton::clicked, c.show, [c, slot, host] {
        // The action does nothing while storedRecord gives 0.
        if (const int id = storedRecord(c, host); id > 0)
            ShowStoredDocument(host.window, host.table, id, slot);
    });
    QObject::connect(c.exportTo, &QToolButton::clicked, c.exportTo, [c, slot, host] {
        if (const int id = storedRecord(c, host); id > 0)
            ExportStoredDocument(host.window, host.table, id, slot);
    });
}

void SetUpDocumentSlots(const DocumentSlotControlSet& controls, const DocumentSlotHost& host)
{
    // Slot numbers run from 1 while the array is indexed from 0, so slot 1 gets controls[0].
    for (int slot = 1; slot <= Documents::kDocumentSlots; ++slot)
        SetUpDocumentSlot(controls[slot - 1], slot, host);
}

void EnableDocumentSlotButtons(const DocumentSlotControlSet& controls, bool enabled)
{
    // This touches only the four buttons of each slot; the name and description fields keep their
    // state.
    for (const DocumentSlotControls& c : controls)
        for (QToolButton* button : {c.choose, c.clear, c.show, c.exportTo})
            button->setEnabled(enabled);
}

void TranslateDocumentSlot(const DocumentSlotControls& c)
{
    c.choose->setText(QStringLiteral("..."));
    c.choose->setToolTip(Preloz("Hints", "AttachDocument"));
    c.clear->setIcon(AppIcon(14));
    c.clear->setToolTip(Preloz("Hints", "DelAttachedDocument"));
    c.show->setIcon(AppIcon(22));
    c.show->setToolTip(Preloz("Hints", "ShowAttachedDocument"));
    c.exportTo->setIcon(AppIcon(11));
    c.exportTo->setToolTip(Preloz("Hints", "ExportAttachedDocument"));
}

void TranslateDocumentSlots(const DocumentSlotControlSet& controls)
{
    for (const DocumentSlotControls& c : controls)
        TranslateDocumentSlot(c);
}

void ShowDocumentSlots(const DocumentSlotControlSet& controls, const Documents::DocumentSlots& documents)
{
    // Both arrays are indexed from 0 here, unlike the slot numbers passed elsewhere.
    for (int slot = 0; slot < Documents::kDocumentSlots; ++slot) {
        controls[slot].name->setText(documents[slot].name);
        controls[slot].description->setText(documents[slot].description);
    }
}

Documents::DocumentSlots ReadDocumentSlots(const DocumentSlotControlSet& controls,
                                           const DocumentChanges& changes)
{
    Documents::DocumentSlots documents;
    // DocumentChanges counts from 1, so index 0 reads changed(1) and the last index reads
    // changed(kDocumentSlots).
    for (int slot = 0; slot < Documents::kDocumentSlots; ++slot)
        documents[slot] = {controls[slot].name->text(), controls[slot].description->text(),
                           changes.changed(slot + 1)};
    return documents;
}

bool ShowStoredDocument(QWidget* owner, DocumentTable table, int id, int slot)
{
    const QString folder = SysAid::TemporaryCopyFolder(appContext().TempFolder);
    // The path is set inside the work and is used only after withStored has returned true.
    QString path;
    if (!withStored(owner, table, id, slot, "ReadingData", [&](const StoredDocument& document) {
            path = Documents::WriteTemporaryCopy(document.bytes, document.name, folder);
        }))
        return false;
    // The program is started only after the long work has finished writing the copy.
    return OpenDocumentFile(path, QFileInfo(path).fileName());
}

void ExportStoredDocument(QWidget* parent, DocumentTable table, int id, int slot)
{
    // The target is asked first, so only the stored name is read before it (not the file).
    QString name;
    if (!Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) {
            // value() yields a default StoredDocument for a slot past the list, so an unknown slot
            // ends like an empty one.
            const StoredDocument stored = Documents::ReadStoredNames(db, table, id).value(slot - 1);
            if (!stored.isEmpty())
                name = stored.name;
        }))
        return;
    // A failed read has already returned; an empty name means the slot holds nothing, so no dialog
    // opens.
    if (name.isEmpty())
        return;
    const QString proposal = Documents::ProposedExportPath(name, Settings::ExportFolder());
    const QString path =
        platform().getSaveFileName(parent, Preloz("Dialogs", "ChooseFile"), proposal, fileFilter());
    // A cancelled save dialog leaves the slot unread.
    if (path.isEmpty())
        return;
    // The document is read again in full here, inside long work, after the user has chosen the
    // target. The notice shows only when withStored reports success, not for a slot emptied
    // meanwhile or for a failure.
    if (withStored(parent, table, id, slot, "SavingData", [&](const StoredDocument& document) {
            Documents::WriteDocumentFile(document.bytes, path);
        }))
        ShowInfo(Preloz("Dialogs", "FileCreatedSaved"));
}

bool CaptionDocumentItem(QAction* item, const Documents::StoredDocument* stored)
{
    // A null pointer and an empty stored document both count as no document.
    const bool held = stored && !stored->isEmpty();
    // A description is plain text: "&" would make a shortcut of the next letter.
    item->setText(held ? QString(stored->description).replace(QLatin1Char('&'), QStringLiteral("&&"))
                       : Preloz("Other", "NoDocument"));
    // The item is disabled without a document, so the menu offers no action on it.
    item->setEnabled(held);
    return held;
}
