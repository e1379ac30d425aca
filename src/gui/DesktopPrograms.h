#pragma once

#include <QString>

// The desktop's programs for the files the program writes (spreadsheets, documents, mail).

// Whether a program is there for a given program id: "Excel.Application" and "Word.Application"
// ask whether a program is associated with .xlsx or .docx files, "Outlook.Application" whether
// one handles mailto links. Any other id, or no way to ask, counts as absent.
bool ClassesRootKeyExists(const QString& key);

// The name of the program associated as above: its desktop entry's Name, else its desktop file
// id; empty without one.
QString AssociatedProgramName(const QString& key);
