// Windows, pixels and GDI counts for the skin tests.
#include "tests/skin_attach/test_support.h"
#include <cstdio>
#include <vector>
#include "tests/skin_attach/msg_seq.h"

// Puts real windows on the screen for the skin tests, reads their pixels back and counts the
// process's GDI handles. CreateTestForm registers both classes on first use. Pixel reads go
// through the screen DC, so a window must be visible, uncovered and brought up to date with
// SettleScreen before they mean anything. StartForeignDialog runs a dialog on a second thread and
// StopForeignDialog ends that thread, so the two calls belong in pairs.
const char TestFormClass[] = "Form";
const char TestPlainClass[] = "SkinTestPlain";

enum { GDI_HANDLE_SLOTS = 0x10000 };

void RegisterTestClasses()
{
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
    // A class takes a system colour index plus one in place of a brush handle, so that colour 0 is
    // not mistaken for no brush.
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = TestFormClass;
    RegisterClassA(&wc);
    wc.lpszClassName = TestPlainClass;
    RegisterClassA(&wc);
}

HWND CreateTestForm(const char* className, int x, int y, int width, int height)
{
    RegisterTestClasses();
    // WS_CLIPCHILDREN keeps the form's own painting off its children, so pixels read over a child
    // are the child's.
    HWND w = CreateWindowExA(0, className, "skin test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y,
                             width, height, NULL, NULL, GetModuleHandleA(NULL), NULL);
    // Sends the pending WM_PAINT now, without waiting for a message loop.
    UpdateWindow(w);
    return w;
}

HWND CreateChild(HWND parent, const char* className, const char* text, DWORD style, DWORD exStyle,
                 int x, int y, int width, int height)
{
    HWND w = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                             parent, NULL, GetModuleHandleA(NULL), NULL);
    UpdateWindow(w);
    return w;
}

COLORREF WindowPixel(HWND window, int x, int y)
{
    RECT r;
    GetWindowRect(window, &r);
    GdiFlush();
    HDC screen = GetDC(NULL);
    // The offset counts from the outer corner of the window, borders included, not from its client
    // area.
    COLORREF c = GetPixel(screen, r.left + x, r.top + y);
    ReleaseDC(NULL, screen);
    return c;
}

bool GuiResourcesSupported()
{
    return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS) != 0;
}

int CountGdiObjects()
{
    DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (n) return (int)n;
    // A handle whose high word is 0 names the table entry of its low word.
    int count = 0;
    for (UINT_PTR i = 1; i < GDI_HANDLE_SLOTS; i++)
        if (GetObjectType((HGDIOBJ)i)) count++;
    return count;
}

bool SaveWindowBitmap(HWND window, const std::string& path)
{
    RECT r;
    GetWindowRect(window, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(NULL);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // A positive height stores the rows bottom-up, the order a BMP file uses, so the bits can be
    // written out unchanged.
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = NULL;
    HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    // The blit may still be batched; it has to finish before the bits are read through the
    // pointer.
    GdiFlush();
    // Rows are padded to four bytes: 75 pixels take 225 bytes and a stride of 228.
    int stride = ((w * 3) + 3) & ~3;
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof(BITMAPINFOHEADER);
    fh.bfSize = fh.bfOffBits + stride * h;
    FILE* f = fopen(path.c_str(), "wb");
    bool ok = f != NULL;
    if (f) {
        fwrite(&fh, sizeof fh, 1, f);
        fwrite(&bi.bmiHeader, sizeof(BITMAPINFOHEADER), 1, f);
        fwrite(bits, stride * h, 1, f);
        fclose(f);
    }
    // A bitmap cannot be deleted while it is selected, so the old one goes back first.
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(NULL, screen);
    return ok;
}

void SettleScreen()
{
    GdiFlush();
    PumpMessages(60);
}

struct ForeignStart {
    ForeignDialog* dialog;
    HANDLE ready;
};

static DWORD WINAPI ForeignDialogThread(LPVOID param)
{
    ForeignStart* start = (ForeignStart*)param;
    ForeignDialog* d = start->dialog;
    // The dialog lacks WS_VISIBLE, so it and its children stay off the screen. Creating it here
    // makes this thread its owner.
    d->dialog = CreateWindowExA(0, "#32770", "foreign", WS_POPUP, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
    d->button = CreateChild(d->dialog, "BUTTON", "OK", BS_PUSHBUTTON, 0, 10, 10, 60, 24);
    d->edit = CreateChild(d->dialog, "EDIT", "", 0, WS_EX_CLIENTEDGE, 10, 40, 100, 24);
    MSG msg;
    PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);  // the queue exists before we report ready
    SetEvent(start->ready);
    while (GetMessageA(&msg, NULL, 0, 0) > 0) DispatchMessageA(&msg);
    // Only the thread that created a window can destroy it; the button and edit go with their
    // parent.
    DestroyWindow(d->dialog);
    return 0;
}

ForeignDialog StartForeignDialog()
{
    // Static because the new thread writes through pointers to both; each start reuses them, so
    // only one dialog can run at a time.
    static ForeignDialog d;
    static ForeignStart start;
    d = ForeignDialog();
    start.dialog = &d;
    start.ready = CreateEventA(NULL, TRUE, FALSE, NULL);
    d.thread = CreateThread(NULL, 0, ForeignDialogThread, &start, 0, &d.threadId);
    WaitForSingleObject(start.ready, 5000);
    CloseHandle(start.ready);
    return d;
}

void StopForeignDialog(ForeignDialog* d)
{
    // WM_QUIT makes GetMessageA return 0, which ends the loop and lets the thread clean up.
    PostThreadMessageA(d->threadId, WM_QUIT, 0, 0);
    WaitForSingleObject(d->thread, 5000);
    CloseHandle(d->thread);
}

bool HasNoSkinProps(HWND window)
{
    static const char* const names[] = {
        "PROCADDR", "HDC0", "HDC1", "HDC2", "HDC3", "BMP0", "BMP1", "BMP2", "BMP3",
        "MOUSEFLAG", "TIMERID", "OLDSTATE", "ALPHALEVEL",
    };
    for (const char* n : names)
        if (GetPropA(window, n)) return false;
    return true;
}
