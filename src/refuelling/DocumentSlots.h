#pragma once

#include <array>

#include <QString>
#include <QStringList>
#include <QVariantList>

class RowValues;

// The three document slots of a vehicle or a refuelling (columns dokumentN, dokumentN_nazev,
// dokumentN_popis) as the saves of both tables write them.
namespace Documents
{

// A document slot as an editor holds it: the name field (the full path of a file chosen since
// the record was loaded, else the stored name), the description, and whether the name field
// changed since the record was loaded (AppContext::DocumentChanged).
struct DocumentSlot {
    QString name;
    QString description;
    bool changed = false;
};

constexpr int kDocumentSlots = 3;
constexpr int kDescriptionLength = 50; // dokumentN_popis
using DocumentSlots = std::array<DocumentSlot, kDocumentSlots>;

// The file-name part of a document name: the text after the last "/" or "\".
QString DocumentFileName(const QString& name);

// A new record's slots: for every slot with a name its three columns, the file read from the
// path in the name field.
void AppendInsertedSlots(const DocumentSlots& documents, RowValues& row);

// An existing record's slots: name and description of every slot with a name, the file only for
// a changed slot, and all three columns NULL for an emptied slot.
// Both fill an empty description with the file-name part of the name, cut to the column's
// length, and throw FileError for a file that cannot be read.
void AppendUpdatedSlots(const DocumentSlots& documents, RowValues& row);

} // namespace Documents
