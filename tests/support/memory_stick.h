// A stick in memory behind the file layer, on drive k:, with what the POSIX
// layer cannot keep: hidden, system and read-only marks, and links that are
// listed as links. Names are kept as stored and met exactly, as in a folder
// of Linux or Wine: case variants such as CFS and cfs are two entries, and
// an operation reaches an entry only by its name as listed. Every entry has
// an id, and every open of a listed entry checks the id and the kind as the
// platform's layers do: an entry swapped or replaced meanwhile is
// FE_CHANGED. Every call is recorded by its name ("list Photos", "delete
// x.lnk", ...), every changing call in changes too; one call can be made to
// fail, and a hook runs before each call, so that a test can swap an entry
// between two calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fileio/file_layer.h"

enum StickKind { SK_FOLDER, SK_FILE, SK_LINK };

struct StickNode {
  StickKind kind;
  std::uint32_t attributes;  // as listed: ATTRIBUTE_DIRECTORY on a folder, the marks, 0x20 archive ...
  std::string bytes;         // a file's contents; a link's target, never followed
  std::uint64_t id = 0;      // 0: a new entry, given an id when it is first listed
};

struct MemoryStick {
  // By path below the root: names as stored, '/' between them. A node put
  // in with id 0 is a new entry, which no entry listed before matches.
  std::map<std::string, StickNode> nodes;
  // The calls, each named by its operation and the path it reached (or
  // named): "root", "list" (the root), "list PATH", "open PATH", "mkdir
  // PATH", "create PATH", "rewrite PATH", "write PATH", "close PATH",
  // "delete PATH", "remove PATH", "attributes PATH", "read PATH".
  std::vector<std::string> calls;
  // The calls that changed the stick, in the same words, "attributes PATH
  // VALUE" with the value set.
  std::vector<std::string> changes;
  // Calls that named an entry not listed as named (no entry of that exact
  // name, or one with another id or kind), with their result: FE_NOT_FOUND
  // or FE_CHANGED. On a stick that nothing swaps, a call here is a fault.
  std::vector<std::string> unlisted;
  // Calls the layer's rules forbid: a handle not open, a folder or file
  // closed twice. Always a fault.
  std::vector<std::string> misuse;
  FileResult rootCause = FE_OK;  // what opening the root gives, when not FE_OK
  // The call that fails, named as in calls ("attributes Photos", "delete
  // x.lnk", "list", "write Autorun.inf/Con/page"), once its entry is found
  // as listed; every such call fails while it is set, changing nothing.
  std::string failingCall;
  FileResult failingCause = FE_WRITE_PROTECTED;
  // Runs before each call with the call's name; it may change nodes.
  std::function<void(const std::string& call)> beforeCall;
};

// The one stick; ResetStick empties it and forgets every handle.
MemoryStick& Stick();
void ResetStick();

// Puts an entry in at path (replacing what was there: a new entry, with a
// new id). A folder gets ATTRIBUTE_DIRECTORY added.
StickNode& PutFolder(const std::string& path, std::uint32_t attributes = 0);
StickNode& PutFile(const std::string& path, std::uint32_t attributes, const std::string& bytes);
StickNode& PutLink(const std::string& path, std::uint32_t attributes, const std::string& target = "C:\\");
// Renames an entry and everything below it, keeping their ids, as moving
// a folder does: a handle open on it follows it.
void MoveEntry(const std::string& from, const std::string& to);
// Takes an entry away, and everything below it.
void RemoveEntry(const std::string& path);

// Folders and files open now: a core operation that is done leaves none.
std::size_t OpenFolderCount();
std::size_t OpenFileCount();

// The stick's layer: openRoot takes "k:" (or "K:") alone.
extern const FileLayer MEMORY_STICK_LAYER;
