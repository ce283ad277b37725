// Check box: a superclass of the system button with the auto check box
// style, under a class name of its own.
#include "forms/controls.h"
#include "forms/superclass.h"

static WNDPROC SystemButtonProc;

static LRESULT CALLBACK CheckBoxProc(HWND checkBox, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCDESTROY:
        FreeControlState(checkBox);
        break;
    }
    return CallWindowProcA(SystemButtonProc, checkBox, message, wParam, lParam);
}

const char* RegisterCheckBoxClass()
{
    if (!SystemButtonProc) SystemButtonProc = RegisterSuperclass("BUTTON", CHECK_BOX_CLASS_NAME, CheckBoxProc);
    return CHECK_BOX_CLASS_NAME;
}

int CheckBox_GetValue(HWND checkBox)
{
    return (int)SendMessageA(checkBox, BM_GETCHECK, 0, 0);
}
