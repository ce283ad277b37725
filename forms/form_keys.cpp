// Keys that the form handles for its controls, before they are dispatched.
#include "forms/form.h"
#include "forms/form_internal.h"
#include "forms/props.h"
#include "text/ascii.h"

static bool IsFormOrControl(HWND form, HWND window)
{
    return window == form || IsChild(form, window);
}

// GetKeyState is negative while a key is down, so Tab with Ctrl or Alt is left alone; Shift is let
// through, as it only sets the direction.
static bool IsPlainTab(const MSG& message)
{
    return message.message == WM_KEYDOWN && message.wParam == VK_TAB &&
           GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
}

struct AccessKeySearch {
    HWND form;
    char key;
    HWND found;
};

static BOOL CALLBACK FindAccessKeyControl(HWND control, LPARAM param)
{
    AccessKeySearch* search = (AccessKeySearch*)param;
    // Only direct children count, and returning FALSE ends the enumeration, so of two controls
    // with the same access key the first one enumerated is pressed.
    if (GetParent(control) == search->form && IsWindowVisible(control) && IsWindowEnabled(control) &&
        (char)(INT_PTR)GetPropA(control, PROP_ACCESS_KEY) == search->key) {
        search->found = control;
        return FALSE;
    }
    return TRUE;
}

// Gives 0 for characters outside ASCII. The caller must stop at 0, because a control without the
// access key property also reads as 0 and would match.
static char UpperAscii(WPARAM character)
{
    return character < 0x80 ? AsciiUpper((char)character) : 0;
}

// Alt+key: the control whose caption marks that key is pressed, as a click would.
static bool PressAccessKey(HWND form, WPARAM character)
{
    AccessKeySearch search = {form, UpperAscii(character), nullptr};
    if (!search.key) return false;
    EnumChildWindows(form, FindAccessKeyControl, (LPARAM)&search);
    if (!search.found) return false;
    SendMessageA(search.found, BM_CLICK, 0, 0);
    return true;
}

bool Form_TranslateKey(HWND form, const MSG& message)
{
    if (!message.hwnd || !IsFormOrControl(form, message.hwnd)) return false;
    if (IsPlainTab(message)) {
        MoveFocusInTabOrder(form, GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    // A key that no control claims returns false and so is not used up.
    if (message.message == WM_SYSCHAR) return PressAccessKey(form, message.wParam);
    return false;
}
