// The skin entry: initialises the engine once, then skins a window by its
// class name alone.
#include "skin/entry.h"
#include "skin/atlas/atlas.h"
#include "skin/button.h"
#include "skin/frame.h"
#include "skin/hook.h"
#include "skin/state.h"

static void InitializeSkin()
{
    SkinInitialized = TRUE;
    UseUser32Tracking = IsProcExported("TrackMouseEvent", "User32");
    BuildButtonAtlas();
}

// Subclassing reaches only windows of this thread; a window of another
// thread or process (an activation partner of another program) is left alone.
static bool IsOwnWindow(HWND window)
{
    return GetWindowThreadProcessId(window, NULL) == GetCurrentThreadId();
}

LONG SkinWindow(HWND window)
{
    if (!SkinInitialized) InitializeSkin();
    if (!IsOwnWindow(window)) return 0;

    switch (ClassifyClassName(GetWindowClassName(window))) {
    case CLASS_BUTTON:
        return AttachButtonSkin(window);
    case CLASS_TOPLEVEL:
        // Descendants first, so that the window is hooked last.
        EnumChildWindows(window, SkinChildCallback, 0);
        return HookTopLevel(window);
    case CLASS_NONE:
        break;
    }
    return 0;
}

BOOL CALLBACK SkinChildCallback(HWND window, LPARAM)
{
    if (!IsOwnWindow(window)) return TRUE;
    if (ClassifyClassName(GetWindowClassName(window)) == CLASS_BUTTON)
        AttachButtonSkin(window);
    else
        AttachEdgeFrame(window);
    return TRUE;
}
