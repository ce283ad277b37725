// The POSIX file layer: drive letters are mapped to folders; names are UTF-8
// already, which is the host's code page, so lines are written as given.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <string>

#include "fileio/file_layer.h"
#include "fileio/posix_files.h"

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
  unsigned char c = (unsigned char)letter;
  if (c >= 0x80 || !std::isalpha(c)) return -1;
  return std::tolower(c) - 'a';
}

// Turns "L:/rest" into the mapped folder's path. Sets *cause when it cannot.
std::string HostPath(const std::string& path, FileError* cause) {
  *cause = FE_OK;
  int index = path.size() >= 3 && path[1] == ':' && path[2] == '/' ? LetterIndex(path[0]) : -1;
  if (index < 0) {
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
  int index = path.size() >= 2 ? LetterIndex(path[0]) : -1;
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

}  // namespace

void MapDriveToFolder(char letter, const std::string& folder) {
  int index = LetterIndex(letter);
  if (index >= 0) DriveFolders[index] = folder;
}

const FileLayer PlatformFileLayer = {MakeDirectory, OpenTextOutput, WriteLine, CloseFile,
                                     DeleteOneFile};

unsigned long LastSystemError() { return (unsigned long)LastCode; }
