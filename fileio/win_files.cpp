// The Windows file layer: names go to UTF-16 and to the wide-character API,
// so that a name such as the page's comes out exactly, whatever the system's
// ANSI code page. Every path enters through SystemPath, which gives the
// system's long form, and every call runs with the system's error boxes off.
#include <windows.h>

#include <string>
#include <vector>

#include "fileio/file_layer.h"
#include "text/ascii.h"
#include "text/win_text.h"

namespace {

const char LINE_END[] = "\r\n";
const DWORD PROTECTING_ATTRIBUTES =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
const wchar_t LONG_PREFIX[] = L"\\\\?\\";
const wchar_t LONG_UNC_PREFIX[] = L"\\\\?\\UNC\\";
const size_t LONG_PREFIX_LENGTH = 4;

struct CodeCause {
  DWORD code;
  FileError cause;
};

const CodeCause CODE_CAUSES[] = {
    {ERROR_FILE_NOT_FOUND, FE_NOT_FOUND},
    {ERROR_PATH_NOT_FOUND, FE_PATH_NOT_FOUND},
    {ERROR_ACCESS_DENIED, FE_ACCESS_DENIED},
    {ERROR_INVALID_DRIVE, FE_NOT_READY},
    {ERROR_WRITE_PROTECT, FE_WRITE_PROTECTED},
    {ERROR_BAD_UNIT, FE_NOT_READY},
    {ERROR_NOT_READY, FE_NOT_READY},
    {ERROR_SHARING_VIOLATION, FE_SHARING},
    {ERROR_LOCK_VIOLATION, FE_SHARING},
    {ERROR_HANDLE_DISK_FULL, FE_DISK_FULL},
    {ERROR_DEV_NOT_EXIST, FE_NOT_READY},
    {ERROR_FILE_EXISTS, FE_EXISTS},
    {ERROR_DISK_FULL, FE_DISK_FULL},
    {ERROR_INVALID_NAME, FE_INVALID_NAME},
    {ERROR_BAD_PATHNAME, FE_INVALID_NAME},
    {ERROR_ALREADY_EXISTS, FE_EXISTS},
    {ERROR_FILENAME_EXCED_RANGE, FE_INVALID_NAME},
    {ERROR_DIRECTORY, FE_INVALID_NAME},
    {ERROR_NO_UNICODE_TRANSLATION, FE_INVALID_NAME},
    {ERROR_DIR_NOT_EMPTY, FE_EXISTS},
};

const FileResult BAD_NAME(FE_INVALID_NAME, ERROR_NO_UNICODE_TRANSLATION);

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The full path of a directory part that ends with a separator: the system
// resolves the current directory, "." and "..", and a reserved device name
// cannot take it over, since nothing follows its last separator.
bool FullDirectory(const std::wstring& directory, std::wstring* full) {
  DWORD needed = GetFullPathNameW(directory.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return false;
  full->assign(needed, L'\0');
  DWORD length = GetFullPathNameW(directory.c_str(), needed, &(*full)[0], nullptr);
  if (length == 0 || length >= needed) return false;
  full->resize(length);
  return true;
}

// The one path rule of the layer: the system's long form of a path ("\\?\"
// and the full path, "\\?\UNC\" for a share), backslashes only, closing ones
// dropped; "L:" alone is the drive's root. The prefix is what lets a
// directory take a reserved device name (Con) and a root be of any length.
bool SystemPath(const std::string& path, std::wstring* name) {
  std::wstring wide;
  if (!WideFromUtf8Exactly(path, &wide) || wide.empty() || wide.find(L'\0') != std::wstring::npos)
    return false;
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  if (wide.compare(0, LONG_PREFIX_LENGTH, LONG_PREFIX) == 0 ||
      wide.compare(0, LONG_PREFIX_LENGTH, L"\\\\.\\") == 0) {
    *name = wide;
    return true;
  }
  bool driveOnly = wide.size() == 2 && wide[1] == L':' && wide[0] < 0x80 &&
                   IsAsciiLetter((char)wide[0]);
  if (driveOnly) wide += L'\\';
  size_t keep = wide.size() >= 3 && wide[1] == L':' ? 3 : 1;
  while (wide.size() > keep && IsSeparator(wide.back())) wide.pop_back();
  size_t lastSeparator = wide.find_last_of(L'\\');
  std::wstring directory = lastSeparator == std::wstring::npos ? L".\\" : wide.substr(0, lastSeparator + 1);
  std::wstring leaf = lastSeparator == std::wstring::npos ? wide : wide.substr(lastSeparator + 1);
  std::wstring full;
  if (!FullDirectory(directory, &full)) return false;
  if (full.empty() || full.back() != L'\\') full += L'\\';
  full += leaf;
  if (full.size() > 3 && full.back() == L'\\') full.pop_back();
  *name = full.compare(0, 2, L"\\\\") == 0 ? LONG_UNC_PREFIX + full.substr(2) : LONG_PREFIX + full;
  return true;
}

// The drive's root ("\\?\L:\") of a path in the long form, "" for a share.
std::wstring DriveRoot(const std::wstring& name) {
  if (name.size() >= LONG_PREFIX_LENGTH + 2 && name[LONG_PREFIX_LENGTH + 1] == L':')
    return name.substr(0, LONG_PREFIX_LENGTH + 2) + L"\\";
  return std::wstring();
}

FileResult Cause(DWORD code) {
  FileError cause = FE_IO;
  for (const CodeCause& entry : CODE_CAUSES) {
    if (entry.code == code) cause = entry.cause;
  }
  return FileResult(cause, code);
}

// Maps the thread's last error to a cause. A drive letter with nothing
// behind it may surface as a missing path or file: the drive's root tells.
FileResult Fail(const std::wstring& name) {
  FileResult result = Cause(GetLastError());
  if (result.cause == FE_NOT_FOUND || result.cause == FE_PATH_NOT_FOUND) {
    std::wstring root = DriveRoot(name);
    if (!root.empty() && GetFileAttributesW(root.c_str()) == INVALID_FILE_ATTRIBUTES)
      result.cause = FE_NOT_READY;
  }
  return result;
}

// A drive with no medium must fail quietly, not ask for a disk.
class QuietErrors {
 public:
  QuietErrors() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
  ~QuietErrors() { SetErrorMode(previous_); }

 private:
  UINT previous_;
};

FileResult MakeDirectory(const std::string& path) {
  std::wstring name;
  if (!SystemPath(path, &name)) return BAD_NAME;
  QuietErrors quiet;
  if (!CreateDirectoryW(name.c_str(), nullptr)) return Fail(name);
  return FE_OK;
}

FileResult OpenTextOutput(const std::string& path, FileHandle* file) {
  *file = NO_FILE;
  std::wstring name;
  if (!SystemPath(path, &name)) return BAD_NAME;
  QuietErrors quiet;
  HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Fail(name);
  *file = (FileHandle)h;
  return FE_OK;
}

FileResult WriteLine(FileHandle file, const std::string& text) {
  std::string bytes = AnsiFromUtf8(text) + LINE_END;
  const char* p = bytes.data();
  DWORD left = (DWORD)bytes.size();
  QuietErrors quiet;
  while (left > 0) {
    DWORD written = 0;
    if (!WriteFile((HANDLE)file, p, left, &written, nullptr)) return Fail(std::wstring());
    // A write that takes nothing and reports no error: the medium is full.
    if (written == 0) return FileResult(FE_DISK_FULL, ERROR_DISK_FULL);
    p += written;
    left -= written;
  }
  return FE_OK;
}

FileResult CloseFile(FileHandle file) {
  QuietErrors quiet;
  FileResult result;
  if (!FlushFileBuffers((HANDLE)file)) result = Fail(std::wstring());
  if (!CloseHandle((HANDLE)file) && result == FE_OK) result = Fail(std::wstring());
  return result;
}

FileResult WhyFileStayed(const std::wstring& name) {
  HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return FileResult(FE_ACCESS_DENIED, ERROR_ACCESS_DENIED);
  }
  return Fail(name);
}

FileResult DeleteOneFile(const std::string& path) {
  std::wstring name;
  if (!SystemPath(path, &name)) return BAD_NAME;
  QuietErrors quiet;
  DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Fail(name);
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileResult(FE_ACCESS_DENIED, ERROR_ACCESS_DENIED);
  bool cleared = false;
  if (attributes & PROTECTING_ATTRIBUTES) {
    DWORD plain = attributes & ~PROTECTING_ATTRIBUTES;
    if (!SetFileAttributesW(name.c_str(), plain ? plain : FILE_ATTRIBUTE_NORMAL)) return Fail(name);
    cleared = true;
  }
  if (!DeleteFileW(name.c_str())) {
    FileResult result = Fail(name);
    if (cleared) SetFileAttributesW(name.c_str(), attributes);
    return result;
  }
  // Wine reports a deletion on a read-only mount as done and keeps the
  // file; opening it for writing tells why it stayed (access denied there).
  if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) {
    FileResult result = WhyFileStayed(name);
    if (cleared) SetFileAttributesW(name.c_str(), attributes);
    return result;
  }
  return FE_OK;
}

FileResult RemoveOneDirectory(const std::string& path) {
  std::wstring name;
  if (!SystemPath(path, &name)) return BAD_NAME;
  QuietErrors quiet;
  if (!RemoveDirectoryW(name.c_str())) return Fail(name);
  return FE_OK;
}

FileResult ListDirectory(const std::string& path, std::vector<DirEntry>* entries) {
  entries->clear();
  std::wstring name;
  if (!SystemPath(path, &name)) return BAD_NAME;
  std::wstring pattern = name + (name.back() == L'\\' ? L"*" : L"\\*");
  QuietErrors quiet;
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(pattern.c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return FE_OK;  // an empty root
    return Fail(name);
  }
  do {
    if (wcscmp(found.cFileName, L".") == 0 || wcscmp(found.cFileName, L"..") == 0) continue;
    entries->push_back(DirEntry{Utf8FromWide(found.cFileName),
                                (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                                found.dwFileAttributes});
  } while (FindNextFileW(find, &found));
  DWORD last = GetLastError();
  FindClose(find);
  if (last != ERROR_NO_MORE_FILES) {
    SetLastError(last);
    entries->clear();
    return Fail(name);
  }
  return FE_OK;
}

FileResult SetAttributes(const std::string& path, std::uint32_t attributes) {
  std::wstring name;
  if (!SystemPath(path, &name)) return BAD_NAME;
  QuietErrors quiet;
  if (!SetFileAttributesW(name.c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL))
    return Fail(name);
  return FE_OK;
}

FileResult ReadWholeFile(const std::string& path, std::size_t limit, std::string* bytes) {
  bytes->clear();
  std::wstring name;
  if (!SystemPath(path, &name)) return BAD_NAME;
  QuietErrors quiet;
  HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return Fail(name);
  FileResult result;
  char chunk[4096];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(h, chunk, sizeof chunk, &got, nullptr)) {
      result = Fail(std::wstring());
      break;
    }
    if (got == 0) break;
    if (bytes->size() + got > limit) {
      result = FileResult(FE_IO, ERROR_FILE_TOO_LARGE);
      break;
    }
    bytes->append(chunk, got);
  }
  CloseHandle(h);
  if (result != FE_OK) bytes->clear();
  return result;
}

}  // namespace

const FileLayer PlatformFileLayer = {MakeDirectory,      OpenTextOutput, WriteLine,
                                     CloseFile,          DeleteOneFile,  RemoveOneDirectory,
                                     ListDirectory,      SetAttributes,  ReadWholeFile};
