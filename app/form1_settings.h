// Form1's two settings, 插入时自动免疫 and 开机时启动: their items at the end
// of the system menu and in the notification icon's menu, and what turning
// each on or off does.
#pragma once
#include <windows.h>

// Menu command numbers: below the system's own (0xF000), in steps of 16,
// whose low four bits the system keeps for itself.
const UINT AUTO_IMMUNIZE_COMMAND = 0x0010;
const UINT START_AT_LOGON_COMMAND = 0x0020;
const UINT SHOW_WINDOW_COMMAND = 0x0030;
const UINT EXIT_COMMAND = 0x0040;

// 插入时自动免疫 as it stands (read at start, then as turned).
extern bool AutoImmunizeOn;
// 开机时启动 as the registry holds it.
bool StartAtLogonOn();

// Reads the settings, appends their items to the system menu, keeps the Run
// value on the program if it moved, and shows the icon when the option is on.
void InitSettings();
// Runs a command of the system menu or the icon's menu; false for another.
bool RunSettingsCommand(UINT command);
