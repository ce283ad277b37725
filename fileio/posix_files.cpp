// The POSIX file layer: drive letters are mapped to folders, other paths are
// the host's own; names are UTF-8
// already, which is the host's code page, so lines are written as given.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <string>

#include "fileio/file_layer.h"
#include "fileio/posix_files.h"
#include "text/ascii.h"

namespace {

const char LINE_END[] = "\r\n";
const int LETTER_COUNT = 26;
const mode_t NEW_DIRECTORY_MODE = 0777;
const mode_t NEW_FILE_MODE = 0666;

std::string DriveFolders[LETTER_COUNT];
int LastCode = 0;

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
#ifdef ENOMEDIUM
    {ENOMEDIUM, FE_NOT_READY},
#endif
};

int LetterIndex(char letter) {
  return IsAsciiLetter(letter) ? AsciiLower(letter) - 'a' : -1;
}

bool IsDrivePath(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && LetterIndex(path[0]) >= 0;
}

// Turns "L:/rest" into the mapped folder's path; any other path is the
// host's own. Sets *cause when it cannot.
std::string HostPath(const std::string& path, FileError* cause) {
  *cause = FE_OK;
  if (path.empty() || path.find('\0') != std::string::npos) {
    *cause = FE_INVALID_NAME;
    return std::string();
  }
  if (!IsDrivePath(path)) return path;
  int index = LetterIndex(path[0]);
  if (path.size() > 2 && path[2] != '/') {
    *cause = FE_INVALID_NAME;
    return std::string();
  }
  if (DriveFolders[index].empty()) {
    *cause = FE_NOT_READY;
    return std::string();
  }
  return DriveFolders[index] + path.substr(2);
}

bool RootMissing(const std::string& path) {
  int index = IsDrivePath(path) ? LetterIndex(path[0]) : -1;
  struct stat st;
  return index >= 0 && stat(DriveFolders[index].c_str(), &st) != 0;
}

// Maps errno to a cause; a mapped folder that has gone is a drive not ready.
FileError Fail(const std::string& path, FileError whenMissing) {
  LastCode = errno;
  FileError cause = FE_IO;
  for (const CodeCause& entry : CODE_CAUSES) {
    if (entry.code == LastCode) cause = entry.cause;
  }
  if (LastCode == ENOENT) cause = whenMissing;
  if ((cause == FE_NOT_FOUND || cause == FE_PATH_NOT_FOUND) && !path.empty() && RootMissing(path))
    cause = FE_NOT_READY;
  return cause;
}

FileError Refuse(FileError cause) {
  LastCode = 0;
  return cause;
}

FileError MakeDirectory(const std::string& path) {
  FileError cause;
  std::string host = HostPath(path, &cause);
  if (cause != FE_OK) return Refuse(cause);
  if (mkdir(host.c_str(), NEW_DIRECTORY_MODE) != 0) return Fail(path, FE_PATH_NOT_FOUND);
  return FE_OK;
}

FileError OpenTextOutput(const std::string& path, FileHandle* file) {
  *file = NO_FILE;
  FileError cause;
  std::string host = HostPath(path, &cause);
  if (cause != FE_OK) return Refuse(cause);
  int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, NEW_FILE_MODE);
  if (fd < 0) return Fail(path, FE_PATH_NOT_FOUND);
  *file = fd;
  return FE_OK;
}

FileError WriteLine(FileHandle file, const std::string& text) {
  std::string bytes = text + LINE_END;
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = write((int)file, p, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return Fail(std::string(), FE_IO);
    }
    if (written == 0) {
      LastCode = ENOSPC;
      return FE_DISK_FULL;
    }
    p += written;
    left -= (size_t)written;
  }
  return FE_OK;
}

FileError CloseFile(FileHandle file) {
  FileError cause = FE_OK;
  if (fsync((int)file) != 0 && errno != EINVAL) cause = Fail(std::string(), FE_IO);
  if (close((int)file) != 0 && cause == FE_OK) cause = Fail(std::string(), FE_IO);
  return cause;
}

FileError DeleteOneFile(const std::string& path) {
  FileError cause;
  std::string host = HostPath(path, &cause);
  if (cause != FE_OK) return Refuse(cause);
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return Fail(path, FE_NOT_FOUND);
  if (S_ISDIR(st.st_mode)) return Refuse(FE_ACCESS_DENIED);
  if (unlink(host.c_str()) != 0) return Fail(path, FE_NOT_FOUND);
  return FE_OK;
}

FileError RemoveDirectory(const std::string& path) {
  FileError cause;
  std::string host = HostPath(path, &cause);
  if (cause != FE_OK) return Refuse(cause);
  if (rmdir(host.c_str()) != 0) return Fail(path, FE_NOT_FOUND);
  return FE_OK;
}

FileError ListDirectory(const std::string& path, std::vector<DirEntry>* entries) {
  entries->clear();
  FileError cause;
  std::string host = HostPath(path, &cause);
  if (cause != FE_OK) return Refuse(cause);
  DIR* dir = opendir(host.c_str());
  if (!dir) return Fail(path, FE_PATH_NOT_FOUND);
  std::string prefix = host.empty() || host.back() == '/' ? host : host + "/";
  errno = 0;
  while (struct dirent* found = readdir(dir)) {
    std::string name = found->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    bool isDirectory = lstat((prefix + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    entries->push_back(DirEntry{name, isDirectory, 0});
    errno = 0;
  }
  int readError = errno;
  closedir(dir);
  if (readError != 0) {
    errno = readError;
    return Fail(path, FE_IO);
  }
  return FE_OK;
}

// POSIX keeps no attribute bits: clearing them all is all there is to do.
FileError SetAttributes(const std::string& path, std::uint32_t attributes) {
  FileError cause;
  std::string host = HostPath(path, &cause);
  if (cause != FE_OK) return Refuse(cause);
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return Fail(path, FE_NOT_FOUND);
  if (attributes != 0) return Refuse(FE_ACCESS_DENIED);
  return FE_OK;
}

FileError ReadWholeFile(const std::string& path, std::size_t limit, std::string* bytes) {
  bytes->clear();
  FileError cause;
  std::string host = HostPath(path, &cause);
  if (cause != FE_OK) return Refuse(cause);
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(path, FE_NOT_FOUND);
  char chunk[4096];
  for (;;) {
    ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      cause = Fail(path, FE_IO);
      break;
    }
    if (got == 0) break;
    if (bytes->size() + (size_t)got > limit) {
      cause = Refuse(FE_IO);
      break;
    }
    bytes->append(chunk, (size_t)got);
  }
  close(fd);
  if (cause != FE_OK) bytes->clear();
  return cause;
}

}  // namespace

void MapDriveToFolder(char letter, const std::string& folder) {
  int index = LetterIndex(letter);
  if (index >= 0) DriveFolders[index] = folder;
}

const FileLayer PlatformFileLayer = {MakeDirectory,   OpenTextOutput, WriteLine,
                                     CloseFile,       DeleteOneFile,  RemoveDirectory,
                                     ListDirectory,   SetAttributes,  ReadWholeFile};

unsigned long LastSystemError() { return (unsigned long)LastCode; }
