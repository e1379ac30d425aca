#pragma once

#include <memory>

#include <QDialog>

#include "core/PickedId.h"
#include "trips/BookExport.h"
#include "trips/BookFilter.h"

class QMenu;

namespace Ui
{
class TfmFiltrJizdy;
}

namespace Trips
{

struct PlaceLists;

// The trip book's filter: a date range, from/over/to, the trip category, purpose, note, driver
// and customer, each text exact or a partial match. One window for the run that keeps what the
// user set between showings (the exports read it to describe a filtered page); the category goes
// back to "all" at every opening and the driver and customer are cleared at every showing.
// A right click on the date box offers this month and the previous one. Enter is OK, Esc Cancel.
class TfmFiltrJizdy : public QDialog
{
    Q_OBJECT

public:
    explicit TfmFiltrJizdy(QWidget* parent = nullptr);
    ~TfmFiltrJizdy() override;

    QMenu* PopupMenu1() const { return m_quickRanges; }

    // Before showing: the place lists refilled (the texts typed stay), the date pickers enabled
    // by the date box, the category back to "all".
    void prepare(const PlaceLists& places);
    // A search shows the whole book: no date range, no places, purpose, note, category, driver or
    // customer; the dates and the partial-match boxes stay.
    void resetForSearch();
    // The filter as the window holds it.
    BookFilter filter() const;
    // Its controls as they show, for the description of a filtered page.
    FilterControls controls() const;
    // The driver and the customer picked; no one: any.
    PickedId driverId() const { return m_driverId; }
    void setDriverId(PickedId id) { m_driverId = id; }
    PickedId customerId() const { return m_customerId; }

    void cbDatumClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void pmTentoMesicClick();
    void pmMinulyMesicClick();

protected:
    // The trip documents' filter has no quick date ranges.
    TfmFiltrJizdy(QWidget* parent, bool quickRanges);
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void setRange(const DateRange& range);

    std::unique_ptr<Ui::TfmFiltrJizdy> m_ui;
    QMenu* m_quickRanges = nullptr;
    PickedId m_driverId;
    PickedId m_customerId;
};

// The trip documents' filter: the same fields, the three places offered from one list.
class TfmFiltrDokladyJizdy : public TfmFiltrJizdy
{
    Q_OBJECT

public:
    explicit TfmFiltrDokladyJizdy(QWidget* parent = nullptr);
};

} // namespace Trips
