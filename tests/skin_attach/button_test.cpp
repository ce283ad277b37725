// The button skin on a real BUTTON under Wine: attach, detach, resize, the
// messages it forwards, and the faces it shows on screen.
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "skin/button.h"
#include "skin/entry.h"
#include "skin/props.h"
#include "skin/state.h"
#include "tests/skin_attach/msg_seq.h"
#include "tests/skin_attach/test_support.h"

namespace {

// The client points and columns sampled below are chosen for this size, so a smaller button would
// need other ones.
const int W = 100, H = 30;
// All thirteen properties of a skinned button. The detach test walks this list, so a property the
// skin gains must be added here or its removal goes unchecked.
const char* const SkinPropNames[] = {
    "PROCADDR", "HDC0", "HDC1", "HDC2", "HDC3", "BMP0", "BMP1", "BMP2", "BMP3",
    "MOUSEFLAG", "TIMERID", "OLDSTATE", "ALPHALEVEL",
};

// The property that ProbeProperty reads. It keeps its value from one test to the next, so each
// test that probes sets it before it starts recording.
const char* ProbeProp = "ALPHALEVEL";
// Handed to SeqStart, so that a recorded message carries the property's value at the moment it
// arrived. This tells whether the skin changed the property before or after forwarding. A property
// that is not set reads as 0.
LONG_PTR ProbeProperty(HWND window, UINT, WPARAM, LPARAM)
{
    return (LONG_PTR)GetPropA(window, ProbeProp);
}

// Compares channel by channel, so the tolerance is the largest difference allowed in any one of
// red, green and blue; 0 asks for equal colours.
bool NearColor(COLORREF a, COLORREF b, int tolerance)
{
    return abs(GetRValue(a) - GetRValue(b)) <= tolerance && abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Points inside the rounded region where every face has its own colours.
const POINT FacePoints[] = { { 1, 2 }, { 4, 1 }, { 50, 8 }, { 50, 22 }, { 97, 15 }, { 8, 27 } };

// An empty list, as the closing 0 comes first: starting a sequence with it watches no message.
const UINT NoMessages[] = { 0 };

// Number of sample points whose screen colour is not the face's.
int ScreenDiffersFromFace(HWND button, int state, int tolerance)
{
    // Must come before the pixels are read, or the screen may still show the state before the last
    // drawing.
    SettleScreen();
    // The DC belongs to the skin, which keeps it as a property of the button, so it is not
    // released here.
    HDC face = GetFaceDC(button, state);
    int differ = 0;
    for (const POINT& p : FacePoints)
        if (!NearColor(WindowPixel(button, p.x, p.y), GetPixel(face, p.x, p.y), tolerance)) differ++;
    // 0 means that all the points agree. Tests also expect a non-zero result against another face,
    // which shows that the points can tell the two apart.
    return differ;
}

// One host window for all tests: unmapping a top-level window under Wine
// without a window manager waits two seconds.
// The same, read from the button's own window DC, without waiting for the
// screen: shows what was drawn right now.
int WindowDCDiffersFromFace(HWND button, int state)
{
    HDC face = GetFaceDC(button, state);
    // A window DC has its origin at the window's corner, as the face has, so the same coordinates
    // serve both. Unlike the face's DC it is borrowed and must be released.
    HDC dc = GetWindowDC(button);
    int differ = 0;
    for (const POINT& p : FacePoints)
        if (GetPixel(dc, p.x, p.y) != GetPixel(face, p.x, p.y)) differ++;
    ReleaseDC(button, dc);
    return differ;
}

// Gives each test a new button on a shared host. A message recorder is put on the button before
// any skin, so the procedure that the skin saves, forwards to and restores is the recorder, and
// the tests can see what gets through to it.
class ButtonSkin : public testing::Test {
protected:
    static HWND host;
    HWND button = NULL;
    WNDPROC recorder = NULL;
    // The count covers the whole process, so tests compare it with this starting value instead of
    // with fixed numbers.
    LONG countBefore = 0;

    static void SetUpTestSuite()
    {
        host = CreateTestForm(TestPlainClass, 100, 100, 240, 120);
    }
    static void TearDownTestSuite()
    {
        DestroyWindow(host);
    }
    void SetUp() override
    {
        // An unknown class initialises the engine and gets nothing.
        ASSERT_EQ(0, SkinWindow(host));
        button = CreateChild(host, "BUTTON", "OK", BS_PUSHBUTTON, 0, 20, 20, W, H);
        // Must precede both the reading of the procedure below and the attaching in the tests;
        // otherwise the recorder would not sit behind the skin.
        InstallRecorder(button);
        recorder = (WNDPROC)GetWindowLongA(button, GWL_WNDPROC);
        countBefore = SkinnedButtonCount;
    }
    void TearDown() override
    {
        // Some tests destroy the button themselves. For the others this happens while the skin may
        // still be on, so the skin comes off through WM_DESTROY.
        if (IsWindow(button)) DestroyWindow(button);
        ClearForcedResults();
        // Ends the watching of the test's messages, so that late ones do not land in the next
        // test's record.
        SeqStart(NoMessages);
        PumpMessages(10);
    }
    // Builds a property name from a prefix of three letters and one digit: "BMP" and 3 give
    // "BMP3". The state must be 0 to 3; for a property that is gone the result is NULL.
    HGDIOBJ FaceObject(const char* prefix, int state)
    {
        char name[8] = { prefix[0], prefix[1], prefix[2], (char)('0' + state), 0 };
        return (HGDIOBJ)GetPropA(button, name);
    }
};
HWND ButtonSkin::host = NULL;

// Checks all that attaching leaves on the button: the saved procedure, four faces of the button's
// size, zeroed values, the owner-draw style and the rounded region.
TEST_F(ButtonSkin, AttachSetsPropertiesStyleRegionAndProcedure)
{
    ASSERT_EQ(1, AttachButtonSkin(button));
    EXPECT_EQ((LONG_PTR)recorder, GetSkinProp(button, PROP_PROCADDR));
    EXPECT_EQ((LONG_PTR)ButtonSkinProc, GetWindowLongA(button, GWL_WNDPROC));
    for (int i = 0; i < 4; i++) {
        HDC dc = (HDC)FaceObject("HDC", i);
        HBITMAP bmp = (HBITMAP)FaceObject("BMP", i);
        EXPECT_EQ((DWORD)OBJ_MEMDC, GetObjectType(dc)) << i;
        EXPECT_EQ((DWORD)OBJ_BITMAP, GetObjectType(bmp)) << i;
        // The bitmap must be selected into its DC, not just stored beside it, since drawing to the
        // DC goes to the selected one.
        EXPECT_EQ((HGDIOBJ)bmp, GetCurrentObject(dc, OBJ_BITMAP)) << i;
        BITMAP info = {};
        GetObjectA(bmp, sizeof info, &info);
        EXPECT_EQ(W, info.bmWidth);
        EXPECT_EQ(H, info.bmHeight);
    }
    EXPECT_EQ(0, GetSkinProp(button, PROP_MOUSEFLAG));
    EXPECT_EQ(0, GetSkinProp(button, PROP_TIMERID));
    EXPECT_EQ(0, GetSkinProp(button, PROP_OLDSTATE));
    EXPECT_EQ(0, GetSkinProp(button, PROP_ALPHALEVEL));
    // The button type is a number within the masked bits, not a set of flags, so the whole field
    // is compared.
    EXPECT_EQ(BS_OWNERDRAW, GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK);

    // GetWindowRgn copies into a region that must exist already, so an empty one is made first.
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    // The right and bottom edges given to CreateRoundRectRgn lie outside the region, hence the 1
    // added to each: 101 and 31 cover columns 0 to 100 and rows 0 to 30.
    HRGN want = CreateRoundRectRgn(0, 0, W + 1, H + 1, 3, 3);
    EXPECT_NE(ERROR, GetWindowRgn(button, got));
    EXPECT_TRUE(EqualRgn(got, want));
    EXPECT_FALSE(PtInRegion(got, 0, 0));  // a rounded corner
    EXPECT_TRUE(PtInRegion(got, 1, 1));
    DeleteObject(got);
    DeleteObject(want);
    EXPECT_EQ(countBefore + 1, SkinnedButtonCount);

    // A second attach changes nothing.
    HDC face0 = GetFaceDC(button, 0);
    EXPECT_EQ(0, AttachButtonSkin(button));
    EXPECT_EQ(countBefore + 1, SkinnedButtonCount);
    EXPECT_EQ(face0, GetFaceDC(button, 0));
    // If the second attach saved the current procedure, this would be ButtonSkinProc itself, and
    // forwarding would call it without end.
    EXPECT_EQ((LONG_PTR)recorder, GetSkinProp(button, PROP_PROCADDR));
}

TEST_F(ButtonSkin, DetachRemovesEverythingItMade)
{
    ASSERT_EQ(1, AttachButtonSkin(button));
    // The handles are gathered while the properties still exist, since after the detach nothing on
    // the button leads to them.
    HGDIOBJ objects[8];
    for (int i = 0; i < 4; i++) {
        objects[i] = FaceObject("HDC", i);
        objects[4 + i] = FaceObject("BMP", i);
    }
    // WM_DESTROY without destroying: the skin comes off a live button.
    EXPECT_EQ(0, SendMessageA(button, WM_DESTROY, 0, 0));
    for (const char* name : SkinPropNames) EXPECT_EQ(NULL, GetPropA(button, name)) << name;
    // GetObjectType gives 0 for a handle that no longer names a GDI object, so this shows that the
    // faces were deleted and not merely forgotten.
    for (HGDIOBJ o : objects) EXPECT_EQ(0u, GetObjectType(o));
    EXPECT_EQ((LONG_PTR)recorder, GetWindowLongA(button, GWL_WNDPROC));
    // 0x0B is the value of BS_OWNERDRAW; each of its bits must be cleared to return to
    // BS_PUSHBUTTON, which is 0.
    EXPECT_EQ(0, GetWindowLongA(button, GWL_STYLE) & 0x0B);
    EXPECT_EQ(BS_PUSHBUTTON, GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK);
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    // ERROR is the answer for a window without a region, so the rounded one was taken off.
    EXPECT_EQ(ERROR, GetWindowRgn(button, got));
    DeleteObject(got);
    EXPECT_EQ(countBefore, SkinnedButtonCount);

    // Nothing to undo the second time.
    EXPECT_EQ(0, DetachButtonSkin(button));
    EXPECT_EQ(countBefore, SkinnedButtonCount);
}

// Detaching without an attach must not lower the count or touch the procedure, or the count would
// no longer match the number of skinned buttons.
TEST_F(ButtonSkin, DetachOfAWindowNeverAttached)
{
    EXPECT_EQ(0, DetachButtonSkin(button));
    EXPECT_EQ(countBefore, SkinnedButtonCount);
    EXPECT_EQ((LONG_PTR)recorder, GetWindowLongA(button, GWL_WNDPROC));
}

TEST_F(ButtonSkin, DestroyFreesTheFacesAndLowersTheCount)
{
    ASSERT_EQ(1, AttachButtonSkin(button));
    HGDIOBJ objects[8];
    for (int i = 0; i < 4; i++) {
        objects[i] = FaceObject("HDC", i);
        objects[4 + i] = FaceObject("BMP", i);
    }
    // DestroyWindow sends WM_DESTROY, on which the skin detaches itself; no separate detach call
    // is needed.
    DestroyWindow(button);
    for (HGDIOBJ o : objects) EXPECT_EQ(0u, GetObjectType(o));
    EXPECT_EQ(countBefore, SkinnedButtonCount);
}

TEST_F(ButtonSkin, DisabledAtAttachStartsDisabledAndShowsFaceThree)
{
    // Done before attaching, so the skin sees no WM_ENABLE and has to take its first state from
    // the window.
    EnableWindow(button, FALSE);
    ASSERT_EQ(1, AttachButtonSkin(button));
    EXPECT_EQ(STATE_DISABLED, GetSkinProp(button, PROP_OLDSTATE));
    PumpMessages(50);
    EXPECT_EQ(0, ScreenDiffersFromFace(button, STATE_DISABLED, 0));
    EXPECT_NE(0, ScreenDiffersFromFace(button, STATE_NORMAL, 0));
}

TEST_F(ButtonSkin, PaintShowsTheFaceOfOldState)
{
    ASSERT_EQ(1, AttachButtonSkin(button));
    for (int state = 0; state < 4; state++) {
        // Set directly, without a message, so that painting alone decides what appears.
        SetSkinProp(button, PROP_OLDSTATE, state);
        InvalidateRect(button, NULL, TRUE);
        // Sends WM_PAINT at once if there is something to paint, without waiting for the message
        // loop.
        UpdateWindow(button);
        EXPECT_EQ(0, ScreenDiffersFromFace(button, state, 0)) << state;
        RECT update;
        // A paint handler that leaves the update region in place would be sent WM_PAINT again and
        // again.
        EXPECT_FALSE(GetUpdateRect(button, &update, FALSE)) << "the paint cycle is ended";
    }
}

TEST_F(ButtonSkin, ResizeReplacesTheFourBitmaps)
{
    ASSERT_EQ(1, AttachButtonSkin(button));
    HGDIOBJ oldBitmaps[4];
    HDC dcs[4];
    for (int i = 0; i < 4; i++) {
        oldBitmaps[i] = FaceObject("BMP", i);
        dcs[i] = (HDC)FaceObject("HDC", i);
    }
    // A state other than the normal one shows that the resize keeps it, and which face is painted
    // afterwards.
    SetSkinProp(button, PROP_OLDSTATE, STATE_HOVER);
    SetWindowPos(button, NULL, 0, 0, 150, 41, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages(50);
    for (int i = 0; i < 4; i++) {
        HBITMAP now = (HBITMAP)FaceObject("BMP", i);
        // A bitmap cannot be deleted while it is selected into a DC, so this also shows that the
        // new one was selected first.
        EXPECT_EQ(0u, GetObjectType(oldBitmaps[i])) << i;
        EXPECT_EQ(dcs[i], (HDC)FaceObject("HDC", i)) << "the same DC keeps serving";
        EXPECT_EQ((HGDIOBJ)now, GetCurrentObject(dcs[i], OBJ_BITMAP));
        BITMAP info = {};
        GetObjectA(now, sizeof info, &info);
        EXPECT_EQ(150, info.bmWidth);
        EXPECT_EQ(41, info.bmHeight);
    }
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    // The new size of 150 by 41 with the same 1 added for the excluded edges.
    HRGN want = CreateRoundRectRgn(0, 0, 151, 42, 3, 3);
    GetWindowRgn(button, got);
    EXPECT_TRUE(EqualRgn(got, want));
    DeleteObject(got);
    DeleteObject(want);
    EXPECT_EQ(STATE_HOVER, GetSkinProp(button, PROP_OLDSTATE));
    // The region change repaints the current face at the new size.
    SettleScreen();
    // Column 140 lies beyond the old width of 100, so its colour can come only from the enlarged
    // face.
    COLORREF rightSide = WindowPixel(button, 140, 20);
    EXPECT_TRUE(NearColor(rightSide, GetPixel(dcs[STATE_HOVER], 140, 20), 0));
}

TEST_F(ButtonSkin, EnableAndDisableShowTheirFaceAtOnce)
{
    ASSERT_EQ(1, AttachButtonSkin(button));
    // Lets the painting due from attaching finish, so that it cannot be mistaken for the drawing
    // checked below.
    SettleScreen();
    // A level as in the middle of a fade; it must survive the change, while a fade start would
    // overwrite it.
    SetSkinProp(button, PROP_ALPHALEVEL, 130);
    EnableWindow(button, FALSE);
    // Drawn before any WM_PAINT could run.
    EXPECT_EQ(0, WindowDCDiffersFromFace(button, STATE_DISABLED));
    EXPECT_EQ(STATE_DISABLED, GetSkinProp(button, PROP_OLDSTATE));
    EXPECT_EQ(130, GetSkinProp(button, PROP_ALPHALEVEL)) << "no fade starts";
    EXPECT_EQ(0, GetSkinProp(button, PROP_TIMERID));
    EXPECT_EQ(0, ScreenDiffersFromFace(button, STATE_DISABLED, 0));
    EnableWindow(button, TRUE);
    EXPECT_EQ(0, WindowDCDiffersFromFace(button, STATE_NORMAL));
    EXPECT_EQ(STATE_NORMAL, GetSkinProp(button, PROP_OLDSTATE));
    EXPECT_EQ(0, ScreenDiffersFromFace(button, STATE_NORMAL, 0));
}

TEST_F(ButtonSkin, HoverFadeEndsOnTheHoverFace)
{
    ASSERT_EQ(1, AttachButtonSkin(button));
    PumpMessages(30);
    // Sent directly, so the result does not depend on where the real pointer is. The level starts
    // at 70 and gains 3 per step, so 62 steps reach 256, just past 255, after about 930 ms.
    SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(1, GetSkinProp(button, PROP_MOUSEFLAG));
    EXPECT_EQ(STATE_HOVER, GetSkinProp(button, PROP_OLDSTATE));
    EXPECT_NE(0, GetSkinProp(button, PROP_TIMERID));
    // 62 steps of 15 ms; give the timer room.
    DWORD end = GetTickCount() + 3000;
    while (GetSkinProp(button, PROP_TIMERID) && (LONG)(end - GetTickCount()) > 0) PumpMessages(20);
    EXPECT_EQ(0, GetSkinProp(button, PROP_TIMERID));
    // The finished fade sets the level back to 0, not to its top value.
    EXPECT_EQ(0, GetSkinProp(button, PROP_ALPHALEVEL));
    EXPECT_EQ(0, ScreenDiffersFromFace(button, STATE_HOVER, 2));
    // The same tolerance as above, so the two faces must differ by more than 2 in some channel for
    // the check before it to mean anything.
    EXPECT_NE(0, ScreenDiffersFromFace(button, STATE_NORMAL, 2));
}

// The top row of the focus rectangle, as the face holds it.
std::vector<COLORREF> FocusRow(HDC face)
{
    std::vector<COLORREF> row;
    // Row 2 from column 2 to 97, which is 96 pixels, leaving out two columns at either side.
    for (int x = 2; x < W - 2; x++) row.push_back(GetPixel(face, x, 2));
    return row;
}

TEST_F(ButtonSkin, FocusChangeRedrawsTheFacesAndFadesFromZero)
{
    ASSERT_EQ(1, AttachButtonSkin(button));
    // Set to hover to show that a focus change starts a fade but leaves the state alone.
    SetSkinProp(button, PROP_OLDSTATE, STATE_HOVER);
    std::vector<COLORREF> plain[4];
    // Taken before the focus arrives, as the reference both for the frame's appearance and for its
    // removal.
    for (int i = 0; i < 4; i++) plain[i] = FocusRow(GetFaceDC(button, i));
    SetFocus(button);
    ASSERT_EQ(button, GetFocus());
    for (int i = 0; i < 4; i++) EXPECT_NE(plain[i], FocusRow(GetFaceDC(button, i))) << "focus frame on face " << i;
    EXPECT_EQ(STATE_HOVER, GetSkinProp(button, PROP_OLDSTATE));
    EXPECT_EQ(0, GetSkinProp(button, PROP_ALPHALEVEL));
    EXPECT_NE(0, GetSkinProp(button, PROP_TIMERID));
    SetFocus(host);
    // Equal to the first rows again, so the faces were rendered anew and not drawn over.
    for (int i = 0; i < 4; i++) EXPECT_EQ(plain[i], FocusRow(GetFaceDC(button, i))) << i;
}

// What reaches the procedure behind the skin, and when.
TEST_F(ButtonSkin, PaintNeverReachesThePreviousProcedure)
{
    ASSERT_EQ(1, AttachButtonSkin(button));
    const UINT watched[] = { WM_PAINT, 0 };
    SeqStart(watched);
    InvalidateRect(button, NULL, TRUE);
    UpdateWindow(button);
    // A second way in: a WM_PAINT sent with nothing left to paint must be kept from the previous
    // procedure too.
    SendMessageA(button, WM_PAINT, 0, 0);
    // Holds just the closing entry, so the expected record is empty.
    const SeqEntry none[] = { { 0, 0, 0, 0, 0 } };
    EXPECT_SEQUENCE(none, "WM_PAINT of a skinned button");
}

TEST_F(ButtonSkin, TimerIsForwardedAfterTheFadeStep)
{
    ASSERT_EQ(1, AttachButtonSkin(button));
    // Each step adds 3, so the recorder should see 73 at the first message and 76 at the second. A
    // probe of 70 would mean that the message was forwarded before the step.
    SetSkinProp(button, PROP_ALPHALEVEL, 70);
    const UINT watched[] = { WM_TIMER, 0 };
    ProbeProp = "ALPHALEVEL";
    SeqStart(watched, ProbeProperty);
    SendMessageA(button, WM_TIMER, 1, 0);
    // Another timer id steps the fade just the same.
    SendMessageA(button, WM_TIMER, 9, 0);
    const SeqEntry expected[] = {
        { WM_TIMER, SEQ_WPARAM | SEQ_PROBE, 1, 0, 73 },
        { WM_TIMER, SEQ_WPARAM | SEQ_PROBE, 9, 0, 76 },
        { 0, 0, 0, 0, 0 },
    };
    EXPECT_SEQUENCE(expected, "WM_TIMER");
}

TEST_F(ButtonSkin, MouseMessagesAreForwardedFirst)
{
    ASSERT_EQ(1, AttachButtonSkin(button));
    const UINT watched[] = { WM_MOUSEMOVE, WM_MOUSELEAVE, 0 };
    ProbeProp = "MOUSEFLAG";
    SeqStart(watched, ProbeProperty);
    SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    // By now the flag is set, so this movement is only forwarded, and the probe sees 1.
    SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(6, 5));
    SendMessageA(button, WM_MOUSELEAVE, 0, 0);
    const SeqEntry expected[] = {
        { WM_MOUSEMOVE, SEQ_LPARAM | SEQ_PROBE, 0, MAKELPARAM(5, 5), 0 },  // flag set after
        { WM_MOUSEMOVE, SEQ_LPARAM | SEQ_PROBE, 0, MAKELPARAM(6, 5), 1 },
        { WM_MOUSELEAVE, SEQ_PROBE, 0, 0, 1 },                             // cleared after
        { 0, 0, 0, 0, 0 },
    };
    EXPECT_SEQUENCE(expected, "mouse");
    EXPECT_EQ(0, GetSkinProp(button, PROP_MOUSEFLAG));
}

// WM_DESTROY is watched but not expected: the skin answers it by detaching. The later WM_NCDESTROY
// goes straight to the recorder, and the probe of 0 shows that PROCADDR was already gone by then.
TEST_F(ButtonSkin, DestroyNeverReachesThePreviousProcedure)
{
    ASSERT_EQ(1, AttachButtonSkin(button));
    const UINT watched[] = { WM_DESTROY, WM_NCDESTROY, 0 };
    ProbeProp = "PROCADDR";
    SeqStart(watched, ProbeProperty);
    DestroyWindow(button);
    const SeqEntry expected[] = {
        { WM_NCDESTROY, SEQ_PROBE, 0, 0, 0 },  // reaches the restored procedure
        { 0, 0, 0, 0, 0 },
    };
    EXPECT_SEQUENCE(expected, "DestroyWindow");
}

TEST_F(ButtonSkin, ResultsArePassedThrough)
{
    ASSERT_EQ(1, AttachButtonSkin(button));
    struct Case { UINT message; WPARAM wParam; LRESULT forced; LRESULT expected; };
    // The order matters, since all cases run on one button: the second movement meets the flag
    // that the first one set. Each forced result differs from the others, so a value left over
    // from an earlier case would show.
    const Case cases[] = {
        { WM_APP + 1, 0, 0x1234, 0x1234 },
        { WM_MOUSEMOVE, 0, 77, 77 },
        { WM_MOUSEMOVE, 0, 78, 78 },  // flag already set: only forwarded
        { WM_LBUTTONDOWN, 1, 5, 5 },
        { WM_LBUTTONUP, 0, 6, 6 },
        { WM_KEYDOWN, VK_SPACE, 7, 7 },
        { WM_KEYDOWN, 'A', 8, 8 },
        { WM_TIMER, 1, 9, 9 },
        { WM_SIZE, 0, 10, 10 },
        { WM_SETFOCUS, 0, 11, 11 },
        { WM_ENABLE, 1, 12, 12 },
        { WM_PAINT, 0, 13, 0 },  // never forwarded
    };
    for (const Case& c : cases) {
        ClearForcedResults();
        // Makes the recorder answer with this value, so the skin has to return what it got from
        // forwarding. For WM_PAINT the forced 13 must not appear.
        ForceResult(c.message, c.forced);
        EXPECT_EQ(c.expected, SendMessageA(button, c.message, c.wParam, 0)) << std::hex << c.message;
    }
    ClearForcedResults();
    EXPECT_EQ(0, SendMessageA(button, WM_DESTROY, 0, 0));
}

TEST_F(ButtonSkin, WindowWithoutTheSkinGetsDefaultProcessing)
{
    // Without a window there are no properties to look up, and the answer is 0.
    EXPECT_EQ(0, ButtonSkinProc(NULL, WM_GETTEXTLENGTH, 0, 0));
    // No PROCADDR: DefWindowProcA answers, the button's own procedure does not.
    EXPECT_EQ(2, ButtonSkinProc(button, WM_GETTEXTLENGTH, 0, 0));
    const UINT watched[] = { WM_GETTEXTLENGTH, 0 };
    SeqStart(watched);
    ButtonSkinProc(button, WM_GETTEXTLENGTH, 0, 0);
    const SeqEntry none[] = { { 0, 0, 0, 0, 0 } };
    EXPECT_SEQUENCE(none, "no PROCADDR");
    // Passing a message through must not leave skin values on a button that was not attached.
    EXPECT_EQ(NULL, GetPropA(button, "MOUSEFLAG"));
}

}  // namespace
