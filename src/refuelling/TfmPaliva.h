#pragma once

#include <memory>

#include "refuelling/NameListWindow.h"

namespace Ui
{
class TfmPaliva;
}

// The window of the fuel names (nazvy_paliv), a name each.
class TfmPaliva : public NameListWindow
{
    Q_OBJECT

public:
    explicit TfmPaliva(QWidget* parent = nullptr);
    ~TfmPaliva() override;

private:
    std::unique_ptr<Ui::TfmPaliva> m_ui;
};

// Shows the program's one window of the fuel names modally; it is made at the first use and kept for the run.
void ShowFuelNamesWindow();
