/*
 * Builds the shared pieces of the text exports: the file's bytes, encoded as UTF-8 with CR LF
 * after every line, and the footer lines that say when and with which program version an export
 * was made. The one-argument ClosingLines looks up the home page for the web language and hands it
 * to the two-argument overload, so both give the same footer.
 */
#include "output/TextExport.h"

#include "core/DateFormat.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "core/WebAddresses.h"

QByteArray TextFileBytes(const QStringList& lines)
{
    const QString crlf = QStringLiteral("\r\n");
    // An empty list gives an empty file, not a lone CR LF. Otherwise one more separator after the
    // join ends the last line too, so ["a", "b"] gives "a\r\nb\r\n".
    return lines.isEmpty() ? QByteArray() : (lines.join(crlf) + crlf).toUtf8();
}

QString ProgramNameAndVersion()
{
    return QStringLiteral("Vozlog ") + VersionText();
}

QString CreatedWithText(const QDateTime& createdOn)
{
    return Preloz("Other", "CreatedOn") + QLatin1Char(' ') + DateFormat::FormatDateTime(createdOn) +
           QLatin1Char(' ') + Preloz("Other", "WithProg");
}

QString CreatedWithVersionText(const QDateTime& createdOn)
{
    return CreatedWithText(createdOn) + QStringLiteral(" Vozlog v.") + VersionText();
}

QStringList ClosingLines(const QDateTime& createdOn)
{
    return ClosingLines(createdOn, WebAddresses::HomePage(WebLanguage()));
}

QStringList ClosingLines(const QDateTime& createdOn, const QString& homePage)
{
    return {QString(), QString(), QStringLiteral("---"),
            CreatedWithText(createdOn) + QLatin1Char(' ') + ProgramNameAndVersion(), homePage};
}
