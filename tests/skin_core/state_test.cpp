// Class names, the library probe and the release rule.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "skin/atlas/atlas.h"
#include "skin/state.h"
#include "tests/skin_core/win_fixture.h"

namespace {

// The whole name must match apart from case: a missing last letter, an extra one or a trailing
// space already puts a window in CLASS_NONE.
TEST(ClassNames, GroupsWhateverTheCase)
{
    struct Case { const char* name; ClassGroup group; };
    const Case cases[] = {
        { "BUTTON", CLASS_BUTTON }, { "Button", CLASS_BUTTON }, { "button", CLASS_BUTTON },
        { "ThunderCommandButton", CLASS_BUTTON }, { "ThunderRT6CommandButton", CLASS_BUTTON },
        { "Form", CLASS_TOPLEVEL }, { "FORM", CLASS_TOPLEVEL }, { "#32770", CLASS_TOPLEVEL },
        { "ThunderFormDC", CLASS_TOPLEVEL }, { "ThunderRT6FormDC", CLASS_TOPLEVEL },
        { "", CLASS_NONE }, { "Static", CLASS_NONE }, { "Buttons", CLASS_NONE },
        { "Butto", CLASS_NONE }, { "form ", CLASS_NONE }, { "#32771", CLASS_NONE },
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyClassName(c.name), c.group) << c.name;
}

// Registers a class under the given name and makes a bare popup of it. The registration result is
// not needed: if the name is already registered, the window is created from the existing class.
HWND CreateOfClass(const char* className)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowExA(0, className, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, wc.hInstance, NULL);
}

TEST(ClassNames, ReadFromRealWindows)
{
    HWND form = CreateOfClass("Form");
    HWND button = CreateWindowExA(0, "BUTTON", "", WS_POPUP | BS_CHECKBOX, 0, 0, 10, 10,
                                  NULL, NULL, NULL, NULL);
    ASSERT_TRUE(form && button);
    EXPECT_EQ(GetWindowClassName(form), "Form");
    EXPECT_EQ(ClassifyClassName(GetWindowClassName(form)), CLASS_TOPLEVEL);
    // A check box is of the class "Button" too.
    EXPECT_EQ(ClassifyClassName(GetWindowClassName(button)), CLASS_BUTTON);
    DestroyWindow(form);
    DestroyWindow(button);
}

// The name is one character longer than what GetWindowClassName returns, so exactly the last one
// must go.
TEST(ClassNames, LongNameIsCutTo254)
{
    std::string name(255, 'q');
    // A first letter unlike the rest shows a copy that starts at the wrong place; 254 equal
    // letters would hide it.
    name[0] = 'L';
    HWND w = CreateOfClass(name.c_str());
    ASSERT_TRUE(w != NULL);
    std::string got = GetWindowClassName(w);
    EXPECT_EQ(got, name.substr(0, 254));
    DestroyWindow(w);
}

// A handle that was valid once and a null handle both give an empty string, which
// ClassifyClassName puts in CLASS_NONE.
TEST(ClassNames, DeadHandleGivesEmptyString)
{
    HWND w = CreateOfClass("QuelliborGone");
    ASSERT_TRUE(w != NULL);
    DestroyWindow(w);
    EXPECT_EQ(GetWindowClassName(w), "");
    EXPECT_EQ(GetWindowClassName(NULL), "");
}

// A library this process does not load on its own.
const char ProbeLibrary[] = "mpr.dll";
const char ProbeFunction[] = "WNetGetConnectionA";

TEST(ProcExported, LoadedLibraryKeepsItsReferenceCount)
{
    // If something else held the library, the FreeLibrary below would not unload it and the last
    // check would say nothing about the probe.
    ASSERT_TRUE(GetModuleHandleA(ProbeLibrary) == NULL);
    HMODULE module = LoadLibraryA(ProbeLibrary);
    ASSERT_TRUE(module != NULL);
    // The probe must give back exactly the reference it takes. One release too many unloads the
    // module before the next check; one too few keeps it loaded after our FreeLibrary.
    EXPECT_TRUE(IsProcExported(ProbeFunction, ProbeLibrary));
    // Still held by our one reference...
    EXPECT_TRUE(GetModuleHandleA(ProbeLibrary) == module);
    FreeLibrary(module);
    // ...and only by that one.
    EXPECT_TRUE(GetModuleHandleA(ProbeLibrary) == NULL);
}

TEST(ProcExported, LibraryLoadedByTheProbeIsUnloaded)
{
    ASSERT_TRUE(GetModuleHandleA(ProbeLibrary) == NULL);
    EXPECT_TRUE(IsProcExported(ProbeFunction, ProbeLibrary));
    EXPECT_TRUE(GetModuleHandleA(ProbeLibrary) == NULL);
    // The library has to be unloaded on the failing path as well, when it loads but lacks the
    // function.
    EXPECT_FALSE(IsProcExported("NoSuchFunctionHere", ProbeLibrary));
    EXPECT_TRUE(GetModuleHandleA(ProbeLibrary) == NULL);
}

TEST(ProcExported, MissingLibraryOrFunction)
{
    EXPECT_FALSE(IsProcExported("TrackMouseEvent", "quellibor_no_such_library.dll"));
    // The name comes without an extension; the Windows loader adds ".dll" itself.
    EXPECT_FALSE(IsProcExported("NoSuchFunctionHere", "User32"));
    EXPECT_TRUE(IsProcExported("TrackMouseEvent", "User32"));
}

// Release rule: builds an atlas and sets the counts as the skins would.
class ReleaseRule : public ::testing::Test {
protected:
    // Copies of the atlas handles. A release sets AtlasDC and AtlasBitmap to NULL, so GDI can be
    // asked about the old objects only through these.
    HDC dc = NULL;
    HBITMAP bmp = NULL;
    void SetUp() override
    {
        // Set by hand because both Kept and Freed read the flag and a release clears it.
        SkinInitialized = TRUE;
        BuildButtonAtlas();
        dc = AtlasDC;
        bmp = AtlasBitmap;
        ASSERT_EQ(GetObjectType(dc), (DWORD)OBJ_MEMDC);
        ASSERT_EQ(GetObjectType(bmp), (DWORD)OBJ_BITMAP);
    }
    void TearDown() override
    {
        // With both counts at zero the rule frees what a test left behind; after a test that
        // already released the atlas, the call does nothing more.
        SkinnedButtonCount = 0;
        HookedWindowCount = 0;
        ApplyReleaseRule();
    }
    // GetObjectType gives 0 for a handle that no longer exists. Kept and Freed are not opposites:
    // a half-finished release fails both, which is why the table test below checks the two
    // together.
    bool Kept() { return GetObjectType(dc) == OBJ_MEMDC && GetObjectType(bmp) == OBJ_BITMAP && SkinInitialized && AtlasDC == dc; }
    bool Freed() { return GetObjectType(dc) == 0 && GetObjectType(bmp) == 0 && !SkinInitialized && AtlasDC == NULL && AtlasBitmap == NULL; }
};

TEST_F(ReleaseRule, WindowFirstThenButton)
{
    SkinnedButtonCount = 1;
    HookedWindowCount = 1;
    // The button still counts, so the atlas must outlive the last hooked window.
    HookedWindowCount--;
    ApplyReleaseRule();
    EXPECT_TRUE(Kept());
    SkinnedButtonCount--;
    ApplyReleaseRule();
    EXPECT_TRUE(Freed());
}

TEST_F(ReleaseRule, ButtonFirstThenWindow)
{
    SkinnedButtonCount = 1;
    HookedWindowCount = 1;
    SkinnedButtonCount--;
    ApplyReleaseRule();
    EXPECT_TRUE(Kept());
    HookedWindowCount--;
    ApplyReleaseRule();
    EXPECT_TRUE(Freed());
}

TEST_F(ReleaseRule, NegativeCountsCountAsNone)
{
    struct Case { LONG buttons, hooked; bool frees; };
    // Each count is judged by itself, not by the sum: -1 and 1 add up to 0, and 1 and -3 to -2,
    // yet both keep the atlas because one count is above zero. The freeing case comes last since
    // the loop does not build a new atlas.
    const Case cases[] = {
        { 1, 0, false }, { 0, 1, false }, { -1, 1, false }, { 1, -3, false },
        { -1, 0, true },
    };
    for (const Case& c : cases) {
        SkinnedButtonCount = c.buttons;
        HookedWindowCount = c.hooked;
        ApplyReleaseRule();
        EXPECT_EQ(Freed(), c.frees) << c.buttons << " " << c.hooked;
        if (c.frees) EXPECT_FALSE(Kept());
        else EXPECT_TRUE(Kept()) << c.buttons << " " << c.hooked;
    }
}

TEST_F(ReleaseRule, SecondReleaseFreesNothingElse)
{
    SkinnedButtonCount = -2;
    HookedWindowCount = -1;
    ApplyReleaseRule();
    ASSERT_TRUE(Freed());
    // Objects made after the release must survive a repeated release.
    HDC other = CreateCompatibleDC(NULL);
    // GDI may hand out the values of freed handles again, so a release that kept its old handles
    // could delete these new objects.
    HBITMAP otherBmp = CreateBitmap(4, 4, 1, 32, NULL);
    ApplyReleaseRule();
    EXPECT_EQ(GetObjectType(other), (DWORD)OBJ_MEMDC);
    EXPECT_EQ(GetObjectType(otherBmp), (DWORD)OBJ_BITMAP);
    DeleteDC(other);
    DeleteObject(otherBmp);
}

// The order of the freeing calls, seen through this program's imports.
struct FreeCall { char kind; HGDIOBJ object; };
// Filled by the two recorders in call order, which is what the test checks.
std::vector<FreeCall> FreeCalls;
bool RecordFrees = false;
BOOL(WINAPI* RealDeleteDC)(HDC) = NULL;
BOOL(WINAPI* RealDeleteObject)(HGDIOBJ) = NULL;
// Forwards every call, recorded or not, because the patched import stays in place for the rest of
// the run.
BOOL WINAPI RecordDeleteDC(HDC dc) { if (RecordFrees) FreeCalls.push_back({ 'D', dc }); return RealDeleteDC(dc); }
BOOL WINAPI RecordDeleteObject(HGDIOBJ o) { if (RecordFrees) FreeCalls.push_back({ 'O', o }); return RealDeleteObject(o); }

TEST_F(ReleaseRule, FreesTheDCThenItsBitmapOnce)
{
    // The imports are patched at most once: after that their entries hold the recorders, and
    // PatchImport would find no entry with the real address.
    if (!RealDeleteDC) {
        ASSERT_TRUE(PatchImport("gdi32.dll", "DeleteDC", (void*)RecordDeleteDC, (void**)&RealDeleteDC));
        ASSERT_TRUE(PatchImport("gdi32.dll", "DeleteObject", (void*)RecordDeleteObject, (void**)&RealDeleteObject));
    }
    FreeCalls.clear();
    RecordFrees = true;
    SkinnedButtonCount = 0;
    HookedWindowCount = 0;
    ApplyReleaseRule();
    // The second call must add no further deletion of a real object to the list.
    ApplyReleaseRule();
    RecordFrees = false;
    EXPECT_TRUE(Freed());
    // A bitmap still selected in a DC must not be deleted first.
    std::vector<FreeCall> live;
    // Deleting a null handle frees nothing, so such calls are left out of the count.
    for (const FreeCall& c : FreeCalls)
        if (c.object) live.push_back(c);
    // Exactly two, the DC and its bitmap, although the rule was applied twice.
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0].kind, 'D');
    EXPECT_TRUE(live[0].object == (HGDIOBJ)dc);
    EXPECT_EQ(live[1].kind, 'O');
    EXPECT_TRUE(live[1].object == (HGDIOBJ)bmp);
}

}  // namespace
