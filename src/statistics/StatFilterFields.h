#pragma once

#include <QDate>
#include <QObject>
#include <QString>

class QComboBox;
class QDateEdit;
class QTimer;

// The filters above the statistics window's pages.
namespace Statistics
{

// The period (dtpDatumOd, dtpDatumDo) and the fuel and station filters (cboTypPHM, cboPumpa). A
// change of the dates settles first: a date stepped with its arrows or typed digit by digit counts
// once, for the date the user arrives at.
class StatFilterFields : public QObject
{
    Q_OBJECT

public:
    StatFilterFields(QDateEdit* from, QDateEdit* to, QComboBox* fuel, QComboBox* station, QObject* parent);

    QDate from() const;
    QDate to() const;
    // From on or after to: nothing is computed for the range.
    bool rangeEmpty() const { return from() >= to(); }
    // The fuel chosen; empty for all fuels.
    QString fuelName() const;

    // A change of the dates waits to settle.
    bool settling() const;
    // The change waiting to settle is taken now; false when none waits.
    bool stopSettling();
    // While a menu of the window is open, a change waiting to settle is held: nothing is computed
    // under the menu. The menu's item settles it first; a menu closed without a choice lets it
    // wait again (releaseSettling).
    void holdSettling();
    void releaseSettling();

    // At a showing: the range from the vehicle's first refuelling (1899-12-30 without one) to
    // today, and the fuel and station lists read again, "all" first and chosen. Read in one
    // transaction; when it fails, the error is shown and the range starts at 1899-12-30 and the
    // lists hold "all" alone.
    void reset(int vehicleId);
    // Both filters back on "all"; the fuel's enabled only on the pages that use it, the station's
    // not until a chart needs it.
    void followPage(int page);
    // The fuel's filter enabled as the page says after an empty range, or disabled for one.
    void enableFuel(int page, bool enabled);

signals:
    // The dates stayed unchanged for a moment after a change.
    void rangeSettled();
    // The user chose a fuel or a station.
    void filterChosen();

private:
    QDateEdit* m_from;
    QDateEdit* m_to;
    QComboBox* m_fuel;
    QComboBox* m_station;
    QTimer* m_settle;
    bool m_held = false; // a change waits while a menu is open
};

} // namespace Statistics
