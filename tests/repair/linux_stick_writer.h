// Writes a fixture stick of worm_stick_layout.h into a folder on Linux, with
// plain system calls: its folders and files, then its shortcuts, whose bytes
// link_builder.h makes as the shell writes them. A target below the stick is
// written as a relative path (there is no drive letter to give it); one of
// Windows's own (C:\windows\system32\cmd.exe) as the local base path. The
// hidden and system marks are left to the caller, who sets them after the
// shortcuts in the file system's own way (an NTFS attribute, a FAT request).
#pragma once
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/repair/link_builder.h"
#include "tests/repair/worm_stick_layout.h"

// A layout's path ('\\' between parts) as Linux writes it.
inline std::string LinuxStickPath(const std::string& windowsPath) {
  std::string path = windowsPath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

inline LinkRecipe LinuxShortcutRecipe(const StickShortcut& shortcut) {
  LinkRecipe recipe;
  const std::string target = shortcut.target;
  if (target.size() > 1 && target[1] == ':') {
    recipe.linkInfo = true;
    recipe.localBasePath = target;
  } else {
    recipe.strings[LS_RELATIVE_PATH] = shortcut.target;  // the layout's text lives as long as the recipe
  }
  if (*shortcut.arguments) recipe.strings[LS_ARGUMENTS] = shortcut.arguments;
  if (*shortcut.workingDir) recipe.strings[LS_WORKING_DIR] = shortcut.workingDir;
  return recipe;
}

inline bool WriteStickFile(const std::string& path, const std::string& bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool written = write(fd, bytes.data(), bytes.size()) == (ssize_t)bytes.size();
  return close(fd) == 0 && written;
}

// Entries in their order, then the shortcuts; false at the first failure.
inline bool WriteLinuxStick(const std::string& root, const StickLayout& layout) {
  for (const StickEntry& entry : layout.entries) {
    std::string path = root + "/" + LinuxStickPath(entry.path);
    bool made = entry.isDirectory ? mkdir(path.c_str(), 0755) == 0 : WriteStickFile(path, entry.contents);
    if (!made) return false;
  }
  for (const StickShortcut& shortcut : layout.shortcuts) {
    if (!WriteStickFile(root + "/" + shortcut.file, BuildLink(LinuxShortcutRecipe(shortcut)))) return false;
  }
  for (const StickBuiltShortcut& shortcut : layout.builtShortcuts) {
    if (!WriteStickFile(root + "/" + shortcut.file, shortcut.bytes)) return false;
  }
  return true;
}
