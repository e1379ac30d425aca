#pragma once

#include <QString>

// File names built from user text (vehicle names, descriptions): no "/", "\\", NUL or control
// characters, no leading dots, at most maxLength characters; an empty result becomes "_".
QString SanitizeFileName(const QString& text, int maxLength = 120);

// The bytes the text takes in UTF-8.
qsizetype Utf8Size(QStringView text);
// The longest start of the text whose UTF-8 takes at most maxBytes (file names are limited in
// bytes), cut only between whole characters as a reader sees them: a letter keeps its accents,
// a surrogate pair its two halves.
QString LeftUtf8Bytes(const QString& text, qsizetype maxBytes);

// Joins a folder and a file name with exactly one "/".
QString JoinPath(const QString& folder, const QString& name);

// A folder with exactly one trailing "/" added when it has none; an empty folder stays empty.
QString WithTrailingSlash(const QString& folder);

// Creates a folder with its parents; true when it exists afterwards.
bool EnsureFolder(const QString& folder);
