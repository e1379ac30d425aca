#pragma once

#include <QString>

// Opening a local file or folder with the program the desktop has for it. When it does not open
// (no program for its type, or one that did not start) the user is told so in an error box,
// with the file and its type, instead of nothing happening. Each returns whether it opened.

// A document: a copy of a stored one or one shipped with the program, named in the box as
// `shownName` (its file name, or its whole path where the user may look for it).
bool OpenDocumentFile(const QString& path, const QString& shownName);

// A file an export has just written: the box says where it was saved.
bool OpenExportedFile(const QString& path);

// The folder of a file an export has just written: the box says where the file was saved.
bool OpenExportFolder(const QString& path);
