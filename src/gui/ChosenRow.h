#pragma once

class QAbstractItemView;

// A list whose chosen rows are its selected ones (a picker's OK, Enter or double click takes
// them): the row that shows as current is chosen too, and none shows as current while none is
// chosen. By itself a view makes its first row current without selecting it when it gets the
// keyboard focus, so a picker would show a row that its OK does not take.
// - A row that becomes current is selected: in a list of one choice it becomes the choice, in
//   one of several it is chosen when nothing else is (keys and clicks choose as they always do).
// - When the last chosen row is given up (Ctrl and a click), no row is current any more.
// Works on the view's selection model as it is now (set the model first).
void KeepCurrentRowChosen(QAbstractItemView* view);
