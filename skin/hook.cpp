// The top-level hook: hands dialogs and forms that take or give back the
// activation to the skin entry, and takes itself off on WM_DESTROY.
#include "skin/hook.h"
#include "skin/entry.h"
#include "skin/props.h"
#include "skin/state.h"

static WNDPROC SavedProc(HWND window)
{
    return (WNDPROC)GetSkinProp(window, PROP_PROCADDR);
}

LONG HookTopLevel(HWND window)
{
    if (SavedProc(window)) return 0;
    LONG_PTR previous = SetWindowLongA(window, GWL_WNDPROC, (LONG_PTR)TopLevelHookProc);
    SetSkinProp(window, PROP_PROCADDR, previous);
    HookedWindowCount++;
    return 1;
}

LONG UnhookTopLevel(HWND window)
{
    WNDPROC previous = SavedProc(window);
    if (!previous) return 0;
    RemoveSkinProp(window, PROP_PROCADDR);
    SetWindowLongA(window, GWL_WNDPROC, (LONG_PTR)previous);
    HookedWindowCount--;
    ApplyReleaseRule();
    return 1;
}

// The other window of an activation change is skinned when it is a form,
// dialog or message box; the hooked window itself and no window are not.
static void SkinActivationPartner(HWND window, HWND other)
{
    if (!other || other == window) return;
    if (ClassifyClassName(GetWindowClassName(other)) == CLASS_TOPLEVEL) SkinWindow(other);
}

LRESULT CALLBACK TopLevelHookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window) return 0;
    WNDPROC previous = SavedProc(window);
    if (!previous) return DefWindowProcA(window, message, wParam, lParam);

    switch (message) {
    case WM_DESTROY:
        UnhookTopLevel(window);
        return 0;
    case WM_ACTIVATE:
        // Skinned before the window's own procedure hears of the change.
        SkinActivationPartner(window, (HWND)lParam);
        return CallWindowProcA(previous, window, message, wParam, lParam);
    default:
        return CallWindowProcA(previous, window, message, wParam, lParam);
    }
}
