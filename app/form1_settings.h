// Form1's settings, 插入时自动免疫, 开机时启动 and 在资源管理器中显示: what
// they stand at and what turning each on or off does (their menu items are
// Form1's commands).
#pragma once

// 插入时自动免疫 as it stands (read at start, then as turned).
extern bool AutoImmunizeOn;
// 开机时启动 as the registry holds it.
bool StartAtLogonOn();
// 在资源管理器中显示 as the registry holds it: the verbs registered.
bool ExplorerVerbsOn();

// Reads the settings, keeps the Run value and Explorer's verbs on the
// program if it moved, and shows the icon when the option is on.
void InitSettings();
// Turns a setting over; a write that fails, or 开机时启动 or 在资源管理器中显示
// refused for a program on a removable drive, is logged and leaves it as it was.
void ToggleAutoImmunize();
void ToggleStartAtLogon();
void ToggleExplorerVerbs();
