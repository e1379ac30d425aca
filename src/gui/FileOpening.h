#pragma once

#include <QString>

#include "gui/Platform.h"

class QUrl;

// Opening a local file, a folder or an address with the program the desktop has for it. When it
// does not open (no program for its type, or one that failed) the user is told so in an error
// box, with what it was and why, instead of nothing happening. The desktop answers beside the
// window: the box comes when its answer does. Each returns false when it is known at once not
// to open (the box has been shown then), true otherwise.

// A document: a copy of a stored one or one shipped with the program, named in the box as
// `shownName` (its file name, or its whole path where the user may look for it).
bool OpenDocumentFile(const QString& path, const QString& shownName);

// A document shipped with the program, opened from a copy of its own in the private temporary
// folder, as stored documents are: the program that shows it then writes nothing into the
// installed data (an office program's lock file beside the document) and changes nothing there.
// A copy that cannot be made is told as an error; `shownName` as for OpenDocumentFile.
bool OpenDocumentCopy(const QString& path, const QString& shownName);

// A file an export has just written: the box says where it was saved.
bool OpenExportedFile(const QString& path);

// The folder of a file an export has just written: the box says where the file was saved.
bool OpenExportFolder(const QString& path);

// A folder the program keeps its files in (backups, the program's data).
bool OpenFolder(const QString& folder);

// A web page or a mail address; `then`, when given, is told the outcome after the box.
bool OpenAddress(const QUrl& url, const OpeningDone& then = {});
