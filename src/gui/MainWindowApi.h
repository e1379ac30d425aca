#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include "core/VehicleLogAccess.h"

class QWidget;

// What the main window tells the windows that follow it.
class MainWindowEvents : public QObject
{
    Q_OBJECT

signals:
    // Another vehicle became the current one (0 when none is now); a quiet selection and the
    // reload of the vehicles do not tell it.
    void currentVehicleChanged(int vehicleId);
};

// What the other subsystems may ask of the main window, without including it: the current
// vehicle (cboAuto, its items carrying their ids), the connection state, the busy notice and the
// reloads after a change. A command that changed what the main window shows calls the matching
// reload here itself; the menus never reload by a command's name. What the main list shows (its
// rows, mode and the vehicle's status) is the vehicle log's (core/VehicleLogAccess.h).
class MainWindowApi
{
public:
    MainWindowApi() = default;
    virtual ~MainWindowApi() = default;
    MainWindowApi(const MainWindowApi&) = delete;
    MainWindowApi& operator=(const MainWindowApi&) = delete;

    // Where the window's changes are told; it lives as long as the window.
    MainWindowEvents* events() { return &m_events; }

    virtual QWidget* widget() = 0;
    // The main refuelling list VSTS, for the subsystem that owns its class; nullptr without one.
    virtual QWidget* mainListWidget() const = 0;
    virtual int currentVehicleIndex() const = 0; // -1 when no vehicle is selected
    virtual int currentVehicleId() const = 0;    // 0 when none
    virtual int vehicleCount() const = 0;        // the vehicles of cboAuto
    virtual QString currentVehicleText() const = 0;
    virtual bool databaseConnected() const = 0;
    // Shows and hides the main window's notice (a BusyPanel) for what is told in passing.
    virtual void ZobrazPanel(const QString& text) = 0;
    virtual void SkryjPanel() = 0;
    virtual void NactiVozidlaExecute() = 0; // reloads the vehicles of cboAuto
    // The main list's focused refuelling (0 when no row has the focus) and the selected ones, in
    // the list's order.
    virtual int focusedRefuellingId() const = 0;
    virtual QList<int> selectedRefuellingIds() const = 0;
    // The screen point where the list's pop-up menu PopupMenu1 was last opened.
    virtual QPoint popupPoint() const = 0;
    // The screen rectangle of the list's row that pop-up menu was opened on; empty when unknown.
    virtual QRect popupRow() const = 0;
    virtual void NastavJazykExecute() = 0;   // sets every caption again (after the settings)
    virtual void refreshCommandStates() = 0; // asks every command's enabled rule again
    // Selects a vehicle of cboAuto by its index.
    virtual void setCurrentVehicleIndex(int index) = 0;
    // Selects a vehicle of cboAuto by its index without the reactions of a change of vehicle
    // (the main list is not reloaded), for a loop over the vehicles that restores the original.
    virtual void selectVehicleQuietly(int index) { setCurrentVehicleIndex(index); }
    // Disconnects and connects the database again (a changed connection character set).
    virtual void reconnectDatabase() = 0;
    // Builds the main list's columns again and restores their stored layout (after the settings).
    virtual void restoreListColumns() = 0;
    virtual void bringToFront() = 0; // raises the main window (or the modal window above it)

private:
    MainWindowEvents m_events;
};

// The running main window, or nullptr before it exists (and in tests without one).
MainWindowApi* mainWindow();
// Setting one also makes the commands that need a vehicle ask it (RequireVehicle).
void setMainWindow(MainWindowApi* window);
// The running main window's current vehicle; 0 without a main window or a vehicle chosen.
int CurrentVehicleId();

// Says `text` on the running main window's notice for `milliseconds`, without waiting: the notice
// goes by itself (the brief "done" after long work). Does nothing without a main window.
void ShowBriefMainNotice(const QString& text, int milliseconds);
