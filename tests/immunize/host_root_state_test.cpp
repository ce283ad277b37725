// A root's state and the undo of an immunity, on real folders through the
// POSIX file layer: once through a mapped drive letter, once as a plain path.
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "app/window_lines.h"
#include "immunity/immunize.h"
#include "immunity/root_state.h"
#include "immunity/unimmunize.h"
#include "fileio/file_layer.h"
#include "tests/support/drive_folder_layer.h"
#include "gtest/gtest.h"
#include "tests/immunize/expected_bytes.h"
#include "tests/immunize/host_tree.h"

namespace {

// MakeFixture recognizes the page by this exact path, so the fixtures have to name it through this
// constant.
const char PAGE[] = "Autorun.inf/Con/\xE7\xA3\x81\xE7\x9B\x98\xE5\x85\x8D\xE7\x96\xAB\xE6\x88\x90"
                    "\xE5\x8A\x9F\xEF\xBC\x81.html";
const char DRIVE = 'm';

// Entries to make: a closing '/' makes a directory; the page gets the real
// page bytes, every other file a line of its own.
void MakeFixture(const std::string& root, const std::vector<std::string>& entries,
                 const std::string& pageBytes = EXPECTED_PAGE) {
  // Entries are made in the order given and mkdir makes one level only, so a directory must be
  // listed before what it holds.
  for (const std::string& entry : entries) {
    std::string path = root + "/" + entry;
    // The '/' is tested before the name, so PAGE with a '/' added becomes a directory in the
    // page's place.
    if (entry.back() == '/')
      mkdir(path.c_str(), 0777);
    else
      WriteFile(path, entry == PAGE ? pageBytes : "[autorun]\r\n");
  }
}

// Each TEST_P runs twice. The code under test gets root, while fixtures are built and checked
// through folder, so both forms are held to the same results.
class Root : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    folder = MakeTempFolder();
    ASSERT_FALSE(folder.empty());
    MapDriveToFolder(DRIVE, folder);
    // True gives "m:", false the folder's own path. The letter is mapped in both cases.
    root = GetParam() ? std::string(1, DRIVE) + ":" : folder;
  }
  void TearDown() override {
    MapDriveToFolder(DRIVE, "");
    RemoveTree(folder);
  }
  std::string folder, root;
};

struct StateCase {
  const char* name;
  std::vector<std::string> entries;
  RootState state;
};

// Names match in any case, and Con must be a directory for the root to count as immunized; the
// page plays no part. In the last case a directory wins over a file whose name differs only in
// case, a pair that needs a case-sensitive file system under the temporary folder.
const StateCase STATE_CASES[] = {
    {"empty root", {}, RS_NOT_IMMUNIZED},
    {"other files only", {"Autorun.inf.bak", "docs/"}, RS_NOT_IMMUNIZED},
    {"immunized", {"Autorun.inf/", "Autorun.inf/Con/", PAGE}, RS_IMMUNIZED},
    {"Con without page", {"Autorun.inf/", "Autorun.inf/Con/"}, RS_IMMUNIZED},
    {"other case", {"autorun.INF/", "autorun.INF/CON/"}, RS_IMMUNIZED},
    {"directory without Con", {"Autorun.inf/"}, RS_PARTIAL},
    {"Con is a file", {"Autorun.inf/", "Autorun.inf/Con"}, RS_PARTIAL},
    {"autorun file", {"Autorun.inf"}, RS_AUTORUN_FILE},
    {"upper-case autorun file", {"AUTORUN.INF"}, RS_AUTORUN_FILE},
    {"directory beside a case-variant file", {"AUTORUN.INF", "Autorun.inf/", "Autorun.inf/Con/"},
     RS_IMMUNIZED},
};

TEST_P(Root, StateOfEachFixture) {
  for (const StateCase& c : STATE_CASES) {
    SCOPED_TRACE(c.name);
    MakeFixture(folder, c.entries);
    EXPECT_EQ(ReadRootState(root), c.state);
    // The cases share one folder, and leftovers would change the next state.
    EmptyFolder(folder);
  }
}

TEST_P(Root, MissingRootIsUnreadable) {
  // With the folder gone, the mapped letter and the plain path both lead nowhere.
  RemoveTree(folder);
  RootReading reading = ReadRoot(root);
  EXPECT_EQ(reading.state, RS_UNREADABLE);
  // Only that a cause is given is checked, not which one.
  EXPECT_NE(reading.cause, FE_OK);
}

TEST_P(Root, ImmunizeThenUndoLeavesTheRootAsItWas) {
  // Entries that have nothing to do with the immunity must outlast both making and undoing it.
  MakeFixture(folder, {"photos/", "notes.txt"});
  ASSERT_EQ(WriteImmunity(root), FE_OK);
  EXPECT_EQ(ReadFile(folder + "/" + PAGE), EXPECTED_PAGE);
  EXPECT_EQ(ReadRootState(root), RS_IMMUNIZED);
  RemoveOutcome outcome = RemoveImmunity(root);
  EXPECT_EQ(outcome.result, RR_REMOVED);
  EXPECT_EQ(TreeOf(folder), (std::set<std::string>{"photos/", "notes.txt"}));
  EXPECT_EQ(ReadRootState(root), RS_NOT_IMMUNIZED);
}

// A directory left by a run that stopped half-way, in another case: Con and
// the page go inside it, and no second Autorun.inf appears beside it; the
// next run finds the root immunized and changes nothing.
TEST_P(Root, CompletingGoesIntoTheDirectoryAsNamed) {
  MakeFixture(folder, {"AUTORUN.INF/"});
  // The first option makes the run read the root before acting, so it completes what it finds.
  // With false, as in the button's run further down, an existing directory is a failure.
  ImmunizeOutcome completed = ImmunizeRoot(root, ImmunizeOptions{true, false, false});
  EXPECT_EQ(completed.result, IR_IMMUNIZED) << FileErrorText(completed.cause);
  EXPECT_TRUE(completed.completed);
  // "Autorun.inf" is 11 characters long, so only the directory's name changes and the rest of the
  // path stays.
  std::string page = std::string(PAGE).replace(0, 11, "AUTORUN.INF");
  const std::set<std::string> tree = {"AUTORUN.INF/", "AUTORUN.INF/Con/", page};
  EXPECT_EQ(TreeOf(folder), tree);
  EXPECT_EQ(ReadFile(folder + "/" + page), EXPECTED_PAGE);
  EXPECT_EQ(ReadRootState(root), RS_IMMUNIZED);
  // RS_IMMUNIZED does not depend on the directory's case, so the second run has nothing left to
  // do.
  EXPECT_EQ(ImmunizeRoot(root, ImmunizeOptions{true, false, false}).result, IR_ALREADY_IMMUNIZED);
  EXPECT_EQ(TreeOf(folder), tree);
}

// The page of an immunized root, read when asked: the directories protect
// whatever it holds. The command line's immunize writes a page that is
// missing or cut short whole; the window's button makes the tree outright
// and fails on every one of them, changing nothing.
struct PageCase {
  const char* name;
  std::vector<std::string> entries;
  std::string pageBytes;
  PageState page;
  bool written;  // by a run that reads first
};

// A std::string, so that the table can cut and extend it. It must stay above PAGE_CASES, which
// reads it while being initialized.
const std::string WHOLE_PAGE = EXPECTED_PAGE;
// A page that is a beginning of ours counts as cut short, the empty one included: the first 20
// bytes are two lines of 8 and "<met". "<html>mine" departs from ours at the seventh byte and is
// other content, and so is our whole page with more after it. Other content is never overwritten.
const PageCase PAGE_CASES[] = {
    {"whole page", {"Autorun.inf/", "Autorun.inf/Con/", PAGE}, WHOLE_PAGE, PS_WHOLE, false},
    {"no page", {"Autorun.inf/", "Autorun.inf/Con/"}, "", PS_MISSING, true},
    {"page cut short", {"Autorun.inf/", "Autorun.inf/Con/", PAGE}, WHOLE_PAGE.substr(0, 20), PS_CUT_SHORT,
     true},
    {"empty page", {"Autorun.inf/", "Autorun.inf/Con/", PAGE}, "", PS_CUT_SHORT, true},
    {"page of other content", {"Autorun.inf/", "Autorun.inf/Con/", PAGE}, "<html>mine", PS_OTHER, false},
    {"page longer than ours", {"Autorun.inf/", "Autorun.inf/Con/", PAGE}, WHOLE_PAGE + "<!-- -->",
     PS_OTHER, false},
    {"page is a directory", {"Autorun.inf/", "Autorun.inf/Con/", std::string(PAGE) + "/"}, "", PS_OTHER,
     false},
};

TEST_P(Root, PageOfAnImmunizedRootIsToldAndCompleted) {
  for (const PageCase& c : PAGE_CASES) {
    SCOPED_TRACE(c.name);
    MakeFixture(folder, c.entries, c.pageBytes);
    // Taken before both runs, because the button's run, and the second run where nothing is to be
    // written, must leave exactly this.
    std::set<std::string> before = TreeOf(folder);
    RootReading reading = ReadRootWithPage(root);
    EXPECT_EQ(reading.state, RS_IMMUNIZED);
    EXPECT_EQ(reading.page, c.page);
    // The plain reading does not look at the page and says so, rather than reporting it missing.
    EXPECT_EQ(ReadRoot(root).page, PS_NOT_READ);
    EXPECT_EQ(ReadRootState(root), RS_IMMUNIZED);  // what the window's drive list shows

    // This run goes first because it must change nothing; after the completing run the fixture
    // would no longer be the one described.
    ImmunizeOutcome button = ImmunizeRoot(root, ImmunizeOptions{false, false, false});
    EXPECT_EQ(button.result, IR_FAILED);
    EXPECT_EQ(button.cause, FE_EXISTS);
    EXPECT_EQ(TreeOf(folder), before);

    ImmunizeOutcome run = ImmunizeRoot(root, ImmunizeOptions{true, false, false});
    EXPECT_EQ(run.result, c.written ? IR_IMMUNIZED : IR_ALREADY_IMMUNIZED);
    EXPECT_EQ(run.completed, c.written);
    if (c.written) {
      EXPECT_EQ(TreeOf(folder), (std::set<std::string>{"Autorun.inf/", "Autorun.inf/Con/", PAGE}));
      EXPECT_EQ(ReadFile(folder + "/" + PAGE), WHOLE_PAGE);
      EXPECT_EQ(ReadRootWithPage(root).page, PS_WHOLE);
    } else {
      EXPECT_EQ(TreeOf(folder), before);
      // When the page is a directory, the last entry ends in '/' and differs from PAGE, so it is
      // not read as a file. With no page at all, c.written is true and this branch is not reached.
      if (c.entries.back() == PAGE) {
        EXPECT_EQ(ReadFile(folder + "/" + PAGE), c.pageBytes);
      }
    }
    EmptyFolder(folder);
  }
}

struct UndoCase {
  const char* name;
  std::vector<std::string> entries;
  std::string pageBytes;
  RemoveResult result;
  bool removesAll;  // else the tree stays exactly as it was
};

// The undo takes a page that is ours or a beginning of ours, such as the 11 bytes "<html>\r\n<he",
// and directories holding nothing else. One foreign entry anywhere inside stops it.
const UndoCase UNDO_CASES[] = {
    {"immunized", {"Autorun.inf/", "Autorun.inf/Con/", PAGE}, EXPECTED_PAGE, RR_REMOVED, true},
    {"Con without page", {"Autorun.inf/", "Autorun.inf/Con/"}, "", RR_REMOVED, true},
    {"empty Autorun.inf", {"Autorun.inf/"}, "", RR_REMOVED, true},
    {"page cut short", {"Autorun.inf/", "Autorun.inf/Con/", PAGE}, "<html>\r\n<he", RR_REMOVED,
     true},
    {"page of other content", {"Autorun.inf/", "Autorun.inf/Con/", PAGE}, "<html>evil", RR_FOREIGN,
     false},
    {"extra file in Autorun.inf",
     {"Autorun.inf/", "Autorun.inf/Con/", PAGE, "Autorun.inf/keep.txt"}, EXPECTED_PAGE, RR_FOREIGN,
     false},
    {"extra file in Con", {"Autorun.inf/", "Autorun.inf/Con/", PAGE, "Autorun.inf/Con/x.exe"},
     EXPECTED_PAGE, RR_FOREIGN, false},
    {"directory in Con", {"Autorun.inf/", "Autorun.inf/Con/", "Autorun.inf/Con/sub/"}, "",
     RR_FOREIGN, false},
    {"Con is a file", {"Autorun.inf/", "Autorun.inf/Con"}, "", RR_FOREIGN, false},
    {"autorun file", {"Autorun.inf"}, "", RR_NOT_IMMUNIZED, false},
    {"nothing", {"notes.txt"}, "", RR_NOT_IMMUNIZED, false},
};

TEST_P(Root, UndoRemovesOnlyWhatImmunizingMade) {
  for (const UndoCase& c : UNDO_CASES) {
    SCOPED_TRACE(c.name);
    MakeFixture(folder, c.entries, c.pageBytes);
    // A refused undo must leave everything, even our own page beside a foreign file, so the whole
    // tree has to be checked before the first removal.
    std::set<std::string> before = TreeOf(folder);
    EXPECT_EQ(RemoveImmunity(root).result, c.result);
    if (c.removesAll)
      EXPECT_EQ(TreeOf(folder), std::set<std::string>());
    else
      EXPECT_EQ(TreeOf(folder), before);
    EmptyFolder(folder);
  }
}

TEST_P(Root, UndoOfAnUnreadableRootFails) {
  RemoveTree(folder);
  RemoveOutcome outcome = RemoveImmunity(root);
  EXPECT_EQ(outcome.result, RR_FAILED);
  EXPECT_NE(outcome.cause, FE_OK);
}

// Bool() yields false and true, which the function below names Path and Drive in the test names.
INSTANTIATE_TEST_SUITE_P(DriveAndPath, Root, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Drive" : "Path");
                         });

// The second step of the undo fails: the page stays removed, Con and
// Autorun.inf stay, and the line is the failure's text.
FileResult RefuseRemoveFolder(FolderHandle, const DirEntry&) { return FE_WRITE_PROTECTED; }

TEST(UndoFault, FailingStepKeepsEarlierSteps) {
  std::string folder = MakeTempFolder();
  MapDriveToFolder(DRIVE, folder);
  // The immunity is made before the fault goes in, through the ordinary layer. This test has no
  // fixture, so it maps and unmaps the letter itself.
  ASSERT_EQ(WriteImmunity("m:"), FE_OK);
  FileLayer faulty = DriveFolderLayer();
  // Files are deleted through another operation, so the page still goes; the first directory to be
  // removed, Con, is refused.
  faulty.removeFolder = RefuseRemoveFolder;
  UseFileLayer(&faulty);
  RemoveOutcome outcome = RemoveImmunity("m:");
  // The layer in use points at the local variable faulty, so it has to be replaced before this
  // test returns.
  UseFileLayer(&DriveFolderLayer());
  EXPECT_EQ(outcome.result, RR_FAILED);
  EXPECT_EQ(outcome.cause, FE_WRITE_PROTECTED);
  EXPECT_EQ(TreeOf(folder), (std::set<std::string>{"Autorun.inf/", "Autorun.inf/Con/"}));
  EXPECT_EQ(RemoveImmunityLine("m", outcome),
            std::string(FileErrorText(FE_WRITE_PROTECTED)) + "\r\n");
  // Without its page the root still reads as immunized, because the two directories decide.
  EXPECT_EQ(ReadRootState("m:"), RS_IMMUNIZED);
  MapDriveToFolder(DRIVE, "");
  RemoveTree(folder);
}

TEST(UndoLines, EachResultHasItsLine) {
  EXPECT_EQ(RemoveImmunityLine("e", {RR_REMOVED, FE_OK, ""}), "e盘已解除免疫\r\n");
  EXPECT_EQ(RemoveImmunityLine("e", {RR_NOT_IMMUNIZED, FE_OK, ""}), "e盘未免疫\r\n");
  // The third field names the foreign entry. Only the line's start, its CR LF and its difference
  // from the line for a root not immunized are pinned, so the wording between is free to change.
  std::string foreign = RemoveImmunityLine("e", {RR_FOREIGN, FE_OK, "e:/Autorun.inf/x"});
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(foreign.rfind("e盘", 0), 0u);
  EXPECT_EQ(foreign.substr(foreign.size() - 2), "\r\n");
  EXPECT_NE(foreign, RemoveImmunityLine("e", {RR_NOT_IMMUNIZED, FE_OK, ""}));
}

}  // namespace
