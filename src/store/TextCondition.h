#pragma once

#include <optional>

#include <QLocale>
#include <QString>
#include <QVariantList>

// The condition a text typed into a filter sets on a column, as bound SQL: the text always
// reaches the engine as a parameter, typed wide enough for any text, so a text longer than the
// column finds nothing instead of failing as a truncated string.
struct TextMatch {
    // Whether "%" and "_" typed by the user are SQL wildcards or taken literally.
    enum class Wildcards { Literal, Honoured };
    // Whether the text may stand anywhere in the column's value or must be the whole of it. A
    // whole literal match compares as typed: trailing blanks count.
    enum class Extent { Contains, Whole };
    enum class LetterCase {
        FoldedByEngine, // both sides upper-cased by the engine
        FoldedByLocale, // the column upper-cased by the engine, the text by the user's language
        AsTyped,        // letter case counts
    };

    Wildcards wildcards = Wildcards::Literal;
    Extent extent = Extent::Contains;
    LetterCase letterCase = LetterCase::FoldedByEngine;
};

struct BoundCondition {
    QString sql; // with no leading " AND "
    QVariantList values;
};

// The column (a fixed expression of the program, never input) matched against the text.
BoundCondition MatchText(const QString& column, const QString& text, const TextMatch& match,
                         const QLocale& locale = QLocale());

// The same for a filter's field: none for a text of blanks only, which asks for nothing, so rows
// without a value stay too.
std::optional<BoundCondition> FilterTextCondition(const QString& column, const QString& text,
                                                  const TextMatch& match, const QLocale& locale = QLocale());
