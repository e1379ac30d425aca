#pragma once

#include <QString>

class QMimeType;

// File types named in the program's language. The desktop's own names of types (the comments of
// the shared MIME database) follow the system's locale rather than the language the program
// speaks, so the program names the types it writes and opens itself.

// The name of `type`: "PDF document", "JPEG image"; for a type the program does not name, the
// file name's extension as "XYZ file" when `fileName` has one. Empty when there is neither.
QString FileTypeName(const QMimeType& type, const QString& fileName);

// A local file's type for a message: its name and its MIME type, "PDF document
// (application/pdf)", or the MIME type alone when it has no name.
QString FileTypeText(const QString& path);
