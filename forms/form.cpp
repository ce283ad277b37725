/*
 * Creates the form's window, handles its messages and runs the program's message loop. Form_Create
 * copies the definition into a FormState attached to the window as a property, where the message
 * handlers find it, and lays the window out while still hidden. Form_Prepare runs the load handler
 * and centres the form once; Form_Show calls it before showing the window. Closing the form frees
 * the state and posts the quit message that ends Form_RunMessageLoop.
 */
#include "forms/form.h"

#include "text/win_text.h"
#include "forms/form_internal.h"
#include "forms/form_state.h"
#include "forms/props.h"
#include "forms/screen_dpi.h"

const DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                        WS_MINIMIZEBOX | WS_CLIPCHILDREN;
const DWORD FormExStyle = WS_EX_WINDOWEDGE;

// Null for messages sent while CreateWindowExA is still running, as the state is attached
// afterwards, and null again once FreeFormState has run. Callers have to check.
FormState* GetFormState(HWND form)
{
    return (FormState*)GetPropA(form, PROP_FORM_STATE);
}

// The form keeps ownership: the font is deleted with the form's state, so callers must not delete
// it.
HFONT Form_GetFont(HWND form)
{
    FormState* state = GetFormState(form);
    return state ? state->font : nullptr;
}

static void FreeFormState(HWND form)
{
    // The property goes first, so a later lookup finds null and not freed memory.
    FormState* state = (FormState*)RemovePropA(form, PROP_FORM_STATE);
    if (!state) return;
    // Only a label's own font is deleted here; the form's font is deleted once, below.
    for (FormLabel& label : state->labels)
        if (label.ownsFont) DeleteObject(label.font);
    DeleteObject(state->font);
    if (state->smallIcon) DestroyIcon(state->smallIcon);
    if (state->bigIcon) DestroyIcon(state->bigIcon);
    delete state;
}

static LRESULT OnFormCommand(HWND form, WPARAM wParam, LPARAM lParam)
{
    HWND control = (HWND)lParam;
    // BN_CLICKED is 0, and menu commands carry 0 there too, so the control handle must be checked
    // as well. The parent test keeps out buttons that are not direct children of the form.
    if (control && HIWORD(wParam) == BN_CLICKED && GetParent(control) == form) {
        ClickEvent onClick = (ClickEvent)GetPropA(control, PROP_ON_CLICK);
        if (onClick) onClick();
    }
    return 0;
}

// The window moved to a monitor of another scale, or the scale changed:
// the DPI is in wParam (the same across and down), the rectangle that
// Windows suggests for it in lParam.
static void OnFormDpiChanged(HWND form, WPARAM wParam, LPARAM lParam)
{
    LayOutForm(form, LOWORD(wParam), (const RECT*)lParam);
}

// The application's handler sees each message first; WM_NCDESTROY is the
// toolkit's own, so that the form's state is always freed.
static bool OfferToApplication(HWND form, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // When the handler returns true, its result is the answer and FormProc does nothing more with
    // the message. Messages that arrive before the state is attached skip the handler.
    FormState* state = GetFormState(form);
    return state && state->onMessage && message != WM_NCDESTROY &&
           state->onMessage(form, message, wParam, lParam, result);
}

static LRESULT CALLBACK FormProc(HWND form, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (OfferToApplication(form, message, wParam, lParam, &result)) return result;
    switch (message) {
    case WM_PAINT:
        PaintFormLabels(form);
        return 0;
    case WM_COMMAND:
        return OnFormCommand(form, wParam, lParam);
    case WM_MOUSEMOVE:
        RelayToToolTip(form, message, wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        RelayToToolTip(form, message, wParam, lParam);
        OnLabelMouseDown(form, message, wParam, lParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        RelayToToolTip(form, message, wParam, lParam);
        OnLabelMouseUp(form, message, wParam, lParam);
        return 0;
    case WM_CAPTURECHANGED:
        OnLabelCaptureLost(form);
        return 0;
    case WM_SETCURSOR:
        // When this returns false, the default handling sets the cursor for borders, controls and
        // the client area.
        if (OnFormSetCursor(form, wParam, lParam)) return TRUE;
        break;
    case WM_ACTIVATE:
        OnFormActivate(form, LOWORD(wParam), HIWORD(wParam) != 0);
        return 0;
    case WM_SETFOCUS:
        OnFormSetFocus(form);
        return 0;
    case WM_DEVICECHANGE:
        OnFormDeviceChange(form, wParam, lParam);
        return TRUE;  // never refuses a device query
    case WM_DPICHANGED:
        OnFormDpiChanged(form, wParam, lParam);
        return 0;
    case WM_NCDESTROY:
        // Not WM_DESTROY: a skin in front of this procedure may swallow that.
        // The program has one form, so closing it ends the program.
        FreeFormState(form);
        // Makes GetMessageA return 0 in Form_RunMessageLoop, which then returns the exit code 0
        // given here.
        PostQuitMessage(0);
        break;
    }
    return DefWindowProcA(form, message, wParam, lParam);
}

static void RegisterFormClass(HINSTANCE instance, int iconResourceId)
{
    WNDCLASSEXA existing;
    // An existing class is kept, so the icon comes from the first registration.
    if (GetClassInfoExA(instance, FORM_CLASS_NAME, &existing)) return;

    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = FormProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(iconResourceId));
    // LR_SHARED leaves the icon to the system, so it is not destroyed with the form's state.
    wc.hIconSm = (HICON)LoadImageA(instance, MAKEINTRESOURCEA(iconResourceId), IMAGE_ICON,
                                   GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED);
    wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    // A system colour stands in for a brush as its index plus one.
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = FORM_CLASS_NAME;
    RegisterClassExA(&wc);
}

HWND Form_Create(HINSTANCE instance, const FormDef& def)
{
    RegisterFormClass(instance, def.iconResourceId);
    std::string caption = AnsiFromUtf8(def.caption);
    // Made small, then sized once its monitor, and so its DPI, is known.
    HWND form = CreateWindowExA(FormExStyle, FORM_CLASS_NAME, caption.c_str(), FormStyle,
                                CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!form) return nullptr;

    FormState* state = new FormState();
    state->dpi = 0;
    state->clientTwips = {def.clientWidthTwips, def.clientHeightTwips};
    state->fontDef = def.font;
    state->font = nullptr;
    state->iconResourceId = def.iconResourceId;
    state->smallIcon = state->bigIcon = nullptr;
    state->onLoad = def.onLoad;
    state->onDeviceChange = def.onDeviceChange;
    state->onMessage = def.onMessage;
    state->loaded = false;
    state->lastFocus = nullptr;
    state->toolTip = nullptr;
    state->pressedLabel = -1;
    state->pressedButton = 0;
    // Attached before LayOutForm, which is given only the window handle.
    SetPropA(form, PROP_FORM_STATE, (HANDLE)state);
    // Null because there is no suggested rectangle yet; a DPI change passes the one from Windows.
    LayOutForm(form, WindowDpi(form), nullptr);
    return form;
}

static void CentreOnScreen(HWND form)
{
    RECT rect;
    GetWindowRect(form, &rect);
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // On a primary screen 1920 wide, a form 800 wide is placed at x = 560.
    int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    SetWindowPos(form, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form_Prepare(HWND form)
{
    FormState* state = GetFormState(form);
    if (state && !state->loaded) {
        // Set before the handler runs, so that a load handler that shows the form does not load it
        // a second time.
        state->loaded = true;
        if (state->onLoad) state->onLoad(form);
        // Comes after the load handler, so that a size changed there is the one centred.
        CentreOnScreen(form);
    }
}

void Form_Show(HWND form)
{
    Form_Prepare(form);
    ShowWindow(form, SW_SHOWNORMAL);
    // Paints at once, without waiting for the message loop to start.
    UpdateWindow(form);
}

int Form_RunMessageLoop(HWND form)
{
    MSG message;
    // The null window takes in messages for all windows of the thread, the controls included. The
    // loop ends on WM_QUIT, which gives 0, and on an error, which gives -1.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // A key handled here goes no further, so the focused control gets neither the key nor a
        // character from it.
        if (Form_TranslateKey(form, message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return (int)message.wParam;
}
