/*
 * Wires, captions, fills and reads the controls of the document slots. The control array is
 * indexed from 0, while the change flags in appContext().DocumentChanged are indexed by slot
 * number from 1, so each function converts between the two. SetUpDocumentSlots runs once to hook
 * name edits to those flags. ShowDocumentSlots and ReadDocumentSlots then move a record's slots
 * into the fields and back out together with the flags.
 */
#include "refuelling/DocumentSlotControls.h"

#include <QLineEdit>
#include <QToolButton>

#include "core/AppContext.h"
#include "core/IconTable.h"
#include "core/TextAid.h"

void SetUpDocumentSlots(const DocumentSlotControlSet& controls)
{
    // Counts from 1 because the lambda captures the slot number as the index into DocumentChanged.
    for (int slot = 1; slot <= Documents::kDocumentSlots; ++slot) {
        const DocumentSlotControls& c = controls[slot - 1];
        // Any text change sets the flag, including one made by ShowDocumentSlots; c.name as
        // context ends the connection with the field.
        QObject::connect(c.name, &QLineEdit::textChanged, c.name,
                         [slot] { appContext().DocumentChanged[slot] = true; });
        for (QToolButton* button : {c.choose, c.clear, c.show, c.exportTo})
            button->setEnabled(false);
    }
}

void TranslateDocumentSlots(const DocumentSlotControlSet& controls)
{
    for (const DocumentSlotControls& c : controls) {
        c.choose->setText(QStringLiteral("..."));
        c.choose->setToolTip(Preloz("Hints", "AttachDocument"));
        c.clear->setIcon(AppIcon(14));
        c.clear->setToolTip(Preloz("Hints", "DelAttachedDocument"));
        c.show->setIcon(AppIcon(22));
        c.show->setToolTip(Preloz("Hints", "ShowAttachedDocument"));
        c.exportTo->setIcon(AppIcon(11));
        c.exportTo->setToolTip(Preloz("Hints", "ExportAttachedDocument"));
    }
}

void ShowDocumentSlots(const DocumentSlotControlSet& controls, const Documents::DocumentSlots& documents)
{
    for (int slot = 0; slot < Documents::kDocumentSlots; ++slot) {
        controls[slot].name->setText(documents[slot].name);
        controls[slot].description->setText(documents[slot].description);
    }
}

Documents::DocumentSlots ReadDocumentSlots(const DocumentSlotControlSet& controls)
{
    Documents::DocumentSlots documents;
    for (int slot = 0; slot < Documents::kDocumentSlots; ++slot)
        documents[slot] = {controls[slot].name->text(), controls[slot].description->text(),
                           appContext().DocumentChanged[slot + 1]};
    return documents;
}
