/*
 * Maps style names onto Qt: "Windows" means the style the platform gave at start, another name may
 * be a Qt style-factory key, and the rest are the program's palette files, drawn with Fusion over
 * the file's palette. For every style that is not a palette, ApplyVisualStyle resets the palette,
 * the list contrast and the icon theme, so nothing of an earlier palette stays. ApplyVisualStyle
 * calls platformStyleName before it changes any style, so the platform's style is captured first.
 */
#include "app/VisualStyle.h"

#include <optional>

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include "core/Settings.h"
#include "core/TextAid.h"
#include "gui/ListLook.h"
#include "gui/StylePalette.h"

namespace
{

const QString kPlatformStyle = QStringLiteral("Windows");

struct PaletteCaption {
    const char* name;
    LangKey caption;
};
const PaletteCaption kPaletteCaptions[] = {
    {"Light", LangKey{"Settings", "StyleLight"}},
    {"Dark", LangKey{"Settings", "StyleDark"}},
    {"HighContrast", LangKey{"Settings", "StyleHighContrast"}},
};

// The style the platform gave the program before any was chosen.
QString platformStyleName()
{
    // Cached by the first call that finds a style; later calls return it even after setStyle has
    // changed the style.
    static QString name;
    if (name.isEmpty() && QApplication::style())
        name = QApplication::style()->name();
    return name;
}

bool isPlatformStyle(const QString& name)
{
    return name.compare(kPlatformStyle, Qt::CaseInsensitive) == 0;
}

bool isQtStyle(const QString& name)
{
    return QStyleFactory::keys().contains(name, Qt::CaseInsensitive);
}

// The icon theme of a palette in force, and the one it replaced, which any other style brings back.
void useIconTheme(const QString& theme)
{
    // Keeps the theme that was in force before the first palette theme, so going from one palette
    // to another still restores the original.
    static std::optional<QString> replaced;
    if (!theme.isEmpty()) {
        if (!replaced)
            replaced = QIcon::themeName();
        QIcon::setThemeName(theme);
    } else if (replaced) {
        QIcon::setThemeName(*replaced);
        replaced.reset();
    }
}

void useStyle(const QString& name)
{
    // A style with the same name is not replaced by a new object.
    if (QApplication::style() && QApplication::style()->name().compare(name, Qt::CaseInsensitive) == 0)
        return;
    if (QStyle* style = QStyleFactory::create(name))
        QApplication::setStyle(style);
}

} // namespace

QStringList VisualStyleNames()
{
    QStringList names = {kPlatformStyle};
    for (const QString& name : QStyleFactory::keys())
        if (!isPlatformStyle(name))
            names.append(name);
    for (const QString& name : StylePaletteNames())
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    return names;
}

QString VisualStyleCaption(const QString& name)
{
    for (const PaletteCaption& palette : kPaletteCaptions)
        if (name.compare(QLatin1String(palette.name), Qt::CaseInsensitive) == 0 && !isQtStyle(name))
            return Preloz(palette.caption);
    return name;
}

bool ApplyVisualStyle(const QString& name)
{
    const QString platform = platformStyleName();
    bool known = isPlatformStyle(name) || isQtStyle(name);
    if (!known) {
        if (const QString path = StylePalettePath(name); !path.isEmpty()) {
            if (const std::optional<StylePalette> palette = ReadStylePalette(path)) {
                useStyle(QStringLiteral("Fusion"));
                QApplication::setPalette(palette->palette);
                SetListTextContrast(palette->listTextContrast);
                useIconTheme(palette->iconTheme);
                return true;
            }
        }
    }
    // A palette that is missing or unreadable gets here with known false, so the platform's style
    // is used.
    useStyle(known && !isPlatformStyle(name) ? name : platform);
    // An empty palette sets no colour: the style's (and the platform's) own come back.
    QApplication::setPalette(QPalette());
    SetListTextContrast(0);
    useIconTheme(QString());
    return known;
}

void ApplyStoredVisualStyle()
{
    ApplyVisualStyle(Settings::Styl.read());
}
