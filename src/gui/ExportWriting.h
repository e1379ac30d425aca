#pragma once

#include <functional>

#include <QString>

#include "output/ExportFiles.h"

class QIODevice;

// An export from start to end: the file is named in the export folder (created when missing)
// and written whole by `write`; then the information box, when there is one, and the file or the
// export folder is opened. Any failure (of the folder, of the writing, any exception of `write`)
// shows the standard error box with the failure's text and opens nothing. Returns the file
// written, empty after a failure. `whenWritten`, when given, runs once the write has ended, well or
// not, before any box or opening (a busy notice stays up through the write and goes there).
QString WriteExport(const ExportName& name, const std::function<void(QIODevice&)>& write,
                    const ExportOutcome& outcome, const std::function<void()>& whenWritten = {});
