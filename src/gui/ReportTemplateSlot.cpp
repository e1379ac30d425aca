#include "gui/ReportTemplateSlot.h"

#include <QFileInfo>

#include "core/AppContext.h"
#include "core/TextAid.h"
#include "gui/FieldAids.h"
#include "gui/Platform.h"
#include "output/ReportTemplateFile.h"

ReportTemplateSlot::ReportTemplateSlot(ReportDefinition builtIn, QStringList czechMasks,
                                       QStringList otherMasks)
    : m_current(std::move(builtIn)), m_czechMasks(std::move(czechMasks)), m_otherMasks(std::move(otherMasks))
{
}

QString ReportTemplateFolder()
{
    // The installed templates cannot be edited in place; a user's own copies, once the user has
    // made the folder for them, are what the dialog should show first.
    const QString own = appContext().DataFolder + QStringLiteral("reports");
    if (QFileInfo(own).isDir())
        return own;
    return ShippedDataPath(QStringLiteral("reports"));
}

const ReportDefinition& ReportTemplateSlot::choose(QWidget* parent)
{
    if (!IsShiftDown())
        return m_current;
    const QStringList& masks = WebLanguage() == QLatin1String("cz") ? m_czechMasks : m_otherMasks;
    const QString filter = Preloz("Other", "ReportTemplate") + QStringLiteral(" (") +
                           masks.join(QLatin1Char(' ')) + QLatin1Char(')');
    const QString path =
        platform().getOpenFileName(parent, Preloz("Dialogs", "ChooseFile"), ReportTemplateFolder(), filter);
    if (path.isEmpty())
        return m_current;
    // Loaded in full before it replaces anything, so a failure leaves the current one.
    m_current = ReportTemplateFile::load(path);
    m_file = path;
    return m_current;
}
