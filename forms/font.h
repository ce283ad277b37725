// Fonts of a form and its controls, given as the form designer gives them.
#pragma once
#include <windows.h>

struct FontDef {
    const char* face;   // UTF-8; kept by pointer for a later DPI, so a string that outlives the form
    int tenthsOfPoint;  // 90 is 9 pt, 105 is 10.5 pt
    bool bold;
    int charset;        // 134 is GB2312, 136 Big5, 1 the default
};

// The font at its point size for the given DPI. The caller owns it and
// deletes it with DeleteObject.
HFONT CreateFormFont(const FontDef& def, int dpi);
