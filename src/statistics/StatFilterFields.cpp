/*
 * Wraps the statistics window's two date edits and its fuel and station combo boxes. Each date
 * change restarts one single-shot timer, and rangeSettled is emitted only when that timer runs
 * out, so a burst of changes gives one signal. A user's choice in either combo box emits
 * filterChosen at once. The timer and m_held together say whether a change is pending:
 * holdSettling pauses it, releaseSettling restarts it, and stopSettling drops it for an immediate
 * computation. reset and followPage change the widgets under QSignalBlocker, so their own changes
 * start no timer and emit nothing.
 */
#include "statistics/StatFilterFields.h"

#include <optional>
#include <utility>

#include <QComboBox>
#include <QDateEdit>
#include <QSignalBlocker>
#include <QTimer>

#include "core/Clock.h"
#include "gui/Acting.h"
#include "statistics/StatListPages.h"
#include "statistics/StatRows.h"
#include "statistics/StatsRange.h"
#include "store/CodeLists.h"
#include "store/Database.h"

namespace Statistics
{

namespace
{

// How long the dates stay unchanged before the figures are computed for them.
constexpr int kRangeSettleMilliseconds = 300;
// The earliest date, and the start of the range without refuellings.
const QDate kEarliestDate(1899, 12, 30);

} // namespace

StatFilterFields::StatFilterFields(QDateEdit* from, QDateEdit* to, QComboBox* fuel, QComboBox* station,
                                   QObject* parent)
    : QObject(parent), m_from(from), m_to(to), m_fuel(fuel), m_station(station), m_settle(new QTimer(this))
{
    m_settle->setSingleShot(true);
    m_settle->setInterval(kRangeSettleMilliseconds);
    connect(m_settle, &QTimer::timeout, this, &StatFilterFields::rangeSettled);
    for (QDateEdit* date : {m_from, m_to})
        connect(date, &QDateEdit::dateChanged, m_settle, qOverload<>(&QTimer::start));
    // activated is emitted only for a choice the user makes, not for setCurrentIndex, so the
    // resets below never emit filterChosen.
    connect(m_fuel, &QComboBox::activated, this, &StatFilterFields::filterChosen);
    connect(m_station, &QComboBox::activated, this, &StatFilterFields::filterChosen);
}

QDate StatFilterFields::from() const
{
    return m_from->date();
}

QDate StatFilterFields::to() const
{
    return m_to->date();
}

QString StatFilterFields::fuelName() const
{
    // Index 0 is always the "all" item that reset adds first, so an empty name means no fuel
    // filter.
    return m_fuel->currentIndex() > 0 ? m_fuel->currentText() : QString();
}

bool StatFilterFields::settling() const
{
    // A held change still counts as pending, even though the timer is stopped while a menu is
    // open.
    return m_settle->isActive() || m_held;
}

bool StatFilterFields::stopSettling()
{
    // Both the timer and the hold are cleared, so the dropped change cannot fire rangeSettled
    // later on top of the caller's own computation.
    if (!settling())
        return false;
    m_settle->stop();
    m_held = false;
    return true;
}

void StatFilterFields::holdSettling()
{
    // Only a running timer is held. When nothing is pending, m_held stays false and
    // releaseSettling starts nothing.
    if (!m_settle->isActive())
        return;
    m_settle->stop();
    m_held = true;
}

void StatFilterFields::releaseSettling()
{
    // exchange clears the flag and reports whether it was set. The restart waits the full interval
    // again, not the time that was left.
    if (std::exchange(m_held, false))
        m_settle->start();
}

void StatFilterFields::reset(int vehicleId)
{
    QDate first = kEarliestDate;
    QStringList fuels, stations;
    // One transaction for the three reads: each statement of its own would start and end one.
    // Their values are taken only once all three are read, so a failure leaves the defaults whole.
    Acting::InTransaction(QStringLiteral("CantObtainData"), [&](Database& db) {
        const std::optional<QDate> date = FirstRefuellingDate(db, vehicleId);
        QStringList fuelNames = ReadCodeListNames(db, CodeList::FuelNames);
        QStringList stationNames = ReadCodeListNames(db, CodeList::PetrolStations);
        // Assigned only after all three reads succeed; a failure part-way leaves first, fuels and
        // stations at their defaults.
        first = date.value_or(kEarliestDate);
        fuels = std::move(fuelNames);
        stations = std::move(stationNames);
    });
    {
        // Blocked so that setting the dates starts no settle timer. The minimums are set before
        // the dates so that first lies within the range.
        const QSignalBlocker fromBlocker(m_from);
        const QSignalBlocker toBlocker(m_to);
        m_from->setMinimumDate(kEarliestDate);
        m_to->setMinimumDate(kEarliestDate);
        m_from->setDate(first);
        m_to->setDate(Today());
    }
    // Clears and refills the list with the "all" item at index 0, which fuelName and followPage
    // depend on.
    const auto fill = [](QComboBox* combo, const QString& all, const QStringList& names) {
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItem(all);
        combo->addItems(names);
        combo->setCurrentIndex(0);
    };
    fill(m_fuel, OtherText("All_Vse"), fuels);
    fill(m_station, OtherText("All_Vsechny"), stations);
}

void StatFilterFields::followPage(int page)
{
    {
        const QSignalBlocker fuelBlocker(m_fuel);
        const QSignalBlocker stationBlocker(m_station);
        m_fuel->setCurrentIndex(0);
        m_station->setCurrentIndex(0);
    }
    enableFuel(page, true);
    // The station filter is disabled on every page change, whatever the page.
    m_station->setEnabled(false);
}

void StatFilterFields::enableFuel(int page, bool enabled)
{
    // Both conditions must hold. For example, enableFuel(PageOverall, true) still disables the
    // fuel filter.
    m_fuel->setEnabled(enabled && (page == PageStatistics || page == PageCharts));
}

} // namespace Statistics
