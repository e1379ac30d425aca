#pragma once

#include "finance/TfmVydaje.h"

// The incomes window: the ledger window made for incomes, browse mode only.
class TfmPrijmy : public TfmVydaje
{
    Q_OBJECT

public:
    explicit TfmPrijmy(QWidget* parent = nullptr) : TfmVydaje(parent, Finance::IncomeKind()) {}
};
