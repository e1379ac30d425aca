#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QLocale>
#include <QString>

#include "core/LongOperation.h"

class Database;

// Converting every stored money amount to another currency: each amount is divided by the
// exchange rate (old units per new unit) by the engine's own decimal arithmetic and stored at its
// column's scale, exactly as a statement with the rate written into it as a number would.
namespace Finance
{

enum class ConversionScope { CurrentVehicle = 0, AllVehicles = 1 };

// A money column the conversion rewrites, in the order the conversion runs them.
struct MoneyColumn {
    QString table;
    QString column;
    QString vehicleColumn;    // links a row to its vehicle: aid, or the vehicle's own id
    bool wholeNumber = false; // an integer column: the quotient is cast in the statement
};
const QList<MoneyColumn>& ConvertedColumns();

// An accepted rate: its digits with a point for the separator ("25.5") and how many decimals were
// typed, which is the scale the engine divides with ("3" and "3,0" divide 20.00 differently).
struct ExchangeRate {
    QString decimalText;
    int decimals = 0;
};

constexpr int kRateWholeDigits = 9;
constexpr int kRateDecimals = 6;

// The most rows one statement of the conversion rewrites: a table's rows are rewritten in parts by
// their ids, all in the one transaction, which runs without automatic undo (store's
// EngineTransaction). A stop breaks the running statement off, and the engine undoes a broken-off
// statement record by record before it returns, for about as long as the statement had run; a
// part keeps that short. The rollback that follows takes no time: what the parts before wrote is
// cleared when its rows are next read.
constexpr int kConversionPartRows = 5000;

// A rate as typed, under the rule of every typed number (core/FieldText.h) without a sign: at
// most 9 digits before the separator and 6 after it, and more than zero. None for anything else.
std::optional<ExchangeRate> ReadExchangeRate(const QString& typed, const QLocale& locale = QLocale());

// Divides every amount of the vehicle (scope CurrentVehicle) or every stored amount, rows of no
// vehicle included (AllVehicles), by the typed rate, in one transaction on `db` with no
// transaction running. A quotient beyond its column's declared precision fails like one beyond
// what the engine stores. False, with nothing done, for a rate ReadExchangeRate refuses. Throws
// DatabaseError after rolling everything back: every amount stays as it was. A table's money
// columns are rewritten by one statement, which gives the amounts the statements of the single
// columns give. `progress`, when given, is told after each part how far the conversion is;
// whatever it throws rolls everything back as well, as does a stop of long work between the parts
// (LongOperation::step) or during one. `partRows`: kConversionPartRows (tests take fewer).
bool ConvertStoredAmounts(Database& db, const QString& typedRate, ConversionScope scope, int vehicleId,
                          const QLocale& locale = QLocale(), const LongOperation::RowProgress& progress = {},
                          int partRows = kConversionPartRows);

} // namespace Finance
