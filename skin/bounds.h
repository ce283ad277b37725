/*
 * Carries a window's screen edges together with the width and height derived from them.
 */
#pragma once
#include <windows.h>

struct WindowBounds {
    LONG left, top, right, bottom, width, height;
};

BOOL GetWindowBounds(HWND window, WindowBounds* bounds);
