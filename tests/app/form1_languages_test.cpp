// Form1 in the language that the system's locale chooses, started under
// zh_CN, zh_TW and en_US (QUELLIBOR_LOCALE): every text of its controls,
// labels, menus, tooltip, balloon, About box and log lines read back as
// the window shows it, in that language's words and script; an immunize,
// an undo and a plugged stick log their lines in it. Runs with a fresh
// folder mapped to t: as its current drive.
//
//   form1_languages_test --expect=zh-Hans|zh-Hant|en [gtest options]
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/form1_commands.h"
#include "app/form1_settings.h"
#include "app/form1_tray.h"
#include "app/texts.h"
#include "app/window_language.h"
#include "forms/form_state.h"
#include "forms/label.h"
#include "text/win_text.h"
#include "tests/support/win_support.h"

namespace {

TextLanguage Expected = SIMPLIFIED_CHINESE;
const unsigned CodePageOf[TEXT_LANGUAGE_COUNT] = {936, 950, 1252};

std::wstring Wide(const char* utf8)
{
    return WideFromUtf8(utf8);
}

// Whether the text is in the expected language's script: every character
// of a Chinese text in its own code page (Big5 has no Simplified-only
// characters), none but ASCII in an English one, and no question mark
// that the table does not have.
bool InScript(const std::wstring& text)
{
    if (text.find(L'?') != std::wstring::npos) return false;
    if (Expected == ENGLISH) {
        for (wchar_t c : text)
            if (c >= 0x80) return false;
        return true;
    }
    BOOL usedDefault = FALSE;
    UINT codePage = CodePageOf[Expected];
    int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.c_str(), (int)text.size(), nullptr, 0,
                                     nullptr, &usedDefault);
    return length > 0 || text.empty() ? !usedDefault : false;
}

#define EXPECT_SHOWN(shown, utf8)                                              \
    do {                                                                       \
        std::wstring shownText = (shown);                                      \
        EXPECT_EQ(shownText, Wide(utf8));                                      \
        EXPECT_TRUE(InScript(shownText)) << Utf8FromWide(shownText);           \
    } while (0)

std::wstring WindowTextW(HWND window)
{
    wchar_t text[1024] = L"";
    GetWindowTextW(window, text, 1024);
    return text;
}

std::wstring LabelText(LabelId label)
{
    return WideFromAnsi(Label_GetText(Form1, label));
}

std::wstring FaceOf(HFONT font, int* charset)
{
    LOGFONTW log = {};
    GetObjectW(font, sizeof log, &log);
    *charset = log.lfCharSet;
    return log.lfFaceName;
}

// The items of the popup menu that show() opens, read while it is open
// (a timer's call runs in the menu's own loop), then the menu is closed.
std::vector<std::wstring> OpenedMenu;

void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND window = FindWindowW(L"#32768", nullptr);
    if (!window || !IsWindowVisible(window)) return;
    HMENU menu = (HMENU)SendMessageW(window, MN_GETHMENU, 0, 0);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t text[256] = L"";
        GetMenuStringW(menu, i, text, 256, MF_BYPOSITION);
        OpenedMenu.push_back(text);
    }
    KillTimer(nullptr, timer);
    EndMenu();
}

std::vector<std::wstring> ItemsOfMenuOpenedBy(const std::function<void()>& show)
{
    OpenedMenu.clear();
    UINT_PTR timer = SetTimer(nullptr, 0, 50, ReadOpenMenu);
    show();
    KillTimer(nullptr, timer);
    PumpMessages(Form1);
    return OpenedMenu;
}

// The About box's title and text, read while it is open; then OK.
std::wstring AboutTitle, AboutText;

void CALLBACK ReadAboutBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND box = FindWindowW(L"#32770", nullptr);
    if (!box || GetWindow(box, GW_OWNER) != Form1) return;
    AboutTitle = WindowTextW(box);
    wchar_t text[1024] = L"";
    GetDlgItemTextW(box, 0xFFFF, text, 1024);  // the box's static text
    AboutText = text;
    KillTimer(nullptr, timer);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

std::vector<NOTIFYICONDATAW> IconCalls;

BOOL WINAPI RecordIconCall(DWORD, PNOTIFYICONDATAW data)
{
    IconCalls.push_back(*data);
    return TRUE;
}

class Form1InItsLanguage : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetWindowLanguage(ChooseWindowLanguage(GetUserDefaultUILanguage(), GetACP(), "", ""));
        NotifyIconCall = RecordIconCall;
        ASSERT_NE(CreateForm1(GetModuleHandleA(nullptr)), nullptr);
        Form_Show(Form1);
        PumpMessages(Form1, 200);
    }
    void TearDown() override
    {
        RemoveTrayIcon();
        DestroyWindow(Form1);
        TakeQuitMessage();
        SetWindowLanguage(SIMPLIFIED_CHINESE);
    }
    static std::wstring Log() { return WindowTextW(Text1); }
};

TEST_F(Form1InItsLanguage, IsTheLanguageOfTheLocale)
{
    ASSERT_EQ(GetACP(), CodePageOf[Expected]) << "the test does not run under the locale it was given";
    EXPECT_EQ(WindowLanguage(), Expected);
}

TEST_F(Form1InItsLanguage, ControlsAndLabelsShowTheirTexts)
{
    EXPECT_SHOWN(WindowTextW(Form1), Text(WT_FORM1_CAPTION));
    EXPECT_SHOWN(WindowTextW(Check1), Text(WT_CHECK1_CAPTION));
    EXPECT_SHOWN(WindowTextW(Command1), Text(WT_COMMAND1_CAPTION));
    EXPECT_SHOWN(Log(), Text(WT_TEXT1_START));
    const struct {
        LabelId* label;
        WindowText text;
    } labels[] = {{&Label1, WT_LABEL1_CAPTION}, {&Label2, WT_LABEL2_CAPTION}, {&Label3, WT_LABEL3_CAPTION},
                  {&Label4, WT_LABEL4_CAPTION}, {&Label5, WT_LABEL5_CAPTION}, {&Label6, WT_LABEL6_CAPTION},
                  {&Label7, WT_LABEL7_CAPTION}};
    for (const auto& l : labels) EXPECT_SHOWN(LabelText(*l.label), Text(l.text));
}

TEST_F(Form1InItsLanguage, EveryFontIsTheLanguagesFaceAndCharset)
{
    const WindowTexts& texts = WindowTextsOf(Expected);
    std::vector<HFONT> fonts;
    for (HWND control : {Check1, Text1, Command1, Drive1}) fonts.push_back((HFONT)SendMessageW(control, WM_GETFONT, 0, 0));
    for (const FormLabel& label : GetFormState(Form1)->labels) fonts.push_back(label.font);
    for (HFONT font : fonts) {
        int charset = -1;
        EXPECT_EQ(FaceOf(font, &charset), Wide(texts.fontFace));
        EXPECT_EQ(charset, texts.charset);
    }
}

TEST_F(Form1InItsLanguage, DriveEntriesTellKindsAndStatesInTheLanguage)
{
    const WindowTexts& texts = WindowTextsOf(Expected);
    int count = (int)SendMessageW(Drive1, CB_GETCOUNT, 0, 0);
    ASSERT_GT(count, 0);
    bool sawT = false;
    for (int i = 0; i < count; ++i) {
        wchar_t entry[512] = L"";
        SendMessageW(Drive1, CB_GETLBTEXT, i, (LPARAM)entry);
        std::wstring text = entry;
        // What follows the letter and the label: the kind, then the state.
        size_t after = text.rfind(L"] ");
        std::wstring words = after == std::wstring::npos ? text.substr(3) : text.substr(after + 2);
        EXPECT_TRUE(InScript(words)) << Utf8FromWide(text);
        bool kindFound = false;
        for (int k = RemovableDrive; k < DriveKindCount; ++k)
            if (words.compare(0, Wide(texts.kinds[k]).size(), Wide(texts.kinds[k])) == 0) kindFound = true;
        EXPECT_TRUE(kindFound) << Utf8FromWide(text);
        if (text.compare(0, 2, L"t:") == 0) {
            sawT = true;
            EXPECT_EQ(words, Wide(texts.kinds[FixedDrive]) + L" " + Wide(texts.states[RS_NOT_IMMUNIZED]));
        }
    }
    EXPECT_TRUE(sawT);
}

TEST_F(Form1InItsLanguage, MenusShowTheirItems)
{
    HMENU system = GetSystemMenu(Form1, FALSE);
    int count = GetMenuItemCount(system);
    ASSERT_GE(count, 4);
    wchar_t item[256] = L"";
    GetMenuStringW(system, count - 3, item, 256, MF_BYPOSITION);
    EXPECT_SHOWN(item, Text(WT_AUTO_IMMUNIZE_ITEM));
    GetMenuStringW(system, count - 2, item, 256, MF_BYPOSITION);
    EXPECT_SHOWN(item, Text(WT_START_AT_LOGON_ITEM));
    GetMenuStringW(system, count - 1, item, 256, MF_BYPOSITION);
    EXPECT_SHOWN(item, Text(WT_EXPLORER_VERBS_ITEM));

    std::vector<std::wstring> drive = ItemsOfMenuOpenedBy([] {
        RECT r;
        GetWindowRect(Drive1, &r);
        SendMessageW(Drive1, WM_CONTEXTMENU, (WPARAM)Drive1, MAKELPARAM(r.left + 5, r.top + 5));
    });
    ASSERT_EQ(drive.size(), 3u);
    EXPECT_SHOWN(drive[0], Text(WT_REMOVE_IMMUNITY_ITEM));
    EXPECT_SHOWN(drive[1], Text(WT_OPEN_DRIVE_ITEM));
    EXPECT_SHOWN(drive[2], Text(WT_REPAIR_HIDDEN_ITEM));

    std::vector<std::wstring> tray = ItemsOfMenuOpenedBy([] { ShowTrayMenu({100, 100}); });
    ASSERT_EQ(tray.size(), 5u);
    EXPECT_SHOWN(tray[0], Text(WT_SHOW_WINDOW_ITEM));
    EXPECT_SHOWN(tray[1], Text(WT_AUTO_IMMUNIZE_ITEM));
    EXPECT_SHOWN(tray[2], Text(WT_START_AT_LOGON_ITEM));
    EXPECT_SHOWN(tray[3], Text(WT_EXPLORER_VERBS_ITEM));
    EXPECT_SHOWN(tray[4], Text(WT_EXIT_ITEM));
}

TEST_F(Form1InItsLanguage, TheIconsTooltipAndBalloonAndTheAboutBox)
{
    IconCalls.clear();
    ShowTrayIcon();
    ShowTrayBalloon(LogLine(WT_SETTING_NOT_SAVED));
    ASSERT_GE(IconCalls.size(), 2u);
    EXPECT_SHOWN(IconCalls.front().szTip, Text(WT_TRAY_TOOLTIP));
    EXPECT_SHOWN(IconCalls.back().szInfo, WithRoomAtTheEnd(Text(WT_SETTING_NOT_SAVED)).c_str());
    EXPECT_SHOWN(IconCalls.back().szInfoTitle, WithRoomAtTheEnd(Text(WT_BALLOON_TITLE)).c_str());

    AboutTitle.clear();
    UINT_PTR timer = SetTimer(nullptr, 0, 50, ReadAboutBox);
    Label6_Click();
    KillTimer(nullptr, timer);
    EXPECT_SHOWN(AboutTitle, Text(WT_ABOUT_TITLE));
    EXPECT_SHOWN(AboutText, Text(WT_ABOUT_TEXT));
}

// The lines of a refresh, an immunize of t:, its undo and a stick plugged
// into t:, as the log shows them; the first two also as words of their own.
TEST_F(Form1InItsLanguage, ARefreshAnImmunizeAnUndoAndAPluggedStickLogTheirLines)
{
    const char* const immunized[TEXT_LANGUAGE_COUNT] = {"t盘免疫成功！", "磁碟 t: 免疫成功！", "Drive t: immunized!"};
    const char* const arrived[TEXT_LANGUAGE_COUNT] = {"已插入磁盘 t:", "已插入磁碟 t:", "Drive t: plugged in"};
    ASSERT_TRUE(DriveList_SelectDrive(Drive1, 't'));
    Label7_Click();
    Command1_Click();
    RemoveImmunity_Click();
    Form_DeviceChange(VolumeArrived, 1ul << ('t' - 'a'));
    PumpMessages(Form1);
    std::string expected = std::string(Text(WT_TEXT1_START)) + LogLine(WT_DRIVES_REFRESHED) + immunized[Expected] +
                           LOG_LINE_END + LogLine(WT_REMOVED, {"t"}) + arrived[Expected] + LOG_LINE_END;
    EXPECT_SHOWN(Log(), expected.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        if (strncmp(argv[i], "--expect=", 9) == 0 && !LanguageOfTag(argv[i] + 9, &Expected)) return 2;
    return RUN_ALL_TESTS();
}
