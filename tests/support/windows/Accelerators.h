#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class QWidget;

// The accelerator a caption gives ("&Soubor" gives 's'; "&&" is a plain ampersand), lower case;
// a null character when it gives none.
QChar AcceleratorOf(const QString& caption);

// Every accelerator letter that two items of one level of `window` share, so that the key
// reaches only one of them: the window's own visible controls with a caption (buttons, check
// boxes, labels with a buddy, group boxes, tabs) together with its menu bar's titles; and each
// of its menus on its own (the visible items of the menu bar's menus, their submenus, tool-button
// and context menus the window owns). Controls on different pages of one stacked or tab widget
// never show together and do not clash. Each problem names the level and the items.
QStringList ClashingAccelerators(QWidget* window);
