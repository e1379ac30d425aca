#pragma once

#include <memory>
#include <optional>

#include "finance/LedgerKind.h"
#include "gui/RecordListDialog.h"

namespace Ui
{
class TfmKategorie;
}

// The categories of one ledger (typy_vydaju or typy_prijmu): the caller writes the ledger's mode
// word, "vydaje" or "prijmy", into the hidden label Label1 before showing the window.
class TfmKategorie : public CodeListWindow
{
    Q_OBJECT

public:
    explicit TfmKategorie(QWidget* parent = nullptr);
    ~TfmKategorie() override;

    // The ledger that Label1 names; none for any other word.
    std::optional<Finance::Ledger> ledger() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfmKategorie> m_ui;
};

// Writes the ledger's mode word into Label1 and shows the program's one categories window
// modally.
void ShowCategories(Finance::Ledger ledger);
