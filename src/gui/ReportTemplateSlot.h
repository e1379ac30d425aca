#pragma once

#include <QString>
#include <QStringList>

#include "output/ReportDefinition.h"

class QWidget;

// Where the template dialog opens: the user's own "reports" folder in the data folder when it
// exists, else the templates installed with the program (read-only), to copy from.
QString ReportTemplateFolder();

// The template of one report of a window: its built-in definition until the user, holding
// Shift when the report is made, picks a template file; that file then serves every later
// print and PDF of this slot, Shift or not, for as long as the slot lives (its owner keeps it
// for the run). Cancel keeps the current template, and so does a file that does not load.
class ReportTemplateSlot
{
public:
    // The masks of the file dialog ("tankovani*.vrep"): the first list when the language file's
    // web language is "cz", the second otherwise.
    ReportTemplateSlot(ReportDefinition builtIn, QStringList czechMasks, QStringList otherMasks);

    // With Shift held, asks for a template file in ReportTemplateFolder() and, when one is
    // picked, loads it as the current template. Throws ReportError when the picked file cannot
    // be used; the current template stays. Returns the template to use. A laid-out report points
    // into it, so the next choose() must come after that report is done with.
    const ReportDefinition& choose(QWidget* parent);

    const ReportDefinition& current() const { return m_current; }
    // The loaded file, empty while the built-in template serves.
    const QString& currentFile() const { return m_file; }

private:
    ReportDefinition m_current;
    QString m_file;
    QStringList m_czechMasks;
    QStringList m_otherMasks;
};
