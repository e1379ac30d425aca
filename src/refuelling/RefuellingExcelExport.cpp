/*
 * Builds the main list's Excel workbooks in memory and reads the rows of the extended export from
 * the database; writing the file is left to the caller. ListWorkbook lays out a title block that
 * depends on the list's mode, a header row on row 5 or 6, one data row per list row below it, and
 * then the closing lines. ExtendedWorkbook takes the rows ReadExtendedRefuellings returns and does
 * the same with a fixed header on row 5 and ten columns. Both builders read the date format and
 * the price decimals setting once, before the row loop. Both call the optional progress callback
 * before each data row.
 */
#include "refuelling/RefuellingExcelExport.h"

#include <QColor>
#include <QSqlQuery>
#include <QStringList>

#include "core/DateFormat.h"
#include "core/DisplayUnits.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "output/TextExport.h"
#include "output/XlsxWriter.h"
#include "store/Database.h"

namespace Refuelling
{

namespace
{

// Sheet columns are numbered from 1, so XlOdometer is 1 and XlDriver is 9. The header loop and the
// loop over a marked row walk this range, and captions.at(column - 1) expects ListExportCaptions
// to list its captions in the same order.
enum ListColumn {
    XlOdometer = 1,
    XlDate,
    XlVolume,
    XlPricePerVolume,
    XlPrice,
    XlAverage,
    XlDistance,
    XlNote,
    XlDriver
};

// The title cells get this colour set explicitly. Every cell of a marked row gets kMarkedRed.
const QColor kTitleBlack(0, 0, 0);
const QColor kMarkedRed(255, 0, 0);

// "Year:" and "Month:" as the title block labels them.
QString titleLabel(const char* key)
{
    return PrvniVelke(Preloz("Other", key)) + QLatin1Char(':');
}

// The closing lines from row `first`: an empty row, "---", the creation line and the home page.
void writeClosing(XlsxSheet& sheet, int first, const QDateTime& createdOn)
{
    // mid(2) leaves out the first two of the lines ClosingLines returns. Both builders pass a
    // `first` two rows below their last data row.
    WriteClosingRows(sheet, first, ClosingLines(createdOn).mid(2));
}

// The price per unit's format: as many decimals as [lokalizace] DesMistaCenaL says, from 0 to 3;
// another value leaves the cells in the general format.
QString pricePerVolumeFormat()
{
    const int places = Settings::DesMistaCenaL.read();
    return places >= 0 && places <= 3 ? XlsxFormat::Decimals(places) : QString();
}

} // namespace

// Data rows start right below the header, so their row numbers shift by one when a check mode adds
// row 4.
std::unique_ptr<XlsxWorkbook> ListWorkbook(const ListExportContext& context,
                                           const std::vector<TTankovani>& rows, const QDateTime& createdOn,
                                           const ExcelProgress& progress)
{
    auto book = std::make_unique<XlsxWorkbook>();
    XlsxSheet& sheet = book->addSheet(context.vehicle);
    // Each flag compares the same mode value, so at most one of the three is true.
    const bool filtered = context.mode == MainListMode::Filtered;
    const bool tankCheck = context.mode == MainListMode::TankVolumeCheck;
    const bool suspicious = context.mode == MainListMode::SuspiciousCheck;

    // The title block.
    QString heading = ListHeading(context);
    if (filtered)
        heading += QStringLiteral(" / ") + Preloz("Other", "FilteredList");
    sheet.cell(1, 1).setText(heading).setBold().setFontColor(kTitleBlack);
    // A filtered list shows its period and its condition text on rows 2 and 3 in place of the year
    // and month.
    if (filtered) {
        sheet.cell(2, 1).setText(Preloz("Other", "Period") + QStringLiteral(": ")).setFontColor(kTitleBlack);
        sheet.cell(2, 2).setText(FilterPeriodRange(context.filter));
        sheet.cell(3, 1).setText(FilterConditionsText(context.filter, false)).setFontColor(kTitleBlack);
    } else {
        sheet.cell(2, 1).setText(titleLabel("Year")).setFontColor(kTitleBlack);
        sheet.cell(2, 2).setText(context.year).setHorizontalAlignment(XlsxStyle::Alignment::Left);
        sheet.cell(3, 1).setText(titleLabel("Month")).setFontColor(kTitleBlack);
        sheet.cell(3, 2).setText(context.month);
    }
    // Only the two check modes fill row 4 with the check's label and value. The tank check's value
    // is led by a space.
    const bool checked = tankCheck || suspicious;
    if (checked) {
        sheet.cell(4, 1).setText(ListCheckLabel(context) + QLatin1Char(':'));
        sheet.cell(4, 2)
            .setText((tankCheck ? QStringLiteral(" ") : QString()) + ListCheckValue(context))
            .setFontColor(kTitleBlack);
    }

    // The header row.
    const int header = checked ? 6 : 5;
    const QStringList captions = ListExportCaptions();
    for (int column = XlOdometer; column <= XlDriver; ++column) {
        sheet.setColumnWidth(column, 20);
        sheet.cell(header, column)
            .setText(captions.at(column - 1))
            .setHorizontalAlignment(XlsxStyle::Alignment::Left)
            .setBold()
            .setVerticalCentre()
            .setFill(QColor(255, 228, 196))
            .setBottomBorder();
    }
    sheet.setRowHeight(header, 30);

    // The rows. The percentage counts from row 5, so below a header on row 6 it passes 100.
    const QString exporting = Preloz("Dialogs", "ExportingData");
    const QString dateFormat = XlsxFormat::FromQtDateFormat(DateFormat::ShortDateFormat());
    // The raw setting goes to ShownPricePerVolume even when it is outside 0 to 3 and the cell
    // format falls back to general.
    const int priceDecimals = Settings::DesMistaCenaL.read();
    const QString priceFormat = pricePerVolumeFormat();
    // Whole kilometres; miles with the decimals the list shows.
    const QString distanceFormat =
        DistanceDecimals() > 0 ? XlsxFormat::Decimals(DistanceDecimals()) : XlsxFormat::Integer;
    const QString moneyFormat = XlsxFormat::Money(Settings::CurrencySymbol());
    const QString twoDecimals = XlsxFormat::Decimals(2);
    const qsizetype count = qsizetype(rows.size());
    int r = header;
    for (const TTankovani& row : rows) {
        ++r;
        if (progress) {
            // The loop body runs only for a non-empty list, so count is never zero here. With the
            // header on row 5 and four rows, the texts read 25, 50, 75 and 100. With the header on
            // row 6, r - 5 runs one row ahead and gives 50, 75, 100 and 125, and the last value is
            // shown as 100.
            const qint64 percent = qint64(r - 5) * 100 / count;
            progress(exporting + (percent > 100 ? QStringLiteral("100") : QString::number(percent)) +
                     QLatin1Char('%'));
        }
        sheet.cell(r, XlOdometer).setNumberFormat(XlsxFormat::Integer).setNumber(row.Tachometr);
        sheet.cell(r, XlDate).setNumberFormat(dateFormat).setDate(row.Datum);
        sheet.cell(r, XlVolume).setNumberFormat(twoDecimals).setNumber(ShownVolume(row.CerpanoL));
        sheet.cell(r, XlPricePerVolume)
            .setNumberFormat(priceFormat)
            .setNumber(ShownPricePerVolume(row.CenaZaL, priceDecimals));
        sheet.cell(r, XlPrice).setNumberFormat(moneyFormat).setNumber(row.Cena);
        sheet.cell(r, XlAverage).setNumberFormat(twoDecimals).setNumber(row.PrumernaSpotrebaNo);
        sheet.cell(r, XlDistance).setNumberFormat(distanceFormat).setNumber(ShownDistance(row.VzdalenostNo));
        sheet.cell(r, XlNote).setText(row.Poznamka);
        sheet.cell(r, XlDriver).setText(row.Ridic);
        // A marked row turns red in all nine columns. The column the active check is about is also
        // made bold: the volume for the tank check and the average for the suspicious check.
        if (row.Ikona == MarkChecked) {
            for (int column = XlOdometer; column <= XlDriver; ++column)
                sheet.cell(r, column).setFontColor(kMarkedRed);
            if (tankCheck)
                sheet.cell(r, XlVolume).setBold();
            if (suspicious)
                sheet.cell(r, XlAverage).setBold();
        }
    }

    // With no rows, r is still the header row, so the closing lines start two rows below the
    // header.
    writeClosing(sheet, r + 2, createdOn);
    return book;
}

// The placeholders are appended in the same order as `values`, and the year and month conditions
// are added only when they are positive. The LEFT JOINs keep a refuelling whose payment, fuel,
// station or driver row is missing; those columns come back null and read as empty strings. If
// Exec throws, the Transaction is left without a commit.
std::vector<ExtendedRefuelling> ReadExtendedRefuellings(int vehicleId, const ListPeriod& period)
{
    QString sql = QStringLiteral(
        "SELECT t.datum, t.tachometr, t.litru, t.cena_za_l, t.celkova_cena, p.typ_platby, r.jmeno, "
        "r.prijmeni, "
        "f.nazev, s.nazev, t.poznamky FROM tankovani t "
        "LEFT JOIN typy_plateb p ON p.id = t.zpusob_platby LEFT JOIN nazvy_paliv f ON f.id = t.phm "
        "LEFT JOIN pumpy s ON s.id = t.pumpa LEFT JOIN ridici r ON r.id = t.rid WHERE t.aid = ?");
    QVariantList values{vehicleId};
    if (period.year > 0) {
        sql += QStringLiteral(" AND EXTRACT(YEAR FROM t.datum) = ?");
        values << period.year;
    }
    if (period.month > 0) {
        sql += QStringLiteral(" AND EXTRACT(MONTH FROM t.datum) = ?");
        values << period.month;
    }
    sql += QStringLiteral(" ORDER BY t.datum, t.tachometr");

    Database& db = Database::main();
    Transaction tx(db);
    QSqlQuery query = Exec(db, sql, values);
    std::vector<ExtendedRefuelling> rows;
    // Each field is read by its position in the SELECT list, so changing the SELECT means changing
    // these indexes.
    while (query.next()) {
        ExtendedRefuelling r;
        r.date = query.value(0).toDate();
        r.odometer = query.value(1).toInt();
        r.litres = query.value(2).toDouble();
        r.pricePerLitre = query.value(3).toDouble();
        r.total = query.value(4).toDouble();
        r.payment = query.value(5).toString();
        // With no driver, both name parts are empty and the result is a single blank.
        r.driver = query.value(6).toString() + QLatin1Char(' ') + query.value(7).toString();
        r.fuel = query.value(8).toString();
        r.station = query.value(9).toString();
        r.note = query.value(10).toString();
        rows.push_back(std::move(r));
    }
    tx.commit();
    return rows;
}

// Data rows take rows 6 to 5 + count, and the closing lines start at header + count + 2.
std::unique_ptr<XlsxWorkbook> ExtendedWorkbook(const ExtendedExportTitle& title,
                                               const std::vector<ExtendedRefuelling>& rows,
                                               const QDateTime& createdOn, const ExcelProgress& progress)
{
    auto book = std::make_unique<XlsxWorkbook>();
    XlsxSheet& sheet = book->addSheet(title.vehicle);
    sheet.cell(1, 1)
        .setText(Preloz("Other", "ExtendedRefuelingLogOf") + QLatin1Char(' ') + title.vehicle)
        .setBold()
        .setFontColor(kTitleBlack);
    // The label and its value share one cell here, while ListWorkbook puts them in two columns.
    sheet.cell(2, 1).setText(titleLabel("Year") + QLatin1Char(' ') + title.year);
    sheet.cell(3, 1).setText(titleLabel("Month") + QLatin1Char(' ') + title.month);

    const QString volume = Settings::Objem.read();
    // The order of these captions is the order of cells 1 to 10 in each data row below.
    const QStringList captions{
        Preloz("Other", "ColDate"),
        Preloz("Other", "ColOdometer"),
        CaptionWithUnit(Preloz("Other", "ColVolume"), volume),
        CaptionWithUnit(Preloz("Other", "ColPrice"), volume),
        Preloz("Other", "ColPrice") + QLatin1Char('/') + Preloz("Other", "ColAmount"),
        Preloz("Other", "ColPaymentType"),
        Preloz("Other", "ColDriver"),
        Preloz("Other", "ColFuelType"),
        Preloz("Other", "ColPetrolStation"),
        Preloz("Other", "ColNote"),
    };
    const int header = 5;
    for (int column = 1; column <= int(captions.size()); ++column) {
        sheet.setColumnWidth(column, 20);
        sheet.cell(header, column)
            .setText(captions.at(column - 1))
            .setHorizontalAlignment(XlsxStyle::Alignment::Centre)
            .setBold()
            .setFill(QColor(0xFF, 0xCC, 0x00))
            .setBottomBorder();
    }

    const QString exporting = Preloz("Dialogs", "ExportingData");
    const QString dateFormat = XlsxFormat::FromQtDateFormat(DateFormat::ShortDateFormat());
    const QString twoDecimals = XlsxFormat::Decimals(2);
    const int priceDecimals = Settings::DesMistaCenaL.read();
    const qsizetype count = qsizetype(rows.size());
    // i counts from 1, so the last row reports 100: four rows give 25, 50, 75 and 100. An empty
    // vector skips the loop, so the division never sees zero.
    for (qsizetype i = 1; i <= count; ++i) {
        const ExtendedRefuelling& row = rows[size_t(i - 1)];
        const int r = header + int(i);
        if (progress)
            progress(exporting + QLatin1Char('(') + QString::number(i * 100 / count) + QStringLiteral("%)"));
        sheet.cell(r, 1).setNumberFormat(dateFormat).setDate(row.date);
        sheet.cell(r, 2).setNumberFormat(XlsxFormat::Integer).setNumber(row.odometer);
        sheet.cell(r, 3).setNumberFormat(twoDecimals).setNumber(ShownVolume(row.litres));
        sheet.cell(r, 4)
            .setNumberFormat(twoDecimals)
            .setNumber(ShownPricePerVolume(row.pricePerLitre, priceDecimals));
        sheet.cell(r, 5).setNumberFormat(twoDecimals).setNumber(row.total);
        // Columns 6 to 10 take these texts in this order, all aligned right.
        const QStringList texts{row.payment, row.driver, row.fuel, row.station, row.note};
        for (int k = 0; k < int(texts.size()); ++k)
            sheet.cell(r, 6 + k).setText(texts.at(k)).setHorizontalAlignment(XlsxStyle::Alignment::Right);
    }

    writeClosing(sheet, header + int(count) + 2, createdOn);
    return book;
}

} // namespace Refuelling
