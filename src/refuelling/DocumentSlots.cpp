#include "refuelling/DocumentSlots.h"

#include <algorithm>

#include <QFile>

#include "core/Errors.h"
#include "core/TextAid.h"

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
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        throw FileError(DelphiFormat(Preloz("Dialogs", "CantReadFile"), {path, file.errorString()}));
    return bytes;
}

// A text column is written as an empty text rather than NULL.
QString notNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QString slotDescription(const DocumentSlot& slot)
{
    return notNull(slot.description.isEmpty() ? DocumentFileName(slot.name).left(kDescriptionLength)
                                              : slot.description);
}

QString slotColumn(int slot, const char* suffix = "")
{
    return QStringLiteral("dokument%1%2").arg(slot).arg(QLatin1String(suffix));
}

} // namespace

QString DocumentFileName(const QString& name)
{
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return name.mid(slash + 1);
}

void AppendInsertedSlots(const DocumentSlots& documents, QStringList& columns, QVariantList& values)
{
    for (int slot = 1; slot <= kDocumentSlots; ++slot) {
        const DocumentSlot& document = documents[slot - 1];
        if (document.name.isEmpty())
            continue;
        columns << slotColumn(slot) << slotColumn(slot, "_nazev") << slotColumn(slot, "_popis");
        values << readDocument(document.name) << document.name << slotDescription(document);
    }
}

void AppendUpdatedSlots(const DocumentSlots& documents, QStringList& assignments, QVariantList& values)
{
    for (int slot = 1; slot <= kDocumentSlots; ++slot) {
        const DocumentSlot& document = documents[slot - 1];
        if (document.name.isEmpty()) {
            for (const char* suffix : {"", "_nazev", "_popis"})
                assignments << slotColumn(slot, suffix) + QStringLiteral(" = NULL");
            continue;
        }
        assignments << slotColumn(slot, "_nazev") + QStringLiteral(" = ?")
                    << slotColumn(slot, "_popis") + QStringLiteral(" = ?");
        values << document.name << slotDescription(document);
        // An unchanged slot keeps the stored file: its name may be a path of another computer.
        if (document.changed) {
            assignments << slotColumn(slot) + QStringLiteral(" = ?");
            values << readDocument(document.name);
        }
    }
}

} // namespace Documents
