#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/TextAid.h"

// Where the commands of the subsystems' tables appear: the main menu MainMenu1 in its order, the
// list's pop-up menu PopupMenu1, the buttons of the four tool bars and the toggles of the Toolbars
// menu; and the order of the main window's first showing. An item names the command it runs; its
// caption, picture, shortcut and flags come from that command's table. MainMenu builds the
// widgets from these; tests read them.
namespace Commands
{
// The main window's own commands, run by MainMenu itself.
inline const QString mmDiag = QStringLiteral("mmDiag");
inline const QString mmKonec = QStringLiteral("mmKonec");
inline const QString mmResetPanely = QStringLiteral("mmResetPanely");
} // namespace Commands

namespace MenuTables
{

enum class Kind {
    Top,    // a menu of the menu bar
    Sub,    // a submenu; the entries up to its End go into it
    End,    // closes the last Top or Sub
    Line,   // a separator
    Item,   // a command
    Toggle, // a check item that shows or hides a control of the control bar
};

struct Entry {
    Kind kind = Kind::Item;
    QString name{};                     // the object name of the menu, item or toggle
    QString command{};                  // an item: the command it runs
    LangKey caption{nullptr, nullptr};  // a menu or toggle: its caption
    const char* fixedCaption = nullptr; // a menu: its fixed caption (UTF-8), or nullptr
    int image = -1;                     // a menu: its picture
    int flags = 0;                      // a menu: Commands::CzechOnly, Commands::Hidden
};

// The buttons of the four tool bars (index N of the control bar), in order. A button shows the
// picture of its command.
struct ToolEntry {
    int bar;
    const char* name;
    LangKey hint; // {nullptr, nullptr} when composed
    QString command;
    bool lineBefore;
};

inline constexpr LangKey kNoKey{nullptr, nullptr};

inline constexpr int kControlCount = 7;
// The main menu in its designed order.
const QList<Entry>& mainMenuEntries();
// The list's pop-up menu; its items run the commands of the main menu where they have one.
const QList<Entry>& popupEntries();
// The buttons of the four tool bars (index N of the control bar), in order.
const QList<ToolEntry>& toolEntries();
// The toggles of the Toolbars menu and the control bar index each one shows or hides.
const QHash<QString, int>& toggleControls();

// The main window's own places of its first showing.
namespace FirstShowPlaces
{
inline const QString ConsumptionUnit = QStringLiteral("ConsumptionUnit"); // the display units
inline const QString VehicleChecks = QStringLiteral("VehicleChecks");     // each vehicle's checks
inline const QString LastUsedVehicle = QStringLiteral("LastUsedVehicle"); // the vehicle, its list
inline const QString EndOfStartup = QStringLiteral("EndOfStartup");       // the start-up's checks end
inline const QString DateFilters = QStringLiteral("DateFilters");         // month and year filters
inline const QString StartupBackup = QStringLiteral("StartupBackup");     // the automatic backup
inline const QString Captions = QStringLiteral("Captions");               // the current language
inline const QString ControlBar = QStringLiteral("ControlBar");           // the tool bars as stored
inline const QString SavedSort = QStringLiteral("SavedSort");             // the list sorted as saved
} // namespace FirstShowPlaces

// The order of the first showing's steps, the main window's and the subsystems'.
QStringList firstShowOrder();
// The order of the checks run for each vehicle in turn.
QStringList vehicleCheckOrder();

} // namespace MenuTables
