// Form1's icon in the notification area, while automatic immunizing is on:
// its tooltip, the window hidden to it and brought back from it, and its
// balloons. (Its menu is one of Form1's commands' menus.)
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <string>

// The icon's number among Form1's, and the message that its clicks and keys come in.
const UINT TRAY_ICON_ID = 1;
const UINT TRAY_CALLBACK_MESSAGE = WM_APP + 1;

// What the icon's calls go through: Shell_NotifyIconW of the system
// folder's shell32, or a test's recorder.
extern BOOL(WINAPI* NotifyIconCall)(DWORD message, PNOTIFYICONDATAW data);

// Adds the icon (once; again after Explorer restarted); removes it.
void ShowTrayIcon();
void RemoveTrayIcon();
// True while the notification area holds the icon.
bool TrayIconShown();
// The notification area started again (TaskbarCreated): the icon comes back.
void OnTaskbarCreated();
// A balloon of the icon titled "Quellibor" telling the lines (UTF-8), with
// the information icon, or the warning icon for the worm found on a stick.
// Each of its lines and its title end in blanks, WithRoomAtTheEnd.
enum BalloonIcon { INFO_BALLOON, WARNING_BALLOON };
void ShowTrayBalloon(const std::string& linesUtf8, BalloonIcon icon = INFO_BALLOON);
// The lines (joined by CR LF), each ending in two blanks and one more for
// every 16 characters of it: room that Wine's balloon needs.
std::string WithRoomAtTheEnd(const std::string& lines);

// Hides Form1, taskbar button included; shows and activates it again.
void HideForm1ToTray();
void RestoreForm1();
