#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;
class RowValues;

// The document slots of a record (columns dokumentN, dokumentN_nazev, dokumentN_popis): what the
// saves write, and reading, showing and exporting a stored document.
namespace Documents
{

// The tables that hold document slots. Only these: the table name reaches the SQL text.
enum class DocumentTable {
    Vehicles,     // auta, slots 1 to 3
    Refuellings,  // tankovani, slots 1 to 3
    Expenditures, // vydaje, slot 1
};

QString TableName(DocumentTable table);
// How many slots the table has.
int SlotCount(DocumentTable table);

// A document slot as an editor holds it: the name field (the full path of a file chosen since
// the record was loaded, else the stored name), the description, and whether the name field
// changed since the record was loaded.
struct DocumentSlot {
    QString name;
    QString description;
    bool changed = false;
};

constexpr int kDocumentSlots = 3;
constexpr int kDescriptionLength = 50; // dokumentN_popis
constexpr int kNameLength = 255;       // dokumentN_nazev
using DocumentSlots = std::array<DocumentSlot, kDocumentSlots>;

// The file-name part of a document name: the text after the last "/" or "\".
QString DocumentFileName(const QString& name);
// The description proposed for a file: its file-name part cut to the column's length.
QString DescriptionOf(const QString& name);
// A stored slot is empty when its name is NULL, empty or the text "NULL".
bool IsEmptySlotName(const QString& name);

// A new record's slots: for every slot with a name its three columns, the file read from the
// path in the name field.
void AppendInsertedSlots(const DocumentSlots& documents, RowValues& row);

// An existing record's slots: name and description of every slot with a name, the file only for
// a changed slot, and all three columns NULL for an emptied slot.
// Both fill an empty description with the file-name part of the name, cut to the column's
// length, and throw FileError for a file that cannot be read.
void AppendUpdatedSlots(const DocumentSlots& documents, RowValues& row);

// A slot as the database holds it.
struct StoredDocument {
    QString name;
    QString description;
    QByteArray bytes;
    bool isEmpty() const { return IsEmptySlotName(name); }
};

// Slot `slot` of the record `id`; empty when the record does not exist. Throws DatabaseError.
StoredDocument ReadStoredDocument(Database& db, DocumentTable table, int id, int slot);
// Names and descriptions of every slot of the record, without the files (empty slots for a
// missing record). Throws DatabaseError.
QList<StoredDocument> ReadStoredNames(Database& db, DocumentTable table, int id);

// The file-name part of a stored name made safe for a file name (no control characters or
// leading dots, at most 255 bytes, the extension kept); none when nothing usable is in it
// ("", ".", "..", a name ending in a separator).
std::optional<QString> SafeDocumentFileName(const QString& storedName);
// The name under which a stored document is copied for showing: SafeDocumentFileName, "document"
// when nothing usable is left.
QString TemporaryCopyName(const QString& storedName);
// Writes the copy of a stored document into `folder` (created or overwritten, readable and
// writable by the user only) and returns its path. Throws FileError with the reason.
QString WriteTemporaryCopy(const QByteArray& bytes, const QString& storedName, const QString& folder);
// The same for a file (a document shipped with the program): its copy under its own file name.
// Throws FileError when it cannot be read or the copy cannot be written.
QString WriteTemporaryCopyOfFile(const QString& path, const QString& folder);
// Writes a document to a file chosen by the user (created or overwritten; a link of that name is
// replaced by the file). Throws FileError.
void WriteDocumentFile(const QByteArray& bytes, const QString& path);
// Writes a document as `name` into a folder chosen by the user (created or overwritten). A link
// of that name is replaced by the file, never written through. Throws FileError.
void WriteDocumentIntoFolder(const QByteArray& bytes, const QString& folder, const QString& name);
// The file name an export proposes: the stored full path while its folder exists here, else the
// safe file-name part in the export folder (a path of another computer, such as "C:\docs\a.pdf").
QString ProposedExportPath(const QString& storedName, const QString& exportFolder);

} // namespace Documents
