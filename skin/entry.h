// The skin engine's entry: the one call the application makes.
#pragma once
#include <windows.h>

LONG SkinWindow(HWND window);
BOOL CALLBACK SkinChildCallback(HWND window, LPARAM unused);
