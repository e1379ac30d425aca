#pragma once

#include <vector>

#include <QList>
#include <QString>
#include <QStringList>

// What the program leaves behind when it ends without its own clean-up (killed, a power cut):
// the temporary files and folders of whole-file saves that never finished (core/WholeFileSave.h)
// and the work files of the database maintenance. Every running program claims the folders it
// writes them into; at its start a program removes them only from the folders that no other
// running program claims, so two programs at once keep each other's files.

// A folder the program writes temporary files into, and the fixed names of the work files it
// keeps there (besides the whole-file saves' names, which every folder may hold).
struct TemporaryFilesFolder {
    QString path;
    QStringList workFiles;
};

// The claims of this program on its folders: a shared lock on a lock file (".vozlog.lock") in each,
// held as long as the object lives, which every running program holds on the folders it uses.
class TemporaryFilesClaims
{
public:
    TemporaryFilesClaims() = default;
    ~TemporaryFilesClaims();
    TemporaryFilesClaims(const TemporaryFilesClaims&) = delete;
    TemporaryFilesClaims& operator=(const TemporaryFilesClaims&) = delete;

    // Claims each folder (the same folder named twice counts once; one that does not exist or
    // takes no lock file is passed over) and, in each that no other program claims, removes the
    // leftovers: entries directly in it with the whole-file save's names or a work file's name
    // that belong to this user (a leftover folder with the files in it; a link is never
    // followed). Returns what could not be removed, one "<path>: <reason>" each.
    QStringList claimAndClean(const QList<TemporaryFilesFolder>& folders);

private:
    std::vector<int> m_locks;
    std::vector<QString> m_claimed; // the folders, as the system resolves them
};
