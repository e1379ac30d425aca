#pragma once

#include <functional>
#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

#include "core/TemporaryNames.h"

// What the program leaves behind when it ends without its own clean-up (killed, a power cut):
// the temporary files and folders its work makes, by the names core/TemporaryNames.h declares
// (whole-file saves that never finished, the Excel writer's workbook, the database maintenance's
// backup). Every running program claims the folders it writes them into; at its start a program
// removes them only from the folders that no other running program claims, so two programs at
// once keep each other's files.

// A folder the program writes temporary files into, and what else it is besides a folder files
// are written into (whose temporary names every folder may hold): the places whose names it holds.
struct TemporaryFilesFolder {
    QString path;
    QList<TemporaryNames::Place> places;
};

// The claims of this program: a shared lock on a lock file (".vozlog.lock") in a folder that
// stands for the folders of one kind (the data folder for those its settings name, the private
// temporary folder for itself), held as long as the object lives. Every running program holds them.
class TemporaryFilesClaims
{
public:
    TemporaryFilesClaims() = default;
    ~TemporaryFilesClaims();
    TemporaryFilesClaims(const TemporaryFilesClaims&) = delete;
    TemporaryFilesClaims& operator=(const TemporaryFilesClaims&) = delete;

    // Claims `lockFolder` and, when no other program claims it, removes the leftovers of `folders`:
    // entries directly in each with a temporary name of its places (TemporaryNames, except the
    // document copies, which go by their own rule) that belong to this user (a leftover folder with
    // the files in it; a link is never followed). A folder named twice, or cleaned by an earlier
    // call, is cleaned once; one that does not exist is passed over, and so is everything when the
    // lock folder takes no lock file or was claimed by an earlier call. Then, still before any other
    // program can claim the folder, `whileAlone` runs (a leftover that is no file, such as the
    // database's backup state). Returns what could not be removed, one "<path>: <reason>" each.
    QStringList claimAndClean(const QString& lockFolder, const QList<TemporaryFilesFolder>& folders,
                              const std::function<void()>& whileAlone = {});

private:
    struct Claim {
        QString folder; // as the system resolves it
        int lock = -1;
        bool operator==(const QString& other) const { return folder == other; }
    };
    std::vector<Claim> m_claims;
    QStringList m_cleaned; // the folders cleaned, as the system resolves them
};
