// Tooltips of windowless labels: one tooltip window per form, one tool per
// label rectangle, fed with the form's mouse messages.
#include <windows.h>
#include <commctrl.h>

#include "text/win_text.h"
#include "forms/form_internal.h"
#include "forms/form_state.h"
#include "system/system_library.h"

typedef BOOL(WINAPI* InitCommonControlsExCall)(const INITCOMMONCONTROLSEX*);

// The tooltip class comes from comctl32, which is no KnownDLL: loaded from
// the system folder on the first tooltip and kept for the process, which
// its class needs.
static void RegisterToolTipClass()
{
    static bool done = false;
    if (done) return;
    done = true;
    HMODULE comctl32 = LoadSystemLibrary("comctl32.dll");
    InitCommonControlsExCall init =
        comctl32 ? (InitCommonControlsExCall)(void*)GetProcAddress(comctl32, "InitCommonControlsEx") : nullptr;
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
    if (init) init(&controls);
}

static HWND CreateFormToolTip(HWND form)
{
    RegisterToolTipClass();
    // Owned by the form, so it goes when the form goes.
    return CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           form, nullptr, (HINSTANCE)GetWindowLongPtrA(form, GWLP_HINSTANCE), nullptr);
}

void AddLabelToolTip(HWND form, int label, const char* textUtf8)
{
    FormState* state = GetFormState(form);
    if (!state) return;
    if (!state->toolTip) state->toolTip = CreateFormToolTip(form);

    std::string text = AnsiFromUtf8(textUtf8);
    TOOLINFOA tool = {};
    // The version 2 size: comctl32 5.8, used without a manifest, refuses larger ones.
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = form;
    tool.uId = (UINT_PTR)label + 1;
    tool.rect = state->labels[label].rect;
    tool.lpszText = &text[0];
    SendMessageA(state->toolTip, TTM_ADDTOOLA, 0, (LPARAM)&tool);
}

void MoveLabelToolTips(HWND form)
{
    FormState* state = GetFormState(form);
    if (!state || !state->toolTip) return;
    for (size_t i = 0; i < state->labels.size(); ++i) {
        TOOLINFOA tool = {};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.hwnd = form;
        tool.uId = (UINT_PTR)i + 1;
        // A hidden label's tool covers nothing.
        if (!state->labels[i].hidden) tool.rect = state->labels[i].rect;
        SendMessageA(state->toolTip, TTM_NEWTOOLRECTA, 0, (LPARAM)&tool);  // labels without a tool: ignored
    }
}

void RelayToToolTip(HWND form, UINT message, WPARAM wParam, LPARAM lParam)
{
    FormState* state = GetFormState(form);
    if (!state || !state->toolTip) return;
    MSG relayed = {};
    relayed.hwnd = form;
    relayed.message = message;
    relayed.wParam = wParam;
    relayed.lParam = lParam;
    SendMessageA(state->toolTip, TTM_RELAYEVENT, 0, (LPARAM)&relayed);
}
