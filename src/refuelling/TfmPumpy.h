#pragma once

#include <memory>

#include "refuelling/NameListWindow.h"

namespace Ui
{
class TfmPumpy;
}

// The window of the petrol stations (pumpy), a name and a note each.
class TfmPumpy : public NameListWindow
{
    Q_OBJECT

public:
    explicit TfmPumpy(QWidget* parent = nullptr);
    ~TfmPumpy() override;

private:
    std::unique_ptr<Ui::TfmPumpy> m_ui;
};

// Shows the program's one window of the petrol stations modally; it is made at the first use and kept for the
// run.
void ShowPetrolStationsWindow();
