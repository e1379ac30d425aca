#include "core/FileNames.h"

#include <QDir>
#include <QFileInfo>

QString SanitizeFileName(const QString& text, int maxLength)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QLatin1Char('_');
        else
            out += c;
    }
    // Blanks first, so " .profile" cannot keep its dot once the blank is gone.
    out = out.trimmed();
    while (out.startsWith(QLatin1Char('.')))
        out = out.mid(1).trimmed();
    out = out.left(maxLength);
    if (!out.isEmpty() && out.back().isHighSurrogate())
        out.chop(1); // never half a character
    out = out.trimmed();
    return out.isEmpty() ? QStringLiteral("_") : out;
}

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString WithTrailingSlash(const QString& folder)
{
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool EnsureFolder(const QString& folder)
{
    return QDir().mkpath(folder) && QFileInfo(folder).isDir();
}
