#include "refuelling/MainList.h"

#include <cmath>

#include <QSqlQuery>

#include "core/AppContext.h"
#include "core/DisplayUnits.h"
#include "core/Settings.h"
#include "core/TextAid.h"
#include "refuelling/TankRule.h"

namespace Refuelling
{

namespace
{

const QString kNoValue = QStringLiteral("---");

QString driverName(const StatementRow& row)
{
    return row.jmenoRidice + QLatin1Char(' ') + row.prijmeniRidice;
}

// The values every row takes as they are.
TTankovani plainValues(const StatementRow& row, const RowRules& rules)
{
    TTankovani t;
    t.Id = row.id;
    t.Datum = row.datum;
    t.Tachometr = row.tachometr;
    t.CerpanoL = row.litru;
    t.CenaZaL = row.cenaZaL;
    t.Cena = row.celkovaCena;
    t.Ridic = driverName(row);
    t.PredVymenouTacho = rules.lastOdometerChange.isValid() && rules.lastOdometerChange > row.datum;
    return t;
}

quint8 tankMark(const StatementRow& row, const RowRules& rules)
{
    return row.litru > rules.tankVolume ? MarkChecked : MarkNone;
}

// Whether the row's consumption is a measured one: after a partial refuelling neither the
// partial row nor the next full one is.
bool measured(const StatementRow& row)
{
    if (row.plna == QLatin1String("n"))
        return false;
    if (row.plna == QLatin1String("p"))
        return row.plnaPred != QLatin1String("n");
    return true;
}

} // namespace

QDate ListPeriod::firstDay() const
{
    return QDate(year, month > 0 ? month : 1, 1);
}

QDate ListPeriod::lastDay() const
{
    const QDate first(year, month > 0 ? month : 12, 1);
    return QDate(year, first.month(), first.daysInMonth());
}

// --- the vehicle's status ---------------------------------------------------------------------

OdometerChange ReadLastOdometerChange(Database& db, int vehicleId)
{
    OdometerChange change;
    QSqlQuery query = Exec(db,
                           QStringLiteral("SELECT FIRST 1 datum, tacho_nove, tacho_stare FROM vymena_tacho "
                                          "WHERE aid=? ORDER BY datum DESC"),
                           {vehicleId});
    if (query.next()) {
        change.date = query.value(0).toDate();
        change.newReading = query.value(1).toInt();
        change.offset = query.value(1).toInt() - query.value(2).toInt();
    }
    return change;
}

bool SpansOdometerChange(const QDate& firstDate, const QDate& lastDate, const QDate& changeDate)
{
    return changeDate.isValid() && firstDate.isValid() && lastDate.isValid() && firstDate < changeDate &&
           changeDate <= lastDate;
}

namespace
{

// The readings and volumes the status is computed from.
struct StatusInputs {
    qint64 count = 0;
    int firstReading = 0;
    QDate firstDate;
    int lastReading = 0;
    QDate lastDate;
    double totalLitres = 0;
    double lastLitres = 0;
};

OdometerStatus statusOf(const StatusInputs& in, int lastTripOdometer, const OdometerChange& change)
{
    OdometerStatus status;
    status.lastTripOdometer = lastTripOdometer;
    status.lastRefuelOdometer = in.lastReading;
    status.currentOdometer = std::max(status.lastRefuelOdometer, status.lastTripOdometer);
    if (in.count > 1) {
        // The fuel burnt after the first refuelling.
        const double burnt = in.totalLitres - in.lastLitres;
        const qint64 distance =
            qint64(in.lastReading) - in.firstReading -
            (SpansOdometerChange(in.firstDate, in.lastDate, change.date) ? change.offset : 0);
        if (distance > 0)
            status.quickConsumption = burnt / double(distance) * 100.0;
    }
    return status;
}

} // namespace

int ReadLastTripOdometer(Database& db, int vehicleId)
{
    // Ordered as a descending index of the vehicle's trips reads, so the engine walks it from its
    // end instead of sorting every trip of the vehicle.
    return Scalar(db,
                  QStringLiteral("SELECT FIRST 1 tachometr_cil FROM jizdy WHERE aid=? "
                                 "ORDER BY aid DESC, datum_odjezdu DESC, tachometr_cil DESC"),
                  {vehicleId})
        .toInt();
}

OdometerStatus ReadOdometerStatus(Database& db, int vehicleId, const OdometerChange& change)
{
    StatusInputs in;
    // The first and the latest refuelling by date and then reading, each walked from an end of
    // the vehicle's index.
    QSqlQuery first = Exec(db,
                           QStringLiteral("SELECT FIRST 1 tachometr, datum FROM tankovani WHERE aid=? "
                                          "ORDER BY aid, datum, tachometr, id"),
                           {vehicleId});
    if (first.next()) {
        in.firstReading = first.value(0).toInt();
        in.firstDate = first.value(1).toDate();
    }
    QSqlQuery last = Exec(db,
                          QStringLiteral("SELECT FIRST 1 tachometr, datum, litru FROM tankovani WHERE aid=? "
                                         "ORDER BY aid DESC, datum DESC, tachometr DESC, id DESC"),
                          {vehicleId});
    if (last.next()) {
        in.lastReading = last.value(0).toInt();
        in.lastDate = last.value(1).toDate();
        in.lastLitres = last.value(2).toDouble();
    }
    QSqlQuery totals =
        Exec(db, QStringLiteral("SELECT SUM(litru), COUNT(id) FROM tankovani WHERE aid=?"), {vehicleId});
    totals.next();
    in.totalLitres = totals.value(0).toDouble();
    in.count = totals.value(1).toLongLong();
    return statusOf(in, ReadLastTripOdometer(db, vehicleId), change);
}

OdometerStatus CourseStatus(const std::vector<CourseRow>& course, int lastTripOdometer,
                            const OdometerChange& change)
{
    StatusInputs in;
    in.count = qint64(course.size());
    if (!course.empty()) {
        in.firstReading = course.front().tachometr;
        in.firstDate = course.front().datum;
        in.lastReading = course.back().tachometr;
        in.lastDate = course.back().datum;
        in.lastLitres = course.back().litres();
        qint64 litres = 0;
        for (const CourseRow& row : course)
            litres += row.litru;
        in.totalLitres = ScaledValue(litres, kVolumeDecimals);
    }
    return statusOf(in, lastTripOdometer, change);
}

// --- the rows ---------------------------------------------------------------------------------

RowRules ReadRowRules(ListCheck check)
{
    RowRules rules;
    rules.check = check;
    rules.limitMarks = Settings::PrumSpotreba.read();
    rules.limit = Settings::PrumSpotrebaHodnota.read();
    rules.validOnly = Settings::PlatnaSpotreba.read();
    return rules;
}

quint8 SuspiciousMark(double c, double q, int deviationPercent)
{
    if (c <= 0 || q <= 0)
        return MarkNone; // nothing to compare
    if (c == q)
        return MarkReference;
    const double deviation = c > q ? c * 100 / q - 100 : q * 100 / c - 100;
    return deviation >= deviationPercent ? MarkChecked : MarkNone;
}

TTankovani BuildFirstRow(const StatementRow& row, const RowRules& rules)
{
    TTankovani t = plainValues(row, rules);
    t.Ikona = rules.limitMarks ? MarkReference : MarkNone;
    t.PrumernaSpotreba = kNoValue;
    t.Vzdalenost = kNoValue;
    t.Poznamka = row.poznamky;
    t.Poznamka.replace(QLatin1String("\r\n"), QLatin1String(" "));
    if (rules.check == ListCheck::TankVolume)
        t.Ikona = tankMark(row, rules);
    return t;
}

TTankovani BuildRow(const StatementRow& row, const RowRules& rules)
{
    TTankovani t = plainValues(row, rules);
    t.Poznamka = row.poznamky;
    // Equal or falling readings (a replaced odometer) give no distance and no consumption.
    const bool noDistance = !row.distance || *row.distance < 1 || !row.spotreba;
    const double spotreba = row.spotreba.value_or(0);
    if (noDistance) {
        t.Ikona = MarkNoDistance;
    } else {
        const bool shown = !rules.validOnly || rules.check == ListCheck::Suspicious || measured(row);
        if (shown) {
            t.PrumernaSpotreba = FormatConsumption(spotreba);
            t.PrumernaSpotrebaNo = ConvertConsumption(spotreba);
        } else {
            t.PrumernaSpotreba = kNoValue;
        }
        t.Vzdalenost = FormatDistance(double(*row.distance));
        t.VzdalenostNo = int(*row.distance);
        if (rules.limitMarks)
            t.Ikona = spotreba > rules.limit ? MarkOverLimit : MarkWithinLimit;
    }
    switch (rules.check) {
    case ListCheck::TankVolume:
        t.Ikona = tankMark(row, rules);
        break;
    case ListCheck::Suspicious:
        if (!noDistance)
            t.Ikona = SuspiciousMark(spotreba, rules.quickConsumption, rules.suspiciousDeviation);
        break;
    case ListCheck::None:
        break;
    }
    return t;
}

// --- the load ---------------------------------------------------------------------------------

QString MainListStatement(bool withPeriod)
{
    // The distance guarded against equal readings, so such a row has no consumption instead of
    // failing the whole statement.
    const QString lag = QStringLiteral("lag(%1) over(order by datum, tachometr)");
    const QString distance =
        QStringLiteral("NULLIF(tachometr-%1, 0)").arg(lag.arg(QStringLiteral("tachometr")));
    const QString litres = QStringLiteral("litru*100/") + distance;
    const QString previousLitres = lag.arg(QStringLiteral("litru")) + QStringLiteral("*100/") + distance;
    QString sql =
        QStringLiteral(
            "SELECT tankovani.id, datum, tachometr, %1 AS tachometr_pred, tachometr-%1 AS tachometr_rozdil, "
            "litru, SUM(litru) over() AS litru_celkem, %2 AS litru_pred, cena_za_l, "
            "AVG(cena_za_l) over() AS cena_za_l_prumer, %3 AS spotreba_plna, %4 AS spotreba_neurcita, "
            "iif(plna='p', %3, %4) AS spotreba, celkova_cena, SUM(celkova_cena) over() AS celkova_cena_suma, "
            "plna, %5 AS plna_pred, poznamky, ridici.jmeno AS jmeno_ridice, ridici.prijmeni AS "
            "prijmeni_ridice "
            "FROM tankovani LEFT JOIN ridici ON ridici.id=tankovani.rid WHERE aid=?")
            .arg(lag.arg(QStringLiteral("tachometr")), lag.arg(QStringLiteral("litru")), litres,
                 previousLitres, lag.arg(QStringLiteral("plna")));
    if (withPeriod)
        sql += QStringLiteral(" AND datum >= ? AND datum <= ?");
    sql += QStringLiteral(" ORDER BY datum, tachometr");
    return sql;
}

MainListData LoadMainList(Database& db, const MainListRequest& request)
{
    MainListData data;
    const QVariant id = request.vehicleId;

    QSqlQuery tank = Exec(db, QStringLiteral("SELECT nadrz, rezerva FROM auta WHERE id=?"), {id});
    const bool vehicleFound = tank.next();
    const int nadrz = vehicleFound ? tank.value(0).toInt() : 0;
    const double rezerva = vehicleFound ? tank.value(1).toDouble() : 0;
    if (StoredTankVolume(nadrz) == 0 && request.check == ListCheck::TankVolume) {
        data.tankMissing = true;
        return data;
    }

    data.fidelityPoints = Scalar(db, QStringLiteral("SELECT SUM(body) FROM body")).toLongLong();

    QSqlQuery largest =
        Exec(db, QStringLiteral("SELECT FIRST 1 datum, litru FROM tankovani WHERE aid=? ORDER BY litru DESC"),
             {id});
    const TankFigures figures = TankAndReserve(
        nadrz, rezerva, largest.next() ? std::optional(largest.value(1).toDouble()) : std::nullopt);
    data.tankVolume = figures.tank;
    data.reserveVolume = figures.reserve;

    QVariantList values{id};
    if (request.period.restricted())
        values << request.period.firstDay() << request.period.lastDay();
    QSqlQuery query = Exec(db, MainListStatement(request.period.restricted()), values);

    RowRules rules = request.rules;
    rules.tankVolume = data.tankVolume;
    rules.lastOdometerChange = request.change.date;
    QDate firstDate;
    QDate lastDate;
    while (query.next()) {
        StatementRow row;
        row.id = query.value(0).toInt();
        row.datum = query.value(1).toDate();
        row.tachometr = query.value(2).toInt();
        if (!query.value(4).isNull())
            row.distance = query.value(4).toLongLong();
        row.litru = query.value(5).toDouble();
        row.cenaZaL = query.value(8).toDouble();
        if (!query.value(12).isNull())
            row.spotreba = query.value(12).toDouble();
        row.celkovaCena = query.value(13).toDouble();
        row.plna = query.value(15).toString().trimmed();
        row.plnaPred = query.value(16).toString().trimmed();
        row.poznamky = query.value(17).toString();
        row.jmenoRidice = query.value(18).toString();
        row.prijmeniRidice = query.value(19).toString();
        if (data.rows.empty()) {
            // The period's totals are the same on every row.
            data.litresTotal = query.value(6).toDouble();
            data.averagePricePerLitre = query.value(9).toDouble();
            data.priceTotal = query.value(14).toDouble();
            data.rows.push_back(BuildFirstRow(row, rules));
        } else {
            data.rows.push_back(BuildRow(row, rules));
        }
        data.distanceTotal += row.distance.value_or(0);
        if (!firstDate.isValid())
            firstDate = row.datum;
        lastDate = row.datum;
    }
    // The replacement's jump is in the distances only when the list has rows on both sides of it.
    if (SpansOdometerChange(firstDate, lastDate, request.change.date))
        data.distanceTotal -= request.change.offset;
    return data;
}

QList<int> ReadRefuellingYears(Database& db, int vehicleId)
{
    QList<int> years;
    QSqlQuery query = Exec(
        db,
        QStringLiteral("SELECT DISTINCT EXTRACT(YEAR FROM datum) FROM tankovani WHERE aid=? ORDER BY 1 DESC"),
        {vehicleId});
    while (query.next())
        years.append(query.value(0).toInt());
    return years;
}

// --- the status bar ---------------------------------------------------------------------------

QString CountText(qsizetype n, const QString& singularKey)
{
    return QString::number(n) + QLatin1Char(' ') +
           Preloz(QStringLiteral("Other"), CountWordKey(n, singularKey));
}

StatusTexts MainListStatus(const MainListData& data, ListCheck check, double quickConsumption,
                           int suspiciousDeviation)
{
    const auto other = [](const char* key) {
        return Preloz(QStringLiteral("Other"), QString::fromLatin1(key));
    };
    const QString points = QString::number(data.fidelityPoints);
    StatusTexts texts;
    if (data.rows.empty()) {
        texts.summary = other("NoRecFound");
        texts.points = points + QLatin1Char(' ') + other("FidelityPoints");
        texts.count = CountText(0, QString());
        return texts;
    }
    const QString volumeUnit = Settings::Objem.read();
    const QString currency = appContext().CurrencySymbol;
    switch (check) {
    case ListCheck::TankVolume:
        texts.summary = Preloz(QStringLiteral("Dialogs"), QStringLiteral("WrongRefuelingsHighlited")) +
                        QStringLiteral(" ( > ") + FormatGeneral(ShownVolume(data.tankVolume)) +
                        QLatin1Char(' ') + volumeUnit + QStringLiteral(" )");
        texts.count = CountText(qsizetype(data.rows.size()), QStringLiteral("1_Item"));
        break;
    case ListCheck::Suspicious:
        texts.summary = Preloz(QStringLiteral("Dialogs"), QStringLiteral("SuspiciousRecordsHighlited")) +
                        QStringLiteral(" (") + FormatConsumption(quickConsumption) + QLatin1Char(' ') +
                        appContext().ConsumptionUnitLabel + QStringLiteral(" +-") +
                        QString::number(suspiciousDeviation) + QStringLiteral("%)");
        texts.count = CountText(qsizetype(data.rows.size()), QStringLiteral("1_Item"));
        break;
    case ListCheck::None:
        texts.summary =
            other("AverCons") + QStringLiteral(": ") + FormatConsumption(quickConsumption) +
            QStringLiteral(" | ") + other("Refueled") + QStringLiteral(": ") +
            FormatVolume(data.litresTotal) + QLatin1Char(' ') + volumeUnit + QStringLiteral(" | ") +
            other("AverPrice") + QLatin1Char('/') + volumeUnit + QStringLiteral(": ") +
            FormatPricePerVolume(data.averagePricePerLitre, Settings::DesMistaCenaL.read()) +
            QLatin1Char(' ') + currency + QStringLiteral(" | ") + other("Distance") + QStringLiteral(": ") +
            FormatDistance(double(data.distanceTotal)) + QLatin1Char(' ') + Settings::Delka.read() +
            QStringLiteral(" | ") + other("Total") + QStringLiteral(": ") +
            FormatNumber(data.priceTotal, 8, 2) + QLatin1Char(' ') + currency;
        texts.points = other("FidelityPoints") + QStringLiteral(": ") + points;
        texts.count = CountText(qsizetype(data.rows.size()), QStringLiteral("1_item"));
        break;
    }
    return texts;
}

} // namespace Refuelling
