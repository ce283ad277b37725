// Immunizing and undoing on a stick in memory, where an entry can be
// swapped or replaced between the reading of the root and the step that
// acts on it: the layer refuses the step (FE_CHANGED), the run stops
// there, and what now stands under the name, or was moved away, stays as
// it is.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "immunity/immunity_names.h"
#include "immunity/immunize.h"
#include "immunity/unimmunize.h"
#include "gtest/gtest.h"
#include "tests/immunize/expected_bytes.h"
#include "tests/support/memory_stick.h"

namespace {

const std::string AUTORUN = IMMUNE_AUTORUN_NAME;
const std::string CON = AUTORUN + "/" IMMUNE_INNER_NAME;
const std::string PAGE = CON + "/" IMMUNE_PAGE_NAME;
const std::uint32_t ARCHIVE = 0x20;

void Immunized(const std::string& pageBytes) {
  PutFolder(AUTORUN);
  PutFolder(CON);
  PutFile(PAGE, ARCHIVE, pageBytes);
}

// The cause a run failed with; FE_OK for a run that did not fail.
FileResult Undo() {
  RemoveOutcome outcome = RemoveImmunity("k:");
  return outcome.result == RR_FAILED ? outcome.cause : FileResult();
}

FileResult Immunize(bool deleteAutorunFiles) {
  ImmunizeOutcome outcome = ImmunizeRoot("k:", ImmunizeOptions{true, deleteAutorunFiles, false});
  return outcome.result == IR_FAILED ? outcome.cause : FileResult();
}

struct SwapCase {
  const char* name;
  std::function<void()> make;
  std::string swappedBefore;  // the call before which the swap is made
  std::function<void()> swap;
  std::function<FileResult()> run;
  std::vector<std::string> changes;
  std::vector<std::string> untouched;  // paths whose nodes stay as the swap left them
};

const SwapCase SWAP_CASES[] = {
    {"the undo: a page replaced before it is deleted", [] { Immunized(EXPECTED_PAGE); }, "delete " + PAGE,
     [] { PutFile(PAGE, ARCHIVE, "<html>the owner's page</html>"); }, Undo, {}, {AUTORUN, CON, PAGE}},
    {"the undo: Con swapped for a link before it is removed", [] { Immunized(EXPECTED_PAGE); }, "remove " + CON,
     [] {
       MoveEntry(CON, CON + ".moved");
       PutLink(CON, 0, "/home/owner");
     },
     Undo, {"delete " + PAGE}, {AUTORUN, CON, CON + ".moved"}},
    {"the undo: Autorun.inf replaced by another folder before it is removed", [] { Immunized(EXPECTED_PAGE); },
     "remove " + AUTORUN,
     [] {
       MoveEntry(AUTORUN, "elsewhere");
       PutFolder(AUTORUN);
       PutFile(AUTORUN + "/keep.txt", ARCHIVE, "the owner's");
     },
     Undo, {"delete " + PAGE, "remove " + CON}, {AUTORUN, AUTORUN + "/keep.txt", "elsewhere"}},
    {"a page cut short swapped for a link before it is written whole",
     [] { Immunized(std::string(EXPECTED_PAGE).substr(0, 10)); }, "rewrite " + PAGE,
     [] { PutLink(PAGE, 0, "/home/owner/secret.txt"); }, [] { return Immunize(false); }, {}, {PAGE}},
    {"an Autorun.inf file replaced before the forced run deletes it",
     [] { PutFile(AUTORUN, ARCHIVE, "[autorun]\r\nopen=worm.exe\r\n"); }, "delete " + AUTORUN,
     [] { PutFile(AUTORUN, ARCHIVE, "[autorun]\r\nlabel=the owner's\r\n"); }, [] { return Immunize(true); }, {},
     {AUTORUN}},
};

TEST(SwappedMeanwhile, TheStepIsRefusedAndNothingElseChanges) {
  UseFileLayer(&MEMORY_STICK_LAYER);
  for (const SwapCase& c : SWAP_CASES) {
    SCOPED_TRACE(c.name);
    ResetStick();
    c.make();
    std::map<std::string, StickNode> afterSwap;
    bool swapped = false;
    Stick().beforeCall = [&](const std::string& call) {
      if (swapped || call != c.swappedBefore) return;
      c.swap();
      swapped = true;
      afterSwap = Stick().nodes;
    };
    EXPECT_EQ(c.run(), FE_CHANGED);
    ASSERT_TRUE(swapped) << "no call " << c.swappedBefore;
    EXPECT_EQ(Stick().changes, c.changes);
    for (const std::string& path : c.untouched) {
      SCOPED_TRACE(path);
      ASSERT_EQ(Stick().nodes.count(path), 1u);
      const StickNode& node = Stick().nodes[path];
      EXPECT_EQ(node.kind, afterSwap[path].kind);
      EXPECT_EQ(node.attributes, afterSwap[path].attributes);
      EXPECT_EQ(node.bytes, afterSwap[path].bytes);
    }
    EXPECT_EQ(Stick().unlisted, std::vector<std::string>{c.swappedBefore + ": not the entry listed"});
    EXPECT_EQ(OpenFolderCount(), 0u);
    EXPECT_EQ(OpenFileCount(), 0u);
    EXPECT_EQ(Stick().misuse, std::vector<std::string>());
  }
  UseFileLayer(nullptr);
}

}  // namespace
