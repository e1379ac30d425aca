#include "refuelling/RefuellingReport.h"

#include <QLocale>

#include "core/DateFormat.h"
#include "core/DisplayUnits.h"
#include "core/Settings.h"
#include "core/TextAid.h"

namespace Refuelling
{

namespace
{

constexpr double kReportWidth = 279.4 - 2 * 10;

// A column of the report: where its caption, values and total stand.
struct RefuellingReportColumn {
    const char* caption; // variable
    const char* field;
    double x;
    double width;
    Qt::Alignment align;
    ReportFormat format;
};

const ReportFormat kPlainValue{};
const ReportFormat kTwoDecimalsValue{ReportFormat::Kind::Number, 2, false};

// Left to right as the template shows them.
enum ReportColumnIndex { ColCena = 2, ColCerpano = 3, ColSpotreba = 5, ColUjeto = 6 };
const RefuellingReportColumn kReportColumns[] = {
    {"sloupecDatum", "datum", 1, 22, Qt::AlignLeft, kPlainValue},
    {"sloupecTachometr", "tachometr", 24, 22, Qt::AlignRight, kPlainValue},
    // Wide enough for the total of 99,999,999.99 in bold.
    {"sloupecCena", "cena", 47, 28, Qt::AlignRight, kTwoDecimalsValue},
    // Two decimals on every line, as under the column's sum: 40 l reads 40.00 beside 44.38.
    {"sloupecCerpano", "cerpano", 76, 22, Qt::AlignRight, kTwoDecimalsValue},
    {"sloupecCena/l", "cena/l", 99, 21, Qt::AlignRight, kPlainValue},
    {"sloupecSpotreba", "spotreba", 122, 27, Qt::AlignRight, kTwoDecimalsValue},
    {"sloupecUjeto", "ujeto", 151, 21, Qt::AlignRight, kPlainValue},
    {"sloupecRidic", "ridic", 175, 38, Qt::AlignLeft, kPlainValue},
    {"sloupecPoznamka", "poznamka", 215, 44, Qt::AlignLeft, kPlainValue},
};

ReportItem reportRule(double y)
{
    return ReportItem::horizontalLine(0, y, kReportWidth);
}

QString fieldRef(const char* field)
{
    return QStringLiteral("[%1.\"%2\"]").arg(kRefuellingDataSet, QString::fromLatin1(field));
}

ReportItem reportTotal(const RefuellingReportColumn& c, ReportAggregate::Function function,
                       ReportFormat format)
{
    ReportItem item = ReportItem::textItem(c.x, 1, c.width, 5.5, QString());
    item.font.bold = true;
    item.align = Qt::AlignRight;
    item.format = format;
    item.aggregate = ReportAggregate{function, QString::fromLatin1(c.field), {}, 1, {}};
    return item;
}

// Under the consumption column: the average of the consumptions by its one rule
// (AverageOfConsumptions), which the program computes; the report's own average of the column
// would be a mean of rounded, converted values.
ReportItem averageOfConsumptions()
{
    const RefuellingReportColumn& c = kReportColumns[ColSpotreba];
    ReportItem item = ReportItem::textItem(c.x, 1, c.width, 5.5, QStringLiteral("[prumerSpotreb]"));
    item.font.bold = true;
    item.align = Qt::AlignRight;
    return item;
}

} // namespace

ReportDefinition RefuellingReportDefinition()
{
    ReportDefinition d;
    d.dataSet = kRefuellingDataSet;
    d.pageSize = QPageSize::Letter;
    d.orientation = QPageLayout::Landscape;

    ReportBand title{ReportBand::Kind::Title, 19, {}, false, {}};
    ReportItem heading = ReportItem::textItem(1, 0, kReportWidth - 1, 7, QStringLiteral("[nadpis]"));
    heading.font.size = 12;
    heading.font.bold = true;
    title.items << heading << ReportItem::textItem(1, 7.5, kReportWidth - 1, 5, QStringLiteral("[filtr]"))
                << ReportItem::textItem(1, 12.5, kReportWidth - 1, 5, QStringLiteral("[filtr2]"));
    // The filter lines name every condition: none may be cut off.
    title.items[1].overflow = title.items[2].overflow = ReportItem::Overflow::Wrap;

    ReportBand header{ReportBand::Kind::ColumnHeader, 7, {}, false, {}};
    ReportBand data{ReportBand::Kind::Data, 5.5, {}, false, {}};

    // The whole line's background, first of these that holds.
    ReportItem background = ReportItem::textItem(0, 0, kReportWidth, 5.5, QString());
    using Op = ReportCondition::Op;
    background.styles = {
        ReportFillWhen({ReportWhen(Op::Equals, "barva", "50")}, ReportColor::rgbColor(0xFF, 0xF0, 0xF5)),
        ReportFillWhen({ReportWhen(Op::Equals, "barva", "18")}, ReportColor::rgbColor(0xFF, 0xE4, 0xE1)),
        ReportFillWhen({ReportWhen(Op::OddLine), ReportWhen(Op::Equals, "odliseneradky", "1")},
                       ReportColor::buttonFace()),
    };
    data.items << background;

    for (const RefuellingReportColumn& c : kReportColumns) {
        ReportItem caption = ReportItem::textItem(
            c.x, 0.5, c.width, 5.5, QLatin1Char('[') + QLatin1String(c.caption) + QLatin1Char(']'));
        caption.font.bold = true;
        caption.align = c.align;
        caption.overflow = ReportItem::Overflow::Wrap; // readable whole in every language
        header.items << caption;

        ReportItem value = ReportItem::textItem(c.x, 0.25, c.width, 5, fieldRef(c.field));
        value.align = c.align;
        value.format = c.format;
        // The driver and the note wrap and the row grows: a cut note loses what it says. The
        // numbers' columns are wide enough for their largest values.
        if (c.align == Qt::AlignLeft && QLatin1String(c.field) != QLatin1String("datum"))
            value.overflow = ReportItem::Overflow::Wrap;
        data.items << value;
    }
    header.items << reportRule(6.5);
    // Present for templates that colour by them, not printed.
    for (const char* field : {"barva", "odliseneradky"}) {
        ReportItem hidden = ReportItem::textItem(0, 0.25, 10, 5, fieldRef(field));
        hidden.visible = false;
        data.items << hidden;
    }

    // The sums and the average of the consumptions under their columns, and on a line of its own
    // under them the count and the vehicle's average consumption: beside the sums there is no room
    // for them in every language and unit.
    ReportBand summary{ReportBand::Kind::Summary, 13, {}, false, {}};
    ReportItem count = ReportItem::textItem(1, 7, kReportWidth - 2, 5.5, QStringLiteral("[polozek]"));
    count.font.bold = true;
    // Numbers, never cut.
    count.overflow = ReportItem::Overflow::Wrap;
    using Function = ReportAggregate::Function;
    summary.items << reportRule(0) << count
                  << reportTotal(kReportColumns[ColCena], Function::Sum, kTwoDecimalsValue)
                  << reportTotal(kReportColumns[ColCerpano], Function::Sum, kTwoDecimalsValue)
                  << averageOfConsumptions()
                  << reportTotal(kReportColumns[ColUjeto], Function::Sum,
                                 {ReportFormat::Kind::Number, 0, false});

    // The page number reaches the right edge (kReportWidth - 180), written as the decimal it is
    // so that the shipped template reads 79.4 rather than the difference's 79.39999999999998.
    const ReportBand footer =
        CreatedAndPageFooter(5, kReportWidth, QRectF(1, 0.5, 170, 4), QRectF(180, 0.5, 79.4, 4));

    d.bands << title << header << data << summary << footer;
    return d;
}

ReportData RefuellingReportData(const std::vector<TTankovani>& rows)
{
    const int priceDecimals = Settings::DesMistaCenaL.read();
    const int oddLines = Settings::BarevneRadky.read() ? 1 : 0;
    return {int(rows.size()), [&rows, priceDecimals, oddLines](int index, const QString& field) -> QVariant {
                const TTankovani& row = rows.at(size_t(index));
                if (field == QLatin1String("datum"))
                    return DateFormat::FormatShortDate(row.Datum);
                if (field == QLatin1String("tachometr"))
                    return QLocale().toString(row.Tachometr);
                if (field == QLatin1String("cena"))
                    return row.Cena;
                if (field == QLatin1String("cerpano"))
                    return ShownVolume(row.CerpanoL);
                if (field == QLatin1String("cena/l"))
                    return FormatPricePerVolume(row.CenaZaL, priceDecimals);
                if (field == QLatin1String("spotreba")) // no value: an empty cell, left out of the average
                    return row.PrumernaSpotrebaNo ? QVariant(*row.PrumernaSpotrebaNo) : QVariant();
                if (field == QLatin1String("ujeto"))
                    return ShownDistance(row.VzdalenostNo);
                if (field == QLatin1String("poznamka"))
                    return row.Poznamka;
                if (field == QLatin1String("ridic"))
                    return row.Ridic;
                if (field == QLatin1String("barva"))
                    return int(row.Ikona);
                if (field == QLatin1String("odliseneradky"))
                    return oddLines;
                return QVariant();
            }};
}

RefuellingReportTexts RefuellingReportHeading(const ListExportContext& context)
{
    RefuellingReportTexts texts{ListHeading(context), {}, {}};
    if (context.mode == MainListMode::Filtered) {
        texts.filter = FilterPeriodText(context.filter);
        texts.filter2 = FilterConditionsText(context.filter, true);
    } else {
        texts.filter = ListYearText(context) + QStringLiteral(" / ") + ListMonthText(context);
        texts.filter2 = ListCheckText(context);
    }
    return texts;
}

ReportVariables RefuellingReportVariables(const RefuellingReportTexts& texts,
                                          const std::vector<TTankovani>& rows, double quickConsumption)
{
    const QString volume = Settings::Objem.read();
    ReportVariableTable table;
    table.setTitleTexts(texts.heading, texts.filter, texts.filter2);
    table.set(QStringLiteral("sloupecDatum"), Preloz("Other", "ColDate"));
    table.set(QStringLiteral("sloupecTachometr"), Preloz("Other", "ColOdometer"));
    table.set(QStringLiteral("sloupecCena"), Preloz("Other", "ColPrice"));
    table.set(QStringLiteral("sloupecCena/l"), Preloz("Other", "ColPrice") + QLatin1Char('/') + volume);
    table.set(QStringLiteral("sloupecCerpano"), CaptionWithUnit(Preloz("Other", "ColVolumeShort"), volume));
    table.set(QStringLiteral("sloupecUjeto"),
              CaptionWithUnit(Preloz("Other", "ColDistanceShort"), Settings::Delka.read()));
    table.set(QStringLiteral("sloupecSpotreba"), Preloz("Other", "ColAverage"));
    table.set(QStringLiteral("sloupecPoznamka"), Preloz("Other", "ColNote"));
    table.set(QStringLiteral("sloupecRidic"), Preloz("Other", "ColDriver"));
    // The vehicle's average consumption stands named beside the count: the figure under the
    // consumption column is another one.
    table.set(QStringLiteral("polozek"), CountText(qsizetype(rows.size()), QStringLiteral("1_Item")) +
                                             QStringLiteral(" / ") + Preloz("Other", "AverageCons") +
                                             QStringLiteral(": ") + FormatConsumption(quickConsumption) +
                                             QLatin1Char(' ') + ConsumptionUnitLabel());
    AverageOfConsumptions average;
    for (const TTankovani& row : rows)
        average.add(row);
    const std::optional<double> averageOfConsumptions = average.litresPer100km();
    table.set(QStringLiteral("prumerSpotreb"),
              averageOfConsumptions ? FormatNumber(ConvertConsumption(*averageOfConsumptions), 2)
                                    : QString());
    table.setPageFooterTexts();
    return table.callback();
}

} // namespace Refuelling
