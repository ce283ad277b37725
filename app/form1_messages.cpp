// Form1's messages beyond the toolkit's: its settings' system menu items,
// minimizing to the notification icon, the icon's events, Explorer starting
// again, a change of policy, a later copy of the program handing over to
// this one, and the end of the session.
#include <windows.h>

#include "app/form1.h"
#include "app/form1_commands.h"
#include "app/form1_ending.h"
#include "app/form1_requests.h"
#include "app/form1_settings.h"
#include "app/form1_tray.h"
#include "app/single_copy.h"
#include "text/ascii.h"

// The low four bits of a system command are the system's own.
const WPARAM SystemCommandMask = 0xFFF0;

static bool OnSystemCommand(WPARAM command)
{
    command &= SystemCommandMask;
    if (command == SC_MINIMIZE && TrayIconShown()) {
        HideForm1ToTray();
        return true;
    }
    return RunForm1Command((UINT)command);
}

// Minimized some other way (the desktop shown, say): into the tray as well.
static void OnSize(WPARAM kind)
{
    if (kind == SIZE_MINIMIZED && TrayIconShown()) HideForm1ToTray();
}

// The icon's mouse and keyboard events, as the message's parameters give
// them (version 4: the anchor point in wParam, the event in lParam's low word).
static void OnTrayCallback(WPARAM anchor, LPARAM event)
{
    switch (LOWORD(event)) {
    case NIN_SELECT:
    case NIN_KEYSELECT:
        RestoreForm1();
        break;
    case WM_CONTEXTMENU:
        ShowTrayMenu({(short)LOWORD(anchor), (short)HIWORD(anchor)});
        break;
    }
}

// A later copy's request, run once the copy has its answer: it ends at once.
// A copy whose session ends takes none: the later copy waits for the
// session's mutex instead, and runs once this one is gone.
static bool OnHandOver(LPARAM copyData, LRESULT* result)
{
    HandOverRequest request;
    if (SessionEnding() || !ReadHandOver(copyData, &request)) return false;
    PostWindowRequest((WindowCommand)request.command, (char)request.drive);
    *result = HAND_OVER_ANSWER;
    return true;
}

// Windows announces a change of policy (gpupdate, say) with "Policy".
static bool IsPolicyChange(LPARAM area)
{
    return area && SameIgnoringAsciiCase((const char*)area, "Policy");
}

static UINT TaskbarCreatedMessage()
{
    static UINT message = RegisterWindowMessageA("TaskbarCreated");
    return message;
}

bool Form_Message(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_SYSCOMMAND:
        return OnSystemCommand(wParam);
    case WM_SIZE:
        OnSize(wParam);
        return false;
    case TRAY_CALLBACK_MESSAGE:
        OnTrayCallback(wParam, lParam);
        return true;
    case WM_SETTINGCHANGE:
        if (IsPolicyChange(lParam)) OnPolicyChange();
        return false;
    case WM_COPYDATA:
        return OnHandOver(lParam, result);
    case WM_QUERYENDSESSION:
        *result = OnQueryEndSession();
        return true;
    case WM_ENDSESSION:
        OnEndSession(wParam != FALSE, lParam);
        return true;
    case WINDOW_REQUEST_MESSAGE:
        RunWindowRequest((WindowCommand)wParam, (char)lParam);
        return true;
    }
    if (message == TaskbarCreatedMessage()) OnTaskbarCreated();
    return false;
}
