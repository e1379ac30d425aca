#pragma once

#include <QString>

// The plain message boxes of the user-interface platform (as opposed to the program's own
// TfmError/TfmInfo boxes), shown modally through the dialog seam. Captioned with the product's
// name unless a caption is given; texts are plain text.

// Error icon, one OK button.
void ShowSystemError(const QString& text);
// Information icon, one OK button.
void ShowSystemInformation(const QString& text, const QString& caption = QString());
// No icon, one OK button.
void ShowSystemMessage(const QString& text);
