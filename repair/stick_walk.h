// The folders of one stick as one inspection and the repair after it reach
// them: the root opened once, every folder below it opened from the folder
// it was listed in and kept open, with its listing, until the walk ends, so
// that what the repair changes is exactly what the inspection read. A path
// from outside (a shortcut's argument) is followed one part at a time, each
// part met with its folder's listing by the name rule of fileio/file_names.h;
// a link is never descended into. No recursion: the work a stick can cause
// is bounded by MOST_FOLDERS_LISTED and the parts of a path by
// MOST_PATH_PARTS (repair/shortcut_command.h).
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "fileio/file_layer.h"
#include "fileio/file_names.h"

// One open folder of the walk and its listing, with an index by the names
// in one case.
struct WalkedFolder {
  FolderHandle handle;
  std::vector<DirEntry> entries;
  std::multimap<std::string, std::size_t> byFoldedName;  // index into entries
};

struct StickWalk {
  explicit StickWalk(const FileLayer& files) : files(files) {}
  ~StickWalk();
  StickWalk(const StickWalk&) = delete;
  StickWalk& operator=(const StickWalk&) = delete;
  const FileLayer& files;
  std::string root;                              // as given to OpenStick
  std::map<std::string, WalkedFolder> folders;   // by the path below the root as listed; "" is the root
  std::size_t foldersListed = 0;                 // folders below the root opened and listed
  bool folderLimitReached = false;
};

// Opens and lists the root; its folder is walk->folders[""].
FileResult OpenStick(const std::string& root, StickWalk* walk);

// The entry that name means in an open folder, by the name rule, among
// the entries that wanted accepts (all when null).
ListedMatch FindInFolder(const WalkedFolder& folder, const std::string& name,
                         bool (*wanted)(const DirEntry& entry), const DirEntry** found);

// One more folder listed (or read through for a wildcard), unless the
// bound is reached: then folderLimitReached is set and nothing is taken.
bool TakeFolderRead(StickWalk* walk);

// How far a path below the root was followed.
enum WalkResult {
  WALK_FOUND,       // *folder is the open folder, *listedPath its path as listed
  WALK_MISSING,     // a part is no folder listed there (or is a link, or could not be opened)
  WALK_AMBIGUOUS,   // a part answers to two entries that differ only in case
  WALK_LIMIT        // the bound on folders listed was reached
};
// The folder at relative ("" the root, parts joined by '/'), each part
// matched in the listing of the folder before it and opened from it; a
// folder opened once is kept, so a path asked again costs nothing.
WalkResult WalkToFolder(StickWalk* walk, const std::string& relative, const WalkedFolder** folder,
                        std::string* listedPath);
