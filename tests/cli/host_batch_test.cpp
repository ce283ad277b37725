// A stick pulled in the middle of a batch: the file layer in front of the
// platform's takes the target's folder away at a chosen step, as pulling
// the stick would, and the batch goes on.
#include <stdio.h>

#include <set>
#include <string>

#include "app/texts.h"
#include "app/window_lines.h"
#include "cli/actions.h"
#include "cli/cli_texts.h"
#include "cli/target.h"
#include "fileio/file_layer.h"
#include "gtest/gtest.h"
#include "tests/immunize/host_tree.h"

namespace {

std::string PulledFolder;  // taken away when makeFolder is called for the Nth time below it
int CallsBeforePull = 0;
std::set<FolderHandle> PulledHandles;  // the folders open on it: its root and what was made in it
std::set<std::string> LeftAtPull;      // what it held when it was pulled

FileResult PullingOpenRoot(const std::string& path, FolderHandle* root) {
  FileResult opened = PlatformFileLayer.openRoot(path, root);
  if (opened == FE_OK && !PulledFolder.empty() && path == PulledFolder) PulledHandles.insert(*root);
  return opened;
}

FileResult PullingMakeFolder(FolderHandle parent, const std::string& name, FolderHandle* made) {
  bool below = !PulledFolder.empty() && PulledHandles.count(parent);
  if (below && CallsBeforePull-- == 0) {
    // Gone with all it holds, as a pulled stick's folders are from the handles open on them.
    LeftAtPull = TreeOf(PulledFolder);
    RemoveTree(PulledFolder);
    PulledFolder.clear();
  }
  FileResult result = PlatformFileLayer.makeFolder(parent, name, made);
  if (below && result == FE_OK && made) PulledHandles.insert(*made);
  return result;
}

class PulledMidBatch : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    top = MakeTempFolder();
    for (const char* name : {"/a", "/b", "/c"}) mkdir((top + name).c_str(), 0777);
    layer = PlatformFileLayer;
    layer.openRoot = PullingOpenRoot;
    layer.makeFolder = PullingMakeFolder;
    PulledHandles.clear();
    LeftAtPull = {"not pulled"};
    UseFileLayer(&layer);
  }
  void TearDown() override {
    UseFileLayer(nullptr);
    RemoveTree(top);
  }
  std::string top;
  FileLayer layer;
};

// 0: pulled before Autorun.inf is made; 1: between Autorun.inf and Con.
TEST_P(PulledMidBatch, OneFailureLineAndTheOthersAreDone) {
  PulledFolder = top + "/b";
  CallsBeforePull = GetParam();
  std::string results;
  for (const char* name : {"/a", "/b", "/c"}) {
    Outcome outcome = ImmunizeTarget(ResolveTarget(top + name), false, IN_ENGLISH);
    results += outcome.result + " " + outcome.message + "|";
  }
  EXPECT_EQ(results, "immunized immunized|failed path not found|immunized immunized|");
  const std::string page = "Autorun.inf/Con/\xE7\xA3\x81\xE7\x9B\x98\xE5\x85\x8D\xE7\x96\xAB"
                           "\xE6\x88\x90\xE5\x8A\x9F\xEF\xBC\x81.html";
  std::set<std::string> immune = {"Autorun.inf/", "Autorun.inf/Con/", page};
  EXPECT_EQ(TreeOf(top + "/a"), immune);
  EXPECT_EQ(TreeOf(top + "/c"), immune);
  // What the pulled stick held is what was made before the pull, and
  // nothing was made after it anywhere.
  std::set<std::string> left = GetParam() == 0 ? std::set<std::string>{}
                                               : std::set<std::string>{"Autorun.inf/"};
  EXPECT_EQ(LeftAtPull, left);
  EXPECT_EQ(TreeOf(top), (std::set<std::string>{"a/", "c/", "a/Autorun.inf/", "a/Autorun.inf/Con/",
                                                 "c/Autorun.inf/", "c/Autorun.inf/Con/",
                                                 "a/" + page, "c/" + page}));
}

INSTANTIATE_TEST_SUITE_P(Steps, PulledMidBatch, ::testing::Values(0, 1));

// The three tables word every text, with the same counts, in their script.
TEST(LanguageTables, HaveEveryTextWithTheSameCountsInTheirScript) {
  auto counts = [](const std::string& text) {
    size_t n = 0;
    for (size_t at = text.find("%u"); at != std::string::npos; at = text.find("%u", at + 2)) ++n;
    return n;
  };
  for (Language language : {IN_TRADITIONAL, IN_ENGLISH})
    for (int t = 0; t < TX_COUNT; ++t) {
      ASSERT_NE(Text(language, (CliText)t), nullptr) << t;
      EXPECT_STRNE(Text(language, (CliText)t), "") << language << " " << t;
      EXPECT_EQ(counts(Text(language, (CliText)t)), counts(Text(IN_CHINESE, (CliText)t))) << t;
    }
  for (int t = 0; t < TX_COUNT; ++t)
    for (unsigned char c : std::string(Text(IN_ENGLISH, (CliText)t))) EXPECT_LT(c, 0x80) << t;
  // Traditional where the two scripts differ: no Simplified-only character.
  EXPECT_STREQ(Text(IN_TRADITIONAL, TX_NO_REMOVABLE_DRIVES), "找不到卸除式磁碟");
  EXPECT_STREQ(StateWords(IN_TRADITIONAL, RS_AUTORUN_FILE), "有Autorun.inf檔案");
  EXPECT_STREQ(CauseWords(IN_TRADITIONAL, FE_DISK_FULL), "磁碟已滿");
  EXPECT_STREQ(CauseWords(IN_ENGLISH, FE_DISK_FULL), "disk full");
  EXPECT_STREQ(CauseWords(IN_ENGLISH, FE_EXISTS), "path/file access error: the name is taken");
  EXPECT_EQ(Joined(IN_TRADITIONAL, "a", "b"), "a：b");
}

// The command line's states are the window's words in Chinese.
TEST(StateWords, ChineseEnglishAndKeys) {
  const char* chinese[] = {"已免疫", "部分免疫", "有Autorun.inf文件", "未免疫", "无法读取"};
  const char* keys[] = {"immunized", "partial", "autorun-file", "not-immunized", "unreadable"};
  for (int s = 0; s < RS_STATE_COUNT; ++s) {
    EXPECT_STREQ(DriveStateText((RootState)s), chinese[s]);
    EXPECT_STREQ(StateWords(IN_CHINESE, (RootState)s), chinese[s]);
    EXPECT_STREQ(StateKey((RootState)s), keys[s]);
    EXPECT_STRNE(StateWords(IN_ENGLISH, (RootState)s), "");
    // In Traditional Chinese the window's Traditional words.
    SetWindowLanguage(TRADITIONAL_CHINESE);
    EXPECT_STREQ(StateWords(IN_TRADITIONAL, (RootState)s), DriveStateText((RootState)s));
    SetWindowLanguage(SIMPLIFIED_CHINESE);
  }
}

}  // namespace
