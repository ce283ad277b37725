// Drive letters for host tests: "L:/rest" names a path below the folder
// mapped to letter L, as a drive mapped to a folder would under Windows;
// the mapped path goes on to the platform's layer. An unmapped letter, or a
// mapped folder that has gone, is a drive with nothing behind it.
#pragma once
#include <sys/stat.h>

#include <string>
#include <vector>

#include "fileio/file_layer.h"
#include "text/ascii.h"

inline std::string& DriveFolder(char letter) {
  static std::string folders[26];
  static std::string none;
  return IsAsciiLetter(letter) ? folders[AsciiLower(letter) - 'a'] : none;
}

inline bool IsDrivePath(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && IsAsciiLetter(path[0]);
}

// The mapped path, or the failure of a path on a drive that is not there.
inline FileResult MappedPath(const std::string& path, std::string* mapped) {
  *mapped = path;
  if (!IsDrivePath(path)) return FE_OK;
  if (path.size() > 2 && path[2] != '/') return FE_INVALID_NAME;
  const std::string& folder = DriveFolder(path[0]);
  if (folder.empty()) return FE_NOT_READY;
  *mapped = folder + path.substr(2);
  return FE_OK;
}

// A missing file or path on a drive whose folder has gone: not ready.
inline FileResult OnDrive(const std::string& path, FileResult result) {
  struct stat st;
  if ((result == FE_NOT_FOUND || result == FE_PATH_NOT_FOUND) && IsDrivePath(path) &&
      stat(DriveFolder(path[0]).c_str(), &st) != 0)
    return FileResult(FE_NOT_READY, result.systemCode);
  return result;
}

#define DRIVE_FOLDER_CALL(call, ...)                          \
  std::string mapped;                                         \
  FileResult refused = MappedPath(path, &mapped);             \
  if (refused != FE_OK) return refused;                       \
  return OnDrive(path, PlatformFileLayer.call(mapped, ##__VA_ARGS__))

inline FileResult DriveMakeDirectory(const std::string& path) { DRIVE_FOLDER_CALL(makeDirectory); }
inline FileResult DriveOpen(const std::string& path, FileHandle* file) {
  *file = NO_FILE;
  DRIVE_FOLDER_CALL(openTextOutput, file);
}
inline FileResult DriveDelete(const std::string& path) { DRIVE_FOLDER_CALL(deleteFile); }
inline FileResult DriveRemoveDirectory(const std::string& path) { DRIVE_FOLDER_CALL(removeDirectory); }
inline FileResult DriveList(const std::string& path, std::vector<DirEntry>* entries) {
  entries->clear();
  DRIVE_FOLDER_CALL(listDirectory, entries);
}
inline FileResult DriveSetAttributes(const std::string& path, std::uint32_t attributes) {
  DRIVE_FOLDER_CALL(setAttributes, attributes);
}
inline FileResult DriveRead(const std::string& path, std::size_t limit, std::string* bytes) {
  bytes->clear();
  DRIVE_FOLDER_CALL(readFile, limit, bytes);
}

#undef DRIVE_FOLDER_CALL

// Handles need no mapping; called through, since the platform's table is
// not there yet while other tables are made.
inline FileResult DriveWriteLine(FileHandle file, const std::string& text) {
  return PlatformFileLayer.writeLine(file, text);
}
inline FileResult DriveClose(FileHandle file) { return PlatformFileLayer.closeFile(file); }

const FileLayer DRIVE_FOLDER_LAYER = {DriveMakeDirectory, DriveOpen,          DriveWriteLine,
                                      DriveClose,         DriveDelete,        DriveRemoveDirectory,
                                      DriveList,          DriveSetAttributes, DriveRead};

// Maps the letter to folder ("" unmaps it) and puts the layer in front.
inline void MapDriveToFolder(char letter, const std::string& folder) {
  DriveFolder(letter) = folder;
  UseFileLayer(&DRIVE_FOLDER_LAYER);
}
