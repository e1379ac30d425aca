#pragma once

#include <memory>

#include "office/OfficeListWindow.h"

namespace Ui
{
class TfmSkupinyRO;
}

// The driving-licence groups (ridicaky) that drivers hold: a group name and its description.
class TfmSkupinyRO : public OfficeListWindow
{
    Q_OBJECT

public:
    explicit TfmSkupinyRO(QWidget* parent = nullptr);
    ~TfmSkupinyRO() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfmSkupinyRO> m_ui;
};

// Shows the program's one window of the licence groups modally.
void ShowSkupinyRO();
