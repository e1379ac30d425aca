#pragma once

class QTreeView;

// The look every list takes from the settings: grid lines ([obecne] Mrizka), the font size
// (VelikostPisma) and, for lists that have them, odd rows in their own colour (BarevneRadky,
// BarvaRadku). Applying it again follows changed settings.
void ApplyListLook(QTreeView* view, bool colouredRows);

// The same look read afresh whenever a row is drawn, so a changed setting shows at the next
// repaint without applying anything again: the odd rows (second, fourth, ...) get BarvaRadku
// while BarevneRadky is on and the window colour otherwise; cells take the font size (row
// heights follow at the list's next layout).
void FollowListLook(QTreeView* view, bool colouredRows);
