#pragma once

#include "finance/TfmImportVydaju.h"

// The CSV import of incomes: the import window made for incomes.
class TfmImportPrijmu : public TfmImportVydaju
{
    Q_OBJECT

public:
    explicit TfmImportPrijmu(QWidget* parent = nullptr) : TfmImportVydaju(parent, Finance::IncomeKind()) {}
};
