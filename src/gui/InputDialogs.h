#pragma once

#include <QString>

// Small standard questions: a folder, a one-line text.

// The folder picker (folders only) with a title. False when cancelled; else true and the folder.
bool SelectFolderDialog(const QString& title, QString* folder);

// A one-line input dialog with the caption, the prompt and the value (at most 255 characters,
// all of it selected), and OK and Cancel with their pictures as in the program's other dialogs. True and the
// edited value on OK; false and the value unchanged otherwise. Object names: the dialog
// "InputQueryTranslated", "lblPrompt", "edValue", "btOk", "btCancel".
bool InputQueryTranslated(const QString& caption, const QString& prompt, QString& value);
