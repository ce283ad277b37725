// Per-window values of the skin engine, kept as window properties.
#pragma once
#include <windows.h>

#define PROP_PROCADDR   "PROCADDR"
#define PROP_MOUSEFLAG  "MOUSEFLAG"
#define PROP_TIMERID    "TIMERID"
#define PROP_OLDSTATE   "OLDSTATE"
#define PROP_ALPHALEVEL "ALPHALEVEL"

enum ButtonState { STATE_NORMAL = 0, STATE_HOVER = 1, STATE_PRESSED = 2, STATE_DISABLED = 3 };

LONG_PTR GetSkinProp(HWND window, const char* name);
void SetSkinProp(HWND window, const char* name, LONG_PTR value);
void RemoveSkinProp(HWND window, const char* name);
// "HDC0".."HDC3" and "BMP0".."BMP3": prefix plus one decimal digit.
HDC GetFaceDC(HWND button, int state);
void SetFaceDC(HWND button, int state, HDC dc);
HBITMAP GetFaceBitmap(HWND button, int state);
void SetFaceBitmap(HWND button, int state, HBITMAP bitmap);
void RemoveFaceProps(HWND button, int state);
