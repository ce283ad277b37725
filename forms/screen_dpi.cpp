/*
 * Finds a window's DPI from the most specific source that answers: the window, then its monitor,
 * then the screen's device context. The newer calls go through pointers kept in function statics,
 * and a null pointer or a failed call leads on to the next source.
 */
#include "forms/screen_dpi.h"

#include "system/system_library.h"

static int ScreenCaps(int index)
{
    HDC screen = GetDC(nullptr);
    int value = GetDeviceCaps(screen, index);
    ReleaseDC(nullptr, screen);
    return value;
}

int ScreenDpiY() { return ScreenCaps(LOGPIXELSY); }

typedef UINT(WINAPI* GetDpiForWindowCall)(HWND);
typedef HRESULT(WINAPI* GetDpiForMonitorCall)(HMONITOR, int, UINT*, UINT*);
typedef BOOL(WINAPI* AdjustWindowRectExForDpiCall)(RECT*, DWORD, BOOL, DWORD, UINT);

const int MonitorEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

// Looked up once: a null pointer means this Windows lacks the call.
static void* User32Call(const char* name)
{
    // user32.dll is already loaded, since this file calls it directly, so no reference is taken
    // that would need releasing.
    return (void*)GetProcAddress(GetModuleHandleA("user32.dll"), name);
}

static GetDpiForMonitorCall ShcoreGetDpiForMonitor()
{
    static bool looked = false;
    static GetDpiForMonitorCall call = nullptr;
    // The flag records the attempt rather than its success, so a failed lookup is not repeated on
    // later calls.
    if (!looked) {
        looked = true;
        // shcore.dll is missing before Windows 8.1, where a search by name
        // would go on beside the program; it stays loaded for the process.
        HMODULE shcore = LoadSystemLibrary("shcore.dll");
        if (shcore) call = (GetDpiForMonitorCall)(void*)GetProcAddress(shcore, "GetDpiForMonitor");
    }
    return call;
}

int WindowDpi(HWND window)
{
    static GetDpiForWindowCall forWindow = (GetDpiForWindowCall)User32Call("GetDpiForWindow");
    if (forWindow) {
        UINT dpi = forWindow(window);
        // Zero means the window handle was invalid; the monitor is asked instead.
        if (dpi) return (int)dpi;
    }
    GetDpiForMonitorCall forMonitor = ShcoreGetDpiForMonitor();
    if (forMonitor) {
        UINT x = 0, y = 0;
        HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
        if (forMonitor(monitor, MonitorEffectiveDpi, &x, &y) == S_OK && y) return (int)y;
    }
    return ScreenDpiY();
}

void AdjustWindowRectForDpi(RECT* rect, DWORD style, DWORD exStyle, int dpi)
{
    static AdjustWindowRectExForDpiCall forDpi =
        (AdjustWindowRectExForDpiCall)User32Call("AdjustWindowRectExForDpi");
    // FALSE means no menu bar, so a window with one would come out too short.
    if (forDpi && forDpi(rect, style, FALSE, exStyle, (UINT)dpi)) return;
    AdjustWindowRectEx(rect, style, FALSE, exStyle);
}
