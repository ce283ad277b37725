// Text box: a superclass of the system edit control.
#include "forms/controls.h"
#include "forms/superclass.h"

static WNDPROC SystemEditProc;

static LRESULT CALLBACK TextBoxProc(HWND textBox, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCDESTROY:
        FreeControlState(textBox);
        break;
    }
    return CallWindowProcA(SystemEditProc, textBox, message, wParam, lParam);
}

const char* RegisterTextBoxClass()
{
    if (!SystemEditProc) SystemEditProc = RegisterSuperclass("EDIT", TEXT_BOX_CLASS_NAME, TextBoxProc);
    return TEXT_BOX_CLASS_NAME;
}

void InitTextBox(HWND textBox)
{
    // 0 lifts the edit control's default limit (30000 characters), which
    // would silently stop the user's typing in a long log.
    SendMessageA(textBox, EM_SETLIMITTEXT, 0, 0);
}
