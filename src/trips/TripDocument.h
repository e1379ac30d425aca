#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "store/Database.h"
#include "trips/TripEdit.h"

// The trip document editor's record and its checks without widgets. Database reads and writes
// run in the caller's transaction and throw DatabaseError.
namespace Trips
{

// A trip document as the editor holds it when OK is pressed.
struct DocumentEntry : RecordEntry {
    QDateTime issued;   // whole seconds
    QString evidenceNo; // as typed; checked by EvidenceNumber
};

// The evidence number of a text: a whole number without a sign (ReadTypedWholeNumber), at most
// 2,147,483,647 as the column holds a 32-bit integer; none otherwise.
std::optional<int> EvidenceNumber(const QString& text);

// The checks of OK in their order: the evidence number, the odometer readings, the overlap with
// the vehicle's other documents since its last odometer replacement (skipped with shift) and
// the driver's other documents issued in the same second (never skipped); the first failure.
std::optional<TripMessage> CheckDocument(Database& db, const DocumentEntry& entry, bool editing, bool shift);

// Inserts the document (a new id) or updates the row entry.id. Returns the id.
int WriteDocument(Database& db, const DocumentEntry& entry, bool editing);

} // namespace Trips
