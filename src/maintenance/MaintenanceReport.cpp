/*
 * Builds the built-in layout of the maintenance or repairs list and feeds it the snapshot's rows
 * and texts; LayoutMaintenanceReport joins the definition, the data callback and the variable
 * table through LayoutReport. Items refer to data fields as [dataSet."name"], which
 * MaintenanceReportData resolves by lower-cased name. They refer to variables as [name], filled by
 * MaintenanceReportVariables. The odliseneradky field connects the snapshot's shadeRows flag to
 * the style conditions that pick either shaded odd lines or underlined odd lines. Each kind's
 * template slot is a function-local static, made with its definition on the first call for that
 * kind.
 */
#include "maintenance/MaintenanceReport.h"

#include "core/TextAid.h"

namespace Maintenance
{

namespace
{

// Letter landscape is 279.4 mm wide; minus two 10 mm margins this gives 259.4 mm of usable width.
constexpr double kReportWidth = 279.4 - 2 * 10;

const ReportFormat kPriceFormat{ReportFormat::Kind::Number, 2, true};

bool isRepairs(PrintKind kind)
{
    return kind == PrintKind::Repairs;
}

// Texts start 0.5 mm into the band and are 5 mm high, which fits the 6 mm header, data and summary
// bands.
ReportItem reportText(double x, double width, const QString& text, bool bold = false)
{
    ReportItem item = ReportItem::textItem(x, 0.5, width, 5, text);
    item.font.bold = bold;
    return item;
}

// Odd report lines while the rows are shaded: the button face behind the whole line.
ReportItem shadedBackground()
{
    using Op = ReportCondition::Op;
    ReportItem background = ReportItem::textItem(0, 0, kReportWidth, 6, QString());
    ReportStyle shade;
    // The condition compares against the string "1"; the data callback returns odliseneradky as 1
    // or 0 from snapshot.shadeRows.
    shade.when = {ReportWhen(Op::OddLine), ReportWhen(Op::Equals, "odliseneradky", "1")};
    shade.fill = ReportColor::buttonFace();
    background.styles = {shade};
    return background;
}

// Odd report lines while the rows are not shaded: a thin line under the value.
void underlineUnshaded(ReportItem& item, const ReportColor& color)
{
    using Op = ReportCondition::Op;
    ReportStyle line;
    line.when = {ReportWhen(Op::OddLine), ReportWhen(Op::Equals, "odliseneradky", "0")};
    line.bottomBorder = ReportBorder{color, 0.2};
    item.styles = {line};
}

} // namespace

ReportDefinition MaintenanceReportDefinition(PrintKind kind)
{
    const bool repairs = isRepairs(kind);
    ReportDefinition d;
    d.dataSet = repairs ? QStringLiteral("dsOpravy") : QStringLiteral("dsUdrzba");
    d.pageSize = QPageSize::Letter;
    d.orientation = QPageLayout::Landscape;
    // For example, in the maintenance report field("datum") gives [dsUdrzba."datum"].
    const auto field = [&d](const char* name) {
        return QStringLiteral("[%1.\"%2\"]").arg(d.dataSet, QString::fromLatin1(name));
    };

    ReportBand title{ReportBand::Kind::Title, 7, {}, false, {}};
    title.items << reportText(1, 253, QStringLiteral("[nadpis]"), true);

    ReportBand header{ReportBand::Kind::ColumnHeader, 6, {}, false, {}};
    ReportBand data{ReportBand::Kind::Data, 6, {}, false, {}};
    // Added first, at x 0 across the full report width, ahead of the row's values.
    data.items << shadedBackground();
    if (repairs) {
        // Repairs columns: date from 1 to 28 mm, description from 29 to 224, and the price
        // right-aligned from 227 to 258.
        ReportItem priceCaption = reportText(227, 31, QStringLiteral("[slCena]"), true);
        priceCaption.align = Qt::AlignRight;
        header.items << reportText(1, 27, QStringLiteral("[slDatum]"), true)
                     << reportText(29, 195, QStringLiteral("[slPopis]"), true) << priceCaption;
        ReportItem price = reportText(227, 31, field("cena"));
        price.align = Qt::AlignRight;
        price.format = kPriceFormat;
        data.items << reportText(1, 27, field("datum")) << reportText(29, 195, field("popis")) << price;
    } else {
        // Maintenance columns: date from 1 to 28 mm, odometer from 28 to 55, description from 55
        // to 250, and OK from 252 to 259.
        header.items << reportText(1, 27, QStringLiteral("[slDatum]"), true)
                     << reportText(28, 27, QStringLiteral("[slTachometr]"), true)
                     << reportText(55, 195, QStringLiteral("[slPopis]"), true)
                     << reportText(252, 7, QStringLiteral("[slOK]"), true);
        ReportItem date = reportText(1, 27, field("datum"));
        ReportItem odometer = reportText(28, 27, field("tachometr"));
        ReportItem description = reportText(55, 195, field("popis"));
        // The date's underline is a lighter grey (E4) than the underlines of the odometer and
        // description (CC).
        underlineUnshaded(date, ReportColor::rgbColor(0xE4, 0xE4, 0xE4));
        underlineUnshaded(odometer, ReportColor::rgbColor(0xCC, 0xCC, 0xCC));
        underlineUnshaded(description, ReportColor::rgbColor(0xCC, 0xCC, 0xCC));
        // An empty box, ticked by hand on paper.
        ReportItem box;
        box.kind = ReportItem::Kind::Frame;
        // At 253 mm and 6 mm square, the box sits under the 7 mm wide OK caption that starts at
        // 252 mm.
        box.x = 253;
        box.width = 6;
        box.height = 6;
        data.items << date << odometer << description << box;
    }
    // Placed at y 6, the bottom edge of the 6 mm header band, under the captions in both kinds.
    header.items << ReportItem::horizontalLine(0, 6, kReportWidth);
    // Present for templates that use them, not printed.
    for (const char* name : {"odliseneradky", "barva"}) {
        ReportItem hidden = reportText(0, 10, field(name));
        hidden.visible = false;
        data.items << hidden;
    }

    ReportBand summary{ReportBand::Kind::Summary, 6, {}, false, {}};
    // The count stands at 30 mm, just after the "[polozek]" label, which spans 1 to 30 mm.
    ReportItem count = reportText(30, 26, QString(), true);
    count.format = {ReportFormat::Kind::Number, 0, false};
    count.aggregate = ReportAggregate{ReportAggregate::Function::Count, {}, {}, 1, {}};
    summary.items << ReportItem::horizontalLine(0, 0, kReportWidth)
                  << reportText(1, 29, QStringLiteral("[polozek]"), true) << count;
    if (repairs) {
        ReportItem sum = reportText(227, 31, QString(), true);
        sum.align = Qt::AlignRight;
        sum.format = {ReportFormat::Kind::Number, 2, false};
        // The repairs total sums the cena field and uses the price column's position and right
        // alignment.
        sum.aggregate = ReportAggregate{ReportAggregate::Function::Sum, QStringLiteral("cena"), {}, 1, {}};
        summary.items << sum;
    }

    const ReportBand footer =
        CreatedAndPageFooter(6, kReportWidth, QRectF(0, 1, 134, 5), QRectF(141, 1, 117, 5));

    d.bands << title << header << data << summary << footer;
    return d;
}

ReportData MaintenanceReportData(const PrintSnapshot& snapshot)
{
    // The row count comes from the snapshot, and the callback reads its rows by reference.
    // Matching on the lower-cased name means "Cena" and "cena" both give row.cena.
    return {int(snapshot.rows.size()), [&snapshot](int index, const QString& field) -> QVariant {
                const PrintRow& row = snapshot.rows.at(index);
                const QString name = field.toLower();
                if (name == QLatin1String("datum"))
                    return row.datum;
                if (name == QLatin1String("popis"))
                    return row.popis;
                if (name == QLatin1String("odliseneradky"))
                    return snapshot.shadeRows ? 1 : 0;
                if (name == QLatin1String("barva"))
                    return QString();
                // The shared fields are checked first, so only cena or tachometr depends on the
                // kind. Any other name, or the other kind's field, gives a null QVariant.
                if (isRepairs(snapshot.kind))
                    return name == QLatin1String("cena") ? QVariant(row.cena) : QVariant();
                return name == QLatin1String("tachometr") ? QVariant(row.tachometr) : QVariant();
            }};
}

QString MaintenanceReportHeading(const PrintSnapshot& snapshot)
{
    // A repairs heading never gets the filter note, even when searchShown is set.
    if (isRepairs(snapshot.kind))
        return Preloz("Dialogs", "dlgMntRepairs") + QLatin1Char(' ') + snapshot.vehicle;
    QString heading = Preloz("Dialogs", "dlgMntMaintIntervals") + QLatin1Char(' ') + snapshot.vehicle;
    if (snapshot.searchShown)
        heading += QStringLiteral(" / ") + Preloz("Other", "FilteredList");
    return heading;
}

ReportVariables MaintenanceReportVariables(const PrintSnapshot& snapshot)
{
    ReportVariableTable table;
    const QString heading = MaintenanceReportHeading(snapshot);
    if (isRepairs(snapshot.kind)) {
        table.set(QStringLiteral("nadpis"), heading);
        table.set(QStringLiteral("slCena"), Preloz("Other", "ColPrice"));
    } else {
        // The filter lines are for templates; this list has none.
        table.setTitleTexts(heading, QString(), QString());
        table.set(QStringLiteral("slTachometr"), Preloz("Other", "Colodometer"));
        table.set(QStringLiteral("slOK"), QStringLiteral("OK"));
    }
    table.set(QStringLiteral("slDatum"), Preloz("Other", "ColDate"));
    table.set(QStringLiteral("slPopis"), Preloz("Other", "ColDescription"));
    // The translated text goes through PrvniVelke and gets a colon appended; it labels the summary
    // count.
    table.set(QStringLiteral("polozek"), PrvniVelke(Preloz("Other", "5_More_Items")) + QLatin1Char(':'));
    table.setPageFooterTexts();
    return table.callback();
}

ExportName MaintenancePdfName(const PrintSnapshot& snapshot, const QDateTime& now)
{
    ExportName name;
    // The same keys as the heading, but the title has no " / FilteredList" part even for a search
    // result.
    name.title = Preloz("Dialogs", isRepairs(snapshot.kind) ? "dlgMntRepairs" : "dlgMntMaintIntervals");
    name.vehicle = snapshot.vehicle;
    name.bracketsAsParentheses = true;
    name.stamp = now;
    name.extension = QStringLiteral("pdf");
    return name;
}

ReportTemplateSlot& MaintenanceTemplateSlot(PrintKind kind)
{
    if (isRepairs(kind)) {
        // Built on the first request for repairs; later calls return this same object for the rest
        // of the run. Its two pattern lists are "opravy*.vrep" and "repairs*.vrep".
        static ReportTemplateSlot repairs(MaintenanceReportDefinition(kind), {QStringLiteral("opravy*.vrep")},
                                          {QStringLiteral("repairs*.vrep")});
        return repairs;
    }
    static ReportTemplateSlot maintenance(MaintenanceReportDefinition(kind), {QStringLiteral("udrzba*.vrep")},
                                          {QStringLiteral("maintenance*.vrep")});
    return maintenance;
}

ReportDocument LayoutMaintenanceReport(const ReportDefinition& definition, const PrintSnapshot& snapshot,
                                       const LongOperation::RowProgress& progress)
{
    // The data and the variables are built here from the snapshot, while the definition comes from
    // the caller, for example a template slot's.
    return LayoutReport(definition, MaintenanceReportData(snapshot), MaintenanceReportVariables(snapshot),
                        progress);
}

} // namespace Maintenance
