// The forms toolkit on its own: a small form of the test's making.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/form_state.h"
#include "forms/label.h"
#include "tests/support/win_support.h"

// Builds a form with four controls and a label for each test, then works it with window messages
// or by handing key messages to Form_TranslateKey. The handlers only count into these statics,
// which SetUp sets to zero, so a test reads its result from the counts. The load handler also
// notes what existed at that moment. The last test puts a window procedure in front of the
// toolkit's own to check the clean-up when WM_DESTROY never gets through.
static int Clicks, MouseUps, LoadsSeen;
static bool VisibleAtLoad;
static HWND ButtonAtLoad;

static void CountClick() { ++Clicks; }
static void CountMouseUp(int, int, int, int) { ++MouseUps; }

// Takes its notes while the event runs, because visibility and the presence of the button cannot
// be told afterwards.
static void RecordLoad(HWND form)
{
    ++LoadsSeen;
    VisibleAtLoad = IsWindowVisible(form) != FALSE;
    ButtonAtLoad = FindWindowExA(form, nullptr, COMMAND_BUTTON_CLASS_NAME, nullptr);
}

static const FontDef TestFont = {"Arial", 90, false, 0};
static const FontDef BigFont = {"Arial", 140, true, 0};
static const FormDef TestForm = {"Test form", 6000, 3000, 1, TestFont, RecordLoad, nullptr};

// The tab indices differ from the creation order on purpose: by index it is text box, button,
// check box, drive list. Only the button has a click handler and a font of its own.
static const ControlDef TestControls[] = {
    // kind             id   left  top   width height text       tab font      click
    {CheckBoxKind,      201, 120,  120,  1500, 300,  "Check",    2,  nullptr,  nullptr},
    {CommandButtonKind, 202, 2000, 120,  1500, 450,  "&Go",      1,  &BigFont, CountClick},
    {TextBoxKind,       203, 120,  900,  4000, 1200, "",         0,  nullptr,  nullptr},
    {DriveListKind,     204, 120,  2400, 3000, 300,  nullptr,    3,  nullptr,  nullptr},
};

static const LabelDef TestLabel = {"Press me", 4500, 120, 900, 200, 0x000000C0, false, nullptr, true,
                                   0, nullptr, CountClick, nullptr, CountMouseUp};

class FormsTest : public ::testing::Test {
protected:
    HWND form = nullptr;
    HWND controls[4] = {};
    LabelId label = -1;

    // The controls are made before Form_Show, so the load event can find them. Their order must
    // match the positions that check(), button(), text() and drives() return.
    void SetUp() override
    {
        Clicks = MouseUps = LoadsSeen = 0;
        form = Form_Create(GetModuleHandleA(nullptr), TestForm);
        ASSERT_NE(form, nullptr);
        for (int i = 0; i < 4; ++i) controls[i] = Control_Create(form, TestControls[i]);
        label = Label_Create(form, TestLabel);
    }
    // One test destroys the form itself, hence the IsWindow check.
    void TearDown() override
    {
        if (IsWindow(form)) DestroyWindow(form);
        TakeQuitMessage();
    }
    HWND check() { return controls[0]; }
    HWND button() { return controls[1]; }
    HWND text() { return controls[2]; }
    HWND drives() { return controls[3]; }
};

TEST_F(FormsTest, LoadEventRunsOnceBeforeTheFormIsFirstShown)
{
    Form_Show(form);
    EXPECT_EQ(LoadsSeen, 1);
    EXPECT_FALSE(VisibleAtLoad);
    EXPECT_EQ(ButtonAtLoad, button());
    EXPECT_TRUE(IsWindowVisible(form));
    // Hiding and showing again must not run the load event a second time.
    ShowWindow(form, SW_HIDE);
    Form_Show(form);
    EXPECT_EQ(LoadsSeen, 1);
}

TEST_F(FormsTest, FormIsSizableWithoutMaximizeBoxAndCentred)
{
    Form_Show(form);
    LONG style = GetWindowLongA(form, GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    RECT rect;
    GetWindowRect(form, &rect);
    // For a centred form left + right equals the screen width. The 1 allows for an odd remainder:
    // 401 pixels on 1920 may lie from 759 to 1160, which adds up to 1919.
    EXPECT_LE(abs(rect.left + rect.right - GetSystemMetrics(SM_CXSCREEN)), 1);
    EXPECT_LE(abs(rect.top + rect.bottom - GetSystemMetrics(SM_CYSCREEN)), 1);
}

TEST_F(FormsTest, ClassNamesKeepTheCheckBoxOutOfTheButtonNames)
{
    struct { HWND control; const char* name; } cases[] = {
        {check(), "ThunderRT6CheckBox"}, {button(), "ThunderRT6CommandButton"},
        {text(), "ThunderRT6TextBox"}, {drives(), "ThunderRT6DriveListBox"},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassNameA(c.control), c.name);
    EXPECT_EQ(ClassNameA(form), "ThunderRT6FormDC");
    EXPECT_STRCASENE(ClassNameA(check()).c_str(), "button");
}

TEST_F(FormsTest, CheckBoxTogglesAndStartsClear)
{
    EXPECT_EQ(CheckBox_GetValue(check()), 0);
    SendMessageA(check(), BM_CLICK, 0, 0);
    EXPECT_EQ(CheckBox_GetValue(check()), 1);
    SendMessageA(check(), BM_CLICK, 0, 0);
    EXPECT_EQ(CheckBox_GetValue(check()), 0);
    // The check box has no click handler, so its clicks must not reach the button's counter.
    EXPECT_EQ(Clicks, 0);
}

TEST_F(FormsTest, ControlsWithTheIdsOfOkOrCancelAreRefused)
{
    for (int id : {IDOK, IDCANCEL}) {
        // A copy of the button's definition with only the id changed, so the id is what gets it
        // refused.
        ControlDef def = TestControls[1];
        def.id = id;
        EXPECT_EQ(Control_Create(form, def), nullptr) << id;
    }
}

TEST_F(FormsTest, EnterPressesOnlyTheFocusedCommandButton)
{
    Form_Show(form);
    // Enter in any other control must not press the button, as a default button in a dialog would
    // be.
    for (HWND other : {check(), text(), drives()}) {
        SetFocus(other);
        SendMessageA(other, WM_KEYDOWN, VK_RETURN, 0);
    }
    EXPECT_EQ(Clicks, 0);
    SetFocus(button());
    SendMessageA(button(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(Clicks, 1);
}

TEST_F(FormsTest, AltAndTheAccessKeyPressTheButton)
{
    Form_Show(form);
    SetFocus(text());
    // The small 'g' has to match "&Go" although the text box has the focus. The return value says
    // whether the key was used; for 'q' it is false and nothing is clicked.
    MSG go = {text(), WM_SYSCHAR, 'g', 0, 0, {0, 0}};
    MSG other = {text(), WM_SYSCHAR, 'q', 0, 0, {0, 0}};
    EXPECT_TRUE(Form_TranslateKey(form, go));
    EXPECT_EQ(Clicks, 1);
    EXPECT_FALSE(Form_TranslateKey(form, other));
    EXPECT_EQ(Clicks, 1);
}

TEST_F(FormsTest, TabFollowsTabIndicesNotCreationOrder)
{
    Form_Show(form);
    PumpMessages(form);
    EXPECT_EQ(GetFocus(), text());  // tab index 0
    HWND forward[] = {button(), check(), drives(), text()};
    for (HWND expected : forward) {
        MSG tab = {GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
        EXPECT_TRUE(Form_TranslateKey(form, tab));
        EXPECT_EQ(GetFocus(), expected);
    }
    BYTE keys[256];
    GetKeyboardState(keys);
    // The message itself does not carry Shift; it is read from the thread's key state, where 0x80
    // means held down. It is cleared again below, or later Tab keys on this thread would go
    // backwards. From the text box, index 0, going back wraps to the drive list, index 3.
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    MSG backTab = {GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    Form_TranslateKey(form, backTab);
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(GetFocus(), drives());
}

TEST_F(FormsTest, DriveListRefreshKeepsTheChosenDrive)
{
    int count = (int)SendMessageA(drives(), CB_GETCOUNT, 0, 0);
    ASSERT_GE(count, 2);  // c: and z: at least
    char directory[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, directory);
    EXPECT_EQ(WindowTextA(drives())[0], (char)tolower(directory[0]));  // starts at the current drive

    int last = count - 1;
    // CB_SETCURSEL sends the parent no selection notice, so the refresh has to find the chosen
    // drive from the list itself.
    SendMessageA(drives(), CB_SETCURSEL, last, 0);
    std::string chosen = WindowTextA(drives());
    DriveList_Refresh(drives());
    EXPECT_EQ(WindowTextA(drives()), chosen);
    EXPECT_EQ((int)SendMessageA(drives(), CB_GETCURSEL, 0, 0), last);
}

TEST_F(FormsTest, LabelClicksOnlyWhenReleasedOverIt)
{
    POINT inside = CentreOf(Label_GetRect(form, label));
    SendMouse(form, WM_LBUTTONDOWN, inside);
    SendMouse(form, WM_LBUTTONUP, inside);
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(MouseUps, 1);
    SendMouse(form, WM_LBUTTONDOWN, inside);
    // Released outside the label: the mouse-up event still belongs to the label that was pressed,
    // but there is no click.
    SendMouse(form, WM_LBUTTONUP, {1, 1});
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(MouseUps, 2);
}

TEST_F(FormsTest, AHiddenLabelIsNeitherHitNorClickedAndComesBack)
{
    POINT inside = CentreOf(Label_GetRect(form, label));
    Label_SetHidden(form, label, true);
    EXPECT_EQ(Label_HitTest(form, inside), -1);
    SendMouse(form, WM_LBUTTONDOWN, inside);
    SendMouse(form, WM_LBUTTONUP, inside);
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(MouseUps, 0);
    // Hidden between the press and the release: no click either.
    Label_SetHidden(form, label, false);
    EXPECT_EQ(Label_HitTest(form, inside), label);
    SendMouse(form, WM_LBUTTONDOWN, inside);
    Label_SetHidden(form, label, true);
    SendMouse(form, WM_LBUTTONUP, inside);
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(MouseUps, 1);
    Label_SetHidden(form, label, false);
    SendMouse(form, WM_LBUTTONDOWN, inside);
    SendMouse(form, WM_LBUTTONUP, inside);
    EXPECT_EQ(Clicks, 1);
}

TEST_F(FormsTest, LosingTheCaptureEndsAPressWithOneMouseUp)
{
    Form_Show(form);
    POINT inside = CentreOf(Label_GetRect(form, label));
    SendMouse(form, WM_LBUTTONDOWN, inside);
    ASSERT_EQ(GetCapture(), form);
    // Taking the capture away must end the press at once with its one mouse-up. The real button
    // release further down then finds no press to end.
    SetCapture(button());  // another window takes the mouse
    ReleaseCapture();
    EXPECT_EQ(MouseUps, 1);
    SendMouse(form, WM_LBUTTONUP, inside);
    EXPECT_EQ(MouseUps, 1);
    EXPECT_EQ(Clicks, 0);
}

// A skin in front of the toolkit's procedures may swallow WM_DESTROY, as the
// skin engine does; the toolkit's clean-up must not depend on it.
static WNDPROC SwallowedProcs[8];
// Runs parallel to SwallowedProcs, and both hold 8. The test uses five places, for the form and
// its four controls.
static HWND SwallowedWindows[8];
static int SwallowedCount;

// Passes each message on to the procedure it replaced, except WM_DESTROY, which it answers itself.
static LRESULT CALLBACK SwallowDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    for (int i = 0; i < SwallowedCount; ++i) {
        if (SwallowedWindows[i] != window) continue;
        if (message == WM_DESTROY) {
            // Putting the old procedure back here means that the messages after WM_DESTROY,
            // WM_NCDESTROY among them, reach the toolkit directly.
            SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)SwallowedProcs[i]);
            return 0;
        }
        return CallWindowProcA(SwallowedProcs[i], window, message, wParam, lParam);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

static void PutSwallowingSkin(HWND window)
{
    SwallowedWindows[SwallowedCount] = window;
    SwallowedProcs[SwallowedCount] = (WNDPROC)SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)SwallowDestroy);
    ++SwallowedCount;
}

TEST_F(FormsTest, DestroyingTheFormEndsTheLoopAndFreesStateWithoutWmDestroy)
{
    SwallowedCount = 0;
    // Both font handles are fetched now because the windows cannot be asked once they are gone.
    // GetObjectType returns 0 for a handle that is no longer an object, which is how the end of
    // the test sees that the fonts were freed.
    HFONT buttonFont = (HFONT)SendMessageA(button(), WM_GETFONT, 0, 0);
    HFONT formFont = Form_GetFont(form);
    ASSERT_EQ(GetObjectType(buttonFont), (DWORD)OBJ_FONT);
    PutSwallowingSkin(form);
    for (HWND control : controls) PutSwallowingSkin(control);

    DestroyWindow(form);
    // The quit message has to be posted although the form's own procedure never saw WM_DESTROY;
    // without it the program's message loop would keep running with no window.
    EXPECT_TRUE(TakeQuitMessage());
    EXPECT_EQ(GetObjectType(buttonFont), 0u);  // the button's own font
    EXPECT_EQ(GetObjectType(formFont), 0u);    // the form's font
}
