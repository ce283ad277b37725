// The fade timer, one fade step and mouse-leave tracking of a skinned button.
#include "skin/fade.h"
#include "system/system_library.h"
#include "skin/bounds.h"
#include "skin/props.h"
#include "skin/state.h"

UINT_PTR StartFadeTimer(HWND button)
{
    // A running timer carries the new fade: its next tick reads the new values.
    if (GetSkinProp(button, PROP_TIMERID) != 0) return 0;
    UINT_PTR id = SetTimer(button, FADE_TIMER_ID, FADE_PERIOD_MS, NULL);
    SetSkinProp(button, PROP_TIMERID, (LONG_PTR)id);
    return id;
}

BOOL StopFadeTimer(HWND button)
{
    UINT_PTR id = (UINT_PTR)GetSkinProp(button, PROP_TIMERID);
    if (id == 0) return 0;
    SetSkinProp(button, PROP_TIMERID, 0);
    return KillTimer(button, id);
}

void FadeStep(HWND button)
{
    WindowBounds b;
    GetWindowBounds(button, &b);
    int state = (int)GetSkinProp(button, PROP_OLDSTATE);
    int level = (int)GetSkinProp(button, PROP_ALPHALEVEL);
    HDC face = GetFaceDC(button, state);

    BLENDFUNCTION blend = { AC_SRC_OVER, 0, (BYTE)FadeAlpha(level), 0 };
    HDC dc = GetWindowDC(button);
    // gdi32's own entry of the blend: msimg32, which forwards to it, is no KnownDLL.
    GdiAlphaBlend(dc, 0, 0, b.width, b.height, face, 0, 0, b.width, b.height, blend);
    ReleaseDC(button, dc);

    bool ends = false;
    int next = NextFadeLevel(level, &ends);
    if (ends) StopFadeTimer(button);
    SetSkinProp(button, PROP_ALPHALEVEL, next);
}

static TrackMouseEventCall ComctlTracking()
{
    static bool looked = false;
    if (!ComctlTrackMouseEvent && !looked) {
        looked = true;
        // Kept loaded for the process, as a static import would be.
        HMODULE comctl32 = LoadSystemLibrary("comctl32.dll");
        if (comctl32) ComctlTrackMouseEvent = (TrackMouseEventCall)(void*)GetProcAddress(comctl32, "_TrackMouseEvent");
    }
    return ComctlTrackMouseEvent;
}

void TrackMouseLeave(HWND button)
{
    TRACKMOUSEEVENT tme = { sizeof(TRACKMOUSEEVENT), TME_LEAVE, button, 0 };
    if (UseUser32Tracking)
        TrackMouseEvent(&tme);
    else if (TrackMouseEventCall track = ComctlTracking())
        track(&tme);
}
