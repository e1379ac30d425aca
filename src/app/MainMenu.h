#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "core/Commands.h"

class QAction;
class QComboBox;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;
class MainWindowApi;

namespace MenuTables
{
struct Entry;
}

// The widgets of the main window's control bar that the commands work on. A combo that sits in
// a QToolBar of its own is shown and hidden through that tool bar.
struct MainFrameWidgets {
    QToolBar* tbHlavni = nullptr;
    QToolBar* tbUpravy = nullptr;
    QToolBar* tbNastroje = nullptr;
    QToolBar* tbExport = nullptr;
    QComboBox* cboAuto = nullptr;
    QComboBox* cboMesic = nullptr;
    QComboBox* cboRok = nullptr;
};

// The main window's command surface: the menu bar MainMenu1, the list's pop-up menu
// PopupMenu1 and the buttons of the four tool bars, their captions in the current language, the
// tool-bar toggles and reset, the about box and the small commands that open folders, documents
// and web pages.
//
// The items are placed as app/MenuTables.h lays them out and shown as the subsystems' command
// tables describe their commands. Every item runs its command through the command registry
// under the command's name (the object name of its main-menu item, for example "mmVydaje",
// "mmNovyZaznam", "mmExportCSV"); until someone registers that name the item and its tool
// buttons stay visible and disabled. Pop-up items and tool buttons run the command of their menu
// item. The exit, the tool-bar reset and the developer console are this class's own table,
// registered while it lives.
class MainMenu : public QObject
{
    Q_OBJECT

public:
    MainMenu(QMainWindow* window, const MainFrameWidgets& frame, MainWindowApi* api);
    ~MainMenu() override;

    // Creates the menu bar (set on the window), the pop-up menu and the tool buttons, with
    // object names, shortcuts, menu images and the enabled states of the current context.
    void build();

    // Sets every caption, hint and the window title in the current language ([lokalizace]
    // jazyk), shows or hides the Czech-only items, refills the month and year filters (index 0)
    // and refreshes the enabled states.
    void NastavJazykExecute();

    // Icons: the image list is rebuilt for a screen density other than 96 dpi when the
    // platform does not scale by itself (device pixel ratio 1); then the tool buttons and the
    // pop-up items get their images.
    void ResizeImageListImagesforHighDPI(int logicalDpi, qreal devicePixelRatio);
    void PriradIkonyToolbaruExecute();
    void PriradIkonyMenuExecute();

    // Enables each item by its command's enabled rule (and the spreadsheet items by the desktop's
    // last answer). Also run whenever a menu opens and by NastavJazykExecute.
    void refreshCommandStates();

    // The menu item, pop-up item or tool button action with this object name; nullptr if none.
    QAction* action(const QString& name) const;
    QMenuBar* menuBar() const { return m_menuBar; }
    QMenu* popupMenu() const { return m_popup; }

    // The developer console item, shown only with "-diag".
    void setDiagVisible(bool visible);

    // The month filter (all + twelve months) and the year filter (all), index 0 selected.
    static void FillMonthYearFilters(QComboBox* cboMesic, QComboBox* cboRok);

private:
    // The tool-bar reset, one of the commands this class runs itself (the others are the exit and
    // the developer console); every other item runs a registered command.
    void mmResetPanelyClick();
    void buildMenuBar();
    void buildPopupMenu();
    void buildToolButtons();
    void addMenuEntry(const MenuTables::Entry& entry, QAction* action);
    void runCommand(const QString& command);
    void setControlVisible(int index, bool visible);
    bool controlVisible(int index) const;
    void applyIcons();
    void mmHlavniAboutToShow();
    void mmPomuckyAboutToShow();
    void mmPanelyNastrojuAboutToShow();
    void mmDiagClick();

    QMainWindow* m_window;
    MainFrameWidgets m_frame;
    MainWindowApi* m_api;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_popup = nullptr;
    QHash<QString, QAction*> m_actions;           // every item, submenu and tool-button action by name
    QHash<QString, QString> m_commandOf;          // item or tool button -> the command it runs
    QHash<QString, int> m_images;                 // action -> image number
    QHash<QString, Commands::Command> m_commands; // every table's commands by name, as shown
    Commands::Table m_ownCommands;                // the commands this class runs itself
    QList<QAction*> m_toolActions;                // the tool buttons' actions, in order
    std::optional<bool> m_spreadsheetProgram;     // the desktop's answer when a menu last opened
};
