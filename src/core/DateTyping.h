#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// What a date, time or date-and-time field makes of the keys typed into it, section by section
// (day, month, year, hours, minutes, seconds, AM/PM) of the field's display format.
//
// A date is the date the user typed, however it is written: with or without leading zeros, with
// or without separators, over one section or over the whole text.
// - A digit goes into the current section; the first digit typed into a section replaces what
//   the section showed. A section that can take no further digit (two digits of a day, "4" as
//   a day's first digit, four of a year) moves on to the next section by itself.
// - A separator (any punctuation or a blank) moves on to the next section, except right after
//   the section moved on by itself: then it stands for that move and is taken once, so "5.1.2026"
//   and "05012026" give the same date.
// - A digit that would make a section impossible (a day 32, a month 13, a minute 60) is refused:
//   the section keeps what it had. Letters are nothing in such a field, except the first letter
//   of the AM or PM text in its section.
// - Sections not typed over keep the value the field showed; a field that showed nothing has
//   them empty.
// - The typed text gives a value only when every section holds a number it can (a day that its
//   month has, a four- or two-digit year: two digits mean 20xx below 50, else 19xx, as dates
//   read from text do).
class DateTyping
{
public:
    enum class Section { Day, Month, Year, Hour, Hour12, Minute, Second, AmPm };

    // `format` is the field's display format in Qt's notation (e.g. "dd.MM.yyyy", "H:mm:ss",
    // "M/d/yyyy h:mm:ss AP"); `amText` and `pmText` the locale's texts of its AM/PM section.
    explicit DateTyping(const QString& format, const QString& amText = QStringLiteral("AM"),
                        const QString& pmText = QStringLiteral("PM"));

    // Typing begins over the value the field shows (invalid: it shows nothing), in the section
    // where the cursor stands in the shown text or where the selection begins. A selection over
    // more than one section is typed over from its first section, as the whole text is.
    void begin(const QDateTime& shown, int selectionStart, int selectionLength);

    enum class Outcome {
        Taken,   // the key changed what is typed (or moved to the next section)
        Refused, // it would make the section impossible: nothing changed
        Nothing, // it means nothing here (a letter, a separator in the last section)
    };
    Outcome type(QChar typed);
    // Backspace: the current section's last typed digit goes; a section with none typed is
    // emptied, and one emptied already gives way to the section before.
    void erase();

    // The text as typed so far, and the current section's place in it: selected while nothing
    // has been typed into it (the next digit replaces it), else the cursor stands after it.
    QString text() const;
    int section() const { return m_current; }
    int sectionStart() const;
    int sectionLength() const;
    bool sectionSelected() const { return !m_typedInCurrent; }
    // The text the refused key would have given.
    const QString& refusedText() const { return m_refused; }
    // The last section was typed in full: nothing more can follow.
    bool complete() const;

    // What the typed text gives, when it is a whole valid date or time: the date part (for a
    // field without one, the shown value's), the time part likewise.
    std::optional<QDateTime> value() const;

private:
    struct Part {
        Section section;
        int width;           // digits shown at least (1 or 2; 4 for a year; 2 for "yy")
        bool lower = false;  // "ap": the AM/PM text in small letters
        QString before = {}; // the literal text in front of it
    };
    struct Limits {
        int least;
        int most;
        int digits;
    };
    static Limits limitsOf(const Part& part);
    void moveOn(bool byItself);
    QString compose(const QStringList& texts) const;
    // The text of a value's section as the field shows it.
    QString sectionText(int index, const QDateTime& value) const;

    QList<Part> m_parts;
    QString m_trailing; // literal text after the last section
    QString m_am;
    QString m_pm;
    QDateTime m_shown;
    QStringList m_texts;
    int m_current = 0;
    int m_lastSelected = 0; // the last section the selection covered as typing began
    bool m_typedInCurrent = false;
    bool m_fresh = false; // nothing typed since typing began
    bool m_movedByItself = false;
    QString m_refused;
};
