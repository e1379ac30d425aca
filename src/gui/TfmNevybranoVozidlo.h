#pragma once

#include <memory>

#include <QDialog>

namespace Ui
{
class TfmNevybranoVozidlo;
}

// The notice shown by a command that needs a selected vehicle when there is none. Its link
// Label4 opens the vehicle management (the registered command) and closes the notice with OK
// when that window closes; while the command is not available the link is disabled.
class TfmNevybranoVozidlo : public QDialog
{
    Q_OBJECT

public:
    explicit TfmNevybranoVozidlo(QWidget* parent = nullptr);
    ~TfmNevybranoVozidlo() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Label4Click();

    std::unique_ptr<Ui::TfmNevybranoVozidlo> m_ui;
};

// True when the main window has a selected vehicle; otherwise shows the notice and gives false.
bool RequireVehicle();
