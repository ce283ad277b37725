// Button faces in a process whose ANSI code page is UTF-8 (the program's own
// manifest): the caption, read with GetWindowTextA, must come out as the same
// characters that a wide-character draw of the caption gives.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "skin/atlas/atlas.h"
#include "skin/faces.h"
#include "skin/props.h"
#include "skin/state.h"
#include "tests/skin_core/win_fixture.h"

namespace {

const char CaptionUtf8[] = "一键免疫(&Z)";
const wchar_t CaptionWide[] = L"一键免疫(&Z)";
const int W = 137, H = 49;
const UINT CaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

std::vector<COLORREF> ReadDC(HDC dc)
{
    std::vector<COLORREF> p(W * H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) p[y * W + x] = GetPixel(dc, x, y);
    return p;
}

TEST(Utf8Process, CaptionDrawnAsItsCharacters)
{
    ASSERT_EQ(GetACP(), 65001u) << "this test runs with the program's UTF-8 manifest";
    HWND host = CreateHostWindow(100, 100, 300, 120);
    // Charset 134 and a face name given in UTF-8, as the window's own font.
    HFONT font = CreateFontA(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
    HWND button = CreateTestButton(host, "", 10, 10, W, H);
    SendMessageA(button, WM_SETFONT, (WPARAM)font, FALSE);
    SetFocus(host);
    SkinInitialized = TRUE;
    BuildButtonAtlas();
    CreateFaces(button);

    RenderButtonFaces(button);  // empty caption: the background alone
    std::vector<COLORREF> background = ReadDC(GetFaceDC(button, 0));

    // The reference: the wide caption drawn on that background.
    HDC screen = GetDC(NULL);
    HDC ref = CreateCompatibleDC(screen);
    HBITMAP refBmp = CreateCompatibleBitmap(screen, W, H);
    ReleaseDC(NULL, screen);
    HGDIOBJ oldBmp = SelectObject(ref, refBmp);
    BitBlt(ref, 0, 0, W, H, GetFaceDC(button, 0), 0, 0, SRCCOPY);
    HGDIOBJ oldFont = SelectObject(ref, font);
    SetBkMode(ref, TRANSPARENT);
    SetTextColor(ref, 0x00000000);
    RECT r = { 2, 2, W - 2, H - 2 };
    DrawTextW(ref, CaptionWide, -1, &r, CaptionFormat);
    std::vector<COLORREF> expected = ReadDC(ref);

    SetWindowTextA(button, CaptionUtf8);
    RenderButtonFaces(button);
    std::vector<COLORREF> face = ReadDC(GetFaceDC(button, 0));

    int ink = 0, mismatched = 0;
    for (int i = 0; i < W * H; i++) {
        if (expected[i] != background[i]) ink++;
        if (face[i] != expected[i]) mismatched++;
    }
    EXPECT_GT(ink, 100) << "the reference caption left no ink";
    EXPECT_EQ(mismatched, 0);

    SelectObject(ref, oldFont);
    SelectObject(ref, oldBmp);
    DeleteObject(refBmp);
    DeleteDC(ref);
    DestroyFaces(button);
    DestroyWindow(button);
    DestroyWindow(host);
    DeleteObject(font);
    SkinnedButtonCount = HookedWindowCount = 0;
    ApplyReleaseRule();
}

}  // namespace
