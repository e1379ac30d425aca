#pragma once

#include <functional>

#include <QString>

#include "gui/LongWork.h"
#include "output/ExportFiles.h"

class QIODevice;
class QWidget;

// An export from start to end, its writing as long work of `owner` (gui/LongWork.h). The file is
// named in the export folder (created when missing) on the window thread; `write` fills it on the
// worker, with `progressText` as the progress's first text ("ExportingData" when empty) and the
// database attached when `attach` says so. `write` takes values only, reports its progress and
// steps between rows; the file is written whole (WholeFileSave), so a stop or a failure leaves
// none. Then the information box, when there is one, and the file or the export folder is opened
// (gui/FileOpening.h: one that does not open is told with where the file was saved).
// A stop tells nothing. A failure shows the standard error box: "CantObtainData" when reading the
// database failed, the outcome's failure key for anything else; nothing is opened. Returns the
// file written, empty after a stop or a failure.
QString WriteExport(QWidget* owner, const ExportName& name, const std::function<void(QIODevice&)>& write,
                    const ExportOutcome& outcome, const QString& progressText = QString(),
                    LongWork::Attach attach = LongWork::Attach::None);
