// The fade between faces and mouse-leave tracking.
#pragma once
#include <windows.h>

enum {
    FADE_TIMER_ID = 1,
    FADE_PERIOD_MS = 15,
    FADE_STEP = 3,
    FADE_FROM_HOVER = 70,
    FADE_FROM_PRESS = 10,
    FADE_FROM_SPACE = 50,
    FADE_FROM_RELEASE = 0,
};

UINT_PTR StartFadeTimer(HWND button);
BOOL StopFadeTimer(HWND button);
void FadeStep(HWND button);
void TrackMouseLeave(HWND button);
