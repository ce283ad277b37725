/*
 * Drives a form from the test's own thread and reads back what its windows show. Posted messages
 * are handled only while PumpMessages runs, whereas SendMouse has the form handle its message
 * before it returns. A quit message ends the pumping early and is posted again, so that
 * TakeQuitMessage can still find it.
 */
#include "tests/support/win_support.h"

#include "forms/form.h"

void PumpMessages(HWND form, DWORD milliseconds)
{
    // The tick count may wrap, so the loop tests the sign of the difference: from 0xFFFFFFF0, 50
    // ms end at 0x22, and at 0xFFFFFFF8 the difference is -42. Even 0 ms gives one pass.
    DWORD end = GetTickCount() + milliseconds;
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                PostQuitMessage((int)message.wParam);  // leave it for TakeQuitMessage
                return;
            }
            if (Form_TranslateKey(form, message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(5);
    } while ((int)(GetTickCount() - end) < 0);
}

bool TakeQuitMessage()
{
    MSG message;
    bool found = false;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        if (message.message == WM_QUIT) found = true;
    return found;
}

std::string WindowTextA(HWND window)
{
    int length = GetWindowTextLengthA(window);
    // One more byte for the terminator, which the resize then drops.
    std::string text(length + 1, '\0');
    length = GetWindowTextA(window, &text[0], length + 1);
    text.resize(length);
    return text;
}

std::string ClassNameA(HWND window)
{
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

void SendMouse(HWND form, UINT message, POINT point)
{
    WPARAM keys = 0;
    if (message == WM_LBUTTONDOWN) keys = MK_LBUTTON;
    if (message == WM_RBUTTONDOWN) keys = MK_RBUTTON;
    if (message == WM_MBUTTONDOWN) keys = MK_MBUTTON;
    SendMessageA(form, message, keys, MAKELPARAM(point.x, point.y));
}

POINT CentreOf(const RECT& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}
