// Form1 in this process with the skin handed over in Form_Load: every skin
// is on its window, and destroying the form still does the toolkit's work
// (fonts freed, message loop ended) although the skins swallow WM_DESTROY.
#include <gtest/gtest.h>
#include "app/form1.h"
#include "forms/form.h"
#include "skin/button.h"
#include "skin/frame.h"
#include "skin/hook.h"
#include "skin/state.h"
#include "tests/skin_attach/test_support.h"

namespace {

WNDPROC ProcOf(HWND window)
{
    return (WNDPROC)GetWindowLongA(window, GWL_WNDPROC);
}

bool QuitPosted()
{
    MSG msg;
    return PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

// Creates, shows (raising Form_Load) and destroys Form1 once.
struct Form1Run {
    HFONT formFont, buttonFont;
    bool skinned, framed, quit;
};

Form1Run RunForm1Once()
{
    Form1Run run = {};
    CreateForm1(GetModuleHandleA(NULL));
    Form_Show(Form1);
    PumpMessages(50);
    run.formFont = Form_GetFont(Form1);
    run.buttonFont = (HFONT)SendMessageA(Command1, WM_GETFONT, 0, 0);
    run.skinned = ProcOf(Form1) == TopLevelHookProc && ProcOf(Command1) == ButtonSkinProc;
    run.framed = ProcOf(Text1) == EdgeFrameProc && ProcOf(Drive1) == EdgeFrameProc && ProcOf(Check1) == EdgeFrameProc;
    QuitPosted();  // none yet; clear any stray one
    DestroyWindow(Form1);
    run.quit = QuitPosted();
    return run;
}

TEST(Form1WithTheSkin, DestroyingItDoesTheToolkitsWorkAndFreesEverything)
{
    RunForm1Once();  // what the first run loads stays for the process
    PumpMessages(20);
    int before = CountGdiObjects();
    Form1Run run = RunForm1Once();
    PumpMessages(20);
    EXPECT_TRUE(run.skinned) << "Form_Load handed Form1 to the skin";
    EXPECT_TRUE(run.framed);
    EXPECT_TRUE(run.quit) << "closing the form ends the message loop";
    EXPECT_EQ(0u, GetObjectType(run.formFont)) << "the form's font is freed";
    EXPECT_EQ(0u, GetObjectType(run.buttonFont)) << "Command1's own font is freed";
    EXPECT_EQ(0, SkinnedButtonCount);
    EXPECT_EQ(0, HookedWindowCount);
    EXPECT_FALSE(SkinInitialized) << "the atlas is released";
    EXPECT_EQ(before, CountGdiObjects());
}

}  // namespace
