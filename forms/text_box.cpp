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
    // Not through its parent's DC (CS_PARENTDC), whose clipping is the
    // parent's: scrolled a page under Wine, the log once took a row of the
    // bottom links below it onto its border. A DC of its own is clipped to it.
    if (!SystemEditProc) SystemEditProc = RegisterSuperclass("EDIT", TEXT_BOX_CLASS_NAME, TextBoxProc, CS_PARENTDC);
    return TEXT_BOX_CLASS_NAME;
}

void InitTextBox(HWND textBox)
{
    // 0 lifts the edit control's default limit (30000 characters), which
    // would silently stop the user's typing in a long log.
    SendMessageA(textBox, EM_SETLIMITTEXT, 0, 0);
}

// The last line is in view: the scroll bar's page reaches its end.
static bool ShowsLastLine(HWND textBox)
{
    SCROLLINFO bar = {};
    bar.cbSize = sizeof bar;
    bar.fMask = SIF_POS | SIF_PAGE | SIF_RANGE;
    if (!GetScrollInfo(textBox, SB_VERT, &bar)) return true;  // no bar yet: all of it in view
    return bar.nPos + (int)bar.nPage > bar.nMax;
}

void TextBox_Append(HWND textBox, const char* text)
{
    bool following = ShowsLastLine(textBox);
    int firstLine = (int)SendMessageA(textBox, EM_GETFIRSTVISIBLELINE, 0, 0);
    DWORD selStart = 0, selEnd = 0;
    SendMessageA(textBox, EM_GETSEL, (WPARAM)&selStart, (LPARAM)&selEnd);
    // The ANSI length is never less than the length in characters, and a
    // position past the end is the end.
    int end = GetWindowTextLengthA(textBox);
    SendMessageA(textBox, EM_SETSEL, end, end);
    SendMessageA(textBox, EM_REPLACESEL, FALSE, (LPARAM)text);  // FALSE: no undo to keep
    // A selection stays; a bare caret goes to the end with the text. (Each
    // of these calls costs a scroll or a caret move: made only when needed.)
    if (selStart != selEnd) SendMessageA(textBox, EM_SETSEL, selStart, selEnd);
    if (following && ShowsLastLine(textBox)) return;
    // Back to where the user was, or on to the last line (no further than a
    // full page before it).
    int now = (int)SendMessageA(textBox, EM_GETFIRSTVISIBLELINE, 0, 0);
    int lines = (int)SendMessageA(textBox, EM_GETLINECOUNT, 0, 0);
    SendMessageA(textBox, EM_LINESCROLL, 0, (following ? lines : firstLine) - now);
}
