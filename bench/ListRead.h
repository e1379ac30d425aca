#pragma once

// The yardstick of the main list's load, in bench_main_list and in startup_bare alike: one plain
// ordered read of a vehicle's refuellings with their drivers' names, every value of every row
// fetched into a plain struct, as any reader would hold them. QtSql alone, so that the bare
// start-up program needs nothing of Vozlog.

#include <vector>

#include <QDate>
#include <QSqlQuery>
#include <QString>

namespace Bench
{

struct ListRow {
    int id = 0;
    QDate date;
    int odometer = 0;
    double volume = 0;
    double pricePerVolume = 0;
    double totalPrice = 0;
    QString full;
    QString note;
    QString firstName;
    QString surname;
};

// One parameter: the vehicle's id.
inline const char* const kListReadSql =
    "SELECT t.id, t.datum, t.tachometr, t.litru, t.cena_za_l, t.celkova_cena, t.plna, t.poznamky, "
    "r.jmeno, r.prijmeni FROM tankovani t LEFT JOIN ridici r ON r.id=t.rid WHERE t.aid=? "
    "ORDER BY t.datum, t.tachometr";

// The rows of an executed kListReadSql, to its end.
inline std::vector<ListRow> ReadListRows(QSqlQuery& query)
{
    std::vector<ListRow> rows;
    while (query.next())
        rows.push_back({query.value(0).toInt(), query.value(1).toDate(), query.value(2).toInt(),
                        query.value(3).toDouble(), query.value(4).toDouble(), query.value(5).toDouble(),
                        query.value(6).toString(), query.value(7).toString(), query.value(8).toString(),
                        query.value(9).toString()});
    return rows;
}

} // namespace Bench
