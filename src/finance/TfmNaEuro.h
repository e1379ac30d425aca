#pragma once

#include <memory>

#include <QDialog>

#include "finance/CurrencyConversion.h"

namespace Ui
{
class TfmNaEuro;
}

// The currency conversion's dialog: the scope (cboRozsah, set back to the current vehicle at
// every showing) and the exchange rate (ledKurz, kept between showings) beside the old currency
// symbol. Convert closes it with OK only for a rate the conversion accepts.
class TfmNaEuro : public QDialog
{
    Q_OBJECT

public:
    explicit TfmNaEuro(QWidget* parent = nullptr);
    ~TfmNaEuro() override;

    Finance::ConversionScope scope() const;
    QString rate() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void btPrepocitatClick();

    std::unique_ptr<Ui::TfmNaEuro> m_ui;
};

// The menu item mmPrepocetMeny: with a vehicle selected, the dialog; on OK, as long work with its
// progress and Cancel, the automatic backup, then the conversion in one transaction; then the main
// list's reload, and after all vehicles the notice to set the new symbol and the settings window
// on its localisation page. Cancelled, every amount stays as it was and nothing follows.
void mmPrepocetMenyClick();
