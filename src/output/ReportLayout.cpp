/*
 * Lays a definition out into pages of positioned primitives. LayoutReport validates the
 * definition, then a Layouter places the bands in print order: the title and the column header,
 * then for each data row the footers of closed groups, the headers of opened groups and the data
 * band, then the remaining footers and the summary. Each band is first laid out on its own in
 * layBand, where styles are chosen, texts are resolved and fitted, and items are pushed down under
 * grown texts. place then starts a new page, ending the old one with the page footer, when the
 * band would reach the footer. Page numbers are written as marks and replaced once the page count
 * is known.
 */
#include "output/ReportLayout.h"

#include <cmath>
#include <utility>
#include <vector>

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/DisplayUnits.h"
#include "core/FieldText.h"
#include "core/SysAid.h"
#include "core/TextAid.h"
#include "output/ReportTextFit.h"

namespace
{

// Stand-ins for the page number and count until every page is laid out. Private-use characters,
// so no value a caller gives can be taken for them.
const QChar kPageMark(0xE000);
const QChar kTotalMark(0xE001);

// Only numeric QVariant types count; a number held as text is not a number here (see numberOf).
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// In the Plain format, integer types print as they are, while doubles and floats go through
// FormatGeneral.
bool isWhole(const QVariant& value)
{
    return isNumber(value) && value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float;
}

// A value as a number for aggregates: numbers, and texts that read as one as the program shows it.
std::optional<double> numberOf(const QVariant& value)
{
    if (isNumber(value))
        return value.toDouble();
    // Values that are neither numbers nor strings, such as dates or booleans, have no number, so
    // aggregates skip them.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return ReadShownNumber(value.toString());
}

QString formatValue(const QVariant& value, const ReportFormat& format)
{
    // An invalid (unset) value prints as nothing, whatever the format.
    if (!value.isValid())
        return {};
    if (isNumber(value)) {
        const double number = value.toDouble();
        // hideZero applies only to numeric values; a text "0" still prints.
        if (format.hideZero && number == 0)
            return {};
        switch (format.kind) {
        case ReportFormat::Kind::Plain:
            // An int 1234 prints "1234", while a double 0.5 goes through FormatGeneral.
            return isWhole(value) ? value.toString() : FormatGeneral(number);
        case ReportFormat::Kind::Number:
            return FormatNumber(number, format.decimals);
        case ReportFormat::Kind::General:
            return FormatGeneral(number);
        case ReportFormat::Kind::Whole:
            // qRound64 rounds halves away from zero: 2.5 prints 3 and -2.5 prints -3.
            return QString::number(qRound64(number));
        }
    }
    // Dates and date-times use the program's date formats; the item's format settings do not apply
    // to them.
    if (value.typeId() == QMetaType::QDate)
        return DateFormat::FormatShortDate(value.toDate());
    if (value.typeId() == QMetaType::QDateTime)
        return DateFormat::FormatDateTime(value.toDateTime());
    return value.toString();
}

// A piece of an item's text: literal text, a variable or a data-set field.
struct Token {
    enum class Kind { Literal, Variable, Field };
    Kind kind = Kind::Literal;
    QString text; // the literal, the variable's name or the field's name
};

// Splits "Sum: [var] of [ds."field"]" into its pieces. A field reference names the data set
// before the quoted field; one of another data set is kept with an empty name so it prints
// nothing. An unclosed "[" is literal text.
QList<Token> parseText(const QString& text, const QString& dataSet)
{
    QList<Token> tokens;
    QString literal;
    qsizetype i = 0;
    while (i < text.size()) {
        // At "[", the first "]" after it closes the reference, so a reference cannot itself hold
        // "]". Without one, close is -1 and the bracket stays literal text.
        const qsizetype close = text.at(i) == QLatin1Char('[') ? text.indexOf(QLatin1Char(']'), i + 1) : -1;
        if (close < 0) {
            literal += text.at(i++);
            continue;
        }
        if (!literal.isEmpty())
            tokens.append({Token::Kind::Literal, std::exchange(literal, QString())});
        const QString inner = text.mid(i + 1, close - i - 1);
        const qsizetype dot = inner.indexOf(QStringLiteral(".\""));
        // For `ds."Name"`, dot is 2 and the field is mid(4, 9 - 2 - 3) = "Name"; a reference with
        // no data-set name before `."` or no closing quote is read as a variable.
        if (dot > 0 && inner.endsWith(QLatin1Char('"')) && inner.size() > dot + 2) {
            // The data-set name is compared trimmed and case-insensitively.
            const bool ours = inner.left(dot).trimmed().compare(dataSet, Qt::CaseInsensitive) == 0;
            tokens.append(
                {Token::Kind::Field, ours ? inner.mid(dot + 2, inner.size() - dot - 3) : QString()});
        } else {
            // Anything else in brackets is a variable name, trimmed: "[ Page# ]" names "Page#".
            tokens.append({Token::Kind::Variable, inner.trimmed()});
        }
        i = close + 1;
    }
    if (!literal.isEmpty())
        tokens.append({Token::Kind::Literal, literal});
    return tokens;
}

// Where a band's values come from: the data row (-1 for none), its line number from 1 (0 off
// the data band), and the rows its aggregates cover.
struct RowContext {
    int row = -1;
    int line = 0;
    int first = 0;
    // first 0 and last -1 make an empty range, over which aggregates count nothing.
    int last = -1;
};

// Holds one layout run's state: the page list and the current height, the group levels, the cached
// tokens and the variable texts. LayoutReport makes one for a single run() call.
class Layouter
{
public:
    Layouter(const ReportDefinition& definition, const ReportData& data, const ReportVariables& variables,
             const LongOperation::RowProgress& progress)
        : m_def(definition), m_data(data), m_variables(variables), m_progress(progress)
    {
        m_printableHeight = definition.printableSizeMm().height();
        m_footer = definition.band(ReportBand::Kind::PageFooter);
        m_header = definition.band(ReportBand::Kind::ColumnHeader);
        // m_bottom is the top of the page footer, measured from the top of the printable area: 277
        // mm printable and a 10 mm footer give 267 mm.
        m_bottom = m_printableHeight - (m_footer ? m_footer->height : 0);
        m_headerHeight = m_header ? m_header->height : 0;
        for (const ReportBand& band : definition.bands) {
            for (const ReportItem& item : band.items)
                m_tokens.insert(&item, parseText(item.text, definition.dataSet));
            if (band.kind != ReportBand::Kind::GroupHeader && band.kind != ReportBand::Kind::GroupFooter)
                continue;
            // Levels are ordered by the first group band naming each field, and a header and
            // footer of the same field share one level.
            qsizetype level = 0;
            while (level < m_groups.size() && m_groups.at(level).field != band.groupField)
                ++level;
            if (level == m_groups.size())
                m_groups.append({band.groupField, nullptr, nullptr, 0});
            (band.kind == ReportBand::Kind::GroupHeader ? m_groups[level].header : m_groups[level].footer) =
                &band;
        }
        // Date and time are read once, so every page shows the same moment.
        const QDateTime now = Now();
        m_date = DateFormat::FormatShortDate(now.date());
        m_time = now.time().toString(DateFormat::LongTimeFormat());
    }

    ReportDocument run()
    {
        ReportDocument document;
        document.definition = &m_def;
        m_pages = &document.pages;
        // The first page is opened before the title, so append always has a current page.
        startPage();
        if (const ReportBand* title = m_def.band(ReportBand::Kind::Title))
            place(*title, {});
        const ReportBand* dataBand = m_def.band(ReportBand::Kind::Data);
        // Without a data band no rows are laid out, whatever the data holds; a negative row count
        // is taken as zero.
        const int rows = dataBand ? std::max(0, m_data.rowCount) : 0;
        m_inData = rows > 0;
        // The column header is placed only when there are rows, and m_inData lets a page break
        // repeat it.
        if (m_inData && m_header)
            place(*m_header, {});
        for (int row = 0; row < rows; ++row) {
            // The outermost group whose value changed closes every group inside it.
            qsizetype changed = row == 0 ? 0 : m_groups.size();
            // At row 0, changed is 0 and every group opens. Later, changed stays m_groups.size()
            // when no field changed, so nothing closes or opens. With groups [Region, City], a new
            // Region at row 5 gives 0: City's and then Region's footers close on row 4, and both
            // headers open on row 5.
            for (qsizetype g = 0; g < m_groups.size() && row > 0; ++g)
                if (fieldValue(row, m_groups.at(g).field) != fieldValue(row - 1, m_groups.at(g).field)) {
                    changed = g;
                    break;
                }
            if (row > 0)
                closeGroups(changed, row - 1);
            for (qsizetype g = changed; g < m_groups.size(); ++g) {
                m_groups[g].firstRow = row;
                if (m_groups.at(g).header)
                    place(*m_groups.at(g).header, {row, 0, row, row});
            }
            place(*dataBand, {row, row + 1, row, row});
            if (m_progress)
                m_progress(row + 1, rows);
        }
        // After the last row, every group closes, innermost first.
        if (rows > 0)
            closeGroups(0, rows - 1);
        m_inData = false;
        if (const ReportBand* summary = m_def.band(ReportBand::Kind::Summary))
            place(*summary, {rows - 1, 0, 0, rows - 1});
        // The last page gets its footer here; earlier pages get theirs when place breaks the page.
        finishPage();

        // Only now is the page count known. Each recorded mark gets its own page number (from 1)
        // and the total, and is then elided to its width, because fitText left these texts
        // unfitted.
        const QString total = QString::number(document.pages.size());
        for (const auto& [page, index] : m_pageMarks) {
            ReportPrimitive& primitive = document.pages[page].primitives[index];
            primitive.text.replace(kPageMark, QString::number(page + 1)).replace(kTotalMark, total);
            primitive.text =
                m_fitter.elide(*primitive.font, primitive.bold, primitive.text, primitive.rect.width());
        }
        return document;
    }

private:
    // firstRow is the first row of the group's current run; the footer aggregates from it to the
    // group's last row.
    struct Group {
        QString field;
        const ReportBand* header;
        const ReportBand* footer;
        int firstRow;
    };

    QVariant fieldValue(int row, const QString& field) const
    {
        // No row, no field name or no value callback all give an invalid value, which prints empty
        // and fails every condition.
        if (row < 0 || field.isEmpty() || !m_data.value)
            return {};
        return m_data.value(row, field);
    }

    void closeGroups(qsizetype outermost, int lastRow)
    {
        // Footers are placed from the innermost level out to `outermost`, each over its rows from
        // firstRow to lastRow.
        for (qsizetype g = m_groups.size() - 1; g >= outermost; --g)
            if (m_groups.at(g).footer)
                place(*m_groups.at(g).footer, {lastRow, 0, m_groups.at(g).firstRow, lastRow});
    }

    void startPage()
    {
        m_pages->append(ReportPage());
        // Heights are measured from the top of the new page's printable area.
        m_y = 0;
    }

    void finishPage()
    {
        if (m_footer) {
            // The footer always goes at m_bottom, however far the page's bands reached, so it sits
            // at the foot of the printable area.
            m_y = m_bottom;
            append(layBand(*m_footer, {}));
        }
    }

    void place(const ReportBand& band, const RowContext& context)
    {
        // The band is laid out before the break test, so its grown height decides whether it fits.
        LaidBand laid = layBand(band, context);
        // A band ending within kReportPlayMm of m_bottom still stays on the page.
        if (m_y + laid.height > m_bottom + kReportPlayMm) {
            finishPage();
            startPage();
            // While data rows are placed, a column header marked eachPage opens each new page,
            // unless the band being placed is that header.
            if (m_inData && m_header && m_header->eachPage && &band != m_header) {
                LaidBand header = layBand(*m_header, {});
                m_headerHeight = header.height;
                append(std::move(header));
            }
        }
        // m_headerHeight follows the header as last laid out, and fitText uses it to work out how
        // far another band may grow.
        if (&band == m_header)
            m_headerHeight = laid.height;
        append(std::move(laid));
    }

    bool holds(const ReportCondition& condition, const RowContext& context) const
    {
        if (condition.op == ReportCondition::Op::OddLine)
            return context.line % 2 == 1;
        const QVariant value = fieldValue(context.row, condition.field);
        if (!value.isValid())
            return false;
        if (condition.op == ReportCondition::Op::Empty)
            return !isNumber(value) && value.toString().isEmpty();
        bool equal = false;
        bool literalIsNumber = false;
        // The condition's value is read as a number after trimming. The comparison is numeric only
        // when both sides are numbers: a field holding 5.0 equals "5", but a text field "5.0" does
        // not.
        const double literal = condition.value.trimmed().toDouble(&literalIsNumber);
        if (isNumber(value) && literalIsNumber)
            equal = value.toDouble() == literal;
        else
            equal = value.toString() == condition.value;
        return condition.op == ReportCondition::Op::Equals ? equal : !equal;
    }

    bool holdsAll(const QList<ReportCondition>& conditions, const RowContext& context) const
    {
        for (const ReportCondition& condition : conditions)
            if (!holds(condition, context))
                return false;
        return true;
    }

    QVariant aggregate(const ReportAggregate& aggregate, const RowContext& context) const
    {
        // count counts the rows meeting `where`; valued counts those among them whose field reads
        // as a number, which is the divisor of Average.
        int count = 0;
        int valued = 0;
        double sum = 0;
        // With no divideWhen conditions, dividing always applies; otherwise it applies once any
        // row of the range meets them, whether or not that row meets `where`.
        bool divide = aggregate.divideWhen.isEmpty();
        for (int row = context.first; row <= context.last; ++row) {
            // Each row is tested with its own line number, so OddLine works inside aggregates.
            const RowContext rowContext{row, row + 1, 0, -1};
            if (!divide && holdsAll(aggregate.divideWhen, rowContext))
                divide = true;
            if (!holdsAll(aggregate.where, rowContext))
                continue;
            ++count;
            if (aggregate.function == ReportAggregate::Function::Count)
                continue;
            if (const std::optional<double> number = numberOf(fieldValue(row, aggregate.field))) {
                sum += *number;
                ++valued;
            }
        }
        double result = count;
        if (aggregate.function == ReportAggregate::Function::Sum)
            result = sum;
        else if (aggregate.function == ReportAggregate::Function::Average)
            result = valued > 0 ? sum / valued : 0;
        // A Sum of 1500 and 2500 with divisor 1000 gives 4.
        if (divide)
            result /= aggregate.divisor;
        // A whole Count becomes an integer value, so the Plain format prints it without decimals;
        // a Count divided to a fraction stays a double.
        if (aggregate.function == ReportAggregate::Function::Count && result == std::trunc(result))
            return static_cast<qlonglong>(result);
        return result;
    }

    QString variable(const QString& name)
    {
        // Names are matched without case. "Page#" and "TotalPages#" give the marks that run()
        // replaces at the end.
        const QString key = name.toLower();
        if (key == QLatin1String("page#"))
            return QString(kPageMark);
        if (key == QLatin1String("totalpages#"))
            return QString(kTotalMark);
        if (key == QLatin1String("date"))
            return m_date;
        if (key == QLatin1String("time"))
            return m_time;
        // Asked once per run: the values stand still while a report is made.
        auto known = m_variableTexts.constFind(key);
        if (known == m_variableTexts.cend())
            known =
                m_variableTexts.insert(key, formatValue(m_variables ? m_variables(name) : QVariant(), {}));
        return *known;
    }

    QString resolve(const ReportItem& item, const RowContext& context)
    {
        // An aggregate replaces the item's text entirely.
        if (item.aggregate)
            return formatValue(aggregate(*item.aggregate, context), item.format);
        QString text;
        // A const list: walking a list taken from the table must not copy it for every row.
        const QList<Token> tokens = m_tokens.value(&item);
        for (const Token& token : tokens) {
            switch (token.kind) {
            case Token::Kind::Literal:
                text += token.text;
                break;
            case Token::Kind::Variable:
                text += variable(token.text);
                break;
            case Token::Kind::Field:
                // A field of another data set has an empty name here, so fieldValue returns
                // nothing and it prints empty.
                text += formatValue(fieldValue(context.row, token.text), item.format);
                break;
            }
        }
        return text;
    }

    // A band's primitives with their places in the band, and its height grown by wrapped texts.
    struct LaidBand {
        QList<ReportPrimitive> primitives;
        double height = 0;
        QList<qsizetype> pageMarks; // primitives whose text holds the page number or count
    };

    // Above the first of an item's lines: as much as keeps one line centred in the item.
    static double linePad(const ReportItem& item, double lineHeight)
    {
        // An item 6 mm tall with 4 mm lines gets 1 mm above; a line taller than the item gets 0.
        return std::max(0.0, (item.height - lineHeight) / 2);
    }

    // An item's text as painted: one line, or the lines it wraps into.
    QStringList fitText(const ReportItem& item, const ReportBand& band, const QString& text, bool bold)
    {
        // The page footer's height is kept free on every page, so it never grows; a text with the
        // page number is fitted once the number is known.
        if (text.contains(kPageMark) || text.contains(kTotalMark))
            return {text};
        // Elided items and every text in the page footer stay on one line, cut to the item's
        // width.
        if (item.overflow == ReportItem::Overflow::Elide || band.kind == ReportBand::Kind::PageFooter)
            return {m_fitter.elide(item.font, bold, text, item.width)};
        // A band may grow as far as an empty page lets it.
        double room = m_bottom - band.height;
        if (m_header && m_header->eachPage && &band != m_header)
            room -= m_headerHeight;
        const double line = m_fitter.lineHeightMm(item.font, bold);
        // An item 6 mm tall with 100 mm of room, 4 mm lines and a 1 mm pad takes at most floor((6
        // + 100 - 2) / 4) = 26 lines.
        const int maxLines = int(
            std::floor((item.height + std::max(0.0, room) - 2 * linePad(item, line)) / line + kReportPlayMm));
        return m_fitter.wrap(item.font, bold, text, item.width, maxLines);
    }

    // An item of the band being laid out, with what its text needs.
    struct Placed {
        const ReportItem* item;
        const ReportStyle* style;
        QStringList lines;
        double lineHeight = 0;
        double growth = 0; // how much taller than the item its wrapped lines are
        double shift = 0;  // how far it moves down under items that grew above it
    };

    LaidBand layBand(const ReportBand& band, const RowContext& context)
    {
        // Kept between bands: every data row lays out a band, and only its contents change.
        std::vector<Placed>& placed = m_placed;
        // Cleared first, because it still holds the previous band's items.
        placed.clear();
        bool grew = false;
        for (const ReportItem& item : band.items) {
            // Hidden items are skipped entirely, so they neither print nor push other items down.
            if (!item.visible)
                continue;
            Placed p{&item, nullptr, {}};
            // The first style whose conditions all hold is used; a style with no conditions always
            // holds.
            for (const ReportStyle& candidate : item.styles)
                if (holdsAll(candidate.when, context)) {
                    p.style = &candidate;
                    break;
                }
            if (item.kind == ReportItem::Kind::Text) {
                const QString text = resolve(item, context);
                if (!text.isEmpty()) {
                    // A style's bold, when set, replaces the font's; emitItem makes the same
                    // choice again.
                    const bool bold = p.style && p.style->bold ? *p.style->bold : item.font.bold;
                    p.lines = fitText(item, band, text, bold);
                    // Only text of more than one line can grow the item. Three 4 mm lines with a 1
                    // mm pad in a 6 mm item grow it by 2 + 12 - 6 = 8 mm.
                    if (p.lines.size() > 1) {
                        p.lineHeight = m_fitter.lineHeightMm(item.font, bold);
                        p.growth = std::max(0.0, 2 * linePad(item, p.lineHeight) +
                                                     p.lines.size() * p.lineHeight - item.height);
                        grew = grew || p.growth > 0;
                    }
                }
            }
            placed.push_back(std::move(p));
        }

        // Items under one that grew move down with it; a line along the band's bottom edge stays
        // at the bottom, and an item spanning the whole band's height spans the grown band.
        const auto below = [](const ReportItem& upper, const ReportItem& lower) {
            // Below means starting at or under the other item's bottom edge and overlapping it
            // horizontally; items that only touch side by side do not count.
            return upper.y + upper.height <= lower.y + kReportPlayMm && upper.x < lower.x + lower.width &&
                   lower.x < upper.x + upper.width;
        };
        // Items come in any order, so the moves are settled over as many passes as items.
        double growth = 0;
        for (size_t pass = 0; grew && pass < placed.size(); ++pass) {
            // Each pass moves every item down to the lowest grown bottom above it, and a pass that
            // moves nothing ends the loop. If A grows 8 mm, B lies under A and C under B, one pass
            // may shift B by 8 and a later pass shifts C by 8.
            bool moved = false;
            for (Placed& p : placed)
                for (const Placed& upper : placed)
                    if (&upper != &p && below(*upper.item, *p.item) && upper.shift + upper.growth > p.shift) {
                        p.shift = upper.shift + upper.growth;
                        moved = true;
                    }
            if (!moved)
                break;
        }
        // The band grows by the largest shifted growth of any item.
        for (const Placed& p : placed)
            growth = std::max(growth, p.shift + p.growth);

        LaidBand laid;
        laid.height = band.height + growth;
        for (const Placed& p : placed) {
            const ReportItem& item = *p.item;
            double y = item.y + p.shift;
            double height = item.height;
            // An item starting at the band's bottom edge moves down by the whole growth, so it
            // stays at the bottom; other items move only by their own shift.
            if (growth > 0 && item.y >= band.height - kReportPlayMm) {
                y = item.y + growth;
            } else if (growth > 0 && item.y <= kReportPlayMm &&
                       item.y + item.height >= band.height - kReportPlayMm) {
                height += growth;
            }
            const QRectF rect(item.x, y, item.width, height);
            emitItem(laid, item, p.style, rect, p.lines, p.lineHeight);
        }
        return laid;
    }

    void emitItem(LaidBand& laid, const ReportItem& item, const ReportStyle* style, const QRectF& rect,
                  const QStringList& lines, double lineHeight)
    {
        ReportPrimitive primitive;
        primitive.rect = rect;
        // A gradient needs both ends set and comes before any fill. Otherwise a style's set fill
        // replaces the item's own, and a fill is drawn only when it is set.
        if (style && style->gradientFrom.isSet() && style->gradientTo.isSet()) {
            primitive.kind = ReportPrimitive::Kind::Gradient;
            primitive.color = style->gradientFrom;
            primitive.color2 = style->gradientTo;
            laid.primitives.append(primitive);
        } else if (const ReportColor& fill = style && style->fill.isSet() ? style->fill : item.fill;
                   fill.isSet()) {
            primitive.kind = ReportPrimitive::Kind::Fill;
            primitive.color = fill;
            laid.primitives.append(primitive);
        }
        // The fill or gradient is appended before the text or line, so it is painted beneath it.
        if (item.kind == ReportItem::Kind::Text) {
            primitive.kind = ReportPrimitive::Kind::Text;
            primitive.font = &item.font;
            primitive.bold = style && style->bold ? *style->bold : item.font.bold;
            primitive.color = style && style->textColor.isSet() ? style->textColor : item.font.color;
            primitive.align = item.align;
            // One line stays centred in the item; wrapped lines stack from its top, the first
            // where a single line would stand.
            const double pad = linePad(item, lineHeight);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                primitive.text = lines.at(i);
                // A single line keeps the item's whole rectangle; each wrapped line gets a strip
                // one line high.
                if (lines.size() > 1)
                    primitive.rect =
                        QRectF(rect.x(), rect.y() + pad + i * lineHeight, rect.width(), lineHeight);
                // An empty line is skipped, but its strip still counts in i * lineHeight.
                if (primitive.text.isEmpty())
                    continue;
                if (primitive.text.contains(kPageMark) || primitive.text.contains(kTotalMark))
                    laid.pageMarks.append(laid.primitives.size());
                laid.primitives.append(primitive);
            }
        } else {
            primitive.kind = item.kind == ReportItem::Kind::Line ? ReportPrimitive::Kind::Line
                                                                 : ReportPrimitive::Kind::Frame;
            // The primitive may still carry the fill's settings, so its text is cleared.
            primitive.text.clear();
            primitive.color = item.lineColor;
            primitive.lineWidth = item.lineWidth;
            primitive.dotted = item.dotted;
            laid.primitives.append(primitive);
        }
        if (style && style->bottomBorder.color.isSet()) {
            ReportPrimitive border;
            border.kind = ReportPrimitive::Kind::Line;
            // The border runs along the bottom of the placed rectangle, grown height included.
            border.rect = QRectF(rect.bottomLeft(), rect.bottomRight());
            border.color = style->bottomBorder.color;
            border.lineWidth = style->bottomBorder.width;
            laid.primitives.append(border);
        }
    }

    // Puts a laid band on the current page at the current height.
    void append(LaidBand laid)
    {
        ReportPage& page = m_pages->last();
        for (const qsizetype index : laid.pageMarks)
            m_pageMarks.append({m_pages->size() - 1, page.primitives.size() + index});
        for (ReportPrimitive& primitive : laid.primitives) {
            // Band coordinates become page coordinates by moving down to the current height.
            primitive.rect.translate(0, m_y);
            page.primitives.append(primitive);
        }
        m_y += laid.height;
    }

    const ReportDefinition& m_def;
    const ReportData& m_data;
    const ReportVariables& m_variables;
    const LongOperation::RowProgress& m_progress;
    QHash<const ReportItem*, QList<Token>> m_tokens;
    QList<Group> m_groups; // outermost first
    const ReportBand* m_footer = nullptr;
    const ReportBand* m_header = nullptr;
    double m_printableHeight = 0;
    double m_bottom = 0; // where the page footer starts
    double m_y = 0;
    bool m_inData = false;
    QList<ReportPage>* m_pages = nullptr;
    QList<std::pair<qsizetype, qsizetype>> m_pageMarks; // page, primitive
    QHash<QString, QString> m_variableTexts;
    QString m_date;
    QString m_time;
    ReportTextFitter m_fitter;
    std::vector<Placed> m_placed;
    double m_headerHeight = 0; // the column header's height as laid out
};

} // namespace

void ReportVariableTable::set(const QString& name, const QVariant& value)
{
    // Names are stored lower-case, so every lookup ignores case.
    m_values.insert(name.toLower(), value);
}

QVariant ReportVariableTable::value(const QString& name) const
{
    return m_values.value(name.toLower());
}

void ReportVariableTable::setTitleTexts(const QString& heading, const QString& filter, const QString& filter2)
{
    set(QStringLiteral("nadpis"), heading);
    set(QStringLiteral("filtr"), filter);
    set(QStringLiteral("filtr2"), filter2);
}

void ReportVariableTable::setPageFooterTexts()
{
    set(QStringLiteral("VytvorenoDne"), Preloz("Other", "CreatedOn"));
    set(QStringLiteral("programem"), Preloz("Other", "WithProg"));
    set(QStringLiteral("nazevverzeprog"), QStringLiteral("Vozlog ") + VersionText());
    set(QStringLiteral("strana"), Preloz("Other", "Page"));
}

ReportVariables ReportVariableTable::callback() const
{
    // The lambda holds its own copy of the values, so later set calls do not reach a callback
    // already made.
    return [values = m_values](const QString& name) { return values.value(name.toLower()); };
}

QStringList ReportPage::texts() const
{
    QStringList out;
    // Only text primitives are listed, in the order they were added to the page.
    for (const ReportPrimitive& primitive : primitives)
        if (primitive.kind == ReportPrimitive::Kind::Text)
            out << primitive.text;
    return out;
}

ReportDocument LayoutReport(const ReportDefinition& definition, const ReportData& data,
                            const ReportVariables& variables, const LongOperation::RowProgress& progress)
{
    // validate runs first, so a definition that does not fit throws ReportError before any page is
    // made; the Layouter relies on the sizes it checks.
    definition.validate();
    return Layouter(definition, data, variables, progress).run();
}
