/*
 * Keeps the run's AppContext in one static created on first use. The setters overwrite it in
 * place, and readers get a const reference.
 */
#include "core/AppContext.h"

#include "core/SysAid.h"

namespace
{

AppContext& context()
{
    static AppContext context;
    return context;
}

} // namespace

const AppContext& appContext()
{
    return context();
}

void SetAppContext(const AppContext& value)
{
    context() = value;
}

void SetDataFolder(const QString& folder)
{
    context().DataFolder = folder;
}

QString ShippedDataPath(const QString& relative)
{
    const QString& folder = appContext().ResourceFolder;
    return (folder.isEmpty() ? SysAid::ResourceFolder() : folder) + relative;
}
