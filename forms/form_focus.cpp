// The form keeps the focus on one of its controls: the one that had it when
// the form was last deactivated, or the first in tab order.
#include <vector>

#include "forms/form.h"
#include "forms/form_internal.h"
#include "forms/form_state.h"
#include "forms/props.h"
#include "forms/tab_order.h"

// The two vectors run in parallel: controls[i] has the tab index tabIndices[i], so a position
// returned by the tab order functions picks the window directly.
struct FocusCandidates {
    HWND form;
    std::vector<HWND> controls;
    std::vector<int> tabIndices;
};

static bool CanTakeFocus(HWND control)
{
    LONG style = GetWindowLongA(control, GWL_STYLE);
    return (style & WS_TABSTOP) && IsWindowVisible(control) && IsWindowEnabled(control) &&
           GetPropA(control, PROP_TAB_INDEX) != nullptr;
}

static BOOL CALLBACK CollectFocusCandidate(HWND control, LPARAM param)
{
    FocusCandidates* candidates = (FocusCandidates*)param;
    // EnumChildWindows also visits windows nested inside controls; the parent check keeps those
    // out of the tab order.
    if (GetParent(control) == candidates->form && CanTakeFocus(control)) {
        candidates->controls.push_back(control);
        // The property holds the tab index plus one: index 0 is stored as 1, so a null property
        // can mean that the control has none.
        candidates->tabIndices.push_back((int)(INT_PTR)GetPropA(control, PROP_TAB_INDEX) - 1);
    }
    return TRUE;
}

static FocusCandidates CollectFocusCandidates(HWND form)
{
    FocusCandidates candidates;
    candidates.form = form;
    EnumChildWindows(form, CollectFocusCandidate, (LPARAM)&candidates);
    return candidates;
}

HWND Form_FirstFocus(HWND form)
{
    FocusCandidates candidates = CollectFocusCandidates(form);
    int first = FirstInTabOrder(candidates.tabIndices);
    return first < 0 ? nullptr : candidates.controls[first];
}

// The form's direct child that holds or contains the window.
static HWND ControlOf(HWND form, HWND window)
{
    while (window && GetParent(window) != form) window = GetParent(window);
    // Null when the climb runs out of parents, as it does for a null window or one outside the
    // form.
    return window;
}

void MoveFocusInTabOrder(HWND form, bool backwards)
{
    FocusCandidates candidates = CollectFocusCandidates(form);
    HWND current = ControlOf(form, GetFocus());
    // Stays -1 when the focus is on none of the candidates.
    int position = -1;
    for (size_t i = 0; i < candidates.controls.size(); ++i)
        if (candidates.controls[i] == current) position = (int)i;
    int next = NextInTabOrder(candidates.tabIndices, position, backwards);
    if (next >= 0) SetFocus(candidates.controls[next]);
}

static void RestoreFocus(HWND form)
{
    FormState* state = GetFormState(form);
    HWND target = state ? state->lastFocus : nullptr;
    // The remembered window may lie inside a control, so the tab stop is checked on the form's
    // direct child, while the focus goes back to the inner window itself. One since destroyed,
    // hidden or disabled gives way to the first in tab order.
    if (!target || !IsWindow(target) || !IsChild(form, target) || !CanTakeFocus(ControlOf(form, target)))
        target = Form_FirstFocus(form);
    if (target) SetFocus(target);
}

void OnFormActivate(HWND form, WORD activation, bool minimized)
{
    if (activation == WA_INACTIVE) {
        FormState* state = GetFormState(form);
        HWND focus = GetFocus();
        // A focus outside the form's children leaves the earlier remembered window in place.
        if (state && focus && IsChild(form, focus)) state->lastFocus = focus;
        return;
    }
    if (!minimized) RestoreFocus(form);
}

void OnFormSetFocus(HWND form)
{
    RestoreFocus(form);
}
