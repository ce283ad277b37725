// Form1 in-process with 插入时自动免疫 on, under Wine's real tray: what the
// window passes for its icon and balloons (recorded on their way to
// Shell_NotifyIconW, since no balloon's title can be read from outside),
// its system menu's items, and its GDI objects across hide-and-show cycles.
// Run with Wine's window management off for this program (see
// unmanaged_windows.sh), so that a hide costs no wait for a window manager.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/form1_commands.h"
#include "app/form1_log.h"
#include "app/form1_settings.h"
#include "app/form1_tray.h"
#include "app/settings.h"
#include "app/settings_registry.h"
#include "app/texts.h"
#include "text/win_text.h"
#include "tests/support/win_support.h"

namespace {

struct Call {
    DWORD message;
    NOTIFYICONDATAW data;
};
std::vector<Call> Calls;

BOOL WINAPI RecordAndPass(DWORD message, PNOTIFYICONDATAW data)
{
    Calls.push_back({message, *data});
    return Shell_NotifyIconW(message, data);
}

const Call* LastCall(DWORD message, UINT flag)
{
    for (auto call = Calls.rbegin(); call != Calls.rend(); ++call)
        if (call->message == message && (call->data.uFlags & flag) == flag) return &*call;
    return nullptr;
}

// A handle whose high word is 0 names the table entry of its low word;
// GetGuiResources gives 0 under Wine.
int CountGdiObjects()
{
    DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (n) return (int)n;
    int count = 0;
    for (UINT_PTR i = 1; i < 0x10000; i++)
        if (GetObjectType((HGDIOBJ)i)) count++;
    return count;
}

void DeleteSettingsKey()
{
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Xyr\\Quellibor");
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Xyr");
}

class Form1Tray : public ::testing::Test {
protected:
    void SetUp() override
    {
        Calls.clear();
        systemCall_ = NotifyIconCall;
        NotifyIconCall = RecordAndPass;
        ASSERT_TRUE(WriteAutoImmunize(UserRegistry, true));
        ASSERT_NE(CreateForm1(GetModuleHandleA(nullptr)), nullptr);
        Form_Show(Form1);
        PumpMessages(Form1);
        ASSERT_TRUE(TrayIconShown());
    }
    void TearDown() override
    {
        DestroyWindow(Form1);
        TakeQuitMessage();
        RemoveTrayIcon();
        NotifyIconCall = systemCall_;
        DeleteSettingsKey();
    }
    BOOL(WINAPI* systemCall_)(DWORD, PNOTIFYICONDATAW);
    static void Minimize() { SendMessageA(Form1, WM_SYSCOMMAND, SC_MINIMIZE, 0); }
    static void ClickIcon() { SendMessageA(Form1, TRAY_CALLBACK_MESSAGE, 0, MAKELPARAM(NIN_SELECT, TRAY_ICON_ID)); }
};

TEST_F(Form1Tray, TheIconIsTheSmallIconWithItsTooltipAndVersion4)
{
    const Call* add = LastCall(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->data.hWnd, Form1);
    EXPECT_EQ(add->data.uID, TRAY_ICON_ID);
    EXPECT_EQ(add->data.uCallbackMessage, TRAY_CALLBACK_MESSAGE);
    EXPECT_EQ(std::wstring(add->data.szTip), WideFromUtf8(Text(WT_TRAY_TOOLTIP)));
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(add->data.hIcon, &info));
    BITMAP colour = {};
    GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(colour.bmHeight, GetSystemMetrics(SM_CYSMICON));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    const Call* version = LastCall(NIM_SETVERSION, 0);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->data.uVersion, (UINT)NOTIFYICON_VERSION_4);
}

TEST_F(Form1Tray, ABalloonTitledQuelliborTellsEachLineWhileHidden)
{
    LogAndNotify("e盘已免疫\r\n");
    EXPECT_EQ(LastCall(NIM_MODIFY, NIF_INFO), nullptr);  // shown: the log alone
    Minimize();
    PumpMessages(Form1);
    ASSERT_FALSE(IsWindowVisible(Form1));
    // Each ends in room for Wine's balloon (BalloonText below).
    struct Line {
        const char* logged;
        const char* shown;
    } lines[] = {{"e盘免疫成功！\r\n", "e盘免疫成功！  "},
                 {"f盘有Autorun.inf文件，未自动免疫\r\n", "f盘有Autorun.inf文件，未自动免疫   "}};
    for (const Line& line : lines) {
        LogAndNotify(line.logged);
        const Call* balloon = LastCall(NIM_MODIFY, NIF_INFO);
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(std::wstring(balloon->data.szInfo), WideFromUtf8(line.shown));
        EXPECT_EQ(std::wstring(balloon->data.szInfoTitle), L"Quellibor  ");
        EXPECT_EQ(balloon->data.dwInfoFlags, (DWORD)NIIF_INFO);
        EXPECT_EQ(balloon->data.hWnd, Form1);
    }
}

// A stick that arrived infected and one rewritten here: warnings, shown or
// hidden; with automatic immunizing on, the repair's line after either
// comes in a balloon under its warning. (q: is no drive: its repair fails.)
TEST_F(Form1Tray, TheWormsWarningsAndTheRepairAfterThemHaveTheWarningIcon)
{
    WormFindings findings = {};
    findings.hidden = {{"Photos", 0x6}};
    findings.decoys = {{"Photos.lnk", 0x20}};
    findings.payloads = {{"x.vbs", 0x6}};
    struct Case {
        Sighting sighting;
        bool autoImmunize;
        const char* warning;
    } cases[] = {
        {SIGHTED_ON_ARRIVAL, false, "警告：q盘插入时已带有快捷方式病毒"},
        {SIGHTED_HERE, false, "警告：q盘刚被改成快捷方式病毒的样子，这台电脑可能已感染病毒"},
        {SIGHTED_ON_ARRIVAL, true, "警告：q盘插入时已带有快捷方式病毒"},
        {SIGHTED_HERE, true, "警告：q盘刚被改成快捷方式病毒的样子，这台电脑可能已感染病毒"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        AutoImmunizeOn = c.autoImmunize;
        Calls.clear();
        Form1_WormSighted('q', c.sighting, findings);
        // The repair runs on a thread of its own: its balloon comes with its outcome.
        std::vector<Call> balloons;
        for (int wait = 0; wait < 100 && balloons.size() < (c.autoImmunize ? 2u : 1u); ++wait) {
            PumpMessages(Form1);
            balloons.clear();
            for (const Call& call : Calls)
                if (call.message == NIM_MODIFY && (call.data.uFlags & NIF_INFO)) balloons.push_back(call);
        }
        ASSERT_EQ(balloons.size(), c.autoImmunize ? 2u : 1u);
        EXPECT_EQ(std::wstring(balloons[0].data.szInfo), WideFromUtf8(std::string(c.warning) + "   "));
        for (const Call& balloon : balloons) EXPECT_EQ(balloon.data.dwInfoFlags, (DWORD)NIIF_WARNING);
        if (c.autoImmunize) {
            std::wstring repair = balloons[1].data.szInfo;
            std::wstring under = WideFromUtf8(std::string(c.warning) + "   \r\nq盘修复失败：");
            EXPECT_EQ(repair.substr(0, under.size()), under);
        }
    }
    // A routine line while hidden keeps the information icon.
    Minimize();
    PumpMessages(Form1);
    LogAndNotify("q盘免疫成功！\r\n");
    EXPECT_EQ(LastCall(NIM_MODIFY, NIF_INFO)->data.dwInfoFlags, (DWORD)NIIF_INFO);
}

// Wine's balloon draws its lines wider than it measured them: each line
// keeps two blanks and one more for every 16 characters (not bytes) of it.
TEST(BalloonText, EachLineEndsInRoomForWine)
{
    struct Case {
        const char* lines;
        const char* shown;
    } cases[] = {
        {"", "  "},
        {"Quellibor", "Quellibor  "},
        {"e盘免疫成功！", "e盘免疫成功！  "},
        {"0123456789abcdef", "0123456789abcdef   "},
        {"警告：q盘刚被改成快捷方式病毒的样子，这台电脑可能已感染病毒", "警告：q盘刚被改成快捷方式病毒的样子，这台电脑可能已感染病毒   "},
        {"警告：q盘插入时已带有快捷方式病毒\r\nq盘已修复", "警告：q盘插入时已带有快捷方式病毒   \r\nq盘已修复  "},
        {"a\r\n\r\nb", "a  \r\n  \r\nb  "},
    };
    for (const Case& c : cases) EXPECT_EQ(WithRoomAtTheEnd(c.lines), c.shown) << c.lines;
}

TEST_F(Form1Tray, TheSystemMenuEndsWithTheSettingsAsTheyStand)
{
    HMENU menu = GetSystemMenu(Form1, FALSE);
    int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 4);
    EXPECT_EQ(GetMenuState(menu, count - 4, MF_BYPOSITION) & MF_SEPARATOR, (UINT)MF_SEPARATOR);
    char text[64] = "";
    GetMenuStringA(menu, count - 3, text, sizeof text, MF_BYPOSITION);
    EXPECT_EQ(std::string(text), AnsiFromUtf8(Text(WT_AUTO_IMMUNIZE_ITEM)));
    GetMenuStringA(menu, count - 2, text, sizeof text, MF_BYPOSITION);
    EXPECT_EQ(std::string(text), AnsiFromUtf8(Text(WT_START_AT_LOGON_ITEM)));
    GetMenuStringA(menu, count - 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_EQ(std::string(text), AnsiFromUtf8(Text(WT_EXPLORER_VERBS_ITEM)));
    EXPECT_TRUE(GetMenuState(menu, AUTO_IMMUNIZE_COMMAND, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(menu, START_AT_LOGON_COMMAND, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(menu, EXPLORER_VERBS_COMMAND, MF_BYCOMMAND) & MF_CHECKED);

    // Chosen while hidden: the option goes off, the icon with it, the window comes back.
    Minimize();
    PumpMessages(Form1);
    SendMessageA(Form1, WM_SYSCOMMAND, AUTO_IMMUNIZE_COMMAND, 0);
    PumpMessages(Form1);
    EXPECT_FALSE(GetMenuState(menu, AUTO_IMMUNIZE_COMMAND, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(TrayIconShown());
    EXPECT_NE(LastCall(NIM_DELETE, 0), nullptr);
    EXPECT_TRUE(IsWindowVisible(Form1));
    EXPECT_EQ(ReadUserAutoImmunize(UserRegistry), CHOSEN_OFF);
}

const int Cycles = 100;

TEST_F(Form1Tray, GdiObjectsStayLevelAcrossHideAndShowCycles)
{
    auto cycle = [] {
        Minimize();
        PumpMessages(Form1, 10);
        EXPECT_FALSE(IsWindowVisible(Form1));
        ClickIcon();
        PumpMessages(Form1, 10);
        EXPECT_TRUE(IsWindowVisible(Form1));
        // The icon taken away and brought back, with the option.
        SendMessageA(Form1, WM_SYSCOMMAND, AUTO_IMMUNIZE_COMMAND, 0);
        SendMessageA(Form1, WM_SYSCOMMAND, AUTO_IMMUNIZE_COMMAND, 0);
        EXPECT_TRUE(TrayIconShown());
    };
    // Another icon keeps Wine's tray window up while Form1's goes and comes
    // back: hiding that window would cost two seconds each time.
    NOTIFYICONDATAW other = {};
    other.cbSize = sizeof other;
    other.hWnd = Form1;
    other.uID = TRAY_ICON_ID + 1;
    other.uFlags = NIF_ICON;
    other.hIcon = LoadIconA(nullptr, (LPCSTR)IDI_APPLICATION);
    ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &other));
    cycle();  // whatever the first cycle makes once
    int before = CountGdiObjects();
    for (int i = 0; i < Cycles; ++i) cycle();
    int after = CountGdiObjects();
    Shell_NotifyIconW(NIM_DELETE, &other);
    printf("GDI objects across %d hide-and-show cycles: %d -> %d\n", Cycles, before, after);
    EXPECT_LE(after, before);
}

}  // namespace
