/*
 * Builds the web addresses of route pages from a trip's from, over and to places. RouteLink
 * refuses when from or to is empty and maps each menu item to an address form, choosing the
 * three-place form where the item has one and over is not empty. RouteAddress then assembles that
 * form's text with each place percent-encoded and parses the result strictly. RouteItemCaption
 * gives each item's fixed text.
 */
#include "trips/RouteLinks.h"

#include "core/WebAddresses.h"

namespace Trips
{

namespace
{

QString encoded(const QString& place)
{
    // Only letters, digits and "-._~" stay as they are, so the result is ASCII and fromLatin1
    // loses nothing; "Praha 1/Nové" becomes "Praha%201%2FNov%C3%A9".
    return QString::fromLatin1(QUrl::toPercentEncoding(place));
}

QString amapyStart()
{
    // A fixed fragment prefix; the caller appends the from place right after "rf=".
    return WebAddresses::AmapyRoutePlanner +
           QStringLiteral("/#x=3481675@y=5587950@cs=2@sidx=4@pg=1,5@pl=@app=0@rf=");
}

QString query(const QString& host, const char* language, const RoutePlaces& p)
{
    // The language code goes into hl; only the from and to places are used, each encoded into
    // saddr and daddr.
    return host + QStringLiteral("/maps?hl=") + QLatin1String(language) +
           QStringLiteral("&f=d&source=s_d&saddr=") + encoded(p.from) + QStringLiteral("&daddr=") +
           encoded(p.to) + QStringLiteral("&btnG=Get+Directions");
}

QString directions(const QString& site, const QStringList& places)
{
    // Each place is followed by a slash, so from "A" and to "B" give site + "/maps/dir/A/B/".
    QString address = site + QStringLiteral("/maps/dir/");
    for (const QString& place : places)
        address += encoded(place) + QLatin1Char('/');
    return address;
}

} // namespace

QUrl RouteAddress(RouteForm form, const RoutePlaces& p)
{
    QString address;
    switch (form) {
    case RouteForm::Directions3:
        address = directions(WebAddresses::GoogleMapsSite, {p.from, p.over, p.to});
        break;
    case RouteForm::Directions2:
        address = directions(WebAddresses::GoogleMapsSite, {p.from, p.to});
        break;
    case RouteForm::Directions2Czech:
        address = directions(WebAddresses::GoogleMapsCzechSite, {p.from, p.to});
        break;
    case RouteForm::QueryEnglish:
        address = query(WebAddresses::GoogleMapsHost, "en", p);
        break;
    case RouteForm::QueryCzech:
        address = query(WebAddresses::GoogleMapsCzechHost, "cs", p);
        break;
    case RouteForm::Mapy:
        // The over slot stays between its two separators even when it is empty. A ">" inside a
        // place encodes to the separator itself, so the planner reads it as one more stop: its
        // address format has no way to tell the two apart.
        address = WebAddresses::MapyRoutePlanner +
                  QStringLiteral("/#mm=ZP@sa=r@st=r@srq=route%28fast,toll%29:") + encoded(p.from) +
                  QStringLiteral("%3E") + encoded(p.over) + QStringLiteral("%3E") + encoded(p.to);
        break;
    case RouteForm::Amapy2:
        address = amapyStart() + encoded(p.from) + QStringLiteral("@rt=") + encoded(p.to);
        break;
    case RouteForm::Amapy3:
        address = amapyStart() + encoded(p.from) + QStringLiteral("@rt=") + encoded(p.to) +
                  QStringLiteral("@stop1=") + encoded(p.over);
        break;
    }
    // StrictMode gives an invalid QUrl for malformed text instead of correcting it.
    return QUrl::fromEncoded(address.toLatin1(), QUrl::StrictMode);
}

QString RouteItemCaption(RouteItem item)
{
    switch (item) {
    case RouteItem::GoogleMaps:
        return QStringLiteral("Google maps");
    case RouteItem::GoogleDirectionsCzech:
    case RouteItem::GoogleQueryCzech:
        return QStringLiteral("Google mapy / česky");
    case RouteItem::GoogleDirectionsEnglish:
    case RouteItem::GoogleQueryEnglish:
        return QStringLiteral("Google maps / english");
    case RouteItem::Mapy:
        return QStringLiteral("Mapy.cz (Seznam) / česky");
    case RouteItem::Amapy:
        return QStringLiteral("Amapy (Atlas) / česky");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

std::optional<QUrl> RouteLink(RouteItem item, const RoutePlaces& p)
{
    // The places are tested in the order from, to, over.
    if (p.from.isEmpty() || p.to.isEmpty())
        return std::nullopt;
    // The over place only decides between the two-place and three-place forms for GoogleMaps and
    // Amapy; Mapy keeps an empty slot for it, and the other forms leave it out.
    switch (item) {
    case RouteItem::GoogleMaps:
        return RouteAddress(p.over.isEmpty() ? RouteForm::Directions2 : RouteForm::Directions3, p);
    case RouteItem::GoogleDirectionsCzech:
        return RouteAddress(RouteForm::Directions2Czech, p);
    case RouteItem::GoogleDirectionsEnglish:
        return RouteAddress(RouteForm::Directions2, p);
    case RouteItem::Mapy:
        return RouteAddress(RouteForm::Mapy, p);
    case RouteItem::Amapy:
        return RouteAddress(p.over.isEmpty() ? RouteForm::Amapy2 : RouteForm::Amapy3, p);
    case RouteItem::GoogleQueryCzech:
        return RouteAddress(RouteForm::QueryCzech, p);
    case RouteItem::GoogleQueryEnglish:
        return RouteAddress(RouteForm::QueryEnglish, p);
    }
    return std::nullopt;
}

} // namespace Trips
