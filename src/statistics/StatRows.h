#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "core/TextAid.h"

// What the statistics builders hand to the window and the exports: rows of label, value and
// unit, and the messages the window shows after a build, in order.
namespace Statistics
{

enum class RowKind {
    Header,     // starts a block: value and unit "----------"
    Separator,  // no value or unit at all
    Value,      // label, value, unit (possibly empty)
    Inspection, // description, due date, status
};

struct StatRow {
    RowKind kind = RowKind::Value;
    QString label;
    QString value;
    QString unit;
};

// Texts of the sections "Dialogs" and "Other".
inline QString Dlg(const char* key)
{
    return Preloz(QStringLiteral("Dialogs"), QString::fromLatin1(key));
}
inline QString OtherText(const char* key)
{
    return Preloz(QStringLiteral("Other"), QString::fromLatin1(key));
}

inline const QString kBlockMark = QStringLiteral("----------");

inline StatRow HeaderRow(const QString& label)
{
    return {RowKind::Header, label, kBlockMark, kBlockMark};
}
inline StatRow SeparatorRow()
{
    return {RowKind::Separator, {}, {}, {}};
}

// How a row is drawn: a unit holding "! ! !" strong (bold red), else one holding "!" bold.
enum class Highlight { None, Bold, Strong };
Highlight HighlightOf(const StatRow& row);

// A message box the window shows after a build.
struct Notice {
    enum Kind { Error, Warning, Info };
    Kind kind = Error;
    QString text;

    bool operator==(const Notice& other) const { return kind == other.kind && text == other.text; }
};

} // namespace Statistics
