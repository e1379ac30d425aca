#pragma once

#include "finance/TfmFiltrVydaje.h"

// The filter dialog of the incomes list: the ledger's filter dialog made for incomes.
class TfmFiltrPrijmy : public TfmFiltrVydaje
{
    Q_OBJECT

public:
    explicit TfmFiltrPrijmy(QWidget* parent = nullptr) : TfmFiltrVydaje(parent, Finance::IncomeKind()) {}
};
