#pragma once

#include <QByteArray>
#include <QString>

#include "output/ReportDefinition.h"

// User report templates: a .vrep file is the report model (ReportDefinition.h) as JSON with a
// version number. It is data only: no scripts and no expressions beyond the references of text
// items and the fixed aggregates. The reader is strict: an unknown key, a value of the wrong
// type, a size off the page or a band taller than the printable area is refused with a message
// that names the place ("bands[2].items[0].font.size"), so a user sees what to mend.
namespace ReportTemplateFile
{

inline constexpr int kVersion = 1;
inline constexpr qint64 kMaxBytes = 1024 * 1024;
inline const QString kExtension = QStringLiteral("vrep");

// The definition as JSON; values left at the model's defaults are not written.
QByteArray toJson(const ReportDefinition& definition);
// Throws ReportError naming the place of the first fault.
ReportDefinition fromJson(const QByteArray& json);

// Written whole or not at all (core/WholeFileSave.h); throws FileError, with the system's reason,
// when the file cannot be written.
void save(const ReportDefinition& definition, const QString& path);
// Throws ReportError, its message naming the file and the fault (also for a file that cannot
// be read, is over kMaxBytes or is not JSON).
ReportDefinition load(const QString& path);

} // namespace ReportTemplateFile
