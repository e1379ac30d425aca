#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QUrl>

// The addresses of route pages on public web map services, built from the three places of a
// trip, a trip document or a cost calculation. No widgets.
namespace Trips
{

// A place is present when its text is not empty; blanks alone count as present.
struct RoutePlaces {
    QString from;
    QString over;
    QString to;
};

// The address forms of the services.
enum class RouteForm {
    Directions3,      // international directions page: from, over, to
    Directions2,      // international directions page: from, to
    Directions2Czech, // Czech directions page: from, to
    QueryEnglish,     // route query of the international maps host
    QueryCzech,       // route query of the Czech maps host
    Mapy,             // the Mapy route planner: from, over (may be empty), to
    Amapy2,           // the Amapy route planner: from, to
    Amapy3,           // the Amapy route planner: from, to and a stop
};

// The address of a form. Each place is percent-encoded whole, so that a "/", "&", "#", "@" or "%"
// in it stays part of the place and never changes the page, the query or the fragment. Only the
// Mapy form cannot keep a ">" inside its place: it encodes to that form's stop separator.
QUrl RouteAddress(RouteForm form, const RoutePlaces& places);

// The items of the route menus. Each picks its form from the places present, or none.
enum class RouteItem {
    GoogleMaps,              // trip book, trip editor, cost calculator: D3 or D2
    GoogleDirectionsCzech,   // trip document editor
    GoogleDirectionsEnglish, // trip document editor
    Mapy,                    // trip documents window
    Amapy,                   // trip documents window
    GoogleQueryCzech,        // trip documents window
    GoogleQueryEnglish,      // trip documents window
};

// The menu item's caption (fixed, not translated).
QString RouteItemCaption(RouteItem item);

// The address an item opens for these places; none when the places it needs are not present.
std::optional<QUrl> RouteLink(RouteItem item, const RoutePlaces& places);

} // namespace Trips
