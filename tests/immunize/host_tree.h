// Real folders for host tests: made, listed as a tree, read and removed.
#pragma once
#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

// mkdtemp writes the chosen name into the pattern, so it has to be a local array and not a
// literal. The result is empty when no folder could be made.
inline std::string MakeTempFolder() {
  char pattern[] = "/tmp/imm-host.XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? made : "";
}

inline void RemoveTree(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a symbolic link is removed itself and its target stays. A path
  // that does not exist is simply ignored.
  if (lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    DIR* d = opendir(path.c_str());
    if (d) {
      while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") RemoveTree(path + "/" + n);
      }
      closedir(d);
    }
    // Works only once the loop has emptied the directory. Failures here are not reported.
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

// Every entry below a folder, as relative paths, directories ending in '/'.
inline std::set<std::string> TreeOf(const std::string& root, const std::string& rel = "") {
  std::set<std::string> out;
  DIR* d = opendir((root + "/" + rel).c_str());
  // A folder that cannot be opened looks the same as an empty one.
  if (!d) return out;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    std::string path = rel + n;
    struct stat st;
    lstat((root + "/" + path).c_str(), &st);
    if (S_ISDIR(st.st_mode)) {
      out.insert(path + "/");
      // rel must be empty or end in '/'. From "Autorun.inf/" the entry Con gives
      // "Autorun.inf/Con/", so names stay relative to the first root at any depth.
      std::set<std::string> inner = TreeOf(root, path + "/");
      out.insert(inner.begin(), inner.end());
    } else {
      out.insert(path);
    }
  }
  closedir(d);
  return out;
}

// Removes everything inside a folder and keeps the folder.
inline void EmptyFolder(const std::string& folder) {
  // A directory sorts before its own contents, so those are already gone when their turn comes and
  // RemoveTree returns at once.
  for (const std::string& entry : TreeOf(folder)) RemoveTree(folder + "/" + entry);
}

// A missing file and an empty one both give "", so a test that must tell them apart also checks
// the tree.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  // Binary mode keeps CR and LF bytes exactly as given.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

