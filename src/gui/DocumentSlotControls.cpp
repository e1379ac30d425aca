#include "gui/DocumentSlotControls.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QUrl>

#include "core/AppContext.h"
#include "core/Errors.h"
#include "core/Settings.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "gui/IconTable.h"
#include "gui/MessageBoxes.h"
#include "gui/Platform.h"
#include "store/Database.h"

using Documents::DocumentTable;
using Documents::StoredDocument;

namespace
{

QString fileFilter()
{
    return Preloz("Dialogs", "AllFiles") + QStringLiteral(" (*)");
}

void chooseFile(const DocumentSlotControls& c, int slot, QWidget* window, DocumentChanges* changes)
{
    const QString path =
        platform().getOpenFileName(window, Preloz("Dialogs", "ChooseFile"), QString(), fileFilter());
    if (path.isEmpty())
        return;
    // The stored name holds the whole path; a longer one could not be saved.
    if (path.size() > Documents::kNameLength) {
        ShowError(DelphiFormat(Preloz("Dialogs", "DocumentPathTooLong"), {Documents::kNameLength}));
        return;
    }
    c.name->setText(path);
    c.description->setText(Documents::DescriptionOf(path));
    if (changes)
        changes->mark(slot); // also when the same path is chosen again
}

// The stored slot, or an empty one after a failure that has been shown.
StoredDocument readStored(DocumentTable table, int id, int slot)
{
    Database& db = Database::main();
    try {
        Transaction tx(db);
        StoredDocument document = Documents::ReadStoredDocument(db, table, id, slot);
        tx.commit();
        return document;
    } catch (const std::exception& e) {
        ShowStandardError(QStringLiteral("CantObtainData"), e);
        return {};
    }
}

void showBusy(const BusyNotice& busy)
{
    if (busy.show)
        busy.show(Preloz("Dialogs", "ReadingData"));
}

void hideBusy(const BusyNotice& busy)
{
    if (busy.hide)
        busy.hide();
}

// The stored record a slot button acts on; 0 when the slot or the editor has none.
int storedRecord(const DocumentSlotControls& c, const DocumentSlotHost& host)
{
    if (c.name->text().isEmpty() || !host.storedId)
        return 0;
    return host.storedId();
}

// Why a copy of a document did not open: no program for its type, or one that did not start.
QString DocumentNotOpenedText(const QString& path)
{
    const QMimeType type = FileTypeOf(path);
    const QString typeText = type.comment().isEmpty()
                                 ? type.name()
                                 : type.comment() + QStringLiteral(" (") + type.name() + QLatin1Char(')');
    const char* key = HasProgramForFile(path) ? "DocumentNotOpened" : "DocumentNoProgram";
    return DelphiFormat(Preloz("Dialogs", key), {QFileInfo(path).fileName(), typeText});
}

} // namespace

void SetUpDocumentSlot(const DocumentSlotControls& c, int slot, const DocumentSlotHost& host)
{
    if (DocumentChanges* changes = host.changes)
        QObject::connect(c.name, &QLineEdit::textChanged, c.name, [slot, changes] { changes->mark(slot); });
    QObject::connect(
        c.choose, &QToolButton::clicked, c.choose,
        [c, slot, window = host.window, changes = host.changes] { chooseFile(c, slot, window, changes); });
    QObject::connect(c.clear, &QToolButton::clicked, c.clear, [c] {
        c.name->clear();
        c.description->clear();
    });
    QObject::connect(c.show, &QToolButton::clicked, c.show, [c, slot, host] {
        if (const int id = storedRecord(c, host); id > 0)
            ShowStoredDocument(host.table, id, slot, host.busy);
    });
    QObject::connect(c.exportTo, &QToolButton::clicked, c.exportTo, [c, slot, host] {
        if (const int id = storedRecord(c, host); id > 0)
            ExportStoredDocument(host.window, host.table, id, slot, host.busy);
    });
}

void SetUpDocumentSlots(const DocumentSlotControlSet& controls, const DocumentSlotHost& host)
{
    for (int slot = 1; slot <= Documents::kDocumentSlots; ++slot)
        SetUpDocumentSlot(controls[slot - 1], slot, host);
}

void EnableDocumentSlotButtons(const DocumentSlotControlSet& controls, bool enabled)
{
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
    for (int slot = 0; slot < Documents::kDocumentSlots; ++slot) {
        controls[slot].name->setText(documents[slot].name);
        controls[slot].description->setText(documents[slot].description);
    }
}

Documents::DocumentSlots ReadDocumentSlots(const DocumentSlotControlSet& controls,
                                           const DocumentChanges& changes)
{
    Documents::DocumentSlots documents;
    for (int slot = 0; slot < Documents::kDocumentSlots; ++slot)
        documents[slot] = {controls[slot].name->text(), controls[slot].description->text(),
                           changes.changed(slot + 1)};
    return documents;
}

bool ShowStoredDocument(DocumentTable table, int id, int slot, const BusyNotice& busy)
{
    const StoredDocument document = readStored(table, id, slot);
    if (document.isEmpty())
        return false;
    showBusy(busy);
    QString path;
    try {
        path = Documents::WriteTemporaryCopy(document.bytes, document.name,
                                             SysAid::TemporaryCopyFolder(appContext().TempFolder));
    } catch (const VozlogError& e) {
        hideBusy(busy);
        ShowError(e.message());
        return false;
    }
    hideBusy(busy);
    if (!platform().openUrl(QUrl::fromLocalFile(path))) {
        ShowError(DocumentNotOpenedText(path));
        return false;
    }
    return true;
}

void ExportStoredDocument(QWidget* parent, DocumentTable table, int id, int slot, const BusyNotice& busy)
{
    const StoredDocument document = readStored(table, id, slot);
    if (document.isEmpty())
        return;
    const QString proposal = Documents::ProposedExportPath(document.name, Settings::ExportFolder());
    const QString path =
        platform().getSaveFileName(parent, Preloz("Dialogs", "ChooseFile"), proposal, fileFilter());
    if (path.isEmpty())
        return;
    showBusy(busy);
    try {
        Documents::WriteDocumentFile(document.bytes, path);
    } catch (const VozlogError& e) {
        hideBusy(busy);
        ShowError(e.message());
        return;
    }
    hideBusy(busy);
    ShowInfo(Preloz("Dialogs", "FileCreatedSaved"));
}

bool CaptionDocumentItem(QAction* item, const Documents::StoredDocument* stored)
{
    const bool held = stored && !stored->isEmpty();
    // A description is plain text: "&" would make a shortcut of the next letter.
    item->setText(held ? QString(stored->description).replace(QLatin1Char('&'), QStringLiteral("&&"))
                       : Preloz("Other", "NoDocument"));
    item->setEnabled(held);
    return held;
}
