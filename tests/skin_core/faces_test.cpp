// Faces of real buttons rendered from the atlas, read back pixel by pixel.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "skin/atlas/atlas.h"
#include "skin/atlas/atlas_data.h"
#include "skin/faces.h"
#include "skin/props.h"
#include "skin/state.h"
#include "tests/skin_core/win_fixture.h"

namespace {

// Captions in code page 936.
const char CaptionImmunize[] = "\xD2\xBB\xBC\xFC\xC3\xE2\xD2\xDF(&Z)";        // 一键免疫(&Z)
// The same text without the ampersand, so it measures and draws as wide as the real caption.
const char CaptionNoPrefix[] = "\xD2\xBB\xBC\xFC\xC3\xE2\xD2\xDF(Z)";         // 一键免疫(Z)
// Its width is the distance from the start of the caption to the Z.
const char CaptionBeforeZ[] = "\xD2\xBB\xBC\xFC\xC3\xE2\xD2\xDF(";            // 一键免疫(
// Twelve full-width characters, about 144 pixels in a 12-pixel font, far too wide for a 75-pixel
// button.
const char CaptionLong[] = "\xD2\xBB\xBC\xFC\xC3\xE2\xD2\xDF\xD2\xBB\xBC\xFC"
                           "\xC3\xE2\xD2\xDF\xD2\xBB\xBC\xFC\xC3\xE2\xD2\xDF";
const char CaptionTwoLines[] = "\xC9\xCF\r\n\xCF\xC2";                          // 上 CR LF 下
const char FontSimSun[] = "\xCB\xCE\xCC\xE5";                                  // 宋体

const UINT CaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

// Row by row from the top: pixel (x, y) of a face w wide is element y * w + x.
typedef std::vector<COLORREF> Pixels;

// Expected colours come from the table and not from AtlasDC, so a badly built atlas cannot agree
// with itself.
COLORREF Atlas(int x, int y) { return (COLORREF)ButtonAtlasPixels[y][x]; }

struct Size { int w, h; };

// The host window, the font and the atlas are made once and shared by all tests of the suite.
// Buttons belong to one test: MakeButton records each one and TearDown destroys it. A test
// renders, copies the pixels out with Read and compares the copies, so earlier copies stay valid
// when the button is rendered again.
class Faces : public ::testing::Test {
protected:
    static HWND host;
    static HFONT font;
    std::vector<HWND> buttons;

    static void SetUpTestSuite()
    {
        host = CreateHostWindow(100, 100, 500, 300);
        // A negative height asks for 12-pixel characters rather than a 12-pixel cell. The charset
        // makes GDI read the caption bytes as code page 936.
        font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, FontSimSun);
        SkinInitialized = TRUE;
        BuildButtonAtlas();
    }
    static void TearDownTestSuite()
    {
        // Both counts are forced to zero, so the atlas is released whatever the tests left in
        // them.
        SkinnedButtonCount = HookedWindowCount = 0;
        ApplyReleaseRule();
        DestroyWindow(host);
        // A button does not own the font it is sent, so the suite deletes it, after the last
        // button is gone.
        DeleteObject(font);
    }
    void TearDown() override
    {
        for (HWND b : buttons) {
            // Faces are looked up by window, so they go while the handle is still valid.
            DestroyFaces(b);
            DestroyWindow(b);
        }
    }

    // The font is sent before the faces are created. With withFont false the button is never given
    // one and answers WM_GETFONT with 0. A later change of caption or focus needs a
    // RenderButtonFaces call before the faces are read.
    HWND MakeButton(const char* text, int x, int y, Size s, bool withFont = true)
    {
        HWND b = CreateTestButton(host, text, x, y, s.w, s.h);
        if (withFont) SendMessageA(b, WM_SETFONT, (WPARAM)font, FALSE);
        CreateFaces(b);
        buttons.push_back(b);
        return b;
    }

    static Pixels Read(HWND button, int state, Size s)
    {
        Pixels p(s.w * s.h);
        HDC dc = GetFaceDC(button, state);
        for (int y = 0; y < s.h; y++)
            for (int x = 0; x < s.w; x++) p[y * s.w + x] = GetPixel(dc, x, y);
        return p;
    }

    // Faces of `button` with an empty caption: the nine-slice copies alone.
    static std::vector<Pixels> Background(HWND button, Size s)
    {
        // The caption is put back at the end but the faces are not drawn again, so they still show
        // the empty one. Callers must call RenderButtonFaces before they read a captioned face.
        std::string text = GetWindowCaption(button);
        SetWindowTextA(button, "");
        RenderButtonFaces(button);
        std::vector<Pixels> faces;
        for (int i = 0; i < 4; i++) faces.push_back(Read(button, i, s));
        SetWindowTextA(button, text.c_str());
        return faces;
    }
};
HWND Faces::host = NULL;
HFONT Faces::font = NULL;

// Ink: pixels that differ from the background.
struct Ink {
    // The start values lie beyond any face, so the first ink pixel replaces all four. With no ink
    // they stay as they are, which is why tests check count before using the edges.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

// Both pictures must have size s. A text pixel that happens to equal the background is not
// counted.
Ink FindInk(const Pixels& face, const Pixels& bg, Size s)
{
    Ink ink;
    for (int y = 0; y < s.h; y++)
        for (int x = 0; x < s.w; x++)
            if (face[y * s.w + x] != bg[y * s.w + x]) {
                ink.count++;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

TEST_F(Faces, NineSliceCopiesAtTwoSizes)
{
    const Size sizes[] = { { 75, 23 }, { 137, 49 } };
    int x = 0;
    for (const Size& s : sizes) {
        HWND b = MakeButton("", x, 0, s);
        x += s.w + 10;
        std::vector<Pixels> faces = Background(b, s);
        for (int i = 0; i < 4; i++) {
            const Pixels& f = faces[i];
            // Each state owns 21 atlas rows, so face 3 starts at row 63.
            int y0 = 21 * i;
            auto at = [&](int px, int py) { return f[py * s.w + px]; };
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " face " << i);
            // Corners unscaled; top and bottom edges stretched across.
            for (int y = 0; y < 5; y++) {
                for (int j = 0; j < 4; j++) {
                    ASSERT_EQ(at(j, y), Atlas(j, y0 + y));
                    // Atlas columns 0 to 3 are the left side, 5 to 8 the right side, and column 4
                    // is the one that stretches.
                    ASSERT_EQ(at(s.w - 4 + j, y), Atlas(5 + j, y0 + y));
                    // The bottom edge is rows 16 to 20 of the band.
                    ASSERT_EQ(at(j, s.h - 5 + y), Atlas(j, y0 + 16 + y));
                    ASSERT_EQ(at(s.w - 4 + j, s.h - 5 + y), Atlas(5 + j, y0 + 16 + y));
                }
                for (int px = 4; px < s.w - 4; px++) {
                    ASSERT_EQ(at(px, y), Atlas(4, y0 + y));
                    ASSERT_EQ(at(px, s.h - 5 + y), Atlas(4, y0 + 16 + y));
                }
            }
            // Middle rows: each is one atlas row stretched across; the
            // eleven rows appear in order, each at least once.
            int lastRow = -1;
            // A height of 23 spreads the eleven atlas rows over 13 face rows, a height of 49 over
            // 39.
            for (int y = 5; y < s.h - 5; y++) {
                int row = -1;
                // Column 4 tells which atlas row was used. Column 0 could not, because the frame
                // has one colour all the way down the middle zone.
                for (int r = 0; r < 11; r++)
                    if (at(4, y) == Atlas(4, y0 + 5 + r)) row = r;
                ASSERT_GE(row, 0) << "y " << y;
                // Starting from -1, the first row has to be 0 and each step is at most one; with
                // the check for 10 after the loop, no row can be missing.
                ASSERT_TRUE(row == lastRow || row == lastRow + 1) << "y " << y << " row " << row;
                lastRow = row;
                for (int j = 0; j < 4; j++) {
                    ASSERT_EQ(at(j, y), Atlas(j, y0 + 5 + row)) << "y " << y;
                    ASSERT_EQ(at(s.w - 4 + j, y), Atlas(5 + j, y0 + 5 + row)) << "y " << y;
                }
                for (int px = 4; px < s.w - 4; px++) ASSERT_EQ(at(px, y), Atlas(4, y0 + 5 + row));
            }
            EXPECT_EQ(lastRow, 10);
        }
    }
}

// The caption as the platform draws the same text without a prefix: only the
// underline under Z may differ.
TEST_F(Faces, CaptionCentredWithUnderlinedAccessKey)
{
    Size s = { 137, 49 };
    HWND b = MakeButton(CaptionImmunize, 0, 0, s);
    std::vector<Pixels> bg = Background(b, s);
    RenderButtonFaces(b);

    HDC face = GetFaceDC(b, 0);
    SIZE whole, beforeZ, z;
    // Measured in the face's own DC, which holds the button's font once the faces have been
    // rendered.
    GetTextExtentPoint32A(face, CaptionNoPrefix, (int)strlen(CaptionNoPrefix), &whole);
    GetTextExtentPoint32A(face, CaptionBeforeZ, (int)strlen(CaptionBeforeZ), &beforeZ);
    GetTextExtentPoint32A(face, "Z", 1, &z);
    TEXTMETRICA tm;
    GetTextMetricsA(face, &tm);
    // The text rectangle is inset by 2 on every side, 133 x 45 here. A caption 90 wide would start
    // at 2 + (133 - 90) / 2 = 23.
    int textLeft = 2 + (s.w - 4 - whole.cx) / 2;
    int cellTop = 2 + (s.h - 4 - tm.tmHeight) / 2;
    int zLeft = textLeft + beforeZ.cx, zRight = zLeft + z.cx;

    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(testing::Message() << "face " << i);
        Pixels f = Read(b, i, s);
        Ink ink = FindInk(f, bg[i], s);
        ASSERT_GT(ink.count, 0);
        // Centred both ways on one line.
        EXPECT_NEAR(ink.left, textLeft, 2);
        // ink.right is the last column with ink, the measured edge is one past it.
        EXPECT_NEAR(ink.right + 1, textLeft + whole.cx, 2);
        EXPECT_GE(ink.top, cellTop - 1);
        EXPECT_LE(ink.bottom, cellTop + tm.tmHeight);

        // Reference: same background, same font and colour, no prefix.
        HDC ref = CreateCompatibleDC(face);
        // Made compatible with the face and not with ref: a new memory DC holds a monochrome
        // bitmap, and a bitmap made from it would be monochrome too.
        HBITMAP refBmp = CreateCompatibleBitmap(face, s.w, s.h);
        SelectObject(ref, refBmp);
        for (int y = 0; y < s.h; y++)
            for (int x = 0; x < s.w; x++) SetPixel(ref, x, y, bg[i][y * s.w + x]);
        SelectObject(ref, font);
        SetBkMode(ref, TRANSPARENT);
        // Face 3 is the disabled one and has grey text.
        SetTextColor(ref, i == 3 ? 0x00808080 : 0x00000000);
        RECT r = { 2, 2, s.w - 2, s.h - 2 };
        DrawTextA(ref, CaptionNoPrefix, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        int differ = 0;
        for (int y = 0; y < s.h; y++)
            for (int x = 0; x < s.w; x++)
                if (GetPixel(ref, x, y) != f[y * s.w + x]) {
                    differ++;
                    EXPECT_TRUE(x >= zLeft - 1 && x <= zRight) << "x " << x << " y " << y;
                    // Differences may lie only in the columns of the Z and from just above the
                    // baseline down, where the underline is drawn.
                    EXPECT_GE(y, cellTop + tm.tmAscent - 1) << "x " << x << " y " << y;
                }
        // The underline must be nearly as wide as the Z, or a caption drawn without it would pass.
        EXPECT_GE(differ, z.cx - 2);   // the underline
        // The DC goes first because the bitmap is still selected into it.
        DeleteDC(ref);
        DeleteObject(refBmp);
    }
}

TEST_F(Faces, GreyTextOnDisabledFaceBlackOnOthers)
{
    Size s = { 137, 49 };
    HWND b = MakeButton(CaptionImmunize, 0, 0, s);
    std::vector<Pixels> bg = Background(b, s);
    RenderButtonFaces(b);
    for (int i = 0; i < 4; i++) {
        Pixels f = Read(b, i, s);
        int black = 0, grey = 0, darkerThanGrey = 0;
        for (size_t k = 0; k < f.size(); k++) {
            // Only pixels changed by the text are judged, so dark colours of the atlas itself do
            // not count.
            if (f[k] == bg[i][k]) continue;
            if (f[k] == 0x00000000) black++;
            if (f[k] == 0x00808080) grey++;
            // Smoothed edges mix the text colour with a lighter background and stay at 0x80 or
            // above. One channel below that means something darker than grey was drawn.
            if (GetRValue(f[k]) < 0x80 || GetGValue(f[k]) < 0x80 || GetBValue(f[k]) < 0x80) darkerThanGrey++;
        }
        if (i == 3) {
            EXPECT_GT(grey, 20) << "face " << i;
            EXPECT_EQ(darkerThanGrey, 0) << "face " << i;
        } else {
            EXPECT_GT(black, 20) << "face " << i;
            EXPECT_EQ(grey, 0) << "face " << i;
        }
    }
}

TEST_F(Faces, TooWideCaptionEndsInEllipsis)
{
    Size s = { 75, 23 };
    HWND b = MakeButton(CaptionLong, 0, 0, s);
    std::vector<Pixels> bg = Background(b, s);
    RenderButtonFaces(b);
    Pixels f = Read(b, 0, s);
    Ink ink = FindInk(f, bg[0], s);
    ASSERT_GT(ink.count, 0);
    // The shortened text fits and is centred; cut text would touch both sides.
    EXPECT_GE(ink.left, 3);
    EXPECT_LE(ink.right, s.w - 4);
    // The middle of the ink is compared with the middle of the face: ink from 5 to 69 gives 75 / 2
    // = 37.5, exactly half of 75.
    EXPECT_NEAR((ink.left + ink.right + 1) / 2.0, s.w / 2.0, 2.5);

    // Column runs of ink from the right: the last three are small dots.
    struct Run { int left, right, top, bottom; };
    std::vector<Run> runs;
    bool in = false;
    // A column with ink extends the current run or opens a new one, and an empty column closes it.
    // Each run keeps the box around its ink, so a dot comes out as a small run of its own.
    for (int x = 0; x < s.w; x++) {
        int top = 1 << 30, bottom = -1;
        for (int y = 0; y < s.h; y++)
            if (f[y * s.w + x] != bg[0][y * s.w + x]) { top = std::min(top, y); bottom = std::max(bottom, y); }
        if (bottom >= 0) {
            if (!in) runs.push_back({ x, x, top, bottom });
            Run& r = runs.back();
            r.right = x; r.top = std::min(r.top, top); r.bottom = std::max(r.bottom, bottom);
        }
        in = bottom >= 0;
    }
    // Three dots and at least one piece of the text before them.
    ASSERT_GE(runs.size(), 4u);
    for (size_t k = runs.size() - 3; k < runs.size(); k++) {
        // A difference of 2 allows dots up to three pixels high and wide.
        EXPECT_LE(runs[k].bottom - runs[k].top, 2) << "run " << k;
        EXPECT_LE(runs[k].right - runs[k].left, 2) << "run " << k;
        // All three must stand on the same line, which tells dots from stray pieces of a
        // character.
        EXPECT_EQ(runs[k].bottom, runs.back().bottom) << "run " << k;
    }
}

TEST_F(Faces, LineBreaksStayOnOneLine)
{
    Size s = { 137, 49 };
    HWND b = MakeButton(CaptionTwoLines, 0, 0, s);
    std::vector<Pixels> bg = Background(b, s);
    RenderButtonFaces(b);
    TEXTMETRICA tm;
    GetTextMetricsA(GetFaceDC(b, 0), &tm);
    Ink ink = FindInk(Read(b, 0, s), bg[0], s);
    ASSERT_GT(ink.count, 0);
    // Text broken into two lines would be taller than one character cell.
    EXPECT_LT(ink.bottom - ink.top, tm.tmHeight);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, s.h / 2.0, 3);
}

// Only the focused button gets the dotted rectangle, then on all four faces.
TEST_F(Faces, FocusRectangleOnlyWithTheFocus)
{
    Size s = { 75, 23 };
    HWND a = MakeButton("OK", 0, 0, s);
    HWND other = MakeButton("OK", 100, 0, s);
    // With the focus on the host neither button has it, so both plain sets are free of the
    // rectangle.
    SetFocus(host);
    ASSERT_TRUE(GetFocus() == host);
    RenderButtonFaces(a);
    RenderButtonFaces(other);
    std::vector<Pixels> plainA, plainOther;
    for (int i = 0; i < 4; i++) { plainA.push_back(Read(a, i, s)); plainOther.push_back(Read(other, i, s)); }

    SetFocus(a);
    ASSERT_TRUE(GetFocus() == a);
    RenderButtonFaces(a);
    RenderButtonFaces(other);
    // The rectangle is inset by 2, here 71 x 19. Its four corners are counted twice, so the
    // outline has 142 + 38 - 4 = 176 pixels.
    int perimeter = 2 * (s.w - 4) + 2 * (s.h - 4) - 4;
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(testing::Message() << "face " << i);
        Pixels fa = Read(a, i, s);
        // The button without the focus must not change by a single pixel.
        EXPECT_TRUE(Read(other, i, s) == plainOther[i]);
        int onFrame = 0, elsewhere = 0;
        for (int y = 0; y < s.h; y++)
            for (int x = 0; x < s.w; x++) {
                if (fa[y * s.w + x] == plainA[i][y * s.w + x]) continue;
                // On a 75 x 23 face the outline is columns 2 and 72 from y 2 to 20, and rows 2 and
                // 20 from x 2 to 72.
                bool frame = (x == 2 || x == s.w - 3) ? (y >= 2 && y <= s.h - 3)
                           : (y == 2 || y == s.h - 3) ? (x >= 2 && x <= s.w - 3) : false;
                (frame ? onFrame : elsewhere)++;
            }
        // A dotted line sets about half of its pixels, so a third of the outline, 58 here, leaves
        // some room.
        EXPECT_GE(onFrame, perimeter / 3);
        EXPECT_EQ(elsewhere, 0);
    }
    // Takes the focus off the button before TearDown destroys it, and leaves the next test with
    // the host focused.
    SetFocus(host);
}

TEST_F(Faces, ZeroFontAnswerKeepsTheDCsFont)
{
    Size s = { 75, 23 };
    HWND b = MakeButton("OK", 0, 0, s, false);
    ASSERT_EQ(SendMessageA(b, WM_GETFONT, 0, 0), 0);
    // The font the DC holds before any explicit render here; rendering must leave this same handle
    // selected.
    HGDIOBJ before = GetCurrentObject(GetFaceDC(b, 0), OBJ_FONT);
    std::vector<Pixels> bg = Background(b, s);
    RenderButtonFaces(b);
    for (int i = 0; i < 4; i++) {
        EXPECT_TRUE(GetCurrentObject(GetFaceDC(b, i), OBJ_FONT) == before) << "face " << i;
        EXPECT_GT(FindInk(Read(b, i, s), bg[i], s).count, 0) << "face " << i;
    }
    // The opposite case: a button that answers with a font has that font selected in all four face
    // DCs.
    HWND withFont = MakeButton("OK", 100, 0, s);
    RenderButtonFaces(withFont);
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(GetCurrentObject(GetFaceDC(withFont, i), OBJ_FONT) == (HGDIOBJ)font) << "face " << i;
}

// Below 8 x 10 the sizes go to StretchBlt as they are; nothing crashes and
// the corners land where the plan puts them.
TEST_F(Faces, TinyButtonsRenderWithoutClamping)
{
    const Size sizes[] = { { 6, 8 }, { 3, 4 }, { 1, 1 }, { 7, 9 } };
    int x = 0;
    for (const Size& s : sizes) {
        HWND b = MakeButton("OK", x, 0, s);
        x += 20;
        RenderButtonFaces(b);
        for (int i = 0; i < 4; i++) EXPECT_EQ(GetObjectType(GetFaceDC(b, i)), (DWORD)OBJ_MEMDC);
        // At 3 x 4 and 1 x 1 the corners cover each other almost entirely, so only the DCs are
        // checked.
        if (s.w < 6 || s.h < 8) continue;
        std::vector<Pixels> faces = Background(b, s);
        for (int i = 0; i < 4; i++) {
            SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " face " << i);
            const Pixels& f = faces[i];
            // last is the index of the first pixel in the bottom row: 7 * 6 = 42 for a 6 x 8 face.
            int y0 = 21 * i, last = (s.h - 1) * s.w;
            EXPECT_EQ(f[0], Atlas(0, y0));
            // Only columns 0 and 1 of the left corner are sure to survive: on a face 6 wide the
            // right corner starts at x 2 and is drawn over the rest.
            EXPECT_EQ(f[1], Atlas(1, y0));
            EXPECT_EQ(f[s.w - 1], Atlas(8, y0));
            EXPECT_EQ(f[last], Atlas(0, y0 + 20));
            EXPECT_EQ(f[last + s.w - 1], Atlas(8, y0 + 20));
            if (s.w == 6) {
                // The bottom edge, 6 - 8 = -2 wide, is drawn mirrored over
                // x 2 and 3 after the bottom-right corner; clamped to 0 it
                // would leave the corner's column 6 at x 3.
                EXPECT_EQ(f[last + 3], Atlas(4, y0 + 20));
                EXPECT_NE(f[last + 3], Atlas(6, y0 + 20));
            }
        }
    }
}

// The whole text, its last character included, n characters long.
TEST_F(Faces, CaptionReadWhole)
{
    const char* texts[] = { "", "O", "OK", CaptionImmunize, CaptionLong };
    int x = 0;
    for (const char* t : texts) {
        HWND b = MakeButton(t, x, 60, { 20, 20 });
        x += 25;
        std::string got = GetWindowCaption(b);
        EXPECT_EQ(got, t);
        // The size is in bytes, two for each Chinese character, so CaptionLong must give 24.
        EXPECT_EQ(got.size(), strlen(t));
    }
    // No window gives an empty string.
    EXPECT_EQ(GetWindowCaption(NULL), "");
}

// A picture of the faces for the eye: rows of buttons, the four faces side by side.
TEST_F(Faces, SavePicture)
{
    struct Shot { const char* text; Size s; bool focus; };
    const Shot shots[] = {
        { CaptionImmunize, { 75, 23 }, true },
        { CaptionImmunize, { 137, 49 }, false },
        { CaptionLong, { 75, 23 }, false },
    };
    // The sheet has room for four faces of the widest size and the three shot heights, with a gap
    // around each: 578 x 119.
    const int gap = 6, width = 4 * (137 + gap) + gap, height = 23 + 49 + 23 + 4 * gap;
    HDC screen = GetDC(NULL);
    HDC sheet = CreateCompatibleDC(screen);
    HBITMAP sheetBmp = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(NULL, screen);
    SelectObject(sheet, sheetBmp);
    FillSolid(sheet, width, height, 0x00FFFFFF);
    int y = gap, bx = 0;
    for (const Shot& shot : shots) {
        HWND b = MakeButton(shot.text, bx, 100, shot.s);
        bx += 150;
        // The focus has to be set before rendering, because the dotted rectangle is drawn into the
        // faces at that time.
        SetFocus(shot.focus ? b : host);
        RenderButtonFaces(b);
        for (int i = 0; i < 4; i++)
            BitBlt(sheet, gap + i * (137 + gap), y, shot.s.w, shot.s.h, GetFaceDC(b, i), 0, 0, SRCCOPY);
        // The rows start at y 6, 35 and 90, and the last one ends at 113, one gap above the edge.
        y += shot.s.h + gap;
    }
    SetFocus(host);
    EXPECT_TRUE(SaveBmp(sheet, width, height, "skin_core_faces.bmp"));
    DeleteDC(sheet);
    DeleteObject(sheetBmp);
}

}  // namespace
