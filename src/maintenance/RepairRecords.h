#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include "finance/Money.h"
#include "maintenance/MaintenanceData.h"

class Database;

// Repairs and first-aid kit items without widgets: their reads and saves, the expenditure links
// of a repair, and the export of the documents of a repair's linked expenditures into a folder.
// Reads and writes throw DatabaseError, file writes FileError.
namespace Maintenance
{

constexpr int kRepairLinks = 5;               // vid ... vid5
constexpr int kRepairDescriptionLength = 200; // popis of opravy and lekarnicky

// The expenditure links of a repair as the dialog holds them. In copy mode the expenditures
// window only hands over data: the links are not changed, and a save leaves the stored ones.
struct RepairLinks {
    std::array<std::optional<int>, kRepairLinks> ids;
    bool copyMode = false;

    // Any slot holds an expenditure.
    bool linked() const;
    // No link, not in copy mode.
    void clear();
    // The chosen expenditures from the first slot on, in the order given; the others empty.
    void setChosen(const QList<int>& chosen);
};

struct Repair {
    QDate datum;
    QString popis;
    RepairLinks links;
    Finance::Cents sum = 0; // of the linked expenditures; 0 without any
};
// The repair with its links and the sum of its linked expenditures; throws when it is gone.
Repair ReadRepair(Database& db, qint64 id);
// INSERT (returns the new id) or UPDATE of the repair `id`, in one transaction. In copy mode the
// link columns are left out: a new repair has none, an edited one keeps its stored links.
qint64 SaveRepair(Database& db, EditMode mode, qint64 id, int vehicleId, const QDate& datum,
                  const QString& popis, const RepairLinks& links);
// Clears every link of a stored repair at once.
void DisconnectRepair(Database& db, qint64 id);

struct FirstAidItem {
    QDate datum; // the expiry date
    QString popis;
};
FirstAidItem ReadFirstAidItem(Database& db, qint64 id); // throws when it is gone
qint64 SaveFirstAidItem(Database& db, EditMode mode, qint64 id, int vehicleId, const FirstAidItem& item);
// An expiry date of today or later; an expired one is refused.
bool ExpiryAccepted(const QDate& datum, const QDate& today);

// --- the documents of a repair ----------------------------------------------------------------

// A linked expenditure's document, as stored.
struct LinkedDocument {
    int expenditureId = 0;
    QString storedName;
};
// The repair's linked expenditures in link order (vid ... vid5) whose document name is neither
// empty nor "NULL"; a link to an expenditure that no longer exists counts as none. One read.
QList<LinkedDocument> ReadRepairDocuments(Database& db, qint64 repairId);

// The file names of one export run: the bare name of the stored one (after its last "/" or "\")
// made safe for a file name; a name the run has already given gets " (2)", " (3)" ... before its
// extension, so no document of the run overwrites another. None for a name with nothing usable
// in it ("", ".", "..", "C:\docs\").
class ExportRunNames
{
public:
    std::optional<QString> take(const QString& storedName);

private:
    QSet<QString> m_given;
};

// Writes the documents of the repair's linked expenditures into a folder. The names are read
// first; the folder is asked for once, before the first document, and only when there is one
// (an empty answer ends the run with nothing written). Each document is read and written on its
// own (files already there are replaced). Returns the number of files written. A failure ends
// the run: DatabaseError for a read, FileError for an unusable name or a failed write; the files
// written before it stay. `step` says which of the two the run was at when it ended.
enum class DocumentExportStep { Reading, Writing };
int ExportRepairDocuments(Database& db, qint64 repairId, const std::function<QString()>& chooseFolder,
                          DocumentExportStep& step);

} // namespace Maintenance
