#pragma once

class QAbstractItemView;

// A list whose chosen rows are its selected ones (a picker's OK, Enter or double click takes
// them): the row that shows as current is chosen too, and none shows as current while none is
// chosen. By itself a view makes its first row current without selecting it when it gets the
// keyboard focus, so a picker would show a row that its OK does not take.
// - In a list of one choice, a row that becomes current is selected: it is the choice.
// - In a list of several choices, none is made for the user: while nothing is chosen, a row the
//   view made current by itself stops being current (keys and clicks choose as they always do).
// - When the last chosen row is given up (Ctrl and a click), no row is current any more.
// Works on the view's selection model as it is now (set the model first).
void KeepCurrentRowChosen(QAbstractItemView* view);
