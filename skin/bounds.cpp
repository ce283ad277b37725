// A window's rectangle in screen coordinates with its width and height.
#include "skin/bounds.h"

BOOL GetWindowBounds(HWND window, WindowBounds* bounds)
{
    RECT r = { 0, 0, 0, 0 };
    BOOL ok = GetWindowRect(window, &r);
    bounds->left = r.left;
    bounds->top = r.top;
    bounds->right = r.right;
    bounds->bottom = r.bottom;
    bounds->width = r.right - r.left;
    bounds->height = r.bottom - r.top;
    return ok;
}
