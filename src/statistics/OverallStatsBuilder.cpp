/*
 * Builds the text rows of the overall statistics and of one vehicle's driver history, reading the
 * database through Rows, Scalar and Exec. BuildOverallStats runs VehicleStatsBuilder once per
 * vehicle as a block, collects its rows and notices, then appends a summary of expenditures,
 * incomes, total distance and the fidelity rows. The shared LongOperation progress is split into
 * one part per vehicle plus one for the summary. A DatabaseError is turned into an error notice,
 * and the rows gathered before it are kept.
 */
#include "statistics/OverallStatsBuilder.h"

#include <QLocale>
#include <QSqlQuery>

#include "core/DateFormat.h"
#include "core/DisplayUnits.h"
#include "core/Errors.h"
#include "core/LongOperation.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "statistics/VehicleStatsBuilder.h"
#include "store/Database.h"

namespace Statistics
{

namespace
{

// Columns 0 and 1 are the driver's first name and surname from a LEFT JOIN. With no driver both
// are null and the cell is a single space. With only one null, the other name still gets the
// joining space.
QString Driver(const QSqlQuery& query)
{
    if (query.value(0).isNull() && query.value(1).isNull())
        return QStringLiteral(" ");
    return query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString();
}

} // namespace

// tankNoticeShown is passed through every vehicle's build, so the notice about a missing tank
// volume appears at most once across all vehicles.
OverallStats BuildOverallStats(Database& db, const OverallStatsRequest& request, bool& tankNoticeShown)
{
    OverallStats out;
    try {
        const QList<QVariantMap> vehicles =
            Rows(db, QStringLiteral("SELECT id, nazev, spz FROM auta ORDER BY id"));
        VehicleStatsBuilder builder(db);
        double totalDistance = 0;
        bool anyRecords = false;
        // A part of the progress per vehicle, and one for the summary.
        const qint64 parts = vehicles.size() + 1;
        qint64 part = 0;
        for (const QVariantMap& vehicle : vehicles) {
            VehicleStatsRequest block;
            block.progress = LongOperation::Part().part(part++, parts);
            block.vehicleId = vehicle.value(QStringLiteral("ID")).toInt();
            block.caption = vehicle.value(QStringLiteral("NAZEV")).toString() + QStringLiteral(" [") +
                            vehicle.value(QStringLiteral("SPZ")).toString() + QLatin1Char(']');
            block.from = request.from;
            block.to = request.to;
            block.today = request.today;
            block.stopWhenEmpty = true;
            block.warnWhenEmpty = false;
            block.block = true;
            VehicleStats stats = builder.build(block, tankNoticeShown);
            // The failing build's last notice is rewritten into the standard "CantObtainData"
            // text, using the failure's class and message.
            if (stats.unexpectedFailure) {
                stats.notices.back().text = StandardErrorText(QStringLiteral("CantObtainData"),
                                                              stats.failureClass, stats.failureMessage);
            }
            out.notices.insert(out.notices.end(), stats.notices.begin(), stats.notices.end());
            // A vehicle without records adds only its notices: no rows, and no share of the
            // distance.
            if (stats.outcome == VehicleStats::Outcome::NoRecords)
                continue;
            if (stats.rowsBuilt)
                out.rows.insert(out.rows.end(), stats.rows.begin(), stats.rows.end());
            // On a failed vehicle its partly built rows are kept, but the summary is skipped and
            // complete stays false.
            if (stats.outcome == VehicleStats::Outcome::Failed)
                return out;
            anyRecords = true;
            totalDistance += stats.distance;
        }
        if (!anyRecords && !request.preparing)
            out.notices.push_back({Notice::Warning, Dlg("dlgStatNoRecordsFound")});
        LongOperation::Part().part(part, parts).at(0);

        const QString currency = Settings::CurrencySymbol();
        out.rows.push_back(HeaderRow(Dlg("dlgStatOtherData")));
        out.rows.push_back(SeparatorRow());
        out.rows.push_back(
            {RowKind::Value, Dlg("dlgStatExpendituresAllVehicles"),
             FormatNumber(Scalar(db, QStringLiteral("SELECT SUM(cena) FROM vydaje")).toDouble(), 2),
             currency});
        out.rows.push_back(
            {RowKind::Value, Dlg("dlgStatIncomesAllVehicles"),
             FormatNumber(Scalar(db, QStringLiteral("SELECT SUM(cena) FROM prijmy")).toDouble(), 2),
             currency});
        out.rows.push_back({RowKind::Value, Dlg("dlgStatTotalDistanceAllVehicles"),
                            FormatDistance(totalDistance), Settings::Delka.read()});
        const std::vector<StatRow> points = FidelityRows(db);
        out.rows.insert(out.rows.end(), points.begin(), points.end());
        // Reached only when every vehicle succeeded and no DatabaseError was thrown.
        out.complete = true;
    } catch (const DatabaseError& e) {
        out.notices.push_back({Notice::Error, StandardErrorText(QStringLiteral("CantObtainData"), e)});
    }
    return out;
}

DriversHistory BuildDriversHistory(Database& db, int vehicleId, const QDate& from, const QDate& to)
{
    DriversHistory out;
    // Each header reads "<history title> - <section>" and carries kBlockMark in its value column.
    const QString title = Dlg("dlgStatDriversHistory") + QStringLiteral(" - ");
    const auto header = [&](const char* key) {
        out.rows.push_back({RowKind::Header, title + Dlg(key), kBlockMark, QString()});
    };
    // The refuellings are the first half of the progress, the trips the second.
    const LongOperation::Part progress;
    try {
        // Both queries run in one transaction, which is committed only after the trips are read. A
        // DatabaseError skips the commit.
        Transaction transaction(db);
        header("dlgStatRefuelings");
        out.rows.push_back(SeparatorRow());
        QSqlQuery refuellings =
            Exec(db,
                 QStringLiteral("SELECT ridici.jmeno, ridici.prijmeni, datum FROM tankovani "
                                "LEFT JOIN ridici ON ridici.id=tankovani.rid WHERE aid=? AND "
                                "datum >= ? AND datum <= ? ORDER BY datum DESC, tachometr DESC"),
                 {vehicleId, from, to});
        // Newest refuelling first; tachometr orders refuellings made on the same day.
        while (refuellings.next()) {
            LongOperation::step();
            out.rows.push_back({RowKind::Value,
                                DateFormat::FormatShortDate(refuellings.value(2).toDate()),
                                Driver(refuellings),
                                {}});
        }
        progress.at(0.5);
        out.rows.push_back(SeparatorRow());
        header("dlgStatTrips");
        out.rows.push_back(SeparatorRow());
        // The days are widened to full days, from midnight of from to 23:59:59 of to. A trip is
        // listed only when both its departure and its arrival fall inside that range.
        const QDateTime start(from, QTime(0, 0));
        const QDateTime end(to, QTime(23, 59, 59));
        QSqlQuery trips =
            Exec(db,
                 QStringLiteral(
                     "SELECT ridici.jmeno, ridici.prijmeni, datum_odjezdu, datum_prijezdu FROM jizdy "
                     "LEFT JOIN ridici ON ridici.id=jizdy.rid WHERE aid=? AND datum_odjezdu BETWEEN ? AND ? "
                     "AND datum_prijezdu BETWEEN ? AND ? ORDER BY datum_prijezdu DESC"),
                 {vehicleId, start, end, start, end});
        // DateFormat::FormatDateTime's text, with the time format worked out once for all rows.
        const QLocale locale;
        // Reading the long time format once avoids looking it up for every trip row.
        const QString timeFormat = DateFormat::LongTimeFormat();
        const auto dateTime = [&](const QDateTime& value) {
            return DateFormat::FormatShortDate(value.date()) + QLatin1Char(' ') +
                   locale.toString(value.time(), timeFormat);
        };
        while (trips.next()) {
            LongOperation::step();
            out.rows.push_back({RowKind::Value,
                                dateTime(trips.value(2).toDateTime()) + QStringLiteral(" - ") +
                                    dateTime(trips.value(3).toDateTime()),
                                Driver(trips),
                                {}});
        }
        transaction.commit();
    } catch (const DatabaseError& e) {
        out.notices.push_back(
            {Notice::Error, StandardErrorText(QStringLiteral("dlgStatCantObtainDriversData"), e)});
    }
    return out;
}

} // namespace Statistics
