#pragma once

#include <memory>

#include <QDialog>
#include <QList>

#include "finance/Categories.h"
#include "finance/LedgerFilter.h"
#include "finance/LedgerKind.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui
{
class TfmFiltrVydaje;
}

// The filter dialog of a ledger's list page. The program keeps one for the run, so its fields
// stay between uses; only the category list is rebuilt before each showing. Enter is OK, Esc
// Cancel; the amount field takes digits and one decimal separator of the locale.
class TfmFiltrVydaje : public QDialog
{
    Q_OBJECT

public:
    explicit TfmFiltrVydaje(QWidget* parent = nullptr,
                            const Finance::LedgerKind& kind = Finance::ExpenditureKind());
    ~TfmFiltrVydaje() override;

    // Fills the category list ("All_Vse" first, chosen) and the captions; the other fields keep
    // what they held.
    void prepare(const QList<Finance::Category>& categories);
    // The conditions as the fields hold them.
    Finance::LedgerFilter filter() const;

    QCheckBox* cbDatum;
    QDateEdit* dtpDatumOd;
    QDateEdit* dtpDatumDo;
    QComboBox* cboTypVydaje;
    QLineEdit* edPoznamka;
    QComboBox* cboPorovnani;
    QLineEdit* edCena;
    QLabel* lbTypVydaje; // the chosen category's index after OK, for the print
    QPushButton* btOK;
    QPushButton* btStorno;

    void accept() override;

protected:
private:
    std::unique_ptr<Ui::TfmFiltrVydaje> m_ui;
    const Finance::LedgerKind& m_kind;
    QList<Finance::Category> m_categories;
};
