// Prints two figure sets of the skinned tool:
//  - start-up, from process start to the first painted window, of
//    Quellibor.exe against the same program built without the skin
//    hand-over (QUELLIBOR_NO_SKIN), as a ratio in one run;
//  - one paint of a skinned button against one plain BitBlt of its area.
// Usage: startup_bench [skinned.exe plain.exe]
#include <windows.h>
#include "bench/bench_clock.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "skin/button.h"
#include "skin/entry.h"
#include "skin/props.h"

// Measures painting inside this process first, then whole starts of the two programs. For
// painting, a skinned, a native and an empty-paint child of equal size sit on one host and are
// repainted by the same loop. For start-up, StartOnce launches a program, polls its top-level form
// until FormReady accepts it, then closes it and waits for its exit, so that runs do not overlap.
// Each figure is printed as soon as its runs are done.
enum { ROUNDS = 7, READY_TIMEOUT_MS = 20000, EXIT_TIMEOUT_MS = 15000, BUTTON_W = 137, BUTTON_H = 49, PAINTS = 3000 };

static const char FormClass[] = "ThunderRT6FormDC";

// A Unix path of the build tree as Wine's Z: drive names it.
static std::string WindowsPath(const std::string& path)
{
    // Other paths pass unchanged, while "/b/tool.exe" becomes "Z:\b\tool.exe".
    if (path.empty() || path[0] != '/') return path;
    std::string out = "Z:" + path;
    std::replace(out.begin(), out.end(), '/', '\\');
    return out;
}

// Carries the process id into the EnumWindows callback and the window found back out; form stays
// NULL when nothing matches.
struct FindForm {
    DWORD pid;
    HWND form;
};

static BOOL CALLBACK FindFormOfProcess(HWND window, LPARAM param)
{
    FindForm* find = (FindForm*)param;
    char name[64] = "";
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    GetClassNameA(window, name, sizeof name);
    // The class name alone is not enough, as another process may have a form of the same class
    // open.
    if (pid == find->pid && lstrcmpA(name, FormClass) == 0) {
        find->form = window;
        // FALSE ends the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

// Shown, nothing left to paint, and carrying the skin when one is expected.
static bool FormReady(DWORD pid, bool skinned)
{
    FindForm find = { pid, NULL };
    EnumWindows(FindFormOfProcess, (LPARAM)&find);
    if (!find.form || !IsWindowVisible(find.form)) return false;
    RECT update;
    // A nonzero result means that part of the window still waits for WM_PAINT. Passing FALSE
    // leaves the background unerased, so asking does not disturb the form.
    if (GetUpdateRect(find.form, &update, FALSE)) return false;
    // Works both ways: a skinned run is not ready until the property is there, and a plain run is
    // not ready if it is.
    return (GetPropA(find.form, "PROCADDR") != NULL) == skinned;
}

// Seconds from CreateProcess to the first painted window, or -1.
static double StartOnce(const std::string& exe, bool skinned)
{
    // The program's own diagnostics stay out of the figures.
    SECURITY_ATTRIBUTES inherit = { sizeof inherit, NULL, TRUE };
    // The handle has to be inheritable, because the child receives it as its three standard
    // streams.
    HANDLE nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             OPEN_EXISTING, 0, NULL);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = si.hStdOutput = si.hStdError = nul;
    PROCESS_INFORMATION pi = {};
    // The quotes keep a path with spaces together as the program's first argument.
    std::string command = "\"" + exe + "\"";
    double t0 = Now();
    BOOL started = CreateProcessA(exe.c_str(), &command[0], NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi);
    // The child holds its own inherited copy, so this one can be closed whether or not the start
    // succeeded.
    CloseHandle(nul);
    if (!started) return -1;
    // Its result is not used: the polling below decides readiness. The time spent here still
    // counts, since t0 was taken before the process was created.
    WaitForInputIdle(pi.hProcess, READY_TIMEOUT_MS);
    double ready = -1;
    while (Now() - t0 < READY_TIMEOUT_MS / 1000.0) {
        if (FormReady(pi.dwProcessId, skinned)) {
            ready = Now() - t0;
            break;
        }
        // Leaves the processor to the starting program between polls, at the price of rounding the
        // figure up by about one pause.
        Sleep(1);
    }
    // Looked up afresh, because FormReady keeps the handle to itself and a form that never became
    // ready has to be closed too.
    FindForm find = { pi.dwProcessId, NULL };
    EnumWindows(FindFormOfProcess, (LPARAM)&find);
    if (find.form) PostMessageA(find.form, WM_CLOSE, 0, 0);
    // A program that ignores WM_CLOSE for 15 seconds is ended by force, so it cannot slow the next
    // run.
    if (WaitForSingleObject(pi.hProcess, EXIT_TIMEOUT_MS) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return ready;
}

static double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // Of 7 values this is index 3. The test for an empty list avoids reading past its end.
    return v.empty() ? -1 : v[v.size() / 2];
}

static void FigureStartUp(const std::string& skinnedExe, const std::string& plainExe)
{
    // One warm-up of each: the first start pays for loading from disk.
    StartOnce(skinnedExe, true);
    StartOnce(plainExe, false);
    std::vector<double> skinned, plain;
    for (int i = 0; i < ROUNDS; i++) {
        // Alternating order, so that neither always runs first.
        double a = i % 2 ? StartOnce(plainExe, false) : StartOnce(skinnedExe, true);
        // Parity decides which program a and b stand for, and the two pushes below repeat the
        // test: in round 1, a is the plain time and b the skinned one.
        double b = i % 2 ? StartOnce(skinnedExe, true) : StartOnce(plainExe, false);
        (i % 2 ? plain : skinned).push_back(a);
        (i % 2 ? skinned : plain).push_back(b);
    }
    printf("start-up to the first painted window, median of %d:\n", ROUNDS);
    printf("  skinned (Form_Load hands Form1 to SkinWindow): %8.1f ms\n", Median(skinned) * 1e3);
    printf("  plain   (hand-over left out):                 %8.1f ms\n", Median(plain) * 1e3);
    printf("  skinned / plain:                              %8.3f\n", Median(skinned) / Median(plain));
    printf("  all runs, skinned:");
    for (double s : skinned) printf(" %.1f", s * 1e3);
    printf("\n  all runs, plain:  ");
    for (double p : plain) printf(" %.1f", p * 1e3);
    printf("\n");
}

static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// A paint cycle that draws nothing: what every WM_PAINT costs here anyway.
static LRESULT CALLBACK EmptyPaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    // BeginPaint clears the update region even though nothing is drawn; without it the window
    // would stay invalid and be asked to paint again and again.
    BeginPaint(window, &ps);
    EndPaint(window, &ps);
    return 0;
}

static HWND MakeHost()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleA(NULL);
    // A system colour index plus one is the form in which a window class accepts a colour instead
    // of a brush.
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "StartupBenchHost";
    RegisterClassA(&wc);
    // The same structure registers the second class, with only the procedure and the name changed.
    wc.lpfnWndProc = EmptyPaintProc;
    wc.lpszClassName = "StartupBenchEmptyPaint";
    RegisterClassA(&wc);
    HWND host = CreateWindowExA(0, "StartupBenchHost", "", WS_POPUP, 50, 50, 400, 120, NULL, NULL, wc.hInstance, NULL);
    ShowWindow(host, SW_SHOWNOACTIVATE);
    return host;
}

static double TimePaints(HWND button)
{
    double t0 = Now();
    for (int i = 0; i < PAINTS; i++) {
        // Marks the whole button as unpainted; otherwise UpdateWindow would find nothing to do and
        // send no message.
        InvalidateRect(button, NULL, FALSE);
        // Sends WM_PAINT straight to the window procedure, so the paint is finished on return and
        // the message queue adds no delay.
        UpdateWindow(button);
    }
    GdiFlush();
    return (Now() - t0) / PAINTS;
}

static void FigurePaint()
{
    HWND host = MakeHost();
    SkinWindow(host);  // an unknown class: initialises the engine only
    HWND skinned = CreateWindowExA(0, "BUTTON", "Immunize (&Z)", WS_CHILD | WS_VISIBLE, 10, 10, BUTTON_W, BUTTON_H,
                                   host, NULL, NULL, NULL);
    HWND native = CreateWindowExA(0, "BUTTON", "Immunize (&Z)", WS_CHILD | WS_VISIBLE, 200, 10, BUTTON_W, BUTTON_H,
                                  host, NULL, NULL, NULL);
    HWND empty = CreateWindowExA(0, "StartupBenchEmptyPaint", "", WS_CHILD | WS_VISIBLE, 10, 65, BUTTON_W, BUTTON_H,
                                 host, NULL, NULL, NULL);
    AttachButtonSkin(skinned);
    UpdateWindow(host);

    double paint = TimePaints(skinned);
    double nativePaint = TimePaints(native);
    double emptyPaint = TimePaints(empty);

    // Copies from the face the skin has already rendered, so the source is the same size and
    // format as in a skinned paint.
    HDC face = GetFaceDC(skinned, STATE_NORMAL);
    HDC dc = GetDC(skinned);
    double t0 = Now();
    // Both DCs are fetched before the clock starts, which leaves only the copy in the figure.
    for (int i = 0; i < PAINTS; i++) BitBlt(dc, 0, 0, BUTTON_W, BUTTON_H, face, 0, 0, SRCCOPY);
    GdiFlush();
    double blit = (Now() - t0) / PAINTS;
    ReleaseDC(skinned, dc);

    printf("one paint of a %d x %d button, mean of %d:\n", BUTTON_W, BUTTON_H, PAINTS);
    printf("  skinned button (invalidate + WM_PAINT):       %8.2f us\n", paint * 1e6);
    printf("  plain BitBlt of its area:                     %8.2f us\n", blit * 1e6);
    printf("  skinned paint / BitBlt:                       %8.2f\n", paint / blit);
    printf("  for comparison, unskinned BUTTON paint:       %8.2f us\n", nativePaint * 1e6);
    printf("  for comparison, a paint cycle drawing nothing:%8.2f us\n", emptyPaint * 1e6);
    // Takes the three child buttons with it.
    DestroyWindow(host);
}

int main(int argc, char** argv)
{
    // Both paths are needed to replace the built-in ones; with a single argument argc is 2 and the
    // defaults stay in use.
    std::string skinnedExe = WindowsPath(argc > 2 ? argv[1] : QUELLIBOR_EXE);
    std::string plainExe = WindowsPath(argc > 2 ? argv[2] : QUELLIBOR_PLAIN_EXE);
    FigurePaint();
    FigureStartUp(skinnedExe, plainExe);
    return 0;
}
