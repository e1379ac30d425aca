#pragma once

#include <QString>

// A proxy server as the desktop names it: a list such as "ftp=f:21;http=host:8080;https=s:443"
// or a bare "host:port" or "host". The http entry is taken when there is one; the port is 0
// when it is missing or no whole number from 0 to 65535.
struct ProxyAddress {
    QString host;
    int port = 0;
};

ProxyAddress ParseProxyText(const QString& text);
