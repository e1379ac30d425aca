/*
 * Builds a ledger's built-in report layout and feeds a LedgerSnapshot into it for printing or PDF.
 * LedgerReportDefinition lays out title, column-header, data, summary and footer bands, whose
 * items refer to data-set fields and bracketed variables. LedgerReportData flattens the list's
 * rows, or the tree's categories each followed by its entries, into numbered lines and answers
 * field lookups per line. LedgerReportHeading and LedgerReportVariables supply the title and
 * filter texts and the captions. LayoutLedgerReport joins all of these with a template definition
 * and a progress callback.
 */
#include "finance/LedgerReport.h"

#include <utility>
#include <vector>

#include "core/TextAid.h"

namespace Finance
{

namespace
{

// The usable width is the Letter page's 215.9 mm minus 10 on each side, i.e. 195.9. The lines and
// the background span this width.
constexpr double kReportWidth = 215.9 - 2 * 10;
constexpr double kAmountX = 109;
constexpr double kAmountWidth = 36;
constexpr double kCategoryX = 148;

const ReportColor kGrey = ReportColor::rgbColor(0x80, 0x80, 0x80);
const ReportColor kBlack = ReportColor::rgbColor(0, 0, 0);
const ReportFormat kAmountFormat{ReportFormat::Kind::Number, 2, false};

// The data-set name is what field references in the definition and in templates are prefixed with.
QString dataSetOf(const LedgerKind& kind)
{
    return kind.isExpenditures() ? QStringLiteral("dsVydaje") : QStringLiteral("dsPrijmy");
}

ReportItem reportText(double x, double y, double width, double height, const QString& text, bool bold = false)
{
    ReportItem item = ReportItem::textItem(x, y, width, height, text);
    item.font.bold = bold;
    return item;
}

// Each style holds when all of its conditions hold, and it sets boldness (unchanged when nullopt)
// and the text colour.
ReportStyle textWhen(QList<ReportCondition> when, std::optional<bool> bold, ReportColor color)
{
    ReportStyle style;
    style.when = std::move(when);
    style.bold = bold;
    style.textColor = color;
    return style;
}

// Where a line of the data set comes from: a list row, a tree category, or one of its entries.
struct DataLine {
    // These two indices select the source line: category -1 means a list row, and row -1 means a
    // tree category's own line.
    qsizetype category = -1; // the tree's category; -1 on the list
    qsizetype row = -1;      // the list's row or the category's entry; -1 for the category itself
};

// A tree with category 0 holding two entries and an empty category 1 yields {0,-1}, {0,0}, {0,1},
// {1,-1}; an empty category still gets its line.
std::vector<DataLine> dataLines(const LedgerSnapshot& snapshot)
{
    std::vector<DataLine> lines;
    if (snapshot.isList()) {
        for (qsizetype row = 0; row < snapshot.rows.size(); ++row)
            lines.push_back({-1, row});
        return lines;
    }
    for (qsizetype category = 0; category < snapshot.tree.size(); ++category) {
        lines.push_back({category, -1});
        for (qsizetype entry = 0; entry < snapshot.tree.at(category).entries.size(); ++entry)
            lines.push_back({category, entry});
    }
    return lines;
}

} // namespace

ReportDefinition LedgerReportDefinition(const LedgerKind& kind)
{
    ReportDefinition d;
    d.dataSet = dataSetOf(kind);
    d.pageSize = QPageSize::Letter;
    d.orientation = QPageLayout::Portrait;
    // For the expenditures set, "popis" becomes [dsVydaje."popis"].
    const auto field = [&d](const char* name) {
        return QStringLiteral("[%1.\"%2\"]").arg(d.dataSet, QString::fromLatin1(name));
    };

    // The three title lines stack 0, 7 and 13 units down inside a 19-unit band. Their bracketed
    // names are filled from LedgerReportVariables.
    ReportBand title{ReportBand::Kind::Title, 19, {}, false, {}};
    title.items << reportText(1, 0, 191, 5, QStringLiteral("[nadpis]"), true)
                << reportText(1, 7, 191, 5, QStringLiteral("[filtr]"))
                << reportText(1, 13, 191, 5, QStringLiteral("[filtr2]"));
    // The filter lines name every condition: none may be cut off.
    title.items[1].overflow = title.items[2].overflow = ReportItem::Overflow::Wrap;

    // The amount column holds 9,999,999.99 and its caption with the currency, and keeps a gap to
    // the category; the description and the category wrap (the row grows), so that neither is
    // cut nor runs into the amount. The captions wrap too.
    ReportBand header{ReportBand::Kind::ColumnHeader, 6, {}, false, {}};
    ReportItem amountCaption = reportText(kAmountX, 0.5, kAmountWidth, 5, QStringLiteral("[slCastka]"), true);
    amountCaption.align = Qt::AlignRight;
    header.items << reportText(1, 0.5, 26, 5, QStringLiteral("[slDatum]"), true)
                 << reportText(28, 0.5, 79, 5, QStringLiteral("[slPopis]"), true) << amountCaption
                 << reportText(kCategoryX, 0.5, 47, 5, QStringLiteral("[slKategorie]"), true);
    for (ReportItem& caption : header.items)
        caption.overflow = ReportItem::Overflow::Wrap;
    // The rule under the captions is added after the wrap loop, so only the texts wrap.
    header.items << ReportItem::horizontalLine(0, 6, kReportWidth);

    using Op = ReportCondition::Op;
    // The date is what tells a category line (empty date) from an entry, both for the styles and
    // for the count below.
    const ReportCondition noDate = ReportWhen(Op::Empty, "datum");
    ReportBand data{ReportBand::Kind::Data, 6, {}, false, {}};
    // The whole line's background, the first of these that holds.
    ReportItem background = reportText(0, 0, kReportWidth, 6, QString());
    // The fills are tried in order, and the odd-line shading applies only when the snapshot asks
    // for shaded rows through odliseneradky.
    background.styles = {
        ReportFillWhen({ReportWhen(Op::Equals, "barva", "50")}, ReportColor::rgbColor(0xFF, 0xEF, 0xF5)),
        ReportFillWhen({ReportWhen(Op::Equals, "barva", "18")}, ReportColor::rgbColor(0xFF, 0xE4, 0xE1)),
        ReportFillWhen({ReportWhen(Op::OddLine, ""), ReportWhen(Op::Equals, "odliseneradky", "1")},
                       ReportColor::buttonFace()),
    };
    // A line without a date is a category of the tree: its name bold, grey while it sums to nothing.
    ReportItem description = reportText(28, 0.5, 79, 5, field("popis"));
    description.overflow = ReportItem::Overflow::Wrap;
    // Order matters: the grey style for a zero-sum category comes before the plain bold black one,
    // so it wins when both hold.
    description.styles = {textWhen({noDate, ReportWhen(Op::Equals, "castka", "0")}, true, kGrey),
                          textWhen({noDate}, true, kBlack)};
    ReportItem amount = reportText(kAmountX, 0.5, kAmountWidth, 5, field("castka"));
    amount.align = Qt::AlignRight;
    amount.format = kAmountFormat;
    // Category sums print grey; the amount's boldness stays unchanged.
    amount.styles = {textWhen({noDate}, std::nullopt, kGrey)};
    ReportItem category = reportText(kCategoryX, 0.5, 47, 5, field("kategorie"));
    category.overflow = ReportItem::Overflow::Wrap;
    data.items << background << reportText(1, 0.5, 26, 5, field("datum")) << description << amount
               << category;
    // Present for templates that use them, not printed.
    for (const char* name : {"odliseneradky", "barva", "strom"}) {
        ReportItem hidden = reportText(0, 0.5, 10, 5, field(name));
        hidden.visible = false;
        data.items << hidden;
    }

    ReportBand summary{ReportBand::Kind::Summary, 6, {}, false, {}};
    ReportItem count = reportText(25, 0.5, 25, 5, QString(), true);
    // The count is a whole number, while amounts use two decimals.
    count.format = {ReportFormat::Kind::Number, 0, false};
    // Entries only: the tree's category lines, which have an empty date, are not items.
    count.aggregate =
        ReportAggregate{ReportAggregate::Function::Count, {}, {ReportWhen(Op::NotEquals, "datum")}, 1, {}};
    // Under the amounts, as wide as their column.
    ReportItem sum = reportText(kAmountX, 0.5, kAmountWidth, 5, QString(), true);
    sum.align = Qt::AlignRight;
    sum.format = kAmountFormat;
    // The tree's category lines repeat the sums of their entries.
    sum.aggregate = ReportAggregate{ReportAggregate::Function::Sum,
                                    QStringLiteral("castka"),
                                    {},
                                    2,
                                    {ReportWhen(Op::Equals, "strom", "1")}};
    summary.items << ReportItem::horizontalLine(0, 0, kReportWidth)
                  << reportText(1, 0.5, 24, 5, QStringLiteral("[polozek]"), true) << count << sum;

    // The footer's creation text sits at the left and the page number at the right, within the
    // same width as the lines.
    const ReportBand footer =
        CreatedAndPageFooter(6, kReportWidth, QRectF(1, 1, 78, 4), QRectF(142, 1, 52, 4));

    // The bands are appended in the order they appear on the page.
    d.bands << title << header << data << summary << footer;
    return d;
}

ReportData LedgerReportData(const LedgerSnapshot& snapshot)
{
    std::vector<DataLine> lines = dataLines(snapshot);
    const int rowCount = int(lines.size());
    // The lambda keeps a reference to the snapshot, so the snapshot must outlive the returned
    // data; LayoutLedgerReport uses it within a single call.
    return {rowCount, [&snapshot, lines = std::move(lines)](int index, const QString& field) -> QVariant {
                const DataLine& line = lines.at(size_t(index));
                const bool tree = line.category >= 0;
                // A category line fills only the description, the sum and the tree marker. Its
                // empty date and category are what mark it for the styles and the count.
                if (tree && line.row < 0) {
                    const SnapshotCategory& category = snapshot.tree.at(line.category);
                    if (field == QLatin1String("datum") || field == QLatin1String("kategorie"))
                        return QString();
                    if (field == QLatin1String("popis"))
                        return category.name;
                    if (field == QLatin1String("castka"))
                        return AmountNumber(category.sum);
                    if (field == QLatin1String("strom"))
                        return 1;
                    return QVariant();
                }
                const SnapshotRow& row =
                    tree ? snapshot.tree.at(line.category).entries.at(line.row) : snapshot.rows.at(line.row);
                // A tree entry without a valid date answers nothing for every field, so it prints
                // blank and the count skips it.
                if (tree && !row.date.isValid())
                    return QVariant();
                if (field == QLatin1String("datum"))
                    return row.dateText;
                if (field == QLatin1String("popis"))
                    return row.description;
                if (field == QLatin1String("castka"))
                    return AmountNumber(row.amount);
                if (field == QLatin1String("kategorie"))
                    return row.category;
                // Both list rows and tree entries carry the shading setting, which the background
                // fill tests.
                if (field == QLatin1String("odliseneradky"))
                    return snapshot.shadeRows ? 1 : 0;
                if (field == QLatin1String("strom"))
                    return tree ? 1 : 0;
                return QVariant();
            }};
}

LedgerReportTexts LedgerReportHeading(const LedgerSnapshot& snapshot)
{
    LedgerReportTexts texts{LedgerHeading(snapshot), {}, {}};
    // A filtered list prints the filter's period and criteria, with the category on the second
    // line. Other pages print their selectors' texts.
    if (snapshot.isFilteredList()) {
        texts.filter =
            FilterPeriodText(snapshot.filter) + QStringLiteral("; ") + FilterCriteriaText(snapshot.filter);
        texts.filter2 = FilterCategoryText(snapshot);
    } else {
        texts.filter = YearLabel() + QStringLiteral(": ") + snapshot.yearText + QStringLiteral(" / ") +
                       MonthLabel() + QStringLiteral(": ") + snapshot.monthText;
        texts.filter2 = CategoryLabel(*snapshot.kind) + QStringLiteral(": ") + snapshot.categoryText;
    }
    return texts;
}

ReportVariables LedgerReportVariables(const LedgerReportTexts& texts, const LedgerSnapshot& snapshot)
{
    ReportVariableTable table;
    table.setTitleTexts(texts.heading, texts.filter, texts.filter2);
    table.set(QStringLiteral("slDatum"), Preloz("Other", "ColDate"));
    table.set(QStringLiteral("slPopis"), Preloz("Other", "ColDescription"));
    table.set(QStringLiteral("slKategorie"), Preloz("Other", "ColCategory"));
    table.set(QStringLiteral("slCastka"), AmountCaption(snapshot.currency));
    // The items caption takes the translated text, capitalises its first letter and appends a
    // colon.
    table.set(QStringLiteral("polozek"), PrvniVelke(Preloz("Other", "5_More_Items")) + QLatin1Char(':'));
    table.setPageFooterTexts();
    return table.callback();
}

// Each slot is a function-local static built on its first use, one for expenditures and one for
// every other kind.
ReportTemplateSlot& LedgerTemplateSlot(const LedgerKind& kind)
{
    if (kind.isExpenditures()) {
        static ReportTemplateSlot expenditures(LedgerReportDefinition(kind), {QStringLiteral("vydaje*.vrep")},
                                               {QStringLiteral("expenses*.vrep")});
        return expenditures;
    }
    static ReportTemplateSlot incomes(LedgerReportDefinition(kind), {QStringLiteral("prijmy*.vrep")},
                                      {QStringLiteral("incomes*.vrep")});
    return incomes;
}

ReportDocument LayoutLedgerReport(const ReportDefinition& definition, const LedgerSnapshot& snapshot,
                                  const LongOperation::RowProgress& progress)
{
    // The heading texts are computed once and passed into the variables, which the layout looks up
    // while it fills the bands.
    return LayoutReport(definition, LedgerReportData(snapshot),
                        LedgerReportVariables(LedgerReportHeading(snapshot), snapshot), progress);
}

} // namespace Finance
