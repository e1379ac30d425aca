#pragma once

#include <functional>

#include <QSize>

class QString;

class QComboBox;
class QFont;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// What the edit fields of many windows share: the modifier keys, number filters, length limits, bold
// captions of failed checks and widths that fit their texts.

// Whether a Shift or Ctrl key is held down right now (the live state, not the last event's).
bool IsShiftDown();

bool IsCtrlDown();

// The input filter of number fields, called from their change reaction. A blank text or a whole
// number (optional sign, leading blanks) stays; anything else is rebuilt from its digits and,
// when allowDecimal, the locale's decimal separator. The text is set only when it changes, and
// the cursor stays after the same character.
void KeepDigitsOnly(QLineEdit* edit, bool allowDecimal);

// A field that holds only the digits 0-9 from now on: other characters are dropped as they are
// typed or pasted (" 1 2a3" becomes "123", "-5" becomes "5"), the cursor staying after the same
// digit, and the text is cut to the field's maximum length.
void HoldDigitsOnly(QLineEdit* edit);

// A field whose typed characters pass a rule: a printable character typed into it that
// `accepts(field, typed)` refuses is dropped before the field sees it. Control keys (Backspace,
// Tab, shortcuts), keys without text and pastes pass (a field that must hold its rule also for
// pastes checks it at OK, or filters its changes).
void FilterTyping(QLineEdit* field,
                  const std::function<bool(const QLineEdit* field, const QString& typed)>& accepts);

// A plain-text field that holds at most `maximum` characters from now on, also when pasted; the
// cursor stays where it was as far as the text allows.
void HoldLength(QPlainTextEdit* edit, int maximum);

// Makes a control's caption bold (a failed check) or normal again, keeping the rest of its font;
// nothing changes when it already is, or when there is no caption (nullptr).
void SetBold(QWidget* caption, bool bold);

// A combo box at least as wide as its widest item, also after its items change (by itself its
// least width stays the one Qt worked out first, so a layout could cut longer items).
void FitComboToItems(QComboBox* combo);

// A line edit never narrower than it takes to show its longest entry (its maximum length in
// digits): a number field keeps room for any number it takes however small its window.
void FitFieldToLongestEntry(QLineEdit* edit);

// Average size of a character of the font: the width of "A".."Z" and "a".."z" divided by 52
// (whole number) and the text height.
QSize GetAverageCharSize(const QFont& font);
