// The fade between faces and mouse-leave tracking.
#pragma once
#include <windows.h>
#include "skin/fade_level.h"

UINT_PTR StartFadeTimer(HWND button);
BOOL StopFadeTimer(HWND button);
void FadeStep(HWND button);
void TrackMouseLeave(HWND button);
