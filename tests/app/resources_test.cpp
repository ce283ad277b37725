// The resources of the real Quellibor.exe (its path is the first argument):
// icon group 1, the link cursor, the version block, the manifest and the
// names of Explorer's verbs that the installer points at.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/resource_ids.h"
#include "app/texts.h"
#include "text/win_text.h"

// Reads the resources of a built executable through the Win32 resource and version calls and
// compares them with what the program relies on. main stores the path in ExePath before any test
// runs; the fixture maps that file as data for each test and frees it afterwards, and Resource
// gives out pointers into the mapping. The icon, cursor, manifest and string tests work on that
// mapping, while the version test opens the file by its path. Group directories are read by laying
// packed structs over the raw bytes, so the structs have to match the stored layout.
static std::string ExePath;

#pragma pack(push, 2)
// The entry takes 14 bytes as stored. With the default packing the DWORD would round the struct up
// to 16, and entries[1] would be read two bytes too far on.
struct IconDirEntry {  // GRPICONDIRENTRY
    BYTE width, height, colorCount, reserved;
    WORD planes, bitCount;
    DWORD bytesInRes;
    WORD id;
};
struct CursorDirEntry {  // GRPCURSORDIRENTRY
    WORD width, height, planes, bitCount;
    DWORD bytesInRes;
    WORD id;
};
// Six bytes that open an icon group and a cursor group alike. The entries follow at once, so dir +
// 1 is the first of them.
struct GroupDir {
    WORD reserved, type, count;
};
#pragma pack(pop)

class ResourcesTest : public ::testing::Test {
protected:
    // Loaded anew for each test. Pointers from Resource lead into this module and end with it in
    // TearDown.
    HMODULE exe = nullptr;
    void SetUp() override
    {
        // As a data file the program is only mapped: its entry point does not run and its imports
        // are not loaded.
        exe = LoadLibraryExA(ExePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(exe, nullptr) << ExePath;
    }
    void TearDown() override { FreeLibrary(exe); }
    // Gives null for a resource that is not there, so the tests assert on the result before
    // reading it. The bytes belong to the module and are not freed. The size is written only when
    // the resource is found, and FindResourceA wants the name before the type, the reverse of the
    // order here.
    const BYTE* Resource(LPCSTR type, LPCSTR name, DWORD* size = nullptr)
    {
        HRSRC found = FindResourceA(exe, name, type);
        if (!found) return nullptr;
        if (size) *size = SizeofResource(exe, found);
        return (const BYTE*)LockResource(LoadResource(exe, found));
    }
};

// One image for each common scale (100 %, 150 %, 200 %), so that Windows
// picks the icon's and the cursor's size instead of stretching a smaller one.
TEST_F(ResourcesTest, IconGroupOneHoldsA16To48PixelImageIn16Colours)
{
    // The RT_ constants are narrow or wide pointers depending on UNICODE; the cast fits them to
    // the A functions in either build.
    const BYTE* group = Resource((LPCSTR)RT_GROUP_ICON, MAKEINTRESOURCEA(APP_ICON_ID));
    ASSERT_NE(group, nullptr);
    const GroupDir* dir = (const GroupDir*)group;
    const IconDirEntry* entries = (const IconDirEntry*)(dir + 1);
    std::set<int> sizes;
    for (int i = 0; i < dir->count; ++i) {
        EXPECT_EQ(entries[i].bitCount, 4);
        EXPECT_EQ(entries[i].colorCount, 16);
        EXPECT_EQ(entries[i].width, entries[i].height);
        sizes.insert(entries[i].width);
        // An icon image starts directly with its bitmap header, unlike a cursor image, which has
        // its hot spot first. The header is checked as well because the group entry only repeats
        // what the image should be.
        const BITMAPINFOHEADER* image =
            (const BITMAPINFOHEADER*)Resource((LPCSTR)RT_ICON, MAKEINTRESOURCEA(entries[i].id));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->biBitCount, 4);
        EXPECT_EQ(image->biWidth, entries[i].width);
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48}));
    // The set drops duplicates: 16, 16, 24, 32 and 48 would pass the line above, and only the
    // count of 5 would give it away.
    EXPECT_EQ(dir->count, 4);

    // Asked for 24 pixels, the system gets the 24-pixel image, not a stretched 16.
    int id = LookupIconIdFromDirectoryEx((PBYTE)group, TRUE, 24, 24, LR_DEFAULTCOLOR);
    const BITMAPINFOHEADER* chosen = (const BITMAPINFOHEADER*)Resource((LPCSTR)RT_ICON, MAKEINTRESOURCEA(id));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->biWidth, 24);
}

TEST_F(ResourcesTest, LinkCursorHas32To64PixelImagesWithTheirHotSpots)
{
    const BYTE* group = Resource((LPCSTR)RT_GROUP_CURSOR, MAKEINTRESOURCEA(LINK_CURSOR_ID));
    ASSERT_NE(group, nullptr);
    const GroupDir* dir = (const GroupDir*)group;
    ASSERT_EQ(dir->count, 3);
    // The hot spot stays on the star's upper-left point at each size.
    // The 32-pixel image in 256 colours; the larger ones, of the same four
    // colours, in 16.
    struct { int size; WORD hotX, hotY, bits; } cases[] = {{32, 11, 7, 8}, {48, 17, 11, 4}, {64, 22, 14, 4}};
    for (const auto& c : cases) {
        // windres writes 1 as the group entry's bit count; the image below is what counts.
        int id = LookupIconIdFromDirectoryEx((PBYTE)group, FALSE, c.size, c.size, LR_DEFAULTCOLOR);
        DWORD size = 0;
        const BYTE* cursor = Resource((LPCSTR)RT_CURSOR, MAKEINTRESOURCEA(id), &size);
        ASSERT_NE(cursor, nullptr) << c.size;
        // A cursor image opens with two words, the hot spot's x and y, so its bitmap header begins
        // 4 bytes in.
        const WORD* hotSpot = (const WORD*)cursor;
        EXPECT_EQ(hotSpot[0], c.hotX) << c.size;
        EXPECT_EQ(hotSpot[1], c.hotY) << c.size;
        const BITMAPINFOHEADER* image = (const BITMAPINFOHEADER*)(cursor + 4);
        EXPECT_EQ(image->biWidth, c.size);
        // The header's height covers the colour image and the mask stacked below it: 64 for the
        // 32-pixel cursor.
        EXPECT_EQ(image->biHeight, 2 * c.size);
        EXPECT_EQ(image->biBitCount, c.bits);

        // The system reads the same hot spot from it.
        HICON made = CreateIconFromResourceEx((PBYTE)cursor, size, FALSE, 0x00030000, c.size, c.size, 0);
        ASSERT_NE(made, nullptr);
        ICONINFO info = {};
        ASSERT_TRUE(GetIconInfo(made, &info));
        EXPECT_EQ(info.xHotspot, (DWORD)c.hotX) << c.size;
        EXPECT_EQ(info.yHotspot, (DWORD)c.hotY) << c.size;
        // GetIconInfo makes new bitmaps for the caller, which have to be deleted apart from the
        // cursor itself.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyCursor(made);
    }
}

// Looks a name up in the string table 080404B0, language 0804 with code page 04B0. A name that is
// not there comes back as a marker text, so the comparison fails with something readable.
static std::wstring VersionString(const BYTE* block, const wchar_t* name)
{
    std::wstring path = std::wstring(L"\\StringFileInfo\\080404B0\\") + name;
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block, path.c_str(), (void**)&value, &length)) return L"<missing>";
    // The length may count the closing NUL, which is dropped: "2012" reported as 5 characters
    // becomes 4. Testing the length first keeps an empty value from being read at index -1.
    return std::wstring(value, length && !value[length - 1] ? length - 1 : length);
}

TEST_F(ResourcesTest, VersionBlockNames2012ForTheChinesePrcStringTable)
{
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(ExePath.c_str(), &handle);
    ASSERT_GT(size, 0u);
    // VerQueryValueW returns pointers into this buffer, so it has to live until the last check.
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(ExePath.c_str(), 0, size, &block[0]));
    const BYTE* data = (const BYTE*)block.data();

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data, L"\\", (void**)&fixed, &length));
    // The major number sits in the high word and the minor in the low one: MAKELONG(0, 2012) is
    // 0x07DC0000, version 2012.0.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 2012));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 2012));
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, (DWORD)VFT_APP);

    struct { const wchar_t* name; const wchar_t* value; } cases[] = {
        {L"FileVersion", L"2012"}, {L"ProductVersion", L"2012"}, {L"CompanyName", L"Xyr"},
        {L"ProductName", L"Quellibor"}, {L"InternalName", L"Quellibor"}, {L"OriginalFilename", L"Quellibor.exe"},
    };
    for (const auto& c : cases) EXPECT_EQ(VersionString(data, c.name), c.value) << c.name;

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(data, L"\\VarFileInfo\\Translation", (void**)&translation, &length));
    // Language and code page must name the string table read above: 1200 is 0x04B0.
    EXPECT_EQ(translation[0], 0x0804);
    EXPECT_EQ(translation[1], 1200);
}

TEST_F(ResourcesTest, ManifestSetsTheUtf8CodePage)
{
    DWORD size = 0;
    // Windows looks for a program's own manifest under ID 1.
    const BYTE* manifest = Resource((LPCSTR)RT_MANIFEST, MAKEINTRESOURCEA(1), &size);
    ASSERT_NE(manifest, nullptr);
    // The resource is not closed by a NUL, so its size has to bound the text.
    std::string text((const char*)manifest, size);
    EXPECT_NE(text.find("<activeCodePage"), std::string::npos);
    EXPECT_NE(text.find(">UTF-8</activeCodePage>"), std::string::npos);
}

// Per-monitor where Windows has it, system-aware on Windows 7 and 8.
TEST_F(ResourcesTest, ManifestDeclaresDpiAwareness)
{
    DWORD size = 0;
    const BYTE* manifest = Resource((LPCSTR)RT_MANIFEST, MAKEINTRESOURCEA(1), &size);
    ASSERT_NE(manifest, nullptr);
    std::string text((const char*)manifest, size);
    EXPECT_NE(text.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>"),
              std::string::npos);
    // Windows takes the first item of this list that it knows, so the newer mode has to stand
    // before the older.
    EXPECT_NE(text.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                        "PerMonitorV2, PerMonitor</dpiAwareness>"),
              std::string::npos);
}

// As Explorer reads "@Quellibor.exe,-201": the window's own words in Simplified Chinese.
TEST_F(ResourcesTest, TheVerbsNamesAreTheWindowsWords)
{
    const struct {
        UINT id;
        const char* words;
    } names[] = {{IMMUNIZE_VERB_STRING_ID, SIMPLIFIED_WINDOW_TEXTS.texts[WT_IMMUNIZE_VERB]},
                   {REPAIR_VERB_STRING_ID, SIMPLIFIED_WINDOW_TEXTS.texts[WT_REPAIR_VERB]}};
    for (const auto& name : names) {
        const wchar_t* text = nullptr;
        // With a buffer size of 0, LoadStringW stores a pointer to the string inside the resource
        // instead of copying it. That string has no closing NUL, so the returned length is needed
        // below.
        int length = LoadStringW(exe, name.id, (LPWSTR)&text, 0);
        ASSERT_GT(length, 0) << name.id;
        EXPECT_EQ(Utf8FromWide(std::wstring(text, length)), name.words);
    }
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has taken its own flags out of argv by now, so the first argument left is the
    // program's path.
    if (argc < 2) {
        fprintf(stderr, "usage: resources_test Quellibor.exe\n");
        return 2;
    }
    // Has to be set before the tests run, since SetUp loads the file from it.
    ExePath = argv[1];
    return RUN_ALL_TESTS();
}
