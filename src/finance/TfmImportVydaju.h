#pragma once

#include <memory>

#include "finance/LedgerKind.h"
#include "gui/CsvImportDialog.h"

class QComboBox;

namespace Ui
{
class TfmImportVydaju;
}

// Adds rows of a CSV file to a ledger of the current vehicle, all in the category chosen in the
// category box: the import window of the CSV engine with the date, the description and the
// amount as its fields. Import refuses without a category; a failed backup closes the window
// with OK, so that the ledger shows its unchanged rows again. One instance per ledger for the
// run.
class TfmImportVydaju : public CsvImportDialog
{
    Q_OBJECT

public:
    explicit TfmImportVydaju(QWidget* parent = nullptr,
                             const Finance::LedgerKind& kind = Finance::ExpenditureKind());
    ~TfmImportVydaju() override;

    const Finance::LedgerKind& kind() const { return m_kind; }
    QComboBox* categoryCombo() const; // cboTypVydaje, cboTypPrijmu

protected:
    void prepareShowing() override;
    QList<CsvField> importFields() const override;
    std::unique_ptr<CsvImportRules> makeRules() override;
    bool mayImport() override;
    int resultAfterFailedBackup() const override { return Accepted; }

private:
    void fillCategories();

    std::unique_ptr<Ui::TfmImportVydaju> m_ui;
    const Finance::LedgerKind& m_kind;
};

// Shows the kind's import window modally; true when it closed with OK (rows stored, or a failed
// backup that stored nothing), after which the ledger reloads.
bool ShowLedgerImport(const Finance::LedgerKind& kind);
