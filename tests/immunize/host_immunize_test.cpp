// The immunize command against temporary folders through the POSIX file
// layer, and against a fault-injecting layer for each failing step.
#include <dirent.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/immunize_drive.h"
#include "app/window_lines.h"
#include "immunity/immunize.h"
#include "app/texts.h"
#include "fileio/file_layer.h"
#include "tests/support/drive_folder_layer.h"
#include "gtest/gtest.h"
#include "tests/immunize/expected_bytes.h"
#include "tests/immunize/host_tree.h"

namespace {

// The page name in UTF-8 bytes: U+FF01 is EF BC 81, not the ASCII '!'.
const char PAGE_NAME[] =
    "\xE7\xA3\x81\xE7\x9B\x98\xE5\x85\x8D\xE7\x96\xAB\xE6\x88\x90\xE5\x8A\x9F\xEF\xBC\x81.html";
// The fixture maps this letter, but the tests pass "m" to ImmunizeDrive as a literal, so a change
// here has to be made in those calls as well.
const char DRIVE = 'm';

// All that a failed run returns: the cause's text and CR LF, with no drive letter in front, unlike
// the success line, which opens with the letter.
std::string Line(FileError cause) { return std::string(FileErrorText(cause)) + "\r\n"; }

const std::string PAGE_REL = std::string("Autorun.inf/Con/") + PAGE_NAME;
// In TreeOf's notation a directory ends in '/' and paths are relative to the root. Comparing whole
// sets means that an extra entry fails a test just as a missing one does.
const std::set<std::string> IMMUNIZED_TREE = {"Autorun.inf/", "Autorun.inf/Con/", PAGE_REL};

class HostDrive : public ::testing::Test {
 protected:
  // The folder is checked before it is mapped; a fatal failure here keeps the test body from
  // running.
  void SetUp() override {
    root = MakeTempFolder();
    ASSERT_FALSE(root.empty());
    MapDriveToFolder(DRIVE, root);
  }
  // An empty folder name unmaps the letter. That comes first, so the letter never leads to a
  // folder already removed.
  void TearDown() override {
    MapDriveToFolder(DRIVE, "");
    RemoveTree(root);
  }
  std::string root;
};

TEST_F(HostDrive, SuccessWritesExactTreeAndPage) {
  // The fixture maps only 'm', so the second round shows that the letter's case does not matter
  // for finding the drive, while the success line repeats it as typed.
  for (const char* letter : {"m", "M"}) {
    SCOPED_TRACE(letter);
    EXPECT_EQ(ImmunizeDrive(letter, false), std::string(letter) + SUCCESS_SUFFIX);
    EXPECT_EQ(TreeOf(root), IMMUNIZED_TREE);
    EXPECT_EQ(ReadFile(root + "/" + PAGE_REL), EXPECTED_PAGE);
    // The second letter leads to the same folder and needs it empty again: an Autorun.inf left
    // there would make that run fail.
    RemoveTree(root + "/Autorun.inf");
  }
}

TEST_F(HostDrive, AlreadyImmunizedFailsAndKeepsPage) {
  ASSERT_EQ(ImmunizeDrive("m", false), std::string("m") + SUCCESS_SUFFIX);
  // Different content tells a page left alone from one written again with the same bytes.
  WriteFile(root + "/" + PAGE_REL, "changed");
  EXPECT_EQ(ImmunizeDrive("m", false), "路径/文件访问错误\r\n");
  EXPECT_EQ(ReadFile(root + "/" + PAGE_REL), "changed");
  EXPECT_EQ(TreeOf(root), IMMUNIZED_TREE);
}

TEST_F(HostDrive, BlockingFileFailsThenForcedRemovesIt) {
  WriteFile(root + "/Autorun.inf", BLOCKER_TEXT);
  // Without force, a file in the way gives the same cause as a directory already made, and its
  // content is kept.
  EXPECT_EQ(ImmunizeDrive("m", false), Line(FE_EXISTS));
  EXPECT_EQ(ReadFile(root + "/Autorun.inf"), BLOCKER_TEXT);
  EXPECT_EQ(TreeOf(root), std::set<std::string>{"Autorun.inf"});

  // Forced mode only takes the blocking file away: it returns an empty string and builds no tree.
  // It takes a second, ordinary run to immunize the drive.
  EXPECT_EQ(ImmunizeDrive("m", true), "");
  EXPECT_TRUE(TreeOf(root).empty());

  EXPECT_EQ(ImmunizeDrive("m", false), std::string("m") + SUCCESS_SUFFIX);
  EXPECT_EQ(TreeOf(root), IMMUNIZED_TREE);
}

// Forced mode removes a file named Autorun.inf, not a directory of that name, so an immunity
// already in place survives it with its page.
TEST_F(HostDrive, ForcedLeavesDirectoryAndEmptyDriveAlone) {
  EXPECT_EQ(ImmunizeDrive("m", true), "");
  EXPECT_TRUE(TreeOf(root).empty());

  ASSERT_EQ(ImmunizeDrive("m", false), std::string("m") + SUCCESS_SUFFIX);
  EXPECT_EQ(ImmunizeDrive("m", true), "");
  EXPECT_EQ(TreeOf(root), IMMUNIZED_TREE);
  EXPECT_EQ(ReadFile(root + "/" + PAGE_REL), EXPECTED_PAGE);
}

TEST_F(HostDrive, DriveWithNothingBehindItIsNotReady) {
  // An unmapped letter, and a letter whose folder has gone.
  MapDriveToFolder('n', "");
  MapDriveToFolder('o', root + "/gone");
  for (const char* letter : {"n", "o"}) {
    SCOPED_TRACE(letter);
    EXPECT_EQ(ImmunizeDrive(letter, false), "设备不可用\r\n");
    // Forced mode stays silent even about a drive that is not there.
    EXPECT_EQ(ImmunizeDrive(letter, true), "");
  }
  // TearDown unmaps only DRIVE, so this letter has to be released here.
  MapDriveToFolder('o', "");
  EXPECT_TRUE(TreeOf(root).empty());
}

TEST_F(HostDrive, InputThatIsNoDriveLetterCreatesNothing) {
  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  // With the root as working directory, a relative path built from bad input, say from "" or ".",
  // would land in the folder that TreeOf checks below.
  ASSERT_EQ(chdir(root.c_str()), 0);
  // Even "m:" is refused although m is mapped: ImmunizeDrive takes one bare ASCII letter and
  // nothing after it.
  for (const char* input : {"", "mm", "1", ".", "/", "\xEF\xBC\xA1", "m:"}) {
    SCOPED_TRACE(input);
    EXPECT_EQ(ImmunizeDrive(input, false), Line(FE_INVALID_NAME));
    EXPECT_EQ(ImmunizeDrive(input, true), "");
  }
  // The checks since the chdir are EXPECTs, which do not leave the test, so the old directory is
  // restored before TearDown removes this one.
  EXPECT_EQ(chdir(cwd), 0);
  EXPECT_TRUE(TreeOf(root).empty());
}

// A layer in front of the POSIX one that fails the n-th call of one
// operation with a chosen cause and counts every call.
enum Op { OP_MKDIR, OP_CREATE, OP_WRITE, OP_CLOSE, OP_DELETE };
struct Fault {
  Op op;
  int nth;  // 1-based
  FileResult cause;
};
// Set it together with clearing Calls, since nth counts from the last clearing. In its initial
// zero state nth is 0, which no call matches.
Fault CurrentFault;
// Indexed by Op and sized by the last enumerator, so an operation added after OP_DELETE needs a
// new size here.
int Calls[OP_DELETE + 1];
// Files opened with success minus files closed; it is 0 after a run that leaks no handle.
int OpenFiles;

// Counts first and compares afterwards, so nth 1 is the first call. With {OP_WRITE, 3} two writes
// pass, the third fails and a fourth would pass again. Each wrapper must ask exactly once per
// call, or the count is off.
bool Fails(Op op) {
  ++Calls[op];
  return CurrentFault.op == op && CurrentFault.nth == Calls[op];
}
FileResult FaultyMakeFolder(FolderHandle parent, const std::string& name, FolderHandle* made) {
  // The caller may pass null when it wants no handle; otherwise it gets NO_FOLDER even when the
  // failure is injected.
  if (made) *made = NO_FOLDER;
  return Fails(OP_MKDIR) ? CurrentFault.cause : DriveFolderLayer().makeFolder(parent, name, made);
}
FileResult FaultyCreate(FolderHandle parent, const std::string& name, FileHandle* f) {
  *f = NO_FILE;
  if (Fails(OP_CREATE)) return CurrentFault.cause;
  FileResult e = DriveFolderLayer().createFile(parent, name, f);
  if (e == FE_OK) ++OpenFiles;
  return e;
}
// There is no Op for rewriting, so this never fails by injection. It is wrapped only because
// FaultyClose lowers OpenFiles for these files too.
FileResult FaultyRewrite(FolderHandle parent, const DirEntry& entry, FileHandle* f) {
  FileResult e = DriveFolderLayer().rewriteFile(parent, entry, f);
  if (e == FE_OK) ++OpenFiles;
  return e;
}
FileResult FaultyWrite(FileHandle f, const std::string& t) {
  return Fails(OP_WRITE) ? CurrentFault.cause : DriveFolderLayer().writeLine(f, t);
}
FileResult FaultyClose(FileHandle f) {
  --OpenFiles;
  FileResult e = DriveFolderLayer().closeFile(f);  // the handle is released either way
  return Fails(OP_CLOSE) ? CurrentFault.cause : e;
}
// An injected failure does not reach the real layer, so the file is still on the disk afterwards.
FileResult FaultyDelete(FolderHandle parent, const DirEntry& entry) {
  return Fails(OP_DELETE) ? CurrentFault.cause : DriveFolderLayer().deleteFile(parent, entry);
}
// Built once and kept for the whole program, so the pointer handed to UseFileLayer stays valid.
// Operations not replaced here go straight to the POSIX layer.
const FileLayer& FaultyLayer() {
  static const FileLayer layer = [] {
    FileLayer faulty = DriveFolderLayer();
    faulty.makeFolder = FaultyMakeFolder;
    faulty.createFile = FaultyCreate;
    faulty.rewriteFile = FaultyRewrite;
    faulty.writeLine = FaultyWrite;
    faulty.closeFile = FaultyClose;
    faulty.deleteFile = FaultyDelete;
    return faulty;
  }();
  return layer;
}

// The page's first n lines, as the file keeps them after a failed write.
std::string PagePrefix(int lines) {
  std::string page = EXPECTED_PAGE, out;
  size_t at = 0;
  for (int i = 0; i < lines; ++i) {
    // The 2 takes in the CR LF itself: PagePrefix(2) is "<html>\r\n<head>\r\n". The page has five
    // lines, so lines may run from 0 to 5.
    size_t end = page.find("\r\n", at) + 2;
    out += page.substr(at, end - at);
    at = end;
  }
  return out;
}

struct StepCase {
  const char* name;
  Fault fault;
  std::set<std::string> tree;  // what stays on the drive
  int pageLines;               // lines the page keeps, -1 when there is no page
};

TEST_F(HostDrive, EachFailingStepGivesOneLineAndKeepsEarlierWork) {
  // A full run makes two folders, creates one file, writes five lines and closes it, which sets
  // the nth values below. A write that fails at line n leaves n - 1 lines.
  const StepCase cases[] = {
      {"step 2", {OP_MKDIR, 1, FE_WRITE_PROTECTED}, {}, -1},
      {"step 3", {OP_MKDIR, 2, FE_DISK_FULL}, {"Autorun.inf/"}, -1},
      {"step 4", {OP_CREATE, 1, FE_ACCESS_DENIED}, {"Autorun.inf/", "Autorun.inf/Con/"}, -1},
      {"step 5, first line", {OP_WRITE, 1, FE_DISK_FULL}, IMMUNIZED_TREE, 0},
      {"step 5, third line", {OP_WRITE, 3, FE_IO}, IMMUNIZED_TREE, 2},
      {"step 5, last line", {OP_WRITE, 5, FE_NOT_READY}, IMMUNIZED_TREE, 4},
      {"step 6", {OP_CLOSE, 1, FE_DISK_FULL}, IMMUNIZED_TREE, 5},
  };
  UseFileLayer(&FaultyLayer());
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentFault = c.fault;
    // Calls are numbered within one run, so each case starts from zero.
    std::fill(std::begin(Calls), std::end(Calls), 0);
    OpenFiles = 0;
    EXPECT_EQ(ImmunizeDrive("m", false), Line(c.fault.cause));
    EXPECT_EQ(TreeOf(root), c.tree);
    EXPECT_EQ(OpenFiles, 0) << "the page must be closed after a failure";
    if (c.pageLines >= 0) {
      EXPECT_EQ(ReadFile(root + "/" + PAGE_REL), PagePrefix(c.pageLines));
    }
    // Nothing runs after the failing step.
    int expectedWrites = c.fault.op == OP_WRITE ? c.fault.nth : (c.fault.op == OP_CLOSE ? 5 : 0);
    // The failing call counts too: a fault at the third write expects 3 calls, one at closing all
    // 5, and one before the writing 0.
    EXPECT_EQ(Calls[OP_WRITE], expectedWrites);
    // A failed run does not clean up after itself.
    EXPECT_EQ(Calls[OP_DELETE], 0);
    RemoveTree(root + "/Autorun.inf");
  }
  // The layer in use is global, and later tests need the plain one back.
  UseFileLayer(&DriveFolderLayer());
}

TEST_F(HostDrive, ForcedModeSwallowsDeleteFailure) {
  WriteFile(root + "/Autorun.inf", BLOCKER_TEXT);
  UseFileLayer(&FaultyLayer());
  CurrentFault = {OP_DELETE, 1, FE_ACCESS_DENIED};
  std::fill(std::begin(Calls), std::end(Calls), 0);
  EXPECT_EQ(ImmunizeDrive("m", true), "");
  // Tried once and not repeated; the failure is known only from this count and the file still
  // there, since the returned line is empty.
  EXPECT_EQ(Calls[OP_DELETE], 1);
  EXPECT_EQ(Calls[OP_MKDIR] + Calls[OP_CREATE], 0);
  UseFileLayer(&DriveFolderLayer());
  EXPECT_EQ(ReadFile(root + "/Autorun.inf"), BLOCKER_TEXT);
}

// Real media faults through the POSIX layer: small tmpfs mounts, which need root.
class HostMedia : public HostDrive {
 protected:
  // A skip before the base SetUp leaves root empty, which is what TearDown checks for.
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "read-only and full media are tmpfs mounts, which need root";
    HostDrive::SetUp();
    if (mount("imm-host-media", root.c_str(), "tmpfs", 0, "size=64k") != 0)
      GTEST_SKIP() << "mounting a small tmpfs failed";
    mounted = true;
  }
  // Unmounting comes first, because a folder cannot be removed while something is mounted on it.
  void TearDown() override {
    if (mounted) umount(root.c_str());
    if (!root.empty()) HostDrive::TearDown();
  }
  bool mounted = false;
};

TEST_F(HostMedia, ReadOnlyMediaIsWriteProtected) {
  ASSERT_EQ(mount("imm-host-media", root.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
  EXPECT_EQ(ImmunizeDrive("m", false), "磁盘被写保护\r\n");
  EXPECT_EQ(ImmunizeDrive("m", true), "");
  EXPECT_TRUE(TreeOf(root).empty());
}

TEST_F(HostMedia, FullMediaFailsWhileThePageIsWritten) {
  {
    // The inner block closes the stream before the run starts. The loop ends when a write fails,
    // which is when the mount is full.
    std::ofstream filler(root + "/filler", std::ios::binary);
    std::string block(4096, '\0');
    while (filler.write(block.data(), block.size())) {
    }
  }
  EXPECT_EQ(ImmunizeDrive("m", false), "磁盘已满\r\n");
  std::set<std::string> tree = IMMUNIZED_TREE;
  tree.insert("filler");
  // Both folders and the page entry still appear on the full mount; only the page's data finds no
  // room.
  EXPECT_EQ(TreeOf(root), tree);
  std::string page = ReadFile(root + "/" + PAGE_REL);
  // How much of the page arrives is left open: it must be shorter than the whole and, as checked
  // next, match its beginning.
  EXPECT_LT(page.size(), std::string(EXPECTED_PAGE).size());
  EXPECT_EQ(std::string(EXPECTED_PAGE).compare(0, page.size(), page), 0);
}

TEST(FileErrorTexts, OneNonEmptyTextPerCause) {
  std::set<std::string> seen;
  for (int c = FE_EXISTS; c < FE_CAUSE_COUNT; ++c) {
    std::string text = FileErrorText((FileError)c);
    EXPECT_FALSE(text.empty()) << c;
    EXPECT_TRUE(seen.insert(text).second) << "shared text: " << text;
  }
  // Values outside the range, one past the end or negative, fall back to the FE_IO text.
  EXPECT_STREQ(FileErrorText((FileError)FE_CAUSE_COUNT), FileErrorText(FE_IO));
  EXPECT_STREQ(FileErrorText((FileError)-1), FileErrorText(FE_IO));
  // Literal wording is pinned here, because the tests that use Line() would accept any text.
  EXPECT_STREQ(FileErrorText(FE_IO), "设备 I/O 错误");
  EXPECT_STREQ(FileErrorText(FE_EXISTS), "路径/文件访问错误");
  EXPECT_STREQ(FileErrorText(FE_NOT_READY), "设备不可用");
}

}  // namespace
