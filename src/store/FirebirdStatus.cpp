#include "store/FirebirdStatus.h"

#include <QStringList>

QString FirebirdStatusText(const ISC_STATUS* status)
{
    QStringList lines;
    char buffer[1024];
    const ISC_STATUS* cursor = status;
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0)
        lines << QString::fromUtf8(buffer).trimmed();
    return lines.join(QLatin1Char('\n'));
}

bool FirebirdCallFailed(const ISC_STATUS* status)
{
    return status[0] == 1 && status[1] != 0;
}

void AppendParameterText(QByteArray& block, char tag, const QString& text)
{
    const QByteArray bytes = text.toUtf8().left(255);
    block.append(tag);
    block.append(static_cast<char>(bytes.size()));
    block.append(bytes);
}
