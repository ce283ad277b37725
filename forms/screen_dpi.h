// Logical pixels per inch. Windows 10 and 11 give each monitor its own DPI;
// the calls for it are looked up at run time, so that the program still
// starts on Windows 7, where the screen has one DPI for every program.
#pragma once
#include <windows.h>

const int DefaultDpi = 96;  // 100 %

// Of the screen, down, as the device context gives it.
int ScreenDpiY();

// Of the window: its monitor's on Windows 10 1607 and later, else its
// monitor's through shcore on Windows 8.1, else the screen's.
int WindowDpi(HWND window);

// AdjustWindowRectEx with the frame metrics of the given DPI where Windows
// has them (10 1607 and later), else those of the screen.
void AdjustWindowRectForDpi(RECT* rect, DWORD style, DWORD exStyle, int dpi);
