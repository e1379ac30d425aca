/*
 * Hooks a button's press to pop its menu up below it, keeping the button down until the menu
 * hides.
 */
#include "gui/ButtonMenu.h"

#include <QAbstractButton>
#include <QMenu>

void OpenMenuOnPress(QAbstractButton* button, QMenu* menu, QPoint offset,
                     const std::function<bool()>& opening)
{
    QObject::connect(button, &QAbstractButton::pressed, menu, [button, menu, offset, opening] {
        if (menu->isVisible() || (opening && !opening())) {
            button->setDown(false);
            return;
        }
        // Single-shot, so repeated presses pile up no connections; a menu that did not show
        // releases the button at once.
        menu->popup(button->mapToGlobal(QPoint(0, button->height()) + offset));
        // The menu takes the release: the button comes up when the menu closes.
        if (menu->isVisible())
            QObject::connect(
                menu, &QMenu::aboutToHide, button, [button] { button->setDown(false); },
                Qt::SingleShotConnection);
        else
            button->setDown(false);
    });
}
