// The drive list and the form's volume notices in-process: entries with the
// states that a describer gives, one entry read again in place, the opened
// list's width, and WM_DEVICECHANGE data of every shape.
#include <windows.h>
#include <dbt.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "text/win_text.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "tests/support/win_support.h"

// Creates a real form with one drive list for each test and checks it through window messages. The
// describer and the volume callback are plain functions, so they report through file-level
// statics, which SetUp empties and the tests compare. Setting a describer fills the rows, and
// DriveList_RefreshDrive then asks it about a single letter. The menu tests start a timer before
// opening the menu, because the opening message does not return until the menu has closed. Volume
// notices skip the list and go straight to the form.
static std::map<char, std::string> StateWords;  // what the describer answers per letter
static std::string DescribedLetters;            // the letters it was asked for, in order

// A letter without an entry in StateWords gets "state-" and itself, so 'c' gives "state-c". Every
// row can then be told apart, and a test fills in just the letters it changes.
static std::string DescribeFromTable(char letter)
{
    DescribedLetters += letter;
    auto found = StateWords.find(letter);
    return found == StateWords.end() ? "state-" + std::string(1, letter) : found->second;
}

static std::vector<VolumeChange> Changes;
// Runs parallel to Changes: index i in both belongs to the same notice.
static std::vector<unsigned long> ChangedUnits;

static void RecordVolumeChange(VolumeChange change, unsigned long unitMask)
{
    Changes.push_back(change);
    ChangedUnits.push_back(unitMask);
}

static const FontDef ListFont = {"Arial", 90, false, 0};
static const FormDef ListForm = {"Drive list", 6000, 3000, 1, ListFont, nullptr, RecordVolumeChange};
static const ControlDef ListControl = {DriveListKind, 301, 120, 120, 1500, 300, nullptr, 0, nullptr, nullptr};

class DriveListTest : public ::testing::Test {
protected:
    HWND form = nullptr;
    HWND list = nullptr;

    // The statics outlive the fixture, so leftovers of an earlier test must go before the form is
    // created. The menu recorders and FirstGreyed are not reset here; the menu tests see to those
    // themselves.
    void SetUp() override
    {
        StateWords.clear();
        DescribedLetters.clear();
        Changes.clear();
        ChangedUnits.clear();
        form = Form_Create(GetModuleHandleA(nullptr), ListForm);
        ASSERT_NE(form, nullptr);
        list = Control_Create(form, ListControl);
        ASSERT_NE(list, nullptr);
    }
    // Runs even when SetUp stopped early, so form may still be null. Destroying the form posts a
    // quit message, which has to be taken off the queue or it would end a message loop in a later
    // test.
    void TearDown() override
    {
        if (IsWindow(form)) DestroyWindow(form);
        TakeQuitMessage();
    }
    std::vector<std::string> Entries()
    {
        std::vector<std::string> entries;
        int count = (int)SendMessageA(list, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; ++i) {
            // CB_GETLBTEXTLEN does not count the terminating null that CB_GETLBTEXT writes, hence
            // one character more. The resize to the returned length cuts it off again: "c:" needs
            // a buffer of 3 and ends as 2.
            std::string text((size_t)SendMessageA(list, CB_GETLBTEXTLEN, i, 0) + 1, '\0');
            text.resize((size_t)SendMessageA(list, CB_GETLBTEXT, i, (LPARAM)&text[0]));
            entries.push_back(Utf8FromAnsi(text));
        }
        return entries;
    }
    int Selected() { return (int)SendMessageA(list, CB_GETCURSEL, 0, 0); }
    // Measures in the list's own font, since a width in another font could not be compared with
    // the list's. The text passes through the ANSI code page first, so a character missing there
    // is measured as its replacement.
    int TextWidth(const std::string& utf8)
    {
        std::wstring wide = WideFromAnsi(AnsiFromUtf8(utf8));
        HDC dc = GetDC(list);
        HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(list, WM_GETFONT, 0, 0));
        SIZE size = {};
        GetTextExtentPoint32W(dc, wide.c_str(), (int)wide.size(), &size);
        // The font belongs to the list, so the old one goes back into the DC before the DC is
        // released.
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        return size.cx;
    }
};

static const std::string Local = "\xe6\x9c\xac\xe5\x9c\xb0\xe7\xa3\x81\xe7\x9b\x98";  // "本地磁盘"

TEST_F(DriveListTest, EntriesCarryTheDescribedStateAndNetworkDrivesAreNotAsked)
{
    // No refresh follows: setting the describer must itself give the rows their states.
    DriveList_SetDescriber(list, DescribeFromTable);
    std::vector<std::string> entries = Entries();
    // The machine running this needs c: as its first drive and z: as its last, both of the fixed
    // kind and without a volume label. Stopping here also keeps front() and back() off an empty
    // vector.
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries.front(), "c: " + Local + " state-c");
    EXPECT_EQ(entries.back(), "z: " + Local + " state-z");
    std::string expected;  // every listed drive but the network one, once, in letter order
    for (const std::string& entry : entries) {
        ASSERT_EQ(entry[1], ':') << entry;
        if (entry == "u: \xe7\xbd\x91\xe7\xbb\x9c\xe9\xa9\xb1\xe5\x8a\xa8\xe5\x99\xa8") continue;  // "网络驱动器"
        // " state-" has seven characters and the letter makes eight, so comparing the tail leaves
        // out the kind and label, which vary by machine.
        EXPECT_EQ(entry.substr(entry.size() - 8), " state-" + entry.substr(0, 1)) << entry;
        expected += entry[0];
    }
    // Comparing the whole string catches a drive asked twice or out of order: a second question
    // about c would give "cc" at the start.
    EXPECT_EQ(DescribedLetters, expected);
}

TEST_F(DriveListTest, OneDriveReadAgainChangesItsEntryInPlaceAndKeepsTheSelection)
{
    DriveList_SetDescriber(list, DescribeFromTable);
    // The capital letter is deliberate: selecting must find the row "z:" whatever the case.
    ASSERT_TRUE(DriveList_SelectDrive(list, 'Z'));
    std::vector<std::string> before = Entries();
    int selected = Selected();
    StateWords['z'] = "changed";
    StateWords['c'] = "changed";  // not read again, so not shown
    // Drops the letters logged while the describer was being set, so what follows comes from the
    // single refresh.
    DescribedLetters.clear();
    DriveList_RefreshDrive(list, 'z');
    EXPECT_EQ(DescribedLetters, "z");
    std::vector<std::string> after = Entries();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(Selected(), selected);
    EXPECT_EQ(after[selected], "z: " + Local + " changed");
    // The closed box must show the new words too, not just the row in the opened list.
    EXPECT_EQ(Utf8FromAnsi(WindowTextA(list)), after[selected]);
    // With the old text put back in this copy, one comparison proves that no other row changed, c:
    // included.
    after[selected] = before[selected];
    EXPECT_EQ(after, before);

    // Another drive read again leaves the current one current.
    DriveList_RefreshDrive(list, 'c');
    EXPECT_EQ(Selected(), selected);
    EXPECT_EQ(Entries().front(), "c: " + Local + " changed");
    DriveList_RefreshDrive(list, 'y');  // not listed: nothing happens
    EXPECT_EQ(Entries().size(), before.size());
}

TEST_F(DriveListTest, TheOpenedListShowsTheLongestEntryWhole)
{
    const std::string longWords = "a state much longer than the closed box is wide, to be shown whole";
    StateWords['c'] = longWords;
    DriveList_SetDescriber(list, DescribeFromTable);
    int needed = TextWidth("c: " + Local + " " + longWords);
    RECT closed;
    GetWindowRect(list, &closed);
    ASSERT_GT(needed, closed.right - closed.left);  // the test means something
    int dropped = (int)SendMessageA(list, CB_GETDROPPEDWIDTH, 0, 0);
    EXPECT_GE(dropped, needed);
    // Without an upper limit, a list that simply opened very wide would pass.
    EXPECT_LE(dropped, needed + 60);  // no wider than the text and its margins

    ShowWindow(form, SW_SHOWNORMAL);
    SendMessageA(list, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(list, &info));
    RECT client;
    // The client area leaves out the borders and any scroll bar, so this is the room that the text
    // really has, whatever width the combo box reports.
    GetClientRect(info.hwndList, &client);
    EXPECT_GE(client.right - client.left, needed);
    SendMessageA(list, CB_SHOWDROPDOWN, FALSE, 0);

    // A shorter state later narrows it again.
    StateWords['c'] = "short";
    DriveList_RefreshDrive(list, 'c');
    // The width must come from the rows as they are now. One that only ever grew would stay at or
    // above needed.
    EXPECT_LT((int)SendMessageA(list, CB_GETDROPPEDWIDTH, 0, 0), needed);
}

TEST_F(DriveListTest, SelectingByLetterAndTheStartDrive)
{
    char directory[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, directory);
    // The list reports lower-case letters while the directory may begin with a capital, so "C:\"
    // has to become 'c' before comparing. The tests must run from a drive with a letter.
    char start = (char)tolower(directory[0]);
    ASSERT_TRUE(DriveList_SelectDrive(list, 'z'));
    EXPECT_EQ(DriveList_CurrentLetter(list), 'z');
    // A failed selection returns false and leaves the current drive as it was, which the next line
    // checks.
    EXPECT_FALSE(DriveList_SelectDrive(list, 'y'));  // never mapped here
    EXPECT_EQ(DriveList_CurrentLetter(list), 'z');
    DriveList_SelectStartDrive(list);
    EXPECT_EQ(DriveList_CurrentLetter(list), start);
}

// The context menu, read from inside its own modal loop by a timer: its
// items' texts, where it opened, and what a key chooses.
static std::vector<std::string> MenuTexts;
static POINT MenuCorner;
static WPARAM MenuAnswer;  // the character to choose with, or VK_ESCAPE
static std::string Chosen;

static void ChooseFirst() { Chosen += "first;"; }
static void ChooseSecond() { Chosen += "second;"; }

static bool FirstGreyed;
static bool IsFirstEnabled() { return !FirstGreyed; }
// One flag for each item, in the order of MenuTexts, taken while the menu is open.
static std::vector<bool> MenuGreyed;

// The letters after & are the keys that the tests answer with, r and o. An item whose last field
// is null counts as enabled.
static const MenuItemDef TestMenu[] = {
    {"\xe8\xa7\xa3\xe9\x99\xa4\xe5\x85\x8d\xe7\x96\xab(&R)", ChooseFirst, IsFirstEnabled},  // "解除免疫(&R)"
    {"&Open", ChooseSecond, nullptr},
};

// The menu's modal loop dispatches this timer. Until the menu window is visible the callback just
// returns and is tried again 50 ms later; once it is, the timer is killed first so that the items
// are recorded once.
static void CALLBACK ReadOpenMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    // "#32768" is the window class that Windows gives its menus.
    HWND menuWindow = FindWindowA("#32768", nullptr);
    if (!menuWindow || !IsWindowVisible(menuWindow)) return;
    KillTimer(nullptr, timer);
    HMENU menu = (HMENU)SendMessageA(menuWindow, MN_GETHMENU, 0, 0);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = "";
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        MenuTexts.push_back(Utf8FromAnsi(text));
        MenuGreyed.push_back((GetMenuState(menu, i, MF_BYPOSITION) & MF_GRAYED) != 0);
    }
    RECT rect;
    GetWindowRect(menuWindow, &rect);
    MenuCorner = {rect.left, rect.top};
    // Posted rather than sent, so that the menu's own loop handles the keys after this callback
    // has returned, the character before the Escape.
    if (MenuAnswer != VK_ESCAPE) PostMessageA(menuWindow, WM_CHAR, MenuAnswer, 0);
    // A greyed item's key leaves the menu open: Escape closes it then.
    PostMessageA(menuWindow, WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(DriveListTest, TheContextMenuShowsItsTableAndRunsTheChosenItem)
{
    DriveList_SetContextMenu(list, TestMenu, 2);
    ShowWindow(form, SW_SHOWNORMAL);
    SetFocus(list);
    RECT listRect;
    GetWindowRect(list, &listRect);
    // Three ways to open the same menu. The field key matters only for WM_KEYUP and where only for
    // WM_CONTEXTMENU; an empty chosen means that no handler may run.
    struct { const char* how; UINT message; WPARAM key; LPARAM where; WPARAM answer; const char* chosen; } cases[] = {
        {"keyboard, menu key, o", WM_KEYUP, VK_APPS, 0, 'o', "second;"},
        {"mouse point, r", WM_CONTEXTMENU, 0, MAKELPARAM(listRect.left + 30, listRect.top + 5), 'r', "first;"},
        {"keyboard point, Escape", WM_CONTEXTMENU, 0, -1, VK_ESCAPE, ""},
    };
    for (const auto& c : cases) {
        MenuTexts.clear();
        Chosen.clear();
        MenuAnswer = c.answer;
        SetTimer(nullptr, 0, 50, ReadOpenMenu);
        if (c.message == WM_CONTEXTMENU)
            SendMessageA(list, WM_CONTEXTMENU, (WPARAM)list, c.where);
        else
            SendMessageA(list, c.message, c.key, 0);
        EXPECT_EQ(MenuTexts, (std::vector<std::string>{TestMenu[0].text, TestMenu[1].text})) << c.how;
        EXPECT_EQ(Chosen, c.chosen) << c.how;
        // A position of -1 is how Windows marks a menu asked for by keyboard; like the menu key,
        // it opens the menu at the list's lower left corner. A mouse position is in screen
        // coordinates, read as signed 16-bit halves because a monitor left of the main one has
        // negative ones.
        POINT expected = c.where == -1 || c.message != WM_CONTEXTMENU
                             ? POINT{listRect.left, listRect.bottom}
                             : POINT{(short)LOWORD(c.where), (short)HIWORD(c.where)};
        EXPECT_EQ(MenuCorner.x, expected.x) << c.how;
        EXPECT_EQ(MenuCorner.y, expected.y) << c.how;
    }
}

TEST_F(DriveListTest, AnItemGreyedAsTheMenuOpensRunsNothing)
{
    DriveList_SetContextMenu(list, TestMenu, 2);
    ShowWindow(form, SW_SHOWNORMAL);
    SetFocus(list);
    // Greyed, enabled, then greyed again shows that the item's state is asked at each opening and
    // not kept from the first.
    for (bool greyed : {true, false, true}) {
        FirstGreyed = greyed;
        MenuTexts.clear();
        MenuGreyed.clear();
        Chosen.clear();
        MenuAnswer = 'r';
        SetTimer(nullptr, 0, 50, ReadOpenMenu);
        SendMessageA(list, WM_KEYUP, VK_APPS, 0);
        EXPECT_EQ(MenuGreyed, (std::vector<bool>{greyed, false})) << greyed;
        EXPECT_EQ(Chosen, greyed ? "" : "first;") << greyed;
    }
    // SetUp does not reset this static, so a greyed item would carry over into later tests.
    FirstGreyed = false;
}

// WM_DEVICECHANGE data, built exactly as long as it claims to be, so that a
// read past it would touch memory of its own neighbours only.
struct Notice {
    const char* name;
    WPARAM event;
    DWORD size;  // 0: no data at all
    DWORD deviceType;
    DWORD unitMask;
    bool raised;
    // The mask that the callback must receive, which can be smaller than unitMask; 0 where raised
    // is false.
    unsigned long units;
};

static LRESULT SendNotice(HWND form, const Notice& n)
{
    if (!n.size) return SendMessageA(form, WM_DEVICECHANGE, n.event, 0);
    std::vector<unsigned char> data(n.size, 0);
    DEV_BROADCAST_VOLUME volume = {};
    volume.dbcv_size = n.size;
    volume.dbcv_devicetype = n.deviceType;
    volume.dbcv_unitmask = n.unitMask;
    // Copies no more than the claimed size. A bare header is 12 bytes and ends just before the
    // unit mask, so the form has to check the size before it reads the mask.
    memcpy(data.data(), &volume, n.size < sizeof volume ? n.size : sizeof volume);
    return SendMessageA(form, WM_DEVICECHANGE, n.event, (LPARAM)data.data());
}

TEST_F(DriveListTest, OnlyWellFormedVolumeNoticesReachTheForm)
{
    // Bit 0 stands for a:, so e: is bit 4 and f: is bit 5.
    const DWORD full = sizeof(DEV_BROADCAST_VOLUME), e = 1u << 4, f = 1u << 5;
    // Bits above 25 have no letter: 0xF0000020 must arrive as 0x20, which is f: alone, while
    // 0xFC000000 leaves nothing and must raise no event at all.
    const Notice notices[] = {
        {"arrival", DBT_DEVICEARRIVAL, full, DBT_DEVTYP_VOLUME, e | f, true, e | f},
        {"removal", DBT_DEVICEREMOVECOMPLETE, full, DBT_DEVTYP_VOLUME, e, true, e},
        {"bits past z dropped", DBT_DEVICEARRIVAL, full, DBT_DEVTYP_VOLUME, 0xF0000000u | f, true, f},
        {"no data", DBT_DEVICEARRIVAL, 0, 0, 0, false, 0},
        {"header only", DBT_DEVICEARRIVAL, sizeof(DEV_BROADCAST_HDR), DBT_DEVTYP_VOLUME, 0, false, 0},
        {"size field only", DBT_DEVICEARRIVAL, sizeof(DWORD), 0, 0, false, 0},
        {"another device type", DBT_DEVICEARRIVAL, full, DBT_DEVTYP_PORT, e, false, 0},
        {"empty mask", DBT_DEVICEREMOVECOMPLETE, full, DBT_DEVTYP_VOLUME, 0, false, 0},
        {"only bits past z", DBT_DEVICEARRIVAL, full, DBT_DEVTYP_VOLUME, 0xFC000000u, false, 0},
        {"query remove", DBT_DEVICEQUERYREMOVE, full, DBT_DEVTYP_VOLUME, e, false, 0},
        {"remove pending", DBT_DEVICEREMOVEPENDING, full, DBT_DEVTYP_VOLUME, e, false, 0},
        {"nodes changed", DBT_DEVNODES_CHANGED, 0, 0, 0, false, 0},
    };
    for (const Notice& n : notices) {
        Changes.clear();
        ChangedUnits.clear();
        EXPECT_EQ(SendNotice(form, n), TRUE) << n.name;  // never refuses a device query
        if (!n.raised) {
            EXPECT_TRUE(Changes.empty()) << n.name;
            // Nothing was recorded for this row, so the checks on element 0 below must be skipped.
            continue;
        }
        ASSERT_EQ(Changes.size(), 1u) << n.name;
        EXPECT_EQ(Changes[0], n.event == DBT_DEVICEARRIVAL ? VolumeArrived : VolumeRemoved) << n.name;
        EXPECT_EQ(ChangedUnits[0], n.units) << n.name;
    }
}
