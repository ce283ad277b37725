// The top-level hook on real windows under Wine: hooking, unhooking, the
// activation test, and a real message box raised by a hooked form.
#include <gtest/gtest.h>
#include "skin/button.h"
#include "skin/entry.h"
#include "skin/frame.h"
#include "skin/hook.h"
#include "skin/props.h"
#include "skin/state.h"
#include "tests/skin_attach/msg_seq.h"
#include "tests/skin_attach/test_support.h"

namespace {

const UINT NoMessages[] = { 0 };
const char NewHelpClass[] = "NewHelpClass";

// At arrival of WM_ACTIVATE: 1 when the other window is already skinned.
LONG_PTR PartnerSkinned(HWND, UINT message, WPARAM, LPARAM lParam)
{
    // The value -1 marks a message without a partner to look at and so stays distinct from 0, a
    // partner without a skin, and 1, a partner that has one.
    if (message != WM_ACTIVATE || !lParam) return -1;
    return GetPropA((HWND)lParam, "PROCADDR") != NULL;
}

void RegisterNewHelpClass()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = NewHelpClass;
    RegisterClassA(&wc);
}

// Forms made hidden: unmapping a shown window waits two seconds under Wine.
class TopLevelHook : public testing::Test {
protected:
    // The counters are global, so most tests compare against the values saved before them; those
    // checking the release of the atlas need real zeros.
    HWND form = NULL;
    LONG hookedBefore = 0, buttonsBefore = 0;

    void SetUp() override
    {
        RegisterTestClasses();
        RegisterNewHelpClass();
        // This class has RecordingProc as its own procedure, so the messages a hook forwards are
        // recorded without a separate recorder.
        form = CreateWindowExA(0, TestFormClass, "form", WS_POPUP, 0, 0, 300, 200, NULL, NULL, NULL, NULL);
        hookedBefore = HookedWindowCount;
        buttonsBefore = SkinnedButtonCount;
    }
    void TearDown() override
    {
        // Several tests destroy the form themselves. For the others this also ends the hook, so
        // the counter does not carry over into the next test.
        if (IsWindow(form)) DestroyWindow(form);
        ClearForcedResults();
        SeqStart(NoMessages);
    }
};

TEST_F(TopLevelHook, HookInstallsTheProcedureAndCounts)
{
    ASSERT_EQ(1, HookTopLevel(form));
    EXPECT_EQ((LONG_PTR)RecordingProc, GetSkinProp(form, PROP_PROCADDR));
    EXPECT_EQ((LONG_PTR)TopLevelHookProc, GetWindowLongA(form, GWL_WNDPROC));
    EXPECT_EQ(hookedBefore + 1, HookedWindowCount);
    // The refusal keeps the hook from saving TopLevelHookProc as its own previous procedure, which
    // would make it forward to itself without end. The count stays at one for one window.
    EXPECT_EQ(0, HookTopLevel(form));
    EXPECT_EQ(hookedBefore + 1, HookedWindowCount);
}

TEST_F(TopLevelHook, HookRefusesAWindowWithAnotherSkin)
{
    // Puts the control frame on a top-level window, to show that the hook is refused because of
    // the skin already there and not because of the kind of window.
    ASSERT_EQ(1, AttachEdgeFrame(form));
    EXPECT_EQ(0, HookTopLevel(form));
    EXPECT_EQ(hookedBefore, HookedWindowCount);
    EXPECT_EQ((LONG_PTR)EdgeFrameProc, GetWindowLongA(form, GWL_WNDPROC));
}

TEST_F(TopLevelHook, UnhookOfAWindowNeverHookedChangesNothing)
{
    SkinWindow(form);  // hooked; the engine holds an atlas
    HWND other = CreateWindowExA(0, TestFormClass, "other", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    HDC atlas = AtlasDC;
    // The unhook must notice that this window was never hooked before it lowers the counter;
    // lowering it here would let the atlas go while the form still uses it.
    EXPECT_EQ(0, UnhookTopLevel(other));
    EXPECT_EQ(hookedBefore + 1, HookedWindowCount);
    EXPECT_EQ(atlas, AtlasDC);
    EXPECT_EQ((LONG_PTR)RecordingProc, GetWindowLongA(other, GWL_WNDPROC));
    DestroyWindow(other);
}

TEST_F(TopLevelHook, DestroyIsNotForwardedAndTheLastWindowReleases)
{
    // The atlas is released when both counters are zero, so a button left over from another test
    // would keep it alive and make the checks below fail.
    ASSERT_EQ(0, SkinnedButtonCount) << "no skinned button may be left by earlier tests";
    SkinWindow(form);
    ASSERT_EQ(1, HookedWindowCount);
    // Both handles are copied first, so that they can still be tested after the engine has
    // released them.
    HDC atlas = AtlasDC;
    HBITMAP atlasBitmap = AtlasBitmap;
    ASSERT_EQ((DWORD)OBJ_MEMDC, GetObjectType(atlas));

    const UINT watched[] = { WM_DESTROY, WM_NCDESTROY, 0 };
    SeqStart(watched);
    // Sent by hand, so the hook is taken off while the form lives on and its procedure and
    // properties can be read.
    EXPECT_EQ(0, SendMessageA(form, WM_DESTROY, 0, 0));
    const SeqEntry none[] = { { 0, 0, 0, 0, 0 } };
    EXPECT_SEQUENCE(none, "WM_DESTROY to a hooked form");
    EXPECT_EQ(NULL, GetPropA(form, "PROCADDR"));
    EXPECT_EQ((LONG_PTR)RecordingProc, GetWindowLongA(form, GWL_WNDPROC));
    EXPECT_EQ(0, HookedWindowCount);
    EXPECT_FALSE(SkinInitialized);
    EXPECT_EQ(0u, GetObjectType(atlas));
    EXPECT_EQ(0u, GetObjectType(atlasBitmap));
}

TEST_F(TopLevelHook, UnhookWithAButtonLeftFreesNothingUntilTheButtonGoes)
{
    // Created before the form is passed to SkinWindow, so the walk reaches it and raises the
    // button count to one.
    HWND button = CreateChild(form, "BUTTON", "b", 0, 0, 10, 10, 60, 24);
    SkinWindow(form);
    ASSERT_EQ((LONG_PTR)ButtonSkinProc, GetWindowLongA(button, GWL_WNDPROC));
    HDC atlas = AtlasDC;
    // The hook count drops to zero here but one button still counts, so the atlas stays.
    // Destroying the button below brings the second counter to zero, and that frees it.
    SendMessageA(form, WM_DESTROY, 0, 0);
    EXPECT_EQ((DWORD)OBJ_MEMDC, GetObjectType(atlas));
    EXPECT_TRUE(SkinInitialized);
    DestroyWindow(button);
    EXPECT_EQ(0u, GetObjectType(atlas));
    EXPECT_FALSE(SkinInitialized);
}

TEST_F(TopLevelHook, RealDestroyReachesTheRestoredProcedureWithNcDestroy)
{
    SkinWindow(form);
    const UINT watched[] = { WM_DESTROY, WM_NCDESTROY, 0 };
    SeqStart(watched);
    DestroyWindow(form);
    // WM_DESTROY is swallowed by the hook, which restores the old procedure at that moment;
    // WM_NCDESTROY then arrives there directly.
    const SeqEntry expected[] = { { WM_NCDESTROY, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 } };
    EXPECT_SEQUENCE(expected, "DestroyWindow of a hooked form");
    EXPECT_EQ(hookedBefore, HookedWindowCount);
}

// The activation test: which partner of WM_ACTIVATE gets skinned.
TEST_F(TopLevelHook, ActivationPartners)
{
    // The form is walked before it has children. The edit and button created next stay unskinned
    // until something passes the form to SkinWindow again.
    SkinWindow(form);
    HWND edit = CreateChild(form, "EDIT", "", 0, WS_EX_CLIENTEDGE, 10, 40, 100, 24);
    HWND button = CreateChild(form, "BUTTON", "late", 0, 0, 10, 70, 60, 24);
    HWND help = CreateWindowExA(0, NewHelpClass, "help", WS_POPUP, 0, 0, 50, 50, NULL, NULL, NULL, NULL);
    HWND plain = CreateWindowExA(0, TestPlainClass, "plain", WS_POPUP, 0, 0, 50, 50, NULL, NULL, NULL, NULL);
    HWND dialog = CreateWindowExA(0, "#32770", "dialog", WS_POPUP, 0, 0, 200, 100, NULL, NULL, NULL, NULL);
    HWND dialogButton = CreateChild(dialog, "BUTTON", "OK", 0, 0, 10, 10, 60, 24);
    HWND dialogEdit = CreateChild(dialog, "EDIT", "", 0, WS_EX_CLIENTEDGE, 10, 40, 100, 24);
    HWND other = CreateWindowExA(0, TestFormClass, "other form", WS_POPUP, 0, 0, 50, 50, NULL, NULL, NULL, NULL);

    struct Case { const char* name; HWND partner; bool skinned; LONG hooks; };
    // The order of the rows matters: "the dialog again" relies on the earlier row having hooked
    // the dialog. The last number is the change in the hook count, so the whole table adds two.
    const Case cases[] = {
        { "no partner", NULL, false, 0 },
        { "itself", form, true, 0 },  // already hooked; nothing changes
        { "an edit", edit, false, 0 },
        { "a button", button, false, 0 },
        { "NewHelpClass", help, false, 0 },
        { "unknown top-level class", plain, false, 0 },
        { "a dialog", dialog, true, 1 },
        { "a form", other, true, 1 },
        { "the dialog again", dialog, true, 0 },
    };
    const UINT watched[] = { WM_ACTIVATE, 0 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LONG hooks = HookedWindowCount, buttons = SkinnedButtonCount;
        // Remembered per row, to show that a row leaves the form's own edit as it found it.
        bool editFramed = GetWindowLongA(edit, GWL_WNDPROC) == (LONG_PTR)EdgeFrameProc;
        SeqStart(watched, PartnerSkinned);
        // The number stands in for the form's answer to WM_ACTIVATE. Getting it back from
        // SendMessageA shows that the hook returns the forwarded result and not one of its own.
        ForceResult(WM_ACTIVATE, 0x4321);
        // With WA_INACTIVE, lParam names the window that becomes active, which is how the hook
        // learns of a new dialog or form.
        EXPECT_EQ(0x4321, SendMessageA(form, WM_ACTIVATE, WA_INACTIVE, (LPARAM)c.partner));
        ClearForcedResults();
        // Passed on in every case, after the partner was skinned.
        const SeqEntry expected[] = {
            { WM_ACTIVATE, SEQ_WPARAM | SEQ_LPARAM | SEQ_PROBE, WA_INACTIVE, (LPARAM)c.partner,
              c.partner ? (LONG_PTR)c.skinned : -1 },
            { 0, 0, 0, 0, 0 },
        };
        // The probe runs when the message arrives at the form. A value of 1 for the dialog row
        // therefore proves that the dialog was hooked before the form heard of it; without a
        // partner the value is -1.
        EXPECT_SEQUENCE(expected, c.name);
        EXPECT_EQ(hooks + c.hooks, HookedWindowCount);
        // A partner that is no top-level window makes no walk of the form.
        EXPECT_EQ(editFramed, GetWindowLongA(edit, GWL_WNDPROC) == (LONG_PTR)EdgeFrameProc);
        // The dialog is left out because its first row also skins its OK button, which raises the
        // count by one.
        if (c.partner != dialog) {
            EXPECT_EQ(buttons, SkinnedButtonCount);
        }
    }
    EXPECT_TRUE(HasNoSkinProps(help));
    EXPECT_TRUE(HasNoSkinProps(plain));
    EXPECT_TRUE(HasNoSkinProps(edit)) << "the form was walked before the edit existed";
    // Being named as a partner gives a dialog the full treatment: it is hooked and its children
    // are walked, so the button is skinned and the edit framed.
    EXPECT_EQ((LONG_PTR)ButtonSkinProc, GetWindowLongA(dialogButton, GWL_WNDPROC));
    EXPECT_EQ((LONG_PTR)EdgeFrameProc, GetWindowLongA(dialogEdit, GWL_WNDPROC));

    // The partner hands the activation back: the hooked dialog hands the
    // form to the entry, whose walk now reaches the late children.
    SendMessageA(dialog, WM_ACTIVATE, WA_INACTIVE, (LPARAM)form);
    EXPECT_EQ((LONG_PTR)EdgeFrameProc, GetWindowLongA(edit, GWL_WNDPROC));
    EXPECT_EQ((LONG_PTR)ButtonSkinProc, GetWindowLongA(button, GWL_WNDPROC));

    DestroyWindow(dialog);
    DestroyWindow(other);
    DestroyWindow(help);
    DestroyWindow(plain);
}

TEST_F(TopLevelHook, PartnerOfAnotherThreadIsLeftAlone)
{
    // Hooks the form first, so that the message below runs through the hook's activation test with
    // a dialog that belongs to a second thread.
    SkinWindow(form);
    ForeignDialog foreign = StartForeignDialog();
    LONG hooks = HookedWindowCount, buttons = SkinnedButtonCount;
    // The form belongs to this thread and the partner does not. A dialog of this thread would be
    // hooked by the same message, as the test above shows.
    SendMessageA(form, WM_ACTIVATE, WA_INACTIVE, (LPARAM)foreign.dialog);
    EXPECT_EQ(hooks, HookedWindowCount);
    EXPECT_EQ(buttons, SkinnedButtonCount);
    EXPECT_TRUE(HasNoSkinProps(foreign.dialog));
    EXPECT_TRUE(HasNoSkinProps(foreign.button));
    EXPECT_TRUE(HasNoSkinProps(foreign.edit));
    EXPECT_EQ(BS_PUSHBUTTON, GetWindowLongA(foreign.button, GWL_STYLE) & BS_TYPEMASK);
    StopForeignDialog(&foreign);
}

TEST_F(TopLevelHook, WindowWithoutTheHookGetsDefaultProcessing)
{
    // With no window there is no saved procedure to forward to, and the call ends with 0.
    EXPECT_EQ(0, TopLevelHookProc(NULL, WM_GETTEXTLENGTH, 0, 0));
    const UINT watched[] = { WM_GETTEXTLENGTH, 0 };
    SeqStart(watched);
    // Default processing counts the four characters of the form's title, "form". The recorder must
    // see nothing, since no previous procedure is known for this window.
    EXPECT_EQ(4, TopLevelHookProc(form, WM_GETTEXTLENGTH, 0, 0));
    const SeqEntry none[] = { { 0, 0, 0, 0, 0 } };
    EXPECT_SEQUENCE(none, "no PROCADDR");
}

// A real message box raised by a hooked form: the box is examined and
// closed from a timer that its own modal loop runs.
struct BoxReport {
    HWND box, okButton;
    bool boxHooked, okSkinned;
    LONG hooked, buttons;
    COLORREF okPixel, okFacePixel;
};
// Global because a timer callback has no parameter for a pointer. The callback fills it while
// MessageBoxA is still running, and the test reads it afterwards.
BoxReport Report;

BOOL CALLBACK FindBox(HWND window, LPARAM)
{
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    // Dialogs and message boxes share this class name. A hidden one is passed over, so the box is
    // examined only once it is on the screen.
    if (lstrcmpA(name, "#32770") == 0 && IsWindowVisible(window)) {
        Report.box = window;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK ExamineAndCloseBox(HWND, UINT, UINT_PTR id, DWORD)
{
    // Cleared on every tick, so that a handle can only come from this search.
    Report = BoxReport();
    EnumThreadWindows(GetCurrentThreadId(), FindBox, 0);
    if (!Report.box) return;  // not up yet; the next tick looks again
    // Stopped before the examination, so that it runs once. The timer belongs to no window, so its
    // id is the one handed to the callback.
    KillTimer(NULL, id);
    Report.okButton = FindWindowExA(Report.box, NULL, "Button", NULL);
    Report.boxHooked = GetWindowLongA(Report.box, GWL_WNDPROC) == (LONG_PTR)TopLevelHookProc;
    Report.okSkinned = GetWindowLongA(Report.okButton, GWL_WNDPROC) == (LONG_PTR)ButtonSkinProc;
    Report.hooked = HookedWindowCount;
    Report.buttons = SkinnedButtonCount;
    SettleScreen();
    // The same point is read from the screen and from the button's face DC. Equal colours show
    // that the skinned face was really painted, not just that the procedure was exchanged.
    Report.okPixel = WindowPixel(Report.okButton, 10, 2);
    Report.okFacePixel = GetPixel(GetFaceDC(Report.okButton, 0), 10, 2);
    // Must come last: the click closes the box and lets MessageBoxA return, after which neither
    // window can be examined.
    SendMessageA(Report.okButton, BM_CLICK, 0, 0);
}

TEST(MessageBoxOfAHookedForm, IsSkinnedBeforeTheFormHearsOfItAndReleasesNothing)
{
    // The numbers below are absolute, so the test needs to start without hooked windows.
    ASSERT_EQ(0, HookedWindowCount);
    HWND form = CreateTestForm(TestFormClass, 200, 200, 300, 150);
    HWND command = CreateChild(form, "BUTTON", "Command1", 0, 0, 10, 10, 100, 30);
    SkinWindow(form);
    // The form has to be active before the box appears, since it is the loss of activation that
    // brings it WM_ACTIVATE with the box as partner.
    SetForegroundWindow(form);
    SetActiveWindow(form);
    // Lets the form's own activation run through before recording starts, so that it does not turn
    // up in the sequence.
    PumpMessages(50);
    HDC atlas = AtlasDC;
    HBITMAP atlasBitmap = AtlasBitmap;

    const UINT watched[] = { WM_ACTIVATE, 0 };
    SeqStart(watched, PartnerSkinned);
    // Has to be set before MessageBoxA, which does not return until the box is closed. The modal
    // loop of the box dispatches the timer every 50 milliseconds.
    SetTimer(NULL, 0, 50, ExamineAndCloseBox);
    MessageBoxA(form, "text", "title", MB_OK);

    ASSERT_NE((HWND)NULL, Report.box);
    EXPECT_TRUE(Report.boxHooked);
    EXPECT_TRUE(Report.okSkinned);
    // Two hooks, the form and the box, and two buttons, Command1 and the OK button.
    EXPECT_EQ(2, Report.hooked);
    EXPECT_EQ(2, Report.buttons);
    EXPECT_EQ(Report.okFacePixel, Report.okPixel) << "the OK button shows its skinned face";
    // The form heard of the box only once the box was skinned.
    const SeqEntry expected[] = {
        { WM_ACTIVATE, SEQ_WPARAM | SEQ_LPARAM | SEQ_PROBE, WA_INACTIVE, (LPARAM)Report.box, 1 },
        { WM_ACTIVATE, SEQ_LPARAM | SEQ_OPTIONAL, 0, (LPARAM)Report.box, 0 },
        { 0, 0, 0, 0, 0 },
    };
    // The first entry carries the probe value 1: the box already had its skin when the form was
    // told. The second, for an activation that names the box again, is optional and may be absent.
    EXPECT_SEQUENCE(expected, "activation of the box");

    // Closed: the form and its button keep their skins, the atlas stays.
    EXPECT_FALSE(IsWindow(Report.box));
    // Closing the box takes each counter from two to one. Neither reaches zero, so the atlas the
    // form still draws from is kept.
    EXPECT_EQ(1, HookedWindowCount);
    EXPECT_EQ(1, SkinnedButtonCount);
    EXPECT_EQ((LONG_PTR)TopLevelHookProc, GetWindowLongA(form, GWL_WNDPROC));
    EXPECT_EQ((LONG_PTR)ButtonSkinProc, GetWindowLongA(command, GWL_WNDPROC));
    EXPECT_EQ(atlas, AtlasDC);
    EXPECT_EQ((DWORD)OBJ_MEMDC, GetObjectType(atlas));

    // Closing the form releases the atlas.
    DestroyWindow(form);
    EXPECT_EQ(0, HookedWindowCount);
    EXPECT_EQ(0, SkinnedButtonCount);
    EXPECT_FALSE(SkinInitialized);
    EXPECT_EQ(0u, GetObjectType(atlas));
    EXPECT_EQ(0u, GetObjectType(atlasBitmap));
}

}  // namespace
