// The four pre-rendered faces of a skinned button: nine-slice copies from the
// atlas, the caption and, with the focus, the focus rectangle.
#include "skin/faces.h"
#include <vector>
#include "skin/bounds.h"
#include "skin/face_plan.h"
#include "skin/props.h"
#include "skin/state.h"

enum {
    FACE_COUNT = 4,
    CAPTION_INSET = 2,
    CAPTION_FORMAT = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
};

static const COLORREF CaptionColor[FACE_COUNT] = {
    0x00000000, 0x00000000, 0x00000000, 0x00808080,
};

static void CopyUnscaled(HDC face, const FaceCopy& c)
{
    BitBlt(face, c.dstX, c.dstY, c.dstW, c.dstH, AtlasDC, c.srcX, c.srcY, SRCCOPY);
}

// No stretch mode is set: the face DC's default applies.
static void CopyStretched(HDC face, const FaceCopy& c)
{
    StretchBlt(face, c.dstX, c.dstY, c.dstW, c.dstH,
               AtlasDC, c.srcX, c.srcY, c.srcW, c.srcH, SRCCOPY);
}

typedef void (*CopyProc)(HDC face, const FaceCopy& c);

static const CopyProc CopyProcs[] = {
    CopyUnscaled,   // COPY_BITBLT
    CopyStretched,  // COPY_STRETCHBLT
};

static void DrawFaceBackground(HDC face, int width, int height, int state)
{
    FaceCopy copies[FACE_COPY_COUNT];
    PlanFaceCopies(width, height, state, copies);
    for (const FaceCopy& c : copies)
        CopyProcs[c.call](face, c);
}

static void RenderFace(HWND button, int state, const WindowBounds& b, const std::string& caption)
{
    HDC face = GetFaceDC(button, state);
    // The font belongs to the button; a zero answer leaves the DC's own.
    HFONT font = (HFONT)SendMessageA(button, WM_GETFONT, 0, 0);
    SelectObject(face, font);
    SetBkMode(face, TRANSPARENT);

    DrawFaceBackground(face, b.width, b.height, state);

    SetTextColor(face, CaptionColor[state]);
    int w = b.width - 2 * CAPTION_INSET, h = b.height - 2 * CAPTION_INSET;
    DrawCaptionText(face, caption, CAPTION_INSET, CAPTION_INSET, w, h, CAPTION_FORMAT);
    if (GetFocus() == button)
        DrawFocusFrame(face, CAPTION_INSET, CAPTION_INSET, w, h);
}

void RenderButtonFaces(HWND button)
{
    WindowBounds b;
    GetWindowBounds(button, &b);
    std::string caption = GetWindowCaption(button);
    for (int state = 0; state < FACE_COUNT; state++)
        RenderFace(button, state, b, caption);
}

std::string GetWindowCaption(HWND window)
{
    int n = GetWindowTextLengthA(window);
    if (n <= 0) return std::string();
    // One more for the terminator that GetWindowTextA always writes.
    std::vector<char> buffer(n + 1, 0);
    GetWindowTextA(window, buffer.data(), n + 1);
    return std::string(buffer.data(), n);
}

// The caption is in the process's ANSI code page, but DrawTextA would read it
// in the code page of the font's charset (936 for a charset-134 font), which
// garbles it wherever the two differ (a UTF-8 process): widen it by the
// process code page and draw the same characters with DrawTextW.
int DrawCaptionText(HDC dc, const std::string& text, int x, int y, int width, int height, UINT format)
{
    RECT r = { x, y, x + width, y + height };
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, NULL, 0);
    std::wstring wide(n > 0 ? n : 1, L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], n);
    return DrawTextW(dc, wide.c_str(), -1, &r, format);
}

BOOL DrawFocusFrame(HDC dc, int x, int y, int width, int height)
{
    RECT r = { x, y, x + width, y + height };
    return DrawFocusRect(dc, &r);
}
