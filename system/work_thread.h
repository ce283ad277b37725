#pragma once
#include <windows.h>

// The post of a wake-up: PostMessageW, replaced by tests to lose them.
extern BOOL(WINAPI* PostWakeUp)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
