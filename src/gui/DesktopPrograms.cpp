#include "gui/DesktopPrograms.h"

#include <QMenu>
#include <QStandardPaths>

#include "core/Ini.h"
#include "gui/Platform.h"

namespace
{

// The file type (or URL scheme) a program id stands for; empty for an unknown id.
QString mimeTypeOfProgramId(const QString& key)
{
    static const struct {
        const char* programId;
        const char* mimeType;
    } kPrograms[] = {
        {"Excel.Application", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"Word.Application", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"Outlook.Application", "x-scheme-handler/mailto"},
    };
    for (const auto& program : kPrograms)
        if (key.compare(QLatin1String(program.programId), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(program.mimeType);
    return QString();
}

} // namespace

bool ClassesRootKeyExists(const QString& key)
{
    const QString mimeType = mimeTypeOfProgramId(key);
    return !mimeType.isEmpty() && platform().hasAssociatedProgramWithoutWaiting(mimeType);
}

void FollowDesktopPrograms(QMenu* menu, const QStringList& programIds, const std::function<void()>& update)
{
    for (const QString& key : programIds)
        ClassesRootKeyExists(key);
    QObject::connect(menu, &QMenu::aboutToShow, menu, update);
    QObject::connect(&DesktopAnswers::instance(), &DesktopAnswers::programFound, menu, [menu, update] {
        if (menu->isVisible())
            update();
    });
}

QString AssociatedProgramName(const QString& key)
{
    const QString mimeType = mimeTypeOfProgramId(key);
    const QString desktopId = mimeType.isEmpty() ? QString() : platform().associatedProgram(mimeType);
    if (desktopId.isEmpty())
        return QString();
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    if (!entry.isEmpty()) {
        const Ini desktopFile(entry, Ini::Access::ReadOnly);
        const QString name =
            desktopFile.ReadString(QStringLiteral("Desktop Entry"), QStringLiteral("Name")).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return desktopId;
}
