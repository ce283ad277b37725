// Form1's icon in the notification area, while automatic immunizing is on:
// its tooltip, its menu, the window hidden to it and brought back from it,
// and a balloon for each line logged while the window is hidden.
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
// The icon's mouse and keyboard events, as the message's parameters give them.
void OnTrayCallback(WPARAM anchor, LPARAM event);
// A balloon of the icon titled "Quellibor" telling the line (UTF-8).
void ShowTrayBalloon(const std::string& lineUtf8);

// Hides Form1, taskbar button included; shows and activates it again.
void HideForm1ToTray();
void RestoreForm1();
