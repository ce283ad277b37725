#include "text/win_text.h"
#include "forms/form_internal.h"
#include "forms/form_state.h"
#include "forms/label.h"

// Shared by measuring and drawing, so that an auto-sized rectangle fits what is drawn; DT_NOPREFIX
// keeps an ampersand as a plain character.
const UINT LabelTextFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX;

// The pointer goes into the table's storage: do not hold it while a label is added, which may move
// the entries.
static FormLabel* FindLabel(HWND form, LabelId label)
{
    FormState* state = GetFormState(form);
    if (!state || label < 0 || label >= (int)state->labels.size()) return nullptr;
    return &state->labels[label];
}

static SIZE MeasureLabelText(HWND form, const FormLabel& label)
{
    HDC dc = GetDC(form);
    HGDIOBJ oldFont = SelectObject(dc, label.font);
    RECT extent = {0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only sets the extent, using the font selected above.
    DrawTextW(dc, label.shown.c_str(), (int)label.shown.size(), &extent, LabelTextFormat | DT_CALCRECT);
    SelectObject(dc, oldFont);
    ReleaseDC(form, dc);
    return {extent.right - extent.left, extent.bottom - extent.top};
}

// The top left corner stays put: a label at left 10 whose text is 50 wide gets right 60.
void SizeLabelToText(HWND form, FormLabel& label)
{
    SIZE size = MeasureLabelText(form, label);
    label.rect.right = label.rect.left + size.cx;
    label.rect.bottom = label.rect.top + size.cy;
}

LabelId Label_Create(HWND form, const LabelDef& def)
{
    FormState* state = GetFormState(form);
    if (!state) return -1;

    FormLabel label;
    label.text = AnsiFromUtf8(def.text);
    label.shown = WideFromAnsi(label.text);
    label.twips = {def.left, def.top, def.width, def.height};
    label.autoSize = def.autoSize;
    label.fontDef = def.font ? *def.font : FontDef();
    label.foreColor = def.foreColor;
    label.opaque = def.opaque;
    label.hidden = false;
    label.ownsFont = def.font != nullptr;
    label.font = nullptr;
    HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(form, GWLP_HINSTANCE);
    label.cursor = def.cursorResourceId ? LoadCursorA(instance, MAKEINTRESOURCEA(def.cursorResourceId)) : nullptr;
    label.onClick = def.onClick;
    label.onMouseDown = def.onMouseDown;
    label.onMouseUp = def.onMouseUp;
    PlaceLabel(form, label);
    state->labels.push_back(label);
    LabelId id = (LabelId)state->labels.size() - 1;
    if (def.toolTip) AddLabelToolTip(form, id, def.toolTip);
    InvalidateRect(form, &label.rect, TRUE);
    return id;
}

void Label_SetForeColor(HWND form, LabelId id, COLORREF color)
{
    FormLabel* label = FindLabel(form, id);
    if (!label || label->foreColor == color) return;
    label->foreColor = color;
    // Repaint now: a handler may run long after the change (a drive refresh).
    InvalidateRect(form, &label->rect, TRUE);
    UpdateWindow(form);
}

void Label_SetHidden(HWND form, LabelId id, bool hidden)
{
    FormLabel* label = FindLabel(form, id);
    if (!label || label->hidden == hidden) return;
    label->hidden = hidden;
    MoveLabelToolTips(form);
    InvalidateRect(form, &label->rect, TRUE);
    UpdateWindow(form);
}

COLORREF Label_GetForeColor(HWND form, LabelId id)
{
    FormLabel* label = FindLabel(form, id);
    return label ? label->foreColor : CLR_INVALID;
}

RECT Label_GetRect(HWND form, LabelId id)
{
    FormLabel* label = FindLabel(form, id);
    RECT none = {0, 0, 0, 0};
    return label ? label->rect : none;
}

// The text belongs to the label; copy it if it must outlast a change to the table.
const char* Label_GetText(HWND form, LabelId id)
{
    FormLabel* label = FindLabel(form, id);
    return label ? label->text.c_str() : "";
}

LabelId Label_HitTest(HWND form, POINT point)
{
    FormState* state = GetFormState(form);
    if (!state) return -1;
    for (int i = (int)state->labels.size() - 1; i >= 0; --i)
        if (!state->labels[i].hidden && PtInRect(&state->labels[i].rect, point)) return i;
    return -1;
}

static void PaintLabel(HDC dc, FormLabel& label)
{
    HGDIOBJ oldFont = SelectObject(dc, label.font);
    SetTextColor(dc, label.foreColor);
    if (label.opaque) {
        // Fills the whole rectangle, as the text background covers only the text itself.
        FillRect(dc, &label.rect, GetSysColorBrush(COLOR_BTNFACE));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetBkMode(dc, OPAQUE);
    } else {
        SetBkMode(dc, TRANSPARENT);
    }
    RECT rect = label.rect;
    // Unclipped: Wine draws some faces a pixel or two wider than it measures them.
    DrawTextW(dc, label.shown.c_str(), (int)label.shown.size(), &rect, LabelTextFormat | DT_NOCLIP);
    SelectObject(dc, oldFont);
}

void PaintFormLabels(HWND form)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(form, &paint);
    FormState* state = GetFormState(form);
    if (state) {
        // In creation order, so that a later label lies on top of an earlier one.
        for (FormLabel& label : state->labels) {
            RECT overlap;
            if (!label.hidden && IntersectRect(&overlap, &label.rect, &paint.rcPaint)) PaintLabel(dc, label);
        }
    }
    EndPaint(form, &paint);
}
