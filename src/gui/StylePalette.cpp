/*
 * Lists, finds and reads the colour palette files kept in the shipped styles folder. A file is
 * read into a QPalette in two passes: first every role must be present in [Colours], then
 * [Colours] is applied to all groups, and [Active], [Inactive] and [Disabled] override it in that
 * order. Any bad or missing entry ends the reading with a message in error.
 */
#include "gui/StylePalette.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>

#include "core/AppContext.h"
#include "core/Ini.h"

namespace
{

const QString kSuffix = QStringLiteral(".ini");

// The role of a name without regard to case; NoRole for none.
QPalette::ColorRole roleNamed(const QString& name)
{
    // Keys are walked through Qt's metadata for the enum; NColorRoles is a count, not a role, so
    // values at or past it are skipped.
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    for (int i = 0; i < roles.keyCount(); ++i) {
        const auto role = static_cast<QPalette::ColorRole>(roles.value(i));
        if (role != QPalette::NoRole && role < QPalette::NColorRoles &&
            name.compare(QLatin1String(roles.key(i)), Qt::CaseInsensitive) == 0)
            return role;
    }
    return QPalette::NoRole;
}

// Sets the roles of `section` in `group`; false with `error` set at the first bad line.
bool readGroup(const Ini& file, const QString& section, QPalette::ColorGroup group, QPalette& palette,
               QString* error)
{
    // Keys come in the file's order, and roles set before a bad line stay set in the palette.
    for (const QString& key : file.ReadSection(section)) {
        const QPalette::ColorRole role = roleNamed(key);
        if (role == QPalette::NoRole) {
            *error = QStringLiteral("[%1] %2: no such colour role").arg(section, key);
            return false;
        }
        const QString text = file.ReadString(section, key).trimmed();
        const QColor color = QColor::fromString(text);
        if (!color.isValid()) {
            *error = QStringLiteral("[%1] %2: \"%3\" is no colour").arg(section, key, text);
            return false;
        }
        palette.setColor(group, role, color);
    }
    return true;
}

QString StylePaletteFolder()
{
    return ShippedDataPath(QStringLiteral("styles/"));
}

} // namespace

QStringList StylePaletteNames()
{
    QStringList names;
    // Only readable files ending in .ini count; completeBaseName keeps inner dots, so "a.b.ini" is
    // listed as "a.b".
    const QFileInfoList files = QDir(StylePaletteFolder())
                                    .entryInfoList({QLatin1Char('*') + kSuffix}, QDir::Files | QDir::Readable,
                                                   QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files)
        names.append(file.completeBaseName());
    return names;
}

QString StylePalettePath(const QString& name)
{
    if (name.isEmpty())
        return {};
    // The name is matched against the listed files, so the path uses the file's own spelling of
    // the name.
    for (const QString& known : StylePaletteNames())
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return StylePaletteFolder() + known + kSuffix;
    return {};
}

std::optional<StylePalette> ReadStylePalette(const QString& path, QString* error)
{
    QString reason;
    // readGroup writes through error without checking it, so a missing pointer is replaced by a
    // local one.
    if (!error)
        error = &reason;
    const Ini file(path, Ini::Access::ReadOnly);
    if (!file.loaded()) {
        *error = QStringLiteral("%1 cannot be read").arg(path);
        return std::nullopt;
    }
    const QString all = QStringLiteral("Colours");
    // Every role up to the last one every supported Qt knows; a partial palette would leave the
    // missing roles at whatever the previous style had.
    for (int role = 0; role <= QPalette::PlaceholderText; ++role) {
        const char* name = QMetaEnum::fromType<QPalette::ColorRole>().valueToKey(role);
        if (role != QPalette::NoRole && !file.ValueExists(all, QLatin1String(name))) {
            *error = QStringLiteral("[%1] %2 is missing").arg(all, QLatin1String(name));
            return std::nullopt;
        }
    }
    StylePalette result;
    if (!readGroup(file, all, QPalette::All, result.palette, error) ||
        !readGroup(file, QStringLiteral("Active"), QPalette::Active, result.palette, error) ||
        !readGroup(file, QStringLiteral("Inactive"), QPalette::Inactive, result.palette, error) ||
        !readGroup(file, QStringLiteral("Disabled"), QPalette::Disabled, result.palette, error))
        return std::nullopt;
    const QString section = QStringLiteral("Palette");
    const QString key = QStringLiteral("ListTextContrast");
    if (file.ValueExists(section, key)) {
        // Values outside 1 to 21, the bounds of a contrast ratio, are refused, as is the fallback
        // -1.
        const double contrast = file.ReadFloat(section, key, -1);
        if (contrast < 1 || contrast > 21) {
            *error = QStringLiteral("[%1] %2 is no contrast ratio from 1 to 21").arg(section, key);
            return std::nullopt;
        }
        result.listTextContrast = contrast;
    }
    // The icon theme is read whether or not a contrast was given, with blanks around it trimmed.
    result.iconTheme = file.ReadString(section, QStringLiteral("IconTheme")).trimmed();
    return result;
}
