// The stick in memory: nodes by path, handles as indices into tables of
// what is open, each open folder or file remembering which node it is.
#include "tests/support/memory_stick.h"

namespace {

const std::uint64_t ROOT_ID = 1;
const std::uint64_t STICK_VOLUME = 0x6B3A;  // "k:"

struct OpenSlot {
  bool open;
  std::uint64_t id;
};

std::vector<OpenSlot> Folders;  // a FolderHandle is an index here
std::vector<OpenSlot> Files;    // a FileHandle is an index here
std::uint64_t NextId = ROOT_ID + 1;
std::map<std::uint64_t, std::string> KnownPaths;  // where each id was last seen

// A node put in with id 0 is a new entry: it gets an id of its own when it
// is first listed, and matches no entry listed before.
void Number(StickNode* node) {
  if (node->id == 0) node->id = NextId++;
}

// Where the node of that id is now: false when it has gone.
bool PathOf(std::uint64_t id, std::string* path) {
  if (id == ROOT_ID) {
    path->clear();
    return true;
  }
  auto& nodes = Stick().nodes;
  auto known = KnownPaths.find(id);
  if (known != KnownPaths.end()) {
    auto node = nodes.find(known->second);
    if (node != nodes.end() && node->second.id == id) {
      *path = node->first;
      return true;
    }
  }
  for (const auto& node : nodes) {
    if (node.second.id == id) {
      KnownPaths[id] = *path = node.first;
      return true;
    }
  }
  return false;
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

std::string Named(const char* operation, const std::string& path) {
  return path.empty() ? operation : std::string(operation) + " " + path;
}

// Starts a call: the hook may change the stick first; then it is recorded.
std::string Begin(const char* operation, const std::string& path) {
  std::string call = Named(operation, path);
  if (Stick().beforeCall) Stick().beforeCall(call);
  Stick().calls.push_back(call);
  return call;
}

bool Fails(const std::string& call) { return !Stick().failingCall.empty() && Stick().failingCall == call; }

void Changed(const std::string& change) { Stick().changes.push_back(change); }

bool IsOpen(const std::vector<OpenSlot>& slots, std::intptr_t handle) {
  return handle >= 0 && (std::size_t)handle < slots.size() && slots[handle].open;
}

std::intptr_t Opened(std::vector<OpenSlot>* slots, std::uint64_t id) {
  slots->push_back(OpenSlot{true, id});
  return (std::intptr_t)slots->size() - 1;
}

// The path of an open folder; false (and a misuse) for a handle not open.
bool FolderPath(FolderHandle folder, const char* operation, std::string* path, FileResult* gone) {
  if (!IsOpen(Folders, folder)) {
    Stick().misuse.push_back(std::string(operation) + " on a folder not open");
    *gone = FE_IO;
    return false;
  }
  if (!PathOf(Folders[folder].id, path)) {
    *gone = FE_PATH_NOT_FOUND;
    return false;
  }
  return true;
}

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

StickKind ListedKind(const DirEntry& entry) {
  return entry.isLink ? SK_LINK : entry.isDirectory ? SK_FOLDER : SK_FILE;
}

FileResult Unlisted(const std::string& call, FileResult cause, const char* why) {
  Stick().unlisted.push_back(call + ": " + why);
  return cause;
}

// The listed entry at path, checked to be the one listed: its name exactly,
// its id and its kind.
FileResult Reach(const std::string& call, const std::string& path, const DirEntry& entry, StickNode** node) {
  if (!IsPlainName(entry.name)) return Unlisted(call, FE_INVALID_NAME, "no name of one entry");
  auto found = Stick().nodes.find(path);
  if (found == Stick().nodes.end()) return Unlisted(call, FE_NOT_FOUND, "not there");
  if (found->second.id != entry.id.file || entry.id.volume != STICK_VOLUME ||
      found->second.kind != ListedKind(entry))
    return Unlisted(call, FE_CHANGED, "not the entry listed");
  *node = &found->second;
  return FE_OK;
}

// Opens the listed entry below parent for an operation; the call's name
// comes back in *call, its path in *path. What the listing says the entry
// is may refuse the operation before the entry is looked at, as the
// platform's layers refuse it.
FileResult Start(const char* operation, FolderHandle parent, const DirEntry& entry, FileResult refused,
                 std::string* call, std::string* path, StickNode** node) {
  FileResult gone;
  std::string folder;
  if (!FolderPath(parent, operation, &folder, &gone)) return gone;
  *call = Begin(operation, Joined(folder, entry.name));
  if (refused != FE_OK) return refused;
  // Where the folder is now: the hook may have moved it, and its handle with it.
  if (!PathOf(Folders[parent].id, &folder)) return FE_PATH_NOT_FOUND;
  *path = Joined(folder, entry.name);
  FileResult reached = Reach(*call, *path, entry, node);
  if (reached != FE_OK) return reached;
  if (Fails(*call)) return Stick().failingCause;
  return FE_OK;
}

// What the listed kind refuses: a link for anything but a deletion, a
// folder for what only files take, a file for what only folders take.
FileResult RefusedKind(const DirEntry& entry, bool folders, bool files, bool links) {
  StickKind kind = ListedKind(entry);
  if (kind == SK_LINK) return links ? FE_OK : FE_LINK;
  if (kind == SK_FOLDER) return folders ? FE_OK : FE_ACCESS_DENIED;
  return files ? FE_OK : FE_INVALID_NAME;
}

bool HasChildren(const std::string& path) {
  const std::string prefix = path + "/";
  auto next = Stick().nodes.lower_bound(prefix);
  return next != Stick().nodes.end() && next->first.compare(0, prefix.size(), prefix) == 0;
}

FileResult StickOpenRoot(const std::string& path, FolderHandle* root) {
  *root = NO_FOLDER;
  std::string call = Begin("root", "");
  if (path != "k:" && path != "K:") return path.size() == 2 && path[1] == ':' ? FE_NOT_READY : FE_PATH_NOT_FOUND;
  if (Stick().rootCause != FE_OK) return Stick().rootCause;
  if (Fails(call)) return Stick().failingCause;
  *root = Opened(&Folders, ROOT_ID);
  return FE_OK;
}

void StickCloseFolder(FolderHandle folder) {
  if (!IsOpen(Folders, folder)) {
    Stick().misuse.push_back("closing a folder not open");
    return;
  }
  Folders[folder].open = false;
}

FileResult StickListFolder(FolderHandle folder, std::vector<DirEntry>* entries) {
  entries->clear();
  FileResult gone;
  std::string path;
  if (!FolderPath(folder, "list", &path, &gone)) return gone;
  std::string call = Begin("list", path);
  if (!PathOf(Folders[folder].id, &path)) return FE_PATH_NOT_FOUND;
  if (Fails(call)) return Stick().failingCause;
  const std::string prefix = path.empty() ? "" : path + "/";
  auto& nodes = Stick().nodes;
  for (auto node = nodes.lower_bound(prefix); node != nodes.end(); ++node) {
    if (node->first.compare(0, prefix.size(), prefix) != 0) break;
    std::string name = node->first.substr(prefix.size());
    if (name.find('/') != std::string::npos) continue;
    Number(&node->second);
    entries->push_back(DirEntry{name, node->second.kind == SK_FOLDER, node->second.attributes,
                                node->second.kind == SK_LINK, EntryId{STICK_VOLUME, node->second.id}});
  }
  return FE_OK;
}

FileResult StickOpenFolder(FolderHandle parent, const DirEntry& entry, FolderHandle* child) {
  *child = NO_FOLDER;
  std::string call, path;
  StickNode* node = nullptr;
  FileResult started = Start("open", parent, entry, RefusedKind(entry, true, false, false), &call, &path, &node);
  if (started != FE_OK) return started;
  *child = Opened(&Folders, node->id);
  return FE_OK;
}

// A new entry of that name in the open folder, or why there is none.
FileResult Create(const char* operation, FolderHandle parent, const std::string& name, StickKind kind,
                  std::uint64_t* id) {
  FileResult gone;
  std::string folder;
  if (!FolderPath(parent, operation, &folder, &gone)) return gone;
  const std::string path = Joined(folder, name);
  std::string call = Begin(operation, path);
  if (!IsPlainName(name)) return FE_INVALID_NAME;
  if (!PathOf(Folders[parent].id, &folder)) return FE_PATH_NOT_FOUND;
  if (Stick().nodes.count(path)) return FE_EXISTS;
  if (Fails(call)) return Stick().failingCause;
  StickNode& made = Stick().nodes[path];
  made = StickNode{kind, kind == SK_FOLDER ? ATTRIBUTE_DIRECTORY : 0x20u, "", NextId++};
  *id = made.id;
  Changed(call);
  return FE_OK;
}

FileResult StickMakeFolder(FolderHandle parent, const std::string& name, FolderHandle* made) {
  if (made) *made = NO_FOLDER;
  std::uint64_t id = 0;
  FileResult created = Create("mkdir", parent, name, SK_FOLDER, &id);
  if (created == FE_OK && made) *made = Opened(&Folders, id);
  return created;
}

FileResult StickCreateFile(FolderHandle parent, const std::string& name, FileHandle* file) {
  *file = NO_FILE;
  std::uint64_t id = 0;
  FileResult created = Create("create", parent, name, SK_FILE, &id);
  if (created == FE_OK) *file = Opened(&Files, id);
  return created;
}

FileResult StickRewriteFile(FolderHandle parent, const DirEntry& entry, FileHandle* file) {
  *file = NO_FILE;
  std::string call, path;
  StickNode* node = nullptr;
  FileResult started =
      Start("rewrite", parent, entry, RefusedKind(entry, false, true, false), &call, &path, &node);
  if (started != FE_OK) return started;
  node->bytes.clear();
  Changed(call);
  *file = Opened(&Files, node->id);
  return FE_OK;
}

// The path of an open file; false (and a misuse) for a handle not open.
bool FilePath(FileHandle file, const char* operation, std::string* path) {
  if (!IsOpen(Files, file)) {
    Stick().misuse.push_back(std::string(operation) + " on a file not open");
    return false;
  }
  if (!PathOf(Files[file].id, path)) *path = "(gone)";
  return true;
}

FileResult StickWriteLine(FileHandle file, const std::string& text) {
  std::string path;
  if (!FilePath(file, "write", &path)) return FE_IO;
  std::string call = Begin("write", path);
  if (Fails(call)) return Stick().failingCause;
  auto node = Stick().nodes.find(path);
  if (node == Stick().nodes.end() || node->second.id != Files[file].id) return FE_OK;  // written to a file gone
  node->second.bytes += text + "\r\n";
  Changed(call);
  return FE_OK;
}

FileResult StickCloseFile(FileHandle file) {
  std::string path;
  if (!FilePath(file, "close", &path)) return FE_IO;
  std::string call = Begin("close", path);
  Files[file].open = false;
  if (Fails(call)) return Stick().failingCause;
  return FE_OK;
}

FileResult StickDeleteFile(FolderHandle parent, const DirEntry& entry) {
  std::string call, path;
  StickNode* node = nullptr;
  FileResult started = Start("delete", parent, entry, RefusedKind(entry, false, true, true), &call, &path, &node);
  if (started != FE_OK) return started;
  Stick().nodes.erase(path);
  Changed(call);
  return FE_OK;
}

FileResult StickRemoveFolder(FolderHandle parent, const DirEntry& entry) {
  std::string call, path;
  StickNode* node = nullptr;
  FileResult started = Start("remove", parent, entry, RefusedKind(entry, true, false, false), &call, &path, &node);
  if (started != FE_OK) return started;
  if (HasChildren(path)) return FE_EXISTS;
  Stick().nodes.erase(path);
  Changed(call);
  return FE_OK;
}

FileResult StickSetAttributes(FolderHandle parent, const DirEntry& entry, std::uint32_t attributes) {
  std::string call, path;
  StickNode* node = nullptr;
  FileResult started =
      Start("attributes", parent, entry, RefusedKind(entry, true, true, false), &call, &path, &node);
  if (started != FE_OK) return started;
  node->attributes = (node->attributes & ATTRIBUTE_DIRECTORY) | (attributes & ~ATTRIBUTE_DIRECTORY);
  Changed(call + " " + std::to_string(attributes));
  return FE_OK;
}

FileResult StickReadFile(FolderHandle parent, const DirEntry& entry, std::size_t limit, std::string* bytes,
                    bool* more) {
  bytes->clear();
  *more = false;
  std::string call, path;
  StickNode* node = nullptr;
  FileResult started = Start("read", parent, entry, RefusedKind(entry, false, true, false), &call, &path, &node);
  if (started != FE_OK) return started;
  *bytes = node->bytes.substr(0, limit);
  *more = node->bytes.size() > limit;
  return FE_OK;
}

StickNode& Put(const std::string& path, StickKind kind, std::uint32_t attributes, const std::string& bytes) {
  StickNode& node = Stick().nodes[path];
  node = StickNode{kind, attributes, bytes, NextId++};
  return node;
}

// The paths of an entry and of everything below it.
std::vector<std::string> Subtree(const std::string& path) {
  std::vector<std::string> paths;
  const std::string prefix = path + "/";
  for (const auto& node : Stick().nodes) {
    if (node.first == path || node.first.compare(0, prefix.size(), prefix) == 0) paths.push_back(node.first);
  }
  return paths;
}

}  // namespace

MemoryStick& Stick() {
  static MemoryStick stick;
  return stick;
}

void ResetStick() {
  Stick() = MemoryStick();
  Folders.clear();
  Files.clear();
  KnownPaths.clear();
  NextId = ROOT_ID + 1;
}

StickNode& PutFolder(const std::string& path, std::uint32_t attributes) {
  return Put(path, SK_FOLDER, attributes | ATTRIBUTE_DIRECTORY, "");
}

StickNode& PutFile(const std::string& path, std::uint32_t attributes, const std::string& bytes) {
  return Put(path, SK_FILE, attributes, bytes);
}

StickNode& PutLink(const std::string& path, std::uint32_t attributes, const std::string& target) {
  return Put(path, SK_LINK, attributes, target);
}

void MoveEntry(const std::string& from, const std::string& to) {
  for (const std::string& path : Subtree(from)) {
    StickNode node = Stick().nodes[path];
    Stick().nodes.erase(path);
    Stick().nodes[to + path.substr(from.size())] = node;
  }
}

void RemoveEntry(const std::string& path) {
  for (const std::string& below : Subtree(path)) Stick().nodes.erase(below);
}

std::size_t OpenFolderCount() {
  std::size_t open = 0;
  for (const OpenSlot& slot : Folders) open += slot.open;
  return open;
}

std::size_t OpenFileCount() {
  std::size_t open = 0;
  for (const OpenSlot& slot : Files) open += slot.open;
  return open;
}

// The stick keeps every attribute bit, as a FAT stick under Windows does.
const FileLayer MEMORY_STICK_LAYER = {StickOpenRoot,   StickCloseFolder,  StickListFolder,    StickOpenFolder,
                                      StickMakeFolder, StickCreateFile,   StickRewriteFile,   StickWriteLine,
                                      StickCloseFile,  StickDeleteFile,   StickRemoveFolder,  StickSetAttributes,
                                      StickReadFile,   nullptr};
