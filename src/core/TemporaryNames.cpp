/*
 * Checks and builds names of the temporary-name patterns. matches() strips the fixed prefix and
 * suffix and tests what lies between against the pattern's Varying through fits(). with() and
 * templateName() put a part between the prefix and the suffix.
 */
#include "core/TemporaryNames.h"

namespace TemporaryNames
{

namespace
{

bool fits(QChar c, Varying varying)
{
    const char16_t u = c.unicode();
    const bool digit = u >= '0' && u <= '9';
    const bool small = u >= 'a' && u <= 'z';
    switch (varying) {
    case Varying::Nothing:
        return false;
    case Varying::SmallLettersDigits:
        return small || digit;
    case Varying::LettersDigits:
        return small || digit || (u >= 'A' && u <= 'Z');
    case Varying::ProcessId:
        return digit;
    }
    return false;
}

} // namespace

bool Pattern::matches(const QString& name) const
{
    const QLatin1String head(prefix);
    const QLatin1String tail(suffix);
    if (name.size() < head.size() + tail.size() || !name.startsWith(head) || !name.endsWith(tail))
        return false;
    // For "copies-123" under kDocumentCopies the middle is "123"; the size check above keeps this
    // length from going negative.
    const QStringView part = QStringView(name).mid(head.size(), name.size() - head.size() - tail.size());
    if (varying == Varying::Nothing)
        return part.isEmpty();
    if (varying == Varying::ProcessId) {
        // A number as the system gives it: no leading zero, at most ten digits.
        if (part.isEmpty() || part.size() > 10 || part.front() == QLatin1Char('0'))
            return false;
    } else if (part.size() != length) {
        return false;
    }
    for (const QChar c : part) {
        if (!fits(c, varying))
            return false;
    }
    return true;
}

QString Pattern::with(const QString& part) const
{
    return QLatin1String(prefix) + part + QLatin1String(suffix);
}

QString Pattern::templateName() const
{
    // For kXlsxWorkbook this gives "workbook-XXXXXX.xlsx"; a fixed pattern has length 0 and so
    // yields only its prefix and suffix.
    return with(QString(length, QLatin1Char('X')));
}

} // namespace TemporaryNames
