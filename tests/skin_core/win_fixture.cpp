/*
 * Supplies the tests with real windows, message handling, face bitmaps and a way to watch imported
 * calls. A test makes a host and a button in it, then CreateFaces sizes four bitmaps from the
 * button's bounds and stores their handles on the button itself. DestroyFaces reads the handles
 * back from there, so it must run before the button is destroyed. Timers, painting and mouse
 * messages arrive only while PumpMessages runs. A patched import is not put back and stays changed
 * until the process ends.
 */
#include "tests/skin_core/win_fixture.h"
#include <vector>
#include "skin/bounds.h"
#include "skin/props.h"

static const char HostClass[] = "QuelliborSkinCoreHost";

static LRESULT CALLBACK HostProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefWindowProcA(w, m, wp, lp);
}

HWND CreateHostWindow(int x, int y, int width, int height)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = HostClass;
    RegisterClassA(&wc);   // fails harmlessly when already registered
    // Without a window manager, Wine waits two seconds when an active window
    // is hidden or destroyed; a window shown without activation does not.
    HWND w = CreateWindowExA(WS_EX_NOACTIVATE, HostClass, "host", WS_POPUP | WS_CLIPCHILDREN,
                             x, y, width, height, NULL, NULL, wc.hInstance, NULL);
    ShowWindow(w, SW_SHOWNOACTIVATE);
    // Gives the new window time to handle its first messages before a caller builds on it.
    PumpMessages(50);
    return w;
}

HWND CreateTestButton(HWND parent, const char* text, int x, int y, int width, int height)
{
    HWND b = CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                             x, y, width, height, parent, NULL, GetModuleHandleA(NULL), NULL);
    // Paints the button at once instead of when the queue next runs empty.
    UpdateWindow(b);
    return b;
}

void PumpMessages(int ms)
{
    DWORD end = GetTickCount() + ms;
    // The queue is emptied at least once even for 0 ms, and a handler that takes long can carry
    // the call past its time.
    do {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Gives up the processor between passes; the signed difference in the loop condition also
        // works when the tick count wraps: now 0xFFFFFFF0 and end 5 give -21, so the loop goes on.
        Sleep(1);
    } while ((LONG)(GetTickCount() - end) < 0);
}

void CreateFaces(HWND button)
{
    WindowBounds b;
    GetWindowBounds(button, &b);
    HDC windowDC = GetWindowDC(button);
    for (int i = 0; i < 4; i++) {
        HDC dc = CreateCompatibleDC(windowDC);
        // Made from the window DC, because a bitmap compatible with a fresh memory DC would be
        // monochrome.
        HBITMAP bmp = CreateCompatibleBitmap(windowDC, b.width, b.height);
        SelectObject(dc, bmp);
        SetFaceDC(button, i, dc);
        SetFaceBitmap(button, i, bmp);
    }
    ReleaseDC(button, windowDC);
}

void DestroyFaces(HWND button)
{
    for (int i = 0; i < 4; i++) {
        // A bitmap cannot be deleted while a DC holds it, so the DC goes first. The properties go
        // last, since both handles are read from them.
        DeleteDC(GetFaceDC(button, i));
        DeleteObject(GetFaceBitmap(button, i));
        RemoveFaceProps(button, i);
    }
}

void FillSolid(HDC dc, int width, int height, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    // FillRect leaves out the right and bottom edges, so this covers exactly width x height
    // pixels.
    RECT r = { 0, 0, width, height };
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

bool SaveBmp(HDC dc, int width, int height, const std::string& path)
{
    // BMP rows are padded to a multiple of four bytes: 137 pixels take 411 bytes and are stored as
    // 412.
    int stride = (width * 3 + 3) & ~3;
    std::vector<unsigned char> bits(stride * height);
    BITMAPINFOHEADER bih = {};
    bih.biSize = sizeof(bih);
    bih.biWidth = width;
    // A positive height means rows from the bottom up, the order GetDIBits then delivers and the
    // file keeps.
    bih.biHeight = height;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    bih.biSizeImage = (DWORD)bits.size();

    // GetDIBits wants a bitmap that no DC holds: copy the area into one.
    HDC copyDC = CreateCompatibleDC(dc);
    HBITMAP copy = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(copyDC, copy);
    BitBlt(copyDC, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    // Takes the copy out of its DC again, so that GetDIBits gets a free bitmap.
    SelectObject(copyDC, old);
    GetDIBits(copyDC, copy, 0, height, bits.data(), (BITMAPINFO*)&bih, DIB_RGB_COLORS);
    DeleteObject(copy);
    DeleteDC(copyDC);

    BITMAPFILEHEADER bfh = {};
    bfh.bfType = 0x4D42;
    bfh.bfOffBits = sizeof(bfh) + sizeof(bih);
    bfh.bfSize = bfh.bfOffBits + (DWORD)bits.size();
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    fwrite(&bfh, sizeof(bfh), 1, f);
    fwrite(&bih, sizeof(bih), 1, f);
    fwrite(bits.data(), 1, bits.size(), f);
    fclose(f);
    return true;
}

// Calls through this program's imports go through its import address
// table, so one changed entry sees every call the skin code makes.
bool PatchImport(const char* library, const char* function, void* replacement, void** original)
{
    // The program's own module, so calls that other libraries make to the same function are not
    // redirected.
    BYTE* base = (BYTE*)GetModuleHandleA(NULL);
    IMAGE_NT_HEADERS* nt = (IMAGE_NT_HEADERS*)(base + ((IMAGE_DOS_HEADER*)base)->e_lfanew);
    IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // Entries are matched by address rather than by name, so the library must already be loaded.
    FARPROC target = GetProcAddress(GetModuleHandleA(library), function);
    if (!target) return false;
    // A zero Name ends the list of libraries, and a zero Function ends the entries of one library.
    for (IMAGE_IMPORT_DESCRIPTOR* d = (IMAGE_IMPORT_DESCRIPTOR*)(base + dir.VirtualAddress); d->Name; d++)
        for (IMAGE_THUNK_DATA* t = (IMAGE_THUNK_DATA*)(base + d->FirstThunk); t->u1.Function; t++)
            if ((FARPROC)t->u1.Function == target) {
                DWORD old;
                // The import table may be read-only, so the entry is made writable for the change
                // and gets its old protection back afterwards.
                VirtualProtect(&t->u1.Function, sizeof(t->u1.Function), PAGE_READWRITE, &old);
                *original = (void*)target;
                // *original is already set here, so the replacement can forward from its very
                // first call.
                t->u1.Function = (ULONG_PTR)replacement;
                VirtualProtect(&t->u1.Function, sizeof(t->u1.Function), old, &old);
                return true;
            }
    // Reached when the program does not import the function, and also when its entry has been
    // patched before.
    return false;
}
