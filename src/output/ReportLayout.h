#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QRectF>
#include <QString>
#include <QVariant>

#include "core/LongOperation.h"
#include "output/ReportDefinition.h"

// The rows of a report: their number, fixed before the run, and the value of a field of a row
// (0-based), the field named exactly as the template writes it. An invalid QVariant is an unset
// value: it prints nothing and fails every condition; unknown fields are answered so.
struct ReportData {
    int rowCount = 0;
    std::function<QVariant(int row, const QString& field)> value;
};

// The value of a report variable, or an invalid QVariant for a name the caller does not know.
// The report's own [DATE], [TIME], [Page#] and [TotalPages#] are answered before it is asked.
using ReportVariables = std::function<QVariant(const QString& name)>;

// Variables from a table whose names match without regard to letter case, as report variables do.
class ReportVariableTable
{
public:
    void set(const QString& name, const QVariant& value);
    QVariant value(const QString& name) const;
    ReportVariables callback() const;
    // The title's heading and filter lines: nadpis, filtr, filtr2.
    void setTitleTexts(const QString& heading, const QString& filter, const QString& filter2);
    // The texts of CreatedAndPageFooter: VytvorenoDne, programem, nazevverzeprog, strana.
    void setPageFooterTexts();

private:
    QHash<QString, QVariant> m_values; // by lower-case name
};

// What a laid-out page holds, in paint order. Rectangles are in millimetres from the top left
// corner of the printable area.
struct ReportPrimitive {
    enum class Kind { Text, Fill, Gradient, Line, Frame };
    Kind kind = Kind::Text;
    QRectF rect; // a line runs from its top left to its bottom right corner
    QString text;
    const ReportFont* font = nullptr; // Text: the item's font, restyled through `bold`
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft;
    ReportColor color;  // text, fill, line colour; the gradient's left end
    ReportColor color2; // the gradient's right end
    double lineWidth = 0;
    bool dotted = false;
};

struct ReportPage {
    QList<ReportPrimitive> primitives;
    QStringList texts() const; // the printed texts in paint order, for checks
};

// A laid-out report: every page, every [Page#] and [TotalPages#] filled in. It points into the
// definition it was made from, which must outlive it.
struct ReportDocument {
    const ReportDefinition* definition = nullptr;
    QList<ReportPage> pages;
};

// Lays the whole report out: the title on the first page, the column header once (or on each
// page), a data band per row with its group headers and footers, the summary, the page footer
// at the bottom of every page. A band that does not fit above the page footer starts a new
// page. Throws ReportError when the definition does not validate. `progress`, when given, is told
// after each row's data band is placed: the rows laid out so far and all of them (the group
// footers and the summary read rows again; they are not told again).
ReportDocument LayoutReport(const ReportDefinition& definition, const ReportData& data,
                            const ReportVariables& variables,
                            const LongOperation::RowProgress& progress = {});
