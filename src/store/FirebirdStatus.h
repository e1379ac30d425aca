#pragma once

#include <ibase.h>

#include <QString>

// The message of a failed Firebird client call, one line per status entry.
QString FirebirdStatusText(const ISC_STATUS* status);
