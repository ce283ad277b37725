// Form1 in the test build without the UTF-8 manifest, on a Chinese system
// (code page 936): the controls hold their texts as GBK bytes, with the
// fonts, places and sizes of the form's design. Runs with a fresh folder
// mapped to t: as its current drive.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

#include "app/form1.h"
#include "app/resource_ids.h"
#include "app/texts.h"
#include "forms/controls.h"
#include "forms/form_state.h"
#include "forms/label.h"
#include "tests/app/gbk_texts.h"
#include "tests/support/win_support.h"

const int Gb2312Charset = 134;
// A COLORREF holds blue, green and red from the high byte down, so this is red 0x80, green 0x40
// and no blue: a brown.
const COLORREF Label7Rest = 0x00004080;

// Each test builds and destroys its own Form1, so the log and the label colours start afresh. What
// a test writes to the current drive outlives the form.
class Form1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here makes the framework skip the test's body, though TearDown still
        // runs.
        ASSERT_NE(CreateForm1(GetModuleHandleA(nullptr)), nullptr);
        Form_Show(Form1);
        PumpMessages(Form1);
    }
    void TearDown() override
    {
        DestroyWindow(Form1);
        TakeQuitMessage();
    }
    static RECT ClientRectOf(HWND control)
    {
        RECT rect;
        GetWindowRect(control, &rect);
        // GetWindowRect answers in screen coordinates and the design's places are relative to the
        // form. The count of 2 has the RECT converted as two points, its top left and bottom right
        // corners.
        MapWindowPoints(nullptr, Form1, (POINT*)&rect, 2);
        return rect;
    }
    static void ClickLabel(LabelId label, UINT down, UINT up)
    {
        // The label's rectangle is in the form's client coordinates and the form itself gets the
        // mouse messages, so no child window is looked up.
        POINT point = CentreOf(Label_GetRect(Form1, label));
        SendMouse(Form1, down, point);
        SendMouse(Form1, up, point);
    }
};

TEST(CodePage, TheTestBuildRunsUnderCodePage936)
{
    // Without this the GBK expectations below would test nothing.
    ASSERT_EQ(GetACP(), 936u);
}

TEST_F(Form1Test, WindowTextsAreGbkBytes)
{
    struct { HWND* window; const char* bytes; } cases[] = {
        {&Form1, GBK_FORM1_CAPTION}, {&Check1, GBK_CHECK1}, {&Text1, GBK_TEXT1_START}, {&Command1, GBK_COMMAND1},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowTextA(*c.window), c.bytes);
}

TEST_F(Form1Test, LabelTextsAreGbkBytes)
{
    struct { LabelId* label; const char* bytes; } cases[] = {
        {&Label1, GBK_LABEL1}, {&Label2, DISTRIBUTOR_HOST}, {&Label3, GBK_LABEL3}, {&Label4, GBK_LABEL4},
        {&Label5, GBK_LABEL5}, {&Label6, GBK_LABEL6}, {&Label7, GBK_LABEL7},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(Label_GetText(Form1, *c.label)), c.bytes);
}

TEST_F(Form1Test, ControlsUseSimSunAtTheirSizes)
{
    // A negative height is that of the characters without the internal leading: at 96 dots an
    // inch, -12 is 9 points (12 * 72 / 96) and -16 is 12 points.
    struct { HWND* control; LONG height; LONG weight; } cases[] = {
        {&Check1, -12, FW_NORMAL}, {&Text1, -12, FW_NORMAL}, {&Drive1, -12, FW_NORMAL}, {&Command1, -16, FW_BOLD},
    };
    for (const auto& c : cases) {
        HFONT font = (HFONT)SendMessageA(*c.control, WM_GETFONT, 0, 0);
        LOGFONTA logFont = {};
        // GetObjectA returns the bytes it stored, so a control without a font of its own gives 0
        // and ends the test before an empty LOGFONTA is compared.
        ASSERT_EQ(GetObjectA(font, sizeof logFont, &logFont), (int)sizeof logFont);
        EXPECT_STREQ(logFont.lfFaceName, GBK_SIMSUN);
        EXPECT_EQ(logFont.lfCharSet, Gb2312Charset);
        EXPECT_EQ(logFont.lfHeight, c.height);
        EXPECT_EQ(logFont.lfWeight, c.weight);
    }
}

TEST_F(Form1Test, ControlsSitWhereTheDesignPutsThem)
{
    // Right and bottom lie just past the control: Command1 is 409 - 272 = 137 wide and 57 - 8 = 49
    // high.
    struct { HWND* control; RECT rect; } cases[] = {
        {&Check1, {192, 48, 265, 60}}, {&Text1, {16, 64, 409, 193}}, {&Command1, {272, 8, 409, 57}},
    };
    for (const auto& c : cases) {
        RECT rect = ClientRectOf(*c.control);
        EXPECT_EQ(rect.left, c.rect.left);
        EXPECT_EQ(rect.top, c.rect.top);
        EXPECT_EQ(rect.right, c.rect.right);
        EXPECT_EQ(rect.bottom, c.rect.bottom);
    }
    // Drive1 is held to three edges; its height is left open.
    RECT drive = ClientRectOf(Drive1);
    EXPECT_EQ(drive.left, 16);
    EXPECT_EQ(drive.top, 8);
    EXPECT_EQ(drive.right, 265);
    RECT client;
    GetClientRect(Form1, &client);
    // A client rectangle starts at 0,0, so right and bottom are its size. Width 425 leaves 16
    // pixels beside Text1's right edge at 409, as on its left.
    EXPECT_EQ(client.right, 425);
    EXPECT_EQ(client.bottom, 213);
}

// The size of a text in a font made here from the design's face and size,
// not by the toolkit.
static SIZE TextSize(const char* gbkText, int height)
{
    HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, Gb2312Charset, 0, 0, 0, 0, GBK_SIMSUN);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    wchar_t wide[64];
    // With -1 for the length the count includes the closing zero, which must not be measured: two
    // double-byte characters return 3 and leave 2.
    int length = MultiByteToWideChar(936, 0, gbkText, -1, wide, 64) - 1;
    SIZE size;
    GetTextExtentPoint32W(dc, wide, length, &size);
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    // The height expected of a label is the font's full line height, whatever its text.
    size.cy = metrics.tmHeight;
    // The font has to leave the DC before DeleteObject, which cannot delete a selected one.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return size;
}

TEST_F(Form1Test, LabelsStartAtTheirPlaceAndSizeToTheirText)
{
    struct { LabelId* label; POINT origin; const char* text; int fontHeight; } cases[] = {
        {&Label1, {0, 200}, GBK_LABEL1, -12},   {&Label2, {321, 201}, DISTRIBUTOR_HOST, -12},
        {&Label3, {368, 199}, GBK_LABEL3, -12}, {&Label4, {16, 32}, GBK_LABEL4, -14},
        {&Label5, {16, 53}, GBK_LABEL5, -12},   {&Label6, {264, 200}, GBK_LABEL6, -12},
        {&Label7, {216, 32}, GBK_LABEL7, -12},
    };
    for (const auto& c : cases) {
        RECT rect = Label_GetRect(Form1, *c.label);
        SIZE size = TextSize(c.text, c.fontHeight);
        EXPECT_EQ(rect.left, c.origin.x) << c.text;
        EXPECT_EQ(rect.top, c.origin.y) << c.text;
        EXPECT_EQ(rect.right - rect.left, size.cx) << c.text;
        EXPECT_EQ(rect.bottom - rect.top, size.cy) << c.text;
    }
}

TEST_F(Form1Test, Command1ImmunizesTheCurrentDriveAndLogsInGbk)
{
    // Needs t: not yet immunized. The click below changes that on the disk, so a second run over
    // the same folder stops here.
    ASSERT_EQ(WindowTextA(Drive1), GBK_T_NOT_IMMUNIZED);
    SendMessageA(Command1, BM_CLICK, 0, 0);
    PumpMessages(Form1);
    EXPECT_EQ(WindowTextA(Text1), GBK_TEXT1_START GBK_SUCCESS_ON_T);
    EXPECT_EQ(WindowTextA(Drive1), GBK_T_IMMUNIZED);
    // Asks the file system itself, beyond what the log claims. The wide name keeps this check
    // independent of the code page.
    EXPECT_NE(GetFileAttributesW(L"t:\\Autorun.inf\\Con\\\x78C1\x76D8\x514D\x75AB\x6210\x529F\xFF01.html"),
              INVALID_FILE_ATTRIBUTES);
}

TEST_F(Form1Test, Label7ClickAppendsTheRefreshLineInGbk)
{
    ClickLabel(Label7, WM_LBUTTONDOWN, WM_LBUTTONUP);
    EXPECT_EQ(WindowTextA(Text1), GBK_TEXT1_START GBK_REFRESHED);
    // The second click shows that the line is appended and the earlier one kept.
    ClickLabel(Label7, WM_LBUTTONDOWN, WM_LBUTTONUP);
    EXPECT_EQ(WindowTextA(Text1), GBK_TEXT1_START GBK_REFRESHED GBK_REFRESHED);
}

TEST_F(Form1Test, EveryMouseButtonDarkensLabel7ButOnlyTheLeftClicks)
{
    struct { UINT down, up; bool clicks; } cases[] = {
        {WM_LBUTTONDOWN, WM_LBUTTONUP, true},
        {WM_RBUTTONDOWN, WM_RBUTTONUP, false},
        {WM_MBUTTONDOWN, WM_MBUTTONUP, false},
    };
    // The expected log grows only in the left button's round, so the other two rounds must leave
    // it as it stood.
    std::string log = WindowTextA(Text1);
    for (const auto& c : cases) {
        POINT point = CentreOf(Label_GetRect(Form1, Label7));
        SendMouse(Form1, c.down, point);
        EXPECT_EQ(Label_GetForeColor(Form1, Label7), 0x00000000u);
        SendMouse(Form1, c.up, point);
        EXPECT_EQ(Label_GetForeColor(Form1, Label7), Label7Rest);
        if (c.clicks) log += GBK_REFRESHED;
        EXPECT_EQ(WindowTextA(Text1), log);
    }
}

TEST_F(Form1Test, ReleasingOutsideLabel7RestoresItsColourWithoutAClick)
{
    SendMouse(Form1, WM_LBUTTONDOWN, CentreOf(Label_GetRect(Form1, Label7)));
    EXPECT_EQ(Label_GetForeColor(Form1, Label7), 0x00000000u);
    // The point lies within Text1's area, well below Label7, but the message goes straight to
    // Form1, which must still end the press.
    SendMouse(Form1, WM_LBUTTONUP, {200, 150});
    EXPECT_EQ(Label_GetForeColor(Form1, Label7), Label7Rest);
    EXPECT_EQ(WindowTextA(Text1), GBK_TEXT1_START);
}

TEST_F(Form1Test, Text1TakesTypingBeyondTheEditControlDefaultLimit)
{
    // Above the 30000 characters an edit control takes by default, in lines.
    std::string line = std::string(78, 'a') + "\r\n";
    // Lines of 80 bytes reach 40000 after exactly 500 of them.
    std::string text;
    while (text.size() < 40000) text += line;
    const int longLog = (int)text.size();
    // Setting the text is not bound by the control's typing limit, so this works with any limit.
    // Only the WM_CHAR that follows, sent with the caret at the end, puts the limit to the test.
    SetWindowTextA(Text1, text.c_str());
    SendMessageA(Text1, EM_SETSEL, longLog, longLog);
    SendMessageA(Text1, WM_CHAR, 'x', 0);
    EXPECT_EQ(GetWindowTextLengthA(Text1), longLog + 1);
    // Appending keeps every line.
    ClickLabel(Label7, WM_LBUTTONDOWN, WM_LBUTTONUP);
    EXPECT_EQ(WindowTextA(Text1), text + "x" + GBK_REFRESHED);
}

TEST_F(Form1Test, Label1CarriesTheHomePageAsItsTooltip)
{
    HWND toolTip = GetFormState(Form1)->toolTip;
    ASSERT_NE(toolTip, nullptr);
    EXPECT_EQ(SendMessageA(toolTip, TTM_GETTOOLCOUNT, 0, 0), 1);
    char text[128] = "";
    TOOLINFOA tool = {};
    // The size without the structure's last member, which older common controls accept as well.
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.lpszText = text;
    ASSERT_TRUE(SendMessageA(toolTip, TTM_ENUMTOOLSA, 0, (LPARAM)&tool));
    EXPECT_STREQ(text, DISTRIBUTOR_URL);
    RECT label = Label_GetRect(Form1, Label1);
    // The label is no window, so its tooltip is bound to a rectangle of the form, which has to
    // match the label's.
    EXPECT_TRUE(EqualRect(&tool.rect, &label));
}

TEST_F(Form1Test, LinkLabelsShowTheLinkCursorAndOthersTheArrow)
{
    HCURSOR link = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(LINK_CURSOR_ID));
    ASSERT_NE(link, nullptr);
    struct { LabelId* label; bool linked; } cases[] = {
        {&Label1, true}, {&Label2, true}, {&Label3, true}, {&Label6, true},
        {&Label4, false}, {&Label5, false}, {&Label7, false},
    };
    for (const auto& c : cases) {
        POINT point = CentreOf(Label_GetRect(Form1, *c.label));
        ClientToScreen(Form1, &point);
        // WM_SETCURSOR carries no position, so the real cursor has to be over the label before it
        // is sent.
        SetCursorPos(point.x, point.y);
        // Clears the cursor left by the previous label, which could otherwise pass for this one's.
        SetCursor(nullptr);
        SendMessageA(Form1, WM_SETCURSOR, (WPARAM)Form1, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        EXPECT_EQ(GetCursor() == link, c.linked) << Label_GetText(Form1, *c.label);
    }
}
