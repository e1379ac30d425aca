#pragma once

#include <memory>

#include "gui/CsvImportDialog.h"

namespace Ui
{
class TfmImportCSV;
}

// Adds refuellings of the current vehicle from a CSV file: the import window of the CSV engine
// with the fields of a refuelling, and one fuel and one payment for every row. A failed backup
// closes the window without a reload. One instance for the run.
class TfmImportCSV : public CsvImportDialog
{
    Q_OBJECT

public:
    explicit TfmImportCSV(QWidget* parent = nullptr);
    ~TfmImportCSV() override;

protected:
    void prepareShowing() override;
    QList<CsvField> importFields() const override;
    std::unique_ptr<CsvImportRules> makeRules() override;

private:
    void fillCodeLists();

    std::unique_ptr<Ui::TfmImportCSV> m_ui;
};

// The import command: the window modally for the chosen vehicle; the main list reloaded after OK.
void mmImportCSVClick();
