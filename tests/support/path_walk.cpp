// The walk from a root to an entry named by a path, one listed folder at a time.
#include "tests/support/path_walk.h"

namespace {

// Cuts at each '/' and drops empty pieces, so leading, trailing and doubled slashes don't matter:
// "/a//b/" gives "a" and "b", while "" and "/" give no parts. "." and ".." get no special
// treatment and are looked up like other names.
std::vector<std::string> Parts(const std::string& relative) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  // The last piece sets at to size() + 1, which ends the loop: for "ab", end is 2 and at becomes
  // 3.
  while (at <= relative.size()) {
    std::size_t end = relative.find('/', at);
    if (end == std::string::npos) end = relative.size();
    if (end > at) parts.push_back(relative.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

// The entry of that name exactly in the open folder's listing.
FileResult Listed(const FileLayer& files, FolderHandle folder, const std::string& name, DirEntry* entry) {
  std::vector<DirEntry> entries;
  FileResult listed = files.listFolder(folder, &entries);
  if (listed != FE_OK) return listed;
  for (const DirEntry& candidate : entries) {
    // The comparison is byte for byte, so "readme" does not find "README". Without a match, *entry
    // stays untouched.
    if (candidate.name == name) {
      *entry = candidate;
      return FE_OK;
    }
  }
  return FE_NOT_FOUND;
}

// Opens the folder that holds the last name of relative (the root for
// ""), which comes back in *name ("" for the root itself).
FileResult OpenHolder(const FileLayer& files, const std::string& root, const std::string& relative,
                      OpenFolder* folder, std::string* name) {
  // For "a/b/c" the loop below opens "a" and then "b", and "c" comes back in *name without being
  // looked up. Callers that need it to exist go on through Listed.
  const std::vector<std::string> parts = Parts(relative);
  name->clear();
  FileResult opened = files.openRoot(root, folder->Receive());
  if (opened != FE_OK) return opened;
  // Written as i + 1 < size() because size() - 1 would wrap around to a huge value when there are
  // no parts.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    DirEntry entry{};
    FileResult found = Listed(files, folder->get(), parts[i], &entry);
    // A missing name and a file in a folder's place give the same result here, which keeps a break
    // on the way apart from a missing last name. Other listing errors pass through unchanged.
    if (found == FE_NOT_FOUND || (found == FE_OK && !entry.isDirectory)) return FE_PATH_NOT_FOUND;
    if (found != FE_OK) return found;
    // The child goes into a local first, because the parent's handle is still needed as an
    // argument of openFolder.
    FolderHandle child = NO_FOLDER;
    FileResult entered = files.openFolder(folder->get(), entry, &child);
    if (entered != FE_OK) return entered;
    *folder->Receive() = child;
  }
  if (!parts.empty()) *name = parts.back();
  return FE_OK;
}

// The holder open and the entry listed, or why not.
FileResult Reach(const FileLayer& files, const std::string& root, const std::string& relative, OpenFolder* folder,
                 DirEntry* entry) {
  std::string name;
  FileResult held = OpenHolder(files, root, relative, folder, &name);
  if (held != FE_OK) return held;
  if (name.empty()) return FE_INVALID_NAME;  // the root is no entry of a folder
  return Listed(files, folder->get(), name, entry);
}

// Takes over the file handle and closes it on every path, so callers must not use it afterwards.
// With no lines it only closes.
FileResult WriteLines(const FileLayer& files, FileHandle file, const std::vector<std::string>& lines) {
  FileResult written = FE_OK;
  for (const std::string& line : lines) {
    written = files.writeLine(file, line);
    if (written != FE_OK) break;
  }
  FileResult closed = files.closeFile(file);
  // The first write error wins; a failed close is reported only when every write succeeded.
  return written != FE_OK ? written : closed;
}

}  // namespace

FileResult ListAt(const FileLayer& files, const std::string& root, const std::string& relative,
                  std::vector<DirEntry>* entries) {
  entries->clear();
  OpenFolder folder(files);
  std::string name;
  FileResult held = OpenHolder(files, root, relative, &folder, &name);
  if (held != FE_OK) return held;
  // OpenHolder stops one folder short, so a named folder still has to be entered here. An empty
  // name means the root is already open and can be listed directly.
  if (!name.empty()) {
    DirEntry entry{};
    FileResult found = Listed(files, folder.get(), name, &entry);
    if (found != FE_OK) return found;
    FolderHandle child = NO_FOLDER;
    // isDirectory is not tested here, unlike on the way, so for a file the result is whatever
    // openFolder returns.
    FileResult entered = files.openFolder(folder.get(), entry, &child);
    if (entered != FE_OK) return entered;
    *folder.Receive() = child;
  }
  return files.listFolder(folder.get(), entries);
}

FileResult EntryAt(const FileLayer& files, const std::string& root, const std::string& relative, DirEntry* entry) {
  OpenFolder folder(files);
  return Reach(files, root, relative, &folder, entry);
}

FileResult MakeFolderAt(const FileLayer& files, const std::string& root, const std::string& relative) {
  OpenFolder folder(files);
  std::string name;
  FileResult held = OpenHolder(files, root, relative, &folder, &name);
  if (held != FE_OK) return held;
  // Only the last folder is made: for "a/b", "a" must already exist, or OpenHolder has returned
  // FE_PATH_NOT_FOUND.
  return files.makeFolder(folder.get(), name, nullptr);
}

FileResult MakeFileAt(const FileLayer& files, const std::string& root, const std::string& relative,
                      const std::vector<std::string>& lines) {
  OpenFolder folder(files);
  std::string name;
  FileResult held = OpenHolder(files, root, relative, &folder, &name);
  if (held != FE_OK) return held;
  FileHandle file = NO_FILE;
  FileResult created = files.createFile(folder.get(), name, &file);
  // Returns before WriteLines, which may only be given a file that was opened.
  if (created != FE_OK) return created;
  return WriteLines(files, file, lines);
}

FileResult RewriteFileAt(const FileLayer& files, const std::string& root, const std::string& relative,
                         const std::vector<std::string>& lines) {
  OpenFolder folder(files);
  DirEntry entry{};
  // The file must already be listed: a missing one ends here with FE_NOT_FOUND and is not created.
  FileResult reached = Reach(files, root, relative, &folder, &entry);
  if (reached != FE_OK) return reached;
  FileHandle file = NO_FILE;
  FileResult opened = files.rewriteFile(folder.get(), entry, &file);
  if (opened != FE_OK) return opened;
  return WriteLines(files, file, lines);
}

FileResult SetAttributesAt(const FileLayer& files, const std::string& root, const std::string& relative,
                           std::uint32_t attributes) {
  OpenFolder folder(files);
  DirEntry entry{};
  FileResult reached = Reach(files, root, relative, &folder, &entry);
  return reached != FE_OK ? reached : files.setAttributes(folder.get(), entry, attributes);
}

FileResult DeleteAt(const FileLayer& files, const std::string& root, const std::string& relative) {
  OpenFolder folder(files);
  DirEntry entry{};
  FileResult reached = Reach(files, root, relative, &folder, &entry);
  // The entry is passed with the folder it was listed in, which is still open at this point.
  return reached != FE_OK ? reached : files.deleteFile(folder.get(), entry);
}

FileResult RemoveFolderAt(const FileLayer& files, const std::string& root, const std::string& relative) {
  OpenFolder folder(files);
  DirEntry entry{};
  FileResult reached = Reach(files, root, relative, &folder, &entry);
  return reached != FE_OK ? reached : files.removeFolder(folder.get(), entry);
}

FileResult ReadAt(const FileLayer& files, const std::string& root, const std::string& relative, std::size_t limit,
                  std::string* bytes, bool* more) {
  bytes->clear();
  // A local gives readFile somewhere to write even when the caller passes no more. It starts
  // false, so *more is also set when the walk fails.
  bool beyond = false;
  OpenFolder folder(files);
  DirEntry entry{};
  FileResult reached = Reach(files, root, relative, &folder, &entry);
  FileResult read = reached != FE_OK ? reached : files.readFile(folder.get(), entry, limit, bytes, &beyond);
  if (more) *more = beyond;
  return read;
}
