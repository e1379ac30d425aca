#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "trips/RouteLinks.h"

class QComboBox;
class QMenu;
class QPushButton;
class QTreeView;

// The route menus of the trip windows: which items they offer, where their places come from and
// how the button of a dialog drops its menu down. Addresses open only through the platform seam.
namespace Trips
{

enum class RouteMenuKind {
    Trips,          // trip book, trip editor, cost calculator: "Google maps"
    Documents,      // trip documents window: Mapy, Amapy, Google (Czech), -, Google (English)
    DocumentEditor, // trip document editor: Google (Czech), -, Google (English)
};

// Where an item takes its places; none (a year or month row, no selection) opens nothing.
using RoutePlacesSource = std::function<std::optional<RoutePlaces>()>;

// Adds the kind's items to `menu`; each item's object name ends with `nameSuffix`.
void AddRouteItems(QMenu* menu, RouteMenuKind kind, const RoutePlacesSource& places,
                   const QString& nameSuffix = QString());

// A book window's route sub-menu `name` inside its pop-up menu, captioned with "dlgRBEWebTripInfo"
// whenever the pop-up menu opens, with image 57.
QMenu* AddRouteSubMenu(QMenu* popup, const QString& name, RouteMenuKind kind, const RoutePlacesSource& places,
                       const QString& itemSuffix);

// A dialog's route button: its menu `PopupMenu1` of the kind's items, owned by the button's
// window, taking the places of the dialog's three place boxes as typed, dropped down just below
// the button when it is clicked.
void AddRouteButtonMenu(QPushButton* button, RouteMenuKind kind, const QComboBox* from, const QComboBox* over,
                        const QComboBox* to);

// The places of a book view's focused row, when the view has a selected row and the focused row
// is a record (not a year or month row).
std::optional<RoutePlaces> FocusedRoutePlaces(const QTreeView* view);
// The places of the first selected row in the order shown (the trip documents' list).
std::optional<RoutePlaces> FirstSelectedRoutePlaces(const QTreeView* view);

} // namespace Trips
