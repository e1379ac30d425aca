/*
 * Turns the keys typed into a date or time field into per-section texts and, from them, a
 * date-time value. The constructor splits the display format once into parts, each carrying the
 * literal text in front of it, plus the literal text after the last part. begin() fills one text
 * per part from the shown value and picks the current section from the cursor or selection; type()
 * and erase() then edit those texts and move the current section. text(), sectionStart() and
 * sectionLength() compose the visible text from the parts and texts, and value() reads them back.
 * begin() must run before any of these, since it is what fills m_texts.
 */
#include "core/DateTyping.h"

#include <QDate>
#include <QTime>

#include "core/DateFormat.h"

namespace
{

// Maps a 0–23 hour to its 12-hour clock face: 0 and 12 give 12, 13 gives 1.
int hourOf12(int hour)
{
    const int h = hour % 12;
    return h == 0 ? 12 : h;
}

} // namespace

DateTyping::DateTyping(const QString& format, const QString& amText, const QString& pmText)
    : m_am(amText), m_pm(pmText)
{
    // Any A or a anywhere in the format makes 'h' the 1–12 section; without one, 'h' is read as
    // 0–23 like 'H'.
    const bool twelveHours = format.contains(QLatin1Char('A'), Qt::CaseInsensitive);
    QString literal;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) { // quoted text stands as it is ('' is a quote)
            const qsizetype close = format.indexOf(QLatin1Char('\''), i + 1);
            // Two adjacent quotes add one quote character. An unclosed quote takes the rest of the
            // format as literal text.
            if (close == i + 1)
                literal += c;
            else
                literal += format.mid(i + 1, (close < 0 ? format.size() : close) - i - 1);
            i = close < 0 ? format.size() : close + 1;
            continue;
        }
        // The run length of the repeated letter decides the width. For example, "yyyy" gives a run
        // of 4 and "d" a run of 1.
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        std::optional<Part> part;
        switch (c.unicode()) {
        case 'd':
            // Runs of three or more ("ddd", "MMMM", day and month names) make no part, so they
            // fall through to the literal text unchanged.
            if (run <= 2)
                part = Part{Section::Day, int(run)};
            break;
        case 'M':
            if (run <= 2)
                part = Part{Section::Month, int(run)};
            break;
        case 'y':
            // Any run shorter than four, "y" and "yyy" included, is treated as a two-digit year.
            part = Part{Section::Year, run >= 4 ? 4 : 2};
            break;
        case 'H':
            // Longer runs such as "HHH" are consumed whole but shown with at most two digits.
            part = Part{Section::Hour, int(std::min<qsizetype>(run, 2))};
            break;
        case 'h':
            part = Part{twelveHours ? Section::Hour12 : Section::Hour, int(std::min<qsizetype>(run, 2))};
            break;
        case 'm':
            part = Part{Section::Minute, int(std::min<qsizetype>(run, 2))};
            break;
        case 's':
            part = Part{Section::Second, int(std::min<qsizetype>(run, 2))};
            break;
        case 'A':
        case 'a':
            // "AP" or "A": one section; the P of "AP" is part of it.
            if (i + 1 < format.size() && format.at(i + 1).toUpper() == QLatin1Char('P'))
                run = 2;
            part = Part{Section::AmPm, 0, c == QLatin1Char('a')};
            break;
        default:
            break;
        }
        if (part) {
            // The literal text gathered since the previous section becomes this part's prefix. For
            // "dd.MM.yyyy", Month and Year each get "." and Day gets "".
            part->before = literal;
            literal.clear();
            m_parts.append(*part);
        } else {
            literal += format.mid(i, run);
        }
        i += run;
    }
    m_trailing = literal;
}

// Returns the smallest value, largest value and digit count a section accepts. AmPm returns zeros,
// but type() and complete() handle AmPm before they ever ask for its limits.
DateTyping::Limits DateTyping::limitsOf(const Part& part)
{
    switch (part.section) {
    case Section::Day:
        return {1, 31, 2};
    case Section::Month:
        return {1, 12, 2};
    case Section::Year:
        return part.width == 4 ? Limits{0, 9999, 4} : Limits{0, 99, 2};
    case Section::Hour:
        return {0, 23, 2};
    case Section::Hour12:
        return {1, 12, 2};
    case Section::Minute:
    case Section::Second:
        return {0, 59, 2};
    case Section::AmPm:
        break;
    }
    return {0, 0, 0};
}

QString DateTyping::sectionText(int index, const QDateTime& value) const
{
    // A field that shows nothing gives empty texts, so every section starts empty and value()
    // fails until each one is typed.
    if (!value.isValid())
        return {};
    const Part& part = m_parts.at(index);
    const auto number = [&](int n) {
        // Pads to the part's width: day 5 gives "5" for "d" and "05" for "dd", and 2026 gives "26"
        // for "yy".
        return QString::number(n).rightJustified(part.width, QLatin1Char('0'));
    };
    const QDate date = value.date();
    const QTime time = value.time();
    switch (part.section) {
    case Section::Day:
        return number(date.day());
    case Section::Month:
        return number(date.month());
    case Section::Year:
        return number(part.width == 4 ? date.year() : date.year() % 100);
    case Section::Hour:
        return number(time.hour());
    case Section::Hour12:
        return number(hourOf12(time.hour()));
    case Section::Minute:
        return number(time.minute());
    case Section::Second:
        return number(time.second());
    case Section::AmPm: {
        const QString text = time.hour() < 12 ? m_am : m_pm;
        return part.lower ? text.toLower() : text.toUpper();
    }
    }
    return {};
}

void DateTyping::begin(const QDateTime& shown, int selectionStart, int selectionLength)
{
    m_shown = shown;
    m_texts.clear();
    for (int i = 0; i < m_parts.size(); ++i)
        m_texts.append(sectionText(i, shown));
    // The section of a character of the shown text (one of a separator belongs to the section
    // after it), and of a place between characters (the one it stands in or at the end of).
    const auto sectionOf = [this](int place, bool character) {
        int start = 0;
        for (int i = 0; i < m_parts.size(); ++i) {
            start += int(m_parts.at(i).before.size());
            const int end = start + int(m_texts.at(i).size());
            if (character ? place < end : place <= end)
                return i;
            start = end;
        }
        return int(m_parts.size()) - 1;
    };
    if (selectionLength > 0) {
        m_current = sectionOf(selectionStart, true);
        // The selection's last character, not its end position, decides the last covered section.
        m_lastSelected = sectionOf(selectionStart + selectionLength - 1, true);
    } else {
        m_current = m_lastSelected = sectionOf(selectionStart, false);
    }
    m_typedInCurrent = false;
    m_movedByItself = false;
    // m_fresh lets the first erase() clear every section from m_current through m_lastSelected.
    m_fresh = true;
}

DateTyping::Outcome DateTyping::type(QChar typed)
{
    const Part& part = m_parts.at(m_current);
    const bool last = m_current == m_parts.size() - 1;
    if (typed.isDigit()) {
        if (part.section == Section::AmPm)
            return Outcome::Nothing;
        const Limits limits = limitsOf(part);
        // digitValue() turns a digit of any script into ASCII. Until a digit has been typed, the
        // shown text is dropped instead of extended.
        const QString candidate =
            (m_typedInCurrent ? m_texts.at(m_current) : QString()) + QChar(u'0' + typed.digitValue());
        const int value = candidate.toInt();
        // A refused candidate is too long, above the maximum, or full width but below the minimum.
        // For example, day "3" then "5" gives "35" > 31, and hour12 "00" is below 1. m_refused
        // keeps the text the key would have made.
        if (candidate.size() > limits.digits || value > limits.most ||
            (candidate.size() == limits.digits && value < limits.least)) {
            QStringList texts = m_texts;
            texts[m_current] = candidate;
            m_refused = compose(texts);
            return Outcome::Refused;
        }
        m_texts[m_current] = candidate;
        m_typedInCurrent = true;
        m_movedByItself = false;
        m_fresh = false;
        // Moves on when no further digit could fit. For a day, "4" gives 40 > 31 and moves, while
        // "3" gives 30 and waits. For a month, "2" gives 20 > 12 and moves. A four-digit year
        // moves only at four digits.
        if (candidate.size() == limits.digits || value * 10 > limits.most)
            moveOn(true);
        return Outcome::Taken;
    }
    if (part.section == Section::AmPm && typed.isLetter()) {
        const QChar letter = typed.toLower();
        QString chosen;
        // When both texts start with the same letter, AM wins.
        if (!m_am.isEmpty() && m_am.at(0).toLower() == letter)
            chosen = m_am;
        else if (!m_pm.isEmpty() && m_pm.at(0).toLower() == letter)
            chosen = m_pm;
        if (chosen.isEmpty())
            return Outcome::Nothing;
        m_texts[m_current] = part.lower ? chosen.toLower() : chosen.toUpper();
        m_typedInCurrent = true;
        m_movedByItself = false;
        m_fresh = false;
        moveOn(true);
        return Outcome::Taken;
    }
    if (typed.isPunct() || typed.isSpace() || typed.isSymbol()) {
        // Swallowing exactly one separator here is what makes "5.1.2026" and "05012026" land in
        // the same sections.
        if (m_movedByItself) {
            m_movedByItself = false; // it stands for the move the section made by itself
            return Outcome::Taken;
        }
        if (last)
            return Outcome::Nothing;
        m_fresh = false;
        moveOn(false);
        return Outcome::Taken;
    }
    return Outcome::Nothing;
}

void DateTyping::moveOn(bool byItself)
{
    // At the last section the current section stays put, and the flag is cleared so no later
    // separator is swallowed.
    if (m_current + 1 >= m_parts.size()) {
        m_movedByItself = false;
        return;
    }
    ++m_current;
    m_typedInCurrent = false;
    m_movedByItself = byItself;
}

void DateTyping::erase()
{
    m_movedByItself = false;
    // Three cases. Right after begin(), the selection is cleared. If nothing has been typed in the
    // current section, its shown text is cleared. Otherwise one character is removed, stepping
    // back to the previous section once the current one is empty.
    if (m_fresh) {
        // Over a selection: what it selected goes.
        for (int i = m_current; i <= m_lastSelected; ++i)
            m_texts[i].clear();
        m_typedInCurrent = true;
        m_fresh = false;
        return;
    }
    if (!m_typedInCurrent) {
        m_texts[m_current].clear();
        m_typedInCurrent = true;
        return;
    }
    if (m_texts.at(m_current).isEmpty() && m_current > 0)
        --m_current;
    // An AM/PM text is one unit, so it goes whole instead of losing a single letter.
    if (m_parts.at(m_current).section == Section::AmPm)
        m_texts[m_current].clear();
    else
        m_texts[m_current].chop(1);
    m_typedInCurrent = true;
}

// Used both for the live texts and for the candidate texts of a refused key.
QString DateTyping::compose(const QStringList& texts) const
{
    QString text;
    for (int i = 0; i < m_parts.size(); ++i)
        text += m_parts.at(i).before + texts.at(i);
    return text + m_trailing;
}

QString DateTyping::text() const
{
    return compose(m_texts);
}

int DateTyping::sectionStart() const
{
    int start = 0;
    for (int i = 0; i < m_current; ++i)
        start += int(m_parts.at(i).before.size() + m_texts.at(i).size());
    // Example: with the month current on "05.01.2026", this is 0 + 2 + 1 = 3.
    return start + int(m_parts.at(m_current).before.size());
}

int DateTyping::sectionLength() const
{
    return int(m_texts.at(m_current).size());
}

bool DateTyping::complete() const
{
    if (m_current != m_parts.size() - 1 || !m_typedInCurrent)
        return false;
    const Part& part = m_parts.at(m_current);
    if (part.section == Section::AmPm)
        return !m_texts.at(m_current).isEmpty();
    const Limits limits = limitsOf(part);
    const QString& text = m_texts.at(m_current);
    // Uses the same test as type()'s automatic move, so complete() is true exactly when one more
    // digit could not fit.
    return text.size() == limits.digits || (!text.isEmpty() && text.toInt() * 10 > limits.most);
}

std::optional<QDateTime> DateTyping::value() const
{
    // Sections missing from the format take the shown value's fields, or 2000-01-01 00:00 when
    // nothing is shown.
    const QDate shownDate = m_shown.isValid() ? m_shown.date() : QDate(2000, 1, 1);
    const QTime shownTime = m_shown.isValid() ? m_shown.time() : QTime(0, 0);
    int day = shownDate.day(), month = shownDate.month(), year = shownDate.year();
    int hour = shownTime.hour(), minute = shownTime.minute(), second = shownTime.second();
    bool hasTime = false;
    std::optional<bool> pm;
    for (int i = 0; i < m_parts.size(); ++i) {
        const Part& part = m_parts.at(i);
        const QString& text = m_texts.at(i);
        if (text.isEmpty())
            return std::nullopt;
        const int n = text.toInt();
        switch (part.section) {
        case Section::Day:
            day = n;
            break;
        case Section::Month:
            month = n;
            break;
        case Section::Year:
            // Passes the number of digits typed, so "26" means 2026 and "75" means 1975, while
            // "2026" stays as written.
            year = DateFormat::YearWritten(n, int(text.size()));
            break;
        case Section::Hour:
            hour = n;
            hasTime = true;
            break;
        case Section::Hour12:
            if (n < 1 || n > 12)
                return std::nullopt;
            // 12 becomes 0 here, so "12 AM" is hour 0 and "12 PM" becomes 12 after the PM step
            // below.
            hour = n % 12;
            hasTime = true;
            break;
        case Section::Minute:
            minute = n;
            hasTime = true;
            break;
        case Section::Second:
            second = n;
            hasTime = true;
            break;
        case Section::AmPm:
            // Any text other than the PM text counts as AM.
            pm = text.compare(m_pm, Qt::CaseInsensitive) == 0;
            break;
        }
    }
    if (pm && *pm && hour < 12)
        hour += 12;
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    // Rejects impossible combinations such as 31.02. Time validity only matters when the format
    // has a time section.
    if (!date.isValid() || (hasTime && !time.isValid()))
        return std::nullopt;
    return QDateTime(date, time.isValid() ? time : QTime(0, 0));
}
