// The inspection and the repair under Wine, over the Win32 file layer, on
// fixture sticks made the worm's way in the removable slot the runner
// plugged (REPAIR_DRIVE): SetFileAttributesW for hiding, IShellLinkW and
// IPersistFile for the decoys.
#include <windows.h>
#include <objbase.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/window_lines.h"
#include "repair/shell_link.h"
#include "repair/worm_findings.h"
#include "repair/worm_repair.h"
#include "gtest/gtest.h"
#include "tests/repair/worm_stick_layout.h"
#include "tests/repair/worm_stick_maker.h"
#include "tests/support/path_walk.h"

namespace {

std::string Drive() {
  const char* drive = std::getenv("REPAIR_DRIVE");
  return drive ? drive : "";
}

std::wstring Wide(const std::string& utf8) {
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  std::wstring wide(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &wide[0], n);
  return wide;
}

DWORD AttributesOf(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()); }

// What a failed repair tells: its cause, with the system's code, and where.
std::string Told(const RepairOutcome& outcome) {
  return std::string(FileErrorText(outcome.cause)) + " (" + std::to_string(outcome.cause.systemCode) +
         ") at \"" + outcome.failedPath + "\"";
}

std::string BytesOf(const std::string& path) {
  HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  char buffer[4096];
  DWORD got = 0;
  ReadFile(h, buffer, sizeof buffer, &got, nullptr);
  CloseHandle(h);
  return std::string(buffer, got);
}

// Every name below a folder with its attributes and bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> snapshot;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW((Wide(folder) + L"\\*").c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return snapshot;
  do {
    std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    char utf8[MAX_PATH * 4];
    WideCharToMultiByte(CP_UTF8, 0, name.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
    std::string path = folder + "\\" + utf8;
    bool directory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    snapshot[path] = std::to_string(found.dwFileAttributes) + (directory ? "" : " " + BytesOf(path));
    if (directory) {
      std::map<std::string, std::string> inner = Snapshot(path);
      snapshot.insert(inner.begin(), inner.end());
    }
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return snapshot;
}

class WormStick : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Drive().size(), 1u) << "REPAIR_DRIVE names no drive letter";
    CoInitialize(nullptr);
  }
  void TearDown() override { CoUninitialize(); }
  // A stick made fresh in a folder of the plugged drive.
  std::string MakeFresh(const std::string& folder, const StickLayout& layout = WORM_STICK) {
    std::string root = Drive() + ":\\" + folder;
    CreateDirectoryW(Wide(root).c_str(), nullptr);
    EXPECT_EQ(MakeStick(Wide(root), layout), 0);
    return root;
  }
};

// The whole drive: the window's and the command line's case.
TEST_F(WormStick, DriveRepairedOnceThenClean) {
  const std::string root = Drive() + ":";
  ASSERT_EQ(MakeStick(Wide(root)), 0);
  ASSERT_EQ(AttributesOf(root + "\\Photos") & HIDDEN_SYSTEM, (DWORD)HIDDEN_SYSTEM) << "not hidden";

  WormFindings findings = InspectRoot(root);
  ASSERT_EQ(findings.cause, FE_OK);
  EXPECT_EQ(Paths(findings.hidden), STICK_HIDDEN);
  EXPECT_EQ(Paths(findings.decoys), STICK_DECOYS);
  EXPECT_EQ(Paths(findings.payloads), STICK_PAYLOADS);

  RepairOutcome outcome = RepairRoot(root, false);
  ASSERT_EQ(outcome.result, RP_REPAIRED) << Told(outcome);
  std::string letter = Drive();
  EXPECT_EQ(RepairLines(letter, outcome), StickRepairLines(letter));

  const DWORD HS = HIDDEN_SYSTEM;
  struct {
    const char* path;
    DWORD mustHave, mustLack;
  } after[] = {
      {"Photos", FILE_ATTRIBUTE_DIRECTORY, HS},
      {STICK_WORK_DOCS, FILE_ATTRIBUTE_DIRECTORY, HS},
      {"Notes", FILE_ATTRIBUTE_DIRECTORY, HS},
      {"report.docx", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, HS},
      {"x.vbs", 0, HS},
      {"helper.exe", 0, HS},
      {"secret.txt", FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM},
      {"System Volume Information", FILE_ATTRIBUTE_DIRECTORY | HS, 0},
      {"Music.lnk", 0, HS},
      {"Notes.lnk", 0, HS},
      {"readme.txt", 0, HS},
      {"Photos\\beach.jpg", 0, HS},
  };
  for (const auto& expected : after) {
    SCOPED_TRACE(expected.path);
    DWORD attributes = AttributesOf(root + "\\" + expected.path);
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << "missing";
    EXPECT_EQ(attributes & expected.mustHave, expected.mustHave);
    EXPECT_EQ(attributes & expected.mustLack, 0u);
  }
  for (const std::string& decoy : {std::string("Photos.lnk"), std::string("report.docx.lnk"),
                                  std::string(STICK_WORK_DOCS) + ".lnk"})
    EXPECT_EQ(AttributesOf(root + "\\" + decoy), INVALID_FILE_ATTRIBUTES) << decoy << " still there";
  EXPECT_EQ(BytesOf(root + "\\x.vbs"), "WScript.Echo \"payload stand-in\"\r\n");
  EXPECT_EQ(BytesOf(root + "\\helper.exe"), "MZ stand-in\r\n");

  std::map<std::string, std::string> repaired = Snapshot(root);
  RepairOutcome again = RepairRoot(root, false);
  EXPECT_EQ(again.result, RP_CLEAN) << Told(again);
  EXPECT_EQ(RepairLines(letter, again), CleanLine(letter));
  EXPECT_EQ(Snapshot(root), repaired);
}

// A folder as root, as the command line takes one: the dry run leaves every
// name, attribute and byte, and says what the repair then does.
TEST_F(WormStick, DryRunChangesNothingAndForetellsTheRepair) {
  const std::string root = MakeFresh("dry");
  std::map<std::string, std::string> before = Snapshot(root);
  ASSERT_GT(before.size(), 10u);
  RepairOutcome dry = RepairRoot(root, true);
  EXPECT_EQ(dry.result, RP_REPAIRED) << Told(dry);
  EXPECT_EQ(Snapshot(root), before);
  RepairOutcome real = RepairRoot(root, false);
  EXPECT_EQ(real.result, RP_REPAIRED) << Told(real);
  EXPECT_EQ(dry.shownAgain, real.shownAgain);
  EXPECT_EQ(dry.deleted, real.deleted);
  EXPECT_EQ(Paths(dry.findings.payloads), Paths(real.findings.payloads));
  EXPECT_NE(Snapshot(root), before);
}

// The one-folder variant: both shortcuts named after the drive go, the
// folder of the blank name is shown again under that name and listed, and
// what it holds and the system's own desktop.ini keep every byte and mark.
TEST_F(WormStick, OneFolderStickRepairedWithItsFolderNamedAsItWas) {
  const std::string root = MakeFresh("folder", FOLDER_STICK);
  const std::string folder = root + "\\" STICK_NBSP;
  ASSERT_EQ(AttributesOf(folder) & HIDDEN_SYSTEM, (DWORD)HIDDEN_SYSTEM) << "not hidden";
  const DWORD desktopIni = AttributesOf(root + "\\desktop.ini");
  ASSERT_EQ(desktopIni & HIDDEN_SYSTEM, (DWORD)HIDDEN_SYSTEM);
  std::map<std::string, std::string> inside = Snapshot(folder);
  ASSERT_EQ(inside.size(), 5u);

  RepairOutcome outcome = RepairRoot(root, false);
  ASSERT_EQ(outcome.result, RP_REPAIRED) << Told(outcome);
  EXPECT_EQ(Paths(outcome.findings.hidden), FOLDER_STICK_HIDDEN);
  EXPECT_EQ(Paths(outcome.findings.decoys), FOLDER_STICK_DECOYS);
  EXPECT_EQ(Paths(outcome.findings.payloads), FOLDER_STICK_PAYLOADS);
  EXPECT_EQ(outcome.deleted, FOLDER_STICK_DECOYS);
  EXPECT_EQ(outcome.blankNamed, std::vector<std::string>{STICK_NBSP});

  for (const std::string& decoy : FOLDER_STICK_DECOYS)
    EXPECT_EQ(AttributesOf(root + "\\" + decoy), INVALID_FILE_ATTRIBUTES) << decoy << " still there";
  for (const char* shown : {STICK_NBSP, "wsvc.dll", "run.vbs"})
    EXPECT_EQ(AttributesOf(root + "\\" + shown) & HIDDEN_SYSTEM, 0u) << shown;
  for (const char* kept : {"build.lnk", "Stick.lnk", "make.bat"})
    EXPECT_NE(AttributesOf(root + "\\" + kept), INVALID_FILE_ATTRIBUTES) << kept;
  EXPECT_EQ(AttributesOf(root + "\\desktop.ini"), desktopIni);
  EXPECT_EQ(Snapshot(folder), inside);
  EXPECT_EQ(BytesOf(root + "\\wsvc.dll"), "MZ stand-in\r\n");
}

// A decoy held open without delete sharing: the repair stops at it with
// the sharing failure, keeps the decoy it deleted before and leaves the
// entries hidden; once the handle is closed the next repair finishes.
TEST_F(WormStick, FailingDeletionStopsAndTheNextRepairFinishes) {
  const std::string root = MakeFresh("locked");
  std::string locked = root + "\\report.docx.lnk";
  HANDLE holder = CreateFileW(Wide(locked).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  RepairOutcome outcome = RepairRoot(root, false);
  CloseHandle(holder);
  EXPECT_EQ(outcome.result, RP_FAILED) << Told(outcome);
  EXPECT_EQ(outcome.cause, FE_SHARING) << Told(outcome);
  EXPECT_EQ(outcome.failedPath, "report.docx.lnk");
  EXPECT_EQ(RepairLines(Drive(), outcome), std::string(FileErrorText(FE_SHARING)) + "\r\n");
  EXPECT_EQ(outcome.deleted, (std::vector<std::string>{"Photos.lnk"}));
  EXPECT_EQ(AttributesOf(root + "\\Photos.lnk"), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(AttributesOf(locked), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(AttributesOf(root + "\\Photos") & HIDDEN_SYSTEM, (DWORD)HIDDEN_SYSTEM);

  RepairOutcome next = RepairRoot(root, false);
  EXPECT_EQ(next.result, RP_REPAIRED) << Told(next);
  EXPECT_EQ(next.deleted, (std::vector<std::string>{"report.docx.lnk", std::string(STICK_WORK_DOCS) + ".lnk"}));
  EXPECT_EQ(AttributesOf(locked), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(AttributesOf(root + "\\Photos") & HIDDEN_SYSTEM, 0u);
  EXPECT_EQ(AttributesOf(root + "\\helper.exe") & HIDDEN_SYSTEM, 0u);
}

DWORD WINAPI LetGoAfterAMoment(void* holder) {
  Sleep(150);
  CloseHandle((HANDLE)holder);
  return 0;
}

// A decoy that another program lets go of a moment later (Explorer, a virus
// scanner, or Wine's menu builder right after a shortcut is saved) is
// waited out: the repair goes through.
TEST_F(WormStick, AHandleLetGoAMomentLaterIsWaitedOut) {
  const std::string root = MakeFresh("brief");
  std::string held = root + "\\report.docx.lnk";
  HANDLE holder = CreateFileW(Wide(held).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  HANDLE thread = CreateThread(nullptr, 0, LetGoAfterAMoment, holder, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  RepairOutcome outcome = RepairRoot(root, false);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  ASSERT_EQ(outcome.result, RP_REPAIRED) << Told(outcome);
  EXPECT_EQ(AttributesOf(held), INVALID_FILE_ATTRIBUTES);
}

// A name with a lone surrogate goes to the system as it is, not refused by
// the layer nor turned into U+FFFD (Wine keeps names in UTF-8 and so cannot
// make it: Windows can). Names listed come back exactly.
TEST_F(WormStick, NamesReachTheSystemAsListed) {
  const FileLayer& files = PlatformFileLayer;
  const std::string lone = "x\xED\xA0\x80y";  // U+D800 alone
  FileResult made = MakeFolderAt(files, Drive() + ":", lone);
  EXPECT_NE(made.systemCode, (unsigned long)ERROR_NO_UNICODE_TRANSLATION) << FileErrorText(made);
  if (made == FE_OK) {
    EXPECT_EQ(RemoveFolderAt(files, Drive() + ":", lone), FE_OK);
  }
  const std::string names = MakeFresh("names");
  const std::string replacement = "x\xEF\xBF\xBDy";  // U+FFFD
  ASSERT_EQ(MakeFolderAt(files, names, replacement), FE_OK);
  std::vector<DirEntry> entries;
  ASSERT_EQ(ListAt(files, Drive() + ":", "names", &entries), FE_OK);
  bool found = false;
  for (const DirEntry& entry : entries) found = found || entry.name == replacement;
  EXPECT_TRUE(found);
  EXPECT_EQ(RemoveFolderAt(files, names, replacement), FE_OK);
}

// Wine's link object writes a non-ASCII local base path in the ANSI code
// page only; under code page 936 it reads back as written.
TEST(WineShortcuts, AnsiPathReadInTheSystemsCodePage) {
  ASSERT_EQ(GetACP(), 936u) << "run in the zh_CN locale";
  std::string bytes;
  ASSERT_EQ(ReadAt(PlatformFileLayer, REPAIR_FIXTURES, "chinese_doc.lnk", 4096, &bytes), FE_OK);
  ShellLink link;
  ASSERT_TRUE(ParseShellLink(bytes, &link));
  EXPECT_EQ(link.localBasePath, "Z:\\tmp\\lnkgen\\stick\\\xE6\x8A\xA5\xE5\x91\x8A.txt");
}

}  // namespace
