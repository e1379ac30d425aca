/*
 * Builds file names and paths that the file system takes. SanitizeFileName and LeftUtf8Bytes shape
 * a name from free text, JoinPath and WithTrailingSlash join paths as plain strings, and
 * EnsureFolder creates folders.
 */
#include "core/FileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QTextBoundaryFinder>

QString SanitizeFileName(const QString& text, int maxLength)
{
    QString out;
    for (const QChar c : text) {
        // Path separators and control characters, DEL included, each become one "_", so "a/b\tc"
        // becomes "a_b_c" and the length stays the same.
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
    // Trimmed again because the cut may end on a blank, as "ab c" cut to 3 gives "ab ".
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
    // mkpath alone is not enough; the isDir check requires a folder to stand there afterwards.
    return QDir().mkpath(folder) && QFileInfo(folder).isDir();
}

qsizetype Utf8Size(QStringView text)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A unit below 0x80 costs 1 byte and one below 0x800 costs 2. A valid surrogate pair costs
        // 4 together, and any other unit, a lone surrogate too, costs 3: "é" is 2, "€" 3, an emoji
        // 4.
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}

QString LeftUtf8Bytes(const QString& text, qsizetype maxBytes)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0;
    qsizetype bytes = 0;
    // toNextBoundary gives -1 after the last boundary, which ends the loop. For "aé" with maxBytes
    // 2, "a" makes 1 byte, "é" brings it to 3, so only "a" is kept.
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        bytes += Utf8Size(QStringView(text).mid(kept, next - kept));
        if (bytes > maxBytes)
            break;
        kept = next;
    }
    return text.left(kept);
}
