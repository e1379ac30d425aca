#pragma once

#include <memory>

#include <QDialog>

#include "core/MainListMode.h"
#include "core/PickedId.h"
#include "refuelling/MainListFilter.h"

class Database;
class QLabel;
class QMenu;

namespace Ui
{
class TfmFiltrHlavni;
}

// The main list's filter window: a date range, fuel, payment, station, kind of driving, a text
// of the note, the total price against a number and a driver. One window for the run: the date
// range, the note, the comparison and the price stay from one use to the next; the lists are
// refilled by each use and the driver is cleared at each showing. Enter is OK, Esc Cancel; OK
// with a price that is no number says so and keeps the window open.
class TfmFiltrHlavni : public QDialog
{
    Q_OBJECT

public:
    explicit TfmFiltrHlavni(QWidget* parent = nullptr);
    ~TfmFiltrHlavni() override;

    // The driver picked; no one: any driver.
    PickedId driverId() const { return m_driverId; }
    void setDriverId(PickedId id) { m_driverId = id; }
    // The indexes of fuel, payment and station chosen at the last OK, as decimal text.
    QLabel* lbTypPHM;
    QLabel* lbPlatba;
    QLabel* lbPumpa;
    QMenu* PopupMenu1; // the remembered notes

    // Refills the four lists, each on its first item ("all"). Throws DatabaseError.
    void fillLists(Database& db);
    // The conditions as the window holds them.
    Refuelling::FilterConditions conditions() const;
    // Keeps the indexes of fuel, payment and station in their hidden labels.
    void keepChosenIndexes();
    // The main list shows one of its checks.
    void checkModeShown(MainListMode mode);

    void btOkClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void lbPoznamkyClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void cbDatumClick();

    std::unique_ptr<Ui::TfmFiltrHlavni> m_ui;
    PickedId m_driverId;
};
