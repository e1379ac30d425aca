/*
 * Helpers for Firebird client calls: turning a status vector into text, testing it for an error,
 * and building parameter-block items as a tag, a length and a value.
 */
#include "store/FirebirdStatus.h"

#include <QStringList>

#include "store/Database.h"

QString FirebirdStatusText(const ISC_STATUS* status)
{
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS* cursor = status;
    // Each fb_interpret call moves the cursor past one message and returns 0 at the end; a message
    // is cut at 1023 characters.
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << QString::fromUtf8(buffer).trimmed();
    return lines.join(QLatin1Char('\n'));
}

bool FirebirdCallFailed(const ISC_STATUS* status)
{
    // An error vector starts with isc_arg_gds (1) followed by a nonzero error code.
    return status[0] == 1 && status[1] != 0;
}

void AppendParameterText(QByteArray& block, char tag, const QString& text)
{
    // The one-byte length allows at most 255 bytes: a 300-byte text keeps only its first 255
    // bytes.
    const QByteArray bytes = text.toUtf8().left(255);
    block.append(tag);
    block.append(static_cast<char>(bytes.size()));
    block.append(bytes);
}

void AppendParameterNumber(QByteArray& block, char tag, quint32 value)
{
    block.append(tag);
    block.append(static_cast<char>(4));
    for (int i = 0; i < 4; ++i)
        block.append(static_cast<char>((value >> (8 * i)) & 0xFF)); // little-endian, as the engine reads it
}

bool IsLocalDatabaseName(const QString& databaseName)
{
    // "host:/path" and "host/port:/path" name a server; a local name is a plain path.
    return databaseName.startsWith(QLatin1Char('/'));
}

QByteArray AttachmentParameterBlock(const ConnectionParams& params)
{
    QByteArray dpb(1, static_cast<char>(isc_dpb_version1));
    AppendParameterText(dpb, isc_dpb_user_name, params.user);
    AppendParameterText(dpb, isc_dpb_password, params.password);
    if (IsLocalDatabaseName(params.databaseName))
        AppendParameterText(dpb, isc_dpb_config, QStringLiteral("Providers=Engine12"));
    // This item has length zero: its presence alone makes the engine read the file name as UTF-8.
    dpb.append(static_cast<char>(isc_dpb_utf8_filename));
    dpb.append(static_cast<char>(0));
    return dpb;
}
