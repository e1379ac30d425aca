#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "gui/ColumnLayout.h"

// The columns of the main refuelling list VSTS, in their designed order: odometer, date,
// volume, price per volume unit, price, average consumption, distance, note, driver.
namespace Refuelling
{

// Where the main list keeps its layout and its sort.
inline const ColumnLayoutKeys kMainListLayout{QStringLiteral("SloupceTankovani"), 150,
                                              QStringLiteral("SloupceTankovaniRazeni")};

// The captions in the current language, with the units of the settings ([lokalizace] Objem and
// Delka) where a column has one.
QStringList MainListCaptions();
// The designed widths, in pixels.
QList<int> MainListWidths();
// The widest text a column of numbers is expected to show, as the list writes it: the largest
// values the stored columns hold (volume, prices), an odometer of millions of kilometres; empty
// for the date column (its width comes from the date format) and for the text columns.
QString MainListWidestValue(int column);

} // namespace Refuelling
