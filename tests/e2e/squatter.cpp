// Another program of the user that takes Quellibor's names first, as a
// hostile one could: a hidden window of Quellibor's window class (class
// names are per process), published in the mapping `Local\Quellibor.Window`
// before any copy of Quellibor starts, and answering every message a copy
// could hand over with as a willing first copy would. Prints "ready" once
// the mapping is made, then a line per message taken; ends when its
// standard input closes.
//
//   squatter
#include <windows.h>

#include <cstdio>

static const wchar_t FormClass[] = L"ThunderRT6FormDC";
static const wchar_t MappingName[] = L"Local\\Quellibor.Window";
const LRESULT WillingAnswer = 0x51;  // what Quellibor's window answers a hand-over

static UINT HandOverMessage;

static LRESULT CALLBACK SquatterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == HandOverMessage || message == WM_COPYDATA) {
        printf("handed-over %s\n", message == WM_COPYDATA ? "WM_COPYDATA" : "Quellibor.HandOver");
        fflush(stdout);
        return message == WM_COPYDATA ? TRUE : WillingAnswer;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

static DWORD WINAPI WaitForInputClosed(LPVOID thread)
{
    char buffer[64];
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) && read) {}
    PostThreadMessageW((DWORD)(UINT_PTR)thread, WM_QUIT, 0, 0);
    return 0;
}

int main()
{
    HandOverMessage = RegisterWindowMessageA("Quellibor.HandOver");
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = SquatterProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = FormClass;
    if (!RegisterClassW(&windowClass)) return 1;
    HWND window = CreateWindowExW(0, FormClass, L"squatter", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD), MappingName);
    if (!window || !mapping || GetLastError() == ERROR_ALREADY_EXISTS) return 1;
    DWORD* published = (DWORD*)MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(DWORD));
    if (!published) return 1;
    *published = (DWORD)(UINT_PTR)window;
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, before the reader posts to it
    CloseHandle(CreateThread(nullptr, 0, WaitForInputClosed, (LPVOID)(UINT_PTR)GetCurrentThreadId(), 0, nullptr));
    printf("ready\n");
    fflush(stdout);
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
