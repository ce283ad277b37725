// Form1's settings, 插入时自动免疫, 开机时启动 and 在资源管理器中显示: what
// they stand at and what turning each on or off does (their menu items are
// Form1's commands), and the administrator's policies, which decide over
// the user's settings and may hide the window's web links.
#pragma once
#include "admin/policy.h"

// 插入时自动免疫 as it stands: the AutoImmunize policy where set, else the
// user's own choice (read at start, then as turned), else the machine
// default (app/auto_immunize_order.h).
extern bool AutoImmunizeOn;
// True while the AutoImmunize policy decides it: the user cannot turn it.
bool AutoImmunizeDecidedByPolicy();
// Started with /tray: the notification icon stays, whatever 插入时自动免疫 says.
extern bool StartedInTray;
// 开机时启动 as the registry holds it: the user's Run value, or the
// machine's starting this program for every user.
bool StartAtLogonOn();
// True while the machine's Run value starts this program: it stays on.
bool StartAtLogonForEveryUser();
// The StartAtLogon and ExplorerMenu policies: where set, the user's Run
// value and Explorer's verbs are written (on) or removed (off) at start and
// on each change of policy, and the items are greyed.
PolicyState StartAtLogonPolicy();
PolicyState ExplorerMenuPolicy();
// 在资源管理器中显示 as the registry holds it: the verbs registered.
bool ExplorerVerbsOn();
// The NoRemoveImmunity policy: 解除免疫 greyed and refused.
bool RemovalTurnedOff();
// Whether a stick is repaired right after its alarm: the RepairOnAlarm
// policy where set, else while 插入时自动免疫 is on.
bool RepairsAfterAlarm();

// Reads the settings and the policies, keeps the Run value and Explorer's
// verbs on the program if it moved or makes them what a policy decides,
// hides the web links under HideWebLinks, and shows the icon when the
// option is on or the program started with /tray.
void InitSettings();
// Windows announced a change of policy: the policies are read again, and
// the icon, the web links, the Run value, the verbs and the menus follow
// what they now decide.
void OnPolicyChange();
// Turns a setting over; a write that fails, or 开机时启动 or 在资源管理器中显示
// refused for a program on a removable drive, is logged and leaves it as it was.
void ToggleAutoImmunize();
void ToggleStartAtLogon();
void ToggleExplorerVerbs();
