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

const char SHORTCUT_SUFFIX[] = ".lnk";
const std::size_t SHORTCUT_SUFFIX_LENGTH = sizeof SHORTCUT_SUFFIX - 1;
// Shortcuts are a few kilobytes; anything far larger is not one.
const std::size_t SHORTCUT_READ_LIMIT = 64 * 1024;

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
struct StickReading {
  std::string root;
  std::map<std::string, FolderEntries> listings;  // by the folder's path below the root, in one case
  std::map<std::string, std::vector<RootItem>> matches;  // by the pattern's path, in one case
  std::size_t foldersListed;
  std::set<std::string> hidden, payloads;          // paths in one case; hidden holds the hidden links too
  WormFindings* findings;
};

// One more folder listed or read through, unless the bound is reached.
bool TakeFolderRead(StickReading* reading) {
  if (reading->foldersListed == MOST_FOLDERS_LISTED) {
    reading->findings->limits |= LIMIT_FOLDERS;
    return false;
  }
  ++reading->foldersListed;
  return true;
}

const FolderEntries* Listing(StickReading* reading, const std::string& folder) {
  std::string key = FoldedName(folder);
  auto known = reading->listings.find(key);
  if (known != reading->listings.end()) return &known->second;
  if (key.empty()) return nullptr;  // the root's listing is there from the start
  std::size_t slash = key.rfind('/');
  const FolderEntries* parent =
      Listing(reading, slash == std::string::npos ? std::string() : folder.substr(0, slash));
  if (!parent) return nullptr;
  bool shown = false;
  auto named = parent->equal_range(slash == std::string::npos ? key : key.substr(slash + 1));
  for (auto entry = named.first; entry != named.second; ++entry)
    if (entry->second.isDirectory && !entry->second.isLink) shown = true;
  if (!shown || !TakeFolderRead(reading)) return nullptr;
  std::vector<DirEntry> entries;
  std::string path = reading->root + "/" + folder + "/";
  if (ActiveFileLayer().listDirectory(path, &entries) != FE_OK) entries.clear();
  return &(reading->listings[key] = ByFoldedName(entries));
}

// The hidden file at a path below the root, with its name in its own case.
bool FindHiddenFile(StickReading* reading, const std::string& relative, RootItem* found) {
  std::size_t slash = relative.rfind('/');
  std::string folder = slash == std::string::npos ? std::string() : relative.substr(0, slash);
  std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
  const FolderEntries* entries = Listing(reading, folder);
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


// The hidden files that a path with wildcards in its file name matches in
// a folder of a hidden entry of the root (cfsdaacdfawd/*.vbss), added to
// started; true when any matched. In the root or in a visible folder a
// wildcard names nothing hidden away.
bool AddWildcardMatches(StickReading* reading, const std::string& relative, std::vector<RootItem>* started,
                        std::set<std::string>* startedPaths) {
  std::size_t slash = relative.rfind('/');
  if (slash == std::string::npos) return false;
  std::string folder = relative.substr(0, slash), pattern = relative.substr(slash + 1);
  std::string top = folder.substr(0, folder.find('/'));
  if (HasWildcard(folder) || !reading->hidden.count(FoldedName(top)))
    return false;
  std::string key = FoldedName(relative);
  auto known = reading->matches.find(key);
  if (known == reading->matches.end()) {
    const FolderEntries* entries = Listing(reading, folder);
    if (!entries || !TakeFolderRead(reading)) return false;
    std::vector<RootItem>& found = reading->matches[key];
    for (const auto& named : *entries) {
      const DirEntry& entry = named.second;
      if (IsHiddenFile(entry) && WildcardMatch(pattern, entry.name))
        found.push_back(RootItem{folder + "/" + entry.name, entry.attributes});
    }
    known = reading->matches.find(key);
  }
  for (const RootItem& file : known->second) AddOnce(started, startedPaths, file);
  return !known->second.empty();
}

// What one word names, from the root or the working folder: a hidden file,
// added to started, or a hidden entry (or hidden link) of the root; with
// wildcards, the hidden files that match it in a hidden folder. True for any.
bool NamesHidden(StickReading* reading, const std::string& word, const std::vector<std::string>& baseDirs,
                 std::vector<RootItem>* started, std::set<std::string>* startedPaths) {
  for (const std::string& base : baseDirs) {
    std::string relative;
    RootItem file;
    if (!PathBelowRoot(reading->root, word, base, &relative)) continue;
    if (HasWildcard(relative)) {
      if (AddWildcardMatches(reading, relative, started, startedPaths)) return true;
      continue;
    }
    if (FindHiddenFile(reading, relative, &file)) {
      AddOnce(started, startedPaths, file);
      return true;
    }
    if (reading->hidden.count(FoldedName(relative))) return true;
  }
  return false;
}

// Judges one shortcut of the root; adds it, when it is a decoy, and what it
// starts. A decoy either stands in for the hidden entry it is named like
// (standsFor), starting an interpreter or a hidden file; or, whatever its
// name, starts an interpreter on something hidden. The entry a decoy stands
// in for is no payload: decoys open it too, to look like what they replace.
void JudgeShortcut(StickReading* reading, const DirEntry& entry, const RootItem* standsFor) {
  std::string bytes;
  ShellLink link;
  if (ActiveFileLayer().readFile(reading->root + "/" + entry.name, SHORTCUT_READ_LIMIT, &bytes) !=
          FE_OK ||
      !ParseShellLink(bytes, &link))
    return;
  const std::vector<std::string> fromRoot{std::string()};
  bool interpreter = false, namesHidden = false;
  std::vector<RootItem> started;
  std::set<std::string> startedPaths;
  for (const std::string& target : TargetForms(link)) {
    if (IsInterpreterTarget(target)) interpreter = true;
    if (NamesHidden(reading, target, fromRoot, &started, &startedPaths)) namesHidden = true;
  }
  if (!interpreter && (!standsFor || started.empty())) return;
  std::vector<std::string> baseDirs = fromRoot;
  std::string workingDir;
  if (!link.workingDir.empty() && PathBelowRoot(reading->root, link.workingDir, "", &workingDir))
    baseDirs.push_back(workingDir);
  std::vector<std::string> words = ArgumentWords(link.arguments);
  if (words.size() > MOST_ARGUMENT_WORDS) {
    words.resize(MOST_ARGUMENT_WORDS);
    reading->findings->limits |= LIMIT_ARGUMENT_WORDS;
  }
  for (const std::string& word : words) {
    if (NamesHidden(reading, word, baseDirs, &started, &startedPaths)) namesHidden = true;
  }
  if (!standsFor && !namesHidden) return;
  WormFindings* findings = reading->findings;
  findings->decoys.push_back(RootItem{entry.name, entry.attributes});
  for (const RootItem& file : started) {
    if (!standsFor || !SameFileName(file.path, standsFor->path))
      AddOnce(&findings->payloads, &reading->payloads, file);
  }
}

}  // namespace




WormFindings InspectRoot(const std::string& root) {
  WormFindings findings;
  std::vector<DirEntry> entries;
  findings.cause = ActiveFileLayer().listDirectory(root + "/", &entries);
  if (findings.cause != FE_OK) return findings;
  StickReading reading{root, {}, {}, 0, {}, {}, &findings};
  reading.listings[std::string()] = ByFoldedName(entries);

  for (const DirEntry& entry : entries) {
    if (!IsMarkedHidden(entry)) continue;
    reading.hidden.insert(FoldedName(entry.name));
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
    JudgeShortcut(&reading, entry, named == stoodFor.end() ? nullptr : named->second);
  }
  // In name order, whatever order the file system lists them in.
  for (std::vector<RootItem>* items :
       {&findings.hidden, &findings.decoys, &findings.payloads, &findings.links})
    std::sort(items->begin(), items->end(), NameOrder);
  return findings;
}
