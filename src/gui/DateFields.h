#pragma once

class QDateTimeEdit;
class QWidget;

// Every date and time field of a window shows the program's own formats (DateFormat), never the
// field's default from the locale (a month name, a two-digit year): a date field the short date,
// a time field the long time, a field with both the short date, a blank and the long time.
// Each window with such fields calls this once, after its fields are made.
void UseProgramDateFormats(QWidget* window);

// A date or time field that stands for no value (one a multiple edit leaves to each record)
// shows nothing rather than a date of its own; `blank` false shows the values set again. The
// field's own signals stay quiet, so nothing that follows its value reacts.
void ShowBlank(QDateTimeEdit* field, bool blank);
