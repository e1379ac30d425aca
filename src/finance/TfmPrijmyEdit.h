#pragma once

#include "finance/TfmVydajeEdit.h"

// The income edit dialog: the ledger's edit dialog made for incomes (amount, date, category and
// description; its change moves the income to the current vehicle).
class TfmPrijmyEdit : public TfmVydajeEdit
{
    Q_OBJECT

public:
    explicit TfmPrijmyEdit(QWidget* parent = nullptr) : TfmVydajeEdit(parent, Finance::IncomeKind()) {}
};
