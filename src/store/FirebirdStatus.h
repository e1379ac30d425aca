#pragma once

#include <ibase.h>

#include <QByteArray>
#include <QString>

struct ConnectionParams;

// The message of a failed Firebird client call, one line per status entry.
QString FirebirdStatusText(const ISC_STATUS* status);

// Whether the status of a Firebird client call holds an error.
bool FirebirdCallFailed(const ISC_STATUS* status);

// A text item of a parameter block (attachment, creation, service attachment): the tag, a
// one-byte length and at most 255 bytes of UTF-8.
void AppendParameterText(QByteArray& block, char tag, const QString& text);
// A number item of a parameter block: the tag, the length 4 and the value in four bytes.
void AppendParameterNumber(QByteArray& block, char tag, quint32 value);

// Whether a database name is a local file (a plain path) rather than "host:/path" or
// "host/port:/path" on a server.
bool IsLocalDatabaseName(const QString& databaseName);

// The attachment's parameter block for the client API: user and password; for a local file also
// the engine to use, so that a file the embedded engine cannot reach is never handed on to a
// server that happens to listen on this machine. The file name is UTF-8.
QByteArray AttachmentParameterBlock(const ConnectionParams& params);
