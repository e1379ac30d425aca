/*
 * Builds report definitions as plain values and checks them before layout. Small factories make
 * the built-in reports' items, conditions, highlights and page footer. The page geometry comes
 * from the page size, the orientation and the margins. validate walks the page first, then each
 * band in order and each of its items, and throws a ReportError at the first value out of range.
 * Every failure goes through fail, which fills the message with the path of the offending value,
 * such as "bands[2].items[0].font.size". band() returns the first band of a kind, and validate
 * relies on that to spot a second band of a single kind.
 */
#include "output/ReportDefinition.h"

#include <QGuiApplication>
#include <QPalette>

#include "core/TextAid.h"

namespace
{

// Looks up the key's text, puts `place` into its placeholder and throws; it never returns, so
// validate stops at the first failure.
[[noreturn]] void fail(const LangKey& text, const QString& place)
{
    throw ReportError(FillPlaceholders(Preloz(text), {place}));
}

// Group headers and footers may repeat, one per group field; every other band kind may appear at
// most once.
bool onceOnly(ReportBand::Kind kind)
{
    return kind != ReportBand::Kind::GroupHeader && kind != ReportBand::Kind::GroupFooter;
}

} // namespace

QColor ReportColor::resolved() const
{
    switch (kind) {
    case Kind::None:
        return QColor(Qt::transparent);
    case Kind::Rgb:
        return QColor(rgb);
    case Kind::ButtonFace:
        // When no QGuiApplication exists (qGuiApp is null), a default-constructed palette gives
        // the button colour instead.
        return qGuiApp ? QGuiApplication::palette().color(QPalette::Button)
                       : QPalette().color(QPalette::Button);
    }
    // Reached only by a kind value outside the enum, and gives an invalid QColor.
    return QColor();
}

ReportItem ReportItem::textItem(double x, double y, double width, double height, const QString& text)
{
    // The other fields keep their defaults: kind Text, the default font, left alignment and
    // elision.
    ReportItem item;
    item.x = x;
    item.y = y;
    item.width = width;
    item.height = height;
    item.text = text;
    return item;
}

ReportItem ReportItem::horizontalLine(double x, double y, double width, bool dotted)
{
    // Height stays 0, so the line runs from (x, y) to (x + width, y).
    ReportItem item;
    item.kind = Kind::Line;
    item.x = x;
    item.y = y;
    item.width = width;
    item.dotted = dotted;
    return item;
}

ReportCondition ReportWhen(ReportCondition::Op op, const char* field, const char* value)
{
    return {op, QString::fromLatin1(field), QString::fromLatin1(value)};
}

ReportStyle ReportFillWhen(QList<ReportCondition> when, ReportColor fill)
{
    ReportStyle style;
    style.when = std::move(when);
    style.fill = fill;
    return style;
}

ReportBand CreatedAndPageFooter(double height, double width, const QRectF& created, const QRectF& page)
{
    const ReportColor silver = ReportColor::rgbColor(0xC0, 0xC0, 0xC0);
    // A page footer with no group field that does not repeat; its items are added below.
    ReportBand footer{ReportBand::Kind::PageFooter, height, {}, false, {}};
    // The rule is item 0, so the loop below, which starts at 1, restyles only the two texts.
    ReportItem rule = ReportItem::horizontalLine(0, 0, width, true);
    rule.lineColor = silver;
    footer.items << rule
                 << ReportItem::textItem(
                        created.x(), created.y(), created.width(), created.height(),
                        QStringLiteral("[VytvorenoDne] [DATE] [TIME] [programem] [nazevverzeprog]"))
                 << ReportItem::textItem(page.x(), page.y(), page.width(), page.height(),
                                         QStringLiteral("[strana]: [Page#] / [TotalPages#]"));
    // last() is the page-number text, the only right-aligned item.
    footer.items.last().align = Qt::AlignRight;
    for (qsizetype i = 1; i < footer.items.size(); ++i) {
        footer.items[i].font.size = 7;
        footer.items[i].font.color = silver;
    }
    return footer;
}

QSizeF ReportDefinition::pageSizeMm() const
{
    // customSize is held as portrait millimetres; a named size is converted to millimetres by
    // QPageSize.
    QSizeF size =
        pageSize == QPageSize::Custom ? customSize : QPageSize(pageSize).size(QPageSize::Millimeter);
    // Landscape swaps the sides: A4 at 210 × 297 mm becomes 297 × 210 mm.
    if (orientation == QPageLayout::Landscape)
        size.transpose();
    return size;
}

QSizeF ReportDefinition::printableSizeMm() const
{
    const QSizeF page = pageSizeMm();
    // With the defaults, A4 portrait at 210 × 297 mm less 10 mm on each side leaves 190 × 277 mm.
    // The result may be zero or negative; validate refuses that.
    return {page.width() - marginLeft - marginRight, page.height() - marginTop - marginBottom};
}

QPageLayout ReportDefinition::pageLayout() const
{
    // The layout gets the unoriented size plus the orientation, whereas pageSizeMm already swaps
    // the sides.
    const QPageSize size =
        pageSize == QPageSize::Custom ? QPageSize(customSize, QPageSize::Millimeter) : QPageSize(pageSize);
    return QPageLayout(size, orientation, QMarginsF(marginLeft, marginTop, marginRight, marginBottom),
                       QPageLayout::Millimeter);
}

const ReportBand* ReportDefinition::band(ReportBand::Kind kind) const
{
    // The pointer refers into `bands`, so it stays valid only while the list is unchanged.
    for (const ReportBand& b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

void ReportDefinition::validate() const
{
    // A custom size must be positive and at most 5000 mm on each side; because the test is
    // negated, a NaN side fails too.
    if (pageSize == QPageSize::Custom && !(customSize.width() > 0 && customSize.height() > 0 &&
                                           customSize.width() <= 5000 && customSize.height() <= 5000))
        fail(LangKey{"Other", "RepTplNoPrintableArea"}, QStringLiteral("page"));
    const QSizeF printable = printableSizeMm();
    // Negative margins are refused even when the printable area would still be positive.
    if (marginLeft < 0 || marginTop < 0 || marginRight < 0 || marginBottom < 0 || printable.width() <= 0 ||
        printable.height() <= 0)
        fail(LangKey{"Other", "RepTplNoPrintableArea"}, QStringLiteral("page.margins"));

    const ReportBand* footer = band(ReportBand::Kind::PageFooter);
    const ReportBand* header = band(ReportBand::Kind::ColumnHeader);
    // Only the first footer and header count here; a second one fails in the loop below.
    const double footerHeight = footer ? footer->height : 0;
    for (qsizetype b = 0; b < bands.size(); ++b) {
        const ReportBand& current = bands.at(b);
        const QString place = QStringLiteral("bands[%1]").arg(b);
        // band() finds the first band of the kind, so any later band of a single kind fails here,
        // and the message names that later band.
        if (onceOnly(current.kind) && band(current.kind) != &current)
            fail(LangKey{"Other", "RepTplDuplicateBand"}, place + QStringLiteral(".kind"));
        if (!onceOnly(current.kind)) {
            if (current.groupField.isEmpty())
                fail(LangKey{"Other", "RepTplMissingKey"}, place + QStringLiteral(".groupField"));
            // Two group bands of one kind may not share a field, but a header and a footer for the
            // same field may both exist.
            for (qsizetype other = 0; other < b; ++other)
                if (bands.at(other).kind == current.kind && bands.at(other).groupField == current.groupField)
                    fail(LangKey{"Other", "RepTplDuplicateBand"}, place + QStringLiteral(".groupField"));
        }
        // Every band must fit on a page of its own beside the page footer and a repeated header,
        // or the layout could never place it.
        double needed = current.height;
        // With the A4 defaults (277 mm printable), a 10 mm footer and a 15 mm header repeated on
        // each page, a data band may be at most 252 mm tall.
        if (current.kind != ReportBand::Kind::PageFooter)
            needed += footerHeight;
        if (header && header->eachPage && current.kind != ReportBand::Kind::ColumnHeader &&
            current.kind != ReportBand::Kind::PageFooter)
            needed += header->height;
        // kReportPlayMm lets sums of decimal millimetres that land a hair over the limit still
        // pass.
        if (current.height < 0 || needed > printable.height() + kReportPlayMm)
            fail(LangKey{"Other", "RepTplBandTooTall"}, place + QStringLiteral(".height"));

        for (qsizetype i = 0; i < current.items.size(); ++i) {
            const ReportItem& item = current.items.at(i);
            const QString itemPlace = place + QStringLiteral(".items[%1]").arg(i);
            // An item may reach the printable width and its band's bottom within the play; a
            // negative position or size fails.
            if (item.x < 0 || item.y < 0 || item.width < 0 || item.height < 0 ||
                item.x + item.width > printable.width() + kReportPlayMm ||
                item.y + item.height > current.height + kReportPlayMm)
                fail(LangKey{"Other", "RepTplOffPage"}, itemPlace);
            // The font size must lie in (0, 200] points; the negated test also rejects NaN.
            if (!(item.font.size > 0 && item.font.size <= 200))
                fail(LangKey{"Other", "RepTplOutOfRange"}, itemPlace + QStringLiteral(".font.size"));
            if (item.lineWidth < 0 || item.lineWidth > 10)
                fail(LangKey{"Other", "RepTplOutOfRange"}, itemPlace + QStringLiteral(".lineWidth"));
            if (item.format.decimals < 0 || item.format.decimals > 15)
                fail(LangKey{"Other", "RepTplOutOfRange"}, itemPlace + QStringLiteral(".format.decimals"));
            // Dividing applies to every aggregate that has no divideWhen conditions, so a zero
            // divisor is refused outright.
            if (item.aggregate && item.aggregate->divisor == 0)
                fail(LangKey{"Other", "RepTplOutOfRange"}, itemPlace + QStringLiteral(".aggregate.divisor"));
            // Of each style, only the bottom border's width is range-checked.
            for (qsizetype s = 0; s < item.styles.size(); ++s) {
                const double width = item.styles.at(s).bottomBorder.width;
                if (width < 0 || width > 10)
                    fail(LangKey{"Other", "RepTplOutOfRange"},
                         itemPlace + QStringLiteral(".styles[%1].bottomBorder.width").arg(s));
            }
        }
    }
}
