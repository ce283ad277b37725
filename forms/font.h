// Fonts of a form and its controls, given as the form designer gives them.
#pragma once
#include <windows.h>

struct FontDef {
    const char* face;   // UTF-8
    int tenthsOfPoint;  // 90 is 9 pt, 105 is 10.5 pt
    bool bold;
    int charset;        // 134 is GB2312
};

// The caller owns the font and deletes it with DeleteObject.
HFONT CreateFormFont(const FontDef& def);
