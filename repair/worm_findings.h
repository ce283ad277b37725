// Reading what the shortcut worm did to a root, without changing anything:
// the entries it hid, the decoy shortcuts it put beside them and the files
// those decoys start. Links are never followed: a hidden link in the root
// is reported, never listed into or changed, and no folder reached through
// a link is listed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fileio/file_layer.h"
#include "repair/shortcut_command.h"

// A file or directory below the root: its path relative to the root, parts
// joined by '/', names exactly as listed; its attributes as found; and
// where the walk reached it, for the repair that acts on it.
struct RootItem {
  std::string path;
  std::uint32_t attributes;
  std::string folder = std::string();                // its folder's path as listed ("" the root)
  DirEntry entry = DirEntry{std::string(), false, 0};  // as its folder listed it
};

// The most that one inspection reads of a root, whatever the stick holds,
// so that a stick made to stall the tool costs a bounded time: what lies
// beyond is left unread, and the findings say which bound was reached.
const std::size_t MOST_SHORTCUTS_READ = 1000;   // shortcuts of the root read
const std::size_t MOST_ARGUMENT_WORDS = 64;     // words of one shortcut's arguments looked at
const std::size_t MOST_FOLDERS_LISTED = 256;    // folders below the root listed
const std::size_t MOST_SHORTCUT_BYTES = 64 * 1024;  // bytes of one shortcut read, from its start
enum InspectionLimit {
  LIMIT_SHORTCUTS = 1,
  LIMIT_ARGUMENT_WORDS = 2,
  LIMIT_FOLDERS = 4,
  LIMIT_PATH_PARTS = 8,       // a path in a shortcut of more than MOST_PATH_PARTS parts
  LIMIT_SHORTCUT_BYTES = 16   // a shortcut whose structures run past MOST_SHORTCUT_BYTES
};

struct WormFindings {
  FileResult cause;                // why the root could not be read; FE_OK otherwise
  // The file system of the root when it keeps no hidden and system marks
  // (FileLayer::keepsAttributes): the worm's work cannot be seen there, and
  // nothing was looked at. Empty otherwise.
  std::string unmarkedFileSystem = std::string();
  unsigned limits = 0;             // the InspectionLimit bits reached: the root was read in part
  std::vector<RootItem> hidden;   // root entries that are hidden and system, not the system's own
  std::vector<RootItem> decoys;   // shortcuts in the root that stand in for a hidden entry, or
                                  // start an interpreter on one or on a hidden file
  std::vector<RootItem> payloads; // hidden files on the drive that the decoys start
  std::vector<RootItem> links;    // root entries, hidden and system like the worm's, that are
                                  // links: left as they are (decoys standing in for them go)
  std::vector<RootItem> ambiguous; // names in the decoys' command lines that two entries differing
                                   // only in case answer to, neither spelled so: left alone
                                   // (path as the shortcut spells it; attributes 0)
};

// root: "L:" for a drive, or a directory path without a closing slash.
WormFindings InspectRoot(const std::string& root);

struct StickWalk;
// The same on a walk already opened (repair/stick_walk.h), whose folders
// stay open for the repair that follows.
WormFindings InspectStick(StickWalk* walk);
