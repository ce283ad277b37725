// Reading a root's state and undoing an immunity over the Win32 file layer,
// on the drive letters that run_win_drives.sh maps (see win_immunize_test).
#include <windows.h>

#include <string>
#include <vector>

#include "app/immunize_drive.h"
#include "immunity/immunize.h"
#include "immunity/root_state.h"
#include "immunity/unimmunize.h"
#include "fileio/file_layer.h"
#include "gtest/gtest.h"
#include "repair/worm_repair.h"
#include "tests/immunize/expected_bytes.h"

namespace {

// The null buffer makes the call return the number of UTF-16 units needed, and the explicit length
// keeps a closing NUL out of the count. Path limits are counted in these units, not in UTF-8
// bytes: 长 is three bytes but one unit.
size_t WideLength(const std::string& utf8) {
  return (size_t)MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), nullptr, 0);
}

// Gives an empty string when the variable is unset, empty or too long. For a value that does not
// fit, the system returns the size it needs, NUL included: seven characters give 7 and pass, eight
// give 9 and fail the test against 8.
std::string EnvLetter(const char* name) {
  char buf[8];
  DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
  return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

class WinRoot : public ::testing::Test {
 protected:
  // Empties the whole scratch drive before each test of the fixture, so a test may leave things
  // behind. The immunity goes first, through its own undo, and its result is ignored because the
  // root may hold none.
  void SetUp() override {
    letter = EnvLetter("IMM_SCRATCH_DRIVE");
    ASSERT_FALSE(letter.empty()) << "run through run_win_drives.sh";
    root = letter + ":";
    RemoveImmunity(root);
    std::vector<DirEntry> entries;
    ASSERT_EQ(PlatformFileLayer.listDirectory(root + "/", &entries), FE_OK);
    for (const DirEntry& e : entries) {
      std::string path = root + "/" + e.name;
      // Attributes are cleared first because Windows refuses to delete a read-only file. Results
      // are not checked here: the second listing shows whatever stayed.
      PlatformFileLayer.setAttributes(path, 0);
      if (e.isDirectory)
        PlatformFileLayer.removeDirectory(path);
      else
        PlatformFileLayer.deleteFile(path);
    }
    // The same vector is used again, so the check for emptiness relies on the listing replacing
    // the old entries.
    ASSERT_EQ(PlatformFileLayer.listDirectory(root + "/", &entries), FE_OK);
    ASSERT_TRUE(entries.empty());
  }
  std::string letter, root;
};

// Con really goes, though the system reads the bare name as the console.
TEST_F(WinRoot, UndoRemovesConAndLeavesTheRootEmpty) {
  // The search from position 0 backwards is a test for a prefix: the report has to begin with the
  // drive letter.
  ASSERT_EQ(ImmunizeDrive(letter, false).rfind(letter, 0), 0u);
  EXPECT_EQ(ReadRootState(root), RS_IMMUNIZED);
  RemoveOutcome outcome = RemoveImmunity(root);
  EXPECT_EQ(outcome.result, RR_REMOVED) << FileErrorText(outcome.cause);
  std::wstring con = std::wstring(letter.begin(), letter.end()) + L":\\Autorun.inf\\Con\\";
  EXPECT_EQ(GetFileAttributesW(con.c_str()), INVALID_FILE_ATTRIBUTES);
  std::vector<DirEntry> entries;
  EXPECT_EQ(PlatformFileLayer.listDirectory(root + "/", &entries), FE_OK);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(ReadRootState(root), RS_NOT_IMMUNIZED);
}

TEST_F(WinRoot, ListingGivesNamesKindsAndAttributes) {
  ASSERT_EQ(WriteImmunity(root), FE_OK);
  FileHandle f;
  ASSERT_EQ(PlatformFileLayer.openTextOutput(root + "/隐藏.txt", &f), FE_OK);
  ASSERT_EQ(PlatformFileLayer.closeFile(f), FE_OK);
  const std::uint32_t hiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  ASSERT_EQ(PlatformFileLayer.setAttributes(root + "/隐藏.txt", hiddenSystem), FE_OK);
  std::vector<DirEntry> entries;
  // The root is given without the slash that SetUp adds; the layer has to take both forms.
  ASSERT_EQ(PlatformFileLayer.listDirectory(root, &entries), FE_OK);
  ASSERT_EQ(entries.size(), 2u);
  for (const DirEntry& e : entries) {
    if (e.name == "Autorun.inf") {
      EXPECT_TRUE(e.isDirectory);
    } else {
      EXPECT_EQ(e.name, "隐藏.txt");
      EXPECT_FALSE(e.isDirectory);
      // Masked, since the file system may set further bits, such as the archive one.
      EXPECT_EQ(e.attributes & hiddenSystem, hiddenSystem);
    }
  }
  std::string bytes;
  // A file longer than the limit is an error, not a shortened read: the page does not fit in 10
  // bytes but does in 4096.
  EXPECT_EQ(PlatformFileLayer.readFile(root + "/Autorun.inf/Con/磁盘免疫成功！.html", 10, &bytes),
            FE_IO);
  EXPECT_EQ(PlatformFileLayer.readFile(root + "/Autorun.inf/Con/磁盘免疫成功！.html", 4096, &bytes),
            FE_OK);
  EXPECT_EQ(bytes.compare(0, 8, "<html>\r\n"), 0);
  EXPECT_EQ(PlatformFileLayer.removeDirectory(root + "/Autorun.inf"), FE_EXISTS);
  PlatformFileLayer.setAttributes(root + "/隐藏.txt", 0);
  PlatformFileLayer.deleteFile(root + "/隐藏.txt");
}

TEST_F(WinRoot, ForeignContentIsRefused) {
  ASSERT_EQ(WriteImmunity(root), FE_OK);
  FileHandle f;
  ASSERT_EQ(PlatformFileLayer.openTextOutput(root + "/Autorun.inf/Con/x.exe", &f), FE_OK);
  ASSERT_EQ(PlatformFileLayer.closeFile(f), FE_OK);
  EXPECT_EQ(RemoveImmunity(root).result, RR_FOREIGN);
  EXPECT_EQ(ReadRootState(root), RS_IMMUNIZED);
  PlatformFileLayer.deleteFile(root + "/Autorun.inf/Con/x.exe");
  // With the foreign file gone the same call succeeds, so the refusal left the immunity in a state
  // that can still be undone.
  EXPECT_EQ(RemoveImmunity(root).result, RR_REMOVED);
}

TEST(WinRootMissing, DriveWithNothingBehindItIsUnreadable) {
  for (const char* name : {"IMM_MISSING_DRIVE", "IMM_UNMAPPED_DRIVE"}) {
    std::string letter = EnvLetter(name);
    ASSERT_FALSE(letter.empty());
    RootReading reading = ReadRoot(letter + ":");
    EXPECT_EQ(reading.state, RS_UNREADABLE) << name;
    EXPECT_EQ(reading.cause, FE_NOT_READY) << name;
    EXPECT_EQ(RemoveImmunity(letter + ":").result, RR_FAILED) << name;
  }
}

// A root far past MAX_PATH (260 UTF-16 units): every operation of the layer
// and every step of the core works there as on a drive's root.
TEST(LongRoot, EveryOperationWorksPastMaxPath) {
  std::string letter = EnvLetter("IMM_SCRATCH_DRIVE");
  ASSERT_FALSE(letter.empty()) << "run through run_win_drives.sh";
  const FileLayer& files = PlatformFileLayer;
  std::vector<std::string> levels;
  std::string root = letter + ":";
  // Each level adds 51 units: a slash, three Chinese characters and 47 letters. Six levels after a
  // two-unit drive make 308, and the 17 of "/Autorun.inf/Con/" bring it to 325.
  for (int i = 0; i < 6; ++i) {
    root += "/长路径" + std::string(47, (char)('a' + i));
    levels.push_back(root);
    ASSERT_EQ(files.makeDirectory(root), FE_OK) << root.size();
  }
  ASSERT_GT(WideLength(root + "/Autorun.inf/Con/"), 300u);

  ImmunizeOutcome made = ImmunizeRoot(root, ImmunizeOptions{true, false, false});
  EXPECT_EQ(made.result, IR_IMMUNIZED) << FileErrorText(made.cause);
  EXPECT_EQ(ReadRootState(root), RS_IMMUNIZED);
  std::string page;
  EXPECT_EQ(files.readFile(root + "/Autorun.inf/Con/磁盘免疫成功！.html", 4096, &page), FE_OK);
  EXPECT_EQ(page, EXPECTED_PAGE);

  FileHandle file;
  ASSERT_EQ(files.openTextOutput(root + "/hidden.txt", &file), FE_OK);
  EXPECT_EQ(files.writeLine(file, "x"), FE_OK);
  EXPECT_EQ(files.closeFile(file), FE_OK);
  EXPECT_EQ(files.setAttributes(root + "/hidden.txt", ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM), FE_OK);
  EXPECT_EQ(RepairRoot(root, false).result, RP_REPAIRED);
  std::vector<DirEntry> entries;
  EXPECT_EQ(files.listDirectory(root, &entries), FE_OK);
  for (const DirEntry& entry : entries) {
    if (entry.name == "hidden.txt") {
      EXPECT_EQ(entry.attributes & (ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM), 0u);
    }
  }
  // The repaired file and Autorun.inf: the repair has to leave the immunity in place.
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(files.deleteFile(root + "/hidden.txt"), FE_OK);

  EXPECT_EQ(RemoveImmunity(root).result, RR_REMOVED);
  // Deepest level first, as a directory can be removed only when it is empty.
  for (auto level = levels.rbegin(); level != levels.rend(); ++level)
    EXPECT_EQ(files.removeDirectory(*level), FE_OK);
}

}  // namespace
