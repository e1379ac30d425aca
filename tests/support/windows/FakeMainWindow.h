#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include "gui/MainWindowApi.h"

// A main window for tests of windows and commands that reach it only through MainWindowApi,
// with the vehicle log they reach through VehicleLogAccess: no vehicle, no connection, a status
// set by the test, a count of the reloads and status reads asked for, and the notices said. Registers itself
// as the program's main window and vehicle log while it lives. Override what a test needs.
class FakeMainWindow : public MainWindowApi, public VehicleLogAccess
{
public:
    FakeMainWindow()
    {
        setMainWindow(this);
        SetCurrentVehicleLog(this);
    }
    ~FakeMainWindow() override
    {
        ReleaseCurrentVehicleLog(this);
        if (mainWindow() == this)
            setMainWindow(nullptr);
    }

    QWidget* widget() override { return nullptr; }
    QWidget* mainListWidget() const override { return list; }
    int currentVehicleIndex() const override { return vehicleIndex; }
    int currentVehicleId() const override { return vehicleIndex < 0 ? 0 : vehicleId; }
    int vehicleCount() const override { return vehicles; }
    QString currentVehicleText() const override { return vehicleIndex < 0 ? QString() : vehicleText; }
    bool databaseConnected() const override { return connected; }
    void ZobrazPanel(const QString& text) override { notices << text; }
    void SkryjPanel() override {}
    void NactiVozidlaExecute() override { ++vehicleReloads; }
    // VehicleLogAccess
    VehicleStatus vehicleStatus() const override { return status; }
    void VypoctiRychlouSpotrebu(int) override { ++statusReads; }
    MainListMode mode() const override { return listMode; }
    void reload(MainListMode) override { ++listReloads; }
    void applyChange(int) override { reloadInMode(); }
    QList<double> shownPricesPerLitre() const override { return shownPrices; }
    int focusedRefuellingId() const override { return focusedRefuelling; }
    QList<int> selectedRefuellingIds() const override { return selectedRefuellings; }
    QPoint popupPoint() const override { return popupAt; }
    QRect popupRow() const override { return popupRowAt; }
    void NastavJazykExecute() override { ++captionRefreshes; }
    void refreshCommandStates() override { ++stateRefreshes; }
    void setCurrentVehicleIndex(int index) override { vehicleIndex = index; }
    void reconnectDatabase() override { ++reconnects; }
    void restoreListColumns() override { ++columnRestores; }
    void bringToFront() override { ++raises; }

    int vehicleIndex = -1;
    int vehicleId = 1;
    int vehicles = 0; // how many vehicles the combo holds
    QString vehicleText;
    VehicleStatus status; // what the main list would have read for the current vehicle
    MainListMode listMode = MainListMode::Normal;
    QList<double> shownPrices; // of the rows the main list shows
    bool connected = false;
    int vehicleReloads = 0;
    int listReloads = 0;
    int statusReads = 0;
    int focusedRefuelling = 0;
    QList<int> selectedRefuellings;
    QWidget* list = nullptr; // a test's own main list, if it has one
    QPoint popupAt;
    QRect popupRowAt; // empty: no row known
    int captionRefreshes = 0;
    int stateRefreshes = 0;
    int reconnects = 0;
    int columnRestores = 0;
    int raises = 0;
    QStringList notices; // what the main window's notice said, in order
};
