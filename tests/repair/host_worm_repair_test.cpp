// The inspection and the repair natively, on sticks in memory that keep
// attributes: the fixture sticks that the Windows tests make with the shell,
// small sticks for each rule, failing steps, case variants and links, entries
// swapped between two calls, and the names that show nothing.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/window_lines.h"
#include "repair/worm_findings.h"
#include "repair/worm_repair.h"
#include "text/blank_names.h"
#include "gtest/gtest.h"
#include "tests/support/memory_stick.h"
#include "tests/repair/link_builder.h"
#include "tests/repair/worm_stick_layout.h"

namespace {

// Runs the inspection and the repair on a fake stick held in memory and compares findings, report
// lines, final attributes and the log of changes. Helpers write nodes straight into the shared
// Stick(), under keys relative to the root, and then InspectRoot or RepairRoot reaches them as
// drive k: through the file layer that the fixture installs. Tables of small sticks check one rule
// or one bound per row, and the stick is emptied before each row because SetUp runs once for a
// whole test. The tests at the end need no stick: they check how paths and argument words are read
// and which names count as blank.
const std::uint32_t DIRECTORY = 0x10, ARCHIVE = 0x20, HS = HIDDEN_SYSTEM;

// A shortcut as the shell's link object writes one: ID list, link info with
// the absolute target, working folder and arguments in Unicode.
std::string ShortcutBytes(const std::string& target, const std::string& arguments = "",
                          const std::string& workingDir = "") {
  LinkRecipe recipe;
  recipe.idList = true;
  recipe.linkInfo = true;
  recipe.localBasePath = target;
  // An empty string leaves the field unassigned, so the link is built from the ID list and the
  // link info alone.
  if (!workingDir.empty()) recipe.strings[LS_WORKING_DIR] = workingDir.c_str();
  if (!arguments.empty()) recipe.strings[LS_ARGUMENTS] = arguments.c_str();
  return BuildLink(recipe);
}

// Node keys use forward slashes, as in "s/a.vbss", while layouts may write backslashes. The
// parameter is a copy, so the layout's own string stays as it is.
std::string Slashed(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

void AddDirectory(const std::string& path, std::uint32_t attributes = 0) { PutFolder(path, attributes); }

void AddFile(const std::string& path, std::uint32_t attributes = 0, const std::string& bytes = "data") {
  PutFile(path, attributes ? attributes : ARCHIVE, bytes);
}

// The shortcut itself is always visible, with ARCHIVE alone. A test that wants it hidden must
// change the node afterwards.
void AddShortcut(const std::string& name, const std::string& target, const std::string& arguments = "",
                 const std::string& workingDir = "") {
  AddFile(name, ARCHIVE, ShortcutBytes(target, arguments, workingDir));
}

// A stick of worm_stick_layout.h, as worm_stick.exe makes it on k:.
void AddLayoutStick(const StickLayout& layout = WORM_STICK) {
  for (const StickEntry& entry : layout.entries) {
    if (entry.isDirectory)
      AddDirectory(Slashed(entry.path), entry.attributes);
    else
      AddFile(Slashed(entry.path), entry.attributes, entry.contents);
  }
  for (const StickShortcut& shortcut : layout.shortcuts) {
    std::string target = shortcut.target;
    // "." means the root itself, a path whose second character is a colon is absolute and stays,
    // and the rest is put below the root: "Photos" becomes "k:\Photos".
    if (target == ".") target = "k:\\";
    else if (target[1] != ':') target = "k:\\" + target;
    // Only "." is translated here; an empty working folder stays empty and is then left out of the
    // link.
    std::string workingDir = std::string(shortcut.workingDir) == "." ? "k:\\" : shortcut.workingDir;
    AddShortcut(shortcut.file, target, shortcut.arguments, workingDir);
  }
  // These shortcuts come with finished bytes, so they bypass ShortcutBytes and can have a shape it
  // doesn't build, such as a target in the ID list alone.
  for (const StickBuiltShortcut& shortcut : layout.builtShortcuts) AddFile(shortcut.file, ARCHIVE, shortcut.bytes);
}

// Whatever a core operation did, it closed every folder and file it opened,
// used no handle it did not hold, and reached only entries as listed.
void ExpectWalkedCleanly() {
  EXPECT_EQ(OpenFolderCount(), 0u);
  EXPECT_EQ(OpenFileCount(), 0u);
  EXPECT_EQ(Stick().misuse, std::vector<std::string>());
  EXPECT_EQ(Stick().unlisted, std::vector<std::string>());
}

void FreshStick() {
  ExpectWalkedCleanly();
  ResetStick();
}

class OnMemoryStick : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStick();
    UseFileLayer(&MEMORY_STICK_LAYER);
  }
  void TearDown() override {
    ExpectWalkedCleanly();
    UseFileLayer(nullptr);
  }
};

TEST_F(OnMemoryStick, InspectionOfTheWormsStick) {
  AddLayoutStick();
  const auto before = Stick().nodes;
  WormFindings findings = InspectRoot("k:");
  EXPECT_EQ(findings.cause, FE_OK);
  EXPECT_EQ(Paths(findings.hidden), STICK_HIDDEN);
  EXPECT_EQ(Paths(findings.decoys), STICK_DECOYS);
  EXPECT_EQ(Paths(findings.payloads), STICK_PAYLOADS);
  EXPECT_TRUE(Stick().changes.empty());
  EXPECT_EQ(Stick().nodes.size(), before.size());
}

TEST_F(OnMemoryStick, RepairOfTheWormsStickThenNothingLeft) {
  AddLayoutStick();
  RepairOutcome outcome = RepairRoot("k:", false);
  ASSERT_EQ(outcome.result, RP_REPAIRED);
  EXPECT_EQ(RepairLines("k", outcome), StickRepairLines("k"));
  struct {
    const char* path;
    std::uint32_t attributes;  // 0: gone
  } after[] = {
      {"Photos", DIRECTORY},        {STICK_WORK_DOCS, DIRECTORY},
      {"report.docx", 0x1 | ARCHIVE},  // read-only and archive stay
      {"x.vbs", 0},                 {"helper.exe", 0},
      {"Notes", DIRECTORY},         {"Music", DIRECTORY},
      {"secret.txt", 0x2},          {"System Volume Information", DIRECTORY | HS},
      {"Music.lnk", ARCHIVE},       {"Notes.lnk", ARCHIVE},
      {"readme.txt", ARCHIVE},      {"Photos/beach.jpg", ARCHIVE},
  };
  for (const auto& expected : after) {
    SCOPED_TRACE(expected.path);
    ASSERT_EQ(Stick().nodes.count(expected.path), 1u);
    const StickNode& node = Stick().nodes[expected.path];
    if (expected.attributes) EXPECT_EQ(node.attributes, expected.attributes);
    else EXPECT_EQ(node.attributes & (0x2 | 0x4), 0u);
  }
  for (const char* decoy : {"Photos.lnk", "report.docx.lnk"})
    EXPECT_EQ(Stick().nodes.count(decoy), 0u) << decoy;
  EXPECT_EQ(Stick().nodes.count(std::string(STICK_WORK_DOCS) + ".lnk"), 0u);
  EXPECT_EQ(Stick().nodes["x.vbs"].bytes, "WScript.Echo \"payload stand-in\"\r\n");
  EXPECT_EQ(Stick().nodes["helper.exe"].bytes, "MZ stand-in\r\n");

  Stick().changes.clear();
  RepairOutcome again = RepairRoot("k:", false);
  EXPECT_EQ(again.result, RP_CLEAN);
  EXPECT_EQ(RepairLines("k", again), CleanLine("k"));
  EXPECT_TRUE(Stick().changes.empty());
}

TEST_F(OnMemoryStick, DryRunReportsTheRepairAndChangesNothing) {
  AddLayoutStick();
  const auto before = Stick().nodes;
  RepairOutcome dry = RepairRoot("k:", true);
  EXPECT_TRUE(Stick().changes.empty());
  ASSERT_EQ(Stick().nodes.size(), before.size());
  for (const auto& node : before) {
    EXPECT_EQ(Stick().nodes[node.first].attributes, node.second.attributes) << node.first;
    EXPECT_EQ(Stick().nodes[node.first].bytes, node.second.bytes) << node.first;
  }
  RepairOutcome real = RepairRoot("k:", false);
  EXPECT_EQ(dry.result, RP_REPAIRED);
  EXPECT_EQ(dry.shownAgain, real.shownAgain);
  EXPECT_EQ(dry.deleted, real.deleted);
  EXPECT_EQ(RepairLines("k", dry), RepairLines("k", real));
}

// The one-folder variant: the decoys named after the drive go, whatever
// their names; the folder is shown again under its own name, and said; what
// is inside it and the system's own desktop.ini keep their bytes and marks.
TEST_F(OnMemoryStick, RepairOfTheOneFolderStick) {
  AddLayoutStick(FOLDER_STICK);
  const auto before = Stick().nodes;
  RepairOutcome outcome = RepairRoot("k:", false);
  ASSERT_EQ(outcome.result, RP_REPAIRED);
  EXPECT_EQ(Paths(outcome.findings.hidden), FOLDER_STICK_HIDDEN);
  EXPECT_EQ(Paths(outcome.findings.decoys), FOLDER_STICK_DECOYS);
  EXPECT_EQ(Paths(outcome.findings.payloads), FOLDER_STICK_PAYLOADS);
  EXPECT_EQ(outcome.blankNamed, std::vector<std::string>{STICK_NBSP});
  EXPECT_EQ(RepairLines("k", outcome), FolderStickRepairLines("k"));
  EXPECT_EQ(Stick().changes,
            (std::vector<std::string>{"delete KINGSTON.lnk", "delete " STICK_REMOVABLE_DISK ".lnk",
                                      "attributes wsvc.dll 0", "attributes " STICK_NBSP " 0",
                                      "attributes run.vbs 0"}));
  for (const auto& node : before) {
    if (node.first.compare(0, 3, STICK_NBSP "/") != 0 && node.first != "desktop.ini") continue;
    EXPECT_EQ(Stick().nodes[node.first].attributes, node.second.attributes) << node.first;
    EXPECT_EQ(Stick().nodes[node.first].bytes, node.second.bytes) << node.first;
  }

  RepairOutcome dry = RepairRoot("k:", true);
  EXPECT_EQ(dry.result, RP_CLEAN);
  EXPECT_TRUE(dry.blankNamed.empty());
}

// The variant with the two hidden folders: its one decoy, whose target is
// in its ID list alone, goes; both folders are shown again, and so are the
// scripts that its wildcard renames, which are reported and keep their bytes.
TEST_F(OnMemoryStick, RepairOfTheStickWithAnIdListDecoy) {
  AddLayoutStick(ANDROID_STICK);
  RepairOutcome outcome = RepairRoot("k:", false);
  ASSERT_EQ(outcome.result, RP_REPAIRED);
  EXPECT_EQ(Paths(outcome.findings.hidden), ANDROID_STICK_HIDDEN);
  EXPECT_EQ(Paths(outcome.findings.decoys), ANDROID_STICK_DECOYS);
  EXPECT_EQ(Paths(outcome.findings.payloads), ANDROID_STICK_PAYLOADS);
  EXPECT_EQ(RepairLines("k", outcome), AndroidStickRepairLines("k"));
  EXPECT_EQ(Stick().nodes.count("USB DRIVE.lnk"), 0u);
  for (const char* shown : {STICK_SCRIPTS, STICK_ANDROID, STICK_SCRIPTS "/aiasfacoiaksf.vbss",
                            STICK_SCRIPTS "/ovsdkcniw.VBSS"})
    EXPECT_EQ(Stick().nodes[shown].attributes & HS, 0u) << shown;
  EXPECT_EQ(Stick().nodes[STICK_SCRIPTS "/settings.dat"].attributes & HS, HS);
  EXPECT_EQ(Stick().nodes[STICK_SCRIPTS "/aiasfacoiaksf.vbss"].bytes, "WScript.Echo \"payload stand-in\"\r\n");
}

// A decoy whose payload is only hidden, with nothing hidden and system
// beside it, is still repaired.
TEST_F(OnMemoryStick, DecoyWithoutHiddenEntriesIsRepaired) {
  AddFile("go.vbs", 0x2);
  AddShortcut("USB.lnk", "C:\\Windows\\System32\\wscript.exe", "go.vbs", "k:\\");
  RepairOutcome outcome = RepairRoot("k:", false);
  EXPECT_EQ(outcome.result, RP_REPAIRED);
  EXPECT_EQ(Stick().changes, (std::vector<std::string>{"delete USB.lnk", "attributes go.vbs 0"}));
}

// One rule at a time: what each small stick holds, and which of its
// shortcuts is a decoy and which files are payloads.
struct RuleCase {
  const char* name;
  // Runs on an emptied stick and must add everything the case needs; a lambda without captures
  // converts to this pointer.
  void (*make)();
  // Compared element by element, so they must stand in the order the inspection returns, by name
  // with case aside: "my x.vbs" comes before "Photos", and "s/a.vbss" before "s/B.VBSS".
  std::vector<std::string> hidden, decoys, payloads;
};

const RuleCase RULE_CASES[] = {
    {"each interpreter, in any case",
     [] {
       const char* targets[] = {"C:\\Windows\\System32\\CMD.EXE", "c:\\windows\\system32\\wscript.exe",
                                "C:\\Windows\\System32\\cscript.exe", "powershell.exe",
                                "C:\\Windows\\System32\\MsHta.exe", "C:\\Windows\\rundll32.exe"};
       // Pairs folder d0 with d0.lnk and so on. The shortcuts have no arguments, so an interpreter
       // as target and the name of a hidden entry are enough to make a decoy. The bound must match
       // the number of targets.
       for (int i = 0; i < 6; ++i) {
         std::string name = "d" + std::to_string(i);
         AddDirectory(name, HS);
         AddShortcut(name + ".lnk", targets[i]);
       }
     },
     {"d0", "d1", "d2", "d3", "d4", "d5"},
     {"d0.lnk", "d1.lnk", "d2.lnk", "d3.lnk", "d4.lnk", "d5.lnk"},
     {}},
    {"a name that only contains an interpreter's is no interpreter",
     [] {
       AddDirectory("Photos", HS);
       // "notcmd.exe" ends in "cmd.exe", so a test on the end of the path would take it for the
       // interpreter; the whole file name has to match.
       AddShortcut("Photos.lnk", "C:\\Tools\\notcmd.exe");
     },
     {"Photos"}, {}, {}},
    {"an interpreter named by the environment target alone",
     [] {
       AddDirectory("Photos", HS);
       // Neither the ID list nor the link info is asked for, so cmd.exe can only be found through
       // the environment target.
       LinkRecipe recipe;
       recipe.environmentTarget = "%windir%\\system32\\cmd.exe";
       recipe.strings[LS_ARGUMENTS] = "/c x.bat";
       AddFile("Photos.lnk", ARCHIVE, BuildLink(recipe));
       AddFile("x.bat", HS);
     },
     {"Photos", "x.bat"}, {"Photos.lnk"}, {"x.bat"}},
    {"any name: an interpreter on a hidden entry of the root, its case aside",
     [] {
       AddDirectory("Photos");
       // Photos is visible, so the shared name proves nothing here. The word "X.VBS" finds the
       // hidden x.vbs, and with no working folder given it is looked up from the root.
       AddShortcut("Photos.lnk", "C:\\Windows\\System32\\cmd.exe", "/c start X.VBS");
       AddFile("x.vbs", HS);
     },
     {"x.vbs"}, {"Photos.lnk"}, {"x.vbs"}},
    {"any name: rundll32 on a hidden file, then explorer on the blank folder",
     [] {
       AddDirectory(STICK_NBSP, HS);
       // Hidden without system: the file is not listed among the hidden entries, yet it is a
       // payload because the shortcut names it. The comma ends the word, so "wsvc.dll,Run" gives
       // "wsvc.dll" and "Run".
       AddFile("wsvc.dll", 0x2);
       AddShortcut("KINGSTON.lnk", "C:\\Windows\\System32\\rundll32.exe",
                   "wsvc.dll,Run explorer \"" STICK_NBSP "\"", "k:\\");
     },
     {STICK_NBSP}, {"KINGSTON.lnk"}, {"wsvc.dll"}},
    {"any name: an interpreter that only opens a hidden folder",
     [] {
       AddDirectory("\xE3\x80\x80", HS);  // U+3000
       // The argument is an absolute path to a hidden folder. That makes the shortcut a decoy, but
       // a folder is no payload, so the last list stays empty.
       AddShortcut("USB (8GB).lnk", "C:\\Windows\\System32\\cmd.exe", "/c explorer \"k:\\\xE3\x80\x80\"");
     },
     {"\xE3\x80\x80"}, {"USB (8GB).lnk"}, {}},
    {"any name: cmd.exe naming only visible files, an ordinary shortcut to the hidden folder",
     [] {
       AddDirectory(STICK_NBSP, HS);
       AddFile("make.bat");
       // make.bat is visible and "k:\" is the root itself, so this interpreter names nothing
       // hidden. Files.lnk does open the hidden folder, but its target is no interpreter and its
       // name differs from the folder's.
       AddShortcut("build.lnk", "C:\\Windows\\System32\\cmd.exe", "/c make.bat & explorer k:\\", "k:\\");
       AddShortcut("Files.lnk", "k:\\" STICK_NBSP);
       AddShortcut("Stick.lnk", "k:\\");
     },
     {STICK_NBSP}, {}, {}},
    {"the root's desktop.ini and Thumbs.db, in any case, are the system's",
     [] {
       AddFile("Desktop.ini", HS);
       AddFile("THUMBS.DB", HS);
       // Both words name files that are hidden and system, and still the shortcut is no decoy and
       // neither file a payload: the exemption holds for arguments too.
       AddShortcut("KINGSTON.lnk", "C:\\Windows\\System32\\rundll32.exe", "desktop.ini,Run thumbs.db",
                   "k:\\");
     },
     {}, {}, {}},
    {"an entry hidden but not system is no hidden entry",
     [] {
       AddDirectory("Photos", 0x2);
       // Photos has the hidden mark but not the system one, so the matching name and the
       // interpreter are not enough.
       AddShortcut("Photos.lnk", "C:\\Windows\\System32\\cmd.exe");
     },
     {}, {}, {}},
    {"the system's own folders and our immunity, in any case",
     [] {
       AddDirectory("system volume information", HS);
       AddDirectory("$Recycle.Bin", HS);
       AddDirectory("RECYCLER", HS);
       AddDirectory("AUTORUN.INF", HS);
       // The shortcut shares its name with a folder that is hidden and system, but an exempt
       // folder cannot make a decoy of it.
       AddShortcut("RECYCLER.lnk", "C:\\Windows\\System32\\cmd.exe");
     },
     {}, {}, {}},
    {"an Autorun.inf file is not ours",
     [] { AddFile("autorun.inf", HS); },
     {"autorun.inf"}, {}, {}},
    {"a shortcut named like a hidden entry opening an ordinary document",
     [] {
       AddDirectory("Notes", HS);
       AddFile("readme.txt");
       // A shared name alone is not enough: the target is neither an interpreter nor a hidden
       // file.
       AddShortcut("Notes.lnk", "k:\\readme.txt");
     },
     {"Notes"}, {}, {}},
    {"a target that is a hidden file on the drive, letter in another case",
     [] {
       AddFile("report.docx", HS);
       AddFile("helper.exe", 0x2);
       // The target is no interpreter. It counts because it is itself a hidden file of this stick,
       // "K:" being the same drive as "k:", and so it is the payload as well.
       AddShortcut("report.docx.lnk", "K:\\helper.exe", "report.docx");
     },
     {"report.docx"}, {"report.docx.lnk"}, {"helper.exe"}},
    {"a hidden file of that name on another drive letter",
     [] {
       AddFile("report.docx", HS);
       AddFile("helper.exe", 0x2);
       // A hidden helper.exe does lie in the root of k:, but a target on F: is not looked up here,
       // so the matching file name must not count.
       AddShortcut("report.docx.lnk", "F:\\helper.exe");
     },
     {"report.docx"}, {}, {}},
    {"payloads in the arguments: quoted, in a hidden folder, after a variable",
     [] {
       AddDirectory("Photos", HS);
       AddDirectory("$data", 0x2);
       AddFile("$data/run.js", 0x2);
       AddFile("my x.vbs", HS);
       AddFile("go.cmd", 0x2);
       AddFile("visible.vbs");
       // The empty quotes give no word, and "&" parts words without a space. "%cd%\go.cmd" is read
       // from the working folder, here the root, and gives go.cmd. visible.vbs is not hidden and
       // Photos is a folder, so neither is a payload.
       AddShortcut("Photos.lnk", "C:\\Windows\\System32\\cmd.exe",
                   "/c start \"\" \"my x.vbs\"&wscript $data\\run.js&%cd%\\go.cmd&visible.vbs "
                   "&explorer Photos",
                   "k:\\");
     },
     {"my x.vbs", "Photos"}, {"Photos.lnk"}, {"$data/run.js", "go.cmd", "my x.vbs"}},
    {"payloads from the working folder; names above the root are outside",
     [] {
       AddDirectory("Photos", HS);
       AddDirectory("bin", 0x2);
       AddFile("bin/a.vbs", 0x2);
       AddFile("b.vbs", 0x2);
       // From the folder bin, "a.vbs" gives bin/a.vbs, "..\..\b.vbs" climbs above the root and is
       // dropped, and "\b.vbs" starts at the root again. b.vbs is therefore found through the last
       // word alone.
       AddShortcut("Photos.lnk", "C:\\Windows\\System32\\wscript.exe", "a.vbs ..\\..\\b.vbs \\b.vbs",
                   "k:\\bin");
     },
     {"Photos"}, {"Photos.lnk"}, {"b.vbs", "bin/a.vbs"}},
    {"an interpreter named by the ID list alone, its 8.3 names or its long ones",
     [] {
       AddDirectory("Photos", HS);
       AddDirectory("Music", HS);
       AddFile("x.vbs", HS);
       // The two links differ only in the kind of names in their ID list, and both must lead to
       // cmd.exe; neither has link info to fall back on.
       for (bool longNames : {false, true}) {
         LinkRecipe recipe;
         recipe.idItems = CmdExeItems(longNames);
         recipe.strings[LS_ARGUMENTS] = "/c start x.vbs";
         AddFile(longNames ? "Photos.lnk" : "Music.lnk", ARCHIVE, BuildLink(recipe));
       }
     },
     {"Music", "Photos", "x.vbs"}, {"Music.lnk", "Photos.lnk"}, {"x.vbs"}},
    {"an ID list of a control-panel item names no interpreter",
     [] {
       AddDirectory("Photos", HS);
       LinkRecipe recipe;
       // The length is given because the second byte is zero and would end the string early. The
       // item does contain the text "cmd.exe", which must not count below the control panel's
       // folder.
       recipe.idItems = {RootFolderItem(CONTROL_PANEL_CLSID), IdListItem(std::string("\x71\x00", 2) + "cmd.exe")};
       AddFile("Photos.lnk", ARCHIVE, BuildLink(recipe));
     },
     {"Photos"}, {}, {}},
    {"wildcards: the hidden files matching them in a hidden folder and below it",
     [] {
       AddDirectory("s", HS);
       AddFile("s/a.vbss", HS);
       AddFile("s/B.VBSS", 0x2);
       AddFile("s/c.vbss");            // not hidden
       AddFile("s/d.vbs", HS);         // matches no pattern
       AddDirectory("s/sub.vbss", HS);  // a folder is no file
       // Has no mark of its own, but lies below the hidden folder s, so the hidden e.js in it is
       // still found.
       AddDirectory("s/sub");
       AddFile("s/sub/e.js", 0x2);
       AddFile("s/\xE6\x8A\xA5.js", 0x2);  // 报.js: '?' takes a whole character
       AddDirectory("v");
       AddFile("v/f.vbss", 0x2);       // in a visible folder
       AddFile("g.vbs", 0x2);          // in the root
       // "*.vbs" would match g.vbs, but patterns in the root are not followed. "v\*.vbss" points
       // into a visible folder, and "s*\*.vbs" has its wildcard in the folder part, so s/d.vbs is
       // not found either.
       AddShortcut("USB.lnk", "C:\\Windows\\System32\\cmd.exe",
                   "/c ren s\\*.vbss *.vbs &wscript s\\sub\\*.j? s\\?.js v\\*.vbss s*\\*.vbs", "k:\\");
     },
     {"s"}, {"USB.lnk"}, {"s/a.vbss", "s/B.VBSS", "s/sub/e.js", "s/\xE6\x8A\xA5.js"}},
    {"wildcards naming nothing hidden make no decoy",
     [] {
       AddDirectory("s", HS);
       AddFile("s/c.vbss");
       AddFile("g.vbs", 0x2);
       // The first pattern meets only the visible c.vbss. The other would match the hidden g.vbs,
       // but it is a pattern in the root, so nothing hidden is named.
       AddShortcut("USB.lnk", "C:\\Windows\\System32\\cmd.exe", "/c ren s\\*.vbss *.vbs & start *.vbs",
                   "k:\\");
     },
     {"s"}, {}, {}},
    {"a file that is no shortcut",
     [] {
       AddDirectory("Photos", HS);
       AddFile("Photos.lnk", ARCHIVE, ShortcutBytes("C:\\Windows\\System32\\cmd.exe").substr(0, 100));
     },
     {"Photos"}, {}, {}},
    {"a shortcut read from its start, whatever follows it, as the shell reads it",
     [] {
       AddDirectory("Music", HS);
       AddFile("Music.lnk", ARCHIVE,
               ShortcutBytes("C:\\Windows\\System32\\cmd.exe") + std::string(70000, '\0'));
     },
     {"Music"}, {"Music.lnk"}, {}},
    {"a directory named like a shortcut",
     [] {
       AddDirectory("Photos", HS);
       // The name matches and ends in .lnk, but a directory is not read as a shortcut.
       AddDirectory("Photos.lnk");
     },
     {"Photos"}, {}, {}},
};

TEST_F(OnMemoryStick, EachRuleOfTheInspection) {
  for (const RuleCase& c : RULE_CASES) {
    SCOPED_TRACE(c.name);
    FreshStick();
    c.make();
    WormFindings findings = InspectRoot("k:");
    EXPECT_EQ(findings.cause, FE_OK);
    EXPECT_EQ(Paths(findings.hidden), c.hidden);
    EXPECT_EQ(Paths(findings.decoys), c.decoys);
    EXPECT_EQ(Paths(findings.payloads), c.payloads);
  }
}

// A decoy that the worm hid as well is deleted, not shown first.
TEST_F(OnMemoryStick, HiddenDecoyIsDeletedOnly) {
  AddDirectory("Photos", HS);
  AddShortcut("Photos.lnk", "C:\\Windows\\System32\\cmd.exe", "/c start x.vbs", "k:\\");
  Stick().nodes["Photos.lnk"].attributes = HS;
  AddFile("x.vbs", HS);
  RepairOutcome outcome = RepairRoot("k:", false);
  EXPECT_EQ(outcome.result, RP_REPAIRED);
  EXPECT_EQ(Stick().changes,
            (std::vector<std::string>{"delete Photos.lnk", "attributes Photos 0", "attributes x.vbs 0"}));
}

TEST_F(OnMemoryStick, UnreadableRootFailsAndChangesNothing) {
  AddLayoutStick();
  Stick().rootCause = FE_NOT_READY;
  RepairOutcome outcome = RepairRoot("k:", false);
  EXPECT_EQ(outcome.result, RP_FAILED);
  EXPECT_EQ(outcome.cause, FE_NOT_READY);
  EXPECT_EQ(RepairLines("k", outcome), std::string(FileErrorText(FE_NOT_READY)) + "\r\n");
  EXPECT_TRUE(Stick().changes.empty());
}

// A step that fails stops the repair there; what went before stays done,
// and the next repair finishes the job: the stick ends as one repair in one
// go leaves it.
TEST_F(OnMemoryStick, FailingStepStopsAndTheNextRepairFinishes) {
  AddLayoutStick();
  RepairRoot("k:", false);
  const auto repairedInOneGo = Stick().nodes;
  const std::string decoyDeletions[] = {"delete Photos.lnk", "delete report.docx.lnk",
                                        std::string("delete ") + STICK_WORK_DOCS + ".lnk"};
  struct {
    const char* failing;
    FileError cause;
    std::vector<std::string> changes;
  } cases[] = {
      {"delete report.docx.lnk", FE_SHARING, {decoyDeletions[0]}},
      {"attributes Photos", FE_WRITE_PROTECTED,
       {decoyDeletions[0], decoyDeletions[1], decoyDeletions[2], "attributes Notes 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failing);
    FreshStick();
    AddLayoutStick();
    Stick().failingCall = c.failing;
    Stick().failingCause = c.cause;
    RepairOutcome outcome = RepairRoot("k:", false);
    EXPECT_EQ(outcome.result, RP_FAILED);
    EXPECT_EQ(outcome.cause, c.cause);
    EXPECT_EQ(std::string(c.failing).substr(std::string(c.failing).find(' ') + 1), outcome.failedPath);
    EXPECT_EQ(RepairLines("k", outcome), std::string(FileErrorText(c.cause)) + "\r\n");
    EXPECT_EQ(Stick().changes, c.changes);

    Stick().failingCall.clear();
    EXPECT_EQ(RepairRoot("k:", false).result, RP_REPAIRED);
    ASSERT_EQ(Stick().nodes.size(), repairedInOneGo.size());
    for (const auto& node : repairedInOneGo) {
      // A payload that is hidden and not system is known only by its decoy.
      if (node.first == "helper.exe" && c.cause == FE_WRITE_PROTECTED) continue;
      EXPECT_EQ(Stick().nodes[node.first].attributes, node.second.attributes) << node.first;
    }
  }
}

// The calls an inspection made: the shortcuts it read and the folders
// below the root it listed.
int CallsCounted(bool (*counts)(const std::string& call)) {
  return (int)std::count_if(Stick().calls.begin(), Stick().calls.end(), counts);
}
bool IsShortcutRead(const std::string& call) {
  return call.compare(0, 5, "read ") == 0 && call.size() > 9 && call.compare(call.size() - 4, 4, ".lnk") == 0;
}
bool IsFolderListing(const std::string& call) { return call.compare(0, 5, "list ") == 0; }

std::string Numbered(const char* stem, std::size_t number) { return stem + std::to_string(number); }

// cmd.exe with these words for arguments.
void AddInterpreterShortcut(const std::string& name, const std::vector<std::string>& words) {
  // A switch is not counted as a word, so the number of words passed in is the number held against
  // the bound.
  std::string arguments = "/c";
  for (const std::string& word : words) arguments += " " + word;
  AddShortcut(name, "C:\\Windows\\System32\\cmd.exe", arguments);
}

void AddPlainShortcuts(std::size_t count) {
  AddFile("readme.txt");
  for (std::size_t i = 0; i < count; ++i) AddShortcut(Numbered("s", i) + ".lnk", "k:\\readme.txt");
}

// A decoy standing in for Photos whose arguments name the hidden x.vbs
// after so many other words.
void AddDecoyAfterFillers(std::size_t fillers) {
  AddDirectory("Photos", HS);
  AddFile("x.vbs", HS);
  // With a bound of 64, 63 fillers make x.vbs the 64th word, still read, and 64 fillers make it
  // the 65th, left unread. Photos is hidden either way, so the shortcut stays a decoy even when
  // its payload is missed.
  std::vector<std::string> words(fillers, "filler");
  words.push_back("x.vbs");
  AddInterpreterShortcut("Photos.lnk", words);
}

// Folders d0, d1 ... each with a hidden x.vbs, and shortcuts that start
// them, a few less than the word bound each.
void AddFoldersNamedByShortcuts(std::size_t folders) {
  const std::size_t perShortcut = MOST_ARGUMENT_WORDS - 4;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < folders; ++i) {
    AddDirectory(Numbered("d", i));
    AddFile(Numbered("d", i) + "/x.vbs", HS);
    words.push_back(Numbered("d", i) + "\\x.vbs");
    // Writes a shortcut when its words are full or the folders run out, so that the last, shorter
    // group is not lost. It is named after its last folder: "run59.lnk" holds d0 to d59 at 60
    // words each.
    if (words.size() == perShortcut || i + 1 == folders) {
      AddInterpreterShortcut(Numbered("run", i) + ".lnk", words);
      words.clear();
    }
  }
}

// Shortcuts whose words each name a file in a folder of its own, none of
// which exists.
void AddShortcutsNamingMissingFolders(std::size_t shortcuts, std::size_t words) {
  for (std::size_t shortcut = 0; shortcut < shortcuts; ++shortcut) {
    std::vector<std::string> named;
    // Shortcut and word number together make each folder name new, such as "3.17\x", so no answer
    // can be reused from an earlier word.
    for (std::size_t i = 0; i < words; ++i) named.push_back(std::to_string(shortcut) + "." + std::to_string(i) + "\\x");
    AddInterpreterShortcut(Numbered("stall", shortcut) + ".lnk", named);
  }
}

// A hidden folder h with a hidden x.vbs, and shortcuts whose words are
// patterns in it: the first matches x.vbs, the others (each another) nothing.
void AddShortcutsWithPatterns(std::size_t shortcuts, std::size_t words) {
  AddDirectory("h", HS);
  AddFile("h/x.vbs", HS);
  // Runs on across the shortcuts, so no pattern comes twice: "h\*.vbs", then "h\*1*", "h\*2*" and
  // so on. "x.vbs" has no digit, so only the first matches and only run0.lnk becomes a decoy.
  std::size_t pattern = 0;
  for (std::size_t shortcut = 0; shortcut < shortcuts; ++shortcut) {
    std::vector<std::string> named;
    for (std::size_t i = 0; i < words; ++i, ++pattern)
      named.push_back(pattern ? "h\\*" + std::to_string(pattern) + "*" : "h\\*.vbs");
    AddInterpreterShortcut(Numbered("run", shortcut) + ".lnk", named);
  }
}

struct BoundCase {
  const char* name;
  void (*make)();
  // The LIMIT_ value expected, compared exactly; 0 means that the inspection saw everything.
  unsigned limits;
  // Counts real calls to the file layer. The folder bound can be reached with a single listing,
  // since a further pattern read through the same listing uses up the bound without a new call.
  int shortcutsRead, foldersListed;
  std::size_t decoys, payloads;
};

const BoundCase BOUND_CASES[] = {
    {"as many shortcuts as are read", [] { AddPlainShortcuts(MOST_SHORTCUTS_READ); },
     0, (int)MOST_SHORTCUTS_READ, 0, 0, 0},
    {"one shortcut more is left unread", [] { AddPlainShortcuts(MOST_SHORTCUTS_READ + 1); },
     LIMIT_SHORTCUTS, (int)MOST_SHORTCUTS_READ, 0, 0, 0},
    {"the last word looked at names the payload", [] { AddDecoyAfterFillers(MOST_ARGUMENT_WORDS - 1); },
     0, 1, 0, 1, 1},
    {"a word after it is left unread", [] { AddDecoyAfterFillers(MOST_ARGUMENT_WORDS); },
     LIMIT_ARGUMENT_WORDS, 1, 0, 1, 0},
    {"more folders named than are listed", [] { AddFoldersNamedByShortcuts(MOST_FOLDERS_LISTED + 44); },
     LIMIT_FOLDERS, 5, (int)MOST_FOLDERS_LISTED, 5, MOST_FOLDERS_LISTED},
    {"thousands of folders that do not exist cost no listing", [] { AddShortcutsNamingMissingFolders(16, 600); },
     LIMIT_ARGUMENT_WORDS, 16, 0, 0, 0},
    {"a listing read through for each pattern counts as one more listed",
     [] { AddShortcutsWithPatterns(5, MOST_ARGUMENT_WORDS - 4); }, LIMIT_FOLDERS, 5, 1, 1, 1},
    {"the same pattern again reads nothing more",
     [] {
       // One shortcut and then five more, filled to the word bound with the same pattern. All six
       // are decoys for one payload, and neither the repeats nor the full word count reaches a
       // bound.
       AddShortcutsWithPatterns(1, 1);
       for (int i = 0; i < 5; ++i)
         AddInterpreterShortcut(Numbered("again", i) + ".lnk",
                                std::vector<std::string>(MOST_ARGUMENT_WORDS, "h\\*.vbs"));
     },
     0, 6, 1, 6, 1},
};

// Whatever a stick holds, one inspection reads at most so many shortcuts,
// words of each one's arguments and folders, and says which bound it
// reached; a folder that does not exist is never asked for.
TEST_F(OnMemoryStick, BoundsOfTheInspection) {
  for (const BoundCase& c : BOUND_CASES) {
    SCOPED_TRACE(c.name);
    FreshStick();
    c.make();
    WormFindings findings = InspectRoot("k:");
    EXPECT_EQ(findings.cause, FE_OK);
    EXPECT_EQ(findings.limits, c.limits);
    EXPECT_EQ(CallsCounted(IsShortcutRead), c.shortcutsRead);
    EXPECT_EQ(CallsCounted(IsFolderListing), c.foldersListed);
    EXPECT_EQ(findings.decoys.size(), c.decoys);
    EXPECT_EQ(findings.payloads.size(), c.payloads);
  }
}

// A repair that reached a bound says so after its own line.
TEST_F(OnMemoryStick, BoundReachedIsTold) {
  AddPlainShortcuts(MOST_SHORTCUTS_READ + 1);
  EXPECT_EQ(RepairLines("k", RepairRoot("k:", false)),
            "k盘未发现隐藏项\r\nk盘只检查了一部分：快捷方式超过 1000 个\r\n");
  FreshStick();
  AddDecoyAfterFillers(MOST_ARGUMENT_WORDS);
  EXPECT_EQ(RepairLines("k", RepairRoot("k:", false)),
            "k盘已修复：恢复 2 个隐藏项，删除 1 个快捷方式\r\n"
            "k盘只检查了一部分：快捷方式的参数超过 64 个词\r\n");
}

// Names from a shortcut meet the listing by the one rule: the entry spelled
// so, else the one entry that folds to the name; where two entries differ
// only in case and neither is spelled so, which one is meant is not known
// and neither is touched. On the stick in memory, as in a folder of Linux
// or Wine, CFS and cfs are two folders.
struct VariantCase {
  const char* name;
  void (*make)();
  std::vector<std::string> hidden, decoys, payloads, ambiguous;
  std::vector<std::string> changes;  // of the repair after
};

void AddCaseVariantFolders() {
  for (const char* folder : {"CFS", "cfs"}) {
    AddDirectory(folder, HS);
    AddFile(std::string(folder) + "/x.vbs", HS);
  }
}

const VariantCase VARIANT_CASES[] = {
    {"a path spelled as one of two folders is that folder",
     [] {
       AddCaseVariantFolders();
       AddShortcut("USB.lnk", "C:\\Windows\\System32\\cmd.exe", "/c start cfs\\x.vbs", "k:\\");
     },
     {"CFS", "cfs"}, {"USB.lnk"}, {"cfs/x.vbs"}, {},
     {"delete USB.lnk", "attributes CFS 0", "attributes cfs 0", "attributes cfs/x.vbs 0"}},
    {"a path spelled as neither is neither",
     [] {
       AddCaseVariantFolders();
       AddShortcut("USB.lnk", "C:\\Windows\\System32\\cmd.exe", "/c start Cfs\\x.vbs", "k:\\");
     },
     {"CFS", "cfs"}, {}, {}, {"Cfs"},
     {"attributes CFS 0", "attributes cfs 0"}},
    {"one folder in another case is that folder",
     [] {
       AddDirectory("cfs", HS);
       AddFile("cfs/x.vbs", HS);
       AddShortcut("USB.lnk", "C:\\Windows\\System32\\cmd.exe", "/c start CFS\\X.VBS", "k:\\");
     },
     {"cfs"}, {"USB.lnk"}, {"cfs/x.vbs"}, {},
     {"delete USB.lnk", "attributes cfs 0", "attributes cfs/x.vbs 0"}},
    // A name spelled as neither of two hidden entries names something
    // hidden whichever it means: its shortcut is a decoy, though neither
    // entry is its payload.
    {"files of the root in two cases",
     [] {
       AddFile("X.VBS", HS);
       AddFile("x.vbs", HS);
       AddShortcut("a.lnk", "C:\\Windows\\System32\\wscript.exe", "x.vbs", "k:\\");
       AddShortcut("b.lnk", "C:\\Windows\\System32\\wscript.exe", "X.vbs", "k:\\");
     },
     {"X.VBS", "x.vbs"}, {"a.lnk", "b.lnk"}, {"x.vbs"}, {"X.vbs"},
     {"delete a.lnk", "delete b.lnk", "attributes X.VBS 0", "attributes x.vbs 0"}},
    {"a name spelled as neither of a hidden entry and a visible one names nothing hidden",
     [] {
       AddFile("X.VBS", HS);
       AddFile("x.vbs", ARCHIVE);
       AddShortcut("b.lnk", "C:\\Windows\\System32\\wscript.exe", "X.vbs", "k:\\");
     },
     {"X.VBS"}, {}, {}, {"X.vbs"},
     {"attributes X.VBS 0"}},
    {"a decoy named like one of two hidden folders stands in for it alone",
     [] {
       AddDirectory("PHOTOS", HS);
       AddDirectory("photos", HS);
       AddShortcut("photos.lnk", "C:\\Windows\\System32\\cmd.exe");
       AddShortcut("Photos.lnk", "C:\\Windows\\System32\\cmd.exe");
     },
     {"PHOTOS", "photos"}, {"photos.lnk"}, {}, {},
     {"delete photos.lnk", "attributes PHOTOS 0", "attributes photos 0"}},
};

TEST_F(OnMemoryStick, CaseVariantsMeetTheNameRule) {
  for (const VariantCase& c : VARIANT_CASES) {
    SCOPED_TRACE(c.name);
    FreshStick();
    c.make();
    WormFindings findings = InspectRoot("k:");
    EXPECT_EQ(findings.cause, FE_OK);
    EXPECT_EQ(Paths(findings.hidden), c.hidden);
    EXPECT_EQ(Paths(findings.decoys), c.decoys);
    EXPECT_EQ(Paths(findings.payloads), c.payloads);
    EXPECT_EQ(Paths(findings.ambiguous), c.ambiguous);
    EXPECT_EQ(RepairRoot("k:", false).result, RP_REPAIRED);
    EXPECT_EQ(Stick().changes, c.changes);
  }
}

// The calls that reached a link (or something below one) other than to
// delete it, by the stick as it is now.
std::vector<std::string> CallsOnLinks() {
  std::vector<std::string> onLinks;
  for (const std::string& call : Stick().calls) {
    std::size_t space = call.find(' ');
    if (space == std::string::npos || call.compare(0, space, "delete") == 0) continue;
    const std::string path = call.substr(space + 1);
    for (std::size_t end = path.find('/'); ; end = path.find('/', end + 1)) {
      auto node = Stick().nodes.find(path.substr(0, end));
      if (node != Stick().nodes.end() && node->second.kind == SK_LINK) {
        onLinks.push_back(call);
        break;
      }
      if (end == std::string::npos) break;
    }
  }
  return onLinks;
}

// Links on the stick are reported and left as they are: never opened,
// listed, read or marked, whether a decoy stands in for one, a command line
// names one, or a path goes through one.
TEST_F(OnMemoryStick, LinksAreToldAndNeverReached) {
  PutLink("Photos", HS, "/home/owner/Photos");
  AddShortcut("Photos.lnk", "C:\\Windows\\System32\\cmd.exe", "/c start x.vbs & explorer Photos", "k:\\");
  AddFile("x.vbs", HS);
  PutLink("y.vbs", HS, "/home/owner/y.vbs");
  AddDirectory("s", HS);
  PutLink("s/sub", HS, "/home/owner");
  PutLink("t", 0, "/home/owner/t");
  AddShortcut("USB.lnk", "C:\\Windows\\System32\\wscript.exe", "y.vbs s\\sub\\x.vbs t\\x.vbs Photos\\x.vbs",
              "k:\\");
  const auto before = Stick().nodes;
  RepairOutcome outcome = RepairRoot("k:", false);
  EXPECT_EQ(outcome.result, RP_REPAIRED);
  EXPECT_EQ(Paths(outcome.findings.links), (std::vector<std::string>{"Photos", "y.vbs"}));
  EXPECT_EQ(Paths(outcome.findings.hidden), (std::vector<std::string>{"s", "x.vbs"}));
  EXPECT_EQ(Paths(outcome.findings.decoys), (std::vector<std::string>{"Photos.lnk", "USB.lnk"}));
  EXPECT_EQ(Paths(outcome.findings.payloads), (std::vector<std::string>{"x.vbs"}));
  EXPECT_EQ(Stick().changes, (std::vector<std::string>{"delete Photos.lnk", "delete USB.lnk", "attributes s 0",
                                                       "attributes x.vbs 0"}));
  EXPECT_EQ(CallsOnLinks(), std::vector<std::string>());
  for (const char* link : {"Photos", "y.vbs", "s/sub", "t"}) {
    SCOPED_TRACE(link);
    ASSERT_EQ(Stick().nodes.count(link), 1u);
    EXPECT_EQ(Stick().nodes[link].kind, SK_LINK);
    EXPECT_EQ(Stick().nodes[link].attributes, before.at(link).attributes);
  }
}

// An entry swapped or replaced between the reading and the step that acts
// on it is refused by the layer (FE_CHANGED): the step fails there, what
// went before stays done, and neither what now stands under the name nor
// the entry moved away is touched, nor anything below a folder that became
// a link.
struct SwapCase {
  const char* name;
  void (*make)();
  const char* swappedBefore;  // the call before which the hook swaps
  void (*swap)();
  const char* failedPath;
  std::vector<std::string> changes;
  std::vector<std::string> untouched;  // paths whose nodes stay as the swap left them
  std::vector<std::string> refused;    // the calls that the layer found reaching another entry
};

void AddPhotosAndItsDecoy() {
  AddDirectory("Photos", HS);
  AddFile("Photos/beach.jpg", ARCHIVE, "JPEG");
  AddShortcut("Photos.lnk", "C:\\Windows\\System32\\cmd.exe", "/c start x.vbs & explorer Photos", "k:\\");
  AddFile("x.vbs", HS);
}

const SwapCase SWAP_CASES[] = {
    {"a hidden folder swapped for a link before it is shown", AddPhotosAndItsDecoy, "attributes Photos",
     [] {
       MoveEntry("Photos", "Photos.moved");
       PutLink("Photos", HS, "/home/owner");
     },
     "Photos", {"delete Photos.lnk"}, {"Photos", "Photos.moved", "Photos.moved/beach.jpg", "x.vbs"},
     {"attributes Photos"}},
    {"a decoy replaced by another file before it is deleted", AddPhotosAndItsDecoy, "delete Photos.lnk",
     [] { PutFile("Photos.lnk", ARCHIVE, "the owner's own shortcut"); },
     "Photos.lnk", {}, {"Photos", "Photos.lnk", "x.vbs"}, {"delete Photos.lnk"}},
    {"a payload replaced by a folder before it is shown", AddPhotosAndItsDecoy, "attributes x.vbs",
     [] { PutFolder("x.vbs", HS); },
     "x.vbs", {"delete Photos.lnk", "attributes Photos 0"}, {"x.vbs"}, {"attributes x.vbs"}},
    {"a folder of payloads swapped for a link before it is opened",
     [] {
       AddDirectory("s", HS);
       AddFile("s/a.vbs", HS);
       AddShortcut("USB.lnk", "C:\\Windows\\System32\\cmd.exe", "/c wscript s\\a.vbs", "k:\\");
     },
     "open s",
     [] {
       MoveEntry("s", "s.old");
       PutLink("s", HS, "/home/owner");
     },
     "s", {}, {"s", "s.old", "s.old/a.vbs", "USB.lnk"}, {"open s", "attributes s"}},
};

TEST_F(OnMemoryStick, EntrySwappedMeanwhileIsLeftAlone) {
  for (const SwapCase& c : SWAP_CASES) {
    SCOPED_TRACE(c.name);
    FreshStick();
    c.make();
    std::map<std::string, StickNode> afterSwap;
    bool swapped = false;
    Stick().beforeCall = [&](const std::string& call) {
      if (swapped || call != c.swappedBefore) return;
      c.swap();
      swapped = true;
      afterSwap = Stick().nodes;
    };
    RepairOutcome outcome = RepairRoot("k:", false);
    EXPECT_EQ(outcome.result, RP_FAILED);
    EXPECT_EQ(outcome.cause, FE_CHANGED);
    EXPECT_EQ(outcome.failedPath, c.failedPath);
    EXPECT_EQ(Stick().changes, c.changes);
    ASSERT_TRUE(swapped) << "no call " << c.swappedBefore;
    for (const std::string& path : c.untouched) {
      SCOPED_TRACE(path);
      ASSERT_EQ(Stick().nodes.count(path), 1u);
      const StickNode& node = Stick().nodes[path];
      EXPECT_EQ(node.kind, afterSwap[path].kind);
      EXPECT_EQ(node.attributes, afterSwap[path].attributes);
      EXPECT_EQ(node.bytes, afterSwap[path].bytes);
    }
    // Only the refused calls named what is now a link: nothing reached below it.
    std::vector<std::string> onLinks;
    for (const std::string& call : CallsOnLinks()) {
      if (std::find(c.refused.begin(), c.refused.end(), call) == c.refused.end()) onLinks.push_back(call);
    }
    EXPECT_EQ(onLinks, std::vector<std::string>());
    std::vector<std::string> refused;
    for (const std::string& call : c.refused) refused.push_back(call + ": not the entry listed");
    EXPECT_EQ(Stick().unlisted, refused);
    Stick().unlisted.clear();
  }
}

TEST(WormPaths, PathBelowRoot) {
  struct {
    const char* root;
    const char* path;
    // The folder, relative to the root, from which a plain name is read: "x.vbs" from "bin" gives
    // "bin/x.vbs". A path that starts with a backslash ignores it and starts at the drive, so
    // "\x.vbs" lies outside when the root is "D:\stick".
    const char* base;
    // The root itself and an empty path give null too. A shared beginning is not enough:
    // "d:\stick2\x.vbs" is outside "D:\stick", because the match must end at a whole folder name.
    const char* relative;  // null: outside the root
  } cases[] = {
      {"k:", "k:\\x.vbs", "", "x.vbs"},
      {"k:", "K:/sub\\x.vbs", "", "sub/x.vbs"},
      {"k:", "\"k:\\my x.vbs\"", "", "my x.vbs"},
      {"k:", "f:\\x.vbs", "", nullptr},
      {"k:", "\\x.vbs", "bin", "x.vbs"},
      {"k:", "x.vbs", "bin", "bin/x.vbs"},
      {"k:", ".\\x.vbs", "", "x.vbs"},
      {"k:", "..\\x.vbs", "bin", "x.vbs"},
      {"k:", "..\\x.vbs", "", nullptr},
      {"k:", "a\\..\\..\\x.vbs", "", nullptr},
      {"k:", "\\\\server\\share\\x.vbs", "", nullptr},
      {"k:", "%cd%\\x.vbs", "", "x.vbs"},
      {"k:", "k:\\", "", nullptr},
      {"k:", "", "", nullptr},
      {"D:\\stick", "d:\\STICK\\x.vbs", "", "x.vbs"},
      {"D:\\stick", "d:\\stick2\\x.vbs", "", nullptr},
      {"D:\\stick", "\\x.vbs", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.root << " " << c.path << " from '" << c.base << "'");
    std::string relative;
    bool below = PathBelowRoot(c.root, c.path, c.base, &relative);
    EXPECT_EQ(below, c.relative != nullptr);
    // Tests both sides, so that a wrong answer reported above does not lead to a comparison with a
    // null pointer.
    if (below && c.relative) {
      EXPECT_EQ(relative, c.relative);
    }
  }
}

TEST(WormPaths, ArgumentWords) {
  struct {
    const char* arguments;
    // Switches that start with "/" or "-" are dropped but their separate values stay, so
    // "-ExecutionPolicy Bypass" leaves "Bypass". Outside quotes, the signs & | , ( ) and > part
    // words as a space does, and a quote that is never closed runs to the end.
    std::vector<std::string> words;
  } cases[] = {
      {"/c start x.vbs & explorer \"Photos\"", {"start", "x.vbs", "explorer", "Photos"}},
      {"/c start \"\" \"my x.vbs\"&&y.js|z.cmd", {"start", "my x.vbs", "y.js", "z.cmd"}},
      {"//B //E:vbscript a.dat", {"a.dat"}},
      {"-ExecutionPolicy Bypass -File s.ps1", {"Bypass", "s.ps1"}},
      {"x.dll,Entry", {"x.dll", "Entry"}},
      {"(a.bat)>nul", {"a.bat", "nul"}},
      {"\"unclosed quote x.vbs", {"unclosed quote x.vbs"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    EXPECT_EQ(ArgumentWords(c.arguments), c.words);
  }
}

}  // namespace

TEST(BlankNames, NoVisibleCharacterAndTheCodePoints) {
  struct {
    // UTF-8 bytes. Where a letter that is also a hex digit follows an escape, the literal is
    // split, since "\xA0a" would be read as one escape.
    const char* name;
    // One visible character is enough to make this false, wherever it stands among the blanks. A
    // byte sequence that is cut short counts as visible.
    bool blank;
    // At least four hex digits for each character, parted by spaces and in the order of the name:
    // the bytes C2 A0 give U+00A0. Bytes that cannot be decoded show as U+FFFD.
    const char* codePoints;
  } cases[] = {
      {"\xC2\xA0", true, "U+00A0"},                // no-break space
      {"\xE3\x80\x80", true, "U+3000"},            // ideographic space
      {"\xE2\x80\x8B", true, "U+200B"},            // zero-width space
      {"  ", true, "U+0020 U+0020"},
      {"\xE3\x85\xA4\xE2\xA0\x80", true, "U+3164 U+2800"},  // Hangul filler, braille blank
      {"\xF3\xA0\x80\xA0", true, "U+E0020"},       // tag space
      {"a", false, "U+0061"},
      {"\xE6\x96\x87\xE6\xA1\xA3", false, "U+6587 U+6863"},  // 文档
      {" \xC2\xA0" "a ", false, "U+0020 U+00A0 U+0061 U+0020"},
      {"\xD8\x80", false, "U+0600"},                // a format character drawn as a sign
      {"\xC2", false, "U+FFFD"},                     // cut short
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePoints);
    EXPECT_EQ(HasNoVisibleCharacter(c.name), c.blank);
    EXPECT_EQ(CodePointsOf(c.name), c.codePoints);
  }
}
