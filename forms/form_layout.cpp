// The form's layout at one DPI: its client area, every control and label in
// pixels from their twips, and the fonts at their point sizes. Run when the
// form is made and again whenever its DPI changes (WM_DPICHANGED).
#include "forms/form_internal.h"
#include "forms/form_state.h"
#include "forms/props.h"
#include "forms/screen_dpi.h"

static RECT ToRect(const PixelRect& r)
{
    RECT rect = {r.left, r.top, r.right, r.bottom};
    return rect;
}

// The control's font at the form's DPI: a new one of its own (the old one is
// freed once the control holds the new), else the form's.
static void RefontControl(HWND form, const FormControl& control)
{
    FormState* state = GetFormState(form);
    HFONT font = state->font, old = nullptr;
    if (control.ownsFont) {
        font = CreateFormFont(control.fontDef, state->dpi);
        old = (HFONT)GetPropA(control.window, PROP_OWN_FONT);
        SetPropA(control.window, PROP_OWN_FONT, (HANDLE)font);
    }
    // Before any resize: the skinned button renders its faces with it then.
    SendMessageA(control.window, WM_SETFONT, (WPARAM)font, FALSE);
    if (old) DeleteObject(old);
}

RECT ControlWindowRect(const TwipsBox& twips, ControlKind kind, int dpi, int* fieldHeight)
{
    RECT rect = ToRect(TwipsBoxToPixels(twips, dpi));
    *fieldHeight = rect.bottom - rect.top;
    if (kind == DriveListKind) rect.bottom = rect.top + DriveListDroppedHeight(*fieldHeight);
    return rect;
}

static void PlaceControl(const FormControl& control, int dpi)
{
    int height;
    RECT r = ControlWindowRect(control.twips, control.kind, dpi, &height);
    SetWindowPos(control.window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (control.kind == DriveListKind) FitDriveListFrame(control.window, height);
}

void PlaceLabel(HWND form, FormLabel& label)
{
    FormState* state = GetFormState(form);
    if (label.ownsFont) {
        if (label.font) DeleteObject(label.font);
        label.font = CreateFormFont(label.fontDef, state->dpi);
    } else {
        label.font = state->font;
    }
    label.rect = ToRect(TwipsBoxToPixels(label.twips, state->dpi));
    if (label.autoSize) SizeLabelToText(form, label);
}

SIZE FormWindowSize(HWND form)
{
    FormState* state = GetFormState(form);
    RECT rect = {0, 0, TwipsToPixels(state->clientTwips.cx, state->dpi),
                 TwipsToPixels(state->clientTwips.cy, state->dpi)};
    AdjustWindowRectForDpi(&rect, (DWORD)GetWindowLongA(form, GWL_STYLE),
                           (DWORD)GetWindowLongA(form, GWL_EXSTYLE), state->dpi);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// Title bar and task bar icons at 100 %; the resource has each common scale.
const int SmallIconPixels = 16, BigIconPixels = 32;

static HICON ReplaceIcon(HWND form, WPARAM which, int pixelsAt96, HICON old)
{
    FormState* state = GetFormState(form);
    int size = MulDiv(pixelsAt96, state->dpi, DefaultDpi);
    HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(form, GWLP_HINSTANCE);
    HICON icon = (HICON)LoadImageA(instance, MAKEINTRESOURCEA(state->iconResourceId), IMAGE_ICON, size, size, 0);
    SendMessageA(form, WM_SETICON, which, (LPARAM)icon);
    if (old) DestroyIcon(old);
    return icon;
}

static void SetFormIcons(HWND form)
{
    FormState* state = GetFormState(form);
    state->smallIcon = ReplaceIcon(form, ICON_SMALL, SmallIconPixels, state->smallIcon);
    state->bigIcon = ReplaceIcon(form, ICON_BIG, BigIconPixels, state->bigIcon);
}

static void PlaceForm(HWND form, const RECT* windowRect)
{
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (windowRect) {
        SetWindowPos(form, nullptr, windowRect->left, windowRect->top, windowRect->right - windowRect->left,
                     windowRect->bottom - windowRect->top, flags);
    } else {
        SIZE size = FormWindowSize(form);
        SetWindowPos(form, nullptr, 0, 0, size.cx, size.cy, flags | SWP_NOMOVE);
    }
}

void AddFormControl(HWND form, const FormControl& control)
{
    FormState* state = GetFormState(form);
    if (!state) return;
    state->controls.push_back(control);
    RefontControl(form, control);
}

void LayOutForm(HWND form, int dpi, const RECT* windowRect)
{
    FormState* state = GetFormState(form);
    if (!state || dpi <= 0) return;
    state->dpi = dpi;
    HFONT oldFont = state->font;
    state->font = CreateFormFont(state->fontDef, dpi);
    for (const FormControl& control : state->controls) RefontControl(form, control);
    for (FormLabel& label : state->labels) PlaceLabel(form, label);
    // Nothing holds the old font any more.
    if (oldFont) DeleteObject(oldFont);

    SetFormIcons(form);
    PlaceForm(form, windowRect);
    for (const FormControl& control : state->controls) PlaceControl(control, dpi);
    MoveLabelToolTips(form);
    RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

int Form_GetDpi(HWND form)
{
    FormState* state = GetFormState(form);
    return state ? state->dpi : DefaultDpi;
}
