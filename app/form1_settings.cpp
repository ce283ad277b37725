#include "app/form1_settings.h"

#include <string>

#include "app/form1.h"
#include "app/form1_tray.h"
#include "app/settings_registry.h"
#include "app/texts.h"
#include "forms/drive_scan.h"
#include "text/ascii.h"
#include "text/win_text.h"

bool AutoImmunizeOn;

const DWORD LongestProgramPath = 32768;  // characters, as Windows allows

// The program's full path, and whether it is on a removable drive: a
// program on a stick would be gone at the next start.
static std::wstring ProgramPathWide()
{
    std::wstring path(LongestProgramPath, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, &path[0], LongestProgramPath);
    path.resize(length < LongestProgramPath ? length : 0);
    return path;
}

static Utf16Bytes ProgramPath()
{
    std::wstring path = ProgramPathWide();
    return Utf16Bytes((const char*)path.data(), path.size() * sizeof(wchar_t));
}

static bool RunsFromRemovableDrive()
{
    std::wstring path = ProgramPathWide();
    return path.size() > 2 && path[1] == L':' && path[0] < 0x80 && IsAsciiLetter((char)path[0]) &&
           ReadDriveKind((char)path[0]) == RemovableDrive;
}

bool StartAtLogonOn()
{
    return ReadStartAtLogon(UserRegistry);
}

static void CheckSystemMenuItem(UINT command, bool checked)
{
    CheckMenuItem(GetSystemMenu(Form1, FALSE), command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

static void AppendSystemMenuItem(HMENU menu, UINT command, const char* textUtf8, bool checked)
{
    AppendMenuA(menu, MF_STRING | (checked ? MF_CHECKED : MF_UNCHECKED), command, AnsiFromUtf8(textUtf8).c_str());
}

void InitSettings()
{
    AutoImmunizeOn = ReadAutoImmunize(UserRegistry);
    HMENU menu = GetSystemMenu(Form1, FALSE);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendSystemMenuItem(menu, AUTO_IMMUNIZE_COMMAND, AUTO_IMMUNIZE_ITEM, AutoImmunizeOn);
    AppendSystemMenuItem(menu, START_AT_LOGON_COMMAND, START_AT_LOGON_ITEM, StartAtLogonOn());
    if (!RunsFromRemovableDrive() && !FollowProgramMove(UserRegistry, ProgramPath()))
        AppendToLog(SETTING_NOT_SAVED_LINE);
    if (AutoImmunizeOn) ShowTrayIcon();
}

static void AutoImmunize_Click()
{
    bool on = !AutoImmunizeOn;
    if (!WriteAutoImmunize(UserRegistry, on)) {
        LogAndNotify(SETTING_NOT_SAVED_LINE);
        return;
    }
    AutoImmunizeOn = on;
    CheckSystemMenuItem(AUTO_IMMUNIZE_COMMAND, on);
    if (on) {
        ShowTrayIcon();
        return;
    }
    bool hidden = !IsWindowVisible(Form1);
    RemoveTrayIcon();
    if (hidden) RestoreForm1();
}

static void StartAtLogon_Click()
{
    bool on = !StartAtLogonOn();
    if (on && RunsFromRemovableDrive()) {
        LogAndNotify(START_FROM_REMOVABLE_REFUSED_LINE);
        return;
    }
    if (!WriteStartAtLogon(UserRegistry, on, ProgramPath())) {
        LogAndNotify(SETTING_NOT_SAVED_LINE);
        return;
    }
    CheckSystemMenuItem(START_AT_LOGON_COMMAND, on);
}

bool RunSettingsCommand(UINT command)
{
    switch (command) {
    case AUTO_IMMUNIZE_COMMAND:
        AutoImmunize_Click();
        return true;
    case START_AT_LOGON_COMMAND:
        StartAtLogon_Click();
        return true;
    case SHOW_WINDOW_COMMAND:
        RestoreForm1();
        return true;
    case EXIT_COMMAND:
        SendMessageA(Form1, WM_CLOSE, 0, 0);
        return true;
    }
    return false;
}
