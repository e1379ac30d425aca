#pragma once

#include <functional>

#include <QSize>

class QString;
struct NumberRule;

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

// A number field from now on. A typed key that is part of no number as people write one (a
// letter, a blank) is dropped without a word. Whatever would give the field a text the rule does
// not take (a typed key, a paste by keys, menu or middle button, a drop) is refused whole: the
// field keeps its text and a warning names the text refused and says what the field takes. So a
// key whose loss would change the number is told, not dropped: a sign ("-5" is not 5), an
// exponent ("1e3" is not 13), a decimal separator in a whole number, the separator that is not
// the locale's ("12.5" under a "," locale is not 125) or a second one, as are too many digits. A
// key held with Ctrl or Alt is not typing and is never warned about. No length limit cuts a
// text: the rule's largest value decides, and the field is wide enough to show it. A text set by
// the program is left as it is.
void HoldNumber(QLineEdit* field, const NumberRule& rule);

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

// A text field at least wide enough to show `characters` digits whole (a number field as long
// as its limit), however little room its layout would otherwise give it.
void FitFieldToDigits(QLineEdit* edit, int characters);

// Average size of a character of the font: the width of "A".."Z" and "a".."z" divided by 52
// (whole number) and the text height.
QSize GetAverageCharSize(const QFont& font);
