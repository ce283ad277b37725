// Form1 in this process, with the program's manifest (and so its DPI
// awareness): laid out at the screen's DPI when it starts, and again when a
// WM_DPICHANGED tells it of another one, every place from the twips of the
// design, every font at its point size, nothing clipped, no GDI object left
// behind.
//
//   dpi_layout_test --screen-dpi=N [gtest options]
//
// N is the DPI that the Wine prefix was given: the test first makes sure
// that the screen has it, so that a prefix without it fails instead of
// testing 96 again.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/form1.h"
#include "app/texts.h"
#include "app/window_language.h"
#include "text/win_text.h"
#include "forms/form.h"
#include "forms/form_state.h"
#include "forms/label.h"
#include "skin/props.h"
#include "tests/skin_attach/test_support.h"

namespace {

int ScreenDpiGiven = 96;

// The window's design, in twips.
struct Place {
    const char* name;
    int left, top, width, height;
};
const int ClientWidthTwips = 6375, ClientHeightTwips = 3195;
const Place ControlPlaces[] = {
    {"Check1", 2880, 720, 1095, 180},
    {"Text1", 240, 960, 5895, 1935},
    {"Command1", 4080, 120, 2055, 735},
    {"Drive1", 240, 120, 3735, 300},
};
const Place LabelOrigins[] = {
    {"Label1", 0, 3000, 0, 0},    {"Label2", 4815, 3015, 0, 0}, {"Label3", 5520, 2985, 0, 0},
    {"Label4", 240, 480, 0, 0},   {"Label5", 240, 800, 0, 0},   {"Label6", 3960, 3000, 0, 0},
    {"Label7", 3240, 480, 0, 0},
};
// Point sizes in tenths: the form's 9 pt, Command1's 12 pt bold, Label4's 10.5 pt.
const int FormTenths = 90, Command1Tenths = 120, Label4Tenths = 105;

HWND ControlNamed(const char* name)
{
    if (!strcmp(name, "Check1")) return Check1;
    if (!strcmp(name, "Text1")) return Text1;
    if (!strcmp(name, "Command1")) return Command1;
    return Drive1;
}

LabelId LabelNamed(const char* name)
{
    LabelId ids[] = {Label1, Label2, Label3, Label4, Label5, Label6, Label7};
    return ids[name[5] - '1'];
}

double Pixels(int twips, int dpi)
{
    return twips * dpi / 1440.0;
}

// One pixel of rounding allowed.
bool Near(int pixels, double wanted)
{
    return pixels >= wanted - 1.0 && pixels <= wanted + 1.0;
}

RECT ClientRectOf(HWND control)
{
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, Form1, (POINT*)&rect, 2);
    return rect;
}

SIZE ClientSize()
{
    RECT client;
    GetClientRect(Form1, &client);
    return {client.right, client.bottom};
}

int FontHeight(HFONT font)
{
    LOGFONTA log = {};
    if (!GetObjectA(font, sizeof log, &log)) return 0;
    return log.lfHeight;
}

int PointHeight(int tenths, int dpi)
{
    return -MulDiv(tenths, dpi, 720);
}

// The text's extent in a font made here, apart from the toolkit, at the
// point size and DPI given.
SIZE TextExtent(const char* text, int tenths, bool bold, int dpi, UINT format)
{
    std::string face = AnsiFromUtf8("宋体");
    HFONT font = CreateFontA(PointHeight(tenths, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, 134, 0, 0, 0,
                             0, face.c_str());
    HDC dc = GetDC(Form1);
    HGDIOBJ old = SelectObject(dc, font);
    RECT extent = {0, 0, 0, 0};
    // Wide: DrawTextA would decode in the font's charset, not the process's code page.
    std::wstring wide = WideFromAnsi(text);
    DrawTextW(dc, wide.c_str(), (int)wide.size(), &extent, format | DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(Form1, dc);
    DeleteObject(font);
    return {extent.right, extent.bottom};
}

std::string TextOf(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Everything of the layout at one DPI that a user sees.
void ExpectLayoutAt(int dpi)
{
    SCOPED_TRACE("at " + std::to_string(dpi) + " dpi");
    EXPECT_EQ(Form_GetDpi(Form1), dpi);
    SIZE client = ClientSize();
    EXPECT_TRUE(Near(client.cx, Pixels(ClientWidthTwips, dpi))) << client.cx;
    EXPECT_TRUE(Near(client.cy, Pixels(ClientHeightTwips, dpi))) << client.cy;

    for (const Place& p : ControlPlaces) {
        RECT r = ClientRectOf(ControlNamed(p.name));
        EXPECT_TRUE(Near(r.left, Pixels(p.left, dpi))) << p.name << " left " << r.left;
        EXPECT_TRUE(Near(r.top, Pixels(p.top, dpi))) << p.name << " top " << r.top;
        EXPECT_TRUE(Near(r.right - r.left, Pixels(p.width, dpi))) << p.name << " width " << r.right - r.left;
        if (strcmp(p.name, "Drive1") == 0) {
            // Its closed height follows its font; it stays above Label4.
            EXPECT_GE(r.bottom - r.top, Pixels(p.height, dpi) - 1.0) << p.name;
            EXPECT_LE(r.bottom, Pixels(480, dpi) + 1.0) << p.name;
        } else {
            EXPECT_TRUE(Near(r.bottom - r.top, Pixels(p.height, dpi))) << p.name << " height " << r.bottom - r.top;
        }
    }

    // Fonts at their point sizes for this DPI.
    for (HWND control : {Check1, Text1, Drive1})
        EXPECT_EQ(FontHeight((HFONT)SendMessageA(control, WM_GETFONT, 0, 0)), PointHeight(FormTenths, dpi));
    EXPECT_EQ(FontHeight((HFONT)SendMessageA(Command1, WM_GETFONT, 0, 0)), PointHeight(Command1Tenths, dpi));

    // Labels: at their twips, sized to their texts, none running out of the
    // window's side (the bottom row's line height may pass the client's
    // bottom edge, as at 96 dpi, where the design's 12 pixels are less than
    // a line of the font).
    FormState* state = GetFormState(Form1);
    for (const Place& p : LabelOrigins) {
        LabelId id = LabelNamed(p.name);
        RECT r = Label_GetRect(Form1, id);
        int tenths = strcmp(p.name, "Label4") == 0 ? Label4Tenths : FormTenths;
        EXPECT_EQ(FontHeight(state->labels[id].font), PointHeight(tenths, dpi)) << p.name;
        SIZE text = TextExtent(Label_GetText(Form1, id), tenths, false, dpi, DT_NOPREFIX);
        EXPECT_TRUE(Near(r.left, Pixels(p.left, dpi))) << p.name << " left " << r.left;
        EXPECT_TRUE(Near(r.top, Pixels(p.top, dpi))) << p.name << " top " << r.top;
        EXPECT_EQ(r.right - r.left, text.cx) << p.name;
        EXPECT_EQ(r.bottom - r.top, text.cy) << p.name;
        // A line of the font is at least its point size in pixels high.
        EXPECT_GE(r.bottom - r.top, -PointHeight(tenths, dpi)) << p.name;
        EXPECT_LE(r.right, client.cx) << p.name << " runs out of the window";
    }

    // Captions not clipped: the check box's beside its box, the button's
    // inside the inset that its faces leave.
    RECT check = ClientRectOf(Check1);
    SIZE checkText = TextExtent(TextOf(Check1).c_str(), FormTenths, false, dpi, 0);
    EXPECT_LE(checkText.cx + GetSystemMetrics(SM_CXMENUCHECK) + 2, check.right - check.left);
    EXPECT_LE(-PointHeight(FormTenths, dpi), check.bottom - check.top);  // the characters' height
    RECT button = ClientRectOf(Command1);
    SIZE buttonText = TextExtent(TextOf(Command1).c_str(), Command1Tenths, true, dpi, 0);
    EXPECT_LE(buttonText.cx + 4, button.right - button.left);
    EXPECT_LE(buttonText.cy + 4, button.bottom - button.top);
}

int IconWidth(HICON icon)
{
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap = {};
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

// The title bar's and the task bar's icons at the size of this scale (which
// image of the resource Windows takes for it, the resources test checks).
void ExpectIconsAt(int dpi)
{
    EXPECT_EQ(IconWidth((HICON)SendMessageA(Form1, WM_GETICON, ICON_SMALL, 0)), MulDiv(16, dpi, 96));
    EXPECT_EQ(IconWidth((HICON)SendMessageA(Form1, WM_GETICON, ICON_BIG, 0)), MulDiv(32, dpi, 96));
}

// Label1's tooltip answers the mouse over the label where it now is.
void ExpectToolTipOnLabel1()
{
    TOOLINFOA tool = {};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = Form1;
    tool.uId = (UINT_PTR)Label1 + 1;
    ASSERT_TRUE(SendMessageA(GetFormState(Form1)->toolTip, TTM_GETTOOLINFOA, 0, (LPARAM)&tool));
    RECT label = Label_GetRect(Form1, Label1);
    EXPECT_TRUE(EqualRect(&tool.rect, &label));
}

// The skinned button's four faces and its round region have its size.
void ExpectFacesFitTheButton()
{
    RECT r;
    GetWindowRect(Command1, &r);
    int width = r.right - r.left, height = r.bottom - r.top;
    ASSERT_NE(GetSkinProp(Command1, PROP_PROCADDR), 0) << "the button is skinned";
    for (int face = 0; face < 4; ++face) {
        BITMAP bitmap = {};
        ASSERT_TRUE(GetObjectA(GetFaceBitmap(Command1, face), sizeof bitmap, &bitmap)) << face;
        EXPECT_EQ(bitmap.bmWidth, width) << face;
        EXPECT_EQ(bitmap.bmHeight, height) << face;
    }
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(Command1, region), ERROR);
    RECT box;
    GetRgnBox(region, &box);
    DeleteObject(region);
    EXPECT_LE(abs((box.right - box.left) - width), 1);
    EXPECT_LE(abs((box.bottom - box.top) - height), 1);
}

class Form1AtDpi : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(CreateForm1(GetModuleHandleA(nullptr)), nullptr);
        Form_Show(Form1);  // Form_Load hands it to the skin engine
        PumpMessages(100);
    }
    void TearDown() override
    {
        if (IsWindow(Form1)) DestroyWindow(Form1);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    // What Windows would suggest for the new DPI: the window where it is,
    // its frame as it is, its client area the design's at that DPI.
    static RECT SuggestedRect(int dpi, int dx = 0, int dy = 0)
    {
        RECT window, client;
        GetWindowRect(Form1, &window);
        GetClientRect(Form1, &client);
        int frameX = (window.right - window.left) - client.right;
        int frameY = (window.bottom - window.top) - client.bottom;
        RECT r = {window.left + dx, window.top + dy, 0, 0};
        r.right = r.left + frameX + MulDiv(ClientWidthTwips, dpi, 1440);
        r.bottom = r.top + frameY + MulDiv(ClientHeightTwips, dpi, 1440);
        return r;
    }
    static void ChangeDpi(int dpi, const RECT& suggested)
    {
        SendMessageA(Form1, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), (LPARAM)&suggested);
        PumpMessages(20);
    }
};

TEST(Screen, HasTheDpiOfThePrefix)
{
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(dpi, ScreenDpiGiven) << "the Wine prefix does not have the DPI that the test was given";
}

// The layout's figures, for the record.
void PrintLayout()
{
    SIZE client = ClientSize();
    printf("%d dpi: client %ld x %ld\n", Form_GetDpi(Form1), client.cx, client.cy);
    for (const Place& p : ControlPlaces) {
        RECT r = ClientRectOf(ControlNamed(p.name));
        printf("  %-8s %4ld %4ld %4ld x %ld\n", p.name, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    for (const Place& p : LabelOrigins) {
        RECT r = Label_GetRect(Form1, LabelNamed(p.name));
        printf("  %-8s %4ld %4ld %4ld x %ld\n", p.name, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
}

TEST_F(Form1AtDpi, StartLaysOutEverythingAtTheScreenDpi)
{
    PrintLayout();
    ExpectLayoutAt(ScreenDpiGiven);
    ExpectFacesFitTheButton();
    ExpectIconsAt(ScreenDpiGiven);
}

TEST_F(Form1AtDpi, DpiChangeLaysOutAsAStartAtThatDpiWould)
{
    int other = ScreenDpiGiven == 144 ? 96 : 144;
    RECT suggested = SuggestedRect(other, 40, 30);
    ChangeDpi(other, suggested);
    RECT window;
    GetWindowRect(Form1, &window);
    EXPECT_TRUE(EqualRect(&window, &suggested)) << "the window takes the suggested rectangle";
    ExpectLayoutAt(other);
    ExpectFacesFitTheButton();
    ExpectIconsAt(other);
    ExpectToolTipOnLabel1();

    ChangeDpi(ScreenDpiGiven, SuggestedRect(ScreenDpiGiven));
    ExpectLayoutAt(ScreenDpiGiven);
    ExpectFacesFitTheButton();
}

TEST_F(Form1AtDpi, DpiChangesFreeTheOldFontsAndLeaveNoObjectBehind)
{
    int other = ScreenDpiGiven == 144 ? 96 : 144;
    // Two changes there and back first: Wine keeps a device context and a
    // region or two that the first layouts at a new size make for its own
    // bookkeeping; after that the count must not move.
    for (int warmUp = 0; warmUp < 2; ++warmUp) {
        ChangeDpi(other, SuggestedRect(other));
        ChangeDpi(ScreenDpiGiven, SuggestedRect(ScreenDpiGiven));
    }
    PumpMessages(200);

    HFONT formFont = Form_GetFont(Form1);
    HFONT buttonFont = (HFONT)SendMessageA(Command1, WM_GETFONT, 0, 0);
    HFONT label4Font = GetFormState(Form1)->labels[Label4].font;
    int before = CountGdiObjects();
    ChangeDpi(other, SuggestedRect(other));
    for (HGDIOBJ old : {(HGDIOBJ)formFont, (HGDIOBJ)buttonFont, (HGDIOBJ)label4Font})
        EXPECT_EQ(GetObjectType(old), 0u) << "an old font is still there";
    ChangeDpi(ScreenDpiGiven, SuggestedRect(ScreenDpiGiven));
    for (int change = 2; change < 20; change += 2) {
        ChangeDpi(other, SuggestedRect(other));
        ChangeDpi(ScreenDpiGiven, SuggestedRect(ScreenDpiGiven));
    }
    int after = CountGdiObjects();
    printf("GDI objects across 20 DPI changes %d <-> %d: %d -> %d\n", ScreenDpiGiven, other, before, after);
    EXPECT_EQ(after, before);
    ExpectLayoutAt(ScreenDpiGiven);
}

// Form1 in the language that the locale of the run chooses (zh_CN, zh_TW,
// en_US): every text fits its control at this DPI, measured with the
// control's own font against the room it has.
class Form1InTheLocalesLanguage : public Form1AtDpi {
protected:
    void SetUp() override
    {
        SetWindowLanguage(ChooseWindowLanguage(GetUserDefaultUILanguage(), GetACP(), "", ""));
        Form1AtDpi::SetUp();
    }
    void TearDown() override
    {
        Form1AtDpi::TearDown();
        SetWindowLanguage(SIMPLIFIED_CHINESE);
    }
    static SIZE ExtentIn(HWND control, const std::wstring& text, UINT format)
    {
        HDC dc = GetDC(control);
        HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageW(control, WM_GETFONT, 0, 0));
        RECT extent = {0, 0, 0, 0};
        DrawTextW(dc, text.c_str(), (int)text.size(), &extent, format | DT_CALCRECT | DT_SINGLELINE);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        return {extent.right, extent.bottom};
    }
    static std::wstring TextOf(HWND window)
    {
        wchar_t text[512] = L"";
        GetWindowTextW(window, text, 512);
        return text;
    }
};

TEST_F(Form1InTheLocalesLanguage, EveryTextFitsItsControl)
{
    const WindowTexts& texts = WindowTextsOf(WindowLanguage());
    printf("%d dpi, code page %u, language %d, font %s\n", ScreenDpiGiven, GetACP(), WindowLanguage(), texts.fontFace);
    RECT client;
    // The check box's caption beside its box, the button's inside the inset of its faces.
    GetClientRect(Check1, &client);
    SIZE check = ExtentIn(Check1, TextOf(Check1), 0);
    printf("  Check1   %4ld of %ld\n", check.cx + GetSystemMetrics(SM_CXMENUCHECK) + 2, client.right);
    EXPECT_LE(check.cx + GetSystemMetrics(SM_CXMENUCHECK) + 2, client.right);
    GetClientRect(Command1, &client);
    SIZE button = ExtentIn(Command1, TextOf(Command1), 0);
    printf("  Command1 %4ld of %ld\n", button.cx + 4, client.right);
    EXPECT_LE(button.cx + 4, client.right);
    EXPECT_LE(button.cy + 4, client.bottom);
    // Each kind with each state, as an entry without a label shows them, in the closed list's text room.
    COMBOBOXINFO combo = {};
    combo.cbSize = sizeof combo;
    ASSERT_TRUE(GetComboBoxInfo(Drive1, &combo));
    LONG room = combo.rcItem.right - combo.rcItem.left, widest = 0;
    for (int kind = RemovableDrive; kind < DriveKindCount; ++kind)
        for (int state = 0; state < RS_STATE_COUNT; ++state) {
            std::string entry = std::string("x: ") + texts.kinds[kind];
            if (kind != NetworkDrive) entry += std::string(" ") + texts.states[state];
            SIZE size = ExtentIn(Drive1, WideFromUtf8(entry), DT_NOPREFIX);
            widest = size.cx > widest ? size.cx : widest;
            EXPECT_LE(size.cx, room) << entry;
        }
    printf("  Drive1   %4ld of %ld\n", widest, room);
    // Labels: sized to their texts, none running into what stands beside it.
    RECT form;
    GetClientRect(Form1, &form);
    const struct {
        LabelId* label;
        const char* name;
        LONG limit;
        const char* before;
    } rows[] = {
        {&Label4, "Label4", Label_GetRect(Form1, Label7).left, "Label7"},
        {&Label7, "Label7", ClientRectOf(Command1).left, "Command1"},
        {&Label5, "Label5", ClientRectOf(Check1).left, "Check1"},
        {&Label1, "Label1", Label_GetRect(Form1, Label6).left, "Label6"},
        {&Label6, "Label6", Label_GetRect(Form1, Label2).left, "Label2"},
        {&Label3, "Label3", form.right, "the window's side"},
    };
    for (const auto& row : rows) {
        RECT r = Label_GetRect(Form1, *row.label);
        printf("  %-8s %4ld of %ld\n", row.name, r.right, row.limit);
        EXPECT_LE(r.right, row.limit) << row.name << " runs into " << row.before;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (strncmp(argv[i], "--screen-dpi=", 13) == 0) ScreenDpiGiven = atoi(argv[i] + 13);
    return RUN_ALL_TESTS();
}
