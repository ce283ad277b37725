/*
 * Follows paths through a stick's folders one part at a time, from the root that OpenStick puts
 * under the empty key of walk->folders. WalkToFolder needs that entry, matches each part with
 * FindInFolder, and adds every folder it opens to the same map, whose handles the destructor
 * closes.
 */
#include "repair/stick_walk.h"

#include "repair/worm_findings.h"

namespace {

bool IsRealFolder(const DirEntry& entry) { return entry.isDirectory && !entry.isLink; }

// Stores positions, not pointers, so the index stays valid when the folder is moved into the map.
void Index(WalkedFolder* folder) {
  folder->byFoldedName.clear();
  for (std::size_t i = 0; i < folder->entries.size(); ++i)
    folder->byFoldedName.emplace(FoldedName(folder->entries[i].name), i);
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

}  // namespace

StickWalk::~StickWalk() {
  for (auto& folder : folders) files.closeFolder(folder.second.handle);
}

bool TakeFolderRead(StickWalk* walk) {
  if (walk->foldersListed == MOST_FOLDERS_LISTED) {
    walk->folderLimitReached = true;
    return false;
  }
  // Counted before the folder is opened, so a failed open uses up one read too.
  ++walk->foldersListed;
  return true;
}

FileResult OpenStick(const std::string& root, StickWalk* walk) {
  walk->root = root;
  WalkedFolder top{NO_FOLDER, {}, {}};
  FileResult cause = walk->files.openRoot(root, &top.handle);
  if (cause != FE_OK) return cause;
  cause = walk->files.listFolder(top.handle, &top.entries);
  if (cause != FE_OK) {
    // The folder is not in the map yet, so the destructor would not close this handle.
    walk->files.closeFolder(top.handle);
    return cause;
  }
  Index(&top);
  walk->folders[std::string()] = std::move(top);
  return FE_OK;
}

ListedMatch FindInFolder(const WalkedFolder& folder, const std::string& name,
                         bool (*wanted)(const DirEntry& entry), const DirEntry** found) {
  *found = nullptr;
  std::size_t folded = 0;
  auto named = folder.byFoldedName.equal_range(FoldedName(name));
  for (auto it = named.first; it != named.second; ++it) {
    const DirEntry& entry = folder.entries[it->second];
    if (wanted && !wanted(entry)) continue;
    // An exact spelling wins at once: with "Docs" and "DOCS" listed, "Docs" is found but "docs" is
    // ambiguous.
    if (entry.name == name) {
      *found = &entry;
      return LM_FOUND;
    }
    if (!*found) *found = &entry;
    ++folded;
  }
  if (folded > 1) *found = nullptr;
  return folded == 0 ? LM_NOT_LISTED : folded == 1 ? LM_FOUND : LM_AMBIGUOUS;
}

WalkResult WalkToFolder(StickWalk* walk, const std::string& relative, const WalkedFolder** folder,
                        std::string* listedPath) {
  std::string path;  // as listed, so far
  const WalkedFolder* at = &walk->folders[std::string()];
  std::size_t start = 0;
  while (start < relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    std::string part = relative.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    const DirEntry* entry;
    ListedMatch match = FindInFolder(*at, part, nullptr, &entry);
    if (match == LM_AMBIGUOUS) return WALK_AMBIGUOUS;
    // The match is tested first because entry is null when nothing was listed.
    if (match == LM_NOT_LISTED || !IsRealFolder(*entry)) return WALK_MISSING;
    // The key uses the listed spelling, so "docs" and "DOCS" reach one cached folder.
    std::string next = Joined(path, entry->name);
    auto known = walk->folders.find(next);
    if (known == walk->folders.end()) {
      if (!TakeFolderRead(walk)) return WALK_LIMIT;
      WalkedFolder child{NO_FOLDER, {}, {}};
      if (walk->files.openFolder(at->handle, *entry, &child.handle) != FE_OK) return WALK_MISSING;
      // An unlistable folder is kept as empty: its handle still gets closed, and parts below it
      // are missing.
      if (walk->files.listFolder(child.handle, &child.entries) != FE_OK) child.entries.clear();
      Index(&child);
      known = walk->folders.emplace(next, std::move(child)).first;
    }
    // Map elements do not move on insertion, so this pointer survives later additions.
    at = &known->second;
    path = next;
  }
  *folder = at;
  *listedPath = path;
  return WALK_FOUND;
}
