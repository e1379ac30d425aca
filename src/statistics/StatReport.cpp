/*
 * Builds the one report that prints a statistics list or the brief report, supplies its records
 * through a per-field callback, and lays it out. The definition's items name data set fields and
 * variables; StatReportData or BriefReportData answer the fields for a row index, and
 * StatReportVariables answers the heading, the filter and the footer's variables. LayoutStatReport
 * chooses texts and data by `brief` and reports layout progress through PercentRows, so a long
 * list costs at most about a hundred progress steps.
 */
#include "statistics/StatReport.h"

#include <utility>

#include "core/DateFormat.h"

namespace Statistics
{

namespace
{

// Letter's 215.9 mm width less a 10 mm margin on each side gives 195.9 mm, the length of the
// title's rule and the footer's width.
constexpr double kReportWidth = 215.9 - 2 * 10;
// Every field expression below refers to this name, as [dsStat."field"].
const QString kDataSet = QStringLiteral("dsStat");

// Arial 10 (a 13 pixel font height) in bold.
ReportFont boldFont(ReportColor color)
{
    ReportFont font;
    font.family = QStringLiteral("Arial");
    font.size = 10;
    font.bold = true;
    font.color = color;
    return font;
}

// An equality test on one data field, used to pick a line's style.
ReportCondition flagIs(const char* field, const char* value)
{
    return {ReportCondition::Op::Equals, QString::fromLatin1(field), QString::fromLatin1(value)};
}

// A text item 5 mm high, 1 mm below its band's top, whose text is the field's expression;
// `visible` false keeps it in the band but unprinted.
ReportItem fieldItem(double x, double width, const char* field, bool visible)
{
    ReportItem item =
        ReportItem::textItem(x, 1, width, 5, QStringLiteral("[dsStat.\"%1\"]").arg(QLatin1String(field)));
    item.visible = visible;
    return item;
}

// For example: the "from" caption, the start date in short format, the "to" caption and the end
// date, each separated by one space.
QString filterOf(const StatExportContent& content)
{
    return Dlg("dlgStatFrom") + QLatin1Char(' ') + DateFormat::FormatShortDate(content.from) +
           QLatin1Char(' ') + Dlg("dlgStatTo") + QLatin1Char(' ') + DateFormat::FormatShortDate(content.to);
}

} // namespace

ReportDefinition StatReportDefinition()
{
    ReportDefinition d;
    d.dataSet = kDataSet;
    d.pageSize = QPageSize::Letter;
    d.orientation = QPageLayout::Portrait;

    // A 12 mm title band: heading at 0 mm and filter at 6 mm, each 5 mm high, and the rule at 12
    // mm.
    ReportBand title{ReportBand::Kind::Title, 12, {}, false, {}};
    ReportItem heading = ReportItem::textItem(1, 0, 193, 5, QStringLiteral("[nadpis]"));
    heading.font = boldFont(ReportColor::rgbColor(0, 0, 0));
    ReportItem filter = ReportItem::textItem(1, 6, 193, 5, QStringLiteral("[filtr]"));
    filter.overflow = ReportItem::Overflow::Wrap; // every condition shows
    title.items << heading << filter << ReportItem::horizontalLine(0, 12, kReportWidth);

    ReportBand data{ReportBand::Kind::Data, 6, {}, false, {}};
    ReportItem line = fieldItem(1, 193, "udaj", true);
    ReportStyle header;
    // A block header row has noveauto 1, so it gets the gradient; the two highlight levels give
    // bold black and bold red.
    header.when = {flagIs("noveauto", "1")};
    header.gradientFrom = ReportColor::rgbColor(240, 240, 240);
    header.gradientTo = ReportColor::rgbColor(255, 255, 255);
    ReportStyle bold;
    bold.when = {flagIs("zvyraznit", "1")};
    bold.bold = true;
    bold.textColor = ReportColor::rgbColor(0, 0, 0);
    ReportStyle strong;
    strong.when = {flagIs("zvyraznit", "2")};
    strong.bold = true;
    strong.textColor = ReportColor::rgbColor(255, 0, 0);
    line.font.family = QStringLiteral("Arial");
    // A caption with its value and unit: cut short, the number would be lost.
    line.overflow = ReportItem::Overflow::Wrap;
    line.styles = {header, bold, strong};
    // The flags ride along unseen, for templates that read them.
    data.items << line << fieldItem(1, 20, "zvyraznit", false) << fieldItem(22, 20, "noveauto", false);

    // Two text areas in a 6 mm band, one from 1 mm and 94 mm wide, the other from 122 mm to 195
    // mm.
    const ReportBand footer =
        CreatedAndPageFooter(6, kReportWidth, QRectF(1, 1, 94, 4), QRectF(122, 1, 73, 4));
    // Bands go in order: title, then one data band per record, then the footer.
    d.bands << title << data << footer;
    return d;
}

// `rows` is captured by reference, so the vector must outlive every use of the returned data;
// `index` runs from 0 to rowCount - 1.
ReportData StatReportData(const std::vector<StatRow>& rows)
{
    ReportData data;
    data.rowCount = int(rows.size());
    data.value = [&rows](int index, const QString& field) -> QVariant {
        const StatRow& row = rows.at(size_t(index));
        // The row is classified again on every field request; the answer depends only on the row.
        const ExportRowKind kind = ClassifyRow(row);
        if (field == QLatin1String("udaj")) {
            if (kind == ExportRowKind::Blank)
                return QStringLiteral(" ");
            if (kind == ExportRowKind::BlockHeader)
                return row.label + QStringLiteral(":  ");
            // For example, label "Distance", value "1200" and unit "km" give "Distance: 1200 km";
            // an empty unit leaves a trailing space.
            return row.label + QStringLiteral(": ") + row.value + QLatin1Char(' ') + row.unit;
        }
        // Blank rows answer only "udaj"; each flag is an empty QVariant for them.
        if (kind == ExportRowKind::Blank)
            return {};
        if (field == QLatin1String("noveauto"))
            return kind == ExportRowKind::BlockHeader ? 1 : 0;
        if (field == QLatin1String("zvyraznit"))
            return RowHighlight(kind);
        return {};
    };
    return data;
}

// Like StatReportData, the lambda holds `lines` by reference, so the list must outlive the
// returned data.
ReportData BriefReportData(const QStringList& lines)
{
    ReportData data;
    data.rowCount = int(lines.size());
    data.value = [&lines](int index, const QString& field) -> QVariant {
        const QString& line = lines.at(index);
        if (field == QLatin1String("udaj"))
            return IsBriefBlankLine(line) ? QStringLiteral(" ") : line;
        if (field == QLatin1String("zvyraznit"))
            return BriefLineHighlight(line);
        return {};
    };
    return data;
}

StatReportTexts StatListReportTexts(const StatExportContent& content)
{
    // A vehicle list is headed by that vehicle's block title; every other list gets the
    // all-vehicles heading.
    return {content.list == StatList::Vehicle ? BlockTitle(content.vehicle)
                                              : Dlg("dlgStatOverallStatisticsAllVehicles"),
            filterOf(content)};
}

StatReportTexts BriefReportTexts(const StatExportContent& content)
{
    return {Dlg("dlgStatBriefReport") + QStringLiteral(" - ") + content.vehicle, filterOf(content)};
}

ReportVariables StatReportVariables(const StatReportTexts& texts)
{
    ReportVariableTable table;
    table.set(QStringLiteral("nadpis"), texts.heading);
    table.set(QStringLiteral("filtr"), texts.filter);
    // The footer's own variables go into the same table, so one callback answers every variable
    // the definition uses.
    table.setPageFooterTexts();
    return table.callback();
}

ReportDocument LayoutStatReport(const ReportDefinition& definition, const StatExportContent& content,
                                bool brief, const LongOperation::Part& progress)
{
    // `brief` switches the heading and the data together, so the brief report's lines never appear
    // under a list's heading.
    const StatReportTexts texts = brief ? BriefReportTexts(content) : StatListReportTexts(content);
    const ReportData data = brief ? BriefReportData(content.brief) : StatReportData(content.rows);
    // The lambda ignores the total that LayoutReport passes and relies on PercentRows, which is
    // sized to the record count. With 250 records: row 0 reports 0 (the last report starts at -1),
    // rows 1 and 2 are skipped, and row 3 reports 1 (300 / 250). The lambda is mutable because
    // row() updates the last hundredth reported.
    return LayoutReport(
        definition, data, StatReportVariables(texts),
        [rows = PercentRows(data.rowCount, progress)](qint64 done, qint64) mutable { rows.row(done); });
}

} // namespace Statistics
