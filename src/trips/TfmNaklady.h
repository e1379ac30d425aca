#pragma once

#include <memory>

#include <QDialog>

#include "trips/TripCosts.h"

class QLabel;
class QLineEdit;

namespace Ui
{
class TfmNaklady;
}

namespace Trips
{

// The trip cost calculator, modal and one for the run: the distance, rides, passengers and other
// costs typed by the user, the average consumption and fuel price the opener filled in, and the
// places of the trip. Calculate fills the summary, Save writes it into the export folder; the
// route button opens the trip's route on a web map. It writes nothing to the database.
class TfmNaklady : public QDialog
{
    Q_OBJECT

public:
    explicit TfmNaklady(QWidget* parent = nullptr);
    ~TfmNaklady() override;

    // Before each showing: pictures and captions, the trip's fields and the summary emptied (the
    // other costs, consumption and price kept), the place lists read again.
    void FormShow();
    void btVypocitatClick();
    void btUlozitClick();
    // The opener's value with two decimals and the locale's separator, shown whole even when it is
    // longer than the field takes when typed or pasted.
    void SetInitialValue(TripCostField field, double value);

private:
    struct NumberField {
        QLineEdit* edit;
        QLabel* caption;
        bool decimal;
        int limit; // the most characters the user may type, and whole digits the field takes
    };
    QList<NumberField> numberFields() const;
    QLabel* captionOf(TripCostField field) const;
    QLineEdit* editOf(TripCostField field) const;

    std::unique_ptr<Ui::TfmNaklady> m_ui;
    QList<NumberField> m_fields;
};

// The main window's Calculate trip costs command: the current vehicle's average consumption and
// the mean price per litre of the rows the main list shows filled in, then the calculator shown.
void mmNakladyNaCestuClick();

} // namespace Trips
