// The command line's words natively: what a failed run says it left, at
// each step a file layer in front of the platform's makes fail; the repair's
// counts in both languages on a stick in memory; JSON strings for every
// control byte.
#include <stdio.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "cli/actions.h"
#include "cli/cli_main.h"
#include "cli/cli_texts.h"
#include "cli/json_line.h"
#include "cli/outcome.h"
#include "cli/repair_action.h"
#include "cli/target.h"
#include "fileio/file_layer.h"
#include "gtest/gtest.h"
#include "tests/immunize/host_tree.h"
#include "tests/support/memory_stick.h"
#include "tests/repair/link_builder.h"

// The program's name, which main gives the command line.
const char PROGRAM_NAME[] = "quellibor";

namespace {

// The call that fails: the nth (from 0) of its kind, with a full disk.
enum FailingCall { MAKE_FOLDER, CREATE_PAGE, WRITE_LINE };
FailingCall Failing;
int CallsBeforeFailure;

FileResult Counted(FailingCall call) {
  return call == Failing && CallsBeforeFailure-- == 0 ? FE_DISK_FULL : FE_OK;
}
FileResult FailingMakeFolder(FolderHandle parent, const std::string& name, FolderHandle* made) {
  FileResult cause = Counted(MAKE_FOLDER);
  if (cause != FE_OK && made) *made = NO_FOLDER;
  return cause != FE_OK ? cause : PlatformFileLayer.makeFolder(parent, name, made);
}
FileResult FailingCreate(FolderHandle parent, const std::string& name, FileHandle* file) {
  FileResult cause = Counted(CREATE_PAGE);
  if (cause != FE_OK) *file = NO_FILE;
  return cause != FE_OK ? cause : PlatformFileLayer.createFile(parent, name, file);
}
FileResult FailingWriteLine(FileHandle file, const std::string& text) {
  FileResult cause = Counted(WRITE_LINE);
  return cause != FE_OK ? cause : PlatformFileLayer.writeLine(file, text);
}

struct LeftCase {
  const char* name;
  std::vector<std::string> entries;  // a closing '/' makes a directory
  FailingCall failing;
  int callsBefore;
  bool force;
  const char* message;
};

const LeftCase LEFT_CASES[] = {
    {"nothing made", {}, MAKE_FOLDER, 0, false, "disk full; nothing was made"},
    {"Autorun.inf made", {}, MAKE_FOLDER, 1, false,
     "disk full; an empty Autorun.inf directory was left (partly immunized)"},
    {"page not opened", {}, CREATE_PAGE, 0, false, "disk full; Con was left without its page"},
    {"no line written", {}, WRITE_LINE, 0, false, "disk full; the page was left cut short"},
    {"two lines written", {}, WRITE_LINE, 2, false, "disk full; the page was left cut short"},
    {"completing, Con not made", {"Autorun.inf/"}, MAKE_FOLDER, 0, false,
     "disk full; an empty Autorun.inf directory was left (partly immunized)"},
    {"completing, page not opened", {"Autorun.inf/", "Autorun.inf/Con/"}, CREATE_PAGE, 0, false,
     "disk full; Con was left without its page"},
    {"file deleted, nothing made", {"AUTORUN.INF"}, MAKE_FOLDER, 0, true,
     "disk full; the Autorun.inf file was deleted, nothing was made"},
};

TEST(FailedRun, SaysWhatItLeftOnTheMedium) {
  FileLayer layer = PlatformFileLayer;
  layer.makeFolder = FailingMakeFolder;
  layer.createFile = FailingCreate;
  layer.writeLine = FailingWriteLine;
  for (const LeftCase& c : LEFT_CASES) {
    SCOPED_TRACE(c.name);
    std::string folder = MakeTempFolder();
    for (const std::string& entry : c.entries) {
      if (entry.back() == '/')
        mkdir((folder + "/" + entry).c_str(), 0777);
      else
        WriteFile(folder + "/" + entry, "[autorun]\r\n");
    }
    Failing = c.failing;
    CallsBeforeFailure = c.callsBefore;
    UseFileLayer(&layer);
    Outcome outcome = ImmunizeTarget(ResolveTarget(folder), c.force, IN_ENGLISH);
    UseFileLayer(nullptr);
    EXPECT_EQ(outcome.result, "failed");
    EXPECT_EQ(outcome.message, c.message);
    RemoveTree(folder);
  }
}

std::string DecoyBytes(const char* name) {
  LinkRecipe recipe = DecoyRecipe(true);
  recipe.strings[LS_NAME] = name;
  return BuildLink(recipe);
}

struct CountCase {
  std::vector<const char*> hidden;  // folders hidden and system, each with a decoy when decoyed
  std::size_t decoyed;              // how many of them, from the first
  bool dryRun;
  Language language;
  const char* message;
};

const CountCase COUNT_CASES[] = {
    {{"Photos"}, 0, true, IN_ENGLISH,
     "dry run, nothing changed: would show 1 hidden entry again and delete 0 shortcuts"},
    {{"Photos"}, 1, true, IN_ENGLISH,
     "dry run, nothing changed: would show 1 hidden entry again and delete 1 shortcut"},
    {{"Photos"}, 1, false, IN_ENGLISH, "repaired: 1 hidden entry shown again, 1 shortcut deleted"},
    {{"Photos", "Notes"}, 0, false, IN_ENGLISH, "repaired: 2 hidden entries shown again, 0 shortcuts deleted"},
    {{"Photos", "Notes"}, 2, false, IN_ENGLISH, "repaired: 2 hidden entries shown again, 2 shortcuts deleted"},
    {{"Photos"}, 1, false, IN_CHINESE, "已修复：恢复 1 个隐藏项，删除 1 个快捷方式"},
    {{"Photos", "Notes"}, 0, true, IN_CHINESE, "试运行，未做更改：将恢复 2 个隐藏项，删除 0 个快捷方式"},
};

// English counts agree with their numbers; a dry run's object says it is one, and
// that it would repair, not that it repaired.
TEST(RepairWords, CountsAgreeWithTheirNumbers) {
  const Target drive{"K:", "K", "k:", TX_COUNT};
  for (const CountCase& c : COUNT_CASES) {
    SCOPED_TRACE(c.message);
    ResetStick();
    for (std::size_t i = 0; i < c.hidden.size(); ++i) {
      PutFolder(c.hidden[i], ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM);
      if (i < c.decoyed) PutFile(std::string(c.hidden[i]) + ".lnk", 0x20, DecoyBytes(c.hidden[i]));
    }
    UseFileLayer(&MEMORY_STICK_LAYER);
    Outcome outcome = RepairTarget(drive, c.dryRun, c.language);
    UseFileLayer(nullptr);
    EXPECT_EQ(outcome.result, c.dryRun ? "would-repair" : "repaired");
    EXPECT_EQ(outcome.message, c.message);
    std::string line = OutcomeLine(outcome, true);
    EXPECT_EQ(line.find("\"action\": \"repair\", \"dryRun\": true, ") != std::string::npos, c.dryRun)
        << line;
    EXPECT_EQ(line.find("dryRun") != std::string::npos, c.dryRun) << line;
  }
}

// An inspection that reached a bound: the message says which, the JSON
// object lists them, and the target fails, in both languages. Cut off by
// the bound on shortcuts read, the repair deletes the decoys it read and
// leaves the hidden entries hidden, saying to run it again; the run after
// shows them.
TEST(RepairWords, BoundReachedIsToldAndFails) {
  const Target drive{"K:", "K", "k:", TX_COUNT};
  struct {
    Language language;
    const char* first;
    const char* again;
  } cases[] = {
      {IN_ENGLISH,
       "repaired: 0 hidden entries shown again, 1 shortcut deleted; not finished: run the repair again to "
       "finish it; read in part: more than 1000 shortcuts, a shortcut's arguments of more than 64 words",
       "repaired: 1 hidden entry shown again, 0 shortcuts deleted; read in part: "
       "more than 1000 shortcuts, a shortcut's arguments of more than 64 words"},
      {IN_CHINESE,
       "已修复：恢复 0 个隐藏项，删除 1 个快捷方式；尚未修复完：请再修复一次；只检查了一部分："
       "快捷方式超过 1000 个, 快捷方式的参数超过 64 个词",
       "已修复：恢复 1 个隐藏项，删除 0 个快捷方式；只检查了一部分："
       "快捷方式超过 1000 个, 快捷方式的参数超过 64 个词"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    ResetStick();
    PutFolder("Photos", ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM);
    LinkRecipe recipe = DecoyRecipe(true);
    // Its 65th word names the hidden folder: left unread, it is no decoy.
    std::string arguments = "/c start";
    for (int i = 0; i < 64; ++i) arguments += " w";
    arguments += " Photos";
    recipe.strings[LS_ARGUMENTS] = arguments.c_str();
    PutFile("0 Photos.lnk", 0x20, BuildLink(recipe));
    PutFile("Photos.lnk", 0x20, DecoyBytes("Photos"));
    for (int i = 0; i < 1000; ++i) PutFile("s" + std::to_string(i) + ".lnk", 0x20, "x");
    UseFileLayer(&MEMORY_STICK_LAYER);
    Outcome outcome = RepairTarget(drive, false, c.language);
    Outcome again = RepairTarget(drive, false, c.language);
    UseFileLayer(nullptr);
    EXPECT_EQ(outcome.result, "repaired");
    EXPECT_EQ(outcome.message, c.first);
    EXPECT_TRUE(outcome.failed);
    std::string line = OutcomeLine(outcome, true);
    EXPECT_NE(line.find(", \"limits\": [\"shortcuts\", \"words\"]}"), std::string::npos) << line;
    EXPECT_EQ(again.message, c.again);
    EXPECT_EQ(Stick().changes, (std::vector<std::string>{"delete Photos.lnk", "attributes Photos 0"}));
  }
}

// Every byte that JSON forbids raw in a string, and DEL, as \u00XX.
TEST(JsonStrings, EveryControlByteIsEscaped) {
  std::vector<int> bytes;
  for (int c = 0; c < 0x20; ++c) bytes.push_back(c);
  bytes.push_back(0x7F);
  for (int c : bytes) {
    char escaped[8];
    snprintf(escaped, sizeof escaped, "\\u%04x", c);
    SCOPED_TRACE(escaped);
    EXPECT_EQ(JsonString(std::string("a") + (char)c + "b"), std::string("\"a") + escaped + "b\"");
  }
  EXPECT_EQ(JsonString(" ~\"\\"), "\" ~\\\"\\\\\"");
}

}  // namespace
