#pragma once

#include <optional>

#include <QColor>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>

#include "core/Errors.h"

// A report as data: a page, bands and their items. Built-in reports are written as C++ values of
// these types; a user template (.vrep, ReportTemplateFile.h) is the same model in JSON. Every
// length is in millimetres; item positions are relative to the band's top left corner, which
// sits on the left edge of the printable area (page minus margins).

// Lengths are compared with this much play, so that sizes summed from decimal millimetres fit.
inline constexpr double kReportPlayMm = 1e-6;
// Millimetres in an inch, between report lengths and device dots.
inline constexpr double kMmPerInch = 25.4;

// A report that cannot be used: a template file that does not load, or a definition whose sizes
// do not fit its page. The message names the place ("bands[2].items[0].font.size: ...").
class ReportError : public VozlogError
{
public:
    explicit ReportError(QString message) : VozlogError(QStringLiteral("EReportError"), std::move(message)) {}
};

// A colour: none, a fixed colour, or the system's button face (QPalette::Button), which is
// looked up when the report is painted.
struct ReportColor {
    enum class Kind { None, Rgb, ButtonFace };
    Kind kind = Kind::None;
    QRgb rgb = 0;

    static ReportColor rgbColor(int red, int green, int blue) { return {Kind::Rgb, qRgb(red, green, blue)}; }
    static ReportColor buttonFace() { return {Kind::ButtonFace, 0}; }
    bool isSet() const { return kind != Kind::None; }
    QColor resolved() const;
    bool operator==(const ReportColor&) const = default;
};

struct ReportFont {
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    ReportColor color = ReportColor::rgbColor(0, 0, 0);
    bool operator==(const ReportFont&) const = default;
};

// How a value of a text item prints. Text values print as they are whatever the format.
struct ReportFormat {
    enum class Kind {
        Plain,   // numbers in their shortest form, dates as short dates
        Number,  // thousands separators and `decimals` decimals
        General, // "%g": shortest form, no thousands separators
        Whole,   // rounded to a whole number, no thousands separators
    };
    Kind kind = Kind::Plain;
    int decimals = 0;
    bool hideZero = false; // a value of 0 prints nothing
    bool operator==(const ReportFormat&) const = default;
};

// One test of the current data row. An unset field (no value given by the data set) fails
// every test, "<>" and "empty" included.
struct ReportCondition {
    enum class Op {
        Equals,    // field = value (as numbers when both are numbers, else as texts)
        NotEquals, // field <> value
        Empty,     // the field is an empty text
        OddLine,   // the row's line number (from 1) is odd
    };
    Op op = Op::Equals;
    QString field;
    QString value;
    bool operator==(const ReportCondition&) const = default;
};

struct ReportBorder {
    ReportColor color;
    double width = 0.2; // mm
    bool operator==(const ReportBorder&) const = default;
};

// A highlight: applied when all its conditions hold. Of an item's styles the first that holds
// wins; each part left unset keeps the item's own value.
struct ReportStyle {
    QList<ReportCondition> when;
    ReportColor fill;
    ReportColor gradientFrom; // with gradientTo: a horizontal gradient fill, left to right
    ReportColor gradientTo;
    std::optional<bool> bold;
    ReportColor textColor;
    ReportBorder bottomBorder; // drawn when its colour is set
    bool operator==(const ReportStyle&) const = default;
};

// A number computed over data rows: those of the group for a group footer, of the whole report
// elsewhere. Average counts every row that has a value, zeros included.
struct ReportAggregate {
    enum class Function { Count, Sum, Average };
    Function function = Function::Count;
    QString field;                     // not used by Count
    QList<ReportCondition> where;      // only rows meeting all of these count (none: every row)
    double divisor = 1;                // the result is divided by it when
    QList<ReportCondition> divideWhen; // any row of the range meets these (none: always)
    bool operator==(const ReportAggregate&) const = default;
};

struct ReportItem {
    enum class Kind {
        Text,  // text with [variable] and [dataSet."field"] references, or an aggregate
        Line,  // from (x, y) to (x + width, y + height)
        Frame, // the rectangle's four sides
    };
    Kind kind = Kind::Text;
    double x = 0, y = 0, width = 0, height = 0;
    QString text;
    ReportFont font;
    Qt::Alignment align = Qt::AlignLeft;
    // What a text too long for its width does. It never runs into the next item: it is cut
    // short with "…", or it breaks into lines and its band grows to show them all.
    enum class Overflow { Elide, Wrap };
    Overflow overflow = Overflow::Elide;
    ReportFormat format;
    std::optional<ReportAggregate> aggregate; // replaces the text when set
    ReportColor fill;
    ReportColor lineColor = ReportColor::rgbColor(0, 0, 0); // Line and Frame
    double lineWidth = 0.2;                                 // mm
    bool dotted = false;
    bool visible = true; // a hidden item carries a value for templates but prints nothing
    QList<ReportStyle> styles;
    bool operator==(const ReportItem&) const = default;

    // A text item in the default font, at its place in the band.
    static ReportItem textItem(double x, double y, double width, double height, const QString& text);
    // A horizontal line `width` long at height y.
    static ReportItem horizontalLine(double x, double y, double width, bool dotted = false);
};

struct ReportBand {
    enum class Kind { Title, ColumnHeader, Data, GroupHeader, GroupFooter, Summary, PageFooter };
    Kind kind = Kind::Data;
    double height = 0;
    QString groupField;    // group header and footer: a new group starts when it changes
    bool eachPage = false; // column header: repeated at the top of every page
    QList<ReportItem> items;
    bool operator==(const ReportBand&) const = default;
};

// A condition of a built-in report, its field and value named in the code.
ReportCondition ReportWhen(ReportCondition::Op op, const char* field = "", const char* value = "");
// A highlight of a built-in report: the item filled with `fill` when all of `when` hold.
ReportStyle ReportFillWhen(QList<ReportCondition> when, ReportColor fill);

// The page footer of the built-in reports: a dotted silver line over `width`, then in silver 7 pt
// "[VytvorenoDne] [DATE] [TIME] [programem] [nazevverzeprog]" in `created` and, right-aligned,
// "[strana]: [Page#] / [TotalPages#]" in `page` (places in the band, mm).
ReportBand CreatedAndPageFooter(double height, double width, const QRectF& created, const QRectF& page);

struct ReportDefinition {
    QString dataSet; // the name that [dataSet."field"] references use
    QPageSize::PageSizeId pageSize = QPageSize::A4;
    QSizeF customSize; // mm, portrait; used when pageSize is QPageSize::Custom
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    QList<ReportBand> bands;
    bool operator==(const ReportDefinition&) const = default;

    QSizeF pageSizeMm() const; // oriented
    QSizeF printableSizeMm() const;
    QPageLayout pageLayout() const;
    const ReportBand* band(ReportBand::Kind kind) const;

    // Throws ReportError naming the first thing that does not fit: margins that leave no room,
    // an item outside its band or the printable width, a band that cannot fit on a page beside
    // the page footer, a second band of a kind that may appear once.
    void validate() const;
};
