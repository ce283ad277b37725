// The skin entry on real windows under Wine: initialisation, classification
// by class name, the walk over descendants, repeated calls and the release.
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

const char CheckBoxClass[] = "ThunderRT6CheckBox";  // the toolkit's check box: outside the table
const char ToolkitFormClass[] = "ThunderRT6FormDC";

// RegisterClasses fills this in when it first registers the check box class, and CheckBoxProc
// forwards through it, so no check box may be created before RegisterClasses has run.
WNDPROC ButtonClassProc;
// Gives the class a procedure address of its own while its whole behaviour stays that of the stock
// button. That is why BM_CLICK, BM_SETCHECK and BM_GETCHECK work on it in the tests below.
LRESULT CALLBACK CheckBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcA(ButtonClassProc, window, message, wParam, lParam);
}

// May run before each test. The check box class is registered once, because GetClassInfoA finds it
// afterwards. A repeated registration of the form class just fails, and that result is ignored.
void RegisterClasses()
{
    RegisterTestClasses();
    WNDCLASSA wc = {};
    if (!GetClassInfoA(GetModuleHandleA(NULL), CheckBoxClass, &wc)) {
        // Starting from the stock class keeps its style bits and extra window bytes, which the
        // stock procedure depends on. Only the procedure, the instance and the name are replaced.
        GetClassInfoA(NULL, "BUTTON", &wc);
        ButtonClassProc = wc.lpfnWndProc;
        wc.lpfnWndProc = CheckBoxProc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = CheckBoxClass;
        RegisterClassA(&wc);
    }
    WNDCLASSA form = {};
    form.lpfnWndProc = DefWindowProcA;
    form.hInstance = GetModuleHandleA(NULL);
    form.lpszClassName = ToolkitFormClass;
    RegisterClassA(&form);
}

// The window lacks WS_VISIBLE and is never shown, so tests using it can check procedures, counts
// and properties but not screen pixels. The caller destroys it.
HWND HiddenTopLevel(const char* className)
{
    return CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 300, 200, NULL, NULL, NULL, NULL);
}

// The procedure address travels through a LONG, so this holds in a 32-bit build only.
WNDPROC ProcOf(HWND window)
{
    return (WNDPROC)GetWindowLongA(window, GWL_WNDPROC);
}

// Frees the atlas when nothing holds it, so that each test starts clean.
void ReleaseIfUnused()
{
    // A failed ASSERT leaves only this helper, but because it is called from SetUp, googletest
    // then skips the test body. A skin left over by one test therefore shows up here and not as a
    // wrong count later.
    ASSERT_EQ(0, SkinnedButtonCount);
    ASSERT_EQ(0, HookedWindowCount);
    if (SkinInitialized) ApplyReleaseRule();
}

// The counters, the atlas and the SkinInitialized flag are global to the process. Each test here
// starts with both counters at zero and no atlas, so it can compare against absolute numbers.
class SkinEntry : public testing::Test {
protected:
    void SetUp() override
    {
        RegisterClasses();
        ReleaseIfUnused();
    }
};

TEST_F(SkinEntry, FirstCallInitialisesWhateverTheClass)
{
    HWND plain = HiddenTopLevel(TestPlainClass);
    // Cleared by hand so that the check below sees the value written by the initialisation and not
    // one left from an earlier test.
    UseUser32Tracking = FALSE;
    ASSERT_FALSE(SkinInitialized);
    // The result speaks of the window passed in: 0 because this class gets no skin, even though
    // the same call initialised the engine.
    EXPECT_EQ(0, SkinWindow(plain));
    EXPECT_TRUE(SkinInitialized);
    bool exported = GetProcAddress(GetModuleHandleA("user32.dll"), "TrackMouseEvent") != NULL;
    EXPECT_EQ(exported, UseUser32Tracking != FALSE);
    // GetObjectType names the kind of a live GDI handle and gives 0 for a dead one, so this shows
    // that the atlas DC really exists.
    EXPECT_EQ((DWORD)OBJ_MEMDC, GetObjectType(AtlasDC));
    EXPECT_TRUE(HasNoSkinProps(plain));
    EXPECT_EQ((WNDPROC)RecordingProc, ProcOf(plain));
    DestroyWindow(plain);
    // No skin was attached to the window, so its destruction detaches nothing; the atlas is
    // released here by hand.
    ApplyReleaseRule();
}

TEST_F(SkinEntry, TheClassNameAloneDecides)
{
    HWND host = HiddenTopLevel(TestPlainClass);
    struct Case {
        const char* className;
        DWORD style;
        bool topLevel;
        LONG result;
        WNDPROC skin;  // NULL: none
    };
    // Class names are matched without regard to case, so the first two rows create the same system
    // class and differ in style. EDIT, STATIC and the check box give 0 here because they are
    // passed in directly; their frames come from the walk over a parent's descendants, tested
    // below.
    const Case cases[] = {
        { "BUTTON", BS_PUSHBUTTON, false, 1, ButtonSkinProc },
        { "Button", BS_AUTOCHECKBOX, false, 1, ButtonSkinProc },  // any button style
        { "EDIT", 0, false, 0, NULL },
        { "STATIC", 0, false, 0, NULL },
        { CheckBoxClass, BS_AUTOCHECKBOX, false, 0, NULL },
        { TestFormClass, 0, true, 1, TopLevelHookProc },      // "Form"
        { ToolkitFormClass, 0, true, 1, TopLevelHookProc },   // mixed case
        { "#32770", 0, true, 1, TopLevelHookProc },
        { TestPlainClass, 0, true, 0, NULL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        HWND w = c.topLevel ? HiddenTopLevel(c.className)
                            : CreateWindowExA(0, c.className, "x", WS_CHILD | c.style, 0, 0, 60, 24, host, NULL, NULL, NULL);
        WNDPROC before = ProcOf(w);
        // Counts are taken per row and the comparisons below add 1 or 0. The BUTTON row expects
        // buttons + 1 and hooks + 0, the "#32770" row buttons + 0 and hooks + 1, and the EDIT row
        // leaves both alone.
        LONG buttons = SkinnedButtonCount, hooks = HookedWindowCount;
        EXPECT_EQ(c.result, SkinWindow(w));
        // A row without a skin must leave the procedure exactly as it was, not merely different
        // from the three skin procedures.
        EXPECT_EQ(c.skin ? c.skin : before, ProcOf(w));
        EXPECT_EQ(buttons + (c.skin == ButtonSkinProc), SkinnedButtonCount);
        EXPECT_EQ(hooks + (c.skin == TopLevelHookProc), HookedWindowCount);
        // Asked again: refused, nothing counted twice.
        EXPECT_EQ(0, SkinWindow(w));
        EXPECT_EQ(buttons + (c.skin == ButtonSkinProc), SkinnedButtonCount);
        EXPECT_EQ(hooks + (c.skin == TopLevelHookProc), HookedWindowCount);
        DestroyWindow(w);
    }
    DestroyWindow(host);
}

TEST_F(SkinEntry, TheWalkSkinsEveryDescendantByItsClass)
{
    HWND form = HiddenTopLevel(TestFormClass);
    HWND button = CreateChild(form, "BUTTON", "b", 0, 0, 0, 0, 60, 24);
    HWND edit = CreateChild(form, "EDIT", "", 0, WS_EX_CLIENTEDGE, 0, 30, 60, 24);
    HWND label = CreateChild(form, "STATIC", "s", 0, 0, 0, 60, 60, 24);
    HWND check = CreateChild(form, CheckBoxClass, "c", BS_AUTOCHECKBOX, 0, 0, 90, 60, 24);
    // A dialog class used as a child, with controls of its own. It shows that the walk goes below
    // the first level and that a nested dialog is treated as a framed control.
    HWND embedded = CreateChild(form, "#32770", "", 0, 0, 100, 0, 150, 100);
    HWND innerButton = CreateChild(embedded, "BUTTON", "ib", 0, 0, 0, 0, 60, 24);
    HWND innerEdit = CreateChild(embedded, "EDIT", "", 0, WS_EX_CLIENTEDGE, 0, 30, 60, 24);

    // Expected from this one call: one hook for the form, two buttons (one direct, one nested) and
    // five frames, the embedded dialog among them.
    EXPECT_EQ(1, SkinWindow(form));
    EXPECT_EQ((WNDPROC)TopLevelHookProc, ProcOf(form));
    EXPECT_EQ(1, HookedWindowCount) << "an embedded dialog is not hooked";
    EXPECT_EQ(2, SkinnedButtonCount);
    EXPECT_EQ((WNDPROC)ButtonSkinProc, ProcOf(button));
    EXPECT_EQ((WNDPROC)ButtonSkinProc, ProcOf(innerButton));
    for (HWND framed : { edit, label, check, embedded, innerEdit }) EXPECT_EQ((WNDPROC)EdgeFrameProc, ProcOf(framed));
    // The button type bits are untouched, so the control still behaves as an automatic check box
    // under its frame.
    EXPECT_EQ(BS_AUTOCHECKBOX, GetWindowLongA(check, GWL_STYLE) & BS_TYPEMASK);
    // Destroying the form destroys its children too. Both counters fall back to zero, and the
    // atlas goes without the test calling ApplyReleaseRule.
    DestroyWindow(form);
    EXPECT_EQ(0, HookedWindowCount);
    EXPECT_EQ(0, SkinnedButtonCount);
    EXPECT_FALSE(SkinInitialized);
}

TEST_F(SkinEntry, ASecondCallSkinsOnlyDescendantsCreatedSince)
{
    HWND form = HiddenTopLevel(TestFormClass);
    HWND button = CreateChild(form, "BUTTON", "b", 0, 0, 0, 0, 60, 24);
    ASSERT_EQ(1, SkinWindow(form));
    // The DC handle is kept to show below that the second walk does not rebuild the faces of a
    // button that already has them.
    HDC face = GetFaceDC(button, 0);
    HWND lateButton = CreateChild(form, "BUTTON", "late", 0, 0, 0, 30, 60, 24);
    HWND lateEdit = CreateChild(form, "EDIT", "", 0, WS_EX_CLIENTEDGE, 0, 60, 60, 24);

    // The form itself is refused because it is already hooked, yet its descendants are walked all
    // the same. A result of 0 therefore does not mean that nothing was done.
    EXPECT_EQ(0, SkinWindow(form));
    EXPECT_EQ(1, HookedWindowCount);
    EXPECT_EQ(2, SkinnedButtonCount);
    EXPECT_EQ(face, GetFaceDC(button, 0)) << "the first button keeps its faces";
    EXPECT_EQ((WNDPROC)ButtonSkinProc, ProcOf(lateButton));
    EXPECT_EQ((WNDPROC)EdgeFrameProc, ProcOf(lateEdit));
    DestroyWindow(form);
}

TEST_F(SkinEntry, AfterAReleaseTheNextCallBuildsAndProbesAgain)
{
    HWND form = HiddenTopLevel(TestFormClass);
    CreateChild(form, "BUTTON", "b", 0, 0, 0, 0, 60, 24);
    SkinWindow(form);
    // Copied before the destruction, so that the old handle can still be asked about once the
    // engine has let go of it.
    HDC first = AtlasDC;
    DestroyWindow(form);
    ASSERT_FALSE(SkinInitialized);
    EXPECT_EQ(0u, GetObjectType(first));

    // With the flag forced to FALSE, a TRUE below can only come from a fresh probe during the
    // second initialisation.
    UseUser32Tracking = FALSE;
    form = HiddenTopLevel(TestFormClass);
    HWND button = CreateChild(form, "BUTTON", "b", 0, 0, 0, 0, 60, 24);
    EXPECT_EQ(1, SkinWindow(form));
    EXPECT_TRUE(SkinInitialized);
    EXPECT_TRUE(UseUser32Tracking);
    EXPECT_EQ((DWORD)OBJ_MEMDC, GetObjectType(AtlasDC));
    // The new atlas is drawn from: the frame colour of band 0 is in the face.
    EXPECT_EQ(0x00D58F1Bu, GetPixel(GetFaceDC(button, 0), 10, 0));
    DestroyWindow(form);
}

TEST_F(SkinEntry, WindowsOfAnotherThreadAreLeftAlone)
{
    // Creates the dialog, button and edit on a second thread. Their classes would get a skin in
    // this thread, so the thread is the sole reason for the refusals below.
    ForeignDialog foreign = StartForeignDialog();
    EXPECT_EQ(0, SkinWindow(foreign.dialog));
    EXPECT_EQ(0, SkinWindow(foreign.button));
    // The callback must answer TRUE for a foreign window as well, since EnumChildWindows stops at
    // the first FALSE and the remaining siblings would stay unskinned.
    EXPECT_TRUE(SkinChildCallback(foreign.edit, 0));
    EXPECT_EQ(0, HookedWindowCount);
    EXPECT_EQ(0, SkinnedButtonCount);
    for (HWND w : { foreign.dialog, foreign.button, foreign.edit }) EXPECT_TRUE(HasNoSkinProps(w));
    StopForeignDialog(&foreign);
    ApplyReleaseRule();
}

TEST_F(SkinEntry, TheCallbackGoesOnWhateverItMeets)
{
    HWND host = HiddenTopLevel(TestPlainClass);
    // Initialises the engine before the callback is called directly. The host gets no skin, and
    // the children are created afterwards, so any skin they carry comes from the callback.
    SkinWindow(host);
    HWND button = CreateChild(host, "BUTTON", "b", 0, 0, 0, 0, 60, 24);
    // This edit has no WS_EX_CLIENTEDGE and still gets the frame procedure; whether rings are
    // drawn is decided later, at painting time.
    HWND edit = CreateChild(host, "EDIT", "", 0, 0, 0, 30, 60, 24);
    EXPECT_TRUE(SkinChildCallback(button, 0));
    EXPECT_TRUE(SkinChildCallback(button, 0));  // refused the second time, still goes on
    EXPECT_TRUE(SkinChildCallback(edit, 0));
    EXPECT_TRUE(SkinChildCallback(NULL, 0));
    EXPECT_EQ((WNDPROC)ButtonSkinProc, ProcOf(button));
    EXPECT_EQ((WNDPROC)EdgeFrameProc, ProcOf(edit));
    EXPECT_EQ(1, SkinnedButtonCount);
    DestroyWindow(host);
}

// The toolkit's check box is framed, not skinned: it keeps its check mark.
TEST(SkinEntryCheckBox, KeepsItsCheckMarkAndItsBehaviour)
{
    // This test stands outside the fixture, so it has to register the classes itself.
    RegisterClasses();
    HWND form = CreateTestForm(TestFormClass, 100, 500, 300, 100);
    HWND check = CreateChild(form, CheckBoxClass, "check", BS_AUTOCHECKBOX, 0, 10, 10, 100, 20);
    SkinWindow(form);
    // Made after the walk: stays as the toolkit draws it.
    HWND reference = CreateChild(form, CheckBoxClass, "check", BS_AUTOCHECKBOX, 0, 150, 10, 100, 20);
    EXPECT_EQ((WNDPROC)EdgeFrameProc, ProcOf(check));
    EXPECT_NE((WNDPROC)EdgeFrameProc, ProcOf(reference));
    // The two boxes reach the checked state by different ways: the click proves that the framed
    // one still reacts, while the reference merely has to end up in the same state for the
    // comparison.
    SendMessageA(check, BM_CLICK, 0, 0);
    EXPECT_EQ(BST_CHECKED, SendMessageA(check, BM_GETCHECK, 0, 0));
    SendMessageA(reference, BM_SETCHECK, BST_CHECKED, 0);
    SettleScreen();
    int differ = 0, marks = 0;
    // The bottom right corner of the 100 by 20 control, beyond the box and its label, serves as
    // the background colour.
    COLORREF blank = WindowPixel(check, 99, 19);
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 20; x++) {
            COLORREF c = WindowPixel(check, x, y);
            if (c != WindowPixel(reference, x, y)) differ++;
            if (c != blank) marks++;
        }
    // The 20 by 20 square at the left holds the box. Equality alone would also hold for two
    // controls that draw nothing, so the count of non-background pixels below is needed too.
    EXPECT_EQ(0, differ) << "drawn like an unskinned check box";
    EXPECT_GT(marks, 20) << "a box with its mark is drawn";
    SendMessageA(check, BM_CLICK, 0, 0);
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(check, BM_GETCHECK, 0, 0));
    DestroyWindow(form);
}

}  // namespace
