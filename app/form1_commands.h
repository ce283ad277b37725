// Form1's commands: one table gives each its number, its words, the menus
// that show it (the end of the system menu, the notification icon's menu)
// and what it stands at; both menus are built from it and a command chosen
// in either runs through it.
#pragma once
#include <windows.h>

#include "app/texts.h"

// Menu command numbers: below the system's own (0xF000), in steps of 16,
// whose low four bits the system keeps for itself.
const UINT AUTO_IMMUNIZE_COMMAND = 0x0010;
const UINT START_AT_LOGON_COMMAND = 0x0020;
const UINT SHOW_WINDOW_COMMAND = 0x0030;
const UINT EXIT_COMMAND = 0x0040;
const UINT EXPLORER_VERBS_COMMAND = 0x0050;

// Where a command shows (bits).
const unsigned IN_SYSTEM_MENU = 1;
const unsigned IN_TRAY_MENU = 2;

// What a command's item stands at when it is shown. An item decided by
// policy is greyed and choosing it does nothing.
struct CommandState {
    bool checked;
    bool decidedByPolicy;
};

struct Form1Command {
    UINT id;
    WindowText text;  // in the window's language
    unsigned places;
    CommandState (*state)();  // nullptr: a plain item, never checked or greyed
    void (*run)();
};

// Appends a separator and the system menu's commands to Form1's system menu.
void AppendSystemMenuCommands();
// Checks and greys the system menu's items again as their commands stand.
void RefreshSystemMenuCommands();
// Opens the icon's menu at a point of the screen and runs what is chosen.
void ShowTrayMenu(POINT at);
// Runs a command of either menu; false for a number that is none of them.
bool RunForm1Command(UINT id);
