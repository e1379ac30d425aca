#pragma once

#include <memory>

#include "maintenance/MaintenanceEditDialog.h"

namespace Ui
{
class TfmProhlidkyEdit;
}

// The inspection dialog: its date, how many months until the next one (0: once), the description
// and whether the statistics count it. OK moves a past date of a repeating inspection forward and
// refuses one that does not repeat. Made once: the statistics box keeps its state for the next
// new inspection.
class TfmProhlidkyEdit : public MaintenanceEditDialog
{
    Q_OBJECT

public:
    explicit TfmProhlidkyEdit(QWidget* parent = nullptr);
    ~TfmProhlidkyEdit() override;

    // As TfmUdrzbaEdit::prepare.
    bool prepare(Maintenance::EditMode mode, qint64 id);
    void btOkClick() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfmProhlidkyEdit> m_ui;
};
