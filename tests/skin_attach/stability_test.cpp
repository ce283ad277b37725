// Resource stability and robustness of the skins under Wine: repeated
// hovering, resizing and About boxes leave no GDI object behind, and random
// messages never break the button's invariants.
#include <gtest/gtest.h>
#include <cstdio>
#include <random>
#include <vector>
#include "skin/button.h"
#include "skin/entry.h"
#include "skin/frame.h"
#include "skin/hook.h"
#include "skin/props.h"
#include "skin/state.h"
#include "tests/skin_attach/test_support.h"

namespace {

// Counts GDI objects before and after heavy use, and checks that the button's face handles stay,
// change or die when they should. The hover, resize and About box tests do one round first, so
// that objects made only once are already in the first count, and they count again while the form
// still exists. Robustness builds its own windows and sends seeded random messages, reading the
// button's alpha level after each one. Timers and posted messages arrive only while messages are
// pumped, so the waits are pump loops with a deadline.
enum { HOVER_CYCLES = 500, RESIZES = 100, ABOUT_BOXES = 20, RANDOM_MESSAGES = 100000, TARGET_COUNT = 3, FADE_END_MS = 3000 };

// Waits until the button's fade timer has stopped.
bool WaitForFadeEnd(HWND button)
{
    // The deadline is compared as a signed difference so that it survives the wrap of
    // GetTickCount: with end at 0x64 and the clock at 0xFFFFFFF0 the difference is still 116 ms.
    DWORD end = GetTickCount() + FADE_END_MS;
    while (GetSkinProp(button, PROP_TIMERID) && (LONG)(end - GetTickCount()) > 0) PumpMessages(20);
    return GetSkinProp(button, PROP_TIMERID) == 0;
}

// Returns eight handles in a fixed order, the DC of state i at 2 * i and its bitmap at 2 * i + 1.
// The resize test indexes by this order, and the other tests expect 8 freed objects per button.
std::vector<HGDIOBJ> FaceObjects(HWND button)
{
    std::vector<HGDIOBJ> objects;
    for (int i = 0; i < 4; i++) {
        objects.push_back(GetFaceDC(button, i));
        objects.push_back(GetFaceBitmap(button, i));
    }
    return objects;
}

// GetObjectType gives 0 for a handle that names no GDI object, so freed handles are counted, and
// NULL ones as well.
int InvalidObjects(const std::vector<HGDIOBJ>& objects)
{
    int n = 0;
    for (HGDIOBJ o : objects)
        if (!GetObjectType(o)) n++;
    return n;
}

// Moves the real pointer: the platform sends the moves and, through leave
// tracking, WM_MOUSELEAVE.
void MovePointer(int x, int y)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Absolute moves use a scale of 0 to 65535 across the primary screen. On a screen 1024 pixels
    // wide, x = 1023 gives 65535 and x = 100 gives 6406.
    in.mi.dx = x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

int LeaveCount;
WNDPROC CountedProc;
// Put on the button before SkinWindow, so it sits beneath the skin's procedure and counts the
// leaves that are passed down to it.
LRESULT CALLBACK CountLeaves(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MOUSELEAVE) LeaveCount++;
    return CallWindowProcA(CountedProc, window, message, wParam, lParam);
}

class Stability : public testing::Test {
protected:
    HWND form = NULL, button = NULL;
    void SetUp() override
    {
        RegisterTestClasses();
        printf("GDI objects counted by %s\n",
               GuiResourcesSupported() ? "GetGuiResources" : "the live entries of the handle table (GetGuiResources gives 0 here)");
        form = CreateTestForm(TestFormClass, 100, 100, 300, 150);
        button = CreateChild(form, "BUTTON", "OK", BS_PUSHBUTTON, 0, 20, 20, 100, 30);
    }
    void TearDown() override
    {
        // Some tests destroy the form themselves to check what is freed; destroying it takes the
        // child button along.
        if (IsWindow(form)) DestroyWindow(form);
    }
};

// The counter itself: one object more is seen, and one less again.
TEST_F(Stability, TheCounterSeesEachObject)
{
    // The other tests rest on equal counts, which would prove nothing if the counter missed a new
    // object or a deleted one.
    int before = CountGdiObjects();
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(before + 1, CountGdiObjects());
    DeleteObject(brush);
    EXPECT_EQ(before, CountGdiObjects());
}

// One enter and one leave with the real pointer; false if the leave did not
// come in time.
bool HoverOnce(POINT inside, POINT outside, HWND button)
{
    // PROP_MOUSEFLAG turns nonzero on the enter and back to 0 on the leave. Only the second wait
    // decides the result; an enter that timed out is left to the caller's comparison of
    // LeaveCount.
    MovePointer(inside.x, inside.y);
    DWORD end = GetTickCount() + 500;
    while (GetSkinProp(button, PROP_MOUSEFLAG) == 0 && (LONG)(end - GetTickCount()) > 0) PumpMessages(2);
    PumpMessages(10);  // a few fade steps
    MovePointer(outside.x, outside.y);
    end = GetTickCount() + 500;
    while (GetSkinProp(button, PROP_MOUSEFLAG) != 0 && (LONG)(end - GetTickCount()) > 0) PumpMessages(2);
    return GetSkinProp(button, PROP_MOUSEFLAG) == 0;
}

TEST_F(Stability, HoverCyclesLeaveNoObjectBehind)
{
    // Leave tracking polls at the hover time: make it short for this run.
    UINT hoverTime = 400;
    // This is a setting of the whole session, so the old value is read first; 400 stands in if the
    // query fails.
    SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &hoverTime, 0);
    SystemParametersInfoA(SPI_SETMOUSEHOVERTIME, 10, NULL, 0);
    CountedProc = (WNDPROC)SetWindowLongA(button, GWL_WNDPROC, (LONG_PTR)CountLeaves);
    SkinWindow(form);
    RECT r;
    GetWindowRect(button, &r);
    // Inside is the middle of the 100 by 30 button, outside is 40 pixels below its lower edge.
    POINT inside = { r.left + 50, r.top + 15 }, outside = { r.left + 50, r.bottom + 40 };
    // One cycle first: the first hover and fade may create lasting objects.
    ASSERT_TRUE(HoverOnce(inside, outside, button));
    ASSERT_TRUE(WaitForFadeEnd(button));
    // Taken at rest, after the fade has ended. The same eight handles are expected after all
    // cycles, so a hover may not replace a face even if the total count stays equal.
    std::vector<HGDIOBJ> faces = FaceObjects(button);
    int before = CountGdiObjects();
    // Drops the leave of the warm-up cycle, so that the count can be compared with HOVER_CYCLES
    // exactly.
    LeaveCount = 0;
    int completed = 0;
    for (int i = 0; i < HOVER_CYCLES; i++)
        if (HoverOnce(inside, outside, button)) completed++;
    EXPECT_TRUE(WaitForFadeEnd(button));
    // Lets late messages be handled before the second count.
    PumpMessages(50);
    int after = CountGdiObjects();
    SystemParametersInfoA(SPI_SETMOUSEHOVERTIME, hoverTime, NULL, 0);
    printf("%d hover cycles, %d leaves: GDI objects %d -> %d\n", completed, LeaveCount, before, after);
    EXPECT_EQ(HOVER_CYCLES, completed);
    EXPECT_EQ(HOVER_CYCLES, LeaveCount);
    EXPECT_EQ(before, after);
    EXPECT_EQ(faces, FaceObjects(button));
    EXPECT_EQ(0, InvalidObjects(faces));
    EXPECT_EQ(0, GetSkinProp(button, PROP_ALPHALEVEL));

    // Destroying the form takes the button with it: four DCs and four bitmaps must be gone, and
    // with no skinned window left the skin must have shut down.
    DestroyWindow(form);
    EXPECT_EQ(8, InvalidObjects(faces));
    EXPECT_FALSE(SkinInitialized);
}

TEST_F(Stability, ResizesReplaceAndFreeTheFaceBitmaps)
{
    SkinWindow(form);
    // The warm-up resize; 101 by 31 differs from the first size of 100 by 30, so the faces are
    // already replaced once before counting.
    SetWindowPos(button, NULL, 0, 0, 101, 31, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages(20);
    int before = CountGdiObjects();
    int stale = 0;
    for (int i = 0; i < RESIZES; i++) {
        std::vector<HGDIOBJ> old = FaceObjects(button);
        // Widths stay within 40 to 189 and heights within 12 to 67. Two sizes in a row always
        // differ, for example 40 by 12 and then 47 by 17, so each step calls for new bitmaps.
        // SetWindowPos sends WM_SIZE before it returns, so the new faces can be read without
        // pumping.
        SetWindowPos(button, NULL, 0, 0, 40 + (i * 7) % 150, 12 + (i * 5) % 60, SWP_NOMOVE | SWP_NOZORDER);
        std::vector<HGDIOBJ> now = FaceObjects(button);
        for (int s = 0; s < 4; s++) {
            EXPECT_EQ(old[2 * s], now[2 * s]) << "the DC stays";
            if (GetObjectType(old[2 * s + 1])) stale++;  // the old bitmap must be gone
            EXPECT_EQ((DWORD)OBJ_BITMAP, GetObjectType(now[2 * s + 1]));
        }
    }
    PumpMessages(20);
    int after = CountGdiObjects();
    printf("%d resizes: GDI objects %d -> %d\n", RESIZES, before, after);
    EXPECT_EQ(0, stale);
    EXPECT_EQ(before, after);
    std::vector<HGDIOBJ> last = FaceObjects(button);
    DestroyWindow(form);
    EXPECT_EQ(8, InvalidObjects(last));
}

// The About box: raised by the hooked form, examined and closed from a
// timer run by the box's own modal loop.
struct BoxVisit {
    bool seen, skinned;
    std::vector<HGDIOBJ> faces;
};
// Global because a timer callback gets no pointer of the caller's; ShowAboutBox resets it,
// CloseBox fills it and the test reads it once the box has closed.
BoxVisit Visit;

BOOL CALLBACK FindVisibleBox(HWND window, LPARAM found)
{
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, "#32770") == 0 && IsWindowVisible(window)) {
        *(HWND*)found = window;
        // FALSE ends the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

void CALLBACK CloseBox(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND box = NULL;
    EnumThreadWindows(GetCurrentThreadId(), FindVisibleBox, (LPARAM)&box);
    // The box may not be visible yet; the timer goes on and tries again at its next tick.
    if (!box) return;
    // Stopped before the click, so that no later tick can act on this box or on the next one.
    KillTimer(NULL, id);
    HWND ok = FindWindowExA(box, NULL, "Button", NULL);
    Visit.seen = true;
    Visit.skinned = GetWindowLongA(ok, GWL_WNDPROC) == (LONG_PTR)ButtonSkinProc;
    // The handles must be read before the click, because closing the box destroys the button they
    // belong to.
    Visit.faces = FaceObjects(ok);
    SendMessageA(ok, BM_CLICK, 0, 0);
}

void ShowAboutBox(HWND owner)
{
    // Cleared first, so that results of an earlier box cannot pass for this one if the visit
    // fails.
    Visit = BoxVisit();
    // Has to be set before MessageBoxA, which returns only when the box is closed.
    SetTimer(NULL, 0, 30, CloseBox);
    MessageBoxA(owner, "软件名称：Quellibor", "关于", MB_OK);
}

TEST_F(Stability, AboutBoxesLeaveNoObjectBehind)
{
    SkinWindow(form);
    SetForegroundWindow(form);
    PumpMessages(20);
    // A copy, to check that the boxes neither free nor replace the shared DC while the form is
    // hooked, and that it is freed after the form has gone.
    HDC atlas = AtlasDC;
    ShowAboutBox(form);  // the first box loads what the platform keeps
    ASSERT_TRUE(Visit.seen && Visit.skinned);
    PumpMessages(20);
    int before = CountGdiObjects();
    int released = 0, skinned = 0;
    for (int i = 0; i < ABOUT_BOXES; i++) {
        ShowAboutBox(form);
        if (Visit.skinned) skinned++;
        // The box is closed by now, so all 8 of its face handles should be invalid, 160 over the
        // 20 boxes. A box that was never visited has an empty list and adds 0, which makes the
        // total fall short.
        released += InvalidObjects(Visit.faces);
        // Only the form and its own button may remain; a higher count would mean that the closed
        // box or its button was not unhooked.
        EXPECT_EQ(1, HookedWindowCount);
        EXPECT_EQ(1, SkinnedButtonCount);
    }
    PumpMessages(20);
    int after = CountGdiObjects();
    printf("%d About boxes: GDI objects %d -> %d\n", ABOUT_BOXES, before, after);
    EXPECT_EQ(ABOUT_BOXES, skinned);
    EXPECT_EQ(ABOUT_BOXES * 8, released) << "every box's face objects freed";
    EXPECT_EQ(before, after);
    EXPECT_EQ(atlas, AtlasDC);
    DestroyWindow(form);
    EXPECT_EQ(0u, GetObjectType(atlas));
}

// Random messages that neither destroy a window nor end the program nor
// carry a pointer; the targets' invariants are checked after each.
struct Target {
    HWND window;
    bool isButton;
};

class RandomMessages {
public:
    // The seed fixes the whole sequence of messages, so a failing run can be repeated.
    RandomMessages(HWND form, HWND button, HWND edit, unsigned seed) : form(form), button(button), edit(edit), rng(seed)
    {
        HWND partner = CreateWindowExA(0, "#32770", "", WS_POPUP, 0, 0, 50, 50, NULL, NULL, NULL, NULL);
        // The destructor destroys the partner as windows[4], so its place in this list matters.
        // The NULL entry lets messages that name another window also name none.
        windows = { NULL, form, button, edit, partner };
        // A stock object, which needs no deleting; the memory DC is owned here and is deleted in
        // the destructor.
        font = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
        memoryDC = CreateCompatibleDC(NULL);
    }
    ~RandomMessages()
    {
        DestroyWindow(windows[4]);
        DeleteDC(memoryDC);
    }
    void Send(HWND target);
    HWND form, button, edit;

private:
    std::mt19937 rng;
    std::vector<HWND> windows;
    HFONT font;
    HDC memoryDC;
    // The n must not be 0; the result lies between 0 and n - 1.
    unsigned Pick(unsigned n) { return rng() % n; }
    HWND AnyWindow() { return windows[Pick((unsigned)windows.size())]; }
};

// Says how Send makes up a parameter. Windows, fonts and DCs are chosen from real handles or 0 and
// are not random numbers.
enum Arg { ARG_ZERO, ARG_ANY, ARG_BOOL, ARG_POINT, ARG_KEY, ARG_WINDOW, ARG_FONT, ARG_DC, ARG_SMALL };

struct MessageKind {
    UINT message;
    Arg wParam, lParam;
};

// The keys that open a context menu (a modal loop) are left out.
const MessageKind Kinds[] = {
    { WM_MOUSEMOVE, ARG_SMALL, ARG_POINT },     { WM_LBUTTONDOWN, ARG_SMALL, ARG_POINT },
    { WM_LBUTTONUP, ARG_SMALL, ARG_POINT },     { WM_LBUTTONDBLCLK, ARG_SMALL, ARG_POINT },
    { WM_RBUTTONDOWN, ARG_SMALL, ARG_POINT },   { WM_MBUTTONDOWN, ARG_SMALL, ARG_POINT },
    { WM_MBUTTONUP, ARG_SMALL, ARG_POINT },     { WM_MOUSELEAVE, ARG_ZERO, ARG_ZERO },
    { WM_MOUSEHOVER, ARG_SMALL, ARG_POINT },    { WM_KEYDOWN, ARG_KEY, ARG_ANY },
    { WM_KEYUP, ARG_KEY, ARG_ANY },             { WM_CHAR, ARG_SMALL, ARG_ANY },
    { WM_SETFOCUS, ARG_WINDOW, ARG_ZERO },      { WM_KILLFOCUS, ARG_WINDOW, ARG_ZERO },
    { WM_ENABLE, ARG_BOOL, ARG_ZERO },          { WM_SIZE, ARG_SMALL, ARG_ANY },
    { WM_MOVE, ARG_ZERO, ARG_ANY },             { WM_PAINT, ARG_ZERO, ARG_ZERO },
    { WM_NCPAINT, ARG_BOOL, ARG_ZERO },         { WM_ERASEBKGND, ARG_DC, ARG_ZERO },
    { WM_TIMER, ARG_ANY, ARG_ZERO },            { WM_ACTIVATE, ARG_SMALL, ARG_WINDOW },
    { WM_NCACTIVATE, ARG_BOOL, ARG_ZERO },      { WM_CANCELMODE, ARG_ZERO, ARG_ZERO },
    { WM_CAPTURECHANGED, ARG_ZERO, ARG_WINDOW }, { WM_NCHITTEST, ARG_ZERO, ARG_POINT },
    { WM_SETCURSOR, ARG_WINDOW, ARG_ANY },      { WM_GETDLGCODE, ARG_ZERO, ARG_ZERO },
    { WM_GETFONT, ARG_ZERO, ARG_ZERO },         { WM_SETFONT, ARG_FONT, ARG_BOOL },
    { WM_SYSCOLORCHANGE, ARG_ZERO, ARG_ZERO },  { WM_UPDATEUISTATE, ARG_SMALL, ARG_ZERO },
    { BM_SETSTATE, ARG_BOOL, ARG_ZERO },        { BM_SETCHECK, ARG_SMALL, ARG_ZERO },
    { BM_GETSTATE, ARG_ZERO, ARG_ZERO },        { BM_CLICK, ARG_ZERO, ARG_ZERO },
    { EM_SETSEL, ARG_SMALL, ARG_SMALL },        { EM_UNDO, ARG_ZERO, ARG_ZERO },
    { WM_APP + 7, ARG_ANY, ARG_ANY },           { WM_USER + 300, ARG_ZERO, ARG_ZERO },
};

void RandomMessages::Send(HWND target)
{
    const MessageKind& k = Kinds[Pick(sizeof Kinds / sizeof Kinds[0])];
    auto arg = [&](Arg a) -> LPARAM {
        switch (a) {
        case ARG_ZERO: return 0;
        case ARG_ANY: return (LPARAM)rng();
        case ARG_BOOL: return Pick(2);
        // Gives x from -20 to 179 and y from -20 to 59, so points fall both on and around the 100
        // by 30 button. The subtraction wraps as unsigned, but the low word is right: a pick of 5
        // gives 0xFFF1, which reads as -15.
        case ARG_POINT: return MAKELPARAM(Pick(200) - 20, Pick(80) - 20);
        case ARG_KEY: {
            // Space is favoured because it presses a button; the two context menu keys are turned
            // into Space as well, so no modal loop can stop the run.
            unsigned key = Pick(4) == 0 ? VK_SPACE : Pick(0x100);
            return key == VK_APPS || key == VK_F10 ? VK_SPACE : key;
        }
        case ARG_WINDOW: return (LPARAM)AnyWindow();
        case ARG_FONT: return Pick(2) ? (LPARAM)font : 0;
        case ARG_DC: return (LPARAM)memoryDC;
        case ARG_SMALL: return Pick(300);
        }
        return 0;
    };
    // Two separate statements, so that wParam always draws its random numbers before lParam and a
    // seed keeps giving the same messages.
    WPARAM w = (WPARAM)arg(k.wParam);
    LPARAM l = arg(k.lParam);
    // Sent and not posted: the message has been handled when Send returns, and the caller can
    // check the invariants at once.
    SendMessageA(target, k.message, w, l);
}

void ResizeAtRandom(HWND window, std::mt19937& rng)
{
    // At least 1 by 1 and at most 200 by 70, so the size is never empty.
    SetWindowPos(window, NULL, 0, 0, 1 + rng() % 200, 1 + rng() % 70, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// TIMERID is 0 exactly when no fade timer runs: a running one can be
// killed (and is started again), a missing one cannot.
bool TimerRecordTrue(HWND button)
{
    UINT_PTR id = (UINT_PTR)GetSkinProp(button, PROP_TIMERID);
    // With no timer recorded, killing timer 1 must fail; success would mean that a timer was
    // running without a record.
    if (!id) return !KillTimer(button, 1);
    if (!KillTimer(button, id)) return false;
    // The test itself stopped the timer, so it is started again under the same id, or a fade in
    // progress would never end.
    SetTimer(button, id, 15, NULL);
    return true;
}

// Declared ahead because the test body prints the names before their definition; extern makes this
// a declaration and not a definition without a value.
extern const char* const TargetNames[];
// The parameter is an index into both targets and TargetNames, so the two must keep the same
// order: button, edit, form.
class Robustness : public testing::TestWithParam<int> {};

TEST_P(Robustness, RandomMessagesKeepTheInvariants)
{
    RegisterTestClasses();
    HWND form = CreateTestForm(TestFormClass, 100, 300, 300, 150);
    HWND button = CreateChild(form, "BUTTON", "OK", BS_PUSHBUTTON, 0, 20, 20, 100, 30);
    HWND edit = CreateChild(form, "EDIT", "", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 20, 70, 150, 24);
    SkinWindow(form);
    // The three windows carry three different procedures. Without them in place from the start,
    // the same checks after the messages would say nothing.
    ASSERT_EQ((LONG_PTR)ButtonSkinProc, GetWindowLongA(button, GWL_WNDPROC));
    ASSERT_EQ((LONG_PTR)EdgeFrameProc, GetWindowLongA(edit, GWL_WNDPROC));
    ASSERT_EQ((LONG_PTR)TopLevelHookProc, GetWindowLongA(form, GWL_WNDPROC));
    const HWND targets[] = { button, edit, form };
    HWND target = targets[GetParam()];

    int before = CountGdiObjects();
    {
        // The scope ends before the second count, so the partner window and the memory DC created
        // here are gone by then.
        RandomMessages random(form, button, edit, 20121221 + GetParam());
        // A second generator for resizing and enabling, so that those draws do not shift the
        // message sequence.
        std::mt19937 rng(7 + GetParam());
        int alphaAbove = 0, timerWrong = 0;
        DWORD t0 = GetTickCount();
        // The 100,000 messages are shared out among the three targets.
        int count = RANDOM_MESSAGES / TARGET_COUNT + (GetParam() < RANDOM_MESSAGES % TARGET_COUNT);
        for (int i = 0; i < count; i++) {
            random.Send(target);
            // The level is read from the button even when the edit or the form is the target,
            // since their messages could reach it indirectly.
            LONG_PTR level = GetSkinProp(button, PROP_ALPHALEVEL);
            if (level < 0 || level > 255) alphaAbove++;
            // The steps 97, 1009 and 2003 are primes, and after i = 0 no two of them fall on the
            // same message within one run.
            if (i % 97 == 0) {
                if (!TimerRecordTrue(button)) timerWrong++;
                PumpMessages(0);  // real ticks and posted leaves
            }
            if (i % 1009 == 0) ResizeAtRandom(rng() % 2 ? button : edit, rng);
            if (i % 2003 == 0) EnableWindow(button, rng() % 2);
        }
        printf("%d random messages to the %s in %lu ms\n", count, TargetNames[GetParam()],
               GetTickCount() - t0);
        EXPECT_EQ(0, alphaAbove);
        EXPECT_EQ(0, timerWrong);
        // Everything still skinned, nothing destroyed.
        EXPECT_EQ((LONG_PTR)ButtonSkinProc, GetWindowLongA(button, GWL_WNDPROC));
        EXPECT_EQ((LONG_PTR)EdgeFrameProc, GetWindowLongA(edit, GWL_WNDPROC));
        EXPECT_EQ((LONG_PTR)TopLevelHookProc, GetWindowLongA(form, GWL_WNDPROC));
        // The random messages may leave the button disabled, hovered or holding the capture. These
        // calls bring it back to rest, so that the fade can run out and the level return to 0.
        EnableWindow(button, TRUE);
        SendMessageA(button, WM_MOUSELEAVE, 0, 0);
        ReleaseCapture();
        EXPECT_TRUE(WaitForFadeEnd(button));
        EXPECT_EQ(0, GetSkinProp(button, PROP_ALPHALEVEL));
    }
    PumpMessages(50);
    int after = CountGdiObjects();
    printf("GDI objects %d -> %d\n", before, after);
    // Both counts are taken with the skinned form alive, so its own objects cancel out.
    EXPECT_EQ(before, after);
    DestroyWindow(form);
}

const char* const TargetNames[] = { "Button", "Edit", "Form" };
std::string TargetName(const testing::TestParamInfo<int>& info)
{
    // The name becomes the last part of the test's name, as in
    // RandomMessagesKeepTheInvariants/Edit, and so may hold only letters, digits and underscores.
    return TargetNames[info.param];
}

// One value for each of the TARGET_COUNT targets; a new target needs an entry here, in targets and
// in TargetNames.
INSTANTIATE_TEST_SUITE_P(Targets, Robustness, testing::Values(0, 1, 2), TargetName);

}  // namespace
