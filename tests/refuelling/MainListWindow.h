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
#include "refuelling/VehicleLogState.h"
#include "store/Connection.h"

namespace Fixture
{

// The main window around its real list and vehicle log, as commands reach them: the vehicle
// combo (its ids in item data), the year and month choices ("All" each, then the months), the
// status panels, the filter mark, and the log registered as the program's, its reloads counted.
// Connected.
class MainListWindow : public FakeMainWindow
{
public:
    MainListWindow()
    {
        SetCurrentVehicleLog(&log);
        QObject::connect(&log, &Refuelling::VehicleLogState::reloadRequested, &window,
                         [this] { ++listReloads; });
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
    // The main window's load of the list, as a test asks it.
    void AktualizujSeznamVST(MainListMode mode = MainListMode::Normal)
    {
        ++listReloads;
        view->AktualizujSeznamVST(mode);
    }
    void showSuspiciousRefuellings(int deviation)
    {
        ++listReloads;
        view->showSuspiciousRefuellings(deviation);
    }
    // VehicleLogAccess, answered by the real log that the program's code reaches.
    VehicleStatus vehicleStatus() const override { return log.vehicleStatus(); }
    MainListMode mode() const override { return log.mode(); }

    Refuelling::VehicleLogState log; // outlives the window and its list
    QWidget window;
    QComboBox* cboAuto = new QComboBox(&window);
    DropDownCombo* cboRok = new DropDownCombo(&window);
    QComboBox* cboMesic = new QComboBox(&window);
    std::array<QLabel*, 3> panels{new QLabel(&window), new QLabel(&window), new QLabel(&window)};
    Refuelling::MainListView* view = new Refuelling::MainListView(log, &window);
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
    main.AktualizujSeznamVST();
    return true;
}

// What a test of the list's commands leaves behind, once its window (and its list's mode) is
// gone: the connection, the registered commands and the vehicles.
inline void CloseListWorld()
{
    OdpojDBExecute();
    Commands::clearForTesting();
}

} // namespace Fixture
