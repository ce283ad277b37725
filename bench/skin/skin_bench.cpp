// Prints cost figures of the skin engine: one figure per function.
#include <windows.h>
#include "bench/bench_clock.h"
#include <cstdio>
#include "skin/atlas/atlas.h"
#include "skin/faces.h"
#include "skin/fade.h"
#include "skin/props.h"
#include "skin/state.h"

// Times the skin engine's operations on one real button and checks whether fading holds on to GDI
// objects. main marks the engine initialised and builds the atlas before MakeButton renders the
// faces. The fade, render and object figures then share that button and its face DCs. The atlas
// figure comes last, after the button is freed and both use counts are back at zero.
enum { BUTTON_W = 137, BUTTON_H = 49, FADE_STEPS_COUNTED = 10000, BRUSH_PROBE_LIMIT = 100000 };

static void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// A shown host window with one 137 x 49 button whose faces are rendered.
static HWND MakeButton(HWND* host)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "QuelliborBenchHost";
    RegisterClassA(&wc);
    *host = CreateWindowExA(WS_EX_NOACTIVATE, wc.lpszClassName, "", WS_POPUP, 50, 50, 300, 120,
                            NULL, NULL, wc.hInstance, NULL);
    ShowWindow(*host, SW_SHOWNOACTIVATE);
    HWND b = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE, 20, 20, BUTTON_W, BUTTON_H,
                             *host, NULL, wc.hInstance, NULL);
    HDC windowDC = GetWindowDC(b);
    for (int i = 0; i < 4; i++) {
        HDC dc = CreateCompatibleDC(windowDC);
        // Made compatible with the window's DC, not with dc: a new memory DC holds a monochrome
        // bitmap, and one made to match it would have no colours.
        HBITMAP bmp = CreateCompatibleBitmap(windowDC, BUTTON_W, BUTTON_H);
        SelectObject(dc, bmp);
        SetFaceDC(b, i, dc);
        SetFaceBitmap(b, i, bmp);
    }
    ReleaseDC(b, windowDC);
    // Comes after the loop because the four faces need their DCs and bitmaps in place to be drawn
    // into.
    RenderButtonFaces(b);
    Pump();
    return b;
}

static void FreeButton(HWND host, HWND b)
{
    // The timer goes first, so that no fade tick arrives once the face DCs are deleted.
    StopFadeTimer(b);
    for (int i = 0; i < 4; i++) {
        // The DC is deleted before its bitmap, since GDI does not delete a bitmap that is still
        // selected into a DC. The properties go last because both handles are read from them.
        DeleteDC(GetFaceDC(b, i));
        DeleteObject(GetFaceBitmap(b, i));
        RemoveFaceProps(b, i);
    }
    DestroyWindow(host);
}

static void FigureFadeStepAgainstBitBlt(HWND b)
{
    const int n = 3000;
    SetSkinProp(b, PROP_OLDSTATE, STATE_HOVER);
    double t0 = Now();
    for (int i = 0; i < n; i++) {
        // Set again on each pass, so that every timed step starts from the same level. The cost of
        // this call is part of the figure.
        SetSkinProp(b, PROP_ALPHALEVEL, 128);
        FadeStep(b);
    }
    double fade = (Now() - t0) / n;

    HDC face = GetFaceDC(b, STATE_HOVER);
    t0 = Now();
    for (int i = 0; i < n; i++) {
        HDC dc = GetWindowDC(b);
        BitBlt(dc, 0, 0, BUTTON_W, BUTTON_H, face, 0, 0, SRCCOPY);
        ReleaseDC(b, dc);
    }
    double blitWithDC = (Now() - t0) / n;

    // One DC serves this whole loop, which leaves the copy alone in the figure; the loop above
    // pays for fetching and releasing a DC each time.
    HDC dc = GetWindowDC(b);
    t0 = Now();
    for (int i = 0; i < n; i++) BitBlt(dc, 0, 0, BUTTON_W, BUTTON_H, face, 0, 0, SRCCOPY);
    // GDI may batch calls, so the queue is emptied before the clock is read.
    GdiFlush();
    double blit = (Now() - t0) / n;
    ReleaseDC(b, dc);

    printf("fade step, %d x %d:               %8.2f us\n", BUTTON_W, BUTTON_H, fade * 1e6);
    printf("plain BitBlt, same area:           %8.2f us  (fade step / BitBlt = %.2f)\n",
           blit * 1e6, fade / blit);
    printf("BitBlt with GetWindowDC/ReleaseDC: %8.2f us  (fade step / this = %.2f)\n",
           blitWithDC * 1e6, fade / blitWithDC);
}

static void FigureRenderButtonFaces(HWND b)
{
    const int n = 500;
    double t0 = Now();
    for (int i = 0; i < n; i++) RenderButtonFaces(b);
    GdiFlush();
    printf("RenderButtonFaces, %d x %d:       %8.2f us\n", BUTTON_W, BUTTON_H, (Now() - t0) / n * 1e6);
}

static void FigureBuildButtonAtlas()
{
    const int n = 200;
    SkinnedButtonCount = HookedWindowCount = 0;
    double build = 0;
    for (int i = 0; i < n; i++) {
        double t0 = Now();
        BuildButtonAtlas();
        // Only the build is summed; ApplyReleaseRule runs between two builds, outside the timed
        // span.
        build += Now() - t0;
        ApplyReleaseRule();
    }
    printf("BuildButtonAtlas:                  %8.2f us\n", build / n * 1e6);
}

// How many more brushes can be made: falls by one for each object held.
static int FreeGdiCapacity()
{
    // Static because 100,000 handles take 400 KB or more, too much to put on the stack.
    static HBRUSH brushes[BRUSH_PROBE_LIMIT];
    int n = 0;
    while (n < BRUSH_PROBE_LIMIT && (brushes[n] = CreateSolidBrush(RGB(n & 255, 0, 0))) != NULL) n++;
    for (int i = 0; i < n; i++) DeleteObject(brushes[i]);
    return n;
}

static void FigureGdiObjectsAcrossFadeSteps(HWND b)
{
    HANDLE self = GetCurrentProcess();
    DWORD before = GetGuiResources(self, GR_GDIOBJECTS);
    int capacityBefore = FreeGdiCapacity();
    SetSkinProp(b, PROP_ALPHALEVEL, 0);
    for (int i = 0; i < FADE_STEPS_COUNTED; i++) {
        // Starts the timer again whenever its id is zero, so the steps run with a fade under way.
        if (GetSkinProp(b, PROP_TIMERID) == 0) StartFadeTimer(b);
        // Goes through the old states 0, 1, 2, 3 in turn, so each face takes part in 2,500 of the
        // 10,000 steps.
        SetSkinProp(b, PROP_OLDSTATE, i % 4);
        FadeStep(b);
    }
    DWORD after = GetGuiResources(self, GR_GDIOBJECTS);
    int capacityAfter = FreeGdiCapacity();
    printf("GDI objects across %d fade steps: GetGuiResources %lu -> %lu%s\n", FADE_STEPS_COUNTED,
           before, after, before == 0 && after == 0 ? " (always 0 here: not supported)" : "");
    // Growth is capacity lost: 9,000 free before and 8,990 after means 10 more objects held.
    printf("GDI objects across %d fade steps: free handle capacity %d -> %d, growth %d\n",
           FADE_STEPS_COUNTED, capacityBefore, capacityAfter, capacityBefore - capacityAfter);
}

int main()
{
    SkinInitialized = TRUE;
    BuildButtonAtlas();
    HWND host;
    HWND b = MakeButton(&host);

    FigureFadeStepAgainstBitBlt(b);
    FigureRenderButtonFaces(b);
    FigureGdiObjectsAcrossFadeSteps(b);

    FreeButton(host, b);
    SkinnedButtonCount = HookedWindowCount = 0;
    ApplyReleaseRule();
    FigureBuildButtonAtlas();
    return 0;
}
