#include "app/single_copy.h"

// In the session's own namespace: copies in other sessions are other users'.
static const wchar_t MappingName[] = L"Local\\Quellibor.Window";
const DWORD HandOverTimeoutMs = 5000;

static volatile DWORD* Published;  // the window's handle, 0 until it is made

UINT HandOverMessage()
{
    static UINT message = RegisterWindowMessageA("Quellibor.HandOver");
    return message;
}

static HWND PublishedWindow()
{
    HWND window = Published ? (HWND)(UINT_PTR)Published[0] : nullptr;
    return window && IsWindow(window) ? window : nullptr;
}

bool HandOverToFirstCopy()
{
    // The mapping's handle stays open for the life of the process.
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD), MappingName);
    if (!mapping) return false;
    bool first = GetLastError() != ERROR_ALREADY_EXISTS;
    Published = (volatile DWORD*)MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(DWORD));
    HWND window = first ? nullptr : PublishedWindow();
    if (!window) return false;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // This copy was just started by the user, so it may give the foreground on.
    AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, HandOverMessage(), 0, 0, SMTO_ABORTIFHUNG, HandOverTimeoutMs, &answer) &&
           answer == (DWORD_PTR)HAND_OVER_ANSWER;
}

void PublishWindow(HWND form)
{
    if (Published && !PublishedWindow()) Published[0] = (DWORD)(UINT_PTR)form;
}
