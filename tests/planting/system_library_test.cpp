// Libraries and programs by name, in-process: a fake planted beside this
// test under a library's name is never what the toolkit or the skin loads,
// and a program is started by its full path only.
//
//     planting_system_library_test PLANTED_DLL STANDIN_EXE
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "text/win_text.h"
#include "forms/start_program.h"
#include "system/system_library.h"
#include "skin/state.h"

namespace {

std::wstring PlantedSource, StandinSource;

std::wstring OwnFolder()
{
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

std::wstring ModulePath(HMODULE module)
{
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(module, path, MAX_PATH);
    return path;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// No library of the system has this name: only the planted file has it.
const char PlantedName[] = "quellibor_planted.dll";
const wchar_t PlantedNameW[] = L"quellibor_planted.dll";

class Planted : public ::testing::Test {
protected:
    std::wstring planted = OwnFolder() + PlantedNameW;
    std::wstring marker = planted + L".ran";
    void SetUp() override
    {
        ASSERT_TRUE(CopyFileW(PlantedSource.c_str(), planted.c_str(), FALSE));
        DeleteFileW(marker.c_str());
    }
    void TearDown() override
    {
        DeleteFileW(planted.c_str());
        DeleteFileW(marker.c_str());
    }
};

// The fake is found by a name alone, so the cases below would see a search
// that reaches this folder.
TEST_F(Planted, ANameAloneFindsTheFakeBesideTheProgram)
{
    HMODULE fake = LoadLibraryW(PlantedNameW);
    ASSERT_TRUE(fake != nullptr);
    FreeLibrary(fake);
    EXPECT_TRUE(Exists(marker));
}

TEST_F(Planted, SystemLibrariesComeFromTheSystemFolderOnly)
{
    EXPECT_TRUE(LoadSystemLibrary(PlantedName) == nullptr);
    EXPECT_FALSE(IsProcExported("InitCommonControlsEx", PlantedName));
    EXPECT_FALSE(Exists(marker));

    // A library this program does not load otherwise, from the system folder.
    ASSERT_TRUE(GetModuleHandleW(L"mpr.dll") == nullptr);
    HMODULE mpr = LoadSystemLibrary("mpr.dll");
    ASSERT_TRUE(mpr != nullptr);
    EXPECT_EQ(_wcsicmp(ModulePath(mpr).c_str(), SystemFolderPath("mpr.dll").c_str()), 0);
    FreeLibrary(mpr);
}

TEST(SystemFolders, FullPathsOfTheSystemAndTheWindowsFolder)
{
    wchar_t system[MAX_PATH] = L"", windows[MAX_PATH] = L"";
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    ASSERT_GT(GetSystemWindowsDirectoryW(windows, MAX_PATH), 0u);
    EXPECT_EQ(SystemFolderPath("mpr.dll"), std::wstring(system) + L"\\mpr.dll");
    EXPECT_EQ(WindowsFolderPath("explorer.exe"), std::wstring(windows) + L"\\explorer.exe");
    EXPECT_EQ(WindowsFolderProgram("explorer.exe"), Utf8FromWide(windows) + "\\explorer.exe");
}

// The stand-in records its command line and show state beside itself.
class Programs : public ::testing::Test {
protected:
    std::wstring folder = OwnFolder() + L"programs\\";
    std::wstring record = folder + L"explorer-calls.txt";
    void SetUp() override
    {
        CreateDirectoryW(folder.c_str(), nullptr);
        ASSERT_TRUE(CopyFileW(StandinSource.c_str(), (folder + L"explorer.exe").c_str(), FALSE));
        DeleteFileW(record.c_str());
    }
    void TearDown() override
    {
        DeleteFileW(record.c_str());
        DeleteFileW((folder + L"explorer.exe").c_str());
        RemoveDirectoryW(folder.c_str());
    }
    std::string Recorded()
    {
        for (int i = 0; i < 100 && !Exists(record); ++i) Sleep(50);
        std::ifstream in(record.c_str());
        std::string line;
        std::getline(in, line);
        return line;
    }
};

TEST_F(Programs, StartedByTheirFullPathQuoted)
{
    std::string program = Utf8FromWide(folder) + "explorer.exe";
    ASSERT_TRUE(StartProgram(program, "e:\\", ShowNormal));
    EXPECT_EQ(Recorded(), "\"" + program + "\" e:\\\tshow=1");
}

TEST_F(Programs, ANameOrARelativePathIsRefused)
{
    // The current folder holds the stand-in: a search would find it.
    SetCurrentDirectoryW(folder.c_str());
    for (const char* name : {"explorer.exe", "programs\\explorer.exe", ".\\explorer.exe", "\\explorer.exe"}) {
        EXPECT_FALSE(StartProgram(name, "e:\\", ShowNormal)) << name;
    }
    SetCurrentDirectoryW(OwnFolder().c_str());
    Sleep(500);
    EXPECT_FALSE(Exists(record));
}

// Last (its suite is registered last): it changes how this process looks
// for libraries. A name alone is no longer looked for beside the program.
class Restricted : public Planted {};

TEST_F(Restricted, ANameAloneNoLongerFindsTheFake)
{
    RestrictLibrarySearch();
    EXPECT_TRUE(LoadLibraryW(PlantedNameW) == nullptr);
    EXPECT_FALSE(Exists(marker));
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        fprintf(stderr, "usage: %s PLANTED_DLL STANDIN_EXE\n", argv[0]);
        return 2;
    }
    PlantedSource = WideFromUtf8(argv[1]);
    StandinSource = WideFromUtf8(argv[2]);
    return RUN_ALL_TESTS();
}
