#pragma once

#include <ibase.h>

#include <QByteArray>
#include <QString>

// The message of a failed Firebird client call, one line per status entry.
QString FirebirdStatusText(const ISC_STATUS* status);

// Whether the status of a Firebird client call holds an error.
bool FirebirdCallFailed(const ISC_STATUS* status);

// A text item of a parameter block (attachment, creation, service attachment): the tag, a
// one-byte length and at most 255 bytes of UTF-8.
void AppendParameterText(QByteArray& block, char tag, const QString& text);
