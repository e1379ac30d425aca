#pragma once

#include <functional>

#include <QString>
#include <QtGlobal>

// The database file packed into a 7-Zip archive.

// The size of `file` for the progress of its packing; 1 when it cannot be read (so that it can
// always divide).
qint64 SizeForProgress(const QString& file);

// Writes a new 7z archive `target` (LZMA2, level 5) that holds `source` as its one item
// `itemName`, for its owner only. The archive is written whole or not at all
// (core/WholeFileSave.h): a failure leaves no partial archive and an older file of that name
// unchanged. A target that is the source itself is refused. `progress` receives the bytes of `source`
// packed so far after each chunk. Throws FileError.
void WriteSevenZipArchive(const QString& source, const QString& itemName, const QString& target,
                          const std::function<void(qint64 done)>& progress = {});
