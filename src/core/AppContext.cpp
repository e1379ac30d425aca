#include "core/AppContext.h"

#include "core/SysAid.h"

AppContext& appContext()
{
    static AppContext context;
    return context;
}

QString ShippedDataPath(const QString& relative)
{
    const QString& folder = appContext().ResourceFolder;
    return (folder.isEmpty() ? SysAid::ResourceFolder() : folder) + relative;
}
