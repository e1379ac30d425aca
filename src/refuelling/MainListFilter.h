#pragma once

#include <optional>
#include <vector>

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "refuelling/MainList.h"
#include "store/Database.h"

// The main list's filter without widgets: the conditions as the filter window holds them (the
// exports read them for their filter description too), the statement, the load of the filtered
// rows and the status-bar texts. Reads in the running transaction, if any, and throws
// DatabaseError.
namespace Refuelling
{

// A list of the filter window: the chosen index and its text; index 0 is "all", -1 none chosen.
struct FilterChoice {
    int index = 0;
    QString text;

    bool chosen() const { return index > 0; }
};

struct FilterConditions {
    bool useDates = false; // cbDatum
    QDate from;            // both days included
    QDate to;
    FilterChoice fuel;    // by name of nazvy_paliv
    FilterChoice payment; // by name of typy_plateb
    FilterChoice station; // by name of pumpy
    FilterChoice kind;    // kind of driving: index 1 to 4 is misto_jizdy 0 to 3
    QString note;         // found anywhere in the note, without regard to case; % and _ are wildcards
    QString comparison = QStringLiteral("=");
    QString price;      // as typed; blank: no price condition
    int driverId = 0;   // 0: no driver condition
    QString driverName; // first name, blank, surname
};

// The comparisons of the price in the order the window offers them.
const QStringList& PriceComparisons();

// Whether the conditions can be run: a blank price or one that reads as a typed number without a
// sign (core/FieldText.h), and a known comparison.
bool FilterPriceValid(const FilterConditions& conditions, const QLocale& locale = QLocale());

struct FilterStatement {
    QString sql;
    QVariantList values;
};
// The vehicle's refuellings that meet the conditions, each with its distance from the vehicle's
// previous refuelling (over all its refuellings, not only the filtered ones), ordered by date and
// odometer. Every value is bound; an invalid price or comparison leaves that condition out.
FilterStatement MainListFilterStatement(int vehicleId, const FilterConditions& conditions,
                                        const QLocale& locale = QLocale());

struct FilteredList {
    std::vector<TTankovani> rows; // marked MarkFiltered, without consumption and distance
    double litresTotal = 0;       // stored litres
    double priceTotal = 0;
    qint64 distanceTotal = 0; // km: the rows' positive distances from the previous refuelling
};

FilteredList LoadFilteredList(Database& db, int vehicleId, const FilterConditions& conditions,
                              const QLocale& locale = QLocale());

// Panels 0 and 2 of a filtered list; panel 1 keeps its text.
StatusTexts FilteredListStatus(const FilteredList& list);

} // namespace Refuelling
