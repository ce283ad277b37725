// Per-form state, held in the form's PROP_FORM_STATE property from
// creation to WM_NCDESTROY.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "forms/events.h"
#include "forms/form.h"

struct FormLabel {
    std::string text;      // ANSI
    std::wstring shown;    // the same text decoded with the ANSI code page
    RECT rect;             // client coordinates
    COLORREF foreColor;
    bool opaque;
    HFONT font;            // the label's own, or the form's
    bool ownsFont;
    HCURSOR cursor;        // null: the form's arrow
    ClickEvent onClick;
    MouseEvent onMouseDown;
    MouseEvent onMouseUp;
};

struct FormState {
    HFONT font;
    LoadEvent onLoad;
    VolumeChangeEvent onDeviceChange;
    bool loaded;
    HWND lastFocus;        // restored when the form is activated again
    HWND toolTip;          // created with the first label that has a tooltip
    std::vector<FormLabel> labels;
    int pressedLabel;      // label holding the mouse capture, or -1
    int pressedButton;     // MouseLeftButton, MouseRightButton or MouseMiddleButton
};

FormState* GetFormState(HWND form);
