#pragma once

class QWidget;

// Every date and time field of a window shows the program's own formats (DateFormat), never the
// field's default from the locale (a month name, a two-digit year): a date field the short date,
// a time field the long time, a field with both the short date, a blank and the long time.
// Each window with such fields calls this once, after its fields are made.
void UseProgramDateFormats(QWidget* window);
