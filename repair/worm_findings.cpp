// One listing of the root, one read of each shortcut in it, and a listing
// of each folder that a decoy's file names lie in, when every folder on its
// way is a directory itself, not a link.
#include "repair/worm_findings.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "immunity/immunity_names.h"
#include "fileio/file_names.h"
#include "repair/shell_link.h"

namespace {

// The system's own hidden folders and files, hidden and system by design:
// Explorer's folder settings and thumbnail cache are no work of the worm.
const char* const SYSTEM_OWN_NAMES[] = {"System Volume Information", "$RECYCLE.BIN", "RECYCLER",
                                        "desktop.ini", "Thumbs.db"};

const char* const INTERPRETER_NAMES[] = {"cmd.exe",        "wscript.exe", "cscript.exe",
                                         "powershell.exe", "mshta.exe",   "rundll32.exe"};

const char SHORTCUT_SUFFIX[] = ".lnk";
const std::size_t SHORTCUT_SUFFIX_LENGTH = sizeof SHORTCUT_SUFFIX - 1;
// Shortcuts are a few kilobytes; anything far larger is not one.
const std::size_t SHORTCUT_READ_LIMIT = 64 * 1024;

// Blanks and the characters that cmd.exe splits a command line on.
const char WORD_BREAKS[] = " \t\r\n&|<>(),;=^";
// The wildcards that cmd.exe expands in a file name.
const char WILDCARDS[] = "*?";

bool IsSystemOwn(const DirEntry& entry) {
  for (const char* name : SYSTEM_OWN_NAMES) {
    if (SameFileName(entry.name, name)) return true;
  }
  // The tool's own immunity; it is a directory whenever it is ours.
  return entry.isDirectory && SameFileName(entry.name, IMMUNE_AUTORUN_NAME);
}

// Hidden and system, as the worm marks what it hides: a link too.
bool IsMarkedHidden(const DirEntry& entry) {
  const std::uint32_t both = ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM;
  return (entry.attributes & both) == both && !IsSystemOwn(entry);
}

// A hidden file that a shortcut may start: no folder, no link.
bool IsHiddenFile(const DirEntry& entry) {
  return !entry.isDirectory && !entry.isLink && (entry.attributes & ATTRIBUTE_HIDDEN);
}

std::string ShortcutStem(const DirEntry& entry) {
  const std::string& name = entry.name;
  if (entry.isDirectory || entry.isLink || name.size() <= SHORTCUT_SUFFIX_LENGTH) return std::string();
  std::size_t stem = name.size() - SHORTCUT_SUFFIX_LENGTH;
  return SameFileName(name.substr(stem), SHORTCUT_SUFFIX) ? name.substr(0, stem) : std::string();
}

std::string Unquoted(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t\"");
  if (first == std::string::npos) return std::string();
  std::size_t last = text.find_last_not_of(" \t\"");
  return text.substr(first, last - first + 1);
}

std::string ForwardSlashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// The parts of a relative path with "." and ".." worked out; false when it
// climbs above its start.
bool NormalizedRelative(const std::string& path, std::string* out) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(at, end - at);
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  out->clear();
  for (const std::string& part : parts) *out += (out->empty() ? "" : "/") + part;
  return !out->empty();
}

bool HasDriveLetter(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && IsDriveLetter(path.substr(0, 1));
}

// Entries of a folder by their names in one case (a case-sensitive file
// system may hold several of one name).
typedef std::multimap<std::string, DirEntry> FolderEntries;

FolderEntries ByFoldedName(const std::vector<DirEntry>& entries) {
  FolderEntries byName;
  for (const DirEntry& entry : entries) byName.emplace(FoldedName(entry.name), entry);
  return byName;
}

// What one inspection reads of a root: each folder's listing once, found
// by its path in one case; a folder is listed only when its parent's
// listing shows it, so that names of folders that do not exist cost no
// call. A listing read through for a wildcard counts as one more listed
// (each pattern once). The root's hidden entries and the payloads found so
// far are kept by name as well.
struct Inspection {
  std::string root;
  std::map<std::string, FolderEntries> listings;  // by the folder's path below the root, in one case
  std::map<std::string, std::vector<RootItem>> matches;  // by the pattern's path, in one case
  std::size_t foldersListed;
  std::set<std::string> hidden, payloads;          // paths in one case; hidden holds the hidden links too
  WormFindings* findings;
};

// One more folder listed or read through, unless the bound is reached.
bool TakeFolderRead(Inspection* inspection) {
  if (inspection->foldersListed == MOST_FOLDERS_LISTED) {
    inspection->findings->limits |= LIMIT_FOLDERS;
    return false;
  }
  ++inspection->foldersListed;
  return true;
}

const FolderEntries* Listing(Inspection* inspection, const std::string& folder) {
  std::string key = FoldedName(folder);
  auto known = inspection->listings.find(key);
  if (known != inspection->listings.end()) return &known->second;
  if (key.empty()) return nullptr;  // the root's listing is there from the start
  std::size_t slash = key.rfind('/');
  const FolderEntries* parent =
      Listing(inspection, slash == std::string::npos ? std::string() : folder.substr(0, slash));
  if (!parent) return nullptr;
  bool shown = false;
  auto named = parent->equal_range(slash == std::string::npos ? key : key.substr(slash + 1));
  for (auto entry = named.first; entry != named.second; ++entry)
    if (entry->second.isDirectory && !entry->second.isLink) shown = true;
  if (!shown || !TakeFolderRead(inspection)) return nullptr;
  std::vector<DirEntry> entries;
  std::string path = inspection->root + "/" + folder + "/";
  if (ActiveFileLayer().listDirectory(path, &entries) != FE_OK) entries.clear();
  return &(inspection->listings[key] = ByFoldedName(entries));
}

// The hidden file at a path below the root, with its name in its own case.
bool FindHiddenFile(Inspection* inspection, const std::string& relative, RootItem* found) {
  std::size_t slash = relative.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : relative.substr(0, slash);
  std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
  const FolderEntries* entries = Listing(inspection, folder);
  if (!entries) return false;
  auto named = entries->equal_range(FoldedName(name));
  for (auto it = named.first; it != named.second; ++it) {
    const DirEntry& entry = it->second;
    if (folder.empty() && IsSystemOwn(entry)) continue;
    if (IsHiddenFile(entry)) {
      *found = RootItem{(folder.empty() ? "" : folder + "/") + entry.name, entry.attributes};
      return true;
    }
  }
  return false;
}

bool NameOrder(const RootItem& a, const RootItem& b) {
  std::string foldedA = FoldedName(a.path), foldedB = FoldedName(b.path);
  return foldedA != foldedB ? foldedA < foldedB : a.path < b.path;
}

// Adds the item unless known (paths in one case) has it already.
void AddOnce(std::vector<RootItem>* items, std::set<std::string>* known, const RootItem& item) {
  if (known->insert(FoldedName(item.path)).second) items->push_back(item);
}

// The forms in which a shortcut names what it starts.
std::vector<std::string> TargetForms(const ShellLink& link) {
  std::vector<std::string> forms;
  for (const std::string* form :
       {&link.localBasePath, &link.environmentTarget, &link.relativePath, &link.idListPath}) {
    if (!form->empty()) forms.push_back(*form);
  }
  return forms;
}

// Whether name matches pattern: '*' any run of characters, '?' any one,
// letters compared as Windows compares names.
bool WildcardMatch(const std::string& pattern, const std::string& name) {
  const std::string p = FoldedName(pattern), n = FoldedName(name);
  std::size_t pi = 0, ni = 0, star = std::string::npos, resume = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      resume = ni;
    } else if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
      // '?' takes a whole character, every byte of its UTF-8.
      bool any = p[pi++] == '?';
      ++ni;
      while (any && ni < n.size() && ((unsigned char)n[ni] & 0xC0) == 0x80) ++ni;
    } else if (star != std::string::npos) {
      pi = star + 1;
      ni = ++resume;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

// The hidden files that a path with wildcards in its file name matches in
// a folder of a hidden entry of the root (cfsdaacdfawd/*.vbss), added to
// started; true when any matched. In the root or in a visible folder a
// wildcard names nothing hidden away.
bool AddWildcardMatches(Inspection* inspection, const std::string& relative, std::vector<RootItem>* started,
                        std::set<std::string>* startedPaths) {
  std::size_t slash = relative.rfind('/');
  if (slash == std::string::npos) return false;
  std::string folder = relative.substr(0, slash), pattern = relative.substr(slash + 1);
  std::string top = folder.substr(0, folder.find('/'));
  if (folder.find_first_of(WILDCARDS) != std::string::npos || !inspection->hidden.count(FoldedName(top)))
    return false;
  std::string key = FoldedName(relative);
  auto known = inspection->matches.find(key);
  if (known == inspection->matches.end()) {
    const FolderEntries* entries = Listing(inspection, folder);
    if (!entries || !TakeFolderRead(inspection)) return false;
    std::vector<RootItem>& found = inspection->matches[key];
    for (const auto& named : *entries) {
      const DirEntry& entry = named.second;
      if (IsHiddenFile(entry) && WildcardMatch(pattern, entry.name))
        found.push_back(RootItem{folder + "/" + entry.name, entry.attributes});
    }
    known = inspection->matches.find(key);
  }
  for (const RootItem& file : known->second) AddOnce(started, startedPaths, file);
  return !known->second.empty();
}

// What one word names, from the root or the working folder: a hidden file,
// added to started, or a hidden entry (or hidden link) of the root; with
// wildcards, the hidden files that match it in a hidden folder. True for any.
bool NamesHidden(Inspection* inspection, const std::string& word, const std::vector<std::string>& baseDirs,
                 std::vector<RootItem>* started, std::set<std::string>* startedPaths) {
  for (const std::string& base : baseDirs) {
    std::string relative;
    RootItem file;
    if (!PathBelowRoot(inspection->root, word, base, &relative)) continue;
    if (relative.find_first_of(WILDCARDS) != std::string::npos) {
      if (AddWildcardMatches(inspection, relative, started, startedPaths)) return true;
      continue;
    }
    if (FindHiddenFile(inspection, relative, &file)) {
      AddOnce(started, startedPaths, file);
      return true;
    }
    if (inspection->hidden.count(FoldedName(relative))) return true;
  }
  return false;
}

// Judges one shortcut of the root; adds it, when it is a decoy, and what it
// starts. A decoy either stands in for the hidden entry it is named like
// (standsFor), starting an interpreter or a hidden file; or, whatever its
// name, starts an interpreter on something hidden. The entry a decoy stands
// in for is no payload: decoys open it too, to look like what they replace.
void JudgeShortcut(Inspection* inspection, const DirEntry& entry, const RootItem* standsFor) {
  std::string bytes;
  ShellLink link;
  if (ActiveFileLayer().readFile(inspection->root + "/" + entry.name, SHORTCUT_READ_LIMIT, &bytes) !=
          FE_OK ||
      !ParseShellLink(bytes, &link))
    return;
  const std::vector<std::string> fromRoot{std::string()};
  bool interpreter = false, namesHidden = false;
  std::vector<RootItem> started;
  std::set<std::string> startedPaths;
  for (const std::string& target : TargetForms(link)) {
    if (IsInterpreterTarget(target)) interpreter = true;
    if (NamesHidden(inspection, target, fromRoot, &started, &startedPaths)) namesHidden = true;
  }
  if (!interpreter && (!standsFor || started.empty())) return;
  std::vector<std::string> baseDirs = fromRoot;
  std::string workingDir;
  if (!link.workingDir.empty() && PathBelowRoot(inspection->root, link.workingDir, "", &workingDir))
    baseDirs.push_back(workingDir);
  std::vector<std::string> words = ArgumentWords(link.arguments);
  if (words.size() > MOST_ARGUMENT_WORDS) {
    words.resize(MOST_ARGUMENT_WORDS);
    inspection->findings->limits |= LIMIT_ARGUMENT_WORDS;
  }
  for (const std::string& word : words) {
    if (NamesHidden(inspection, word, baseDirs, &started, &startedPaths)) namesHidden = true;
  }
  if (!standsFor && !namesHidden) return;
  WormFindings* findings = inspection->findings;
  findings->decoys.push_back(RootItem{entry.name, entry.attributes});
  for (const RootItem& file : started) {
    if (!standsFor || !SameFileName(file.path, standsFor->path))
      AddOnce(&findings->payloads, &inspection->payloads, file);
  }
}

}  // namespace

bool IsInterpreterTarget(const std::string& target) {
  std::string path = ForwardSlashes(Unquoted(target));
  std::size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (const char* interpreter : INTERPRETER_NAMES) {
    if (SameFileName(name, interpreter)) return true;
  }
  return false;
}

bool PathBelowRoot(const std::string& root, const std::string& path, const std::string& baseDir,
                   std::string* relative) {
  std::string given = ForwardSlashes(Unquoted(path));
  std::string top = ForwardSlashes(root);
  // A leading variable (%cd%, %~dp0) stands for the folder the command runs in.
  if (given.size() > 2 && given[0] == '%') {
    std::size_t close = given.find('%', 1);
    if (close != std::string::npos && close + 1 < given.size() && given[close + 1] == '/')
      given = given.substr(close + 2);
  }
  std::string rest;
  if (HasDriveLetter(given)) {
    if (given.size() <= top.size() || given[top.size()] != '/' ||
        !SameFileName(given.substr(0, top.size()), top))
      return false;
    rest = given.substr(top.size() + 1);
  } else if (given.compare(0, 2, "//") == 0) {
    return false;  // a network path
  } else if (!given.empty() && given[0] == '/') {
    if (!(top.size() == 2 && HasDriveLetter(top))) return false;
    rest = given.substr(1);
  } else {
    rest = baseDir.empty() ? given : baseDir + "/" + given;
  }
  return NormalizedRelative(rest, relative);
}

std::vector<std::string> ArgumentWords(const std::string& arguments) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  for (char c : arguments) {
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && c && std::strchr(WORD_BREAKS, c)) {
      if (!word.empty()) words.push_back(word);
      word.clear();
      continue;
    }
    word += c;
  }
  if (!word.empty()) words.push_back(word);
  // Switches (/c, //e:vbscript, -File) name no file.
  std::vector<std::string> files;
  for (const std::string& w : words) {
    if (w[0] != '/' && w[0] != '-') files.push_back(w);
  }
  return files;
}

WormFindings InspectRoot(const std::string& root) {
  WormFindings findings;
  std::vector<DirEntry> entries;
  findings.cause = ActiveFileLayer().listDirectory(root + "/", &entries);
  if (findings.cause != FE_OK) return findings;
  Inspection inspection{root, {}, {}, 0, {}, {}, &findings};
  inspection.listings[std::string()] = ByFoldedName(entries);

  for (const DirEntry& entry : entries) {
    if (!IsMarkedHidden(entry)) continue;
    inspection.hidden.insert(FoldedName(entry.name));
    (entry.isLink ? findings.links : findings.hidden).push_back(RootItem{entry.name, entry.attributes});
  }
  // The hidden entry (or hidden link) that a shortcut's name stands for, by the name in one case.
  std::map<std::string, const RootItem*> stoodFor;
  for (const std::vector<RootItem>* items : {&findings.hidden, &findings.links})
    for (const RootItem& item : *items) stoodFor.emplace(FoldedName(item.path), &item);
  std::size_t shortcutsRead = 0;
  for (const DirEntry& entry : entries) {
    std::string stem = ShortcutStem(entry);
    if (stem.empty()) continue;
    if (shortcutsRead++ == MOST_SHORTCUTS_READ) {
      findings.limits |= LIMIT_SHORTCUTS;
      break;
    }
    auto named = stoodFor.find(FoldedName(stem));
    JudgeShortcut(&inspection, entry, named == stoodFor.end() ? nullptr : named->second);
  }
  // In name order, whatever order the file system lists them in.
  for (std::vector<RootItem>* items :
       {&findings.hidden, &findings.decoys, &findings.payloads, &findings.links})
    std::sort(items->begin(), items->end(), NameOrder);
  return findings;
}
