// The inspection and the repair over a stick in memory built from the
// input: folders, files and links under names with trailing dots and
// spaces, case variants and blank names, hidden and system marks, nested
// deep, and shortcuts built from a recipe that the input fills in (an
// interpreter, words that name entries of the stick in other cases, with
// dots, wildcards, above the root ...) and then flips bytes of, or raw
// bytes. Each input is inspected, repaired in a dry run, then repaired.
// Aborts when a path in the findings or the outcomes is not an entry of the
// stick reached by its names exactly as listed, or lies outside it, goes
// through a link, or is no entry of the kind it is told as; when a call
// reaches an entry not as listed, reaches a link or what lies below one,
// uses a handle not open or leaves one open; when a dry run changes
// anything, or a repair changes other than what its dry run told; or when a
// bound on shortcuts read or folders listed is passed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fileio/file_names.h"
#include "repair/worm_findings.h"
#include "text/utf8.h"
#include "repair/worm_repair.h"
#include "tests/repair/link_builder.h"
#include "tests/support/memory_stick.h"

namespace {

const std::size_t MOST_ENTRIES = 160;         // entries put one by one
const std::size_t MOST_DEPTH = 12;            // folders below the root, nested
const std::size_t MOST_BULK_SHORTCUTS = 1100; // past the bound on shortcuts read
const std::size_t MOST_BULK_FOLDERS = 300;    // past the bound on folders listed
const std::uint8_t MANY_MARK = 0xB5;           // the byte after the step that puts many entries
const std::uint32_t HIDDEN_SYSTEM = ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM;

void Require(bool holds, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "stick_fuzz: %s\n", what.c_str());
  std::abort();
}

// The input, read a byte at a time; zeros once it is used up.
struct Input {
  const std::uint8_t* data;
  std::size_t size, at;
  bool More() const { return at < size; }
  std::uint8_t Byte() { return at < size ? data[at++] : 0; }
  std::size_t Below(std::size_t bound) { return bound ? Byte() % bound : 0; }
  std::string Bytes(std::size_t count) {
    std::string bytes;
    while (count-- && More()) bytes += (char)Byte();
    return bytes;
  }
};

const char* const STEMS[] = {
    "Photos",      "photos",       "PHOTOS",      "x.vbs",       "X.VBS",          "cfs",
    "CFS",         "Autorun.inf",  "AUTORUN.INF", "Con",         "con",            "desktop.ini",
    "Thumbs.db",   "RECYCLER",     "$Recycle.Bin", "System Volume Information",    "a",
    "s",           "sub",          "run.vbs",     "go.bat",      "data.js",        "helper.exe",
    "\xC2\xA0",    "\xE3\x80\x80", "\xE5\xB7\xA5\xE4\xBD\x9C",  "USB DRIVE",      "KINGSTON",
};
const char* const ENDINGS[] = {"", "", "", ".", " ", "..", ". ", ".vbs", ".VBS", ".lnk", ".js", "~1"};

std::string FlippedCase(std::string name) {
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
  }
  return name;
}

// A name one entry may have: from the table, or of raw bytes ('/' and NUL,
// which no name holds, become other bytes).
std::string Name(Input* in) {
  std::uint8_t how = in->Byte();
  std::string name;
  if (how % 8 == 7) {
    name = in->Bytes(1 + in->Below(6));
    for (char& c : name) {
      if (c == '/' || c == '\0') c = '_';
    }
  } else {
    name = STEMS[in->Below(sizeof STEMS / sizeof *STEMS)];
    name += ENDINGS[in->Below(sizeof ENDINGS / sizeof *ENDINGS)];
    if (how & 0x10) name = FlippedCase(name);
  }
  if (name.empty() || name == "." || name == "..") name = "n";
  return name;
}

std::uint32_t Marks(Input* in) {
  std::uint8_t bits = in->Byte();
  std::uint32_t marks = bits & (ATTRIBUTE_READ_ONLY | ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM);
  if (bits & 0x08) marks |= HIDDEN_SYSTEM;  // the worm's marks, often
  if (bits & 0x20) marks |= 0x20;           // archive
  return marks;
}

// What the stick holds so far, for shortcuts that name it.
struct Building {
  std::vector<std::string> folders{std::string()};  // the folder being filled is folders.back()
  std::vector<std::string> paths;                    // every entry put in
  std::size_t entries = 0;
};

std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

std::string Backslashed(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// A path of the stick as a command line might give it: in another case,
// with a dot or a blank after it, on the drive, from its root, from above
// it, with a wildcard, after a variable, or a name below it (through a
// file or a link, or a name not there).
std::string Spelled(Input* in, const Building& stick) {
  std::string path = stick.paths.empty() ? std::string("x.vbs") : stick.paths[in->Below(stick.paths.size())];
  path = Backslashed(path);
  switch (in->Below(15)) {
    case 1: path = FlippedCase(path); break;
    case 2: path += "."; break;
    case 3: path += " "; break;
    case 4: path = "k:\\" + path; break;
    case 5: path = "\\" + path; break;
    case 6: path = "..\\" + path; break;
    case 7: path.back() = '*'; break;
    case 8: path = "%cd%\\" + path; break;
    case 9: path = "K:/" + path; break;
    case 10: path = "a\\..\\" + path; break;
    case 11: path.insert(path.size() / 2, "?"); break;
    case 12: path += "\\" + Name(in); break;  // below it, through whatever it is
    case 13: path += "\\*"; break;
    case 14: path = ".\\" + path + "\\..\\" + Name(in); break;
    default: break;
  }
  if (path.find(' ') != std::string::npos && (in->Byte() & 1)) path = "\"" + path + "\"";
  return path;
}

const char* const PROGRAMS[] = {
    "C:\\Windows\\System32\\cmd.exe", "c:\\windows\\system32\\wscript.exe", "cscript.exe",
    "C:\\Windows\\System32\\mshta.exe", "C:\\Windows\\rundll32.exe", "powershell.exe",
    "C:\\Windows\\explorer.exe",        "C:\\Tools\\notcmd.exe",
};
const char* const COMMAND_WORDS[] = {"/c", "start", "\"\"", "&", "&&", "|", "explorer", "ren", "*.vbs", "/B"};

// The text with every byte that starts no well-formed UTF-8 sequence as '?'.
std::string WellFormed(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t bad = 0, length = Utf8SequenceLength(text, i, &bad);
    if (length == 0) {
      out += '?';
      i += bad ? bad : 1;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out;
}

// A shortcut's bytes: a recipe the input fills in, then some bytes flipped.
std::string BuiltShortcut(Input* in, const Building& stick) {
  LinkRecipe recipe;
  std::uint8_t shape = in->Byte();
  recipe.unicode = !(shape & 1);
  recipe.countNul = (shape & 2) != 0;
  std::string target;
  switch (in->Below(4)) {
    case 0: target = PROGRAMS[in->Below(sizeof PROGRAMS / sizeof *PROGRAMS)]; break;
    case 1: target = "k:\\" + Backslashed(stick.paths.empty() ? "x" : stick.paths[in->Below(stick.paths.size())]); break;
    case 2: target = Spelled(in, stick); break;
    default: break;
  }
  if (shape & 4) {
    recipe.idList = true;
    recipe.linkInfo = true;
    recipe.unicodeLinkInfo = (shape & 0x40) != 0;
    recipe.localBasePath = WellFormed(target);
  } else if (shape & 8) {
    recipe.idItems = CmdExeItems((shape & 0x10) != 0);
  } else {
    recipe.environmentTarget = "%windir%\\system32\\cmd.exe";
  }
  std::string arguments, workingDir;
  for (std::size_t words = in->Below(10); words > 0; --words) {
    if (!arguments.empty()) arguments += ' ';
    arguments += in->Byte() & 1 ? Spelled(in, stick) : COMMAND_WORDS[in->Below(sizeof COMMAND_WORDS / sizeof *COMMAND_WORDS)];
  }
  if (shape & 0x20) {
    std::size_t folder = in->Below(stick.folders.size());
    workingDir = "k:\\" + Backslashed(stick.folders[folder]);
  }
  // The recipe writes Unicode from well-formed UTF-8 only; the raw bytes
  // of a name reach a shortcut through the flips below.
  arguments = WellFormed(arguments);
  workingDir = WellFormed(workingDir);
  if (!arguments.empty()) recipe.strings[LS_ARGUMENTS] = arguments.c_str();
  if (!workingDir.empty()) recipe.strings[LS_WORKING_DIR] = workingDir.c_str();
  std::string bytes = BuildLink(recipe);
  for (std::size_t flips = in->Below(4); flips > 0 && !bytes.empty(); --flips) {
    std::size_t high = in->Byte(), low = in->Byte();
    std::size_t at = (high * 256 + low) % bytes.size();
    bytes[at] = (char)in->Byte();
  }
  return bytes;
}

void Put(Building* stick, const std::string& path) {
  stick->paths.push_back(path);
  ++stick->entries;
}

// Many entries at once, to reach the bounds of one inspection.
void PutMany(Input* in, Building* stick) {
  LinkRecipe recipe;
  recipe.idList = true;
  recipe.linkInfo = true;
  switch (in->Below(3)) {
    case 0: {  // plain shortcuts beyond the bound on shortcuts read, and a decoy last
      std::size_t count = MOST_SHORTCUTS_READ - 2 + in->Below(MOST_BULK_SHORTCUTS - MOST_SHORTCUTS_READ);
      recipe.localBasePath = "k:\\readme.txt";
      std::string plain = BuildLink(recipe);
      for (std::size_t i = 0; i < count; ++i) PutFile("s" + std::to_string(i) + ".lnk", 0x20, plain);
      PutFolder("zz", HIDDEN_SYSTEM);
      recipe.localBasePath = PROGRAMS[0];
      PutFile("zz.lnk", 0x20, BuildLink(recipe));
      break;
    }
    case 1: {  // folders named by shortcuts, beyond the bound on folders listed
      std::size_t count = MOST_FOLDERS_LISTED - 2 + in->Below(MOST_BULK_FOLDERS - MOST_FOLDERS_LISTED);
      std::string words = "/c";
      std::size_t shortcut = 0;
      for (std::size_t i = 0; i < count; ++i) {
        std::string folder = "d" + std::to_string(i);
        PutFolder(folder, in->Byte() & 1 ? HIDDEN_SYSTEM : 0);
        PutFile(folder + "/x.vbs", HIDDEN_SYSTEM, "x");
        words += " " + folder + "\\x.vbs";
        if (i % 50 == 49 || i + 1 == count) {
          recipe.localBasePath = PROGRAMS[0];
          recipe.strings[LS_ARGUMENTS] = words.c_str();
          PutFile("run" + std::to_string(shortcut++) + ".lnk", 0x20, BuildLink(recipe));
          words = "/c";
        }
      }
      break;
    }
    default: {  // a command line of more words than are looked at
      std::string words = "/c";
      for (std::size_t i = 0; i < MOST_ARGUMENT_WORDS + in->Below(8); ++i)
        words += " " + (stick->paths.empty() ? std::string("w") : Backslashed(stick->paths[in->Below(stick->paths.size())]));
      words = WellFormed(words);
      recipe.localBasePath = PROGRAMS[0];
      recipe.strings[LS_ARGUMENTS] = words.c_str();
      PutFile("many.lnk", 0x20, BuildLink(recipe));
      break;
    }
  }
}

void BuildStick(Input* in) {
  Building stick;
  bool bulkDone = false;
  while (in->More() && stick.entries < MOST_ENTRIES) {
    const std::string folder = stick.folders.back();
    switch (in->Below(9)) {
      case 0: {
        std::string path = Joined(folder, Name(in));
        PutFolder(path, Marks(in));
        Put(&stick, path);
        if (in->Byte() & 1 && stick.folders.size() <= MOST_DEPTH) stick.folders.push_back(path);
        break;
      }
      case 1: {
        std::string path = Joined(folder, Name(in));
        PutFile(path, Marks(in), in->Bytes(in->Below(8)));
        Put(&stick, path);
        break;
      }
      case 2: {
        std::string path = Joined(folder, Name(in));
        PutLink(path, Marks(in), in->Byte() & 1 ? "/home/owner" : "C:\\Windows");
        Put(&stick, path);
        break;
      }
      case 3:
      case 4: {
        std::string path = Joined(folder, Name(in) + (in->Byte() & 1 ? ".LNK" : ".lnk"));
        std::uint32_t marks = Marks(in);
        PutFile(path, marks, BuiltShortcut(in, stick));
        Put(&stick, path);
        break;
      }
      case 5: {
        std::string path = Joined(folder, Name(in) + ".lnk");
        std::uint32_t marks = Marks(in);
        PutFile(path, marks, in->Bytes(in->Below(200)));
        Put(&stick, path);
        break;
      }
      case 6:
        if (stick.folders.size() > 1) stick.folders.pop_back();
        break;
      case 7:
        // Costly (a thousand shortcuts read three times), so behind a mark
        // that only some inputs have.
        if (!bulkDone && in->Byte() == MANY_MARK) {
          PutMany(in, &stick);
          bulkDone = true;
        }
        break;
      default: {
        // Back into a folder made before, wherever it is.
        std::vector<std::string> made;
        for (const auto& node : Stick().nodes) {
          if (node.second.kind == SK_FOLDER) made.push_back(node.first);
        }
        if (!made.empty()) {
          std::string path = made[in->Below(made.size())];
          std::size_t depth = 1;
          for (char c : path) depth += c == '/';
          if (depth <= MOST_DEPTH) stick.folders = {std::string(), path};
        }
        break;
      }
    }
  }
}

// The node at path, reached from the root through folders alone; null when
// the path names no entry so, or leaves the stick.
const StickNode* Reached(const std::map<std::string, StickNode>& nodes, const std::string& path) {
  if (path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos)
    return nullptr;
  for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    auto folder = nodes.find(path.substr(0, slash));
    if (folder == nodes.end() || folder->second.kind != SK_FOLDER) return nullptr;
  }
  auto node = nodes.find(path);
  return node == nodes.end() ? nullptr : &node->second;
}

enum Told { AS_ENTRY, AS_FILE, AS_LINK, AS_ROOT_FILE };

void CheckItems(const std::map<std::string, StickNode>& nodes, const std::vector<RootItem>& items, Told told,
                const char* list) {
  for (const RootItem& item : items) {
    const std::string what = std::string(list) + " \"" + item.path + "\"";
    const StickNode* node = Reached(nodes, item.path);
    Require(node != nullptr, what + " is no entry of the stick reached as listed");
    Require((node->kind == SK_LINK) == (told == AS_LINK), what + " is told as what it is not (link or not)");
    if (told == AS_FILE || told == AS_ROOT_FILE) Require(node->kind == SK_FILE, what + " is no file");
    if (told == AS_ROOT_FILE) Require(item.path.find('/') == std::string::npos, what + " is not in the root");
    Require(item.attributes == node->attributes, what + " has other attributes than the stick");
    std::size_t slash = item.path.rfind('/');
    std::string folder = slash == std::string::npos ? "" : item.path.substr(0, slash);
    Require(item.folder == folder && item.entry.name == item.path.substr(folder.empty() ? 0 : slash + 1),
            what + " is not where its entry was listed");
    Require(item.entry.id.file == node->id, what + " carries the id of another entry");
  }
}

void CheckFindings(const std::map<std::string, StickNode>& nodes, const WormFindings& findings) {
  Require(findings.cause == FE_OK, "the stick's root could not be read");
  CheckItems(nodes, findings.hidden, AS_ENTRY, "hidden");
  CheckItems(nodes, findings.decoys, AS_ROOT_FILE, "decoy");
  CheckItems(nodes, findings.payloads, AS_FILE, "payload");
  CheckItems(nodes, findings.links, AS_LINK, "link");
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every call of one run: on entries as listed, never on a link other than
// to delete it nor below one, within the bounds; and the run closed all it
// opened.
void CheckCalls(const std::map<std::string, StickNode>& nodes) {
  std::size_t shortcutsRead = 0, foldersListed = 0, foldersOpened = 0;
  for (const std::string& call : Stick().calls) {
    std::size_t space = call.find(' ');
    if (space == std::string::npos) continue;  // the root
    const std::string operation = call.substr(0, space), path = call.substr(space + 1);
    const StickNode* node = Reached(nodes, path);
    Require(node != nullptr, "\"" + call + "\" reaches no entry of the stick as listed");
    Require(node->kind != SK_LINK || operation == "delete", "\"" + call + "\" reaches a link");
    if (operation == "read" && path.find('/') == std::string::npos && EndsWith(FoldedName(path), ".lnk"))
      ++shortcutsRead;
    if (operation == "list") ++foldersListed;
    if (operation == "open") {
      Require(node->kind == SK_FOLDER, "\"" + call + "\" opens no folder");
      ++foldersOpened;
    }
  }
  Require(shortcutsRead <= MOST_SHORTCUTS_READ, "more shortcuts read than the bound");
  Require(foldersListed <= MOST_FOLDERS_LISTED, "more folders listed than the bound");
  Require(foldersOpened <= MOST_FOLDERS_LISTED, "more folders opened than the bound");
  Require(Stick().unlisted.empty(), "a call reached an entry not as listed: " +
                                        (Stick().unlisted.empty() ? "" : Stick().unlisted.front()));
  Require(Stick().misuse.empty(), "a handle misused: " + (Stick().misuse.empty() ? "" : Stick().misuse.front()));
  Require(OpenFolderCount() == 0 && OpenFileCount() == 0, "a folder or file left open");
}

void CheckPaths(const std::map<std::string, StickNode>& nodes, const std::vector<std::string>& paths,
                const std::set<std::string>& among, const char* list) {
  for (const std::string& path : paths) {
    const StickNode* node = Reached(nodes, path);
    Require(node != nullptr && node->kind != SK_LINK,
            std::string(list) + " \"" + path + "\" is no entry of the stick reached as listed");
    Require(among.count(path) == 1, std::string(list) + " \"" + path + "\" is not among the findings");
  }
}

std::set<std::string> PathsOf(const std::vector<const std::vector<RootItem>*>& lists) {
  std::set<std::string> paths;
  for (const std::vector<RootItem>* items : lists)
    for (const RootItem& item : *items) paths.insert(item.path);
  return paths;
}

void CheckOutcome(const std::map<std::string, StickNode>& nodes, const RepairOutcome& outcome) {
  CheckFindings(nodes, outcome.findings);
  const WormFindings& findings = outcome.findings;
  CheckPaths(nodes, outcome.deleted, PathsOf({&findings.decoys}), "deleted");
  CheckPaths(nodes, outcome.shownAgain, PathsOf({&findings.hidden, &findings.payloads}), "shown again");
  CheckPaths(nodes, outcome.blankNamed, std::set<std::string>(outcome.shownAgain.begin(), outcome.shownAgain.end()),
             "blank-named");
  if (!outcome.failedPath.empty())
    Require(Reached(nodes, outcome.failedPath) != nullptr, "the failed step names no entry of the stick");
}

void StartRun() {
  Stick().calls.clear();
  Stick().changes.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetStick();
  UseFileLayer(&MEMORY_STICK_LAYER);
  Input in{data, size, 0};
  BuildStick(&in);
  const std::map<std::string, StickNode> before = Stick().nodes;

  StartRun();
  WormFindings findings = InspectRoot("k:");
  CheckFindings(before, findings);
  CheckCalls(before);
  Require(Stick().changes.empty(), "the inspection changed the stick");

  StartRun();
  RepairOutcome dry = RepairRoot("k:", true);
  Require(dry.result != RP_FAILED, "a dry run failed on a stick that nothing changes");
  CheckOutcome(before, dry);
  CheckCalls(before);
  Require(Stick().changes.empty(), "the dry run changed the stick: " +
                                       (Stick().changes.empty() ? "" : Stick().changes.front()));

  StartRun();
  RepairOutcome real = RepairRoot("k:", false);
  Require(real.result == dry.result, "the repair ended otherwise than its dry run");
  Require(real.deleted == dry.deleted && real.shownAgain == dry.shownAgain,
          "the repair did otherwise than its dry run told");
  // The changes are the deletions and the attributes told, in that order,
  // each on an entry as it stood before.
  std::vector<std::string> told;
  for (const std::string& path : real.deleted) told.push_back("delete " + path);
  std::size_t shown = 0;
  for (const std::string& change : Stick().changes) {
    if (change.compare(0, 11, "attributes ") != 0) continue;
    Require(shown < real.shownAgain.size(), "an attribute set that the outcome does not tell: " + change);
    const std::string& path = real.shownAgain[shown++];
    Require(change.compare(0, 11 + path.size() + 1, "attributes " + path + " ") == 0,
            "attributes set on another entry than told: " + change);
    std::uint32_t value = (std::uint32_t)std::strtoul(change.c_str() + 11 + path.size() + 1, nullptr, 10);
    Require((value & HIDDEN_SYSTEM) == 0, "an entry left hidden or system: " + change);
    Require((value & ~0x3FFFu) == 0 && (value & ATTRIBUTE_DIRECTORY) == 0, "attributes out of the settable: " + change);
    told.push_back(change);
  }
  Require(Stick().changes == told, "the repair changed what it did not tell");
  CheckOutcome(before, real);
  CheckCalls(before);
  UseFileLayer(nullptr);
  return 0;
}
