// The POSIX file layer, that of the Linux command line: paths are the
// system's own; names are UTF-8 already, which is the system's code page,
// so lines are written as given. Entries are looked at with lstat and
// opened with O_NOFOLLOW: a symbolic link is never followed at the entry an
// operation names.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "fileio/file_layer.h"

namespace {

const char LINE_END[] = "\r\n";
const mode_t NEW_DIRECTORY_MODE = 0777;
const mode_t NEW_FILE_MODE = 0666;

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

// A path the system can take: not empty, no NUL inside.
bool Usable(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos;
}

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

const FileResult BAD_NAME(FE_INVALID_NAME);

// An open descriptor of a plain file, which is all the layer reads and writes.
FileResult PlainFile(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return Fail(FE_IO);
  if (!S_ISREG(st.st_mode)) return FileResult(FE_ACCESS_DENIED, EACCES);
  return FE_OK;
}

FileResult MakeDirectory(const std::string& path) {
  if (!Usable(path)) return BAD_NAME;
  if (mkdir(path.c_str(), NEW_DIRECTORY_MODE) != 0) return Fail(FE_PATH_NOT_FOUND);
  return FE_OK;
}

FileResult OpenTextOutput(const std::string& path, FileHandle* file) {
  *file = NO_FILE;
  if (!Usable(path)) return BAD_NAME;
  // O_NOFOLLOW: a link under the name fails (ELOOP) before anything is
  // truncated; O_NONBLOCK: a pipe under the name fails instead of waiting.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                NEW_FILE_MODE);
  if (fd < 0) return Fail(FE_PATH_NOT_FOUND);
  FileResult cause = PlainFile(fd);
  if (cause != FE_OK) {
    close(fd);
    return cause;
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

FileResult DeleteOneFile(const std::string& path) {
  if (!Usable(path)) return BAD_NAME;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return Fail(FE_NOT_FOUND);
  if (S_ISDIR(st.st_mode)) return FileResult(FE_ACCESS_DENIED, EISDIR);
  if (unlink(path.c_str()) != 0) return Fail(FE_NOT_FOUND);
  return FE_OK;
}

FileResult RemoveDirectory(const std::string& path) {
  if (!Usable(path)) return BAD_NAME;
  std::string entry = path;
  while (entry.size() > 1 && entry.back() == '/') entry.pop_back();  // "x/" would follow a link
  struct stat st;
  if (lstat(entry.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return FileResult(FE_LINK, ELOOP);
  if (rmdir(path.c_str()) != 0) return Fail(FE_NOT_FOUND);
  return FE_OK;
}

FileResult ListDirectory(const std::string& path, std::vector<DirEntry>* entries) {
  entries->clear();
  if (!Usable(path)) return BAD_NAME;
  DIR* dir = opendir(path.c_str());
  if (!dir) return Fail(FE_PATH_NOT_FOUND);
  std::string prefix = path.back() == '/' ? path : path + "/";
  errno = 0;
  while (struct dirent* found = readdir(dir)) {
    std::string name = found->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    bool known = lstat((prefix + name).c_str(), &st) == 0;
    entries->push_back(DirEntry{name, known && S_ISDIR(st.st_mode), 0, known && S_ISLNK(st.st_mode)});
    errno = 0;
  }
  int readError = errno;
  closedir(dir);
  if (readError != 0) {
    errno = readError;
    return Fail(FE_IO);
  }
  return FE_OK;
}

// POSIX keeps no attribute bits: clearing them all is all there is to do.
FileResult SetAttributes(const std::string& path, std::uint32_t attributes) {
  if (!Usable(path)) return BAD_NAME;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return Fail(FE_NOT_FOUND);
  if (S_ISLNK(st.st_mode)) return FileResult(FE_LINK, ELOOP);
  if (attributes != 0) return FileResult(FE_ACCESS_DENIED, EPERM);
  return FE_OK;
}

FileResult ReadWholeFile(const std::string& path, std::size_t limit, std::string* bytes) {
  bytes->clear();
  if (!Usable(path)) return BAD_NAME;
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fail(FE_NOT_FOUND);
  FileResult cause = PlainFile(fd);
  char chunk[4096];
  while (cause == FE_OK) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      cause = Fail(FE_IO);
      break;
    }
    if (got == 0) break;
    if (bytes->size() + (size_t)got > limit) {
      cause = FileResult(FE_IO, EFBIG);
      break;
    }
    bytes->append(chunk, (size_t)got);
  }
  close(fd);
  if (cause != FE_OK) bytes->clear();
  return cause;
}

}  // namespace

const FileLayer PlatformFileLayer = {MakeDirectory,   OpenTextOutput, WriteLine,
                                     CloseFile,       DeleteOneFile,  RemoveDirectory,
                                     ListDirectory,   SetAttributes,  ReadWholeFile};

