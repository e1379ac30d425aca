#pragma once

#include <functional>

#include <QPoint>

class QAbstractButton;
class QMenu;

// A button that opens a menu opens it on its press (a mouse press, Space, Enter on a default
// button, its mnemonic), not on the click that a release completes: the menu is there within a
// frame, so a quick click on one of its items finds it. Nothing slow may run before the menu
// shows; what an item needs settled is settled when the item is chosen. The menu's top left goes
// to `offset` from the button's bottom left. `opening`, when given, runs first; when it returns
// false no menu opens. The button stays down while its menu is open.
void OpenMenuOnPress(QAbstractButton* button, QMenu* menu, QPoint offset = QPoint(0, 3),
                     const std::function<bool()>& opening = {});
