// Automatic immunizing natively, on real folders through the POSIX file
// layer: each drive kind and root state to the line logged and the files
// left, a stick whose tree cannot be completed (a file or link named Con),
// links that are never followed, and a stick that another copy of the tool
// immunizes meanwhile.
#include <set>
#include <string>

#include "app/auto_immunize.h"
#include "fileio/file_layer.h"
#include "gtest/gtest.h"
#include "tests/immunize/expected_bytes.h"
#include "tests/immunize/host_tree.h"
#include "tests/support/drive_folder_layer.h"

namespace {

const char PAGE_NAME[] =
    "\xE7\xA3\x81\xE7\x9B\x98\xE5\x85\x8D\xE7\x96\xAB\xE6\x88\x90\xE5\x8A\x9F\xEF\xBC\x81.html";
const std::string PAGE = std::string("Autorun.inf/Con/") + PAGE_NAME;
const std::set<std::string> IMMUNIZED = {"Autorun.inf/", "Autorun.inf/Con/", PAGE};
const std::string AUTORUN_BYTES = "[autorun]\r\nopen=worm.exe\r\n";

enum Fixture {
  EMPTY, HALF_MADE, IMMUNIZED_TREE, AUTORUN_FILE, MISSING_ROOT,
  CON_FILE,      // Autorun.inf holding a plain file Con
  AUTORUN_LINK,  // Autorun.inf a link to a folder outside the stick, which has no Con
  CON_LINK,      // Autorun.inf holding Con, a link to that folder
  PAGE_LINK      // an immunized tree whose page is a link to an empty file outside
};

class AutoImmunize : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = MakeTempFolder();
    outside_ = MakeTempFolder();
    ASSERT_FALSE(root_.empty() || outside_.empty());
  }
  void TearDown() override {
    MapDriveToFolder('e', "");
    RemoveTree(root_);
    RemoveTree(outside_);
    UseFileLayer(nullptr);
  }

  // The root as the fixture has it behind e:; the root to give the core.
  std::string Make(Fixture fixture) {
    MapDriveToFolder('e', fixture == MISSING_ROOT ? "" : root_);
    switch (fixture) {
      case EMPTY: break;
      case HALF_MADE: mkdir((root_ + "/Autorun.inf").c_str(), 0755); break;
      case IMMUNIZED_TREE:
        mkdir((root_ + "/Autorun.inf").c_str(), 0755);
        mkdir((root_ + "/Autorun.inf/Con").c_str(), 0755);
        WriteFile(root_ + "/" + PAGE, "not ours, but there");
        break;
      case AUTORUN_FILE: WriteFile(root_ + "/Autorun.inf", AUTORUN_BYTES); break;
      case MISSING_ROOT: break;  // a reader slot without its card
      case CON_FILE:
        mkdir((root_ + "/Autorun.inf").c_str(), 0755);
        WriteFile(root_ + "/Autorun.inf/Con", "");
        break;
      case AUTORUN_LINK: symlink(outside_.c_str(), (root_ + "/Autorun.inf").c_str()); break;
      case CON_LINK:
        mkdir((root_ + "/Autorun.inf").c_str(), 0755);
        symlink(outside_.c_str(), (root_ + "/Autorun.inf/Con").c_str());
        break;
      case PAGE_LINK:
        mkdir((root_ + "/Autorun.inf").c_str(), 0755);
        mkdir((root_ + "/Autorun.inf/Con").c_str(), 0755);
        WriteFile(outside_ + "/secret.txt", "");
        symlink((outside_ + "/secret.txt").c_str(), (root_ + "/" + PAGE).c_str());
        break;
    }
    return "e:";
  }

  std::string root_;
  std::string outside_;  // a folder of the computer that links on the stick lead to
};

TEST_F(AutoImmunize, EachKindAndStateGivesItsLineAndFiles) {
  struct Case {
    DriveKind kind;
    Fixture fixture;
    std::string line;
    std::set<std::string> after;
  } cases[] = {
      {RemovableDrive, EMPTY, "e盘免疫成功！\r\n", IMMUNIZED},
      {RemovableDrive, HALF_MADE, "e盘免疫成功！\r\n", IMMUNIZED},
      {RemovableDrive, IMMUNIZED_TREE, "e盘已免疫\r\n", IMMUNIZED},
      {RemovableDrive, AUTORUN_FILE, "e盘有Autorun.inf文件，未自动免疫\r\n", {"Autorun.inf"}},
      {RemovableDrive, MISSING_ROOT, "e盘：设备不可用\r\n", {}},
      // A tree that cannot be completed is the failure it is.
      {RemovableDrive, CON_FILE, "e盘免疫失败：路径/文件访问错误\r\n", {"Autorun.inf/", "Autorun.inf/Con"}},
      // Links are never followed: in the way like a file, or content not ours.
      {RemovableDrive, AUTORUN_LINK, "e盘有Autorun.inf文件，未自动免疫\r\n", {"Autorun.inf"}},
      {RemovableDrive, CON_LINK, "e盘免疫失败：是链接，未跟随\r\n", {"Autorun.inf/", "Autorun.inf/Con"}},
      {RemovableDrive, PAGE_LINK, "e盘已免疫\r\n", IMMUNIZED},
      {FixedDrive, EMPTY, "", {}},
      {NetworkDrive, EMPTY, "", {}},
      {CdRomDrive, HALF_MADE, "", {"Autorun.inf/"}},
      {RamDisk, EMPTY, "", {}},
      {UnknownDrive, EMPTY, "", {}},
  };
  for (const Case& c : cases) {
    EmptyFolder(root_);
    EmptyFolder(outside_);
    std::string root = Make(c.fixture);
    std::set<std::string> outside = TreeOf(outside_);
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.fixture));
    EXPECT_EQ(AutoImmunizeDrive("e", root, c.kind), c.line);
    EXPECT_EQ(TreeOf(root_), c.after);
    EXPECT_EQ(TreeOf(outside_), outside);
    if (c.fixture == PAGE_LINK) EXPECT_EQ(ReadFile(outside_ + "/secret.txt"), "");
    if (c.after == IMMUNIZED && c.fixture != IMMUNIZED_TREE && c.fixture != PAGE_LINK) {
      EXPECT_EQ(ReadFile(root_ + "/" + PAGE), EXPECTED_PAGE);
    }
  }
  // The Autorun.inf file is never deleted: removing it stays a deliberate click.
  EmptyFolder(root_);
  AutoImmunizeDrive("e", Make(AUTORUN_FILE), RemovableDrive);
  EXPECT_EQ(ReadFile(root_ + "/Autorun.inf"), AUTORUN_BYTES);
}

// Another copy of the tool makes the whole tree between this run's reading
// of the root and its making of a directory.
std::string Racer;
int RaceStep;  // which makeFolder call finds the other copy's work done
int Calls;

FileResult RacedMakeFolder(FolderHandle parent, const std::string& name, FolderHandle* made) {
  if (++Calls == RaceStep) {
    mkdir((Racer + "/Autorun.inf").c_str(), 0755);
    mkdir((Racer + "/Autorun.inf/Con").c_str(), 0755);
    WriteFile(Racer + "/" + PAGE, EXPECTED_PAGE);
  }
  return DriveFolderLayer().makeFolder(parent, name, made);
}

TEST_F(AutoImmunize, AStickImmunizedMeanwhileCountsAsImmunized) {
  FileLayer raced = DriveFolderLayer();
  raced.makeFolder = RacedMakeFolder;
  Racer = root_;
  // First Autorun.inf (an empty root), then Con (a half-made tree).
  for (Fixture fixture : {EMPTY, HALF_MADE}) {
    EmptyFolder(root_);
    std::string root = Make(fixture);
    RaceStep = 1;
    Calls = 0;
    UseFileLayer(&raced);
    EXPECT_EQ(AutoImmunizeDrive("e", root, RemovableDrive), "e盘已免疫\r\n") << fixture;
    UseFileLayer(&DriveFolderLayer());
    EXPECT_EQ(TreeOf(root_), IMMUNIZED);
  }
}

// The rule read as a table: only a directory found made counts, and only
// when the stick, read again, is immunized now.
TEST_F(AutoImmunize, ADirectoryFoundMadeCountsOnlyWhenTheStickNowReadsImmunized) {
  ImmunizeOutcome outcome = {};
  outcome.result = IR_FAILED;
  const std::string exists = std::string("f盘免疫失败：") + FileErrorText(FE_EXISTS) + "\r\n";
  struct Case {
    FileError cause;
    ImmunizeStep step;
    Fixture readAgain;
    std::string line;
  } cases[] = {
      {FE_EXISTS, IS_MAKING_AUTORUN, IMMUNIZED_TREE, "f盘已免疫\r\n"},
      {FE_EXISTS, IS_MAKING_INNER, IMMUNIZED_TREE, "f盘已免疫\r\n"},
      // Every other failure names its drive: a failed step, or a root that could not be read.
      {FE_DISK_FULL, IS_MAKING_INNER, IMMUNIZED_TREE, "f盘免疫失败：磁盘已满\r\n"},
      {FE_WRITE_PROTECTED, IS_MAKING_AUTORUN, IMMUNIZED_TREE, "f盘免疫失败：磁盘被写保护\r\n"},
      {FE_ACCESS_DENIED, IS_WRITING_PAGE, IMMUNIZED_TREE, "f盘免疫失败：权限被拒绝\r\n"},
      {FE_NOT_READY, IS_READING_ROOT, IMMUNIZED_TREE, "f盘：设备不可用\r\n"},
      {FE_EXISTS, IS_OPENING_PAGE, IMMUNIZED_TREE, exists},
      // Something exists, but the stick is still not immunized.
      {FE_EXISTS, IS_MAKING_INNER, CON_FILE, exists},
      {FE_EXISTS, IS_MAKING_INNER, CON_LINK, exists},
      {FE_EXISTS, IS_MAKING_AUTORUN, AUTORUN_FILE, exists},
      {FE_EXISTS, IS_MAKING_AUTORUN, AUTORUN_LINK, exists},
  };
  for (const Case& c : cases) {
    EmptyFolder(root_);
    std::string root = Make(c.readAgain);
    outcome.cause = c.cause;
    outcome.failedStep = c.step;
    EXPECT_EQ(AutoImmunizeLine("f", root, outcome), c.line) << c.cause << "/" << c.step << "/" << c.readAgain;
  }
}

}  // namespace
