// The flat frame on real bordered controls under Wine: the three rings in
// their pixels and colours, and what the painter forwards.
#include <gtest/gtest.h>
#include "skin/button.h"
#include "skin/frame.h"
#include "skin/hook.h"
#include "skin/props.h"
#include "tests/skin_attach/msg_seq.h"
#include "tests/skin_attach/test_support.h"

namespace {

// The size of both controls of a pair. The ring helpers below compute the edges from these
// constants and not from the window, so they fit only windows of this size.
const int W = 100, H = 30;
const COLORREF Red = RGB(255, 0, 0);
const COLORREF OwnBackground = 0x00336699;
const char OwnDCClass[] = "SkinTestOwnDC";
// A list of watched messages ends with 0, so this one names no message. TearDown passes it to end
// the watching of the test before.
const UINT NoMessages[] = { 0 };
// A list of expected entries ends with an all-zero one; alone, it means that nothing may have been
// recorded.
const SeqEntry NoneRecorded[] = { { 0, 0, 0, 0, 0 } };

// A bordered control whose client DC has a background colour of its own.
LRESULT CALLBACK OwnDCProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The class has CS_OWNDC, so the colour set once here stays in the window's DC. A common DC
    // would be reset to the default background on release.
    if (message == WM_CREATE) {
        HDC dc = GetDC(window);
        SetBkColor(dc, OwnBackground);
        ReleaseDC(window, dc);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Paints the top-left pixel red after the control's own frame painting, to
// show what comes after it.
LRESULT CALLBACK RedCornerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The test stores the replaced procedure in this property, so the property must be present
    // while this procedure is installed.
    LRESULT r = CallWindowProcA((WNDPROC)GetPropA(window, "TEST_RED_PREV"), window, message, wParam, lParam);
    if (message == WM_NCPAINT) {
        HDC dc = GetWindowDC(window);
        SetPixel(dc, 0, 0, Red);
        ReleaseDC(window, dc);
    }
    return r;
}

struct Ring {
    int inset;
};
const Ring Rings[] = { { 0 }, { 1 }, { 2 } };

// Every pixel of ring `inset` of the window, from the screen.
int RingPixelsNotOf(HWND window, int inset, COLORREF color)
{
    // For inset 1 the loops read rows 1 and 28 for x from 1 to 98, then columns 1 and 98 for y
    // from 1 to 28. Corners are read by both loops, so one wrong corner counts more than once and
    // only zero has an exact meaning.
    int bad = 0;
    for (int x = inset; x < W - inset; x++) {
        if (WindowPixel(window, x, inset) != color) bad++;
        if (WindowPixel(window, x, H - 1 - inset) != color) bad++;
    }
    for (int y = inset; y < H - inset; y++) {
        if (WindowPixel(window, inset, y) != color) bad++;
        if (WindowPixel(window, W - 1 - inset, y) != color) bad++;
    }
    return bad;
}

// Pixels of the outer three rings that differ between two windows.
int FrameDifferences(HWND a, HWND b)
{
    // Compares rows 0 to 2 and 27 to 29 over the full width, then columns 0 to 2 and 97 to 99 over
    // the full height. The corner areas are compared twice, so callers test the result just for
    // zero or not zero.
    int differ = 0;
    for (int inset = 0; inset < 3; inset++)
        for (int x = 0; x < W; x++)
            for (int y : { inset, H - 1 - inset })
                if (WindowPixel(a, x, y) != WindowPixel(b, x, y)) differ++;
    for (int inset = 0; inset < 3; inset++)
        for (int y = 0; y < H; y++)
            for (int x : { inset, W - 1 - inset })
                if (WindowPixel(a, x, y) != WindowPixel(b, x, y)) differ++;
    return differ;
}

void RepaintFrame(HWND window)
{
    // RDW_FRAME has an effect only together with RDW_INVALIDATE, and RDW_UPDATENOW delivers the
    // painting messages before the call returns, so the pixels can be read after the screen has
    // settled.
    RedrawWindow(window, NULL, NULL, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    SettleScreen();
}

// One plain host window serves the whole suite, while each test creates its own pair on it.
// TearDown destroys the pair, so a test may leave its controls skinned.
class EdgeFrame : public testing::Test {
protected:
    static HWND host;
    HWND edit = NULL, reference = NULL;

    static void SetUpTestSuite()
    {
        host = CreateTestForm(TestPlainClass, 100, 300, 400, 200);
        WNDCLASSA wc = {};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = OwnDCProc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = OwnDCClass;
        RegisterClassA(&wc);
    }
    static void TearDownTestSuite()
    {
        DestroyWindow(host);
    }
    void TearDown() override
    {
        // Some tests have already destroyed their control, and one calls TearDown itself, so each
        // handle is checked before use.
        if (IsWindow(edit)) DestroyWindow(edit);
        if (IsWindow(reference)) DestroyWindow(reference);
        ClearForcedResults();
        SeqStart(NoMessages);
    }
    // A control and an identical one beside it that stays unskinned.
    void CreatePair(const char* className, DWORD style, DWORD exStyle)
    {
        // The two controls have the same x, size, style and text and differ in y, 10 against 100,
        // so any difference in pixels comes from the skin.
        edit = CreateChild(host, className, "text", style, exStyle, 10, 10, W, H);
        reference = CreateChild(host, className, "text", style, exStyle, 10, 100, W, H);
        // Installed before any skin, so the recorder lies underneath it and sees exactly what the
        // skin forwards.
        InstallRecorder(edit);
    }
};
HWND EdgeFrame::host = NULL;

TEST_F(EdgeFrame, ThreeRingsOnABorderedControl)
{
    CreatePair("EDIT", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    // Read after the recorder was installed: this is the procedure the frame must save on
    // attaching and put back on detaching.
    WNDPROC previous = (WNDPROC)GetWindowLongA(edit, GWL_WNDPROC);
    ASSERT_EQ(1, AttachEdgeFrame(edit));
    EXPECT_EQ((LONG_PTR)previous, GetSkinProp(edit, PROP_PROCADDR));
    EXPECT_EQ((LONG_PTR)EdgeFrameProc, GetWindowLongA(edit, GWL_WNDPROC));
    // No repaint is asked for here, so the rings checked below show that attaching repaints the
    // frame by itself.
    SettleScreen();
    EXPECT_EQ(0, RingPixelsNotOf(edit, 0, FRAME_COLOR_ENABLED));
    // The edit's client DC keeps the default background, white.
    EXPECT_EQ(0, RingPixelsNotOf(edit, 1, RGB(255, 255, 255)));
    EXPECT_EQ(0, RingPixelsNotOf(edit, 2, RGB(255, 255, 255)));
    // Only the rings changed: the sunken edge of the reference differs there.
    EXPECT_NE(0, FrameDifferences(edit, reference));
    // A pixel in the middle of the control, (50, 15) of 100 by 30, must look the same in both: the
    // painter leaves the inside alone.
    EXPECT_EQ(WindowPixel(reference, 50, 15), WindowPixel(edit, 50, 15));
}

TEST_F(EdgeFrame, InnerRingsTakeTheClientBackgroundColour)
{
    CreatePair(OwnDCClass, 0, WS_EX_CLIENTEDGE);
    ASSERT_EQ(1, AttachEdgeFrame(edit));
    SettleScreen();
    EXPECT_EQ(0, RingPixelsNotOf(edit, 0, FRAME_COLOR_ENABLED));
    // The class brush is white while the DC's background colour is not, so this match proves that
    // the inner rings take their colour from the client DC.
    EXPECT_EQ(0, RingPixelsNotOf(edit, 1, OwnBackground));
    EXPECT_EQ(0, RingPixelsNotOf(edit, 2, OwnBackground));
}

TEST_F(EdgeFrame, DisabledControlGetsTheGreyRing)
{
    CreatePair("EDIT", 0, WS_EX_CLIENTEDGE);
    ASSERT_EQ(1, AttachEdgeFrame(edit));
    EnableWindow(edit, FALSE);
    // The ring colour is chosen when the frame is painted, so a repaint is forced after each
    // change of the enabled state before the pixels are read.
    RepaintFrame(edit);
    EXPECT_EQ(0, RingPixelsNotOf(edit, 0, FRAME_COLOR_DISABLED));
    EnableWindow(edit, TRUE);
    RepaintFrame(edit);
    EXPECT_EQ(0, RingPixelsNotOf(edit, 0, FRAME_COLOR_ENABLED));
}

TEST_F(EdgeFrame, ResizedControlGetsTheRingsAtItsNewEdges)
{
    CreatePair("EDIT", 0, WS_EX_CLIENTEDGE);
    ASSERT_EQ(1, AttachEdgeFrame(edit));
    // At 60 by 20 the outer ring lies at x = 59 and y = 19, and x = 58 belongs to the next ring.
    // The ring helpers assume W and H, so single pixels are read instead.
    SetWindowPos(edit, NULL, 0, 0, 60, 20, SWP_NOMOVE | SWP_NOZORDER);
    SettleScreen();
    EXPECT_EQ(FRAME_COLOR_ENABLED, WindowPixel(edit, 59, 10));
    EXPECT_EQ(FRAME_COLOR_ENABLED, WindowPixel(edit, 30, 19));
    EXPECT_EQ(RGB(255, 255, 255), WindowPixel(edit, 58, 10));
}

TEST_F(EdgeFrame, ControlWithoutClientEdgeKeepsItsLook)
{
    CreatePair("EDIT", WS_BORDER, 0);
    // Attaching succeeds without WS_EX_CLIENTEDGE too. The painter then forwards the painting and
    // draws no rings.
    ASSERT_EQ(1, AttachEdgeFrame(edit));
    RepaintFrame(edit);
    RepaintFrame(reference);
    EXPECT_EQ(0, FrameDifferences(edit, reference));
    EXPECT_NE(FRAME_COLOR_ENABLED, WindowPixel(edit, 0, 0));
    // Given the style later, the next painting draws the rings.
    SetWindowLongA(edit, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
    // A changed frame style takes effect only once SWP_FRAMECHANGED makes the window recalculate
    // its non-client area.
    SetWindowPos(edit, NULL, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    RepaintFrame(edit);
    EXPECT_EQ(0, RingPixelsNotOf(edit, 0, FRAME_COLOR_ENABLED));
}

TEST_F(EdgeFrame, NcPaintIsForwardedFirstThenTheRings)
{
    CreatePair("EDIT", 0, WS_EX_CLIENTEDGE);
    // Must be in place before the attach, so that the frame saves it as the previous procedure. A
    // message then passes EdgeFrameProc, RedCornerProc, the recorder and last the edit.
    SetPropA(edit, "TEST_RED_PREV", (HANDLE)SetWindowLongA(edit, GWL_WNDPROC, (LONG_PTR)RedCornerProc));
    ASSERT_EQ(1, AttachEdgeFrame(edit));
    const UINT watched[] = { WM_NCPAINT, 0 };
    SeqStart(watched);
    // A wParam of 1 stands for the entire frame. The message must arrive below with that value
    // unchanged, and once only.
    SendMessageA(edit, WM_NCPAINT, 1, 0);
    const SeqEntry expected[] = { { WM_NCPAINT, SEQ_WPARAM, 1, 0, 0 }, { 0, 0, 0, 0, 0 } };
    EXPECT_SEQUENCE(expected, "WM_NCPAINT");
    SettleScreen();
    // RedCornerProc has just painted this pixel red; finding the ring colour there shows that the
    // rings are drawn after the forwarded call returned.
    EXPECT_EQ(FRAME_COLOR_ENABLED, WindowPixel(edit, 0, 0)) << "the ring covers the control's own painting";
}

TEST_F(EdgeFrame, ResultsArePassedThroughWithOrWithoutRings)
{
    struct Case { DWORD exStyle; UINT message; LRESULT forced; };
    // Each row forces a different number, so a result left from the row before cannot pass. The
    // rows cover painting with and without rings, an application message and an activation.
    const Case cases[] = {
        { WS_EX_CLIENTEDGE, WM_NCPAINT, 0x55 },
        { 0, WM_NCPAINT, 0x66 },
        { WS_EX_CLIENTEDGE, WM_APP + 3, 0x77 },
        { WS_EX_CLIENTEDGE, WM_ACTIVATE, 0x78 },
    };
    for (const Case& c : cases) {
        CreatePair("EDIT", 0, c.exStyle);
        ASSERT_EQ(1, AttachEdgeFrame(edit));
        ForceResult(c.message, c.forced);
        EXPECT_EQ(c.forced, SendMessageA(edit, c.message, 1, 0)) << std::hex << c.message;
        // Destroys this row's pair and clears the forced result before the next row; googletest's
        // own call at the end then finds both windows gone.
        TearDown();
    }
}

TEST_F(EdgeFrame, AttachRefusesAWindowThatCarriesASkin)
{
    CreatePair("EDIT", 0, WS_EX_CLIENTEDGE);
    ASSERT_EQ(1, AttachEdgeFrame(edit));
    // A second attach would save EdgeFrameProc as its own previous procedure and forward to itself
    // without end, so it has to be refused.
    EXPECT_EQ(0, AttachEdgeFrame(edit));
    EXPECT_EQ((LONG_PTR)EdgeFrameProc, GetWindowLongA(edit, GWL_WNDPROC));

    // The refusal holds across the skins: a window with the button skin or the top-level hook is
    // turned down as well and keeps the procedure it has.
    HWND button = CreateChild(host, "BUTTON", "b", 0, 0, 200, 10, 60, 24);
    ASSERT_EQ(1, AttachButtonSkin(button));
    EXPECT_EQ(0, AttachEdgeFrame(button));
    EXPECT_EQ((LONG_PTR)ButtonSkinProc, GetWindowLongA(button, GWL_WNDPROC));
    DestroyWindow(button);

    HWND form = CreateTestForm(TestFormClass, 0, 0, 10, 10);
    ShowWindow(form, SW_HIDE);
    ASSERT_EQ(1, HookTopLevel(form));
    EXPECT_EQ(0, AttachEdgeFrame(form));
    EXPECT_EQ((LONG_PTR)TopLevelHookProc, GetWindowLongA(form, GWL_WNDPROC));
    DestroyWindow(form);
}

TEST_F(EdgeFrame, DestroyIsNotForwardedAndTheDetachRepaintsTheFrame)
{
    CreatePair("EDIT", 0, WS_EX_CLIENTEDGE);
    WNDPROC previous = (WNDPROC)GetWindowLongA(edit, GWL_WNDPROC);
    ASSERT_EQ(1, AttachEdgeFrame(edit));
    const UINT watched[] = { WM_DESTROY, WM_NCPAINT, 0 };
    SeqStart(watched);
    // The message is sent by hand, so the control survives it and can be examined after the
    // detach.
    EXPECT_EQ(0, SendMessageA(edit, WM_DESTROY, 0, 0));
    // WM_DESTROY is watched but not expected, so forwarding it would fail here. The single
    // WM_NCPAINT comes from the detach and reaches the recorder, whose procedure is back in place.
    const SeqEntry expected[] = { { WM_NCPAINT, SEQ_WPARAM, 1, 0, 0 }, { 0, 0, 0, 0, 0 } };
    EXPECT_SEQUENCE(expected, "WM_DESTROY on a live control");
    EXPECT_EQ(NULL, GetPropA(edit, "PROCADDR"));
    EXPECT_EQ((LONG_PTR)previous, GetWindowLongA(edit, GWL_WNDPROC));
    SettleScreen();
    EXPECT_EQ(0, FrameDifferences(edit, reference)) << "the sunken edge is back";
    // Nothing is left to detach, and a second call reports that with 0.
    EXPECT_EQ(0, DetachEdgeFrame(edit));
}

TEST_F(EdgeFrame, RealDestroyReachesTheRestoredProcedureAfterTheDetach)
{
    CreatePair("EDIT", 0, WS_EX_CLIENTEDGE);
    ASSERT_EQ(1, AttachEdgeFrame(edit));
    const UINT watched[] = { WM_DESTROY, WM_NCPAINT, WM_NCDESTROY, 0 };
    SeqStart(watched);
    DestroyWindow(edit);
    // The detach happens during WM_DESTROY, hence the repaint first. WM_NCDESTROY follows when the
    // old procedure is already restored, so the control can still do its final cleanup.
    const SeqEntry expected[] = {
        { WM_NCPAINT, SEQ_WPARAM, 1, 0, 0 },
        { WM_NCDESTROY, 0, 0, 0, 0 },
        { 0, 0, 0, 0, 0 },
    };
    EXPECT_SEQUENCE(expected, "DestroyWindow");
}

TEST_F(EdgeFrame, WindowWithoutThePainterGetsDefaultProcessing)
{
    CreatePair("EDIT", 0, WS_EX_CLIENTEDGE);
    // Shows that the edit itself answers with a non-zero limit, so the zeros below can only come
    // from default processing. It is sent before recording starts and so does not appear in the
    // sequence.
    ASSERT_NE(0, SendMessageA(edit, EM_GETLIMITTEXT, 0, 0));
    const UINT watched[] = { EM_GETLIMITTEXT, 0 };
    SeqStart(watched);
    EXPECT_EQ(0, EdgeFrameProc(NULL, EM_GETLIMITTEXT, 0, 0));
    // DefWindowProcA knows no text limit; the edit never hears of it.
    EXPECT_EQ(0, EdgeFrameProc(edit, EM_GETLIMITTEXT, 0, 0));
    EXPECT_SEQUENCE(NoneRecorded, "no PROCADDR");
}

}  // namespace
