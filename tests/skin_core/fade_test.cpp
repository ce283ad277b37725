// The fade step's blend, the fade timer and mouse-leave tracking on a real
// button, read back from the button's window DC.
#include <gtest/gtest.h>
#include <windows.h>
#include <cmath>
#include <string>
#include "skin/bounds.h"
#include "skin/fade.h"
#include "skin/props.h"
#include "skin/state.h"
#include "tests/skin_core/win_fixture.h"

namespace {

// A COLORREF holds blue, green, red from the high byte down, so the first face has red 0x80, green
// 0x40 and blue 0x20. The unequal channels of the first three faces make a swapped channel
// visible.
const COLORREF FaceColor[4] = { 0x00204080, 0x00E0C0A0, 0x0010F030, 0x00808080 };
const int HostX = 100, HostY = 100, ButtonX = 20, ButtonY = 20, ButtonW = 137, ButtonH = 49;

// What the test's subclass of the button saw.
int TimerMessages = 0, LeaveMessages = 0;
bool StepOnTimer = false;
WNDPROC ButtonProc = NULL;

// Stands in front of the button's own procedure to count messages. With StepOnTimer off the
// timer's arrival is counted without changing level or pixels, so timer tests and blend tests do
// not disturb each other.
LRESULT CALLBACK CountingProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    if (m == WM_TIMER) {
        TimerMessages++;
        if (StepOnTimer) FadeStep(w);
        // Timer messages stop here and do not reach the button's own procedure; everything else is
        // passed on.
        return 0;
    }
    if (m == WM_MOUSELEAVE) LeaveMessages++;
    return CallWindowProcA(ButtonProc, w, m, wp, lp);
}

// Gives each test a real button with four solid faces, one colour per state. A test picks the face
// through PROP_OLDSTATE and the level through PROP_ALPHALEVEL, calls FadeStep or lets the timer do
// it, then compares the button's pixels with a computed blend.
class Fade : public ::testing::Test {
protected:
    HWND host = NULL, button = NULL;

    void SetUp() override
    {
        host = CreateHostWindow(HostX, HostY, 400, 200);
        button = CreateTestButton(host, "", ButtonX, ButtonY, ButtonW, ButtonH);
        // Lets the button finish its first painting before the tests draw on it; a late paint
        // would cover the faces.
        PumpMessages(50);
        ButtonProc = (WNDPROC)SetWindowLongPtrA(button, GWLP_WNDPROC, (LONG_PTR)CountingProc);
        // The counters and the switch are globals that outlive the fixture, so each test has to
        // start them afresh.
        TimerMessages = LeaveMessages = 0;
        StepOnTimer = false;
        CreateFaces(button);
        for (int i = 0; i < 4; i++) FillSolid(GetFaceDC(button, i), ButtonW, ButtonH, FaceColor[i]);
    }
    void TearDown() override
    {
        // The timer record and the face handles are reached through the button, so they are
        // released while it still exists. Destroying the host then takes the child button with it.
        StopFadeTimer(button);
        DestroyFaces(button);
        RemoveSkinProp(button, PROP_OLDSTATE);
        RemoveSkinProp(button, PROP_ALPHALEVEL);
        RemoveSkinProp(button, PROP_TIMERID);
        DestroyWindow(host);
    }

    LONG_PTR Prop(const char* name) { return GetSkinProp(button, name); }

    // Shows a face alone: one step at the full level.
    void Show(int state)
    {
        // PROP_OLDSTATE names the face that the step draws. At 255 that face fully replaces what
        // was there, and since 255 is also an ending level, the step leaves PROP_ALPHALEVEL at 0.
        SetSkinProp(button, PROP_OLDSTATE, state);
        SetSkinProp(button, PROP_ALPHALEVEL, 255);
        FadeStep(button);
    }

    // Largest channel distance between the button and `expected` over its area.
    double Distance(const double expected[3])
    {
        // The window DC starts at the button's outer corner, so x and y match face coordinates.
        // Sampling every third pixel both ways reads 46 x 17 = 782 points.
        HDC dc = GetWindowDC(button);
        double worst = 0;
        for (int y = 0; y < ButtonH; y += 3)
            for (int x = 0; x < ButtonW; x += 3) {
                COLORREF c = GetPixel(dc, x, y);
                const int got[3] = { GetRValue(c), GetGValue(c), GetBValue(c) };
                for (int k = 0; k < 3; k++) worst = std::max(worst, std::fabs(got[k] - expected[k]));
            }
        ReleaseDC(button, dc);
        return worst;
    }
    double Distance(COLORREF expected)
    {
        const double e[3] = { (double)GetRValue(expected), (double)GetGValue(expected), (double)GetBValue(expected) };
        return Distance(e);
    }
    // Distance to face x a / 255 + target x (255 - a) / 255, channel by channel.
    double BlendDistance(COLORREF face, COLORREF target, int a)
    {
        const int f[3] = { GetRValue(face), GetGValue(face), GetBValue(face) };
        const int t[3] = { GetRValue(target), GetGValue(target), GetBValue(target) };
        double e[3];
        // Face 1 over face 0 at level 70, red channel: 160 * 70 / 255 + 128 * 185 / 255 = 136.8.
        // The result stays fractional, which is why callers allow a distance of 1 for rounding.
        for (int k = 0; k < 3; k++) e[k] = f[k] * a / 255.0 + t[k] * (255 - a) / 255.0;
        return Distance(e);
    }
};

TEST_F(Fade, OneStepBlendsTheFaceAtItsLevel)
{
    struct Case { int from, to, level; };
    const Case cases[] = { { 0, 1, 70 }, { 1, 2, 10 }, { 2, 0, 128 }, { 0, 3, 0 }, { 3, 0, 252 }, { 1, 0, 50 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " at " << c.level);
        Show(c.from);
        // The blend mixes with what is already on the button, so the expected value below holds
        // only if the starting picture is exactly the first face.
        ASSERT_EQ(Distance(FaceColor[c.from]), 0);
        SetSkinProp(button, PROP_OLDSTATE, c.to);
        SetSkinProp(button, PROP_ALPHALEVEL, c.level);
        FadeStep(button);
        // The new face carries the level as its weight and the old picture gets the rest; at level
        // 0 the button must therefore keep its old colour.
        EXPECT_LE(BlendDistance(FaceColor[c.to], FaceColor[c.from], c.level), 1.0);
        EXPECT_EQ(Prop(PROP_ALPHALEVEL), c.level + 3);
    }
}

TEST_F(Fade, MissingFaceDrawsNothingButStillSteps)
{
    Show(0);
    // The DC goes first because the bitmap is still selected in it. Removing the properties
    // afterwards keeps the step and TearDown from meeting stale handles.
    DeleteDC(GetFaceDC(button, 2));
    DeleteObject(GetFaceBitmap(button, 2));
    RemoveFaceProps(button, 2);
    SetSkinProp(button, PROP_OLDSTATE, 2);
    SetSkinProp(button, PROP_ALPHALEVEL, 100);
    FadeStep(button);
    // Face 0 is still on the button from Show, so any drawing done without a face would change the
    // distance.
    EXPECT_EQ(Distance(FaceColor[0]), 0);
    EXPECT_EQ(Prop(PROP_ALPHALEVEL), 103);
}

TEST_F(Fade, TimerStartsOnceAndStops)
{
    EXPECT_EQ(StartFadeTimer(button), (UINT_PTR)FADE_TIMER_ID);
    EXPECT_EQ(Prop(PROP_TIMERID), FADE_TIMER_ID);
    // A second start returns 0 and leaves the recorded id alone, so callers can ask for the timer
    // on every transition.
    EXPECT_EQ(StartFadeTimer(button), 0u);
    EXPECT_EQ(Prop(PROP_TIMERID), FADE_TIMER_ID);

    PumpMessages(200);
    EXPECT_GE(TimerMessages, 4);

    EXPECT_TRUE(StopFadeTimer(button));
    EXPECT_EQ(Prop(PROP_TIMERID), 0);
    EXPECT_EQ(StopFadeTimer(button), 0);
    // KillTimer does not take back a WM_TIMER already in the queue, so leftovers are drained
    // before the count is reset.
    PumpMessages(30);
    TimerMessages = 0;
    PumpMessages(100);
    EXPECT_EQ(TimerMessages, 0);
}

TEST_F(Fade, RecordedTimerMeansNoNewOne)
{
    // Any nonzero record blocks a new timer, not just FADE_TIMER_ID; 7 is an id that no real timer
    // here has.
    SetSkinProp(button, PROP_TIMERID, 7);
    EXPECT_EQ(StartFadeTimer(button), 0u);
    EXPECT_EQ(Prop(PROP_TIMERID), 7);
    EXPECT_FALSE(KillTimer(button, FADE_TIMER_ID));   // SetTimer was not called
    // Clears the made-up id so that TearDown does not try to stop a timer that was never set.
    SetSkinProp(button, PROP_TIMERID, 0);
}

TEST_F(Fade, LastStepEndsTheFade)
{
    struct Case { int level; bool ends; };
    // 252 + 3 = 255 can still be stored, so that fade goes on; 253 + 3 = 256 cannot, so from 253
    // up the step ends it.
    const Case cases[] = { { 253, true }, { 254, true }, { 255, true }, { 252, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        // StartFadeTimer returns the id only when none is recorded, so every case must leave the
        // timer stopped, which is why the unfinished one stops it by hand.
        ASSERT_EQ(StartFadeTimer(button), (UINT_PTR)FADE_TIMER_ID);
        SetSkinProp(button, PROP_ALPHALEVEL, c.level);
        FadeStep(button);
        if (c.ends) {
            EXPECT_EQ(Prop(PROP_TIMERID), 0);
            EXPECT_EQ(Prop(PROP_ALPHALEVEL), 0);
            EXPECT_FALSE(KillTimer(button, FADE_TIMER_ID));   // already killed
        } else {
            EXPECT_EQ(Prop(PROP_TIMERID), FADE_TIMER_ID);
            EXPECT_EQ(Prop(PROP_ALPHALEVEL), 255);
            EXPECT_TRUE(StopFadeTimer(button));
        }
    }
}

// A step that no fade timer asked for still steps; at the end it stops nothing.
TEST_F(Fade, StepWithoutTimer)
{
    Show(1);
    SetSkinProp(button, PROP_OLDSTATE, 0);
    SetSkinProp(button, PROP_ALPHALEVEL, 100);
    FadeStep(button);
    EXPECT_LE(BlendDistance(FaceColor[0], FaceColor[1], 100), 1.0);
    EXPECT_EQ(Prop(PROP_ALPHALEVEL), 103);
    SetSkinProp(button, PROP_ALPHALEVEL, 254);
    FadeStep(button);
    EXPECT_EQ(Prop(PROP_ALPHALEVEL), 0);
    EXPECT_EQ(Prop(PROP_TIMERID), 0);
}

// The whole fade driven by its timer, with a new transition in the middle.
TEST_F(Fade, TimerDrivenFadeWithATransitionInTheMiddle)
{
    Show(0);
    StepOnTimer = true;
    SetSkinProp(button, PROP_OLDSTATE, 1);
    SetSkinProp(button, PROP_ALPHALEVEL, FADE_FROM_HOVER);
    ASSERT_EQ(StartFadeTimer(button), (UINT_PTR)FADE_TIMER_ID);
    // One deadline covers both waiting loops. The signed difference stays right when the tick
    // count wraps to 0.
    DWORD deadline = GetTickCount() + 5000;
    while (TimerMessages < 10 && (LONG)(GetTickCount() - deadline) < 0) PumpMessages(1);
    ASSERT_GE(TimerMessages, 10);
    // An undisturbed hover fade ends on its 62nd step, so a smaller count means the new transition
    // really arrives in mid-fade.
    ASSERT_LT(TimerMessages, 62);
    // Each timer message must make exactly one step: from 70, ten messages give 100.
    EXPECT_EQ(Prop(PROP_ALPHALEVEL), FADE_FROM_HOVER + TimerMessages * 3);

    // A press during the fade: new face and level, the same timer.
    SetSkinProp(button, PROP_OLDSTATE, 2);
    // Overwriting the level restarts the climb at 10 although the timer keeps running.
    SetSkinProp(button, PROP_ALPHALEVEL, FADE_FROM_PRESS);
    EXPECT_EQ(StartFadeTimer(button), 0u);
    // No message is dispatched between the new level and this reset, so the count covers just the
    // press fade.
    TimerMessages = 0;
    while (Prop(PROP_TIMERID) != 0 && (LONG)(GetTickCount() - deadline) < 0) PumpMessages(1);
    EXPECT_EQ(Prop(PROP_TIMERID), 0);
    // 81 steps climb from 10 to 253 and the 82nd ends the fade, the same count as an uninterrupted
    // press fade.
    EXPECT_EQ(TimerMessages, 82);
    EXPECT_EQ(Prop(PROP_ALPHALEVEL), 0);
    EXPECT_LE(Distance(FaceColor[2]), 1);
    StepOnTimer = false;
}

// Calls into the tracking functions, counted through this program's import
// of user32's and through the skin's pointer to comctl32's.
int User32Calls = 0, Comctl32Calls = 0;
BOOL(WINAPI* RealTrackMouseEvent)(LPTRACKMOUSEEVENT) = NULL;
TrackMouseEventCall RealComctlTrack = NULL;
TRACKMOUSEEVENT LastRecord;

// The record is copied before the real call, so LastRecord shows what the skin asked for.
BOOL WINAPI CountUser32(LPTRACKMOUSEEVENT t) { User32Calls++; LastRecord = *t; return RealTrackMouseEvent(t); }
BOOL WINAPI CountComctl32(LPTRACKMOUSEEVENT t) { Comctl32Calls++; LastRecord = *t; return RealComctlTrack(t); }

std::wstring ModulePath(HMODULE module)
{
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(module, path, MAX_PATH);
    return path;
}

class Tracking : public Fade {
protected:
    // Runs once for the suite because the import stays patched. A second PatchImport would search
    // for the real address, no longer find it and fail.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(PatchImport("user32.dll", "TrackMouseEvent", (void*)CountUser32, (void**)&RealTrackMouseEvent));
    }
};

// Without user32's call, the first tracking loads comctl32, which this
// program does not import, from the system folder.
TEST_F(Tracking, Comctl32ComesFromTheSystemFolder)
{
    // Holds only while nothing earlier in the process has loaded comctl32, so this test must stay
    // ahead of the one below, which loads it as well.
    ASSERT_TRUE(GetModuleHandleW(L"comctl32.dll") == NULL);
    UseUser32Tracking = FALSE;
    TrackMouseLeave(button);
    UseUser32Tracking = TRUE;
    ASSERT_TRUE(ComctlTrackMouseEvent != NULL);
    HMODULE owner = NULL;
    // The pointer is taken as an address inside a module, and the reference count is left alone,
    // so no FreeLibrary is owed.
    const DWORD byAddress = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    ASSERT_TRUE(GetModuleHandleExW(byAddress, (LPCWSTR)(void*)ComctlTrackMouseEvent, &owner));
    wchar_t system[MAX_PATH] = L"";
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(_wcsicmp(ModulePath(owner).c_str(), (std::wstring(system) + L"\\comctl32.dll").c_str()), 0);
    EXPECT_EQ(User32Calls, 0);
}

TEST_F(Tracking, LeaveArrivesInBothModes)
{
    const BOOL modes[] = { FALSE, TRUE };
    for (BOOL useUser32 : modes) {
        SCOPED_TRACE(useUser32 ? "user32" : "comctl32");
        UseUser32Tracking = useUser32;
        // Installs the counter once. Were it saved as its own real function, CountComctl32 would
        // call itself without end.
        if (!useUser32 && ComctlTrackMouseEvent != CountComctl32) {
            TrackMouseLeave(button);  // looks comctl32's up
            ASSERT_TRUE(ComctlTrackMouseEvent != NULL);
            RealComctlTrack = ComctlTrackMouseEvent;
            ComctlTrackMouseEvent = CountComctl32;
        }
        User32Calls = Comctl32Calls = 0;
        // Screen position 150, 140, inside the button, which covers 120 to 256 across and 120 to
        // 168 down.
        SetCursorPos(HostX + ButtonX + 30, HostY + ButtonY + 20);
        PumpMessages(100);
        // The tracking call made for the lookup, or the pointer's move, may already have brought a
        // leave message.
        LeaveMessages = 0;

        TrackMouseLeave(button);
        EXPECT_EQ(Comctl32Calls, useUser32 ? 0 : 1);
        // Only this program's import is patched, so a call that comctl32 itself makes into user32
        // is not counted here.
        EXPECT_EQ(User32Calls, useUser32 ? 1 : 0);
        // Four fields of four bytes each, as in a 32-bit build.
        EXPECT_EQ(LastRecord.cbSize, 16u);
        EXPECT_EQ(LastRecord.dwFlags, (DWORD)TME_LEAVE);
        EXPECT_TRUE(LastRecord.hwndTrack == button);
        EXPECT_EQ(LastRecord.dwHoverTime, 0u);
        PumpMessages(200);
        EXPECT_EQ(LeaveMessages, 0);   // the pointer is still inside

        SetCursorPos(HostX + 600, HostY + 600);
        DWORD deadline = GetTickCount() + 3000;
        while (LeaveMessages == 0 && (LONG)(GetTickCount() - deadline) < 0) PumpMessages(10);
        // A leave request is used up by the message it brings, so one TrackMouseLeave gives one
        // WM_MOUSELEAVE.
        EXPECT_EQ(LeaveMessages, 1);
    }
    UseUser32Tracking = FALSE;
}

}  // namespace
