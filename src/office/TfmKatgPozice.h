#pragma once

#include <memory>
#include <optional>

#include "office/OfficeListWindow.h"

namespace Ui
{
class TfmKatgPozice;
}

// The positions of drivers and contacts (pozice) or the company categories (kategorie_firem):
// the caller writes the table's name into the hidden label lblCo before showing the window.
class TfmKatgPozice : public OfficeListWindow
{
    Q_OBJECT

public:
    explicit TfmKatgPozice(QWidget* parent = nullptr);
    ~TfmKatgPozice() override;

    // The list that lblCo names; none for any other word.
    std::optional<CodeList> list() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfmKatgPozice> m_ui;
};

// Writes the list's table name into lblCo and shows the program's one window of it modally.
void ShowKatgPozice(CodeList list);
