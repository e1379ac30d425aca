#pragma once

#include <array>

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "FakeMainWindow.h"
#include "core/AppContext.h"
#include "core/Commands.h"
#include "gui/DropDownCombo.h"
#include "refuelling/MainListView.h"
#include "store/Connection.h"

namespace Fixture
{

// The main window around its real list, as commands reach it: the vehicle combo (its ids in
// item data), the year and month choices ("All" each, then the months), the status
// panels, the filter mark and the list's reload as the real main window does it. Connected.
class MainListWindow : public FakeMainWindow
{
public:
    MainListWindow()
    {
        cboRok->addItem(QStringLiteral("All"));
        cboMesic->addItem(QStringLiteral("All"));
        for (int m = 1; m <= 12; ++m)
            cboMesic->addItem(QLocale().monthName(m));
        Refuelling::MainListFrame frame;
        frame.window = &window;
        frame.cboAuto = cboAuto;
        frame.cboRok = cboRok;
        frame.cboMesic = cboMesic;
        frame.panels = panels;
        frame.showFilterMark = [this](bool filtered) { filterMark = filtered; };
        view->attach(frame);
        view->VytvorSloupceVST();
        list = view;
        connected = true;
    }
    QWidget* widget() override { return &window; }
    int currentVehicleIndex() const override { return cboAuto->currentIndex(); }
    int currentVehicleId() const override { return cboAuto->currentData().toInt(); }
    int vehicleCount() const override { return cboAuto->count(); }
    QString currentVehicleText() const override { return cboAuto->currentText(); }
    void AktualizujSeznamVST(bool tank, bool suspicious) override
    {
        ++listReloads;
        view->AktualizujSeznamVST(tank, suspicious);
    }
    void refuellingChanged(int id) override { view->refuellingChanged(id); }
    void showSuspiciousRefuellings(int deviation) override
    {
        ++listReloads;
        view->showSuspiciousRefuellings(deviation);
    }
    VehicleStatus vehicleStatus() const override { return view->vehicleStatus(); }
    QList<double> filteredPricesPerLitre() const override { return view->filteredPricesPerLitre(); }
    QList<double> shownPricesPerLitre() const override { return view->shownPricesPerLitre(); }

    QWidget window;
    QComboBox* cboAuto = new QComboBox(&window);
    DropDownCombo* cboRok = new DropDownCombo(&window);
    QComboBox* cboMesic = new QComboBox(&window);
    std::array<QLabel*, 3> panels{new QLabel(&window), new QLabel(&window), new QLabel(&window)};
    Refuelling::MainListView* view = new Refuelling::MainListView(&window);
    bool filterMark = false;
};

// Shows the window with `car` as its only vehicle, named `vehicleText`, at these year and month
// choices, and loads the list. False when the window does not come up.
inline bool ShowVehicleList(MainListWindow& main, int car, const QString& vehicleText, int yearIndex,
                            int monthIndex)
{
    main.cboAuto->addItem(vehicleText, car);
    main.cboAuto->setCurrentIndex(0);
    main.cboRok->setCurrentIndex(yearIndex);
    main.cboMesic->setCurrentIndex(monthIndex);
    main.window.show();
    if (!QTest::qWaitForWindowExposed(&main.window))
        return false;
    main.AktualizujSeznamVST(false, false);
    return true;
}

// What a test of the list's commands leaves behind, once its window is gone: the connection,
// the registered commands, the vehicles and the list's mode.
inline void CloseListWorld()
{
    OdpojDBExecute();
    Commands::clearForTesting();
    appContext().ListMode = MainListMode::Normal;
}

} // namespace Fixture
