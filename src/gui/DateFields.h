#pragma once

class QDateTimeEdit;
class QWidget;

// Every date, time and date-and-time field of the program, made now or later, takes typed keys
// the one way DateTyping (core) describes: a date typed in the locale's form, with or without
// leading zeros and separators, over a selected section or the whole text, is that date, never a
// neighbouring one. The field's value changes when the last section is typed in full, or when
// Tab, Return, another key that acts (an arrow, a shortcut) or a click anywhere in its window
// takes what was typed; what is no date the field takes is refused there with the field's
// warning, the key or click does nothing more, and the field shows its value again. Tab and
// Shift+Tab go to the next and previous field, as in every other field; Esc forgets what was
// typed. Nothing needs installing: the behaviour comes with the application object.

// Every date and time field of a window shows the program's own formats (DateFormat), never the
// field's default from the locale (a month name, a two-digit year): a date field the short date,
// a time field the long time, a field with both the short date, a blank and the long time.
// Each window with such fields calls this once, after its fields are made.
void UseProgramDateFormats(QWidget* window);

// A date or time field that stands for no value (one a multiple edit leaves to each record)
// shows nothing rather than a date of its own; `blank` false shows the values set again. The
// field's own signals stay quiet, so nothing that follows its value reacts.
void ShowBlank(QDateTimeEdit* field, bool blank);
