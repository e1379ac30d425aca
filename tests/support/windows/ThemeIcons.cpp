#include "ThemeIcons.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include "gui/IconTable.h"

namespace
{

// The names of the pictures breeze holds: every existing file (a link counts when its target
// exists) of every breeze folder in the theme search path, without its extension.
const QSet<QString>& breezeNames()
{
    static const QSet<QString> names = [] {
        AppIcon(0); // the program chooses the theme and its search path on first use
        QSet<QString> found;
        for (const QString& folder : QIcon::themeSearchPaths()) {
            QDirIterator it(folder + QStringLiteral("/breeze"), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo file(it.next());
                if (file.exists() &&
                    (file.suffix() == QLatin1String("svg") || file.suffix() == QLatin1String("png")))
                    found.insert(file.completeBaseName());
            }
        }
        return found;
    }();
    return names;
}

} // namespace

QString NotAThemePicture(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("no icon name");
    if (!breezeNames().contains(name))
        return QStringLiteral("breeze has no picture \"%1\"").arg(name);
    if (QIcon::fromTheme(name).isNull())
        return QStringLiteral("the theme gives no icon for \"%1\"").arg(name);
    return {};
}

QString NotAThemePicture(const QIcon& icon)
{
    if (icon.isNull())
        return QStringLiteral("no icon");
    if (icon.name().isEmpty())
        return QStringLiteral("the drawn stand-in or another picture that is not the theme's");
    return NotAThemePicture(icon.name());
}
