// The client-edge frame painter: a flat three-pixel frame over the sunken
// edge of a bordered control.
#include "skin/frame.h"
#include "skin/bounds.h"
#include "skin/props.h"

static WNDPROC SavedProc(HWND window)
{
    return (WNDPROC)GetSkinProp(window, PROP_PROCADDR);
}

// wParam 1 is the whole frame; lParam is unused by the message but points
// at a zero so that no procedure reading it trips.
static void RequestFramePaint(HWND window)
{
    LONG unusedZero = 0;
    SendMessageA(window, WM_NCPAINT, 1, (LPARAM)&unusedZero);
}

LONG AttachEdgeFrame(HWND window)
{
    if (SavedProc(window)) return 0;
    LONG_PTR previous = SetWindowLongA(window, GWL_WNDPROC, (LONG_PTR)EdgeFrameProc);
    SetSkinProp(window, PROP_PROCADDR, previous);
    RequestFramePaint(window);
    return 1;
}

LONG DetachEdgeFrame(HWND window)
{
    WNDPROC previous = SavedProc(window);
    if (!previous) return 0;
    RemoveSkinProp(window, PROP_PROCADDR);
    SetWindowLongA(window, GWL_WNDPROC, (LONG_PTR)previous);
    RequestFramePaint(window);
    return 1;
}

int FrameRectangle(HDC dc, int x, int y, int width, int height, COLORREF color)
{
    RECT r = { x, y, x + width, y + height };
    HBRUSH brush = CreateSolidBrush(color);
    int result = FrameRect(dc, &r, brush);
    DeleteObject(brush);
    return result;
}

// The outer ring flat blue (grey when disabled), the two inside it in the
// client area's background colour.
static void PaintFlatFrame(HWND window)
{
    WindowBounds b;
    GetWindowBounds(window, &b);
    HDC windowDC = GetWindowDC(window);
    HDC clientDC = GetDC(window);
    COLORREF outer = IsWindowEnabled(window) ? FRAME_COLOR_ENABLED : FRAME_COLOR_DISABLED;
    FrameRectangle(windowDC, 0, 0, b.width, b.height, outer);
    FrameRectangle(windowDC, 1, 1, b.width - 2, b.height - 2, GetBkColor(clientDC));
    FrameRectangle(windowDC, 2, 2, b.width - 4, b.height - 4, GetBkColor(clientDC));
    ReleaseDC(window, clientDC);
    ReleaseDC(window, windowDC);
}

static LRESULT OnNcPaint(HWND window, WNDPROC previous, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CallWindowProcA(previous, window, WM_NCPAINT, wParam, lParam);
    if (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) PaintFlatFrame(window);
    return result;
}

LRESULT CALLBACK EdgeFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window) return 0;
    WNDPROC previous = SavedProc(window);
    if (!previous) return DefWindowProcA(window, message, wParam, lParam);

    switch (message) {
    case WM_DESTROY:
        DetachEdgeFrame(window);
        return 0;
    case WM_NCPAINT:
        return OnNcPaint(window, previous, wParam, lParam);
    default:
        return CallWindowProcA(previous, window, message, wParam, lParam);
    }
}
