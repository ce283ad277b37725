/*
 * Replaces a top-level window's procedure to skin windows it trades activation with.
 */
#pragma once
#include <windows.h>

LONG HookTopLevel(HWND window);
LONG UnhookTopLevel(HWND window);
LRESULT CALLBACK TopLevelHookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
