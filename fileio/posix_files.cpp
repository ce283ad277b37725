// The POSIX file layer, that of the Linux command line. A folder is an open
// descriptor; every entry is reached with openat, fstatat, mkdirat or
// unlinkat relative to the descriptor of the folder it was listed in, one
// name at a time, with O_NOFOLLOW and AT_SYMLINK_NOFOLLOW: a name is never
// resolved through a path, so a folder swapped for a link after it was
// opened changes nothing, and a link at the name itself is refused (or,
// for deleteFile, removed itself: unlinkat removes a name, never its
// target). What was opened is compared with what was listed (device and
// inode, and the kind). Names are UTF-8 already, which is the system's
// code page, so lines are written as given. Attribute bits are read and
// set where the file system keeps them (fileio/posix_marks.h), through a
// descriptor of the listed entry itself; elsewhere listings give 0.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fileio/file_layer.h"
#include "fileio/posix_marks.h"

namespace {

const char LINE_END[] = "\r\n";
const mode_t NEW_DIRECTORY_MODE = 0777;
const mode_t NEW_FILE_MODE = 0666;
// Opening an entry as itself: no link followed, no wait on a pipe, no
// terminal taken on, nothing inherited.
const int OPEN_ITSELF = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

struct CodeCause {
  int code;
  FileError cause;
};

const CodeCause CODE_CAUSES[] = {
    {EEXIST, FE_EXISTS},          {ENOTEMPTY, FE_EXISTS},
    {ENOENT, FE_PATH_NOT_FOUND},  {ENOTDIR, FE_PATH_NOT_FOUND},
    {EACCES, FE_ACCESS_DENIED},   {EPERM, FE_ACCESS_DENIED},
    {EISDIR, FE_ACCESS_DENIED},   {EROFS, FE_WRITE_PROTECTED},
    {ENOSPC, FE_DISK_FULL},       {EDQUOT, FE_DISK_FULL},
    {EFBIG, FE_DISK_FULL},        {ETXTBSY, FE_SHARING},
    {EBUSY, FE_SHARING},          {ENAMETOOLONG, FE_INVALID_NAME},
    {EINVAL, FE_INVALID_NAME},    {EILSEQ, FE_INVALID_NAME},
    {ENXIO, FE_NOT_READY},        {ENODEV, FE_NOT_READY},
    {ELOOP, FE_LINK},
#ifdef ENOMEDIUM
    {ENOMEDIUM, FE_NOT_READY},
#endif
};

const FileResult BAD_NAME(FE_INVALID_NAME, EINVAL);
const FileResult LINK_REFUSED(FE_LINK, ELOOP);
const FileResult CHANGED(FE_CHANGED, ESTALE);

// Maps errno to a cause; whenMissing is what ENOENT means for the call.
FileResult Fail(FileError whenMissing) {
  int code = errno;
  FileError cause = FE_IO;
  for (const CodeCause& entry : CODE_CAUSES) {
    if (entry.code == code) cause = entry.cause;
  }
  if (code == ENOENT) cause = whenMissing;
  return FileResult(cause, (unsigned long)code);
}

// One name inside a folder: not empty, no separator, no NUL, not "." or "..".
bool IsOneName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\0') == std::string::npos &&
         name != "." && name != "..";
}

EntryId IdOf(const struct stat& st) {
  EntryId id;
  id.volume = (std::uint64_t)st.st_dev;
  id.file = (std::uint64_t)st.st_ino;
  return id;
}

// Whether what st describes is the entry as listed: the same id (when the
// listing had one) and the same kind.
bool IsListed(const struct stat& st, const DirEntry& entry) {
  if (entry.id != EntryId() && IdOf(st) != entry.id) return false;
  if (S_ISLNK(st.st_mode) != entry.isLink) return false;
  return S_ISDIR(st.st_mode) == entry.isDirectory;
}

// The entry now under the listed name, looked at without following it.
FileResult LookAt(FolderHandle parent, const DirEntry& entry, struct stat* st) {
  if (!IsOneName(entry.name)) return BAD_NAME;
  if (fstatat((int)parent, entry.name.c_str(), st, AT_SYMLINK_NOFOLLOW) != 0) return Fail(FE_NOT_FOUND);
  return IsListed(*st, entry) ? FileResult() : CHANGED;
}

// Opens the listed entry itself with flags; a link there now, or another
// entry, is refused. *fd is open only on success.
FileResult OpenListed(FolderHandle parent, const DirEntry& entry, int flags, int* fd) {
  if (entry.isLink) return LINK_REFUSED;
  if (!IsOneName(entry.name)) return BAD_NAME;
  *fd = openat((int)parent, entry.name.c_str(), flags | OPEN_ITSELF);
  if (*fd < 0) {
    // A link (ELOOP) or a non-folder (ENOTDIR) where the listing saw otherwise.
    if (errno == ELOOP || errno == ENOTDIR) return CHANGED;
    return Fail(FE_NOT_FOUND);
  }
  struct stat st;
  FileResult result;
  if (fstat(*fd, &st) != 0) result = Fail(FE_IO);
  else if (!IsListed(st, entry)) result = CHANGED;
  else if (!entry.isDirectory && !S_ISREG(st.st_mode)) result = FileResult(FE_ACCESS_DENIED, EACCES);
  if (result != FE_OK) close(*fd);
  return result;
}

// How the file systems met by this operation keep attribute bits, by
// device; told anew for each root, since a device number is given again
// to whatever is mounted next.
struct DeviceMarks {
  dev_t device;
  FileSystemMarks marks;
};
std::vector<DeviceMarks> KnownDevices;

const FileSystemMarks& MarksOf(int folder) {
  static const FileSystemMarks UNKNOWN = {MARKS_NONE, "unknown"};
  struct stat st;
  if (fstat(folder, &st) != 0) return UNKNOWN;
  for (const DeviceMarks& known : KnownDevices) {
    if (known.device == st.st_dev) return known.marks;
  }
  KnownDevices.push_back(DeviceMarks{st.st_dev, IdentifyFileSystem(folder)});
  return KnownDevices.back().marks;
}

FileResult OpenRoot(const std::string& path, FolderHandle* root) {
  *root = NO_FOLDER;
  if (path.empty() || path.find('\0') != std::string::npos) return BAD_NAME;
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Fail(FE_PATH_NOT_FOUND);
  KnownDevices.clear();
  MarksOf(fd);
  *root = fd;
  return FE_OK;
}

// The flags that open a listed entry for its attribute bits: read only, a
// folder as a folder.
int MarkFlags(const DirEntry& entry) { return entry.isDirectory ? O_RDONLY | O_DIRECTORY : O_RDONLY; }

// The bits of a listed plain file or folder, read through the entry
// itself; 0 where they cannot be read (the entry is then left alone).
std::uint32_t ListedMarks(FolderHandle folder, MarkKeeping keeping, const DirEntry& entry) {
  int fd;
  if (OpenListed(folder, entry, MarkFlags(entry), &fd) != FE_OK) return 0;
  std::uint32_t attributes;
  if (ReadMarks(keeping, fd, &attributes) != 0) attributes = 0;
  close(fd);
  return attributes;
}

void CloseFolder(FolderHandle folder) {
  if (folder != NO_FOLDER) close((int)folder);
}

FileResult ListFolder(FolderHandle folder, std::vector<DirEntry>* entries) {
  entries->clear();
  // A listing of its own, so that the folder's descriptor keeps its place.
  int fd = openat((int)folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Fail(FE_PATH_NOT_FOUND);
  DIR* dir = fdopendir(fd);
  if (!dir) {
    FileResult result = Fail(FE_IO);
    close(fd);
    return result;
  }
  MarkKeeping keeping = MarksOf((int)folder).keeping;
  errno = 0;
  while (struct dirent* found = readdir(dir)) {
    std::string name = found->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    DirEntry entry{name, false, 0};
    if (fstatat((int)folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
      entry.isDirectory = S_ISDIR(st.st_mode);
      entry.isLink = S_ISLNK(st.st_mode);
      entry.id = IdOf(st);
      // Devices, pipes and links are never opened for their bits.
      if (keeping != MARKS_NONE && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
        entry.attributes = ListedMarks(folder, keeping, entry);
    }
    entries->push_back(entry);
    errno = 0;
  }
  int readError = errno;
  closedir(dir);
  if (readError != 0) {
    errno = readError;
    entries->clear();
    return Fail(FE_IO);
  }
  return FE_OK;
}

FileResult OpenChildFolder(FolderHandle parent, const DirEntry& entry, FolderHandle* child) {
  *child = NO_FOLDER;
  if (!entry.isLink && !entry.isDirectory) return FileResult(FE_INVALID_NAME, ENOTDIR);
  int fd;
  FileResult result = OpenListed(parent, entry, O_RDONLY | O_DIRECTORY, &fd);
  if (result == FE_OK) *child = fd;
  return result;
}

FileResult MakeFolder(FolderHandle parent, const std::string& name, FolderHandle* made) {
  if (made) *made = NO_FOLDER;
  if (!IsOneName(name)) return BAD_NAME;
  if (mkdirat((int)parent, name.c_str(), NEW_DIRECTORY_MODE) != 0) return Fail(FE_PATH_NOT_FOUND);
  if (!made) return FE_OK;
  int fd = openat((int)parent, name.c_str(), O_RDONLY | O_DIRECTORY | OPEN_ITSELF);
  if (fd < 0) return errno == ELOOP || errno == ENOTDIR ? CHANGED : Fail(FE_NOT_FOUND);
  *made = fd;
  return FE_OK;
}

FileResult CreateFile(FolderHandle parent, const std::string& name, FileHandle* file) {
  *file = NO_FILE;
  if (!IsOneName(name)) return BAD_NAME;
  int fd = openat((int)parent, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | OPEN_ITSELF, NEW_FILE_MODE);
  if (fd < 0) return Fail(FE_PATH_NOT_FOUND);
  *file = fd;
  return FE_OK;
}

FileResult RewriteFile(FolderHandle parent, const DirEntry& entry, FileHandle* file) {
  *file = NO_FILE;
  if (entry.isDirectory) return FileResult(FE_ACCESS_DENIED, EISDIR);
  int fd;
  FileResult result = OpenListed(parent, entry, O_WRONLY, &fd);
  if (result != FE_OK) return result;
  struct stat st;
  if (fstat(fd, &st) != 0) result = Fail(FE_IO);
  else if (st.st_nlink > 1) result = LINK_REFUSED;
  else if (ftruncate(fd, 0) != 0) result = Fail(FE_IO);
  if (result != FE_OK) {
    close(fd);
    return result;
  }
  *file = fd;
  return FE_OK;
}

FileResult WriteLine(FileHandle file, const std::string& text) {
  std::string bytes = text + LINE_END;
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = write((int)file, p, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(FE_IO);
    }
    if (written == 0) return FileResult(FE_DISK_FULL, ENOSPC);
    p += written;
    left -= (size_t)written;
  }
  return FE_OK;
}

FileResult CloseFile(FileHandle file) {
  FileResult cause;
  if (fsync((int)file) != 0 && errno != EINVAL) cause = Fail(FE_IO);
  if (close((int)file) != 0 && cause == FE_OK) cause = Fail(FE_IO);
  return cause;
}

FileResult DeleteFile(FolderHandle parent, const DirEntry& entry) {
  struct stat st;
  FileResult result = LookAt(parent, entry, &st);
  if (result != FE_OK) return result;
  if (S_ISDIR(st.st_mode)) return FileResult(FE_ACCESS_DENIED, EISDIR);
  if (unlinkat((int)parent, entry.name.c_str(), 0) != 0) return Fail(FE_NOT_FOUND);
  return FE_OK;
}

FileResult RemoveFolder(FolderHandle parent, const DirEntry& entry) {
  if (entry.isLink) return LINK_REFUSED;
  if (!entry.isDirectory) return FileResult(FE_INVALID_NAME, ENOTDIR);
  struct stat st;
  FileResult result = LookAt(parent, entry, &st);
  if (result != FE_OK) return result;
  // A link put under the name meanwhile fails with ENOTDIR: never its target.
  if (unlinkat((int)parent, entry.name.c_str(), AT_REMOVEDIR) != 0)
    return errno == ENOTDIR ? CHANGED : Fail(FE_NOT_FOUND);
  return FE_OK;
}

// Where the file system keeps no bits, clearing them all is all there is
// to do.
FileResult SetAttributes(FolderHandle parent, const DirEntry& entry, std::uint32_t attributes) {
  if (entry.isLink) return LINK_REFUSED;
  MarkKeeping keeping = MarksOf((int)parent).keeping;
  if (keeping == MARKS_NONE) {
    struct stat st;
    FileResult result = LookAt(parent, entry, &st);
    if (result != FE_OK) return result;
    if (attributes != 0) return FileResult(FE_ACCESS_DENIED, EPERM);
    return FE_OK;
  }
  int fd;
  FileResult result = OpenListed(parent, entry, MarkFlags(entry), &fd);
  if (result != FE_OK) return result;
  int code = WriteMarks(keeping, fd, attributes);
  close(fd);
  if (code != 0) {
    errno = code;
    return Fail(FE_NOT_FOUND);
  }
  return FE_OK;
}

bool KeepsAttributes(FolderHandle folder, std::string* fileSystem) {
  const FileSystemMarks& marks = MarksOf((int)folder);
  if (marks.keeping != MARKS_NONE) return true;
  *fileSystem = marks.name;
  return false;
}

FileResult ReadFile(FolderHandle parent, const DirEntry& entry, std::size_t limit, std::string* bytes,
                    bool* more) {
  bytes->clear();
  *more = false;
  if (entry.isDirectory) return FileResult(FE_ACCESS_DENIED, EISDIR);
  int fd;
  FileResult result = OpenListed(parent, entry, O_RDONLY, &fd);
  if (result != FE_OK) return result;
  char chunk[4096];
  while (result == FE_OK) {
    // One byte past the limit tells whether more follows.
    std::size_t want = limit + 1 - bytes->size();
    ssize_t got = read(fd, chunk, want < sizeof chunk ? want : sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      result = Fail(FE_IO);
      break;
    }
    if (got == 0) break;
    bytes->append(chunk, (size_t)got);
    if (bytes->size() > limit) {
      bytes->resize(limit);
      *more = true;
      break;
    }
  }
  close(fd);
  if (result != FE_OK) bytes->clear();
  return result;
}

}  // namespace

const FileLayer PlatformFileLayer = {OpenRoot,   CloseFolder, ListFolder, OpenChildFolder, MakeFolder,
                                     CreateFile, RewriteFile, WriteLine,  CloseFile,       DeleteFile,
                                     RemoveFolder, SetAttributes, ReadFile, KeepsAttributes};
