#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/TextAid.h"
#include "refuelling/RefuellingChecks.h"

class Ini;

// The refuelling editor's computations without widgets: the total price, volume and price per
// volume unit kept consistent (all three in the shown unit), prices typed in a foreign currency,
// fidelity points, and the remembered values the editor offers.
namespace Refuelling
{

// x rounded to `decimals` decimals, halves to the even neighbour, in extended precision.
double RoundPrice(double x, int decimals);

// The three prices as typed: T, V and P.
struct PriceTexts {
    QString total;
    QString volume; // in the display volume unit
    QString pricePerVolume;
};

enum class Computation { PricePerVolume, Volume, Total };

// The foreign currency: while active, the computation first converts the typed prices with the
// exchange rate.
struct ForeignCurrency {
    bool active = false;
    QString rate;
};

struct ComputedPrices {
    PriceTexts texts;
    QList<LangKey> messages; // conversion failures, in the order they happened
    // The full figures behind the volume and the price per unit that the computation wrote cut or
    // rounded (a quotient, a price converted from the foreign currency, a typed price rounded);
    // what StoredValue converts from gallons. None where it wrote none.
    std::optional<double> exactVolume = std::nullopt;
    std::optional<double> exactPricePerVolume = std::nullopt;
};

// One computation of the triangle with `decimals` decimals of the price per unit: the prices
// converted first (total with 2 decimals, price per unit with `decimals`, cut towards zero),
// then the third value from the other two in double precision, rounded. A division by zero or a
// text that is no number computes nothing and leaves the computed field blank. The volume
// computed from the total and the price per unit is the quotient of their full figures.
ComputedPrices ComputePrices(Computation computation, const PriceTexts& prices,
                             const ForeignCurrency& currency, int decimals);

// What leaving a price field does while the third value has not been computed since the last
// change: all three filled offers the choice of the two that count; exactly one blank computes
// it; anything else does nothing. A text that is no number counts as blank.
enum class LeaveAction { Nothing, OfferChoice, Compute };
struct LeaveDecision {
    LeaveAction action = LeaveAction::Nothing;
    Computation computation = Computation::Total;
};
LeaveDecision LeavingPriceField(const PriceTexts& prices);

// The fidelity points of a new refuelling from the station, the fuel, the volume, the total and
// the date; the field's new text (the current text where the rules leave it unchanged).
struct PointsInput {
    bool usePoints = false; // [cerpani] PouzivatBody is 1
    bool fieldEnabled = false;
    QString station;
    QString fuel;
    QString volume; // in the shown unit; the points count litres
    QString total;
    QDate date;
    QString current;
};
QString FidelityPoints(const PointsInput& input);

// "<< DontChange >>": the entry of a field that a multiple edit leaves as it is.
QString NoChangeText();

// The remembered values: the last used date ([tankovani] naposledy, written with the separator
// naposledy-oddel-data; today when missing or no date), the last used odometer, and the notes of
// [PosledniTextyTankovani] in file order.
QDate LastUsedDate(const Ini& ini, const QDate& today);
QString LastUsedOdometer(const Ini& ini);
QStringList RememberedNotes(const Ini& ini);
QString RememberedNote(const Ini& ini, const QString& key); // "-read error-" when unreadable

} // namespace Refuelling
