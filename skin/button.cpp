// The button skin: attach, detach, and the window procedure that applies the
// decisions of button_logic to a real button.
#include "skin/button.h"
#include "skin/bounds.h"
#include "skin/button_logic.h"
#include "skin/faces.h"
#include "skin/fade.h"
#include "skin/props.h"
#include "skin/state.h"

enum {
    FACE_COUNT = 4,
    REGION_CORNER = 3,      // the 3 x 3 ellipse of the rounded corners
    OWNERDRAW_BITS = 0x0B,  // BS_OWNERDRAW, cleared bit by bit at detach
};

// button_logic.h repeats these numbers so that it needs no windows.h; one that differs stops the
// build here instead of letting a message miss its row.
static_assert(SKIN_WM_DESTROY == WM_DESTROY && SKIN_WM_SIZE == WM_SIZE && SKIN_WM_SETFOCUS == WM_SETFOCUS &&
              SKIN_WM_KILLFOCUS == WM_KILLFOCUS && SKIN_WM_ENABLE == WM_ENABLE && SKIN_WM_PAINT == WM_PAINT &&
              SKIN_WM_KEYDOWN == WM_KEYDOWN && SKIN_WM_KEYUP == WM_KEYUP && SKIN_WM_TIMER == WM_TIMER &&
              SKIN_WM_MOUSEMOVE == WM_MOUSEMOVE && SKIN_WM_LBUTTONDOWN == WM_LBUTTONDOWN &&
              SKIN_WM_LBUTTONUP == WM_LBUTTONUP && SKIN_WM_MOUSELEAVE == WM_MOUSELEAVE &&
              SKIN_VK_SPACE == VK_SPACE, "the button logic uses the platform's numbers");

// Null means not skinned: attach, detach and the window procedure take this property as the mark
// of a skinned button.
static WNDPROC SavedProc(HWND button)
{
    return (WNDPROC)GetSkinProp(button, PROP_PROCADDR);
}

// The added 1 makes up for the right and bottom edges that CreateRoundRectRgn leaves out, so the
// last column and row stay visible.
static void SetRoundRegion(HWND button, int width, int height)
{
    // The region belongs to the system once handed over.
    HRGN region = CreateRoundRectRgn(0, 0, width + 1, height + 1, REGION_CORNER, REGION_CORNER);
    SetWindowRgn(button, region, TRUE);
}

static void CreateFaceObjects(HWND button, HDC windowDC, int width, int height)
{
    for (int state = 0; state < FACE_COUNT; state++) {
        HDC face = CreateCompatibleDC(windowDC);
        // Made from windowDC, not from the new face DC: that one still holds its monochrome
        // default bitmap and would give a monochrome face.
        HBITMAP bitmap = CreateCompatibleBitmap(windowDC, width, height);
        DeleteObject(SelectObject(face, bitmap));
        SetFaceDC(button, state, face);
        SetFaceBitmap(button, state, bitmap);
    }
}

// The DC goes first so that its bitmap is no longer selected when deleted.
static void DeleteFaceObjects(HWND button)
{
    for (int state = 0; state < FACE_COUNT; state++) {
        HDC face = GetFaceDC(button, state);
        HBITMAP bitmap = GetFaceBitmap(button, state);
        DeleteDC(face);
        DeleteObject(bitmap);
        RemoveFaceProps(button, state);
    }
}

LONG AttachButtonSkin(HWND button)
{
    // A second attach would save ButtonSkinProc as its own previous procedure, and a forwarded
    // message would then call itself without end.
    if (SavedProc(button)) return 0;

    HDC windowDC = GetWindowDC(button);
    WindowBounds b;
    GetWindowBounds(button, &b);
    CreateFaceObjects(button, windowDC, b.width, b.height);
    RenderButtonFaces(button);
    ReleaseDC(button, windowDC);

    // Sent before the subclassing, so the button's own procedure takes it directly.
    SendMessageA(button, BM_SETSTYLE, BS_OWNERDRAW, -1);

    SetSkinProp(button, PROP_MOUSEFLAG, 0);
    SetSkinProp(button, PROP_TIMERID, 0);
    // A button disabled before the attach gets no WM_ENABLE for it, so the starting state is asked
    // for here.
    SetSkinProp(button, PROP_OLDSTATE, IsWindowEnabled(button) ? STATE_NORMAL : STATE_DISABLED);
    SetSkinProp(button, PROP_ALPHALEVEL, 0);

    SetRoundRegion(button, b.width, b.height);

    // The faces and values are in place by now, ready for the first skinned message. Until
    // PROP_PROCADDR is written, a message finds no saved procedure and goes to DefWindowProcA.
    LONG_PTR previous = SetWindowLongA(button, GWL_WNDPROC, (LONG_PTR)ButtonSkinProc);
    SetSkinProp(button, PROP_PROCADDR, previous);

    SkinnedButtonCount++;
    return 1;
}

LONG DetachButtonSkin(HWND button)
{
    // Read before the properties go, since the procedure is put back near the end. A second call
    // finds null and leaves SkinnedButtonCount as it is.
    WNDPROC previous = SavedProc(button);
    if (!previous) return 0;

    DeleteFaceObjects(button);
    // Has to precede the removal of PROP_TIMERID, where StopFadeTimer finds the timer to kill.
    StopFadeTimer(button);
    RemoveSkinProp(button, PROP_MOUSEFLAG);
    RemoveSkinProp(button, PROP_TIMERID);
    RemoveSkinProp(button, PROP_OLDSTATE);
    RemoveSkinProp(button, PROP_ALPHALEVEL);
    RemoveSkinProp(button, PROP_PROCADDR);

    // BM_SETSTYLE made the type BS_OWNERDRAW; clearing its bits leaves a push button.
    LONG style = GetWindowLongA(button, GWL_STYLE);
    SetWindowLongA(button, GWL_STYLE, style & ~OWNERDRAW_BITS);
    SetWindowRgn(button, NULL, TRUE);
    SetWindowLongA(button, GWL_WNDPROC, (LONG_PTR)previous);
    RedrawWindow(button, NULL, NULL, RDW_INVALIDATE);

    SkinnedButtonCount--;
    ApplyReleaseRule();
    return 1;
}

static ButtonValues ReadButtonValues(HWND button)
{
    ButtonValues v;
    v.mouseFlag = (long)GetSkinProp(button, PROP_MOUSEFLAG);
    v.oldState = (long)GetSkinProp(button, PROP_OLDSTATE);
    v.alphaLevel = (long)GetSkinProp(button, PROP_ALPHALEVEL);
    return v;
}

static void WriteButtonValues(HWND button, const ButtonDecision& d)
{
    // Fields without a bit are left alone: the values were read before the message was forwarded,
    // and a nested message may have changed a property since. A mouse press, for one, can bring
    // WM_SETFOCUS while WM_LBUTTONDOWN is still being forwarded.
    if (d.changes & CHANGE_MOUSEFLAG) SetSkinProp(button, PROP_MOUSEFLAG, d.values.mouseFlag);
    if (d.changes & CHANGE_OLDSTATE) SetSkinProp(button, PROP_OLDSTATE, d.values.oldState);
    if (d.changes & CHANGE_ALPHALEVEL) SetSkinProp(button, PROP_ALPHALEVEL, d.values.alphaLevel);
}

static void CopyFace(HWND button, HDC target)
{
    WindowBounds b;
    GetWindowBounds(button, &b);
    HDC face = GetFaceDC(button, (int)GetSkinProp(button, PROP_OLDSTATE));
    BitBlt(target, 0, 0, b.width, b.height, face, 0, 0, SRCCOPY);
}

// WM_PAINT: the face of OLDSTATE at full strength; a running fade goes on.
static void PaintButton(HWND button)
{
    PAINTSTRUCT ps;
    // WM_PAINT is not forwarded, so this pair has to validate the window; without it the system
    // would go on sending WM_PAINT.
    HDC dc = BeginPaint(button, &ps);
    CopyFace(button, dc);
    EndPaint(button, &ps);
}

// WM_ENABLE: the face of the state just written, shown at once.
static void ShowCurrentFace(HWND button)
{
    HDC dc = GetWindowDC(button);
    CopyFace(button, dc);
    ReleaseDC(button, dc);
}

// WM_SIZE: new face bitmaps of the new size; the old ones are freed.
static void ResizeFaces(HWND button)
{
    HDC windowDC = GetWindowDC(button);
    WindowBounds b;
    GetWindowBounds(button, &b);
    for (int state = 0; state < FACE_COUNT; state++) {
        HDC face = GetFaceDC(button, state);
        HBITMAP bitmap = CreateCompatibleBitmap(windowDC, b.width, b.height);
        // The face DC is kept and only its bitmap changes: SelectObject hands back the old one,
        // which can be deleted because it is no longer selected.
        DeleteObject(SelectObject(face, bitmap));
        SetFaceBitmap(button, state, bitmap);
    }
    RenderButtonFaces(button);
    ReleaseDC(button, windowDC);
    SetRoundRegion(button, b.width, b.height);
}

static void Draw(HWND button, DrawAction action)
{
    switch (action) {
    case DRAW_NONE:
    case DRAW_RENDER_FACES:  // done before the values are written
        break;
    case DRAW_SHOW_FACE:
        ShowCurrentFace(button);
        break;
    case DRAW_PAINT:
        PaintButton(button);
        break;
    case DRAW_RESIZE:
        ResizeFaces(button);
        break;
    }
}

static void ApplyDecision(HWND button, const ButtonDecision& d)
{
    // Nothing may follow a detach: the properties that the later steps read are gone.
    if (d.detach) {
        DetachButtonSkin(button);
        return;
    }
    if (d.draw == DRAW_RENDER_FACES) RenderButtonFaces(button);
    // Comes before Draw because CopyFace picks the face by PROP_OLDSTATE: disabling the button
    // writes 3 first, then face 3 is shown. The timer starts later still, as its ticks read the
    // state and level written here.
    WriteButtonValues(button, d);
    if (d.trackLeave) TrackMouseLeave(button);
    Draw(button, d.draw);
    if (d.timer == TIMER_START) StartFadeTimer(button);
    if (d.timer == TIMER_FADE_STEP) FadeStep(button);
}

LRESULT CALLBACK ButtonSkinProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!button) return 0;
    WNDPROC previous = SavedProc(button);
    if (!previous) return DefWindowProcA(button, message, wParam, lParam);

    ButtonDecision d = DecideButtonMessage(message, wParam, ReadButtonValues(button));
    LRESULT forwarded = 0;
    switch (d.forward) {
    case FORWARD_ONLY:
        return CallWindowProcA(previous, button, message, wParam, lParam);
    case FORWARD_FIRST:
        forwarded = CallWindowProcA(previous, button, message, wParam, lParam);
        // The button's own handling may have destroyed it (a click that
        // closes its window): then there is nothing left to skin.
        if (!SavedProc(button)) return forwarded;
        ApplyDecision(button, d);
        break;
    case FORWARD_AFTER:
        ApplyDecision(button, d);
        // Uses the procedure read at the top, so the forwarding does not depend on what
        // ApplyDecision did to the properties.
        forwarded = CallWindowProcA(previous, button, message, wParam, lParam);
        break;
    case FORWARD_NEVER:
        ApplyDecision(button, d);
        break;
    }
    // WM_DESTROY and WM_PAINT answer 0; the other rows give back the button's own result.
    return d.returnsForwarded ? forwarded : 0;
}
