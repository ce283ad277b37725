// A stick in memory behind the file layer, with the attributes that the
// POSIX layer cannot keep: drive k: only, names compared as Windows does,
// every changing call recorded, and one call that can be made to fail.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "fileio/file_names.h"
#include "immunity/root_state.h"
#include "fileio/file_layer.h"

// A node's parent is known from its path alone, so a folder can be listed only if it has an entry
// of its own besides those of its children.
struct FakeNode {
  bool isDirectory;
  std::uint32_t attributes;
  std::string bytes;
};

struct FakeStick {
  std::map<std::string, FakeNode> nodes;  // by path below the root, '/' between parts
  std::vector<std::string> changes;       // "attributes PATH VALUE", "delete PATH", ...
  FileError rootCause = FE_OK;            // what listing the root gives, when not FE_OK
  std::string failingCall;                // "attributes PATH" or "delete PATH" fails ...
  FileError failingCause = FE_WRITE_PROTECTED;  // ... with this cause
};

// The one stick that all functions here share, kept until the program ends; a test that needs a
// blank one has to assign a fresh FakeStick.
inline FakeStick& Stick() {
  static FakeStick stick;
  return stick;
}

// "k:/a/b/" -> "a/b"; false for anything not on k:.
inline bool BelowRoot(const std::string& path, std::string* relative) {
  // A bare "k:" is refused, while "k:/" passes and gives the empty path, the root. On false,
  // *relative stays as it was.
  if (path.size() < 3 || (path[0] != 'k' && path[0] != 'K') || path.compare(1, 2, ":/") != 0)
    return false;
  *relative = path.substr(3);
  while (!relative->empty() && relative->back() == '/') relative->pop_back();
  return true;
}

inline std::map<std::string, FakeNode>::iterator FindNode(const std::string& path) {
  std::string relative;
  if (!BelowRoot(path, &relative)) return Stick().nodes.end();
  // Walks all nodes instead of using the map's lookup, which would miss a path spelled otherwise
  // than its key.
  for (auto it = Stick().nodes.begin(); it != Stick().nodes.end(); ++it) {
    if (SameFileName(it->first, relative)) return it;
  }
  return Stick().nodes.end();
}

// Calls that the stick doesn't serve end here: they fail, and their entry in changes shows up when
// a test compares the record.
inline FileResult FakeRefused(const std::string& path) {
  Stick().changes.push_back("unexpected call on " + path);
  return FE_ACCESS_DENIED;
}

inline FileResult FakeMakeDirectory(const std::string& path) { return FakeRefused(path); }
inline FileResult FakeOpen(const std::string& path, FileHandle*) { return FakeRefused(path); }
inline FileResult FakeWriteLine(FileHandle, const std::string&) { return FakeRefused("a file"); }
inline FileResult FakeClose(FileHandle) { return FakeRefused("a file"); }
inline FileResult FakeRemoveDirectory(const std::string& path) { return FakeRefused(path); }

inline FileResult FakeList(const std::string& path, std::vector<DirEntry>* entries) {
  entries->clear();
  std::string relative;
  if (!BelowRoot(path, &relative)) return FE_PATH_NOT_FOUND;
  if (relative.empty() && Stick().rootCause != FE_OK) return Stick().rootCause;
  if (!relative.empty()) {
    auto folder = FindNode(path);
    if (folder == Stick().nodes.end() || !folder->second.isDirectory) return FE_PATH_NOT_FOUND;
    // Takes the stored spelling, because parents are compared exactly below: "k:/DOCS" finds the
    // node "docs", whose child "docs/a.txt" has the parent "docs".
    relative = folder->first;
  }
  for (const auto& node : Stick().nodes) {
    std::string parent, name = node.first;
    // Only direct children are listed: "a/b/c" has the parent "a/b", so listing "a" skips it.
    // Without a slash the parent stays empty, which is the root.
    std::size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
      parent = name.substr(0, slash);
      name = name.substr(slash + 1);
    }
    if (parent == relative)
      entries->push_back(DirEntry{name, node.second.isDirectory, node.second.attributes});
  }
  return FE_OK;
}

inline FileResult FakeSetAttributes(const std::string& path, std::uint32_t attributes) {
  auto node = FindNode(path);
  if (node == Stick().nodes.end()) return FE_NOT_FOUND;
  // Compared with the stored spelling, not the caller's; a call failed this way changes nothing
  // and isn't recorded.
  if (Stick().failingCall == "attributes " + node->first) return Stick().failingCause;
  Stick().changes.push_back("attributes " + node->first + " " + std::to_string(attributes));
  // The directory bit outlives the call: a folder at 0x10 given 0x02 ends at 0x12, while the
  // record says 2.
  const std::uint32_t directory = 0x10;
  node->second.attributes = (node->second.attributes & directory) | attributes;
  return FE_OK;
}

inline FileResult FakeRead(const std::string& path, std::size_t limit, std::string* bytes) {
  bytes->clear();
  auto node = FindNode(path);
  if (node == Stick().nodes.end()) return FE_NOT_FOUND;
  if (node->second.isDirectory) return FE_ACCESS_DENIED;
  // A file of exactly limit bytes is still read; a longer one leaves bytes empty, not cut short.
  if (node->second.bytes.size() > limit) return FE_IO;
  *bytes = node->second.bytes;
  return FE_OK;
}

inline FileResult FakeDelete(const std::string& path) {
  auto node = FindNode(path);
  if (node == Stick().nodes.end()) return FE_NOT_FOUND;
  if (node->second.isDirectory) return FE_ACCESS_DENIED;
  if (Stick().failingCall == "delete " + node->first) return Stick().failingCause;
  // Recorded before the erase, which invalidates node.
  Stick().changes.push_back("delete " + node->first);
  Stick().nodes.erase(node);
  return FE_OK;
}

// Filled by position, so the order has to follow the members of FileLayer.
const FileLayer FAKE_STICK_LAYER = {FakeMakeDirectory, FakeOpen,   FakeWriteLine,       FakeClose,
                                    FakeDelete,        FakeRemoveDirectory, FakeList, FakeSetAttributes,
                                    FakeRead};
