// Drive letters for host tests: opening the root "L:" opens the folder
// mapped to letter L, as a drive mapped to a folder would under Windows.
// An unmapped letter, or a mapped folder that has gone, is a drive with
// nothing behind it. Every other operation is the platform's own, on the
// handles it gave.
#pragma once
#include <sys/stat.h>

#include <string>

#include "fileio/file_layer.h"
#include "text/ascii.h"

inline std::string& DriveFolder(char letter) {
  static std::string folders[26];
  static std::string none;
  return IsAsciiLetter(letter) ? folders[AsciiLower(letter) - 'a'] : none;
}

inline FileResult DriveOpenRoot(const std::string& path, FolderHandle* root) {
  *root = NO_FOLDER;
  if (path.size() != 2 || path[1] != ':' || !IsAsciiLetter(path[0])) return PlatformFileLayer.openRoot(path, root);
  const std::string& folder = DriveFolder(path[0]);
  struct stat st;
  if (folder.empty() || stat(folder.c_str(), &st) != 0) return FE_NOT_READY;
  return PlatformFileLayer.openRoot(folder, root);
}

// Made on first use, once the platform's table is there.
inline const FileLayer& DriveFolderLayer() {
  static const FileLayer layer = [] {
    FileLayer drives = PlatformFileLayer;
    drives.openRoot = DriveOpenRoot;
    return drives;
  }();
  return layer;
}

// Maps the letter to folder ("" unmaps it) and puts the layer in front.
inline void MapDriveToFolder(char letter, const std::string& folder) {
  DriveFolder(letter) = folder;
  UseFileLayer(&DriveFolderLayer());
}
