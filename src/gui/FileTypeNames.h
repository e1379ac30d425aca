#pragma once

#include <QHash>
#include <QString>

class QMimeType;

// File types named in the program's language. The desktop's own names of types (the comments of
// the shared MIME database) follow the system's locale rather than the language the program
// speaks, so the program names the types it writes and opens itself.

// The name of `type`: "PDF document", "JPEG image"; for a type the program does not name, the
// file name's extension as "XYZ file" when `fileName` has one. Empty when there is neither.
QString FileTypeName(const QMimeType& type, const QString& fileName);

// The same names, read in the language in force when made, for another thread: Qt's file dialog
// asks for the types of the files it lists on a thread of its own, where the language files may
// not be read.
class FileTypeNamer
{
public:
    FileTypeNamer();
    QString name(const QMimeType& type, const QString& fileName) const;

private:
    QHash<QString, QString> m_named; // by MIME type
    QString m_byExtension;           // "%s file"
};

// A local file's type for a message: its name and its MIME type, "PDF document
// (application/pdf)", or the MIME type alone when it has no name.
QString FileTypeText(const QString& path);
