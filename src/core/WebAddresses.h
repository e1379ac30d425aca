#pragma once

#include <QString>
#include <QUrl>

// The web addresses the program opens: the product's own site and its pages, chosen by the
// web language of the language file ("cz" exactly means the Czech pages).
namespace WebAddresses
{

inline const QString Host = QStringLiteral("https://www.vozlog.org");

inline QString StartPage()
{
    return Host + QStringLiteral("/");
}

inline QString HelpPage(const QString& webLanguage)
{
    return webLanguage == QLatin1String("cz") ? Host + QStringLiteral("/vozlog-napoveda/") : StartPage();
}

inline QString HomePage(const QString& webLanguage)
{
    return Host +
           (webLanguage == QLatin1String("cz") ? QStringLiteral("/vozlog/") : QStringLiteral("/vozlog-en/"));
}

// The home page with the unencrypted web scheme, as some export footers write it.
inline QString PlainHomePage(const QString& webLanguage)
{
    QUrl address(HomePage(webLanguage));
    address.setScheme(QStringLiteral("http"));
    return address.toString();
}

// A window's page of the Czech help ("topic" is its folder there); other languages have no help
// pages and get the home page.
inline QString HelpTopicPage(const QString& webLanguage, const QString& topic)
{
    return webLanguage == QLatin1String("cz")
               ? Host + QStringLiteral("/vozlog-napoveda/") + topic + QLatin1Char('/')
               : HomePage(webLanguage);
}

// The help page of the CSV imports.
inline QString ImportCsvHelpPage(const QString& webLanguage)
{
    return HelpTopicPage(webLanguage, QStringLiteral("import-csv"));
}

// The Czech page with maintenance templates to download.
inline QString MaintenanceTemplatesPage()
{
    return Host + QStringLiteral("/vozlog-sablony-udrzby-vozidel/");
}

inline QString DownloadPage(const QString& webLanguage)
{
    return Host + (webLanguage == QLatin1String("cz") ? QStringLiteral("/vozlog-stahnout/")
                                                      : QStringLiteral("/vozlog-stahnout-en/"));
}

inline QString ContactPage(const QString& webLanguage)
{
    return Host + (webLanguage == QLatin1String("cz") ? QStringLiteral("/kontaktovat-autora-2/")
                                                      : QStringLiteral("/contact-author/"));
}

// The mailing list's page that subscribes (or unsubscribes) an e-mail address. The address is
// percent-encoded whole ("+" and "&" included), so what the user typed cannot change the request.
inline QUrl NewsListPage(const QString& webLanguage, bool subscribe, const QString& address)
{
    QUrl url(Host + QStringLiteral("/vozlog/") + QString::fromLatin1(QUrl::toPercentEncoding(webLanguage)) +
             QStringLiteral("/index.php"));
    url.setQuery(QStringLiteral("co=vl-mlist&akce=") +
                     (subscribe ? QStringLiteral("sub") : QStringLiteral("unsub")) +
                     QStringLiteral("&mail=") + QString::fromLatin1(QUrl::toPercentEncoding(address)),
                 QUrl::StrictMode);
    return url;
}

// The public web map services whose route pages the trip windows open, all over https.
inline const QString GoogleMapsSite = QStringLiteral("https://www.google.com");      // directions
inline const QString GoogleMapsCzechSite = QStringLiteral("https://www.google.cz");  // directions
inline const QString GoogleMapsHost = QStringLiteral("https://maps.google.com");     // route query
inline const QString GoogleMapsCzechHost = QStringLiteral("https://maps.google.cz"); // route query
inline const QString MapyRoutePlanner = QStringLiteral("https://mapy.cz");
inline const QString AmapyRoutePlanner = QStringLiteral("https://amapy.atlas.cz");

// The public service that finds the insurer of a vehicle by its registration plate.
inline const QString InsurerSearch = QStringLiteral("https://www.ckp.cz/");

// The page of the icon set the pictures come from.
inline const QString IconSet = QStringLiteral("https://invent.kde.org/frameworks/breeze-icons");

} // namespace WebAddresses
