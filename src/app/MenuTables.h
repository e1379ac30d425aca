#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "core/TextAid.h"

// The designed menus and tool bars of the main window as tables: the main menu MainMenu1 in its
// order, the list's pop-up menu PopupMenu1, the buttons of the four tool bars and the toggles of
// the Toolbars menu. MainMenu builds the widgets from them; tests read them.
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

enum Flag {
    PerVehicle = 1 << 0,  // needs a selected vehicle
    CsOnly = 1 << 1,      // shown only with a Czech-only language file
    LocalOnly = 1 << 2,   // disabled for a remote database
    Hidden = 1 << 3,      // not shown in the designed menu
    NotPortable = 1 << 4, // disabled in portable mode
};

struct Entry {
    Kind kind;
    const char* name;
    LangKey caption;      // {nullptr, nullptr} when the caption is fixed
    const char* fixed;    // the fixed caption (UTF-8), or nullptr
    const char* shortcut; // portable key text, or nullptr
    int image;            // image number, or -1
    int flags;
    const char* command; // the command it runs when not its own name (pop-up items)
};

// The buttons of the four tool bars (index N of the control bar), in order.
struct ToolEntry {
    int bar;
    const char* name;
    int image;
    LangKey hint;      // {nullptr, nullptr} when composed or fixed
    const char* fixed; // fixed hint, or nullptr
    const char* command;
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

} // namespace MenuTables
