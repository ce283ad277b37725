// Mouse events of windowless labels: the form hit-tests its labels, holds
// the capture from a press on a label until that button is released.
#include <windows.h>
#include <windowsx.h>

#include "forms/form_internal.h"
#include "forms/form_state.h"
#include "forms/label.h"
#include "forms/twips.h"

static int ButtonOfMessage(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: return MouseLeftButton;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: return MouseRightButton;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return MouseMiddleButton;
    }
    return 0;
}

static int ShiftOfKeys(WPARAM keys)
{
    int shift = 0;
    if (keys & MK_SHIFT) shift |= ShiftKeyMask;
    if (keys & MK_CONTROL) shift |= CtrlKeyMask;
    if (GetKeyState(VK_MENU) < 0) shift |= AltKeyMask;
    return shift;
}

static void RaiseMouseEvent(MouseEvent handler, const FormLabel& label, int dpi, int button, int shift,
                            POINT point)
{
    if (!handler) return;
    handler(button, shift, PixelsToTwips(point.x - label.rect.left, dpi), PixelsToTwips(point.y - label.rect.top, dpi));
}

void OnLabelMouseDown(HWND form, UINT message, WPARAM wParam, LPARAM lParam)
{
    FormState* state = GetFormState(form);
    if (!state || state->pressedLabel >= 0) return;  // another button already holds a label
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    LabelId hit = Label_HitTest(form, point);
    if (hit < 0) return;

    state->pressedLabel = hit;
    state->pressedButton = ButtonOfMessage(message);
    SetCapture(form);
    RaiseMouseEvent(state->labels[hit].onMouseDown, state->labels[hit], state->dpi, state->pressedButton,
                    ShiftOfKeys(wParam), point);
}

// Forgets the press before the capture goes, so that losing the capture
// does not raise a second MouseUp.
static LabelId EndLabelPress(FormState* state)
{
    LabelId pressed = state->pressedLabel;
    state->pressedLabel = -1;
    state->pressedButton = 0;
    return pressed;
}

void OnLabelMouseUp(HWND form, UINT message, WPARAM wParam, LPARAM lParam)
{
    FormState* state = GetFormState(form);
    if (!state || state->pressedLabel < 0 || state->pressedButton != ButtonOfMessage(message)) return;
    int button = state->pressedButton;
    LabelId pressed = EndLabelPress(state);
    ReleaseCapture();

    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Copies: a handler may add labels, which moves the table.
    FormLabel label = state->labels[pressed];
    RaiseMouseEvent(label.onMouseUp, label, state->dpi, button, ShiftOfKeys(wParam), point);
    if (button == MouseLeftButton && !label.hidden && PtInRect(&label.rect, point) && label.onClick) label.onClick();
}

// A press whose capture is taken away (another window grabbed the mouse)
// ends as a release outside the label: MouseUp, no Click.
void OnLabelCaptureLost(HWND form)
{
    FormState* state = GetFormState(form);
    if (!state || state->pressedLabel < 0) return;
    int button = state->pressedButton;
    LabelId pressed = EndLabelPress(state);
    FormLabel label = state->labels[pressed];
    POINT outside = {label.rect.left - 1, label.rect.top - 1};
    RaiseMouseEvent(label.onMouseUp, label, state->dpi, button, 0, outside);
}

bool OnFormSetCursor(HWND form, WPARAM wParam, LPARAM lParam)
{
    if ((HWND)wParam != form || LOWORD(lParam) != HTCLIENT) return false;
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(form, &point);
    LabelId hit = Label_HitTest(form, point);
    FormState* state = GetFormState(form);
    if (hit < 0 || !state || !state->labels[hit].cursor) return false;
    SetCursor(state->labels[hit].cursor);
    return true;
}
