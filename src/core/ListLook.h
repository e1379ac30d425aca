#pragma once

class QTreeView;

// The look every list takes from the settings: grid lines ([obecne] Mrizka), the font size
// (VelikostPisma) and, for lists that have them, odd rows in their own colour (BarevneRadky,
// BarvaRadku). Applying it again follows changed settings.
void ApplyListLook(QTreeView* view, bool colouredRows);
