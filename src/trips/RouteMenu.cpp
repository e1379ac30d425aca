/*
 * Puts route items into pop-up menus and onto buttons, and finds the places they open from a
 * view's rows. The entries table lists each menu kind's items and object names. AddRouteItems
 * makes them into actions that ask their places source when triggered, build the link and open it,
 * doing nothing when either step gives none. The submenu and button helpers wrap this.
 * FocusedRoutePlaces and FirstSelectedRoutePlaces read places only from trip rows.
 */
#include "trips/RouteMenu.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

#include "gui/ButtonMenu.h"
#include "gui/FileOpening.h"
#include "gui/IconTable.h"
#include "gui/Platform.h"
#include "trips/BookCommands.h"
#include "trips/TripBookModels.h"

namespace Trips
{

namespace
{

struct Entry {
    // A separator entry's name is empty and never used.
    std::optional<RouteItem> item; // none: a separator
    const char* name;
};

QList<Entry> entries(RouteMenuKind kind)
{
    switch (kind) {
    case RouteMenuKind::Trips:
        return {{RouteItem::GoogleMaps, "pmGoogleMaps"}};
    case RouteMenuKind::Documents:
        return {{RouteItem::Mapy, "pmMapy"},
                {RouteItem::Amapy, "pmAmapy"},
                {RouteItem::GoogleQueryCzech, "pmGoogleMapyCesky"},
                {std::nullopt, ""},
                {RouteItem::GoogleQueryEnglish, "pmGoogleMapsEnglish"}};
    case RouteMenuKind::DocumentEditor:
        return {{RouteItem::GoogleDirectionsCzech, "pmGoogleMapyCesky"},
                {std::nullopt, ""},
                {RouteItem::GoogleDirectionsEnglish, "pmGoogleMapsEnglish"}};
    }
    return {};
}

std::optional<RoutePlaces> placesOf(const TJizda* row)
{
    // Null rows and year or month rows give no places, so their route items do nothing.
    if (!row || !row->isTrip())
        return std::nullopt;
    return RoutePlaces{row->Odkud, row->Pres, row->Kam};
}

} // namespace

void AddRouteItems(QMenu* menu, RouteMenuKind kind, const RoutePlacesSource& places,
                   const QString& nameSuffix)
{
    for (const Entry& entry : entries(kind)) {
        if (!entry.item) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(RouteItemCaption(*entry.item));
        // The suffix is appended to the entry's name: "pmMapy" with suffix "List" gives
        // "pmMapyList".
        action->setObjectName(QLatin1String(entry.name) + nameSuffix);
        const RouteItem item = *entry.item;
        // The source is copied into the lambda and called at trigger time, so the places come from
        // the rows or fields as they are then, not when the menu was built.
        QObject::connect(action, &QAction::triggered, menu, [item, places] {
            const std::optional<RoutePlaces> p = places();
            if (!p)
                return;
            if (const std::optional<QUrl> address = RouteLink(item, *p))
                OpenAddress(*address);
        });
    }
}

QMenu* AddRouteSubMenu(QMenu* popup, const QString& name, RouteMenuKind kind, const RoutePlacesSource& places,
                       const QString& itemSuffix)
{
    auto* sub = new QMenu(popup);
    sub->setObjectName(name);
    sub->setIcon(AppIcon(57));
    AddRouteItems(sub, kind, places, itemSuffix);
    QAction* action = popup->addMenu(sub);
    action->setObjectName(name);
    // The book windows caption their pop-up items from these whenever the menu opens.
    action->setProperty("captionSection", QStringLiteral("Dialogs"));
    action->setProperty("captionKey", QStringLiteral("dlgRBEWebTripInfo"));
    return sub;
}

void AddRouteButtonMenu(QPushButton* button, RouteMenuKind kind, const QComboBox* from, const QComboBox* over,
                        const QComboBox* to)
{
    auto* menu = new QMenu(button->window());
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    AddRouteItems(menu, kind, [from, over, to]() -> std::optional<RoutePlaces> {
        // The combos' current text, typed text included, is taken as it is; RouteLink then decides
        // whether from and to are present.
        return RoutePlaces{from->currentText(), over->currentText(), to->currentText()};
    });
    OpenMenuOnPress(button, menu, QPoint(3, -3));
}

std::optional<RoutePlaces> FocusedRoutePlaces(const QTreeView* view)
{
    // With nothing selected there are no places, even when a row has the focus.
    if (SelectedRowCount(view) == 0)
        return std::nullopt;
    return placesOf(FocusedRow(view));
}

std::optional<RoutePlaces> FirstSelectedRoutePlaces(const QTreeView* view)
{
    // Only a list model is read; the tree model, or any other, gives none.
    const auto* list = qobject_cast<const TripBookListModel*>(view->model());
    if (!list)
        return std::nullopt;
    // Rows are scanned in model order, so the first selected row is the topmost one, not the first
    // one clicked.
    for (int r = 0; r < list->rowCount(); ++r)
        if (view->selectionModel()->isRowSelected(r, {}))
            return placesOf(list->rowAt(list->index(r, 0)));
    return std::nullopt;
}

} // namespace Trips
