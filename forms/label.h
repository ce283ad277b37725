// Windowless labels: no window of their own, painted by their form on its
// client area, sized to their text if asked, with a text colour, an opaque
// or transparent background, a mouse cursor, a tooltip and mouse events.
#pragma once
#include <windows.h>

#include "forms/events.h"
#include "forms/font.h"

struct LabelDef {
    const char* text;          // UTF-8
    int left, top;             // twips from the client area's top-left corner
    int width, height;         // twips; replaced by the text's size when autoSize
    COLORREF foreColor;
    bool opaque;               // false: the form shows through
    const FontDef* font;       // null: the form's font
    bool autoSize;
    int cursorResourceId;      // 0: the form's arrow
    const char* toolTip;       // UTF-8, or null
    ClickEvent onClick;        // left button pressed and released on the label
    MouseEvent onMouseDown;    // any button pressed on the label
    MouseEvent onMouseUp;      // that button released, wherever the mouse is
};

typedef int LabelId;  // -1 is no label

LabelId Label_Create(HWND form, const LabelDef& def);
void Label_SetForeColor(HWND form, LabelId label, COLORREF color);  // repaints at once
COLORREF Label_GetForeColor(HWND form, LabelId label);
// A hidden label is neither painted nor hit: no cursor, tooltip or click.
void Label_SetHidden(HWND form, LabelId label, bool hidden);  // repaints at once
RECT Label_GetRect(HWND form, LabelId label);  // client coordinates
const char* Label_GetText(HWND form, LabelId label);  // ANSI

// The topmost label (the last created) shown under a client point, or -1.
LabelId Label_HitTest(HWND form, POINT clientPoint);
