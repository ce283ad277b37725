// Command button: a superclass of the system push button. It is never the
// form's default button: Enter presses it only while it has the focus.
#include "forms/controls.h"
#include "forms/superclass.h"

static WNDPROC SystemButtonProc;

static void PressButton(HWND button)
{
    SendMessageA(button, BM_CLICK, 0, 0);
}

static LRESULT CALLBACK CommandButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            PressButton(button);
            return 0;
        }
        break;
    case WM_NCDESTROY:
        FreeControlState(button);
        break;
    }
    return CallWindowProcA(SystemButtonProc, button, message, wParam, lParam);
}

const char* RegisterCommandButtonClass()
{
    if (!SystemButtonProc)
        SystemButtonProc = RegisterSuperclass("BUTTON", COMMAND_BUTTON_CLASS_NAME, CommandButtonProc);
    return COMMAND_BUTTON_CLASS_NAME;
}
