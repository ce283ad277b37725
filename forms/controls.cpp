/*
 * Creates a form's controls from their definitions. The kind picks a table row with the class and
 * styles, and the layout's twips become pixels at the form's DPI. The new window is then recorded
 * with the form and given its properties, and last comes the set-up that its kind needs. The form
 * must already have its state.
 */
#include "forms/controls.h"

#include "forms/access_key.h"
#include "text/win_text.h"
#include "forms/form.h"
#include "forms/form_internal.h"
#include "forms/props.h"

struct ControlClass {
    ControlKind kind;
    const char* (*registerClass)();
    DWORD style;
    DWORD exStyle;
};

const DWORD ChildStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP;

static const ControlClass ControlClasses[] = {
    {CheckBoxKind, RegisterCheckBoxClass, ChildStyle | BS_AUTOCHECKBOX, 0},
    {TextBoxKind, RegisterTextBoxClass, ChildStyle | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE},
    {CommandButtonKind, RegisterCommandButtonClass, ChildStyle | BS_PUSHBUTTON, 0},
    {DriveListKind, RegisterDriveListClass, ChildStyle | WS_VSCROLL | CBS_DROPDOWNLIST, WS_EX_CLIENTEDGE},
};

static const ControlClass* ClassOfKind(ControlKind kind)
{
    for (const ControlClass& c : ControlClasses)
        if (c.kind == kind) return &c;
    return nullptr;
}

static void SetControlProps(HWND control, const ControlDef& def)
{
    // Stored one higher, because a property of 0 reads the same as a missing one: tab index 0 is
    // kept as 1.
    SetPropA(control, PROP_TAB_INDEX, (HANDLE)(INT_PTR)(def.tabIndex + 1));
    if (def.onClick) SetPropA(control, PROP_ON_CLICK, (HANDLE)def.onClick);
    char key = def.text ? AccessKeyOf(def.text) : 0;
    if (key) SetPropA(control, PROP_ACCESS_KEY, (HANDLE)(INT_PTR)key);
}

HWND Control_Create(HWND form, const ControlDef& def)
{
    const ControlClass* cls = ClassOfKind(def.kind);
    if (!cls || def.id == IDOK || def.id == IDCANCEL) return nullptr;

    FormState* state = GetFormState(form);
    if (!state) return nullptr;

    TwipsBox twips = {def.left, def.top, def.width, def.height};
    int height;
    // The rectangle sizes the window; height goes on to InitDriveList, which fits the closed list
    // to it.
    RECT r = ControlWindowRect(twips, def.kind, state->dpi, &height);

    std::string text = AnsiFromUtf8(def.text ? def.text : "");
    // For a child window the menu argument carries the control's identifier.
    HWND control = CreateWindowExA(cls->exStyle, cls->registerClass(), text.c_str(), cls->style,
                                   r.left, r.top, r.right - r.left, r.bottom - r.top, form, (HMENU)(INT_PTR)def.id,
                                   (HINSTANCE)GetWindowLongPtrA(form, GWLP_HINSTANCE), nullptr);
    if (!control) return nullptr;
    // The twips are kept so that the control can be laid out again at another DPI without adding
    // up rounding errors.
    FormControl designed = {control, def.kind, twips, def.font != nullptr, def.font ? *def.font : FontDef()};
    AddFormControl(form, designed);
    SetControlProps(control, def);
    if (def.kind == TextBoxKind) InitTextBox(control);
    if (def.kind == DriveListKind) InitDriveList(control, height);
    return control;
}
