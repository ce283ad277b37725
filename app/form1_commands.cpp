#include "app/form1_commands.h"

#include "app/form1.h"
#include "app/form1_settings.h"
#include "app/settings.h"
#include "app/settings_registry.h"
#include "app/form1_tray.h"
#include "app/texts.h"
#include "text/win_text.h"

static CommandState AutoImmunizeState()
{
    return {AutoImmunizeOn, AutoImmunizeDecidedByPolicy()};
}

// A policy set decides the item: it shows the policy's state, greyed.
static CommandState StateUnder(PolicyState policy, CommandState own)
{
    return policy == POLICY_NOT_SET ? own : CommandState{policy == POLICY_ON, true};
}

static CommandState StartAtLogonState()
{
    // The machine's Run value read once: it both checks and greys the item.
    bool everyUser = StartAtLogonForEveryUser();
    return StateUnder(StartAtLogonPolicy(), {everyUser || ReadStartAtLogon(UserRegistry), everyUser});
}

static CommandState ExplorerVerbsState()
{
    return StateUnder(ExplorerMenuPolicy(), {ExplorerVerbsOn(), false});
}

static void CloseForm1()
{
    SendMessageA(Form1, WM_CLOSE, 0, 0);
}

// In the icon menu's order; the system menu shows its own in the same order.
// No item is the menu's bold default: Wine draws bold by thickening the
// Song face's bitmaps, which fills the access key's W into a blob.
static const Form1Command Commands[] = {
    {SHOW_WINDOW_COMMAND, WT_SHOW_WINDOW_ITEM, IN_TRAY_MENU, nullptr, RestoreForm1},
    {AUTO_IMMUNIZE_COMMAND, WT_AUTO_IMMUNIZE_ITEM, IN_SYSTEM_MENU | IN_TRAY_MENU, AutoImmunizeState, ToggleAutoImmunize},
    {START_AT_LOGON_COMMAND, WT_START_AT_LOGON_ITEM, IN_SYSTEM_MENU | IN_TRAY_MENU, StartAtLogonState,
     ToggleStartAtLogon},
    {EXPLORER_VERBS_COMMAND, WT_EXPLORER_VERBS_ITEM, IN_SYSTEM_MENU | IN_TRAY_MENU, ExplorerVerbsState,
     ToggleExplorerVerbs},
    {EXIT_COMMAND, WT_EXIT_ITEM, IN_TRAY_MENU, nullptr, CloseForm1},
};

static CommandState StateOf(const Form1Command& command)
{
    return command.state ? command.state() : CommandState{false, false};
}

static UINT MenuFlags(CommandState state)
{
    return (state.checked ? MF_CHECKED : MF_UNCHECKED) | (state.decidedByPolicy ? MF_GRAYED : MF_ENABLED);
}

static void AppendCommands(HMENU menu, unsigned place)
{
    for (const Form1Command& command : Commands) {
        if (!(command.places & place)) continue;
        AppendMenuA(menu, MF_STRING | MenuFlags(StateOf(command)), command.id,
                    AnsiFromUtf8(Text(command.text)).c_str());
    }
}

void AppendSystemMenuCommands()
{
    HMENU menu = GetSystemMenu(Form1, FALSE);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendCommands(menu, IN_SYSTEM_MENU);
}

void RefreshSystemMenuCommands()
{
    HMENU menu = GetSystemMenu(Form1, FALSE);
    for (const Form1Command& command : Commands) {
        if (!(command.places & IN_SYSTEM_MENU) || !command.state) continue;
        CommandState state = command.state();
        CheckMenuItem(menu, command.id, MF_BYCOMMAND | (state.checked ? MF_CHECKED : MF_UNCHECKED));
        EnableMenuItem(menu, command.id, MF_BYCOMMAND | (state.decidedByPolicy ? MF_GRAYED : MF_ENABLED));
    }
}

void ShowTrayMenu(POINT at)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendCommands(menu, IN_TRAY_MENU);
    // Without the foreground the menu would stay open when the user clicks
    // elsewhere; the message after it lets the menu close at once.
    SetForegroundWindow(Form1);
    UINT chosen = (UINT)TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, Form1, nullptr);
    PostMessageA(Form1, WM_NULL, 0, 0);
    DestroyMenu(menu);
    RunForm1Command(chosen);
}

bool RunForm1Command(UINT id)
{
    for (const Form1Command& command : Commands) {
        if (command.id != id) continue;
        if (StateOf(command).decidedByPolicy) return true;  // greyed: nothing to do
        command.run();
        // The window may be gone (退出); a setting's item shows where it now stands.
        if (command.state && IsWindow(Form1)) RefreshSystemMenuCommands();
        return true;
    }
    return false;
}
