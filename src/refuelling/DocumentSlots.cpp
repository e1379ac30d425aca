/*
 * Turns an editor's document slots into the column values of a record's save, reading each
 * attached file from disk when it must be stored. The columns of slot N are dokumentN (the file),
 * dokumentN_nazev (the name) and dokumentN_popis (the description), built by slotColumn. An insert
 * writes only the slots that have a name. An update writes every slot: NULL for an emptied slot,
 * and the file only for a changed slot.
 */
#include "refuelling/DocumentSlots.h"

#include <algorithm>

#include <QFile>

#include "core/Errors.h"
#include "core/TextAid.h"
#include "store/RowValues.h"

namespace Documents
{

namespace
{

QByteArray readDocument(const QString& path)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // An open failure leaves the file closed and a read failure sets its error; either throws
    // FileError naming the path and the reason.
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        throw FileError(DelphiFormat(Preloz("Dialogs", "CantReadFile"), {path, file.errorString()}));
    return bytes;
}

QString slotDescription(const DocumentSlot& slot)
{
    // For example, a name "C:\docs\bill.pdf" with an empty description gives "bill.pdf", cut to
    // kDescriptionLength characters.
    return slot.description.isEmpty() ? DocumentFileName(slot.name).left(kDescriptionLength)
                                      : slot.description;
}

QString slotColumn(int slot, const char* suffix = "")
{
    // For example, slotColumn(2, "_popis") gives "dokument2_popis" and slotColumn(2) gives
    // "dokument2".
    return QStringLiteral("dokument%1%2").arg(slot).arg(QLatin1String(suffix));
}

} // namespace

QString DocumentFileName(const QString& name)
{
    // The later of the two separators wins; with neither, lastIndexOf gives -1 and mid(0) returns
    // the whole name, so "a/b\c.txt" gives "c.txt".
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return name.mid(slash + 1);
}

void AppendInsertedSlots(const DocumentSlots& documents, RowValues& row)
{
    for (int slot = 1; slot <= kDocumentSlots; ++slot) {
        const DocumentSlot& document = documents[slot - 1];
        // A slot without a name adds no columns, so the new row leaves all three to the table.
        if (document.name.isEmpty())
            continue;
        row.add(slotColumn(slot), readDocument(document.name));
        row.addText(slotColumn(slot, "_nazev"), document.name);
        row.addText(slotColumn(slot, "_popis"), slotDescription(document));
    }
}

void AppendUpdatedSlots(const DocumentSlots& documents, RowValues& row)
{
    for (int slot = 1; slot <= kDocumentSlots; ++slot) {
        const DocumentSlot& document = documents[slot - 1];
        // An emptied slot clears its file, name and description together.
        if (document.name.isEmpty()) {
            for (const char* suffix : {"", "_nazev", "_popis"})
                row.add(slotColumn(slot, suffix), QVariant());
            continue;
        }
        row.addText(slotColumn(slot, "_nazev"), document.name);
        row.addText(slotColumn(slot, "_popis"), slotDescription(document));
        // An unchanged slot keeps the stored file: its name may be a path of another computer.
        if (document.changed)
            row.add(slotColumn(slot), readDocument(document.name));
    }
}

} // namespace Documents
