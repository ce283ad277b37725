// Per-form state, held in the form's PROP_FORM_STATE property from
// creation to WM_NCDESTROY.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/events.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/twips.h"

struct FormLabel {
    std::string text;      // ANSI
    std::wstring shown;    // the same text decoded with the ANSI code page
    RECT rect;             // client coordinates, in pixels at the form's DPI
    TwipsBox twips;        // as designed
    bool autoSize;
    FontDef fontDef;       // when it has a font of its own
    COLORREF foreColor;
    bool opaque;
    bool hidden;
    HFONT font;            // the label's own, or the form's
    bool ownsFont;
    HCURSOR cursor;        // null: the form's arrow
    ClickEvent onClick;
    MouseEvent onMouseDown;
    MouseEvent onMouseUp;
};

// A child control as designed, to lay it out again at another DPI.
struct FormControl {
    HWND window;
    ControlKind kind;
    TwipsBox twips;
    bool ownsFont;
    FontDef fontDef;       // when it has a font of its own
};

struct FormState {
    int dpi;               // that of the current layout
    SIZE clientTwips;
    FontDef fontDef;
    HFONT font;            // at dpi
    int iconResourceId;
    HICON smallIcon, bigIcon;  // the window's, at dpi
    std::vector<FormControl> controls;
    LoadEvent onLoad;
    VolumeChangeEvent onDeviceChange;
    FormMessageEvent onMessage;
    bool loaded;
    HWND lastFocus;        // restored when the form is activated again
    HWND toolTip;          // created with the first label that has a tooltip
    std::vector<FormLabel> labels;
    int pressedLabel;      // label holding the mouse capture, or -1
    int pressedButton;     // MouseLeftButton, MouseRightButton or MouseMiddleButton
};

FormState* GetFormState(HWND form);
