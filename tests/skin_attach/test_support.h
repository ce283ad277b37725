// Windows, pixels and GDI counts for the skin tests under Wine on Xvfb.
#pragma once
#include <windows.h>
#include <string>
#include "tests/skin_core/win_fixture.h"  // PumpMessages

// A top-level window class whose procedure is the message recorder; the
// name makes it a form to the skin engine.
extern const char TestFormClass[];
// A top-level class the skin engine does not know.
extern const char TestPlainClass[];

void RegisterTestClasses();
HWND CreateTestForm(const char* className, int x, int y, int width, int height);
HWND CreateChild(HWND parent, const char* className, const char* text, DWORD style, DWORD exStyle,
                 int x, int y, int width, int height);
// Colour at (x, y) of the window's rectangle, read back from the screen.
COLORREF WindowPixel(HWND window, int x, int y);
// GDI objects of this process: GetGuiResources where the platform gives it,
// else a count of the live entries of the handle table.
int CountGdiObjects();
bool GuiResourcesSupported();
// Writes the window's on-screen pixels as a 24-bit BMP file.
bool SaveWindowBitmap(HWND window, const std::string& path);
// Lets Wine bring what was drawn to the screen before it is read back.
void SettleScreen();

// A "#32770" window with a BUTTON and a bordered EDIT, owned by a thread of
// its own that pumps messages until StopForeignDialog.
struct ForeignDialog {
    HANDLE thread;
    DWORD threadId;
    HWND dialog, button, edit;
};
ForeignDialog StartForeignDialog();
void StopForeignDialog(ForeignDialog* d);
// True when no property of the skin engine is on the window.
bool HasNoSkinProps(HWND window);
