// The parser of the desktop's proxy list.

#include <QTest>

#include "core/ProxyText.h"

class TestProxyText : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void TestProxyText::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");

    // The http= entry is picked out wherever it stands among the semicolon-separated entries, and
    // its host:port is split.
    QTest::newRow("http entry between others") << "ftp=f:21;http=proxy.local:8080;https=s:443"
                                               << "proxy.local" << 8080;
    QTest::newRow("http entry last") << "ftp=f:21;http=p.example:3128"
                                     << "p.example" << 3128;
    // Without an http= entry the whole text is read as host:port, so "https=s" becomes the host.
    QTest::newRow("https only is no http entry") << "https=s:443"
                                                 << "https=s" << 443;
    QTest::newRow("bare host and port") << "proxy:80"
                                        << "proxy" << 80;
    // A missing port, one that is no number, or one out of range such as 70000 gives port 0, while
    // the host is kept.
    QTest::newRow("bare host") << "proxyhost"
                               << "proxyhost" << 0;
    QTest::newRow("http entry without port") << "http=h;ftp=f:21"
                                             << "h" << 0;
    QTest::newRow("port no number") << "http=h:abc"
                                    << "h" << 0;
    QTest::newRow("port out of range") << "h:70000"
                                       << "h" << 0;
    // Empty text gives an empty host and port 0.
    QTest::newRow("empty") << ""
                           << "" << 0;
}

void TestProxyText::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, host);
    QFETCH(int, port);
    // Host and port are compared separately, so a right host with a wrong port still fails.
    const ProxyAddress address = ParseProxyText(text);
    QCOMPARE(address.host, host);
    QCOMPARE(address.port, port);
}

QTEST_GUILESS_MAIN(TestProxyText)
#include "test_proxy_text.moc"
