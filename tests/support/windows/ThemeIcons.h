#pragma once

#include <QIcon>
#include <QString>

// Whether the program shows a picture of the shipped icon theme (breeze) and not its drawn
// stand-in: the icon came from the theme under a name (the stand-in has none) and breeze has a
// file of that name in one of the folders the program searches. Empty when it does; otherwise
// what is wrong, for the failure message.
QString NotAThemePicture(const QIcon& icon);

// The same for a name the program asks the theme for.
QString NotAThemePicture(const QString& name);
