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
#include "tests/support/path_walk.h"

namespace {

// Counts UTF-16 units, the measure MAX_PATH uses, instead of UTF-8 bytes: three Chinese characters
// are 9 bytes but 3 units. With no output buffer the call only returns the size needed, and the
// explicit length keeps a NUL out of the count.
size_t WideLength(const std::string& utf8) {
  return (size_t)MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), nullptr, 0);
}

// A value of more than 7 characters does not fit and is treated like an unset one.
std::string EnvLetter(const char* name) {
  char buf[8];
  DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
  return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

// Empties the scratch root through the file layer and the undo themselves, not through separate
// Win32 calls. root is the drive without a closing slash, the form the layer's paths start from.
class WinRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    letter = EnvLetter("IMM_SCRATCH_DRIVE");
    ASSERT_FALSE(letter.empty()) << "run through run_win_drives.sh";
    root = letter + ":";
    // The loop below goes just one level deep and the layer refuses to remove a folder with
    // content, so an immunity left by the case before has to be undone first. The result is
    // ignored, as there may be none.
    RemoveImmunity(root);
    const FileLayer& files = PlatformFileLayer;
    OpenFolder folder(files);
    std::vector<DirEntry> entries;
    ASSERT_EQ(files.openRoot(root, folder.Receive()), FE_OK);
    ASSERT_EQ(files.listFolder(folder.get(), &entries), FE_OK);
    for (const DirEntry& e : entries) {
      // Attributes such as read-only could stop the deletion. Failures in this loop show up in the
      // second listing.
      files.setAttributes(folder.get(), e, 0);
      if (e.isDirectory)
        files.removeFolder(folder.get(), e);
      else
        files.deleteFile(folder.get(), e);
    }
    ASSERT_EQ(files.listFolder(folder.get(), &entries), FE_OK);
    ASSERT_TRUE(entries.empty());
  }
  std::string letter, root;
};

// Con really goes, though the system reads the bare name as the console.
TEST_F(WinRoot, UndoRemovesConAndLeavesTheRootEmpty) {
  // rfind with position 0 tests for a prefix: the success line begins with the drive letter.
  ASSERT_EQ(ImmunizeDrive(letter, false).rfind(letter, 0), 0u);
  EXPECT_EQ(ReadRootState(root), RS_IMMUNIZED);
  RemoveOutcome outcome = RemoveImmunity(root);
  EXPECT_EQ(outcome.result, RR_REMOVED) << FileErrorText(outcome.cause);
  // Asks Win32 itself whether Con is gone, independently of the layer under test. The closing
  // backslash makes the name a directory instead of the console device.
  std::wstring con = std::wstring(letter.begin(), letter.end()) + L":\\Autorun.inf\\Con\\";
  EXPECT_EQ(GetFileAttributesW(con.c_str()), INVALID_FILE_ATTRIBUTES);
  std::vector<DirEntry> entries;
  EXPECT_EQ(ListAt(PlatformFileLayer, root, "", &entries), FE_OK);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(ReadRootState(root), RS_NOT_IMMUNIZED);
}

// One entry has a name outside ASCII and the attributes hidden and system, so the listing must
// return both the UTF-8 name and entries that are normally not shown.
TEST_F(WinRoot, ListingGivesNamesKindsAttributesAndIds) {
  const FileLayer& files = PlatformFileLayer;
  ASSERT_EQ(WriteImmunity(root), FE_OK);
  ASSERT_EQ(MakeFileAt(files, root, "隐藏.txt"), FE_OK);
  const std::uint32_t hiddenSystem = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  ASSERT_EQ(SetAttributesAt(files, root, "隐藏.txt", hiddenSystem), FE_OK);
  std::vector<DirEntry> entries;
  ASSERT_EQ(ListAt(files, root, "", &entries), FE_OK);
  ASSERT_EQ(entries.size(), 2u);
  // The order of the listing is not fixed, so each entry is recognized by its name.
  for (const DirEntry& e : entries) {
    if (e.name == "Autorun.inf") {
      EXPECT_TRUE(e.isDirectory);
    } else {
      EXPECT_EQ(e.name, "隐藏.txt");
      EXPECT_FALSE(e.isDirectory);
      EXPECT_EQ(e.attributes & hiddenSystem, hiddenSystem);
    }
    EXPECT_FALSE(e.isLink) << e.name;
    EXPECT_NE(e.id.file, 0u) << e.name;
  }
  EXPECT_NE(entries[0].id, entries[1].id);
  // A read stops at its limit and tells that more follows.
  const std::string page = "Autorun.inf/Con/磁盘免疫成功！.html";
  std::string bytes;
  bool more = false;
  EXPECT_EQ(ReadAt(files, root, page, 10, &bytes, &more), FE_OK);
  EXPECT_EQ(bytes, std::string(EXPECTED_PAGE).substr(0, 10));
  EXPECT_TRUE(more);
  // With a limit above the page's size the whole text arrives and nothing more is announced.
  EXPECT_EQ(ReadAt(files, root, page, 4096, &bytes, &more), FE_OK);
  EXPECT_EQ(bytes, EXPECTED_PAGE);
  EXPECT_FALSE(more);
  // A folder with content is refused with the same cause as a name already taken, and the immunity
  // stays for the next SetUp to undo.
  EXPECT_EQ(RemoveFolderAt(files, root, "Autorun.inf"), FE_EXISTS);
  SetAttributesAt(files, root, "隐藏.txt", 0);
  DeleteAt(files, root, "隐藏.txt");
}

// One extra file in Con makes the undo refuse, while the state still reads as immunized. Once that
// file is deleted the same call goes through, so the refusal left the rest usable.
TEST_F(WinRoot, ForeignContentIsRefused) {
  ASSERT_EQ(WriteImmunity(root), FE_OK);
  ASSERT_EQ(MakeFileAt(PlatformFileLayer, root, "Autorun.inf/Con/x.exe"), FE_OK);
  EXPECT_EQ(RemoveImmunity(root).result, RR_FOREIGN);
  EXPECT_EQ(ReadRootState(root), RS_IMMUNIZED);
  EXPECT_EQ(DeleteAt(PlatformFileLayer, root, "Autorun.inf/Con/x.exe"), FE_OK);
  EXPECT_EQ(RemoveImmunity(root).result, RR_REMOVED);
}

// Uses no fixture, since there is no root here to clear. The undo must report a failure and not
// that there was nothing to remove.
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
  std::vector<std::string> levels;  // each folder's path, below its parent's
  std::string root = letter + ":";
  for (int i = 0; i < 6; ++i) {
    // Each name has 3 + 47 = 50 UTF-16 units, 51 with its slash. Six levels after "k:" make 2 +
    // 306 = 308, and "/Autorun.inf/Con/" adds 17, so the path checked below has 325. The letter
    // changes from a to f, so no two levels share a name.
    std::string name = "长路径" + std::string(47, (char)('a' + i));
    ASSERT_EQ(MakeFolderAt(files, root, name), FE_OK) << root.size();
    // Stored before root grows: levels[0] is the bare drive, and each later element is the parent
    // of the folder made in that round.
    levels.push_back(root);
    root += "/" + name;
  }
  ASSERT_GT(WideLength(root + "/Autorun.inf/Con/"), 300u);

  ImmunizeOutcome made = ImmunizeRoot(root, ImmunizeOptions{true, false, false});
  EXPECT_EQ(made.result, IR_IMMUNIZED) << FileErrorText(made.cause);
  EXPECT_EQ(ReadRootState(root), RS_IMMUNIZED);
  std::string page;
  EXPECT_EQ(ReadAt(files, root, "Autorun.inf/Con/磁盘免疫成功！.html", 4096, &page), FE_OK);
  EXPECT_EQ(page, EXPECTED_PAGE);

  ASSERT_EQ(MakeFileAt(files, root, "hidden.txt", {"x"}), FE_OK);
  EXPECT_EQ(SetAttributesAt(files, root, "hidden.txt", ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM), FE_OK);
  // The repair has to clear hidden and system on the file, which the loop below checks.
  EXPECT_EQ(RepairRoot(root, false).result, RP_REPAIRED);
  std::vector<DirEntry> entries;
  EXPECT_EQ(ListAt(files, root, "", &entries), FE_OK);
  for (const DirEntry& entry : entries) {
    if (entry.name == "hidden.txt") {
      EXPECT_EQ(entry.attributes & (ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM), 0u);
    }
  }
  // Autorun.inf and hidden.txt. The loop above passes silently if the file is absent, so the count
  // and the deletion that follows confirm it is there.
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(DeleteAt(files, root, "hidden.txt"), FE_OK);

  // Has to come before the folders are removed, since a folder with content is refused.
  EXPECT_EQ(RemoveImmunity(root).result, RR_REMOVED);
  // Deepest folder first, so that each one is empty when its turn comes.
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    // Cuts the folder's name out of the full path, counting in bytes. For the level "k:" the name
    // starts at 3 and the next slash is at 59, giving 56 bytes. For the deepest level find returns
    // npos, and substr stops at the end of the string.
    const std::string folder = root.substr(level->size() + 1, root.find('/', level->size() + 1) - level->size() - 1);
    EXPECT_EQ(RemoveFolderAt(files, *level, folder), FE_OK) << folder;
  }
}

}  // namespace
