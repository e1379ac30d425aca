#pragma once

#include <atomic>
#include <functional>

#include <QDateTime>
#include <QString>
#include <QStringList>

// A file found by the folder walk.
struct FoundFile {
    QString name;       // the file name
    QDateTime modified; // last write, local time
    qint64 size = 0;    // bytes
    QString folder;     // the folder it lies in, with a trailing "/"
};

// What a walk did: how many folder entries it looked at, and whether it ended on cancellation.
struct WalkResult {
    qint64 entries = 0;
    bool cancelled = false;
};

// Walks the folder tree under `root` once per mask, in the masks' order, so every match of the
// first mask in the whole tree comes before any match of the next. Masks are wildcards ("*",
// "?") matched against file names without regard to case.
//
// In each folder, the matching files (of any mode, hidden ones too) come first in the order the
// file system lists them; then its subfolders are walked, each to the end before the next.
// Only regular files (or links to them) are reported: a folder named like a match is no file to
// take over. Not walked: subfolders whose names begin with "." (hidden ones), links to folders
// (so no link can lead the walk round in a circle), a folder reached a second time (a bind mount
// of its parent), the kernel's pseudo file systems (/proc, /sys, /dev, /run and their kind)
// and folders that cannot be read. The root itself is always walked, whatever its name.
//
// `alsoWalked` names folders below the root that are walked too although a hidden folder on the
// way keeps the walk out of them (the program's own folders under ~/.local/share): after the
// root's tree, for each mask, in the same way as the root. One outside the root, or one the
// walk has been through already, adds nothing.
//
// `cancelled` is read before each entry; once it is set the walk ends there. `found` is called
// on the walking thread for each match.
WalkResult WalkFolderTree(const QString& root, const QStringList& masks, const std::atomic<bool>& cancelled,
                          const std::function<void(const FoundFile&)>& found,
                          const QStringList& alsoWalked = {});
