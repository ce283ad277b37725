#include "app/form1_settings.h"

#include <string>

#include "admin/policy.h"
#include "app/form1.h"
#include "app/form1_commands.h"
#include "app/form1_log.h"
#include "app/form1_tray.h"
#include "app/machine_defaults.h"
#include "app/settings_registry.h"
#include "app/texts.h"
#include "forms/drive_scan.h"
#include "text/ascii.h"
#include "text/win_text.h"

bool AutoImmunizeOn;
static AutoImmunizeChoice UserAutoImmunize;     // the user's own choice
static AutoImmunizeChoice MachineAutoImmunize;  // the installer's default for every user
static PolicyState Policies[POLICY_COUNT];
bool StartedInTray;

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

bool StartAtLogonForEveryUser()
{
    RegistryData machine;
    return ReadMachineRunValue(&machine) && StartsProgram(machine, ProgramPath());
}

bool StartAtLogonOn()
{
    return ReadStartAtLogon(UserRegistry) || StartAtLogonForEveryUser();
}

PolicyState StartAtLogonPolicy()
{
    return Policies[START_AT_LOGON_POLICY];
}

PolicyState ExplorerMenuPolicy()
{
    return Policies[EXPLORER_MENU_POLICY];
}

bool AutoImmunizeDecidedByPolicy()
{
    return Policies[AUTO_IMMUNIZE_POLICY] != POLICY_NOT_SET;
}

bool RemovalTurnedOff()
{
    return Policies[NO_REMOVE_IMMUNITY_POLICY] == POLICY_ON;
}

bool RepairsAfterAlarm()
{
    return Decided(Policies[REPAIR_ON_ALARM_POLICY], AutoImmunizeOn);
}

static void ReadPolicies()
{
    for (int policy = 0; policy < POLICY_COUNT; ++policy)
        Policies[policy] = ReadPolicy(SystemPolicies, (PolicyName)policy);
}

static bool AutoImmunizeAsDecided()
{
    return AutoImmunizeDecided(Policies[AUTO_IMMUNIZE_POLICY], UserAutoImmunize, MachineAutoImmunize);
}

// HideWebLinks: the three links to the distributor's site neither drawn nor clickable.
static void ShowWebLinks()
{
    bool hidden = Policies[HIDE_WEB_LINKS_POLICY] == POLICY_ON;
    for (LabelId link : {Label1, Label2, Label3}) Label_SetHidden(Form1, link, hidden);
}

// The icon is there while automatic immunizing is on (and always after
// /tray); turned off, a window hidden behind it comes back.
static void SetAutoImmunize(bool on)
{
    AutoImmunizeOn = on;
    if (on) {
        ShowTrayIcon();
        return;
    }
    if (StartedInTray) return;  // the icon stays, and so does a hidden window
    bool hidden = !IsWindowVisible(Form1);
    RemoveTrayIcon();
    if (hidden) RestoreForm1();
}

bool ExplorerVerbsOn()
{
    return ReadExplorerVerbs(UserRegistry);
}

static Utf16Bytes RegistryText(const char* textUtf8)
{
    std::wstring text = WideFromUtf8(textUtf8);
    return Utf16Bytes((const char*)text.data(), text.size() * sizeof(wchar_t));
}

static VerbTexts ExplorerVerbTexts()
{
    return {RegistryText(Text(WT_IMMUNIZE_VERB)), RegistryText(Text(WT_REPAIR_VERB))};
}

// What StartAtLogon and ExplorerMenu decide, made so in the user's
// registry: the Run value and the verbs written or removed. A copy on a
// removable drive removes them but writes neither: its path would be gone.
static void FollowSettingPolicies()
{
    bool saved = true;
    bool writable = !RunsFromRemovableDrive();
    PolicyState logon = Policies[START_AT_LOGON_POLICY];
    if (logon == POLICY_OFF || (logon == POLICY_ON && writable))
        saved = WriteStartAtLogon(UserRegistry, logon == POLICY_ON, ProgramPath());
    PolicyState verbs = Policies[EXPLORER_MENU_POLICY];
    if (verbs == POLICY_OFF || (verbs == POLICY_ON && writable))
        saved = WriteExplorerVerbs(UserRegistry, verbs == POLICY_ON, ProgramPath(), ExplorerVerbTexts()) && saved;
    if (!saved) AppendToLog(LogLine(WT_SETTING_NOT_SAVED));
}

void InitSettings()
{
    UserAutoImmunize = ReadUserAutoImmunize(UserRegistry);
    MachineAutoImmunize = ReadMachineAutoImmunize();
    ReadPolicies();
    AutoImmunizeOn = AutoImmunizeAsDecided();
    // A copy started from a stick leaves both as they are: its path would be gone.
    if (!RunsFromRemovableDrive()) {
        Utf16Bytes path = ProgramPath();
        bool followed = FollowProgramMove(UserRegistry, path);
        followed = FollowProgramMoveInVerbs(UserRegistry, path, ExplorerVerbTexts()) && followed;
        if (!followed) AppendToLog(LogLine(WT_SETTING_NOT_SAVED));
    }
    FollowSettingPolicies();
    ShowWebLinks();
    if (AutoImmunizeOn || StartedInTray) ShowTrayIcon();
}

void OnPolicyChange()
{
    ReadPolicies();
    SetAutoImmunize(AutoImmunizeAsDecided());
    FollowSettingPolicies();
    ShowWebLinks();
    RefreshSystemMenuCommands();
}

void ToggleAutoImmunize()
{
    bool on = !AutoImmunizeOn;
    if (!WriteAutoImmunize(UserRegistry, on)) {
        LogAndNotify(LogLine(WT_SETTING_NOT_SAVED));
        return;
    }
    UserAutoImmunize = on ? CHOSEN_ON : CHOSEN_OFF;
    SetAutoImmunize(on);
}

void ToggleStartAtLogon()
{
    bool on = !StartAtLogonOn();
    if (on && RunsFromRemovableDrive()) {
        LogAndNotify(LogLine(WT_START_FROM_REMOVABLE_REFUSED));
        return;
    }
    if (!WriteStartAtLogon(UserRegistry, on, ProgramPath())) LogAndNotify(LogLine(WT_SETTING_NOT_SAVED));
}

void ToggleExplorerVerbs()
{
    bool on = !ExplorerVerbsOn();
    if (on && RunsFromRemovableDrive()) {
        LogAndNotify(LogLine(WT_VERBS_FROM_REMOVABLE_REFUSED));
        return;
    }
    if (!WriteExplorerVerbs(UserRegistry, on, ProgramPath(), ExplorerVerbTexts())) LogAndNotify(LogLine(WT_SETTING_NOT_SAVED));
}
