/*
 * Takes the http= entry of a proxy list (found in any case, up to its ';') or else the whole text,
 * then splits the host and the port at the first colon.
 */
#include "core/ProxyText.h"

ProxyAddress ParseProxyText(const QString& text)
{
    static const QString kHttp = QStringLiteral("http=");
    QString rest = text;
    const qsizetype http = rest.indexOf(kHttp, 0, Qt::CaseInsensitive);
    if (http >= 0) {
        rest = rest.mid(http + kHttp.size());
        const qsizetype end = rest.indexOf(QLatin1Char(';'));
        if (end >= 0)
            rest.truncate(end);
    }
    ProxyAddress address;
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        address.host = rest;
        return address;
    }
    address.host = rest.left(colon);
    bool ok = false;
    const int port = rest.mid(colon + 1).toInt(&ok);
    // "h:99999" keeps host "h" with port 0, and "h:" also gives 0 because toInt fails on empty
    // text.
    if (ok && port >= 0 && port <= 65535)
        address.port = port;
    return address;
}
