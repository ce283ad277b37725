// One listing of the root, one read of each shortcut in it, and a listing
// of each folder that a decoy's file names lie in, each reached by the walk
// from the root (repair/stick_walk.h): every part by the name rule, never
// through a link.
#include "repair/worm_findings.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "immunity/immunity_names.h"
#include "fileio/file_names.h"
#include "repair/shell_link.h"
#include "repair/stick_walk.h"

namespace {

// The system's own hidden folders and files, hidden and system by design:
// Explorer's folder settings and thumbnail cache are no work of the worm.
const char* const SYSTEM_OWN_NAMES[] = {"System Volume Information", "$RECYCLE.BIN", "RECYCLER",
                                        "desktop.ini", "Thumbs.db"};

const char SHORTCUT_SUFFIX[] = ".lnk";
const std::size_t SHORTCUT_SUFFIX_LENGTH = sizeof SHORTCUT_SUFFIX - 1;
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

bool IsNotMarkedHidden(const DirEntry& entry) { return !IsMarkedHidden(entry); }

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





// What one inspection keeps besides the walk: the wildcard patterns read
// through, each once (each read counts as one more folder listed), and the
// payloads found so far, by path in one case.
struct StickReading {
  StickWalk* walk;
  std::map<std::string, std::vector<RootItem>> matches;  // by the pattern's listed path, in one case
  std::set<std::string> payloads, ambiguous;
  WormFindings* findings;
};

const WalkedFolder& RootFolder(StickReading* reading) { return reading->walk->folders[std::string()]; }

void TellAmbiguous(StickReading* reading, const std::string& relative) {
  if (reading->ambiguous.insert(relative).second) reading->findings->ambiguous.push_back(RootItem{relative, 0});
}

// The open folder at a path below the root, by the walk; what stopped it is told.
const WalkedFolder* FolderAt(StickReading* reading, const std::string& relative, std::string* listedPath) {
  const WalkedFolder* folder = nullptr;
  switch (WalkToFolder(reading->walk, relative, &folder, listedPath)) {
    case WALK_FOUND:
      return folder;
    case WALK_AMBIGUOUS:
      TellAmbiguous(reading, relative);
      break;
    case WALK_LIMIT:
      reading->findings->limits |= LIMIT_FOLDERS;
      break;
    case WALK_MISSING:
      break;
  }
  return nullptr;
}

// One more folder read through for a wildcard, unless the bound is reached.
bool TakeFolderRead(StickReading* reading) {
  if (TakeFolderRead(reading->walk)) return true;
  reading->findings->limits |= LIMIT_FOLDERS;
  return false;
}

void SplitPath(const std::string& relative, std::string* folder, std::string* name) {
  std::size_t slash = relative.rfind('/');
  *folder = slash == std::string::npos ? std::string() : relative.substr(0, slash);
  *name = slash == std::string::npos ? relative : relative.substr(slash + 1);
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// The entry that a path below the root names, by the name rule at every
// part; null when there is none (an ambiguous part is told).
const DirEntry* EntryAt(StickReading* reading, const std::string& relative, std::string* listedFolder) {
  std::string folderPath, name;
  SplitPath(relative, &folderPath, &name);
  const WalkedFolder* folder = FolderAt(reading, folderPath, listedFolder);
  if (!folder) return nullptr;
  const DirEntry* entry;
  ListedMatch match = FindInFolder(*folder, name, nullptr, &entry);
  if (match == LM_AMBIGUOUS) TellAmbiguous(reading, relative);
  return match == LM_FOUND ? entry : nullptr;
}

// The hidden file at a path below the root, with its name as listed.
bool FindHiddenFile(StickReading* reading, const std::string& relative, RootItem* found) {
  std::string folder;
  const DirEntry* entry = EntryAt(reading, relative, &folder);
  if (!entry || (folder.empty() && IsSystemOwn(*entry)) || !IsHiddenFile(*entry)) return false;
  *found = RootItem{Joined(folder, entry->name), entry->attributes, folder, *entry};
  return true;
}

// Whether a path below the root is one part naming a hidden entry (or
// hidden link) of the root. An ambiguous name whose every entry is hidden
// names something hidden whichever it means (and is told).
bool NamesHiddenRootEntry(StickReading* reading, const std::string& relative) {
  if (relative.find('/') != std::string::npos) return false;
  const WalkedFolder& root = RootFolder(reading);
  const DirEntry* entry;
  switch (FindInFolder(root, relative, nullptr, &entry)) {
    case LM_FOUND:
      return IsMarkedHidden(*entry);
    case LM_AMBIGUOUS:
      TellAmbiguous(reading, relative);
      return FindInFolder(root, relative, IsNotMarkedHidden, &entry) == LM_NOT_LISTED;
    default:
      return false;
  }
}

bool NameOrder(const RootItem& a, const RootItem& b) {
  std::string foldedA = FoldedName(a.path), foldedB = FoldedName(b.path);
  return foldedA != foldedB ? foldedA < foldedB : a.path < b.path;
}

// Adds the item unless known (paths as listed) has it already.
void AddOnce(std::vector<RootItem>* items, std::set<std::string>* known, const RootItem& item) {
  if (known->insert(item.path).second) items->push_back(item);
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
  std::string folderPath, pattern;
  SplitPath(relative, &folderPath, &pattern);
  if (folderPath.empty() || HasWildcard(folderPath) ||
      !NamesHiddenRootEntry(reading, folderPath.substr(0, folderPath.find('/'))))
    return false;
  std::string listedFolder;
  const WalkedFolder* folder = FolderAt(reading, folderPath, &listedFolder);
  if (!folder) return false;
  std::string key = FoldedName(Joined(listedFolder, pattern));
  auto known = reading->matches.find(key);
  if (known == reading->matches.end()) {
    if (!TakeFolderRead(reading)) return false;
    std::vector<RootItem>& found = reading->matches[key];
    for (const DirEntry& entry : folder->entries) {
      if (IsHiddenFile(entry) && WildcardMatch(pattern, entry.name))
        found.push_back(RootItem{Joined(listedFolder, entry.name), entry.attributes, listedFolder, entry});
    }
    known = reading->matches.find(key);
  }
  for (const RootItem& file : known->second) AddOnce(started, startedPaths, file);
  return !known->second.empty();
}

// Where a word lies below the root, from a base folder; a path of too many
// parts is told and taken as naming nothing.
bool WordBelowRoot(StickReading* reading, const std::string& word, const std::string& base, std::string* relative) {
  switch (PlacePath(reading->walk->root, word, base, relative)) {
    case PP_BELOW:
      return true;
    case PP_TOO_DEEP:
    case PP_NAME_TOO_LONG:
      reading->findings->limits |= LIMIT_PATH_PARTS;
      return false;
    default:
      return false;
  }
}

// What one word names, from the root or the working folder: a hidden file,
// added to started, or a hidden entry (or hidden link) of the root; with
// wildcards, the hidden files that match it in a hidden folder. True for any.
bool NamesHidden(StickReading* reading, const std::string& word, const std::vector<std::string>& baseDirs,
                 std::vector<RootItem>* started, std::set<std::string>* startedPaths) {
  for (const std::string& base : baseDirs) {
    std::string relative;
    RootItem file;
    if (!WordBelowRoot(reading, word, base, &relative)) continue;
    if (HasWildcard(relative)) {
      if (AddWildcardMatches(reading, relative, started, startedPaths)) return true;
      continue;
    }
    if (FindHiddenFile(reading, relative, &file)) {
      AddOnce(started, startedPaths, file);
      return true;
    }
    if (NamesHiddenRootEntry(reading, relative)) return true;
  }
  return false;
}

// Judges what one reading of a shortcut of the root says; adds the
// shortcut, when it is a decoy, and what it starts, and tells whether it
// was one. A decoy either stands in for the hidden entry it is named like
// (standsFor), starting an interpreter or a hidden file; or, whatever its
// name, starts an interpreter on something hidden. The entry a decoy stands
// in for is no payload: decoys open it too, to look like what they replace.
bool JudgeLink(StickReading* reading, const DirEntry& entry, const ShellLink& link, const RootItem* standsFor) {
  const std::vector<std::string> fromRoot{std::string()};
  bool interpreter = false, namesHidden = false;
  std::vector<RootItem> started;
  std::set<std::string> startedPaths;
  for (const std::string& target : TargetForms(link)) {
    if (IsInterpreterTarget(target)) interpreter = true;
    if (NamesHidden(reading, target, fromRoot, &started, &startedPaths)) namesHidden = true;
  }
  if (!interpreter && (!standsFor || started.empty())) return false;
  std::vector<std::string> baseDirs = fromRoot;
  std::string workingDir;
  if (!link.workingDir.empty() && WordBelowRoot(reading, link.workingDir, "", &workingDir))
    baseDirs.push_back(workingDir);
  std::vector<std::string> words = ArgumentWords(link.arguments);
  if (words.size() > MOST_ARGUMENT_WORDS) {
    words.resize(MOST_ARGUMENT_WORDS);
    reading->findings->limits |= LIMIT_ARGUMENT_WORDS;
  }
  for (const std::string& word : words) {
    if (NamesHidden(reading, word, baseDirs, &started, &startedPaths)) namesHidden = true;
  }
  if (!standsFor && !namesHidden) return false;
  WormFindings* findings = reading->findings;
  findings->decoys.push_back(RootItem{entry.name, entry.attributes, std::string(), entry});
  for (const RootItem& file : started) {
    if (!standsFor || file.path != standsFor->path) AddOnce(&findings->payloads, &reading->payloads, file);
  }
  return true;
}

// Reads one shortcut of the root from its start, whatever follows its
// structures, and judges it. A field longer than the shell reads is read
// both ways, the shell's and by its count: a decoy by either is a decoy.
void JudgeShortcut(StickReading* reading, const DirEntry& entry, const RootItem* standsFor) {
  std::string bytes;
  bool more;
  if (reading->walk->files.readFile(RootFolder(reading).handle, entry, MOST_SHORTCUT_BYTES, &bytes, &more) != FE_OK)
    return;
  ShellLink link;
  bool parsed = ParseShellLink(bytes, &link, SR_SHELL);
  if (parsed && JudgeLink(reading, entry, link, standsFor)) return;
  ShellLink whole;
  bool wholeParsed = link.overLimit && ParseShellLink(bytes, &whole, SR_BY_COUNT);
  if (wholeParsed) JudgeLink(reading, entry, whole, standsFor);
  // Cut off by the bound on what is read: told, since the rest was not looked at.
  if (!parsed && !wholeParsed && more) reading->findings->limits |= LIMIT_SHORTCUT_BYTES;
}

// The hidden entry (or hidden link) of the root that a shortcut's stem
// stands for, by the name rule; none when two answer to it.
const RootItem* StoodFor(const std::multimap<std::string, const RootItem*>& hidden, const std::string& stem) {
  const RootItem* folded = nullptr;
  std::size_t count = 0;
  auto named = hidden.equal_range(FoldedName(stem));
  for (auto it = named.first; it != named.second; ++it) {
    if (it->second->path == stem) return it->second;
    folded = it->second;
    ++count;
  }
  return count == 1 ? folded : nullptr;
}

}  // namespace

WormFindings InspectStick(StickWalk* walk) {
  WormFindings findings;
  StickReading reading{walk, {}, {}, {}, &findings};
  const WalkedFolder& root = RootFolder(&reading);
  const FileLayer& files = walk->files;
  if (files.keepsAttributes && !files.keepsAttributes(root.handle, &findings.unmarkedFileSystem)) {
    if (findings.unmarkedFileSystem.empty()) findings.unmarkedFileSystem = "unknown";  // never taken for clean
    return findings;
  }
  for (const DirEntry& entry : root.entries) {
    if (!IsMarkedHidden(entry)) continue;
    (entry.isLink ? findings.links : findings.hidden).push_back(RootItem{entry.name, entry.attributes, "", entry});
  }
  std::multimap<std::string, const RootItem*> hidden;
  for (const std::vector<RootItem>* items : {&findings.hidden, &findings.links})
    for (const RootItem& item : *items) hidden.emplace(FoldedName(item.path), &item);
  std::size_t shortcutsRead = 0;
  for (const DirEntry& entry : root.entries) {
    std::string stem = ShortcutStem(entry);
    if (stem.empty()) continue;
    if (shortcutsRead++ == MOST_SHORTCUTS_READ) {
      findings.limits |= LIMIT_SHORTCUTS;
      break;
    }
    JudgeShortcut(&reading, entry, StoodFor(hidden, stem));
  }
  if (walk->folderLimitReached) findings.limits |= LIMIT_FOLDERS;
  // In name order, whatever order the file system lists them in.
  for (std::vector<RootItem>* items :
       {&findings.hidden, &findings.decoys, &findings.payloads, &findings.links, &findings.ambiguous})
    std::sort(items->begin(), items->end(), NameOrder);
  return findings;
}

WormFindings InspectRoot(const std::string& root) {
  StickWalk walk(ActiveFileLayer());
  WormFindings findings;
  findings.cause = OpenStick(root, &walk);
  if (findings.cause != FE_OK) return findings;
  return InspectStick(&walk);
}
