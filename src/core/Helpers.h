#pragma once

#include <functional>
#include <optional>

#include <QSize>
#include <QString>

class QAbstractButton;
class QComboBox;
class QEvent;
class QObject;
class QWidget;

class QFont;
class QKeyEvent;
class QDialog;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QPlainTextEdit;
class QObject;
class QWidget;

// Whether a Shift or Ctrl key is held down right now (the live state, not the last event's).
bool IsShiftDown();
bool IsCtrlDown();

// Whether a number field takes the typed key text: a digit, or, in a decimal field, the locale's
// decimal separator while the field's text holds none.
bool AcceptsNumberKey(const QString& fieldText, const QString& typed, bool decimal);

// Whether a program is there for a given program id: "Excel.Application" and "Word.Application"
// ask whether a program is associated with .xlsx or .docx files, "Outlook.Application" whether
// one handles mailto links. Any other id, or no way to ask, counts as absent.
bool ClassesRootKeyExists(const QString& key);
// The name of the program associated as above: its desktop entry's Name, else its desktop file
// id; empty without one.
QString AssociatedProgramName(const QString& key);

// The n-th field (from 1) of text split at delimiter; n <= 1 gives the first field, a text with
// fewer fields gives an empty text.
QString NthField(const QString& text, QChar delimiter, int n);

// The value cut towards zero to `digits` decimals. Works on the value's decimal form (15
// significant digits), so decimal inputs stay exact: 0.29 stays 0.29, 1.239 gives 1.23.
double TruncateToDecimals(double value, int digits);

// Whether the text is a whole number as the integer conversion reads it: leading blanks, an
// optional sign and digits with nothing after them, within the signed 32-bit range. The value
// goes to *value when it is.
bool IsWholeNumber(const QString& text, int* value = nullptr);

// A number as typed into a field: either decimal separator ("," or "."), no thousands
// separators, blanks around it allowed; none when the text is no finite number.
std::optional<double> ReadTypedNumber(const QString& text);

// The input filter of number fields, called from their change reaction. A blank text or a whole
// number (optional sign, leading blanks) stays; anything else is rebuilt from its digits and,
// when allowDecimal, the locale's decimal separator. The text is set only when it changes, and
// the cursor stays after the same character.
void KeepDigitsOnly(QLineEdit* edit, bool allowDecimal);
// A field that holds only the digits 0-9 from now on: other characters are dropped as they are
// typed or pasted (" 1 2a3" becomes "123", "-5" becomes "5"), the cursor staying after the same
// digit, and the text is cut to the field's maximum length.
void HoldDigitsOnly(QLineEdit* edit);
// A plain-text field that holds at most `maximum` characters from now on, also when pasted; the
// cursor stays where it was as far as the text allows.
void HoldLength(QPlainTextEdit* edit, int maximum);
// Makes a control's caption bold (a failed check) or normal again, keeping the rest of its font;
// nothing changes when it already is, or when there is no caption (nullptr).
void SetBold(QWidget* caption, bool bold);
// A combo box at least as wide as its widest item, also after its items change (by itself its
// least width stays the one Qt worked out first, so a layout could cut longer items).
void FitComboToItems(QComboBox* combo);

// Loads a picture file and saves it as JPEG (the encoder's defaults). Throws FileError when the
// picture cannot be read or the JPEG file cannot be written. Returns true.
bool BitmapFileToJpegFile(const QString& bitmapFile, const QString& jpegFile);

// The folder picker (folders only) with a title. False when cancelled; else true and the folder.
bool SelectFolderDialog(const QString& title, QString* folder);

// "#RRGGBB" (upper case) of a stored colour 0x00BBGGRR; a system colour (high byte 0xFF) is
// resolved through the palette first.
QString ColorToHtml(qint32 color);

// Average size of a character of the font: the width of "A".."Z" and "a".."z" divided by 52
// (whole number) and the text height.
QSize GetAverageCharSize(const QFont& font);

// A one-line input dialog with the caption, the prompt and the value (at most 255 characters,
// all of it selected). True and the edited value on OK; false and the value unchanged otherwise.
// Object names: the dialog "InputQueryTranslated", "lblPrompt", "edValue", "btOk", "btCancel".
bool InputQueryTranslated(const QString& caption, const QString& prompt, QString& value);

// Lets a window see every event of its controls before they do (key preview): the filter is
// installed on the window and on every child it has now.
void PreviewKeys(QWidget* window, QObject* filter);
// Enter and Esc as such a window answers them: Enter (either key) runs `enter`, Esc `escape`.
// True when the key was one of them and has been answered.
bool AnswerEnterEsc(const QKeyEvent* key, const std::function<void()>& enter,
                    const std::function<void()>& escape);
// The same for a window's event filter: only a key pressed in one of the window's own widgets is
// answered, so an open drop-down list or pop-up menu keeps its keys.
// The row chosen in a picker's list: the picker shown modally, OK pressed and a row selected;
// nullptr otherwise.
const QTreeWidgetItem* ChooseRow(QDialog* picker, const QTreeWidget* list);
// A picker's choice into a dialog's hidden id label and its name field; both stay as they were
// when nothing is chosen.
void ChooseInto(const std::function<bool(int* id, QString* name)>& choose, QLabel* idLabel,
                QLineEdit* nameField);
bool AnswerWindowEnterEsc(const QWidget* window, QObject* watched, QEvent* event,
                          const std::function<void()>& enter, const std::function<void()>& escape);

// The keys of a list window (records listed, buttons beside them), answered wherever the focus
// is: Esc clicks `close` on its press; every other key on its release, once (by the control that
// has the focus) and only where it was pressed (ReleasedWherePressed), clicks the button
// `onRelease` names for it while that button is shown and enabled. Enter's press is kept from the focused
// control when Enter has a button. True when the event was answered.
bool AnswerListWindowKeys(QWidget* window, QObject* watched, QEvent* event, QAbstractButton* close,
                          const std::function<QAbstractButton*(int key)>& onRelease);

// A click on a list's column header: the sort column reverses its direction, another column
// becomes the sort column, ascending.
void ToggleSortColumn(int column, int& sortColumn, bool& sortReverse);
