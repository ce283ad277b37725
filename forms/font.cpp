#include "forms/font.h"

#include "text/win_text.h"

const int TenthsPerInch = 720;  // 72 points of ten tenths each

HFONT CreateFormFont(const FontDef& def, int dpi)
{
    // A negative height asks for the character height, as point sizes mean it.
    int height = -MulDiv(def.tenthsOfPoint, dpi, TenthsPerInch);
    // Wide: a face of another script's name (新細明體) reaches the system
    // whatever the process's code page.
    std::wstring face = WideFromUtf8(def.face ? def.face : "");
    return CreateFontW(height, 0, 0, 0, def.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       (BYTE)def.charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}
