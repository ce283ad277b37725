// Form1, the immunizer's only window, and its event handlers.
#pragma once
#include <windows.h>

#include <string>

#include "app/window_arguments.h"
#include "forms/form.h"
#include "forms/label.h"
#include "rootwatch/alarm_rule.h"

// The window and its controls, set by CreateForm1.
extern HWND Form1;
extern HWND Check1, Text1, Command1, Drive1;
extern LabelId Label1, Label2, Label3, Label4, Label5, Label6, Label7;

// Creates Form1 hidden with every control and label; Form_Show shows it.
HWND CreateForm1(HINSTANCE instance);

// Creates, shows and runs Form1 until it is closed; returns the exit code.
// With /tray the window starts hidden behind its notification icon,
// whatever 插入时自动免疫 says; a command of the arguments runs once it is up.
// The window speaks the language set before (SetWindowLanguage), by default
// Simplified Chinese.
int RunQuellibor(HINSTANCE instance, const WindowArguments& arguments);

// Opens the distributor's home page in the browser.
void Com123();

void Form_Load(HWND form);
void Form_DeviceChange(VolumeChange change, unsigned long unitMask);
bool Form_Message(HWND form, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
void Command1_Click();
void Label1_Click();
void Label2_Click();
void Label3_Click();
void Label6_Click();
void Label7_Click();
void Label7_MouseDown(int button, int shift, int x, int y);
void Label7_MouseUp(int button, int shift, int x, int y);

// Watches the roots of the removable drives while the window runs: a stick
// that arrives with the shortcut worm's pattern, and the alarm of one that
// turns into it, go to the log (Form1_WormSighted).
void StartWatchingRoots();
// The roots present at start watched, each inspected first (on the watch's thread).
void WatchPresentRoots();
void Form1_WormSighted(char letter, Sighting sighting, const WormFindings& findings);

// Drive1: its states and context menu, set up once its window exists.
void InitDrive1();
// The words of a drive's state in Drive1 ("已免疫", ...), read from its root.
std::string DescribeDriveState(char letter);
// Drive1's context menu: undo the current drive's immunity; open it in Explorer;
// repair what the shortcut worm did to it.
void RemoveImmunity_Click();
void OpenDrive_Click();
void RepairHidden_Click();
// The button's immunizing and the menu's repair of a listed drive, their
// lines logged (and shown as a balloon while the window is hidden); the
// repair runs on a thread of its own and logs when it is done.
void ImmunizeListedDrive(char letter, bool forced);
void RepairListedDrive(char letter);
