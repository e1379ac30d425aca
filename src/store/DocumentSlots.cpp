/*
 * Moves document slots between editors, the database and files. Saves turn a DocumentSlots array
 * into RowValues columns dokumentN, dokumentN_nazev and dokumentN_popis, reading each file from
 * the path in its name field. Reads select those columns by slot number and table name, the number
 * range-checked and the name taken from the enum before either reaches SQL text. Files are written
 * through SaveFileWhole, and stored names are cut down to a file-name part fit for this file
 * system before a copy or an export path is made.
 */
#include "store/DocumentSlots.h"

#include <algorithm>
#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include "core/Errors.h"
#include "core/FileNames.h"
#include "core/TextAid.h"
#include "core/WholeFileSave.h"
#include "store/Database.h"
#include "store/RowValues.h"

namespace Documents
{

namespace
{

// Throws FileError when the file cannot be opened or a read error remains; an empty file gives
// empty bytes.
QByteArray readDocument(const QString& path)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        throw FileError(FillPlaceholders(Preloz("Dialogs", "CantReadFile"), {path, file.errorString()}));
    return bytes;
}

// A slot without a description proposes its file-name part, e.g. "a.pdf" for "/home/docs/a.pdf".
QString slotDescription(const DocumentSlot& slot)
{
    return slot.description.isEmpty() ? DescriptionOf(slot.name) : slot.description;
}

// Cuts a text to at most `length` characters, never inside a surrogate pair.
QString cut(const QString& text, int length)
{
    // "ab" followed by an emoji (a surrogate pair) cut to 3 keeps "ab", not half of the pair.
    QString out = text.left(length);
    if (out.size() < text.size() && !out.isEmpty() && out.back().isHighSurrogate())
        out.chop(1);
    return out;
}

// Names longer than most file systems take (255 bytes) lose characters before their extension.
constexpr int kFileNameBytes = 255;

QString fitFileName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The extension is kept only when its dot is not the first character and it has at most 16
    // characters with the dot; ".bashrc" has none.
    const QString suffix = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
    // The rest is cut to the bytes the extension leaves, so a 300-byte "x…x.pdf" becomes 251 bytes
    // of x followed by ".pdf".
    const QString base =
        LeftUtf8Bytes(name.left(name.size() - suffix.size()), kFileNameBytes - Utf8Size(suffix));
    // If nothing of the base remains, the whole name is cut to 255 bytes instead.
    return base.isEmpty() ? LeftUtf8Bytes(name, kFileNameBytes) : base + suffix;
}

void checkSlot(DocumentTable table, int slot)
{
    // The slot number becomes part of a column name in the SQL, so only 1 to SlotCount passes;
    // vydaje takes slot 1 only.
    if (slot < 1 || slot > SlotCount(table))
        throw DatabaseError(QStringLiteral("No document slot %1 in %2").arg(slot).arg(TableName(table)));
}

FileError writeError(const QString& path, const QString& reason)
{
    return FileError(FillPlaceholders(Preloz("Dialogs", "CantWriteDocument"), {path, reason}));
}

// Written whole or not at all; a link in the file's place is replaced by the file, never written
// through. A private copy is for the owner only.
void saveFile(const QByteArray& bytes, const QString& path, FileAccess access = FileAccess::Normal)
{
    try {
        SaveFileWhole(path, bytes, access);
    } catch (const FileSaveError& e) {
        throw writeError(path, e.reason());
    }
}

QString slotColumn(int slot, const char* suffix = "")
{
    // slotColumn(2, "_nazev") gives "dokument2_nazev".
    return QStringLiteral("dokument%1%2").arg(slot).arg(QLatin1String(suffix));
}

} // namespace

QString TableName(DocumentTable table)
{
    switch (table) {
    case DocumentTable::Vehicles:
        return QStringLiteral("auta");
    case DocumentTable::Refuellings:
        return QStringLiteral("tankovani");
    case DocumentTable::Expenditures:
        return QStringLiteral("vydaje");
    }
    // Reached only for a value outside the enum.
    return QString();
}

int SlotCount(DocumentTable table)
{
    return table == DocumentTable::Expenditures ? 1 : kDocumentSlots;
}

QString DocumentFileName(const QString& name)
{
    // Both separators count, so "C:\docs\a.pdf" gives "a.pdf"; with neither, slash is -1 and the
    // whole name is returned.
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return name.mid(slash + 1);
}

QString DescriptionOf(const QString& name)
{
    return cut(DocumentFileName(name), kDescriptionLength);
}

bool IsEmptySlotName(const QString& name)
{
    return name.isEmpty() || name == QLatin1String("NULL");
}

void AppendInsertedSlots(const DocumentSlots& documents, RowValues& row)
{
    for (int slot = 1; slot <= kDocumentSlots; ++slot) {
        const DocumentSlot& document = documents[slot - 1];
        // A slot without a name adds no columns at all, unlike AppendUpdatedSlots, which writes
        // NULLs.
        if (document.name.isEmpty())
            continue;
        // The file is read before its name and description are added; a read error throws before
        // this slot adds any column.
        row.add(slotColumn(slot), readDocument(document.name));
        row.addText(slotColumn(slot, "_nazev"), document.name);
        row.addText(slotColumn(slot, "_popis"), slotDescription(document));
    }
}

void AppendUpdatedSlots(const DocumentSlots& documents, RowValues& row)
{
    for (int slot = 1; slot <= kDocumentSlots; ++slot) {
        const DocumentSlot& document = documents[slot - 1];
        // An emptied slot clears all three columns, the file included.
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

StoredDocument ReadStoredDocument(Database& db, DocumentTable table, int id, int slot)
{
    checkSlot(table, slot);
    QSqlQuery query = Exec(db,
                           QStringLiteral("SELECT %1, %1_nazev, %1_popis FROM %2 WHERE id = ?")
                               .arg(slotColumn(slot), TableName(table)),
                           {id});
    StoredDocument document;
    // No row means the record does not exist, and the default, empty document is returned.
    if (query.next()) {
        document.bytes = query.value(0).toByteArray();
        document.name = ColumnText(query.value(1));
        document.description = ColumnText(query.value(2));
    }
    return document;
}

QList<StoredDocument> ReadStoredNames(Database& db, DocumentTable table, int id)
{
    QStringList columns;
    for (int slot = 1; slot <= SlotCount(table); ++slot)
        columns << slotColumn(slot, "_nazev") << slotColumn(slot, "_popis");
    QSqlQuery query = Exec(db,
                           QStringLiteral("SELECT %1 FROM %2 WHERE id = ?")
                               .arg(columns.join(QStringLiteral(", ")), TableName(table)),
                           {id});
    const bool found = query.next();
    QList<StoredDocument> documents;
    // The selected columns alternate name and description per slot, so slot s (from 0) sits at 2s
    // and 2s+1.
    for (int slot = 0; slot < SlotCount(table); ++slot) {
        StoredDocument document;
        if (found) {
            document.name = ColumnText(query.value(2 * slot));
            document.description = ColumnText(query.value(2 * slot + 1));
        }
        documents << document;
    }
    return documents;
}

std::optional<QString> SafeDocumentFileName(const QString& storedName)
{
    const QString part = DocumentFileName(storedName);
    bool usable = false;
    // Usable once any character is not white space, a dot, a control character or DEL, so "" and
    // ".." give none.
    for (const QChar c : part)
        usable =
            usable || !(c.isSpace() || c == QLatin1Char('.') || c.unicode() < 0x20 || c.unicode() == 0x7F);
    if (!usable)
        return std::nullopt;
    return fitFileName(SanitizeFileName(part, int(part.size())));
}

QString TemporaryCopyName(const QString& storedName)
{
    return SafeDocumentFileName(storedName).value_or(QStringLiteral("document"));
}

QString WriteTemporaryCopy(const QByteArray& bytes, const QString& storedName, const QString& folder)
{
    const QString name = TemporaryCopyName(storedName);
    // A missing or empty folder fails with the text of ENOENT before anything is written.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        throw writeError(name, qt_error_string(ENOENT));
    const QString path = JoinPath(folder, name);
    saveFile(bytes, path, FileAccess::OwnerOnly);
    return path;
}

QString WriteTemporaryCopyOfFile(const QString& path, const QString& folder)
{
    return WriteTemporaryCopy(readDocument(path), path, folder);
}

void WriteDocumentFile(const QByteArray& bytes, const QString& path)
{
    saveFile(bytes, path);
}

void WriteDocumentIntoFolder(const QByteArray& bytes, const QString& folder, const QString& name)
{
    saveFile(bytes, JoinPath(folder, name));
}

QString ProposedExportPath(const QString& storedName, const QString& exportFolder)
{
    // Only a Unix-style absolute path with no backslash is taken as a path of this computer;
    // anything else falls back to the export folder.
    if (storedName.startsWith(QLatin1Char('/')) && !storedName.contains(QLatin1Char('\\'))) {
        const QFileInfo stored(storedName);
        if (stored.dir().exists() && !stored.fileName().isEmpty())
            return storedName;
    }
    return JoinPath(exportFolder, TemporaryCopyName(storedName));
}

} // namespace Documents
