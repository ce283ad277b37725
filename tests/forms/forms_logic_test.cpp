// What the forms toolkit decides without a window.
#include <gtest/gtest.h>

#include "forms/access_key.h"
#include "forms/drive_entries.h"
#include "forms/tab_order.h"
#include "forms/twips.h"

// Feeds tables of input and expected result to the toolkit's plain functions, without a window and
// without state shared between tests. Tab order and drive selection answer with a position in the
// given vector, or -1 when it is empty. Drive masks count from a: at bit 0.
TEST(AccessKey, IsTheCharacterAfterASingleAmpersand)
{
    // A double ampersand is a literal one and is skipped as a pair, so "&&&x" is a pair followed
    // by "&x" and gives 'X'. Letters come back as capitals, and 0 means no key.
    struct { const char* caption; char key; } cases[] = {
        {"\xe4\xb8\x80\xe9\x94\xae\xe5\x85\x8d\xe7\x96\xab(&Z)", 'Z'},  // "一键免疫(&Z)"
        {"&open", 'O'}, {"Save &2", '2'}, {"Tom && Jerry", 0}, {"A && &b", 'B'}, {"plain", 0},
        {"trailing &", 0}, {"&&&x", 'X'},
    };
    for (const auto& c : cases) EXPECT_EQ(AccessKeyOf(c.caption), c.key) << c.caption;
}

TEST(TabOrder, FollowsTabIndicesAndWrapsRound)
{
    // The immunizer's focusable controls in creation order: Check1 10, Text1 6, Command1 4, Drive1 3.
    std::vector<int> tabIndices = {10, 6, 4, 3};
    EXPECT_EQ(FirstInTabOrder(tabIndices), 3);  // Drive1
    // Both from and to are positions, not tab indices. Forward from position 3 (index 3) comes
    // position 2 (index 4), and after position 0 (index 10) it wraps to 3.
    struct { int from; bool backwards; int to; } cases[] = {
        {3, false, 2}, {2, false, 1}, {1, false, 0}, {0, false, 3},
        {3, true, 0}, {0, true, 1}, {1, true, 2}, {2, true, 3},
        {-1, false, 3}, {-1, true, 0},  // focus outside the list: first or last
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextInTabOrder(tabIndices, c.from, c.backwards), c.to) << c.from << " " << c.backwards;
    EXPECT_EQ(NextInTabOrder({}, -1, false), -1);
    EXPECT_EQ(FirstInTabOrder({}), -1);
}

TEST(DriveEntries, LetterLabelKindAndStateEachAfterOneSpace)
{
    // Empty parts leave no stray space or brackets. A capital letter is written small, and a kind
    // outside the enum, such as 42, adds no word.
    struct { DriveInfo drive; const char* text; } cases[] = {
        {{'c', "", UnknownDrive, ""}, "c:"},
        {{'C', "System", UnknownDrive, ""}, "c: [System]"},
        {{'e', "KINGSTON", RemovableDrive, "已免疫"}, "e: [KINGSTON] 可移动磁盘 已免疫"},
        {{'f', "", RemovableDrive, "无法读取"}, "f: 可移动磁盘 无法读取"},
        {{'d', "Data", FixedDrive, "未免疫"}, "d: [Data] 本地磁盘 未免疫"},
        {{'u', "", NetworkDrive, ""}, "u: 网络驱动器"},
        {{'v', "DVD", CdRomDrive, "有Autorun.inf文件"}, "v: [DVD] 光驱 有Autorun.inf文件"},
        {{'l', "", RamDisk, "部分免疫"}, "l: 内存盘 部分免疫"},
        {{'q', "", UnknownDrive, "未免疫"}, "q: 未免疫"},  // no kind: the state follows the letter
        {{'q', "", (DriveKind)42, ""}, "q:"},
    };
    for (const auto& c : cases) EXPECT_EQ(DriveEntryText(c.drive), c.text) << c.text;
}

TEST(DriveEntries, OnlyNetworkDrivesGoUnread)
{
    for (DriveKind kind : {UnknownDrive, RemovableDrive, FixedDrive, CdRomDrive, RamDisk})
        EXPECT_TRUE(DriveIsRead(kind)) << kind;
    EXPECT_FALSE(DriveIsRead(NetworkDrive));
}

TEST(DriveEntries, MasksGiveLettersInOrder)
{
    std::vector<DriveInfo> drives = DrivesOfMask((1ul << 2) | (1ul << 18) | (1ul << 25));
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[0].letter, 'c');
    EXPECT_EQ(drives[1].letter, 's');
    EXPECT_EQ(drives[2].letter, 'z');
    struct { unsigned long mask; const char* letters; } cases[] = {
        {0, ""}, {1, "a"}, {(1ul << 4) | (1ul << 5), "ef"}, {1ul << 25, "z"},
        {0xFC000000ul, ""},                  // bits past z are no drives
        {0xFFFFFFFFul, "abcdefghijklmnopqrstuvwxyz"},
    };
    for (const auto& c : cases) EXPECT_EQ(LettersOfMask(c.mask), c.letters) << c.mask;
}

TEST(DriveEntries, SelectionKeepsTheDriveOrFallsBack)
{
    std::vector<DriveInfo> drives = DrivesOfMask((1ul << 2) | (1ul << 18) | (1ul << 25));
    // The kept letter wins in either case; if it is not listed the fallback is tried, and then the
    // first row. With c, s and z, {'t', 'z'} gives 2 and {'t', 'q'} gives 0.
    struct { char keep, fallback; int selected; } cases[] = {
        {'s', 'c', 1}, {'S', 'c', 1}, {'t', 'z', 2}, {'t', 'q', 0}, {0, 's', 1}, {0, 0, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(DriveToSelect(drives, c.keep, c.fallback), c.selected) << c.keep;
    EXPECT_EQ(DriveToSelect({}, 'c', 'c'), -1);
}

TEST(Twips, TheFormsNumbersGiveItsPixels)
{
    // An inch has 1440 twips, so a pixel is 15 twips at 96 dpi and 12 at 120: 800 / 15 = 53.3
    // gives 53, and 6375 / 12 = 531.25 gives 531.
    struct { int twips, dpi, pixels; } cases[] = {
        {6375, 96, 425}, {3195, 96, 213}, {800, 96, 53}, {2985, 96, 199}, {3015, 96, 201},
        {1095, 96, 73}, {6375, 120, 531}, {0, 96, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TwipsToPixels(c.twips, c.dpi), c.pixels) << c.twips;
    EXPECT_EQ(PixelsToTwips(6, 96), 90);
}
