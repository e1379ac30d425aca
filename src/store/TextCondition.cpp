/*
 * Builds a WHERE fragment and its bound values for a typed text. A whole literal match becomes an
 * equality with a check of lengths, and any other match becomes a LIKE pattern. Letter case is
 * folded by the engine, by the locale, or not at all.
 */
#include "store/TextCondition.h"

namespace
{

const QString kText = QStringLiteral("CAST(? AS VARCHAR(8191))");

// The text as a LIKE pattern that matches it literally with "\" as the escape character.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    // For example, 50%_off becomes 50\%\_off and a backslash is doubled, so the ESCAPE clause
    // below reads each of them literally.
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

} // namespace

BoundCondition MatchText(const QString& column, const QString& text, const TextMatch& match,
                         const QLocale& locale)
{
    using LetterCase = TextMatch::LetterCase;
    const bool literal = match.wildcards == TextMatch::Wildcards::Literal;
    const bool folded = match.letterCase != LetterCase::AsTyped;
    const QString left = folded ? QStringLiteral("UPPER(%1)").arg(column) : column;
    QString value = text;
    QString right = kText;
    if (match.letterCase == LetterCase::FoldedByEngine)
        right = QStringLiteral("UPPER(%1)").arg(kText);

    if (literal && match.extent == TextMatch::Extent::Whole) {
        // The engine pads the shorter text with blanks when it compares, so the lengths are
        // compared too.
        if (match.letterCase == LetterCase::FoldedByLocale)
            value = locale.toUpper(value);
        // The first placeholder takes the value, folded when the locale folds it; the second takes
        // the text as typed, whose length is compared with the column's.
        return {QStringLiteral("(%1=%2 AND CHAR_LENGTH(%3)=CHAR_LENGTH(%4))").arg(left, right, column, kText),
                {value, text}};
    }

    QString pattern = literal ? escaped(text) : text;
    // The surrounding % signs are added after escaping, so they stay wildcards: a literal "a_b"
    // with Contains binds %a\_b%.
    if (match.extent == TextMatch::Extent::Contains)
        pattern = QLatin1Char('%') + pattern + QLatin1Char('%');
    if (match.letterCase == LetterCase::FoldedByLocale)
        pattern = locale.toUpper(pattern);
    QString sql = QStringLiteral("%1 LIKE %2").arg(left, right);
    if (literal)
        sql += QStringLiteral(" ESCAPE '\\'");
    return {sql, {pattern}};
}

std::optional<BoundCondition> FilterTextCondition(const QString& column, const QString& text,
                                                  const TextMatch& match, const QLocale& locale)
{
    // The text passed on is not trimmed, so leading and trailing blanks still take part in the
    // match.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return MatchText(column, text, match, locale);
}
