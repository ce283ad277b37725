// Windows, faces and pixel helpers shared by the skin core tests.
#pragma once
#include <windows.h>
#include <string>

// A visible, borderless top-level window at a screen position, not activated.
HWND CreateHostWindow(int x, int y, int width, int height);
// A real "BUTTON" child of `parent`.
HWND CreateTestButton(HWND parent, const char* text, int x, int y, int width, int height);
// Dispatches whatever arrives for `ms` milliseconds.
void PumpMessages(int ms);

// The face DCs and bitmaps HDC0-3/BMP0-3 as the attach creates them.
void CreateFaces(HWND button);
void DestroyFaces(HWND button);

// Fills a DC's area with one colour.
void FillSolid(HDC dc, int width, int height, COLORREF color);
// Writes a DC's area as a 24-bit BMP file.
bool SaveBmp(HDC dc, int width, int height, const std::string& path);

// Points this program's import of `function` from `library` at
// `replacement`; *original receives the real function.
bool PatchImport(const char* library, const char* function, void* replacement, void** original);
