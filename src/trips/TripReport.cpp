/*
 * Builds the trip book's built-in report and feeds it. TripReportDefinition lays out the bands
 * with fixed millimetre positions. TripReportData answers field requests per row index, treating
 * trip rows and year/month rows differently. TripReportHeading and TripReportVariables fill the
 * bracketed variables that the title and column header print. LayoutTripReport joins these for one
 * page, reading the row-shading setting each time it runs. TripPdfName names the exported file.
 */
#include "trips/TripReport.h"

#include <utility>

#include <QLocale>

#include "core/Clock.h"
#include "core/DateFormat.h"
#include "core/MonthCaption.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "trips/TripBookModels.h"

namespace Trips
{

namespace
{

// Letter landscape is 279.4 mm wide; minus 10 mm each side this leaves 259.4 mm, the width of the
// lines and the background.
constexpr double kTripReportWidth = 279.4 - 2 * 10;
constexpr double kTripReportFontSize = 9.75;   // 13 px
constexpr double kTripReportFooterSize = 6.75; // 9 px

const ReportColor kTripReportGrey = ReportColor::rgbColor(0x80, 0x80, 0x80);
const ReportColor kTripReportBlack = ReportColor::rgbColor(0, 0, 0);

QString tripReportOther(const char* key)
{
    return Preloz(QStringLiteral("Other"), QString::fromLatin1(key));
}

QString tripReportDialogs(const char* key)
{
    return Preloz(QStringLiteral("Dialogs"), QString::fromLatin1(key));
}

// Every text item is 5 mm tall and starts 0.5 mm down in its 6 mm band.
ReportItem tripReportText(double x, double y, double width, const QString& text, bool bold = false)
{
    ReportItem item = ReportItem::textItem(x, y, width, 5, text);
    item.font.size = kTripReportFontSize;
    item.font.bold = bold;
    return item;
}

// A data column of the built-in report: its caption variable and its field. The columns share
// the page so that a departure or arrival ("12/31/2026 10:58 PM") and a distance of six digits
// print whole; the texts (places, purpose, driver, note) wrap in their columns and the row grows,
// since an accountant needs the whole place and purpose, not a cut one. The captions wrap too.
struct TripReportColumn {
    double x;
    double width;
    const char* caption;
    const char* field;
    bool wraps;
};

// The columns follow each other without gaps: each x is the previous x plus its width (1 + 36 =
// 37, 37 + 36 = 73 and so on to 208 + 51 = 259). Widening one means shifting all the later ones
// within the 259.4 mm width.
constexpr TripReportColumn kTripReportColumns[] = {
    {1, 36, "slOdjezd", "odjezd", false},      {37, 36, "slPrijezd", "prijezd", false},
    {73, 30, "slOdkud", "odkud", true},        {103, 30, "slKam", "kam", true},
    {133, 17, "slUjeto", "vzdalenost", false}, {150, 28, "slUcel", "ucel", true},
    {178, 30, "slRidic", "ridic", true},       {208, 51, "slPoznamka", "poznamka", true},
};

// The fields of a trip row that are texts, by name.
QString tripReportTextField(const TJizda& row, const QString& field)
{
    // Also maps fields that no built-in column prints ("pres", "vozidlo", "kontakt", "typ"), so
    // templates can use them.
    static const QHash<QString, int> columns{
        {QStringLiteral("odkud"), ColFrom},      {QStringLiteral("kam"), ColTo},
        {QStringLiteral("pres"), ColOver},       {QStringLiteral("ridic"), ColDriver},
        {QStringLiteral("vozidlo"), ColVehicle}, {QStringLiteral("kontakt"), ColCustomer},
        {QStringLiteral("ucel"), ColPurpose},    {QStringLiteral("typ"), ColTripCtg},
        {QStringLiteral("poznamka"), ColNote},
    };
    const auto column = columns.constFind(field);
    // An unknown name gives an empty text, not an empty variant.
    return column == columns.constEnd() ? QString() : CellText(row, *column);
}

bool isTripReportText(const QString& field)
{
    // Also lists "odjezd" and the two odometers. Trip rows answer these before the check, so for
    // them the list only matters on year and month rows, which get an empty text.
    static const QStringList texts{
        QStringLiteral("odjezd"), QStringLiteral("tachostart"), QStringLiteral("tachocil"),
        QStringLiteral("odkud"),  QStringLiteral("kam"),        QStringLiteral("pres"),
        QStringLiteral("ridic"),  QStringLiteral("vozidlo"),    QStringLiteral("kontakt"),
        QStringLiteral("ucel"),   QStringLiteral("typ"),        QStringLiteral("poznamka")};
    return texts.contains(field);
}

// "3 items": the count and its plural word.
QString tripReportCount(int count)
{
    // The word's key comes from CountWordKey for the count, based on "1_Item".
    return QString::number(count) + QLatin1Char(' ') +
           Preloz(QStringLiteral("Other"), CountWordKey(count, QStringLiteral("1_Item")));
}

} // namespace

ReportDefinition TripReportDefinition()
{
    ReportDefinition d;
    d.dataSet = kTripDataSet;
    d.pageSize = QPageSize::Letter;
    d.orientation = QPageLayout::Landscape;
    // Gives, for example, [dsJizdy."odjezd"]. It reads d.dataSet when called, so the data set has
    // to be set before the first call.
    const auto field = [&d](const char* name) {
        return QStringLiteral("[%1.\"%2\"]").arg(d.dataSet, QString::fromLatin1(name));
    };

    // Three lines at 0, 7 and 13 mm in a 20 mm band. The filter items must stay second and third
    // for the indexes below.
    ReportBand title{ReportBand::Kind::Title, 20, {}, false, {}};
    title.items << tripReportText(1, 0, 253, QStringLiteral("[nadpis]"), true)
                << tripReportText(1, 7, 253, QStringLiteral("[filtr]"))
                << tripReportText(1, 13, 253, QStringLiteral("[filtr2]"));
    // The filter lines name every condition: none may be cut off.
    title.items[1].overflow = title.items[2].overflow = ReportItem::Overflow::Wrap;

    ReportBand header{ReportBand::Kind::ColumnHeader, 6, {}, false, {}};
    for (const TripReportColumn& column : kTripReportColumns) {
        // The caption is a variable such as [slOdjezd], filled by TripReportVariables.
        header.items << tripReportText(column.x, 0.5, column.width,
                                       QLatin1Char('[') + QLatin1String(column.caption) + QLatin1Char(']'),
                                       true);
        header.items.last().overflow = ReportItem::Overflow::Wrap;
    }
    // Drawn at 6 mm, the bottom of the header band.
    header.items << ReportItem::horizontalLine(0, 6, kTripReportWidth);

    using Op = ReportCondition::Op;
    ReportBand data{ReportBand::Kind::Data, 6, {}, false, {}};
    // The whole line's background, the first of these that holds. "barva" is never set, so its
    // two highlights serve templates only.
    ReportItem background = ReportItem::textItem(0, 0, kTripReportWidth, 6, QString());
    background.styles = {
        ReportFillWhen({ReportWhen(Op::Equals, "barva", "50")}, ReportColor::rgbColor(0xFF, 0xF0, 0xF5)),
        ReportFillWhen({ReportWhen(Op::Equals, "barva", "18")}, ReportColor::rgbColor(0xFF, 0xE4, 0xE1)),
        ReportFillWhen({ReportWhen(Op::OddLine), ReportWhen(Op::Equals, "odliseneradky", "1")},
                       ReportColor::buttonFace()),
    };
    // Added as the band's first item, ahead of the column texts.
    data.items << background;
    for (const TripReportColumn& column : kTripReportColumns) {
        ReportItem item = tripReportText(column.x, 0.5, column.width, field(column.field));
        if (column.wraps)
            item.overflow = ReportItem::Overflow::Wrap;
        // Only the distance column gets a format of its own.
        if (QLatin1String(column.field) == QLatin1String("vzdalenost"))
            item.format = {ReportFormat::Kind::General, 0, true};
        data.items << item;
    }
    // Year and month take the departure column's place, which is empty on their rows. A year row
    // sets only "rok" and a month row only "mesic", so one of the two prints.
    ReportItem year = tripReportText(1, 0.5, 31, field("rok"), true);
    year.font.color = kTripReportBlack;
    ReportItem month = tripReportText(1, 0.5, 31, field("mesic"), true);
    month.font.color = kTripReportGrey;
    // At the same spot; "barva" gets no value from TripReportData, so it prints nothing.
    ReportItem colour = tripReportText(1, 0.5, 21, field("barva"));
    // Present for templates that use it, not printed.
    ReportItem shading = tripReportText(237, 0.5, 21, field("odliseneradky"));
    shading.visible = false;
    data.items << year << month << colour << shading;

    ReportBand summary{ReportBand::Kind::Summary, 6, {}, false, {}};
    const ReportFormat whole{ReportFormat::Kind::Number, 0, false};
    // Sits right of the "[polozek]" caption (x 1, width 24).
    ReportItem count = tripReportText(25, 0.5, 25, QString(), true);
    count.format = whole;
    // Trips only: the year and month rows, whose departure is empty, are no items.
    count.aggregate =
        ReportAggregate{ReportAggregate::Function::Count, {}, {ReportWhen(Op::NotEquals, "odjezd")}, 1, {}};
    // At x 133, under the distance column. Year and month rows give a distance of 0, so the sum is
    // over the trips alone.
    ReportItem distance = tripReportText(133, 0.5, 25, QString(), true);
    distance.format = whole;
    distance.aggregate =
        ReportAggregate{ReportAggregate::Function::Sum, QStringLiteral("vzdalenost"), {}, 1, {}};
    summary.items << ReportItem::horizontalLine(0, 0, kTripReportWidth)
                  << tripReportText(1, 0.5, 24, QStringLiteral("[polozek]"), true) << count << distance;

    // Two areas of the footer line, with the footer items shrunk to 6.75 pt.
    ReportBand footer =
        CreatedAndPageFooter(6, kTripReportWidth, QRectF(1, 1, 134, 4), QRectF(141, 1, 117, 4));
    for (ReportItem& item : footer.items)
        item.font.size = kTripReportFooterSize;

    d.bands << title << header << data << summary << footer;
    return d;
}

ReportData TripReportData(const QList<TJizda>& rows, bool shadeRows)
{
    // Worked out once for the whole run: the locale's formats are read for every value otherwise.
    const QLocale locale;
    const QString timeFormat = DateFormat::ShortTimeFormat();
    const auto moment = [locale, timeFormat](const QDateTime& at) {
        return DateFormat::FormatShortDate(at.date()) + QLatin1Char(' ') +
               locale.toString(at.time(), timeFormat);
    };
    // The callback holds the rows by reference, so the list must outlive the returned data.
    return {int(rows.size()),
            [&rows, shadeRows, locale, moment](int index, const QString& field) -> QVariant {
                const TJizda& row = rows.at(index);
                if (row.isTrip()) {
                    if (field == QLatin1String("odjezd"))
                        return moment(row.Odjezd);
                    if (field == QLatin1String("prijezd"))
                        return moment(row.Prijezd);
                    // With group separators, for example 123456 gives "123,456" in an English
                    // locale.
                    if (field == QLatin1String("tachostart"))
                        return locale.toString(row.TachoStart);
                    if (field == QLatin1String("tachocil"))
                        return locale.toString(row.TachoCil);
                    if (field == QLatin1String("vzdalenost"))
                        return row.distance();
                    // Gives the "1" that the background's odd-line style tests.
                    if (field == QLatin1String("odliseneradky"))
                        return shadeRows ? 1 : 0;
                    if (isTripReportText(field))
                        return tripReportTextField(row, field);
                    return QVariant();
                }
                // A row that is not a trip is a year or a month row.
                const bool yearRow = row.kind == TJizda::Kind::Year;
                if (field == QLatin1String("prijezd"))
                    return tripReportCount(row.Polozek);
                if (field == QLatin1String("vzdalenost"))
                    return 0;
                if (field == QLatin1String("rok"))
                    return yearRow ? QVariant(row.Rok) : QVariant();
                if (field == QLatin1String("mesic"))
                    return yearRow ? QVariant() : QVariant(MonthCaption(row.Mesic));
                // An empty departure here is what keeps these rows out of the summary's count.
                if (isTripReportText(field))
                    return QString();
                return QVariant();
            }};
}

TripReportTexts TripReportHeading(const BookExportPage& page)
{
    TripReportTexts texts;
    texts.heading = tripReportDialogs("TripsFor") + QLatin1Char(' ') + page.vehicle;
    // eitherFiltered only marks the heading; the filter lines come from pageFiltered, so an
    // unfiltered page on top gets no filter lines.
    if (page.eitherFiltered)
        texts.heading += QStringLiteral(" / ") + tripReportOther("FilteredList");
    if (page.pageFiltered) {
        texts.filter = page.filter.period;
        texts.filter2 = page.filter.criteria;
    }
    return texts;
}

ReportVariables TripReportVariables(const TripReportTexts& texts)
{
    ReportVariableTable table;
    table.setTitleTexts(texts.heading, texts.filter, texts.filter2);
    const struct {
        const char* variable;
        const char* key;
    } captions[] = {{"slOdjezd", "ColDepDate"}, {"slPrijezd", "ColArrDate"}, {"slOdkud", "ColFrom"},
                    {"slKam", "ColTo"},         {"slPres", "ColOver"},       {"slStart", "ColOdoStart"},
                    {"slCil", "ColOdoEnd"},     {"slPoznamka", "ColNote"},   {"slRidic", "ColDriver"},
                    {"slTyp", "ColTripCtg"},    {"slVozidlo", "ColVehicle"}, {"slKontakt", "ColCustomer"},
                    {"slUcel", "ColPurpose"}};
    for (const auto& caption : captions)
        table.set(QString::fromLatin1(caption.variable), tripReportOther(caption.key));
    // The distance caption carries the length unit from the settings.
    table.set(QStringLiteral("slUjeto"),
              CaptionWithUnit(tripReportOther("ColDistanceShort"), Settings::Delka.read()));
    table.set(QStringLiteral("polozek"), PrvniVelke(tripReportOther("5_More_Items")) + QLatin1Char(':'));
    table.setPageFooterTexts();
    return table.callback();
}

ReportTemplateSlot& TripTemplateSlot()
{
    // Built once on first use, together with its definition, and kept for the rest of the run.
    static ReportTemplateSlot slot(TripReportDefinition(), {QStringLiteral("jizdy*.vrep")},
                                   {QStringLiteral("trips*.vrep")});
    return slot;
}

ReportDocument LayoutTripReport(const ReportDefinition& definition, const BookExportPage& page,
                                const LongOperation::RowProgress& progress)
{
    // Reads the BarevneRadky setting on each call, so a changed setting applies to the next
    // layout.
    return LayoutReport(definition, TripReportData(page.rows, Settings::BarevneRadky.read()),
                        TripReportVariables(TripReportHeading(page)), progress);
}

ExportName TripPdfName(const BookExportPage& page)
{
    ExportName name;
    name.title = tripReportDialogs("TripsFor");
    name.vehicle = page.vehicle;
    name.bracketsAsParentheses = true;
    // The stamp is taken at each call, so each call gives a new name.
    name.stamp = Now();
    name.extension = QStringLiteral("pdf");
    return name;
}

} // namespace Trips
