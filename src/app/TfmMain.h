#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QHash>
#include <QMainWindow>
#include <QStringList>

#include "app/MainMenu.h"
#include "core/FirstShowSteps.h"
#include "core/Leftovers.h"
#include "gui/MainWindowApi.h"
#include "gui/WindowPlacement.h"

class QComboBox;
class BusyPanel;
class QLabel;
class QStatusBar;
class QToolBar;
class Ini;

namespace Refuelling
{
class MainListView;
class VehicleLogState;
} // namespace Refuelling

// The main window: the control bar (vehicle, month and year filters and four tool bars, each
// its own tool bar so the user can arrange and hide them), the list VSTS, the status bar with
// three panels and the busy notice InfoPanel. Its creation runs the database start-up; its
// first showing finishes the start; its destruction saves the layout.
class TfmMain : public QMainWindow, public MainWindowApi
{
    Q_OBJECT

public:
    explicit TfmMain(QWidget* parent = nullptr);
    ~TfmMain() override;

    // The creation, in order: switches, folders, settings file, language, database location, the
    // no-database window when the local database is missing, the connection, the vehicles, the
    // list columns, the window placement and the control bar. Returns false when the program is
    // to end now (exitCode() tells with what code); the window is then not to be shown, and its
    // destruction saves nothing.
    bool FormCreate(const QStringList& arguments);
    bool programEnded() const { return m_ended; }
    int exitCode() const { return m_exitCode; }
    // The start without a database file: the way chosen that has not put a database in place,
    // "konec" when the user ended there; empty after a start with a database.
    QString noDatabaseChoice() const { return m_noDatabaseChoice; }

    // Another start of the program was attempted: restore and raise the window (or the modal
    // window that is open during the start).
    void bringToFront() override;

    // MainWindowApi
    QWidget* widget() override { return this; }
    int currentVehicleIndex() const override;
    int currentVehicleId() const override;
    int vehicleCount() const override;
    QString currentVehicleText() const override;
    bool databaseConnected() const override;
    void ZobrazPanel(const QString& text) override;
    void SkryjPanel() override;
    void NactiVozidlaExecute() override;
    int focusedRefuellingId() const override;
    QList<int> selectedRefuellingIds() const override;
    QWidget* mainListWidget() const override;
    QPoint popupPoint() const override;
    QRect popupRow() const override;
    void NastavJazykExecute() override;
    void refreshCommandStates() override;
    void setCurrentVehicleIndex(int index) override;
    void selectVehicleQuietly(int index) override;
    void reconnectDatabase() override;
    void restoreListColumns() override;

    // Builds the list's columns (captions with the unit texts, designed widths), dropping any
    // there were.
    void VytvorSloupceVST();

    // Output helpers of the update check; each takes its text from Text (VypisDotaz also its
    // caption from Titulek and leaves the answer, 6 Yes or 7 No, in AnoNeRslt).
    QString Text;
    QString Titulek;
    int AnoNeRslt = 0;
    void VypisNaPanel();
    void VypisNaStatusBar();
    void VypisNaSplash();
    void VypisInfo();
    void VypisVarovani();
    void VypisDotaz();

    MainMenu* mainMenu() const { return m_menu; }

    // The control-bar items in the order of their [panely] numbers: the tool bars holding
    // cboAuto, cboMesic and cboRok, then tbHlavni, tbUpravy, tbNastroje and tbExport.
    const std::array<QToolBar*, 7>& controlBarItems() const { return m_bands; }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createFrame();
    void endProgram(int code);
    // The steps of FormCreate; those that answer false end the start (the program is to end).
    void applySwitches(const QStringList& arguments);
    bool openSettings();
    bool setUpFolders();
    void chooseLanguageAtStart(const Ini& ini);
    // The database's location: local when a server is chosen without an address; without a local
    // database file, the start without one.
    bool chooseDatabaseLocation(const Ini& ini);
    // Connects, and while the database cannot be read, lets the user choose another way.
    bool connectAtStart();
    void readLanguage();
    void removeLeftovers();
    void applyPlacement();
    QSize firstWindowSize();
    bool sizeStored() const;
    bool barPlacesStored() const;
    int availableRowWidth() const;
    void savePlacement(Ini& ini) const;
    void applyControlBar(bool scaleWidths);
    void saveControlBar(Ini& ini) const;
    void setComboWidths(int dpiAddedPercent);
    void fitComboWidths();
    void FormShow();
    void setFirstShowSteps();
    void clearFirstShowSteps();
    void FormDestroy();

    QStringList m_ownSteps;                       // the first-showing places filled by this window
    MainFrameWidgets m_frame;                     // the combos and the four button bars
    std::array<QToolBar*, 7> m_bands{};           // the control-bar items in [panely] order
    std::array<int, 3> m_comboWidths{};           // the designed widths of the combos, for the density
    Refuelling::VehicleLogState* m_log = nullptr; // what VSTS shows; the program's vehicle log
    Refuelling::MainListView* VSTS = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 3> m_statusPanels{};
    BusyPanel* InfoPanel = nullptr;
    MainMenu* m_menu = nullptr;

    std::unique_ptr<Ini> m_settings;
    TemporaryFilesClaims m_temporaryFiles; // the folders this program writes temporary files into
    bool m_ended = false;                  // the program was ended during creation
    int m_exitCode = 0;
    QString m_noDatabaseChoice;
    bool m_controlBarLoaded = false; // [panely] was applied, so it is saved back
    bool m_placementLoaded = false;  // [okno] was applied, so it is saved back
    bool m_firstShowDone = false;
    bool m_shutDown = false;                    // the layout is saved and the database detached
    QList<WindowPlacement::Band> m_loadedBands; // [panely] as read, kept until the bars are laid out
};
